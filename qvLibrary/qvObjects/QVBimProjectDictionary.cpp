#include "qvObjects/QVBimProjectDictionary.h"

#include "qvUtils/QVDataCloner.h"
#include "zvlutils/Files.h"
#include "zvlutils/Log.h"

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVBimProjectDictionary";
constexpr int kLineFindEmptyName = 742;


zvl::WString ProjectFolder(const zvl::WString& name)
{
    zvl::WString folder = zvl::WithTrailingSeparator(L"BimProjects");
    folder += name;
    return folder;
}

} // namespace

QVBimProject::QVBimProject() : QVExternalData(L"BimProjects") {}

QVBimProject::QVBimProject(const zvl::WString& name) : QVExternalData(ProjectFolder(name))
{
    SetWithFolderFiles(true);
    QVNamedObject::SetName(name);
}

std::shared_ptr<QVBimProject> QVBimProjectDictionary::GetProject(int index) const
{
    if (index < 0 || index >= GetProjectCount())
        return nullptr;
    return m_projects[static_cast<std::size_t>(index)];
}

void QVBimProjectDictionary::CopyFrom(const QVBimProjectDictionary& source, QVDataCloner*)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    m_flag = source.m_flag;
    m_projects = source.m_projects;
}

std::shared_ptr<QVBimProjectDictionary> QVBimProjectDictionaryList::Get(std::uint64_t index) const
{
    if (index >= m_items.size())
        return nullptr;
    return m_items[index];
}

std::shared_ptr<QVBimProjectDictionary> QVBimProjectDictionaryList::FindByName(const zvl::WString& name) const
{
    if (name.IsEmpty())
    {
        zvl_err_log(kSource, kLineFindEmptyName, "");
        return nullptr;
    }
    for (const auto& item : m_items)
    {
        if (item && item->GetSecondName().Compare(name) == 0)
            return item;
    }
    return nullptr;
}

void QVBimProjectDictionaryList::CloneAll(QVDataCloner* cloner) const
{
    if (!cloner)
        return;
    for (const auto& item : m_items)
        cloner->CloneObject(item.get());
}

} // namespace zvl::qv
