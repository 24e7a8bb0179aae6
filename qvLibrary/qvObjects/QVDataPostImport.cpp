// Post-import processing of the root container.

#include "qvObjects/QVData.h"

#include "qvDefinitions/QVExternalData.h"
#include "qvObjects/QVAttachedFiles.h"
#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVBimProjectDictionary.h"
#include "qvObjects/QVBlocks.h"
#include "qvObjects/QVCoordinateSystem.h"
#include "qvObjects/QVCustomSymbols.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVEquipmentCalibration.h"
#include "qvObjects/QVHoleDictionary.h"
#include "qvObjects/QVLayers.h"
#include "qvObjects/QVLocalization.h"
#include "qvObjects/QVManagement.h"
#include "qvObjects/QVObsSession.h"
#include "qvObjects/QVPointCloudDictionary.h"
#include "qvObjects/QVRsmData.h"
#include "qvObjects/QVSettingsRecord.h"
#include "qvObjects/QVStakeoutReports.h"
#include "qvObjects/QVSurface.h"
#include "qvObjects/QVTSRawData.h"
#include "qvObjects/QVXSectionTemplates.h"
#include "qvUtils/QVDataCloner.h"
#include "qvUtils/QVUtils.h"
#include "zvlutils/Log.h"

#include "qvUtils/QVNotifier.h"
#include "zvlutils/Files.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include "qvObjects/QVBackgroundImage.h"
#include "qvObjects/QVGPSRawData.h"
#include "qvObjects/QVScanningSession.h"

namespace zvl::qv {

namespace {

// Success is 42 and the failure codes are nonzero as well, so a caller has to compare with the
// success code; a test for zero or nonzero tells nothing.
constexpr std::int32_t kPostImportOk = 42;
constexpr std::int32_t kPostImportTriangulationFailed = 29;
constexpr std::int32_t kPostImportAlignmentPartsInvalid = 7;
constexpr std::int32_t kPostImportExternalFileMissing = 39;

// Selects the transformations whose method 4 parameters are read for their two file records; those
// with another method code are passed over.
constexpr std::uint32_t kTransformationWithFiles = 4;
constexpr std::uint32_t kRawKindObservation = 1;

// Checks every record of the list; all run whatever the results before.
bool CheckAttachedFiles(QVData& data, const QVExternalDataList* files)
{
    // Starts as passed, so a null or empty list gives true.
    bool ok = true;
    if (!files)
        return ok;
    for (int i = 0; i < files->GetCount(); ++i) {
        // The check stands left of && on purpose: with `ok && ...` the first missing file would
        // short-circuit the later checks and their messages would be lost. Example: first file
        // missing, second present gives false, then true && false, so the result stays false.
        if (const QVAttachedFile* file = files->Get(i))
            ok = data.CheckExternalFile(*file) && ok;
    }
    return ok;
}

// Serves both the dataset's own datum and the one inside its localization. A null datum has
// nothing to check and passes.
bool CheckTransformationFiles(QVData& data, const cs_utils::ZidIzure* datum)
{
    bool ok = true;
    if (!datum)
        return ok;
    for (std::size_t i = 0; i < datum->GetTransformationCount(); ++i) {
        const std::shared_ptr<cs_utils::RodIzireDereduzuraveri> transformation =
            datum->GetTransformation(static_cast<std::int64_t>(i));
        // The method is tested before the method 4 parameters are read; null entries and other
        // methods leave the result as it is.
        if (!transformation || transformation->GetMethod() != kTransformationWithFiles)
            continue;
        const cs_utils::DexMethod4Parameters& parameters = transformation->GetMethod4Parameters();
        ok = data.CheckExternalFile(parameters.file1) && ok;
        ok = data.CheckExternalFile(parameters.file2) && ok;
    }
    return ok;
}

// Joins the results of the projection tables, the datum, the localization's datum and the geoid.
// Each part is optional, and an absent one counts as passed.
bool CheckCoordinateSystemFiles(QVData& data, const DexCoordinateSystem& system)
{
    bool ok = true;
    if (const std::shared_ptr<cs_utils::VuzOvav> grid = system.GetGrid()) {
        const cs_utils::VuzOvavFilePair& files = grid->GetProjection().GetTableFiles();
        ok = data.CheckExternalFile(files.file1) && ok;
        ok = data.CheckExternalFile(files.file2) && ok;
    }
    // The raw pointer is used only inside this full expression, so even a temporary shared pointer
    // keeps the datum alive for the whole call.
    ok = CheckTransformationFiles(data, system.GetDatum().get()) && ok;
    if (const std::shared_ptr<QVLocalization> localization = system.GetLocalization())
        ok = CheckTransformationFiles(data, localization->GetDatum().get()) && ok;
    if (const std::shared_ptr<cs_utils::RizEduvu> geoid = system.GetGeoid()) {
        // In any other geoid mode the regional file record is ignored, even if it names a file
        // that does not exist.
        if (geoid->GetMode() == cs_utils::RizEduvu::ModeRegionalFile)
            ok = data.CheckExternalFile(geoid->GetRegionalFile()) && ok;
    }
    return ok;
}

} // namespace

// Changes the container in place, step by step, and checks the external files last. Nothing is
// rolled back: when a failure code is returned, the changes of the earlier steps remain.
std::int32_t QVData::ProcessAfterImport(const QVPostImportSwitches* switches)
{
    std::int32_t result = kPostImportOk;
    // A null switches pointer turns both steps off, the same as zero members. These two come from
    // the argument, while the recompute and purge steps below follow m_options; its own
    // convert-template option is not read here.
    const bool triangulate = switches && switches->triangulateSurfaces != 0;
    const bool convertTemplateEnds = switches && switches->convertTemplateEnds != 0;

    if (triangulate) {
        // TODO(surfaces): for every dataset and every non-null surface without triangles run
        // TriangulateSurface; any failure makes the result kPostImportTriangulationFailed.
        (void)kPostImportTriangulationFailed;
    }
    if (convertTemplateEnds && m_crossSectionTemplates)
        m_crossSectionTemplates->ConvertLastSegmentToSlope();
    // Failure ends the processing here, so the recompute, the curve lengths, the purge and the
    // file check do not run. A container without alignment parts goes on.
    if (m_alignmentParts && !m_alignmentParts->CompleteHorizontalElements())
        return result == kPostImportOk ? kPostImportAlignmentPartsInvalid : result;
    if (m_options.GetRecomputeAlignmentParts())
        RecomputeAlignmentParts();
    // Needs no switch, and comes after the optional recompute so that it works on the final state
    // of the parts.
    MakeVerticalCurveLengthsPositive();
    // The option is false by default, so removed triangles are purged unless the host asks to keep
    // them.
    if (!m_options.GetKeepRemovedTriangles()) {
        for (QVDataset* dataset : m_datasets) {
            if (!dataset)
                continue;
            for (int i = 0; i < dataset->GetSurfaceCount(); ++i) {
                if (QVSurface* surface = dataset->GetSurface(i))
                    surface->PurgeRemovedTriangles();
            }
        }
    }
    if (!CheckExternalFiles())
        return result == kPostImportOk ? kPostImportExternalFileMissing : result;
    return result;
}

// True means there is nothing to complain about, not that a file exists: a record that is not
// required, or has no stored path, passes without touching the disk.
bool QVData::CheckExternalFile(const QVExternalData& record)
{
    if (!record.IsRequired() || record.GetStoredFilePath().IsEmpty())
        return true;
    // Emptiness is judged on the stored path, existence on the full path, which is also the one
    // shown in the message.
    const zvl::WString path = record.GetFullPath();
    if (zvl::FileExists(path))
        return true;
    // Posted once per failing call, so two records naming the same missing file give two messages.
    QVNotifier::PostMessage(true, zvl::WString::Format(L"External file %ls is missing", path.c_str()));
    return false;
}

// Visits everything without stopping at the first failure, so one run reports all the missing
// files found through CheckExternalFile. Each result is combined as `check && ok` to keep later
// checks running.
bool QVData::CheckExternalFiles()
{
    bool ok = true;
    for (QVDataset* dataset : m_datasets) {
        if (!dataset)
            continue;
        for (std::int32_t i = 0; i < dataset->GetObjectCount(); ++i) {
            if (const QVDataObject* object = dataset->GetObject(i))
                ok = CheckAttachedFiles(*this, object->GetAttachments()) && ok;
        }
        if (const QVRawData* raw = dataset->GetRawData()) {
            for (int i = 0; i < raw->GetCount(); ++i) {
                const QVRawRecord* record = raw->GetRecord(i);
                if (!record || record->GetRawKind() != kRawKindObservation)
                    continue;
                // Attachments are reached through QVDataObject; an observation record that is not
                // one gives null from the cast and is skipped.
                if (const auto* object = dynamic_cast<const QVDataObject*>(record))
                    ok = CheckAttachedFiles(*this, object->GetAttachments()) && ok;
            }
        }
        ok = CheckCoordinateSystemFiles(*this, dataset->GetCoordinateSystem()) && ok;
        for (int i = 0; i < dataset->GetBackgroundImageCount(); ++i) {
            const std::shared_ptr<QVBackgroundImage> image =
                dataset->GetBackgroundImage(static_cast<std::uint64_t>(i));
            if (!image)
                continue;
            ok = CheckExternalFile(image->GetImageFile()) && ok;
            // The world file matters only for a georeferenced image; otherwise its record is not
            // looked at.
            if (image->IsGeoreferenced())
                ok = CheckExternalFile(image->GetWorldFile()) && ok;
        }
        // A scanning session's file is tested as it stands and not reported.
        for (int i = 0; i < dataset->GetScanningSessionCount(); ++i) {
            const QVScanningSession* session = dataset->GetScanningSession(i);
            // There is no exemption for optional or empty records here, unlike CheckExternalFile.
            // A missing file makes the whole check false, so the import can end with code 39
            // without a message naming it.
            if (const QVScanFileRecord* file = session ? session->GetFileRecord() : nullptr)
                ok = zvl::FileExists(file->GetPath()) && ok;
        }
    }
    // BIM projects and point clouds hang on the container, not on a dataset, so they are checked
    // once, outside the dataset loop.
    if (m_bimProjects) {
        for (int i = 0; i < m_bimProjects->GetCount(); ++i) {
            const std::shared_ptr<QVBimProjectDictionary> dictionary =
                m_bimProjects->Get(static_cast<std::uint64_t>(i));
            if (!dictionary)
                continue;
            for (int j = 0; j < dictionary->GetProjectCount(); ++j) {
                if (const std::shared_ptr<QVBimProject> project = dictionary->GetProject(j))
                    ok = CheckExternalFile(project->GetFile()) && ok;
            }
        }
    }
    if (m_pointClouds) {
        for (int i = 0; i < m_pointClouds->GetCount(); ++i) {
            const std::shared_ptr<QVPointCloudDictionary> dictionary =
                m_pointClouds->Get(static_cast<std::uint64_t>(i));
            if (!dictionary)
                continue;
            for (int j = 0; j < dictionary->GetCloudCount(); ++j) {
                const std::shared_ptr<QVPointCloud> cloud = dictionary->GetCloud(j);
                if (!cloud)
                    continue;
                ok = CheckExternalFile(cloud->GetPrimaryFile()) && ok;
                // A cloud without a stored secondary path still passes, because CheckExternalFile
                // accepts an empty one.
                ok = CheckExternalFile(cloud->GetSecondaryFile()) && ok;
            }
        }
    }
    return ok;
}

// Rebuilds the shared alignment parts first and only then lets the datasets follow.
// ProcessAfterImport calls it after the horizontal elements were completed successfully.
void QVData::RecomputeAlignmentParts()
{
    if (!m_alignmentParts)
        return;
    m_alignmentParts->ComputePointOfIntersectionElements();
    m_alignmentParts->CompleteElementPoints();
    m_alignmentParts->ComputePartLengths();
    // Stays last, so that the stations are synchronized with the finished points and lengths and
    // not with a half-computed state.
    for (QVDataset* dataset : m_datasets) {
        if (dataset)
            dataset->SyncAlignmentStations();
    }
}

// Does nothing without alignment parts, which lets ProcessAfterImport call it unconditionally.
void QVData::MakeVerticalCurveLengthsPositive()
{
    if (!m_alignmentParts)
        return;
    m_alignmentParts->MakeVerticalCurveLengthsPositive();
}

} // namespace zvl::qv
