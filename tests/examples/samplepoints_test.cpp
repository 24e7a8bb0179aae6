// The sample plug-in of docs/PLUGINS.md (examples/pointsplugin), its sources linked in: a device is
// refused as a target and a full disk fails the export with the old file kept, every row passed
// over is reported with its line and reason, every dataset is exported, and survey data
// round-trips in the data's distance unit.
#include "qvDefinitions/QVFormats.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/IExporter.h"
#include "qvUtils/IImporter.h"
#include "qvUtils/QVNotifier.h"
#include "qvUtils/QVParsersLoader.h"
#include "support/FaultInjection.h"
#include "zvlutils/Thread.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace zvl::qv;
using zvl::WString;

// Drives the sample's importer and exporter, made by the two factories declared here, over data
// built in memory and files in the temporary folder, then compares results, messages and file
// bytes. Most tests pass a factory's address to RunImportSync or RunExportSync; the full-disk test
// passes none and lets the loader take the plug-in from its folder. The handlers and the listener
// write into variables that the test body holds and reads after the run. A connected listener
// stays reachable through the thread's hub until the fixture's TearDown.
extern "C" IImporter* MakeImporter(QVData* data, const WString& fileName, const QVFormatDescriptor* format);
extern "C" IExporter* MakeExporter(QVData* data, const WString& fileName, const QVFormatDescriptor* format);

namespace {

// The sample's own results for a file that cannot be started and one that cannot be written.
constexpr std::int32_t kCannotOpen = 3;
constexpr std::int32_t kCannotWrite = 4;
// Starts every expected export and also the generated survey file. The importer takes a row that
// begins with # as a comment, so the header adds no object and no message.
const char* const kHeader = "# name,easting,northing,height,code\n";

const QVFormatDescriptor kFormat(900, L"SampleCsvPoints", L"Sample CSV points (*.csv)", DIRECTION_BOTH,
                                 L"qvsamplepoints", L"qvsamplepoints", L"Sample", L"csv", L"Point files (*.csv)|",
                                 QVMask::None(), QVMask::Bit(DATA_KIND_POINTS) | QVMask::Bit(DATA_KIND_LINES),
                                 QVMask::Bit(QVDataOptions::DistanceUnitNotSet), QVMask::None(),
                                 QVFeatureSet::None(), -1);

// The process id keeps test processes that run at the same time off each other's files. Within one
// process the same name gives the same path, so tests use different names or remove the file
// before they use it again.
std::string TempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("qv_samplepoints_" + std::to_string(getpid()) + "_" + name))
        .string();
}

// Binary mode keeps each byte for the exact comparisons. A file that cannot be opened reads as an
// empty string, so a missing export shows up as a failed comparison.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void AddPoint(QVDataset& dataset, const wchar_t* name, double northing, double easting, double height)
{
    auto* point = new QVPoint;
    point->SetName(name);
    point->SetXYZ(northing, easting, height);
    // A failed ASSERT returns from this helper only, which is why it must return void; the calling
    // test goes on.
    ASSERT_TRUE(dataset.AddObject(point));
}

// Collects the messages of the hub a run hands it.
class MessageListener : public QVListener
{
public:
    // Holds a reference, so the vector must be declared before the listener and outlive the
    // connected handler.
    explicit MessageListener(std::vector<std::pair<bool, std::string>>& messages) : m_messages(messages) {}
    void SetNotifier(QVNotifier* notifier) override
    {
        // The handler captures this, so it may run only while the listener lives. Messages are
        // appended in the order they come, each with its error flag.
        if (notifier)
            notifier->ConnectMessage(
                [this](bool isError, const WString& text) { m_messages.emplace_back(isError, text.ToUtf8()); });
    }
    void Reserved1() override {}
    void Reserved2() override {}
    void Reserved3() override {}
    void Reserved4() override {}

private:
    std::vector<std::pair<bool, std::string>>& m_messages;
};

// Keeps what the importer passes through CallHost.
class RowCounter : public QVImporterCallback
{
public:
    explicit RowCounter(std::shared_ptr<std::pair<std::intptr_t, std::intptr_t>> rows) : m_rows(std::move(rows)) {}
    // The copy shares the same pair, so a Notify on a clone still reaches the variable the test
    // reads.
    QVOptionsHandler* Clone() const override { return new RowCounter(m_rows); }
    void Notify(std::uint32_t code, std::intptr_t first, std::intptr_t second) override
    {
        // Other codes are ignored, and a later call with code 1 replaces the earlier values.
        if (code == 1)
            *m_rows = {first, second};
    }

private:
    std::shared_ptr<std::pair<std::intptr_t, std::intptr_t>> m_rows;
};

class SamplePoints : public ::testing::Test
{
protected:
    // The listeners' handlers stay on this thread's hub; they must not outlive the test.
    void TearDown() override
    {
        // A MessageListener is a local of the test body and is already gone here; a handler left
        // connected would write through a dangling pointer at the next message on this hub.
        QVNotifier::CurrentNotifier()->DisconnectAll();
        // The folder is set through a static call, so the full-disk test's choice would otherwise
        // carry over to later tests in the process.
        QVParsersLoader::SetPluginFolder(WString());
    }
};

// The new file is written beside the target and renamed over it: a device (here /dev/full, where
// every write fails) cannot be replaced so and is refused when the export starts, with the reason.
TEST_F(SamplePoints, ADeviceIsRefusedAsTheTarget)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // The braces matter: with parentheses around QVDataOptions() this line would declare a
    // function instead of an object.
    QVData data{QVDataOptions()};
    AddPoint(*data.GetCurrentDataset(), L"CP1", 5001234.25, 512345.125, 101.5);
    std::vector<std::pair<bool, std::string>> messages;
    MessageListener listener(messages);

    EXPECT_EQ(RunExportSync(&data, WString(L"/dev/full"), &kFormat, &listener, &MakeExporter), kCannotOpen);
    const std::vector<std::pair<bool, std::string>> expected = {
        {true, "cannot write \"/dev/full\": it is not a regular file"}};
    // Comparing the whole vector also proves that the refusal is reported once and flagged as an
    // error.
    EXPECT_EQ(messages, expected);
    EXPECT_TRUE(data.GetWrittenFiles().empty());
    // The same data written to a file that takes it.
    const std::string output = TempPath("device.csv");
    // Reuses the data after the refusal, so the failed run must have left it fit for another
    // export.
    EXPECT_EQ(RunExportSync(&data, WString::FromUtf8(output), &kFormat, nullptr, &MakeExporter), QV_RESULT_OK);
    EXPECT_EQ(ReadAll(output), std::string(kHeader) + "CP1,512345.125,5001234.250,101.500\n");
    std::filesystem::remove(output);
}

// Keeps the result of a threaded export.
class ExportFinished : public QVFinishedCallback
{
public:
    explicit ExportFinished(std::shared_ptr<std::int32_t> result) : m_result(std::move(result)) {}
    // Clones share the result, so the test sees the value whichever copy is notified.
    QVOptionsHandler* Clone() const override { return new ExportFinished(m_result); }
    void Notify(std::int32_t result) override { *m_result = result; }

private:
    std::shared_ptr<std::int32_t> m_result;
};

// The plug-in as the build puts it in its folder, through the loader on the caller's thread and on
// a thread of its own: the disk fills during an export over a file that is there, which stays as it
// was, with no new file left beside it; the next export works.
TEST_F(SamplePoints, AFullDiskKeepsTheOldFileThroughTheLoader)
{
    QVParsersLoader::SetPluginFolder(WString::FromUtf8(QV_SAMPLE_PLUGIN_DIR));
    auto finished = std::make_shared<std::int32_t>(0);
    QVDataOptions options;
    // The handler goes into the options before InitData receives them. The test keeps its own
    // shared pointer to the result because it gives the handler away.
    options.SetHandler1(new ExportFinished(finished));
    QVParsersLoader loader;
    loader.InitData(options);
    constexpr int kPoints = 5000;
    // The shortest row, "P0,512345.125,5001234.250,101.500" with its line end, takes 34 bytes, so
    // 5000 rows need at least 170000 bytes and cannot fit under the 4096-byte limit below.
    for (int i = 0; i < kPoints; ++i)
        AddPoint(*loader.GetData()->GetCurrentDataset(), WString::Format(L"P%d", i).c_str(), 5001234.25 + i,
                 512345.125 + i % 997, 101.5);
    const std::string folder = TempPath("full-disk");
    std::filesystem::create_directories(folder);
    const std::string target = folder + "/points.csv";
    const std::string old = qvtest::PointRows(3000);
    // Runs one export either way and returns its result. The threaded path joins before it reads
    // finished, so the handler's value is settled by then and must equal the thread's exit value.
    const auto exportOnce = [&](bool threaded) {
        const WString name = WString::FromUtf8(target);
        if (!threaded)
            return loader.Export(name, &kFormat, nullptr);
        const zvl::ThreadHandle thread = loader.ExportInThread(name, &kFormat, nullptr);
        int result = 0;
        // The checks run from left to right, so JoinThread is reached only with a valid handle.
        EXPECT_TRUE(thread != 0 && thread != zvl::InvalidThreadHandle && zvl::JoinThread(thread, &result));
        zvl::CloseThread(thread);
        EXPECT_EQ(*finished, result);
        return result;
    };
    for (const bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "threaded" : "synchronous");
        // Puts the old content back in each round, since the successful export of the round before
        // replaced it. This must come before the limit, which would also apply to this write.
        qvtest::PutFile(target, old);
        std::int32_t result = 0;
        {
            // The block ends the limit's lifetime before the second export, which needs the full
            // size. The Active check matters because without a limit the export would succeed and
            // the test would prove nothing about a full disk.
            const qvtest::FileSizeLimit full(4096);
            ASSERT_TRUE(full.Active());
            result = exportOnce(threaded);
        }
        EXPECT_EQ(result, kCannotWrite);
        EXPECT_EQ(qvtest::FileBytes(target), old);
        EXPECT_EQ(qvtest::FolderEntries(folder), std::vector<std::string>{"points.csv"});
        ASSERT_TRUE(loader.HasExporter());

        EXPECT_EQ(exportOnce(threaded), QV_RESULT_OK);
        const std::string written = qvtest::FileBytes(target);
        // One line end for each point and one for the header: 5001.
        EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), kPoints + 1);
        EXPECT_EQ(qvtest::FolderEntries(folder), std::vector<std::string>{"points.csv"});
    }
    std::filesystem::remove_all(folder);
}

TEST_F(SamplePoints, EveryRowPassedOverIsReportedWithItsLineAndReason)
{
    const std::string input = TempPath("refused.csv");
    std::ofstream(input) << "A,512345.125,5001234.250,101.5,TREE,SPECIES=oak\n"   // 1
                         << "N,nan,5001234.250,101.5\n"                           // 2
                         << "LONG,1,2,3," << std::string(5000, 'x') << "\n"       // 3
                         << "\n"                                                  // 4
                         << "# a comment\n"                                       // 5
                         << "S,512345.125\n"                                      // 6
                         << ",512345.125,5001234.250\n"                           // 7
                         << "H,512346.000,5001235.000,high\n"                     // 8
                         << "B,512346.000,5001235.000,,TREE\n"                    // 9
                         << "LINE,L1,A\n"                                         // 10
                         << "LINE,L2,A,missing\n"                                 // 11
                         << "LINE,L3,A,A\n"                                       // 12
                         << "LINE,L4,A,B\n";                                      // 13
    std::vector<std::pair<bool, std::string>> messages;
    MessageListener listener(messages);
    // Starting at -1 tells a callback that never came from one that reported zero rows.
    auto rows = std::make_shared<std::pair<std::intptr_t, std::intptr_t>>(-1, -1);
    QVDataOptions options;
    options.SetHandler3(new RowCounter(rows));
    QVData data(options);

    // Refused rows do not fail the import; their messages carry false, not the error flag.
    ASSERT_EQ(RunImportSync(&data, WString::FromUtf8(input), &kFormat, &listener, &MakeImporter), QV_RESULT_OK);
    const std::vector<std::pair<bool, std::string>> expected = {
        {false, "line 2 passed over: the easting or the northing is not a finite number"},
        {false, "line 3 passed over: longer than 4096 characters"},
        {false, "line 6 passed over: a point needs a name, an easting and a northing"},
        {false, "line 7 passed over: a point needs a name, an easting and a northing"},
        {false, "line 8 passed over: the height is not a finite number"},
        {false, "line 10 passed over: a line needs a name and two points"},
        {false, "line 11 passed over: no point missing was read before the line"},
        {false, "line 12 passed over: the line has fewer than two distinct vertices"},
    };
    EXPECT_EQ(messages, expected);
    // The pair is the objects kept, then the rows passed over: points A and B and line L4 make 3,
    // against 8 refusals.
    EXPECT_EQ(*rows, std::make_pair(std::intptr_t(3), std::intptr_t(expected.size())));
    EXPECT_EQ(data.GetCurrentDataset()->GetObjectCount(), 3);
    std::filesystem::remove(input);
}

TEST_F(SamplePoints, EveryDatasetIsWrittenInTurn)
{
    QVData data{QVDataOptions()};
    auto* first = new QVDataset(L"first");
    auto* empty = new QVDataset(L"empty");
    auto* last = new QVDataset(L"last");
    data.AddDataset(first);
    data.AddDataset(empty);
    data.AddDataset(last);
    AddPoint(*first, L"P1", 5001234.25, 512345.125, 101.5);
    // An unset height is written as an empty field, and the comma before it stays.
    AddPoint(*first, L"P2", 5001240.0, 512380.0, QVUnsetValue);
    AddPoint(*last, L"P3", 9999000.5, 700000.0, -12.345);
    // An export of the current dataset alone would lose rows, as the expected text needs those of
    // both first and last. The empty dataset must add neither a row nor a second header.
    data.SetCurrentDatasetIndex(2);

    const std::string output = TempPath("datasets.csv");
    ASSERT_EQ(RunExportSync(&data, WString::FromUtf8(output), &kFormat, nullptr, &MakeExporter), QV_RESULT_OK);
    EXPECT_EQ(ReadAll(output), std::string(kHeader) + "P1,512345.125,5001234.250,101.500\n"
                                                      "P2,512380.000,5001240.000,\n"
                                                      "P3,700000.000,9999000.500,-12.345\n");
    std::filesystem::remove(output);
}

// Millimetres as a text with three decimals.
std::string Millimetres(long long mm)
{
    char text[32];
    // The sign is printed apart because the whole part can be zero: -345 gives "-0.345", where
    // -345 / 1000 alone would drop the minus. %03lld keeps leading zeros, so 1005 gives "1.005".
    std::snprintf(text, sizeof text, "%s%lld.%03lld", mm < 0 ? "-" : "", std::llabs(mm) / 1000, std::llabs(mm) % 1000);
    return text;
}

// Random survey points with codes, attributes and lines, in the sample's form; the northings read
// as values of the file's unit.
std::string SurveyFile(std::mt19937& random, std::vector<double>& northings)
{
    // Coordinates are drawn as whole millimetres, so their text has exactly three decimals and no
    // rounding of its own. An easting runs from 400000.000 to 600000.000.
    std::uniform_int_distribution<long long> easting(400000000, 600000000);
    std::uniform_int_distribution<long long> northing(0, 10000000000);
    std::uniform_int_distribution<long long> height(-500000, 5000000);
    std::uniform_int_distribution<int> pick(0, 5);
    const char* const codes[] = {"", "TREE", "FENCE", "CONTROL"};
    std::string text = kHeader;
    for (int i = 1; i <= 2000; ++i) {
        const long long n = northing(random);
        // Both operands are exact as doubles, so the quotient is the double nearest to the decimal
        // text written below.
        northings.push_back(static_cast<double>(n) / 1000);
        text += "P" + std::to_string(i) + "," + Millimetres(easting(random)) + "," + Millimetres(n) + ",";
        // One point in six on average gets no height; its field stays empty after the comma, in
        // the form the exporter writes.
        if (pick(random) > 0)
            text += Millimetres(height(random));
        // With an empty code the row ends after the height field, with no further comma and no
        // attributes.
        const char* code = codes[pick(random) % 4];
        if (*code) {
            text += std::string(",") + code;
            // Attributes in the order their definitions are made, as the exporter writes them.
            if (pick(random) > 2) {
                text += ",SPECIES=oak " + std::to_string(i);
                if (pick(random) > 2)
                    text += ",GIRTH=" + Millimetres(pick(random) * 250);
            }
        }
        text += "\n";
        // Each 50th point is followed by a line through the last three, such as
        // "LINE,L50,P48,P49,P50". The line must come after its points, since the importer refuses
        // a point it has not read yet.
        if (i % 50 == 0)
            text += "LINE,L" + std::to_string(i) + ",P" + std::to_string(i - 2) + ",P" + std::to_string(i - 1) + ",P" +
                    std::to_string(i) + "\n";
    }
    return text;
}

TEST_F(SamplePoints, SurveyPointsRoundTripInTheDataUnit)
{
    struct Case
    {
        const char* name;
        std::uint32_t unit;
        double metresPerUnit;   // from the units' definitions
    };
    const Case cases[] = {
        {"metres", 0, 1.0},
        {"US survey feet", 1, 1200.0 / 3937.0},
        {"international feet", 2, 0.3048},
        {"not set", QVDataOptions::DistanceUnitNotSet, 1.0},
    };
    // The fixed seed repeats the same files on every run. The generator is not reset between
    // cases, so each unit is tested with different points.
    std::mt19937 random(20240611);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> northings;
        const std::string text = SurveyFile(random, northings);
        const std::string input = TempPath("survey.csv");
        const std::string output = TempPath("survey-out.csv");
        std::ofstream(input) << text;
        QVDataOptions options;
        options.SetDistanceUnit(c.unit);
        QVData data(options);

        ASSERT_EQ(RunImportSync(&data, WString::FromUtf8(input), &kFormat, nullptr, &MakeImporter), QV_RESULT_OK);
        const QVDataset* dataset = data.GetCurrentDataset();
        // 2000 points and one line for every 50 of them.
        ASSERT_EQ(dataset->GetObjectCount(), 2000 + 40);
        std::size_t point = 0;
        for (int i = 0; i < dataset->GetObjectCount(); ++i) {
            const QVCoordRecord* record = dataset->GetObject(i)->GetCoordRecord();
            // Lines have no coordinate record, so northings needs its own index, moved on for
            // points only.
            if (!record)
                continue;
            // The data holds metres whatever the file's unit: a northing of 1000.000 in
            // international feet must be stored as 304.8. The tolerance is relative, a few
            // rounding steps of a double, so a slightly wrong foot definition fails.
            const double metres = northings[point++] * c.metresPerUnit;
            ASSERT_NEAR(record->x, metres, 1e-15 * metres) << i;
        }
        ASSERT_EQ(RunExportSync(&data, WString::FromUtf8(output), &kFormat, nullptr, &MakeExporter), QV_RESULT_OK);
        // Byte equality covers the order of rows, empty fields, attributes and the three decimals
        // after conversion to metres and back.
        EXPECT_EQ(ReadAll(output), text);
        std::filesystem::remove(input);
        std::filesystem::remove(output);
    }
}

} // namespace
