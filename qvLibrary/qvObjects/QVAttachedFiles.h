#pragma once

#include "QVExport.h"
#include "qvDefinitions/QVExternalData.h"

#include <vector>

namespace zvl::qv {

// One file attached to an object, with three values (index 0..2).
class QV_API QVAttachedFile : public QVExternalData
{
public:
    QVAttachedFile();
    QVAttachedFile(const QVAttachedFile& other);
    QVAttachedFile& operator=(const QVAttachedFile& other);
    ~QVAttachedFile() override;

    // Values 0 and the file record cleared.
    void Reset();
    // 0.0 / no change outside 0..2.
    double GetValue(int index) const;
    void SetValue(int index, double value);

    static QVAttachedFile* Clone(const QVAttachedFile& source) { return new QVAttachedFile(source); }

private:
    double m_values[3] = {0.0, 0.0, 0.0};
};

// The files attached to a data object; owns them. Copies are deep.
class QV_API QVExternalDataList
{
public:
    QVExternalDataList() = default;
    QVExternalDataList(const QVExternalDataList& other);
    QVExternalDataList& operator=(const QVExternalDataList&) = delete;
    virtual ~QVExternalDataList();

    static QVExternalDataList* Clone(const QVExternalDataList& source) { return new QVExternalDataList(source); }

    // Takes ownership; null is ignored.
    void Add(QVAttachedFile* entry);
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // Null outside 0..count-1.
    QVAttachedFile* Get(int index) const;

private:
    std::vector<QVAttachedFile*> m_entries;
};

using QVAttachedFileList = QVExternalDataList;

} // namespace zvl::qv
