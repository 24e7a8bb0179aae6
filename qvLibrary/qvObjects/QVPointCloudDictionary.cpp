#include "qvObjects/QVPointCloudDictionary.h"

#include "qvUtils/QVDataCloner.h"

namespace zvl::qv {

namespace {


} // namespace

QVPointCloud::QVPointCloud() : m_primaryFile(L"PointClouds"), m_secondaryFile(L"PointClouds") {}

void QVPointCloud::CopyFrom(const QVPointCloud& source)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    m_layer = source.m_layer;
    m_shared = source.m_shared;
    m_value = source.m_value;
    m_primaryFile = source.m_primaryFile;
    m_firstUnit = source.m_firstUnit;
    m_secondUnit = source.m_secondUnit;
    m_secondaryFile = source.m_secondaryFile;
    for (int i = 0; i < 6; ++i)
        m_extent[i] = source.m_extent[i];
    for (int i = 0; i < 16; ++i)
        m_transformation[i] = source.m_transformation[i];
    m_countCode = source.m_countCode;
    m_count = source.m_count;
    m_text = source.m_text;
}

std::shared_ptr<QVPointCloud> QVPointCloudDictionary::GetCloud(int index) const
{
    if (index < 0 || index >= GetCloudCount())
        return nullptr;
    return m_clouds[static_cast<std::size_t>(index)];
}

void QVPointCloudDictionary::CopyFrom(const QVPointCloudDictionary& source, QVDataCloner*)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    m_clouds = source.m_clouds;
}

std::shared_ptr<QVPointCloudDictionary> QVPointCloudDictionaryList::Get(std::uint64_t index) const
{
    if (index >= m_items.size())
        return nullptr;
    return m_items[index];
}

std::shared_ptr<QVPointCloudDictionary> QVPointCloudDictionaryList::FindByName(const zvl::WString& name) const
{
    for (const auto& item : m_items)
    {
        if (item && item->GetSecondName().Compare(name) == 0)
            return item;
    }
    return nullptr;
}

void QVPointCloudDictionaryList::CloneAll(QVDataCloner* cloner) const
{
    if (!cloner)
        return;
    for (const auto& item : m_items)
        cloner->CloneObject(item.get());
}

} // namespace zvl::qv
