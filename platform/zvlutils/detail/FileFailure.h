#pragma once

#include "zvlutils/WString.h"

#include <new>
#include <string>

// Failures of the file operations: each is kept for GetLastFileError and logged once.
namespace zvl::detail {

// The system's text for an error number ("No space left on device").
std::string ErrorText(int error);
// The path as messages show it: UTF-8 in double quotes.
std::string Quoted(const WString& path);
// Keeps the text as the calling thread's last file error.
void SetLastFileError(const std::string& text);
// Keeps the text as above and logs it as a record of (source, line).
void KeepFileFailure(const char* source, int line, const std::string& text);

// KeepFileFailure with the text that text() builds. A message that cannot be built for want of
// memory is dropped; the failing call still answers its failure.
template <typename Text>
void ReportFileFailure(const char* source, int line, Text&& text) noexcept
{
    try
    {
        KeepFileFailure(source, line, text());
    }
    catch (const std::bad_alloc&)
    {
        // Dropped, as log records are (see Log.h).
    }
}

} // namespace zvl::detail
