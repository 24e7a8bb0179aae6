// Factories that serve format 31 only and make nothing for any other format id.
#include "qvDefinitions/QVFormats.h"
#include "qvUtils/IExporter.h"
#include "qvUtils/IImporter.h"

using namespace zvl::qv;

namespace {

constexpr std::uint32_t kServedFormat = 31;

class EmptyImporter : public IImporter
{
public:
    using IImporter::IImporter;
    std::int32_t Run() override { return QV_RESULT_OK; }
};

class EmptyExporter : public IExporter
{
public:
    using IExporter::IExporter;
    void Reserved() override {}
    // The first call already ends the export: it sets the state to 0 and returns false, without
    // opening a file or listing one as written.
    bool Step() override
    {
        m_state = 0;
        return false;
    }
};

} // namespace

QV_PLUGIN_EXPORT IExporter* MakeExporter(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format)
{
    // The id is read without a null check, so a format must be passed. Id 31 gives an exporter, id
    // 30 gives null.
    return format->GetId() == kServedFormat ? new EmptyExporter(data, fileName, format) : nullptr;
}

QV_PLUGIN_EXPORT IImporter* MakeImporter(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format)
{
    return format->GetId() == kServedFormat ? new EmptyImporter(data, fileName, format) : nullptr;
}
