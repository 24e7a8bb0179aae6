#include "qvObjects/QVBackgroundImage.h"

#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVLayers.h"
#include "qvUtils/QVDataCloner.h"
#include "support/FaultInjection.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

std::string TempFolder()
{
    char pattern[] = "/tmp/bkgimageXXXXXX";
    const char* folder = ::mkdtemp(pattern);
    return folder ? folder : "/tmp";
}

} // namespace

TEST(BackgroundImage, KindFromFileName)
{
    const struct
    {
        const wchar_t* name;
        std::uint32_t kind;
    } cases[] = {{L"a.JPG", 3}, {L"a.tif", 0}, {L"a.jpeg", 0}, {L"a.b.png", 2}, {L"/x.y/a.Tiff", 4},
                 {L"a.bmp", 1}, {L"a.tga", 5},  {L"a.PDF", 6},  {L"a.", 0},       {L"a.p\u00C9g", 0}};
    for (const auto& c : cases)
    {
        QVBackgroundImage image;
        image.SetImageInfo(9, 0, 0);
        image.SetImageKindFromFileName(zvl::WString(c.name));
        EXPECT_EQ(image.GetImageKind(), c.kind) << zvl::WString(c.name).ToUtf8();
    }
    QVBackgroundImage image;
    image.SetImageInfo(2, 0, 0);
    image.SetImageKindFromFileName(L"no-dot");
    EXPECT_EQ(image.GetImageKind(), 2u);
}

TEST(BackgroundImage, InfoAndPlacement)
{
    QVBackgroundImage image;
    image.SetImageInfo(0, 10, 0);
    EXPECT_FALSE(image.HasImageInfo());
    image.SetImageInfo(0, 10, 5);
    EXPECT_TRUE(image.HasImageInfo());
    image.SetImageInfo(6, 0, 0);
    EXPECT_TRUE(image.HasImageInfo());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double width, height, rotation, shear;
        bool placed;
    } cases[] = {{0, 0, 0, 0, false}, {0, 0, 15, 0, true}, {5, 0, 0, 0, false},
                 {5, 5, 0, 0, true},  {0, 0, 0, nan, true}, {nan, nan, 0, 0, true}};
    for (const auto& c : cases)
    {
        QVBackgroundImage placed;
        placed.SetGeometry(c.width, c.height, c.rotation, c.shear);
        EXPECT_EQ(placed.HasPlacement(), c.placed) << c.width << " " << c.height << " " << c.rotation;
    }
    QVBackgroundImage point;
    point.SetPlacement(QVCoord2D(1.0, 2.0));
    EXPECT_TRUE(point.HasPlacement());
    QVBackgroundImage world;
    world.GetWorldFile().SetFilePath(zvl::WString(L"/x/a.pgw"));
    EXPECT_TRUE(world.HasPlacement());

    QVBackgroundImage rotated;
    rotated.SetGeometry(1, 1, 30, 0);
    EXPECT_DOUBLE_EQ(rotated.GetReverseRotation(), 330.0);
    EXPECT_EQ(rotated.GetRotation(), 30.0);
}

TEST(BackgroundImage, CreateWorldFile)
{
    const std::string folder = TempFolder();
    QVBackgroundImage image;
    image.GetImageFile().SetFilePath(zvl::WString::FromUtf8(folder + "/site.jpg"));
    image.SetGeometry(100.0, 50.0, 0.0, 0.0);
    image.SetPlacement(QVCoord2D(1000.0, 2000.0));
    image.CreateWorldFile(1000, 500);
    const std::string world = folder + "/site.jgw";
    EXPECT_EQ(image.GetWorldFile().GetStoredFilePath(), zvl::WString::FromUtf8(world));
    std::ifstream in(world);
    double a = 0, d = 1, b = 1, e = 0, x = 0, y = 0;
    in >> a >> d >> b >> e >> x >> y;
    EXPECT_DOUBLE_EQ(a, 0.1);
    EXPECT_DOUBLE_EQ(e, -0.1);
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(d, 0.0);
    // The centre of the top-left pixel: the mapping's origin is x0 = 1000, y0 = 2050.
    EXPECT_DOUBLE_EQ(x, 1000.05);
    EXPECT_DOUBLE_EQ(y, 2049.95);
    ::unlink(world.c_str());

    // Zero sizes, a placement that gives no finite mapping and an unwritable folder write nothing.
    LogCapture cap;
    image.GetWorldFile().SetFilePath(zvl::WString(L"kept"));
    image.CreateWorldFile(0, 500);
    image.CreateWorldFile(1000, 0);
    image.SetPlacement(QVCoord2D(std::numeric_limits<double>::infinity(), 0.0));
    image.CreateWorldFile(1000, 500);
    EXPECT_EQ(cap.Count("qvObjects/QVBackgroundImage", 310), 3u);
    const std::vector<zvl::LogRecord> records = cap.Records();
    EXPECT_NE(records[0].message.str().find(L"site.jpg\" not written: the pixel size is zero"), std::wstring::npos)
        << records[0].message.ToUtf8();
    EXPECT_NE(records[2].message.str().find(L"the mapping is not finite"), std::wstring::npos)
        << records[2].message.ToUtf8();
    image.SetPlacement(QVCoord2D(0.0, 0.0));
    image.GetImageFile().SetFilePath(zvl::WString::FromUtf8(folder + "/missing/site.jpg"));
    cap.Clear();
    image.CreateWorldFile(1000, 500);
    EXPECT_TRUE(cap.Has("qvObjects/QVBackgroundImage", 320));
    EXPECT_NE(cap.Records().back().message.str().find(L"No such file or directory"), std::wstring::npos)
        << cap.Records().back().message.ToUtf8();
    EXPECT_EQ(image.GetWorldFile().GetStoredFilePath(), zvl::WString(L"kept"));
    EXPECT_NE(::access(world.c_str(), F_OK), 0);

    // A full disk: the old world file stays, and the record names it and the system's reason.
    image.GetImageFile().SetFilePath(zvl::WString::FromUtf8(folder + "/site.jpg"));
    std::ofstream(world) << "old\n";
    cap.Clear();
    {
        qvtest::FileSizeLimit full(8);
        image.CreateWorldFile(1000, 500);
    }
    ASSERT_TRUE(cap.Has("qvObjects/QVBackgroundImage", 320));
    const std::wstring message = cap.Records().back().message.str();
    EXPECT_NE(message.find(zvl::WString::FromUtf8(world).str()), std::wstring::npos) << cap.Records().back().message.ToUtf8();
    EXPECT_NE(message.find(L"File too large"), std::wstring::npos);
    EXPECT_EQ(image.GetWorldFile().GetStoredFilePath(), zvl::WString(L"kept"));
    EXPECT_EQ(qvtest::FileBytes(world), "old\n");
    EXPECT_EQ(qvtest::FolderEntries(folder), std::vector<std::string>{"site.jgw"});
    ::unlink(world.c_str());
    ::rmdir(folder.c_str());
}

TEST(BackgroundImage, CopiesKeepEveryFieldButThePoints)
{
    QVLayer code;
    QVBackgroundImage image;
    image.SetName(L"first");
    image.SetSecondName(L"I");
    image.SetImageInfo(2, 640, 480);
    image.SetUnitCode(3);
    image.SetPlacement(QVCoord2D(5.0, 6.0));
    image.SetGeometry(1, 2, 3, 4);
    image.SetFlag(false);
    image.SetOptionValue(9);
    image.SetMarked();
    image.SetCode(&code);
    image.SetPoints({QVCoordRecord(2, 5), QVCoordRecord(2, 5)});

    auto clone = image.Clone();
    EXPECT_EQ(clone->GetName(), zvl::WString(L"first"));
    EXPECT_EQ(clone->GetSecondName(), zvl::WString(L"I"));
    EXPECT_EQ(clone->GetPixelHeight(), 480u);
    EXPECT_EQ(clone->GetUnitCode(), 3u);
    EXPECT_EQ(clone->GetPlacement().y, 6.0);
    EXPECT_EQ(clone->GetShear(), 4.0);
    EXPECT_FALSE(clone->GetFlag());
    EXPECT_EQ(clone->GetOptionValue(), 9);
    EXPECT_TRUE(clone->IsMarked());
    EXPECT_EQ(clone->GetCode(), &code);
    std::vector<QVCoordRecord> points;
    clone->GetPoints(points);
    EXPECT_TRUE(points.empty());
    QVBackgroundImage(image).GetPoints(points);
    EXPECT_EQ(points.size(), 2u);
}

TEST(BackgroundImage, ClonerRelinksACodeThatIsALayerOfTheSource)
{
    QVDataOptions options;
    QVData source(options);
    QVData target(options);
    auto* dataset = new QVDataset(zvl::WString(L"D"));
    source.AddDataset(dataset);
    auto* layer = new QVLayer();
    layer->SetName(L"L");
    source.GetOrCreateLayersLibrary()->AddLayer(layer);
    target.GetOrCreateLayersLibrary();
    QVLayer outside;

    auto image = std::make_shared<QVBackgroundImage>();
    image->GetImageFile().SetFilePath(zvl::WString(L"/x/a.png"));
    image->SetCode(layer);
    ASSERT_TRUE(dataset->AddBackgroundImage(image));
    auto other = std::make_shared<QVBackgroundImage>();
    other->GetImageFile().SetFilePath(zvl::WString(L"/x/b.png"));
    other->SetCode(&outside);
    ASSERT_TRUE(dataset->AddBackgroundImage(other));

    QVDataCloner cloner(&source, &target);
    QVBackgroundImage* copy = cloner.CloneObject(image.get(), dataset);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetCode(), nullptr);
    EXPECT_NE(copy->GetCode(), layer);
    EXPECT_EQ(copy->GetCode()->GetName(), zvl::WString(L"L"));
    QVBackgroundImage* otherCopy = cloner.CloneObject(other.get(), dataset);
    ASSERT_NE(otherCopy, nullptr);
    EXPECT_EQ(otherCopy->GetCode(), &outside);
}
