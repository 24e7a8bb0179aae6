// Completion at survey coordinates fills what it fills at the origin: chains completed at (0, 0) and
// translated into projected metres and state-plane feet get the same values, each the translate of
// the other within rounding; a long alignment of lines, spirals and arcs gets every missing value,
// and with points given to the millimetre what it leaves is logged.

#include "qvObjects/QVAlignment.h"

#include "qvObjects/QVObjects.h"
#include "qvUtils/QVGeometryUtils.h"
#include "support/AlignmentLines.h"
#include "support/CurveCheck.h"
#include "support/LogCapture.h"
#include "support/SurveyPlaces.h"
#include "zvlmath/Alignment.h"
#include "zvlmath/Rounding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

const char* const kParts = "qvObjects/QVAlignmentPartsDictionary";
constexpr int kLeftUnfilled = 406;
// Values of a chain translated into another frame agree with the origin's to this many ulps of their
// coordinate there.
constexpr double kFrameUlps = 64.0;
// The shortest chord the random chains read a direction from (m).
constexpr double kDirectionChord = 200.0;

std::mt19937& Rng()
{
    static std::mt19937 rng(3707);
    return rng;
}

double Uniform(std::mt19937& rng, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
double LogUniform(std::mt19937& rng, double lo, double hi) { return std::exp(Uniform(rng, std::log(lo), std::log(hi))); }
bool Chance(std::mt19937& rng, double p) { return Uniform(rng, 0.0, 1.0) < p; }
double Millimetre(double v) { return std::round(v * 1000.0) / 1000.0; }

// One element of a chain: what the data give of it, before any point is taken from the curve.
struct Plan
{
    int type = 0;  // 0 line, 1 arc, 2 spiral
    double length = 0.0, r1 = 0.0, r2 = 0.0;
    bool right = true;
    bool start = false, end = false, centre = false;  // points the data hold
    bool noLength = false;                            // the length left out (from points or the parameter)
};

struct Chain
{
    double x = 0.0, y = 0.0, direction = 0.0;  // the first line's start and direction
    bool millimetre = false;
    std::vector<Plan> plans;
};

QVHorizontalElement* MakeElement(const Plan& s, bool first, double direction)
{
    switch (s.type)
    {
    case 0:
    {
        auto* line = new QVAlignmentLine();
        if (first)
            line->SetValue(0, direction);
        else
            line->SetChained();
        line->SetValue(1, s.noLength ? 0.0 : s.length);
        return line;
    }
    case 1:
    {
        auto* arc = new QVAlignmentArc();
        arc->SetChained();
        arc->SetRotation(s.right);
        arc->SetValue(1, s.r1);
        if (!s.noLength)
            arc->SetValue(0, s.length);
        return arc;
    }
    default:
    {
        auto* spiral = new QVAlignmentSpiral();
        spiral->SetChained();
        spiral->SetRotation(s.right);
        spiral->SetValue(1, s.r1);
        spiral->SetValue(6, s.r2);
        if (s.noLength)
        {
            const double k0 = s.r1 > 0.0 ? 1.0 / s.r1 : 0.0, k1 = s.r2 > 0.0 ? 1.0 / s.r2 : 0.0;
            spiral->SetValue(7, std::sqrt(s.length / std::fabs(k1 - k0)));
        }
        else
            spiral->SetValue(0, s.length);
        return spiral;
    }
    }
}

// The chain as an importer gives it at (dx, dy) from where it was drawn: the points it holds are the
// points of the curve its full values build there, translated (each coordinate rounded to its double
// in the frame), or given to the millimetre.
QVHorizontalAlignment* Translated(const Chain& chain, double dx, double dy)
{
    QVHorizontalAlignment full;
    for (std::size_t i = 0; i < chain.plans.size(); ++i)
    {
        Plan s = chain.plans[i];
        s.noLength = false;
        QVHorizontalElement* e = MakeElement(s, i == 0, chain.direction);
        if (i == 0)
            static_cast<QVAlignmentLine*>(e)->SetStartPoint(chain.x, chain.y, zvl::WString());
        full.AddElement(e);
    }
    const std::unique_ptr<zvl::math::HorizontalAlignment> curve(BuildHorizontalAlignment(&full));
    auto given = [&](double v, double offset) { return (chain.millimetre ? Millimetre(v) : v) + offset; };
    auto* part = new QVHorizontalAlignment();
    for (std::size_t i = 0; i < chain.plans.size(); ++i)
    {
        const Plan& s = chain.plans[i];
        QVHorizontalElement* e = MakeElement(s, i == 0, chain.direction);
        const zvl::math::HorizontalElement* placed = curve->GetElement(static_cast<int>(i));
        const zvl::math::CurvePiece& first = placed->GetPieces().front();
        double ex = 0.0, ey = 0.0, az = 0.0, cx = 0.0, cy = 0.0;
        placed->GetResolvedEnd(ex, ey, az);
        auto set = [&](auto& element, int endIndex) {
            if (s.start)
                element.SetPoint(0, given(first.x, dx), given(first.y, dy), zvl::WString());
            if (s.end)
                element.SetPoint(endIndex, given(ex, dx), given(ey, dy), zvl::WString());
        };
        switch (s.type)
        {
        case 0: set(static_cast<QVAlignmentLine&>(*e), 1); break;
        case 1:
        {
            auto& arc = static_cast<QVAlignmentArc&>(*e);
            set(arc, 2);
            if (s.centre && static_cast<const zvl::math::ArcElement*>(placed)->GetCentre(cx, cy))
                arc.SetPoint(1, given(cx, dx), given(cy, dy), zvl::WString());
            break;
        }
        default: set(static_cast<QVAlignmentSpiral&>(*e), 1); break;
        }
        part->AddElement(e);
    }
    return part;
}

Plan RandomPlan(std::mt19937& rng, bool first, double shortest, double longest)
{
    Plan s;
    s.type = first ? 0 : static_cast<int>(rng() % 3);
    s.right = rng() & 1;
    const double r = LogUniform(rng, 50.0, 5000.0);
    s.length = LogUniform(rng, shortest, longest);
    if (s.type == 1)
    {
        s.r1 = r;
        // A sweep below two radians, so that its ends fix it well.
        s.length = std::min(s.length, 2.0 * r);
    }
    else if (s.type == 2)
    {
        const int ends = static_cast<int>(rng() % 3);
        s.r1 = ends == 0 ? 0.0 : r;
        s.r2 = ends == 1 ? 0.0 : (ends == 2 ? LogUniform(rng, 50.0, 5000.0) : r);
        if (s.r1 == s.r2)
            s.r2 = 0.0;
        const double tightest = std::min(s.r1 > 0.0 ? s.r1 : r, s.r2 > 0.0 ? s.r2 : r);
        s.length = std::min(s.length, 2.0 * tightest);
    }
    return s;
}

// Fills a plan's points and missing length: about 30 % of lengths left to the points or the
// parameter, half of the points held.
void HoldPoints(std::mt19937& rng, Plan& s, bool first, double pointShare)
{
    s.noLength = !first && Chance(rng, 0.3);
    s.start = first || Chance(rng, pointShare);
    s.end = Chance(rng, pointShare);
    s.centre = s.type == 1 && Chance(rng, 0.2);
    if (s.noLength && s.type != 2)
        s.start = s.end = true;
}

// A chain that completion can fill wholly: a first line with its start and direction (and, when it is
// 200 m or longer, its end: the only direction read from two points), then chained lines, arcs and
// spirals, with lines holding both points and their length among them.
Chain RandomChain(std::mt19937& rng, bool millimetre)
{
    Chain c;
    c.x = Uniform(rng, -1000.0, 1000.0);
    c.y = Uniform(rng, -1000.0, 1000.0);
    c.direction = Uniform(rng, 0.0, 360.0);
    c.millimetre = millimetre;
    const int count = 2 + static_cast<int>(rng() % 6);
    for (int i = 0; i < count; ++i)
    {
        Plan s = RandomPlan(rng, i == 0, 0.001, 1000.0);
        HoldPoints(rng, s, i == 0, 0.5);
        if (i == 0)
            s.end = s.length >= kDirectionChord && Chance(rng, 0.5);
        c.plans.push_back(s);
    }
    return c;
}

// Completes the part alone in a dictionary; the messages of what completion left unfilled.
bool Complete(QVHorizontalAlignment* part, QVAlignmentPartsDictionary& parts, std::vector<std::string>* left = nullptr)
{
    parts.AddPart(part);
    LogCapture log;
    const bool ok = parts.CompleteHorizontalElements();
    for (const zvl::LogRecord& r : log.Records())
        if (left && r.source == kParts && r.line == kLeftUnfilled)
            left->push_back(r.message.ToUtf8());
    return ok;
}

// What an element holds, value by value: whether it is set, and its number (a point as two).
struct Held
{
    std::string what;
    bool set = false;
    double value = 0.0;
    int axis = -1;  // 0 x, 1 y: a coordinate; -1 a length; 2 a direction (degrees)
    // How far from the element's start the value lies along a direction it takes (an arc's centre:
    // its radius), over which a direction's rounding moves it.
    double reach = 0.0;
};

std::vector<Held> HeldOf(const QVHorizontalElement& e)
{
    std::vector<Held> out;
    auto points = [&](const auto& element, int centre = -1, double radius = 0.0) {
        using E = std::decay_t<decltype(element)>;
        for (int i = 0; i < E::PointCount; ++i)
        {
            const std::string name = i == centre ? std::string("centre") : "point " + std::to_string(i);
            const double reach = i == centre ? radius : 0.0;
            out.push_back({name + " x", element.IsPointSet(i), element.GetPoint(i).x, 0, reach});
            out.push_back({name + " y", element.IsPointSet(i), element.GetPoint(i).y, 1, reach});
        }
    };
    switch (e.GetElementType())
    {
    case 0:
    {
        const auto& line = static_cast<const QVAlignmentLine&>(e);
        points(line);
        out.push_back({"direction", line.HasDirection(), line.GetValue(0), 2});
        out.push_back({"length", line.GetValue(1) != 0.0, line.GetValue(1), -1});
        break;
    }
    case 1:
    {
        const auto& arc = static_cast<const QVAlignmentArc&>(e);
        points(arc, 1, arc.GetValue(1));
        for (const int v : {2, 3, 6})
            out.push_back({"value " + std::to_string(v), arc.IsValueSet(v), arc.GetValue(v), 2});
        for (const int v : {0, 1})
            out.push_back({"value " + std::to_string(v), arc.IsValueSet(v), arc.GetValue(v), -1});
        break;
    }
    default:
    {
        const auto& spiral = static_cast<const QVAlignmentSpiral&>(e);
        points(spiral);
        out.push_back({"start direction", true, spiral.GetValue(3), 2});
        out.push_back({"end direction", true, spiral.GetValue(2), 2});
        out.push_back({"length", spiral.GetValue(0) != 0.0, spiral.GetValue(0), -1});
        break;
    }
    }
    return out;
}

std::string Describe(const Chain& c)
{
    std::string out = "chain at " + std::to_string(c.x) + ", " + std::to_string(c.y) + (c.millimetre ? " (mm)" : "");
    for (const Plan& s : c.plans)
        out += "\n  type " + std::to_string(s.type) + " length " + std::to_string(s.length) + " r " +
               std::to_string(s.r1) + "/" + std::to_string(s.r2) + (s.start ? " start" : "") + (s.end ? " end" : "") +
               (s.centre ? " centre" : "") + (s.noLength ? " no length" : "");
    return out;
}

} // namespace

// After a line holding both its points and its length (20 to 500 m, the points taken from the built
// curve), a chained arc gets its start and end in every frame (before, 142 of 200 at (500000,
// 4500000), 141 at (680000, 5800000) and 89 at (2.1e6, 1.3e7): the pair's chord missed the length by
// 1e-11 relative, and the chain's position was dropped).
TEST(CompletionAtSurveyCoordinates, ChainedLineHoldingItsPointsAndLength)
{
    for (const qvtest::SurveyPlace& frame : qvtest::kTranslationFrames)
    {
        std::mt19937 rng(37);
        int filled = 0;
        for (int c = 0; c < 200; ++c)
        {
            Chain chain;
            chain.x = frame.x;
            chain.y = frame.y;
            chain.direction = Uniform(rng, 0.0, 360.0);
            Plan first;
            first.length = 100.0;
            first.start = true;
            Plan line;
            line.length = Uniform(rng, 20.0, 500.0);
            line.start = line.end = true;
            Plan arc;
            arc.type = 1;
            arc.length = 150.0;
            arc.r1 = 600.0;
            arc.right = rng() & 1;
            chain.plans = {first, line, arc};
            QVHorizontalAlignment* part = Translated(chain, 0.0, 0.0);
            const std::unique_ptr<zvl::math::HorizontalAlignment> before(BuildHorizontalAlignment(part));
            QVAlignmentPartsDictionary parts;
            std::vector<std::string> left;
            ASSERT_TRUE(Complete(part, parts, &left)) << frame.name;
            EXPECT_TRUE(left.empty()) << frame.name << ": " << left.front();
            const auto* completed = static_cast<const QVAlignmentArc*>(part->GetElement(2));
            filled += completed->IsPointSet(0) && completed->IsPointSet(2);
            const std::unique_ptr<zvl::math::HorizontalAlignment> after(BuildHorizontalAlignment(part));
            std::string why;
            ASSERT_TRUE(before && after && qvtest::SameCurve(*before, *after, &why)) << frame.name << ": " << why;
        }
        EXPECT_EQ(filled, 200) << frame.name;
    }
}

// Random chains completed at the origin and translated into each frame: the same values are filled in
// every frame, and each equals its translate within 64 ulps of its coordinate there. A direction is
// compared over 200 m, the shortest chord a chain reads one from, and an arc's centre, a radius from
// the arc, moves by that much more over its radius; a length is compared as a distance.
TEST(CompletionAtSurveyCoordinates, SameValuesInEveryFrame)
{
    std::mt19937& rng = Rng();
    int filled = 0;
    for (int trial = 0; trial < 400; ++trial)
    {
        const Chain chain = RandomChain(rng, trial % 2 == 1);
        std::vector<std::vector<Held>> origin;
        for (const qvtest::SurveyPlace& frame : qvtest::kTranslationFrames)
        {
            const std::string label = "trial " + std::to_string(trial) + " in " + frame.name + "\n" + Describe(chain);
            QVHorizontalAlignment* part = Translated(chain, frame.x, frame.y);
            const std::unique_ptr<zvl::math::HorizontalAlignment> before(BuildHorizontalAlignment(part));
            std::vector<std::vector<Held>> given;
            for (std::int32_t i = 0; i < part->GetElementCount(); ++i)
                given.push_back(HeldOf(*part->GetElement(i)));
            QVAlignmentPartsDictionary parts;
            ASSERT_TRUE(Complete(part, parts)) << label;
            const std::unique_ptr<zvl::math::HorizontalAlignment> after(BuildHorizontalAlignment(part));
            std::string why;
            EXPECT_TRUE(before && after && qvtest::SameCurve(*before, *after, &why)) << label << "\n" << why;
            const double ulp = zvl::math::Ulp(std::max(std::fabs(frame.x), std::fabs(frame.y)) + 3000.0);
            for (std::int32_t i = 0; i < part->GetElementCount(); ++i)
            {
                const std::vector<Held> held = HeldOf(*part->GetElement(i));
                if (&frame == &qvtest::kTranslationFrames[0])
                {
                    for (std::size_t k = 0; k < held.size(); ++k)
                        filled += held[k].set && !given[static_cast<std::size_t>(i)][k].set;
                    origin.push_back(held);
                    continue;
                }
                const std::vector<Held>& was = origin[static_cast<std::size_t>(i)];
                for (std::size_t k = 0; k < held.size(); ++k)
                {
                    const std::string where = label + "\nelement " + std::to_string(i) + " " + held[k].what;
                    ASSERT_EQ(held[k].set, was[k].set) << where;
                    if (!held[k].set)
                        continue;
                    const int axis = held[k].axis;
                    const double shift = axis == 0 ? frame.x : axis == 1 ? frame.y : 0.0;
                    double gap = std::fabs(held[k].value - (was[k].value + shift));
                    if (axis == 2)
                        gap = std::fabs(std::remainder(held[k].value - was[k].value, 360.0)) * std::numbers::pi / 180.0 *
                              kDirectionChord;
                    EXPECT_LE(gap, kFrameUlps * ulp * (1.0 + held[k].reach / kDirectionChord)) << where << ": " << held[k].value << " against " << was[k].value;
                }
            }
        }
    }
    // Most of what the chains lack is filled (a point counts twice, one per coordinate).
    EXPECT_GT(filled, 4000);
}

namespace {

// Lines, spirals and arcs, radii 50-5000 m, lengths 10-500 m, chained after a line with its start and
// direction near (500000, 4500000): about 30 % of the lengths missing and half of the points.
Chain LongChain(unsigned seed, bool millimetre)
{
    std::mt19937 rng(seed);
    Chain c;
    c.x = 500000.0 + Uniform(rng, -1000.0, 1000.0);
    c.y = 4500000.0 + Uniform(rng, -1000.0, 1000.0);
    c.direction = Uniform(rng, 0.0, 360.0);
    c.millimetre = millimetre;
    for (int i = 0; i < 200; ++i)
    {
        Plan s = RandomPlan(rng, i == 0, 10.0, 500.0);
        HoldPoints(rng, s, i == 0, 0.5);
        c.plans.push_back(s);
    }
    return c;
}

struct Missing
{
    int starts = 0, ends = 0, centres = 0, lengths = 0, directions = 0;
    int Points() const { return starts + ends + centres; }
    int All() const { return Points() + lengths + directions; }
};

void Count(const QVHorizontalElement& e, Missing& m)
{
    switch (e.GetElementType())
    {
    case 0:
    {
        const auto& line = static_cast<const QVAlignmentLine&>(e);
        m.starts += !line.IsPointSet(0);
        m.ends += !line.IsPointSet(1);
        m.lengths += line.GetValue(1) == 0.0;
        m.directions += !line.HasDirection();
        break;
    }
    case 1:
    {
        const auto& arc = static_cast<const QVAlignmentArc&>(e);
        m.starts += !arc.IsPointSet(0);
        m.ends += !arc.IsPointSet(2);
        m.centres += !arc.IsPointSet(1);
        m.lengths += !arc.IsValueSet(0);
        m.directions += !arc.IsValueSet(3);
        break;
    }
    default:
    {
        const auto& spiral = static_cast<const QVAlignmentSpiral&>(e);
        m.starts += !spiral.IsPointSet(0);
        m.ends += !spiral.IsPointSet(1);
        m.lengths += spiral.GetValue(0) == 0.0;
        break;
    }
    }
}

int MissingPoints(const QVHorizontalElement& e)
{
    Missing m;
    Count(e, m);
    return m.Points();
}

Missing MissingOf(const QVHorizontalAlignment& part)
{
    Missing m;
    for (std::int32_t i = 0; i < part.GetElementCount(); ++i)
        Count(*part.GetElement(i), m);
    return m;
}

} // namespace

// A 200-element alignment at (500000, 4500000) over 20 seeds. With exact points nothing is left (before:
// of 3,171 missing starts and ends 2,630 stayed, and 868 of 1,020 missing centres). With points given to
// the millimetre what is left is under 5 % of the missing points and each element left is logged
// (before: 2,890 starts and ends and 921 centres stayed, none logged). The curve rebuilt from the
// completed values is the curve before completion.
TEST(CompletionAtSurveyCoordinates, LongAlignment)
{
    for (const bool millimetre : {false, true})
    {
        Missing before, after;
        std::size_t logged = 0;
        for (unsigned seed = 1; seed <= 20; ++seed)
        {
            const std::string label = std::string(millimetre ? "mm" : "exact") + " seed " + std::to_string(seed);
            QVHorizontalAlignment* part = Translated(LongChain(seed, millimetre), 0.0, 0.0);
            const Missing m = MissingOf(*part);
            before.starts += m.starts;
            before.ends += m.ends;
            before.centres += m.centres;
            before.lengths += m.lengths;
            before.directions += m.directions;
            const std::unique_ptr<zvl::math::HorizontalAlignment> curve(BuildHorizontalAlignment(part));
            QVAlignmentPartsDictionary parts;
            std::vector<std::string> left;
            ASSERT_TRUE(Complete(part, parts, &left)) << label;
            logged += left.size();
            const Missing still = MissingOf(*part);
            after.starts += still.starts;
            after.ends += still.ends;
            after.centres += still.centres;
            after.lengths += still.lengths;
            after.directions += still.directions;
            // Each element left with a missing point is logged, by its index.
            for (std::int32_t i = 0; i < part->GetElementCount(); ++i)
            {
                if (MissingPoints(*part->GetElement(i)) == 0)
                    continue;
                const std::string tag = "element " + std::to_string(i) + ":";
                EXPECT_TRUE(std::any_of(left.begin(), left.end(), [&](const std::string& t) { return t.find(tag) != std::string::npos; }))
                    << label << " " << tag;
            }
            const std::unique_ptr<zvl::math::HorizontalAlignment> rebuilt(BuildHorizontalAlignment(part));
            std::string why;
            EXPECT_TRUE(curve && rebuilt && qvtest::SameCurve(*curve, *rebuilt, &why)) << label << ": " << why;
        }
        const std::string label = millimetre ? "mm" : "exact";
        ASSERT_GT(before.Points(), 3000) << label;
        if (!millimetre)
        {
            EXPECT_EQ(after.All(), 0) << label;
            EXPECT_EQ(logged, 0u) << label;
        }
        else
        {
            EXPECT_LT(after.Points(), before.Points() / 20) << label;
            EXPECT_EQ(after.lengths + after.directions, 0) << label;
        }
    }
}

// Where an element's own data disagree beyond rounding, completion leaves what would contradict them,
// fills the rest and logs the element: its part, its index, what was left and by how much its data
// disagree. An unchained arc holding its end 5 mm off the curve its start, direction, length and
// radius give would read its direction from its two ends with a start added; a 1 nm line with a
// direction of its own would read it from two points within rounding of each other.
TEST(CompletionAtSurveyCoordinates, DataThatDisagreeAreLeftAndLogged)
{
    const double x = 512345.678, y = 4512345.678;
    auto* part = new QVHorizontalAlignment();
    part->SetName(zvl::WString(L"CL"));
    auto* line = new QVAlignmentLine();
    line->SetStartPoint(x, y, zvl::WString());
    line->SetValue(0, 0.0);
    line->SetValue(1, 100.0);
    part->AddElement(line);
    auto* arc = new QVAlignmentArc();
    arc->SetValue(0, 100.0);
    arc->SetValue(1, 500.0);
    arc->SetValue(3, 0.0);
    const double sweep = 100.0 / 500.0;
    arc->SetEndPoint(x + 500.0 * (1.0 - std::cos(sweep)) + 0.005, y + 100.0 + 500.0 * std::sin(sweep), zvl::WString(L"EC"));
    part->AddElement(arc);
    auto* tiny = new QVAlignmentLine();
    tiny->SetStartPoint(x + 1000.0, y, zvl::WString());
    tiny->SetValue(0, 45.0);
    tiny->SetValue(1, 1e-9);
    part->AddElement(tiny);
    part->AddElement(qvtest::ChainedLine(200.0));
    const std::unique_ptr<zvl::math::HorizontalAlignment> before(BuildHorizontalAlignment(part));
    QVAlignmentPartsDictionary parts;
    std::vector<std::string> left;
    ASSERT_TRUE(Complete(part, parts, &left));
    // The arc keeps its own end and gets no start; its centre, length and directions are filled.
    EXPECT_FALSE(arc->IsPointSet(0));
    EXPECT_TRUE(arc->IsPointSet(1));
    EXPECT_EQ(arc->GetEndPointName(), zvl::WString(L"EC"));
    EXPECT_TRUE(arc->IsValueSet(2) && arc->IsValueSet(6));
    // The 1 nm line keeps its direction and one point.
    EXPECT_FALSE(tiny->IsPointSet(1));
    EXPECT_EQ(tiny->GetValue(0), 45.0);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_NE(left[0].find("horizontal part 0 \"CL\", element 1: start point left unfilled"), std::string::npos) << left[0];
    const double disagreement = std::stod(left[0].substr(left[0].find("disagree by ") + 12));
    EXPECT_GT(disagreement, 0.001) << left[0];
    EXPECT_LT(disagreement, 0.01) << left[0];
    EXPECT_NE(left[1].find("element 2: end point left unfilled, its ends lie within rounding"), std::string::npos) << left[1];
    const std::unique_ptr<zvl::math::HorizontalAlignment> after(BuildHorizontalAlignment(part));
    std::string why;
    EXPECT_TRUE(before && after && qvtest::SameCurve(*before, *after, &why)) << why;
}
