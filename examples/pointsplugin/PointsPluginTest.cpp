// Unit tests of the sample plug-in without a host: its sources are linked into the test, and the
// runs RunImportSync and RunExportSync call its factories directly, as the loader would.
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

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
