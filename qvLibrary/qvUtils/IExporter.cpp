#include "qvUtils/IExporter.h"

#include "qvDefinitions/QVFormats.h"
#include "qvObjects/QVData.h"
#include "qvUtils/QVNotifier.h"
#include "qvUtils/detail/PluginFailure.h"
#include "zvlutils/Files.h"
#include "zvlutils/Log.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace zvl::qv {

namespace {

constexpr const char* kLogSource = "qvUtils/IExporter";
constexpr int kLineCreateThread = 48;
constexpr int kLineNoThread = 49;
constexpr int kLineNoCallback = 153;
constexpr int kLineNoExporter = 154;
constexpr int kLineException = 155;

constexpr int kFeatureKeepsBlockReferences = 56;
constexpr int kFeatureKeepsGaps = 76;

constexpr ParserJob::Site kSite{false, kLogSource, kLineNoCallback, kLineException};

// While alive, the data tells names every path the plug-in lists, also one the list held already;
// then the watch of an enclosing run, if any, is back.
class ListedFilesWatch
{
public:
    ListedFilesWatch(QVData& data, std::vector<zvl::WString>& names)
        : m_data(data), m_previous(data.WatchWrittenFiles(&names))
    {
    }
    ~ListedFilesWatch() { m_data.WatchWrittenFiles(m_previous); }
    ListedFilesWatch(const ListedFilesWatch&) = delete;
    ListedFilesWatch& operator=(const ListedFilesWatch&) = delete;

private:
    QVData& m_data;
    std::vector<zvl::WString>* m_previous;
};

// The files of this run, in list order: the names the plug-in listed during the run and those
// appended to the list from index first on (a plug-in may push them onto the list itself).
std::vector<zvl::WString> FilesOfRun(const QVData& data, std::size_t first, const std::vector<zvl::WString>& listed)
{
    std::unordered_set<std::wstring> ofRun;
    for (const zvl::WString& name : listed)
        ofRun.insert(name.str());
    std::vector<zvl::WString> names;
    std::unordered_set<std::wstring> taken;
    const std::vector<zvl::WString>& all = data.GetWrittenFiles();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if ((i >= first || ofRun.count(all[i].str())) && taken.insert(all[i].str()).second)
            names.push_back(all[i]);
    }
    // Listed, then taken off the list by the plug-in: still written by this run.
    for (const zvl::WString& name : listed) {
        if (taken.insert(name.str()).second)
            names.push_back(name);
    }
    return names;
}

// Deletes the files of a run that did not finish, logging each.
void RemoveFilesOfRun(const std::vector<zvl::WString>& names, bool cancelled)
{
    for (const zvl::WString& name : names) {
        if (name.IsEmpty())
            continue;
        if (!zvl::DeleteFile(name, true))
            zvl::LogFormat("file %ls cannot be removed", name.c_str());
        else if (cancelled)
            zvl::LogFormatLevel(zvl::LogLevelWarning, "file %ls removed: the export was cancelled", name.c_str());
        else
            zvl::LogFormatLevel(zvl::LogLevelWarning, "file %ls removed: the export ended with an exception",
                                name.c_str());
    }
}

// Makes the exporter and runs it. An exception is reported and answered as
// QV_RESULT_PLUGIN_EXCEPTION; pluginThrew tells whether it came from the plug-in (its factory or
// its run), which may have left a file cut short, or from a notification handler.
std::int32_t MakeAndRun(ParserJob& job, QVNotifier* notifier, bool& pluginThrew)
{
    bool inPlugin = true;
    try {
        IExporter* exporter =
            job.factory.exporter ? job.factory.exporter(job.data, job.fileName, job.format) : nullptr;
        inPlugin = false;
        if (!exporter) {
            detail::ReportNoParser(kLogSource, kLineNoExporter, false,
                                   reinterpret_cast<const void*>(job.factory.exporter), *job.format, job.fileName);
        }
        return job.RunParser(exporter, notifier, false, &inPlugin);
    } catch (...) {
        // The exporter is deleted by now; what it left on disk is removed by the caller.
        detail::ReportRunException(kLogSource, kLineException, false, job,
                                   inPlugin ? detail::ThrownBy::Plugin : detail::ThrownBy::Handler);
        pluginThrew = inPlugin;
        return QV_RESULT_PLUGIN_EXCEPTION;
    }
}

std::int32_t ExportWithData(ParserJob& job)
{
    QVData& data = *job.data;
    const QVFormatDescriptor& format = *job.format;

    QVNotifier* notifier = job.AttachNotifier();

    const bool keepBlockReferences =
        !data.GetOptions().GetExpandBlockReferences() && format.HasFeature(kFeatureKeepsBlockReferences);
    data.RecomputeAlignmentParts();
    data.MakeVerticalCurveLengthsPositive();
    if (!format.HasFeature(kFeatureKeepsGaps))
        data.SplitPolylinesAtGaps();
    data.SetKeepBlockReferences(keepBlockReferences);

    std::vector<zvl::WString> listed;
    const std::size_t firstListed = data.GetWrittenFiles().size();
    bool pluginThrew = false;
    std::int32_t result;
    {
        const ListedFilesWatch watch(data, listed);
        result = MakeAndRun(job, notifier, pluginThrew);
    }
    // A plug-in that threw cannot clean up after itself: its files go as a cancelled run's do.
    if (result == QV_RESULT_CANCELLED || pluginThrew)
        RemoveFilesOfRun(FilesOfRun(data, firstListed, listed), !pluginThrew);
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
    return ParserJob::Finish(job, &ExportWithData, &GetExportFinishedCallback, kSite);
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
