#include "qvUtils/QVDataCloner.h"

namespace zvl::qv {

QVDataCloner::QVDataCloner(QVData* source, QVData* target) : m_source(source), m_target(target) {}

QVDataCloner::~QVDataCloner() = default;

// The object builders arrive with the data-object classes; until then nothing is copied.
QVDataObject* QVDataCloner::CloneObject(QVDataObject*) { return nullptr; }

QVDataObject* QVDataCloner::CloneObject(QVDataObject* source, QVDataset* sourceDataset)
{
    if (sourceDataset)
        m_currentSourceDataset = sourceDataset;
    return CloneObject(source);
}

} // namespace zvl::qv
