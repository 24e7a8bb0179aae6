/*
 * Builds a LogRecord from each logging call and passes it to one process-wide sink, or to stderr
 * when none is set. The variadic functions go through LogRecordV, AssertLog fills its record
 * itself, and both end in Dispatch. Dispatch runs the sink under the mutex that SetLogSink also
 * takes, so records arrive one at a time, and a sink must neither log nor replace the sink,
 * because std::mutex can't be locked again by its owner.
 */
#include "zvlutils/Log.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <new>

namespace zvl {

namespace {

std::mutex& SinkMutex()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<LogSink>& SinkSlot()
{
    static std::shared_ptr<LogSink> slot;
    return slot;
}

void DefaultSink(const LogRecord& r)
{
    std::string text = r.message.ToUtf8();
    if (r.source.empty())
        std::fprintf(stderr, "[%d] %s\n", r.level, text.c_str());
    else
        std::fprintf(stderr, "[%d] %s:%d: %s\n", r.level, r.source.c_str(), r.line, text.c_str());
}

void Dispatch(const LogRecord& r)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    const auto& sink = SinkSlot();
    if (sink && *sink)
        (*sink)(r);
    else
        DefaultSink(r);
}

} // namespace

LogSink SetLogSink(LogSink sink)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    auto& slot = SinkSlot();
    // An empty LogSink stands for the default output, so handing the returned value back later
    // restores whichever state was active before.
    LogSink previous = slot ? *slot : LogSink();
    slot = sink ? std::make_shared<LogSink>(std::move(sink)) : nullptr;
    return previous;
}

void LogRecordV(const char* source, int line, int level, const char* format, va_list args)
{
    try
    {
        LogRecord r;
        r.source = source ? source : "";
        r.line = line;
        r.level = level;
        // Formatting consumes args, so the list can't be read again here; the va_end stays with
        // the caller that started it.
        r.message = FormatNarrowV(format ? format : "", args);
        Dispatch(r);
    }
    catch (const std::bad_alloc&)
    {
        // Out of memory: the record is dropped. Logging never fails the call that logs (a
        // look-up, or a noexcept function).
    }
}

void LogMessage(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogRecordV(nullptr, 0, LogLevelError, format, args);
    va_end(args);
}

void LogFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogRecordV(nullptr, 0, LogLevelError, format, args);
    va_end(args);
}

void LogFormatLevel(int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogRecordV(nullptr, 0, level, format, args);
    va_end(args);
}

// The record carries only the line number under a fixed source name; its message is left as
// constructed.
void AssertLog(int line)
{
    try
    {
        LogRecord r;
        r.source = "zvl_traits";
        r.line = line;
        r.level = LogLevelError;
        Dispatch(r);
    }
    catch (const std::bad_alloc&)
    {
        // Dropped, as in LogRecordV.
    }
}

} // namespace zvl

void zvl_err_log(const char* source, int line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    zvl::LogRecordV(source, line, zvl::LogLevelError, format, args);
    va_end(args);
}
