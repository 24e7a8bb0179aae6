/*
 * Writes small job history texts to a temporary file, imports them through QVJobHistory and checks
 * the typed records that result. The text helpers nest: point and GPS tables are built with Table,
 * and Root wraps the joined tables. The order of tables in a text matters, because a raw record
 * takes its name, coordinates, job info, units and occupation from tables read before it. In these
 * tests 42 is the result of a successful import, -9990 of a failed one and -9995 of a file that
 * does not exist. The name-to-code maps and the date parser are tested directly, without a file.
 */
#include "qvObjects/QVJobHistory.h"

#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVGPSRawData.h"
#include "qvObjects/QVJobContext.h"
#include "qvObjects/QVTSRawData.h"
#include "qvUtils/IParser.h"
#include "support/CommaLocale.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

// Used together with a number to pick out single log entries in the resection test.
const char* const kSource = "qvObjects/QVJobHistory";

// Joins the parts without escaping, so callers pass finished markup as content. Date, Type and
// Content must stay in this order: ReaderResults shows that a table with Type before Date makes
// the import fail with -9990.
std::string Table(const std::string& type, const std::string& content,
                  const std::string& date = "12/31/2015 23:10:05")
{
    return "<Table><Date>" + date + "</Date><Type>" + type + "</Type><Content>" + content + "</Content></Table>\n";
}

// The root element's name is part of the format: the same kind of table under another root is
// refused with -9990.
std::string Root(const std::string& tables)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<KestrumJobHistory>\n" + tables + "</KestrumJobHistory>\n";
}

const std::string kJobInfo = Table("JobInfo", "<JobInfo Name=\"J\" Product=\"P\" Version=\"1\" Author=\"A\"/>");
const std::string kUnits = Table("JobUnits", "<Units Distance=\"Meters\" Angles=\"Degrees\" Pressure=\"hPa\" "
                                             "Temperature=\"Celsius\"/>");
// Supplies the occupation that stakeouts need and that GNSS and total station records point to.
const std::string kOccupation = Table("OccupationChanged", "<Station Name=\"OCC\" X=\"10\" Y=\"20\" Z=\"30\"/>");

// The extra markup lands beside the Station element inside the same Content; the total station
// test uses it to attach feature codes to the point.
std::string Point(const std::string& name, const std::string& extra = "")
{
    return Table("PointAdded", "<Station Name=\"" + name + "\" X=\"1.5\" Y=\"2.5\" Z=\"3.5\"/>" + extra);
}

// Carries only antenna data. The observation's name and coordinates come from a point table placed
// earlier in the text, so a Gps table with no point before it fails.
std::string Gps(const std::string& antenna = "TRM55971.00 NONE", const std::string& date = "12/31/2015 23:10:05")
{
    return Table("RawGPSAdded", "<Content ANT=\"" + antenna + "\" ANH=\"1.25\"/>", date);
}

// Gives each test its own temporary file, data container and history. Tests that import several
// unrelated texts replace m_history themselves, because a history keeps what earlier imports put
// into it.
class JobHistoryFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to be a writable array, since mkstemp replaces the six X characters in place. It
        // also creates the file, so the descriptor is closed at once and only the name is kept for
        // Import.
        char name[] = "/tmp/qv_jobhistory_XXXXXX";
        const int fd = mkstemp(name);
        // A failure here returns from SetUp, and the test body is then skipped. TearDown still
        // runs and copes with it: the history pointer is null and the path is empty.
        ASSERT_GE(fd, 0);
        close(fd);
        m_path = name;
        m_data = std::make_unique<QVData>(m_options);
        m_history = std::make_unique<QVJobHistory>(m_data.get());
    }
    void TearDown() override
    {
        // The history was built on a raw pointer to m_data, so it goes first; m_data lives until
        // the fixture itself is destroyed.
        m_history.reset();
        std::remove(m_path.c_str());
    }

    std::int32_t Import(const std::string& text)
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the import opens it. A named stream could still hold the text in its
        // buffer. Truncation keeps a longer earlier text from leaving a tail behind a shorter one.
        std::ofstream(m_path, std::ios::binary | std::ios::trunc) << text;
        return m_history->ImportJobHistory(zvl::WString::FromUtf8(m_path));
    }

    // Gives null when the record is of another type, so tests assert on the result before using
    // it.
    QVGnssObservation* Gnss(int index) const
    {
        return dynamic_cast<QVGnssObservation*>(m_history->GetRawRecord(index));
    }

    std::string m_path;
    // Declared before m_data, which is constructed from it, and therefore destroyed after it. The
    // same order puts m_data after m_history in destruction.
    QVDataOptions m_options;
    std::unique_ptr<QVData> m_data;
    std::unique_ptr<QVJobHistory> m_history;
};

} // namespace

// Runs each map through a table of function pointers. There are two tables because the maps differ
// in return type: the unsigned ones fall back to an ordinary code, the signed ones to -1.
TEST(JobHistoryNames, MapsGiveTheirCodesAndFallbacks)
{
    struct Row
    {
        std::uint32_t (*map)(const zvl::WString&);
        const wchar_t* name;
        std::uint32_t code;
    };
    // For several maps an unknown name cannot be told from a known one by its code: "Feet" gives 0
    // like "Meters", "Kelvin" gives 1 like "Celsius", and "psi" gives 0 like "mmHg".
    // ResectionDimensionFromName differs, giving 3 for "4D", a code none of its other rows use.
    const Row rows[] = {
        {DistanceUnitFromName, L"Meters", 0},        {DistanceUnitFromName, L"US Feet", 1},
        {DistanceUnitFromName, L"IFeet", 2},         {DistanceUnitFromName, L"US Feet and Inches", 3},
        {DistanceUnitFromName, L"IFeet and Inches", 4}, {DistanceUnitFromName, L"Feet", 0},
        {DistanceUnitFromName, L"meters", 0},        {AngleUnitFromName, L"Radians", 0},
        {AngleUnitFromName, L"Grads", 1},            {AngleUnitFromName, L"Mils", 2},
        {AngleUnitFromName, L"Degrees", 4},          {AngleUnitFromName, L"DMS", 3},
        {PressureUnitFromName, L"mmHg", 0},          {PressureUnitFromName, L"hPa", 1},
        {PressureUnitFromName, L"inHg", 2},          {PressureUnitFromName, L"mbar", 3},
        {PressureUnitFromName, L"psi", 0},           {TemperatureUnitFromName, L"Fahrenheit", 0},
        {TemperatureUnitFromName, L"Celsius", 1},    {TemperatureUnitFromName, L"Kelvin", 1},
        {SolutionTypeFromStatus, L"ST_CODEDIFF", 2}, {SolutionTypeFromStatus, L"ST_PPP_DEGRADED", 3},
        {SolutionTypeFromStatus, L"ST_DEGRADED_FIXED", 4}, {SolutionTypeFromStatus, L"ST_PPP_CONVERGENCE", 15},
        {SolutionTypeFromStatus, L"ST_PPP_FLOAT", 16}, {SolutionTypeFromStatus, L"ST_PPP_FIXED", 17},
        {SolutionTypeFromStatus, L"ST_STANDALONE_HP", 65}, {SolutionTypeFromStatus, L"ST_CODEDIFF_HP", 66},
        {SolutionTypeFromStatus, L"ST_PHASEDIFFLOAT_HP", 67},
        {SolutionTypeFromStatus, L"ST_PPP_CONVERGENCE_TRILM", 131},
        {SolutionTypeFromStatus, L"ST_PPP_FIXED_TRILM", 132}, {SolutionTypeFromStatus, L"ST_PHASEDIFF", 0},
        {ResectionDimensionFromName, L"3D", 2},      {ResectionDimensionFromName, L"2D", 1},
        {ResectionDimensionFromName, L"1D", 0},      {ResectionDimensionFromName, L"4D", 3},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.map(row.name), row.code) << zvl::WString(row.name).ToUtf8();

    struct SignedRow
    {
        std::int32_t (*map)(const zvl::WString&);
        const wchar_t* name;
        std::int32_t code;
    };
    // Names must match exactly. "e_hvs" fails on case alone, and the column offset is known
    // without "Ts" in its name but gives -1 with it. The use strings are looked up as whole words
    // too, so "HVS-" is refused although each of its characters is legal in its place elsewhere.
    const SignedRow signedRows[] = {
        {ShotTypeFromName, L"ERawMeasShotTsSideShot", 0},     {ShotTypeFromName, L"ERawMeasShotTsForeSight", 0},
        {ShotTypeFromName, L"ERawMeasShotTsPtmOffset", 1},    {ShotTypeFromName, L"ERawMeasShotTs2LinesOffset", 6},
        {ShotTypeFromName, L"ERawMeasShotColumnOffset", 9},   {ShotTypeFromName, L"ERawMeasShotTsLROffset", 10},
        {ShotTypeFromName, L"ERawMeasShotTsColumnOffset", -1}, {MeasurementTypeFromName, L"e_HVS", 0},
        {MeasurementTypeFromName, L"e_NEU", 4},               {MeasurementTypeFromName, L"e_BRGAZ", 5},
        {MeasurementTypeFromName, L"e_hvs", -1},              {ResectionUseFromName, L"HVSD", 0},
        {ResectionUseFromName, L"-VSD", 6},                   {ResectionUseFromName, L"----", 7},
        {ResectionUseFromName, L"HVS-", -1},                  {ResectionUseCoordFromName, L"--", 0},
        {ResectionUseCoordFromName, L"HV", 3},                {ResectionUseCoordFromName, L"VH", -1},
    };
    for (const SignedRow& row : signedRows)
        EXPECT_EQ(row.map(row.name), row.code) << zvl::WString(row.name).ToUtf8();

    // The order of the arguments counts: "Yes" only in the first gives 1, only in the second gives
    // 3, and in both gives 2. Lower-case "yes" does not count as "Yes", which leaves 0.
    EXPECT_EQ(ResectionScaleModeFromNames(L"Yes", L"Yes"), 2u);
    EXPECT_EQ(ResectionScaleModeFromNames(L"Yes", L"No"), 1u);
    EXPECT_EQ(ResectionScaleModeFromNames(L"", L"Yes"), 3u);
    EXPECT_EQ(ResectionScaleModeFromNames(L"yes", L""), 0u);
}

// Changes the process-wide time zone for its duration. Only EXPECT checks stand between the change
// and the restore, because a failing ASSERT would return early and leave later tests in the wrong
// zone.
TEST(JobHistoryDates, FieldsTakenAsUtcAndShownLocally)
{
    const char* old = std::getenv("TZ");
    // Copied because setenv may overwrite or free the text that getenv returned. After that, old
    // serves only to tell whether the variable was set at all.
    const std::string saved = old ? old : "";
    setenv("TZ", "XXX-1", 1); // one hour east of UTC, no daylight saving
    // Changing the variable is not enough by itself: localtime_r, for one, need not look at TZ
    // again until tzset is called.
    tzset();

    QVJobHistory history(nullptr);
    struct Case
    {
        const char* text;
        bool set;
        // Left 0 by the texts that are refused.
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    };
    // The first row carries the added hour through every field: 23:10:05 on 31 December 2015
    // becomes 00:10:05 on 1 January 2016. The second shows that leading zeros are optional. Year
    // 65537 would become 1 if cut to 16 bits and then pass as a plausible year, so it has to be
    // refused before any narrowing.
    const Case cases[] = {
        {"12/31/2015 23:10:05", true, 2016, 1, 1, 0, 10, 5},
        {"7/4/2020 1:2:3", true, 2020, 7, 4, 2, 2, 3},
        {"02/29/2016 10:00:00", true, 2016, 2, 29, 11, 0, 0},
        {"02/30/2015 10:00:00", false},       // impossible day
        {"13/01/2015 10:00:00", false},       // impossible month
        {"12/31/2015 24:00:00", false},       // impossible hour
        {"12/31/99999999999999999999 10:00:00", false}, // overflowing year
        {"12/31/65537 10:00:00", false},      // would wrap in 16 bits
        {"12/31/-2015 10:00:00", false},
        {"12/31", false},                     // year left 0
        {"", false},
        {"garbage", false},
    };
    for (const Case& c : cases)
    {
        QVJobHistoryRecord record;
        record.date = zvl::WString::FromUtf8(c.text);
        const zvl::DateTime time = history.ParseHistoryDateTime(record);
        EXPECT_EQ(time.IsSet(), c.set) << c.text;
        // Also skips rows where the parser wrongly refused a text; the check above has already
        // reported those, and an unset time has no fields worth comparing.
        if (!c.set || !time.IsSet())
            continue;
        EXPECT_EQ(time.GetYear(), c.year) << c.text;
        EXPECT_EQ(time.GetMonth(), c.month) << c.text;
        EXPECT_EQ(time.GetDay(), c.day) << c.text;
        EXPECT_EQ(time.GetHour(), c.hour) << c.text;
        EXPECT_EQ(time.GetMinute(), c.minute) << c.text;
        EXPECT_EQ(time.GetSecond(), c.second) << c.text;
    }

    // A variable that was absent is removed instead of set to empty text, since the two differ:
    // glibc reads an empty TZ as UTC but uses the system's zone when there is none.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// Checks what the reader accepts before any table type is interpreted. Types such as "Nothing" or
// "A" still count as records and the import succeeds, but they produce no raw records.
TEST_F(JobHistoryFile, ReaderResults)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::int32_t result;
        int records;
    };
    const Case cases[] = {
        {"root without tables", Root(""), 42, 0},
        {"no root", "<Other>" + Table("JobInfo", "<A/>") + "</Other>", -9990, 0},
        {"first table lacks Date", Root("<Table><Type>JobInfo</Type><Content/></Table>"), -9990, 0},
        {"Type before Date", Root("<Table><Type>x</Type><Date>d</Date><Content/></Table>"), -9990, 0},
        {"Content missing", Root("<Table><Date>d</Date><Type>x</Type></Table>"), -9990, 0},
        {"content without nodes", Root(Table("Nothing", "")), 42, 1},
        {"after the root ends", Root(Table("A", "<x/>")) + "", 42, 1},
        {"other nodes between tables", Root("<Note>n</Note>" + Table("A", "") + "<Gap/>" + Table("B", "")), 42, 2},
        {"not well-formed", Root("<Table>"), -9990, 0},
        {"empty file", "", -9990, 0},
    };
    for (const Case& c : cases)
    {
        // Without a new history per row, records from the rows before would add to the counts.
        m_history = std::make_unique<QVJobHistory>(m_data.get());
        EXPECT_EQ(Import(c.text), c.result) << c.what;
        EXPECT_EQ(m_history->GetRecordCount(), c.records) << c.what;
        EXPECT_EQ(m_history->GetRawRecordCount(), 0) << c.what;
    }

    // A content without nodes gives a record with no items; nodes keep their kinds.
    m_history = std::make_unique<QVJobHistory>(m_data.get());
    // An element becomes up to three items: the opening node with its attributes as text, the text
    // between the tags, and the closing node with a slash before its name. Here that gives "Type",
    // the text and "/Type".
    ASSERT_EQ(Import(Root(Table("Nothing", "") + Table("T", "<Type a=\"1\">text</Type>"))), 42);
    EXPECT_TRUE(m_history->GetRecord(0)->items.empty());
    const QVJobHistoryRecord* record = m_history->GetRecord(1);
    EXPECT_EQ(record->date, zvl::WString(L"12/31/2015 23:10:05"));
    ASSERT_EQ(record->items.size(), 3u);
    EXPECT_EQ(record->items[0].name, zvl::WString(L"Type"));
    EXPECT_EQ(record->items[0].text, zvl::WString(L"a=\"1\""));
    EXPECT_EQ(record->items[1].text, zvl::WString(L"text"));
    EXPECT_EQ(record->items[2].name, zvl::WString(L"/Type"));
    // Two records were read, so index 2 is one past the end and gives null.
    EXPECT_EQ(m_history->GetRecord(2), nullptr);

    // A file that cannot be found has its own code, apart from the -9990 for content that cannot
    // be read.
    EXPECT_EQ(m_history->ImportJobHistory(L"/nonexistent/history.xml"), -9995);
    // Three hundred nested elements, none of them closed, must end in the ordinary failure code.
    std::string deep = "<KestrumJobHistory>";
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    EXPECT_EQ(Import(deep), -9990);
}

TEST_F(JobHistoryFile, CancelStopsReadingBeforeTheRoot)
{
    // A flag shared by the whole process, so it is cleared straight after the import and before
    // any check. The text itself is valid; the flag alone makes the import return -9990 with
    // nothing stored.
    CancelRequested = true;
    const std::int32_t result = Import(Root(kJobInfo + kUnits));
    CancelRequested = false;
    EXPECT_EQ(result, -9990);
    EXPECT_EQ(m_history->GetRecordCount(), 0);
    EXPECT_EQ(m_history->GetJobInfoRecordCount(), 0);
}

// Repeats tables to show which ones add records. Two identical JobInfo tables give two records,
// while an InstrumentParams table changes the current job info instead of adding one.
TEST_F(JobHistoryFile, JobInfoInstrumentParamsAndUnits)
{
    const std::string params = Table("InstrumentParams", "<Params T=\"21.5\" P=\"1013\" InstrHeight=\"1.6\"/>");
    // Three JobUnits tables give only two units records, because the second kUnits repeats the
    // units already current.
    ASSERT_EQ(Import(Root(kJobInfo + kJobInfo + params + params +
                          Table("JobUnits", "<Units Distance=\"Feet\" Angles=\"Grads\" Pressure=\"mbar\" "
                                            "Temperature=\"Fahrenheit\"/>") +
                          kUnits + kUnits)),
              42);
    ASSERT_EQ(m_history->GetJobInfoRecordCount(), 2);
    QVJobInfoRecord* second = m_history->GetJobInfoRecord(1);
    EXPECT_EQ(second->GetName(), zvl::WString(L"J"));
    EXPECT_EQ(second->GetAuthor(), zvl::WString(L"A"));
    EXPECT_EQ(second->GetTemperature(), 21.5);
    // 1.6 has no exact binary form, so this equality holds only if the text is parsed to the same
    // nearest double as the literal.
    EXPECT_EQ(second->GetInstrumentHeight(), 1.6);
    EXPECT_EQ(m_history->GetCurrentJobInfo(), second);
    // The parameters came after the second JobInfo table and went to that record alone; the first
    // keeps its 0.0.
    EXPECT_EQ(m_history->GetJobInfoRecord(0)->GetTemperature(), 0.0);

    ASSERT_EQ(m_history->GetUnitsRecordCount(), 2);
    QVUnitsRecord* feet = m_history->GetUnitsRecord(0);
    // "Feet" is not a name the distance map knows, so it falls back to 0, the code of "Meters".
    EXPECT_EQ(feet->GetDistanceUnit(), 0u);
    EXPECT_EQ(feet->GetAngleUnit(), 1u);
    EXPECT_EQ(feet->GetPressureUnit(), 3u);
    EXPECT_EQ(feet->GetTemperatureUnit(), 0u);
    EXPECT_EQ(m_history->GetUnitsRecord(1)->GetAngleUnit(), 4u);
    EXPECT_EQ(m_history->GetCurrentUnits(), m_history->GetUnitsRecord(1));
}

TEST_F(JobHistoryFile, GnssObservationsTakeNamesAntennasAndContext)
{
    // Context first, then three point and GPS pairs. Each Gps table is paired with the point
    // before it, and the solution type is changed again before the third pair.
    const std::string text =
        Root(kJobInfo + kUnits + kOccupation +
             Table("SolutionTypeChanged", "<Content Solution=\"ST_PHASEDIFFIXED\"/>") + Point("P1") + Gps() +
             Table("PointAdded", "<Station X=\"4\" Y=\"5\" Z=\"6\"/>") + Gps(" LEADING") +
             Table("SolutionTypeChanged", "<Content Solution=\"ST_PHASEDIFFIXED_HP2\"/>") + Point("P3") + Gps("PLAIN"));
    ASSERT_EQ(Import(text), 42);
    ASSERT_EQ(m_history->GetRawRecordCount(), 3);

    QVGnssObservation* first = Gnss(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), zvl::WString(L"P1"));
    EXPECT_EQ(first->GetRawKind(), 1u);
    EXPECT_EQ(first->GetSolutionType(), 4u);
    ASSERT_NE(first->GetAntenna(), nullptr);
    // The type stops at the blank, which drops " NONE". A blank in first position does not cut, or
    // the type would be empty: further down, " LEADING" is kept whole.
    EXPECT_EQ(first->GetAntenna()->GetType(), zvl::WString(L"TRM55971.00"));
    EXPECT_EQ(first->GetAntennaHeight(), 1.25);
    EXPECT_EQ(first->GetPointRecord()->x, 1.5);
    EXPECT_EQ(first->GetPointRecord()->GetCoordinateType(), 1u);
    EXPECT_EQ(first->GetJobInfo(), m_history->GetCurrentJobInfo());
    EXPECT_EQ(first->GetUnits(), m_history->GetCurrentUnits());
    // An occupation is not a station: stations come from BackSightChanged tables, and this text
    // has none. The occupation is reached through GetCoordRecord.
    EXPECT_EQ(first->GetStation(), nullptr);
    EXPECT_EQ(first->GetCoordRecord(), m_history->GetOccupation(0));
    ASSERT_NE(first->GetTime(), nullptr);
    EXPECT_TRUE(first->GetTime()->IsSet());

    // A point without a name takes the previous one's, with raw kind 0.
    QVGnssObservation* unnamed = Gnss(1);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->GetName(), zvl::WString(L"P1"));
    EXPECT_EQ(unnamed->GetRawKind(), 0u);
    ASSERT_NE(unnamed->GetAntenna(), nullptr);
    EXPECT_EQ(unnamed->GetAntenna()->GetType(), zvl::WString(L" LEADING"));

    // An unknown status resets the type to 0; it does not leave the 4 set by the earlier table in
    // force.
    EXPECT_EQ(Gnss(2)->GetSolutionType(), 0u); // a status not in the table
    EXPECT_EQ(Gnss(2)->GetAntenna()->GetType(), zvl::WString(L"PLAIN"));
}

// A failed import takes back what it had already stored: the job info, units and occupation read
// before the failing table are gone, and the current pointers checked here are null again.
TEST_F(JobHistoryFile, RawRecordWithoutPointFailsAndEmptiesTheLists)
{
    EXPECT_EQ(Import(Root(kJobInfo + kUnits + kOccupation + Gps())), -9990);
    EXPECT_EQ(m_history->GetRawRecordCount(), 0);
    EXPECT_EQ(m_history->GetJobInfoRecordCount(), 0);
    EXPECT_EQ(m_history->GetUnitsRecordCount(), 0);
    EXPECT_EQ(m_history->GetOccupationCount(), 0);
    EXPECT_EQ(m_history->GetCurrentJobInfo(), nullptr);
    EXPECT_EQ(m_history->GetCurrentOccupation(), nullptr);

    // A failing record followed by a good one: the last status counts.
    m_history = std::make_unique<QVJobHistory>(m_data.get());
    // The first two raw tables find no point and leave no raw record. The last one follows
    // Point("P") and succeeds, so the import returns 42 with one raw record.
    EXPECT_EQ(Import(Root(Gps() + Table("RawTSAdded", "<Type>ERawMeasShotTsSideShot</Type>") + Point("P") +
                          Gps())),
              42);
    EXPECT_EQ(m_history->GetRawRecordCount(), 1);
}

TEST_F(JobHistoryFile, SecondImportAppliesOnlyItsOwnRecords)
{
    ASSERT_EQ(Import(Root(kJobInfo + Point("A") + Gps())), 42);
    ASSERT_EQ(m_history->GetRawRecordCount(), 1);
    ASSERT_EQ(Import(Root(Point("B") + Gps())), 42);
    // Three tables from the first import plus two from the second. Were the first three applied
    // again, there would be three raw records and two job infos instead of two and one.
    EXPECT_EQ(m_history->GetRecordCount(), 5);
    ASSERT_EQ(m_history->GetRawRecordCount(), 2);
    EXPECT_EQ(Gnss(1)->GetName(), zvl::WString(L"B"));
    EXPECT_EQ(m_history->GetJobInfoRecordCount(), 1);
}

TEST_F(JobHistoryFile, TotalStationShotsReadTheirMeasurements)
{
    // Holds two Type elements. The known one gives the shot type, 1, and the unknown one after it
    // does not override it.
    const std::string shot = Table("RawTSAdded", "<Type>ERawMeasShotTsPtmOffset</Type><Type>Unknown</Type>"
                                                 "<Data Shot=\"e_HVD\" X=\"12.5\" Y=\"7.25\" Z=\"-1.5\" "
                                                 "RodHt=\"1.8\"/>");
    // Each value fails in its own way: "abc" is no number, 1e999 is beyond the range of a double,
    // and "nan" is not a usable angle or distance.
    const std::string garbage = Table("RawTSAdded", "<Type>ERawMeasShotTsSideShot</Type>"
                                                    "<Data Shot=\"nope\" X=\"abc\" Y=\"1e999\" Z=\"nan\"/>");
    // The Params elements are told apart by what precedes them: the one after Code describes the
    // feature code TREE, the one after Attrib describes its attribute H.
    ASSERT_EQ(Import(Root(kOccupation + Point("S1", "<Codes n=\"1\"/><Code/><Params Name=\"TREE\" "
                                                    "String=\"oak\" Ctrl1=\"B\"/><Attrib/><Params Name=\"H\" "
                                                    "Value=\"12\"/>") +
                          shot + garbage)),
              42);
    ASSERT_EQ(m_history->GetRawRecordCount(), 2);
    auto* first = dynamic_cast<QVTSShot*>(m_history->GetRawRecord(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetShotType(), 1u);
    EXPECT_EQ(first->GetContextInt(), 3u);
    EXPECT_EQ(first->GetName(), zvl::WString(L"S1"));
    ASSERT_NE(first->GetCoordinates(), nullptr);
    // The coordinates are those of point S1. The X, Y and Z of the Data element go into the
    // measurement instead, so the two must not be mixed up.
    EXPECT_EQ(first->GetCoordinates()->z, 3.5);
    ASSERT_NE(first->GetMeasurement(), nullptr);
    EXPECT_EQ(first->GetMeasurement()->GetType(), 1u);
    EXPECT_EQ(first->GetMeasurement()->GetValue(0), 12.5);
    EXPECT_EQ(first->GetMeasurement()->GetValue(1), 7.25);
    EXPECT_EQ(first->GetMeasurement()->GetValue(2), -1.5);
    EXPECT_EQ(first->GetHeight(), 1.8);
    EXPECT_EQ(first->GetCoordRecord(), m_history->GetCurrentOccupation());

    // Codes went into the shot and the container's dictionary.
    ASSERT_EQ(first->GetCodes().GetCodeCount(), 1);
    QVDataDictionary* dictionary = m_data->GetDataDictionary();
    ASSERT_NE(dictionary, nullptr);
    QVFeatureCode* tree = dictionary->FindFeatureCode(L"TREE");
    ASSERT_NE(tree, nullptr);
    // The attribute is defined under its feature code in the dictionary, while its value, "12", is
    // stored with the shot's own code.
    EXPECT_NE(tree->FindAttributeDefinition(L"H"), nullptr);
    QVPointCode* code = first->GetCodes().GetCode(0);
    EXPECT_EQ(code->GetString(0), zvl::WString(L"oak"));
    EXPECT_EQ(code->GetControlCode(0), zvl::WString(L"B"));
    EXPECT_EQ(code->GetValueText(0), zvl::WString(L"12"));
    // The second shot of the same point finds the code already there.
    auto* second = dynamic_cast<QVTSShot*>(m_history->GetRawRecord(1));
    ASSERT_NE(second, nullptr);
    // Compares pointers: both shots refer to the one TREE definition, so the second did not add a
    // copy.
    EXPECT_EQ(second->GetCodes().GetCode(0)->GetDefinition(), tree);

    // An unknown measurement type reads as type 0; unparsable angles leave the values alone.
    QVTSMeasurement* garbageMeasurement = second->GetMeasurement();
    ASSERT_NE(garbageMeasurement, nullptr);
    EXPECT_EQ(garbageMeasurement->GetType(), 0u);
    // Compared with a newly built measurement, so the test does not depend on which value the
    // constructor chooses.
    EXPECT_EQ(garbageMeasurement->GetValue(0), QVTSMeasurement(0).GetValue(0));
}

// Calls ReadShot directly on a hand-built item, with no file or history involved. Z is present in
// every row, so a third value that stays unchanged shows that the type ignores it.
TEST_F(JobHistoryFile, ReadShotByType)
{
    struct Case
    {
        const char* shot;
        std::uint32_t type;
        double v0, v1, v2;
    };
    const QVTSMeasurement fresh(0);
    // The types "e_HV" and "e_BRGAZ" take two values and leave the third as constructed. An empty
    // type name is read as type 0, just like "e_HVS".
    const Case cases[] = {
        {"e_HVS", 0, 10.5, 20.5, 3.25},
        {"e_HVD", 1, 10.5, 20.5, 3.25},
        {"e_HV", 2, 10.5, 20.5, fresh.GetValue(2)},
        {"e_BRGAZ", 5, 10.5, 20.5, fresh.GetValue(2)},
        {"e_Offset", 3, 10.5, 20.5, 3.25},
        {"e_NEU", 4, 10.5, 20.5, 3.25},
        {"", 0, 10.5, 20.5, 3.25},
    };
    for (const Case& c : cases)
    {
        QVJobHistoryItem item;
        item.name = L"Data";
        item.text = zvl::WString::FromUtf8(std::string("Shot=\"") + c.shot + "\" X=\"10.5\" Y=\"20.5\" Z=\"3.25\"");
        // Built anew for each row; otherwise the 3.25 left by the "e_HVD" row would still be there
        // when the "e_HV" row expects an untouched third value.
        QVTSMeasurement measurement(0);
        QVJobHistory::ReadShot(item, measurement);
        EXPECT_EQ(measurement.GetType(), c.type) << c.shot;
        EXPECT_EQ(measurement.GetValue(0), c.v0) << c.shot;
        EXPECT_EQ(measurement.GetValue(1), c.v1) << c.shot;
        EXPECT_EQ(measurement.GetValue(2), c.v2) << c.shot;
    }
}

TEST_F(JobHistoryFile, ResectionElementsAndParameters)
{
    // E1 is complete. E2 has use strings that no map knows and no angles at all, and the
    // parameters contain one unparsable number, SigBS.
    const std::string resection = Table(
        "ResectionAdded",
        "<Elem Name=\"E1\" X=\"1\" Y=\"2\" Z=\"3\" HA=\"10\" VA=\"90\" SD=\"15.5\" RHA=\"11\" RVA=\"89\" RSD=\"15\" "
        "RodHt=\"1.2\" Use=\"H-SD\" UseCoord=\"H-\"/>"
        "<Elem Name=\"E2\" Use=\"odd\" UseCoord=\"odd\"/>"
        "<Params GG=\"0.5\" SigN=\"0.01\" SigE=\"0.02\" SigU=\"0.03\" SigBS=\"bad\" DimType=\"3D\" EstScale=\"Yes\" "
        "BSAngle=\"45\"/>");
    // Placed before the import so that it is active when the entries checked below are logged.
    LogCapture cap;
    ASSERT_EQ(Import(Root(kJobInfo + Point("RES") + resection)), 42);
    EXPECT_TRUE(cap.Has(kSource, 523));
    EXPECT_TRUE(cap.Has(kSource, 538));
    ASSERT_EQ(m_history->GetRawRecordCount(), 1);
    auto* record = dynamic_cast<QVTSResection*>(m_history->GetRawRecord(0));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetContextInt(), 0u);
    // The resected point became the current occupation and the record's.
    ASSERT_EQ(m_history->GetOccupationCount(), 1);
    EXPECT_EQ(m_history->GetOccupation(0)->GetName(), zvl::WString(L"RES"));
    EXPECT_EQ(record->GetCoordRecord(), m_history->GetOccupation(0));

    // Each Elem gets a list of its own, with the element at index 0 of that list.
    ASSERT_EQ(record->GetElementListCount(), 2);
    auto* element = dynamic_cast<QVTSResectionElement*>(record->GetElementList(0)->GetRecord(0));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetName(), zvl::WString(L"E1"));
    EXPECT_EQ(element->GetUse(), 5u);
    EXPECT_EQ(element->GetUseCoordinates(), 1u);
    // An element has two measurements: HA, VA and SD fill this one, while RHA, RVA and RSD fill
    // the one returned by GetElementMeasurement.
    EXPECT_EQ(element->GetMeasurement()->GetValue(1), 90.0);
    EXPECT_EQ(element->GetMeasurement()->GetValue(2), 15.5);
    EXPECT_EQ(element->GetElementMeasurement()->GetValue(0), 11.0);
    EXPECT_EQ(element->GetHeight(), 1.2);
    auto* odd = dynamic_cast<QVTSResectionElement*>(record->GetElementList(1)->GetRecord(0));
    ASSERT_NE(odd, nullptr);
    // The map gives -1 for "odd", but the element ends up with 7, the code of "----". The
    // coordinate use likewise becomes 0, the code of "--".
    EXPECT_EQ(odd->GetUse(), 7u);
    EXPECT_EQ(odd->GetUseCoordinates(), 0u);

    QVResectionParameters* parameters = record->GetParameters();
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->GetFactor(), 0.5);
    // The y component holds SigE, 0.02, and not SigN, 0.01.
    EXPECT_EQ(parameters->GetStandardDeviations().y, 0.02);
    EXPECT_EQ(parameters->GetBacksightDeviation(), 0.0); // the parser's failure value
    EXPECT_EQ(parameters->GetBacksightAngle(), 45.0);
    EXPECT_EQ(parameters->GetDimension(), 2u);
    // Only EstScale is "Yes", which gives the same mode as the pair "Yes" and "No" in the map
    // test.
    EXPECT_EQ(parameters->GetScaleMode(), 1u);

    // Without a point record the resection fails.
    m_history = std::make_unique<QVJobHistory>(m_data.get());
    EXPECT_EQ(Import(Root(resection)), -9990);
}

TEST_F(JobHistoryFile, StakeoutsNeedStakePointsAndTheContext)
{
    // PtAddInfo decides where a point goes: "Design" to index 0 and "Stk" to index 1. The Ptl
    // element fills index 3 with its coordinates but not its name.
    const std::string points = "<StakePts><Pt PtAddInfo=\"Design\" Name=\"D\" X=\"1\" Y=\"2\" Z=\"3\"/>"
                               "<Pt PtAddInfo=\"Stk\" Name=\"S\" X=\"4\" Y=\"5\" Z=\"6\"/>"
                               "<Pt PtAddInfo=\"Other\" Name=\"O\"/></StakePts>"
                               "<Ptl Name=\"L\" X=\"7\" Y=\"8\" Z=\"9\"/>"
                               "<Params Shot=\"e_HVS\" X=\"1\" Y=\"2\" Z=\"3\" RodHt=\"2\"/>";
    struct Case
    {
        const char* what;
        std::string text;
        int records;
    };
    // A stakeout that lacks its stake points, units or occupation, or has another stake type, is
    // dropped while the import still returns 42. That differs from a GPS or resection table
    // without a point, which makes the import fail. None of these texts has a point table, so
    // stakeouts do not need one.
    const Case cases[] = {
        {"point stakeout", kJobInfo + kUnits + kOccupation + Table("StakeoutAdded", "<StakeType>Point</StakeType>" + points), 1},
        {"line stakeout", kJobInfo + kUnits + kOccupation + Table("StakeoutAdded", "<StakeType>Line</StakeType>" + points), 1},
        {"no StakePts", kJobInfo + kUnits + kOccupation +
                            Table("StakeoutAdded", "<StakeType>Point</StakeType><Pt PtAddInfo=\"Design\"/>"), 0},
        {"no occupation", kJobInfo + kUnits + Table("StakeoutAdded", "<StakeType>Point</StakeType>" + points), 0},
        {"no units", kJobInfo + kOccupation + Table("StakeoutAdded", "<StakeType>Point</StakeType>" + points), 0},
        {"other stake type", kJobInfo + kUnits + kOccupation +
                                 Table("StakeoutAdded", "<StakeType>Arc</StakeType>" + points), 0},
    };
    for (const Case& c : cases)
    {
        // Raw records from earlier rows would otherwise be counted again in this one.
        m_history = std::make_unique<QVJobHistory>(m_data.get());
        ASSERT_EQ(Import(Root(c.text)), 42) << c.what;
        EXPECT_EQ(m_history->GetRawRecordCount(), c.records) << c.what;
    }

    m_history = std::make_unique<QVJobHistory>(m_data.get());
    // Row 1 is the line stakeout.
    ASSERT_EQ(Import(Root(cases[1].text)), 42);
    auto* stakeout = dynamic_cast<QVTSStakeout*>(m_history->GetRawRecord(0));
    ASSERT_NE(stakeout, nullptr);
    EXPECT_EQ(stakeout->GetContextInt(), 2u);
    EXPECT_EQ(stakeout->GetStakePoint(0).GetName(), zvl::WString(L"D"));
    EXPECT_EQ(stakeout->GetStakePoint(1).x, 4.0);
    // The point marked "Other" appears in none of the slots checked; its name "O" is not here at
    // index 2.
    EXPECT_EQ(stakeout->GetStakePoint(2).GetName(), zvl::WString(L""));
    EXPECT_EQ(stakeout->GetStakePoint(3).GetName(), zvl::WString(L""));
    EXPECT_EQ(stakeout->GetStakePoint(3).z, 9.0);
    EXPECT_EQ(stakeout->GetHeight(), 2.0);
    EXPECT_EQ(stakeout->GetUnits(), m_history->GetCurrentUnits());
}

TEST_F(JobHistoryFile, BackSightStationsAndClearing)
{
    // The second table is empty and still adds a station, which then becomes the current one.
    ASSERT_EQ(Import(Root(Table("BackSightChanged", "<Station Name=\"BS\" X=\"1\" Y=\"2\" Z=\"3\"/>"
                                                    "<Params BSAngleCalc=\"12.5\" BSAngleMeas=\"x\"/>") +
                          Table("BackSightChanged", ""))),
              42);
    ASSERT_EQ(m_history->GetStationRecordCount(), 2);
    QVStationRecord* station = m_history->GetStationRecord(0);
    EXPECT_EQ(station->GetRecord().GetName(), zvl::WString(L"BS"));
    EXPECT_EQ(station->GetBSAngleCalc(), 12.5);
    // The unparsable "x" gives 0.0, the same as an angle of zero, so the two cannot be told apart
    // afterwards.
    EXPECT_EQ(station->GetBSAngleMeas(), 0.0);
    EXPECT_EQ(m_history->GetCurrentStation(), m_history->GetStationRecord(1));
    EXPECT_EQ(m_history->GetStationRecord(2), nullptr);
    EXPECT_EQ(m_history->GetStationRecord(-1), nullptr);

    // Adding a record by hand lengthens the list but does not make it current; index 1, from the
    // import, stays current until the list is cleared.
    m_history->AddStationRecord(new QVStationRecord());
    EXPECT_EQ(m_history->GetStationRecordCount(), 3);
    EXPECT_EQ(m_history->GetCurrentStation(), m_history->GetStationRecord(1));
    m_history->ClearStationRecords();
    EXPECT_EQ(m_history->GetStationRecordCount(), 0);
    EXPECT_EQ(m_history->GetCurrentStation(), nullptr);
    // These records are still in their lists when TearDown destroys the history, so its
    // destruction is also run with lists that are not empty.
    m_history->AddOccupation(new QVCoordRecord(2, 5));
    m_history->AddJobInfoRecord(new QVJobInfoRecord());
    m_history->AddUnitsRecord(new QVUnitsRecord());
    // A null record is ignored, so the count stays at 1.
    m_history->AddUnitsRecord(nullptr);
    EXPECT_EQ(m_history->GetUnitsRecordCount(), 1);
}

// Under a locale with a decimal comma, strtod stops at the point and would read 21.75 as 21. The
// fractions here make such a loss visible.
TEST_F(JobHistoryFile, NumbersAndAnglesIgnoreTheProcessLocale)
{
    qvtest::CommaLocale comma;
    // If no comma locale could be set, the checks below would pass without proving anything, so
    // the test stops here.
    ASSERT_TRUE(comma.Active());
    ASSERT_EQ(Import(Root(Table("InstrumentParams", "<Params T=\"21.75\" P=\"1013.5\" InstrHeight=\"1.625\"/>") +
                          Table("BackSightChanged", "<Params BSAngleCalc=\"12.5\"/>"))),
              42);
    // The text has no JobInfo table: InstrumentParams creates a job info record when there is none
    // to fill.
    ASSERT_EQ(m_history->GetJobInfoRecordCount(), 1);
    EXPECT_EQ(m_history->GetJobInfoRecord(0)->GetTemperature(), 21.75);
    EXPECT_EQ(m_history->GetJobInfoRecord(0)->GetInstrumentHeight(), 1.625);
    EXPECT_EQ(m_history->GetStationRecord(0)->GetBSAngleCalc(), 12.5);
}
