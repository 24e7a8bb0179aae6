#include "qvObjects/QVObjects.h"

#include "qvUtils/QVDataCloner.h"

namespace zvl::qv {

void QVObjectRef::CloneRef(const QVObjectRef& source, QVDataCloner* cloner)
{
    QVDataObject* ref = source.GetRef();
    if (ref && cloner)
        ref = cloner->CloneObject(ref);
    SetRef(ref);
}

} // namespace zvl::qv
