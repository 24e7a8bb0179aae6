#include "qvObjects/QVAttachedFiles.h"
#include "qvObjects/QVCoordinateSystem.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVLocalization.h"
#include "qvObjects/QVObjects.h"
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

} // namespace
