// The tests' curve check (support/CurveCheck.h) sees what rounding cannot give: a short line turned by
// a few ulps over its length before twenty kilometres of chain, and a centimetre after an element of
// no length and a point of intersection; and it calls a completed chain the curve it was completed
// from.

#include "qvObjects/QVAlignment.h"

#include "qvObjects/QVObjects.h"
#include "qvUtils/QVGeometryUtils.h"
#include "support/AlignmentLines.h"
#include "support/CurveCheck.h"
#include "support/LogCapture.h"
#include "zvlmath/Alignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace zvl::qv;

namespace {

constexpr double kEast = 500000.123, kNorth = 4500000.456;

// A first line of the given length with its own start and direction, then twenty chained 1,000 m
// lines; completed.
struct Completed
{
    QVAlignmentPartsDictionary parts;
    QVHorizontalAlignment* part = nullptr;
    std::unique_ptr<zvl::math::HorizontalAlignment> before, after;
};

std::unique_ptr<Completed> TwentyKilometres(double firstLength)
{
    auto c = std::make_unique<Completed>();
    c->part = new QVHorizontalAlignment();
    c->part->AddElement(qvtest::LineFrom(kEast, kNorth, 31.0, firstLength));
    for (int i = 0; i < 20; ++i)
        c->part->AddElement(qvtest::ChainedLine(1000.0));
    c->before.reset(BuildHorizontalAlignment(c->part));
    c->parts.AddPart(c->part);
    qvtest::LogCapture quiet;
    EXPECT_TRUE(c->parts.CompleteHorizontalElements());
    c->after.reset(BuildHorizontalAlignment(c->part));
    return c;
}

// The completed part's curve with its first line turned clockwise about its start: its end point and
// its direction.
std::unique_ptr<zvl::math::HorizontalAlignment> TurnedFirst(const QVHorizontalAlignment& part, double radians)
{
    std::unique_ptr<QVHorizontalAlignment> copy(static_cast<QVHorizontalAlignment*>(part.Clone()));
    auto& line = static_cast<QVAlignmentLine&>(*copy->GetElement(0));
    line.SetValue(0, line.GetValue(0) + radians * 180.0 / 3.141592653589793);
    if (line.IsPointSet(1))
    {
        const QVCoord2D p0 = line.GetPoint(0), p1 = line.GetPoint(1);
        const double dx = p1.x - p0.x, dy = p1.y - p0.y, c = std::cos(radians), s = std::sin(radians);
        line.SetPoint(1, p0.x + dx * c + dy * s, p0.y - dx * s + dy * c, zvl::WString());
    }
    return std::unique_ptr<zvl::math::HorizontalAlignment>(BuildHorizontalAlignment(copy.get()));
}

} // namespace

// The completed chain is the curve it was completed from: its first line now reads its direction from
// its two points, good to their rounding over its length. Turned on purpose beyond that rounding, it is
// another curve: 1e-7 rad on a 10 m line (2 mm at the end), 3e-6 and 1e-5 rad on a 1 mm line (6 and
// 20 cm; before, a 1 mm line turned by 3e-6 rad was still the same curve).
TEST(CurveCheck, SeesAShortLineTurnedBeyondItsRounding)
{
    struct Case
    {
        double length, turn;
        bool same;
    };
    const Case cases[] = {
        {10.0, 0.0, true}, {10.0, 1e-7, false}, {0.001, 0.0, true}, {0.001, 3e-6, false}, {0.001, 1e-5, false},
    };
    for (const Case& c : cases)
    {
        const std::string label = std::to_string(c.length) + " m turned by " + std::to_string(c.turn);
        const std::unique_ptr<Completed> completed = TwentyKilometres(c.length);
        ASSERT_TRUE(completed->before && completed->after) << label;
        ASSERT_TRUE(static_cast<const QVAlignmentLine*>(completed->part->GetElement(0))->IsPointSet(1)) << label;
        std::string why;
        EXPECT_TRUE(qvtest::SameCurve(*completed->before, *completed->after, &why)) << label << ": " << why;
        const std::unique_ptr<zvl::math::HorizontalAlignment> turned = TurnedFirst(*completed->part, c.turn);
        ASSERT_NE(turned, nullptr) << label;
        EXPECT_EQ(qvtest::SameCurve(*completed->before, *turned, &why), c.same) << label << ": " << why;
        EXPECT_EQ(qvtest::SameCurve(*completed->after, *turned), c.same) << label;
    }
}

// After an element of no length and a point of intersection the check goes on comparing: a centimetre
// on the last line, or on the line the point of intersection turns towards, is another curve (before,
// it stopped at the point of intersection after an element of 1e-9 m).
TEST(CurveCheck, GoesOnAfterAnElementOfNoLength)
{
    struct Case
    {
        const char* label;
        int changed;  // the element made longer
        double longer;
    };
    const Case cases[] = {
        {"as it is", 3, 0.0},
        {"line after the point of intersection, 1 cm", 3, 0.01},
        {"last line, 1 cm", 8, 0.01},
        {"last line, 1 mm", 8, 0.001},
    };
    for (const double tiny : {1e-9, 0.0, 1.0})
    {
        auto build = [&](int changed, double longer) {
            QVHorizontalAlignment part;
            part.AddElement(qvtest::LineFrom(kEast, kNorth, 0.0, 100.0));
            part.AddElement(qvtest::ChainedLine(tiny));
            auto* pi = new QVAlignmentPI();
            pi->SetPoint(QVCoord2D(kEast, kNorth + 600.0));
            pi->SetValue(0, 300.0);
            part.AddElement(pi);
            auto* lead = qvtest::ChainedLine(500.0 + (changed == 3 ? longer : 0.0));
            lead->SetStartPoint(kEast + 400.0, kNorth + 1000.0, zvl::WString());
            part.AddElement(lead);
            for (int i = 4; i < 9; ++i)
                part.AddElement(qvtest::ChainedLine(1000.0 + (changed == i ? longer : 0.0)));
            return std::unique_ptr<zvl::math::HorizontalAlignment>(BuildHorizontalAlignment(&part));
        };
        const std::unique_ptr<zvl::math::HorizontalAlignment> a = build(-1, 0.0);
        ASSERT_NE(a, nullptr);
        for (const Case& c : cases)
        {
            const std::unique_ptr<zvl::math::HorizontalAlignment> b = build(c.changed, c.longer);
            ASSERT_NE(b, nullptr) << c.label;
            std::string why;
            EXPECT_EQ(qvtest::SameCurve(*a, *b, &why), c.longer == 0.0) << tiny << " m, " << c.label << ": " << why;
        }
    }
}

// An element with a start of its own, ten kilometres on, moved by a millimetre is another curve; at
// the previous end it is the same curve.
TEST(CurveCheck, SeesAStartMovedByAMillimetre)
{
    auto build = [](double moved) {
        QVHorizontalAlignment part;
        part.AddElement(qvtest::LineFrom(kEast, kNorth, 31.0, 100.0));
        for (int i = 0; i < 10; ++i)
            part.AddElement(qvtest::ChainedLine(1000.0));
        const std::unique_ptr<zvl::math::HorizontalAlignment> plain(BuildHorizontalAlignment(&part));
        double x = 0.0, y = 0.0, az = 0.0;
        plain->GetElement(10)->GetResolvedEnd(x, y, az);
        part.AddElement(qvtest::LineFrom(x + moved, y, 90.0, 500.0));
        for (int i = 0; i < 5; ++i)
            part.AddElement(qvtest::ChainedLine(1000.0));
        return std::unique_ptr<zvl::math::HorizontalAlignment>(BuildHorizontalAlignment(&part));
    };
    const std::unique_ptr<zvl::math::HorizontalAlignment> a = build(0.0);
    ASSERT_NE(a, nullptr);
    for (const double moved : {0.0, 0.001, 1e-6})
    {
        const std::unique_ptr<zvl::math::HorizontalAlignment> b = build(moved);
        ASSERT_NE(b, nullptr);
        std::string why;
        EXPECT_EQ(qvtest::SameCurve(*a, *b, &why), moved == 0.0) << moved << ": " << why;
    }
}
