#include "qvObjects/QVRsmData.h"

#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVXSectionTemplates.h"
#include "qvUtils/QVDataCloner.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

zvl::WString W(const wchar_t* text)
{
    return zvl::WString(text);
}

QVPoint* MakePoint(const wchar_t* name)
{
    auto* p = new QVPoint();
    p->SetName(W(name));
    return p;
}

QVRsmValue16 Bytes(std::uint8_t seed)
{
    QVRsmValue16 v;
    for (int i = 0; i < 16; ++i)
        v.bytes[i] = static_cast<std::uint8_t>(seed * 17 + i * 31);
    return v;
}

bool SameBytes(const QVRsmValue16& a, const QVRsmValue16& b)
{
    return std::memcmp(a.bytes, b.bytes, 16) == 0;
}

// A job with one dataset per name, each holding one point per given name.
struct RsmFixture : ::testing::Test
{
    QVDataOptions options;
    QVData source{options};
    QVData target{options};

    QVDataset* AddDataset(const wchar_t* name)
    {
        auto* ds = new QVDataset(W(name));
        source.AddDataset(ds);
        return ds;
    }
    QVPoint* AddPoint(QVDataset* ds, const wchar_t* name)
    {
        QVPoint* p = MakePoint(name);
        ds->AddObject(p);
        return p;
    }
};

// Records the datasets it is asked about.
struct RecordingVisitor : QVRsmVisitor
{
    QVRsmNameVisitor inner;
    mutable std::vector<const QVRsmDataset*> asked;
    explicit RecordingVisitor(const wchar_t* name) : inner(W(name)) {}
    bool Accepts(const QVRsmDataset* dataset) const override
    {
        asked.push_back(dataset);
        return inner.Accepts(dataset);
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// null required references

TEST(RsmRecords, NullRequiredReferencesAreLoggedAndKept)
{
    struct Case
    {
        const char* what;
        std::function<void()> build;
        std::vector<std::pair<std::string, int>> logs;
    };
    QVPoint point;
    QVRsmValue16 value;
    const std::vector<Case> cases = {
        {"dataset", [] { QVRsmDataset d(nullptr); EXPECT_EQ(d.GetJobDataset(), nullptr); },
         {{"qvObjects/QVRsmDataset", 20}}},
        {"alignment",
         [] {
             QVRsmDataset ds(nullptr);
             QVRsmAlignment a(nullptr, 7, &ds);
             EXPECT_EQ(a.GetNumber(), 7u);
             EXPECT_EQ(a.GetDataset(), &ds);
             EXPECT_TRUE(a.AddElement1(new QVRsmAlignmentElement0(nullptr)));
         },
         {{"qvObjects/QVRsmDataset", 20}, {"qvObjects/QVRsmAlignment", 40}, {"qvObjects/QVRsmAlignment", 60}}},
        {"element", [] { QVRsmAlignmentElement2 e(nullptr, 1.5); EXPECT_EQ(e.GetKind(), 2u); },
         {{"qvObjects/QVRsmAlignment", 60}}},
        {"sub-element may be null", [] { QVRsmSubElement2 s(nullptr); }, {}},
        {"survey set", [&] { QVRsmSurveySet s(nullptr, value, 1, 2); }, {{"qvObjects/QVRsmSurveySet", 30}}},
        {"measured point set", [] { QVRsmMeasPntSet s(3, nullptr); }, {{"qvObjects/QVRsmMeasPntSet", 25}}},
        {"measured point, in order",
         [] {
             QVRsmMeasPoint m(nullptr, nullptr, 1, 2, nullptr, -1);
             EXPECT_EQ(m.GetIndex(), -1);
         },
         {{"qvObjects/QVRsmMeasPoint", 31},
          {"qvObjects/QVRsmMeasPoint", 33},
          {"qvObjects/QVRsmMeasPoint", 35},
          {"qvObjects/QVRsmMeasPoint", 37}}},
        {"complete records log nothing",
         [&] {
             QVRsmSurveySet s(&point, value, 1, 2);
             QVRsmTemplateLink link(nullptr, nullptr, nullptr);
             QVRsmMeasPoint m(&point, &s, 1, 2, &link, 0);
             QVRsmSubElement0 sub(&point, 3);
         },
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture cap;
        c.build();
        auto records = cap.Records();
        ASSERT_EQ(records.size(), c.logs.size());
        for (std::size_t i = 0; i < records.size(); ++i)
        {
            EXPECT_EQ(records[i].source, c.logs[i].first);
            EXPECT_EQ(records[i].line, c.logs[i].second);
            EXPECT_TRUE(records[i].message.IsEmpty());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// lists

TEST(RsmRecords, ListsRefuseNullAndPointersTheHolderAlreadyHolds)
{
    QVPoint point;
    QVRsmAlignment a(nullptr, 1, nullptr);
    auto* e = new QVRsmAlignmentElement1(&point);
    EXPECT_FALSE(a.AddElement2(nullptr));
    EXPECT_EQ(a.GetElement2Count(), 0);
    EXPECT_TRUE(a.AddElement2(e));
    EXPECT_FALSE(a.AddElement2(e));
    EXPECT_FALSE(a.AddElement1(e));
    EXPECT_FALSE(a.AddElement3(e));
    EXPECT_EQ(a.GetElement1Count() + a.GetElement2Count() + a.GetElement3Count(), 1);
    EXPECT_EQ(a.GetElement2(0), e);
    EXPECT_EQ(a.GetElement2(-1), nullptr);
    EXPECT_EQ(a.GetElement2(1), nullptr);
    EXPECT_EQ(a.GetElement2(INT32_MIN), nullptr);
    EXPECT_EQ(a.GetElement2(INT32_MAX), nullptr);

    QVDataset job;
    QVRsmData root;
    auto* ds = new QVRsmDataset(&job);
    EXPECT_TRUE(root.AddDataset(ds));
    EXPECT_FALSE(root.AddDataset(ds));
    EXPECT_FALSE(root.AddInfoRecord(nullptr));
    EXPECT_EQ(root.GetDatasetCount(), 1);
    // After Clear the same address may come back as a new record.
    root.Clear();
    EXPECT_TRUE(root.AddDataset(new QVRsmDataset(nullptr)));

    QVRsmMeasPntSet set(1, &a);
    QVRsmSurveySet survey(&point, QVRsmValue16{}, 0, 0);
    QVRsmTemplateLink link(nullptr, nullptr, nullptr);
    auto* m = new QVRsmMeasPoint(&point, &survey, 0, 0, &link, 0);
    EXPECT_TRUE(set.AddMeasPoint(m));
    EXPECT_FALSE(set.AddMeasPoint(m));
    EXPECT_EQ(set.GetMeasPointCount(), 1);

    QVRsmAlignmentGroup group(W(L"G"), 1, 2.0);
    auto* ra = new QVRsmAlignment(nullptr, 0, nullptr);
    EXPECT_TRUE(group.AddAlignment(ra));
    EXPECT_FALSE(group.AddAlignment(ra));
    EXPECT_FALSE(group.AddAlignment(nullptr));
    EXPECT_EQ(group.GetAlignment(1), nullptr);
}

TEST(RsmRecords, DestroyingAGroupLeavesJobObjectsAlive)
{
    QVAlignment jobAlignment;
    QVPoint point;
    {
        QVRsmAlignmentGroup group(W(L"G"), 1, 2.0);
        for (int i = 0; i < 3; ++i)
        {
            auto* a = new QVRsmAlignment(&jobAlignment, static_cast<std::uint32_t>(i), nullptr);
            a->AddElement1(new QVRsmAlignmentElement0(&point));
            a->AddElement3(new QVRsmAlignmentElement2(&point, 1.0));
            ASSERT_TRUE(group.AddAlignment(a));
        }
        EXPECT_EQ(group.GetAlignmentCount(), 3);
    }
    point.SetName(W(L"still here"));
    EXPECT_EQ(point.GetName(), W(L"still here"));
}

// ---------------------------------------------------------------------------------------------
// optionals and by-value members

TEST(RsmRecords, OptionalsStartUnsetAndCopyTheirState)
{
    QVPoint point;
    QVRsmAlignmentElement2 e(&point, 4.0);
    EXPECT_EQ(e.GetSecondValue(), 0.0);
    EXPECT_FALSE(e.HasSecondValue());
    e.SetSecondValue(2.5);
    EXPECT_EQ(e.GetSecondValue(), 2.5);
    EXPECT_EQ(e.GetValue(), 4.0);

    QVRsmAlignmentGroup g(W(L""), 0, 0.0);
    EXPECT_EQ(g.GetOptionalNumber(), 0u);
    EXPECT_FALSE(g.HasOptionalNumber());
    g.SetOptionalNumber(9u);
    EXPECT_TRUE(g.HasOptionalNumber());
    g.SetOptionalNumber(std::optional<std::uint32_t>());
    EXPECT_FALSE(g.HasOptionalNumber());

    QVRsmValue16 all;
    std::memset(all.bytes, 0xFF, 16);
    QVRsmInfoRecord info(all);
    QVRsmValue16 out = Bytes(3);
    EXPECT_FALSE(info.GetSecondValue(out));
    EXPECT_TRUE(SameBytes(out, Bytes(3)));
    info.SetSecondValue(Bytes(5));
    EXPECT_TRUE(info.GetSecondValue(out));
    EXPECT_TRUE(SameBytes(out, Bytes(5)));
    EXPECT_TRUE(SameBytes(info.GetFirstValue(), all));

    QVRsmSurveySet survey(&point, Bytes(1), 1, 2);
    EXPECT_TRUE(survey.GetOptionalText().IsEmpty());
    EXPECT_FALSE(survey.HasOptionalText());
    survey.SetOptionalText(W(L"t"));
    EXPECT_EQ(survey.GetOptionalText(), W(L"t"));

    QVRsmMeasPoint m(&point, &survey, 1, 2, nullptr, 0);
    EXPECT_FALSE(m.GetFieldC().has_value());
    m.SetFieldC(std::uint64_t{1} << 40);
    m.SetFieldF(std::uint8_t{255});
    EXPECT_EQ(*m.GetFieldC(), std::uint64_t{1} << 40);
    EXPECT_EQ(*m.GetFieldF(), 255);
    m.SetFieldC(std::nullopt);
    EXPECT_FALSE(m.GetFieldC().has_value());
}

TEST(RsmRecords, SurveySetAddItemRefusesIncompleteItems)
{
    QVPoint point;
    QVRsmSubElement2 sub(&point);
    QVRsmSurveySet set(&point, QVRsmValue16{}, 0, 0);

    QVRsmSurveyItem noValue(1);
    noValue.SetSubElement(&sub);
    QVRsmSurveyItem noSub(1);
    noSub.SetValue(1.0);
    QVRsmSurveyItem numberZero(0);
    numberZero.SetSubElement(&sub);
    numberZero.SetValue(1.0);
    for (const QVRsmSurveyItem* item : {&noValue, &noSub, &numberZero})
        EXPECT_FALSE(set.AddItem(*item));
    EXPECT_EQ(set.GetItemCount(), 0);

    QVRsmSurveyItem good(1);
    good.SetSubElement(&sub);
    good.SetValue(3.0);
    ASSERT_TRUE(set.AddItem(good));
    good.SetValue(4.0);
    ASSERT_NE(set.GetItem(0), nullptr);
    EXPECT_EQ(set.GetItem(0)->GetValue(), 3.0);
    EXPECT_EQ(set.GetItem(1), nullptr);
    EXPECT_EQ(set.GetItem(-1), nullptr);
    set.GetItem(0)->SetNumber(8);
    EXPECT_EQ(set.GetItem(0)->GetNumber(), 8u);

    EXPECT_EQ(set.GetSurveyItem()->GetSubElement(), nullptr);
    EXPECT_FALSE(set.GetSurveyItem()->HasValue());
    set.SetSurveyItem(good);
    EXPECT_EQ(set.GetSurveyItem()->GetSubElement(), &sub);
    EXPECT_EQ(set.GetSurveyItem()->GetValue(), 4.0);
}

// ---------------------------------------------------------------------------------------------
// root: lookups and Clear

TEST_F(RsmFixture, DatasetWalkUsesOneSharedCache)
{
    QVDataset* jobA = AddDataset(L"A");
    QVDataset* jobB = AddDataset(L"B");
    QVRsmData root;
    auto* a = new QVRsmDataset(jobA);
    a->SetName(W(L"A"));
    auto* b = new QVRsmDataset(jobB);
    b->SetName(W(L"B"));
    root.AddDataset(a);
    root.AddDataset(b);

    RecordingVisitor first(L"B");
    EXPECT_EQ(root.FindDataset(first), b);
    EXPECT_EQ(first.asked, (std::vector<const QVRsmDataset*>{a, b}));

    RecordingVisitor second(L"B");
    EXPECT_EQ(root.FindDataset(second), b);
    EXPECT_EQ(second.asked, (std::vector<const QVRsmDataset*>{b}));

    RecordingVisitor missing(L"C");
    EXPECT_EQ(root.FindDataset(missing), nullptr);
    // The cache is asked first, then skipped in the list.
    EXPECT_EQ(missing.asked, (std::vector<const QVRsmDataset*>{b, a}));

    // Still cached: answered without testing A.
    RecordingVisitor again(L"B");
    EXPECT_EQ(root.FindDataset(again), b);
    EXPECT_EQ(again.asked.size(), 1u);

    EXPECT_EQ(root.FindDatasetByJobDataset(jobB), b);
    EXPECT_EQ(root.FindDatasetByJobDataset(jobA), a);
    EXPECT_EQ(root.FindDatasetByName(W(L"b")), nullptr);
}

TEST_F(RsmFixture, LookupsAnswerAsTheModelSays)
{
    QVDataset* jobA = AddDataset(L"A");
    QVPoint* p1 = AddPoint(jobA, L"P1");
    QVPoint* p2 = AddPoint(jobA, L"P2");
    QVPoint stray;
    stray.SetName(W(L"P1"));

    QVRsmData root;
    EXPECT_EQ(root.GetDefaultDataset(), nullptr);
    EXPECT_EQ(root.GetDefaultDataset(), nullptr);
    auto* unnamed = new QVRsmDataset(nullptr);
    auto* a = new QVRsmDataset(jobA);
    a->SetName(W(L"A"));
    root.AddDataset(unnamed);
    root.AddDataset(a);

    EXPECT_EQ(root.FindDatasetByName(W(L"")), unnamed);
    EXPECT_EQ(root.FindDatasetByJobDataset(nullptr), unnamed);
    EXPECT_EQ(root.FindDatasetOf(static_cast<const QVRsmSubElement*>(nullptr)), nullptr);
    QVRsmSubElement2 pointless(nullptr);
    EXPECT_EQ(root.FindDatasetOf(&pointless), nullptr);
    QVRsmAlignmentElement0 e(p2);
    EXPECT_EQ(root.FindDatasetOf(&e), a);
    // A point of the same name that the dataset does not hold is not found.
    QVRsmSubElement0 strayElement(&stray, 1);
    EXPECT_EQ(root.FindDatasetOf(&strayElement), nullptr);

    root.AddSubElement(new QVRsmSubElement2(nullptr));
    root.AddSubElement(new QVRsmSubElement1(p1, 1));
    root.AddSubElement(new QVRsmSubElement0(p2, 2));
    // Sub-element 0 has no point: a null default is stored and searched again.
    EXPECT_EQ(root.GetDefaultDataset(), nullptr);
    EXPECT_EQ(root.FindElementByPointName(W(L"P1")), root.GetSubElement(1));
    EXPECT_EQ(root.FindElementByPointName(W(L"p1")), nullptr);
    EXPECT_EQ(root.FindElementByPointName(W(L"")), nullptr);

    QVRsmData second;
    second.AddDataset(new QVRsmDataset(jobA));
    second.AddSubElement(new QVRsmSubElement0(p2, 2));
    EXPECT_EQ(second.GetDefaultDataset(), second.GetDataset(0));

    QVAlignment job;
    QVRsmAlignment ra(&job, 0, a);
    ra.AddElement1(new QVRsmAlignmentElement0(p1));
    ra.AddElement3(new QVRsmAlignmentElement0(nullptr));
    ra.AddElement3(new QVRsmAlignmentElement1(p1));
    EXPECT_EQ(ra.FindElementByPointName(W(L"P1")), ra.GetElement3(1));
    EXPECT_EQ(ra.FindElementByPointName(W(L"P2")), nullptr);

    QVNamedObject n1, n2, n3;
    n2.SetName(W(L"X"));
    n3.SetName(W(L"X"));
    EXPECT_FALSE(root.AddNamedRef(nullptr));
    root.AddNamedRef(&n1);
    root.AddNamedRef(&n2);
    root.AddNamedRef(&n3);
    EXPECT_EQ(root.FindNamedRef(W(L"X")), &n2);
    EXPECT_EQ(root.FindNamedRef(W(L"")), &n1);
    EXPECT_EQ(root.FindNamedRef(W(L"x")), nullptr);
}

TEST_F(RsmFixture, ClearKeepsNamesAndNamedReferences)
{
    QVDataset* jobA = AddDataset(L"A");
    QVPoint* p = AddPoint(jobA, L"P");
    QVNamedObject named;
    QVRsmData root;
    root.SetName(W(L"N"));
    root.SetSecondText(W(L"S"));
    root.SetFirstSetting(1);
    root.SetSecondSetting(2);
    root.AddInfoRecord(new QVRsmInfoRecord(Bytes(1)));
    auto* ds = new QVRsmDataset(jobA);
    root.AddDataset(ds);
    root.AddSubElement(new QVRsmSubElement2(p));
    root.AddSurveySet(new QVRsmSurveySet(p, Bytes(2), 1, 1));
    auto* ra = new QVRsmAlignment(nullptr, 0, ds);
    root.AddMeasPntSet(new QVRsmMeasPntSet(1, ra));
    auto* group = new QVRsmAlignmentGroup(W(L"G"), 0, 0);
    group->AddAlignment(ra);
    root.AddAlignmentGroup(group);
    root.AddNamedRef(&named);
    EXPECT_EQ(root.GetDefaultDataset(), ds);

    root.Clear();
    EXPECT_EQ(root.GetInfoRecordCount() + root.GetDatasetCount() + root.GetSubElementCount() +
                  root.GetSurveySetCount() + root.GetMeasPntSetCount() + root.GetAlignmentGroupCount(),
              0);
    EXPECT_EQ(root.GetFirstSetting(), 5u);
    EXPECT_EQ(root.GetSecondSetting(), 4u);
    EXPECT_EQ(root.GetName(), W(L"N"));
    EXPECT_EQ(root.GetSecondText(), W(L"S"));
    EXPECT_EQ(root.GetNamedRefCount(), 1);
    EXPECT_EQ(root.GetDefaultDataset(), nullptr);
    EXPECT_EQ(root.FindDatasetByJobDataset(jobA), nullptr);
    EXPECT_EQ(p->GetName(), W(L"P"));
}

// ---------------------------------------------------------------------------------------------
// copies

TEST_F(RsmFixture, ElementCopiesKeepKindAndMapThePoint)
{
    QVDataset* jobA = AddDataset(L"A");
    QVPoint* p = AddPoint(jobA, L"P");
    QVDataCloner cloner(&source, &target);
    QVDataObject* mapped = cloner.CloneObject(p, jobA);
    ASSERT_NE(mapped, nullptr);

    std::vector<std::unique_ptr<QVRsmAlignmentElement>> elements;
    elements.emplace_back(new QVRsmAlignmentElement0(p));
    elements.emplace_back(new QVRsmAlignmentElement1(p));
    auto* e2 = new QVRsmAlignmentElement2(p, 6.5);
    e2->SetSecondValue(1.0);
    elements.emplace_back(e2);
    for (const auto& e : elements)
    {
        std::unique_ptr<QVRsmAlignmentElement> copy(e->Clone(&cloner));
        EXPECT_EQ(copy->GetKind(), e->GetKind());
        EXPECT_EQ(copy->GetPoint(), mapped);
        if (auto* k2 = dynamic_cast<QVRsmAlignmentElement2*>(copy.get()))
        {
            EXPECT_EQ(k2->GetValue(), 6.5);
            EXPECT_FALSE(k2->HasSecondValue());
            EXPECT_EQ(k2->GetSecondValue(), 0.0);
        }
    }

    std::vector<std::unique_ptr<QVRsmSubElement>> subs;
    subs.emplace_back(new QVRsmSubElement0(p, 3));
    subs.emplace_back(new QVRsmSubElement1(p, 4));
    subs.emplace_back(new QVRsmSubElement2(p));
    subs.emplace_back(new QVRsmSubElement2(nullptr));
    for (const auto& s : subs)
    {
        std::unique_ptr<QVRsmSubElement> copy(s->Clone(&cloner));
        EXPECT_EQ(copy->GetKind(), s->GetKind());
        EXPECT_EQ(copy->GetPoint(), s->GetPoint() ? mapped : nullptr);
        if (auto* k0 = dynamic_cast<QVRsmSubElement0*>(copy.get())) {
            EXPECT_EQ(k0->GetNumber(), 3u);
        }
        if (auto* k1 = dynamic_cast<QVRsmSubElement1*>(copy.get())) {
            EXPECT_EQ(k1->GetNumber(), 4u);
        }
    }
    // Without a cloner the references stay.
    std::unique_ptr<QVRsmSubElement> same(subs[0]->Clone(nullptr));
    EXPECT_EQ(same->GetPoint(), p);
}

TEST_F(RsmFixture, RecordCopiesTakeWhatTheirClassCopies)
{
    QVDataset* jobA = AddDataset(L"A");
    QVPoint* p = AddPoint(jobA, L"P");
    QVDataCloner cloner(&source, &target);

    // dataset
    QVRsmDataset ds(jobA);
    ds.SetName(W(L"D"));
    ds.SetThirdText(W(L"3"));
    ds.SetFourthText(W(L"4"));
    std::unique_ptr<QVRsmDataset> dsCopy(ds.Clone(&cloner));
    EXPECT_EQ(dsCopy->GetJobDataset(), target.FindDataset(W(L"A")));
    EXPECT_NE(dsCopy->GetJobDataset(), nullptr);
    EXPECT_EQ(dsCopy->GetName(), W(L"D"));
    EXPECT_FALSE(dsCopy->GetOptionalText().has_value());
    EXPECT_EQ(dsCopy->GetThirdText(), W(L"3"));
    EXPECT_EQ(dsCopy->GetFourthText(), W(L"4"));

    // info record, bit for bit
    QVRsmInfoRecord info(Bytes(7));
    info.SetOptionalText(W(L"i"));
    std::unique_ptr<QVRsmInfoRecord> infoCopy(info.Clone());
    QVRsmValue16 out;
    EXPECT_TRUE(SameBytes(infoCopy->GetFirstValue(), Bytes(7)));
    EXPECT_FALSE(infoCopy->GetSecondValue(out));
    EXPECT_EQ(*infoCopy->GetOptionalText(), W(L"i"));

    // alignment and group
    QVAlignment job;
    job.SetName(W(L"AL"));
    auto* ra = new QVRsmAlignment(&job, 12, &ds);
    ra->AddElement2(new QVRsmAlignmentElement1(p));
    ra->AddElement3(new QVRsmAlignmentElement0(p));
    QVRsmAlignmentGroup group(W(L"G"), 2, 3.5);
    group.SetOptionalNumber(4u);
    group.AddAlignment(ra);
    std::unique_ptr<QVRsmAlignmentGroup> groupCopy(group.Clone(&cloner));
    EXPECT_EQ(groupCopy->GetName(), W(L"G"));
    EXPECT_EQ(groupCopy->GetNumber(), 2u);
    EXPECT_EQ(groupCopy->GetValue(), 3.5);
    EXPECT_EQ(groupCopy->GetOptionalNumber(), 4u);
    ASSERT_EQ(groupCopy->GetAlignmentCount(), 1);
    QVRsmAlignment* raCopy = groupCopy->GetAlignment(0);
    EXPECT_EQ(raCopy->GetNumber(), 12u);
    ASSERT_NE(raCopy->GetAlignment(), nullptr);
    EXPECT_NE(raCopy->GetAlignment(), &job);
    EXPECT_EQ(raCopy->GetAlignment()->GetName(), W(L"AL"));
    ASSERT_NE(raCopy->GetDataset(), nullptr);
    EXPECT_NE(raCopy->GetDataset(), &ds);
    EXPECT_EQ(raCopy->GetDataset()->GetName(), W(L"D"));
    EXPECT_EQ(raCopy->GetElement1Count(), 0);
    EXPECT_EQ(raCopy->GetElement2Count(), 1);
    EXPECT_EQ(raCopy->GetElement3Count(), 1);
    EXPECT_EQ(raCopy->GetElement3(0)->GetPoint(), cloner.CloneObject(p));

    // survey set
    QVRsmSubElement0 sub(p, 5);
    QVRsmSurveySet survey(p, Bytes(9), 1, 2);
    survey.SetName(W(L"S"));
    QVRsmSurveyItem item(3);
    item.SetSubElement(&sub);
    item.SetValue(0.25);
    survey.AddItem(item);
    survey.SetSurveyItem(item);
    std::unique_ptr<QVRsmSurveySet> surveyCopy(survey.Clone(&cloner));
    EXPECT_EQ(surveyCopy->GetName(), W(L"S"));
    EXPECT_TRUE(surveyCopy->HasOptionalText());
    EXPECT_TRUE(surveyCopy->GetOptionalText().IsEmpty());
    EXPECT_TRUE(SameBytes(surveyCopy->GetValue(), Bytes(9)));
    EXPECT_EQ(surveyCopy->GetFirstNumber(), 1u);
    EXPECT_EQ(surveyCopy->GetSecondNumber(), 2u);
    EXPECT_EQ(surveyCopy->GetPoint(), cloner.CloneObject(p));
    EXPECT_EQ(surveyCopy->GetSurveyItem()->GetSubElement(), &sub);
    ASSERT_EQ(surveyCopy->GetItemCount(), 1);
    const QVRsmSurveyItem* itemCopy = surveyCopy->GetItem(0);
    EXPECT_NE(itemCopy->GetSubElement(), &sub);
    EXPECT_EQ(itemCopy->GetSubElement()->GetKind(), 0u);
    EXPECT_EQ(itemCopy->GetNumber(), 3u);
    EXPECT_EQ(itemCopy->GetValue(), 0.25);

    // measured point and set
    QVRsmTemplateLink link(nullptr, nullptr, nullptr);
    auto* mp = new QVRsmMeasPoint(p, &survey, 1.5, 2.5, &link, 4);
    mp->SetFieldA(std::uint32_t{1});
    mp->SetFieldE(std::uint64_t{99});
    mp->SetOptionalText(W(L"m"));
    QVRsmMeasPntSet set(6, ra);
    set.SetSecondOptionalText(W(L"two"));
    set.AddMeasPoint(mp);
    LogCapture cap;
    std::unique_ptr<QVRsmMeasPntSet> setCopy(set.Clone(&cloner));
    EXPECT_EQ(cap.Count("zvl_traits", 1), 1u);
    EXPECT_EQ(cap.Count(), 1u);
    EXPECT_EQ(setCopy->GetNumber(), 6u);
    EXPECT_EQ(*setCopy->GetOptionalText(), W(L""));
    EXPECT_EQ(*setCopy->GetSecondOptionalText(), W(L"two"));
    ASSERT_NE(setCopy->GetAlignment(), nullptr);
    EXPECT_NE(setCopy->GetAlignment(), ra);
    ASSERT_EQ(setCopy->GetMeasPointCount(), 1);
    QVRsmMeasPoint* mpCopy = setCopy->GetMeasPoint(0);
    EXPECT_EQ(mpCopy->GetPoint(), cloner.CloneObject(p));
    EXPECT_NE(mpCopy->GetSurveySet(), &survey);
    EXPECT_EQ(mpCopy->GetSurveySet()->GetName(), W(L"S"));
    EXPECT_NE(mpCopy->GetLink(), &link);
    EXPECT_EQ(mpCopy->GetFirstValue(), 1.5);
    EXPECT_EQ(mpCopy->GetSecondValue(), 2.5);
    EXPECT_EQ(mpCopy->GetIndex(), 4);
    EXPECT_EQ(*mpCopy->GetFieldA(), 1u);
    EXPECT_FALSE(mpCopy->GetFieldB().has_value());
    EXPECT_EQ(*mpCopy->GetFieldE(), 99u);
    EXPECT_EQ(*mpCopy->GetOptionalText(), W(L"m"));
}

TEST_F(RsmFixture, MeasPntSetCopyAssertsForEachUnsetText)
{
    QVRsmMeasPntSet set(1, nullptr);
    LogCapture cap;
    std::unique_ptr<QVRsmMeasPntSet> copy(set.Clone(nullptr));
    EXPECT_EQ(cap.Count("zvl_traits", 1), 2u);
    EXPECT_TRUE(copy->GetOptionalText().has_value());
    EXPECT_TRUE(copy->GetSecondOptionalText().has_value());
    EXPECT_TRUE(copy->GetOptionalText()->IsEmpty());
    // The null alignment is logged again by the copy's constructor.
    EXPECT_EQ(cap.Count("qvObjects/QVRsmMeasPntSet", 25), 1u);
}

TEST_F(RsmFixture, CopyingARootTwiceMapsPointsOnceAndRecordsAnew)
{
    QVDataset* jobA = AddDataset(L"A");
    QVPoint* p = AddPoint(jobA, L"P");
    auto* root = new QVRsmData();
    source.SetRsmData(root);
    root->SetName(W(L"R"));
    root->SetSecondSetting(9);
    auto* ds = new QVRsmDataset(jobA);
    ds->SetName(W(L"A"));
    root->AddDataset(ds);
    root->AddInfoRecord(new QVRsmInfoRecord(Bytes(1)));
    root->AddSubElement(new QVRsmSubElement1(p, 2));
    root->AddSurveySet(new QVRsmSurveySet(p, Bytes(2), 3, 4));
    QVNamedObject named;
    root->AddNamedRef(&named);

    QVDataCloner cloner(&source, &target);
    std::unique_ptr<QVRsmData> one(root->Clone(&cloner));
    std::unique_ptr<QVRsmData> two(root->Clone(&cloner));
    QVDataset* targetA = target.FindDataset(W(L"A"));
    ASSERT_NE(targetA, nullptr);
    ASSERT_EQ(targetA->GetObjectCount(), 1);
    QVDataObject* mapped = targetA->GetObject(0);
    for (QVRsmData* copy : {one.get(), two.get()})
    {
        EXPECT_EQ(copy->GetName(), W(L"R"));
        EXPECT_EQ(copy->GetSecondSetting(), 9u);
        EXPECT_EQ(copy->GetNamedRefCount(), 0);
        ASSERT_EQ(copy->GetSubElementCount(), 1);
        EXPECT_EQ(copy->GetSubElement(0)->GetPoint(), mapped);
        EXPECT_EQ(copy->GetSurveySet(0)->GetPoint(), mapped);
        EXPECT_EQ(copy->GetDataset(0)->GetJobDataset(), targetA);
        EXPECT_EQ(copy->GetInfoRecordCount(), 1);
        EXPECT_EQ(copy->GetDefaultDataset(), copy->GetDataset(0));
    }
    EXPECT_NE(one->GetSubElement(0), two->GetSubElement(0));
    EXPECT_NE(one->GetSubElement(0), root->GetSubElement(0));
}

TEST_F(RsmFixture, CopyRsmDataCopiesTheTreeIntoTheDestination)
{
    QVDataset* jobA = AddDataset(L"A");
    QVPoint* p = AddPoint(jobA, L"P");
    QVRsmData* root = source.GetOrCreateRsmData();
    auto* ds = new QVRsmDataset(jobA);
    ds->SetName(W(L"A"));
    root->AddDataset(ds);
    root->AddSubElement(new QVRsmSubElement0(p, 1));
    QVAlignment job;
    auto* ra = new QVRsmAlignment(&job, 1, ds);
    ra->AddElement3(new QVRsmAlignmentElement2(p, 1.0));
    auto* group = new QVRsmAlignmentGroup(W(L"G"), 0, 0);
    group->AddAlignment(ra);
    root->AddAlignmentGroup(group);

    source.AttachCloner(&target);
    EXPECT_TRUE(source.CopyRsmData());
    QVRsmData* copy = target.GetRsmData();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, root);
    QVDataset* targetA = target.FindDataset(W(L"A"));
    ASSERT_NE(targetA, nullptr);
    QVDataObject* mapped = targetA->FindObjectByName(W(L"P"), 0);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(copy->GetSubElement(0)->GetPoint(), mapped);
    EXPECT_EQ(copy->FindDatasetByJobDataset(targetA), copy->GetDataset(0));
    EXPECT_EQ(copy->GetDefaultDataset(), copy->GetDataset(0));
    EXPECT_EQ(copy->GetAlignmentGroup(0)->GetAlignment(0)->FindElementByPointName(W(L"P"))->GetPoint(),
              mapped);
}

// ---------------------------------------------------------------------------------------------
// cross-section family

TEST(RsmXSections, ConstructionAndItems)
{
    std::optional<std::uint8_t> optionalFlag = std::uint8_t{7};
    QVRsmXSection section(12.5, 3, optionalFlag);
    EXPECT_FALSE(optionalFlag.has_value());
    std::uint8_t out = 0;
    ASSERT_TRUE(section.GetOptionalFlag(out));
    EXPECT_EQ(out, 7);
    EXPECT_EQ(section.GetFlag(), 3);
    EXPECT_EQ(section.GetStation()->GetStation(), 12.5);
    EXPECT_TRUE(section.GetStation()->GetName().IsEmpty());
    section.GetStation()->SetName(W(L"S1"));
    EXPECT_EQ(section.GetStation()->GetName(), W(L"S1"));

    std::optional<std::uint8_t> none;
    QVRsmXSection bare(0, 0, none);
    out = 9;
    EXPECT_FALSE(bare.GetOptionalFlag(out));
    EXPECT_EQ(out, 9);

    auto* link = new QVRsmTemplateLink(nullptr, nullptr, nullptr);
    EXPECT_TRUE(section.AddLink1(link));
    EXPECT_FALSE(section.AddLink2(link));
    EXPECT_FALSE(section.AddLink2(nullptr));
    EXPECT_EQ(section.GetLink2Count(), 0);
    EXPECT_EQ(section.GetLink1(1), nullptr);

    QVRsmFormCtrlTarget target(1, 2);
    EXPECT_TRUE(target.AddItem(QVRsmTargetItem(nullptr, nullptr, nullptr, 0.0)));
    EXPECT_EQ(target.GetItemCount(), 1);
    target.GetItem(0)->SetValue(5.0);
    EXPECT_EQ(target.GetItem(0)->GetValue(), 5.0);
    EXPECT_EQ(target.GetItem(1), nullptr);

    QVRsmXSectionGroup group(nullptr, nullptr, 1);
    auto* owned = new QVRsmXSection(1.0, 0, none);
    EXPECT_TRUE(group.AddXSection(owned));
    EXPECT_FALSE(group.AddXSection(owned));
    auto* t = new QVRsmFormCtrlTarget(0, 0);
    EXPECT_TRUE(group.AddFormCtrlTarget(t));
    EXPECT_FALSE(group.AddFormCtrlTarget(t));
}

TEST_F(RsmFixture, CrossSectionCopiesOwnTheirExtraCopies)
{
    QVDataset* jobA = AddDataset(L"A");
    QVPoint* p = AddPoint(jobA, L"P");
    QVXSectionTemplate tmpl;
    tmpl.SetName(W(L"T"));
    QVXSectionTemplatePoint tpoint;
    tpoint.SetName(W(L"TP"));
    QVCrossSectionEntry entry(&tmpl);
    entry.SetStation(40.0);
    QVHorizontalAlignment part;

    QVRsmXSectionGroup group(&part, nullptr, 2);
    group.SetText(W(L"G"));
    std::optional<std::uint8_t> flag = std::uint8_t{1};
    auto* section = new QVRsmXSection(10.0, 4, flag);
    section->GetStation()->SetName(W(L"S"));
    section->GetStation()->SetFirstObject(p);
    section->AddLink1(new QVRsmTemplateLink(&part, &entry, &tmpl));
    section->AddLink2(new QVRsmTemplateLink(nullptr, nullptr, nullptr));
    group.AddXSection(section);
    auto* fct = new QVRsmFormCtrlTarget(5, 6);
    fct->SetFirstText(W(L"a"));
    fct->SetSecondText(W(L"b"));
    fct->AddItem(QVRsmTargetItem(&part, &entry, &tpoint, 2.5));
    fct->AddItem(QVRsmTargetItem(nullptr, nullptr, nullptr, 1.0));
    group.AddFormCtrlTarget(fct);

    QVDataCloner cloner(&source, &target);
    std::unique_ptr<QVRsmXSectionGroup> copy(group.Clone(&cloner));
    EXPECT_EQ(copy->GetFlag(), 2);
    EXPECT_EQ(copy->GetText(), W(L"G"));
    // The target has no parts dictionary: the parts cannot be mapped.
    EXPECT_EQ(copy->GetFirstPart(), nullptr);
    ASSERT_EQ(copy->GetXSectionCount(), 1);
    QVRsmXSection* sectionCopy = copy->GetXSection(0);
    std::uint8_t out = 0;
    EXPECT_TRUE(sectionCopy->GetOptionalFlag(out));
    EXPECT_EQ(out, 1);
    EXPECT_EQ(sectionCopy->GetFlag(), 4);
    EXPECT_EQ(sectionCopy->GetStation()->GetName(), W(L"S"));
    EXPECT_EQ(sectionCopy->GetStation()->GetStation(), 10.0);
    EXPECT_EQ(sectionCopy->GetStation()->GetFirstObject(), cloner.CloneObject(p));
    ASSERT_EQ(sectionCopy->GetLink1Count(), 1);
    ASSERT_EQ(sectionCopy->GetLink2Count(), 1);
    QVRsmTemplateLink* linkCopy = sectionCopy->GetLink1(0);
    ASSERT_NE(linkCopy->GetTemplate(), nullptr);
    EXPECT_NE(linkCopy->GetTemplate(), &tmpl);
    EXPECT_EQ(linkCopy->GetTemplate()->GetName(), W(L"T"));
    ASSERT_NE(linkCopy->GetCrossSectionEntry(), nullptr);
    EXPECT_NE(linkCopy->GetCrossSectionEntry(), &entry);
    EXPECT_EQ(linkCopy->GetCrossSectionEntry()->GetStation(), 40.0);
    EXPECT_EQ(sectionCopy->GetLink2(0)->GetTemplate(), nullptr);

    ASSERT_EQ(copy->GetFormCtrlTargetCount(), 1);
    QVRsmFormCtrlTarget* targetCopy = copy->GetFormCtrlTarget(0);
    EXPECT_EQ(targetCopy->GetFirstNumber(), 5u);
    EXPECT_EQ(targetCopy->GetSecondNumber(), 6u);
    EXPECT_EQ(targetCopy->GetFirstText(), W(L"a"));
    EXPECT_EQ(targetCopy->GetSecondText(), W(L"b"));
    ASSERT_EQ(targetCopy->GetItemCount(), 2);
    const QVRsmTargetItem* item = targetCopy->GetItem(0);
    EXPECT_NE(item->GetTemplatePoint(), &tpoint);
    EXPECT_EQ(item->GetTemplatePoint()->GetName(), W(L"TP"));
    EXPECT_NE(item->GetCrossSectionEntry(), &entry);
    EXPECT_EQ(item->GetValue(), 2.5);
    EXPECT_EQ(targetCopy->GetItem(1)->GetCrossSectionEntry(), nullptr);

    // Without a cloner the parts stay; the link still gets its own copies.
    std::unique_ptr<QVRsmTemplateLink> plain(section->GetLink1(0)->Clone(nullptr));
    EXPECT_EQ(plain->GetAlignmentPart(), &part);
    EXPECT_NE(plain->GetCrossSectionEntry(), &entry);
}

TEST_F(RsmFixture, RootCopyIncludesCrossSectionGroupsAndClearEmptiesThem)
{
    QVRsmData root;
    std::optional<std::uint8_t> none;
    auto* group = new QVRsmXSectionGroup(nullptr, nullptr, 0);
    group->AddXSection(new QVRsmXSection(1.0, 0, none));
    EXPECT_TRUE(root.AddXSectionGroup(group));
    EXPECT_FALSE(root.AddXSectionGroup(group));
    std::unique_ptr<QVRsmData> copy(root.Clone(nullptr));
    ASSERT_EQ(copy->GetXSectionGroupCount(), 1);
    EXPECT_NE(copy->GetXSectionGroup(0), group);
    EXPECT_EQ(copy->GetXSectionGroup(0)->GetXSectionCount(), 1);
    root.Clear();
    EXPECT_EQ(root.GetXSectionGroupCount(), 0);
}

TEST_F(RsmFixture, IndexedLookupsFollowAddsAndRenames)
{
    QVDataset* jobA = AddDataset(L"A");
    QVPoint* p1 = AddPoint(jobA, L"P1");
    QVPoint* p2 = AddPoint(jobA, L"P2");
    QVRsmData root;
    root.AddSubElement(new QVRsmSubElement2(p1));
    root.AddSubElement(new QVRsmSubElement2(p2));
    EXPECT_EQ(root.FindElementByPointName(W(L"P2")), root.GetSubElement(1));
    // A later duplicate does not win; an earlier rename does.
    QVPoint* p3 = AddPoint(jobA, L"P3");
    root.AddSubElement(new QVRsmSubElement2(p3));
    p3->SetName(W(L"P2"));
    EXPECT_EQ(root.FindElementByPointName(W(L"P2")), root.GetSubElement(1));
    p1->SetName(W(L"P2"));
    EXPECT_EQ(root.FindElementByPointName(W(L"P2")), root.GetSubElement(0));
    EXPECT_EQ(root.FindElementByPointName(W(L"P1")), nullptr);
    p1->GetCoordRecord()->SetName(W(L"Q"));
    EXPECT_EQ(root.FindElementByPointName(W(L"Q")), root.GetSubElement(0));

    QVAlignment job;
    QVRsmAlignment ra(&job, 0, nullptr);
    ra.AddElement3(new QVRsmAlignmentElement0(p2));
    EXPECT_EQ(ra.FindElementByPointName(W(L"P2")), ra.GetElement3(0));
    p2->SetName(W(L"R"));
    EXPECT_EQ(ra.FindElementByPointName(W(L"P2")), nullptr);
    EXPECT_EQ(ra.FindElementByPointName(W(L"R")), ra.GetElement3(0));

    auto* d1 = new QVRsmDataset(jobA);
    d1->SetName(W(L"X"));
    root.AddDataset(d1);
    EXPECT_EQ(root.FindDatasetByName(W(L"X")), d1);
    auto* d2 = new QVRsmDataset(nullptr);
    root.AddDataset(d2);
    d2->SetName(W(L"Y"));
    EXPECT_EQ(root.FindDatasetByName(W(L"Y")), d2);
    d1->SetName(W(L"Y"));
    // The cache answers first, as the walk does.
    EXPECT_EQ(root.FindDatasetByName(W(L"Y")), d2);
    EXPECT_EQ(root.FindDatasetByJobDataset(jobA), d1);
    EXPECT_EQ(root.FindDatasetByName(W(L"Y")), d1);

    QVNamedObject n1, n2;
    n1.SetName(W(L"A"));
    n2.SetName(W(L"B"));
    root.AddNamedRef(&n1);
    root.AddNamedRef(&n2);
    EXPECT_EQ(root.FindNamedRef(W(L"B")), &n2);
    n1.SetName(W(L"B"));
    EXPECT_EQ(root.FindNamedRef(W(L"B")), &n1);
    EXPECT_EQ(root.FindNamedRef(W(L"A")), nullptr);
}

TEST(RsmRecords, LongNamesOfAnyCodePointAreFoundExactly)
{
    std::wstring longName(100000, L'\U0001F600');
    longName[5] = L'\0';
    const zvl::WString name(longName);
    QVDataset job;
    QVRsmData root;
    auto* d = new QVRsmDataset(&job);
    d->SetName(name);
    root.AddDataset(d);
    EXPECT_EQ(root.FindDatasetByName(name), d);
    std::wstring other = longName;
    other.back() = L'x';
    EXPECT_EQ(root.FindDatasetByName(zvl::WString(other)), nullptr);
    QVPoint p;
    p.SetName(name);
    root.AddSubElement(new QVRsmSubElement2(&p));
    EXPECT_EQ(root.FindElementByPointName(name), root.GetSubElement(0));
}
