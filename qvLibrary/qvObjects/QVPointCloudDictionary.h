#pragma once

#include "QVExport.h"
#include "qvDefinitions/QVExternalData.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zvl::qv {

class QVDataCloner;
class QVLayer;

// A point cloud with a primary and a secondary file, found by its second name.
class QV_API QVPointCloud : public QVNamedObject, public QVSecondName,
                            public std::enable_shared_from_this<QVPointCloud>
{
public:
    QVPointCloud();
    ~QVPointCloud() override = default;

    QVLayer* GetLayer() const { return m_layer; }
    void SetLayer(QVLayer* layer) { m_layer = layer; }
    QVExternalData& GetPrimaryFile() { return m_primaryFile; }
    const QVExternalData& GetPrimaryFile() const { return m_primaryFile; }
    QVExternalData& GetSecondaryFile() { return m_secondaryFile; }
    const QVExternalData& GetSecondaryFile() const { return m_secondaryFile; }
    std::uint32_t GetFirstUnitCode() const { return m_firstUnit; }
    std::uint32_t GetSecondUnitCode() const { return m_secondUnit; }
    const double* GetTransformation() const { return m_transformation; }

    // Every field; the layer stays the source's.
    void CopyFrom(const QVPointCloud& source);

private:
    QVLayer* m_layer = nullptr;
    std::shared_ptr<void> m_shared;
    std::uint32_t m_value = 0;
    QVExternalData m_primaryFile;
    std::uint32_t m_firstUnit = 27;
    std::uint32_t m_secondUnit = 27;
    QVExternalData m_secondaryFile;
    double m_extent[6] = {};
    double m_transformation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::uint32_t m_countCode = 0;
    std::uint64_t m_count = 0;
    zvl::WString m_text;
};

// A named set of point clouds.
class QV_API QVPointCloudDictionary : public QVNamedObject, public QVSecondName,
                                      public std::enable_shared_from_this<QVPointCloudDictionary>
{
public:
    QVPointCloudDictionary() = default;
    ~QVPointCloudDictionary() override = default;

    void AddCloud(const std::shared_ptr<QVPointCloud>& cloud) { m_clouds.push_back(cloud); }
    int GetCloudCount() const { return static_cast<int>(m_clouds.size()); }
    std::shared_ptr<QVPointCloud> GetCloud(int index) const;

    // Names; the clouds are shared with the source.
    void CopyFrom(const QVPointCloudDictionary& source, QVDataCloner* cloner);

private:
    std::vector<std::shared_ptr<QVPointCloud>> m_clouds;
};

// The root container's shared point-cloud dictionaries.
class QV_API QVPointCloudDictionaryList
{
public:
    QVPointCloudDictionaryList() = default;
    QVPointCloudDictionaryList(const QVPointCloudDictionaryList&) = default;
    virtual ~QVPointCloudDictionaryList() = default;

    void Add(const std::shared_ptr<QVPointCloudDictionary>& dictionary) { m_items.push_back(dictionary); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    std::shared_ptr<QVPointCloudDictionary> Get(std::uint64_t index) const;
    std::shared_ptr<QVPointCloudDictionary> FindByName(const zvl::WString& name) const;
    void CloneAll(QVDataCloner* cloner) const;

private:
    std::vector<std::shared_ptr<QVPointCloudDictionary>> m_items;
};

} // namespace zvl::qv
