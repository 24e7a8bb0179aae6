// An exporter whose first step throws and an importer whose run throws.
#include "qvUtils/IExporter.h"
#include "qvUtils/IImporter.h"

#include <stdexcept>

using namespace zvl::qv;

namespace {

class ThrowingExporter : public IExporter
{
public:
    using IExporter::IExporter;
    void Reserved() override {}
    // Throws before touching m_state or the target file, so neither a state nor a written file is
    // reported from here.
    bool Step() override { throw std::runtime_error("export step failed"); }
};

class ThrowingImporter : public IImporter
{
public:
    using IImporter::IImporter;
    // The exception leaves in place of a result code, and the data has not been changed by then.
    std::int32_t Run() override { throw std::runtime_error("import failed"); }
};

} // namespace

QV_PLUGIN_EXPORT IExporter* MakeExporter(QVData* data, const zvl::WString& fileName,
                                               const QVFormatDescriptor* format)
{
    // Nothing is thrown on purpose here; the failure comes with the later call of Step().
    return new ThrowingExporter(data, fileName, format);
}

QV_PLUGIN_EXPORT IImporter* MakeImporter(QVData* data, const zvl::WString& fileName,
                                               const QVFormatDescriptor* format)
{
    return new ThrowingImporter(data, fileName, format);
}
