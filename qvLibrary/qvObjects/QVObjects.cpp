/*
 * Implements how the data objects of a drawing are created, copied, moved and walked. Clone picks
 * an empty object by type in CreateDataObject and fills it with the virtual CopyFrom; each
 * override skips self-copy, takes the shared state through CopyCommon and then, after a
 * dynamic_cast, the fields the source has in common with it. An optional QVDataCloner runs through
 * these copies: with it layers, references and blocks are replaced by the cloner's copies, without
 * it they are shared with the source. A line works in one of two modes, own vertices or references
 * to other objects, and nearly all its methods branch on m_usesRefs. Transform and VisitCoords act
 * on coordinates an object holds itself, so lines made of references leave both to the referenced
 * objects.
 */
#include "qvObjects/QVObjects.h"

#include "qvObjects/QVAttachedFiles.h"
#include "qvObjects/QVBlocks.h"
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVGPSRawData.h"
#include "qvObjects/QVLayers.h"
#include "qvObjects/QVSurface.h"
#include "qvUtils/QVDataCloner.h"
#include "zvlmath/Angle.h"
#include "zvlutils/Log.h"

#include <climits>
#include <cmath>
#include <concepts>
#include <typeinfo>
#include <vector>

namespace zvl::qv {

namespace {

constexpr const char* kSource = "qvObjects/QVObjects";
// Numbers handed to zvl_err_log along with kSource. The vertex read number serves both GetVertex
// and GetVertexBulge.
constexpr int kLogNoCodeDrawProperties = 134;
constexpr int kLogNoCodeLayerDrawProperties = 141;
constexpr int kLogVertexRead = 768;
constexpr int kLogVertexBulgeWrite = 774;
constexpr int kLogLineSpacing = 1866;

// Largest difference at which QVCoordRecord::IsEqual is asked to take two vertices as one;
// geographic records get a far smaller one.
constexpr double kVertexTolerance = 0.0001;
constexpr double kGeographicVertexTolerance = 9e-10;

// The type of the record passed in decides, so callers comparing two vertices must choose whose
// type counts: AddVertex uses the new record, IsSameVertex the one at its first index.
double VertexTolerance(const QVCoordRecord& record)
{
    return record.GetCoordinateType() == QVCoordRecord::CoordTypeGeographic ? kGeographicVertexTolerance
                                                                            : kVertexTolerance;
}

// Needs a cloner: CopyCommon calls it after testing both pointers.
QVLayer* CloneLayer(QVDataCloner* cloner, QVLayer* layer)
{
    return cloner->CloneObject(layer);
}

double AddAngle(double stored, double angle)
{
    return zvl::math::AddAngles(zvl::math::Angle(stored), zvl::math::Angle(angle)).GetValue();
}

} // namespace

// Without a cloner both references end up on the same object. The result is stored through the
// virtual SetRef, so an override sees the cloned reference too, and a null source reference clears
// this one.
void QVObjectRef::CloneRef(const QVObjectRef& source, QVDataCloner* cloner)
{
    QVDataObject* ref = source.GetRef();
    if (ref && cloner)
        ref = cloner->CloneObject(ref);
    SetRef(ref);
}

// ---------------------------------------------------------------------------------------------
// Object factory

QVDataObject* CreateDataObject(const QVDataObject* source)
{
    // Gives an object of the source's kind with default contents; apart from raw observations
    // nothing is taken from the source but its type. Lines and areas start in own-vertex mode,
    // which CopyVerticesFrom later replaces with the source's mode. A kind without a case gives
    // null, which Clone passes on.
    if (!source)
        return nullptr;
    switch (source->GetObjectType())
    {
    case QVKindPoint:
        return new QVPoint();
    case QVKindAnnotatedPoint:
        return new QVAnnotatedPoint();
    case QVKindPointList:
        return new QVPointList();
    case QVKindLine:
        return new QVLine(false);
    case QVKindArea:
        return new QVArea(false);
    case QVKindBreakline:
        return new VizEvoruzize(zvl::WString(), false);
    case QVKindArc:
        return new QVArc();
    case QVKindText:
        return new QVText();
    case QVKindCircle:
        return new QVCircle();
    case QVKindBlockReference:
        return new QVBlockReference();
    case QVKindMultiCoordPoint:
        return new QVMultiCoordPoint();
    case QVKindRawObservation:
        // The copy is the new observation itself: its point is a base of it.
        return CreateRawObservation(QVRawObservation::FromPoint(source));
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// QVDataObject

QVDataObject::QVDataObject() { m_value = 1; }

// Style and attachments are owned and die with the object; the layer is a plain pointer that stays
// alive.
QVDataObject::~QVDataObject()
{
    delete m_style;
    delete m_attachments;
}

// Returns null both for a type the factory doesn't make and for an exception during the copy, so
// callers must test the result. No cloner is passed, so the copy sits on the same layer as the
// original. The caller owns the copy.
QVDataObject* QVDataObject::Clone() const
{
    QVDataObject* copy = CreateDataObject(this);
    if (!copy)
        return nullptr;
    try
    {
        copy->CopyFrom(*this, nullptr);
    }
    catch (...)
    {
        // The half-filled copy belongs to nobody else yet and would leak if it were not deleted
        // here.
        delete copy;
        return nullptr;
    }
    return copy;
}

// The result tells whether the walk may go on: false means the visitor stopped it. An object with
// nothing to visit therefore answers true.
bool QVDataObject::VisitCoords(QVCoordVisitor&) { return true; }

void QVDataObject::Transform(const QVCoordTriple&, double, double, double, double) {}

// Takes ownership of the style and deletes the former one; null just removes it.
void QVDataObject::SetStyle(QVDrawProperties* style)
{
    // Setting the style already held must do nothing, or the delete below would leave m_style
    // pointing at freed memory.
    if (style == m_style)
        return;
    delete m_style;
    m_style = style;
}

// Takes ownership as SetStyle does, with the same guard against deleting the list that is being
// set.
void QVDataObject::SetAttachments(QVExternalDataList* attachments)
{
    if (attachments == m_attachments)
        return;
    delete m_attachments;
    m_attachments = attachments;
}

// Here the same as CopyProperties; the two part in derived classes, where QVLine::CopyProperties
// leaves out the vertices.
void QVDataObject::CopyFrom(const QVDataObject& source, QVDataCloner* cloner)
{
    if (&source != this)
        CopyCommon(source, cloner);
}

void QVDataObject::CopyProperties(const QVDataObject& source, QVDataCloner* cloner)
{
    if (&source != this)
        CopyCommon(source, cloner);
}

// The part of a copy shared by all kinds of object. It isn't a plain member-wise copy: a missing
// layer or style in the source leaves this object's own in place, while missing attachments clear
// them.
void QVDataObject::CopyCommon(const QVDataObject& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    CopyCodesFrom(source, cloner);

    QVLayer* layer = source.m_layer;
    if (layer && cloner)
        layer = CloneLayer(cloner, layer);
    // A source with neither layer nor flag keeps the present layer. With the flag set the layer is
    // taken over even when it is null.
    if (layer || source.m_layerFlag)
    {
        m_layer = layer;
        m_layerFlag = source.m_layerFlag;
    }

    if (source.m_style)
    {
        // The style is owned, so it must be cloned rather than shared. When Clone gives null the
        // present style stays.
        if (QVDrawProperties* copy = source.m_style->Clone(cloner))
            SetStyle(copy);
    }

    m_value = source.m_value;
    m_generated = source.m_generated;

    delete m_attachments;
    // Attachments are replaced whatever the source holds: a source without any leaves this object
    // without any.
    m_attachments = source.m_attachments ? QVExternalDataList::Clone(*source.m_attachments) : nullptr;

    SetItemName(source.GetItemName());
}

// Finds the record by the object's dynamic type, so anything not derived from QVRecordObject gives
// null. GetVertex depends on this for lines made of references.
QVCoordRecord* QVDataObject::GetCoordRecord()
{
    auto* object = dynamic_cast<QVRecordObject*>(this);
    return object ? &object->GetCoordinates() : nullptr;
}

const QVCoordRecord* QVDataObject::GetCoordRecord() const
{
    const auto* object = dynamic_cast<const QVRecordObject*>(this);
    return object ? &object->GetCoordinates() : nullptr;
}

// The main code is the one at index 0. Having no codes at all is logged; a code without a
// definition, or a kind outside 0 to 2, gives null silently.
QVDrawProperties* QVDataObject::GetMainCodeDrawProperties(std::uint32_t kind) const
{
    if (GetCodeCount() == 0)
    {
        zvl_err_log(kSource, kLogNoCodeDrawProperties, "");
        return nullptr;
    }
    const QVPointCode* code = GetCode(0);
    QVFeatureCode* definition = code ? code->GetDefinition() : nullptr;
    if (!definition || kind >= 3)
        return nullptr;
    return definition->GetDrawProperties(static_cast<int>(kind));
}

// Takes the properties from the layer of the main code's definition, not from the layer the object
// itself lies on. Logs and limits kind as GetMainCodeDrawProperties does.
QVDrawProperties* QVDataObject::GetMainCodeLayerDrawProperties(std::uint32_t kind) const
{
    if (GetCodeCount() == 0)
    {
        zvl_err_log(kSource, kLogNoCodeLayerDrawProperties, "");
        return nullptr;
    }
    const QVPointCode* code = GetCode(0);
    QVFeatureCode* definition = code ? code->GetDefinition() : nullptr;
    QVLayer* layer = definition ? definition->GetLayer() : nullptr;
    if (!layer || kind >= 3)
        return nullptr;
    return layer->GetDrawProperties(static_cast<int>(kind));
}

// Works for any code, not just the main one, and answers null without logging when the index, the
// code, its definition or the layer is missing.
QVLayer* QVDataObject::GetCodeLayer(int index) const
{
    if (index < 0 || index >= GetCodeCount())
        return nullptr;
    const QVPointCode* code = GetCode(index);
    QVFeatureCode* definition = code ? code->GetDefinition() : nullptr;
    return definition ? definition->GetLayer() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// QVRecordObject

QVRecordObject::QVRecordObject() : m_record(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone) {}

QVRecordObject::~QVRecordObject() = default;

// Takes over the whole record but doesn't let a nameless one wipe the name. With "P1" here, an
// unnamed record changes the coordinates and leaves "P1"; a record named "P2" changes both.
void QVRecordObject::SetCoordinates(const QVCoordRecord& record)
{
    if (&record == &m_record)
        return;
    // Must be a copy, not a reference: the assignment below overwrites the name inside m_record.
    const zvl::WString name = m_record.GetName();
    m_record = record;
    if (!name.IsEmpty() && record.GetName().IsEmpty())
        m_record.SetName(name);
}

// Writes just the three numbers; the record's type, name and second height stay as they were.
void QVRecordObject::SetXYZRaw(double x, double y, double z)
{
    m_record.x = x;
    m_record.y = y;
    m_record.z = z;
}

void QVRecordObject::SetXYZHRaw(double x, double y, double z, double h)
{
    SetXYZRaw(x, y, z);
    m_record.SetSecondHeight(h);
}

// The visitor gets the live record, so what it changes there changes the object.
bool QVRecordObject::VisitCoords(QVCoordVisitor& visitor) { return visitor.VisitRecord(m_record); }

// ---------------------------------------------------------------------------------------------
// Points

QVPoint::QVPoint() = default;
QVPoint::~QVPoint() = default;

void QVPoint::Transform(const QVCoordTriple& offset, double sx, double sy, double sz, double angle)
{
    m_record.TransformRecord(offset, sx, sy, sz, angle);
}

// Accepts any data object and takes as much as the two have in common: the common part in every
// case, coordinates from a record object, the flag from a point.
void QVPoint::CopyFrom(const QVDataObject& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    CopyCommon(source, cloner);
    // The test is for exactly QVPoint. A derived point, such as an annotated one, fails it and
    // goes through the casts below, with the same result for these fields.
    if (typeid(source) == typeid(QVPoint))
    {
        // The common case without the casts' walks of the class tree.
        const auto& point = static_cast<const QVPoint&>(source);
        SetCoordinates(point.GetCoordinates());
        m_pointFlag = point.m_pointFlag;
        return;
    }
    if (const auto* record = dynamic_cast<const QVRecordObject*>(&source))
        SetCoordinates(record->GetCoordinates());
    if (const auto* point = dynamic_cast<const QVPoint*>(&source))
        m_pointFlag = point->m_pointFlag;
}

QVAnnotatedPoint::QVAnnotatedPoint() = default;

// This m_value is a field of the annotated point itself and hides the inherited m_value that the
// QVDataObject constructor sets to 1. A member initialiser can name only the class's own members,
// so the inherited one keeps its 1.
QVAnnotatedPoint::QVAnnotatedPoint(const zvl::WString& text1, const zvl::WString& text2, std::uint32_t value)
    : m_text1(text1), m_text2(text2), m_value(value)
{
}

QVAnnotatedPoint::~QVAnnotatedPoint() = default;

// Sets the point's own m_value; the inherited value that CopyCommon copies is a different field
// and stays.
void QVAnnotatedPoint::SetAnnotation(const zvl::WString& text1, const zvl::WString& text2, std::uint32_t value)
{
    m_text1 = text1;
    m_text2 = text2;
    m_value = value;
}

// The base copy runs first and handles any source; the annotation changes only when the source is
// annotated too.
void QVAnnotatedPoint::CopyFrom(const QVDataObject& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    QVPoint::CopyFrom(source, cloner);
    if (const auto* point = dynamic_cast<const QVAnnotatedPoint*>(&source))
        SetAnnotation(point->m_text1, point->m_text2, point->m_value);
}

QVMultiCoordPoint::QVMultiCoordPoint() = default;

// The records in the map are owned by the point, one for each coordinate type.
QVMultiCoordPoint::~QVMultiCoordPoint()
{
    for (auto& entry : m_records)
        delete entry.second;
}

// Takes ownership only when it returns true. A null record, one without a type, or one whose type
// is already present is refused, and the caller must still delete it. A second geographic record,
// for example, gives false and the first one stays.
bool QVMultiCoordPoint::AddCoordRecord(QVCoordRecord* record)
{
    if (!record || record->GetCoordinateType() == QVCoordRecord::CoordTypeNone)
        return false;
    return m_records.emplace(record->GetCoordinateType(), record).second;
}

QVCoordRecord* QVMultiCoordPoint::GetCoordRecordOfType(std::uint32_t type) const
{
    auto it = m_records.find(type);
    return it == m_records.end() ? nullptr : it->second;
}

// Adds to the records already here rather than replacing them: for a type both points have, this
// point keeps its own.
void QVMultiCoordPoint::CopyFrom(const QVDataObject& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    QVPoint::CopyFrom(source, cloner);
    const auto* point = dynamic_cast<const QVMultiCoordPoint*>(&source);
    if (!point)
        return;
    for (const auto& entry : point->m_records)
    {
        QVCoordRecord* copy = entry.second->Clone();
        // A refused copy still belongs to this function.
        if (!AddCoordRecord(copy))
            delete copy;
    }
}

// ---------------------------------------------------------------------------------------------
// QVPointList

QVPointList::QVPointList() = default;

// The list owns its members.
QVPointList::~QVPointList()
{
    for (QVCoordRecordEx* member : m_members)
        delete member;
}

// Stops at the first member the visitor refuses; the members before it have been visited by then.
bool QVPointList::VisitCoords(QVCoordVisitor& visitor)
{
    for (QVCoordRecordEx* member : m_members)
        if (member && !visitor.VisitRecord(*member))
            return false;
    return true;
}

void QVPointList::Transform(const QVCoordTriple& offset, double sx, double sy, double sz, double angle)
{
    for (QVCoordRecordEx* member : m_members)
        if (member)
            member->TransformRecord(offset, sx, sy, sz, angle);
}

// Appends the source's members to those already here, so a list that isn't empty keeps its old
// ones in front.
void QVPointList::CopyFrom(const QVDataObject& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    CopyCommon(source, cloner);
    const auto* list = dynamic_cast<const QVPointList*>(&source);
    if (!list)
        return;
    // CopyCommon copies the item name but not this name.
    SetName(list->GetName());
    // With the room reserved up front, push_back can't fail for lack of memory after a member has
    // been cloned, so no clone is lost.
    m_members.reserve(m_members.size() + list->m_members.size());
    for (const QVCoordRecordEx* member : list->m_members)
        if (member)
            m_members.push_back(member->Clone());
}

QVCoordRecordEx* QVPointList::GetMember(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_members[static_cast<std::size_t>(index)];
}

// Takes ownership of the member; null is ignored.
void QVPointList::AddMember(QVCoordRecordEx* member)
{
    if (member)
        m_members.push_back(member);
}

// Copies into the existing member, so pointers obtained from GetMember stay valid and see the new
// values. The passed record remains the caller's.
bool QVPointList::SetMember(int index, const QVCoordRecordEx& record)
{
    QVCoordRecordEx* member = GetMember(index);
    if (!member)
        return false;
    *member = record;
    return true;
}

// Deletes the record and moves the later ones down: after removing index 1 of four members, the
// former index 2 is found at 1. Pointers to the removed member are dead afterwards.
bool QVPointList::RemoveMember(int index)
{
    if (index < 0 || index >= GetCount())
        return false;
    delete m_members[static_cast<std::size_t>(index)];
    m_members.erase(m_members.begin() + index);
    return true;
}

// ---------------------------------------------------------------------------------------------
// QVLine

QVLine::QVLine(bool usesReferences) : m_usesRefs(usesReferences ? 1 : 0) {}

QVLine::~QVLine() = default;

// The mode decides which vector counts; the other vector plays no part.
int QVLine::GetVertexCount() const
{
    return static_cast<int>(m_usesRefs ? m_vertexRefs.size() : m_vertices.size());
}

// Reuses the const version; dropping const is valid because this line isn't const. In own-vertex
// mode the pointer leads into m_vertices and dies when a later AddVertex makes the vector grow or
// ClearVertices runs.
QVCoordRecord* QVLine::GetVertex(int index)
{
    return const_cast<QVCoordRecord*>(static_cast<const QVLine*>(this)->GetVertex(index));
}

// A bad index is logged in own-vertex mode and silent in reference mode. In reference mode null
// can also come back for a good index, when the reference is empty or its object has no coordinate
// record, so callers must test each vertex.
const QVCoordRecord* QVLine::GetVertex(int index) const
{
    if (index < 0 || index >= GetVertexCount())
    {
        if (!m_usesRefs)
            zvl_err_log(kSource, kLogVertexRead, "");
        return nullptr;
    }
    if (!m_usesRefs)
        return &m_vertices[static_cast<std::size_t>(index)];
    const QVDataObject* object = m_vertexRefs[static_cast<std::size_t>(index)].Get();
    return object ? object->GetCoordRecord() : nullptr;
}

// Gives null for a line with its own vertices, since those aren't objects.
QVDataObject* QVLine::GetVertexObject(int index) const
{
    const QVVertexRef* ref = GetVertexRef(index);
    return ref ? ref->Get() : nullptr;
}

const QVVertexRef* QVLine::GetVertexRef(int index) const
{
    if (!m_usesRefs || index < 0 || index >= static_cast<int>(m_vertexRefs.size()))
        return nullptr;
    return &m_vertexRefs[static_cast<std::size_t>(index)];
}

// In reference mode the bulge is kept in the line's reference and not in the object, so one point
// used by two lines can have a different bulge in each.
double QVLine::GetVertexBulge(int index) const
{
    if (index < 0 || index >= GetVertexCount())
    {
        if (!m_usesRefs)
            zvl_err_log(kSource, kLogVertexRead, "");
        return 0.0;
    }
    if (m_usesRefs)
        return m_vertexRefs[static_cast<std::size_t>(index)].bulge;
    return m_vertices[static_cast<std::size_t>(index)].GetBulge();
}

// Writes where GetVertexBulge reads: the reference or the line's own record, never the referenced
// object.
void QVLine::SetVertexBulge(int index, double bulge)
{
    if (index < 0 || index >= GetVertexCount())
    {
        if (!m_usesRefs)
            zvl_err_log(kSource, kLogVertexBulgeWrite, "");
        return;
    }
    if (m_usesRefs)
        m_vertexRefs[static_cast<std::size_t>(index)].bulge = bulge;
    else
        m_vertices[static_cast<std::size_t>(index)].SetBulge(bulge);
}

// Checked against the number of flags, not of vertices, because the flags are a vector of their
// own that CopyVerticesFrom replaces as a whole.
bool QVLine::GetVertexFlag(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_vertexFlags.size()))
        return false;
    return m_vertexFlags[static_cast<std::size_t>(index)];
}

void QVLine::SetVertexFlag(int index, bool flag)
{
    if (index < 0 || index >= static_cast<int>(m_vertexFlags.size()))
        return;
    m_vertexFlags[static_cast<std::size_t>(index)] = flag;
}

int QVLine::GetVertexFlagCount() const
{
    int count = 0;
    for (bool flag : m_vertexFlags)
        count += flag ? 1 : 0;
    return count;
}

// Passing true closes the line; passing false changes nothing and just reports the present state.
bool QVLine::MarkClosed(bool flag)
{
    if (flag)
        m_closed = 1;
    return m_closed != 0;
}

// Drops a repeat of the last vertex instead of storing it. Adding A, B, B leaves two vertices,
// with the bulge and flag of the second B on the stored one, whose coordinates stay. Only
// neighbours are compared, so A, B, A gives three. In reference mode the call does nothing.
void QVLine::AddVertex(const QVCoordRecord& record, bool flag)
{
    if (m_usesRefs)
        return;
    if (!m_vertices.empty() && record.IsEqual(m_vertices.back(), VertexTolerance(record)))
    {
        m_vertices.back().SetBulge(record.GetBulge());
        if (m_vertexFlags.empty())
            m_vertexFlags.push_back(flag);
        else
            m_vertexFlags.back() = flag;
        return;
    }
    m_vertices.push_back(record);
    m_vertexFlags.push_back(flag);
}

// The line stores the bare pointer and doesn't keep the object alive. Repeats are found by
// comparing pointers, not coordinates: two objects at the same place make two vertices, the same
// object twice in a row makes one.
void QVLine::AddVertexRef(QVDataObject* object, double bulge, bool flag)
{
    if (!m_usesRefs)
        return;
    if (m_vertexRefs.empty() || m_vertexRefs.back().Get() != object)
    {
        m_vertexRefs.push_back(QVVertexRef{object, nullptr, bulge});
        m_vertexFlags.push_back(flag);
    }
    else if (!m_vertexFlags.empty())
    {
        m_vertexFlags.back() = flag;
    }
}

// Like the overload above, but the line shares ownership, so the object lives at least as long as
// this reference.
void QVLine::AddVertexRef(const std::shared_ptr<QVDataObject>& object, double bulge, bool flag)
{
    if (!m_usesRefs)
        return;
    if (m_vertexRefs.empty() || m_vertexRefs.back().Get() != object.get())
    {
        m_vertexRefs.push_back(QVVertexRef{nullptr, object, bulge});
        m_vertexFlags.push_back(flag);
    }
    else if (!m_vertexFlags.empty())
    {
        m_vertexFlags.back() = flag;
    }
}

// Null for an empty line, and in reference mode also when the last object has no record.
QVCoordRecord* QVLine::GetLastVertex()
{
    const int count = GetVertexCount();
    return count == 0 ? nullptr : GetVertex(count - 1);
}

const QVCoordRecord* QVLine::GetLastVertex() const
{
    const int count = GetVertexCount();
    return count == 0 ? nullptr : GetVertex(count - 1);
}

// Overwrites in place without the repeat test of AddVertex, and leaves the vertex flag alone.
// Refused in reference mode, where the coordinates belong to another object.
bool QVLine::SetLastVertex(const QVCoordRecord& record)
{
    if (m_usesRefs || m_vertices.empty())
        return false;
    m_vertices.back() = record;
    return true;
}

// Works on own vertices only; SetVertexBulge serves both modes.
bool QVLine::SetLastVertexBulge(double bulge)
{
    if (m_usesRefs || m_vertices.empty())
        return false;
    m_vertices.back().SetBulge(bulge);
    return true;
}

bool QVLine::SetVertex(int index, const QVCoordRecord& record)
{
    if (m_usesRefs || index < 0 || index >= static_cast<int>(m_vertices.size()))
        return false;
    m_vertices[static_cast<std::size_t>(index)] = record;
    return true;
}

// The mode and the closed mark survive, so the line can be refilled the same way.
void QVLine::ClearVertices()
{
    m_vertices.clear();
    m_vertexRefs.clear();
    m_vertexFlags.clear();
}

// References are the same when they lead to the same object, wherever it lies; own vertices when
// their coordinates agree within the tolerance for the type of vertex i. An index out of range
// gives false.
bool QVLine::IsSameVertex(int i, int j) const
{
    const int count = GetVertexCount();
    if (i < 0 || j < 0 || i >= count || j >= count)
        return false;
    if (m_usesRefs)
        return m_vertexRefs[static_cast<std::size_t>(i)].Get() == m_vertexRefs[static_cast<std::size_t>(j)].Get();
    const QVCoordRecord& a = m_vertices[static_cast<std::size_t>(i)];
    return a.IsEqual(m_vertices[static_cast<std::size_t>(j)], VertexTolerance(a));
}

// Looks for a height that isn't exactly 0, with no tolerance. Vertices without a record are passed
// over, so an empty line answers true.
bool QVLine::HasNoHeights() const
{
    const int count = GetVertexCount();
    for (int i = 0; i < count; ++i)
    {
        const QVCoordRecord* vertex = GetVertex(i);
        if (vertex && vertex->GetEffectiveHeight() != 0.0)
            return false;
    }
    return true;
}

// Provides room only; the vertex count doesn't change, and zero or a negative count is ignored.
void QVLine::ReserveVertices(int count)
{
    if (count <= 0)
        return;
    if (!m_usesRefs)
        m_vertices.reserve(static_cast<std::size_t>(count));
    m_vertexFlags.reserve(static_cast<std::size_t>(count));
}

// The result is a plain QVLine even when called on an area, so the area style isn't part of the
// copy.
std::shared_ptr<QVLine> QVLine::CloneShared(QVDataCloner* cloner) const
{
    auto copy = std::make_shared<QVLine>(m_usesRefs != 0);
    copy->CopyFrom(*this, cloner);
    return copy;
}

bool QVLine::VisitCoords(QVCoordVisitor& visitor)
{
    // Referenced points are objects in their own right. Skipping them still answers true, since
    // nothing stopped the walk.
    if (m_usesRefs)
        return true;
    for (QVCoordRecord& vertex : m_vertices)
        if (!visitor.VisitRecord(vertex))
            return false;
    return true;
}

void QVLine::Transform(const QVCoordTriple& offset, double sx, double sy, double sz, double angle)
{
    // Moving referenced points from here would move a point shared by two lines twice.
    if (m_usesRefs)
        return;
    for (QVCoordRecord& vertex : m_vertices)
        vertex.TransformRecord(offset, sx, sy, sz, angle);
}

void QVLine::CopyVerticesFrom(const QVLine& source, QVDataCloner* cloner)
{
    // Must come first: AddVertex and AddVertexRef do nothing when the line is in the other mode.
    m_usesRefs = source.m_usesRefs;
    if (!m_usesRefs)
    {
        m_vertices.reserve(m_vertices.size() + source.m_vertices.size());
        // Goes through AddVertex, so neighbouring vertices that agree within the tolerance become
        // one in the copy.
        for (const QVCoordRecord& vertex : source.m_vertices)
            AddVertex(vertex, false);
    }
    else if (cloner)
    {
        for (const QVVertexRef& ref : source.m_vertexRefs)
        {
            // The reference is led to the cloner's copy, looked up for the dataset being cloned.
            // It is stored as a bare pointer, so the line doesn't keep that copy alive.
            QVDataObject* copy = cloner->CloneObject(ref.Get(), cloner->GetCurrentSourceDataset());
            AddVertexRef(copy, ref.bulge, false);
        }
    }
    else
    {
        // Without a cloner both lines refer to the same objects, and shared ownership is taken
        // over with the references.
        m_vertexRefs = source.m_vertexRefs;
    }
    // Replaces the false flags passed in the loops above with the real ones.
    m_vertexFlags = source.m_vertexFlags;
}

void QVLine::CopyLineProperties(const QVLine& source)
{
    SetName(source.GetName());
    SetItemName(source.GetItemName());
    m_lineValue = source.m_lineValue;
}

// Any data object gives its common part; vertices, closed mark and line fields follow only from
// another line.
void QVLine::CopyFrom(const QVDataObject& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    CopyCommon(source, cloner);
    const auto* line = dynamic_cast<const QVLine*>(&source);
    if (!line)
        return;
    CopyVerticesFrom(*line, cloner);
    m_closed = line->m_closed;
    CopyLineProperties(*line);
    m_value2 = line->m_value2;
    m_value3 = line->m_value3;
    m_flag1 = line->m_flag1;
}

// Copies what describes the line without its shape: vertices, flags and the closed mark stay as
// they are. QVArea::NewPiece uses it to get an area with no vertices.
void QVLine::CopyProperties(const QVDataObject& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    CopyCommon(source, cloner);
    if (const auto* line = dynamic_cast<const QVLine*>(&source))
        CopyLineProperties(*line);
}

// Gives an empty line in the same mode, with this one's name and common properties, that the
// caller owns and can fill. The layer is shared, as no cloner is passed. QVArea overrides this so
// that its pieces are areas.
QVLine* QVLine::NewPiece() const
{
    auto* piece = new QVLine(m_usesRefs != 0);
    piece->CopyCommon(*this, nullptr);
    piece->SetName(GetName());
    return piece;
}

// ---------------------------------------------------------------------------------------------
// QVArea

QVArea::QVArea(bool usesReferences) : QVLine(usesReferences) { MarkClosed(true); }

// The area style is a second owned style beside the m_style that QVDataObject deletes.
QVArea::~QVArea() { delete m_areaStyle; }

// Takes ownership under the same rules as SetStyle.
void QVArea::SetAreaStyle(QVDrawProperties* style)
{
    if (style == m_areaStyle)
        return;
    delete m_areaStyle;
    m_areaStyle = style;
}

void QVArea::CopyFrom(const QVDataObject& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    QVLine::CopyFrom(source, cloner);
    const auto* area = dynamic_cast<const QVArea*>(&source);
    // A source that is a plain line, or an area without an area style, leaves the present one in
    // place.
    if (area && area->m_areaStyle)
    {
        if (QVDrawProperties* copy = area->m_areaStyle->Clone(cloner))
            SetAreaStyle(copy);
    }
}

QVLine* QVArea::NewPiece() const
{
    auto* piece = new QVArea(UsesReferences());
    piece->CopyProperties(*this, nullptr);
    // The piece needs a clone of its own, since both areas delete their style.
    if (m_areaStyle)
        piece->SetAreaStyle(m_areaStyle->Clone(nullptr));
    return piece;
}

// ---------------------------------------------------------------------------------------------
// QVArc

QVArc::QVArc() : m_values{0.0, 0.0, 0.0, QVUnsetValue, QVUnsetValue} {}

QVArc::~QVArc() = default;

// The index picks one of five values: Transform scales 0 as a length and turns 1 and 2 as angles,
// while 3 and 4 may be unset and then hold QVUnsetValue. Other indexes read as 0.
double QVArc::GetValue(int index) const
{
    return index >= 0 && index < 5 ? m_values[index] : 0.0;
}

void QVArc::SetValue(int index, double value)
{
    if (index >= 0 && index < 5)
        m_values[index] = value;
}

// False for indexes 0 to 2, although these hold usable values, since only 3 and 4 can be unset.
bool QVArc::IsValueSet(int index) const
{
    // NaN differs from the unset value, so it counts as set.
    return (index == 3 || index == 4) && m_values[index] != QVUnsetValue;
}

// Stores the angle reduced, whereas SetValue(1, ...) stores it as given.
void QVArc::SetRotation(double rotation) { m_values[1] = zvl::math::ReduceAngle(rotation, true); }

void QVArc::Transform(const QVCoordTriple& offset, double sx, double sy, double sz, double angle)
{
    // Unequal scales would turn the arc into an ellipse, which these values can't describe. The
    // arc then sets its integer property to 0 and keeps its geometry, without even the offset or
    // rotation. With sx = sy = 2 a value 0 of 5 becomes 10; with sx = 2 and sy = 1 it stays 5.
    if (sx != sy)
    {
        SetInt(0);
        return;
    }
    m_record.TransformRecord(offset, sx, sy, sz, angle);
    m_values[1] = AddAngle(m_values[1], angle);
    m_values[2] = AddAngle(m_values[2], angle);
    m_values[0] *= sx;
}

void QVArc::CopyFrom(const QVDataObject& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    CopyCommon(source, cloner);
    if (const auto* record = dynamic_cast<const QVRecordObject*>(&source))
        SetCoordinates(record->GetCoordinates());
    if (const auto* arc = dynamic_cast<const QVArc*>(&source))
    {
        // Copies all five as they are, so an unset value 3 or 4 arrives unset.
        for (int i = 0; i < 5; ++i)
            m_values[i] = arc->m_values[i];
        m_arcFlag = arc->m_arcFlag;
    }
}

// ---------------------------------------------------------------------------------------------
// QVText

QVText::QVText() = default;
QVText::~QVText() = default;

// m_rotation holds the angle with its sign turned. SetRotation and GetRotation each negate, so a
// caller gets back the direction it set, while code that uses m_rotation directly sees the
// opposite sign.
double QVText::GetRotation() const { return zvl::math::ReduceAngle(-m_rotation, true); }

void QVText::SetRotation(double rotation) { m_rotation = zvl::math::ReduceAngle(-rotation, true); }

std::uint8_t QVText::GetFlag(int index) const { return index >= 0 && index < 5 ? m_flags[index] : 0; }

void QVText::SetFlag(int index, std::uint8_t flag)
{
    if (index >= 0 && index < 5)
        m_flags[index] = flag;
}

// Marks the box as present, which lets GetLineCount work from its height.
void QVText::SetBox(double width, double height)
{
    m_boxWidth = width;
    m_boxHeight = height;
    m_hasBox = 1;
}

// Also resets the single-line mark, so set that again afterwards if it is wanted.
void QVText::ClearBox()
{
    m_singleLine = 0;
    m_hasBox = 0;
    m_boxWidth = 0.0;
    m_boxHeight = 0.0;
}

// Accepts values above 0 up to and including 4. Anything else, NaN included, is logged and the
// former spacing stays.
void QVText::SetLineSpacing(double spacing)
{
    if (spacing > 0.0 && spacing <= 4.0)
        m_lineSpacing = spacing;
    else
        zvl_err_log(kSource, kLogLineSpacing, "");
}

// Estimates from the box how many lines fit; the content of the text matters only in being empty
// or not. Without a box, or when marked as a single line, the text counts as one.
int QVText::GetLineCount() const
{
    if (m_text.IsEmpty())
        return 0;
    if (m_singleLine != 0 || m_hasBox != 1)
        return 1;
    // The line pitch is spacing * height / 0.6, and one line is added to the pitches that fit.
    // Height 3, spacing 1 and box height 20 give a pitch of 5 and (20 - 1.5) / 5 + 1 = 4.7, so 4
    // lines.
    const double lines = (m_boxHeight - m_height * 0.5) / (m_lineSpacing * m_height / 0.6) + 1.0;
    // A zero height (or spacing) gives no line pitch: the text is one line.
    if (!std::isfinite(lines))
        return 1;
    // Converting a double outside the range of int is undefined, so both ends are cut off before
    // the cast.
    if (lines >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (lines <= static_cast<double>(INT_MIN))
        return INT_MIN;
    // The cast drops the fraction. A box lower than half the text height can give 0 or less, so
    // callers shouldn't count on at least one line.
    return static_cast<int>(lines);
}

void QVText::Transform(const QVCoordTriple& offset, double sx, double sy, double sz, double angle)
{
    m_record.TransformRecord(offset, sx, sy, sz, angle);
}

void QVText::CopyFrom(const QVDataObject& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    CopyCommon(source, cloner);
    if (const auto* record = dynamic_cast<const QVRecordObject*>(&source))
        SetCoordinates(record->GetCoordinates());
    const auto* text = dynamic_cast<const QVText*>(&source);
    if (!text)
        return;
    // Copies the stored, negated angle directly; no sign change is needed between two texts.
    m_rotation = text->m_rotation;
    m_height = text->m_height;
    m_text = text->m_text;
    m_codeA = text->m_codeA;
    m_codeB = text->m_codeB;
    m_text2 = text->m_text2;
    for (int i = 0; i < 5; ++i)
        m_flags[i] = text->m_flags[i];
    m_hasBox = text->m_hasBox;
    // From a source without a box the old sizes stay behind, but GetLineCount ignores them while
    // m_hasBox is 0.
    if (text->m_hasBox)
    {
        m_boxWidth = text->m_boxWidth;
        m_boxHeight = text->m_boxHeight;
    }
    m_lineSpacing = text->m_lineSpacing;
    m_singleLine = text->m_singleLine;
}

// ---------------------------------------------------------------------------------------------
// QVCircle

QVCircle::QVCircle() = default;
QVCircle::~QVCircle() = default;

void QVCircle::Transform(const QVCoordTriple& offset, double sx, double sy, double sz, double angle)
{
    // As with the arc, unequal scales can't be kept in one radius: the integer property becomes 0
    // and the circle stays unmoved. Equal scales of 2 turn a radius of 5 into 10.
    if (sx != sy)
    {
        SetInt(0);
        return;
    }
    m_record.TransformRecord(offset, sx, sy, sz, angle);
    m_radius *= sx;
}

// Another kind of record object still gives its coordinates; the radius then stays as it was.
void QVCircle::CopyFrom(const QVDataObject& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    CopyCommon(source, cloner);
    if (const auto* record = dynamic_cast<const QVRecordObject*>(&source))
        SetCoordinates(record->GetCoordinates());
    if (const auto* circle = dynamic_cast<const QVCircle*>(&source))
        m_radius = circle->m_radius;
}

// ---------------------------------------------------------------------------------------------
// QVBlockReference

QVBlockReference::QVBlockReference() = default;
QVBlockReference::~QVBlockReference() = default;

// Index 0 is the scale in x, 1 the scale in y; any other reads as 0.
double QVBlockReference::GetValue(int index) const
{
    if (index == 0)
        return m_scaleX;
    if (index == 1)
        return m_scaleY;
    return 0.0;
}

// An index other than 0 or 1 is ignored.
void QVBlockReference::SetValue(int index, double value)
{
    if (index == 0)
        m_scaleX = value;
    else if (index == 1)
        m_scaleY = value;
}

// Stored with its sign turned, as in QVText.
double QVBlockReference::GetRotation() const { return zvl::math::ReduceAngle(-m_rotation, true); }

void QVBlockReference::SetRotation(double rotation) { m_rotation = zvl::math::ReduceAngle(-rotation, true); }

void QVBlockReference::Transform(const QVCoordTriple& offset, double sx, double sy, double sz, double angle)
{
    m_record.TransformRecord(offset, sx, sy, sz, angle);
    // Unlike arcs and circles, a block reference has a scale for each axis and so can take unequal
    // factors.
    m_scaleX *= sx;
    m_scaleY *= sy;
    m_rotation += angle;
}

void QVBlockReference::CopyFrom(const QVDataObject& source, QVDataCloner* cloner)
{
    if (&source == this)
        return;
    CopyCommon(source, cloner);
    // Taken before the type test, so the name comes over from any kind of source.
    SetName(source.GetName());
    if (const auto* record = dynamic_cast<const QVRecordObject*>(&source))
        SetCoordinates(record->GetCoordinates());
    const auto* reference = dynamic_cast<const QVBlockReference*>(&source);
    if (!reference)
        return;
    m_blockName = reference->m_blockName;
    m_scaleX = reference->m_scaleX;
    m_scaleY = reference->m_scaleY;
    m_rotation = reference->m_rotation;
    if (!cloner)
    {
        // Without a cloner both references share one block definition and its ownership.
        m_block = reference->m_block;
        return;
    }
    // The cloner's copy is held by a shared pointer; one that is not gives no block rather than
    // an exception.
    QVBlockDefinition* copy = reference->m_block ? cloner->CloneObject(reference->m_block.get()) : nullptr;
    // Joins the existing ownership of the copy. A new shared pointer built from the bare one would
    // be a second, independent owner and delete the block twice.
    m_block = copy ? copy->weak_from_this().lock() : nullptr;
}

} // namespace zvl::qv
