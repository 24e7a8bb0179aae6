#pragma once

#include "QVExport.h"
#include "qvUtils/IParser.h"
#include "zvlutils/Thread.h"
#include "zvlutils/WString.h"

#include <cstdint>

namespace zvl::qv {

// Base of every importer a plug-in makes. The constructor makes sure the data has a dataset to
// import into: unless the format is one that brings its own datasets (ids 178, 179, 186, 202) or
// the data already holds one, it adds a dataset "Import dataset" (coordinate type 5 when the
// format has feature 10).
class QV_API IImporter : public IParser
{
public:
    IImporter(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format);
    IImporter(const IImporter& other);
    IImporter& operator=(const IImporter& other);
    ~IImporter() override;

    // Reads the file into the data; answers the result code.
    std::int32_t Run() override = 0;

    // Passes the three values to the host's importer callback; nothing without one.
    void CallHost(std::uint32_t code, std::intptr_t first, std::intptr_t second);

    QVData* GetData() const { return m_data; }
    const zvl::WString& GetFileName() const { return m_fileName; }
    const QVFormatDescriptor* GetFormat() const { return m_format; }

protected:
    QVData* m_data = nullptr;
    zvl::WString m_fileName;
    const QVFormatDescriptor* m_format = nullptr;
};

// Import runs. The worker RunImport takes a job from ParserJob::Create and destroys it; it
// answers -10000 without job or data and -9993 without format (nothing else happens then).
// Otherwise it hands the current thread's hub to the listener, makes the importer, emits start,
// runs it, emits finish with Run's result and deletes it (-9993 and no notification when the
// factory makes none). Unless Run answered 0 the data is post-processed, whose answer replaces
// only a result of 42. A threaded run then calls the data's import-finished callback with the
// result. An exception from the plug-in, a handler or the callback ends the run with
// QV_RESULT_PLUGIN_EXCEPTION (the data is not post-processed then).
// Log lines (source "qvUtils/IImporter"): 65 no thread could be created; 135 threaded run without
// an import-finished callback.
QV_API std::int32_t RunImport(ParserJob* job);
QV_API std::int32_t RunImportSync(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format,
                                  QVListener* listener, MakeImporterFunction* factory);
// The handle of the new thread "ImportFunction" (owned by the caller), or -1.
QV_API zvl::ThreadHandle StartImportThread(QVData* data, const zvl::WString& fileName,
                                           const QVFormatDescriptor* format, QVListener* listener,
                                           MakeImporterFunction* factory);

} // namespace zvl::qv
