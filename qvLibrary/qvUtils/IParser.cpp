#include "qvUtils/IParser.h"

#include "qvDefinitions/QVFormats.h"
#include "qvObjects/QVData.h"
#include "qvUtils/QVNotifier.h"
#include "qvUtils/detail/PluginFailure.h"
#include "zvlutils/DynLib.h"
#include "zvlutils/Log.h"
#include "zvlutils/Memory.h"
#include "zvlutils/Thread.h"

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

std::int32_t ParserJob::RunParser(IParser* parser, QVNotifier* notifier, bool import) const
{
    if (!parser)
        return QV_RESULT_NO_FACTORY;
    std::unique_ptr<IParser> owned(parser);
    if (notifier)
        notifier->EmitStart(import, static_cast<int>(format->GetId()), fileName);
    const std::int32_t result = owned->Run();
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
                              QVFinishedCallback* (*callbackOf)(const QVDataOptions&), const char* source,
                              int noCallbackLine)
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
        try {
            result = body(*job);
        } catch (...) {
            result = QV_RESULT_PLUGIN_EXCEPTION;
        }
        if (job->async) {
            QVFinishedCallback* callback = callbackOf(job->data->GetOptions());
            if (!callback) {
                zvl_err_log(source, noCallbackLine, "");
            } else {
                try {
                    callback->Notify(result);
                } catch (...) {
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
