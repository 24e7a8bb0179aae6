#include "plugins/RunRecorder.h"
#include "qvObjects/QVAttachedFiles.h"
#include "qvObjects/QVCoordinateSystem.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/IExporter.h"
#include "qvUtils/IImporter.h"
#include "qvUtils/QVParsersLoader.h"
#include "support/LogCapture.h"
#include "zvlutils/Files.h"
#include "zvlutils/Thread.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

using namespace zvl::qv;
using qvtest::EventLog;
using qvtest::MakeFormat;
using qvtest::RecordingFinishedCallback;
using qvtest::RecordingListener;
using zvl::WString;

namespace {

// What the in-process plug-ins of a test do; set before the run, read by the factories.
struct Script
{
    // exporter
    int stepsBeforeEnd = 1;          // Step answers false on this call
    int finalState = -2;             // state set by the last step
    std::vector<int> statuses;       // SetStatus calls of the first step
    bool cancelOnStep = false;       // the last step raises the cancel flag
    bool throwOnStep = false;
    std::function<void(QVData&, const WString&)> firstStep;  // may list written files
    std::function<bool()> keepGoing;  // when set, steps go on while it answers true
    // importer
    int importResult = 42;
    bool throwOnRun = false;
    // counts
    int steps = 0;
    std::atomic<int> alive{0};
};

Script* g_script = nullptr;

class ScriptedExporter : public IExporter
{
public:
    ScriptedExporter(QVData* data, const WString& fileName, const QVFormatDescriptor* format)
        : IExporter(data, fileName, format)
    {
        ++g_script->alive;
    }
    ~ScriptedExporter() override { --g_script->alive; }
    void Reserved() override {}
    bool Step() override
    {
        Script& s = *g_script;
        ++s.steps;
        if (s.steps == 1) {
            for (int code : s.statuses)
                SetStatus(code);
            if (s.firstStep)
                s.firstStep(*m_data, m_fileName);
        }
        if (s.throwOnStep)
            throw std::runtime_error("step");
        if (s.keepGoing)
            return s.keepGoing();
        if (s.steps < s.stepsBeforeEnd)
            return true;
        m_state = s.finalState;
        if (s.cancelOnStep)
            CancelRequested = true;
        return false;
    }
};

class ScriptedImporter : public IImporter
{
public:
    ScriptedImporter(QVData* data, const WString& fileName, const QVFormatDescriptor* format)
        : IImporter(data, fileName, format)
    {
        ++g_script->alive;
    }
    ~ScriptedImporter() override { --g_script->alive; }
    std::int32_t Run() override
    {
        if (g_script->throwOnRun)
            throw std::runtime_error("run");
        return g_script->importResult;
    }
};

IExporter* MakeScriptedExporter(QVData* data, const WString& fileName, const QVFormatDescriptor* format)
{
    return new ScriptedExporter(data, fileName, format);
}

IImporter* MakeScriptedImporter(QVData* data, const WString& fileName, const QVFormatDescriptor* format)
{
    return new ScriptedImporter(data, fileName, format);
}

IExporter* MakeNoExporter(QVData*, const WString&, const QVFormatDescriptor*)
{
    return nullptr;
}

IImporter* MakeNoImporter(QVData*, const WString&, const QVFormatDescriptor*)
{
    return nullptr;
}

std::string TempPath(const std::string& name)
{
    return ::testing::TempDir() + "qvruns_" + std::to_string(getpid()) + "_" + name;
}

void Touch(const std::string& path)
{
    std::ofstream(path) << "x\n";
}

class Runs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CancelRequested = false;
        g_script = &script;
        events = std::make_shared<EventLog>();
        listener = std::make_unique<RecordingListener>(events);
        data = std::make_unique<QVData>(QVDataOptions());
    }
    void TearDown() override
    {
        CancelRequested = false;
        g_script = nullptr;
        QVNotifier::CurrentNotifier()->DisconnectAll();
    }

    // A point whose attachment names a file that does not exist: post-processing answers 39.
    void AddMissingExternalFile(const std::string& path)
    {
        auto* point = new QVPoint();
        point->SetName(WString(L"P1"));
        auto* files = new QVExternalDataList();
        auto* file = new QVAttachedFile();
        file->SetFilePath(WString::FromUtf8(path));
        files->Add(file);
        point->SetAttachments(files);
        data->GetCurrentDataset()->AddObject(point);
    }

    void SetCallbacks()
    {
        data->GetOptions().SetHandler1(new RecordingFinishedCallback(events));
        data->GetOptions().SetHandler2(new RecordingFinishedCallback(events));
    }

    Script script;
    std::shared_ptr<EventLog> events;
    std::unique_ptr<RecordingListener> listener;
    std::unique_ptr<QVData> data;
    QVFormatDescriptor format = MakeFormat(17, L"exp", L"imp");
};

// ---- exporter base -------------------------------------------------------------------------

struct StepCase
{
    const char* what;
    int stepsBeforeEnd;
    int finalState;
    std::vector<int> statuses;
    bool cancelBefore;
    int expectedResult;
    int expectedSteps;
};

TEST_F(Runs, ExporterStepLoopResults)
{
    const StepCase cases[] = {
        {"ends at once, no progress mark", 1, -2, {}, false, -9992, 1},
        {"ends with state 0", 1, 0, {}, false, 42, 1},
        {"three steps", 3, 5, {}, false, 42, 3},
        {"first failure kept", 1, 0, {5, 9}, false, 5, 1},
        {"failure wins over the state test", 1, -2, {7}, false, 7, 1},
        {"setting 42 is harmless", 1, 0, {42, 8}, false, 8, 1},
        {"cancelled before the run: one step", 4, 0, {5}, true, -9996, 1},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        Script s;
        s.stepsBeforeEnd = c.stepsBeforeEnd;
        s.finalState = c.finalState;
        s.statuses = c.statuses;
        g_script = &s;
        CancelRequested = c.cancelBefore;
        ScriptedExporter exporter(data.get(), WString(L"f"), &format);
        EXPECT_EQ(exporter.Run(), c.expectedResult);
        EXPECT_EQ(s.steps, c.expectedSteps);
        if (!c.statuses.empty()) {
            const int first = c.statuses[0] == 42 && c.statuses.size() > 1 ? c.statuses[1] : c.statuses[0];
            EXPECT_EQ(exporter.GetStatus(), first);
        }
        CancelRequested = false;
    }
}

TEST_F(Runs, ExporterTakesUnitsFromTheData)
{
    ScriptedExporter withoutData(nullptr, WString(L"f"), &format);
    EXPECT_EQ(withoutData.GetDistanceUnit(), 27u);
    EXPECT_EQ(withoutData.GetAngleUnit(), 6u);
    EXPECT_EQ(withoutData.GetFifthUnit(), 27u);
    EXPECT_EQ(withoutData.GetState(), -2);
    EXPECT_EQ(withoutData.GetStatus(), 42);

    data->GetOptions().SetDistanceUnit(2);
    data->GetOptions().SetAngleUnit(4);
    data->GetOptions().SetSecondDistanceUnit(10);
    ScriptedExporter withData(data.get(), WString(L"f"), &format);
    EXPECT_EQ(withData.GetDistanceUnit(), 2u);
    EXPECT_EQ(withData.GetAngleUnit(), 4u);
    EXPECT_EQ(withData.GetFifthUnit(), 10u);

    ScriptedExporter copy(withData);
    EXPECT_EQ(copy.GetFileName().str(), L"f");
    EXPECT_EQ(copy.GetData(), data.get());
}

TEST(CancelFlag, IsOneLockFreeByteStartingFalse)
{
    EXPECT_EQ(sizeof(CancelRequested), 1u);
    EXPECT_TRUE(CancelRequested.is_lock_free());
}

// ---- importer base -------------------------------------------------------------------------

TEST_F(Runs, ImporterMakesOneImportDataset)
{
    QVFormatDescriptor plain = MakeFormat(5, L"", L"imp");
    ScriptedImporter first(data.get(), WString(L"f"), &plain);
    ASSERT_EQ(data->GetDatasetCount(), 1);
    EXPECT_EQ(data->GetDataset(0)->GetName().str(), L"Import dataset");
    EXPECT_EQ(data->GetDataset(0)->GetCoordinateSystem().GetCoordinateType(), 4u);
    ScriptedImporter second(data.get(), WString(L"f"), &plain);
    EXPECT_EQ(data->GetDatasetCount(), 1);
}

TEST_F(Runs, ImporterDatasetRuleByFormat)
{
    for (std::uint32_t id : {178u, 179u, 186u, 202u}) {
        QVData empty{QVDataOptions()};
        QVFormatDescriptor own = MakeFormat(id, L"", L"imp");
        ScriptedImporter importer(&empty, WString(L"f"), &own);
        EXPECT_EQ(empty.GetDatasetCount(), 0) << id;
    }
    QVFormatDescriptor noCoordinates = MakeFormat(5, L"", L"imp", {10});
    ScriptedImporter importer(data.get(), WString(L"f"), &noCoordinates);
    ASSERT_EQ(data->GetDatasetCount(), 1);
    EXPECT_EQ(data->GetDataset(0)->GetCoordinateSystem().GetCoordinateType(), 5u);
}

class RecordingImporterCallback : public QVImporterCallback
{
public:
    explicit RecordingImporterCallback(std::vector<std::intptr_t>* calls) : m_calls(calls) {}
    QVOptionsHandler* Clone() const override { return new RecordingImporterCallback(m_calls); }
    void Notify(std::uint32_t code, std::intptr_t first, std::intptr_t second) override
    {
        m_calls->insert(m_calls->end(), {static_cast<std::intptr_t>(code), first, second});
    }

private:
    std::vector<std::intptr_t>* m_calls;
};

TEST_F(Runs, CallHostReachesTheImporterCallbackOnly)
{
    std::vector<std::intptr_t> calls;
    ScriptedImporter importer(data.get(), WString(L"f"), &format);
    importer.CallHost(1, 2, 3);   // no callback: nothing happens
    data->GetOptions().SetHandler1(new RecordingImporterCallback(&calls));
    importer.CallHost(4, 5, 6);   // a callback in another slot does not count
    EXPECT_TRUE(calls.empty());
    data->GetOptions().SetHandler3(new RecordingImporterCallback(&calls));
    importer.CallHost(7, -1, 9);
    EXPECT_EQ(calls, (std::vector<std::intptr_t>{7, -1, 9}));
}

// ---- synchronous runs ----------------------------------------------------------------------

TEST_F(Runs, ExportNotifiesInOrderThroughTheCallersHub)
{
    script.finalState = 0;
    EXPECT_EQ(RunExportSync(data.get(), WString(L"out.pts"), &format, listener.get(), &MakeScriptedExporter), 42);
    EXPECT_EQ(events->Kinds(), (std::vector<std::string>{"listener", "start", "finish"}));
    const auto start = events->Of("start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_FALSE(start[0].flag);
    EXPECT_EQ(start[0].value, 17);
    EXPECT_EQ(start[0].text, L"out.pts");
    EXPECT_EQ(start[0].thread, std::this_thread::get_id());
    EXPECT_EQ(events->Of("finish")[0].value, 42);
    EXPECT_EQ(script.alive, 0);
    EXPECT_TRUE(events->Of("callback").empty());
}

TEST_F(Runs, ExportWithoutObjectEmitsNothing)
{
    SetCallbacks();
    EXPECT_EQ(RunExportSync(data.get(), WString(L"out"), &format, listener.get(), &MakeNoExporter), -9993);
    EXPECT_EQ(RunExportSync(data.get(), WString(L"out"), &format, nullptr, nullptr), -9993);
    EXPECT_EQ(events->Kinds(), (std::vector<std::string>{"listener"}));
}

// A run without a plug-in object logs why, naming the format, the factory's file and the file to
// read or write, and keeps the text on its thread until the next run.
TEST_F(Runs, RunWithoutObjectSaysWhy)
{
    struct Case
    {
        const char* name;
        bool import;
        bool factoryGiven;
        std::wstring text;   // the message holds it
    } cases[] = {
        {"exporter made none", false, true, L"export for format 17: the factory in \""},
        {"no exporter factory", false, false, L"export for format 17: no exporter factory was given"},
        {"importer made none", true, true, L"import for format 17: the factory in \""},
        {"no importer factory", true, false, L"import for format 17: no importer factory was given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::LogCapture cap;
        const WString file(L"survey-2024.pts");
        const std::int32_t result =
            c.import ? RunImportSync(data.get(), file, &format, nullptr, c.factoryGiven ? &MakeNoImporter : nullptr)
                     : RunExportSync(data.get(), file, &format, nullptr, c.factoryGiven ? &MakeNoExporter : nullptr);
        EXPECT_EQ(result, -9993);
        ASSERT_EQ(cap.Count(), 1u);
        const zvl::LogRecord record = cap.Records()[0];
        EXPECT_EQ(record.source, c.import ? "qvUtils/IImporter" : "qvUtils/IExporter");
        EXPECT_EQ(record.line, c.import ? 136 : 154);
        EXPECT_NE(record.message.str().find(c.text), std::wstring::npos) << record.message.ToUtf8();
        if (c.factoryGiven) {
            // The factory lives in this test program.
            EXPECT_NE(record.message.Find(L"runs_test\" made no"), -1) << record.message.ToUtf8();
            EXPECT_NE(record.message.Find(L"file \"survey-2024.pts\""), -1) << record.message.ToUtf8();
        }
        EXPECT_EQ(QVParsersLoader::GetLastError().str(), record.message.str());

        // The next run starts afresh: a success leaves no reason, a refusal its own.
        script.finalState = 0;
        EXPECT_EQ(RunExportSync(data.get(), file, &format, nullptr, &MakeScriptedExporter), 42);
        EXPECT_TRUE(QVParsersLoader::GetLastError().IsEmpty()) << QVParsersLoader::GetLastError().ToUtf8();
        EXPECT_EQ(RunImportSync(data.get(), file, nullptr, nullptr, &MakeScriptedImporter), -9993);
        EXPECT_EQ(QVParsersLoader::GetLastError().str(), L"run refused: no format");
        EXPECT_EQ(cap.Count(), 1u);
    }
}

// The data is prepared before the factory is asked, even when it makes no object: datasets keep
// their block references only for a format with feature 56 and without the expand option.
TEST_F(Runs, ExportPreparesTheDataFirst)
{
    struct Case
    {
        bool expandOption;
        bool feature56;
        bool keeps;
    };
    for (const Case c : {Case{false, true, true}, Case{false, false, false}, Case{true, true, false}}) {
        SCOPED_TRACE(::testing::Message() << c.expandOption << c.feature56);
        QVData prepared{QVDataOptions()};
        prepared.GetOptions().SetExpandBlockReferences(c.expandOption);
        QVDataset* dataset = prepared.GetCurrentDataset();
        dataset->SetKeepBlockReferences(!c.keeps);
        QVFormatDescriptor f = c.feature56 ? MakeFormat(17, L"e", L"", {56}) : MakeFormat(17, L"e", L"");
        EXPECT_EQ(RunExportSync(&prepared, WString(L"o"), &f, nullptr, &MakeNoExporter), -9993);
        EXPECT_EQ(dataset->IsModifiable(), !c.keeps);
    }
}

// Lines are cut at their flagged vertices before the export unless the format has feature 76.
TEST_F(Runs, ExportSplitsLinesAtGapsUnlessTheFormatKeepsThem)
{
    for (const bool keepsGaps : {false, true}) {
        SCOPED_TRACE(keepsGaps);
        QVData prepared{QVDataOptions()};
        QVDataset* dataset = prepared.GetCurrentDataset();
        auto* line = new QVLine(false);
        const bool flags[] = {false, false, true, false, false, true};
        for (int i = 0; i < 6; ++i) {
            QVCoordRecord vertex(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone);
            vertex.x = i;
            vertex.y = 0.0;
            line->AddVertex(vertex, flags[i]);
        }
        dataset->AddObject(line);
        QVFormatDescriptor f = keepsGaps ? MakeFormat(17, L"e", L"", {76}) : MakeFormat(17, L"e", L"");
        EXPECT_EQ(RunExportSync(&prepared, WString(L"o"), &f, nullptr, &MakeNoExporter), -9993);
        EXPECT_EQ(dataset->GetObjectCount(), keepsGaps ? 1 : 2);
    }
}

TEST_F(Runs, RefusedJobsEmitNothingAndCallNothing)
{
    SetCallbacks();
    EXPECT_EQ(RunExport(nullptr), -10000);
    EXPECT_EQ(RunImport(nullptr), -10000);
    EXPECT_EQ(RunExportSync(nullptr, WString(L"f"), &format, listener.get(), &MakeScriptedExporter), -10000);
    EXPECT_EQ(RunImportSync(nullptr, WString(L"f"), &format, listener.get(), &MakeScriptedImporter), -10000);

    for (bool async : {false, true}) {
        ParserJob* exportJob = ParserJob::Create(data.get(), WString(L"f"), nullptr, listener.get(), async);
        exportJob->factory.exporter = &MakeScriptedExporter;
        EXPECT_EQ(RunExport(exportJob), -9993);
        ParserJob* importJob = ParserJob::Create(data.get(), WString(L"f"), nullptr, listener.get(), async);
        importJob->factory.importer = &MakeScriptedImporter;
        EXPECT_EQ(RunImport(importJob), -9993);
    }
    EXPECT_TRUE(events->Kinds().empty());
    EXPECT_EQ(script.alive, 0);
}

TEST_F(Runs, CancelledExportRemovesOnlyTheFilesOfThisRun)
{
    const std::string earlier = TempPath("earlier.pts");
    const std::string again = TempPath("again.pts");
    const std::string own = TempPath("own.pts");
    const std::string pushed = TempPath("pushed.pts");
    const std::string ownMissing = TempPath("never-written.pts");
    Touch(earlier);
    Touch(again);
    data->AddWrittenFile(WString::FromUtf8(earlier));
    data->AddWrittenFile(WString::FromUtf8(again));
    script.firstStep = [&](QVData& d, const WString&) {
        Touch(own);
        Touch(pushed);
        d.AddWrittenFile(WString::FromUtf8(own));
        d.AddWrittenFile(WString());
        d.AddWrittenFile(WString::FromUtf8(ownMissing));
        // Written again by this run: its file is this run's although the list held the name.
        d.AddWrittenFile(WString::FromUtf8(again));
        // Put on the list without AddWrittenFile.
        d.GetWrittenFiles().push_back(WString::FromUtf8(pushed));
    };
    script.stepsBeforeEnd = 2;
    script.cancelOnStep = true;

    qvtest::LogCapture cap;
    EXPECT_EQ(RunExportSync(data.get(), WString(L"f"), &format, listener.get(), &MakeScriptedExporter), -9996);
    EXPECT_FALSE(zvl::FileExists(WString::FromUtf8(own)));
    EXPECT_FALSE(zvl::FileExists(WString::FromUtf8(again)));
    EXPECT_FALSE(zvl::FileExists(WString::FromUtf8(pushed)));
    EXPECT_TRUE(zvl::FileExists(WString::FromUtf8(earlier)));
    // The list keeps each name once, in the order first listed.
    const std::vector<std::string> listed = {earlier, again, own, "", ownMissing, pushed};
    ASSERT_EQ(data->GetWrittenFiles().size(), listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(data->GetWrittenFiles()[i].ToUtf8(), listed[i]);
    EXPECT_TRUE(cap.HasMessage(L"file " + WString::FromUtf8(ownMissing).str() + L" cannot be removed"));
    for (const std::string& removed : {again, own, pushed})
        EXPECT_TRUE(cap.HasMessage(L"file " + WString::FromUtf8(removed).str() + L" removed: the export was cancelled"))
            << removed;
    EXPECT_FALSE(cap.HasMessage(WString::FromUtf8(earlier).str()));
    EXPECT_EQ(events->Of("finish")[0].value, -9996);
    std::remove(earlier.c_str());
}

TEST_F(Runs, ExportFailureKeepsItsFiles)
{
    const std::string own = TempPath("kept.pts");
    script.firstStep = [&](QVData& d, const WString&) {
        Touch(own);
        d.AddWrittenFile(WString::FromUtf8(own));
    };
    script.statuses = {7};
    EXPECT_EQ(RunExportSync(data.get(), WString(L"f"), &format, nullptr, &MakeScriptedExporter), 7);
    EXPECT_TRUE(zvl::FileExists(WString::FromUtf8(own)));
    std::remove(own.c_str());
}

struct ImportCase
{
    const char* what;
    bool withImporter;
    int importResult;
    bool missingFile;
    int expectedResult;
    std::size_t expectedMessages;
};

TEST_F(Runs, ImportResultAndPostProcessing)
{
    const ImportCase cases[] = {
        {"success", true, 42, false, 42, 0},
        {"missing external file replaces 42", true, 42, true, 39, 1},
        {"plug-in failure stays", true, 5, true, 5, 1},
        {"0 skips post-processing", true, 0, true, 0, 0},
        {"no importer: post-processing still runs", false, 0, true, -9993, 1},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.what);
        data = std::make_unique<QVData>(QVDataOptions());
        events = std::make_shared<EventLog>();
        listener = std::make_unique<RecordingListener>(events);
        if (c.missingFile)
            AddMissingExternalFile(TempPath("absent.tif"));
        script.importResult = c.importResult;
        EXPECT_EQ(RunImportSync(data.get(), WString(L"in"), &format, listener.get(),
                                c.withImporter ? &MakeScriptedImporter : &MakeNoImporter),
                  c.expectedResult);
        EXPECT_EQ(events->Of("message").size(), c.expectedMessages);
        const auto finish = events->Of("finish");
        ASSERT_EQ(finish.size(), c.withImporter ? 1u : 0u);
        if (c.withImporter) {
            EXPECT_EQ(finish[0].value, c.importResult);
            EXPECT_TRUE(events->Of("start")[0].flag);
        }
        QVNotifier::CurrentNotifier()->DisconnectAll();
    }
}

TEST_F(Runs, ExceptionsEndTheRunWithTheirCode)
{
    script.throwOnStep = true;
    EXPECT_EQ(RunExportSync(data.get(), WString(L"f"), &format, listener.get(), &MakeScriptedExporter),
              QV_RESULT_PLUGIN_EXCEPTION);
    script.throwOnRun = true;
    EXPECT_EQ(RunImportSync(data.get(), WString(L"f"), &format, listener.get(), &MakeScriptedImporter),
              QV_RESULT_PLUGIN_EXCEPTION);
    EXPECT_EQ(script.alive, 0);

    // A handler that throws is caught the same way.
    script.throwOnStep = false;
    script.finalState = 0;
    QVNotifier::CurrentNotifier()->ConnectFinish([](int) { throw std::runtime_error("handler"); });
    EXPECT_EQ(RunExportSync(data.get(), WString(L"f"), &format, nullptr, &MakeScriptedExporter),
              QV_RESULT_PLUGIN_EXCEPTION);
    EXPECT_EQ(script.alive, 0);
}

// Whatever throws during a run, its text is logged once and kept as the run's reason. An export
// whose plug-in threw also removes what it listed; one whose plug-in finished keeps its file when
// a handler throws afterwards.
TEST_F(Runs, ExceptionsAreLoggedWithTheirText)
{
    struct Case
    {
        const char* name;
        bool import;
        bool throwInPlugin;      // else in the finish handler
        bool otherType;          // a handler throwing no std::exception
        std::wstring text;       // the record starts with it
        std::wstring what;
    } cases[] = {
        {"exporter step", false, true, false, L"export for format 17: the exporter of \"", L"\": step"},
        {"importer run", true, true, false, L"import for format 17: the importer of \"", L"\": run"},
        {"finish handler of an export", false, false, false,
         L"export for format 17: a notification handler threw during the run on file \"survey-2024.pts\": handler",
         L": handler"},
        {"finish handler of an import", true, false, true,
         L"import for format 17: a notification handler threw during the run on file \"survey-2024.pts\": ",
         L": unknown exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script s;
        s.finalState = 0;
        s.throwOnStep = c.throwInPlugin;
        s.throwOnRun = c.throwInPlugin;
        const std::string own = TempPath("thrown.pts");
        s.firstStep = [&](QVData& d, const WString&) {
            Touch(own);
            d.AddWrittenFile(WString::FromUtf8(own));
        };
        g_script = &s;
        if (!c.throwInPlugin) {
            if (c.otherType)
                QVNotifier::CurrentNotifier()->ConnectFinish([](int) { throw 5; });
            else
                QVNotifier::CurrentNotifier()->ConnectFinish([](int) { throw std::runtime_error("handler"); });
        }
        qvtest::LogCapture cap;
        const WString file(L"survey-2024.pts");
        const std::int32_t result = c.import
                                        ? RunImportSync(data.get(), file, &format, nullptr, &MakeScriptedImporter)
                                        : RunExportSync(data.get(), file, &format, nullptr, &MakeScriptedExporter);
        EXPECT_EQ(result, QV_RESULT_PLUGIN_EXCEPTION);
        const auto records = cap.Records();
        ASSERT_GE(records.size(), 1u);
        EXPECT_EQ(records[0].source, c.import ? "qvUtils/IImporter" : "qvUtils/IExporter");
        EXPECT_EQ(records[0].line, c.import ? 137 : 155);
        const std::wstring text = records[0].message.str();
        EXPECT_EQ(text.rfind(c.text, 0), 0u) << records[0].message.ToUtf8();
        EXPECT_EQ(text.substr(text.size() - std::min(text.size(), c.what.size())), c.what)
            << records[0].message.ToUtf8();
        if (c.throwInPlugin) {
            // The plug-in's library (here this program) and the file.
            EXPECT_NE(text.find(L"runs_test\" threw on file \"survey-2024.pts\""), std::wstring::npos)
                << records[0].message.ToUtf8();
        }
        EXPECT_EQ(QVParsersLoader::GetLastError().str(), text);
        if (!c.import && c.throwInPlugin) {
            EXPECT_FALSE(zvl::FileExists(WString::FromUtf8(own)));
            ASSERT_EQ(records.size(), 2u);
            EXPECT_EQ(records[1].message.str(),
                      L"file " + WString::FromUtf8(own).str() + L" removed: the export ended with an exception");
        } else {
            EXPECT_EQ(zvl::FileExists(WString::FromUtf8(own)), !c.import);
            EXPECT_EQ(records.size(), 1u);
        }
        EXPECT_EQ(s.alive, 0);
        QVNotifier::CurrentNotifier()->DisconnectAll();
        std::remove(own.c_str());
    }
    g_script = &script;
}

// ---- threaded runs -------------------------------------------------------------------------

int Join(zvl::ThreadHandle thread)
{
    int result = 0;
    EXPECT_TRUE(zvl::JoinThread(thread, &result));
    zvl::CloseThread(thread);
    return result;
}

TEST_F(Runs, ThreadedImportCallbackGetsThePostProcessedResult)
{
    SetCallbacks();
    AddMissingExternalFile(TempPath("absent.tif"));
    const zvl::ThreadHandle thread =
        StartImportThread(data.get(), WString(L"in"), &format, listener.get(), &MakeScriptedImporter);
    ASSERT_NE(thread, zvl::InvalidThreadHandle);
    EXPECT_EQ(Join(thread), 39);

    EXPECT_EQ(events->Kinds(), (std::vector<std::string>{"listener", "start", "finish", "message", "callback"}));
    const auto finish = events->Of("finish");
    const auto callback = events->Of("callback");
    ASSERT_EQ(finish.size(), 1u);
    ASSERT_EQ(callback.size(), 1u);
    EXPECT_EQ(finish[0].value, 42);
    EXPECT_EQ(callback[0].value, 39);
    EXPECT_NE(callback[0].thread, std::this_thread::get_id());
    EXPECT_EQ(callback[0].thread, finish[0].thread);
    EXPECT_EQ(callback[0].threadName, "ImportFunction");
}

TEST_F(Runs, ThreadedExportRunsOnItsNamedThread)
{
    SetCallbacks();
    script.finalState = 0;
    const zvl::ThreadHandle thread =
        StartExportThread(data.get(), WString(L"out"), &format, listener.get(), &MakeScriptedExporter);
    ASSERT_NE(thread, zvl::InvalidThreadHandle);
    EXPECT_EQ(Join(thread), 42);
    const auto callback = events->Of("callback");
    ASSERT_EQ(callback.size(), 1u);
    EXPECT_EQ(callback[0].value, 42);
    EXPECT_EQ(callback[0].threadName, "exportFunction");
    EXPECT_EQ(events->Of("start")[0].threadName, "exportFunction");
}

TEST_F(Runs, ThreadedRunsWithoutCallbackLogAndEnd)
{
    qvtest::LogCapture cap;
    script.finalState = 0;
    EXPECT_EQ(Join(StartExportThread(data.get(), WString(L"o"), &format, nullptr, &MakeScriptedExporter)), 42);
    EXPECT_EQ(Join(StartImportThread(data.get(), WString(L"i"), &format, nullptr, &MakeScriptedImporter)), 42);
    EXPECT_EQ(cap.Count("qvUtils/IExporter", 153), 1u);
    EXPECT_EQ(cap.Count("qvUtils/IImporter", 135), 1u);
}

TEST_F(Runs, ThreadedNoObjectStillCallsBack)
{
    SetCallbacks();
    EXPECT_EQ(Join(StartExportThread(data.get(), WString(L"o"), &format, listener.get(), &MakeNoExporter)), -9993);
    const auto callback = events->Of("callback");
    ASSERT_EQ(callback.size(), 1u);
    EXPECT_EQ(callback[0].value, -9993);
}

TEST_F(Runs, ThreadedExceptionIsCaughtOnTheWorker)
{
    SetCallbacks();
    script.throwOnRun = true;
    EXPECT_EQ(Join(StartImportThread(data.get(), WString(L"i"), &format, listener.get(), &MakeScriptedImporter)),
              QV_RESULT_PLUGIN_EXCEPTION);
    const auto callback = events->Of("callback");
    ASSERT_EQ(callback.size(), 1u);
    EXPECT_EQ(callback[0].value, QV_RESULT_PLUGIN_EXCEPTION);
    EXPECT_EQ(script.alive, 0);
}

// A finished callback that throws: the worker logs its text, keeps it as the reason and ends
// with -9991.
TEST_F(Runs, ThreadedCallbackThatThrowsIsLogged)
{
    struct ThrowingCallback : QVFinishedCallback
    {
        QVOptionsHandler* Clone() const override { return new ThrowingCallback; }
        void Notify(std::int32_t) override { throw std::runtime_error("host callback failed"); }
    };
    data->GetOptions().SetHandler1(new ThrowingCallback);
    data->GetOptions().SetHandler2(new ThrowingCallback);
    script.finalState = 0;
    qvtest::LogCapture cap;
    EXPECT_EQ(Join(StartExportThread(data.get(), WString(L"o"), &format, nullptr, &MakeScriptedExporter)),
              QV_RESULT_PLUGIN_EXCEPTION);
    EXPECT_EQ(Join(StartImportThread(data.get(), WString(L"i"), &format, nullptr, &MakeScriptedImporter)),
              QV_RESULT_PLUGIN_EXCEPTION);
    ASSERT_EQ(cap.Count(), 2u);
    EXPECT_EQ(cap.Records()[0].source, "qvUtils/IExporter");
    EXPECT_EQ(cap.Records()[0].line, 155);
    EXPECT_EQ(cap.Records()[0].message.str(),
              L"export for format 17: the finished callback threw: host callback failed");
    EXPECT_EQ(cap.Records()[1].source, "qvUtils/IImporter");
    EXPECT_EQ(cap.Records()[1].line, 137);
    EXPECT_EQ(cap.Records()[1].message.str(),
              L"import for format 17: the finished callback threw: host callback failed");
}

TEST_F(Runs, ThreadedExportStopsWhenTheHostCancels)
{
    SetCallbacks();
    const std::string own = TempPath("cancelled.pts");
    script.firstStep = [&](QVData& d, const WString&) {
        Touch(own);
        d.AddWrittenFile(WString::FromUtf8(own));
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    script.keepGoing = [deadline] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return std::chrono::steady_clock::now() < deadline;
    };
    const zvl::ThreadHandle thread =
        StartExportThread(data.get(), WString(L"o"), &format, listener.get(), &MakeScriptedExporter);
    while (!events->started)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    CancelRequested = true;
    EXPECT_EQ(Join(thread), -9996);
    EXPECT_FALSE(zvl::FileExists(WString::FromUtf8(own)));
    EXPECT_EQ(events->Of("callback")[0].value, -9996);
}

} // namespace
