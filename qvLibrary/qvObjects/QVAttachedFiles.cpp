/*
 * Copies attached-file entries and manages the list that owns them: the list frees its entries in
 * its destructor and duplicates them through the entry's copy constructor, which itself runs the
 * assignment operator.
 */
#include "qvObjects/QVAttachedFiles.h"

namespace zvl::qv {

QVAttachedFile::QVAttachedFile() : QVExternalData(zvl::WString()) { Reset(); }

QVAttachedFile::QVAttachedFile(const QVAttachedFile& other) : QVExternalData(zvl::WString()) { *this = other; }

QVAttachedFile& QVAttachedFile::operator=(const QVAttachedFile& other)
{
    if (&other == this)
        return *this;
    for (int i = 0; i < 3; ++i)
        m_values[i] = other.m_values[i];
    QVExternalData::operator=(other);
    return *this;
}

QVAttachedFile::~QVAttachedFile() = default;

void QVAttachedFile::Reset()
{
    for (double& value : m_values)
        value = 0.0;
    Clear();
}

double QVAttachedFile::GetValue(int index) const { return index >= 0 && index < 3 ? m_values[index] : 0.0; }

void QVAttachedFile::SetValue(int index, double value)
{
    if (index >= 0 && index < 3)
        m_values[index] = value;
}

// Duplicates the entries, so two lists never share a pointer that both destructors would free.
QVExternalDataList::QVExternalDataList(const QVExternalDataList& other)
{
    m_entries.reserve(other.m_entries.size());
    for (const QVAttachedFile* entry : other.m_entries)
        if (entry)
            m_entries.push_back(new QVAttachedFile(*entry));
}

QVExternalDataList::~QVExternalDataList()
{
    for (QVAttachedFile* entry : m_entries)
        delete entry;
}

// An entry must be added only once and not freed by the caller, since the destructor deletes each
// stored pointer.
void QVExternalDataList::Add(QVAttachedFile* entry)
{
    if (entry)
        m_entries.push_back(entry);
}

QVAttachedFile* QVExternalDataList::Get(int index) const
{
    // Tested before the cast, because a negative index would turn into a huge size_t.
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_entries[static_cast<std::size_t>(index)];
}

} // namespace zvl::qv
