/*
 * Tests station equations with their lists and dictionary, then stakeout report configurations,
 * records and reports. An equation has three indexed values: 0 is the chainage, 1 the back station
 * and 2 the value ahead, each with a flag telling whether it was set. Validate ties them together
 * by sorting, then computing or checking back stations, then numbering unnamed items, and it stops
 * at the first failure. Equation lists pass to a dictionary by raw pointer, whereas configurations
 * and records are shared through shared_ptr. The cloner tests check when an object of the target
 * is reused instead of copied.
 */
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVStakeoutReports.h"
#include "qvUtils/QVDataCloner.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

const char* const kSource = "qvObjects/QVStakeoutReports";
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Leaves value 1 unset, so Validate computes the back station; use WithBack to supply one that
// gets checked instead.
QVStationEquation Equation(double chainage, double ahead, const wchar_t* name = L"")
{
    QVStationEquation e;
    e.SetValue(0, chainage);
    e.SetValue(2, ahead);
    e.SetName(name);
    return e;
}

// Works on its own copy of the equation. Even a back station of 0.0 counts as supplied, because
// the flag decides and not the value.
QVStationEquation WithBack(QVStationEquation e, double back)
{
    e.SetValue(1, back);
    return e;
}

// The address of a temporary is enough here because AddEquation stores a copy.
bool Add(QVStationEquationList& list, const QVStationEquation& e) { return list.AddEquation(&e); }

// The index must be in range, since GetAt returns null otherwise and the result is dereferenced.
zvl::WString NameAt(const QVStationEquationList& list, int i) { return list.GetAt(i)->GetName(); }

} // namespace

TEST(StationEquation, ValuesFlagsAndEquality)
{
    QVStationEquation e;
    e.SetValue(3, 1.0);
    e.SetValue(-1, 1.0);
    // Indexes outside 0 to 2 are ignored on writing and read as 0.0 and not set.
    EXPECT_EQ(e.GetValue(3), 0.0);
    EXPECT_FALSE(e.IsValueSet(-1));
    e.SetValue(1, 5.0);
    EXPECT_TRUE(e.IsValueSet(1));
    EXPECT_FALSE(e.IsValueSet(0));

    // Flags are not compared; values exactly, names case-sensitively; NaN never equals.
    QVStationEquation same;
    same.SetValue(0, 0.0);
    // Value 0 is set in this one and unset in e, but both read 0.0, so the two still compare
    // equal.
    same.SetValue(1, 5.0);
    EXPECT_TRUE(e == same);
    same.SetName(L"a");
    EXPECT_FALSE(e == same);
    QVStationEquation nan = Equation(kNaN, 1.0);
    EXPECT_FALSE(nan == nan);

    std::unique_ptr<QVStationEquation> clone(e.Clone());
    EXPECT_TRUE(*clone == e);
    // The flags need checks of their own, because the equality above would hold even if the clone
    // had lost them.
    EXPECT_TRUE(clone->IsValueSet(1));
    EXPECT_FALSE(clone->IsValueSet(0));
}

TEST(StationEquationList, AddEquationSearchesTheChainageAndCopies)
{
    QVStationEquationList list;
    QVStationEquation mine = Equation(10, 100);
    ASSERT_TRUE(list.AddEquation(&mine));
    EXPECT_NE(list.GetAt(0), &mine);
    // Returns true without adding anything, which is why the count below is still 1. True
    // therefore means that the list holds the equation, not that it grew.
    EXPECT_TRUE(Add(list, Equation(10, 100)));    // the same equation again
    EXPECT_FALSE(Add(list, Equation(10, 101)));   // a conflicting one
    EXPECT_FALSE(list.AddEquation(nullptr));
    QVStationEquation noChainage;
    noChainage.SetValue(2, 1.0);
    // The chainage must have been set explicitly; its default value is not accepted as one.
    EXPECT_FALSE(list.AddEquation(&noChainage));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.IndexOf(nullptr), -1);
    // The search goes by equality, not by address: mine was never stored itself, only its copy.
    EXPECT_EQ(list.IndexOf(&mine), 0);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.GetAt(1), nullptr);
}

TEST(StationEquationList, ValidateTolerancesAndFirstBackStation)
{
    // The gap is the second back station minus the first ahead value. It must be positive, finite
    // and within 0.0001 of the chainage difference. From ahead 100 at chainage 0 to chainage 50, a
    // back station of 150 gives the fitting gap 50, while 90 gives -10 and fails. The first
    // equation has no predecessor, so its back station, if set, must equal its own chainage.
    struct Case
    {
        const char* what;
        QVStationEquation first;
        QVStationEquation second;
        bool ok;
    } cases[] = {
        // prev ahead 0 at chainage 0; gap 0.0001 against a delta of 0.0002: exactly the tolerance
        {"difference exactly 0.0001", Equation(0, 0), WithBack(Equation(0.0002, 1), 0.0001), true},
        {"difference above 0.0001", Equation(0, 0), WithBack(Equation(0.00021, 1), 0.0001), false},
        {"computed back station", Equation(0, 100), Equation(50, 200), true},
        {"gap 0", Equation(0, 100), WithBack(Equation(50, 200), 100.0), false},
        {"negative gap", Equation(0, 100), WithBack(Equation(50, 200), 90.0), false},
        {"NaN back station", Equation(0, 100), WithBack(Equation(50, 200), kNaN), false},
        {"infinite back station", Equation(0, 100), WithBack(Equation(50, 200), HUGE_VAL), false},
        {"first back station equal to its chainage", WithBack(Equation(0, 100), 0.0), Equation(50, 200), true},
        {"first back station off its chainage", WithBack(Equation(0, 100), 1.0), Equation(50, 200), false},
        {"first back station NaN", WithBack(Equation(0, 100), kNaN), Equation(50, 200), false},
    };
    for (const Case& c : cases)
    {
        QVStationEquationList list;
        // Added in reverse so that the sort has work to do. The order check below also runs for
        // failing cases, so sorting has to come before the checks.
        ASSERT_TRUE(Add(list, c.second)) << c.what;
        ASSERT_TRUE(Add(list, c.first)) << c.what;
        EXPECT_EQ(list.Validate(), c.ok) << c.what;
        // Sorted in every case.
        EXPECT_LT(list.GetAt(0)->GetValue(0), list.GetAt(1)->GetValue(0)) << c.what;
    }

    QVStationEquationList empty;
    // A list without equations counts as invalid.
    EXPECT_FALSE(empty.Validate());
}

TEST(StationEquationList, ValidateNamesUniquelyWithOneCounter)
{
    // One counter starts at 1 and runs through the whole list, passing over every name in use,
    // including names further down. In the fourth case item 0 skips 1 and becomes 2, then item 2
    // skips 3 and becomes 4.
    struct Case
    {
        const char* what;
        const wchar_t* names[4];
        bool ok;
        // In the duplicate case the unnamed items stay unnamed, so duplicates are found before any
        // number is handed out.
        const wchar_t* expected[4];
    } cases[] = {
        {"first named 2", {L"2", L"", L"", L""}, true, {L"2", L"1", L"3", L"4"}},
        {"01 does not block 1", {L"01", L"", L"", L""}, true, {L"01", L"1", L"2", L"3"}},
        {"case differs", {L"a", L"A", L"", L""}, true, {L"a", L"A", L"1", L"2"}},
        {"counter skips a later name", {L"", L"1", L"", L"3"}, true, {L"2", L"1", L"4", L"3"}},
        {"duplicate", {L"A", L"", L"A", L""}, false, {L"A", L"", L"A", L""}},
    };
    for (const Case& c : cases)
    {
        QVStationEquationList list;
        double ahead = 100;
        // Chainages 0, 10, 20, 30 with ahead values 100 to 400 are already in order and get
        // computed back stations, so names alone decide the result and the indexes match the
        // table.
        for (int i = 0; i < 4; ++i, ahead += 100)
            ASSERT_TRUE(Add(list, Equation(i * 10.0, ahead, c.names[i])));
        EXPECT_EQ(list.Validate(), c.ok) << c.what;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(NameAt(list, i), zvl::WString(c.expected[i])) << c.what << " item " << i;
    }
}

TEST(StationEquationList, ValidateKeepsWhatItDidBeforeAFailure)
{
    QVStationEquationList list;
    Add(list, Equation(50, 200));
    Add(list, Equation(0, 100));
    Add(list, WithBack(Equation(80, 300), 200.0));   // gap 0 against chainage 50's ahead 200
    // After sorting, the equation at 50 gets the back station 100 + 50 = 150. The one at 80 then
    // has the gap 200 - 200 = 0 and ends the run. Order and computed value remain, since nothing
    // is rolled back.
    EXPECT_FALSE(list.Validate());
    EXPECT_EQ(list.GetAt(0)->GetValue(0), 0.0);
    EXPECT_EQ(list.GetAt(1)->GetValue(1), 150.0);
    // Naming comes after the back stations, so a failure there leaves the names untouched.
    EXPECT_EQ(NameAt(list, 0), zvl::WString());
}

TEST(StationEquationList, NaNChainagesSortLast)
{
    QVStationEquationList list;
    // NaN compares false with everything, so a plain less-than is no valid ordering for a sort.
    // The comparison has to place NaN explicitly, here behind 10, 20 and 30.
    const double chainages[] = {kNaN, 30, kNaN, 10, 20, kNaN};
    double ahead = 1;
    for (double c : chainages)
        ASSERT_TRUE(Add(list, Equation(c, ahead++)));   // NaN never matches, so all are added
    list.SortEquations();
    EXPECT_EQ(list.GetAt(0)->GetValue(0), 10.0);
    EXPECT_EQ(list.GetAt(1)->GetValue(0), 20.0);
    EXPECT_EQ(list.GetAt(2)->GetValue(0), 30.0);
    for (int i = 3; i < 6; ++i)
        EXPECT_TRUE(std::isnan(list.GetAt(i)->GetValue(0)));
}

TEST(StationEquationList, CopyCloneAndEquality)
{
    QVStationEquationList source;
    source.SetName(L"L");
    source.SetSecondName(L"S");
    Add(source, Equation(0, 100, L"a"));
    Add(source, Equation(50, 200, L"b"));

    QVStationEquationList target;
    Add(target, Equation(50, 999, L"mine"));
    // Copying merges into what is there: the list names are overwritten, but a chainage already
    // present keeps its own equation, 999 against the source's 200.
    target.CopyFrom(source);
    EXPECT_EQ(target.GetName(), zvl::WString(L"L"));
    EXPECT_EQ(target.GetSecondName(), zvl::WString(L"S"));
    ASSERT_EQ(target.GetCount(), 2);   // the source item at chainage 50 is skipped
    EXPECT_EQ(NameAt(target, 0), zvl::WString(L"mine"));
    // Copied equations go to the end without sorting, so chainage 0 stands behind chainage 50
    // until something sorts the list.
    EXPECT_EQ(NameAt(target, 1), zvl::WString(L"a"));

    std::unique_ptr<QVStationEquationList> clone(source.Clone());
    EXPECT_TRUE(*clone == source);
    // The list names and the count agree, yet the equations at chainage 50 differ.
    EXPECT_FALSE(target == source);

    // Order and list names do not matter.
    QVStationEquationList reversed;
    Add(reversed, Equation(50, 200, L"b"));
    Add(reversed, Equation(0, 100, L"a"));
    EXPECT_TRUE(reversed == source);
}

TEST(StationEquationDictionary, FindIndexAndAdd)
{
    QVStationEquationDictionary dictionary;
    auto* unnamed = new QVStationEquationList();
    Add(*unnamed, Equation(0, 10));
    // On success the dictionary takes over the list, so the raw pointer is kept only for the
    // comparisons below.
    ASSERT_TRUE(dictionary.AddList(unnamed));
    auto* named = new QVStationEquationList();
    named->SetName(L"N");
    Add(*named, Equation(0, 20));
    ASSERT_TRUE(dictionary.AddList(named));
    auto* twin = new QVStationEquationList();
    twin->SetName(L"N");
    Add(*twin, Equation(0, 30));
    ASSERT_TRUE(dictionary.AddList(twin));   // the dictionary does not look at names

    EXPECT_EQ(dictionary.FindByName(L""), nullptr);
    // Two lists are called N, and the later one at index 2 is found. An earlier list of the same
    // name can be reached only by index.
    EXPECT_EQ(dictionary.FindByName(L"N"), twin);
    EXPECT_EQ(dictionary.FindByName(L"n"), nullptr);
    EXPECT_EQ(dictionary.IndexOf(named), 1);
    EXPECT_EQ(dictionary.IndexOf(nullptr), -1);
    EXPECT_EQ(dictionary.GetAt(-1), nullptr);
    EXPECT_EQ(dictionary.GetAt(3), nullptr);
    EXPECT_FALSE(dictionary.AddList(nullptr));

    QVStationEquationList bad;
    Add(bad, WithBack(Equation(0, 10), 5.0));
    // The first back station 5 differs from its chainage 0, so the list does not validate. A
    // refused list stays with the caller, which is why an object on the stack can be passed here.
    EXPECT_FALSE(dictionary.AddList(&bad));
    EXPECT_EQ(dictionary.GetCount(), 3);
}

TEST(StationEquationDictionary, RootContainerCreatesItOnFirstUseAndRefusesTakenNames)
{
    QVDataOptions options;
    QVData data(options);
    // The dictionary does not exist until the first list is added, so callers must expect null.
    EXPECT_EQ(data.GetStationEquations(), nullptr);
    auto* list = new QVStationEquationList();
    list->SetName(L"L");
    Add(*list, Equation(0, 10));
    ASSERT_TRUE(data.AddStationEquationList(list));
    ASSERT_NE(data.GetStationEquations(), nullptr);

    QVStationEquationList again;
    again.SetName(L"L");
    Add(again, Equation(0, 10));
    // The root container checks names, although the dictionary itself accepts twins. Again the
    // refused list remains the caller's.
    EXPECT_FALSE(data.AddStationEquationList(&again));
    EXPECT_EQ(data.GetStationEquations()->GetCount(), 1);
}

TEST(StationEquationDictionary, ClonerCopiesListsOnceAndReusesTheTargetsOwn)
{
    QVDataOptions options;
    QVData from(options);
    QVData to(options);
    auto* list = new QVStationEquationList();
    list->SetName(L"L");
    Add(*list, Equation(50, 200));
    Add(*list, Equation(0, 100));
    from.AddStationEquationList(list);
    auto* held = new QVStationEquationList();
    held->SetName(L"H");
    Add(*held, Equation(0, 1));
    to.AddStationEquationList(held);
    auto* sameName = new QVStationEquationList();
    sameName->SetName(L"H");
    Add(*sameName, Equation(0, 2));
    // Goes straight into the source dictionary. Its name is taken only in the target, and its
    // ahead value of 2 differs from the 1 held there.
    from.GetStationEquations()->AddList(sameName);

    QVDataCloner cloner(&from, &to);
    from.GetStationEquations()->CloneAll(&cloner);
    QVStationEquationDictionary* target = to.GetStationEquations();
    // The two are H, which was there before, and the copy of L. The source's H adds nothing,
    // because the target's list of that name stands in for it.
    ASSERT_EQ(target->GetCount(), 2);
    QVStationEquationList* copy = target->FindByName(L"L");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, list);
    EXPECT_TRUE(*copy == *list);
    // Sorting puts chainage 50 at index 1, where its back station is 100 + 50 = 150.
    EXPECT_EQ(copy->GetAt(1)->GetValue(1), 150.0);   // validated again on entry
    // Asking again for a single list yields the same objects: H resolves to the target's own list
    // despite the different content, and L to the copy made above.
    EXPECT_EQ(cloner.CloneObject(sameName), held);
    EXPECT_EQ(cloner.CloneObject(list), copy);
}

TEST(StakeReportConfig, FieldsValuesEqualityAndCopy)
{
    QVStakeReportConfig config(7);
    EXPECT_EQ(config.GetReportType(), 7u);
    EXPECT_FALSE(config.IsValue1Set());
    config.SetValue2(2.5);
    EXPECT_TRUE(config.IsValue2Set());
    EXPECT_EQ(config.GetValue2(), 2.5);
    config.AddField(L"dx");
    config.AddField(L"dy");

    LogCapture cap;
    EXPECT_EQ(config.GetFieldName(2), zvl::WString());
    EXPECT_EQ(config.GetFieldName(-1), zvl::WString());
    EXPECT_EQ(cap.Count(kSource, 65), 2u);

    QVStakeReportConfig other(0);
    other.AddField(L"old");
    other.CopyFrom(config);
    EXPECT_EQ(other.GetReportType(), 7u);
    ASSERT_EQ(other.GetFieldCount(), 2);
    // The earlier field "old" is gone: a configuration replaces its fields on copying, unlike a
    // report record, which appends its entries.
    EXPECT_EQ(other.GetFieldName(0), zvl::WString(L"dx"));
    other.SetName(L"other name");
    EXPECT_TRUE(other == config);

    // Unset values are not compared; set ones exactly; NaN never equals.
    QVStakeReportConfig a(1), b(1);
    a.SetName(L"A");
    b.SetName(L"B");
    EXPECT_TRUE(a == b);
    a.SetValue1(1.0);
    // Here the flags do matter, unlike with station equations: a set value against an unset one
    // makes the two unequal.
    EXPECT_FALSE(a == b);
    b.SetValue1(1.0);
    EXPECT_TRUE(a == b);
    a.SetValue3(kNaN);
    b.SetValue3(kNaN);
    EXPECT_FALSE(a == b);
    QVStakeReportConfig c(1);
    c.AddField(L"DX");
    QVStakeReportConfig d(1);
    d.AddField(L"dx");
    EXPECT_FALSE(c == d);

    std::unique_ptr<QVStakeReportConfig> clone(config.Clone());
    EXPECT_TRUE(*clone == config);
    // Names are left out of the equality, so the copied name needs its own check.
    EXPECT_EQ(clone->GetName(), config.GetName());
}

TEST(StakeReportConfigList, IndexOfMatchesEqualConfigurationsOfAnyName)
{
    QVStakeReportConfigList list;
    auto a = std::make_shared<QVStakeReportConfig>(2);
    a->SetName(L"A");
    auto b = std::make_shared<QVStakeReportConfig>(2);
    b->SetName(L"B");
    ASSERT_TRUE(list.AddConfig(a));
    // b is not in the list yet, but it equals a in everything except the name, so index 0 is
    // returned.
    EXPECT_EQ(list.IndexOf(b), 0);
    ASSERT_TRUE(list.AddConfig(b));
    // The last equal element wins, so even a itself, stored at index 0, is reported at 1. Do not
    // use the result to locate one particular object.
    EXPECT_EQ(list.IndexOf(a), 1);
    EXPECT_EQ(list.IndexOf(nullptr), -1);
    EXPECT_EQ(list.IndexOf(std::make_shared<QVStakeReportConfig>(3)), -1);
    EXPECT_EQ(list.FindByName(L""), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);

    // The one copy constructor of the shared lists shares the elements.
    QVStakeReportConfigList copy(list);
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetAt(0), a);
    // A null cloner must be tolerated; getting past this call is the whole check.
    list.CloneAll(nullptr);
}

TEST(StakeReportRecord, EntriesLogsAndCopies)
{
    QVStakeReportRecord record;
    record.AddEntry(L"1.5", 7);
    record.SetText(L"row");

    LogCapture cap;
    EXPECT_EQ(record.GetEntryText(1), zvl::WString());
    EXPECT_EQ(record.GetEntryCode(-1), 0u);
    // Text and code are read by separate getters, and each logs at its own line.
    EXPECT_TRUE(cap.Has(kSource, 203));
    EXPECT_TRUE(cap.Has(kSource, 225));

    QVStakeReportRecord target;
    target.AddEntry(L"kept", 1);
    target.CopyFrom(record);
    // The entry held before stays in front and the source's is appended, while the text is simply
    // replaced.
    ASSERT_EQ(target.GetEntryCount(), 2);
    EXPECT_EQ(target.GetEntryText(0), zvl::WString(L"kept"));
    EXPECT_EQ(target.GetEntryCode(1), 7u);
    EXPECT_EQ(target.GetText(), zvl::WString(L"row"));

    // The number of entries has to be taken before appending. A loop that compared against the
    // growing list would never end; here 2 entries become 4.
    target.CopyFrom(target);   // appends its own entries once
    EXPECT_EQ(target.GetEntryCount(), 4);
}

TEST(StakeReport, ConfigurationLookupsAndLogs)
{
    LogCapture cap;
    // A report may have no configuration. Its getters then return empty or zero results and log
    // instead of dereferencing null.
    QVStakeReport bare(nullptr);
    EXPECT_EQ(bare.GetFieldCount(), 0);
    EXPECT_EQ(bare.GetFieldName(0), zvl::WString());
    EXPECT_EQ(bare.GetReportType(), 0u);
    EXPECT_EQ(bare.GetRecord(0), nullptr);
    EXPECT_EQ(bare.GetRecord(-1), nullptr);
    EXPECT_TRUE(cap.Has(kSource, 314));
    EXPECT_TRUE(cap.Has(kSource, 324));
    EXPECT_TRUE(cap.Has(kSource, 334));
    EXPECT_EQ(cap.Count(kSource, 300), 2u);

    auto config = std::make_shared<QVStakeReportConfig>(9);
    config->AddField(L"f");
    bare.SetConfig(config);
    // Drops the lines logged so far, so that the check below can be met only by the calls that
    // follow.
    cap.Clear();
    EXPECT_EQ(bare.GetReportType(), 9u);
    EXPECT_EQ(bare.GetFieldCount(), 1);
    EXPECT_EQ(bare.GetFieldName(1), zvl::WString());
    // The report passes the index on to its configuration, so the line is the one the
    // configuration test expects for a bad field index.
    EXPECT_TRUE(cap.Has(kSource, 65));
}

TEST(StakeReport, CopiesShareTheConfigurationAndCopyRecords)
{
    auto config = std::make_shared<QVStakeReportConfig>(4);
    auto report = std::make_shared<QVStakeReport>(config);
    report->SetName(L"R");
    auto record = std::make_shared<QVStakeReportRecord>();
    record->AddEntry(L"x", 1);
    report->AddRecord(record);

    // The exported copy constructor shares configuration and records; the self-reference is new.
    QVStakeReport copied(*report);
    EXPECT_EQ(copied.GetConfig(), config);
    EXPECT_EQ(copied.GetRecord(0), record);
    // The source is owned by a shared_ptr but this copy is not. A copied self-reference would hand
    // out pointers to the source report.
    EXPECT_TRUE(copied.weak_from_this().expired());

    std::unique_ptr<QVStakeReport> clone(report->Clone());
    EXPECT_EQ(clone->GetName(), zvl::WString(L"R"));
    EXPECT_EQ(clone->GetConfig(), config);
    ASSERT_EQ(clone->GetRecordCount(), 1);
    // Clone shares the configuration but duplicates the records, whereas the copy constructor
    // above shares both.
    EXPECT_NE(clone->GetRecord(0), record);

    // Without configuration in the source the target keeps its own; records are appended.
    auto own = std::make_shared<QVStakeReportConfig>(1);
    QVStakeReport target(own);
    target.AddRecord(std::make_shared<QVStakeReportRecord>());
    QVStakeReport empty(nullptr);
    empty.AddRecord(record);
    target.CopyFrom(empty, nullptr);
    EXPECT_EQ(target.GetConfig(), own);
    EXPECT_EQ(target.GetRecordCount(), 2);
    // Copying a report into itself appends its records once more, 2 becoming 4, just as a record
    // does with its entries.
    target.CopyFrom(target, nullptr);
    EXPECT_EQ(target.GetRecordCount(), 4);
}

TEST(StakeReport, CopyWithClonerSharesTheTargetsConfiguration)
{
    QVDataOptions options;
    QVData from(options);
    QVData to(options);
    auto held = std::make_shared<QVStakeReportConfig>(4);
    held->SetName(L"C");
    // The configuration list exists from the start in a new QVData, unlike the station equation
    // dictionary, so no null check is needed.
    to.GetStakeReportConfigs()->AddConfig(held);
    auto named = std::make_shared<QVStakeReportConfig>(4);
    named->SetName(L"C");
    auto fresh = std::make_shared<QVStakeReportConfig>(5);
    fresh->SetName(L"D");
    fresh->AddField(L"f");

    QVDataCloner cloner(&from, &to);
    QVStakeReport a(nullptr), b(nullptr), c(nullptr);
    a.CopyFrom(QVStakeReport(named), &cloner);
    // The target already has a matching configuration named C, so the report refers to that one
    // and no copy is made.
    EXPECT_EQ(a.GetConfig(), held);
    b.CopyFrom(QVStakeReport(fresh), &cloner);
    c.CopyFrom(QVStakeReport(fresh), &cloner);
    ASSERT_NE(b.GetConfig(), nullptr);
    EXPECT_NE(b.GetConfig(), fresh);
    // The first of these two copies brings D into the target and the second finds it there, so
    // both reports share one object.
    EXPECT_EQ(b.GetConfig(), c.GetConfig());
    EXPECT_TRUE(*b.GetConfig() == *fresh);
    EXPECT_EQ(to.GetStakeReportConfigs()->FindByName(L"D"), b.GetConfig());
    // One is the held C and the other the single copy of D; a copy made per report would give 3.
    EXPECT_EQ(to.GetStakeReportConfigs()->GetCount(), 2);
}
