// The sample CSV points plug-in (examples/pointsplugin): a file is imported and exported, and the
// export imported and exported again must give the same file (unless the first export wrote a row
// longer than the importer reads). Every bad row is passed over, never read in part: every point
// read, and every vertex of a line, has a valid northing and easting (never one without the
// other), and a height that is valid or unset.
#include "FuzzText.h"
#include "qvDefinitions/QVFormats.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/IExporter.h"
#include "qvUtils/IImporter.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

using namespace zvl::qv;

extern "C" IImporter* MakeImporter(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format);
extern "C" IExporter* MakeExporter(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format);

namespace {

// The sample's row limit.
constexpr std::size_t kMaxRowLength = 4096;

const QVFormatDescriptor& Format()
{
    static const QVFormatDescriptor format(900, L"SampleCsvPoints", L"Sample CSV points", DIRECTION_BOTH,
                                           L"qvsamplepoints", L"qvsamplepoints", L"Sample", L"csv", L"", 7, 1, 0,
                                           0, QVFeatureSet(), 0);
    return format;
}

std::string TempName(const char* what)
{
    return "/tmp/qv_fuzz_samplepoints_" + std::to_string(getpid()) + "_" + what;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsReadPosition(const QVCoordRecord& record)
{
    return IsValidValue(record.x) && IsValidValue(record.y) && (IsValidValue(record.z) || record.z == QVUnsetValue);
}

// Every position the importer made.
void CheckPositions(const QVData& data)
{
    for (std::int32_t d = 0; d < data.GetDatasetCount(); ++d) {
        const QVDataset* dataset = data.GetDataset(d);
        for (std::int32_t i = 0; dataset && i < dataset->GetObjectCount(); ++i) {
            const QVDataObject* object = dataset->GetObject(i);
            if (const QVCoordRecord* record = object->GetCoordRecord(); record && !IsReadPosition(*record))
                std::abort();
            if (object->GetObjectType() != QVKindLine)
                continue;
            const auto& line = static_cast<const QVLine&>(*object);
            for (int v = 0; v < line.GetVertexCount(); ++v)
                if (!IsReadPosition(*line.GetVertex(v)))
                    std::abort();
        }
    }
}

// Imports the file into new data and exports that data; the text written.
std::string RoundTrip(const std::string& input, const std::string& output)
{
    QVData data{QVDataOptions()};
    const zvl::WString in = zvl::WString::FromUtf8(input);
    const zvl::WString out = zvl::WString::FromUtf8(output);
    if (RunImportSync(&data, in, &Format(), nullptr, &MakeImporter) != QV_RESULT_OK)
        std::abort();
    CheckPositions(data);
    if (RunExportSync(&data, out, &Format(), nullptr, &MakeExporter) != QV_RESULT_OK)
        std::abort();
    return ReadFile(output);
}

bool HasLongRow(const std::string& text)
{
    std::istringstream rows(text);
    std::string row;
    while (std::getline(rows, row))
        if (zvl::WString::FromUtf8(row).GetLength() > static_cast<int>(kMaxRowLength))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string source = TempName("in.csv");
    const std::string first = TempName("first.csv");
    const std::string second = TempName("second.csv");
    {
        std::ofstream(source, std::ios::binary).write(reinterpret_cast<const char*>(bytes),
                                                     static_cast<std::streamsize>(size));
    }
    const std::string written = RoundTrip(source, first);
    const std::string again = RoundTrip(first, second);
    if (written != again && !HasLongRow(written))
        std::abort();
    std::remove(source.c_str());
    std::remove(first.c_str());
    std::remove(second.c_str());
    return 0;
}
