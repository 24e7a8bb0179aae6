/*
 * Exercises QVParsersLoader end to end against small plug-in libraries built for the tests. A test
 * names a library through a format descriptor, runs an import or export (directly or on a worker
 * thread), then checks the numeric result, the data, the written file, the listener events and the
 * captured log records. The plug-in folder, the cancel flag and the connected listeners are shared
 * by the whole process, so the fixture sets and clears them around each test. The later tests
 * check the reason text kept for a failed run, and finally cut a library file at many offsets,
 * loading each piece in a forked child.
 */
#include "plugins/RunRecorder.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVGPSRawData.h"
#include "qvObjects/QVLocalization.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/IExporter.h"
#include "qvUtils/QVParsersLoader.h"
#include "support/LogCapture.h"
#include "zvlutils/DynLib.h"
#include "zvlutils/Files.h"
#include "zvlutils/Thread.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

using namespace zvl::qv;
using qvtest::EventLog;
using qvtest::MakeFormat;
using qvtest::RecordingFinishedCallback;
using qvtest::RecordingListener;
using zvl::WString;

namespace {

// The build must define QV_TEST_PLUGIN_DIR as a string literal. The sample plug-in and the default
// folder are both found relative to its parent, so the directory layout matters as well as the
// path.
const std::string kPluginDir = QV_TEST_PLUGIN_DIR;

// The process id keeps test processes running side by side from sharing files. Within one process
// the same name gives the same path again, so tests use distinct names and remove what they
// create.
std::string TempPath(const std::string& name)
{
    return ::testing::TempDir() + "qvloader_" + std::to_string(getpid()) + "_" + name;
}

// A file that cannot be opened reads as an empty string, so callers compare the content or check
// the size. Text mode changes no bytes on Linux, which lets the same helper read a whole shared
// library.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// True while the process has the library loaded.
bool IsLoaded(const std::string& path)
{
    // RTLD_NOLOAD maps nothing: it returns a handle only when the library is already resident.
    // That handle still adds a reference, so it must be closed again or the query itself would
    // keep the library loaded.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// Follows the loader's own naming: "qvtestpoints" becomes folder + "/libqvtestpoints.so".
std::string PluginPath(const std::string& name)
{
    return kPluginDir + "/lib" + name + ".so";
}

// Base fixture that puts the process-wide loader settings into a known state before a test and
// clears them afterwards, also when an assertion ends the test early.
class Loader : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The cancellation test sets this global flag to true, so it is reset on both sides of a
        // test; a leftover true would reach the next run.
        CancelRequested = false;
        QVParsersLoader::SetPluginFolder(WString::FromUtf8(kPluginDir));
    }
    void TearDown() override
    {
        CancelRequested = false;
        QVParsersLoader::SetPluginFolder(WString());
        // Listeners in these tests are local objects, already destroyed when TearDown runs, so no
        // connection may be left for the next test.
        QVNotifier::CurrentNotifier()->DisconnectAll();
    }

    // MakeFormat takes the format id, then the exporter's library, then the importer's. An empty
    // name, as for slow, means that direction has no library. The ids reappear in the logged
    // reasons, as in "export for format 7".
    QVFormatDescriptor points = MakeFormat(1, L"qvtestpoints", L"qvtestpoints");
    QVFormatDescriptor nullFactory = MakeFormat(2, L"qvtestnullfactory", L"qvtestnullfactory");
    QVFormatDescriptor noFactory = MakeFormat(3, L"qvtestnofactory", L"qvtestnofactory");
    QVFormatDescriptor throwing = MakeFormat(4, L"qvtestthrowing", L"qvtestthrowing");
    QVFormatDescriptor slow = MakeFormat(5, L"qvtestslow", L"");
};

// InitData creates the data once and afterwards only updates its options; TakeData hands the
// object over to the caller.
TEST_F(Loader, DataIsCreatedOnceAndCanBeTaken)
{
    // Declared outside the block so that the data can be used after the loader is destroyed.
    QVData* taken = nullptr;
    {
        QVParsersLoader loader;
        qvtest::LogCapture cap;
        EXPECT_EQ(loader.GetData(), nullptr);
        // GetData without data logs one record, number 155. TakeData on the same empty loader
        // stays silent, which is why the total checked below is still 1.
        EXPECT_EQ(cap.Count("qvUtils/QVParsersLoader", 155), 1u);
        EXPECT_EQ(loader.TakeData(), nullptr);
        EXPECT_EQ(cap.Count(), 1u);

        QVDataOptions options;
        options.SetDistanceUnit(1);
        loader.InitData(options);
        QVData* first = loader.GetData();
        ASSERT_NE(first, nullptr);
        // The second InitData must keep the pointer and change the unit in place from 1 to 2; a
        // new object would leave callers holding a dangling pointer.
        options.SetDistanceUnit(2);
        loader.InitData(options);
        EXPECT_EQ(loader.GetData(), first);
        EXPECT_EQ(first->GetOptions().GetDistanceUnit(), 2u);

        taken = loader.TakeData();
        EXPECT_EQ(taken, first);
        EXPECT_EQ(loader.TakeData(), nullptr);
    }
    // The loader is gone by now, so this read and the delete hold only if TakeData really gave up
    // ownership.
    EXPECT_EQ(taken->GetOptions().GetDistanceUnit(), 2u);
    delete taken;
}

TEST_F(Loader, ImportsAndExportsThroughAPlugin)
{
    const std::string input = TempPath("in.pts");
    const std::string output = TempPath("out.pts");
    // The third line does not parse as a point. The import still completes and the dataset ends up
    // with two objects.
    std::ofstream(input) << "A 1 2 3\nB 4.5 5 6\nnot a point\n";

    QVParsersLoader loader;
    auto events = std::make_shared<EventLog>();
    RecordingListener listener(events);
    loader.SetListener(&listener);
    loader.InitData(QVDataOptions());

    // 42 is the result these tests expect from a run that completes, with the test plug-ins and
    // the sample alike. Negative values are the failures.
    ASSERT_EQ(loader.Import(WString::FromUtf8(input), &points, nullptr), 42);
    QVData* data = loader.GetData();
    ASSERT_EQ(data->GetDatasetCount(), 1);
    QVDataset* dataset = data->GetDataset(0);
    EXPECT_EQ(dataset->GetName().str(), L"Import dataset");
    ASSERT_EQ(dataset->GetObjectCount(), 2);
    EXPECT_EQ(dataset->GetObject(1)->GetName().str(), L"B");
    EXPECT_EQ(loader.GetLibraryName().str(), L"qvtestpoints");

    // With a null data argument the export falls back to the loader's own data, here the two
    // points just imported. The written file is recorded in that data, hence one entry.
    ASSERT_EQ(loader.Export(WString::FromUtf8(output), &points, nullptr), 42);
    EXPECT_EQ(ReadAll(output), "A 1.000 2.000 3.000\nB 4.500 5.000 6.000\n");
    EXPECT_EQ(data->GetWrittenFiles().size(), 1u);
    EXPECT_TRUE(loader.HasExporter());
    EXPECT_TRUE(loader.HasImporter());

    // Each run reports the same three events in this order, so an import followed by an export
    // gives the triple twice.
    EXPECT_EQ(events->Kinds(),
              (std::vector<std::string>{"listener", "start", "finish", "listener", "start", "finish"}));
    std::remove(input.c_str());
    std::remove(output.c_str());
}

// Covers the code part of a point row and the rule that a row repeating a localization point is
// not imported.
TEST_F(Loader, ImportReadsCodeStringsAndSkipsLocalizationPoints)
{
    const std::string input = TempPath("codes.pts");
    // In the first row "#" separates two codes, "$H.REAL=5" gives TREE an attribute with value 5,
    // and the text after "|" becomes the point's note. In the last row "@AS" attaches a control
    // code to POLE.
    std::ofstream(input) << "A 1 2 3 TREE$H.REAL=5#FENCE|by the gate\n"
                            "K 10 20 30.0005 POLE\n"
                            "K 10 20 31 POLE@AS\n";
    QVParsersLoader loader;
    loader.InitData(QVDataOptions());
    QVData* data = loader.GetData();
    // The import fills this existing dataset instead of adding one, so the dataset count stays at
    // 1.
    data->AddDataset(new QVDataset(L"job"));
    auto* localization = new QVLocalization;
    auto* pair = new QVLocalizationPair;
    auto* observation = new QVGnssObservation;
    // The name and the position both count for the match. The first K row lies 0.0005 from this
    // height and is taken as the same point; the second, at 31, differs by 1 and is kept.
    observation->GetPointRecord()->SetName(L"K");
    observation->GetPointRecord()->SetXYZ(10, 20, 30);
    pair->SetObservation(observation);
    localization->AddPair(pair);
    data->SetLocalization(localization);

    ASSERT_EQ(loader.Import(WString::FromUtf8(input), &points, nullptr), 42);
    ASSERT_EQ(data->GetDatasetCount(), 1);
    QVDataset* dataset = data->GetDataset(0);
    ASSERT_EQ(dataset->GetObjectCount(), 2);
    const QVDataObject* a = dataset->GetObject(0);
    EXPECT_EQ(a->GetName().str(), L"A");
    ASSERT_EQ(a->GetCodeCount(), 2);
    EXPECT_EQ(a->GetCode(0)->GetDefinition()->GetName().str(), L"TREE");
    EXPECT_EQ(a->GetCode(0)->GetValueText(0).str(), L"5");
    EXPECT_EQ(a->GetCoordRecord()->GetText().str(), L"by the gate");
    // The data starts without a dictionary of its own making here; the import supplies one and
    // enters the codes it meets, with "H.REAL" giving an attribute definition of type 3.
    ASSERT_NE(data->GetDataDictionary(), nullptr);
    const QVFeatureCode* tree = data->GetDataDictionary()->FindFeatureCode(L"TREE");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetAttributeDefinition(0)->GetType(), 3u);

    // The first K repeats the localization point and is skipped; the second lies 1 higher.
    const QVDataObject* k = dataset->GetObject(1);
    EXPECT_EQ(k->GetName().str(), L"K");
    EXPECT_DOUBLE_EQ(k->GetCoordRecord()->z, 31.0);
    ASSERT_EQ(k->GetCodeCount(), 1);
    EXPECT_EQ(k->GetCode(0)->GetControlCode(0).str(), L"AS");
    std::remove(input.c_str());
}

TEST_F(Loader, ExportUsesTheGivenDataFirst)
{
    QVParsersLoader loader;
    const std::string output = TempPath("given.pts");
    // Neither given nor own data: the library is loaded all the same.
    EXPECT_EQ(loader.Export(WString::FromUtf8(output), &points, nullptr), -9993);
    EXPECT_TRUE(loader.HasExporter());
    // Without data no thread is started and the handle is 0, so there is nothing to join or close.
    EXPECT_EQ(loader.ExportInThread(WString::FromUtf8(output), &points, nullptr), 0);
    EXPECT_FALSE(zvl::FileExists(WString::FromUtf8(output)));

    // Both data objects exist now. The written-file lists tell which one was exported: one entry
    // in the given data, none in the loader's own.
    QVData given{QVDataOptions()};
    loader.InitData(QVDataOptions());
    EXPECT_EQ(loader.Export(WString::FromUtf8(output), &points, &given), 42);
    EXPECT_EQ(given.GetWrittenFiles().size(), 1u);
    EXPECT_TRUE(loader.GetData()->GetWrittenFiles().empty());
    std::remove(output.c_str());
}

// A load with the name already held must reuse the open library, and the comparison of names is
// case-sensitive.
TEST_F(Loader, SameLibraryNameIsReusedExactly)
{
    // A private copy of the plug-in, removed once loaded: only reuse can succeed afterwards.
    const std::string folder = TempPath("plugins");
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(PluginPath("qvtestpoints"), folder + "/libqvtestpoints.so",
                               std::filesystem::copy_options::overwrite_existing);
    QVParsersLoader::SetPluginFolder(WString::FromUtf8(folder));

    QVParsersLoader loader;
    ASSERT_TRUE(loader.LoadExporter(&points));
    // Deleting the file does not disturb a library that is already mapped on Linux, but a second
    // attempt to open it by path would fail.
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(loader.LoadExporter(&points));

    qvtest::LogCapture cap;
    // "QVTestPoints" differs from the loaded name only in case, so it counts as another library.
    // Its file does not exist, the load fails, and the exporter held before is dropped rather than
    // kept under the wrong name.
    QVFormatDescriptor otherCase = MakeFormat(9, L"QVTestPoints", L"");
    EXPECT_FALSE(loader.LoadExporter(&otherCase));
    EXPECT_EQ(cap.Count("qvUtils/QVParsersLoader", 65), 1u);
    EXPECT_FALSE(loader.HasExporter());
}

TEST_F(Loader, SwitchingLibrariesReleasesTheFirstAndKeepsItsCode)
{
    QVParsersLoader loader;
    ASSERT_TRUE(loader.LoadExporter(&points));
    ASSERT_TRUE(loader.LoadImporter(&points));
    EXPECT_TRUE(IsLoaded(PluginPath("qvtestpoints")));
    // Asking for an exporter from another library also drops the importer, since both factories
    // must come from the one library the loader currently names.
    ASSERT_TRUE(loader.LoadExporter(&nullFactory));
    EXPECT_FALSE(loader.HasImporter());
    EXPECT_TRUE(IsLoaded(PluginPath("qvtestnullfactory")));
    EXPECT_EQ(loader.GetLibraryName().str(), L"qvtestnullfactory");
    // The first library's code stays mapped for what it made; asked for again, it is resolved anew.
    EXPECT_TRUE(IsLoaded(PluginPath("qvtestpoints")));
    // The switch works in both directions: now the importer is loaded and the other library's
    // exporter goes.
    ASSERT_TRUE(loader.LoadImporter(&points));
    EXPECT_FALSE(loader.HasExporter());
    EXPECT_EQ(loader.GetLibraryName().str(), L"qvtestpoints");
}

// The importer fills the data with objects of the plug-in's own classes (a point, its feature
// code and its style), which need the plug-in's code until they are destroyed.
class PluginObjects : public Loader
{
protected:
    void SetUp() override
    {
        // The base part runs first, as it selects the plug-in folder; TearDown undoes things in
        // the reverse order.
        Loader::SetUp();
        std::ofstream(input) << "P1 5001234.250 512345.125 101.5\nP2 5001260.5 512390.75 102.25\n";
    }
    void TearDown() override
    {
        std::remove(input.c_str());
        std::remove(output.c_str());
        Loader::TearDown();
    }

    // Expects exactly two objects, so it has to be called before a second import into the same
    // data. A failed ASSERT here leaves only this helper, and the calling test goes on.
    static void ExpectImported(const QVData& data)
    {
        ASSERT_EQ(data.GetDatasetCount(), 1);
        const QVDataset* dataset = data.GetDataset(0);
        ASSERT_EQ(dataset->GetObjectCount(), 2);
        const QVDataObject* point = dataset->GetObject(1);
        EXPECT_EQ(point->GetName().str(), L"P2");
        EXPECT_DOUBLE_EQ(point->GetCoordRecord()->y, 512390.75);
        ASSERT_EQ(point->GetCodeCount(), 1);
        EXPECT_EQ(point->GetCode(0)->GetDefinition()->GetDescription().str(), L"surveyed point");
        ASSERT_NE(point->GetStyle(), nullptr);
        EXPECT_EQ(point->GetStyle()->GetKindName().str(), L"Point");
    }

    // GoogleTest builds a new fixture object for each test, and these members are set before SetUp
    // runs, which writes the input file under this name.
    const std::string input = TempPath("own.pts");
    const std::string output = TempPath("own-out.pts");
    QVFormatDescriptor ownClass = MakeFormat(6, L"", L"qvtestownclass");
};

// Both the checks and the delete run code of the plug-in's classes after the loader is destroyed,
// so the library must stay mapped beyond the loader's lifetime.
TEST_F(PluginObjects, TakenDataOutlivesTheLoader)
{
    QVData* data = nullptr;
    {
        QVParsersLoader loader;
        loader.InitData(QVDataOptions());
        ASSERT_EQ(loader.Import(WString::FromUtf8(input), &ownClass, nullptr), 42);
        data = loader.TakeData();
    }
    ExpectImported(*data);
    delete data;
}

TEST_F(PluginObjects, DataOutlivesASwitchToAnotherLibrary)
{
    QVParsersLoader loader;
    loader.InitData(QVDataOptions());
    ASSERT_EQ(loader.Import(WString::FromUtf8(input), &ownClass, nullptr), 42);
    // The export's library replaces the importer's.
    ASSERT_EQ(loader.Export(WString::FromUtf8(output), &points, nullptr), 42);
    EXPECT_FALSE(loader.HasImporter());
    EXPECT_EQ(loader.GetLibraryName().str(), L"qvtestpoints");
    // The exporter comes from a different library than the objects it writes. Heights and
    // coordinates get three decimals, so 512390.75 appears as 512390.750.
    EXPECT_EQ(ReadAll(output), "P1 5001234.250 512345.125 101.500\nP2 5001260.500 512390.750 102.250\n");
    ExpectImported(*loader.GetData());

    // Back to the first library: it is resolved again and adds to the same data.
    ASSERT_EQ(loader.Import(WString::FromUtf8(input), &ownClass, nullptr), 42);
    // The import appends to the current dataset: two points from the first run and two from this
    // one.
    EXPECT_EQ(loader.GetData()->GetDataset(0)->GetObjectCount(), 4);
    // The order is deliberate: the objects are destroyed after an explicit unload, and their
    // destructors still need the plug-in's code.
    loader.UnloadLibrary();
    delete loader.TakeData();
}

TEST_F(Loader, NoFactoryOfAnUnloadedLibraryRemains)
{
    QVParsersLoader loader;
    loader.InitData(QVDataOptions());
    const std::string output = TempPath("reloaded.pts");

    // After an unload the same name is loaded again, not served by a stale factory.
    ASSERT_TRUE(loader.LoadExporter(&points));
    ASSERT_TRUE(loader.LoadImporter(&points));
    // An unload clears both factories and the library name together. A factory pointer kept past
    // this point would let Export skip the load it needs.
    loader.UnloadLibrary();
    EXPECT_FALSE(loader.HasExporter());
    EXPECT_FALSE(loader.HasImporter());
    EXPECT_TRUE(loader.GetLibraryName().IsEmpty());
    // Export resolves only the exporter. The importer stays absent until an import or LoadImporter
    // asks for it.
    EXPECT_EQ(loader.Export(WString::FromUtf8(output), &points, nullptr), 42);
    EXPECT_TRUE(loader.HasExporter());
    EXPECT_FALSE(loader.HasImporter());

    // The importer comes from another library: the exporter's library goes, and its factory too,
    // so an export naming the new library resolves that library's own exporter.
    ASSERT_TRUE(loader.LoadImporter(&nullFactory));
    EXPECT_FALSE(loader.HasExporter());
    EXPECT_TRUE(loader.HasImporter());
    auto events = std::make_shared<EventLog>();
    RecordingListener listener(events);
    loader.SetListener(&listener);
    // The new library's exporter factory makes nothing, so the result is -9993 and no run starts.
    // Had the earlier library's exporter been kept, this call would have returned 42 with a start
    // event.
    EXPECT_EQ(loader.Export(WString::FromUtf8(output), &nullFactory, nullptr), -9993);
    EXPECT_TRUE(events->Of("start").empty());

    // One library serving both directions keeps both factories.
    loader.UnloadLibrary();
    ASSERT_TRUE(loader.LoadExporter(&points));
    ASSERT_TRUE(loader.LoadImporter(&points));
    EXPECT_TRUE(loader.HasExporter());
    EXPECT_TRUE(loader.HasImporter());
    std::remove(output.c_str());
}

// A library name must be a plain file name part; anything that could lead out of the plug-in
// folder is refused before a path is built.
TEST_F(Loader, LibraryNamesStayInsideThePluginFolder)
{
    const std::string real = PluginPath("qvtestpoints");
    const std::string escaped = "../testplugins/qvtestpoints";
    // Covers empty names, parent folders, both kinds of separator and an absolute path.
    // "qv..points" holds no separator and is refused for its two dots alone.
    const std::wstring refused[] = {
        L"", L"..", L"../qvtestpoints", L"sub/qvtestpoints", L"sub\\qvtestpoints",
        std::wstring(real.begin(), real.end()), std::wstring(escaped.begin(), escaped.end()), L"qv..points",
    };
    for (const std::wstring& name : refused) {
        // Narrowing character by character is enough for these names, which are plain ASCII unless
        // the plug-in directory is not.
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        // A preset value shows that a refused name leaves the output argument untouched.
        WString path(L"unchanged");
        EXPECT_FALSE(QVParsersLoader::ResolvePluginLibrary(WString(name.c_str()), path));
        EXPECT_EQ(path.str(), L"unchanged");

        qvtest::LogCapture cap;
        QVParsersLoader loader;
        QVFormatDescriptor format = MakeFormat(9, name.c_str(), name.c_str());
        EXPECT_FALSE(loader.LoadExporter(&format));
        EXPECT_FALSE(loader.LoadImporter(&format));
        // One failed export load gives one record 65 and one failed import load gives one record
        // 112. The capture is new for each name, so the counts do not add up across the loop.
        EXPECT_EQ(cap.Count("qvUtils/QVParsersLoader", 65), 1u);
        EXPECT_EQ(cap.Count("qvUtils/QVParsersLoader", 112), 1u);
    }
    WString path;
    ASSERT_TRUE(QVParsersLoader::ResolvePluginLibrary(WString(L"qvtestpoints"), path));
    EXPECT_EQ(path.ToUtf8(), real);
}

// Checks the three sources of the plug-in folder from the weakest to the strongest: the default,
// the environment variable, then the setter.
TEST_F(Loader, PluginFolderSettingBeforeEnvironmentBeforeDefault)
{
    const std::string libraryFolder = std::filesystem::path(kPluginDir).parent_path().string();
    // SetUp has already chosen a folder, and that setting would win over the other two. An empty
    // string removes it.
    QVParsersLoader::SetPluginFolder(WString());
    unsetenv("QV_PLUGIN_DIR");
    EXPECT_EQ(QVParsersLoader::GetPluginFolder().ToUtf8(), libraryFolder);

    // The trailing slash is dropped from the value, so a library path built from it holds a single
    // separator.
    setenv("QV_PLUGIN_DIR", "/from/environment/", 1);
    EXPECT_EQ(QVParsersLoader::GetPluginFolder().ToUtf8(), "/from/environment");
    QVParsersLoader::SetPluginFolder(WString(L"/from/setter"));
    EXPECT_EQ(QVParsersLoader::GetPluginFolder().ToUtf8(), "/from/setter");
    // The environment belongs to the process, so the variable must not stay set for the tests that
    // follow.
    unsetenv("QV_PLUGIN_DIR");
}

// One loader goes through a library without factories, factories that make nothing and plug-ins
// that throw, and must still work at the end.
TEST_F(Loader, MisbehavingPluginsFailCleanly)
{
    QVParsersLoader loader;
    auto events = std::make_shared<EventLog>();
    RecordingListener listener(events);
    loader.SetListener(&listener);
    loader.InitData(QVDataOptions());

    {
        qvtest::LogCapture cap;
        EXPECT_EQ(loader.Export(WString(L"x"), &noFactory, nullptr), -9993);
        EXPECT_EQ(loader.Import(WString(L"x"), &noFactory, nullptr), -9993);
        EXPECT_EQ(loader.ExportInThread(WString(L"x"), &noFactory, nullptr), 0);
        // Export and ExportInThread both try to load the exporter, giving two records 65; the
        // single Import gives one record 112. No listener event is sent, because no run was
        // reached.
        EXPECT_EQ(cap.Count("qvUtils/QVParsersLoader", 65), 2u);
        EXPECT_EQ(cap.Count("qvUtils/QVParsersLoader", 112), 1u);
        EXPECT_TRUE(events->Kinds().empty());
    }

    // Here the factories load but return nothing. The result is the same -9993 as for a failed
    // load, and still no start event is sent.
    EXPECT_EQ(loader.Export(WString(L"x"), &nullFactory, nullptr), -9993);
    EXPECT_EQ(loader.Import(WString(L"x"), &nullFactory, nullptr), -9993);
    EXPECT_TRUE(events->Of("start").empty());

    // An exception thrown in the plug-in must not pass into the host; it is turned into a result
    // code of its own, distinct from -9993.
    EXPECT_EQ(loader.Export(WString(L"x"), &throwing, nullptr), QV_RESULT_PLUGIN_EXCEPTION);
    EXPECT_EQ(loader.Import(WString(L"x"), &throwing, nullptr), QV_RESULT_PLUGIN_EXCEPTION);

    // The loader goes on working afterwards.
    const std::string output = TempPath("after.pts");
    EXPECT_EQ(loader.Export(WString::FromUtf8(output), &points, nullptr), 42);
    EXPECT_TRUE(zvl::FileExists(WString::FromUtf8(output)));
    std::remove(output.c_str());
}

// Every load that leaves no factory logs why (beside the empty record 65 or 112) and keeps that
// text for the host; the reason of an earlier call never shows through a later one.
TEST_F(Loader, EveryFailedLoadSaysWhyAndNoReasonIsStale)
{
    const std::string missingFolder = TempPath("no-such-folder");
    // One row per way a load can fail, run in both directions. The loader's record number tells
    // the stage: 160 for a refused name, 162 for a missing file, 163 for a file the platform
    // cannot load, 164 for a factory not found. The platform's own record is 1 for opening the
    // library and 2 for looking up the symbol.
    struct Case
    {
        const char* name;
        std::wstring library;
        std::string folder;              // the plug-in folder
        int line;                        // the loader's reason
        int dynLibLine;                  // the platform's record, 0 for none
        std::vector<std::wstring> parts; // the reason holds each
        bool cxxNamed = false;           // the factories exist under their C++ names only
    } cases[] = {
        {"missing file", L"qvtestpoints", missingFolder, 162, 1,
         {WString::FromUtf8(missingFolder + "/libqvtestpoints.so").str(), L"not found"}},
        // After a failure inside the platform: its text must not survive a refusal that never reaches it.
        {"name with ..", L"../testplugins/qvtestpoints", kPluginDir, 160, 0,
         {L"\"../testplugins/qvtestpoints\"", L"refused: it holds \"..\""}},
        {"name with a separator", L"sub/qvtestpoints", kPluginDir, 160, 0, {L"refused: it holds a path separator"}},
        {"name with a backslash", L"sub\\qvtestpoints", kPluginDir, 160, 0, {L"refused: it holds a path separator"}},
        {"empty name", L"", kPluginDir, 160, 0, {L"refused: it is empty"}},
        {"missing factory", L"qvtestnofactory", kPluginDir, 164, 2,
         {WString::FromUtf8(PluginPath("qvtestnofactory")).str(), L"undefined symbol: Make", L"QV_PLUGIN_EXPORT"}},
        {"hidden factory", L"qvtesthidden", kPluginDir, 164, 2,
         {WString::FromUtf8(PluginPath("qvtesthidden")).str(), L"not exported"}},
        {"factory without extern \"C\"", L"qvtestcxxfactory", kPluginDir, 164, 2,
         {WString::FromUtf8(PluginPath("qvtestcxxfactory")).str(), L"only under its C++ name _Z",
          L"(zvl::qv::QVData*, zvl::WString const&, zvl::qv::QVFormatDescriptor const*)): it lacks extern \"C\""},
         true},
        {"missing dependency", L"qvtestmissingdep", kPluginDir, 163, 1,
         {WString::FromUtf8(PluginPath("qvtestmissingdep")).str(),
          L"libqvtestdependency.so: cannot open shared object file"}},
        {"undefined C symbol", L"qvtestunresolved", kPluginDir, 163, 1,
         {L"undefined symbol: qv_test_importer_defined_nowhere"}},
        {"undefined C++ symbol", L"qvtestunresolvedcxx", kPluginDir, 163, 1,
         {L"undefined symbol: _ZN3zvl2qv7testing22ImporterDefinedNowhereEPNS0_6QVDataE "
          L"(zvl::qv::testing::ImporterDefinedNowhere(zvl::qv::QVData*))"}},
    };

    // The same loader serves all rows, so a reason left over from one row would show up in the
    // next.
    QVParsersLoader loader;
    loader.InitData(QVDataOptions());
    const std::string input = TempPath("reasons.pts");
    std::ofstream(input) << "A 512345.125 5001234.250 101.5\n";
    for (const Case& c : cases) {
        for (const bool forExport : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (forExport ? " (export)" : " (import)"));
            QVParsersLoader::SetPluginFolder(WString::FromUtf8(c.folder));
            // Both directions name the same library, so a row describes the import and the export
            // alike.
            const QVFormatDescriptor format = MakeFormat(7, c.library.c_str(), c.library.c_str());
            qvtest::LogCapture cap;
            const int result = forExport ? loader.Export(WString(L"x"), &format, nullptr)
                                         : loader.Import(WString(L"x"), &format, nullptr);
            EXPECT_EQ(result, -9993);
            EXPECT_FALSE(forExport ? loader.HasExporter() : loader.HasImporter());

            // [the platform's record,] the reason, then the loader's own empty record.
            const auto records = cap.Records();
            // For the missing file the three records are the platform's 1, the loader's 162, then
            // the empty 65 or 112. For a refused name the platform is not asked and only the last
            // two remain.
            ASSERT_EQ(records.size(), c.dynLibLine ? 3u : 2u);
            const zvl::LogRecord& last = records.back();
            EXPECT_EQ(last.source, "qvUtils/QVParsersLoader");
            EXPECT_EQ(last.line, forExport ? 65 : 112);
            EXPECT_TRUE(last.message.IsEmpty());
            // The reason is second from the end in both cases, whether or not a platform record
            // stands before it.
            const zvl::LogRecord& reason = records[records.size() - 2];
            EXPECT_EQ(reason.source, "qvUtils/QVParsersLoader");
            EXPECT_EQ(reason.line, c.line);
            const std::wstring text = reason.message.str();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: the text must begin with the direction and the format id.
            EXPECT_EQ(text.rfind(forExport ? L"export for format 7: " : L"import for format 7: ", 0), 0u)
                << reason.message.ToUtf8();
            for (const std::wstring& part : c.parts)
                EXPECT_NE(text.find(part), std::wstring::npos) << reason.message.ToUtf8();
            // A missing factory is reported by the name that was looked up, with the hint how to
            // export it, so a plug-in's author can act on the message alone.
            if (c.line == 164) {
                EXPECT_NE(text.find(forExport ? L"MakeExporter" : L"MakeImporter"), std::wstring::npos);
                EXPECT_NE(text.find(L"mark it QV_PLUGIN_EXPORT"), std::wstring::npos);
                // The C++ name is named, with its namespace, only where the library has one.
                EXPECT_EQ(text.find(L"lacks extern \"C\"") != std::wstring::npos, c.cxxNamed);
                if (c.cxxNamed) {
                    // The test library defines its exporter factory in a namespace and its
                    // importer factory outside one, so both forms of the readable C++ name are
                    // covered.
                    EXPECT_NE(text.find(forExport ? L"(survey_format::MakeExporter(" : L"(MakeImporter("),
                              std::wstring::npos);
                }
            }
            // The text kept for the host is the very text that was logged, not a shorter variant.
            EXPECT_EQ(QVParsersLoader::GetLastError().str(), text);
            if (c.dynLibLine) {
                EXPECT_EQ(records[0].source, "zvlutils/DynLib");
                EXPECT_EQ(records[0].line, c.dynLibLine);
                EXPECT_EQ(zvl::DynLib::GetLastError().str(), records[0].message.str());
            } else {
                // No library was opened for a refused name, so the platform's text must be empty
                // even though the previous row may have set it.
                EXPECT_TRUE(zvl::DynLib::GetLastError().IsEmpty()) << zvl::DynLib::GetLastError().ToUtf8();
            }
        }

        // A later success on the same loader and thread shows no earlier reason.
        QVParsersLoader::SetPluginFolder(WString::FromUtf8(kPluginDir));
        // A completed run has to clear both the loader's and the platform's text, otherwise a host
        // reading them after a success would report an old failure.
        ASSERT_EQ(loader.Import(WString::FromUtf8(input), &points, nullptr), 42) << c.name;
        EXPECT_TRUE(QVParsersLoader::GetLastError().IsEmpty()) << c.name;
        EXPECT_TRUE(zvl::DynLib::GetLastError().IsEmpty()) << c.name;
    }
    std::remove(input.c_str());
}

// A factory that makes nothing for a format id: the run logs why, though the factory is loaded.
TEST_F(Loader, FactoryThatMakesNothingForTheFormatSaysSo)
{
    // Two formats share one library and differ only in the id: its factories serve 31 and make
    // nothing for 32.
    const QVFormatDescriptor served = MakeFormat(31, L"qvtestselective", L"qvtestselective");
    const QVFormatDescriptor other = MakeFormat(32, L"qvtestselective", L"qvtestselective");
    const std::string library = PluginPath("qvtestselective");
    QVParsersLoader loader;
    loader.InitData(QVDataOptions());
    for (const bool forExport : {false, true}) {
        SCOPED_TRACE(forExport ? "export" : "import");
        qvtest::LogCapture cap;
        const WString file(forExport ? L"out-32.pts" : L"in-32.pts");
        EXPECT_EQ(forExport ? loader.Export(file, &other, nullptr) : loader.Import(file, &other, nullptr), -9993);
        // The factory itself was found, so it stays loaded. This sets the case apart from a failed
        // load, after which it is absent.
        EXPECT_TRUE(forExport ? loader.HasExporter() : loader.HasImporter());
        const auto records = cap.Records();
        ASSERT_EQ(records.size(), 1u);
        // The reason comes from the run and not from the loader, so the source differs by
        // direction, and there is no empty 65 or 112 after it.
        EXPECT_EQ(records[0].source, forExport ? "qvUtils/IExporter" : "qvUtils/IImporter");
        EXPECT_EQ(records[0].line, forExport ? 154 : 136);
        const std::wstring text = records[0].message.str();
        for (const std::wstring& part : {std::wstring(forExport ? L"export for format 32" : L"import for format 32"),
                                         WString::FromUtf8(library).str(), file.str(),
                                         std::wstring(forExport ? L"made no exporter" : L"made no importer")})
            EXPECT_NE(text.find(part), std::wstring::npos) << records[0].message.ToUtf8();
        EXPECT_EQ(QVParsersLoader::GetLastError().str(), text);

        // The same factory serves its own format: nothing is logged and no reason is left.
        cap.Clear();
        EXPECT_EQ(forExport ? loader.Export(WString(L"out-31.pts"), &served, nullptr)
                            : loader.Import(WString(L"in-31.pts"), &served, nullptr),
                  42);
        EXPECT_EQ(cap.Count(), 0u);
        EXPECT_TRUE(QVParsersLoader::GetLastError().IsEmpty());
    }

    // Without data the run is not started, and that is said too.
    QVParsersLoader empty;
    qvtest::LogCapture cap;
    EXPECT_EQ(empty.Export(WString(L"x"), &served, nullptr), -9993);
    EXPECT_EQ(cap.Count(), 1u);
    EXPECT_EQ(cap.Count("qvUtils/QVParsersLoader", 165), 1u);
    EXPECT_EQ(QVParsersLoader::GetLastError().str(), L"export for format 31 refused: no data");
    // The threaded form refuses on the caller's thread, which is why the reason can be read here
    // and the handle is 0.
    EXPECT_EQ(empty.ImportInThread(WString(L"x"), &served, nullptr), 0);
    EXPECT_EQ(QVParsersLoader::GetLastError().str(), L"import for format 31 refused: no data");
}

// A threaded run keeps its reason on its worker, where the finished callback reads it; the
// caller's thread keeps the result of its own call (a successful load).
TEST_F(Loader, ThreadedRunKeepsItsReasonOnItsWorker)
{
    // Clones share one result pair through the shared pointer, so whichever copy the data ends up
    // calling writes where the test reads.
    struct ReasonCallback : QVFinishedCallback
    {
        explicit ReasonCallback(std::shared_ptr<std::pair<int, WString>> seen) : seen(std::move(seen)) {}
        QVOptionsHandler* Clone() const override { return new ReasonCallback(seen); }
        // Runs on the worker, so GetLastError returns that thread's text; reading it in the test's
        // own thread would miss it.
        void Notify(std::int32_t result) override { *seen = {result, QVParsersLoader::GetLastError()}; }
        std::shared_ptr<std::pair<int, WString>> seen;
    };
    auto seen = std::make_shared<std::pair<int, WString>>(0, WString());
    QVDataOptions options;
    options.SetHandler2(new ReasonCallback(seen));
    QVParsersLoader loader;
    loader.InitData(options);
    // Only an import is run, so the exporter's library is left empty.
    const QVFormatDescriptor other = MakeFormat(32, L"", L"qvtestselective");

    qvtest::LogCapture cap;
    const zvl::ThreadHandle thread = loader.ImportInThread(WString(L"in.pts"), &other, nullptr);
    ASSERT_NE(thread, 0);
    ASSERT_NE(thread, zvl::InvalidThreadHandle);
    // The load took place on this thread and succeeded, so its text is empty whether or not the
    // worker has failed yet.
    EXPECT_TRUE(QVParsersLoader::GetLastError().IsEmpty());
    int result = 0;
    // The pair has no lock, so it may be read only after the join, when the callback has finished.
    EXPECT_TRUE(zvl::JoinThread(thread, &result));
    zvl::CloseThread(thread);
    EXPECT_EQ(result, -9993);
    EXPECT_EQ(seen->first, -9993);
    // Find returns -1 when the text is absent.
    EXPECT_NE(seen->second.Find(L"import for format 32: the factory in"), -1) << seen->second.ToUtf8();
    EXPECT_EQ(cap.Count("qvUtils/IImporter", 136), 1u);
    EXPECT_TRUE(QVParsersLoader::GetLastError().IsEmpty());
}

// The sample plug-in of the guide: rows past a too-long one are still read, bad rows are counted.
TEST_F(Loader, SamplePluginReadsPastRowsItCannotRead)
{
    // The sample is built into a "plugins" folder beside the test plug-ins, so the folder set by
    // the fixture has to be replaced.
    QVParsersLoader::SetPluginFolder(WString::FromUtf8(std::filesystem::path(kPluginDir).parent_path().string() +
                                                       "/plugins"));
    const QVFormatDescriptor sample = MakeFormat(900, L"qvsamplepoints", L"qvsamplepoints");
    const std::string input = TempPath("sample.csv");
    const std::string output = TempPath("sample-out.csv");
    // Three rows are good: A, B without a height, and line L1. Three are bad: the row with 5000
    // characters of code, the one with a nan coordinate, and line L2, which names a point that
    // does not exist.
    std::ofstream(input) << "A,512345.125,5001234.250,101.5,TREE,SPECIES=oak\n"
                         << "LONG,1,2,3," << std::string(5000, 'x') << "\n"
                         << "N,nan,5001234.250,101.5\n"
                         << "B,512346.000,5001235.000,,TREE\n"
                         << "LINE,L1,A,B\n"
                         << "LINE,L2,A,missing\n";

    // Each notification overwrites the pair, so what the test sees is the last count reported.
    struct Counter : QVImporterCallback
    {
        explicit Counter(std::shared_ptr<std::pair<std::intptr_t, std::intptr_t>> rows) : rows(std::move(rows)) {}
        QVOptionsHandler* Clone() const override { return new Counter(rows); }
        void Notify(std::uint32_t, std::intptr_t read, std::intptr_t bad) override { *rows = {read, bad}; }
        std::shared_ptr<std::pair<std::intptr_t, std::intptr_t>> rows;
    };
    // Starting from -1 makes a callback that is not called differ from one that reports zero rows.
    auto rows = std::make_shared<std::pair<std::intptr_t, std::intptr_t>>(-1, -1);
    QVDataOptions options;
    options.SetHandler3(new Counter(rows));
    QVParsersLoader loader;
    loader.InitData(options);
    ASSERT_EQ(loader.Import(WString::FromUtf8(input), &sample, nullptr), 42);
    EXPECT_EQ(*rows, std::make_pair(std::intptr_t(3), std::intptr_t(3)));

    const QVDataset* dataset = loader.GetData()->GetCurrentDataset();
    // Points A and B and the line L1 become objects; bad rows leave none behind.
    ASSERT_EQ(dataset->GetObjectCount(), 3);
    const QVDataObject* a = dataset->GetObject(0);
    EXPECT_DOUBLE_EQ(a->GetCoordRecord()->x, 5001234.250);   // northing
    EXPECT_DOUBLE_EQ(a->GetCoordRecord()->y, 512345.125);    // easting
    EXPECT_EQ(a->GetCode(0)->GetAttributeText(L"SPECIES").str(), L"oak");
    // B's empty height field is kept as "no height" instead of 0, and the export below writes the
    // field empty again.
    EXPECT_FALSE(dataset->GetObject(1)->GetCoordRecord()->IsZValid());

    ASSERT_EQ(loader.Export(WString::FromUtf8(output), &sample, nullptr), 42);
    EXPECT_EQ(ReadAll(output), "# name,easting,northing,height,code\n"
                               "A,512345.125,5001234.250,101.500,TREE,SPECIES=oak\n"
                               "B,512346.000,5001235.000,,TREE\n"
                               "LINE,L1,A,B\n");
    std::remove(input.c_str());
    std::remove(output.c_str());
}

// Cancels an export while its worker is running and checks that the cancel reaches the result, the
// callback and the output file.
TEST_F(Loader, ThreadedExportOfASlowPluginIsCancelled)
{
    QVParsersLoader loader;
    auto events = std::make_shared<EventLog>();
    RecordingListener listener(events);
    loader.SetListener(&listener);
    QVDataOptions options;
    options.SetHandler1(new RecordingFinishedCallback(events));
    loader.InitData(options);

    const std::string output = TempPath("slow.pts");
    const zvl::ThreadHandle thread = loader.ExportInThread(WString::FromUtf8(output), &slow, nullptr);
    ASSERT_NE(thread, 0);
    ASSERT_NE(thread, zvl::InvalidThreadHandle);
    // Waits until the run has really started, so that the cancel hits work in progress and not a
    // thread still being set up.
    while (!events->started)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    CancelRequested = true;
    int result = 0;
    EXPECT_TRUE(zvl::JoinThread(thread, &result));
    zvl::CloseThread(thread);
    // A cancelled run ends with -9996, and no partly written file may remain. The callback gets
    // the same value, once, on the worker thread.
    EXPECT_EQ(result, -9996);
    EXPECT_FALSE(zvl::FileExists(WString::FromUtf8(output)));
    const auto callback = events->Of("callback");
    ASSERT_EQ(callback.size(), 1u);
    EXPECT_EQ(callback[0].value, -9996);
    EXPECT_EQ(callback[0].threadName, "exportFunction");
}

TEST_F(Loader, ThreadedImportThroughAPlugin)
{
    const std::string input = TempPath("thread.pts");
    std::ofstream(input) << "A 1 2 3\n";
    QVParsersLoader loader;
    auto events = std::make_shared<EventLog>();
    RecordingListener listener(events);
    loader.SetListener(&listener);
    QVDataOptions options;
    // Handler 2 reports the end of an import, while the export test above uses handler 1.
    options.SetHandler2(new RecordingFinishedCallback(events));
    loader.InitData(options);

    const zvl::ThreadHandle thread = loader.ImportInThread(WString::FromUtf8(input), &points, nullptr);
    ASSERT_NE(thread, 0);
    int result = 0;
    EXPECT_TRUE(zvl::JoinThread(thread, &result));
    zvl::CloseThread(thread);
    EXPECT_EQ(result, 42);
    // One input row gives one object. The data is read only after the join, because the worker
    // fills it until then.
    EXPECT_EQ(loader.GetData()->GetCurrentDataset()->GetObjectCount(), 1);
    ASSERT_EQ(events->Of("callback").size(), 1u);
    // The worker's name starts with a capital here, unlike "exportFunction" for exports, and the
    // comparison is exact.
    EXPECT_EQ(events->Of("callback")[0].threadName, "ImportFunction");
    std::remove(input.c_str());
}

} // namespace

namespace {

// Where a cut of the library file is worth trying: the first bytes, the header tables, the start,
// middle and end of every segment with file content, and evenly through the whole file.
std::vector<std::size_t> CutOffsets(const std::string& bytes)
{
    // Fixed offsets around the start of the file, including 63 and 64, one byte short of a 64-byte
    // ELF header and exactly its size.
    std::vector<std::size_t> offsets = {0, 1, 4, 16, 63, 64, 100};
    Elf64_Ehdr header{};
    // Copying into a local struct avoids reading the header through a misaligned pointer. It needs
    // a full header in the string, which the caller ensures by requiring more than 4096 bytes.
    std::memcpy(&header, bytes.data(), sizeof header);
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        std::memcpy(&segment, bytes.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        // A segment without bytes in the file cannot be cut, and end - 1 would fall before its
        // start.
        if (segment.p_filesz == 0)
            continue;
        const std::size_t start = segment.p_offset, end = segment.p_offset + segment.p_filesz;
        // For a segment at 4096 with 1000 bytes this adds 4097, 4596 and 5095: just begun, half
        // there, and lacking only the last byte.
        offsets.insert(offsets.end(), {start + 1, start + segment.p_filesz / 2, end - 1});
    }
    // Keeps only the first byte of the section header table, which usually stands near the end of
    // the file, behind the loaded segments.
    offsets.push_back(header.e_shoff + 1);
    // Adds 47 evenly spaced cuts; a file of 48000 bytes would be cut at 1000, 2000 and so on up to
    // 47000.
    for (std::size_t k = 1; k < 48; ++k)
        offsets.push_back(bytes.size() * k / 48);
    offsets.push_back(bytes.size() - 1);
    // std::unique removes only neighbouring duplicates, so the list must be sorted first. Without
    // this the same cut would be tried more than once.
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    return offsets;
}

} // namespace

// A plug-in library cut short (an install or copy that stopped half way) is refused with -9993
// and the reason "file cut short" with its path, and never crashes the host. Each load runs in a
// child process, so that a crash fails this test instead of ending it.
TEST_F(Loader, LibraryCutShortIsRefused)
{
    const std::string whole = ReadAll(PluginPath("qvtestpoints"));
    // Guards CutOffsets, which reads the headers unchecked, and catches a plug-in that could not
    // be read and came back empty.
    ASSERT_GT(whole.size(), 4096u);
    const std::string folder = TempPath("cut");
    std::filesystem::create_directories(folder);
    const std::string cutPath = folder + "/libqvtestcut.so";
    const QVFormatDescriptor cut = MakeFormat(7, L"qvtestcut", L"qvtestcut");
    const std::wstring widePath = WString::FromUtf8(cutPath).str();

    // These are the child's exit codes, the only thing it reports back. NoReason means the load
    // was refused but the text lacks the cause or the path.
    enum Outcome { Refused = 0, NotRefused = 1, NoReason = 2 };
    int tried = 0;
    for (const std::size_t offset : CutOffsets(whole)) {
        // An offset equal to the size would write the complete library, which would rightly load.
        ASSERT_LT(offset, whole.size());
        {
            // The block closes the stream, so the bytes are on file before the child opens it;
            // trunc removes the rest of the previous, possibly longer, content.
            std::ofstream out(cutPath, std::ios::binary | std::ios::trunc);
            out.write(whole.data(), static_cast<std::streamsize>(offset));
        }
        for (const bool forExport : {false, true}) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // A crash shows as the signal, not as the sanitizer's report.
                std::signal(SIGBUS, SIG_DFL);
                std::signal(SIGSEGV, SIG_DFL);
                // Silences the expected refusals in the child. The sink is replaced only in its
                // copy of the process, so logging in the parent is unaffected.
                zvl::SetLogSink([](const zvl::LogRecord&) {});
                QVParsersLoader::SetPluginFolder(WString::FromUtf8(folder));
                QVParsersLoader loader;
                loader.InitData(QVDataOptions());
                const int result = forExport ? loader.Export(WString(L"x"), &cut, nullptr)
                                             : loader.Import(WString(L"x"), &cut, nullptr);
                const std::wstring reason = QVParsersLoader::GetLastError().str();
                // The child leaves through _exit so that it does not run the test program's exit
                // handlers or flush output buffers copied from the parent. A wrong result is
                // reported before a wrong reason.
                const bool named = reason.find(L"file cut short") != std::wstring::npos &&
                                   reason.find(widePath) != std::wstring::npos;
                ::_exit(result != -9993 ? NotRefused : named ? Refused : NoReason);
            }
            int status = 0;
            // Each child is collected before the next starts, so the file is not rewritten while a
            // child may still have it mapped.
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ++tried;
            // A child killed by a signal has no exit code to compare, so the two endings are told
            // apart first; the message names the offset to repeat.
            if (WIFSIGNALED(status))
                ADD_FAILURE() << "cut at " << offset << " (" << (forExport ? "export" : "import")
                              << "): the host died of signal " << WTERMSIG(status) << " (" << strsignal(WTERMSIG(status))
                              << ")";
            else
                EXPECT_EQ(WEXITSTATUS(status), Refused)
                    << "cut at " << offset << " (" << (forExport ? "export" : "import") << ")";
        }
    }
    // Two runs per offset: the 47 even cuts alone give 94, so more than 100 shows that the header
    // and segment offsets were tried too.
    EXPECT_GT(tried, 100);
    // Stops here if any child failed, since the next part loads a cut library in the test process
    // itself, where a crash would end all tests.
    ASSERT_FALSE(HasFailure()) << "a cut library is not refused: not loaded in this process";

    // In this process: the refusal is logged with the loader's reason, and the next run works.
    {
        std::ofstream out(cutPath, std::ios::binary | std::ios::trunc);
        out.write(whole.data(), static_cast<std::streamsize>(whole.size() / 3));
    }
    QVParsersLoader::SetPluginFolder(WString::FromUtf8(folder));
    QVParsersLoader loader;
    loader.InitData(QVDataOptions());
    {
        qvtest::LogCapture cap;
        EXPECT_EQ(loader.Import(WString(L"x"), &cut, nullptr), -9993);
        // A cut file is reported like other libraries the platform cannot load: its record 1, then
        // the loader's reason 163.
        ASSERT_TRUE(cap.Has("zvlutils/DynLib", 1));
        ASSERT_TRUE(cap.Has("qvUtils/QVParsersLoader", 163));
        const std::wstring reason = QVParsersLoader::GetLastError().str();
        EXPECT_EQ(reason.rfind(L"import for format 7: ", 0), 0u) << QVParsersLoader::GetLastError().ToUtf8();
        EXPECT_NE(reason.find(L"file cut short"), std::wstring::npos);
        EXPECT_NE(reason.find(widePath), std::wstring::npos);
    }
    // The same loader now gets a whole library, which shows that the refused one left neither a
    // bad state nor its reason behind.
    QVParsersLoader::SetPluginFolder(WString::FromUtf8(kPluginDir));
    const std::string input = TempPath("aftercut.pts");
    std::ofstream(input) << "A 512345.125 5001234.250 101.5\n";
    EXPECT_EQ(loader.Import(WString::FromUtf8(input), &points, nullptr), 42);
    EXPECT_TRUE(QVParsersLoader::GetLastError().IsEmpty());
    std::remove(input.c_str());
    std::filesystem::remove_all(folder);
}
