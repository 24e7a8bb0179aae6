/*
 * Manages a region made of a vertex list, two optional records, an attachment, and links to a
 * layer, an alignment and two surfaces. The region owns the records and the attachment and deletes
 * them when they are replaced or when it is destroyed; the other links are plain pointers that it
 * only sets or clears. Copies therefore always get their own records and attachment, while the
 * links are shared or, with a cloner, copied through it.
 */
#include "qvObjects/QVRegion.h"

#include "qvObjects/QVAttributeSets.h"
#include "qvUtils/QVDataCloner.h"
#include "zvlutils/Log.h"

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVRegion";
constexpr int kLineVertexRange = 40;

const QVRegionVertex& DefaultVertex()
{
    // Static, because GetVertex returns a reference that must outlive the call. Out-of-range
    // lookups share this one vertex.
    static const QVRegionVertex vertex(0.0, 0.0, 0.0, 0.0);
    return vertex;
}

} // namespace

QVRegion::~QVRegion()
{
    ClearRecords();
    delete m_attachment;
}

const QVRegionVertex& QVRegion::GetVertex(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_vertices.size())
    {
        zvl_err_log(kSource, kLineVertexRange, "");
        return DefaultVertex();
    }
    return m_vertices[static_cast<std::size_t>(index)];
}

bool QVRegion::VisitVertices(QVCoordVisitor& visitor)
{
    // The visitor gets the stored vertices themselves, not copies, and its first false answer
    // stops the walk.
    for (QVRegionVertex& vertex : m_vertices)
        if (!visitor.VisitTriple(vertex))
            return false;
    return true;
}

void QVRegion::SetAttachment(QVAttributeSet* attachment)
{
    // Setting the attachment already held must do nothing, or the delete below would free the
    // object being kept. Null simply removes the present one.
    if (attachment == m_attachment)
        return;
    delete m_attachment;
    m_attachment = attachment;
}

void QVRegion::SetRecord(bool side, const QVRegionRecord& record)
{
    // The argument may be the record being replaced: copy it first.
    auto* fresh = new QVRegionRecord();
    fresh->text = record.text;
    fresh->number = record.number;
    fresh->number8 = record.number8;
    QVRegionRecord*& slot = side ? m_recordTrue : m_recordFalse;
    delete slot;
    slot = fresh;
}

void QVRegion::ClearRecords()
{
    delete m_recordTrue;
    m_recordTrue = nullptr;
    delete m_recordFalse;
    m_recordFalse = nullptr;
}

void QVRegion::ClearAlignment()
{
    // The alignment is not owned, so it is only forgotten; both records go with it and are freed.
    m_alignment = nullptr;
    ClearRecords();
}

void QVRegion::ClearSurfaces()
{
    m_surfaceFalse = nullptr;
    m_surfaceTrue = nullptr;
}

QVRegion* QVRegion::Clone() const
{
    auto* copy = new QVRegion();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

void QVRegion::CopyFrom(const QVRegion& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    m_value = source.m_value;
    m_number = source.m_number;
    m_flag = source.m_flag;
    // Makes room for both sets, as the source's vertices join those already here: 4 held and 3
    // copied make 7. Clone starts from a new region.
    m_vertices.reserve(m_vertices.size() + source.m_vertices.size());
    for (const QVRegionVertex& vertex : source.m_vertices)
        AddVertex(vertex);
    if (source.m_recordTrue)
        SetRecord(true, *source.m_recordTrue);
    if (source.m_recordFalse)
        SetRecord(false, *source.m_recordFalse);
    // With a cloner, a link the source lacks leaves this region's link alone; without one, the
    // links are overwritten, nulls included.
    if (cloner)
    {
        if (source.m_layer)
            m_layer = cloner->CloneObject(source.m_layer);
        if (source.m_attachment)
            SetAttachment(source.m_attachment->Clone(cloner));
        if (source.m_alignment)
            m_alignment = cloner->CloneObject(source.m_alignment);
        if (source.m_surfaceTrue)
            m_surfaceTrue = cloner->CloneObject(source.m_surfaceTrue);
        if (source.m_surfaceFalse)
            m_surfaceFalse = cloner->CloneObject(source.m_surfaceFalse);
    }
    else
    {
        m_layer = source.m_layer;
        m_alignment = source.m_alignment;
        m_surfaceFalse = source.m_surfaceFalse;
        m_surfaceTrue = source.m_surfaceTrue;
        // Cloned even without a cloner: each region deletes its attachment, so a shared one would
        // be freed twice.
        SetAttachment(source.m_attachment ? source.m_attachment->Clone(nullptr) : nullptr);
    }
}

} // namespace zvl::qv
