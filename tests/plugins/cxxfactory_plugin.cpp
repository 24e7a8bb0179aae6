// Factories written without extern "C", as with an export macro of the plug-in's own that gives
// default visibility only: the library holds them under their C++ (mangled) names alone, the
// importer's at file scope, the exporter's in a namespace.
#include "qvUtils/IExporter.h"
#include "qvUtils/IImporter.h"

#define TEST_PLUGIN_API __attribute__((visibility("default")))

using namespace zvl::qv;

namespace {

class QuietImporter : public IImporter
{
public:
    using IImporter::IImporter;
    std::int32_t Run() override { return QV_RESULT_OK; }
};

} // namespace

TEST_PLUGIN_API IImporter* MakeImporter(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format)
{
    return new QuietImporter(data, fileName, format);
}

namespace survey_format {

TEST_PLUGIN_API IExporter* MakeExporter(QVData*, const zvl::WString&, const QVFormatDescriptor*)
{
    return nullptr;
}

} // namespace survey_format
