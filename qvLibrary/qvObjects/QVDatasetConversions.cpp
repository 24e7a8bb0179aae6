// Dataset conversions and extents.

#include "qvObjects/QVDataset.h"

#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVAttributeSets.h"
#include "qvObjects/QVBackgroundImage.h"
#include "qvObjects/QVBlocks.h"
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVDLReports.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVFieldReports.h"
#include "qvObjects/QVHoleDictionary.h"
#include "qvObjects/QVLocalization.h"
#include "qvObjects/QVOrientationJob.h"
#include "qvObjects/QVPairedPointSurface.h"
#include "qvObjects/QVRaster.h"
#include "qvObjects/QVRegion.h"
#include "qvObjects/QVRoadSurveyList.h"
#include "qvObjects/QVScanningSession.h"
#include "qvObjects/QVStakeoutReports.h"
#include "qvObjects/QVSurface.h"
#include "qvObjects/QVTSRawData.h"
#include "qvUtils/QVDataCloner.h"
#include "qvUtils/QVUtils.h"
#include "zvlutils/Log.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <utility>

namespace zvl::qv {

namespace {

// The log source and number that ApplyBlockDrawProperties() passes on when a style cannot be
// cloned.
constexpr const char* kConversionsSource = "qvObjects/QVDataset";
constexpr int kLogBlockDrawProperties = 1848;

// Coordinates of this magnitude or more are left out by Span(), so one wild value cannot inflate
// the sizes derived from an extent.
constexpr double kSpanLimit = 1e10;
constexpr double kPi = 3.14159265358979323846;

// The comparisons are negated so that NaN, for which every comparison is false, also ends in the
// 0.0 return. Span(-5, 12) gives 17, while Span(0, 1e10) gives 0 because the limit itself is
// excluded.
double Span(double a, double b)
{
    if (!(std::fabs(a) < kSpanLimit) || !(std::fabs(b) < kSpanLimit))
        return 0.0;
    return std::fabs(a - b);
}

// Extends the extent by the two corners of a surface's bounding box, minimum first. Does nothing
// for surface classes without one.
template <class S>
void ExtendBySurfaceBox(QVDatasetExtent& extent, S* surface)
{
    // The branch is picked at compile time and the others are not instantiated, so a surface class
    // needs only one of these interfaces. A class with GetBoundingBox() never reaches the point
    // scan, even if it offers points as well.
    if constexpr (requires(S* s, QVCoordRecord& r) { s->GetBoundingBox(r, r); })
    {
        if (!surface)
            return;
        QVCoordRecord minimum(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone);
        QVCoordRecord maximum(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone);
        surface->GetBoundingBox(minimum, maximum);
        extent.Extend(minimum);
        extent.Extend(maximum);
    }
    else if constexpr (requires(S* s) { s->GetPointCount(); s->GetPoint(0u)->x; })
    {
        // Without an index box: the box of the surface's points (cleared when it has none).
        if (!surface || surface->GetPointCount() <= 0)
            return;
        QVCoordRecord minimum(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone);
        QVCoordRecord maximum(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone);
        // Point 0 seeds both corners, so the scan can start at 1. Seeding with zeros instead would
        // pull the box to the origin when all points lie away from it.
        const auto* first = surface->GetPoint(0u);
        minimum.x = maximum.x = first->x;
        minimum.y = maximum.y = first->y;
        minimum.z = maximum.z = first->z;
        for (int i = 1; i < surface->GetPointCount(); ++i)
        {
            const auto* p = surface->GetPoint(static_cast<std::uint32_t>(i));
            minimum.x = std::min(minimum.x, p->x);
            minimum.y = std::min(minimum.y, p->y);
            minimum.z = std::min(minimum.z, p->z);
            maximum.x = std::max(maximum.x, p->x);
            maximum.y = std::max(maximum.y, p->y);
            maximum.z = std::max(maximum.z, p->z);
        }
        extent.Extend(minimum);
        extent.Extend(maximum);
    }
    else
    {
        (void)extent;
        (void)surface;
    }
}

// Chord sampling of a circle (full turn from angle 0) or an arc (degrees, counter-clockwise from
// start to end; equal angles give a full turn) about the centre, at the centre's height.
void SampleCircularOutline(const QVCoordRecord& centre, double radius, double startRad, double sweep,
                           double tolerance, QVLine& line)
{
    // A chord over the angle step lies at most radius * (1 - cos(step / 2)) inside the circle;
    // setting that equal to the tolerance gives this formula. Radius 10 and tolerance 0.001 give a
    // step of about 0.0283 rad, so a full circle takes 223 chords. Once the tolerance reaches the
    // radius, half-turn steps are used, which also keeps the argument of acos from falling below
    // -1.
    const double step = tolerance < radius ? 2.0 * std::acos(1.0 - tolerance / radius) : kPi;
    QVCoordRecord point(centre);
    // The record starts as a copy of the centre; without this the vertices would all carry the
    // centre's name.
    point.SetName(zvl::WString());
    double position = 0.0;
    for (;;)
    {
        const double angle = startRad + position;
        point.x = centre.x + radius * std::cos(angle);
        point.y = centre.y + radius * std::sin(angle);
        point.z = centre.z;
        line.AddVertex(point, false);
        // The test follows AddVertex(), so the end point at exactly sweep is still written. A step
        // of zero, as when 1 - tolerance / radius rounds to 1, or a NaN step stops after the first
        // vertex instead of looping forever.
        if (position >= sweep || !(step > 0.0))
            break;
        // The clamp shortens the last chord, so the line ends on the end angle and does not
        // overshoot it.
        position = std::min(position + step, sweep);
    }
}

// The outline of an arc or a circle as a new line of own vertices, with the object's layer (flag
// cleared) and a copy of its own draw properties.
QVLine* DensifyOutline(const QVDataObject& object, const DexCoordinateSystem& coordinateSystem)
{
    // The largest gap allowed between chord and curve, in the units of the coordinates. Geographic
    // coordinates are angles, so they need a much smaller figure.
    const double tolerance = coordinateSystem.IsGeographic() ? 1e-8 : 0.001;
    const QVCoordRecord* centre = object.GetCoordRecord();
    if (!centre)
        return nullptr;
    auto line = std::make_unique<QVLine>(false);
    line->SetLayer(object.GetLayer(), 0);
    if (object.GetStyle())
        line->SetStyle(object.GetStyle()->Clone(nullptr));

    // Whatever is not a circle is cast to QVArc unchecked, so the caller must pass only these two
    // kinds, as ExpandBlockReference() does.
    if (object.GetObjectType() == QVKindCircle)
    {
        const auto& circle = static_cast<const QVCircle&>(object);
        SampleCircularOutline(*centre, circle.GetRadius(), 0.0, 2.0 * kPi, tolerance, *line);
    }
    else
    {
        const auto& arc = static_cast<const QVArc&>(object);
        const double start = arc.GetStartAngle() * kPi / 180.0;
        const double end = arc.GetEndAngle() * kPi / 180.0;
        const double d = std::fmod(std::fabs(end - start), 2.0 * kPi);
        // From 30 to 120 degrees, d and the sweep are both 90. From 350 to 10 the difference is
        // -340, so d is 340 and the sweep 20. Equal angles give d = 0 and take the second form, a
        // full turn.
        const double sweep = end - start > 0.0 ? d : 2.0 * kPi - d;
        SampleCircularOutline(*centre, arc.GetRadius(), start, sweep, tolerance, *line);
    }
    // The caller owns the line from here on.
    return line.release();
}

// Points a copy made through the private block cloner back at what the source refers to: the
// cloner's copies of codes, styles and vertex points live in its scratch containers.
void DetachFromScratch(QVDataObject& copy, const QVDataObject& source)
{
    copy.QVPointCodeList::Clear();
    copy.CopyCodesFrom(source, nullptr);
    copy.SetStyle(source.GetStyle() ? source.GetStyle()->Clone(nullptr) : nullptr);
    if (copy.GetObjectType() == QVKindArea && source.GetObjectType() == QVKindArea)
    {
        // An area carries a second style, which has to be replaced just like the first one.
        const QVDrawProperties* areaStyle = static_cast<const QVArea&>(source).GetAreaStyle();
        static_cast<QVArea&>(copy).SetAreaStyle(areaStyle ? areaStyle->Clone(nullptr) : nullptr);
    }
    copy.SetLayer(source.GetLayer(), source.GetLayerFlag());
    // The referenced points belong to the scratch containers, which are freed when the expansion
    // of the block ends. The conversion therefore has to run while those containers still exist.
    if (auto* line = dynamic_cast<QVLine*>(&copy); line && line->UsesReferences())
        line->ConvertReferencesToVertices();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// QVDatasetExtent

void QVDatasetExtent::Extend(const QVCoordRecord& record)
{
    const zvl::UtilBase& validity = record;
    // A record may bring only a position or only a height. Each half has its own flag in the
    // extent, so a missing half never widens the range with a meaningless value.
    const bool vertical = validity.IsSecondValid() || record.HasSecondHeight();
    const bool horizontal = validity.IsFirstValid();
    if (horizontal)
    {
        // The first position sets both corners, so minimum <= maximum holds from then on. The
        // else-if chains below rely on that: a value under the minimum cannot also be over the
        // maximum.
        if (!m_hasHorizontal)
        {
            m_minimum.x = m_maximum.x = record.x;
            m_minimum.y = m_maximum.y = record.y;
            m_hasHorizontal = 1;
        }
        else
        {
            if (record.x < m_minimum.x)
                m_minimum.x = record.x;
            else if (record.x > m_maximum.x)
                m_maximum.x = record.x;
            if (record.y < m_minimum.y)
                m_minimum.y = record.y;
            else if (record.y > m_maximum.y)
                m_maximum.y = record.y;
        }
    }
    if (vertical)
    {
        // GetHeight() is read instead of z, because a record also counts as vertical through its
        // second height.
        const double height = record.GetHeight();
        if (!m_hasVertical)
        {
            m_minimum.z = m_maximum.z = height;
            m_hasVertical = 1;
        }
        else if (height < m_minimum.z)
            m_minimum.z = height;
        else if (height > m_maximum.z)
            m_maximum.z = height;
    }
}

// Index 0 is the minimum and any other index the maximum. The pointer leads into this object, and
// writing through it does not set the flags that say whether the corners hold anything.
QVCoordTriple* QVDatasetExtent::GetCorner(int index) { return index == 0 ? &m_minimum : &m_maximum; }

// The z values are left alone: with m_hasVertical at 0, the next height overwrites both.
void QVDatasetExtent::Reset()
{
    m_minimum.x = m_minimum.y = 0.0;
    m_maximum.x = m_maximum.y = 0.0;
    m_hasHorizontal = 0;
    m_hasVertical = 0;
    m_value32 = 0;
    m_value64 = 0;
}

// The caller owns the copy.
QVDatasetExtent* QVDatasetExtent::Clone() const { return new QVDatasetExtent(*this); }

bool QVDatasetExtent::Visit(QVCoordVisitor& visitor)
{
    // Having nothing to visit counts as success. Below, a false from the minimum corner ends the
    // visit before the maximum.
    if (!HasExtent())
        return true;
    return visitor.VisitTriple(m_minimum) && visitor.VisitTriple(m_maximum);
}

// Returns -1.0 while no position is known, which differs from the 0.0 of a single point or of
// coordinates beyond kSpanLimit. Heights play no part.
double QVDatasetExtent::GetLargestSpan() const
{
    if (!m_hasHorizontal)
        return -1.0;
    return std::max(Span(m_minimum.x, m_maximum.x), Span(m_minimum.y, m_maximum.y));
}

// Without a position the three outputs stay untouched, so callers must initialise them. A span of
// 10 gives a = 0.5, b = 0.333 and c = -0.167; from a span of 20 on, a stays at 1.
void QVDatasetExtent::GetDerivedSizes(double& a, double& b, double& c) const
{
    const double span = GetLargestSpan();
    if (span == -1.0)
        return;
    a = std::min(1.0, span * 0.05);
    b = 2.0 * a / 3.0;
    c = -a / 3.0;
}

// Leaves h untouched without a position, like GetDerivedSizes(), but has no upper cap: a span of
// 200 gives 3.
void QVDatasetExtent::GetSpanFraction(double& h) const
{
    const double span = GetLargestSpan();
    if (span == -1.0)
        return;
    h = span * 0.015;
}

// An extent 400 wide gives 0.4, and from 1500 on the result stays at 1.5. A single point gives 0,
// not the 0.2 used when no position is known. The differences are taken directly, so kSpanLimit
// does not apply here.
double QVDatasetExtent::GetBoundedSize() const
{
    if (!m_hasHorizontal)
        return 0.2;
    const double larger = std::max(std::fabs(m_maximum.x - m_minimum.x), std::fabs(m_maximum.y - m_minimum.y));
    return std::min(1.5, 0.001 * larger);
}

// ---------------------------------------------------------------------------------------------
// conversions of the main list

void QVDataset::SplitPolylinesAtGaps()
{
    if (!m_modifiable)
        return;
    // Pieces are appended as they are made (last object first); the split objects go in one pass.
    std::unordered_set<const QVDataObject*> split;
    // Taken before the loop, so the pieces appended meanwhile are not visited themselves.
    const std::size_t count = m_objects.size();
    for (std::size_t i = count; i-- > 0;)
    {
        QVDataObject* object = m_objects[i];
        if (!object)
            continue;
        const std::uint32_t kind = object->GetObjectType();
        if (kind != QVKindLine && kind != QVKindBreakline)
            continue;
        const auto* line = static_cast<const QVLine*>(object);
        const int n = line->GetVertexCount();
        int flagged = 0;
        for (int v = 0; v < n; ++v)
            if (line->GetVertexFlag(v))
                ++flagged;
        if (flagged == 0)
            continue;

        // A flag on vertex v marks the stretch from v to v + 1 as a gap. Five vertices with a flag
        // on vertex 2 give the pieces 0 to 2 and 3 to 4. A line whose vertices are all flagged
        // yields no piece and is simply removed.
        if (flagged < n && n > 1)
        {
            int start = -1;
            auto addPiece = [&](int first, int last) {
                QVLine* piece = line->CopyVertexRange(first, last);
                if (piece && !AddObject(piece))
                    delete piece;
            };
            // No stretch follows the last vertex, so its flag is not examined; that vertex only
            // closes a piece still open after the loop.
            for (int v = 0; v <= n - 2; ++v)
            {
                const bool isFlagged = line->GetVertexFlag(v);
                if (start < 0 && !isFlagged)
                    start = v;
                else if (start >= 0 && isFlagged)
                {
                    addPiece(start, v);
                    start = -1;
                }
            }
            if (start >= 0)
                addPiece(start, n - 1);
        }
        // The line is still read while its pieces are cut, so it is only noted here and removed
        // after the loop.
        split.insert(object);
    }
    if (!split.empty())
        RemoveObjectsIf([&split](const QVDataObject& object) { return split.count(&object) != 0; });
}

void QVDataset::ExplodePointLists()
{
    if (!m_modifiable)
        return;
    std::unordered_set<const QVDataObject*> exploded;
    // The points added below land behind this count and are not visited.
    const std::size_t count = m_objects.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        QVDataObject* object = m_objects[i];
        if (!object || object->GetObjectType() != QVKindPointList)
            continue;
        const auto* list = static_cast<const QVPointList*>(object);
        const zvl::WString& listName = list->GetName();
        for (int p = 0; p < list->GetCount(); ++p)
        {
            const QVCoordRecordEx* member = list->GetMember(p);
            if (!member)
                continue;
            zvl::WString name = member->GetName();
            // The first member keeps its name. Later ones that are unnamed or named like the list
            // get a name of their own: in a list called A, member 1 becomes A_st, member 2 A_st1
            // and member 3 A_st2.
            if (p > 0 && (name.IsEmpty() || name.Compare(listName) == 0))
            {
                name = listName + zvl::WString(L"_st");
                if (p > 1)
                    name += zvl::WString::Format(L"%d", p - 1);
            }
            auto* point = new QVPoint();
            point->GetCoordinates() = static_cast<const QVCoordRecord&>(*member);
            point->SetName(name);
            // The codes come from the list, not from the member, so every point gets the same
            // ones.
            point->CopyCodesFrom(*list, nullptr);
            if (!AddObject(point))
                delete point;
        }
        exploded.insert(object);
    }
    if (!exploded.empty())
        RemoveObjectsIf([&exploded](const QVDataObject& object) { return exploded.count(&object) != 0; });
}

// ---------------------------------------------------------------------------------------------
// block expansion

void QVDataset::DeleteGeneratedObjects()
{
    // The list mixes objects borrowed from m_objects with copies made by block expansion, and only
    // the marked copies are deleted. The mark is read from each entry, so the borrowed objects
    // must still be alive when this runs.
    for (QVDataObject* object : m_expandedObjects)
        if (object && object->IsGenerated())
            delete object;
    m_expandedObjects.clear();
}

void QVDataset::BuildExpandedList()
{
    // Clearing the list alone would leak the copies of the previous build.
    DeleteGeneratedObjects();
    for (QVDataObject* object : m_objects)
    {
        if (!object)
            continue;
        // A block reference does not enter the expanded list itself; the copies of its elements
        // take its place.
        if (object->GetObjectType() == QVKindBlockReference)
            ExpandBlockReference(static_cast<QVBlockReference*>(object));
        else
            m_expandedObjects.push_back(object);
    }
}

// Starts with an empty path of open blocks. The result is the number of copies appended, those of
// nested references included.
std::uint64_t QVDataset::ExpandBlockReference(QVBlockReference* reference)
{
    std::vector<const QVBlockDefinition*> active;
    return ExpandBlockReference(reference, active);
}

std::uint64_t QVDataset::ExpandBlockReference(QVBlockReference* reference,
                                              std::vector<const QVBlockDefinition*>& active)
{
    if (!reference)
        return 0;
    // Holding the shared pointer keeps the definition alive, so the raw pointer stored in active
    // stays valid during the expansion.
    const std::shared_ptr<QVBlockDefinition> block = reference->GetBlock();
    if (!block)
        return 0;
    // A block that is already being expanded further up refers to itself: it adds nothing more.
    if (std::find(active.begin(), active.end(), block.get()) != active.end())
        return 0;
    active.push_back(block.get());

    const double sx = reference->GetValue(0);
    const double sy = reference->GetValue(1);
    const double s = std::max(sx, sy);
    // With unequal scales a circle turns into an ellipse, which an object with a single radius
    // cannot represent. Arcs and circles are then replaced by outlines below.
    const bool uniform = sx == sy;
    const double rotation = reference->GetRotation();
    const QVCoordRecord& origin = reference->GetCoordinates();

    // The private cloner and its scratch containers, made when the first element needs them.
    // The cloner goes first: its copies are detached before the containers are freed.
    std::unique_ptr<QVData> scratchSource;
    std::unique_ptr<QVData> scratchTarget;
    std::unique_ptr<QVDataCloner> cloner;
    auto privateCloner = [&]() -> QVDataCloner& {
        if (!cloner)
        {
            const QVDataOptions options;
            scratchSource = std::make_unique<QVData>(options);
            scratchTarget = std::make_unique<QVData>(options);
            cloner = std::make_unique<QVDataCloner>(scratchSource.get(), scratchTarget.get());
        }
        return *cloner;
    };

    std::uint64_t generated = 0;
    for (int i = 0; i < block->GetObjectCount(); ++i)
    {
        const std::shared_ptr<QVDataObject> element = block->GetObject(i);
        if (!element)
            continue;
        const std::uint32_t kind = element->GetObjectType();

        if (kind == QVKindBlockReference)
        {
            // Placed by its own position, scales and rotation; worked on as a private copy so the
            // shared block definition stays as it is.
            QVBlockReference nested;
            nested.CopyFrom(*element, nullptr);
            // The nested reference takes the outer layer and the resolved by-parent values before
            // it is expanded, so they reach elements at any depth. It lives on the stack and must
            // never enter m_expandedObjects itself.
            nested.SetLayer(reference->GetLayer(), reference->GetLayerFlag());
            ApplyBlockDrawProperties(&nested, reference);
            generated += ExpandBlockReference(&nested, active);
            continue;
        }

        QVDataObject* copy = nullptr;
        if (!uniform && (kind == QVKindArc || kind == QVKindCircle))
        {
            copy = DensifyOutline(*element, m_coordinateSystem);
        }
        else
        {
            copy = privateCloner().CloneObject(element.get());
            // The cloner exists by now, because privateCloner() has just made it. A copy it does
            // not release is not deleted here; the pointer is only replaced by a direct clone.
            if (copy && cloner->ReleaseCopy(copy))
                DetachFromScratch(*copy, *element);
            else
                copy = element->Clone(); // an element listed twice gets a copy of its own
        }
        if (!copy)
            continue;

        // The mark gives the copy to the expanded list: without it DeleteGeneratedObjects() would
        // pass over the object and leak it.
        copy->SetGenerated(1);
        copy->SetLayer(reference->GetLayer(), reference->GetLayerFlag());
        copy->Transform(origin, sx, sy, s, rotation);
        ApplyBlockDrawProperties(copy, reference);
        m_expandedObjects.push_back(copy);
        ++generated;
    }

    cloner.reset();
    // The path holds only the blocks above the current one. Removing the entry lets a sibling
    // reference use the same block again.
    active.pop_back();
    return generated;
}

// Replaces by-parent values with those of the reference, so the copy can be drawn without it.
// Nothing happens unless both have a style. The object's style is read-only here, so the changes
// go into a clone that replaces it.
void QVDataset::ApplyBlockDrawProperties(QVDataObject* object, const QVBlockReference* reference)
{
    if (!object || !reference)
        return;
    const QVDrawProperties* own = object->GetStyle();
    const QVDrawProperties* parent = reference->GetStyle();
    if (!own || !parent)
        return;
    QVDrawProperties* clone = own->Clone(nullptr);
    if (!clone)
    {
        zvl_err_log(kConversionsSource, kLogBlockDrawProperties, "");
        return;
    }
    if (clone->IsColorByParent())
    {
        // A parent without a colour to give leaves 0.
        std::uint32_t color = 0;
        if (!parent->TryGetColor(color))
            color = 0;
        clone->SetColor(color);
    }
    if (auto* line = dynamic_cast<QVLineDrawProperties*>(clone))
    {
        // A parent style that is not a line style leaves this null; a by-parent line style then
        // becomes 0 and a by-parent width 1. Values the object sets itself are kept.
        const auto* parentLine = dynamic_cast<const QVLineDrawProperties*>(parent);
        if (line->GetStyleMode() == QVStyleModeByParent)
        {
            std::uint32_t lineStyle = 0;
            if (!parentLine || !parentLine->TryGetLineStyle(lineStyle))
                lineStyle = 0;
            line->SetLineStyle(lineStyle);
        }
        if (line->GetWidthMode() == QVStyleModeByParent)
        {
            std::uint8_t width = 1;
            if (!parentLine || !parentLine->TryGetWidth(width))
                width = 1;
            line->SetWidth(width);
        }
    }
    object->SetStyle(clone);
}

// ---------------------------------------------------------------------------------------------
// extent

QVDatasetExtent* QVDataset::GetExtent()
{
    // Computed on first demand and then stored. Later calls return the stored extent without
    // looking at the objects again, and the dataset keeps ownership.
    if (!m_extent)
    {
        m_extent = new QVDatasetExtent();
        ComputeExtent(*m_extent);
    }
    return m_extent;
}

// Takes ownership. Null drops the stored extent, so the next GetExtent() computes it anew. The
// identity test prevents deleting the very extent being set.
void QVDataset::SetExtent(QVDatasetExtent* extent)
{
    if (extent == m_extent)
        return;
    delete m_extent;
    m_extent = extent;
}

void QVDataset::ExtendExtent(const QVCoordRecord& record)
{
    if (!m_extent)
        m_extent = new QVDatasetExtent();
    m_extent->Extend(record);
}

// Only enlarges the extent passed in, so the caller must supply an empty one to get the exact
// range, as GetExtent() does.
void QVDataset::ComputeExtent(QVDatasetExtent& extent) const
{
    for (const QVDataObject* object : View())
    {
        if (!object)
            continue;
        switch (object->GetObjectType())
        {
        case QVKindPoint:
        case QVKindArc:
        case QVKindText:
        case QVKindCircle:
        case QVKindBlockReference:
            // These kinds add a single record: the radius of an arc or circle and the contents of
            // a block reference are not measured.
            if (const QVCoordRecord* record = object->GetCoordRecord())
                extent.Extend(*record);
            break;
        case QVKindPointList: {
            const auto* list = static_cast<const QVPointList*>(object);
            for (int i = 0; i < list->GetCount(); ++i)
                if (const QVCoordRecordEx* member = list->GetMember(i))
                    extent.Extend(*member);
            break;
        }
        case QVKindLine:
        case QVKindArea:
        case QVKindBreakline: {
            const auto* line = static_cast<const QVLine*>(object);
            for (int i = 0; i < line->GetVertexCount(); ++i)
                if (const QVCoordRecord* vertex = line->GetVertex(i))
                    extent.Extend(*vertex);
            break;
        }
        default:
            break;
        }
    }
    const auto& surfaces = m_surfaces.Items();
    for (auto it = surfaces.rbegin(); it != surfaces.rend(); ++it)
        ExtendBySurfaceBox(extent, *it);
    const auto& paired = m_pairedSurfaces.Items();
    for (auto it = paired.rbegin(); it != paired.rend(); ++it)
        ExtendBySurfaceBox(extent, *it);
}

} // namespace zvl::qv
