#pragma once

#include "zvlutils/WString.h"

namespace zvl::qv {
class QVFormatDescriptor;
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

} // namespace zvl::qv::detail
