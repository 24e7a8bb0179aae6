// The job-history import on arbitrary file contents: any result code, no crash, and every record
// it created answers its getters.
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVGPSRawData.h"
#include "qvObjects/QVJobContext.h"
#include "qvObjects/QVJobHistory.h"
#include "qvObjects/QVTSRawData.h"
#include "zvlutils/Log.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Gives one scratch file per process: the import takes a path, not a buffer, so each input has to
// go through a file on disk.
std::string ScratchPath()
{
    // The initialiser runs on the first call only; later calls return the same path, and each
    // input overwrites the one before.
    static const std::string path = [] {
        char name[] = "/tmp/qv_fuzz_jobhistory_XXXXXX";
        // mkstemp fills in the X's of the array in place and creates the file. Only the name is
        // kept, so the descriptor is closed at once.
        const int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
        return std::string(name);
    }();
    return path;
}

// Volatile, so that the sums count as observable and the compiler can't drop the getter results as
// unused. The value itself is never checked.
volatile double g_sink = 0.0;

void Touch(const zvl::qv::QVCoordRecord* record)
{
    // Null is accepted here, so callers can pass on a getter's result without testing it.
    if (record)
        g_sink = g_sink + record->x + record->y + record->z + record->GetName().GetLength();
}

void Touch(const zvl::qv::QVTSMeasurement* measurement)
{
    if (!measurement)
        return;
    for (int i = 0; i < 4; ++i)
        g_sink = g_sink + measurement->GetValue(i);
    g_sink = g_sink + measurement->GetType();
}

void Touch(const zvl::qv::QVPointCodeList& codes)
{
    // Every index below the reported count must give a code; a null one ends the run.
    for (int i = 0; i < codes.GetCodeCount(); ++i)
    {
        const zvl::qv::QVPointCode* code = codes.GetCode(i);
        if (!code)
            std::abort();
        // Control code 0 is asked for whatever the string count is, so a code with no strings is
        // exercised too.
        g_sink = g_sink + code->GetStringCount() + code->GetControlCode(0).GetLength();
    }
}

// Reads first what the common interface offers, where a null part is skipped, then casts to find
// the concrete kind and reads its own getters. A record has to match one of the four kinds.
void TouchRecord(zvl::qv::QVJobContextInterface* record)
{
    using namespace zvl::qv;
    if (!record)
        std::abort();
    if (const zvl::DateTime* time = record->GetTime())
        g_sink = g_sink + static_cast<double>(time->ToSeconds());
    if (QVJobInfoRecord* info = record->GetJobInfo())
        g_sink = g_sink + info->GetTemperature() + info->GetName().GetLength();
    if (QVUnitsRecord* units = record->GetUnits())
        g_sink = g_sink + units->GetDistanceUnit();
    if (QVStationRecord* station = record->GetStation())
        g_sink = g_sink + station->GetBSAngleCalc();
    Touch(record->GetCoordRecord());

    if (auto* gnss = dynamic_cast<QVGnssObservation*>(record))
    {
        g_sink = g_sink + gnss->GetSolutionType() + gnss->GetAntennaHeight() + gnss->GetRawKind();
        if (gnss->GetAntenna())
            g_sink = g_sink + gnss->GetAntenna()->GetType().GetLength();
        Touch(gnss->GetPointRecord());
        // The observation is itself a code list, whereas a shot hands its list out through
        // GetCodes.
        Touch(static_cast<const QVPointCodeList&>(*gnss));
    }
    else if (auto* shot = dynamic_cast<QVTSShot*>(record))
    {
        g_sink = g_sink + shot->GetShotType() + shot->GetHeight();
        Touch(shot->GetMeasurement());
        Touch(shot->GetCodes());
        if (const QVCoordTriple* coords = shot->GetCoordinates())
            g_sink = g_sink + coords->x;
    }
    else if (auto* resection = dynamic_cast<QVTSResection*>(record))
    {
        if (QVResectionParameters* parameters = resection->GetParameters())
            g_sink = g_sink + parameters->GetFactor() + parameters->GetBacksightAngle();
        for (int i = 0; i < resection->GetElementListCount(); ++i)
        {
            QVTSRecordList* list = resection->GetElementList(i);
            // The list is tested in the loop condition, so a null list gives no passes.
            for (int j = 0; list && j < list->GetRecordCount(); ++j)
            {
                // Entries that are not resection elements are passed over, not treated as
                // failures.
                if (auto* element = dynamic_cast<QVTSResectionElement*>(list->GetRecord(j)))
                {
                    Touch(element->GetMeasurement());
                    Touch(element->GetElementMeasurement());
                    g_sink = g_sink + element->GetUse() + element->GetUseCoordinates();
                }
            }
        }
    }
    else if (auto* stakeout = dynamic_cast<QVTSStakeout*>(record))
    {
        for (int i = 0; i < QVTSStakeout::PointCount; ++i)
            Touch(&stakeout->GetStakePoint(i));
        Touch(stakeout->GetMeasurement());
    }
    else
    {
        std::abort(); // the import makes no other kind
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zvl::qv;
    // The records' log lines are expected here; keep them off the output.
    static const bool quiet = (zvl::SetLogSink([](const zvl::LogRecord&) {}), true);
    (void)quiet;
    const std::string path = ScratchPath();
    // Mode "wb" truncates, so a short input keeps no tail of a longer one before it.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    // Closing flushes the buffered bytes; the import opens the file by path and would otherwise
    // see it incomplete.
    std::fclose(file);

    QVDataOptions options;
    // Container and history are new for each input, so no records carry over. The history gets a
    // pointer to the container, which is declared first and so destroyed last.
    QVData container(options);
    QVJobHistory history(&container);
    const std::int32_t result = history.ImportJobHistory(zvl::WString::FromUtf8(path));
    // Accepted results are 42 and any negative value; 0 or 1, for example, aborts.
    if (result != 42 && result >= 0)
        std::abort();
    // A failed import must leave no raw records behind.
    if (result < 0 && history.GetRawRecordCount() != 0)
        std::abort();

    for (int i = 0; i < history.GetRecordCount(); ++i)
    {
        const QVJobHistoryRecord* record = history.GetRecord(i);
        g_sink = g_sink + static_cast<double>(history.ParseHistoryDateTime(*record).ToSeconds());
    }
    for (int i = 0; i < history.GetRawRecordCount(); ++i)
        TouchRecord(history.GetRawRecord(i));
    for (int i = 0; i < history.GetJobInfoRecordCount(); ++i)
        g_sink = g_sink + history.GetJobInfoRecord(i)->GetPressure();
    for (int i = 0; i < history.GetUnitsRecordCount(); ++i)
        g_sink = g_sink + history.GetUnitsRecord(i)->GetAngleUnit();
    for (int i = 0; i < history.GetStationRecordCount(); ++i)
        g_sink = g_sink + history.GetStationRecord(i)->GetBSAngleMeas();
    for (int i = 0; i < history.GetOccupationCount(); ++i)
        Touch(history.GetOccupation(i));
    return 0;
}
