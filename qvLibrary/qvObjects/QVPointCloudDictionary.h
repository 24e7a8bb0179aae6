#pragma once

#include "QVExport.h"
#include "qvDefinitions/QVExternalData.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/QVGeometryUtils.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zvl::qv {

class QVDataCloner;
class QVLayer;

// A point cloud whose points lie in external files: placement, extent, units and counts; found by
// its second name. Never owns its layer.
class QV_API QVPointCloud : public QVNamedObject, public QVSecondName,
                            public std::enable_shared_from_this<QVPointCloud>
{
public:
    QVPointCloud();
    QVPointCloud(const QVPointCloud&) = delete;
    QVPointCloud& operator=(const QVPointCloud&) = delete;
    ~QVPointCloud() override = default;

    QVLayer* GetLayer() const { return m_layer; }
    void SetLayer(QVLayer* layer) { m_layer = layer; }
    const std::shared_ptr<void>& GetSharedReference() const { return m_shared; }
    void SetSharedReference(const std::shared_ptr<void>& reference) { m_shared = reference; }
    std::uint32_t GetValue() const { return m_value; }
    void SetValue(std::uint32_t value) { m_value = value; }
    QVExternalData& GetPrimaryFile() { return m_primaryFile; }
    const QVExternalData& GetPrimaryFile() const { return m_primaryFile; }
    void SetPrimaryFile(const QVExternalData& file) { m_primaryFile = file; }
    QVExternalData& GetSecondaryFile() { return m_secondaryFile; }
    const QVExternalData& GetSecondaryFile() const { return m_secondaryFile; }
    void SetSecondaryFile(const QVExternalData& file) { m_secondaryFile = file; }
    std::uint32_t GetFirstUnitCode() const { return m_firstUnit; }
    void SetFirstUnitCode(std::uint32_t unit) { m_firstUnit = unit; }
    std::uint32_t GetSecondUnitCode() const { return m_secondUnit; }
    void SetSecondUnitCode(std::uint32_t unit) { m_secondUnit = unit; }
    const QVExtent3D& GetExtent() const { return m_extent; }
    void SetExtent(const QVExtent3D& extent) { m_extent = extent; }
    // Sixteen values, row by row.
    const double* GetTransformation() const { return m_transformation; }
    void SetTransformation(const double (&matrix)[16]);
    void SetCountInfo(std::uint64_t count, std::uint32_t countCode);
    // Writes the count and answers the count code.
    std::uint32_t GetCountInfo(std::uint64_t& count) const;
    const zvl::WString& GetText() const { return m_text; }
    void SetText(const zvl::WString& text) { m_text = text; }

    // Every field, the shared reference shared; the layer through the cloner when given (none when
    // the cloner cannot copy it), else the same.
    void CopyFrom(const QVPointCloud& source, QVDataCloner* cloner);

private:
    QVLayer* m_layer = nullptr;
    std::shared_ptr<void> m_shared;
    std::uint32_t m_value = 0;
    QVExternalData m_primaryFile;
    std::uint32_t m_firstUnit = 27;
    std::uint32_t m_secondUnit = 27;
    QVExternalData m_secondaryFile;
    QVExtent3D m_extent;
    double m_transformation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::uint32_t m_countCode = 0;
    std::uint64_t m_count = 0;
    zvl::WString m_text;
};

// A named set of point clouds, found by its second name.
class QV_API QVPointCloudDictionary : public QVNamedObject, public QVSecondName,
                                      public std::enable_shared_from_this<QVPointCloudDictionary>
{
public:
    QVPointCloudDictionary() = default;
    QVPointCloudDictionary(const QVPointCloudDictionary&) = delete;
    QVPointCloudDictionary& operator=(const QVPointCloudDictionary&) = delete;
    ~QVPointCloudDictionary() override = default;

    void AddCloud(const std::shared_ptr<QVPointCloud>& cloud) { m_clouds.push_back(cloud); }
    std::uint64_t GetCloudCount() const { return m_clouds.size(); }
    std::shared_ptr<QVPointCloud> GetCloud(std::uint64_t index) const;
    // Nothing out of range.
    void RemoveCloud(std::uint64_t index);
    const zvl::WString& GetText() const { return m_text; }
    void SetText(const zvl::WString& text) { m_text = text; }

    // Names and text; the clouds are shared without a cloner, else copied through it.
    void CopyFrom(const QVPointCloudDictionary& source, QVDataCloner* cloner);

private:
    std::vector<std::shared_ptr<QVPointCloud>> m_clouds;
    zvl::WString m_text;
};

// The root container's point-cloud dictionaries.
// Log line (source "qvObjects/QVPointCloudDictionary"): 520 a search for an empty name.
class QV_API QVPointCloudDictionaryList
{
public:
    QVPointCloudDictionaryList() = default;
    QVPointCloudDictionaryList(const QVPointCloudDictionaryList&) = default;
    QVPointCloudDictionaryList& operator=(const QVPointCloudDictionaryList&) = default;
    virtual ~QVPointCloudDictionaryList() = default;

    void Add(const std::shared_ptr<QVPointCloudDictionary>& dictionary) { m_items.push_back(dictionary); }
    std::uint64_t GetCount() const { return m_items.size(); }
    std::shared_ptr<QVPointCloudDictionary> GetAt(std::uint64_t index) const;
    // The first of that second name; an empty name is logged and searched all the same.
    std::shared_ptr<QVPointCloudDictionary> FindByName(const zvl::WString& name) const;
    // The clouds of every dictionary.
    std::uint64_t GetTotalCloudCount() const;
    // Every dictionary through the cloner; nothing without one.
    void CopyAll(QVDataCloner* cloner) const;

private:
    std::vector<std::shared_ptr<QVPointCloudDictionary>> m_items;
};

} // namespace zvl::qv
