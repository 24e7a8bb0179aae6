/*
 * Builds small cross-section templates from pairs of offset and elevation, runs one operation on
 * each and compares what is then read back in stored order. Make and Point build the input,
 * Offsets and Elevations read the result, so a failed comparison shows a wrong order as well as a
 * wrong value. The later tests go on to a named collection of templates and to the step that runs
 * after an import. Objects passed to AddPoint, Add and AddXSectionTemplate go in as raw pointers
 * that the tests don't delete.
 */
#include "qvObjects/QVData.h"
#include "qvObjects/QVXSectionTemplates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

using namespace zvl::qv;

namespace {

using Points = std::vector<std::pair<double, double>>;

// Value 0 is the offset and value 1 the elevation. The result is a raw pointer, so a caller that
// doesn't hand it to AddPoint has to hold it itself, as the refused point below is held.
QVXSectionTemplatePoint* Point(double offset, double elevation, const wchar_t* name = L"")
{
    auto* p = new QVXSectionTemplatePoint();
    p->SetValue(0, offset);
    p->SetValue(1, elevation);
    p->SetName(name);
    return p;
}

// Points go in as listed, without sorting, so a test can start from offsets that are out of order.
std::unique_ptr<QVXSectionTemplate> Make(const Points& points, const wchar_t* name = L"T")
{
    auto t = std::make_unique<QVXSectionTemplate>();
    t->SetName(name);
    for (const auto& [offset, elevation] : points)
        t->AddPoint(Point(offset, elevation));
    return t;
}

std::vector<double> Offsets(const QVXSectionTemplate& t)
{
    std::vector<double> out;
    for (int i = 0; i < t.GetPointCount(); ++i)
        out.push_back(t.GetPoint(i)->GetValue(0));
    return out;
}

std::vector<double> Elevations(const QVXSectionTemplate& t)
{
    std::vector<double> out;
    for (int i = 0; i < t.GetPointCount(); ++i)
        out.push_back(t.GetPoint(i)->GetValue(1));
    return out;
}

} // namespace

TEST(XSectionTemplateOps, ValueIndicesOutsideRangeAreNeutral)
{
    QVXSectionTemplatePoint p;
    // The point has values at 0 and 1. Reading index 0 afterwards shows that neither refused write
    // landed there.
    p.SetValue(2, 5.0);
    p.SetValue(-1, 5.0);
    EXPECT_EQ(p.GetValue(2), 0.0);
    EXPECT_EQ(p.GetValue(0), 0.0);
    auto t = Make({{1, 2}});
    EXPECT_EQ(t->GetPoint(1), nullptr);
    EXPECT_EQ(t->GetPoint(-1), nullptr);
    EXPECT_EQ(t->GetOffsetStep(3), 0.0);
    // The unique_ptr frees this point because a refused insertion leaves it with the caller. Index
    // 5 lies past the single point of the template.
    std::unique_ptr<QVXSectionTemplatePoint> refused(Point(0, 0));
    t->InsertPoint(5, refused.get()); // ignored and not taken
    EXPECT_EQ(t->GetPointCount(), 1);
}

TEST(XSectionTemplateOps, AccumulateAndShift)
{
    struct Case
    {
        bool offsets, elevations;
        std::vector<double> wantOffsets, wantElevations;
    } cases[] = {
        {true, false, {1, 3, 6}, {1, 1, 1}},
        {false, true, {1, 2, 3}, {1, 2, 3}},
        {true, true, {1, 3, 6}, {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        auto t = Make({{1, 1}, {2, 1}, {3, 1}});
        // Each chosen column becomes its running sum with the first value unchanged: offsets 1, 2,
        // 3 give 1, 1 + 2 = 3 and 3 + 3 = 6. The two flags work independently.
        t->Accumulate(c.offsets, c.elevations);
        EXPECT_EQ(Offsets(*t), c.wantOffsets);
        EXPECT_EQ(Elevations(*t), c.wantElevations);
    }
    auto t = Make({{0, 10}, {1, 12}});
    // The amount is subtracted, so a positive shift lowers the template: 10 - 2.5 = 7.5.
    t->ShiftElevations(2.5);
    EXPECT_EQ(Elevations(*t), (std::vector<double>{7.5, 9.5}));
}

TEST(XSectionTemplateOps, SortAndMirror)
{
    auto sorted = Make({{4, 0}, {-3, 0}, {0, 0}, {2, 0}, {-1, 0}});
    sorted->SortByOffset();
    EXPECT_EQ(Offsets(*sorted), (std::vector<double>{-3, -1, 0, 2, 4}));

    auto reordered = Make({{-3, 0}, {-1, 0}, {0, 0}, {2, 0}, {4, 0}});
    // Mirroring gives 3, 1, 0, 2, 4. The flag asks for these to be put in ascending order; without
    // it, as below, the points keep their places.
    reordered->MirrorNegativeOffsets(true);
    EXPECT_EQ(Offsets(*reordered), (std::vector<double>{0, 1, 2, 3, 4}));

    auto kept = Make({{-3, 0}, {-1, 0}, {0, 0}, {2, 0}, {4, 0}});
    kept->MirrorNegativeOffsets(false);
    EXPECT_EQ(Offsets(*kept), (std::vector<double>{3, 1, 0, 2, 4}));

    // A mirrored offset equal to another's goes after it.
    auto tie = Make({{-2, 1}, {0, 0}, {2, 2}});
    tie->MirrorNegativeOffsets(true);
    EXPECT_EQ(Offsets(*tie), (std::vector<double>{0, 2, 2}));
    // The offsets can't tell the two points at 2 apart, but the elevations can: 2 belongs to the
    // point that was there already and 1 to the mirrored one.
    EXPECT_EQ(Elevations(*tie), (std::vector<double>{0, 2, 1}));
}

TEST(XSectionTemplateOps, SplitNegativeSide)
{
    // A point at zero goes to both halves when positive offsets follow, as in the first case. With
    // none, as in -1, 0, the new template gets everything and the old one is left empty.
    struct Case
    {
        Points points;
        bool split;
        std::vector<double> newOffsets, leftOffsets;
    } cases[] = {
        {{{-2, 0}, {-1, 0}, {0, 0}, {1, 0}}, true, {-2, -1, 0}, {0, 1}},
        {{{0, 0}, {1, 0}}, false, {}, {0, 1}},
        {{{-1, 0}, {0, 0}}, true, {-1, 0}, {}},
        {{{1, 0}, {2, 0}}, false, {}, {1, 2}},
        {{{std::nan(""), 0}, {1, 0}}, false, {}, {}},
    };
    for (const Case& c : cases)
    {
        auto t = Make(c.points, L"Road");
        t->SetKey(L"Key");
        t->SetSlope(0, 1.5);
        // The result is null when nothing was split off; otherwise the caller owns the new
        // template.
        std::unique_ptr<QVXSectionTemplate> split(t->SplitNegativeSide());
        ASSERT_EQ(split != nullptr, c.split);
        if (split)
        {
            EXPECT_EQ(Offsets(*split), c.newOffsets);
            // The name is carried over, while the key, slope and number set on the source or given
            // to it must not be.
            EXPECT_EQ(split->GetName(), zvl::WString(L"Road"));
            EXPECT_TRUE(split->GetKey().IsEmpty());
            EXPECT_EQ(split->GetSlope(0), 0.0);
            EXPECT_EQ(split->GetNumber(), 0xFFFFFFFFu);
        }
        // NaN is unequal to itself, so comparing the offsets would fail even on an untouched
        // template; the point count is checked instead.
        if (!std::isnan(c.points[0].first))
            EXPECT_EQ(Offsets(*t), c.leftOffsets);
        else
            EXPECT_EQ(t->GetPointCount(), 2);
    }
}

TEST(XSectionTemplateOps, FindPointAndCentreElevation)
{
    auto t = std::make_unique<QVXSectionTemplate>();
    // The three points differ in name alone, so index 2 proves that the name takes part in the
    // match, and "c" below that its case counts.
    t->AddPoint(Point(1, 2, L"A"));
    t->AddPoint(Point(1, 2, L"B"));
    t->AddPoint(Point(1, 2, L"C"));
    QVXSectionTemplatePoint probe;
    probe.SetValue(0, 1);
    probe.SetValue(1, 2);
    probe.SetName(L"C");
    EXPECT_EQ(t->FindPoint(&probe), 2);
    EXPECT_EQ(t->FindPoint(nullptr), -1);
    probe.SetName(L"c");
    EXPECT_EQ(t->FindPoint(&probe), -1);

    // A point counts as the centre when its offset is less than 0.1 from zero on either side:
    // -0.09 does, -0.1 doesn't. With no such point the answer is 0.
    struct Case
    {
        double offset;
        double expected;
    } cases[] = {{0.0004, 7.0}, {-0.09, 7.0}, {0.1, 0.0}, {-0.1, 0.0}, {std::nan(""), 0.0}};
    for (const Case& c : cases)
    {
        auto one = Make({{5, 1}, {c.offset, 7}});
        EXPECT_EQ(one->GetCentreElevation(), c.expected) << c.offset;
    }
}

TEST(XSectionTemplateOps, IsSameAs)
{
    auto other = Make({{0.0001, -0.0002}, {3, 1}, {5, 2}});
    auto mine = Make({{3.0004, 1}, {5, 2.0001}});
    EXPECT_FALSE(mine->IsSameAs(other.get(), false));
    EXPECT_EQ(mine->GetPointCount(), 2);
    // With the flag set the call changes its receiver: the end point near zero that it lacks is
    // added, taking it from 2 points to 3. The other offsets and elevations differ by at most
    // 0.0004, which counts as equal.
    EXPECT_TRUE(mine->IsSameAs(other.get(), true));
    EXPECT_EQ(mine->GetPointCount(), 3);

    // End point at zero is appended.
    auto endsAtZero = Make({{3, 1}, {0, 0}});
    auto noEnd = Make({{3, 1}});
    EXPECT_TRUE(noEnd->IsSameAs(endsAtZero.get(), true));
    EXPECT_EQ(noEnd->GetPointCount(), 2);

    auto named = Make({{1, 1}});
    named->GetPoint(0)->SetName(L"P");
    EXPECT_FALSE(Make({{1, 1}})->IsSameAs(named.get(), false));
    EXPECT_FALSE(Make({{1, 1}}, L"U")->IsSameAs(nullptr, true));
    EXPECT_FALSE(Make({{1, 1}})->IsSameAs(Make({{1, 1}, {2, 2}, {3, 3}}).get(), true));
    EXPECT_FALSE(Make({{std::nan(""), 1}})->IsSameAs(Make({{std::nan(""), 1}}).get(), false));
    EXPECT_TRUE(Make({{1, 1}, {2, 2}})->IsSameAs(Make({{1, 1}}).get(), true));
}

TEST(XSectionTemplateOps, CopyIntoItselfAndAccumulateAll)
{
    auto t = Make({{1, 1}});
    // Copying must not clear the points before reading them, or a template copied from itself
    // would end up empty.
    t->CopyFrom(t.get());
    EXPECT_EQ(t->GetPointCount(), 1);

    QVXSectionTemplates templates(true);
    templates.Add(Make({{1, 0}, {1, 0}}, L"B").release());
    templates.Add(Make({{1, 0}, {1, 0}}, L"A").release());
    // Two templates share the name A, so the pointer is kept to read this very one later.
    // AccumulateAll has to reach it too.
    QVXSectionTemplate* displaced = Make({{2, 0}, {2, 0}}, L"A").release();
    templates.Add(displaced);
    templates.AccumulateAll(false, false);
    EXPECT_EQ(Offsets(*templates.Find(L"B")), (std::vector<double>{1, 1}));
    templates.AccumulateAll(true, false);
    EXPECT_EQ(Offsets(*templates.Find(L"B")), (std::vector<double>{1, 2}));
    EXPECT_EQ(Offsets(*displaced), (std::vector<double>{2, 4}));
}

TEST(XSectionTemplateOps, PostImportConvertsNamedTemplateEnds)
{
    QVData data{QVDataOptions()};
    data.AddXSectionTemplate(Make({{0, 0}, {3, 0.5}, {5, 1.5}}, L"T").release());
    QVPostImportSwitches off;
    EXPECT_EQ(data.ProcessAfterImport(&off), 42);
    EXPECT_EQ(data.GetXSectionTemplates()->Find(L"T")->GetPointCount(), 3);
    QVPostImportSwitches on;
    on.convertTemplateEnds = 1;
    EXPECT_EQ(data.ProcessAfterImport(&on), 42);
    const QVXSectionTemplate* t = data.GetXSectionTemplates()->Find(L"T");
    EXPECT_EQ(t->GetPointCount(), 2);
    // This is the run over the rise of the last segment, (5 - 3) / (1.5 - 0.5) = 2; the first
    // segment would give 3 / 0.5 = 6.
    EXPECT_DOUBLE_EQ(t->GetSlope(0), 2.0);
}
