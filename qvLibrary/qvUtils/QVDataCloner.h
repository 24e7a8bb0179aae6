#pragma once

#include "QVExport.h"

namespace zvl::qv {

class QVData;
class QVDataset;
class QVDataObject;

// Copies data from one container into another, once per source object, re-linking references.
class QV_API QVDataCloner
{
public:
    QVDataCloner(QVData* source, QVData* target);
    virtual ~QVDataCloner();

    QVDataCloner(const QVDataCloner&) = delete;
    QVDataCloner& operator=(const QVDataCloner&) = delete;

    // The copy of a data object outside any dataset (memoised).
    QVDataObject* CloneObject(QVDataObject* source);
    // The copy of a data object held by the given source dataset (memoised).
    QVDataObject* CloneObject(QVDataObject* source, QVDataset* sourceDataset);

    QVDataset* GetCurrentSourceDataset() const { return m_currentSourceDataset; }

private:
    QVData* m_source = nullptr;
    QVData* m_target = nullptr;
    QVDataset* m_currentSourceDataset = nullptr;
    QVDataset* m_currentTargetDataset = nullptr;
};

} // namespace zvl::qv
