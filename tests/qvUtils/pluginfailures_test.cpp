// Plug-ins that fail half way (tests/plugins/halfway_plugin.cpp), run the four ways a host runs
// them: the loader on the caller's thread and on a worker, and the exported run functions on the
// caller's thread and on a worker.
#include "plugins/RunRecorder.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/IExporter.h"
#include "qvUtils/IImporter.h"
#include "qvUtils/QVParsersLoader.h"
#include "support/LogCapture.h"
#include "zvlutils/DynLib.h"
#include "zvlutils/Files.h"
#include "zvlutils/Thread.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <string>

using namespace zvl::qv;
using qvtest::MakeFormat;
using zvl::WString;

namespace {

const std::string kPluginDir = QV_TEST_PLUGIN_DIR;
const wchar_t* const kLibrary = L"qvtesthalfway";
const std::wstring kThrown = L"instrument link lost half way";
const std::wstring kUnknown = L"unknown exception";

// The formats whose plug-ins throw half way, and the text each exception is reported with.
struct Thrower
{
    std::uint32_t id;
    const std::wstring& text;
};
const Thrower kThrowers[] = {{71, kThrown}, {72, kUnknown}};

enum class Way
{
    Loader,
    LoaderThread,
    RunFunction,
    RunThread,
};
const Way kWays[] = {Way::Loader, Way::LoaderThread, Way::RunFunction, Way::RunThread};

const char* NameOf(Way way)
{
    switch (way)
    {
    case Way::Loader:
        return "loader";
    case Way::LoaderThread:
        return "loader on a thread";
    case Way::RunFunction:
        return "run function";
    default:
        return "run function on a thread";
    }
}

std::string TempPath(const std::string& name)
{
    return ::testing::TempDir() + "qvfailures_" + std::to_string(getpid()) + "_" + name;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a threaded run's finished callback saw on its worker: the result and the reason.
struct Seen
{
    std::mutex mutex;
    int calls = 0;
    int result = 0;
    std::wstring reason;
};

class ReasonCallback : public QVFinishedCallback
{
public:
    explicit ReasonCallback(std::shared_ptr<Seen> seen) : m_seen(std::move(seen)) {}
    QVOptionsHandler* Clone() const override { return new ReasonCallback(m_seen); }
    void Notify(std::int32_t result) override
    {
        std::lock_guard<std::mutex> lock(m_seen->mutex);
        ++m_seen->calls;
        m_seen->result = result;
        m_seen->reason = QVParsersLoader::GetLastError().str();
    }

private:
    std::shared_ptr<Seen> m_seen;
};

// While armed, raises the cancel flag when the plug-in says it is half way, as a host's cancel
// button would.
class CancellingListener : public QVListener
{
public:
    void SetNotifier(QVNotifier* notifier) override
    {
        notifier->ConnectMessage([this](bool, const WString& text) {
            if (armed && text.str() == L"half written")
                CancelRequested = true;
        });
    }
    std::atomic<bool> armed{false};
    void Reserved1() override {}
    void Reserved2() override {}
    void Reserved3() override {}
    void Reserved4() override {}
};

struct Outcome
{
    int result = 0;
    // GetLastError on the thread of the run, right after it.
    std::wstring reason;
};

class PluginFailures : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_library = zvl::DynLib::Load(WString::FromUtf8(kPluginDir + "/libqvtesthalfway.so"));
        ASSERT_NE(s_library, nullptr);
        s_makeExporter =
            reinterpret_cast<MakeExporterFunction*>(zvl::DynLib::GetSymbol(s_library, WString(L"MakeExporter")));
        s_makeImporter =
            reinterpret_cast<MakeImporterFunction*>(zvl::DynLib::GetSymbol(s_library, WString(L"MakeImporter")));
    }
    static void TearDownTestSuite() { zvl::DynLib::Unload(s_library); }

    void SetUp() override
    {
        ASSERT_NE(s_makeExporter, nullptr);
        ASSERT_NE(s_makeImporter, nullptr);
        CancelRequested = false;
        QVParsersLoader::SetPluginFolder(WString::FromUtf8(kPluginDir));
        QVDataOptions options;
        options.SetHandler1(new ReasonCallback(seen));
        options.SetHandler2(new ReasonCallback(seen));
        loader.InitData(options);
        loader.SetListener(&listener);
        // Points at survey magnitudes: northings near 5,001,000, eastings near 512,000.
        std::mt19937 random(3839);
        std::uniform_real_distribution<double> metres(0.0, 1000.0);
        QVDataset* dataset = loader.GetData()->GetCurrentDataset();
        for (int i = 0; i < 200; ++i)
        {
            auto* point = new QVPoint();
            point->SetName(WString::FromInt(1000 + i));
            point->GetCoordinates().SetXYZ(5001000.0 + metres(random), 512000.0 + metres(random),
                                           100.0 + metres(random) / 100.0);
            ASSERT_TRUE(dataset->AddObject(point));
        }
    }
    void TearDown() override
    {
        CancelRequested = false;
        QVParsersLoader::SetPluginFolder(WString());
        QVNotifier::CurrentNotifier()->DisconnectAll();
        for (const std::string& path : made)
            std::remove(path.c_str());
    }

    std::string Target(const std::string& name)
    {
        made.push_back(TempPath(name));
        made.push_back(TempPath(name) + ".part");
        return TempPath(name);
    }

    Outcome Finished(Way way, zvl::ThreadHandle thread)
    {
        Outcome outcome;
        if (thread == 0 || thread == zvl::InvalidThreadHandle)
        {
            ADD_FAILURE() << "no thread was started";
            return outcome;
        }
        EXPECT_TRUE(zvl::JoinThread(thread, &outcome.result)) << NameOf(way);
        zvl::CloseThread(thread);
        std::lock_guard<std::mutex> lock(seen->mutex);
        EXPECT_EQ(seen->calls, 1) << NameOf(way);
        EXPECT_EQ(seen->result, outcome.result) << NameOf(way);
        outcome.reason = seen->reason;
        seen->calls = 0;
        return outcome;
    }

    // One import or export the given way: a synchronous way gives the reason on this thread, a
    // threaded one what its finished callback read on the worker.
    Outcome Run(Way way, bool import, const std::string& file, std::uint32_t formatId)
    {
        const QVFormatDescriptor format = MakeFormat(formatId, kLibrary, kLibrary);
        const WString name = WString::FromUtf8(file);
        QVData* data = loader.GetData();
        switch (way)
        {
        case Way::Loader:
        {
            const int result = import ? loader.Import(name, &format, nullptr) : loader.Export(name, &format, nullptr);
            return {result, QVParsersLoader::GetLastError().str()};
        }
        case Way::RunFunction:
        {
            const int result = import ? RunImportSync(data, name, &format, &listener, s_makeImporter)
                                      : RunExportSync(data, name, &format, &listener, s_makeExporter);
            return {result, QVParsersLoader::GetLastError().str()};
        }
        case Way::LoaderThread:
            return Finished(way, import ? loader.ImportInThread(name, &format, nullptr)
                                        : loader.ExportInThread(name, &format, nullptr));
        default:
            return Finished(way, import ? StartImportThread(data, name, &format, &listener, s_makeImporter)
                                        : StartExportThread(data, name, &format, &listener, s_makeExporter));
        }
    }
    Outcome Export(Way way, const std::string& file, std::uint32_t formatId) { return Run(way, false, file, formatId); }
    Outcome Import(Way way, const std::string& file, std::uint32_t formatId) { return Run(way, true, file, formatId); }

    // A complete export then works the same way, to a name of its own.
    void ExpectLaterExportWorks(Way way, const std::string& name)
    {
        const std::string file = Target(name);
        EXPECT_EQ(Export(way, file, 73).result, 42);
        const std::string written = ReadAll(file);
        EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 200);
    }

    static std::size_t RecordsHolding(const qvtest::LogCapture& cap, const std::wstring& text)
    {
        std::size_t count = 0;
        for (const zvl::LogRecord& record : cap.Records())
            count += record.message.str().find(text) != std::wstring::npos ? 1 : 0;
        return count;
    }

    static zvl::DynLib::Handle s_library;
    static MakeExporterFunction* s_makeExporter;
    static MakeImporterFunction* s_makeImporter;

    std::shared_ptr<Seen> seen = std::make_shared<Seen>();
    CancellingListener listener;
    QVParsersLoader loader;
    std::vector<std::string> made;
};

zvl::DynLib::Handle PluginFailures::s_library = nullptr;
MakeExporterFunction* PluginFailures::s_makeExporter = nullptr;
MakeImporterFunction* PluginFailures::s_makeImporter = nullptr;

// An export that throws after writing part of its file: -9991, the exception's text in one record and
// in the reason, the partial file removed and that said, and the next export works.
TEST_F(PluginFailures, ExportThatThrowsRemovesItsPartialFile)
{
    for (const Thrower& c : kThrowers)
    {
        for (const Way way : kWays)
        {
            SCOPED_TRACE(std::string(NameOf(way)) + ", format " + std::to_string(c.id));
            const std::string file = Target("thrown-" + std::to_string(c.id) + ".pts");
            qvtest::LogCapture cap;
            const Outcome outcome = Export(way, file, c.id);
            EXPECT_EQ(outcome.result, QV_RESULT_PLUGIN_EXCEPTION);
            EXPECT_FALSE(zvl::FileExists(WString::FromUtf8(file)));
            EXPECT_EQ(RecordsHolding(cap, c.text), 1u);
            EXPECT_NE(outcome.reason.find(c.text), std::wstring::npos) << WString(outcome.reason).ToUtf8();
            EXPECT_NE(outcome.reason.find(L"export for format " + std::to_wstring(c.id)), std::wstring::npos);
            EXPECT_TRUE(cap.HasMessage(L"file " + WString::FromUtf8(file).str() + L" removed"));
            ExpectLaterExportWorks(way, "after-thrown.pts");
        }
    }
}

// The same export to the same name a second time, cancelled half way: the cut file goes although
// the first export listed the name already, and the list still holds it once. The complete file
// of the first export was overwritten by the plug-in when it opened the target: nothing is left.
TEST_F(PluginFailures, CancelledExportOverAnEarlierOneRemovesItsFile)
{
    for (const Way way : kWays)
    {
        SCOPED_TRACE(NameOf(way));
        const std::string file = Target("again.pts");
        const WString name = WString::FromUtf8(file);
        ASSERT_EQ(Export(way, file, 73).result, 42);
        const std::string complete = ReadAll(file);
        ASSERT_EQ(std::count(complete.begin(), complete.end(), '\n'), 200);

        qvtest::LogCapture cap;
        listener.armed = true;
        const Outcome outcome = Export(way, file, 73);
        listener.armed = false;
        CancelRequested = false;
        EXPECT_EQ(outcome.result, QV_RESULT_CANCELLED);
        EXPECT_FALSE(zvl::FileExists(name));
        EXPECT_TRUE(cap.HasMessage(L"file " + name.str() + L" removed"));
        EXPECT_EQ(std::count_if(loader.GetData()->GetWrittenFiles().begin(), loader.GetData()->GetWrittenFiles().end(),
                                [&](const WString& listed) { return listed.Compare(name) == 0; }),
                  1);
        EXPECT_TRUE(outcome.reason.empty()) << WString(outcome.reason).ToUtf8();
        ExpectLaterExportWorks(way, "after-cancel.pts");
    }
}

// A plug-in that writes beside its target and lists it only once renamed over it: a throw or a
// cancel half way leaves the earlier file byte for byte and no file beside it.
TEST_F(PluginFailures, FailedExportWrittenBesideKeepsTheEarlierFile)
{
    for (const std::uint32_t id : {74u, 75u})
    {
        for (const Way way : kWays)
        {
            SCOPED_TRACE(std::string(NameOf(way)) + ", format " + std::to_string(id));
            const std::string file = Target("beside.pts");
            std::ofstream(file, std::ios::binary) << "earlier content\n";
            loader.GetData()->AddWrittenFile(WString::FromUtf8(file));
            listener.armed = id == 75;
            const Outcome outcome = Export(way, file, id);
            listener.armed = false;
            CancelRequested = false;
            EXPECT_EQ(outcome.result, id == 74 ? QV_RESULT_PLUGIN_EXCEPTION : QV_RESULT_CANCELLED);
            EXPECT_EQ(ReadAll(file), "earlier content\n");
            EXPECT_FALSE(zvl::FileExists(WString::FromUtf8(file + ".part")));
        }
    }
}

// An import that throws after reading a point: -9991, the text in one record and in the reason,
// what was read stays in the data, and the next import works.
TEST_F(PluginFailures, ImportThatThrowsSaysWhy)
{
    const std::string input = Target("input.pts");
    std::ofstream(input) << "A 5001234.250 512345.125 101.5\nB 5001260.500 512390.750 102.25\n";
    for (const Thrower& c : kThrowers)
    {
        for (const Way way : kWays)
        {
            SCOPED_TRACE(std::string(NameOf(way)) + ", format " + std::to_string(c.id));
            QVDataset* dataset = loader.GetData()->GetCurrentDataset();
            const int before = dataset->GetObjectCount();
            qvtest::LogCapture cap;
            const Outcome outcome = Import(way, input, c.id);
            EXPECT_EQ(outcome.result, QV_RESULT_PLUGIN_EXCEPTION);
            EXPECT_EQ(RecordsHolding(cap, c.text), 1u);
            EXPECT_NE(outcome.reason.find(c.text), std::wstring::npos) << WString(outcome.reason).ToUtf8();
            EXPECT_NE(outcome.reason.find(L"import for format " + std::to_wstring(c.id)), std::wstring::npos);
            EXPECT_NE(outcome.reason.find(WString::FromUtf8(input).str()), std::wstring::npos);
            EXPECT_EQ(dataset->GetObjectCount(), before + 1);

            const Outcome later = Import(way, input, 73);
            EXPECT_EQ(later.result, 42);
            EXPECT_TRUE(later.reason.empty()) << WString(later.reason).ToUtf8();
            EXPECT_EQ(dataset->GetObjectCount(), before + 3);
        }
    }
}

} // namespace
