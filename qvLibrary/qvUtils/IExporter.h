#pragma once

#include "QVExport.h"
#include "qvUtils/IParser.h"
#include "zvlutils/Thread.h"
#include "zvlutils/WString.h"

#include <cstdint>

namespace zvl::qv {

// Base of every exporter a plug-in makes. Run drives Step until it answers false or the host
// raises CancelRequested (read after every step, never before the first):
//   cancelled -> -9996; else a status other than 42 -> that status; else a negative state ->
//   -9992; else 42.
// A plug-in reports its first failure through SetStatus and keeps its progress in m_state.
class QV_API IExporter : public IParser
{
public:
    // The unit codes come from the data (27, 6 and 27 without data).
    IExporter(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format);
    IExporter(const IExporter& other);
    IExporter& operator=(const IExporter& other);
    ~IExporter() override;

    std::int32_t Run() override;
    // Never called by the library; its meaning belongs to the plug-ins.
    virtual void Reserved() = 0;
    // Performs the next part of the export; true while more remains to be done.
    virtual bool Step() = 0;
    virtual std::int32_t GetStatus() const;

    // Keeps the first code other than 42.
    void SetStatus(std::int32_t code);

    QVData* GetData() const { return m_data; }
    const zvl::WString& GetFileName() const { return m_fileName; }
    const QVFormatDescriptor* GetFormat() const { return m_format; }
    std::int32_t GetState() const { return m_state; }
    void SetState(std::int32_t state) { m_state = state; }
    std::uint32_t GetDistanceUnit() const { return m_distanceUnit; }
    std::uint32_t GetAngleUnit() const { return m_angleUnit; }
    std::uint32_t GetFifthUnit() const { return m_fifthUnit; }

protected:
    std::int32_t m_status = QV_RESULT_OK;
    QVData* m_data = nullptr;
    zvl::WString m_fileName;
    const QVFormatDescriptor* m_format = nullptr;
    // Progress mark of the plug-in; -2 until it sets one.
    std::int32_t m_state = -2;
    std::uint32_t m_distanceUnit = 27;
    std::uint32_t m_angleUnit = 6;
    std::uint32_t m_fifthUnit = 27;
};

// Export runs. The worker RunExport takes a job from ParserJob::Create and destroys it; it
// answers -10000 without job or data and -9993 without format (nothing else happens then).
// Otherwise it hands the current thread's hub to the listener, prepares the data, makes the
// exporter, emits start, runs it, emits finish with Run's result and deletes it (-9993 and no
// notification when the factory makes none). A cancelled run (-9996) deletes the files of this run:
// every name the plug-in gave AddWrittenFile during the run, also one the list held already, and
// every name appended to the list since it began; the list keeps its entries. An exception from the
// plug-in or a handler ends the run with QV_RESULT_PLUGIN_EXCEPTION and deletes those files too,
// since the plug-in cannot clean up after it; each file deleted, or not deletable ("file %ls cannot
// be removed"), is logged. A threaded run then calls the data's export-finished callback with the
// result; an exception from it also gives QV_RESULT_PLUGIN_EXCEPTION.
// Log lines (source "qvUtils/IExporter"): 49 no thread could be created; 153 threaded run without
// an export-finished callback; 154 the factory made no exporter, or none was given (the message names
// the format id, the factory's library and the file); 155 an exception ended the run or came from
// the callback (the message names the format id, the file, the factory's library and what() of the
// exception, or "unknown exception"). QVParsersLoader::GetLastError gives the text of 154 and 155 on
// the run's thread.
QV_API std::int32_t RunExport(ParserJob* job);
QV_API std::int32_t RunExportSync(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format,
                                  QVListener* listener, MakeExporterFunction* factory);
// The handle of the new thread "exportFunction" (owned by the caller), or -1.
QV_API zvl::ThreadHandle StartExportThread(QVData* data, const zvl::WString& fileName,
                                           const QVFormatDescriptor* format, QVListener* listener,
                                           MakeExporterFunction* factory);

} // namespace zvl::qv
