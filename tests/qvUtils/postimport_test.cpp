#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVAttachedFiles.h"
#include "qvObjects/QVBackgroundImage.h"
#include "qvObjects/QVBimProjectDictionary.h"
#include "qvObjects/QVCoordinateSystem.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVGPSRawData.h"
#include "qvObjects/QVLocalization.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVPointCloudDictionary.h"
#include "qvObjects/QVScanningSession.h"
#include "qvObjects/QVSurface.h"
#include "qvObjects/QVTSRawData.h"
#include "qvUtils/QVNotifier.h"
#include "zvlutils/Files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace zvl::qv;
using namespace zvl::qv::cs_utils;
using zvl::WString;

namespace {

struct Message
{
    bool isError;
    std::wstring text;
};

class PostImport : public ::testing::Test
{
public:
    void SetUp() override
    {
        QVNotifier::CurrentNotifier()->ConnectMessage(
            [this](bool isError, const WString& text) { messages.push_back({isError, text.str()}); });
        std::ofstream(present) << "x\n";
        switches.triangulateSurfaces = 1;
    }
    void TearDown() override
    {
        QVNotifier::CurrentNotifier()->DisconnectAll();
        std::remove(present.c_str());
    }

    static std::string Temp(const std::string& name)
    {
        return ::testing::TempDir() + "qvpost_" + std::to_string(getpid()) + "_" + name;
    }

    // A point in the current dataset with one attached file record.
    QVAttachedFile* AddPointWithFile(const std::string& path, bool required = true)
    {
        auto* point = new QVPoint();
        auto* files = new QVExternalDataList();
        auto* file = new QVAttachedFile();
        file->SetFilePath(WString::FromUtf8(path));
        file->SetRequired(required);
        files->Add(file);
        point->SetAttachments(files);
        data->GetCurrentDataset()->AddObject(point);
        return file;
    }

    static QVExternalDataList* FileList(const std::string& path)
    {
        auto* files = new QVExternalDataList();
        auto* file = new QVAttachedFile();
        file->SetFilePath(WString::FromUtf8(path));
        files->Add(file);
        return files;
    }

    std::wstring MissingText(const std::string& path) const
    {
        return L"External file " + zvl::GetFullPath(WString::FromUtf8(path)).str() + L" is missing";
    }

    std::unique_ptr<QVData> data = std::make_unique<QVData>(QVDataOptions());
    QVPostImportSwitches switches;
    std::vector<Message> messages;
    const std::string present = Temp("present.dat");
    const std::string missing = Temp("missing.dat");
};

TEST_F(PostImport, NothingToCheckSucceeds)
{
    EXPECT_EQ(data->ProcessAfterImport(&switches), 42);
    EXPECT_EQ(data->ProcessAfterImport(nullptr), 42);
    data->GetCurrentDataset();
    EXPECT_EQ(data->ProcessAfterImport(&switches), 42);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PostImport, AttachedFiles)
{
    struct Case
    {
        const char* what;
        std::function<void(PostImport&)> fill;
        int expected;
        std::size_t expectedMessages;
    };
    const Case cases[] = {
        {"present file", [](PostImport& t) { t.AddPointWithFile(t.present); }, 42, 0},
        {"missing file", [](PostImport& t) { t.AddPointWithFile(t.missing); }, 39, 1},
        {"not required", [](PostImport& t) { t.AddPointWithFile(t.missing, false); }, 42, 0},
        {"empty path", [](PostImport& t) { t.AddPointWithFile(""); }, 42, 0},
        {"two objects, one missing file",
         [](PostImport& t) {
             t.AddPointWithFile(t.missing);
             t.AddPointWithFile(t.missing);
         },
         39, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data = std::make_unique<QVData>(QVDataOptions());
        messages.clear();
        c.fill(*this);
        EXPECT_EQ(data->ProcessAfterImport(&switches), c.expected);
        ASSERT_EQ(messages.size(), c.expectedMessages);
        for (const Message& m : messages) {
            EXPECT_TRUE(m.isError);
            EXPECT_EQ(m.text, MissingText(missing));
        }
    }
}

TEST_F(PostImport, CheckExternalFileReportsFullPath)
{
    QVExternalData record;
    EXPECT_TRUE(data->CheckExternalFile(record));
    record.SetFilePath(WString::FromUtf8(missing));
    EXPECT_FALSE(data->CheckExternalFile(record));
    record.SetFilePath(WString::FromUtf8(present));
    EXPECT_TRUE(data->CheckExternalFile(record));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, MissingText(missing));
}

// Every file of a dataset's coordinate system is checked, each missing one reported once.
TEST_F(PostImport, CoordinateSystemFiles)
{
    QVDataset* dataset = data->GetCurrentDataset();
    DexCoordinateSystem& system = dataset->GetCoordinateSystem();

    auto grid = std::make_shared<VuzOvav>();
    VuzOvavFilePair tables;
    tables.file1.SetFilePath(WString::FromUtf8(Temp("grid1.dat")));
    tables.file2.SetFilePath(WString::FromUtf8(present));
    grid->GetProjection().SetTableFiles(tables);
    system.SetGrid(grid);

    auto transformationWith = [](std::uint32_t method, const std::string& path) {
        RodIzireDereduzuraveri transformation;
        DexMethod4Parameters parameters;
        parameters.file1.SetFilePath(WString::FromUtf8(path));
        transformation.SetMethodParameters(parameters);
        transformation.SetMethod(method);
        return transformation;
    };
    auto datum = std::make_shared<ZidIzure>();
    datum->AddTransformation(transformationWith(4, Temp("datum.dat")));
    datum->AddTransformation(transformationWith(3, Temp("ignored-method.dat")));
    system.SetDatum(datum);

    auto localization = std::make_shared<QVLocalization>();
    auto localDatum = std::make_shared<ZidIzure>();
    localDatum->AddTransformation(transformationWith(4, Temp("local.dat")));
    localization->SetDatum(localDatum);
    system.SetLocalization(localization);

    auto geoid = std::make_shared<RizEduvu>();
    RizEduvuFile regional;
    regional.SetFilePath(WString::FromUtf8(Temp("geoid.dat")));
    geoid->SetRegionalFile(regional);
    system.SetGeoid(geoid);

    EXPECT_EQ(data->ProcessAfterImport(&switches), 39);
    std::vector<std::wstring> texts;
    for (const Message& m : messages)
        texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::wstring>{MissingText(Temp("grid1.dat")), MissingText(Temp("datum.dat")),
                                                MissingText(Temp("local.dat")), MissingText(Temp("geoid.dat"))}));

    // A geoid of grid blocks names no regional file to check.
    messages.clear();
    auto blocks = std::make_shared<RizEduvu>(*geoid);
    blocks->AddGridBlock(VuzOvavBlock());
    system.SetGeoid(blocks);
    data->ProcessAfterImport(&switches);
    EXPECT_EQ(messages.size(), 3u);
}

// Files of raw observations, background images, BIM projects and point clouds are checked in
// that order, each missing one reported once; a scanning session's missing file fails silently.
TEST_F(PostImport, FilesOfRawDataImagesProjectsAndClouds)
{
    QVDataset* dataset = data->GetCurrentDataset();

    auto* raw = new QVRawData();
    auto* observed = new QVGnssObservation();
    observed->SetAttachments(FileList(Temp("observation.dat")));
    raw->Add(observed);
    auto* otherKind = new QVGnssObservation();
    otherKind->SetRawKind(2);
    otherKind->SetAttachments(FileList(Temp("other-kind.dat")));
    raw->Add(otherKind);
    dataset->SetRawData(raw);

    auto plain = std::make_shared<QVBackgroundImage>();
    plain->GetImageFile().SetFilePath(WString::FromUtf8(Temp("image.png")));
    dataset->AddBackgroundImage(plain);
    auto placed = std::make_shared<QVBackgroundImage>();
    placed->GetImageFile().SetFilePath(WString::FromUtf8(present));
    placed->GetWorldFile().SetFilePath(WString::FromUtf8(Temp("image.pgw")));
    dataset->AddBackgroundImage(placed);

    auto project = std::make_shared<QVBimProject>();
    project->SetFilePath(WString::FromUtf8(Temp("model.ifc")));
    auto projects = std::make_shared<QVBimProjectDictionary>();
    projects->AddProject(project);
    data->GetBimProjects()->Add(projects);

    auto cloud = std::make_shared<QVPointCloud>();
    cloud->GetPrimaryFile().SetFilePath(WString::FromUtf8(Temp("cloud.las")));
    cloud->GetSecondaryFile().SetFilePath(WString::FromUtf8(Temp("cloud.idx")));
    auto clouds = std::make_shared<QVPointCloudDictionary>();
    clouds->AddCloud(cloud);
    data->GetPointClouds()->Add(clouds);

    EXPECT_EQ(data->ProcessAfterImport(&switches), 39);
    std::vector<std::wstring> texts;
    for (const Message& m : messages)
        texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::wstring>{MissingText(Temp("observation.dat")), MissingText(Temp("image.png")),
                                                MissingText(Temp("image.pgw")), MissingText(Temp("model.ifc")),
                                                MissingText(Temp("cloud.las")), MissingText(Temp("cloud.idx"))}));
}

TEST_F(PostImport, ScanningSessionFileFailsWithoutMessage)
{
    auto* session = new QVScanningSession();
    auto* file = new QVScanFileRecord();
    file->SetPath(WString::FromUtf8(present));
    session->SetFileRecord(file);
    data->GetCurrentDataset()->AddScanningSession(session);
    EXPECT_EQ(data->ProcessAfterImport(&switches), 42);

    file->SetPath(WString::FromUtf8(missing));
    EXPECT_EQ(data->ProcessAfterImport(&switches), 39);
    EXPECT_TRUE(messages.empty());
}

// Triangles marked as removed are dropped unless the options keep them.
TEST_F(PostImport, RemovedTrianglesArePurgedUnlessKept)
{
    auto* surface = new QVSurface();
    surface->AddTriangle(0, 1, 2);
    QVTriangle hidden(1, 2, 3);
    hidden.SetVisible(false);
    surface->AddTriangle(hidden);
    data->GetCurrentDataset()->AddSurface(surface);

    data->GetOptions().SetKeepRemovedTriangles(true);
    EXPECT_EQ(data->ProcessAfterImport(&switches), 42);
    EXPECT_EQ(surface->GetTriangleCount(), 2);

    data->GetOptions().SetKeepRemovedTriangles(false);
    EXPECT_EQ(data->ProcessAfterImport(&switches), 42);
    ASSERT_EQ(surface->GetTriangleCount(), 1);
    EXPECT_TRUE(surface->GetTriangle(0)->IsVisible());
}

// With the recompute option, alignments of length 0 take the length of their horizontal part;
// without a parts dictionary nothing is touched.
TEST_F(PostImport, RecomputeFillsAlignmentLengths)
{
    auto* alignment = new QVAlignment();
    auto* part = new QVHorizontalAlignment();
    part->SetStartStation(3.0);
    part->SetLength(125.5);
    alignment->AddPart(part);
    data->GetCurrentDataset()->AddAlignment(alignment);
    data->GetOptions().SetRecomputeAlignmentParts(true);

    EXPECT_EQ(data->ProcessAfterImport(&switches), 42);
    EXPECT_EQ(alignment->GetLength(), 0.0);

    data->AddAlignmentPart(part);
    data->GetOptions().SetRecomputeAlignmentParts(false);
    EXPECT_EQ(data->ProcessAfterImport(&switches), 42);
    EXPECT_EQ(alignment->GetLength(), 0.0);

    data->GetOptions().SetRecomputeAlignmentParts(true);
    EXPECT_EQ(data->ProcessAfterImport(&switches), 42);
    EXPECT_EQ(alignment->GetLength(), 125.5);
}

} // namespace
