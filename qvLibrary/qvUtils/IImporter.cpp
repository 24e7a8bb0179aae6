#include "qvUtils/IImporter.h"

#include "qvDefinitions/QVFormats.h"
#include "qvObjects/QVCoordinateSystem.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataset.h"
#include "qvUtils/QVNotifier.h"
#include "zvlutils/Log.h"

#include <memory>

namespace zvl::qv {

namespace {

constexpr const char* kLogSource = "qvUtils/IImporter";
constexpr int kLineCreateThread = 58;
constexpr int kLineNoThread = 65;
constexpr int kLineNoCallback = 135;

constexpr int kFeatureNoCoordinateType = 10;
constexpr std::uint32_t kCoordinateTypeNone = 5;

// Formats whose importers make their own datasets.
bool BringsOwnDatasets(std::uint32_t id)
{
    return id == 178 || id == 179 || id == 186 || id == 202;
}

std::int32_t ImportWithData(ParserJob& job)
{
    QVData& data = *job.data;
    const QVFormatDescriptor& format = *job.format;

    QVNotifier* notifier = job.AttachNotifier();
    IImporter* importer = job.factory.importer ? job.factory.importer(&data, job.fileName, &format) : nullptr;
    std::int32_t result = QV_RESULT_NO_FACTORY;
    if (importer) {
        result = job.RunParser(importer, notifier, true);
        if (result == 0)
            return result;
    }

    const QVDataOptions& options = data.GetOptions();
    QVPostImportSwitches switches;
    switches.convertTemplateEnds = options.GetConvertTemplateEnds() ? 1 : 0;
    switches.triangulateSurfaces = options.GetSkipTriangulation() ? 0 : 1;
    switches.recomputeAlignmentParts = options.GetRecomputeAlignmentParts() ? 1 : 0;
    const std::int32_t processed = data.ProcessAfterImport(&switches);
    if (result == QV_RESULT_OK)
        result = processed;
    return result;
}

int ImportThreadProc(void* argument)
{
    return RunImport(static_cast<ParserJob*>(argument));
}

} // namespace

IImporter::IImporter(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format)
    : m_data(data), m_fileName(fileName), m_format(format)
{
    if (!data || !format)
        return;
    if (BringsOwnDatasets(format->GetId()) || data->GetDatasetCount() > 0)
        return;
    auto* dataset = new QVDataset(zvl::WString(L"Import dataset"), 0, false);
    if (format->HasFeature(kFeatureNoCoordinateType)) {
        DexCoordinateSystem settings;
        settings.SetCoordinateType(kCoordinateTypeNone);
        dataset->SetCoordinateSystem(settings);
    }
    data->AddDataset(dataset);
}

IImporter::IImporter(const IImporter& other) = default;

IImporter& IImporter::operator=(const IImporter& other) = default;

IImporter::~IImporter() = default;

void IImporter::CallHost(std::uint32_t code, std::intptr_t first, std::intptr_t second)
{
    if (!m_data)
        return;
    if (QVImporterCallback* callback = GetImporterCallback(m_data->GetOptions()))
        callback->Notify(code, first, second);
}

std::int32_t RunImport(ParserJob* job)
{
    return ParserJob::Finish(job, &ImportWithData, &GetImportFinishedCallback, kLogSource, kLineNoCallback);
}

std::int32_t RunImportSync(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format,
                           QVListener* listener, MakeImporterFunction* factory)
{
    return RunImport(ParserJob::Create(data, fileName, format, listener, false, factory));
}

zvl::ThreadHandle StartImportThread(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format,
                                    QVListener* listener, MakeImporterFunction* factory)
{
    return ParserJob::StartWorker(ParserJob::Create(data, fileName, format, listener, true, factory), "ImportFunction",
                                  &ImportThreadProc, kLogSource, kLineCreateThread, kLineNoThread);
}

} // namespace zvl::qv
