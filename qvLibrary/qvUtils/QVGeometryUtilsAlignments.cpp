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
constexpr std::uint32_t kContextFormatWithParameter = 181;

bool Finite(double v) { return std::isfinite(v); }

bool ValidPoint(const QVCoord2D& p) { return p.IsValid() && Finite(p.x) && Finite(p.y); }

zvl::math::Point2D ToMath(const QVCoord2D& p) { return {p.x, p.y}; }

} // namespace

// ---- factories ----

zvl::math::Line* QVHorizontalElementFactory::CreateLine() { return new zvl::math::Line(); }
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
        std::int32_t status = QVConversionNoInput;
        std::unique_ptr<zvl::math::HorizontalElement> e(ConvertHorizontalElement(part->GetElement(i), i > 0, status));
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
    const bool records = part->GetRecordCount() > 0;
    const std::int32_t count = records ? part->GetRecordCount() : part->GetElementCount();
    for (std::int32_t i = 0; i < count; ++i)
    {
        std::unique_ptr<zvl::math::VerticalElement> e(records ? ConvertVerticalCurveRecord(part->GetRecord(i))
                                                              : ConvertVerticalElement(part->GetElement(i)));
        if (!e || !alignment->AddElement(*e))
            return nullptr;
    }
    return alignment.release();
}

// ---- horizontal elements ----

namespace {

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
            if (!(radiusSet && zvl::math::ArcDefinition::FromRadiusAndEnds(d, radius, ToMath(start), ToMath(end),
                                                                           rotation)))
            {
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
        zvl_err_log(kSource, kLineArcNoData, "");
    }
    if (continues)
        obj->SetOwnStart(false);
    else
    {
        bool done = false;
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
        if (joined)
            obj->SetOwnStart(false);
        else
        {
            if (v0)
                obj->SetStartPoint(p0.x, p0.y);
            obj->SetDirection(line.GetValue(0));
        }
        obj->SetLength(line.GetValue(1));
        return obj;
    }
    if (v0 && v1)
        obj->SetPoints(p0.x, p0.y, p1.x, p1.y);
    else if (v0)
        obj->SetStartPoint(p0.x, p0.y);
    double length = line.GetValue(1);
    if (length == 0.0)
        length = obj->LineCurve::GetLength();
    if (joined)
    {
        obj->SetOwnStart(false);
        return obj;
    }
    zvl::math::Angle a(0.0);
    double direction = line.GetValue(0);
    if (v0 && v1 && (length == 0.0 || a.SetFromChord(ToMath(p0), ToMath(p1), 0.0, 0.0, std::fabs(length), 0)))
        direction = a.GetValue();
    if (v1 && !v0)
    {
        // Only the end is known: the line runs back from it.
        const double az = direction * kPi / 180.0;
        obj->SetStartPoint(p1.x - length * std::sin(az), p1.y - length * std::cos(az));
    }
    obj->SetDirection(direction);
    obj->SetLength(length);
    return obj;
}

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
        l = 0.0;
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
    if (std::fabs(l) <= 1e-12)
        ok = obj->GetCurve().InitRadiiOnly(std::fabs(r1), std::fabs(r2), spiral.GetValue(3), spiral.GetValue(2),
                                           rotation);
    else if (r1 == 0.0 && r2 == 0.0)
    {
        zvl_err_log(kSource, kLineSpiralZeroRadii, "");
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
    if (kind == 1)
    {
        const QVFormatDescriptor* format = factory.GetContextFormat();
        if (format && format->GetId() == kContextFormatWithParameter)
            obj->SetParameter(a, true);
    }
    return obj.release();
}

} // namespace

zvl::math::HorizontalElement* ConvertHorizontalElement(const QVHorizontalElement* element, bool notFirst,
                                                       std::int32_t& status)
{
    QVHorizontalElementFactory factory;
    return ConvertHorizontalElement(element, notFirst, status, &factory);
}

zvl::math::HorizontalElement* ConvertHorizontalElement(const QVHorizontalElement* element, bool notFirst,
                                                       std::int32_t& status, QVHorizontalElementFactory* factory)
{
    status = QVConversionNoInput;
    if (!element || !factory)
        return nullptr;
    zvl::math::HorizontalElement* obj = nullptr;
    switch (element->GetElementType())
    {
    case 0: obj = ConvertLine(static_cast<const QVAlignmentLine&>(*element), notFirst, *factory); break;
    case 1:
    {
        const auto& arc = static_cast<const QVAlignmentArc&>(*element);
        const QVCoord2D& start = arc.GetPoint(0);
        const QVCoord2D& centre = arc.GetPoint(1);
        const QVCoord2D& end = arc.GetPoint(2);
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
    const double record[5] = {element->GetValue(0), element->GetValue(1), element->GetValue(2),
                              element->GetValue(0) - element->GetValue(2) * 0.5, 0.0};
    e->Init(record, false);
    if (std::fabs(element->GetValue(4)) > 1e-12)
        e->SetOptional(element->GetValue(4), true);
    return e;
}

zvl::math::VerticalElement* ConvertVerticalCurveRecord(const QVVerticalCurveRecord* record)
{
    QVVerticalElementFactory factory;
    return ConvertVerticalCurveRecord(record, &factory);
}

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

bool CompleteHorizontalElement(const QVCoord2D& startPoint, QVHorizontalElement* element)
{
    if (!element || element->GetElementType() > 2)
        return true;
    std::int32_t status = QVConversionNoInput;
    std::unique_ptr<zvl::math::HorizontalElement> g(ConvertHorizontalElement(element, false, status));
    double length = 0.0;
    if (status != QVConversionOk || !g || !g->GetLength(length))
        return false;
    zvl::math::Angle a0;
    if (!g->GetStartDirection(a0))
        a0 = zvl::math::Angle(0.0);
    const double dir0 = a0.GetValue();
    QVCoord2D s = element->GetStartPoint();
    if (!ValidPoint(s))
        s = startPoint;
    QVCoord2D e = element->GetEndPoint();
    double dx = 0.0, dy = 0.0;
    if (!ValidPoint(e) && ValidPoint(s) && g->GetEndOffset(dx, dy))
        e = QVCoord2D(s.x + dx, s.y + dy);
    const zvl::WString empty;
    auto setPoint = [&](auto& typed, int index, const QVCoord2D& p) {
        if (ValidPoint(p))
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
            arc.SetValue(6, (a1 - a0).GetDegrees());
        }
        double cx = 0.0, cy = 0.0;
        const auto& math = static_cast<const zvl::math::ArcElement&>(*g);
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
    for (int role = 0; role < 4; ++role)
    {
        const zvl::math::HorizontalElement* part = c.GetPart(role);
        double length = 0.0;
        if (!part || !part->GetLength(length) || length < 1e-5)
            continue;
        switch (role)
        {
        case 0:
            if (!pi->GetLine())
            {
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
