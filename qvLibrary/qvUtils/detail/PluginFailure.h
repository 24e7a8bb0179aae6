#pragma once

#include "zvlutils/WString.h"

namespace zvl::qv {
class QVFormatDescriptor;
struct ParserJob;
}

// The calling thread's last plug-in failure, which QVParsersLoader::GetLastError answers. The
// loader's calls and the runs clear it when they start; within one call the first reason stays.
namespace zvl::qv::detail {

void ClearPluginFailure();
// Keeps the text as the reason unless the call has one already.
void KeepPluginFailure(const zvl::WString& text);
// Logs the text as a record of (source, line) and keeps it as above.
void ReportPluginFailure(const char* source, int line, const zvl::WString& text);
zvl::WString GetPluginFailure();

// Reports a run whose factory (null when none was given) made no plug-in object.
void ReportNoParser(const char* source, int line, bool import, const void* factory,
                    const QVFormatDescriptor& format, const zvl::WString& fileName);

// Who threw the exception that ended a run.
enum class ThrownBy
{
    Plugin,     // the factory or the plug-in object's Run
    Handler,    // a handler of the start or finish notification
    Run,        // the run's own steps (preparing the data, post-processing)
    Callback,   // a threaded run's finished callback
};

// Reports the exception being handled, which ended the job's run: one record of (source, line)
// naming the format, the file (the plug-in's library when it threw) and the exception's text,
// what() of a std::exception, else "unknown exception"; kept as the reason. Call it inside a
// catch block only; it never throws.
void ReportRunException(const char* source, int line, bool import, const ParserJob& job, ThrownBy thrower) noexcept;

} // namespace zvl::qv::detail
