// Unit tests of the sample plug-in without a host: its sources are linked into the test, and the
// runs RunImportSync and RunExportSync call its factories directly, as the loader would. After the
// round trip: rows without an easting or a northing, a file whose reads fail, a full disk and a
// cancel during an export over a file that is already there.
//
// The guide (docs/PLUGINS.md) quotes the regions between the "[guide:name]" and "[/guide]" lines.
// [guide:unit-test]
#include "qvDefinitions/QVFormats.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/IExporter.h"
#include "qvUtils/IImporter.h"
#include "qvUtils/QVNotifier.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace zvl::qv;
using zvl::WString;

// The factories of PointsPlugin.cpp, which is compiled into this test.
extern "C" IImporter* MakeImporter(QVData* data, const WString& fileName, const QVFormatDescriptor* format);
extern "C" IExporter* MakeExporter(QVData* data, const WString& fileName, const QVFormatDescriptor* format);

namespace {

const QVFormatDescriptor kFormat(900, L"SampleCsvPoints", L"Sample CSV points (*.csv)", DIRECTION_BOTH,
                                 L"qvsamplepoints", L"qvsamplepoints", L"Sample", L"csv", L"Point files (*.csv)|",
                                 QVMask::None(), QVMask::Bit(DATA_KIND_POINTS) | QVMask::Bit(DATA_KIND_LINES),
                                 QVMask::Bit(QVDataOptions::DistanceUnitNotSet), QVMask::None(),
                                 QVFeatureSet::None(), -1);

// A file name of this test process in the temporary folder.
std::string TempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_" + name)).string();
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(PointsPlugin, ExportWritesWhatWasImported)
{
    const std::string text = "# name,easting,northing,height,code\n"
                             "CP1,512345.125,5001234.250,101.500,CONTROL,MARK=brass disc\n"
                             "F1,512380.000,5001240.000,,FENCE\n"
                             "F2,512395.500,5001241.250,100.950,FENCE\n"
                             "LINE,FENCE1,F1,F2\n";
    const std::string input = TempPath("import.csv");
    const std::string output = TempPath("export.csv");
    std::ofstream(input) << text;

    QVData data{QVDataOptions()};
    ASSERT_EQ(RunImportSync(&data, WString::FromUtf8(input), &kFormat, nullptr, &MakeImporter), QV_RESULT_OK);
    const QVDataset* dataset = data.GetCurrentDataset();
    ASSERT_EQ(dataset->GetObjectCount(), 4);
    EXPECT_EQ(dataset->GetObject(0)->GetCoordRecord()->x, 5001234.250);   // the northing
    EXPECT_EQ(dataset->GetObject(0)->GetCoordRecord()->y, 512345.125);    // the easting
    EXPECT_FALSE(dataset->GetObject(1)->GetCoordRecord()->IsZValid());

    ASSERT_EQ(RunExportSync(&data, WString::FromUtf8(output), &kFormat, nullptr, &MakeExporter), QV_RESULT_OK);
    EXPECT_EQ(ReadAll(output), text);
    std::filesystem::remove(input);
    std::filesystem::remove(output);
}
// [/guide]

// The failures below are real: a full disk is a limit on the size of this process's files, a read
// error is a file whose reads fail.
namespace {

constexpr std::int32_t kCannotOpen = 3;
constexpr std::int32_t kCannotWrite = 4;

// Collects the messages (error flag, text) a run posts on the hub it hands the listener.
class Messages : public QVListener
{
public:
    void SetNotifier(QVNotifier* notifier) override
    {
        if (notifier)
            notifier->ConnectMessage(
                [this](bool isError, const WString& text) { list.emplace_back(isError, text.ToUtf8()); });
    }
    void Reserved1() override {}
    void Reserved2() override {}
    void Reserved3() override {}
    void Reserved4() override {}

    std::vector<std::pair<bool, std::string>> list;
};

// While alive, no file of this process grows past limit bytes: a write past it fails with EFBIG
// instead of raising SIGXFSZ, as a write to a full disk fails.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit) : m_handler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit small = m_previous;
        small.rlim_cur = limit;
        m_active = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Active() const { return m_active; }

private:
    void (*m_handler)(int);
    rlimit m_previous{};
    bool m_active = false;
};

// A folder of the test's own, removed with what it holds.
class Folder
{
public:
    explicit Folder(const std::string& name) : m_path(TempPath(name)) { std::filesystem::create_directories(m_path); }
    ~Folder() { std::filesystem::remove_all(m_path); }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path m_path;
};

void AddPoints(QVData& data, int count)
{
    QVDataset& dataset = *data.GetCurrentDataset();
    for (int i = 0; i < count; ++i) {
        auto* point = new QVPoint;
        point->SetName(WString::Format(L"P%d", i));
        point->SetXYZ(5001234.25 + i, 512345.125 + i % 1000, 101.5);
        ASSERT_TRUE(dataset.AddObject(point));
    }
}

// The sample's exporter, with the host's cancel raised after its step number stepsBeforeCancel.
int stepsBeforeCancel = 0;
class CancellingExporter : public IExporter
{
public:
    CancellingExporter(QVData* data, const WString& fileName, const QVFormatDescriptor* format)
        : IExporter(data, fileName, format), m_sample(MakeExporter(data, fileName, format))
    {
    }
    void Reserved() override {}
    bool Step() override
    {
        const bool more = m_sample->Step();
        if (++m_steps == stepsBeforeCancel)
            CancelRequested = true;
        return more;
    }

private:
    std::unique_ptr<IExporter> m_sample;
    int m_steps = 0;
};

IExporter* MakeCancellingExporter(QVData* data, const WString& fileName, const QVFormatDescriptor* format)
{
    return new CancellingExporter(data, fileName, format);
}

class PointsPluginFailures : public ::testing::Test
{
protected:
    // The listeners' handlers stay on this thread's hub; they must not outlive the test.
    void TearDown() override
    {
        QVNotifier::CurrentNotifier()->DisconnectAll();
        CancelRequested = false;
    }
};

} // namespace

// A blank field, a number followed by '#' ("1.#INF" and the like) and an infinity are no value: a
// point without an easting or a northing is passed over with its message, never made with neither
// (x and y are kept only together). An empty height stays unset; a height that is not a value is
// refused too.
TEST_F(PointsPluginFailures, RowsWithoutAValueArePassedOver)
{
    const std::string missing = "a point needs a name, an easting and a northing";
    const std::string notFinite = "the easting or the northing is not a finite number";
    const std::string badHeight = "the height is not a finite number";
    struct Row
    {
        const char* easting;
        const char* northing;
        const char* height;
        std::string why;   // empty: read
    };
    const Row rows[] = {
        {"512345.125", "5001234.250", "101.500", ""},
        {"", "5001260.500", "101.000", missing},
        {" ", "5001260.500", "101.000", missing},
        {"12#", "5001260.500", "101.000", notFinite},
        {"1.#INF", "5001260.500", "101.000", notFinite},
        {"-1.#INF", "5001260.500", "101.000", notFinite},
        {"1.#QNAN", "5001260.500", "101.000", notFinite},
        {"1e999", "5001260.500", "101.000", notFinite},
        {"512345.125", "", "101.000", missing},
        {"512345.125", "\t", "101.000", missing},
        {"512345.125", "5001260.5#", "101.000", notFinite},
        {"512345.125", "1.#IND", "101.000", notFinite},
        {"512345.125", "5001234.250", "", ""},
        {"512345.125", "5001234.250", "  ", ""},
        {"512345.125", "5001234.250", "101.5#", badHeight},
        {"512345.125", "5001234.250", "1.#QNAN", badHeight},
    };
    std::string text;
    for (std::size_t i = 0; i < std::size(rows); ++i)
        text += "R" + std::to_string(i + 1) + "," + rows[i].easting + "," + rows[i].northing + "," + rows[i].height +
                ",TREE\n";
    const std::string input = TempPath("values.csv");
    std::ofstream(input) << text;

    Messages messages;
    QVData data{QVDataOptions()};
    ASSERT_EQ(RunImportSync(&data, WString::FromUtf8(input), &kFormat, &messages, &MakeImporter), QV_RESULT_OK);
    std::filesystem::remove(input);

    std::vector<std::pair<bool, std::string>> expected;
    std::vector<std::size_t> read;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        if (rows[i].why.empty())
            read.push_back(i);
        else
            expected.emplace_back(false, "line " + std::to_string(i + 1) + " passed over: " + rows[i].why);
    }
    EXPECT_EQ(messages.list, expected);
    const QVDataset* dataset = data.GetCurrentDataset();
    ASSERT_EQ(dataset->GetObjectCount(), static_cast<std::int32_t>(read.size()));
    for (std::size_t k = 0; k < read.size(); ++k) {
        const Row& row = rows[read[k]];
        SCOPED_TRACE(read[k] + 1);
        const QVCoordRecord& record = *dataset->GetObject(static_cast<std::int32_t>(k))->GetCoordRecord();
        EXPECT_EQ(record.x, std::strtod(row.northing, nullptr));
        EXPECT_EQ(record.y, std::strtod(row.easting, nullptr));
        if (std::string(row.height).find_first_not_of(' ') == std::string::npos)
            EXPECT_FALSE(record.IsZValid());
        else
            EXPECT_EQ(record.z, std::strtod(row.height, nullptr));
    }
}

// A read that fails is not the end of the file: the import fails as for a file that cannot be
// opened, and the host is told why.
TEST_F(PointsPluginFailures, AFileThatCannotBeReadFailsTheImport)
{
    const std::string missing = TempPath("missing.csv");
    const std::pair<std::string, std::string> files[] = {
        {"/proc/self/mem", "cannot read \"/proc/self/mem\": "},   // every read fails (EIO)
        {missing, "cannot open \"" + missing + "\": "},
    };
    for (const auto& [path, why] : files) {
        SCOPED_TRACE(path);
        Messages messages;
        QVData data{QVDataOptions()};
        EXPECT_EQ(RunImportSync(&data, WString::FromUtf8(path), &kFormat, &messages, &MakeImporter), kCannotOpen);
        EXPECT_EQ(data.GetTotalObjectCount(), 0u);
        ASSERT_EQ(messages.list.size(), 1u);
        EXPECT_TRUE(messages.list[0].first);
        EXPECT_EQ(messages.list[0].second.substr(0, why.size()), why) << messages.list[0].second;
        QVNotifier::CurrentNotifier()->DisconnectAll();
    }
}

// [guide:full-disk-test]
// The disk fills while an export replaces a file: the export fails, the file that was there stays
// byte for byte, no new file is left beside it, and the next export works. A few rows fail when the
// last step writes what is buffered; many fail in a write.
TEST_F(PointsPluginFailures, AFullDiskLeavesTheFileItWasToReplace)
{
    const Folder folder("full-disk");
    const std::string target = folder / "points.csv";
    const std::string old = "# the user's file, which a failed export must not touch\nOLD,1.000,2.000,3.000\n";
    for (const int count : {3, 20000}) {
        SCOPED_TRACE(count);
        std::ofstream(target, std::ios::binary) << old;
        QVData data{QVDataOptions()};
        AddPoints(data, count);
        Messages messages;
        std::int32_t result = 0;
        {
            const FileSizeLimit full(100);
            ASSERT_TRUE(full.Active());
            result = RunExportSync(&data, WString::FromUtf8(target), &kFormat, &messages, &MakeExporter);
        }
        EXPECT_EQ(result, kCannotWrite);
        EXPECT_EQ(ReadAll(target), old);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"points.csv"});
        EXPECT_TRUE(data.GetWrittenFiles().empty());
        ASSERT_EQ(messages.list.size(), 1u);
        EXPECT_EQ(messages.list[0].second.rfind("cannot write \"" + target + "\": ", 0), 0u) << messages.list[0].second;

        ASSERT_EQ(RunExportSync(&data, WString::FromUtf8(target), &kFormat, nullptr, &MakeExporter), QV_RESULT_OK);
        const std::string written = ReadAll(target);
        EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), count + 1);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"points.csv"});
        QVNotifier::CurrentNotifier()->DisconnectAll();
    }
}
// [/guide]

// A cancel before the last step leaves the file that was there as it was: the sample lists its
// file for deletion only once it stands under its name.
TEST_F(PointsPluginFailures, ACancelledExportLeavesTheFileItWasToReplace)
{
    const Folder folder("cancel");
    const std::string target = folder / "points.csv";
    const std::string old = "# the user's file\nOLD,1.000,2.000,3.000\n";
    constexpr int kPoints = 1000;
    // The first step starts the file and writes the header, each further one writes a point.
    for (const int steps : {1, 2, kPoints / 2, kPoints + 1}) {
        SCOPED_TRACE(steps);
        std::ofstream(target, std::ios::binary) << old;
        QVData data{QVDataOptions()};
        AddPoints(data, kPoints);
        stepsBeforeCancel = steps;
        EXPECT_EQ(RunExportSync(&data, WString::FromUtf8(target), &kFormat, nullptr, &MakeCancellingExporter),
                  QV_RESULT_CANCELLED);
        CancelRequested = false;
        EXPECT_EQ(ReadAll(target), old);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"points.csv"});

        ASSERT_EQ(RunExportSync(&data, WString::FromUtf8(target), &kFormat, nullptr, &MakeExporter), QV_RESULT_OK);
        const std::string written = ReadAll(target);
        EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), kPoints + 1);
    }
}
