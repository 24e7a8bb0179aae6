/*
 * Holds point-cloud descriptions in three levels: a list of dictionaries, each a list of shared
 * clouds. Lookups by index answer null past the end, and lists may contain null entries, which the
 * walks here skip. Copying takes two forms: without a cloner, layers and clouds are shared with
 * the source; with one, they are duplicated through it. In the second form the cloner, not this
 * code, puts the new clouds into the dictionary.
 */
#include "qvObjects/QVPointCloudDictionary.h"

#include "qvUtils/QVDataCloner.h"
#include "zvlutils/Log.h"

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVPointCloudDictionary";
constexpr int kLineFindEmptyName = 520;
constexpr int kLineNoSharedCopy = 530;

} // namespace

QVPointCloud::QVPointCloud() : m_primaryFile(L"PointClouds"), m_secondaryFile(L"PointClouds") {}

void QVPointCloud::SetTransformation(const double (&matrix)[16])
{
    for (int i = 0; i < 16; ++i)
        m_transformation[i] = matrix[i];
}

void QVPointCloud::SetCountInfo(std::uint64_t count, std::uint32_t countCode)
{
    m_count = count;
    m_countCode = countCode;
}

std::uint32_t QVPointCloud::GetCountInfo(std::uint64_t& count) const
{
    count = m_count;
    return m_countCode;
}

void QVPointCloud::CopyFrom(const QVPointCloud& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    m_value = source.m_value;
    m_primaryFile = source.m_primaryFile;
    m_firstUnit = source.m_firstUnit;
    m_secondUnit = source.m_secondUnit;
    m_secondaryFile = source.m_secondaryFile;
    m_extent = source.m_extent;
    for (int i = 0; i < 16; ++i)
        m_transformation[i] = source.m_transformation[i];
    m_countCode = source.m_countCode;
    m_count = source.m_count;
    m_text = source.m_text;
    m_shared = source.m_shared;
    if (!cloner)
    {
        m_layer = source.m_layer;
        return;
    }
    // Cleared first, so that a source without a layer does not leave this cloud with the one it
    // had before.
    m_layer = nullptr;
    if (source.m_layer)
        m_layer = cloner->CloneObject(source.m_layer);
}

std::shared_ptr<QVPointCloud> QVPointCloudDictionary::GetCloud(std::uint64_t index) const
{
    return index < m_clouds.size() ? m_clouds[index] : nullptr;
}

void QVPointCloudDictionary::RemoveCloud(std::uint64_t index)
{
    // Later clouds move down by one: with three clouds, removing index 1 makes the former index 2
    // the new index 1. A loop that removes while counting upwards must allow for this.
    if (index < m_clouds.size())
        m_clouds.erase(m_clouds.begin() + static_cast<std::ptrdiff_t>(index));
}

void QVPointCloudDictionary::CopyFrom(const QVPointCloudDictionary& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    m_text = source.m_text;
    if (!cloner)
    {
        // Both dictionaries now hold the same cloud objects, so a change to a cloud made through
        // one is seen through the other.
        m_clouds = source.m_clouds;
        return;
    }
    // The builder appends each new copy to the cloner's current dictionary, which is this one.
    for (const auto& cloud : source.m_clouds)
    {
        if (!cloud)
            continue;
        QVPointCloud* copy = cloner->CloneObject(cloud.get());
        // The weak reference locks only if a shared pointer owns the copy, which a cloud held in
        // m_clouds must have. A failure is logged and the loop goes on with the next cloud.
        if (!copy || !copy->weak_from_this().lock())
            zvl_err_log(kSource, kLineNoSharedCopy, "");
    }
}

std::shared_ptr<QVPointCloudDictionary> QVPointCloudDictionaryList::GetAt(std::uint64_t index) const
{
    return index < m_items.size() ? m_items[index] : nullptr;
}

std::shared_ptr<QVPointCloudDictionary> QVPointCloudDictionaryList::FindByName(const zvl::WString& name) const
{
    if (name.IsEmpty())
        zvl_err_log(kSource, kLineFindEmptyName, "");
    for (const auto& item : m_items)
        if (item && item->GetSecondName().Compare(name) == 0)
            return item;
    return nullptr;
}

std::uint64_t QVPointCloudDictionaryList::GetTotalCloudCount() const
{
    std::uint64_t total = 0;
    // Dictionaries with 3 and 2 clouds and a null entry between them give 5. Null clouds inside a
    // dictionary are counted too, since its count is the size of its list.
    for (const auto& item : m_items)
        if (item)
            total += item->GetCloudCount();
    return total;
}

void QVPointCloudDictionaryList::CopyAll(QVDataCloner* cloner) const
{
    if (!cloner)
        return;
    for (const auto& item : m_items)
        if (item)
            cloner->CloneObject(item.get());
}

} // namespace zvl::qv
