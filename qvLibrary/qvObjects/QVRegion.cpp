#include "qvObjects/QVRegion.h"

#include "qvUtils/QVDataCloner.h"

namespace zvl::qv {

namespace {

template <class T>
T* CloneReference(QVDataCloner* cloner, T* item)
{
    return item ? cloner->CloneObject(item) : nullptr;
}

} // namespace

const QVRegionVertex* QVRegion::GetVertex(int index) const
{
    if (index < 0 || index >= GetVertexCount())
        return nullptr;
    return &m_vertices[static_cast<std::size_t>(index)];
}

void QVRegion::CopyFrom(const QVRegion& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    m_value = source.m_value;
    m_vertices = source.m_vertices;
    m_number = source.m_number;
    m_flag = source.m_flag;
    m_layer = cloner ? CloneReference(cloner, source.m_layer) : source.m_layer;
    m_alignment = cloner ? CloneReference(cloner, source.m_alignment) : source.m_alignment;
}

QVRegion* QVRegion::Clone() const
{
    auto* copy = new QVRegion();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

} // namespace zvl::qv
