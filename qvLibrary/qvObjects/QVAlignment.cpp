#include "qvObjects/QVAlignment.h"

#include "qvUtils/QVDataCloner.h"
#include "zvlutils/Log.h"

#include <algorithm>

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVAlignment";
constexpr int kLineGetPart = 341;

template <class T>
T* CloneReference(QVDataCloner* cloner, T* item)
{
    return item ? cloner->CloneObject(item) : nullptr;
}

} // namespace

void QVAlignment::AddPart(QVAlignmentPart* part)
{
    if (part && part->GetPartKind() < 4)
        m_parts[part->GetPartKind()].push_back(part);
}

QVAlignmentPart* QVAlignment::GetPart(std::uint32_t kind) const
{
    if (kind > 3)
    {
        zvl_err_log(kSource, kLineGetPart, "");
        return nullptr;
    }
    return m_parts[kind].empty() ? nullptr : m_parts[kind].front();
}

int QVAlignment::GetPartCount(std::uint32_t kind) const
{
    return kind < 4 ? static_cast<int>(m_parts[kind].size()) : 0;
}

void QVAlignment::CopyFrom(const QVAlignment& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    SetInt(source.GetInt());
    m_startStation = source.m_startStation;
    m_length = source.m_length;
    m_secondStation = source.m_secondStation;
    m_layer = cloner ? CloneReference(cloner, source.m_layer) : source.m_layer;
    for (int kind = 0; kind < 4; ++kind)
    {
        m_parts[kind].clear();
        for (QVAlignmentPart* part : source.m_parts[kind])
            m_parts[kind].push_back(cloner ? CloneReference(cloner, part) : part);
    }
}

QVAlignment* QVAlignment::Clone() const
{
    auto* copy = new QVAlignment();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

QVAlignmentPartsDictionary::~QVAlignmentPartsDictionary()
{
    for (auto& parts : m_parts)
        for (QVAlignmentPart* part : parts)
            delete part;
}

void QVAlignmentPartsDictionary::AddPart(QVAlignmentPart* part)
{
    if (!part || part->GetPartKind() > 3)
        return;
    auto& parts = m_parts[part->GetPartKind()];
    if (std::find(parts.begin(), parts.end(), part) == parts.end())
        parts.push_back(part);
}

QVAlignmentPart* QVAlignmentPartsDictionary::FindPart(std::uint32_t kind, const zvl::WString& name) const
{
    if (kind > 3)
        return nullptr;
    for (QVAlignmentPart* part : m_parts[kind])
    {
        if (part->GetName().Compare(name) == 0)
            return part;
    }
    return nullptr;
}

QVAlignmentPart* QVAlignmentPartsDictionary::GetPart(std::uint32_t kind, std::uint32_t index) const
{
    if (kind > 3 || index >= m_parts[kind].size())
        return nullptr;
    return m_parts[kind][index];
}

int QVAlignmentPartsDictionary::GetPartCount(std::uint32_t kind) const
{
    return kind < 4 ? static_cast<int>(m_parts[kind].size()) : 0;
}

void QVAlignmentPartsDictionary::CloneAllParts(QVDataCloner* cloner) const
{
    if (!cloner)
        return;
    for (const auto& parts : m_parts)
        for (QVAlignmentPart* part : parts)
            CloneReference(cloner, part);
}

} // namespace zvl::qv
