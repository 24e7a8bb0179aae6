#pragma once

#include "QVExport.h"
#include "qvObjects/QVDataOptions.h"
#include "zvlutils/Thread.h"
#include "zvlutils/WString.h"

#include <atomic>
#include <cstdint>

namespace zvl::qv {

class IExporter;
class IImporter;
class QVData;
class QVFormatDescriptor;
class QVListener;
class QVNotifier;

// Result codes of the framework.
inline constexpr std::int32_t QV_RESULT_OK = 42;
inline constexpr std::int32_t QV_RESULT_NO_DATA = -10000;
inline constexpr std::int32_t QV_RESULT_CANCELLED = -9996;
inline constexpr std::int32_t QV_RESULT_NO_FACTORY = -9993;
inline constexpr std::int32_t QV_RESULT_BAD_PROGRESS = -9992;
// A plug-in, a notification handler or a finished callback threw during a run. The run catches it,
// logs its text (QVParsersLoader::GetLastError gives it too), releases the plug-in object and the
// job, and answers this code; an export then deletes the files it listed, as a cancelled one does.
inline constexpr std::int32_t QV_RESULT_PLUGIN_EXCEPTION = -9991;

// Marks a function that a plug-in library exports by name, such as its factories: C linkage, so
// that it is found under its plain name, and default visibility, so that it stays visible when the
// plug-in is built with -fvisibility=hidden.
#define QV_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// Factories a plug-in library exports under the names "MakeExporter" and "MakeImporter". The
// object returned belongs to the caller, who destroys it through its virtual destructor; null
// when the plug-in cannot serve the direction. The data, the name and the format outlive it.
extern "C" {
typedef IExporter* MakeExporterFunction(QVData* data, const zvl::WString& fileName,
                                        const QVFormatDescriptor* format);
typedef IImporter* MakeImporterFunction(QVData* data, const zvl::WString& fileName,
                                        const QVFormatDescriptor* format);
}

// Set by a host to stop running exports after their current step; importer plug-ins and the
// job-history reader may read it too. The library never clears it: the host clears it before
// the next run. Exported as data; one byte, read and written atomically.
QV_API extern std::atomic<bool> CancelRequested;

static_assert(sizeof(std::atomic<bool>) == 1, "the cancel flag must stay one byte");
static_assert(std::atomic<bool>::is_always_lock_free, "the cancel flag must be lock-free");

// The host's callbacks as the data's options hold them: handler 1 is called with the result of a
// threaded export, handler 2 with the result of a threaded import, handler 3 by importers through
// IImporter::CallHost. A handler of another type counts as absent.
class QV_API QVFinishedCallback : public QVOptionsHandler
{
public:
    ~QVFinishedCallback() override;
    virtual void Notify(std::int32_t resultCode) = 0;
};

class QV_API QVImporterCallback : public QVOptionsHandler
{
public:
    ~QVImporterCallback() override;
    virtual void Notify(std::uint32_t code, std::intptr_t first, std::intptr_t second) = 0;
};

// The callbacks of the options, or null when absent.
QV_API QVFinishedCallback* GetExportFinishedCallback(const QVDataOptions& options);
QV_API QVFinishedCallback* GetImportFinishedCallback(const QVDataOptions& options);
QV_API QVImporterCallback* GetImporterCallback(const QVDataOptions& options);

// Root of the exporter and importer bases.
class QV_API IParser
{
public:
    IParser();
    IParser(const IParser&) = default;
    IParser& operator=(const IParser&) = default;
    virtual ~IParser();

    // Performs the whole export or import; answers its result code.
    virtual std::int32_t Run() = 0;
};

// The arguments of one run, handed to its worker (RunExport, RunImport), which destroys the job
// before it returns. Make jobs with Create: the worker releases them with Destroy.
struct QV_API ParserJob
{
    QVData* data = nullptr;
    zvl::WString fileName;
    const QVFormatDescriptor* format = nullptr;
    // The exporter factory for an export, the importer factory for an import.
    union Factory
    {
        MakeExporterFunction* exporter;
        MakeImporterFunction* importer;
    } factory{nullptr};
    // Only a run on its own thread calls the data's finished callback.
    bool async = false;
    QVListener* listener = nullptr;

    // A job in storage from zvl::Alloc; null when no memory is available.
    static ParserJob* Create(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format,
                             QVListener* listener, bool async);
    // The same, for a run with that factory.
    static ParserJob* Create(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format,
                             QVListener* listener, bool async, MakeExporterFunction* factory);
    static ParserJob* Create(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format,
                             QVListener* listener, bool async, MakeImporterFunction* factory);
    // Destroys and frees a job made by Create; null is ignored.
    static void Destroy(ParserJob* job) noexcept;

    // Shared middle of an export or import run: hands the current thread's notifier to the listener
    // and answers it (null when there is none).
    QVNotifier* AttachNotifier() const;
    // Runs a parser that the job's factory made and deletes it, between the start and finish
    // notifications; QV_RESULT_NO_FACTORY when the factory made none. inPlugin, when given, is
    // true while the parser's Run is under way (so it tells, after a throw, whose it was).
    std::int32_t RunParser(IParser* parser, QVNotifier* notifier, bool import, bool* inPlugin = nullptr) const;

    // Where the runs of one direction log: a threaded run without finished callback on
    // (source, noCallbackLine), an exception that ended a run on (source, exceptionLine).
    struct Site
    {
        bool import;
        const char* source;
        int noCallbackLine;
        int exceptionLine;
    };
    // Shared end of an export or import run: runs the body on a usable job, catches and reports
    // what it throws, calls the finished callback of a threaded run, frees the job and answers the
    // result.
    static std::int32_t Finish(ParserJob* job, std::int32_t (*body)(ParserJob&),
                               QVFinishedCallback* (*callbackOf)(const QVDataOptions&), const Site& site);
    // Starts a threaded run on a named worker, created suspended and then resumed; frees the job and
    // answers the invalid handle (logging (source, noThreadLine)) when no thread can be made.
    static zvl::ThreadHandle StartWorker(ParserJob* job, const char* threadName, zvl::ThreadProc proc,
                                         const char* source, int createLine, int noThreadLine);
};

} // namespace zvl::qv
