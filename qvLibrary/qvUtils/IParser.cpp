#include "qvUtils/IParser.h"

#include "zvlutils/Memory.h"

#include <new>

namespace zvl::qv {

std::atomic<bool> CancelRequested{false};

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

void ParserJob::Destroy(ParserJob* job) noexcept
{
    if (!job)
        return;
    job->~ParserJob();
    zvl::Free(job, sizeof(ParserJob));
}

} // namespace zvl::qv
