// Factories written without QV_PLUGIN_EXPORT: with hidden visibility the loader cannot see them.
#include "qvUtils/IExporter.h"
#include "qvUtils/IImporter.h"

using namespace zvl::qv;

namespace {

class QuietImporter : public IImporter
{
public:
    using IImporter::IImporter;
    std::int32_t Run() override { return QV_RESULT_OK; }
};

} // namespace

extern "C" IImporter* MakeImporter(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format)
{
    return new QuietImporter(data, fileName, format);
}

extern "C" IExporter* MakeExporter(QVData*, const zvl::WString&, const QVFormatDescriptor*)
{
    return nullptr;
}
