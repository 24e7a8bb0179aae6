#include "qvUtils/IParser.h"

#include "qvDefinitions/QVFormats.h"
#include "qvObjects/QVData.h"
#include "qvUtils/QVNotifier.h"
#include "qvUtils/detail/PluginFailure.h"
#include "zvlutils/DynLib.h"
#include "zvlutils/Log.h"
#include "zvlutils/Memory.h"
#include "zvlutils/Thread.h"

#include <exception>
#include <memory>
#include <new>

namespace zvl::qv {

std::atomic<bool> CancelRequested{false};

namespace detail {

namespace {

thread_local zvl::WString t_pluginFailure;

} // namespace

void ClearPluginFailure()
{
    t_pluginFailure = zvl::WString();
}

void KeepPluginFailure(const zvl::WString& text)
{
    if (t_pluginFailure.IsEmpty())
        t_pluginFailure = text;
}

void ReportPluginFailure(const char* source, int line, const zvl::WString& text)
{
    zvl_err_log(source, line, "%ls", text.c_str());
    KeepPluginFailure(text);
}

zvl::WString GetPluginFailure()
{
    return t_pluginFailure;
}

void ReportNoParser(const char* source, int line, bool import, const void* factory,
                    const QVFormatDescriptor& format, const zvl::WString& fileName)
{
    const wchar_t* direction = import ? L"import" : L"export";
    const wchar_t* kind = import ? L"importer" : L"exporter";
    zvl::WString text;
    if (!factory) {
        text = zvl::WString::Format(L"%ls for format %u: no %ls factory was given", direction, format.GetId(), kind);
    } else {
        text = zvl::WString::Format(L"%ls for format %u: the factory in \"%ls\" made no %ls for file \"%ls\"",
                                    direction, format.GetId(), zvl::DynLib::GetPathOf(factory).c_str(), kind,
                                    fileName.c_str());
    }
    ReportPluginFailure(source, line, text);
}

namespace {

// The text of the exception being handled.
zvl::WString CurrentExceptionText()
{
    try {
        throw;
    } catch (const std::exception& e) {
        const char* what = e.what();
        return what && *what ? zvl::WString::FromUtf8(what) : zvl::WString(L"an exception without text");
    } catch (...) {
        // Only its type is known, and that not by name; the run's record says the rest.
        return zvl::WString(L"unknown exception");
    }
}

const void* FactoryOf(const ParserJob& job, bool import)
{
    return import ? reinterpret_cast<const void*>(job.factory.importer)
                  : reinterpret_cast<const void*>(job.factory.exporter);
}

// "export for format 7: ...": who threw, on which file, and the exception's text.
zvl::WString RunExceptionText(bool import, const ParserJob& job, ThrownBy thrower)
{
    const wchar_t* direction = import ? L"import" : L"export";
    const std::uint32_t id = job.format->GetId();
    const zvl::WString what = CurrentExceptionText();
    switch (thrower) {
    case ThrownBy::Plugin:
        return zvl::WString::Format(L"%ls for format %u: the %ls of \"%ls\" threw on file \"%ls\": %ls", direction,
                                    id, import ? L"importer" : L"exporter",
                                    zvl::DynLib::GetPathOf(FactoryOf(job, import)).c_str(), job.fileName.c_str(),
                                    what.c_str());
    case ThrownBy::Handler:
        return zvl::WString::Format(L"%ls for format %u: a notification handler threw during the run on file "
                                    L"\"%ls\": %ls",
                                    direction, id, job.fileName.c_str(), what.c_str());
    case ThrownBy::Run:
        return zvl::WString::Format(L"%ls for format %u: the run on file \"%ls\" threw: %ls", direction, id,
                                    job.fileName.c_str(), what.c_str());
    case ThrownBy::Callback:
    default:
        return zvl::WString::Format(L"%ls for format %u: the finished callback threw: %ls", direction, id,
                                    what.c_str());
    }
}

} // namespace

void ReportRunException(const char* source, int line, bool import, const ParserJob& job, ThrownBy thrower) noexcept
{
    // A reason that cannot be built for want of memory is dropped, as a log record is; the run's
    // code still tells the host that it failed.
    try {
        ReportPluginFailure(source, line, RunExceptionText(import, job, thrower));
    } catch (const std::bad_alloc&) {
    }
}

} // namespace detail

QVFinishedCallback::~QVFinishedCallback() = default;

QVImporterCallback::~QVImporterCallback() = default;

QVFinishedCallback* GetExportFinishedCallback(const QVDataOptions& options)
{
    return dynamic_cast<QVFinishedCallback*>(options.GetHandler1());
}

QVFinishedCallback* GetImportFinishedCallback(const QVDataOptions& options)
{
    return dynamic_cast<QVFinishedCallback*>(options.GetHandler2());
}

QVImporterCallback* GetImporterCallback(const QVDataOptions& options)
{
    return dynamic_cast<QVImporterCallback*>(options.GetHandler3());
}

IParser::IParser() = default;

IParser::~IParser() = default;

ParserJob* ParserJob::Create(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format,
                             QVListener* listener, bool async)
{
    void* memory = zvl::Alloc(sizeof(ParserJob));
    if (!memory)
        return nullptr;
    ParserJob* job = nullptr;
    try {
        job = new (memory) ParserJob();
        job->fileName = fileName;
    } catch (...) {
        if (job)
            job->~ParserJob();
        zvl::Free(memory, sizeof(ParserJob));
        return nullptr;
    }
    job->data = data;
    job->format = format;
    job->listener = listener;
    job->async = async;
    return job;
}

ParserJob* ParserJob::Create(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format,
                             QVListener* listener, bool async, MakeExporterFunction* factory)
{
    ParserJob* job = Create(data, fileName, format, listener, async);
    if (job)
        job->factory.exporter = factory;
    return job;
}

ParserJob* ParserJob::Create(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format,
                             QVListener* listener, bool async, MakeImporterFunction* factory)
{
    ParserJob* job = Create(data, fileName, format, listener, async);
    if (job)
        job->factory.importer = factory;
    return job;
}

QVNotifier* ParserJob::AttachNotifier() const
{
    QVNotifier* notifier = QVNotifier::CurrentNotifier();
    if (listener)
        listener->SetNotifier(notifier);
    return notifier;
}

std::int32_t ParserJob::RunParser(IParser* parser, QVNotifier* notifier, bool import, bool* inPlugin) const
{
    if (!parser)
        return QV_RESULT_NO_FACTORY;
    std::unique_ptr<IParser> owned(parser);
    if (notifier)
        notifier->EmitStart(import, static_cast<int>(format->GetId()), fileName);
    if (inPlugin)
        *inPlugin = true;
    const std::int32_t result = owned->Run();
    if (inPlugin)
        *inPlugin = false;
    if (notifier)
        notifier->EmitFinish(result);
    return result;
}

void ParserJob::Destroy(ParserJob* job) noexcept
{
    if (!job)
        return;
    job->~ParserJob();
    zvl::Free(job, sizeof(ParserJob));
}

std::int32_t ParserJob::Finish(ParserJob* job, std::int32_t (*body)(ParserJob&),
                              QVFinishedCallback* (*callbackOf)(const QVDataOptions&), const Site& site)
{
    detail::ClearPluginFailure();
    std::int32_t result;
    if (!job || !job->data) {
        result = QV_RESULT_NO_DATA;
        detail::KeepPluginFailure(zvl::WString(L"run refused: no data"));
    } else if (!job->format) {
        result = QV_RESULT_NO_FACTORY;
        detail::KeepPluginFailure(zvl::WString(L"run refused: no format"));
    } else {
        // The bodies catch what the plug-in and the handlers throw themselves; what comes here
        // left the run's own steps (preparing the data, post-processing). Either way the job is
        // released below and the host gets a code, never the exception.
        try {
            result = body(*job);
        } catch (...) {
            detail::ReportRunException(site.source, site.exceptionLine, site.import, *job, detail::ThrownBy::Run);
            result = QV_RESULT_PLUGIN_EXCEPTION;
        }
        if (job->async) {
            QVFinishedCallback* callback = callbackOf(job->data->GetOptions());
            if (!callback) {
                zvl_err_log(site.source, site.noCallbackLine, "");
            } else {
                // The host's callback runs on the worker: what it throws must end there.
                try {
                    callback->Notify(result);
                } catch (...) {
                    detail::ReportRunException(site.source, site.exceptionLine, site.import, *job,
                                               detail::ThrownBy::Callback);
                    result = QV_RESULT_PLUGIN_EXCEPTION;
                }
            }
        }
    }
    Destroy(job);
    return result;
}

zvl::ThreadHandle ParserJob::StartWorker(ParserJob* job, const char* threadName, zvl::ThreadProc proc,
                                         const char* source, int createLine, int noThreadLine)
{
    zvl::ThreadHandle thread = zvl::InvalidThreadHandle;
    if (job)
        thread = zvl::CreateThread(source, createLine, threadName, proc, job, zvl::ThreadCreateSuspended, 0);
    if (thread == zvl::InvalidThreadHandle) {
        zvl_err_log(source, noThreadLine, "");
        Destroy(job);
        return zvl::InvalidThreadHandle;
    }
    zvl::PrepareThread(thread);
    zvl::ResumeThread(thread);
    return thread;
}

} // namespace zvl::qv
