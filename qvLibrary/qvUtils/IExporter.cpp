#include "qvUtils/IExporter.h"

#include "qvDefinitions/QVFormats.h"
#include "qvObjects/QVData.h"
#include "qvUtils/QVNotifier.h"
#include "qvUtils/detail/PluginFailure.h"
#include "zvlutils/Files.h"
#include "zvlutils/Log.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace zvl::qv {

namespace {

constexpr const char* kLogSource = "qvUtils/IExporter";
constexpr int kLineCreateThread = 48;
constexpr int kLineNoThread = 49;
constexpr int kLineNoCallback = 153;
constexpr int kLineNoExporter = 154;

constexpr int kFeatureKeepsBlockReferences = 56;
constexpr int kFeatureKeepsGaps = 76;

// Deletes the files this run added to the written-files list (from index first on).
void RemoveCreatedFiles(QVData& data, std::size_t first)
{
    const std::vector<zvl::WString> names = data.GetWrittenFiles();
    for (std::size_t i = first; i < names.size(); ++i) {
        const zvl::WString name = names[i];
        if (name.IsEmpty())
            continue;
        if (!zvl::DeleteFile(name, true))
            zvl::LogFormat("file %ls cannot be removed", name.c_str());
    }
}

std::int32_t ExportWithData(ParserJob& job)
{
    QVData& data = *job.data;
    const QVFormatDescriptor& format = *job.format;
    const std::size_t firstCreated = data.GetWrittenFiles().size();

    QVNotifier* notifier = job.AttachNotifier();

    const bool keepBlockReferences =
        !data.GetOptions().GetExpandBlockReferences() && format.HasFeature(kFeatureKeepsBlockReferences);
    data.RecomputeAlignmentParts();
    data.MakeVerticalCurveLengthsPositive();
    if (!format.HasFeature(kFeatureKeepsGaps))
        data.SplitPolylinesAtGaps();
    data.SetKeepBlockReferences(keepBlockReferences);

    IExporter* exporter = job.factory.exporter ? job.factory.exporter(&data, job.fileName, &format) : nullptr;
    if (!exporter) {
        detail::ReportNoParser(kLogSource, kLineNoExporter, false, reinterpret_cast<const void*>(job.factory.exporter),
                               format, job.fileName);
    }
    const std::int32_t result = job.RunParser(exporter, notifier, false);
    if (result == QV_RESULT_CANCELLED)
        RemoveCreatedFiles(data, firstCreated);
    return result;
}

int ExportThreadProc(void* argument)
{
    return RunExport(static_cast<ParserJob*>(argument));
}

} // namespace

IExporter::IExporter(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format)
    : m_data(data), m_fileName(fileName), m_format(format)
{
    if (data) {
        m_distanceUnit = data->GetDistanceUnit();
        m_angleUnit = data->GetAngleUnit();
        m_fifthUnit = data->GetSecondDistanceUnit();
    }
}

IExporter::IExporter(const IExporter& other) = default;

IExporter& IExporter::operator=(const IExporter& other) = default;

IExporter::~IExporter() = default;

std::int32_t IExporter::Run()
{
    bool more = true;
    bool cancelled = false;
    do {
        more = Step();
        cancelled = CancelRequested.load();
    } while (more && !cancelled);

    if (cancelled)
        return QV_RESULT_CANCELLED;
    if (m_status != QV_RESULT_OK)
        return m_status;
    return m_state < 0 ? QV_RESULT_BAD_PROGRESS : QV_RESULT_OK;
}

std::int32_t IExporter::GetStatus() const
{
    return m_status;
}

void IExporter::SetStatus(std::int32_t code)
{
    if (m_status == QV_RESULT_OK)
        m_status = code;
}

std::int32_t RunExport(ParserJob* job)
{
    return ParserJob::Finish(job, &ExportWithData, &GetExportFinishedCallback, kLogSource, kLineNoCallback);
}

std::int32_t RunExportSync(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format,
                           QVListener* listener, MakeExporterFunction* factory)
{
    return RunExport(ParserJob::Create(data, fileName, format, listener, false, factory));
}

zvl::ThreadHandle StartExportThread(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format,
                                    QVListener* listener, MakeExporterFunction* factory)
{
    return ParserJob::StartWorker(ParserJob::Create(data, fileName, format, listener, true, factory), "exportFunction",
                                  &ExportThreadProc, kLogSource, kLineCreateThread, kLineNoThread);
}

} // namespace zvl::qv
