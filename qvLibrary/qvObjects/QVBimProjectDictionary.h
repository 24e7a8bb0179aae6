#pragma once

#include "QVExport.h"
#include "qvDefinitions/QVExternalData.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/WString.h"

#include <memory>
#include <vector>

namespace zvl::qv {

class QVDataCloner;

// A BIM project: its file record and its name.
class QV_API QVBimProject : public QVExternalData, public QVNamedObject, public std::enable_shared_from_this<QVBimProject>
{
public:
    // Files go to "BimProjects"; a named project keeps its whole folder below it.
    QVBimProject();
    explicit QVBimProject(const zvl::WString& name);
    ~QVBimProject() override = default;

    const QVExternalData& GetFile() const { return *this; }
};

// A dictionary of BIM projects, found by its second name.
class QV_API QVBimProjectDictionary : public QVNamedObject, public QVSecondName,
                                      public std::enable_shared_from_this<QVBimProjectDictionary>
{
public:
    QVBimProjectDictionary() = default;
    ~QVBimProjectDictionary() override = default;

    void AddProject(const std::shared_ptr<QVBimProject>& project) { m_projects.push_back(project); }
    int GetProjectCount() const { return static_cast<int>(m_projects.size()); }
    std::shared_ptr<QVBimProject> GetProject(int index) const;
    bool GetFlag() const { return m_flag; }
    void SetFlag(bool flag) { m_flag = flag; }

    // Names and flag; the projects are shared with the source.
    void CopyFrom(const QVBimProjectDictionary& source, QVDataCloner* cloner);

private:
    bool m_flag = true;
    std::vector<std::shared_ptr<QVBimProject>> m_projects;
};

// The root container's shared BIM project dictionaries.
class QV_API QVBimProjectDictionaryList
{
public:
    QVBimProjectDictionaryList() = default;
    QVBimProjectDictionaryList(const QVBimProjectDictionaryList&) = default;
    virtual ~QVBimProjectDictionaryList() = default;

    void Add(const std::shared_ptr<QVBimProjectDictionary>& dictionary) { m_items.push_back(dictionary); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    std::shared_ptr<QVBimProjectDictionary> Get(std::uint64_t index) const;
    // The first of that name; an empty name is logged.
    std::shared_ptr<QVBimProjectDictionary> FindByName(const zvl::WString& name) const;
    void CloneAll(QVDataCloner* cloner) const;

private:
    std::vector<std::shared_ptr<QVBimProjectDictionary>> m_items;
};

} // namespace zvl::qv
