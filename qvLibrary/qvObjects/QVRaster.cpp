/*
 * Implements a placed plane and a grid of values built on it. Most of the care goes into
 * ownership: a draw-properties object may sit in one of three slots or be the outline's style, and
 * the setters consult Holds so that it is neither held twice nor deleted while in use. The
 * position comes from a referenced point if that has a record, otherwise from the plane itself.
 * Copying duplicates the draw properties and either shares the layer, point reference and outline
 * or copies them through a cloner. The grid adds its sizes, spacings and value list.
 */
#include "qvObjects/QVRaster.h"

#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVLayers.h"
#include "qvUtils/QVDataCloner.h"
#include "zvlutils/Log.h"

#include <new>
#include <stdexcept>

namespace zvl::qv {

namespace {

const char* const kGridSource = "qvObjects/QVGrid";
constexpr int kLineGridStorage = 110;

} // namespace

QVPlane::~QVPlane()
{
    for (QVDrawProperties*& properties : m_drawProperties)
    {
        delete properties;
        properties = nullptr;
    }
}

bool QVPlane::IsVisible() const
{
    switch (m_visibility)
    {
    case 0:
        return true;
    case 2:
        // Mode 2 without a layer counts as hidden, as do mode 1 and any value other than 0 and 2.
        return m_layer && m_layer->IsVisible() != 0;
    default:
        return false;
    }
}

QVDrawProperties* QVPlane::GetDrawProperties(int index) const
{
    if (index < 0 || index > 2)
        return nullptr;
    return m_drawProperties[index];
}

bool QVPlane::Holds(const QVDrawProperties* properties) const
{
    // A null argument matches an empty slot, so callers for which null has a meaning test for it
    // before asking.
    for (const QVDrawProperties* held : m_drawProperties)
    {
        if (held == properties)
            return true;
    }
    return m_outline && m_outline->GetStyle() == properties;
}

void QVPlane::SetDrawProperties(int index, QVDrawProperties* properties)
{
    if (index >= 0 && index <= 2)
    {
        if (m_drawProperties[index] == properties)
            return;
        // Null is let through first, because Holds answers true for null while some slot is empty
        // and clearing would then be refused. An object already in slot 0 and offered for slot 1
        // fails this test, stays in slot 0 and is not deleted below.
        if (!properties || !Holds(properties))
        {
            delete m_drawProperties[index];
            m_drawProperties[index] = properties;
            return;
        }
    }
    // Refused: freed unless the plane holds it.
    if (!Holds(properties))
        delete properties;
}

const QVCoordRecord& QVPlane::GetPosition() const
{
    if (m_pointRef)
    {
        if (const QVCoordRecord* record = m_pointRef->GetCoordRecord())
            return *record;
    }
    return m_position;
}

void QVPlane::SetPosition(const QVCoordRecord& position)
{
    m_position = position;
    // While a reference with a record is set, GetPosition answers that record, so the new position
    // would not show without this.
    m_pointRef = nullptr;
}

void QVPlane::SetOutline(const std::shared_ptr<QVLine>& outline, QVLineDrawProperties* properties)
{
    // Decided before the outline changes: the old outline may hold the object.
    const bool held = properties && Holds(properties);
    // The outline takes an object the plane does not hold yet, or one that is already this
    // outline's own style. An object sitting in a slot is left there, since the slot deletes it
    // later.
    const bool taken = properties && outline && (!held || outline->GetStyle() == properties);
    m_outline = outline;
    if (taken)
        m_outline->SetStyle(properties);
    else if (properties && !held)
        delete properties;
}

QVDrawProperties* QVPlane::GetOutlineDrawProperties() const
{
    return m_outline ? m_outline->GetStyle() : nullptr;
}

void QVPlane::GetVector(double& a, double& b, double& c) const
{
    a = m_vector[0];
    b = m_vector[1];
    c = m_vector[2];
}

void QVPlane::SetVector(double a, double b, double c)
{
    m_vector[0] = a;
    m_vector[1] = b;
    m_vector[2] = c;
}

bool QVPlane::VisitCoords(QVCoordVisitor& visitor)
{
    // A false answer from the visitor ends the walk before the outline is reached.
    if (!m_pointRef && !visitor.VisitRecord(m_position))
        return false;
    if (m_outline)
        return m_outline->VisitCoords(visitor);
    return true;
}

QVPlane* QVPlane::Clone() const
{
    // The copy is made without a cloner, so it shares the layer, point reference and outline with
    // this plane. The caller owns the returned object.
    auto* copy = new QVPlane();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

void QVPlane::CopyFrom(const QVPlane& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    m_value = source.m_value;
    m_visibility = source.m_visibility;
    m_position = source.m_position;
    for (int i = 0; i < 3; ++i)
        m_vector[i] = source.m_vector[i];
    m_factor1 = source.m_factor1;
    m_factor2 = source.m_factor2;
    m_flag1 = source.m_flag1;
    m_factor3 = source.m_factor3;
    m_offset = source.m_offset;
    m_text = source.m_text;
    SetDateTime(source.GetDateTime());
    m_flag2 = source.m_flag2;
    m_flag3 = source.m_flag3;

    // Draw properties are copied in both cases, so no two planes own one.
    for (int i = 0; i < 3; ++i)
        if (source.m_drawProperties[i])
            SetDrawProperties(i, source.m_drawProperties[i]->Clone(cloner));
    if (cloner)
    {
        if (source.m_layer)
            m_layer = cloner->CloneObject(source.m_layer);
        if (source.m_pointRef)
            m_pointRef = cloner->CloneObject(source.m_pointRef);
        if (source.m_outline)
        {
            // A new line, created in the same reference mode as the source's, gives this plane an
            // outline of its own. SetOutline gets no properties, so the style that came with the
            // copy stays.
            auto outline = std::make_shared<QVLine>(source.m_outline->UsesReferences());
            outline->CopyFrom(*source.m_outline, cloner);
            SetOutline(outline, nullptr);
        }
    }
    else
    {
        if (source.m_layer)
            m_layer = source.m_layer;
        if (source.m_pointRef)
            m_pointRef = source.m_pointRef;
        // Both planes now point to one outline, so a change to it or its style shows in both,
        // unlike the draw properties above.
        if (source.m_outline)
            m_outline = source.m_outline;
    }
}

void QVGrid::SetSize(std::uint16_t rows, std::uint16_t columns, double fill)
{
    // Widened before multiplying: 65535 × 65535 does not fit in the int that two 16-bit values are
    // promoted to.
    const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    try
    {
        // Values keep list positions, not cells. Going from 2 × 3 to 2 × 4, the value at row 1,
        // column 0 has position 3 and so becomes row 0, column 3; positions 6 and 7 get the fill
        // value.
        m_values.resize(count, fill);
    }
    catch (const std::bad_alloc&)
    {
        zvl_err_log(kGridSource, kLineGridStorage, "");
        return;
    }
    catch (const std::length_error&)
    {
        zvl_err_log(kGridSource, kLineGridStorage, "");
        return;
    }
    // Set only after the resize succeeded, so that the sizes still match the list when storage
    // fails; GetValue and SetValue index by them without checking the list.
    m_rows = rows;
    m_columns = columns;
}

QVGrid* QVGrid::Clone() const
{
    auto* copy = new QVGrid();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

// Hides the plane's CopyFrom and does not override it: a call through a QVPlane reference copies
// the plane part alone.
void QVGrid::CopyFrom(const QVGrid& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    QVPlane::CopyFrom(source, cloner);
    m_rows = source.m_rows;
    m_columns = source.m_columns;
    m_rowSpacing = source.m_rowSpacing;
    m_columnSpacing = source.m_columnSpacing;
    m_values = source.m_values;
}

} // namespace zvl::qv
