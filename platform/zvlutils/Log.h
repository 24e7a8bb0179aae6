#pragma once

#include "zvlutils/Export.h"
#include "zvlutils/WString.h"

#include <functional>
#include <string>

// Records an internal misuse: source is the unit's path ("qvObjects/QVDataset"), line the fixed
// number the unit gives that site. The format is the program's own printf text (%ls for wide strings).
ZVLUTILS_API void zvl_err_log(const char* source, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

namespace zvl {

enum LogLevel : int
{
    LogLevelError = 0,
    LogLevelWarning = 10,
    LogLevelInfo = 100,
};

struct LogRecord
{
    std::string source;   // empty for plain messages
    int line = 0;
    int level = LogLevelError;
    WString message;
};

using LogSink = std::function<void(const LogRecord&)>;

// Installs the sink that receives every record (from any thread; calls are serialised).
// An empty sink restores the default, which writes to standard error. Returns the previous sink.
// A record that cannot be built or delivered for want of memory is dropped: logging never throws
// std::bad_alloc.
ZVLUTILS_API LogSink SetLogSink(LogSink sink);

ZVLUTILS_API void LogRecordV(const char* source, int line, int level, const char* format, va_list args);
// A narrow message with printf arguments, at error level.
ZVLUTILS_API void LogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A narrow format with %ls arguments, at the given level.
ZVLUTILS_API void LogFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
ZVLUTILS_API void LogFormatLevel(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A failed assertion of the platform's traits: an error record with source "zvl_traits", the
// given line and an empty message.
ZVLUTILS_API void AssertLog(int line);

} // namespace zvl
