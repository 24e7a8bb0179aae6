/*
 * These tests drive cross-section sets and alignment combinations through their public calls. A
 * set holds entries, and an entry refers to templates by pointer, keeps a value per alignment part
 * and carries a station record. A combination holds segments, a segment holds pairs, and a pair
 * joins a horizontal part with a vertical one to give 3D points. The copy test sends a set through
 * a QVDataCloner and checks that the copy's pointers lead into the target container instead of
 * back to the source. Refused input shows up as a return value, an unchanged count or a log entry
 * caught by LogCapture.
 */
#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVAlignmentCombination.h"
#include "qvObjects/QVCrossSectionSet.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVXSectionTemplates.h"
#include "qvUtils/QVDataCloner.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

// Source tag under which LogCapture finds the entries logged for null pairs and null segments; the
// number passed next to it picks the single entry.
const char* const kParts = "qvObjects/QVAlignmentPartsDictionary";

// The caller gets a bare pointer and decides who owns it: some tests wrap it in a unique_ptr, the
// cloner test gives it to a QVData.
QVXSectionTemplate* Named(const wchar_t* name)
{
    auto* t = new QVXSectionTemplate();
    t->SetName(name);
    return t;
}

QVAlignmentLine* MakeLine(double x0, double y0, double x1, double y1)
{
    auto* line = new QVAlignmentLine();
    line->SetStartPoint(x0, y0, zvl::WString());
    line->SetEndPoint(x1, y1, zvl::WString());
    return line;
}

// Builds a straight grade between two stations. Profile(100, 5, 300, 25) climbs 20 over 200, so
// elevation grows by 0.1 per unit of station. The start station is set to s0 as well, because
// sampling takes its starting point from there.
QVVerticalAlignment* Profile(double s0, double z0, double s1, double z1)
{
    auto* v = new QVVerticalAlignment();
    auto* a = new QVVerticalElement(2);
    a->SetStationAndElevation(s0, z0);
    auto* b = new QVVerticalElement(2);
    b->SetStationAndElevation(s1, z1);
    v->AddElement(a);
    v->AddElement(b);
    v->SetStartStation(s0);
    return v;
}

} // namespace

TEST(CrossSectionSets, FactoryKindsAndTracking)
{
    for (std::uint32_t kind : {2u, 3u})
    {
        std::unique_ptr<QVAlignmentPart> part(CreateAlignmentPart(kind));
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->GetPartKind(), kind);
        std::unique_ptr<QVAlignmentPart> clone(part->Clone());
        EXPECT_EQ(clone->GetPartKind(), kind);
    }
    // The cast down to QVCrossSectionSet holds because kind 2 stands for that class. A set made by
    // the factory starts without tracking.
    std::unique_ptr<QVAlignmentPart> made(CreateAlignmentPart(2));
    EXPECT_FALSE(static_cast<QVCrossSectionSet*>(made.get())->IsTracking());

    // Two templates named A are different objects, so pointer checks can tell them apart where
    // names can't. They are declared before the sets, which keep bare pointers to them, and so
    // outlive them.
    std::unique_ptr<QVXSectionTemplate> a(Named(L"A")), a2(Named(L"A")), b(Named(L"B"));
    struct Case
    {
        bool tracking;
        bool listed;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases)
    {
        QVCrossSectionSet set(c.tracking);
        // A refused null entry must not count: after this call and the two real adds the count is
        // 2.
        EXPECT_FALSE(set.AddEntry(nullptr));
        auto* first = new QVCrossSectionEntry(a.get());
        // The null template comes before B on purpose, since B must still be listed when the set
        // tracks names.
        first->AddTemplate(nullptr);
        first->AddTemplate(b.get());
        EXPECT_TRUE(set.AddEntry(first));
        // An entry whose template has a name already in the set is accepted too; names need not be
        // unique across entries.
        EXPECT_TRUE(set.AddEntry(new QVCrossSectionEntry(a2.get())));
        EXPECT_EQ(set.GetEntryCount(), 2);
        EXPECT_EQ(set.GetEntry(-1), nullptr);
        EXPECT_EQ(set.GetEntry(2), nullptr);
        // Without tracking the answer is false even though both names are in use, so false from
        // such a set doesn't mean that a template is unused.
        EXPECT_EQ(set.IsTemplateNameListed(L"A"), c.listed);
        EXPECT_EQ(set.IsTemplateNameListed(L"B"), c.listed);
        EXPECT_FALSE(set.IsTemplateNameListed(L"a"));
    }
}

TEST(CrossSectionSets, EntryTemplatesAndValues)
{
    std::unique_ptr<QVXSectionTemplate> a(Named(L"A")), a2(Named(L"A")), b(Named(L"B"));
    // The constructor argument becomes template 0, which gives the order a, a2, b. Finding by name
    // returns the first match, and removing takes out just that one: the count drops from 3 to 2
    // and a2 moves up to index 0.
    QVCrossSectionEntry entry(a.get());
    entry.AddTemplate(a2.get());
    entry.AddTemplate(b.get());
    EXPECT_EQ(entry.GetSide(), 1);
    EXPECT_EQ(entry.FindTemplate(L"A"), a.get());
    EXPECT_TRUE(entry.RemoveTemplate(L"A"));
    EXPECT_EQ(entry.GetTemplateCount(), 2);
    EXPECT_EQ(entry.GetTemplate(0), a2.get());
    EXPECT_FALSE(entry.RemoveTemplate(L"C"));
    EXPECT_EQ(entry.GetTemplate(-1), nullptr);

    QVHorizontalAlignment h;
    // A part without a value reads as 0.0, the same as a stored zero. Setting a value twice for
    // one part replaces the first, hence 2.0 below.
    EXPECT_EQ(entry.GetPartValue(&h), 0.0);
    entry.SetPartValue(1.0, &h);
    entry.SetPartValue(2.0, &h);
    EXPECT_EQ(entry.GetPartValue(&h), 2.0);
    entry.SetStation(12.5);
    EXPECT_EQ(entry.GetStationRecord().GetStation(), 12.5);
}

TEST(CrossSectionSets, CopyWithClonerPointsIntoTheTarget)
{
    QVData source{QVDataOptions()};
    QVData target{QVDataOptions()};
    auto* h = new QVHorizontalAlignment();
    h->SetName(L"H");
    source.AddAlignmentPart(h);
    source.AddXSectionTemplate(Named(L"A"));
    source.AddXSectionTemplate(Named(L"B"));
    auto* set = new QVCrossSectionSet(true);
    set->SetName(L"S");
    set->SetNumber(4);
    // B goes in before A, the reverse of the order in which the source got them, so the index
    // checks on the copy prove that the entry's own order is kept.
    auto* entry = new QVCrossSectionEntry(source.GetXSectionTemplates()->Find(L"B"));
    entry->AddTemplate(source.GetXSectionTemplates()->Find(L"A"));
    entry->SetPartValue(3.0, h);
    entry->SetSide(0);
    entry->GetStationRecord().SetOptionalValue(7.0);
    set->AddEntry(entry);
    source.AddAlignmentPart(set);
    // The parts dictionary is made up front but the template dictionary isn't. The later check
    // that the target has one therefore shows that cloning the set creates it.
    target.GetOrCreateAlignmentParts();

    QVDataCloner cloner(&source, &target);
    // The upcast hands the set over as an alignment part; the clone comes back under that base
    // type and is cast down again.
    auto* copy = static_cast<QVCrossSectionSet*>(cloner.CloneObject(static_cast<QVAlignmentPart*>(set)));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetNumber(), 4);
    EXPECT_TRUE(copy->IsTracking());
    ASSERT_EQ(copy->GetEntryCount(), 1);
    const QVCrossSectionEntry* e = copy->GetEntry(0);
    ASSERT_EQ(e->GetTemplateCount(), 2);
    ASSERT_NE(target.GetXSectionTemplates(), nullptr);
    EXPECT_EQ(e->GetTemplate(0), target.GetXSectionTemplates()->Find(L"B"));
    EXPECT_EQ(e->GetTemplate(1), target.GetXSectionTemplates()->Find(L"A"));
    EXPECT_NE(e->GetTemplate(0), source.GetXSectionTemplates()->Find(L"B"));
    // H was not cloned by a call of its own, so the set's clone has to bring it along. Part values
    // are keyed by part pointer: the copied entry knows 3.0 for the target's H and falls back to
    // 0.0 for the source's.
    QVAlignmentPart* targetH = target.GetAlignmentParts()->FindPart(0, L"H");
    ASSERT_NE(targetH, nullptr);
    EXPECT_EQ(e->GetPartValue(targetH), 3.0);
    EXPECT_EQ(e->GetPartValue(h), 0.0);
    EXPECT_EQ(e->GetSide(), 0);
    EXPECT_EQ(e->GetStationRecord().GetOptionalValue(), std::optional<double>(7.0));
    EXPECT_TRUE(copy->IsTemplateNameListed(L"A"));

    copy->CopyFrom(*copy, nullptr); // into itself: nothing
    EXPECT_EQ(copy->GetEntryCount(), 1);
}

TEST(Combinations, ReferencesAndContainsPart)
{
    // Three parts share the name P, two of them horizontal and one vertical. A part is matched by
    // kind and name, not by address, so otherH counts as referenced although just h was added.
    QVHorizontalAlignment h, otherH;
    h.SetName(L"P");
    otherH.SetName(L"P");
    QVVerticalAlignment sameNameV;
    sameNameV.SetName(L"P");
    auto* combination = new QVAlignmentCombination();
    auto* segment = new QVAlignmentSegment();
    {
        LogCapture cap;
        // Null adds are logged and dropped. The combination stays empty, which is why it doesn't
        // reference h yet.
        segment->AddPair(nullptr);
        combination->AddSegment(nullptr);
        EXPECT_TRUE(cap.Has(kParts, 412));
        EXPECT_TRUE(cap.Has(kParts, 411));
    }
    EXPECT_FALSE(combination->ReferencesPart(&h));
    segment->AddPair(new QVAlignmentPartPair(&h, nullptr));
    combination->AddSegment(segment);
    EXPECT_TRUE(combination->ReferencesPart(&otherH));
    EXPECT_FALSE(combination->ReferencesPart(&sameNameV));
    EXPECT_FALSE(combination->ReferencesPart(nullptr));

    QVAlignment alignment;
    alignment.AddPart(combination);
    // With false the search stops at the parts added directly; with true it also looks inside
    // combinations.
    EXPECT_FALSE(alignment.ContainsPart(&otherH, false));
    EXPECT_TRUE(alignment.ContainsPart(&otherH, true));
    EXPECT_FALSE(alignment.ContainsPart(&sameNameV, true));
    // Adding the part didn't make the alignment its owner, so the test frees it. The alignment
    // must not be searched after this point.
    delete combination;
}

TEST(Combinations, SegmentCloneAndPairPoints)
{
    QVHorizontalAlignment h;
    // The line covers stations 0 to 200 and the profile 100 to 300, so both parts are defined
    // between 100 and 200.
    h.AddElement(MakeLine(0, 0, 200, 0));
    h.SetStartStation(0.0);
    std::unique_ptr<QVVerticalAlignment> v(Profile(100.0, 5.0, 300.0, 25.0));

    // A pair without a vertical part has no elevation to give: it answers false and leaves the
    // output as it was.
    QVAlignmentPartPair lonely(&h, nullptr);
    QVCoordTriple out(1, 2, 3);
    EXPECT_FALSE(lonely.GetPoint3DAtStation(150.0, out));
    EXPECT_EQ(out.x, 1.0);

    QVAlignmentSegment segment;
    segment.SetName(L"Seg");
    segment.SetLength(50.0);
    segment.SetStartStation(3.0);
    segment.SetCode(9);
    segment.AddPair(new QVAlignmentPartPair(&h, v.get()));
    // Cloned without a cloner, the segment gets pairs of its own that still point at the original
    // parts.
    std::unique_ptr<QVAlignmentSegment> clone(segment.Clone(nullptr));
    EXPECT_EQ(clone->GetName(), zvl::WString(L"Seg"));
    EXPECT_EQ(clone->GetCode(), 9u);
    EXPECT_EQ(clone->GetStartStation(), 3.0);
    ASSERT_EQ(clone->GetPairCount(), 1);
    EXPECT_EQ(clone->GetPair(0)->GetHorizontalPart(), &h);
    EXPECT_EQ(clone->GetPair(-1), nullptr);

    const QVAlignmentPartPair& pair = *segment.GetPair(0);
    // Station 150 lies 50 past the start of the grade: 5 + 50 * 0.1 = 10.
    ASSERT_TRUE(pair.GetPoint3DAtStation(150.0, out));
    EXPECT_NEAR(out.x, 150.0, 1e-9);
    EXPECT_NEAR(out.y, 0.0, 1e-9);
    EXPECT_NEAR(out.z, 10.0, 1e-9);

    // Sampling starts at the later start station and appends.
    std::vector<QVCoordTriple> samples(1, QVCoordTriple(-1, -1, -1));
    // The later of the two start stations, 0 and 100, wins. The segment's own start station of 3
    // doesn't move it.
    ASSERT_TRUE(pair.SamplePoints(segment, samples, 0.01));
    ASSERT_GE(samples.size(), 2u);
    EXPECT_EQ(samples[0].x, -1.0);
    EXPECT_NEAR(samples[1].x, 100.0, 1e-9);
    EXPECT_NEAR(samples[1].z, 5.0, 1e-9);
    // Strictly increasing x rules out a sample given twice, for instance at the joint of two
    // steps.
    for (std::size_t i = 2; i < samples.size(); ++i)
        EXPECT_GT(samples[i].x, samples[i - 1].x);

    // A length of 1000 runs far past the 100 units both parts share, so sampling fails and must
    // not leave a partial list behind.
    QVAlignmentSegment tooLong;
    tooLong.SetLength(1000.0);
    std::vector<QVCoordTriple> none;
    EXPECT_FALSE(pair.SamplePoints(tooLong, none, 0.01));
    EXPECT_TRUE(none.empty());
}
