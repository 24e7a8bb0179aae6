#include "qvUtils/IExporter.h"

#include "qvDefinitions/QVFormats.h"
#include "qvObjects/QVData.h"
#include "qvUtils/QVNotifier.h"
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

constexpr int kFeatureKeepsBlockReferences = 56;
constexpr int kFeatureKeepsGaps = 76;

struct ExporterDeleter
{
    void operator()(IExporter* exporter) const { delete exporter; }
};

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

    QVNotifier* notifier = QVNotifier::CurrentNotifier();
    if (job.listener)
        job.listener->SetNotifier(notifier);

    const bool keepBlockReferences =
        !data.GetOptions().GetExpandBlockReferences() && format.HasFeature(kFeatureKeepsBlockReferences);
    data.RecomputeAlignmentParts();
    data.MakeVerticalCurveLengthsPositive();
    if (!format.HasFeature(kFeatureKeepsGaps))
        data.SplitPolylinesAtGaps();
    data.SetKeepBlockReferences(keepBlockReferences);

    std::int32_t result = QV_RESULT_NO_FACTORY;
    std::unique_ptr<IExporter, ExporterDeleter> exporter(
        job.factory.exporter ? job.factory.exporter(&data, job.fileName, &format) : nullptr);
    if (exporter) {
        if (notifier)
            notifier->EmitStart(false, static_cast<int>(format.GetId()), job.fileName);
        result = exporter->Run();
        if (notifier)
            notifier->EmitFinish(result);
    }
    exporter.reset();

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
    ParserJob* job = ParserJob::Create(data, fileName, format, listener, false);
    if (job)
        job->factory.exporter = factory;
    return RunExport(job);
}

zvl::ThreadHandle StartExportThread(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format,
                                    QVListener* listener, MakeExporterFunction* factory)
{
    ParserJob* job = ParserJob::Create(data, fileName, format, listener, true);
    if (job)
        job->factory.exporter = factory;
    return ParserJob::StartWorker(job, "exportFunction", &ExportThreadProc, kLogSource, kLineCreateThread,
                                  kLineNoThread);
}

} // namespace zvl::qv
