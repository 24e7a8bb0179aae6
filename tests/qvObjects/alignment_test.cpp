/*
 * Checks the alignment classes from single elements up to the import pass: values and points,
 * parts and their dictionary, the cached curve behind station queries, the alignment with its
 * active parts, and completion of missing data. Edits to a part only mark its cache as append or
 * rebuild, and the next station query does the building, so many tests query between edits to make
 * the next mark visible. Elements go over to the part they are added to and parts to the
 * dictionary, while an alignment only points to its parts. Refused input is checked through the
 * return value and, where one is logged, the record number caught by LogCapture.
 */
#include "qvObjects/QVAlignment.h"

#include "qvObjects/QVData.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/QVDataCloner.h"
#include "support/LogCapture.h"
#include "zvlmath/Alignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;
// Source name under which the element, part and dictionary records are looked up; the alignment's
// own records use "qvObjects/QVAlignment".
const char* const kParts = "qvObjects/QVAlignmentPartsDictionary";

// The caller owns the new line until a part or point of intersection accepts it. Both end points
// are set and the direction is not, so the direction has to come from the points.
QVAlignmentLine* MakeLine(double x0, double y0, double x1, double y1)
{
    auto* line = new QVAlignmentLine();
    line->SetStartPoint(x0, y0, zvl::WString());
    line->SetEndPoint(x1, y1, zvl::WString());
    return line;
}

// A geometry of straight lines eastwards that counts its element conversions.
class CountingGeometry : public QVAlignmentGeometry
{
public:
    std::int32_t GetHorizontalElementCount() const override { return static_cast<std::int32_t>(lengths.size()); }
    std::int32_t GetVerticalElementCount() const override { return 0; }
    // Hands the caller a new element on each call. Only element 0 has its own start; the later
    // ones chain on from the end before them. The call is counted before the failure check, so a
    // failed conversion counts too.
    zvl::math::HorizontalElement* GetHorizontalElement(std::int32_t index) const override
    {
        ++calls;
        if (failAt == index)
            return nullptr;
        auto* line = new zvl::math::Line();
        line->SetOwnStart(index == 0);
        // Direction 90 is due east, so with the start at (0, 0) and start station 0 the x
        // coordinate equals the station.
        line->SetDirection(90.0);
        line->SetLength(lengths[index]);
        return line;
    }
    zvl::math::VerticalElement* GetVerticalElement(std::int32_t) const override { return nullptr; }
    QVCoord2D GetStartPoint() const override { return QVCoord2D(0.0, 0.0); }
    double GetStartStation() const override { return 0.0; }

    // Tests change this list directly, which leaves the cache unaware of it; SetState has to
    // follow for the change to be picked up.
    std::vector<double> lengths;
    mutable int calls = 0;
    // Index whose conversion returns null; -1 matches no element.
    int failAt = -1;
};

// A part of the cross-section kind.
class SetPart : public QVAlignmentPart
{
public:
    std::uint32_t GetPartKind() const override { return QVPartCrossSectionSet; }
};

} // namespace

// ---- elements ----

TEST(AlignmentElements, UnsetRulesAndIndexRanges)
{
    QVAlignmentArc arc;
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_FALSE(arc.IsValueSet(i));
        // An unset value reads as 0, so IsValueSet is what tells a stored 0 from a missing one.
        EXPECT_EQ(arc.GetValue(i), 0.0);
    }
    arc.SetValue(1, 12.5);
    EXPECT_TRUE(arc.IsValueSet(1));
    EXPECT_FALSE(arc.IsValueSet(0));
    {
        LogCapture cap;
        // A point index past the last falls back to point 0 by reference and logs 601. The name
        // getter treats the same index differently: it answers an empty name and logs nothing,
        // which is why the capture is cleared in between.
        EXPECT_EQ(&arc.GetPoint(4), &arc.GetPoint(0));
        EXPECT_TRUE(cap.Has(kParts, 601));
        cap.Clear();
        EXPECT_TRUE(arc.GetPointName(4).IsEmpty());
        EXPECT_EQ(cap.Count(), 0u);
    }
    QVAlignmentLine line;
    // A line has only points 0 and 1. Setting index 2 is ignored and must not leave a bit in the
    // mask, or the line would claim a point it has no place for.
    line.SetPoint(2, 1.0, 2.0, zvl::WString(L"P"));
    EXPECT_EQ(line.GetSetPointsMask(), 0u);
    EXPECT_FALSE(line.IsPointSet(2));
    line.SetPoint(1, 1.0, 2.0, zvl::WString(L"P"));
    EXPECT_TRUE(line.IsPointSet(1));
    EXPECT_EQ(line.GetEndPointName(), zvl::WString(L"P"));
    // The end point is set by now, but the start is not, and an unset point reads as invalid
    // rather than as (0, 0).
    EXPECT_FALSE(line.GetStartPoint().IsValid());
}

TEST(AlignmentElements, TransitionNames)
{
    QVAlignmentSpiral spiral;
    EXPECT_EQ(spiral.GetTransitionTypeName(), zvl::WString(L"clothoid"));
    const std::pair<std::uint32_t, const wchar_t*> names[] = {
        {0, L"biquadratic"}, {6, L"cubicParabola"}, {9, L"revBiquadratic"}, {15, L"weinerBogen"}};
    for (const auto& [code, name] : names)
    {
        spiral.SetTransitionType(code);
        EXPECT_EQ(spiral.GetTransitionTypeName(), zvl::WString(name));
    }
    LogCapture cap;
    // Code 15 is the last valid one. The name before this call was "weinerBogen", so "clothoid"
    // here shows a real fallback and not the previous type being kept.
    spiral.SetTransitionType(16);
    EXPECT_EQ(spiral.GetTransitionTypeName(), zvl::WString(L"clothoid"));
    EXPECT_TRUE(cap.Has(kParts, 602));
}

TEST(AlignmentElements, ClonesCopyWhatIsGivenButNotTheName)
{
    QVAlignmentLine line;
    line.SetName(zvl::WString(L"own"));
    line.SetPoint(0, 1.0, 2.0, zvl::WString(L"A"));
    std::unique_ptr<QVAlignmentLine> lineCopy(line.Clone());
    // No direction was given to the source line, yet the clone reports one with the value 0.
    EXPECT_TRUE(lineCopy->HasDirection());
    EXPECT_EQ(lineCopy->GetValue(0), 0.0);
    EXPECT_FALSE(lineCopy->HasName());
    EXPECT_TRUE(lineCopy->IsPointSet(0));
    EXPECT_FALSE(lineCopy->IsPointSet(1));
    EXPECT_EQ(lineCopy->GetStartPointName(), zvl::WString(L"A"));

    QVAlignmentArc arc;
    arc.SetValue(0, 30.0);
    arc.SetRotation(false);
    arc.SetDefinitionCode(5);
    arc.SetChained();
    std::unique_ptr<QVAlignmentArc> arcCopy(arc.Clone());
    EXPECT_TRUE(arcCopy->IsValueSet(0));
    // The unset state is copied as well: a clone that stored 0 for the radius would turn a missing
    // value into a given one.
    EXPECT_FALSE(arcCopy->IsValueSet(1));
    EXPECT_FALSE(arcCopy->GetRotation());
    EXPECT_EQ(arcCopy->GetDefinitionCode(), 5u);
    EXPECT_TRUE(arcCopy->IsChained());

    // The point of intersection takes over the line and the arc. Its end point is the arc's end
    // when it has an arc, (5, 6) here, and its own point when it has none, as the empty one shows
    // with (3, 4).
    QVAlignmentPI pi(true);
    pi.SetLine(MakeLine(0, 0, 1, 0));
    auto* piArc = new QVAlignmentArc();
    piArc->SetEndPoint(5.0, 6.0, zvl::WString());
    pi.SetArc(piArc);
    EXPECT_EQ(pi.GetEndPoint(), QVCoord2D(5.0, 6.0));
    std::unique_ptr<QVAlignmentPI> piCopy(pi.Clone());
    EXPECT_TRUE(piCopy->GetFlag());
    ASSERT_NE(piCopy->GetArc(), nullptr);
    // The clone needs an arc of its own; sharing the pointer would have both owners free it.
    EXPECT_NE(piCopy->GetArc(), piArc);
    EXPECT_EQ(piCopy->GetEndPoint(), QVCoord2D(5.0, 6.0));
    QVAlignmentPI empty;
    empty.SetPoint(QVCoord2D(3.0, 4.0));
    EXPECT_EQ(empty.GetEndPoint(), QVCoord2D(3.0, 4.0));

    QVVerticalElement vertical(2);
    vertical.SetStationAndElevation(100.0, 10.0);
    auto* record = new QVVerticalCurveRecord(0);
    record->SetValue(11, 7.0);
    vertical.SetCurveRecord(record);
    std::unique_ptr<QVVerticalElement> verticalCopy(vertical.Clone());
    EXPECT_EQ(verticalCopy->GetType(), 2u);
    EXPECT_EQ(verticalCopy->GetValue(1), 10.0);
    // The curve record is cloned in depth too, for the same ownership reason, and its values come
    // along.
    ASSERT_NE(verticalCopy->GetCurveRecord(), record);
    EXPECT_EQ(verticalCopy->GetCurveRecord()->GetValue(11), 7.0);
    LogCapture cap;
    // Index 8 is not readable on this record: it answers 0 and logs 603, while index 11 above
    // works.
    EXPECT_EQ(record->GetValue(8), 0.0);
    EXPECT_TRUE(cap.Has(kParts, 603));
}

// ---- dictionary and parts ----

TEST(AlignmentParts, DictionaryCountsFindsAndRefusesHeldPointers)
{
    QVAlignmentPartsDictionary parts;
    LogCapture cap;
    // Part kinds run from 0 to 3. An unknown kind answers -1 rather than 0, so it can be told from
    // a kind that holds no parts.
    EXPECT_EQ(parts.GetPartCount(4), -1);
    EXPECT_TRUE(cap.Has(kParts, 402));
    EXPECT_EQ(parts.GetPart(4, 0), nullptr);
    parts.AddPart(nullptr);
    EXPECT_TRUE(cap.Has(kParts, 401));
    auto* first = new QVHorizontalAlignment();
    first->SetName(zvl::WString(L"H"));
    auto* second = new QVHorizontalAlignment();
    second->SetName(zvl::WString(L"H"));
    parts.AddPart(first);
    parts.AddPart(second);
    parts.AddPart(first);  // a held pointer would be freed twice
    // Two different parts may share a name, and only the repeated pointer is refused. The lookup
    // then returns the part added first, and it is case-sensitive.
    EXPECT_EQ(parts.GetPartCount(0), 2);
    EXPECT_EQ(parts.FindPart(0, zvl::WString(L"H")), first);
    EXPECT_EQ(parts.FindPart(0, zvl::WString(L"h")), nullptr);
    EXPECT_EQ(parts.GetPart(0, -1), nullptr);

    QVPoint point;
    point.SetName(zvl::WString());
    first->SetDataObject(&point);
    // The linked point's name is empty as well, so a plain comparison would match; an empty name
    // must not count as used.
    EXPECT_FALSE(parts.IsPointUsed(zvl::WString()));
    point.SetName(zvl::WString(L"P1"));
    EXPECT_TRUE(parts.IsPointUsed(zvl::WString(L"P1")));
    // The point is declared after the dictionary and so is destroyed first. Unlinking it keeps the
    // part from holding a pointer to a dead object.
    first->SetDataObject(nullptr);
}

TEST(AlignmentParts, ElementListsLinksAndCacheMarks)
{
    QVHorizontalAlignment part;
    EXPECT_EQ(part.GetState(), QVAlignmentGeometry::StateRebuild);
    EXPECT_EQ(part.GetStartPoint(), QVCoord2D(0.0, 0.0));
    EXPECT_FALSE(part.AddElement(nullptr));
    EXPECT_TRUE(part.AddElement(MakeLine(0, 0, 100, 0)));
    EXPECT_EQ(part.GetState(), QVAlignmentGeometry::StateRebuild);  // append does not replace rebuild
    QVCoord2D p;
    // The query builds the cache and clears the mark. Without it the next append would still find
    // the state at rebuild, and the append mark could not be seen.
    ASSERT_TRUE(part.GetPointAtStation(p, 40.0));
    EXPECT_NEAR(p.x, 40.0, 1e-9);
    EXPECT_TRUE(part.AddElement(MakeLine(100, 0, 100, 50)));
    EXPECT_EQ(part.GetState(), QVAlignmentGeometry::StateAppend);
    ASSERT_TRUE(part.GetPointAtStation(p, 120.0));
    EXPECT_NEAR(p.y, 20.0, 1e-9);
    EXPECT_FALSE(part.RemoveElement(part.GetElementCount()));
    // RemoveElement unlinks the element without freeing it, so the pointer is taken over before
    // the call.
    std::unique_ptr<QVHorizontalElement> removed(part.GetElement(1));
    EXPECT_TRUE(part.RemoveElement(1));
    EXPECT_TRUE(part.AddElement(MakeLine(100, 0, 100, -50)));
    // The append after a removal must not weaken the rebuild mark. Station 120 lies 20 into the
    // second line: a cache that kept the removed line would answer y = 20 in place of -20.
    EXPECT_EQ(part.GetState(), QVAlignmentGeometry::StateRebuild);
    ASSERT_TRUE(part.GetPointAtStation(p, 120.0));
    EXPECT_NEAR(p.y, -20.0, 1e-9);
    // A refused insert leaves ownership with the caller, so this line stays in a unique_ptr. Index
    // 5 is past the end of a part with two elements.
    std::unique_ptr<QVHorizontalElement> outside(MakeLine(0, 0, 1, 1));
    EXPECT_FALSE(part.InsertElement(5, outside.get()));
    EXPECT_FALSE(part.InsertElement(-1, outside.get()));
    EXPECT_FALSE(part.InsertElement(0, nullptr));
    ASSERT_TRUE(part.GetPointAtStation(p, 10.0));
    ASSERT_TRUE(part.InsertElement(0, MakeLine(-10, 0, 0, 0)));
    EXPECT_EQ(part.GetState(), QVAlignmentGeometry::StateRebuild);
    ASSERT_TRUE(part.GetPointAtStation(p, 5.0));
    // The inserted line starts at x = -10 and now carries station 0, so station 5 falls at x = -5.
    EXPECT_NEAR(p.x, -5.0, 1e-9);

    QVPoint a, b;
    QVElementLink link;
    // The part has three elements here, so both indices exist; the link is refused because the
    // first index comes after the last. With the range put right, it is still refused once the
    // second object is null.
    link.SetFirstIndex(2);
    link.SetLastIndex(1);
    link.SetSecondObject(&a);
    link.SetThirdObject(&b);
    LogCapture cap;
    EXPECT_FALSE(part.AddElementLink(link));
    EXPECT_TRUE(cap.Has(kParts, 403));
    link.SetFirstIndex(0);
    link.SetLastIndex(0);
    EXPECT_TRUE(part.AddElementLink(link));
    link.SetSecondObject(nullptr);
    EXPECT_FALSE(part.AddElementLink(link));

    std::unique_ptr<QVAlignmentPart> clone(part.Clone());
    auto* copy = dynamic_cast<QVHorizontalAlignment*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetElementCount(), part.GetElementCount());
    ASSERT_EQ(copy->GetElementLinkCount(), 1);
    // Cloning copies the link but not what it points to: the copy refers to the same point object.
    EXPECT_EQ(copy->GetElementLink(0)->GetSecondObject(), &a);
    copy->CopyFrom(*copy, nullptr);  // into itself: nothing
    EXPECT_EQ(copy->GetElementCount(), part.GetElementCount());
}

TEST(AlignmentParts, VerticalPartsPreferRecords)
{
    QVVerticalAlignment part;
    auto* e = new QVVerticalElement(2);
    e->SetStationAndElevation(100.0, 10.0);
    part.AddElement(e);
    part.AddElement(nullptr);
    EXPECT_EQ(part.GetElementCount(), 1);
    EXPECT_EQ(part.FindElementAtStation(100.0), e);
    EXPECT_EQ(part.FindElementAtStation(100.5), nullptr);
    EXPECT_EQ(part.GetVerticalElementCount(), 1);
    EXPECT_FALSE(part.AddRecord(nullptr));
    ASSERT_TRUE(part.AddRecord(new QVVerticalCurveRecord(0)));
    ASSERT_TRUE(part.AddRecord(new QVVerticalCurveRecord(0)));
    // One element and two records give 2, not 3: as soon as the part has records, they stand in
    // for the elements instead of adding to them.
    EXPECT_EQ(part.GetVerticalElementCount(), 2);
    EXPECT_EQ(part.GetLastRecord(), part.GetRecord(1));
    EXPECT_EQ(part.GetHorizontalElementCount(), 0);
    EXPECT_EQ(part.GetStartPoint(), QVCoord2D(0.0, 0.0));
}

// ---- geometry cache ----

TEST(AlignmentGeometry, AppendConvertsOnlyNewElements)
{
    CountingGeometry g;
    EXPECT_TRUE(g.EnsureBuilt());  // empty
    QVCoord2D p;
    for (int i = 0; i < 10; ++i)
    {
        g.lengths.push_back(10.0);
        g.SetState(QVAlignmentGeometry::StateAppend);
        ASSERT_TRUE(g.GetPointAtStation(p, 10.0 * i + 5.0));
        EXPECT_NEAR(p.x, 10.0 * i + 5.0, 1e-9);
    }
    // Ten queries convert ten elements, one per append. Converting the whole list each time would
    // take 1 + 2 + ... + 10 = 55 calls. The rebuild mark below then converts all ten again, which
    // makes 20.
    EXPECT_EQ(g.calls, 10);
    g.SetState(QVAlignmentGeometry::StateRebuild);
    EXPECT_TRUE(g.EnsureBuilt());
    EXPECT_EQ(g.calls, 20);
}

TEST(AlignmentGeometry, FailedBuildsStayFailedUntilMarked)
{
    CountingGeometry g;
    g.lengths = {10.0, 10.0};
    g.failAt = 1;
    QVCoord2D p;
    // Station 5 lies on element 0, which converts well, but the failure of element 1 leaves no
    // partial curve to answer from.
    EXPECT_FALSE(g.GetPointAtStation(p, 5.0));
    EXPECT_EQ(g.GetState(), QVAlignmentGeometry::StateFailed);
    double next = 0.0;
    EXPECT_EQ(g.GetNextStation(next, 0.0, 0.1), QVAlignmentGeometry::NextStationNotBuilt);
    g.failAt = -1;
    // The cause is gone, yet the query still fails: a failed build is not tried again until
    // SetState marks the geometry, so a broken part does not cost a conversion on each query.
    EXPECT_FALSE(g.GetPointAtStation(p, 5.0));
    g.SetState(QVAlignmentGeometry::StateAppend);
    EXPECT_TRUE(g.GetPointAtStation(p, 15.0));
}

TEST(AlignmentGeometry, NextStationCodesAndRefusals)
{
    QVHorizontalAlignment part;
    part.SetStartStation(10.0);
    part.AddElement(MakeLine(0, 0, 50, 0));
    auto* arc = new QVAlignmentArc();
    // A quarter circle of radius 10, about 15.708 long. The line covers stations 10 to 60, so the
    // part ends at 60 + 5 pi, about 75.708.
    arc->SetValue(0, 10.0 * kPi / 2.0);
    arc->SetValue(1, 10.0);
    arc->SetChained();
    part.AddElement(arc);
    double out = 0.0;
    struct Case
    {
        double station, tolerance;
        std::int32_t code;
    };
    // Code 3 is a tolerance that is negative or not finite, code 2 a station before the start or
    // not a number, and code 1 a station at or past the end.
    const Case cases[] = {
        {10.0, -1.0, 3}, {10.0, kNaN, 3}, {10.0, kInf, 3}, {5.0, 0.01, 2}, {kNaN, 0.01, 2}, {200.0, 0.01, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(part.GetNextStation(out, c.station, c.tolerance), c.code) << c.station << " " << c.tolerance;
    ASSERT_EQ(part.GetNextStation(out, 10.0, 0.01), 0);
    EXPECT_NEAR(out, 60.0, 1e-9);  // a line steps to its end
    // A step ending 0.0005 before the end of an element moves to that end.
    ASSERT_EQ(part.GetNextStation(out, 59.9995, 0.01), 0);
    EXPECT_NEAR(out, 60.0, 1e-12);
    const double end = 60.0 + 5.0 * kPi;
    EXPECT_EQ(part.GetNextStation(out, end, 0.01), 1);
    // A walk with any finite tolerance ends.
    double s = 10.0;
    // The step limit turns a walk that never finishes into a failed check instead of a hang. Each
    // step must also move strictly forward.
    int steps = 0;
    while (part.GetNextStation(out, s, 0.001) == 0 && steps < 100000)
    {
        ASSERT_GT(out, s);
        s = out;
        ++steps;
    }
    EXPECT_NEAR(s, end, 1e-9);
    // The line takes a single step, so the others fall on the arc, where the tolerance limits
    // their length.
    EXPECT_GT(steps, 10);
}

// ---- alignment ----

TEST(Alignments, NewAlignmentDefaults)
{
    QVAlignment a;
    EXPECT_EQ(a.GetObjectType(), 9u);
    EXPECT_EQ(a.GetInt(), 1u);
    for (std::uint32_t kind = 0; kind < 4; ++kind)
    {
        EXPECT_EQ(a.GetPartCount(kind), 0);
        EXPECT_EQ(a.GetActivePart(kind), nullptr);
    }
    EXPECT_EQ(a.GetHorizontalElementCount(), 0);
    EXPECT_EQ(a.GetVerticalElementCount(), 0);
    EXPECT_EQ(a.GetStartPoint(), QVCoord2D(0.0, 0.0));
    EXPECT_EQ(a.GetStartStation(), 0.0);
    EXPECT_EQ(a.GetState(), QVAlignmentGeometry::StateRebuild);
    double v = 7.0;
    // A getter that answers false must leave the output argument alone, so the 7 put in beforehand
    // is still there.
    EXPECT_FALSE(a.GetFirstPositiveValue(v));
    EXPECT_EQ(v, 7.0);
}

TEST(Alignments, ActivePartSwapAndCacheMarks)
{
    // These parts live on the stack, which works only because the alignment points to its parts
    // and does not free them.
    QVHorizontalAlignment h1, h2, h3;
    QVAlignment a;
    a.AddHorizontalPart(&h1, false);
    a.AddHorizontalPart(&h1, false);
    EXPECT_EQ(a.GetHorizontalPartCount(), 1);
    a.AddHorizontalPart(&h2, false);
    EXPECT_TRUE(a.EnsureBuilt());
    a.AddHorizontalPart(&h2, true);  // B, A
    EXPECT_EQ(a.GetHorizontalPart(0), &h2);
    EXPECT_EQ(a.GetHorizontalPart(1), &h1);
    EXPECT_EQ(a.GetState(), QVAlignmentGeometry::StateRebuild);
    a.SetActiveHorizontalPart(&h3);  // new first, previous first to the end
    EXPECT_EQ(a.GetHorizontalPart(0), &h3);
    EXPECT_EQ(a.GetHorizontalPart(2), &h2);
    EXPECT_EQ(a.GetHorizontalPart(-1), nullptr);
    EXPECT_TRUE(a.EnsureBuilt());
    // Choosing the part that is already active changes nothing, so the built cache is kept. The
    // EnsureBuilt call before it is needed for that to show.
    a.SetActiveHorizontalPart(&h3);
    EXPECT_EQ(a.GetState(), QVAlignmentGeometry::StateUpToDate);
    LogCapture cap;
    a.AddPart(nullptr);
    EXPECT_TRUE(cap.Has("qvObjects/QVAlignment", 342));
    EXPECT_EQ(a.GetActivePart(4), nullptr);
    EXPECT_TRUE(cap.Has("qvObjects/QVAlignment", 341));
    EXPECT_TRUE(a.ContainsPart(&h1, false));
    EXPECT_FALSE(a.ContainsPart(nullptr, true));

    // Cross-section sets never touch the geometry state; a second horizontal part does.
    SetPart set;
    a.AddPart(&set);
    EXPECT_EQ(a.GetActiveCrossSectionSet(), &set);
    EXPECT_EQ(a.GetState(), QVAlignmentGeometry::StateUpToDate);
    // h1 is already held, behind h3. AddPart moves it to the active place rather than ignoring it,
    // and the change of geometry asks for a rebuild.
    a.AddPart(&h1);
    EXPECT_EQ(a.GetActiveHorizontalPart(), &h1);
    EXPECT_EQ(a.GetState(), QVAlignmentGeometry::StateRebuild);
}

TEST(Alignments, ValuesAndTheirChecks)
{
    QVAlignment a;
    EXPECT_FALSE(a.SetFirstPositiveValue(0.0));
    EXPECT_FALSE(a.SetFirstPositiveValue(-1.0));
    EXPECT_FALSE(a.SetFirstPositiveValue(kNaN));
    EXPECT_TRUE(a.SetSecondPositiveValue(2.0));
    double v = 0.0;
    EXPECT_TRUE(a.GetSecondPositiveValue(v));
    EXPECT_EQ(v, 2.0);
    // Storing a value that is not a number counts as having none: the flag is off and the getter
    // answers 0.
    a.SetFirstOptionalValue(kNaN);
    EXPECT_FALSE(a.HasFirstOptionalValue());
    EXPECT_EQ(a.GetFirstOptionalValue(), 0.0);
    a.SetFirstOptionalValue(2.5);
    EXPECT_TRUE(a.HasFirstOptionalValue());
    EXPECT_EQ(a.GetFirstOptionalValue(), 2.5);
    EXPECT_TRUE(a.SetStateCode(3));
    LogCapture cap;
    EXPECT_FALSE(a.SetStateCode(4));
    EXPECT_TRUE(cap.Has("qvObjects/QVAlignment", 344));
    // The refused code 4 leaves the earlier 3 in place.
    EXPECT_EQ(a.GetStateCode(), 3u);
}

TEST(Alignments, GeometryFollowsTheActiveParts)
{
    QVHorizontalAlignment h;
    // Runs north from (10, 20) for 100, so station 50 is at y = 70 with direction 0. The profile
    // rises from 5 to 15 over the same stations, which gives 10 halfway.
    h.AddElement(MakeLine(10, 20, 10, 120));
    QVVerticalAlignment v;
    auto* pvi0 = new QVVerticalElement(2);
    pvi0->SetStationAndElevation(0.0, 5.0);
    auto* pvi1 = new QVVerticalElement(2);
    pvi1->SetStationAndElevation(100.0, 15.0);
    v.AddElement(pvi0);
    v.AddElement(pvi1);
    QVAlignment a;
    a.AddPart(&h);
    a.AddPart(&v);
    EXPECT_EQ(a.GetStartPoint(), QVCoord2D(10.0, 20.0));
    QVCoord2D p;
    ASSERT_TRUE(a.GetPointAtStation(p, 50.0));
    EXPECT_NEAR(p.y, 70.0, 1e-9);
    double z = 0.0;
    ASSERT_TRUE(a.GetElevationAtStation(z, 50.0));
    EXPECT_NEAR(z, 10.0, 1e-9);
    double dir = 0.0;
    ASSERT_TRUE(a.GetValueAtStation(dir, 50.0));
    EXPECT_NEAR(dir, 0.0, 1e-9);
    // An edit inside the part marks only the part; the alignment follows after its own mark.
    h.AddElement(MakeLine(10, 120, 60, 120));
    // The part is now 150 long, but the alignment still answers from its own cache, which ends at
    // station 100. After the mark, station 120 lies 20 along the new line, at x = 30.
    EXPECT_FALSE(a.GetPointAtStation(p, 120.0));
    a.SetState(QVAlignmentGeometry::StateRebuild);
    ASSERT_TRUE(a.GetPointAtStation(p, 120.0));
    EXPECT_NEAR(p.x, 30.0, 1e-9);
}

TEST(Alignments, CopiesWithAndWithoutACloner)
{
    QVAlignment a;
    a.SetName(zvl::WString(L"A"));
    a.SetSecondName(zvl::WString(L"road"));
    auto* h = new QVHorizontalAlignment();
    h->SetName(zvl::WString(L"H"));
    h->AddElement(MakeLine(0, 0, 10, 0));
    a.AddPart(h);
    a.SetLength(10.0);
    a.SetOptionalText(zvl::WString(L"t"));

    std::unique_ptr<QVAlignment> plain(CreateCopy(a));
    // Without a cloner the copy points to the same part as the source alignment.
    EXPECT_EQ(plain->GetActiveHorizontalPart(), h);
    EXPECT_EQ(plain->GetSecondName(), zvl::WString(L"road"));
    EXPECT_EQ(plain->GetLength(), 10.0);
    ASSERT_TRUE(plain->GetOptionalText().has_value());
    plain->CopyFrom(*plain, nullptr);  // into itself: nothing
    EXPECT_EQ(plain->GetHorizontalPartCount(), 1);

    QVData source{QVDataOptions()};
    QVData target{QVDataOptions()};
    // The source data takes ownership of the part here; the alignment only refers to it.
    source.AddAlignmentPart(h);
    target.GetOrCreateAlignmentParts();
    QVDataCloner cloner(&source, &target);
    QVAlignment copy;
    copy.CopyFrom(a, &cloner);
    ASSERT_NE(copy.GetActiveHorizontalPart(), nullptr);
    EXPECT_NE(copy.GetActiveHorizontalPart(), h);
    ASSERT_NE(target.GetAlignmentParts(), nullptr);
    // With a cloner the part is copied into the target's dictionary, and the copied alignment
    // points to that one, so nothing in it refers back to the source data.
    EXPECT_EQ(target.GetAlignmentParts()->FindPart(0, zvl::WString(L"H")), copy.GetActiveHorizontalPart());
    auto* copiedPart = dynamic_cast<QVHorizontalAlignment*>(copy.GetActiveHorizontalPart());
    ASSERT_NE(copiedPart, nullptr);
    EXPECT_EQ(copiedPart->GetElementCount(), 1);
}

// ---- completion ----

TEST(AlignmentCompletion, PartLengthsAndVerticalCurves)
{
    QVAlignmentPartsDictionary parts;
    auto* v = new QVVerticalAlignment();
    auto* a = new QVVerticalElement(2);
    a->SetStationAndElevation(100.0, 0.0);
    a->SetValue(2, -40.0);
    auto* b = new QVVerticalElement(2);
    b->SetStationAndElevation(300.0, 0.0);
    b->SetValue(2, 60.0);
    v->AddElement(a);
    v->AddElement(b);
    auto* single = new QVVerticalAlignment();
    single->AddElement(new QVVerticalElement(2));
    auto* h = new QVHorizontalAlignment();
    h->AddElement(MakeLine(0, 0, 30, 40));
    auto* kept = new QVHorizontalAlignment();
    kept->SetLength(7.0);
    kept->AddElement(MakeLine(0, 0, 30, 40));
    parts.AddPart(v);
    parts.AddPart(single);
    parts.AddPart(h);
    parts.AddPart(kept);
    // Must come before the lengths are computed, since they use half of each end's curve length; a
    // negative one would shorten the part.
    parts.MakeVerticalCurveLengthsPositive();
    EXPECT_EQ(a->GetValue(2), 40.0);
    EXPECT_TRUE(parts.CompleteHorizontalElements());
    parts.ComputePartLengths();
    // The stations are 200 apart, and half of each curve reaches beyond them: 200 + 40 / 2 + 60 /
    // 2 = 250. A single element spans nothing and gives 0, and a length already set, like the 7
    // below, is not overwritten.
    EXPECT_DOUBLE_EQ(v->GetLength(), 250.0);
    EXPECT_EQ(single->GetLength(), 0.0);
    EXPECT_DOUBLE_EQ(h->GetLength(), 50.0);
    EXPECT_EQ(kept->GetLength(), 7.0);
    auto* line = static_cast<QVAlignmentLine*>(h->GetElement(0));
    // Completion stored the direction from the points as degrees clockwise from north, hence atan2
    // of the east difference over the north one, about 36.87.
    EXPECT_NEAR(line->GetValue(0), std::atan2(30.0, 40.0) * 180.0 / kPi, 1e-9);
}

TEST(AlignmentCompletion, ElementPointsAndPointsOfIntersection)
{
    QVAlignmentPartsDictionary parts;
    auto* h = new QVHorizontalAlignment();
    auto* arc = new QVAlignmentArc();
    arc->SetStartPoint(0.0, 10.0, zvl::WString());
    arc->SetPoint(1, 0.0, 0.0, zvl::WString());
    arc->SetEndPoint(10.0, 0.0, zvl::WString());
    h->AddElement(arc);
    auto* keep = new QVAlignmentArc();
    keep->SetPoint(3, 1.0, 1.0, zvl::WString(L"X"));
    h->AddElement(keep);
    auto* spiral = new QVAlignmentSpiral();
    spiral->SetStartPoint(0.0, 0.0, zvl::WString());
    spiral->SetValue(0, 50.0);
    h->AddElement(spiral);
    parts.AddPart(h);
    LogCapture cap;
    parts.CompleteElementPoints();
    ASSERT_TRUE(arc->IsPointSet(3));
    // Point 3 is where the end tangents meet. The arc about (0, 0) leaves (0, 10) along y = 10 and
    // reaches (10, 0) along x = 10, which cross at (10, 10). The second arc already has a point 3,
    // so that one is kept.
    EXPECT_NEAR(arc->GetPoint(3).x, 10.0, 1e-9);
    EXPECT_NEAR(arc->GetPoint(3).y, 10.0, 1e-9);
    EXPECT_EQ(keep->GetPointName(3), zvl::WString(L"X"));
    EXPECT_FALSE(spiral->IsPointSet(2));
    EXPECT_TRUE(cap.Has(kParts, 405));

    // Three points of intersection: north, then east, then north again.
    QVAlignmentPartsDictionary chain;
    auto* c = new QVHorizontalAlignment();
    c->AddElement(MakeLine(0, -100, 0, 0));
    const QVCoord2D positions[] = {{0, 100}, {100, 100}, {100, 200}};
    QVAlignmentPI* pis[3];
    for (int i = 0; i < 3; ++i)
    {
        pis[i] = new QVAlignmentPI();
        pis[i]->SetPoint(positions[i]);
        // Value 0 is the radius of the curve at the point; only the middle one gets a curve.
        pis[i]->SetValue(0, i == 1 ? 20.0 : 0.0);
        c->AddElement(pis[i]);
    }
    chain.AddPart(c);
    chain.ComputePointOfIntersectionElements();
    EXPECT_EQ(pis[0]->GetLine(), nullptr);  // right after a line the previous point is unset
    ASSERT_NE(pis[1]->GetArc(), nullptr);
    // A right-angle turn of radius 20 has an arc of 20 * pi / 2 = 10 pi. Its tangent length is 20
    // * tan 45 = 20, so of the 100 from the previous point 80 remain for the line.
    EXPECT_NEAR(pis[1]->GetArc()->GetValue(1), 20.0, 1e-9);
    EXPECT_NEAR(pis[1]->GetArc()->GetValue(0), 10.0 * kPi, 1e-9);
    ASSERT_NE(pis[1]->GetLine(), nullptr);
    EXPECT_NEAR(pis[1]->GetLine()->GetValue(1), 80.0, 1e-9);
}

TEST(AlignmentCompletion, PostImportRefusesAnIncompleteChain)
{
    QVData data{QVDataOptions()};
    auto* h = new QVHorizontalAlignment();
    h->SetName(zvl::WString(L"H"));
    auto* spiral = new QVAlignmentSpiral();
    spiral->SetTransitionType(2);  // "bloss" cannot be converted
    h->AddElement(spiral);
    data.AddAlignmentPart(h);
    QVPostImportSwitches switches{};
    // Code 7 reports that completing the horizontal elements failed. The data stays usable: with a
    // convertible type, a length and an end radius set, the same call on the same object gets
    // through and answers 42.
    EXPECT_EQ(data.ProcessAfterImport(&switches), 7);
    spiral->SetTransitionType(3);
    spiral->SetValue(0, 10.0);
    spiral->SetValue(6, 100.0);
    EXPECT_EQ(data.ProcessAfterImport(&switches), 42);
}
