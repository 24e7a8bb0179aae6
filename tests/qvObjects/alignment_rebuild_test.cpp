// A part completed from its curve builds that same curve again from the values completion stored,
// also with lengths and radii that are zero, tiny, subnormal or not numbers; an element completion
// refuses keeps every value it had.

#include "qvObjects/QVAlignment.h"

#include "qvObjects/QVObjects.h"
#include "qvUtils/QVGeometryUtils.h"
#include "support/AlignmentLines.h"
#include "support/CurveCheck.h"
#include "support/LogCapture.h"
#include "support/SurveyPlaces.h"
#include "zvlmath/Alignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace zvl::qv;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSubnormal = 4.9e-324;

// Every value, point, name and flag of an element, to tell whether anything changed.
std::string Snapshot(const QVHorizontalElement& e)
{
    std::string out = std::to_string(e.GetElementType());
    auto number = [&](double v) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, " %a", v);
        out += buffer;
    };
    auto points = [&](const auto& element, int values) {
        using E = std::decay_t<decltype(element)>;
        out += " mask " + std::to_string(element.GetSetPointsMask()) + (element.IsChained() ? " chained" : "");
        for (int i = 0; i < E::PointCount; ++i)
        {
            number(element.GetPoint(i).x);
            number(element.GetPoint(i).y);
            out += " " + element.GetPointName(i).ToUtf8();
        }
        for (int i = 0; i < values; ++i)
            number(element.GetValue(i));
    };
    switch (e.GetElementType())
    {
    case 0:
    {
        const auto& line = static_cast<const QVAlignmentLine&>(e);
        points(line, 4);
        out += line.HasDirection() ? " direction" : "";
        break;
    }
    case 1:
    {
        const auto& arc = static_cast<const QVAlignmentArc&>(e);
        points(arc, 7);
        for (int i = 0; i < 7; ++i)
            out += arc.IsValueSet(i) ? " set" : " unset";
        out += arc.GetRotation() ? " right" : " left";
        break;
    }
    case 2:
    {
        const auto& spiral = static_cast<const QVAlignmentSpiral&>(e);
        points(spiral, 8);
        out += spiral.GetRotation() ? " right" : " left";
        out += " type " + std::to_string(spiral.GetTransitionType());
        break;
    }
    default: break;
    }
    return out;
}

std::vector<std::string> Snapshots(const QVHorizontalAlignment& part)
{
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < part.GetElementCount(); ++i)
        out.push_back(Snapshot(*part.GetElement(i)));
    return out;
}

struct Place
{
    double x, y;
};

// The survey places, each as it is and moved by digits below the metre.
std::vector<Place> AtSurveyPlaces()
{
    std::vector<Place> out;
    for (const qvtest::SurveyPlace& p : qvtest::kSurveyPlaces)
    {
        out.push_back({p.x, p.y});
        out.push_back({p.x + 12345.678, p.y + 23456.789});
    }
    return out;
}

QVAlignmentSpiral* ChainedSpiral(double length, double r1, double r2, bool right)
{
    auto* spiral = new QVAlignmentSpiral();
    spiral->SetChained();
    spiral->SetTransitionType(3);
    spiral->SetValue(0, length);
    spiral->SetValue(1, r1);
    spiral->SetValue(6, r2);
    spiral->SetRotation(right);
    return spiral;
}

struct Outcome
{
    std::unique_ptr<QVAlignmentPartsDictionary> parts;
    bool completed = false;
    std::unique_ptr<zvl::math::HorizontalAlignment> before, after;
    std::vector<std::string> was, is;
    // Points completion added that are not where the curve puts them.
    std::string misplaced;
};

std::uint64_t MaskOf(const QVHorizontalElement& e)
{
    switch (e.GetElementType())
    {
    case 0: return static_cast<const QVAlignmentLine&>(e).GetSetPointsMask();
    case 1: return static_cast<const QVAlignmentArc&>(e).GetSetPointsMask();
    case 2: return static_cast<const QVAlignmentSpiral&>(e).GetSetPointsMask();
    default: return 0;
    }
}

template <class E>
const QVCoord2D& PointOf(const QVHorizontalElement& e, int k)
{
    return static_cast<const E&>(e).GetPoint(k);
}

const QVCoord2D& PointOf(const QVHorizontalElement& e, int k)
{
    switch (e.GetElementType())
    {
    case 0: return PointOf<QVAlignmentLine>(e, k);
    case 1: return PointOf<QVAlignmentArc>(e, k);
    default: return PointOf<QVAlignmentSpiral>(e, k);
    }
}

// Each point completion added lies where the curve built before completion puts it, from the
// element's start: an added start at the curve's start (a line holding only its end: that end less
// the curve's offset), an added end at the element's start plus the curve's offset, an added centre
// at the start plus the centre's offset.
std::string MisplacedPoints(const QVHorizontalAlignment& part, const std::vector<std::uint64_t>& masks,
                            const zvl::math::HorizontalAlignment* curve)
{
    std::string out;
    for (std::int32_t i = 0; i < part.GetElementCount(); ++i)
    {
        const QVHorizontalElement& e = *part.GetElement(i);
        const std::uint64_t was = masks[static_cast<std::size_t>(i)];
        const std::uint64_t added = MaskOf(e) & ~was;
        const zvl::math::HorizontalElement* placed = curve ? curve->GetElement(i) : nullptr;
        if (!added)
            continue;
        if (!placed || placed->GetPieces().empty())
        {
            out += "element " + std::to_string(i) + ": points added where the curve has none\n";
            continue;
        }
        double ex = 0.0, ey = 0.0, az = 0.0, cx = 0.0, cy = 0.0;
        placed->GetResolvedEnd(ex, ey, az);
        const zvl::math::CurvePiece& first = placed->GetPieces().front();
        const int endIndex = e.GetElementType() == 1 ? 2 : 1;
        const bool centre = e.GetElementType() == 1 &&
                            static_cast<const zvl::math::ArcElement*>(placed)->GetCentre(cx, cy);
        auto held = [&](int k) { return (was & (std::uint64_t{1} << k)) != 0; };
        // The element's start: its own, else the curve's (a line holding its end: set back from it).
        double sx = first.x, sy = first.y;
        if (held(0))
        {
            sx = PointOf(e, 0).x;
            sy = PointOf(e, 0).y;
        }
        else if (e.GetElementType() == 0 && held(1))
        {
            sx = PointOf(e, 1).x - (ex - first.x);
            sy = PointOf(e, 1).y - (ey - first.y);
        }
        for (int k = 0; k < 3; ++k)
        {
            if (!(added & (std::uint64_t{1} << k)))
                continue;
            double x = sx, y = sy;
            if (k == endIndex)
            {
                x = sx + (ex - first.x);
                y = sy + (ey - first.y);
            }
            else if (k == 1 && centre)
            {
                x = sx + (cx - first.x);
                y = sy + (cy - first.y);
            }
            else if (k != 0)
            {
                out += "element " + std::to_string(i) + ": point " + std::to_string(k) + " added\n";
                continue;
            }
            const QVCoord2D& p = PointOf(e, k);
            const double tol = qvtest::CurveTolerance(x, y, placed->GetResolvedLength());
            if (!(std::fabs(p.x - x) <= tol && std::fabs(p.y - y) <= tol))
                out += "element " + std::to_string(i) + ": point " + std::to_string(k) + " off the curve by " +
                       std::to_string(std::hypot(p.x - x, p.y - y)) + "\n";
        }
    }
    return out;
}

// Builds the part's curve, completes the part alone in a dictionary, and builds the curve again.
Outcome CompleteAndRebuild(QVHorizontalAlignment* part)
{
    Outcome o;
    o.was = Snapshots(*part);
    std::vector<std::uint64_t> masks;
    for (std::int32_t i = 0; i < part->GetElementCount(); ++i)
        masks.push_back(MaskOf(*part->GetElement(i)));
    o.before.reset(BuildHorizontalAlignment(part));
    o.parts = std::make_unique<QVAlignmentPartsDictionary>();
    o.parts->AddPart(part);
    qvtest::LogCapture quiet;
    o.completed = o.parts->CompleteHorizontalElements();
    o.after.reset(BuildHorizontalAlignment(part));
    o.is = Snapshots(*part);
    o.misplaced = MisplacedPoints(*part, masks, o.before.get());
    return o;
}

} // namespace

// A line north-east, a chained spiral that runs no length, and a chained line: the spiral stores
// its end direction with its start one, so the curve built from the completed values stays on the
// tangent (before, the stale end direction 0 read as a turn of 315 degrees, a spiral of 3,848 m).
TEST(CompletedChainRebuild, SpiralsThatRunNoLength)
{
    struct Case
    {
        const char* label;
        double length, endRadius;
    };
    const Case cases[] = {
        {"length 0, end radius 350", 0.0, 350.0},
        {"length 0, end radius 1", 0.0, 1.0},
        {"length 1e-12", 1e-12, 350.0},
        {"length 1e-13", 1e-13, 350.0},
        {"subnormal length", kSubnormal, 350.0},
    };
    for (const Case& c : cases)
    {
        for (const bool right : {true, false})
        {
            const std::string label = std::string(c.label) + (right ? " right" : " left");
            auto* part = new QVHorizontalAlignment();
            part->AddElement(qvtest::LineFrom(312345.6, 7123456.7, 45.0, 100.0, zvl::WString(L"POB")));
            auto* spiral = ChainedSpiral(c.length, 0.0, c.endRadius, right);
            part->AddElement(spiral);
            part->AddElement(qvtest::ChainedLine(50.0));
            Outcome o = CompleteAndRebuild(part);
            ASSERT_TRUE(o.completed) << label;
            ASSERT_NE(o.before, nullptr) << label;
            ASSERT_NE(o.after, nullptr) << label;
            std::string why;
            EXPECT_TRUE(qvtest::SameCurve(*o.before, *o.after, &why)) << label << ": " << why;
            EXPECT_EQ(spiral->GetValue(2), spiral->GetValue(3)) << label;
            EXPECT_NEAR(spiral->GetValue(3), 45.0, 1e-12) << label;
            double x = 0.0, y = 0.0;
            ASSERT_TRUE(o.after->GetCoordinatesAtStation(150.0, x, y)) << label;
            EXPECT_NEAR(x, 312451.666017, 1e-6) << label;
            EXPECT_NEAR(y, 7123562.766017, 1e-6) << label;
            double azimuth = 0.0;
            ASSERT_TRUE(o.after->GetDirectionAtStation(149.0, azimuth)) << label;
            EXPECT_NEAR(std::remainder(azimuth - 45.0, 360.0), 0.0, 1e-9) << label;
        }
    }
}

// A spiral whose length is not a number, or is infinite, is refused by the conversion: completion
// answers false and stores nothing of it, and no curve is built from it.
TEST(CompletedChainRebuild, LengthsThatAreNoNumbersAreRefused)
{
    for (const double length : {kNaN, -kNaN, kInf, -kInf})
    {
        auto* part = new QVHorizontalAlignment();
        part->AddElement(qvtest::LineFrom(312345.6, 7123456.7, 45.0, 100.0, zvl::WString(L"POB")));
        part->AddElement(ChainedSpiral(length, 0.0, 350.0, true));
        part->AddElement(qvtest::ChainedLine(50.0));
        Outcome o = CompleteAndRebuild(part);
        EXPECT_FALSE(o.completed) << length;
        EXPECT_EQ(o.before, nullptr) << length;
        EXPECT_EQ(o.after, nullptr) << length;
        EXPECT_EQ(o.is[1], o.was[1]) << length;
    }
    // A length derived from the spiral parameter that overflows is refused the same way.
    auto* part = new QVHorizontalAlignment();
    part->AddElement(qvtest::LineFrom(512345.6, 4123456.7, 10.0, 100.0, zvl::WString(L"POB")));
    auto* spiral = ChainedSpiral(0.0, 0.0, 1e-300, true);
    spiral->SetValue(7, 1e200);
    part->AddElement(spiral);
    Outcome o = CompleteAndRebuild(part);
    EXPECT_FALSE(o.completed);
    EXPECT_EQ(o.is[1], o.was[1]);
}

// A point of intersection whose next element gives no lead point has no forward tangent: its curve
// runs to the point along the back tangent. Completion stores that end, within rounding of the
// point, as the next element's start; the point must not read a forward tangent from that rounding
// (before, the rebuilt curve bent by the noise: 739.6 m against 784.7 m for the point below).
TEST(CompletedChainRebuild, PointOfIntersectionWithoutAForwardTangent)
{
    for (const Place& c : AtSurveyPlaces())
    {
        auto* part = new QVHorizontalAlignment();
        part->AddElement(qvtest::LineFrom(c.x, c.y, 0.0, 100.0, zvl::WString(L"POB")));
        static_cast<QVAlignmentLine*>(part->GetElement(0))->SetEndPoint(c.x, c.y + 100.0, zvl::WString());
        auto* pi = new QVAlignmentPI();
        pi->SetPoint(QVCoord2D(c.x - 500.0, c.y - 445.0));
        pi->SetValue(0, 50.0);
        pi->SetValue(1, 37.0);
        pi->SetValue(2, 37.0);
        part->AddElement(pi);
        auto* line = new QVAlignmentLine();
        line->SetValue(1, 0.0);
        part->AddElement(line);
        part->AddElement(qvtest::ChainedLine(80.0));
        Outcome o = CompleteAndRebuild(part);
        ASSERT_NE(o.before, nullptr);
        ASSERT_NE(o.after, nullptr);
        std::string why;
        EXPECT_TRUE(qvtest::SameCurve(*o.before, *o.after, &why)) << c.x << ", " << c.y << ": " << why;
    }
}

// A line that runs no length, with its own start and direction: completion stores no second point
// equal to its start, which read again would give it the direction 0 (before, the chain after it
// turned by the line's direction).
TEST(CompletedChainRebuild, LineOfNoLengthKeepsItsDirection)
{
    for (const bool startGiven : {true, false})
    {
        auto* part = new QVHorizontalAlignment();
        part->AddElement(qvtest::LineFrom(712345.25, 5123456.5, 30.0, 50.0, zvl::WString(L"POB")));
        auto* line = new QVAlignmentLine();
        if (startGiven)
            line->SetStartPoint(712345.25 + 25.0, 5123456.5 + 25.0 * std::sqrt(3.0), zvl::WString(L"A"));
        line->SetValue(0, 20.0);
        part->AddElement(line);
        part->AddElement(ChainedSpiral(80.0, 0.0, 300.0, true));
        part->AddElement(qvtest::ChainedLine(120.0));
        Outcome o = CompleteAndRebuild(part);
        ASSERT_TRUE(o.completed);
        ASSERT_NE(o.after, nullptr);
        std::string why;
        EXPECT_TRUE(qvtest::SameCurve(*o.before, *o.after, &why)) << startGiven << ": " << why;
        EXPECT_FALSE(line->IsPointSet(0) && line->IsPointSet(1)) << startGiven;
        EXPECT_EQ(line->GetValue(0), 20.0);
    }
}

// An arc with no length, whose start is its end and whose centre is given, is the full circle about
// that centre, whatever radius value it holds. Completion stores the length it runs, and with it the radius the
// circle has: read again from length and radius, it is the same circle (before, a 345.6 m length with
// the data's radius of 84 m in place of the centre's 55 m).
TEST(CompletedChainRebuild, FullCircleFromItsCentreKeepsItsRadius)
{
    for (const auto& [x, y] : {std::pair{695.0, 695.0}, std::pair{512345.75, 6543210.5}})
    {
        auto* part = new QVHorizontalAlignment();
        auto* arc = new QVAlignmentArc();
        arc->SetStartPoint(x, y, zvl::WString(L"S"));
        arc->SetPoint(1, x - 44.0, y - 33.0, zvl::WString(L"C"));
        arc->SetEndPoint(x, y, zvl::WString(L"S"));
        arc->SetValue(1, 84.0);
        arc->SetValue(3, -84.0);
        part->AddElement(arc);
        part->AddElement(qvtest::ChainedLine(120.0));
        Outcome o = CompleteAndRebuild(part);
        ASSERT_TRUE(o.completed);
        ASSERT_NE(o.before, nullptr);
        ASSERT_NE(o.after, nullptr);
        std::string why;
        EXPECT_TRUE(qvtest::SameCurve(*o.before, *o.after, &why)) << x << ": " << why;
        EXPECT_NEAR(arc->GetValue(1), 55.0, 1e-9);
        EXPECT_NEAR(arc->GetValue(0), 2.0 * std::numbers::pi * 55.0, 1e-9);
    }
}

// A point of intersection that turns towards the next element's own start, at survey coordinates: the
// points completion adds to the elements after it lie on the built curve, and the curve is rebuilt.
TEST(CompletedChainRebuild, PointOfIntersectionTurningTowardsTheNextStart)
{
    for (const auto& [x, y] : AtSurveyPlaces())
    {
        auto* part = new QVHorizontalAlignment();
        part->AddElement(qvtest::LineFrom(x, y, 0.0, 100.0, zvl::WString(L"POB")));
        auto* pi = new QVAlignmentPI();
        pi->SetPoint(QVCoord2D(x, y + 600.0));
        pi->SetValue(0, 300.0);
        pi->SetValue(1, 40.0);
        pi->SetValue(2, 40.0);
        part->AddElement(pi);
        auto* line = qvtest::ChainedLine(150.0);
        line->SetStartPoint(x + 400.0, y + 1000.0, zvl::WString(L"T"));
        part->AddElement(line);
        auto* arc = new QVAlignmentArc();
        arc->SetChained();
        arc->SetValue(0, 80.0);
        arc->SetValue(1, 250.0);
        part->AddElement(arc);
        part->AddElement(qvtest::ChainedLine(60.0));
        Outcome o = CompleteAndRebuild(part);
        ASSERT_TRUE(o.completed);
        ASSERT_NE(o.after, nullptr);
        std::string why;
        EXPECT_TRUE(qvtest::SameCurve(*o.before, *o.after, &why)) << x << ": " << why;
        EXPECT_EQ(o.misplaced, "") << x;
        EXPECT_TRUE(arc->IsPointSet(0) && arc->IsPointSet(2)) << x;
    }
}

// A chained arc given by its start, centre and end after a point of intersection: built from its
// points it holds its start, which the point of intersection turns towards; read from a length and
// radius it would hold none, and the point of intersection would turn otherwise. Completion leaves
// its length and directions, logs it, and the curve is rebuilt (found by the fuzz target).
TEST(CompletedChainRebuild, ArcFromItsPointsAfterAPointOfIntersection)
{
    for (const auto& [x, y] : AtSurveyPlaces())
    {
        auto* part = new QVHorizontalAlignment();
        part->AddElement(qvtest::LineFrom(x, y, 0.0, 100.0, zvl::WString(L"POB")));
        auto* pi = new QVAlignmentPI();
        pi->SetPoint(QVCoord2D(x, y + 600.0));
        pi->SetValue(0, 300.0);
        part->AddElement(pi);
        auto* arc = new QVAlignmentArc();
        arc->SetChained();
        arc->SetStartPoint(x + 400.0, y + 1000.0, zvl::WString(L"PC"));
        arc->SetPoint(1, x + 400.0 - 250.0, y + 1000.0 + 250.0, zvl::WString());
        arc->SetEndPoint(x + 400.0 - 250.0 + 250.0 * std::sqrt(2.0), y + 1000.0 + 250.0, zvl::WString());
        part->AddElement(arc);
        part->AddElement(qvtest::ChainedLine(60.0));
        std::unique_ptr<zvl::math::HorizontalAlignment> before(BuildHorizontalAlignment(part));
        QVAlignmentPartsDictionary parts;
        parts.AddPart(part);
        qvtest::LogCapture log;
        ASSERT_TRUE(parts.CompleteHorizontalElements()) << x;
        std::unique_ptr<zvl::math::HorizontalAlignment> after(BuildHorizontalAlignment(part));
        ASSERT_TRUE(before && after) << x;
        std::string why;
        EXPECT_TRUE(qvtest::SameCurve(*before, *after, &why)) << x << ", " << y << ": " << why;
        EXPECT_FALSE(arc->IsValueSet(0)) << x;
        ASSERT_EQ(log.Count("qvObjects/QVAlignmentPartsDictionary", 406), 1u) << x;
        EXPECT_TRUE(log.HasMessage(L"element 2: direction, length left unfilled, a point of intersection before it"))
            << log.Records().front().message.ToUtf8();
    }
}

// Random chains at survey coordinates whose lengths and radii are often degenerate, with points of
// intersection among them: completion either answers true and the curve built from the completed values is the curve it completed from, or it
// answers false; an element the conversion refuses is never changed.
TEST(CompletedChainRebuild, RandomDegenerateChains)
{
    std::mt19937 rng(3303);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto logUniform = [&](double lo, double hi) { return std::exp(uniform(std::log(lo), std::log(hi))); };
    auto length = [&] {
        const double odd[] = {0.0, 1e-12, 1e-13, kSubnormal, 1e-300, kNaN, kInf, -25.0};
        return pick(3) == 0 ? odd[pick(8)] : logUniform(0.001, 1000.0);
    };
    // A spiral's tiny radius keeps its turn within 10,000 rad, beyond which the library does not keep
    // its point accuracy.
    auto radius = [&](bool arc) {
        const double arcOdd[] = {0.0, kSubnormal, 1e-300, kNaN, kInf, 1e-6};
        const double spiralOdd[] = {0.0, kSubnormal, kNaN, kInf, 0.05};
        if (pick(4) != 0)
            return logUniform(1.0, 5000.0);
        return arc ? arcOdd[pick(6)] : spiralOdd[pick(5)];
    };
    int completed = 0, refused = 0;
    for (int trial = 0; trial < 3000; ++trial)
    {
        auto* part = new QVHorizontalAlignment();
        const double east = uniform(300000.0, 700000.0), north = uniform(100000.0, 9999000.0);
        part->AddElement(qvtest::LineFrom(east, north, uniform(0.0, 360.0), pick(5) == 0 ? 0.0 : logUniform(0.001, 1000.0),
                                          zvl::WString(L"POB")));
        std::string label = "trial " + std::to_string(trial);
        for (int i = 0, n = 1 + pick(5); i < n; ++i)
        {
            const int type = pick(4);
            if (type == 0)
            {
                // Some with a start point of their own, which a point of intersection before them
                // turns towards.
                auto* line = qvtest::ChainedLine(length());
                if (pick(3) == 0)
                    line->SetStartPoint(east + uniform(-1000.0, 1000.0), north + uniform(-1000.0, 1000.0), zvl::WString());
                part->AddElement(line);
                continue;
            }
            if (type == 3)
            {
                auto* pi = new QVAlignmentPI();
                pi->SetPoint(QVCoord2D(east + uniform(-1000.0, 1000.0), north + uniform(-1000.0, 1000.0)));
                pi->SetValue(0, logUniform(10.0, 1000.0));
                pi->SetValue(1, pick(2) == 0 ? 0.0 : logUniform(1.0, 100.0));
                pi->SetValue(2, pick(2) == 0 ? 0.0 : logUniform(1.0, 100.0));
                part->AddElement(pi);
                continue;
            }
            if (type == 1)
            {
                auto* arc = new QVAlignmentArc();
                arc->SetChained();
                arc->SetValue(0, length());
                arc->SetValue(1, radius(true));
                arc->SetRotation(pick(2) == 0);
                part->AddElement(arc);
                continue;
            }
            const int ends = pick(3);
            const double r1 = ends == 1 ? 0.0 : radius(false), r2 = ends == 0 ? 0.0 : radius(false);
            auto* spiral = ChainedSpiral(length(), r1, r2, pick(2) == 0);
            spiral->SetTransitionType(pick(4) == 0 ? 6u : 3u);
            // Directions of their own: a spiral too short to run its length turns by their difference.
            if (pick(4) == 0)
                spiral->SetValue(7, logUniform(10.0, 500.0));
            if (pick(2) == 0)
            {
                spiral->SetValue(3, uniform(0.0, 360.0));
                spiral->SetValue(2, pick(2) == 0 ? spiral->GetValue(3) : uniform(0.0, 360.0));
            }
            part->AddElement(spiral);
        }
        Outcome o = CompleteAndRebuild(part);
        label += "\n";
        for (const std::string& s : o.was)
            label += "  " + s + "\n";
        if (o.completed)
        {
            ++completed;
            ASSERT_NE(o.before, nullptr) << label;
            ASSERT_NE(o.after, nullptr) << label;
            std::string why;
            EXPECT_TRUE(qvtest::SameCurve(*o.before, *o.after, &why)) << label << why;
            EXPECT_EQ(o.misplaced, "") << label;
        }
        else
            ++refused;
        if (!o.before)
        {
            EXPECT_EQ(o.after, nullptr) << label;
        }
        for (std::size_t i = 0; i < o.was.size(); ++i)
        {
            std::int32_t status = 0;
            std::unique_ptr<zvl::math::HorizontalElement> alone(
                ConvertHorizontalElement(part->GetElement(static_cast<std::int32_t>(i)), i > 0, status));
            if (!alone || status != QVConversionOk)
            {
                EXPECT_EQ(o.is[i], o.was[i]) << label << "element " << i;
            }
        }
    }
    // Both outcomes are exercised.
    EXPECT_GT(completed, 500);
    EXPECT_GT(refused, 500);
}
