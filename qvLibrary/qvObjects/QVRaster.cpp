#include "qvObjects/QVRaster.h"

namespace zvl::qv {

void QVRaster::CopyFrom(const QVRaster& source)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    m_layer = source.m_layer;
    m_value = source.m_value;
    m_position = source.m_position;
}

} // namespace zvl::qv
