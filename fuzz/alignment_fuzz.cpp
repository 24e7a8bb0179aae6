// Alignment elements and their values from arbitrary bytes, through the library's AddElement, the
// completion of imported elements, station queries and the curve walkers. Every answer is a finite
// value or a refusal, every walk moves forward and ends within its bound, and a completed part builds
// the curve it was completed from.
#include "FuzzInput.h"

#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVAlignmentElements.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/QVGeometryUtils.h"
#include "support/CurveCheck.h"
#include "support/WalkCheck.h"
#include "zvlmath/Alignment.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

using namespace zvl::qv;
namespace zm = zvl::math;
using qvfuzz::Check;

namespace {

// WalkUntilEnd is given this as its step limit. CheckWalks also ignores any expected bound above
// it, because a walk cut off here has not reached its end and proves nothing about that bound.
constexpr int kMaxSteps = 20000;
constexpr int kMaxPoints = 48;  // points of spirals that turn a great deal are slow to integrate

struct Reader : qvfuzz::Bytes
{
    using Bytes::Bytes;
    // A small byte gives a survey-sized value; 0xFE picks an edge value, 0xFF takes raw double bits.
    double Value(double scale = 1.0)
    {
        static const double kEdges[] = {std::numeric_limits<double>::quiet_NaN(),
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity(),
                                        1e-310,
                                        6.4e-308,
                                        1.1e-306,
                                        1e-300,
                                        1.06e9,
                                        268435456.0,
                                        1e14,
                                        5e306,
                                        1e212,
                                        DBL_MAX,
                                        0.0,
                                        -0.0,
                                        1e-9};
        // Byte values 0 to 253 give -100 to 153 times the scale, so byte 150 with scale 10 gives
        // 500. Edge values and raw doubles ignore the scale. Once the input has run out Byte
        // returns 0, so every further value is -100 times the scale.
        const std::uint8_t b = Byte();
        if (b == 0xFE)
            return kEdges[Byte() % (sizeof kEdges / sizeof kEdges[0])];
        if (b == 0xFF)
            return Double();
        return (static_cast<int>(b) - 100) * scale;
    }
};

bool AllFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

void CheckQueries(const zm::HorizontalAlignment& h, Reader& in)
{
    // A query may refuse by returning false, and its output is then not looked at. Only an answer
    // reported as good has to be finite, which is the pattern of the checks below.
    double length = 0.0;
    const bool haveLength = h.GetLength(length);
    Check(!haveLength || std::isfinite(length));
    const double start = h.GetStationing().GetStartStation();
    for (int i = 0; i < h.GetElementCount() && i < 16; ++i)
    {
        const zm::HorizontalElement* e = h.GetElement(i);
        if (!e)
            break;
        // Both ends and the middle are asked: an element that starts at 100 and is 50 long is
        // queried at 100, 150 and 125. The ends matter because they are where one element hands
        // over to the next.
        const double s0 = e->GetStartStation(), s1 = s0 + e->GetResolvedLength();
        for (double s : {s0, s1, 0.5 * (s0 + s1)})
        {
            double x = 0.0, y = 0.0, az = 0.0;
            Check(!h.GetCoordinatesAtStation(s, x, y) || AllFinite({x, y}));
            Check(!h.GetDirectionAtStation(s, az) || std::isfinite(az));
            const double step = e->GetChordStep(s, 0.01);
            Check(std::isfinite(step) && step >= 0.0);
        }
        zm::Angle a;
        Check(!e->GetEndDirection(a) || std::isfinite(a.GetValue()));
        Check(!e->GetStartDirection(a) || std::isfinite(a.GetValue()));
    }
    for (int k = 0; k < 4; ++k)
    {
        // The byte maps onto -0.1 to 1.175 of the length, so stations before the start and past
        // the end are asked for too. With length 200, byte 20 gives the start itself and byte 120
        // gives start + 100. Without a length, 100 stands in for it.
        const double s = start + (haveLength ? length : 100.0) * (in.Byte() / 200.0 - 0.1);
        double x = 0.0, y = 0.0, az = 0.0;
        Check(!h.GetCoordinatesAtStation(s, x, y) || AllFinite({x, y}));
        Check(!h.GetDirectionAtStation(s, az) || std::isfinite(az));
    }
}

int PieceCount(const zm::HorizontalAlignment& h)
{
    // The sum is an allowance in the distance walk's bound: each piece may cost one step beyond
    // those the distance alone accounts for. Null elements add nothing.
    int n = 0;
    for (int i = 0; i < h.GetElementCount(); ++i)
        if (const zm::HorizontalElement* e = h.GetElement(i))
            n += static_cast<int>(e->GetPieces().size());
    return n;
}

// Walks by distance and by chord; the bounds apply to horizontal walks (vertical ends add a step each).
void CheckWalks(QVAlignmentCurve& curve, Reader& in, std::uint32_t kind)
{
    if (curve.GetState(nullptr) != 0)
        return;
    const zm::HorizontalAlignment* h = curve.GetHorizontal();
    double length = 0.0;
    if (!h || !h->GetLength(length))
        return;
    // StepBy is given distance / metre, while the chord bound, worked out on the horizontal
    // alignment itself, takes tolerance * metre. For kind 0 the factor is 1 and both sides use the
    // same numbers.
    const double metre = kind == 1 ? 8.993216059187306e-6 : 1.0;
    const int vertical = curve.GetVertical() ? curve.GetVertical()->GetElementCount() : 0;
    // The divisor runs from 1 to 2041, so a step is between the whole length and a small part of
    // it. A zero length makes length / distance NaN, which fails the comparisons for bounded
    // below, so no step count is then demanded.
    const double distance = length / (1 + in.Byte() * 8);
    // The result lies between 2^-30 and just under 2^10: a fraction byte of 128 with an exponent
    // byte of 30 gives 1.5 * 2^0 = 1.5.
    const double tolerance = std::ldexp(1.0 + in.Byte() / 256.0, static_cast<int>(in.Byte() % 40) - 30);
    // With length 90 and distance 10, three pieces and two vertical elements, the distance walk
    // may take 9 + 3 + 2 = 14 steps. The -1 says that no bound is known for the chord walk when
    // there are vertical elements.
    const double bounds[2] = {std::ceil(length / distance) + PieceCount(*h) + vertical,
                              vertical ? -1.0 : static_cast<double>(qvtest::ChordWalkBound(*h, tolerance * metre))};
    for (int mode = 0; mode < 2; ++mode)
    {
        // The second walk uses the same curve object, which the first has moved along, so it has
        // to be set back to the start.
        curve.Reset();
        int points = 0;
        const auto walk = qvtest::WalkUntilEnd(
            curve,
            [&] {
                // Past the limit the walk still steps on, only without computing points, so the
                // step count and the end state are still checked in full.
                if (points < kMaxPoints)
                {
                    ++points;
                    const QVCoordRecord* p = curve.GetPoint();
                    Check(!std::isnan(p->x) && !std::isnan(p->y) && !std::isnan(p->z));
                }
                return mode == 0 ? curve.StepBy(distance / metre) : curve.StepByChord(tolerance);
            },
            kMaxSteps);
        // Forward movement is required of every walk, even one that was cut off. State 2 is the
        // end, and after it a further step must be refused.
        Check(walk.forward);
        if (walk.state == 2)
            Check(walk.refusedAfterEnd);
        // A bound of -1, a NaN bound, one above kMaxSteps or a step that is not finite drops the
        // demand that the walk ends within a given count.
        const bool bounded = bounds[mode] >= 0.0 && bounds[mode] <= kMaxSteps && std::isfinite(distance / metre);
        if (bounded)
            Check(walk.state == 2 && walk.steps <= bounds[mode]);
    }
}

// Library elements straight from the values: AddElement keeps only what is finite.
void LibraryChain(Reader& in)
{
    auto* h = new zm::HorizontalAlignment();
    h->GetStationing().SetStartStation(in.Value(1e6));
    h->SetStartPoint(500000.0 + in.Value(100.0), 4000000.0 + in.Value(100.0), 0.0);
    const int count = in.Byte() % 8;
    for (int i = 0; i < count && in.More(); ++i)
    {
        // The low two bits pick the element and the higher ones its options. For example 0x52 is a
        // spiral (82 % 4 = 2) of kind 1, made from two radii, with a start direction of its own.
        const std::uint8_t head = in.Byte();
        // All three are read before the type is known, so each element uses up the same leading
        // values. A line takes only a, and b and c then have no say in whether it counts as
        // finite.
        const double a = in.Value(), b = in.Value(), c = in.Value();
        std::unique_ptr<zm::HorizontalElement> e;
        // Whether every value the element is given is finite.
        bool finite = true;
        switch (head % 4)
        {
        case 0:
        {
            auto* line = new zm::Line();
            line->SetLength(a);
            finite = std::isfinite(a);
            e.reset(line);
            break;
        }
        case 1:
        {
            auto* arc = new zm::ArcElement();
            arc->GetCurve().Init(a, b, head & 4);
            finite = AllFinite({a, b});
            e.reset(arc);
            break;
        }
        case 2:
        {
            auto* spiral = new zm::Spiral();
            spiral->GetCurve().SetKind(head & 8 ? 2 : 1);
            const bool made = head & 16 ? spiral->GetCurve().InitTwoRadii(a, b, c, head & 4)
                                        : spiral->GetCurve().InitOneRadius(a, b, head & 4, head & 32);
            // A refused curve is left without a length; a curve made holds finite values only.
            finite = made;
            e.reset(spiral);
            break;
        }
        default:
        {
            auto* pi = new zm::PIElement();
            const double x = in.Value(10.0), y = in.Value(10.0);
            pi->GetCurves().Define(x, y, a, b, c);
            finite = AllFinite({a, b, c, x, y});
            e.reset(pi);
            break;
        }
        }
        // Without this bit, every element after the first gives up its own start. The first has
        // nothing before it to continue from and is left as constructed.
        if (head & 64)
        {
            const double d = in.Value();
            e->SetStartDirection(d);
            finite = finite && std::isfinite(d);
        }
        else if (i > 0)
            e->SetOwnStart(false);
        const bool added = h->AddElement(*e);
        // The rule runs one way: an element that was added must have had finite values, but
        // AddElement is free to refuse a finite one.
        Check(!added || finite);
    }
    CheckQueries(*h, in);
    const std::uint32_t kind = in.Byte() & 1;
    QVAlignmentCurve curve(h, nullptr, kind, nullptr, nullptr);
    CheckWalks(curve, in, kind);
}

template <class E>
void FillElement(E& e, Reader& in, std::uint8_t head)
{
    // Each bit decides whether the point of that index is set, so 5 sets points 0 and 2 where the
    // element has them. Partly filled elements are what completion has to work on.
    const std::uint8_t points = in.Byte();
    for (int i = 0; i < E::PointCount; ++i)
        if (points & (1u << i))
        {
            // x is read in a statement of its own because the order in which function arguments
            // are evaluated is not fixed. Two reads in one call could swap x and y between builds.
            const double x = in.Value(5.0);
            e.SetPoint(i, x, in.Value(5.0), zvl::WString(L"P"));
        }
    const std::uint8_t values = in.Byte();
    for (int i = 0; i < E::ValueCount; ++i)
        if (values & (1u << i))
            e.SetValue(i, in.Value());
    if (head & 0x10)
        e.SetChained();
}

// The points of a line, arc or spiral element: mask of the set ones and their names.
struct PointState
{
    // Type 3 stands for an element whose points are not compared: a null one, or a type other than
    // line, arc or spiral. CheckCompletion skips it.
    std::uint32_t type = 3;
    std::uint64_t mask = 0;
    std::vector<zvl::WString> names;
    int endIndex = 1;
};

template <class E>
PointState PointsOf(const E& e)
{
    PointState s;
    s.type = e.GetElementType();
    s.mask = e.GetSetPointsMask();
    for (int i = 0; i < E::PointCount; ++i)
        s.names.push_back(e.GetPointName(i));
    // An arc has its end at index 2, a line or spiral at index 1. CheckCompletion turns this index
    // into the bit it tests in the masks.
    s.endIndex = s.type == 1 ? 2 : 1;
    return s;
}

PointState StateOf(const QVHorizontalElement* e)
{
    // The type number has to be tested first, as each static_cast is valid only for the matching
    // class. A null element is treated as type 3 and yields the default state.
    switch (e ? e->GetElementType() : 3u)
    {
    case 0: return PointsOf(*static_cast<const QVAlignmentLine*>(e));
    case 1: return PointsOf(*static_cast<const QVAlignmentArc*>(e));
    case 2: return PointsOf(*static_cast<const QVAlignmentSpiral*>(e));
    default: return {};
    }
}

// The tolerance grows with the values: about 1e-6 near zero, but about 1 when both are near
// 500000. A NaN on either side compares as not near.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-6 * (1.0 + std::fabs(a) + std::fabs(b)); }

// Completion keeps the names of points that were set, names the points it adds with an empty name, and
// adds points where the part's curve has them from the element's start: a start at the curve's (a
// line holding only its end: that end less the curve's offset), an end at the start plus the curve's
// offset.
void CheckCompletion(const QVHorizontalAlignment& part, const std::vector<PointState>& before,
                     const zm::HorizontalAlignment* curve)
{
    for (std::int32_t i = 0; i < part.GetElementCount() && i < static_cast<std::int32_t>(before.size()); ++i)
    {
        const QVHorizontalElement* e = part.GetElement(i);
        const PointState after = StateOf(e);
        const PointState& was = before[static_cast<std::size_t>(i)];
        if (after.type == 3 || after.type != was.type)
            continue;
        // No point is taken away.
        Check((after.mask & was.mask) == was.mask);
        for (std::size_t k = 0; k < after.names.size(); ++k)
        {
            if (was.mask & (std::uint64_t{1} << k))
                Check(after.names[k] == was.names[k]);
            else if (after.mask & (std::uint64_t{1} << k))
                Check(after.names[k].IsEmpty());
        }
        // Elements of the curve and of the part are matched by index. Without a curve, or without
        // pieces in the element, only the masks and names above are checked.
        const zm::HorizontalElement* built = curve ? curve->GetElement(i) : nullptr;
        if (!built || built->GetPieces().empty())
            continue;
        double x = 0.0, y = 0.0, az = 0.0;
        built->GetResolvedEnd(x, y, az);
        // The offset runs from the element's first piece to its resolved end: from (10, 0) to (30,
        // 5) it is (20, 5).
        const double dx = x - built->GetPieces().front().x, dy = y - built->GetPieces().front().y;
        const std::uint64_t end = std::uint64_t{1} << after.endIndex;
        // A point set with coordinates that are no position is no start to go from.
        auto usable = [](const QVCoord2D& p) { return p.IsValid() && AllFinite({p.x, p.y}); };
        // The expected start is chosen in order: the element's own usable start, then for a line
        // its end less the offset, else the curve's start. A line with only its end at (100, 50)
        // and offset (20, 5) is expected to start at (80, 45).
        double sx = built->GetPieces().front().x, sy = built->GetPieces().front().y;
        if ((was.mask & 1u) && usable(e->GetStartPoint()))
        {
            sx = e->GetStartPoint().x;
            sy = e->GetStartPoint().y;
        }
        else if (after.type == 0 && (was.mask & end) && usable(e->GetEndPoint()))
        {
            sx = e->GetEndPoint().x - dx;
            sy = e->GetEndPoint().y - dy;
        }
        // Only points that completion added are compared by position; for those set before, the
        // checks above cover presence and name.
        if (!(was.mask & 1u) && (after.mask & 1u))
            Check(Near(e->GetStartPoint().x, sx) && Near(e->GetStartPoint().y, sy));
        if (!(was.mask & end) && (after.mask & end))
            Check(Near(e->GetEndPoint().x, sx + dx) && Near(e->GetEndPoint().y, sy + dy));
    }
}

// Elements of an alignment part as an importer gives them, completed, built and walked.
void PartChain(Reader& in)
{
    QVAlignmentPartsDictionary parts;
    auto* part = new QVHorizontalAlignment();
    part->SetStartStation(in.Value(1e4));
    const int count = in.Byte() % 10;
    for (int i = 0; i < count && in.More(); ++i)
    {
        // The low two bits pick the element, 0x10 chains it in FillElement, and 0x20 is its
        // direction, rotation or constructor flag. So 0x31 is a chained arc with its rotation flag
        // on.
        const std::uint8_t head = in.Byte();
        switch (head % 4)
        {
        case 0:
        {
            auto* line = new QVAlignmentLine();
            FillElement(*line, in, head);
            line->SetHasDirection(head & 0x20);
            part->AddElement(line);
            break;
        }
        case 1:
        {
            auto* arc = new QVAlignmentArc();
            FillElement(*arc, in, head);
            arc->SetRotation(head & 0x20);
            part->AddElement(arc);
            break;
        }
        case 2:
        {
            auto* spiral = new QVAlignmentSpiral();
            FillElement(*spiral, in, head);
            spiral->SetRotation(head & 0x20);
            spiral->SetTransitionType(head & 0x40 ? 6u : 3u);
            part->AddElement(spiral);
            break;
        }
        default:
        {
            auto* pi = new QVAlignmentPI(head & 0x20);
            const double x = in.Value(5.0);
            pi->SetPoint(QVCoord2D(x, in.Value(5.0)));
            for (int v = 0; v < 3; ++v)
                pi->SetValue(v, in.Value());
            part->AddElement(pi);
            break;
        }
        }
    }
    auto* vertical = new QVVerticalAlignment();
    // Stations add up, but a step may be negative (byte 90 gives -20), so they need not rise. A
    // NaN step makes every later station NaN as well.
    double station = 0.0;
    for (int i = 0, n = in.Byte() % 4; i < n; ++i)
    {
        auto* e = new QVVerticalElement(in.Byte() % 3);
        station += in.Value(2.0);
        e->SetStationAndElevation(station, in.Value());
        e->SetValue(2, in.Value());
        vertical->AddElement(e);
    }
    parts.AddPart(part);
    parts.AddPart(vertical);
    std::vector<PointState> before;
    // The states are taken before completion because it changes the elements of this same part,
    // and CheckCompletion needs both sides.
    for (std::int32_t i = 0; i < part->GetElementCount(); ++i)
        before.push_back(StateOf(part->GetElement(i)));
    // Built from the part as it was filled, this curve is the reference for completion. It may be
    // null, in which case CheckCompletion leaves out the positions and no rebuilt curve is
    // compared.
    const std::unique_ptr<zm::HorizontalAlignment> partCurve(BuildHorizontalAlignment(part));
    const bool completed = parts.CompleteHorizontalElements();
    CheckCompletion(*part, before, partCurve.get());
    // The values completion stored build the curve it completed from.
    if (completed && partCurve)
    {
        const std::unique_ptr<zm::HorizontalAlignment> rebuilt(BuildHorizontalAlignment(part));
        Check(rebuilt && qvtest::SameCurve(*partCurve, *rebuilt));
    }
    // These run after the comparisons, so what was checked above is the effect of
    // CompleteHorizontalElements alone.
    parts.ComputePointOfIntersectionElements();
    parts.CompleteElementPoints();

    QVCoord2D p;
    for (int k = 0; k < 4; ++k)
    {
        const double s = part->GetStartStation() + in.Value(10.0);
        Check(!part->GetPointAtStation(p, s) || AllFinite({p.x, p.y}));
        double z = 0.0;
        Check(!vertical->GetElevationAtStation(z, s) || std::isfinite(z));
    }
    // This is built anew from the part as the calls above left it. The caller owns the result and
    // deletes it after the queries.
    if (zm::HorizontalAlignment* built = BuildHorizontalAlignment(part))
    {
        CheckQueries(*built, in);
        delete built;
    }
    const std::uint32_t kind = in.Byte() & 1;
    std::unique_ptr<QVAlignmentCurve> curve(MakeAlignmentCurve(part, kind, nullptr));
    if (curve)
        CheckWalks(*curve, in, kind);
    QVAlignment alignment;
    alignment.AddPart(part);
    alignment.AddPart(vertical);
    // The same two parts are walked again through a whole alignment, where the vertical elements
    // can take part. When the curve has any, only the distance walk keeps a bound.
    std::unique_ptr<QVAlignmentCurve> both(MakeAlignmentCurve(&alignment, 0, nullptr));
    if (both)
        CheckWalks(*both, in, 0);
}

// A polyline with bulges: arcs from chords and bulges.
void BulgedLine(Reader& in)
{
    QVLine line;
    // Zero to five vertices are made, so a line that is empty or has a single vertex is tried too.
    // MakeAlignmentCurve may return null, and nothing is walked then.
    for (int i = 0, n = in.Byte() % 6; i < n; ++i)
    {
        QVCoordRecord r(2, 5);
        const double x = in.Value(10.0);
        r.SetXYZ(x, in.Value(10.0), in.Value());
        line.AddVertex(r);
        line.SetVertexBulge(line.GetVertexCount() - 1, in.Value(0.02));
    }
    std::unique_ptr<QVAlignmentCurve> curve(MakeAlignmentCurve(&line, 0, nullptr));
    if (curve)
        CheckWalks(*curve, in, 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // libFuzzer calls this once before the first input, so the silent log sink stays in place for
    // the whole run.
    qvfuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in{data, size};
    // An empty input reads as 0 and goes to LibraryChain with zero bytes throughout. A broken
    // promise shows as an abort in Check, never through the return value.
    switch (in.Byte() % 3)
    {
    case 0: LibraryChain(in); break;
    case 1: PartChain(in); break;
    default: BulgedLine(in); break;
    }
    return 0;
}
