// Geometry utilities: alignments to and from the mathematics library, curve walkers, arcs, circles
// and lines.

#include "qvUtils/QVGeometryUtils.h"

#include "qvDefinitions/QVFormats.h"
#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVCoordinateSystem.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVObjects.h"
#include "zvlmath/Alignment.h"
#include "zvlutils/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace zvl::qv {

namespace {

// The log calls below pass this source with an empty text, so only the line number tells the cases
// apart. One number can come from several places: 821 is logged by Reset, AdvanceVertical,
// VerticalStep and Step.
const char* const kSource = "qvUtils/QVGeometryUtils";
constexpr int kLineNullFactory = 801;
constexpr int kLineArcNoData = 802;
constexpr int kLineArcStartCentreEnd = 803;
constexpr int kLineArcNoDirection = 804;
constexpr int kLineSpiralEqualRadii = 805;
constexpr int kLineSpiralZeroRadii = 806;
constexpr int kLineElementType = 807;
constexpr int kLineWalkerState = 811;
constexpr int kLineCurveRead = 821;
constexpr int kLineCurveNoElement = 822;
constexpr int kLineCurveNoPosition = 823;

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Compared with the id of the factory's context format at the end of ConvertSpiral, the one place
// where the format changes a conversion here.
constexpr std::uint32_t kContextFormatWithParameter = 181;

bool Finite(double v) { return std::isfinite(v); }

// A point with a NaN or infinite coordinate counts as not given. The conversions below pick their
// case by this test, so such a point leads to another way of building the element instead of
// entering the arithmetic.
bool ValidPoint(const QVCoord2D& p) { return p.IsValid() && Finite(p.x) && Finite(p.y); }

zvl::math::Point2D ToMath(const QVCoord2D& p) { return {p.x, p.y}; }

} // namespace

// ---- factories ----

zvl::math::Line* QVHorizontalElementFactory::CreateLine() { return new zvl::math::Line(); }
// The Create methods hand over a new object that nobody else holds. The Convert functions return
// it to their caller or, in ConvertSpiral, delete it through a unique_ptr when the spiral is
// refused. An overriding factory may answer null, which the callers test.
zvl::math::Spiral* QVHorizontalElementFactory::CreateSpiral() { return new zvl::math::Spiral(); }
zvl::math::ArcElement* QVHorizontalElementFactory::CreateArc() { return new zvl::math::ArcElement(); }
zvl::math::PIElement* QVHorizontalElementFactory::CreatePI() { return new zvl::math::PIElement(); }

zvl::math::VerticalSegment* QVVerticalElementFactory::CreateSegment5(double a, double b, double c, double d, double e)
{
    return new zvl::math::VerticalSegment(a, b, c, d, e);
}

zvl::math::VerticalSegment* QVVerticalElementFactory::CreateSegment4(double a, double b, double c, double d)
{
    return new zvl::math::VerticalSegment(a, b, c, d);
}

zvl::math::VerticalSegment* QVVerticalElementFactory::CreateSegment() { return new zvl::math::VerticalSegment(); }
zvl::math::VerticalCurveA* QVVerticalElementFactory::CreateCurveA() { return new zvl::math::VerticalCurveA(); }
zvl::math::VerticalCurveB* QVVerticalElementFactory::CreateCurveB() { return new zvl::math::VerticalCurveB(); }
zvl::math::VerticalCurveC* QVVerticalElementFactory::CreateCurveC() { return new zvl::math::VerticalCurveC(); }

// ---- alignments ----

zvl::math::HorizontalAlignment* BuildHorizontalAlignment(const QVHorizontalAlignment* part)
{
    if (!part)
        return nullptr;
    auto alignment = std::make_unique<zvl::math::HorizontalAlignment>();
    // The start station and start point are set before any element is added. Without a coordinate
    // record, or with one whose XY or Z is not valid, the values concerned stay 0.
    alignment->GetStationing().SetStartStation(part->GetStartStation());
    double x = 0.0, y = 0.0, z = 0.0;
    if (const QVDataObject* object = part->GetDataObject())
    {
        if (const QVCoordRecord* record = object->GetCoordRecord())
        {
            if (record->IsXYValid())
            {
                x = record->x;
                y = record->y;
            }
            if (record->IsZValid())
                z = record->z;
        }
    }
    alignment->SetStartPoint(x, y, z);
    for (std::int32_t i = 0; i < part->GetElementCount(); ++i)
    {
        // The index test tells the converter whether a previous element exists. A chained first
        // element has nothing to join, so it is built with its own start.
        std::int32_t status = QVConversionNoInput;
        std::unique_ptr<zvl::math::HorizontalElement> e(ConvertHorizontalElement(part->GetElement(i), i > 0, status));
        // Both the pointer and the status are tested because they do not imply each other: an
        // element type outside 0..3 gives null with QVConversionOk. One refused element drops the
        // whole alignment, which the unique_ptr then deletes together with the elements added so
        // far.
        if (!e || status != QVConversionOk || !alignment->AddElement(*e))
            return nullptr;
    }
    return alignment.release();
}

zvl::math::VerticalAlignment* BuildVerticalAlignment(const QVVerticalAlignment* part)
{
    if (!part)
        return nullptr;
    auto alignment = std::make_unique<zvl::math::VerticalAlignment>();
    alignment->GetStationing().SetStartStation(part->GetStartStation());
    alignment->SetStartPoint(0.0, 0.0, 0.0);
    // Curve records take precedence: as soon as the part has one, its elements are ignored
    // entirely. Both loops share the index, so the choice has to stay the same for the whole pass.
    const bool records = part->GetRecordCount() > 0;
    const std::int32_t count = records ? part->GetRecordCount() : part->GetElementCount();
    for (std::int32_t i = 0; i < count; ++i)
    {
        std::unique_ptr<zvl::math::VerticalElement> e(records ? ConvertVerticalCurveRecord(part->GetRecord(i))
                                                              : ConvertVerticalElement(part->GetElement(i)));
        // A null comes from a record type outside 0..2 or from a factory that made nothing. As in
        // the horizontal case a partial alignment is not returned.
        if (!e || !alignment->AddElement(*e))
            return nullptr;
    }
    return alignment.release();
}

// ---- horizontal elements ----

namespace {

// Builds an arc from whichever data are given; NaN marks an unset length, radius or start
// direction. Length and radius with a start direction, two ends or a previous element go straight
// to the curve. Otherwise two ends with a radius or centre are turned into an arc definition. The
// result belongs to the caller.
zvl::math::ArcElement* BuildArcElement(const QVCoord2D& start, const QVCoord2D& end, const QVCoord2D& centre,
                                       double length, double radius, double startDir, bool continues,
                                       bool startValid, bool endValid, bool centreValid, bool rotation,
                                       QVHorizontalElementFactory* factory)
{
    if (!factory)
    {
        zvl_err_log(kSource, kLineNullFactory, "");
        return nullptr;
    }
    zvl::math::ArcElement* obj = factory->CreateArc();
    if (!obj)
        return nullptr;
    const bool lengthSet = !std::isnan(length), radiusSet = !std::isnan(radius), dirSet = !std::isnan(startDir);
    const bool haveLR = lengthSet && radiusSet;
    const bool haveEnds = startValid && endValid;
    const bool haveDirOrEnds = haveEnds || dirSet;
    const bool coincide =
        haveEnds && std::fabs(start.x - end.x) <= 0.001 && std::fabs(start.y - end.y) <= 0.001;
    if (!(haveLR && (continues || haveDirOrEnds)))
    {
        if (haveEnds && (radiusSet || centreValid))
        {
            zvl::math::ArcDefinition d;
            // The radius is tried first and the centre is the fallback, taken when no radius is
            // set or when no arc with that radius fits the two ends.
            if (!(radiusSet && zvl::math::ArcDefinition::FromRadiusAndEnds(d, radius, ToMath(start), ToMath(end),
                                                                           rotation)))
            {
                // Ends equal to within 1e-12 span no chord, so the definition is made from the
                // start and the centre instead of from start, centre and end.
                if (std::fabs(start.x - end.x) <= 1e-12 && std::fabs(start.y - end.y) <= 1e-12)
                    zvl::math::ArcDefinition::FromCentreAndDirection(d, ToMath(start), ToMath(centre),
                                                                     zvl::math::Angle(0.0), rotation);
                else if (!zvl::math::ArcDefinition::FromStartCentreEnd(d, ToMath(start), ToMath(centre), ToMath(end),
                                                                       rotation))
                    zvl_err_log(kSource, kLineArcStartCentreEnd, "");
            }
            obj->SetFromDefinition(d);
            if (continues)
                obj->SetOwnStart(false);
            return obj;
        }
        // This line does not end the conversion. The arc goes on with what it has; a start point
        // and a centre, for example, still give a start direction below.
        zvl_err_log(kSource, kLineArcNoData, "");
    }
    if (continues)
        obj->SetOwnStart(false);
    else
    {
        bool done = false;
        // For two separate ends the chord decides the start direction and replaces a given one, so
        // that the arc really runs from start to end. The radius carries the turn as its sign,
        // positive when rotation is true. If the chord does not fit the length and radius, the
        // given direction stays.
        if (haveEnds && !coincide)
        {
            zvl::math::Angle a(0.0);
            const double sign = rotation ? 1.0 : -1.0;
            if (a.SetFromChord(ToMath(start), ToMath(end), sign * radius, sign * radius, length, 0))
            {
                startDir = a.GetValue();
                done = true;
            }
        }
        if (!done && !haveEnds && !dirSet && startValid && centreValid)
        {
            zvl::math::Arc temporary;
            if (temporary.InitFromStartAndCentre(ToMath(start), ToMath(centre), rotation))
                startDir = temporary.GetStartDirection().GetValue();
        }
        if (std::isnan(startDir))
            zvl_err_log(kSource, kLineArcNoDirection, "");
        if (startValid)
            obj->SetStartPoint(start.x, start.y);
        obj->SetStartDirection(startDir);
    }
    obj->GetCurve().Init(length, radius, rotation);
    return obj;
}

// Builds a line from points where it has them and from direction and length where it has not. With
// no point, or with one point and a stored direction, the stored values are used as they are. Two
// points override the stored direction, and a stored length of 0 is replaced by the length between
// them.
zvl::math::HorizontalElement* ConvertLine(const QVAlignmentLine& line, bool notFirst,
                                          QVHorizontalElementFactory& factory)
{
    zvl::math::Line* obj = factory.CreateLine();
    if (!obj)
        return nullptr;
    const QVCoord2D& p0 = line.GetPoint(0);
    const QVCoord2D& p1 = line.GetPoint(1);
    const bool v0 = line.IsPointSet(0) && ValidPoint(p0);
    const bool v1 = line.IsPointSet(1) && ValidPoint(p1);
    const bool joined = line.IsChained() && notFirst;
    if ((!v0 && !v1) || (!(v0 && v1) && line.HasDirection()))
    {
        // A start point is kept, chained or not, as without a direction: a point of intersection
        // before the line turns towards it.
        if (v0)
            obj->SetStartPoint(p0.x, p0.y);
        // A joined line gets no direction here, because it takes its start from the element before
        // it. Only a line with its own start needs one.
        if (joined)
            obj->SetOwnStart(false);
        else
            obj->SetDirection(line.GetValue(0));
        obj->SetLength(line.GetValue(1));
        return obj;
    }
    if (v0 && v1)
        obj->SetPoints(p0.x, p0.y, p1.x, p1.y);
    else if (v0)
        obj->SetStartPoint(p0.x, p0.y);
    double length = line.GetValue(1);
    // A stored length of 0 means that none was given. SetPoints has already run, so the curve
    // knows the distance between the two points. Naming the base class selects its GetLength()
    // without a virtual call.
    if (length == 0.0)
        length = obj->LineCurve::GetLength();
    // With both points the length that SetPoints derived stays in force, and the stored length is
    // not applied.
    if (joined)
    {
        // A chained line with one point runs its given length from the previous end.
        obj->SetOwnStart(false);
        if (!(v0 && v1))
            obj->SetLength(length);
        return obj;
    }
    zvl::math::Angle a(0.0);
    double direction = line.GetValue(0);
    // For a length of 0 the chord is not evaluated and the direction becomes the 0 that a was made
    // with. When the chord cannot be solved for the length, the stored direction is kept.
    if (v0 && v1 && (length == 0.0 || a.SetFromChord(ToMath(p0), ToMath(p1), 0.0, 0.0, std::fabs(length), 0)))
        direction = a.GetValue();
    if (v1 && !v0)
    {
        // Only the end is known: the line runs back from it.
        const double az = direction * kPi / 180.0;
        // Directions are azimuths, clockwise from +y, so x takes the sine and y the cosine. Back
        // from the end (100, 200) with direction 0 and length 50, the start is (100, 150).
        obj->SetStartPoint(p1.x - length * std::sin(az), p1.y - length * std::cos(az));
    }
    obj->SetDirection(direction);
    obj->SetLength(length);
    return obj;
}

// Converts the transition types 3 and 6, and refuses others with QVConversionUnsupportedSpiral.
// The unique_ptr holds the spiral until the end, so that each refusal on the way deletes it.
zvl::math::HorizontalElement* ConvertSpiral(const QVAlignmentSpiral& spiral, bool notFirst, std::int32_t& status,
                                            QVHorizontalElementFactory& factory)
{
    const std::uint32_t type = spiral.GetTransitionType();
    if (type != 3 && type != 6)
    {
        status = QVConversionUnsupportedSpiral;
        return nullptr;
    }
    std::unique_ptr<zvl::math::Spiral> obj(factory.CreateSpiral());
    if (!obj)
        return nullptr;
    const int kind = type == 6 ? 2 : 1;
    obj->GetCurve().SetKind(kind);
    const double r1 = spiral.GetValue(1), r2 = spiral.GetValue(6);
    const double a = std::fabs(spiral.GetValue(7));
    double l = std::fabs(spiral.GetValue(0));
    // Without a length it is derived from the parameter in value 7. A radius of 0 stands for a
    // straight end. Parameter 120 with radii 0 and 300 gives 14400 / 300 = 48; with radii 200 and
    // 600 it gives 400 * 14400 / 120000 = 48. Equal radii are logged and leave the length at 0,
    // which leads to InitRadiiOnly below.
    if (l == 0.0 && a > 1e-12)
    {
        const double rMin = std::min(r1, r2), rMax = std::max(r1, r2);
        if (rMin == rMax)
            zvl_err_log(kSource, kLineSpiralEqualRadii, "");
        else if (std::fabs(rMax * rMin) > 1e-12)
            l = (rMax - rMin) * a * a / (rMax * rMin);
        else
            l = a * a / rMax;
    }
    if (!Finite(l))
    {
        // A length (given, or derived from the parameter) that is no number: no curve can be built.
        status = QVConversionUnsupportedSpiral;
        return nullptr;
    }
    const bool rotation = spiral.GetRotation();
    const QVCoord2D& p0 = spiral.GetPoint(0);
    const QVCoord2D& p1 = spiral.GetPoint(1);
    const bool v0 = spiral.IsPointSet(0) && ValidPoint(p0);
    const bool v1 = spiral.IsPointSet(1) && ValidPoint(p1);
    if (spiral.IsChained() && notFirst)
        obj->SetOwnStart(false);
    else
    {
        double direction = spiral.GetValue(3);
        // As with arcs, two known points decide the start direction: it is solved from the chord,
        // the length and the radii signed by the turn. The stored direction in value 3 serves when
        // a point is not given, the length is practically 0 or the chord does not fit.
        if (v0 && v1 && l > 1e-12)
        {
            zvl::math::Angle angle(0.0);
            const double s = rotation ? 1.0 : -1.0;
            if (angle.SetFromChord(ToMath(p0), ToMath(p1), std::fabs(r1) * s, std::fabs(r2) * s, l, kind))
                direction = angle.GetValue();
        }
        if (v0)
            obj->SetStartPoint(p0.x, p0.y);
        obj->SetStartDirection(direction);
    }
    bool ok = true;
    // The length is tested before the radii, because a spiral without length is described by its
    // radii and values 3 and 2 alone. This also takes the case of two zero radii with no length,
    // so that the refusal below concerns only spirals that have a length.
    if (std::fabs(l) <= 1e-12)
        ok = obj->GetCurve().InitRadiiOnly(std::fabs(r1), std::fabs(r2), spiral.GetValue(3), spiral.GetValue(2),
                                           rotation);
    else if (r1 == 0.0 && r2 == 0.0)
    {
        zvl_err_log(kSource, kLineSpiralZeroRadii, "");
        // This exit leaves status alone, and ConvertHorizontalElement then reports QVConversionOk
        // beside the null result. A caller must therefore test the pointer as well as the status.
        return nullptr;
    }
    else if (r1 == 0.0)
        ok = obj->GetCurve().InitOneRadius(l, std::fabs(r2), rotation, true);
    else if (r2 == 0.0)
        ok = obj->GetCurve().InitOneRadius(l, std::fabs(r1), rotation, false);
    else
        ok = obj->GetCurve().InitTwoRadii(l, std::fabs(r1), std::fabs(r2), rotation);
    if (!ok)
    {
        // Radii or length that are not usable numbers: no curve can be built.
        status = QVConversionUnsupportedSpiral;
        return nullptr;
    }
    // The parameter is handed on only for kind 1, and only when the factory converts for the one
    // context format that wants it. The default factory has no context format, so the two-point
    // overloads of this conversion never set it.
    if (kind == 1)
    {
        const QVFormatDescriptor* format = factory.GetContextFormat();
        if (format && format->GetId() == kContextFormatWithParameter)
            obj->SetParameter(a, true);
    }
    return obj.release();
}

} // namespace

// Converts with the default factory. It lives only for this call, and the returned element belongs
// to the caller.
zvl::math::HorizontalElement* ConvertHorizontalElement(const QVHorizontalElement* element, bool notFirst,
                                                       std::int32_t& status)
{
    QVHorizontalElementFactory factory;
    return ConvertHorizontalElement(element, notFirst, status, &factory);
}

zvl::math::HorizontalElement* ConvertHorizontalElement(const QVHorizontalElement* element, bool notFirst,
                                                       std::int32_t& status, QVHorizontalElementFactory* factory)
{
    // Status is set before any test, so it is defined on every return. ConvertSpiral changes it
    // only to refuse, and a successful conversion sets it to QVConversionOk at the end.
    status = QVConversionNoInput;
    if (!element || !factory)
        return nullptr;
    zvl::math::HorizontalElement* obj = nullptr;
    // The casts below rely on the element type alone: a class that reports one of these numbers
    // must be the class cast to.
    switch (element->GetElementType())
    {
    case 0: obj = ConvertLine(static_cast<const QVAlignmentLine&>(*element), notFirst, *factory); break;
    case 1:
    {
        const auto& arc = static_cast<const QVAlignmentArc&>(*element);
        const QVCoord2D& start = arc.GetPoint(0);
        const QVCoord2D& centre = arc.GetPoint(1);
        const QVCoord2D& end = arc.GetPoint(2);
        // Unset and non-finite values both become NaN, the mark for "not given" in
        // BuildArcElement. The fabs around the length and radius keeps a NaN as it is and drops a
        // sign; the side of the turn comes from GetRotation alone.
        auto given = [&](int i) {
            const double v = arc.GetValue(i);
            return arc.IsValueSet(i) && Finite(v) ? v : kNaN;
        };
        obj = BuildArcElement(start, end, centre, std::fabs(given(0)), std::fabs(given(1)), given(3),
                              arc.IsChained() && notFirst, arc.IsPointSet(0) && ValidPoint(start),
                              arc.IsPointSet(2) && ValidPoint(end), arc.IsPointSet(1) && ValidPoint(centre),
                              arc.GetRotation(), factory);
        break;
    }
    case 2:
        obj = ConvertSpiral(static_cast<const QVAlignmentSpiral&>(*element), notFirst, status, *factory);
        if (status == QVConversionUnsupportedSpiral)
            return nullptr;
        break;
    case 3:
    {
        const auto& pi = static_cast<const QVAlignmentPI&>(*element);
        zvl::math::PIElement* p = factory->CreatePI();
        if (p)
            p->GetCurves().Define(pi.GetPoint().x, pi.GetPoint().y, std::fabs(pi.GetValue(1)),
                                  std::fabs(pi.GetValue(0)), std::fabs(pi.GetValue(2)));
        obj = p;
        break;
    }
    default:
        zvl_err_log(kSource, kLineElementType, "");
        status = QVConversionOk;
        return nullptr;
    }
    if (obj && element->HasName())
        obj->SetName(element->GetName());
    status = QVConversionOk;
    return obj;
}

zvl::math::VerticalElement* ConvertVerticalElement(const QVVerticalElement* element)
{
    QVVerticalElementFactory factory;
    return ConvertVerticalElement(element, &factory);
}

// Type 1 becomes a curve of class B from values 0, 1 and 4; every other type becomes one of class
// C. Null input or a factory that makes nothing gives null, and the result belongs to the caller.
zvl::math::VerticalElement* ConvertVerticalElement(const QVVerticalElement* element, QVVerticalElementFactory* factory)
{
    if (!element || !factory)
        return nullptr;
    if (element->GetType() == 1)
    {
        zvl::math::VerticalCurveB* e = factory->CreateCurveB();
        if (e)
            e->Init(element->GetValue(0), element->GetValue(1), element->GetValue(4));
        return e;
    }
    zvl::math::VerticalCurveC* e = factory->CreateCurveC();
    if (!e)
        return nullptr;
    // The fourth entry lies half of value 2 before value 0: with 500 and 80 it is 460.
    const double record[5] = {element->GetValue(0), element->GetValue(1), element->GetValue(2),
                              element->GetValue(0) - element->GetValue(2) * 0.5, 0.0};
    e->Init(record, false);
    // Value 4 is passed on only when it differs from 0. A NaN fails this comparison too and is
    // left out.
    if (std::fabs(element->GetValue(4)) > 1e-12)
        e->SetOptional(element->GetValue(4), true);
    return e;
}

zvl::math::VerticalElement* ConvertVerticalCurveRecord(const QVVerticalCurveRecord* record)
{
    QVVerticalElementFactory factory;
    return ConvertVerticalCurveRecord(record, &factory);
}

// Types 0 and 1 become straight library segments that differ in the extra value 8, and type 2
// becomes a curve of class A. Another type gives null, which makes BuildVerticalAlignment give up
// the whole alignment.
zvl::math::VerticalElement* ConvertVerticalCurveRecord(const QVVerticalCurveRecord* record,
                                                       QVVerticalElementFactory* factory)
{
    if (!record || !factory)
        return nullptr;
    switch (record->GetType())
    {
    case 0:
        return factory->CreateSegment4(record->GetValue(4), record->GetValue(0), record->GetValue(2),
                                       record->GetValue(3));
    case 1:
        return factory->CreateSegment5(record->GetValue(4), record->GetValue(0), record->GetValue(2),
                                       record->GetValue(3), record->GetValue(8));
    case 2:
    {
        zvl::math::VerticalCurveA* e = factory->CreateCurveA();
        if (e)
            e->Init(record->GetValue(3), record->GetValue(8), record->GetValue(2));
        return e;
    }
    default: return nullptr;
    }
}

// Converts the element to its library form and reads back what it lacks. Direction and length are
// overwritten by the library's reading, while valid points are left alone. Null and points of
// intersection (type 3) answer true untouched, and a failed conversion answers false before
// anything is written.
bool CompleteHorizontalElement(const QVCoord2D& startPoint, QVHorizontalElement* element)
{
    if (!element || element->GetElementType() > 2)
        return true;
    std::int32_t status = QVConversionNoInput;
    // The element counts as the first of its part here, so that even a chained one is built with
    // its own start and direction and does not depend on a neighbour.
    std::unique_ptr<zvl::math::HorizontalElement> g(ConvertHorizontalElement(element, false, status));
    double length = 0.0;
    if (status != QVConversionOk || !g || !g->GetLength(length))
        return false;
    zvl::math::Angle a0;
    if (!g->GetStartDirection(a0))
        a0 = zvl::math::Angle(0.0);
    const double dir0 = a0.GetValue();
    // The element's own start goes first and startPoint only fills a gap. The end is then the
    // start plus the library's offset, so without a valid start no end can be added.
    QVCoord2D s = element->GetStartPoint();
    if (!ValidPoint(s))
        s = startPoint;
    QVCoord2D e = element->GetEndPoint();
    double dx = 0.0, dy = 0.0;
    if (!ValidPoint(e) && ValidPoint(s) && g->GetEndOffset(dx, dy))
        e = QVCoord2D(s.x + dx, s.y + dy);
    const zvl::WString empty;
    // A point that is already set keeps its coordinates and name; only added points are unnamed.
    auto setPoint = [&](auto& typed, int index, const QVCoord2D& p) {
        if (ValidPoint(p) && !(typed.IsPointSet(index) && ValidPoint(typed.GetPoint(index))))
            typed.SetPoint(index, p, empty);
    };
    switch (element->GetElementType())
    {
    case 0:
    {
        auto& line = static_cast<QVAlignmentLine&>(*element);
        line.SetValue(0, dir0);
        line.SetValue(1, length);
        setPoint(line, 0, s);
        setPoint(line, 1, e);
        break;
    }
    case 1:
    {
        auto& arc = static_cast<QVAlignmentArc&>(*element);
        arc.SetValue(3, dir0);
        arc.SetValue(0, length);
        setPoint(arc, 0, s);
        setPoint(arc, 2, e);
        zvl::math::Angle a1;
        if (g->GetEndDirection(a1))
        {
            arc.SetValue(2, a1.GetDegrees());
            // The turn from start to end direction: from 30 to 75 degrees it is 45.
            arc.SetValue(6, (a1 - a0).GetDegrees());
        }
        double cx = 0.0, cy = 0.0;
        const auto& math = static_cast<const zvl::math::ArcElement&>(*g);
        // The centre is an offset from the start, so it needs a valid start. The cast to an arc
        // above holds because element type 1 is converted to nothing else.
        if (!(arc.IsPointSet(1) && ValidPoint(arc.GetPoint(1))) && ValidPoint(s) && math.GetCentreOffset(cx, cy))
            arc.SetPoint(1, s.x + cx, s.y + cy, empty);
        break;
    }
    default:
    {
        auto& spiral = static_cast<QVAlignmentSpiral&>(*element);
        spiral.SetValue(3, dir0);
        spiral.SetValue(0, length);
        setPoint(spiral, 0, s);
        setPoint(spiral, 1, e);
        break;
    }
    }
    return true;
}

// Solves the curves at the point of intersection and attaches the parts that it lacks. Values 1, 0
// and 2 belong to entry spiral, arc and exit spiral, and a value of 0 means that this part is not
// wanted. Parts already attached are kept, so a second call adds nothing that is there.
void ExpandPIElement(const QVCoord2D& previous, const QVCoord2D& next, double station, QVAlignmentPI* pi)
{
    if (!pi)
        return;
    const bool previousValid = ValidPoint(previous);
    const bool needed = (previousValid && !pi->GetLine()) || (pi->GetValue(1) != 0.0 && !pi->GetEntrySpiral()) ||
                        (pi->GetValue(0) != 0.0 && !pi->GetArc()) ||
                        (pi->GetValue(2) != 0.0 && !pi->GetExitSpiral());
    if (!needed)
        return;
    const QVCoord2D& position = pi->GetPoint();
    zvl::math::PICurves c;
    c.Define(position.x, position.y, pi->GetValue(1), pi->GetValue(0), pi->GetValue(2));
    if (previousValid)
    {
        zvl::math::Angle back;
        // The difference in y goes first, as for an azimuth measured from +y. The forward
        // direction below is set only if it can be formed, which excludes a next point at the same
        // position.
        back.SetFromDelta(position.y - previous.y, position.x - previous.x);
        c.SetBackTangent(previous.x, previous.y, back);
    }
    if (ValidPoint(next))
    {
        zvl::math::Angle forward;
        if (forward.SetFromDelta(next.y - position.y, next.x - position.x))
            c.SetForwardDirection(forward);
    }
    double running = Finite(station) ? station : 0.0;
    // The roles run in the order of travel: 0 line, 1 entry spiral, 2 arc (the default case), 3
    // exit spiral. The running station depends on this order. From station 1000, a line of 50 and
    // a spiral of 30 put the spiral at 1050 and the arc at 1080.
    for (int role = 0; role < 4; ++role)
    {
        const zvl::math::HorizontalElement* part = c.GetPart(role);
        double length = 0.0;
        // Parts shorter than 1e-5 are treated as absent and neither attached nor counted in the
        // station.
        if (!part || !part->GetLength(length) || length < 1e-5)
            continue;
        switch (role)
        {
        case 0:
            if (!pi->GetLine())
            {
                // The station moves on only when the part is attached here; a part that was
                // already there does not advance it.
                pi->SetLine(CreateLineFromLibrary(static_cast<const zvl::math::Line&>(*part), running, length));
                running += length;
            }
            break;
        case 1:
        case 3:
        {
            if ((role == 1 ? pi->GetEntrySpiral() : pi->GetExitSpiral()) != nullptr)
                break;
            QVAlignmentSpiral* spiral =
                CreateSpiralFromLibrary(static_cast<const zvl::math::Spiral&>(*part), running, length);
            if (role == 1)
                pi->SetEntrySpiral(spiral);
            else
                pi->SetExitSpiral(spiral);
            running += length;
            break;
        }
        default:
            if (!pi->GetArc())
            {
                pi->SetArc(CreateArcFromLibrary(static_cast<const zvl::math::ArcElement&>(*part), running, length));
                running += length;
            }
            break;
        }
    }
}

} // namespace zvl::qv

// ---- curve walkers ----

namespace zvl::qv {

namespace {

constexpr double kGeographicTolerance = 8.993216059187307e-9;   // 1 mm in degrees on the sphere
constexpr double kGeographicMetre = 8.993216059187306e-6;       // 1 m in degrees on the sphere
constexpr double kPlanarTolerance = 0.001;
constexpr std::uint32_t kGeographic = 1;

bool Within(double value, double tolerance) { return std::fabs(value) <= tolerance; }

// The station of the first piece end of the element beyond the station, else of the element's end.
double PieceEndAfter(const zvl::math::HorizontalElement& element, double station)
{
    const double start = element.GetStartStation();
    double end = 0.0;
    for (const zvl::math::CurvePiece& piece : element.GetPieces())
    {
        end += piece.length;
        // The comparison is strict, so a station lying on a piece end goes on to the next one.
        // With start 100 and pieces of 20 and 30, station 120 gives 150, and the walk always finds
        // a point ahead of it within the pieces.
        if (start + end > station)
            return start + end;
    }
    return start + element.GetResolvedLength();
}

} // namespace

zvl::WString& QVPointNamer::NextName(zvl::WString& out)
{
    out = zvl::WString();
    return out;
}

// A null namer is replaced by the default one, so m_namer is never null after construction and
// NextName need not test it.
QVCurveWalker::QVCurveWalker(std::shared_ptr<QVPointNamer> namer)
    : m_namer(namer ? std::move(namer) : std::make_shared<QVPointNamer>())
{
}

zvl::WString QVCurveWalker::NextName()
{
    zvl::WString name;
    m_namer->NextName(name);
    return name;
}

// Takes over both alignments and deletes them in the destructor. The source line is only borrowed
// and must outlive the walker, as GetPoint hands out its vertices. The coordinate kind selects the
// station tolerance, which has to be set before the Reset in the body uses it.
QVAlignmentCurve::QVAlignmentCurve(zvl::math::HorizontalAlignment* horizontal, zvl::math::VerticalAlignment* vertical,
                                   std::uint32_t coordinateKind, std::shared_ptr<QVPointNamer> namer,
                                   const QVLine* sourceLine)
    : QVCurveWalker(std::move(namer)),
      m_tolerance(coordinateKind == kGeographic ? kGeographicTolerance : kPlanarTolerance),
      m_horizontal(horizontal),
      m_vertical(vertical),
      m_sourceLine(sourceLine),
      m_point(new QVCoordRecord(2, coordinateKind))
{
    Reset();
}

QVAlignmentCurve::~QVAlignmentCurve()
{
    delete m_horizontal;
    delete m_vertical;
    delete m_point;
}

bool QVAlignmentCurve::ReadHorizontal(std::int64_t index, double& start, double& length)
{
    const zvl::math::HorizontalElement* e =
        m_horizontal && index >= 0 && index < m_horizontal->GetElementCount()
            ? m_horizontal->GetElement(static_cast<int>(index))
            : nullptr;
    if (!e)
        return false;
    start = e->GetStartStation();
    length = e->GetResolvedLength();
    return Finite(start) && Finite(length);
}

bool QVAlignmentCurve::ReadVertical(std::int64_t index, double& start, double& length)
{
    const zvl::math::VerticalElement* e =
        m_vertical && index >= 0 && index < m_vertical->GetElementCount()
            ? m_vertical->GetElement(static_cast<int>(index))
            : nullptr;
    if (!e)
        return false;
    start = e->GetStartStation();
    length = e->GetLength();
    return Finite(start) && Finite(length);
}

// Puts the walk on its first station. Without a usable length it answers false: an alignment with
// no elements is at its end (state 2) and GetPoint still gives its start point, anything else is
// state 3.
bool QVAlignmentCurve::Reset()
{
    m_pointValid = false;
    m_lastVertex = nullptr;
    double length = 0.0;
    if (!m_horizontal || !m_horizontal->GetLength(length) || length == 0.0)
    {
        m_horizontalIndex = m_verticalIndex = -1;
        m_state = m_horizontal && m_horizontal->GetElementCount() == 0 ? 2 : 3;
        return false;
    }
    m_horizontalIndex = 0;
    m_state = 0;
    m_station = m_horizontal->GetStationing().GetStartStation();
    m_residual = 0.0;
    // Leading elements that end within the tolerance of the start station are skipped, so the
    // first step does not begin on an element without length. The last element is never skipped,
    // which keeps the index valid.
    while (m_horizontalIndex < m_horizontal->GetElementCount() - 1)
    {
        double start = 0.0, elementLength = 0.0;
        if (!ReadHorizontal(m_horizontalIndex, start, elementLength))
        {
            zvl_err_log(kSource, kLineCurveRead, "");
            m_horizontalIndex = -1;
            m_state = 3;
            break;
        }
        if (!Within(start + elementLength - m_station, m_tolerance))
            break;
        ++m_horizontalIndex;
    }
    m_verticalIndex = m_vertical ? m_vertical->FindElementAtStation(m_station, 0) : -1;
    return m_state == 0;
}

// Moves the vertical index forward until its element reaches the station, never back. Past the
// last element, or on an unreadable one, the index becomes -1 and later points have no height.
// Running out of heights is no failure, so the answer is true on every path and Step can return it
// directly.
bool QVAlignmentCurve::AdvanceVertical()
{
    while (m_verticalIndex != -1)
    {
        double start = 0.0, length = 0.0;
        if (!ReadVertical(m_verticalIndex, start, length))
        {
            zvl_err_log(kSource, kLineCurveRead, "");
            m_verticalIndex = -1;
            return true;
        }
        const double end = start + length;
        if (m_station <= end || Within(m_station - end, m_tolerance))
            return true;
        if (m_verticalIndex >= m_vertical->GetElementCount() - 1)
        {
            m_verticalIndex = -1;
            return true;
        }
        ++m_verticalIndex;
    }
    return true;
}

// One step of the walk, by distance in mode 0 and by chord tolerance in mode 1. A step stops at
// the end of the current horizontal element: with 20 left, StepBy(50) walks 20 and does not carry
// the other 30 over. The callers thus get a point at each element end.
bool QVAlignmentCurve::Step(double value, int mode)
{
    if (m_point->GetCoordinateType() == kGeographic)
        value *= kGeographicMetre;
    // Every walk ends: no negative, NaN or infinite step, no chord tolerance of 0.
    if (!Finite(value) || value < 0.0 || (mode == 1 && value <= 0.0))
        return false;
    // These refusals come before the cached point is dropped, so a refused step leaves station,
    // state and point as they were.
    if (m_state == 2 || m_state == 3)
        return false;
    m_pointValid = false;
    m_lastVertex = nullptr;
    if (m_horizontalIndex == -1)
    {
        zvl_err_log(kSource, kLineCurveNoElement, "");
        return false;
    }
    const double before = m_station;
    // Each pass moves the station, ends the walk or reaches a later element.
    for (std::int64_t pass = m_horizontalIndex;; ++pass)
    {
        if (pass > m_horizontal->GetElementCount())
        {
            zvl_err_log(kSource, kLineCurveRead, "");
            m_horizontalIndex = -1;
            m_state = 3;
            return false;
        }
        double S = 0.0, L = 0.0;
        if (!ReadHorizontal(m_horizontalIndex, S, L))
        {
            zvl_err_log(kSource, kLineCurveRead, "");
            m_horizontalIndex = -1;
            m_state = 3;
            return false;
        }
        const zvl::math::HorizontalElement* e = m_horizontal->GetElement(static_cast<int>(m_horizontalIndex));
        double step = 0.0;
        if (mode == 1)
        {
            // The chord step is raised to twice the tolerance (0.002 in planar coordinates) and
            // then cut to what is left of the element. This order matters: the other way round,
            // the minimum could carry the step past the element's end.
            step = e->GetChordStep(std::max(m_station, S), value);
            // A step shorter than the station tolerance would not advance the walk.
            step = std::min(std::max(step, 2.0 * m_tolerance), std::max(0.0, S + L - m_station));
        }
        else
            step = std::min(value, std::max(0.0, L - ((m_station - S) + m_residual)));
        if (m_verticalIndex != -1)
            step = VerticalStep(value, mode, step);
        // The station carries what its rounding left of the steps so far, so that steps at large
        // stations add up to the distance walked.
        const double add = m_residual + step;
        const double next = m_station + add;
        if (next > m_station)
        {
            // The rounded sum may differ from the exact one; the part that was lost is kept in the
            // residual and added to the next step.
            const double taken = next - m_station;
            m_residual = add - taken;
            m_station = next;
        }
        else
        {
            // A step that would not move the station goes on to the end of the piece, or of the element.
            m_station = std::max(m_station, PieceEndAfter(*e, m_station));
            m_residual = 0.0;
        }
        for (;;)
        {
            // A station within the tolerance of the end counts as having arrived. With an element
            // from 0 to 100, station 99.9995 is set to exactly 100 and the walk goes on to the
            // next element, so no tiny remainder is stepped separately.
            const bool atEnd = S + L - m_station <= m_tolerance;
            if (!atEnd && (m_verticalIndex != -1 || !Within(step, m_tolerance)))
                break;
            // At the element's end, or after a null step: on from the element's end, never back.
            if (S + L >= m_station)
            {
                m_station = S + L;
                m_residual = 0.0;
            }
            if (m_horizontalIndex >= m_horizontal->GetElementCount() - 1)
            {
                m_state = 2;
                break;
            }
            ++m_horizontalIndex;
            if (!ReadHorizontal(m_horizontalIndex, S, L))
            {
                zvl_err_log(kSource, kLineCurveRead, "");
                m_horizontalIndex = -1;
                m_state = 3;
                return false;
            }
            // Elements no longer than the tolerance are passed over by another turn of this loop,
            // which sets the station to their end and ends the walk if they are last.
            if (!Within(L, m_tolerance))
                break;
        }
        // The step returns only when the station has moved or the walk has ended. Otherwise
        // another pass tries from the element now current, so that a caller who gets true has not
        // been left at the same station.
        if (m_state == 2 || m_station > before)
            return AdvanceVertical();
    }
}

// Shortens a horizontal step so that points also fall on the ends of vertical elements. With a
// step of 50 and 30 left in the vertical element, 30 is taken. The horizontal step is kept if the
// vertical one is longer or lies within the tolerance.
double QVAlignmentCurve::VerticalStep(double value, int mode, double step)
{
    double vs = 0.0, vl = 0.0;
    if (!ReadVertical(m_verticalIndex, vs, vl))
    {
        zvl_err_log(kSource, kLineCurveRead, "");
        m_verticalIndex = -1;
        return step;
    }
    double vstep = 0.0;
    if (mode == 1)
    {
        const zvl::math::VerticalElement* ve = m_vertical->GetElement(static_cast<int>(m_verticalIndex));
        vstep = ve->GetChordStep(std::max(m_station, vs), value);
    }
    else
        vstep = std::min(value, vs + vl - m_station);
    // With the last vertical element used up there are no heights further on. Dropping the index
    // lets the horizontal walk continue alone, its points without a height.
    if (Within(vstep, m_tolerance) && m_verticalIndex >= m_vertical->GetElementCount() - 1)
        m_verticalIndex = -1;
    // A vertical element behind the station (overlapping input) never turns the walk back.
    if (m_verticalIndex != -1 && vstep < step && vstep > m_tolerance)
        return vstep;
    return step;
}

std::uint32_t QVAlignmentCurve::GetState(double* station)
{
    if (station)
        *station = m_station;
    return m_state;
}

// Gives the point of the current station, computed once per position. At element ends of a source
// line it is the line's own vertex, with its own name. In the other cases it is the walker's one
// record, overwritten at later positions and named anew on each call, even when the station has
// not changed.
QVCoordRecord* QVAlignmentCurve::GetPoint()
{
    if (m_pointValid && m_lastVertex)
        return m_lastVertex;
    if (m_state != 3 && !m_pointValid && m_horizontal)
    {
        bool haveXY = false, haveZ = false;
        double x = 0.0, y = 0.0, z = 0.0;
        const int vertexCount = m_sourceLine ? m_sourceLine->GetVertexCount() : 0;
        // Geometry without elements is a single point: the source line's first vertex if there is
        // one, otherwise the alignment's start.
        if (m_horizontal->GetElementCount() == 0)
        {
            if (vertexCount > 0)
            {
                m_pointValid = true;
                // The const_cast only fits the return type. The vertex still belongs to the source
                // line, so writing through the pointer would change that line.
                m_lastVertex = const_cast<QVCoordRecord*>(m_sourceLine->GetVertex(0));
                return m_lastVertex;
            }
            x = m_horizontal->GetStartX();
            y = m_horizontal->GetStartY();
            haveXY = true;
            if (m_vertical)
            {
                z = m_vertical->GetStartHeight();
                haveZ = true;
            }
        }
        else if (m_horizontalIndex != -1)
        {
            const zvl::math::HorizontalElement* e = m_horizontal->GetElement(static_cast<int>(m_horizontalIndex));
            if (e)
            {
                const double local = m_station - e->GetStartStation();
                const double length = e->GetResolvedLength();
                const bool atStart = Within(local, m_tolerance), atEnd = Within(local - length, m_tolerance);
                if (vertexCount > 0 && (atStart || atEnd))
                {
                    // Element i is taken to run from vertex i to vertex i + 1. The remainder
                    // closes the ring: at the end of element 3 of a closed line with 4 vertices,
                    // (3 + 1) % 4 gives vertex 0 again.
                    const std::int64_t vertex = (m_horizontalIndex + (atStart ? 0 : 1)) % vertexCount;
                    m_pointValid = true;
                    m_lastVertex = const_cast<QVCoordRecord*>(m_sourceLine->GetVertex(static_cast<int>(vertex)));
                    if (m_lastVertex)
                        return m_lastVertex;
                    m_pointValid = false;
                }
                haveXY = e->GetPointAtStation(m_station, x, y);
            }
        }
        if (m_verticalIndex != -1 && m_vertical)
        {
            if (const zvl::math::VerticalElement* ve = m_vertical->GetElement(static_cast<int>(m_verticalIndex)))
                haveZ = ve->GetElevationAtStation(m_station, z);
        }
        // The record is reused, so coordinates that are not available must be cleared explicitly,
        // or those of an earlier station would remain.
        m_point->x = haveXY ? x : QVUnsetValue;
        m_point->y = haveXY ? y : QVUnsetValue;
        if (haveZ)
            m_point->z = z;
        else
            m_point->ClearZ();
        m_pointValid = true;
    }
    else if (m_state == 3 && !m_pointValid)
        m_point->Reset();
    m_point->SetName(NextName());
    return m_point;
}

namespace {

// Both alignments pass to the new curve, so the callers release their unique_ptrs on the way in.
// Either may be null; without a horizontal one the curve is made all the same and stands in state
// 3.
QVAlignmentCurve* NewCurve(zvl::math::HorizontalAlignment* h, zvl::math::VerticalAlignment* v, std::uint32_t kind,
                           std::shared_ptr<QVPointNamer>& namer, const QVLine* line)
{
    auto* curve = new QVAlignmentCurve(h, v, kind, namer, line);
    namer.reset();
    return curve;
}

// Centre (x, y) and height of an arc or circle object; a missing position is logged and gives (0, 0).
void CentreOf(const QVRecordObject& object, double& x, double& y, double& z)
{
    const QVCoordRecord& record = object.GetCoordinates();
    x = y = 0.0;
    if (record.IsXYValid())
    {
        x = record.x;
        y = record.y;
    }
    else
        zvl_err_log(kSource, kLineCurveNoPosition, "");
    z = record.IsZValid() ? record.z : 0.0;
}

double DefinitionLength(const zvl::math::ArcDefinition& d)
{
    // The radius is measured from the definition's start and centre. A full circle is taken from
    // its flag and not from the sweep. A start 10 from the centre with a sweep of 90 degrees gives
    // about 15.708, a full circle about 62.832.
    const double r = std::hypot(d.startX - d.centreX, d.startY - d.centreY);
    return d.fullCircle ? 2.0 * kPi * r : d.sweep.GetRadians() * r;
}

} // namespace

QVAlignmentCurve* MakeAlignmentCurve(const QVAlignment* alignment, std::uint32_t coordinateKind,
                                     std::shared_ptr<QVPointNamer> namer)
{
    if (!alignment)
        return nullptr;
    // A part that is absent or of another class becomes null through the dynamic_cast, and the
    // builders answer null for it. The caller therefore gets a walker even then and has to look at
    // its state.
    auto* h = BuildHorizontalAlignment(dynamic_cast<const QVHorizontalAlignment*>(alignment->GetActiveHorizontalPart()));
    auto* v = BuildVerticalAlignment(dynamic_cast<const QVVerticalAlignment*>(alignment->GetActiveVerticalPart()));
    return NewCurve(h, v, coordinateKind, namer, nullptr);
}

QVAlignmentCurve* MakeAlignmentCurve(const QVHorizontalAlignment* part, std::uint32_t coordinateKind,
                                     std::shared_ptr<QVPointNamer> namer)
{
    if (!part)
        return nullptr;
    return NewCurve(BuildHorizontalAlignment(part), nullptr, coordinateKind, namer, nullptr);
}

QVAlignmentCurve* MakeAlignmentCurve(const QVArc* arc, std::uint32_t coordinateKind,
                                     std::shared_ptr<QVPointNamer> namer)
{
    if (!arc)
        return nullptr;
    double cx = 0.0, cy = 0.0, z = 0.0;
    CentreOf(*arc, cx, cy, z);
    // Arc objects store degrees counter-clockwise from +x; library directions are azimuths.
    const zvl::math::Angle start(90.0 - arc->GetStartAngle()), end(90.0 - arc->GetEndAngle());
    zvl::math::ArcDefinition d;
    auto h = std::make_unique<zvl::math::HorizontalAlignment>();
    auto v = std::make_unique<zvl::math::VerticalAlignment>();
    h->GetStationing().SetStartStation(0.0);
    v->GetStationing().SetStartStation(0.0);
    if (zvl::math::ArcDefinition::FromRadialDirections(d, arc->GetRadius(), start, {cx, cy}, end,
                                                       arc->GetArcFlag() != 0))
    {
        h->SetStartPoint(d.startX, d.startY, z);
        zvl::math::ArcElement element;
        element.SetFromDefinition(d);
        h->AddElement(element);
        const double length = DefinitionLength(d);
        v->SetStartPoint(d.startX, d.startY, z);
        // Value 4, when it is set and finite, is the height at the end of the arc; the height then
        // changes from z to it along the arc's length. Otherwise the arc is level.
        const double endHeight = arc->IsValueSet(4) ? arc->GetValue(4) : z;
        v->AddElement(zvl::math::VerticalSegment(0.0, z, length, Finite(endHeight) ? endHeight : z));
    }
    else
        h->SetStartPoint(cx, cy, z);
    return NewCurve(h.release(), v.release(), coordinateKind, namer, nullptr);
}

QVAlignmentCurve* MakeAlignmentCurve(const QVCircle* circle, std::uint32_t coordinateKind,
                                     std::shared_ptr<QVPointNamer> namer)
{
    if (!circle)
        return nullptr;
    double cx = 0.0, cy = 0.0, z = 0.0;
    CentreOf(*circle, cx, cy, z);
    auto h = std::make_unique<zvl::math::HorizontalAlignment>();
    auto v = std::make_unique<zvl::math::VerticalAlignment>();
    h->SetStartPoint(cx, cy, z);
    v->SetStartPoint(cx, cy, z);
    double total = 0.0;
    // The circle is made of two half arcs, azimuth 0 to 180 and 180 to 0, so that each has a start
    // apart from its end. The walk begins at the point straight above the centre in y. The level
    // height segment is added only when both halves exist, and it spans the sum of their lengths.
    const double radial[3] = {0.0, 180.0, 0.0};
    for (int i = 0; i < 2; ++i)
    {
        zvl::math::ArcDefinition d;
        if (!zvl::math::ArcDefinition::FromRadialDirections(d, circle->GetRadius(), zvl::math::Angle(radial[i]),
                                                           {cx, cy}, zvl::math::Angle(radial[i + 1]), true))
            break;
        zvl::math::ArcElement element;
        element.SetFromDefinition(d);
        h->AddElement(element);
        total += DefinitionLength(d);
    }
    if (h->GetElementCount() == 2)
        v->AddElement(zvl::math::VerticalSegment(0.0, z, total, z));
    return NewCurve(h.release(), v.release(), coordinateKind, namer, nullptr);
}

QVAlignmentCurve* MakeAlignmentCurve(const QVLine* line, std::uint32_t coordinateKind,
                                     std::shared_ptr<QVPointNamer> namer)
{
    if (!line)
        return nullptr;
    const int n = line->GetVertexCount();
    if (coordinateKind == kGeographic)
    {
        // A bulge describes a planar arc and has no meaning in degrees, so one vertex with a bulge
        // refuses the whole geographic line.
        for (int i = 0; i < n; ++i)
            if (!Within(line->GetVertexBulge(i), 1e-12))
                return nullptr;
    }
    if (n == 0)
        return nullptr;
    auto h = std::make_unique<zvl::math::HorizontalAlignment>();
    auto v = std::make_unique<zvl::math::VerticalAlignment>();
    auto height = [](const QVCoordRecord* r) { return r && r->IsZValid() ? r->z : 0.0; };
    const QVCoordRecord* first = line->GetVertex(0);
    if (!first || !first->IsXYValid())
        return nullptr;
    h->SetStartPoint(first->x, first->y, height(first));
    v->SetStartPoint(first->x, first->y, height(first));
    double station = 0.0;
    // A closed line has one segment more, from the last vertex to the first, which the i % n below
    // provides. An open line with a single vertex has none, and the walker then gives just that
    // vertex.
    const int segments = line->IsClosed() ? n : n - 1;
    for (int i = 1; i <= segments; ++i)
    {
        const QVCoordRecord* p = line->GetVertex(i - 1);
        const QVCoordRecord* c = line->GetVertex(i % n);
        if (!p || !c || !p->IsXYValid() || !c->IsXYValid())
            return nullptr;
        double b = line->GetVertexBulge(i - 1);
        const double d = std::hypot(c->x - p->x, c->y - p->y);
        const double previous = station;
        bool failed = false;
        if (!Within(d, 1e-12))
        {
            // Half of bulge times chord is the height of the arc above its chord. Below 0.0001 the
            // segment is treated as straight: a bulge of 0.001 over a chord of 0.1 rises only
            // 0.00005.
            if (std::fabs(b) * 0.5 * d < 0.0001)
                b = 0.0;
            if (b == 0.0)
            {
                zvl::math::Line segment;
                failed = !segment.SetPoints(p->x, p->y, c->x, c->y);
                failed = !h->AddElement(segment) || failed;
                station += d;
            }
            else
            {
                zvl::math::ArcDefinition def;
                failed = !zvl::math::ArcDefinition::FromChordAndBulge(def, {p->x, p->y}, {c->x, c->y}, b);
                zvl::math::ArcElement arc;
                arc.SetFromDefinition(def);
                failed = !h->AddElement(arc) || failed;
                double length = 0.0;
                station += arc.GetLength(length) ? length : 0.0;
            }
        }
        if (failed)
            return nullptr;
        // Vertices at the same place add no horizontal element, but a difference in height between
        // them still needs a vertical segment. It starts and ends at the same station, so the
        // height changes there at once.
        if ((!Within(d, 1e-12) || std::fabs(height(p) - height(c)) > 1e-12) &&
            !v->AddElement(zvl::math::VerticalSegment(previous, height(p), station, height(c))))
            return nullptr;
    }
    // The line goes along as source, so the walker can return its vertices. It must live as long
    // as the walker.
    return NewCurve(h.release(), v.release(), coordinateKind, namer, line);
}

// ---- circles and arcs ----

QVCircleGeometry::QVCircleGeometry() : m_centre(new QVCoordRecord(2, 5)) {}

// The centre is copied into a record of its own, because the destructor of each object deletes its
// centre.
QVCircleGeometry::QVCircleGeometry(const QVCircleGeometry& other)
    : m_centre(new QVCoordRecord(*other.m_centre)), m_normal(other.m_normal), m_radius(other.m_radius)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m_frame[i][j] = other.m_frame[i][j];
}

QVCircleGeometry& QVCircleGeometry::operator=(const QVCircleGeometry& other)
{
    if (this == &other)
        return *this;
    *m_centre = *other.m_centre;
    m_normal = other.m_normal;
    m_radius = other.m_radius;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m_frame[i][j] = other.m_frame[i][j];
    return *this;
}

QVCircleGeometry::~QVCircleGeometry() { delete m_centre; }

void QVCircleGeometry::SetCenter(const QVCoordRecord& record)
{
    if (!m_centre->GetName().IsEmpty() && record.GetName().IsEmpty())
    {
        // The name is copied before the assignment, which would otherwise overwrite it along with
        // the coordinates.
        const zvl::WString name = m_centre->GetName();
        *m_centre = record;
        m_centre->SetName(name);
        return;
    }
    *m_centre = record;
}

namespace {

// The two vectors must not be parallel or zero: their product would have length 0, and the
// division needs a length.
void CrossNormalised(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
    const double l = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    for (int i = 0; i < 3; ++i)
        out[i] /= l;
}

} // namespace

// Scales the normal to length 1, so it must not have length 0, and rebuilds the frame. The helper
// axis is y when the normal is within 1/64 of the z axis in x and y, otherwise z, so it is never
// close to parallel. The normal (0, 0, 1) gives the plain x, y, z axes, and (1, 0, 0) gives first
// axis y and second axis z.
void QVCircleGeometry::SetNormal(const QVCoordTriple& normal)
{
    m_normal = QVCoordTriple(normal.x, normal.y, normal.z);
    const double length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    m_normal.x /= length;
    m_normal.y /= length;
    m_normal.z /= length;
    const double n[3] = {m_normal.x, m_normal.y, m_normal.z};
    const double limit = 1.0 / 64.0;
    const double w[3] = {0.0, std::fabs(n[0]) < limit && std::fabs(n[1]) < limit ? 1.0 : 0.0,
                         std::fabs(n[0]) < limit && std::fabs(n[1]) < limit ? 0.0 : 1.0};
    double first[3], second[3];
    CrossNormalised(w, n, first);
    CrossNormalised(n, first, second);
    for (int i = 0; i < 3; ++i)
    {
        m_frame[i][0] = first[i];
        m_frame[i][1] = second[i];
        m_frame[i][2] = n[i];
    }
}

bool QVCircleGeometry::PointAtAngle(double angle, QVCoordTriple& out) const
{
    // The point is found in the circle's plane and then turned by the frame and moved by the
    // centre. A centre without a valid height counts as height 0.
    const double lx = m_radius * std::cos(angle), ly = m_radius * std::sin(angle);
    out.x = m_frame[0][0] * lx + m_frame[0][1] * ly + m_centre->x;
    out.y = m_frame[1][0] * lx + m_frame[1][1] * ly + m_centre->y;
    out.z = m_frame[2][0] * lx + m_frame[2][1] * ly + (m_centre->IsZValid() ? m_centre->z : 0.0);
    return true;
}

double QVArcGeometry::GetSweep() const
{
    // From 30 to 120 degrees the difference is positive and the sweep is 90. From 350 to 10 it is
    // -340, so the sweep is 360 - 340 = 20. Equal angles take the second way too and give the full
    // turn.
    const double d = std::fmod(std::fabs(m_endAngle - m_startAngle), 2.0 * kPi);
    return m_endAngle - m_startAngle > 0.0 ? d : 2.0 * kPi - d;
}

bool QVArcGeometry::PointAtAngle(double angle, QVCoordTriple& out) const
{
    // The margin of 1e-12 keeps rounding in the angle sum from refusing a point right at the end
    // of the sweep.
    if (std::fmod(angle - m_startAngle, 2.0 * kPi) > GetSweep() + 1e-12)
        return false;
    return QVCircleGeometry::PointAtAngle(angle, out);
}

void MakeCircleGeometry(const QVCircle& circle, QVCircleGeometry& out)
{
    out.SetCenter(circle.GetCoordinates());
    out.SetRadius(circle.GetValue(0));
    out.SetNormal(QVCoordTriple(0.0, 0.0, 1.0));
}

void MakeArcGeometry(const QVArc& arc, QVArcGeometry& out)
{
    out.SetCenter(arc.GetCoordinates());
    out.SetRadius(arc.GetValue(0));
    // Values 1 and 2 are in degrees and the geometry works in radians, so 90 becomes about 1.5708.
    // The normal is set to +z here; a caller who wants another must set it afterwards.
    out.SetAngles(arc.GetValue(1) * kPi / 180.0, arc.GetValue(2) * kPi / 180.0);
    out.SetNormal(QVCoordTriple(0.0, 0.0, 1.0));
}

// The position runs in radians from 0 to maximum. The source is borrowed and must outlive the
// walker, while its radius is copied, so a later change of radius does not reach the steps. A null
// source puts the walker in state 3, and Reset keeps it there.
QVCircularWalker::QVCircularWalker(const QVCircleGeometry* source, double maximum, std::uint32_t coordinateKind,
                                   std::shared_ptr<QVPointNamer> namer)
    : QVCurveWalker(std::move(namer)),
      m_point(new QVCoordRecord(2, coordinateKind)),
      m_radius(source ? source->GetRadius() : 0.0),
      m_maximum(maximum),
      m_source(source)
{
    if (!source)
        m_state = 3;
}

QVCircularWalker::~QVCircularWalker() { delete m_point; }

bool QVCircularWalker::Reset()
{
    // Clearing the cached tolerance along with the step is necessary: StepByChord would otherwise
    // believe its step was still valid and use the 0 set here.
    m_cachedTolerance = m_step = m_position = 0.0;
    m_state = m_source ? 0 : 3;
    return true;
}

// Moves on and cuts the last step to the maximum. With a sweep of 1.0 and a step of 0.4 the
// positions are 0.4, 0.8 and 1.0. The step that reaches the end still answers true and only the
// next one false, so a loop gets the end point exactly once.
bool QVCircularWalker::Advance()
{
    if (m_state == 2 || m_state == 3)
        return false;
    m_position += m_step;
    if (m_position >= m_maximum)
    {
        m_position = m_maximum;
        m_state = 2;
    }
    else
        m_state = 1;
    return true;
}

bool QVCircularWalker::StepBy(double distance)
{
    m_step = distance / m_radius;
    m_mode = 0;
    // A finished walk is refused before the value is checked, so a bad distance cannot turn state
    // 2 into an error. For a radius of 0 the division gives no finite step, and the walk goes to
    // state 3.
    if (m_state == 2 || m_state == 3)
        return false;
    if (!Finite(distance) || distance < 0.0 || !Finite(m_step))
    {
        m_state = 3;
        return false;
    }
    return Advance();
}

bool QVCircularWalker::StepByChord(double tolerance)
{
    // The step angle is the same all round the circle, so it is computed only when the tolerance
    // changes or when StepBy has overwritten the step in between.
    if (m_mode != 1 || m_cachedTolerance != tolerance)
    {
        m_step = zvl::math::ChordStepAngle(m_radius, tolerance);
        m_cachedTolerance = tolerance;
    }
    m_mode = 1;
    if (m_state == 2 || m_state == 3)
        return false;
    // Written as a negated comparison so that a NaN step is refused together with 0 and negative
    // ones.
    if (!(m_step > 0.0))
    {
        m_state = 3;
        return false;
    }
    return Advance();
}

std::uint32_t QVCircularWalker::GetState(double* station)
{
    // The position is an angle; the radius turns it into the length walked along the arc.
    if (station)
        *station = m_radius * m_position;
    return m_state;
}

namespace {

void StoreTriple(QVCoordRecord& record, const QVCoordTriple& t)
{
    record.x = t.x;
    record.y = t.y;
    record.z = t.z;
}

} // namespace

QVArcWalker::QVArcWalker(const QVArcGeometry* arc, std::uint32_t coordinateKind, std::shared_ptr<QVPointNamer> namer)
    : QVCircularWalker(arc, arc ? arc->GetSweep() : 0.0, coordinateKind, std::move(namer))
{
}

QVCoordRecord* QVArcWalker::GetPoint()
{
    // The cast holds because the constructor accepts nothing but an arc geometry as source.
    const auto* arc = static_cast<const QVArcGeometry*>(m_source);
    QVCoordTriple t;
    switch (m_state)
    {
    case 0:
        // Start and end call the base version by name, which skips the sweep test, so rounding
        // cannot refuse them. The end uses the stored end angle and not the summed position, so
        // the last point falls on the arc's true end.
        arc->QVCircleGeometry::PointAtAngle(arc->GetStartAngle(), t);
        StoreTriple(*m_point, t);
        break;
    case 2:
        arc->QVCircleGeometry::PointAtAngle(arc->GetEndAngle(), t);
        StoreTriple(*m_point, t);
        break;
    case 1:
        if (arc->PointAtAngle(arc->GetStartAngle() + m_position, t))
            StoreTriple(*m_point, t);
        else
            zvl_err_log(kSource, kLineWalkerState, "");
        break;
    // In state 3 the source may be null and is not touched. The record keeps its earlier
    // coordinates and is still given a new name.
    default: zvl_err_log(kSource, kLineWalkerState, ""); break;
    }
    m_point->SetName(NextName());
    return m_point;
}

QVCircleWalker::QVCircleWalker(const QVCircleGeometry* circle, std::uint32_t coordinateKind,
                               std::shared_ptr<QVPointNamer> namer)
    : QVCircularWalker(circle, 2.0 * kPi, coordinateKind, std::move(namer))
{
}

QVCoordRecord* QVCircleWalker::GetPoint()
{
    QVCoordTriple t;
    switch (m_state)
    {
    case 0:
    case 2:
        // Start and end use the same angle 0, so the closing point has exactly the coordinates of
        // the first one.
        m_source->PointAtAngle(0.0, t);
        StoreTriple(*m_point, t);
        break;
    case 1:
        m_source->PointAtAngle(m_position, t);
        StoreTriple(*m_point, t);
        break;
    default: zvl_err_log(kSource, kLineWalkerState, ""); break;
    }
    m_point->SetName(NextName());
    return m_point;
}

namespace {

double DensifyTolerance(const DexCoordinateSystem& settings)
{
    return settings.GetCoordinateType() == kGeographic ? 1e-8 : 0.001;
}

void TakeStyle(const QVDataObject& object, QVLine& line)
{
    line.SetLayer(object.GetLayer(), 0);
    if (const QVDrawProperties* style = object.GetStyle())
        line.SetStyle(style->Clone(nullptr));
}

void Walk(QVCurveWalker& walker, double tolerance, QVLine& line)
{
    // The start point is added before the first step, and each successful step, the one onto the
    // end included, adds one more. If the first step is refused, the line gets the start point
    // only. The reference passed is the walker's one record, which the next pass overwrites.
    do
        line.AddVertex(*walker.GetPoint(), false);
    while (walker.StepByChord(tolerance));
}

} // namespace

void DensifyArc(const QVArc& arc, const QVCoordTriple& normal, const DexCoordinateSystem& settings, QVLine& line)
{
    QVArcGeometry geometry;
    MakeArcGeometry(arc, geometry);
    // The caller's normal is set after MakeArcGeometry, which would otherwise reset it to +z. The
    // geometry is declared before the walker that points to it, so it is destroyed later. A null
    // namer gives vertices with empty names.
    geometry.SetNormal(normal);
    TakeStyle(arc, line);
    QVArcWalker walker(&geometry, arc.GetCoordinates().GetCoordinateType(), nullptr);
    Walk(walker, DensifyTolerance(settings), line);
}

void DensifyCircle(const QVCircle& circle, const QVCoordTriple& normal, const DexCoordinateSystem& settings,
                   QVLine& line)
{
    QVCircleGeometry geometry;
    MakeCircleGeometry(circle, geometry);
    geometry.SetNormal(normal);
    TakeStyle(circle, line);
    QVCircleWalker walker(&geometry, circle.GetCoordinates().GetCoordinateType(), nullptr);
    Walk(walker, DensifyTolerance(settings), line);
}

std::uint32_t StraightenFlatArcs(QVDataset& dataset)
{
    std::uint32_t count = 0;
    const std::int32_t kind = static_cast<std::int32_t>(dataset.GetCoordinateSystem().GetCoordinateType());
    for (std::int32_t o = 0; o < dataset.GetObjectCount(); ++o)
    {
        QVDataObject* object = dataset.GetObject(o);
        if (!object || object->GetObjectType() != QVKindLine)
            continue;
        auto* line = static_cast<QVLine*>(object);
        const int n = line->GetVertexCount();
        if (n < 2)
            continue;
        // The bulge of a vertex belongs to the segment that starts there, so the loop carries the
        // previous vertex and its bulge along. In a closed line the first pass tests the closing
        // segment from the last vertex to the first. In an open line b starts at 0 and the first
        // pass tests nothing.
        int prev = line->IsClosed() ? n - 1 : 0;
        double b = prev != 0 ? line->GetVertexBulge(prev) : 0.0;
        for (int i = 0; i < n; ++i)
        {
            if (b != 0.0)
            {
                const QVCoordRecord* a = line->GetVertex(prev);
                const QVCoordRecord* c = line->GetVertex(i);
                if (a && c)
                {
                    const double d = PointDistance(*a, *c, kind);
                    // A bulge of 0.0002 over a distance of 5 rises 0.0005 above its chord and is
                    // set to 0; over a distance of 20 it rises 0.002 and stays. For geographic
                    // datasets the distance is in metres, so the limit is 1 mm there.
                    if (0.001 > d * std::fabs(b) * 0.5)
                    {
                        line->SetVertexBulge(prev, 0.0);
                        ++count;
                    }
                }
            }
            b = line->GetVertexBulge(i);
            prev = i;
        }
    }
    return count;
}

double PointDistance(const QVCoordTriple& a, const QVCoordTriple& b, std::int32_t coordinateKind)
{
    if (coordinateKind == 1)
    {
        // The haversine h of the angle between the points and its complement 1 - h, which is the
        // haversine of the angle to the antipode of b: each keeps its precision where the other
        // loses it (h at short spans, 1 - h near the antipode), and the angle is 2 atan2(√h, √(1 - h)).
        // Both are symmetric in a and b, so the distance is too.
        constexpr double kRad = 0.017453292519943295;
        const double half = 0.5 * kRad;
        // Near a pole the cosine of a latitude is the sine of its exact distance to the pole, so the
        // rounding of the latitude in radians does not count.
        auto cosLatitude = [](double lat) {
            return std::fabs(lat) < 45.0 ? std::cos(lat * kRad) : std::sin((90.0 - std::fabs(lat)) * kRad);
        };
        const double c = cosLatitude(a.x) * cosLatitude(b.x);
        // With the sum of the latitudes in place of their difference, and cosine in place of sine
        // for the longitudes, the same form gives 1 - h directly. No subtraction from 1 is needed,
        // which would lose digits near the antipode.
        const double dp = std::sin((a.x - b.x) * half), sp = std::sin((a.x + b.x) * half);
        // The remainder brings the difference of longitudes into -180..180, so the date line does
        // not matter: 179 and -179 differ by 358, which becomes -2.
        const double dl = std::remainder(a.y - b.y, 360.0) * half;
        const double sl = std::sin(dl), cl = std::cos(dl);
        const double h = dp * dp + c * sl * sl;
        const double g = sp * sp + c * cl * cl;
        // The max guards the square roots against a negative argument. From (0, 0) to (0, 90) both
        // h and g are 0.5, the angle is a quarter turn and the distance about 10007543 m.
        return 2.0 * std::atan2(std::sqrt(std::max(h, 0.0)), std::sqrt(std::max(g, 0.0))) * 6371000.0;
    }
    // Only x and y count; a difference in height does not enter the distance.
    return std::sqrt((b.y - a.y) * (b.y - a.y) + (b.x - a.x) * (b.x - a.x));
}

// ---- extents ----

QVExtent3D::QVExtent3D(double minX, double minY, double minZ, double maxX, double maxY, double maxZ)
{
    Set(minX, minY, minZ, maxX, maxY, maxZ);
}

void QVExtent3D::Set(double minX, double minY, double minZ, double maxX, double maxY, double maxZ)
{
    m_min[0] = minX;
    m_min[1] = minY;
    m_min[2] = minZ;
    m_max[0] = maxX;
    m_max[1] = maxY;
    m_max[2] = maxZ;
}

// The six values are written in any case, and the answer tells whether they form a valid extent. A
// default extent gives six zeros and false.
bool QVExtent3D::Get(double& minX, double& minY, double& minZ, double& maxX, double& maxY, double& maxZ) const
{
    minX = m_min[0];
    minY = m_min[1];
    minZ = m_min[2];
    maxX = m_max[0];
    maxY = m_max[1];
    maxZ = m_max[2];
    return IsValid();
}

bool QVExtent3D::IsValid() const
{
    // The comparisons are strict on all three axes, so a flat extent, for example with both z
    // values 5, is not valid. A NaN bound fails its comparison and makes the extent invalid too.
    return m_max[0] > m_min[0] && m_max[1] > m_min[1] && m_max[2] > m_min[2];
}

} // namespace zvl::qv
