// Completion of horizontal chains: the values stored in each element agree with the curve the part
// builds, checked against a long-double reference of lines, arcs and spirals, or stay unset.

#include "qvObjects/QVAlignment.h"

#include "qvObjects/QVObjects.h"
#include "qvUtils/QVGeometryUtils.h"
#include "support/LogCapture.h"
#include "zvlmath/Alignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

const char* const kUtils = "qvUtils/QVGeometryUtils";
constexpr int kArcNoData = 802;
constexpr int kArcNoDirection = 804;
constexpr double kPointTol = 1e-6;    // m, at coordinates near 5e6
constexpr double kAngleTol = 1e-9;    // degrees
// A direction read back from two stored points: their rounding near 5e6 over a chord of 40 m.
constexpr double kChordAngleTol = 1e-8;
constexpr long double kPiL = std::numbers::pi_v<long double>;

// ---- reference geometry (long double, independent of the library) ----

// Azimuth in radians, clockwise from +y; a positive curvature turns clockwise.
struct Pose
{
    long double x = 0, y = 0, az = 0;
};

enum How
{
    Chained,     // continues from the previous end; no point, no direction of its own
    Given,       // its own start point and start direction
    ChainedEnd,  // chained, with its end point given and named
};

struct Piece
{
    int type;          // 0 line, 1 arc, 2 clothoid, 3 cubic parabola
    double length;
    double r1;         // arc radius; spiral start radius (0 straight)
    double r2;         // spiral end radius (0 straight)
    bool right;
    How how;
};

struct Expected
{
    Pose start, end;
    long double cx = 0, cy = 0;
};

long double Curvature(double radius, bool right) { return radius == 0.0 ? 0.0L : (right ? 1.0L : -1.0L) / radius; }

Expected Advance(const Pose& p, const Piece& piece)
{
    Expected e;
    e.start = p;
    e.end = p;
    const long double L = piece.length;
    switch (piece.type)
    {
    case 0:
        e.end.x += L * std::sin(p.az);
        e.end.y += L * std::cos(p.az);
        break;
    case 1:
    {
        const long double k = Curvature(piece.r1, piece.right);
        e.end.az = p.az + k * L;
        e.end.x += (std::cos(p.az) - std::cos(e.end.az)) / k;
        e.end.y += (std::sin(e.end.az) - std::sin(p.az)) / k;
        e.cx = p.x + std::cos(p.az) / k;
        e.cy = p.y - std::sin(p.az) / k;
        break;
    }
    case 2:
    {
        // Composite Simpson over the heading of a linear curvature law.
        const long double k0 = Curvature(piece.r1, piece.right), k1 = Curvature(piece.r2, piece.right);
        auto heading = [&](long double s) { return p.az + k0 * s + (k1 - k0) * s * s / (2 * L); };
        const int n = 4000;
        const long double h = L / n;
        long double sx = 0, sy = 0;
        for (int i = 0; i <= n; ++i)
        {
            const long double w = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
            sx += w * std::sin(heading(i * h));
            sy += w * std::cos(heading(i * h));
        }
        e.end.x += sx * h / 3;
        e.end.y += sy * h / 3;
        e.end.az = heading(L);
        break;
    }
    default:
    {
        // Stationed along the start tangent: (s, k0 s^2/2 + dk s^3/6), offset to the right.
        const long double k0 = Curvature(piece.r1, piece.right), k1 = Curvature(piece.r2, piece.right);
        const long double dk = (k1 - k0) / L;
        const long double u = L, v = k0 * L * L / 2 + dk * L * L * L / 6;
        e.end.x += u * std::sin(p.az) + v * std::cos(p.az);
        e.end.y += u * std::cos(p.az) - v * std::sin(p.az);
        e.end.az = p.az + std::atan(k0 * L + dk * L * L / 2);
        break;
    }
    }
    return e;
}

double Degrees(long double rad) { return static_cast<double>(rad * 180 / kPiL); }

// Difference of two directions in degrees, reduced into [-180, 180).
double AngleGap(double a, double b) { return std::remainder(a - b, 360.0); }

// ---- elements ----

zvl::WString EndName(std::size_t i) { return zvl::WString((L"E" + std::to_wstring(i)).c_str()); }

QVHorizontalElement* MakeElement(const Piece& piece, const Expected& e, std::size_t index)
{
    const double x0 = static_cast<double>(e.start.x), y0 = static_cast<double>(e.start.y);
    const double dir = Degrees(e.start.az);
    auto place = [&](auto& element) {
        if (piece.how == Given)
            element.SetStartPoint(x0, y0, zvl::WString(L"S"));
        else
            element.SetChained();
        if (piece.how == ChainedEnd)
            element.SetEndPoint(static_cast<double>(e.end.x), static_cast<double>(e.end.y), EndName(index));
    };
    switch (piece.type)
    {
    case 0:
    {
        auto* line = new QVAlignmentLine();
        place(*line);
        line->SetValue(1, piece.length);
        if (piece.how == Given)
            line->SetValue(0, dir);
        return line;
    }
    case 1:
    {
        auto* arc = new QVAlignmentArc();
        place(*arc);
        arc->SetValue(0, piece.length);
        arc->SetValue(1, piece.r1);
        arc->SetRotation(piece.right);
        if (piece.how == Given)
            arc->SetValue(3, dir);
        return arc;
    }
    default:
    {
        auto* spiral = new QVAlignmentSpiral();
        place(*spiral);
        spiral->SetTransitionType(piece.type == 3 ? 6u : 3u);
        spiral->SetValue(0, piece.length);
        spiral->SetValue(1, piece.r1);
        spiral->SetValue(6, piece.r2);
        spiral->SetRotation(piece.right);
        if (piece.how == Given)
            spiral->SetValue(3, dir);
        return spiral;
    }
    }
}

struct Chain
{
    std::string label;
    std::vector<Piece> pieces;
};

// Straight, then the pieces; every piece keeps the rotation given in the row, flipped when mirrored.
std::vector<Chain> Chains()
{
    const double R = 350.0;
    return {
        {"line arc line", {{1, 180.0, R, 0, true, Chained}, {0, 50.0, 0, 0, true, Chained}}},
        {"line spiral arc spiral line",
         {{2, 60.0, 0, R, true, Chained},
          {1, 120.0, R, 0, true, Chained},
          {2, 60.0, R, 0, true, Chained},
          {0, 80.0, 0, 0, true, Chained}}},
        {"reverse curves", {{1, 90.0, R, 0, true, Chained}, {1, 140.0, 2 * R, 0, false, Chained}}},
        {"compound spiral between arcs",
         {{1, 70.0, R, 0, true, Chained}, {2, 45.0, R, 2 * R, true, Chained}, {1, 70.0, 2 * R, 0, true, Chained}}},
        {"cubic parabola", {{3, 40.0, 0, R, true, Chained}, {3, 40.0, R, 0, true, Chained}}},
        {"given starts between chained",
         {{2, 60.0, 0, R, true, Given}, {1, 120.0, R, 0, true, Chained}, {2, 60.0, R, 0, true, Given},
          {0, 80.0, 0, 0, true, Chained}}},
        {"chained ends given",
         {{2, 60.0, 0, R, true, ChainedEnd}, {1, 120.0, R, 0, true, ChainedEnd}, {2, 60.0, R, 0, true, Chained},
          {0, 80.0, 0, 0, true, ChainedEnd}}},
        {"tight arc past a half turn", {{1, 40.0 * 3.5, 40.0, 0, true, Chained}, {0, 30.0, 0, 0, true, Chained}}},
    };
}

struct Built
{
    std::unique_ptr<QVHorizontalAlignment> part;
    std::vector<Expected> expected;  // per element, the first being the leading line
};

Built BuildChain(const Chain& chain, bool mirror, std::mt19937& rng)
{
    std::uniform_real_distribution<double> east(480000.0, 520000.0), north(1000000.0, 9000000.0),
        dir(0.0, 360.0);
    Built b;
    b.part = std::make_unique<QVHorizontalAlignment>();
    Pose pose{east(rng), north(rng), dir(rng) * kPiL / 180};
    const Piece lead{0, 100.0, 0, 0, true, Given};
    std::vector<Piece> pieces{lead};
    for (Piece p : chain.pieces)
    {
        p.right = p.right != mirror;
        pieces.push_back(p);
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        const Expected e = Advance(pose, pieces[i]);
        b.part->AddElement(MakeElement(pieces[i], e, i));
        b.expected.push_back(e);
        pose = e.end;
    }
    return b;
}

template <class E>
void ExpectPoint(const E& element, int index, long double x, long double y, const std::string& where,
                 bool mayBeUnset = false)
{
    if (mayBeUnset && !element.IsPointSet(index))
        return;
    ASSERT_TRUE(element.IsPointSet(index)) << where << " point " << index;
    EXPECT_NEAR(element.GetPoint(index).x, static_cast<double>(x), kPointTol) << where << " point " << index;
    EXPECT_NEAR(element.GetPoint(index).y, static_cast<double>(y), kPointTol) << where << " point " << index;
}

void ExpectDirection(double stored, long double reference, const std::string& where)
{
    EXPECT_NEAR(AngleGap(stored, Degrees(reference)), 0.0, kAngleTol) << where;
}

// The stored values of each element against the reference; points flagged in unsetFrom may be unset.
void ExpectMatchesReference(const QVHorizontalAlignment& part, const std::vector<Expected>& expected,
                            const std::string& label, std::size_t unsetFrom = SIZE_MAX)
{
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        const Expected& e = expected[i];
        const bool u = i >= unsetFrom;
        const std::string where = label + " element " + std::to_string(i);
        const QVHorizontalElement* element = part.GetElement(static_cast<std::int32_t>(i));
        switch (element->GetElementType())
        {
        case 0:
        {
            const auto& line = static_cast<const QVAlignmentLine&>(*element);
            EXPECT_TRUE(line.HasDirection()) << where;
            ExpectDirection(line.GetValue(0), e.start.az, where + " direction");
            ExpectPoint(line, 0, e.start.x, e.start.y, where, u);
            ExpectPoint(line, 1, e.end.x, e.end.y, where, u);
            break;
        }
        case 1:
        {
            const auto& arc = static_cast<const QVAlignmentArc&>(*element);
            ASSERT_TRUE(arc.IsValueSet(3) && arc.IsValueSet(2) && arc.IsValueSet(6)) << where;
            ExpectDirection(arc.GetValue(3), e.start.az, where + " start direction");
            ExpectDirection(arc.GetValue(2), e.end.az, where + " end direction");
            EXPECT_NEAR(arc.GetValue(6), Degrees(e.end.az - e.start.az), kAngleTol) << where << " turn";
            ExpectPoint(arc, 0, e.start.x, e.start.y, where, u);
            ExpectPoint(arc, 2, e.end.x, e.end.y, where, u);
            ExpectPoint(arc, 1, e.cx, e.cy, where + " centre", u);
            break;
        }
        default:
        {
            const auto& spiral = static_cast<const QVAlignmentSpiral&>(*element);
            ExpectDirection(spiral.GetValue(3), e.start.az, where + " start direction");
            ExpectPoint(spiral, 0, e.start.x, e.start.y, where, u);
            ExpectPoint(spiral, 1, e.end.x, e.end.y, where, u);
            break;
        }
        }
    }
}

bool ChainedAt(const QVHorizontalAlignment& part, std::size_t i)
{
    const QVHorizontalElement* e = part.GetElement(static_cast<std::int32_t>(i));
    switch (e->GetElementType())
    {
    case 0: return static_cast<const QVAlignmentLine*>(e)->IsChained();
    case 1: return static_cast<const QVAlignmentArc*>(e)->IsChained();
    default: return static_cast<const QVAlignmentSpiral*>(e)->IsChained();
    }
}

// Each completed element read on its own (its stored start, direction and shape, not chained) lands
// where the part's curve puts it.
void ExpectElementsStandAlone(const QVHorizontalAlignment& part, const std::string& label)
{
    std::unique_ptr<zvl::math::HorizontalAlignment> curve(BuildHorizontalAlignment(&part));
    ASSERT_NE(curve, nullptr) << label;
    for (std::int32_t i = 0; i < part.GetElementCount(); ++i)
    {
        const std::string where = label + " element " + std::to_string(i);
        const zvl::math::HorizontalElement* placed = curve->GetElement(i);
        ASSERT_NE(placed, nullptr) << where;
        double x = 0.0, y = 0.0, az = 0.0;
        placed->GetResolvedEnd(x, y, az);
        std::int32_t status = 0;
        std::unique_ptr<zvl::math::HorizontalElement> alone(ConvertHorizontalElement(part.GetElement(i), false, status));
        ASSERT_NE(alone, nullptr) << where;
        double dx = 0.0, dy = 0.0;
        ASSERT_TRUE(alone->HasStartPoint() && alone->GetEndOffset(dx, dy)) << where;
        EXPECT_NEAR(alone->GetStartX() + dx, x, kPointTol) << where;
        EXPECT_NEAR(alone->GetStartY() + dy, y, kPointTol) << where;
        zvl::math::Angle end;
        ASSERT_TRUE(alone->GetEndDirection(end)) << where;
        EXPECT_NEAR(AngleGap(end.GetValue(), az), 0.0, kChordAngleTol) << where;
    }
}

// Every element of the part's curve ends where the reference does. An element holding both its points
// takes its direction from their chord, which the rounding of coordinates near 5e6 turns by up to
// 4e-9 m over the chord's length; that turn carries along the rest of the chain.
void ExpectCurveOnReference(const QVHorizontalAlignment& part, const std::vector<Expected>& expected,
                            const std::string& label)
{
    std::unique_ptr<zvl::math::HorizontalAlignment> curve(BuildHorizontalAlignment(&part));
    ASSERT_NE(curve, nullptr) << label;
    double turn = 0.0, pointTol = kPointTol;
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        const Expected& e = expected[i];
        const long double length = std::hypot(e.end.x - e.start.x, e.end.y - e.start.y);
        if (i == 0 || !ChainedAt(part, i))
            turn += 4e-9 / static_cast<double>(length);
        pointTol += turn * static_cast<double>(length);
        const zvl::math::HorizontalElement* placed = curve->GetElement(static_cast<int>(i));
        ASSERT_NE(placed, nullptr) << label << " element " << i;
        double x = 0.0, y = 0.0, az = 0.0;
        placed->GetResolvedEnd(x, y, az);
        EXPECT_NEAR(x, static_cast<double>(e.end.x), pointTol) << label << " element " << i;
        EXPECT_NEAR(y, static_cast<double>(e.end.y), pointTol) << label << " element " << i;
        EXPECT_NEAR(AngleGap(az, Degrees(e.end.az)), 0.0, kAngleTol + Degrees(turn)) << label << " element " << i;
    }
}

} // namespace

// The chain of the report: a line east, a chained quarter arc to the right without a direction of
// its own, and a chained line; once without and once with the arc's end point given.
TEST(ChainCompletion, QuarterArcBetweenLines)
{
    for (const bool arcEndGiven : {false, true})
    {
        SCOPED_TRACE(arcEndGiven ? "arc end given" : "arc end not given");
        QVAlignmentPartsDictionary parts;
        auto* h = new QVHorizontalAlignment();
        auto* first = new QVAlignmentLine();
        first->SetStartPoint(0.0, 0.0, zvl::WString(L"P0"));
        first->SetValue(0, 90.0);
        first->SetValue(1, 100.0);
        auto* arc = new QVAlignmentArc();
        arc->SetChained();
        arc->SetValue(0, 100.0 * std::numbers::pi / 2.0);
        arc->SetValue(1, 100.0);
        arc->SetRotation(true);
        if (arcEndGiven)
            arc->SetEndPoint(200.0, -100.0, zvl::WString(L"CS1"));
        auto* last = new QVAlignmentLine();
        last->SetChained();
        last->SetValue(1, 50.0);
        h->AddElement(first);
        h->AddElement(arc);
        h->AddElement(last);
        parts.AddPart(h);

        LogCapture log;
        EXPECT_TRUE(parts.CompleteHorizontalElements());
        EXPECT_FALSE(log.Has(kUtils, kArcNoData));
        EXPECT_FALSE(log.Has(kUtils, kArcNoDirection));

        EXPECT_NEAR(arc->GetValue(3), 90.0, 1e-12);
        EXPECT_NEAR(arc->GetValue(2), 180.0, 1e-12);
        EXPECT_NEAR(arc->GetValue(6), 90.0, 1e-12);
        EXPECT_NEAR(arc->GetPoint(0).x, 100.0, 1e-12);
        EXPECT_NEAR(arc->GetPoint(0).y, 0.0, 1e-12);
        EXPECT_NEAR(arc->GetPoint(1).x, 100.0, 1e-12);
        EXPECT_NEAR(arc->GetPoint(1).y, -100.0, 1e-12);
        EXPECT_NEAR(arc->GetPoint(2).x, 200.0, 1e-12);
        EXPECT_NEAR(arc->GetPoint(2).y, -100.0, 1e-12);
        EXPECT_EQ(arc->GetEndPointName(), zvl::WString(arcEndGiven ? L"CS1" : L""));

        EXPECT_TRUE(last->HasDirection());
        EXPECT_NEAR(last->GetValue(0), 180.0, 1e-12);
        EXPECT_NEAR(last->GetPoint(0).x, 200.0, 1e-12);
        EXPECT_NEAR(last->GetPoint(0).y, -100.0, 1e-12);
        EXPECT_NEAR(last->GetPoint(1).x, 200.0, 1e-12);
        EXPECT_NEAR(last->GetPoint(1).y, -150.0, 1e-12);
        EXPECT_EQ(first->GetStartPointName(), zvl::WString(L"P0"));
    }
}

// Line, arc and spiral chains at survey coordinates, turning either way, chained, with given starts
// and with given ends: every stored value agrees with the reference and with the part's curve, and
// the completed part still builds the reference curve.
TEST(ChainCompletion, ChainsAgreeWithTheirCurveAtEveryJoint)
{
    std::mt19937 rng(28);
    for (const Chain& chain : Chains())
    {
        for (const bool mirror : {false, true})
        {
            for (int trial = 0; trial < 4; ++trial)
            {
                const std::string label = chain.label + (mirror ? " (left)" : " (right)") + " #" +
                                          std::to_string(trial);
                Built b = BuildChain(chain, mirror, rng);
                QVHorizontalAlignment* part = b.part.get();
                QVAlignmentPartsDictionary parts;
                parts.AddPart(b.part.release());

                LogCapture log;
                ASSERT_TRUE(parts.CompleteHorizontalElements()) << label;
                EXPECT_EQ(log.Count(), 0u) << label;
                ExpectMatchesReference(*part, b.expected, label);
                ExpectElementsStandAlone(*part, label);
                ExpectCurveOnReference(*part, b.expected, label);
                for (std::size_t i = 0; i < b.expected.size(); ++i)
                {
                    const QVHorizontalElement* e = part->GetElement(static_cast<std::int32_t>(i));
                    const bool endGiven = i > 0 && chain.pieces[i - 1].how == ChainedEnd;
                    const zvl::WString end =
                        e->GetElementType() == 0 ? static_cast<const QVAlignmentLine*>(e)->GetEndPointName()
                        : e->GetElementType() == 1 ? static_cast<const QVAlignmentArc*>(e)->GetEndPointName()
                                                   : static_cast<const QVAlignmentSpiral*>(e)->GetEndPointName();
                    EXPECT_EQ(end, endGiven ? EndName(i) : zvl::WString()) << label << " element " << i;
                }
            }
        }
    }
}

// Random chains of the same kinds, with radii from 50 m to 5 km and lengths from 1 mm to 1 km.
TEST(ChainCompletion, RandomChainsAgreeWithTheirCurve)
{
    std::mt19937 rng(2028);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto logUniform = [&](double lo, double hi) {
        return std::exp(std::uniform_real_distribution<double>(std::log(lo), std::log(hi))(rng));
    };
    for (int trial = 0; trial < 200; ++trial)
    {
        Chain chain{"random #" + std::to_string(trial), {}};
        for (int i = 0, n = 1 + pick(6); i < n; ++i)
        {
            const int type = pick(4);
            const double r = logUniform(50.0, 5000.0), other = logUniform(50.0, 5000.0);
            double length = logUniform(0.001, 1000.0);
            double r1 = r, r2 = 0.0;
            if (type >= 2)
            {
                const int ends = pick(3);
                r1 = ends == 1 ? 0.0 : r;
                r2 = ends == 0 ? 0.0 : (ends == 1 ? r : other);
                if (type == 3)
                    length = std::min(length, 0.3 * std::min(r, other));
            }
            chain.pieces.push_back({type, length, r1, r2, pick(2) == 0, static_cast<How>(pick(3))});
        }
        for (const Piece& q : chain.pieces)
            chain.label += " [" + std::to_string(q.type) + " " + std::to_string(q.length) + " " + std::to_string(q.r1) +
                           " " + std::to_string(q.r2) + (q.right ? " R " : " L ") + std::to_string(q.how) + "]";
        Built b = BuildChain(chain, false, rng);
        QVHorizontalAlignment* part = b.part.get();
        QVAlignmentPartsDictionary parts;
        parts.AddPart(b.part.release());
        ASSERT_TRUE(parts.CompleteHorizontalElements()) << chain.label;
        // A chained line holding only its end point may run no length in the conversion; the points
        // after it may then stay unset.
        std::size_t unsetFrom = SIZE_MAX;
        for (std::size_t i = 0; i < chain.pieces.size() && unsetFrom == SIZE_MAX; ++i)
            if (chain.pieces[i].type == 0 && chain.pieces[i].how == ChainedEnd)
                unsetFrom = i + 2;
        ExpectMatchesReference(*part, b.expected, chain.label, unsetFrom);
        ExpectCurveOnReference(*part, b.expected, chain.label);
    }
}

// Values that rest on what the data do not give stay unset, and the pass still succeeds: a chain
// without a known start keeps its points unset, a line whose direction was never given passes no
// direction on, and a chain broken by an element that cannot be converted is left alone after it.
TEST(ChainCompletion, UnderivableValuesStayUnset)
{
    // No data object and no start point: directions follow, points do not.
    {
        QVAlignmentPartsDictionary parts;
        auto* h = new QVHorizontalAlignment();
        auto* first = new QVAlignmentLine();
        first->SetValue(0, 30.0);
        first->SetValue(1, 100.0);
        auto* arc = new QVAlignmentArc();
        arc->SetChained();
        arc->SetValue(0, 50.0);
        arc->SetValue(1, 200.0);
        arc->SetRotation(false);
        h->AddElement(first);
        h->AddElement(arc);
        parts.AddPart(h);
        LogCapture log;
        EXPECT_TRUE(parts.CompleteHorizontalElements());
        EXPECT_EQ(log.Count(), 0u);
        EXPECT_FALSE(first->IsPointSet(0));
        EXPECT_FALSE(first->IsPointSet(1));
        EXPECT_NEAR(arc->GetValue(3), 30.0, 1e-12);
        EXPECT_NEAR(arc->GetValue(2), 30.0 - 50.0 / 200.0 * 180.0 / std::numbers::pi, 1e-12);
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(arc->IsPointSet(i)) << i;
    }
    // The same chain from a data object: the points follow.
    {
        QVAlignmentPartsDictionary parts;
        auto* h = new QVHorizontalAlignment();
        QVPoint start;
        start.GetCoordinates().x = 500100.0;
        start.GetCoordinates().y = 4200000.0;
        h->SetDataObject(&start);
        auto* first = new QVAlignmentLine();
        first->SetValue(0, 0.0);
        first->SetValue(1, 100.0);
        auto* second = new QVAlignmentLine();
        second->SetChained();
        second->SetValue(1, 10.0);
        h->AddElement(first);
        h->AddElement(second);
        parts.AddPart(h);
        EXPECT_TRUE(parts.CompleteHorizontalElements());
        ASSERT_TRUE(second->IsPointSet(1));
        EXPECT_DOUBLE_EQ(second->GetPoint(1).x, 500100.0);
        EXPECT_DOUBLE_EQ(second->GetPoint(1).y, 4200110.0);
        h->SetDataObject(nullptr);
    }
    // A line without a direction (and one point) passes none on.
    {
        QVAlignmentPartsDictionary parts;
        auto* h = new QVHorizontalAlignment();
        auto* first = new QVAlignmentLine();
        first->SetStartPoint(500000.0, 6000000.0, zvl::WString(L"P"));
        first->SetValue(1, 100.0);
        first->SetHasDirection(false);
        auto* arc = new QVAlignmentArc();
        arc->SetChained();
        arc->SetValue(0, 50.0);
        arc->SetValue(1, 200.0);
        auto* last = new QVAlignmentLine();
        last->SetChained();
        last->SetValue(1, 20.0);
        h->AddElement(first);
        h->AddElement(arc);
        h->AddElement(last);
        parts.AddPart(h);
        LogCapture log;
        EXPECT_TRUE(parts.CompleteHorizontalElements());
        EXPECT_FALSE(log.Has(kUtils, kArcNoData));
        EXPECT_FALSE(log.Has(kUtils, kArcNoDirection));
        EXPECT_FALSE(first->HasDirection());
        EXPECT_FALSE(first->IsPointSet(1));
        EXPECT_FALSE(arc->IsValueSet(3));
        EXPECT_FALSE(arc->IsValueSet(2));
        EXPECT_NEAR(arc->GetValue(6), 50.0 / 200.0 * 180.0 / std::numbers::pi, 1e-12);
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(arc->IsPointSet(i)) << i;
        EXPECT_FALSE(last->HasDirection());
        EXPECT_FALSE(last->IsPointSet(0));
        EXPECT_FALSE(last->IsPointSet(1));
        EXPECT_EQ(last->GetValue(1), 20.0);
    }
    // A chained line holding only its end point: its given length and end stay, and what follows
    // is either left unset or placed after the line's whole length.
    {
        QVAlignmentPartsDictionary parts;
        auto* h = new QVHorizontalAlignment();
        auto* first = new QVAlignmentLine();
        first->SetStartPoint(500000.0, 6000000.0, zvl::WString());
        first->SetValue(0, 90.0);
        first->SetValue(1, 100.0);
        auto* line = new QVAlignmentLine();
        line->SetChained();
        line->SetValue(1, 50.0);
        line->SetEndPoint(500150.0, 6000000.0, zvl::WString(L"PC"));
        auto* arc = new QVAlignmentArc();
        arc->SetChained();
        arc->SetValue(0, 30.0);
        arc->SetValue(1, 300.0);
        h->AddElement(first);
        h->AddElement(line);
        h->AddElement(arc);
        parts.AddPart(h);
        EXPECT_TRUE(parts.CompleteHorizontalElements());
        EXPECT_EQ(line->GetValue(1), 50.0);
        EXPECT_NEAR(line->GetValue(0), 90.0, 1e-12);
        EXPECT_EQ(line->GetPoint(0), QVCoord2D(500100.0, 6000000.0));
        EXPECT_EQ(line->GetPoint(1), QVCoord2D(500150.0, 6000000.0));
        EXPECT_EQ(line->GetEndPointName(), zvl::WString(L"PC"));
        EXPECT_NEAR(arc->GetValue(3), 90.0, 1e-12);
        if (arc->IsPointSet(0))
        {
            EXPECT_NEAR(arc->GetPoint(0).x, 500150.0, 1e-9);
            EXPECT_NEAR(arc->GetPoint(0).y, 6000000.0, 1e-9);
        }
    }
    // An element that cannot be converted fails the pass; what follows it stays unset.
    {
        QVAlignmentPartsDictionary parts;
        auto* h = new QVHorizontalAlignment();
        auto* first = new QVAlignmentLine();
        first->SetStartPoint(500000.0, 6000000.0, zvl::WString());
        first->SetValue(0, 45.0);
        first->SetValue(1, 100.0);
        auto* spiral = new QVAlignmentSpiral();
        spiral->SetChained();
        spiral->SetTransitionType(2);
        spiral->SetValue(0, 40.0);
        spiral->SetValue(6, 300.0);
        auto* last = new QVAlignmentLine();
        last->SetChained();
        last->SetValue(1, 20.0);
        h->AddElement(first);
        h->AddElement(spiral);
        h->AddElement(last);
        parts.AddPart(h);
        EXPECT_FALSE(parts.CompleteHorizontalElements());
        EXPECT_TRUE(first->IsPointSet(1));
        EXPECT_FALSE(spiral->IsPointSet(0));
        EXPECT_FALSE(last->HasDirection());
        EXPECT_FALSE(last->IsPointSet(0));
        EXPECT_FALSE(last->IsPointSet(1));
    }
}

// A chained arc after a point of intersection continues from where the curves there end: with no
// forward tangent, at the point itself along the back tangent.
TEST(ChainCompletion, ContinuesAfterAPointOfIntersection)
{
    QVAlignmentPartsDictionary parts;
    auto* h = new QVHorizontalAlignment();
    auto* first = new QVAlignmentLine();
    first->SetStartPoint(500000.0, 6000000.0, zvl::WString(L"P0"));
    first->SetEndPoint(500000.0, 6000100.0, zvl::WString(L"P1"));
    auto* pi = new QVAlignmentPI();
    pi->SetPoint(QVCoord2D(500300.0, 6000500.0));
    pi->SetValue(0, 200.0);
    auto* arc = new QVAlignmentArc();
    arc->SetChained();
    arc->SetValue(0, 80.0);
    arc->SetValue(1, 250.0);
    arc->SetRotation(false);
    h->AddElement(first);
    h->AddElement(pi);
    h->AddElement(arc);
    parts.AddPart(h);
    std::unique_ptr<zvl::math::HorizontalAlignment> curve(BuildHorizontalAlignment(h));
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(curve->GetElement(2), nullptr);
    double x = 0.0, y = 0.0, az = 0.0;
    curve->GetElement(2)->GetResolvedEnd(x, y, az);

    ASSERT_TRUE(parts.CompleteHorizontalElements());
    EXPECT_NEAR(arc->GetPoint(0).x, 500300.0, 1e-9);
    EXPECT_NEAR(arc->GetPoint(0).y, 6000500.0, 1e-9);
    const double back = std::atan2(300.0, 400.0) * 180.0 / std::numbers::pi;
    EXPECT_NEAR(arc->GetValue(3), back, 1e-9);
    EXPECT_NEAR(arc->GetValue(2), back - 80.0 / 250.0 * 180.0 / std::numbers::pi, 1e-9);
    EXPECT_NEAR(arc->GetPoint(2).x, x, 1e-9);
    EXPECT_NEAR(arc->GetPoint(2).y, y, 1e-9);
    EXPECT_EQ(first->GetEndPointName(), zvl::WString(L"P1"));
}

// An arc whose turn overflows has no finite end: the pass refuses it and stores nothing from it.
TEST(ChainCompletion, CurvesWithoutFiniteEndsAreRefused)
{
    QVAlignmentPartsDictionary parts;
    auto* h = new QVHorizontalAlignment();
    auto* first = new QVAlignmentLine();
    first->SetStartPoint(500000.0, 6000000.0, zvl::WString());
    first->SetValue(0, 90.0);
    first->SetValue(1, 100.0);
    auto* arc = new QVAlignmentArc();
    arc->SetChained();
    arc->SetValue(0, 1e10);
    arc->SetValue(1, 1e-300);
    h->AddElement(first);
    h->AddElement(arc);
    parts.AddPart(h);
    qvtest::LogCapture quiet;
    EXPECT_FALSE(parts.CompleteHorizontalElements());
    EXPECT_FALSE(arc->IsValueSet(2));
    EXPECT_FALSE(arc->IsValueSet(3));
    EXPECT_FALSE(arc->IsValueSet(6));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(arc->IsPointSet(i)) << i;
}

// Points the importer named keep their names; only the points the pass adds are unnamed.
TEST(ChainCompletion, NamedPointsKeepTheirNames)
{
    QVAlignmentPartsDictionary parts;
    auto* h = new QVHorizontalAlignment();
    auto* tangent = new QVAlignmentLine();
    tangent->SetStartPoint(500000.0, 7000000.0, zvl::WString(L"POB"));
    tangent->SetEndPoint(500000.0, 7000200.0, zvl::WString(L"TS1"));
    auto* entry = new QVAlignmentSpiral();
    entry->SetStartPoint(500000.0, 7000200.0, zvl::WString(L"TS1"));
    entry->SetValue(3, 0.0);
    entry->SetValue(0, 60.0);
    entry->SetValue(6, 400.0);
    auto* arc = new QVAlignmentArc();
    arc->SetChained();
    arc->SetValue(0, 100.0);
    arc->SetValue(1, 400.0);
    arc->SetPoint(1, QVUnsetValue, QVUnsetValue, zvl::WString(L"C1"));
    auto* exit = new QVAlignmentSpiral();
    exit->SetChained();
    exit->SetValue(0, 60.0);
    exit->SetValue(1, 400.0);
    exit->SetEndPoint(QVUnsetValue, QVUnsetValue, zvl::WString(L"ST1"));
    h->AddElement(tangent);
    h->AddElement(entry);
    h->AddElement(arc);
    h->AddElement(exit);
    parts.AddPart(h);
    ASSERT_TRUE(parts.CompleteHorizontalElements());

    EXPECT_EQ(tangent->GetStartPointName(), zvl::WString(L"POB"));
    EXPECT_EQ(tangent->GetEndPointName(), zvl::WString(L"TS1"));
    EXPECT_EQ(entry->GetStartPointName(), zvl::WString(L"TS1"));
    EXPECT_EQ(entry->GetEndPointName(), zvl::WString());
    EXPECT_TRUE(entry->IsPointSet(1));
    EXPECT_EQ(arc->GetStartPointName(), zvl::WString());
    EXPECT_TRUE(arc->IsPointSet(0) && arc->IsPointSet(2));
    EXPECT_EQ(arc->GetPointName(1), zvl::WString(L"C1"));
    EXPECT_TRUE(arc->GetPoint(1).IsValid());
    EXPECT_EQ(exit->GetStartPointName(), zvl::WString());
    EXPECT_EQ(exit->GetEndPointName(), zvl::WString(L"ST1"));
    ASSERT_TRUE(exit->GetEndPoint().IsValid());
    // The exit spiral ends on the curve, straight again and turned by the whole bend.
    std::unique_ptr<zvl::math::HorizontalAlignment> curve(BuildHorizontalAlignment(h));
    ASSERT_NE(curve, nullptr);
    double x = 0.0, y = 0.0, az = 0.0;
    ASSERT_NE(curve->GetElement(3), nullptr);
    curve->GetElement(3)->GetResolvedEnd(x, y, az);
    EXPECT_NEAR(exit->GetEndPoint().x, x, 1e-9);
    EXPECT_NEAR(exit->GetEndPoint().y, y, 1e-9);
    EXPECT_NEAR(az, (60.0 / 400.0 + 100.0 / 400.0) * 180.0 / std::numbers::pi, 1e-9);
}
