// Crossing breaklines at survey coordinates, checked on every property of a constrained Delaunay
// triangulation by the exact predicates (support/CdtCheck.h).

#include "zvlmath/Triangulator.h"

#include "support/CdtCheck.h"
#include "support/SurveyPlaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

using qvtest::CdtInput;
using qvtest::CdtLine;
using qvtest::CdtResult;
using qvtest::CheckCdt;
using zvl::math::Triangulator;

namespace {

using Place = qvtest::SurveyPlace;
constexpr const auto& kPlaces = qvtest::kSurveyPlaces;
// The square is ten spacings wide, so its side is 10, 0.1 or 0.01. The smaller it is, the fewer
// distinct doubles its coordinates can take at a far origin.
constexpr double kSpacings[] = {1.0, 0.01, 0.001};

// The numeric value of a kind goes into the seed in Build, so reordering the enumerators changes
// the generated inputs. A new kind also needs an entry in kKinds, a name in Name and a branch in
// Build.
enum class Kind
{
    Random,         // vertices anywhere in the square
    NearlyParallel, // pairs of lines a small angle apart
    ThroughPoints,  // lines through input points, ends at input points
    Concurrent,     // three or four lines through one point
    Grid,           // points and vertices on the nodes of a grid of the spacing
    Loops,          // an outer boundary and a hole crossed by breaklines, on grid nodes
};
constexpr Kind kKinds[] = {Kind::Random, Kind::NearlyParallel, Kind::ThroughPoints, Kind::Concurrent, Kind::Grid,
                           Kind::Loops};
const char* Name(Kind k)
{
    switch (k)
    {
    case Kind::Random: return "random";
    case Kind::NearlyParallel: return "nearly parallel";
    case Kind::ThroughPoints: return "through points";
    case Kind::Concurrent: return "concurrent";
    case Kind::Grid: return "grid";
    case Kind::Loops: return "loops";
    }
    return "";
}

// About 100 points at the given spacing (a square of 10 x 10 spacings) and 8 breaklines across it.
struct Case
{
    Place place;
    double spacing;
    Kind kind;
    unsigned seed;
};

// Feeds the same points and lines to the triangulator and to the returned CdtInput, which CheckCdt
// later holds the mesh against. The generator is local, so equal cases give equal input. Each draw
// moves it on, so adding or removing one changes everything generated after it.
CdtInput Build(Triangulator& t, const Case& c)
{
    std::mt19937_64 rng(c.seed * 7919u + static_cast<unsigned>(c.kind));
    // The standard fixes the output of mt19937_64 but not that of this distribution, so a seed
    // stands for the same case only with the same standard library.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double side = 10.0 * c.spacing;
    auto at = [&](double u, double v) { return std::array<double, 2>{c.place.x + side * u, c.place.y + side * v}; };
    // Picks one of 11 x 11 = 121 nodes. With 100 points drawn this way repeats are to be expected,
    // and they carry different heights.
    auto node = [&]() {
        const double i = static_cast<double>(rng() % 11), j = static_cast<double>(rng() % 11);
        return std::array<double, 2>{c.place.x + c.spacing * i, c.place.y + c.spacing * j};
    };
    CdtInput in;
    for (int k = 0; k < 100; ++k)
    {
        const auto p = c.kind == Kind::Grid || c.kind == Kind::Loops ? node() : at(unit(rng), unit(rng));
        // The height follows the index, 10 to 109, so points at the same position can still be
        // told apart.
        EXPECT_TRUE(in.AddPoint(t, p[0], p[1], 10.0 + k));
    }
    auto line = [&](std::initializer_list<std::array<double, 2>> v) {
        CdtLine l;
        for (const auto& p : v)
            l.xyz.insert(l.xyz.end(), {p[0], p[1], 100.0 * unit(rng)});
        EXPECT_TRUE(in.AddLine(t, l));
    };
    // A line through p in direction angle, reaching out by a and b on each side (in sides).
    auto through = [&](const std::array<double, 2>& p, double angle, double a, double b) {
        // (dx, dy) is one side long, so a and b are fractions of the side: a = 0.2 and b = 0.3
        // give a line half a side long with p inside it.
        const double dx = std::cos(angle) * side, dy = std::sin(angle) * side;
        line({{p[0] - a * dx, p[1] - a * dy}, {p[0] + b * dx, p[1] + b * dy}});
    };
    const double pi = std::acos(-1.0);
    switch (c.kind)
    {
    case Kind::Random:
        for (int l = 0; l < 8; ++l)
        {
            if (rng() % 2)
                line({at(unit(rng), unit(rng)), at(unit(rng), unit(rng))});
            else
                line({at(unit(rng), unit(rng)), at(unit(rng), unit(rng)), at(unit(rng), unit(rng))});
        }
        break;
    case Kind::NearlyParallel:
        for (int l = 0; l < 4; ++l)
        {
            // Kept to the middle 0.3 to 0.7 of the square, since the two lines of the pair should
            // meet here.
            const auto p = at(0.3 + 0.4 * unit(rng), 0.3 + 0.4 * unit(rng));
            const double angle = pi * unit(rng);
            // From 1e-2 down to 1e-10 radians, evenly spread over the exponents. With a side of
            // 0.01 the smallest angle parts the lines by 5e-13 at half a side, far less than the
            // gap between doubles at coordinates in the millions, so their ends are then separated
            // by rounding alone.
            const double delta = std::pow(10.0, -2.0 - 8.0 * unit(rng));
            through(p, angle, 0.2 + 0.3 * unit(rng), 0.2 + 0.3 * unit(rng));
            through(p, angle + delta, 0.2 + 0.3 * unit(rng), 0.2 + 0.3 * unit(rng));
        }
        break;
    case Kind::ThroughPoints:
        for (int l = 0; l < 8; ++l)
        {
            const auto& p = in.points[rng() % in.points.size()];
            // The ends are computed and rounded, so the line passes its point only to within
            // rounding and may miss it by a hair. The other branch uses the coordinates of the
            // points themselves and hits them exactly.
            if (l % 2)
                through({p[0], p[1]}, pi * unit(rng), 0.1 + 0.5 * unit(rng), 0.1 + 0.5 * unit(rng));
            else
            {
                // The three picks are independent, so a point can be drawn twice and give a
                // segment of zero length, which AddLine is still expected to take.
                const auto& q = in.points[rng() % in.points.size()];
                const auto& s = in.points[rng() % in.points.size()];
                line({{p[0], p[1]}, {q[0], q[1]}, {s[0], s[1]}});
            }
        }
        break;
    case Kind::Concurrent:
        for (int g = 0; g < 2; ++g)
        {
            // One group through an input point, one through a new point.
            std::array<double, 2> p = at(0.2 + 0.6 * unit(rng), 0.2 + 0.6 * unit(rng));
            if (g == 0)
            {
                const auto& q = in.points[rng() % in.points.size()];
                p = {q[0], q[1]};
            }
            // Each line turns by up to half a step from its even share of the half circle: with
            // three lines, l = 1 falls between 60 and 90 degrees. Neighbours thus stay at least 30
            // degrees apart, or 22.5 with four lines, and the difficulty lies in the common point
            // and not in small angles.
            const int lines = 3 + static_cast<int>(rng() % 2);
            for (int l = 0; l < lines; ++l)
                through(p, pi * (l + 0.5 * unit(rng)) / lines, 0.1 + 0.4 * unit(rng), 0.1 + 0.4 * unit(rng));
        }
        break;
    case Kind::Loops:
    {
        // On grid nodes, where crossings fall close to points and to each other.
        auto near = [&](int i, int j) {
            // Moves each corner by 0 or 1 spacing in x and y. The outer corners stay within 0 to 1
            // and 9 to 10, the hole's within 3 to 7, so the hole lies inside the boundary for
            // every seed.
            return std::array<double, 2>{c.place.x + c.spacing * (i + static_cast<int>(rng() % 2)),
                                         c.place.y + c.spacing * (j + static_cast<int>(rng() % 2))};
        };
        // The corners of a loop are listed once, without repeating the first at the end. Both run
        // counter-clockwise, the hole as well, and are told apart by the last field.
        CdtLine outer{{}, 1, false}, hole{{}, 2, true};
        for (const auto& p : {near(0, 0), near(9, 0), near(9, 9), near(0, 9)})
            outer.xyz.insert(outer.xyz.end(), {p[0], p[1], 50.0});
        for (const auto& p : {near(3, 3), near(6, 4), near(4, 6)})
            hole.xyz.insert(hole.xyz.end(), {p[0], p[1], 40.0});
        EXPECT_TRUE(in.AddLine(t, outer));
        EXPECT_TRUE(in.AddLine(t, hole));
        // The nodes run from 0 to 10 and the boundary may lie at 1 or 9, so a breakline can start
        // outside it, cross it and go on through the hole.
        for (int l = 0; l < 6; ++l)
            line({node(), node()});
        break;
    }
    // Points and line vertices share the nodes, so points often lie exactly on lines or on a
    // common circle, as the four corners of a grid cell do, where more than one triangulation is
    // Delaunay.
    case Kind::Grid:
        for (int l = 0; l < 8; ++l)
        {
            if (rng() % 2)
                line({node(), node()});
            else
                line({node(), node(), node()});
        }
        break;
    }
    return in;
}

std::string Label(const Case& c)
{
    // Holds every field of the case, so a listed fault can be rebuilt from its label alone.
    // std::to_string writes six decimals, enough for the smallest spacing of 0.001.
    return std::string(c.place.name) + ", spacing " + std::to_string(c.spacing) + ", " + Name(c.kind) + ", seed " +
           std::to_string(c.seed);
}

// Every origin, spacing and seed; the faults found are listed (at most ten).
void CheckKind(Kind kind)
{
    int faults = 0;
    std::string listed;
    for (const Place& place : kPlaces)
        for (double spacing : kSpacings)
            for (unsigned seed = 0; seed < 12; ++seed)
            {
                const Case c{place, spacing, kind, seed};
                Triangulator t;
                t.SetMeshChecks(true);
                const CdtInput in = Build(t, c);
                // Every generated case must be triangulated: an answer of false counts as a fault
                // here, whereas some of the fixtures below may be refused.
                const std::string fault = t.Triangulate(0) ? CheckCdt(t, in) : "answered false";
                // The counter moves only for a non-empty fault, and it goes on counting after the
                // list has stopped at ten, so the final check reports the full number.
                if (!fault.empty() && ++faults <= 10)
                    listed += Label(c) + ": " + fault + "\n";
            }
    EXPECT_EQ(faults, 0) << listed;
}

TEST(TriangulatorCrossings, Random) { CheckKind(Kind::Random); }
TEST(TriangulatorCrossings, OnGridNodes) { CheckKind(Kind::Grid); }
TEST(TriangulatorCrossings, NearlyParallel) { CheckKind(Kind::NearlyParallel); }
TEST(TriangulatorCrossings, ThroughInputPoints) { CheckKind(Kind::ThroughPoints); }
TEST(TriangulatorCrossings, ThreeOrFourThroughOnePoint) { CheckKind(Kind::Concurrent); }
TEST(TriangulatorCrossings, AcrossABoundaryAndAHole) { CheckKind(Kind::Loops); }

// Small cases reduced from failures of the randomized runs above at more seeds and of the fuzz
// target. Those with far coordinates may be refused (input not taken, or the work budget), never
// as an inconsistent mesh.
TEST(TriangulatorCrossings, Fixtures)
{
    // The input is written out in full, because the coordinates matter to the last digit.
    // mayRefuse stays false for rows that leave it out, so those must be triangulated.
    struct Fixture
    {
        const char* name;
        CdtInput in;
        bool mayRefuse = false;
    } fixtures[] = {
        {"crossed breakline keeps its last piece",
         {{{5.8718325744327036, 7.7121902271094953, 72}, {2.8389821167564264, 6.2749153068268493, 86}},
          {{{9.9380001804023372, 0.96210728534889933, 25.458840432989387, 5.1640769154573984, 6.8045601071121578,
             74.333141386206819},
            0, false},
           {{2.4644573280257012, 4.2538690225191065, 13.411483125179732, 7.0252958968009995, 8.3877864190176226,
             78.855684022275554},
            0, false},
           {{2.5912488742438633, 4.8490146937526122, 68.06355425659612, 7.8518596236025306, 9.3890050814866726,
             86.424310012684145},
            0, false}}}},
        {"breakline between points crossed by three",
         {{{6.7885906359910306, 6.9629403640856111, 100}, {5.2536394200750625, 7.4316946339158427, 109}},
          {{{6.6624774407518874, 2.2634903483581885, 59.272726382495769, 6.1381999193431582, 6.3520479842341038,
             2.0924311008804644},
            0, false},
           {{9.6727741657777973, 4.3716652434189065, 15.176148932026672, 2.2400413272180537, 8.6027566514046043,
             43.068176590176591},
            0, false},
           {{7.041947051907572, 5.6383145317822487, 68.169898487962456, -2.586254674926463, 11.58225603577606,
             68.451156217206261},
            0, false},
           {{1.0374870474630036, 7.7789368477070289, 87.544270015030406, 4.8431131531658584, 8.1298264929097304,
             37.290623563556721},
            0, false}}}},
        {"uncrossed breakline among grid points",
         {{{0.01, 0.06, 34}, {0.02, 0.04, 67}},
          {{{0.02, 0.05, 80.234747367615341, 0.04, 0.07, 0.77067747438890111}, 0, false},
           {{0.03, 0.01, 67.083459417965614, 0.01, 0.08, 79.349297399776759}, 0, false}}}},
        {"four nearly parallel breaklines at negative coordinates",
         {{},
          {{{-2999992.7073672186, -8999999.086662665, 74.290720704004428, -3000000.4882523525, -8999994.38616734,
             66.656103398729201},
            0, false},
           {{-2999992.7478499729, -8999997.7054126766, 4.5177571387372977, -2999997.9554014737, -8999990.5832458679,
             46.621824564182603},
            0, false},
           {{-2999995.1034531416, -8999997.4103960954, 42.260617454184434, -2999993.5683367867, -8999990.9975236114,
             6.3513562944293946},
            0, false},
           {{-2999995.3601235328, -8999998.482624134, 4.6560856206152819, -2999993.7577954354, -8999991.788977582,
             47.671303370190351},
            0, false}}}},
        {"breakline from a far point crossed near the origin",
         {{},
          {{{1.5156305786357819e+29, 0.043737024221453341, 243, 0, -3328, 243}, 0, false},
           {{-1021, -13312, 1, 28768, 256, 88}, 0, false}}},
         true},
        {"breakline from a far point turning back across itself",
         {{},
          {{{6.788867809262645e+27, 0.002011010404568918, 0, 478, 145, 80, 25088, -30974, 1, 0, 980, 203}, 0, false}}},
         true},
        {"breakline from a point at 1e18 to the origin, crossed near the origin",
         {{},
          {{{0, 0, 1, 4096, 28013, 109}, 0, false},
           {{1e18, 0, 0, 0, 0, 0}, 0, false},
           {{8192, -29949, 0, 0, 13, 235}, 0, false}}},
         true},
        {"breakline turning back by a few ulps",
         {{{-1, -1, 255}},
          {{{0.31372549019607843, 98.384313725490188, 255, 0.31372549019607732, 98.384313725491666, 255, 0, 0, 0},
            0,
            false}}}},
    };
    for (const Fixture& f : fixtures)
    {
        Triangulator t;
        t.SetMeshChecks(true);
        CdtInput in;
        bool taken = true;
        // The call stands before && taken, so the remaining points and lines are still offered
        // after one has been refused. Swapping the operands would stop at the first refusal.
        for (const auto& p : f.in.points)
            taken = in.AddPoint(t, p[0], p[1], p[2]) && taken;
        for (const CdtLine& l : f.in.lines)
            taken = in.AddLine(t, l) && taken;
        if (!taken)
        {
            // Input that was not taken in full cannot be checked against f.in, so the fixture ends
            // here, as a failure unless it may be refused.
            EXPECT_TRUE(f.mayRefuse) << f.name << ": input refused";
            continue;
        }
        if (!t.Triangulate(0))
        {
            // Even a permitted refusal must give a reason: None fails just as Inconsistent does.
            const auto why = t.GetLastFailure();
            EXPECT_TRUE(f.mayRefuse && why != zvl::math::TriangulateFailure::Inconsistent &&
                        why != zvl::math::TriangulateFailure::None)
                << f.name << ": refused, failure " << static_cast<int>(why);
            continue;
        }
        // A mesh that was produced gets the full check, also for fixtures that would have been
        // allowed to refuse.
        EXPECT_EQ(CheckCdt(t, in), "") << f.name;
    }
}

// Runs are the same, point for point and triangle for triangle.
TEST(TriangulatorCrossings, Deterministic)
{
    for (Kind kind : kKinds)
    {
        const Case c{kPlaces[1], 0.01, kind, 3};
        Triangulator a, b;
        const CdtInput in = Build(a, c);
        // Build seeds its own generator from the case, so b receives exactly what a received and
        // its returned input is not needed.
        Build(b, c);
        ASSERT_TRUE(a.Triangulate(0));
        ASSERT_TRUE(b.Triangulate(0));
        const CdtResult ra = CdtResult::From(a), rb = CdtResult::From(b);
        // The lists are compared in order, so the same mesh with its points or triangles numbered
        // differently would fail too.
        EXPECT_EQ(ra.points, rb.points) << Name(kind);
        EXPECT_EQ(ra.triangles, rb.triangles) << Name(kind);
        // Keeps the comparison meaningful: the mesh must hold more points than in.points, so two
        // runs that added nothing would not pass.
        EXPECT_GT(ra.points.size(), in.points.size()) << Name(kind);
    }
}

// The checker itself: a valid result passes, each kind of fault is named.
TEST(CdtCheck, FindsEachFault)
{
    // The square 0..2 with both diagonals as breaklines, split at their crossing (1, 1), point 4.
    CdtInput in;
    // Halfway along, the first diagonal rises from 0 to 4 and gives 2, the second from 0 to 2 and
    // gives 1. Point 4 has height 2, which is accepted, while the mutations to 5 and NaN below are
    // not.
    in.points = {{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}};
    in.lines = {{{0, 0, 0, 2, 2, 4}, 0, false}, {{2, 0, 0, 0, 2, 2}, 0, false}};
    CdtResult valid;
    valid.points = {{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}, {1, 1, 2}};
    valid.triangles = {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
    // Both diagonals are split at point 4, so the four halves are constrained and not the edges
    // 0-2 and 1-3.
    for (auto [a, b] : {std::pair{0u, 4u}, {2u, 4u}, {1u, 4u}, {3u, 4u}})
        valid.constrained.insert(qvtest::CdtEdgeKey(a, b));
    // An ASSERT, since every mutation below starts from this result and would prove nothing if it
    // already had a fault.
    ASSERT_EQ(CheckCdt(valid, in), "");

    // Each entry breaks one thing and names the text that the checker's answer must contain. The
    // input is passed along with the result because some faults arise only when the input changes
    // under an unchanged mesh. The lambdas capture nothing, which lets them convert to a plain
    // function pointer.
    struct Mutation
    {
        const char* fault;
        void (*spoil)(CdtResult&, CdtInput&);
    } mutations[] = {
        {"not counter-clockwise", [](CdtResult& r, CdtInput&) { std::swap(r.triangles[0][0], r.triangles[0][1]); }},
        {"directed edge in two triangles", [](CdtResult& r, CdtInput&) { r.triangles.push_back(r.triangles[2]); }},
        {"not on the convex hull", [](CdtResult& r, CdtInput&) { r.triangles.pop_back(); }},
        {"constrained edge on no constraint", [](CdtResult& r, CdtInput&) { r.points[4] = {1, 1.0000001, 2}; }},
        {"crossing height outside", [](CdtResult& r, CdtInput&) { r.points[4][2] = 5; }},
        {"crossing height outside", [](CdtResult& r, CdtInput&) { r.points[4][2] = NAN; }},
        {"segment not a chain", [](CdtResult& r, CdtInput&) { r.constrained.erase(qvtest::CdtEdgeKey(1, 4)); }},
        {"input point changed", [](CdtResult& r, CdtInput&) { r.points[2][2] = 0; }},
        {"added point at no crossing", [](CdtResult& r, CdtInput& in) { in.lines.pop_back(); r.constrained.clear(); }},
        {"constrained edge on no constraint",
         [](CdtResult& r, CdtInput&) { r.constrained.insert(qvtest::CdtEdgeKey(0, 1)); }},
        {"added point repeats", [](CdtResult& r, CdtInput&) { r.points.push_back({2, 2, 1}); }},
        {"triangles overlap", [](CdtResult& r, CdtInput&) {
             // A triangle over the centre with new corners and no shared edge.
             r.points.push_back({0.5, 0.2, 0});
             r.points.push_back({1.5, 0.2, 0});
             r.points.push_back({1, 1.8, 0});
             // The corners run counter-clockwise, so the orientation check cannot catch this
             // triangle. At height 1 it spans x from 0.75 to 1.25 and so covers the centre (1, 1).
             r.triangles.push_back({5, 6, 7});
         }},
        {"rim edge not constrained", [](CdtResult&, CdtInput& in) {
             // The loop runs 0-1-2. Its diagonal is already constrained through point 4, but edges
             // 0-1 and 1-2 are not, and that is the fault expected.
             in.lines.push_back({{0, 0, 0, 2, 0, 0, 2, 2, 0}, 1, false}); // the square's lower half
         }},
    };
    for (const Mutation& m : mutations)
    {
        // Fresh copies for each mutation, so that no fault carries over into the next one.
        CdtResult r = valid;
        CdtInput i = in;
        m.spoil(r, i);
        EXPECT_NE(CheckCdt(r, i).find(m.fault), std::string::npos) << m.fault << ": " << CheckCdt(r, i);
    }

    // A kite with the long diagonal: not Delaunay, unless that diagonal is a breakline.
    CdtInput kite;
    // The circle through the first three points has its centre at (2, 1.5) and radius 2.5. The
    // fourth point (2, 1) is only 0.5 from that centre, so it lies inside, and the long diagonal
    // 0-2 breaks the Delaunay rule.
    kite.points = {{0, 0, 0}, {2, -1, 0}, {4, 0, 0}, {2, 1, 0}};
    CdtResult wrong;
    wrong.points = kite.points;
    wrong.triangles = {{0, 1, 2}, {0, 2, 3}};
    EXPECT_NE(CheckCdt(wrong, kite).find("not locally Delaunay"), std::string::npos);
    // The same two triangles now pass, because the empty circle is not asked of a constrained
    // edge. The line goes into the input and the edge into the result, as a constrained edge
    // without a line is a fault of its own.
    kite.lines = {{{0, 0, 0, 4, 0, 0}, 0, false}};
    wrong.constrained.insert(qvtest::CdtEdgeKey(0, 2));
    EXPECT_EQ(CheckCdt(wrong, kite), "");
}

} // namespace
