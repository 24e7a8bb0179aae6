// The filtered copy run of the data cloner.

#include "qvUtils/QVDataCloner.h"

#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVAttributeSets.h"
#include "qvObjects/QVBackgroundImage.h"
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVCoordinateSystem.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVFieldReports.h"
#include "qvObjects/QVLayers.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVRaster.h"
#include "qvObjects/QVRoadSurveyList.h"
#include "qvObjects/QVScanningSession.h"
#include "qvObjects/QVStakeoutReports.h"
#include "qvObjects/QVSurface.h"
#include "qvObjects/QVTSRawData.h"
#include "qvUtils/QVFilter.h"

#include <algorithm>
#include <unordered_set>

namespace zvl::qv {

namespace {

constexpr std::int32_t kCategoryCount = 36;

// The part kinds of the alignment-part categories.
std::int32_t PartKindOf(std::int32_t category)
{
    // Category 8 lies between the part categories but is not one, so the kind cannot be had by
    // subtracting 5: category 9 gives kind 3. RunCategory casts the result to unsigned and so
    // calls this for the four listed categories only.
    switch (category)
    {
    case 5: return 0;
    case 6: return 1;
    case 7: return 2;
    case 9: return 3;
    default: return -1;
    }
}

// Copies the items the filter names for the category, else every item.
template <class ByName, class All>
void CopyNamedOrAll(const QVFilter& filter, std::int32_t category, ByName byName, All all)
{
    // A category without a list and one with an empty list both count 0 and mean everything. A
    // name that was added twice reaches byName twice.
    const std::uint32_t count = filter.GetListedNameCount(category);
    if (count == 0)
    {
        all();
        return;
    }
    for (std::uint32_t i = 0; i < count; ++i)
        byName(filter.GetListedName(category, i));
}

// Walks a dataset collection by index (the count read again each time) and copies each item
// that passes its tests.
template <class Count, class Accepts, class Copy>
void CopyCollection(Count count, Accepts accepts, Copy copy)
{
    for (int i = 0; i < count(); ++i)
        if (accepts(i))
            copy(i);
}

} // namespace

// Clears the target's raw data in an order that matters: the records can be listed for
// ForgetCopies only while the dataset still holds them, so SetRawData(nullptr) comes last. A null
// dataset is ignored.
void QVDataCloner::DropRawData(QVDataset* targetDataset)
{
    if (!targetDataset)
        return;
    if (QVRawData* rawData = targetDataset->GetRawData())
    {
        std::vector<const void*> doomed;
        doomed.reserve(static_cast<std::size_t>(rawData->GetCount()));
        for (int i = 0; i < rawData->GetCount(); ++i)
            if (QVRawRecord* record = rawData->GetRecord(i))
                doomed.push_back(record);
        ForgetCopies(doomed);
    }
    targetDataset->SetRawData(nullptr);
}

// Decides whether the current pair of datasets can share a run, and brings the target's settings
// into line where the coordinate types allow it. A false result makes Run return 1 before any
// category is copied.
bool QVDataCloner::ReconcileDatasets()
{
    QVDataset* source = m_currentSourceDataset;
    QVDataset* target = m_currentTargetDataset;
    if (!source || !target)
        return false;
    // An empty target takes the source's settings whatever its coordinate type, so this test must
    // come before the types are compared.
    if (target->IsEmpty())
    {
        target->CopySettings(*source, this);
        return true;
    }
    const std::uint32_t s = source->GetCoordinateSystem().GetCoordinateType();
    const std::uint32_t t = target->GetCoordinateSystem().GetCoordinateType();
    // Equal types are not enough: both must be 3 or both 4. Two datasets of type 2, say, fall
    // through to the last line and give false.
    if ((s == 3 || s == 4) && s == t)
    {
        target->CopySettings(*source, this);
        return true;
    }
    if (s == 3 && t == 4)
    {
        // Only the coordinate settings; the name and the extra record stay.
        if (source != target)
            target->GetCoordinateSystem().CopyFrom(source->GetCoordinateSystem(), this);
        return true;
    }
    // With source 4 and target 3 the pair is accepted and the target stays as it is; any other
    // combination that gets this far gives false.
    return s == 4 && t == 3;
}

// Returns 0 on success, 1 when source and target are missing, identical or cannot be reconciled, 2
// for a category RunCategory does not handle, and 3 when a step lacks its datasets or the source
// has no cloner. The first non-zero result stops the run, and nothing here undoes the copies made
// before it.
std::int32_t QVDataCloner::Run(const QVFilter& filter)
{
    if (!m_source || !m_target || m_source == m_target)
        return 1;
    const bool empty = filter.IsEmpty();
    if (empty || filter.NeedsCoordinates())
    {
        m_currentSourceDataset = nullptr;
        m_currentTargetDataset = nullptr;
        if (m_source->GetDatasetCount() > 0)
            m_currentSourceDataset = m_source->GetExistingCurrentDataset();
        if (m_target->GetDatasetCount() > 0)
            m_currentTargetDataset = m_target->GetCurrentDataset();
        // Without a source dataset there is nothing to reconcile: the dataset steps later return
        // 3, while a full copy just leaves out the dataset contents.
        if (m_currentSourceDataset)
        {
            if (!m_currentTargetDataset)
                m_currentTargetDataset = GetTargetDataset(m_currentSourceDataset);
            else if (!ReconcileDatasets())
                return 1;
        }
        m_runSourceDataset = m_currentSourceDataset;
        m_runTargetDataset = m_currentTargetDataset;
    }
    else
    {
        m_runSourceDataset = nullptr;
        m_runTargetDataset = nullptr;
    }

    // Set only after the early returns, so those need no clean-up. CopyAll reads this flag to pick
    // its pair of datasets.
    m_running = true;
    m_runObjectsCollected = false;
    std::int32_t result = 0;
    if (empty)
    {
        result = CopyAll();
    }
    else
    {
        m_target->SetJobSettings(m_source->GetJobSettings());
        // Categories run in rising order, so points (0) are cloned before lines (3) and areas (4);
        // texts follow after the loop, through extra 0.
        for (std::int32_t k = 0; k < kCategoryCount && result == 0; ++k)
            if (filter.IsKindSelected(k))
                result = RunCategory(k, filter);
        if (result == 0 && filter.IsExtraSelected(0))
            result = RunObjectPass(-1, filter);
        // The comma expression makes the call and then yields 0; without a cloner on the source
        // the step yields 3.
        if (result == 0 && filter.IsExtraSelected(1))
            result = m_source->GetCloner() ? (m_source->CopyNumberedObjects(), 0) : 3;
    }
    m_running = false;
    // Swapping with an empty vector gives the memory back, which clear() would keep as capacity.
    for (auto& objects : m_runObjects)
        std::vector<QVDataObject*>().swap(objects);
    m_runObjectsCollected = false;
    return result;
}

// Sorts the source's objects into four lists in one walk: points in 0, lines, circles, arcs and
// breaklines in 1, areas in 2, texts in 3. Up to four object passes then share the result instead
// of each walking the dataset. Within a list the dataset's order is kept.
void QVDataCloner::CollectRunObjects()
{
    for (auto& objects : m_runObjects)
        objects.clear();
    m_runObjectsCollected = true;
    QVDataset* source = m_runSourceDataset;
    if (!source)
        return;
    // Objects lie far apart in memory: the ones a few steps ahead are loaded early.
    constexpr std::int32_t kAhead = 16;
    for (std::int32_t i = 0; i < source->GetObjectCount(); ++i)
    {
        if (QVDataObject* ahead = source->GetObject(i + kAhead))
            __builtin_prefetch(ahead);
        QVDataObject* object = source->GetObject(i);
        if (!object)
            continue;
        switch (object->GetObjectType())
        {
        case QVKindPoint:
        case QVKindAnnotatedPoint:
        case QVKindPointList:
            // Only the point kinds are put to ShouldCopyObject. The answer is taken once, when the
            // lists are built, not when the object is cloned.
            if (ShouldCopyObject(object))
                m_runObjects[0].push_back(object);
            break;
        case QVKindLine:
        case QVKindCircle:
        case QVKindArc:
        case QVKindBreakline: m_runObjects[1].push_back(object); break;
        case QVKindArea: m_runObjects[2].push_back(object); break;
        case QVKindText: m_runObjects[3].push_back(object); break;
        default: break;
        }
    }
}

// Clones one of the four collected lists, taking the objects that pass both the category's name
// list and the layer codes. Category -1 stands for the texts; names are not tested for it, so
// texts are filtered by layer alone.
std::int32_t QVDataCloner::RunObjectPass(std::int32_t category, const QVFilter& filter)
{
    QVDataset* source = m_runSourceDataset;
    if (!source || !m_runTargetDataset)
        return 3;
    if (!m_runObjectsCollected)
        CollectRunObjects();
    // Category 0 reads list 0, 3 reads list 1, 4 reads list 2, and -1 falls to list 3. These
    // numbers must match the lists CollectRunObjects fills.
    const std::vector<QVDataObject*>& collected =
        m_runObjects[category == 0 ? 0 : category == 3 ? 1 : category == 4 ? 2 : 3];
    ReserveCopies(collected.size());
    // Objects of one layer come in runs: the layer test is remembered for the last layer seen.
    const QVLayer* lastLayer = nullptr;
    // Matches lastLayer being null, so objects without a layer at the head of the list get the
    // right answer. Starting with plain true would let them past a list of codes.
    bool lastAccepted = filter.AcceptsCode(nullptr);
    const bool names = category >= 0 && filter.GetListedNameCount(category) > 0;
    // The copy reads each object, its names and its first code: those of the objects a few steps
    // ahead are loaded early, in three stages (the object, then what it points to, then the code).
    constexpr std::size_t kAhead = 6;
    const std::size_t count = collected.size();
    for (std::size_t k = 0; k < count; ++k)
    {
        QVDataObject* object = collected[k];
        // With kAhead at 6 the stages lie 18, 12 and 6 steps ahead. Object 18 is requested at k =
        // 0, its names and code storage at k = 6, its first code at k = 12, and it is cloned at k
        // = 18. Each stage reads what the one before it requested, so the distances must keep this
        // order.
        if (k + 3 * kAhead < count)
        {
            const char* far = reinterpret_cast<const char*>(collected[k + 3 * kAhead]);
            // Requests one address per 64 bytes over the size of a QVPoint, whatever kind the
            // object is. For a smaller object this runs past its end; a prefetch does not fault on
            // such an address.
            for (std::size_t line = 0; line < sizeof(QVPoint); line += 64)
                __builtin_prefetch(far + line);
        }
        if (k + 2 * kAhead < count)
        {
            const QVDataObject* middle = collected[k + 2 * kAhead];
            PrefetchCopy(middle);
            __builtin_prefetch(middle->GetName().c_str());
            __builtin_prefetch(middle->GetItemName().c_str());
            __builtin_prefetch(middle->GetCodeStorage());
        }
        if (k + kAhead < count)
        {
            // Unlike a prefetch, reading codes[0] is a real load, so the storage pointer is tested
            // for null first.
            if (const QVPointCode* const* codes = collected[k + kAhead]->GetCodeStorage())
                __builtin_prefetch(codes[0]);
        }
        if (names && !filter.AcceptsName(category, object->GetName()))
            continue;
        if (object->GetLayer() != lastLayer)
        {
            lastLayer = object->GetLayer();
            lastAccepted = filter.AcceptsCode(lastLayer);
        }
        if (lastAccepted)
            CloneObject(object, source);
    }
    return 0;
}

// Copies one category, by one of three main routes: shared data go through CopyNamedOrAll, which
// asks the source for each listed name; dataset collections go through CopyCollection, which tests
// each item; objects go to RunObjectPass. In a collection, a listed name that matches nothing is
// passed over and the result is still 0.
std::int32_t QVDataCloner::RunCategory(std::int32_t category, const QVFilter& filter)
{
    QVData* data = m_source;
    QVDataset* ds = m_runSourceDataset;
    const bool datasets = ds && m_runTargetDataset;
    auto named = [&](const zvl::WString& name) { return filter.AcceptsName(category, name); };

    switch (category)
    {
    case 0:
    case 3:
    case 4:
        return RunObjectPass(category, filter);
    case 1:
        if (!datasets)
            return 3;
        CopyCollection([&] { return ds->GetObjectGroupCount(); },
                       [&](int i) { return named(ds->GetObjectGroup(i)->GetName()); },
                       [&](int i) { ds->CloneObjectGroupInto(data, i); });
        return 0;
    case 2:
        CopyNamedOrAll(
            filter, category, [&](const zvl::WString& name) { data->CopyFeatureCode(name); },
            [&] { data->CopyDataDictionary(); });
        return 0;
    case 5:
    case 6:
    case 7:
    case 9: {
        const auto kind = static_cast<std::uint32_t>(PartKindOf(category));
        if (!data->GetAlignmentParts())
            return 0;
        CopyNamedOrAll(
            filter, category, [&](const zvl::WString& name) { data->CopyAlignmentPart(kind, name); },
            [&] {
                for (int i = 0; data->GetAlignmentParts() && i < data->GetAlignmentParts()->GetPartCount(kind); ++i)
                    data->CopyAlignmentPartAt(kind, static_cast<std::uint32_t>(i));
            });
        return 0;
    }
    case 8:
        CopyNamedOrAll(
            filter, category, [&](const zvl::WString& name) { data->CopyXSectionTemplate(name); },
            [&] { data->CopyXSectionTemplates(); });
        return 0;
    case 10:
        if (!datasets)
            return 3;
        CopyCollection([&] { return ds->GetAlignmentCount(); },
                       [&](int i) {
                           // The null test must come first, as the name and the layer are read
                           // from the alignment. Both the second name and the layer have to be
                           // accepted.
                           QVAlignment* alignment = ds->GetAlignment(i);
                           return alignment && named(alignment->GetSecondName()) &&
                                  filter.AcceptsCode(alignment->GetLayer());
                       },
                       [&](int i) { ds->CloneAlignmentInto(data, i); });
        return 0;
    case 11:
        if (!datasets)
            return 3;
        CopyCollection([&] { return ds->GetSurfaceCount(); },
                       [&](int i) {
                           QVSurface* surface = ds->GetSurface(i);
                           return surface && named(surface->GetName()) && filter.AcceptsCode(surface->GetLayer());
                       },
                       [&](int i) { ds->CloneSurfaceInto(data, i); });
        return 0;
    case 13:
        if (!datasets)
            return 3;
        CopyCollection([&] { return ds->GetRoadSurveyListCount(); },
                       [&](int i) {
                           QVRoadSurveyList* list = ds->GetRoadSurveyList(i);
                           return list && named(list->GetName());
                       },
                       [&](int i) { ds->CloneRoadSurveyListInto(data, i); });
        return 0;
    case 14:
        return 0;
    case 15:
        if (!datasets)
            return 3;
        CopyCollection([&] { return ds->GetScanningSessionCount(); },
                       [&](int i) {
                           QVScanningSession* session = ds->GetScanningSession(i);
                           return session && named(session->GetName());
                       },
                       [&](int i) { ds->CloneScanningSessionInto(data, i); });
        return 0;
    case 16:
        // Nothing remains to be copied: NeedsCoordinates lists 16, so Run has already paired the
        // datasets and, where both existed, settled their settings.
        return datasets ? 0 : 3;
    case 17:
        CopyNamedOrAll(
            filter, category, [&](const zvl::WString& name) { data->CopyLayers(name); },
            [&] { data->CopyLayersLibrary(); });
        return 0;
    case 18:
        if (!datasets)
            return 3;
        // Raw data are replaced as a whole: the target's records go even when the source has none,
        // and names and codes are not consulted. Dropping after the loop would lose the fresh
        // copies.
        DropRawData(m_runTargetDataset);
        if (QVRawData* rawData = ds->GetRawData())
            for (int i = 0; i < rawData->GetCount(); ++i)
                CloneObject(rawData->GetRecord(i), ds);
        return 0;
    case 19:
        if (!datasets)
            return 3;
        CopyCollection([&] { return ds->GetStakeReportCount(); },
                       [&](int i) {
                           std::shared_ptr<QVStakeReport> report = ds->GetStakeReport(i);
                           return report && named(report->GetName());
                       },
                       [&](int i) { ds->CloneStakeReportInto(data, i); });
        return 0;
    case 20:
        CopyNamedOrAll(
            filter, category, [&](const zvl::WString& name) { data->CopyStakeReportConfig(name); },
            [&] { data->CopyStakeReportConfigs(); });
        return 0;
    case 21:
        CopyNamedOrAll(
            filter, category, [&](const zvl::WString& name) { data->CopyStationEquationList(name); },
            [&] { data->CopyStationEquations(); });
        return 0;
    case 22:
        if (!datasets)
            return 3;
        CopyCollection([&] { return ds->GetFieldReportCount(); },
                       [&](int i) {
                           QVFieldReport* report = ds->GetFieldReport(i);
                           return report && named(report->GetSecondName());
                       },
                       [&](int i) { ds->CloneFieldReportInto(data, i); });
        return 0;
    case 23:
        CopyNamedOrAll(
            filter, category, [&](const zvl::WString& name) { data->CopyEquipmentGroup(name); },
            [&] {
                for (std::int32_t i = 0; i < data->GetEquipmentGroupCount(); ++i)
                    data->CopyEquipmentGroupAt(static_cast<std::uint64_t>(i));
            });
        return 0;
    case 24:
        if (!datasets)
            return 3;
        CopyCollection([&] { return ds->GetBackgroundImageCount(); },
                       [&](int i) {
                           std::shared_ptr<QVBackgroundImage> image = ds->GetBackgroundImage(static_cast<std::uint64_t>(i));
                           return image && named(image->GetSecondName()) && filter.AcceptsCode(image->GetCode());
                       },
                       [&](int i) { ds->CloneBackgroundImageInto(data, i); });
        return 0;
    case 25:
        // Groups are tested by index, so a name listed twice copies its group once, and several
        // groups of the same name are all copied. Having no dictionary counts as success.
        if (QVDataDictionary* dictionary = data->GetDataDictionary())
        {
            for (int i = 0; i < dictionary->GetGroupCount(); ++i)
            {
                std::shared_ptr<QVQuickCodesGroup> group = dictionary->GetGroup(i);
                if (group && named(group->GetName()))
                    data->CopyDictionaryGroupAt(i);
            }
        }
        return 0;
    case 26:
        if (!datasets)
            return 3;
        CopyCollection([&] { return ds->GetRasterCount(); },
                       [&](int i) {
                           std::shared_ptr<QVPlane> plane = ds->GetRaster(static_cast<std::uint64_t>(i));
                           return plane && named(plane->GetSecondName()) && filter.AcceptsCode(plane->GetLayer());
                       },
                       [&](int i) { ds->CloneRasterInto(data, i); });
        // Rasters and grids share category 26 and so one name list: a listed name selects matching
        // items of both collections.
        CopyCollection([&] { return ds->GetGridCount(); },
                       [&](int i) {
                           std::shared_ptr<QVGrid> grid = ds->GetGrid(static_cast<std::uint64_t>(i));
                           return grid && named(grid->GetSecondName()) && filter.AcceptsCode(grid->GetLayer());
                       },
                       [&](int i) { ds->CloneGridInto(data, i); });
        return 0;
    case 27:
        CopyNamedOrAll(
            filter, category, [&](const zvl::WString& name) { data->CopyBimProject(name); },
            [&] { data->CopyBimProjects(); });
        return 0;
    case 31:
        CopyNamedOrAll(
            filter, category, [&](const zvl::WString& name) { data->CopyPointCloudDictionary(name); },
            [&] { data->CopyPointClouds(); });
        return 0;
    default:
        // Reached by 12, 28 to 30 and 32 to 35 among the categories Run can pass. Selecting one of
        // them ends the run with 2, so higher categories and both extras are not copied.
        return 2;
    }
}

// The full copy for a filter with nothing selected; no names or codes are applied. The contents of
// the dataset go last. Outside a run it works on the current pair of datasets. A missing source or
// target gives 0, not an error.
std::int32_t QVDataCloner::CopyAll()
{
    if (!m_source || !m_target)
        return 0;
    QVData* data = m_source;
    m_target->SetJobSettings(data->GetJobSettings());
    data->CopyDataDictionary();
    data->CopyXSectionTemplates();
    data->CopyLayersLibrary();
    data->CopyAlignmentParts();
    data->CopyStationEquations();
    data->CopyKeyedTexts();
    data->CopyAntennas();
    data->CopyNumberedObjects();
    data->CopyBlockDefinitions();
    data->CopyCustomSymbols();
    data->CopyManagement();
    data->CopyHoles();
    data->CopyEquipmentLists();
    data->CopyStakeReportConfigs();
    data->CopyObservationSessions();
    data->CopySettingsRecord();
    data->CopyBimProjects();
    data->CopyRsmData();
    data->CopyNamedConstants();
    data->CopyPointClouds();
    // The datasets chosen at the start, not the last one a copy recorded.
    QVDataset* source = m_running ? m_runSourceDataset : m_currentSourceDataset;
    QVDataset* target = m_running ? m_runTargetDataset : m_currentTargetDataset;
    if (source && target && source != target)
        target->CopyContents(*source, this);
    return 0;
}

} // namespace zvl::qv
