#pragma once

#include "QVExport.h"
#include "qvObjects/QVCoordinateSystem.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace zvl::qv {

class PointNumberSequence;
class QVAlignment;
class QVAttributeSetList;
class QVBackgroundImage;
class QVData;
class QVDataCloner;
class QVDataset;
class QVDLRecordTable;
class QVFeatureCode;
class QVFieldReport;
class QVGrid;
class QVHoleDictionary;
class QVLayer;
class QVLocalization;
class QVObjectGroup;
class QVOrientationJob;
class QVPairedPointSurface;
class QVPlane;
using QVRaster = QVPlane;
class QVRawData;
class QVRawRecord;
class QVRegion;
class QVRoadSurveyList;
class QVScanningSession;
class QVStakeReport;
class QVSurface;

// A named list of data objects held by a dataset; it refers to the objects without owning them.
class QV_API QVObjectList
{
public:
    QVObjectList() = default;
    QVObjectList(const QVObjectList&) = default;
    QVObjectList& operator=(const QVObjectList&) = default;
    virtual ~QVObjectList();

    int GetCount() const { return static_cast<int>(m_objects.size()); }
    // Null outside 0..count-1.
    QVDataObject* GetObject(int index) const;
    void AddObject(QVDataObject* object) { m_objects.push_back(object); }

private:
    std::vector<QVDataObject*> m_objects;
};

// A list that a dataset only counts and deletes.
class QV_API QVCountedList
{
public:
    virtual ~QVCountedList() = default;
    virtual int GetCount() const = 0;
};

// The visitor of QVDataset::VisitCoordinates: told the old and the new coordinate system first, then
// handed every coordinate record and triple.
class QV_API QVDatasetCoordVisitor : public QVCoordVisitor
{
public:
    ~QVDatasetCoordVisitor() override = default;
    virtual bool Begin(const DexCoordinateSystem& current, const DexCoordinateSystem& next, bool flag) = 0;
    // True when the visit would change nothing.
    virtual bool IsNothingToDo() = 0;
};

// The area that a dataset's data covers: smallest and largest x, y, z seen.
class QV_API QVDatasetExtent
{
public:
    QVDatasetExtent() : m_minimum(0.0, 0.0, QVCoordTriple().z), m_maximum(0.0, 0.0, QVCoordTriple().z) {}
    QVDatasetExtent(const QVDatasetExtent& other) { Assign(other); }
    QVDatasetExtent& operator=(const QVDatasetExtent& other)
    {
        if (this != &other)
            Assign(other);
        return *this;
    }

    void Extend(const QVCoordRecord& record);
    // 0 the minimum, 1 the maximum; no range check.
    QVCoordTriple* GetCorner(int index);
    bool HasExtent() const { return m_hasHorizontal != 0 || m_hasVertical != 0; }
    bool HasHorizontal() const { return m_hasHorizontal != 0; }
    bool HasVertical() const { return m_hasVertical != 0; }
    void Reset();
    QVDatasetExtent* Clone() const;
    bool Visit(QVCoordVisitor& visitor);
    double GetLargestSpan() const;
    void GetDerivedSizes(double& a, double& b, double& c) const;
    void GetSpanFraction(double& h) const;
    double GetBoundedSize() const;

private:
    void Assign(const QVDatasetExtent& other)
    {
        m_minimum.x = other.m_minimum.x;
        m_minimum.y = other.m_minimum.y;
        m_minimum.z = other.m_minimum.z;
        m_maximum.x = other.m_maximum.x;
        m_maximum.y = other.m_maximum.y;
        m_maximum.z = other.m_maximum.z;
        m_hasHorizontal = other.m_hasHorizontal;
        m_hasVertical = other.m_hasVertical;
        m_value32 = other.m_value32;
        m_value64 = other.m_value64;
    }

    QVCoordTriple m_minimum;
    QVCoordTriple m_maximum;
    std::uint8_t m_hasHorizontal = 0;
    std::uint8_t m_hasVertical = 0;
    std::uint32_t m_value32 = 0;
    std::uint64_t m_value64 = 0;
};

namespace dataset_detail {

// Owning vector of raw pointers: released elements are deleted through their virtual destructors.
template <class T>
struct Owned
{
    using Holder = T*;
    static T* Raw(const Holder& h) { return h; }
    static void Release(Holder& h)
    {
        delete h;
        h = nullptr;
    }
};

// Vector of shared pointers: released elements drop their reference.
template <class T>
struct Shared
{
    using Holder = std::shared_ptr<T>;
    static T* Raw(const Holder& h) { return h.get(); }
    static void Release(Holder& h) { h.reset(); }
};

// One typed collection of a dataset. Members that release elements need the complete element type.
template <class Policy>
class Collection
{
public:
    using Holder = typename Policy::Holder;

    int Count() const { return static_cast<int>(m_items.size()); }
    bool Empty() const { return m_items.empty(); }
    void Add(Holder item) { m_items.push_back(std::move(item)); }
    bool InRange(std::int64_t index) const
    {
        return index >= 0 && static_cast<std::uint64_t>(index) < m_items.size();
    }
    // The element; an empty holder outside 0..count-1.
    Holder Get(std::int64_t index) const { return InRange(index) ? m_items[static_cast<std::size_t>(index)] : Holder(); }
    const std::vector<Holder>& Items() const { return m_items; }

    // The first non-null element for which pred holds; an empty holder when none.
    template <class Pred>
    Holder FindFirst(Pred pred) const
    {
        for (const Holder& item : m_items)
            if (Policy::Raw(item) && pred(*Policy::Raw(item)))
                return item;
        return Holder();
    }
    // Releases the element and erases its slot; false outside 0..count-1.
    bool RemoveAt(std::int64_t index)
    {
        if (!InRange(index))
            return false;
        Holder item = std::move(m_items[static_cast<std::size_t>(index)]);
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        Policy::Release(item);
        return true;
    }
    // Releases every element for which pred holds (null slots stay) in one stable pass.
    template <class Pred>
    void RemoveIf(Pred pred)
    {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_items.size(); ++i)
        {
            auto* raw = Policy::Raw(m_items[i]);
            if (raw && pred(*raw))
                Policy::Release(m_items[i]);
            else
                m_items[kept++] = std::move(m_items[i]);
        }
        m_items.resize(kept);
    }
    // Releases every element and empties the collection.
    void Clear()
    {
        std::vector<Holder> items;
        items.swap(m_items);
        for (Holder& item : items)
            Policy::Release(item);
    }
    // Gives back the storage, then reserves room for that many elements.
    void ShrinkAndReserve(std::size_t reserve)
    {
        std::vector<Holder>().swap(m_items);
        if (reserve)
            m_items.reserve(reserve);
    }

private:
    std::vector<Holder> m_items;
};

// The name index of a dataset: name -> last added point-like object of that name, with its own
// copy of each name (kept in one text buffer, not one allocation per name).
class NameIndex;

} // namespace dataset_detail

// One named body of survey data: the main object list with its name index and object view, and a
// typed collection per kind of further content.
// Log lines (source "qvObjects/QVDataset"): 739 raw record looked up without raw data; 1359, 1394,
// 1407, 1430, 1462, 1505, 1548, 1579 index at or beyond the count of a collection; 1848 block draw
// properties that cannot be copied; 2054 raw record of an unknown family.
class QV_API QVDataset : public QVNamedObject
{
public:
    static constexpr std::uint32_t AnyKind = 0xFFFFFFFFu;

    explicit QVDataset(const zvl::WString& name = zvl::WString(), std::int32_t initialCount = 0,
                       bool useNameIndex = false);
    // Name and extent only; the copy is not modifiable.
    QVDataset(const QVDataset& other);
    // Name and extent only.
    QVDataset& operator=(const QVDataset& other);
    ~QVDataset() override;

    // main list, view and name index
    // False for null, on an unmodifiable dataset, for a breakline that names its surface, and
    // when the list or the name index cannot grow for an object that is not a line, area or
    // breakline (nothing added).
    bool AddObject(QVDataObject* object);
    std::int32_t GetObjectCount() const;
    QVDataObject* GetObject(std::int32_t index) const;
    QVDataObject* FindObject(const zvl::WString& name, std::uint32_t kind = AnyKind) const;
    QVDataObject* FindObjectByName(const zvl::WString& name, std::uint32_t kind = AnyKind) const;
    // Index into the main list.
    bool RemoveObject(std::int32_t index);
    // Without memory for the whole index none is made (look-ups keep walking the view); a later
    // call tries again.
    void BuildNameIndex();
    void SetKeepBlockReferences(bool keep);
    bool IsModifiable() const { return m_modifiable != 0; }
    bool HasCodedObjects() const { return m_hasCodedObjects != 0; }
    bool HasUncodedObjects() const { return m_hasUncodedObjects != 0; }
    bool HasBlockReferences() const;

    // surfaces
    void AddSurface(QVSurface* surface);
    int GetSurfaceCount() const;
    QVSurface* GetSurface(int index) const;
    QVSurface* FindSurface(const zvl::WString& name) const;
    bool RemoveSurface(int index);

    // paired-point surfaces
    void AddPairedSurface(QVPairedPointSurface* surface);
    int GetPairedSurfaceCount() const;
    QVPairedPointSurface* GetPairedSurface(int index) const;
    bool RemovePairedSurface(int index);

    // alignments
    void AddAlignment(QVAlignment* alignment);
    // Value 2: every slot; else the non-null alignments whose integer property equals the value.
    int GetAlignmentCount(std::uint32_t value = 2) const;
    QVAlignment* GetAlignment(int index) const;
    // By the second name.
    QVAlignment* FindAlignment(const zvl::WString& name) const;
    QVAlignment* FindAlignmentByPart(const zvl::WString& name, std::uint32_t partKind) const;
    bool RemoveAlignment(int index);
    bool RemoveAlignment(QVAlignment* alignment);

    // raw data
    // Takes ownership and frees the list it replaces; giving the held list again changes nothing.
    void SetRawData(QVRawData* rawData);
    QVRawData* GetRawData() const { return m_rawData; }
    QVRawRecord* FindRawRecord(const zvl::WString& name) const;

    // object groups (unique names)
    // Takes the group unless it is null or a group of its name is held (the caller keeps it then).
    void AddObjectGroup(QVObjectGroup* group);
    int GetObjectGroupCount() const;
    QVObjectGroup* GetObjectGroup(int index) const;
    QVObjectGroup* FindObjectGroup(const zvl::WString& name, int* index = nullptr) const;
    bool RemoveObjectGroup(int index);

    // road-survey lists
    void AddRoadSurveyList(QVRoadSurveyList* list);
    int GetRoadSurveyListCount() const;
    QVRoadSurveyList* GetRoadSurveyList(int index) const;

    // levelling tables
    void AddDLRecordTable(QVDLRecordTable* table);
    int GetDLRecordTableCount() const;
    QVDLRecordTable* GetDLRecordTable(int index) const;

    // object lists by name
    // Takes ownership; the list held under that name is freed unless it is the same one.
    void AddObjectList(const zvl::WString& name, QVObjectList* list);
    int GetObjectListCount() const { return static_cast<int>(m_objectLists.size()); }
    QVObjectList* FindObjectList(const zvl::WString& name) const;

    // scanning sessions
    void AddScanningSession(QVScanningSession* session);
    int GetScanningSessionCount() const;
    QVScanningSession* GetScanningSession(int index) const;

    // auxiliary list
    // Takes ownership and frees the list it replaces unless it is the same one.
    void SetAuxiliaryList(QVCountedList* list);
    QVCountedList* GetAuxiliaryList() const { return m_auxiliaryList; }

    // orientation jobs
    void AddOrientationJob(QVOrientationJob* job);
    int GetOrientationJobCount() const;
    QVOrientationJob* GetOrientationJob(int index) const;

    // stake reports
    void AddStakeReport(const std::shared_ptr<QVStakeReport>& report);
    int GetStakeReportCount() const;
    std::shared_ptr<QVStakeReport> GetStakeReport(int index) const;

    // field reports
    void AddFieldReport(QVFieldReport* report);
    int GetFieldReportCount() const;
    QVFieldReport* GetFieldReport(int index) const;

    // regions
    void AddRegion(QVRegion* region);
    int GetRegionCount() const;
    QVRegion* GetRegion(int index) const;
    QVRegion* FindRegion(const zvl::WString& name) const;

    // shared items (stored and counted only)
    void AddSharedItem(const std::shared_ptr<QVInterface>& item);
    int GetSharedItemCount() const;
    std::shared_ptr<QVInterface> GetSharedItem(int index) const;

    // background images
    // False for an empty pointer and for an image whose validity test fails.
    bool AddBackgroundImage(const std::shared_ptr<QVBackgroundImage>& image);
    // Wraps the image in a new shared pointer first, also when it is then refused.
    bool AddBackgroundImage(QVBackgroundImage* image);
    int GetBackgroundImageCount() const;
    std::shared_ptr<QVBackgroundImage> GetBackgroundImage(std::uint64_t index) const;

    // hole dictionaries
    bool AddHoleDictionary(const std::shared_ptr<QVHoleDictionary>& dictionary);
    int GetHoleDictionaryCount() const;
    std::shared_ptr<QVHoleDictionary> GetHoleDictionary(std::uint64_t index) const;

    // rasters
    bool AddRaster(const std::shared_ptr<QVRaster>& raster);
    bool AddRaster(QVRaster* raster);
    int GetRasterCount() const;
    std::shared_ptr<QVRaster> GetRaster(std::uint64_t index) const;
    std::shared_ptr<QVRaster> FindRaster(const zvl::WString& name) const;

    // grids
    bool AddGrid(const std::shared_ptr<QVGrid>& grid);
    bool AddGrid(QVGrid* grid);
    int GetGridCount() const;
    std::shared_ptr<QVGrid> GetGrid(std::uint64_t index) const;
    std::shared_ptr<QVGrid> FindGrid(const zvl::WString& name) const;

    // attribute sets
    // Takes ownership and frees the list it replaces; giving the held list again changes nothing.
    void SetAttributeSets(QVAttributeSetList* sets);
    QVAttributeSetList* GetAttributeSets() const { return m_attributeSets; }

    // coordinate system and localization
    const DexCoordinateSystem& GetCoordinateSystem() const { return m_coordinateSystem; }
    DexCoordinateSystem& GetCoordinateSystem() { return m_coordinateSystem; }
    void SetCoordinateSystem(const DexCoordinateSystem& definition);
    std::shared_ptr<QVLocalization> GetLocalization() const;
    // An empty pointer changes nothing.
    void SetLocalization(const std::shared_ptr<QVLocalization>& localization);
    void CopyCodesToLocalizationPoint(const zvl::WString& name, const QVPointCodeList* codes);
    void SetLocalizationValues(std::int32_t first, std::int32_t second);

    // counting
    std::uint32_t CountObjects(const std::set<std::uint32_t>& kinds, const std::set<std::uint32_t>& values) const;
    // Kind -1: any kind; value 2: any value.
    std::uint32_t CountObjects(std::int32_t kind, std::int32_t value) const;
    std::uint32_t CountLineObjects(std::int32_t value) const;
    std::uint32_t CountPointObjects(std::int32_t value) const;
    std::uint32_t CountLayerEntities(const QVLayer* layer, std::uint32_t kind, bool closedOnly) const;
    std::uint32_t CountLayerSegments(const QVLayer* layer, std::uint32_t& arcCount, std::uint32_t kind,
                                     bool closedOnly) const;
    std::uint32_t CountLayerArcs(const QVLayer* layer, std::uint32_t& count) const;
    bool IsEmpty() const;

    // clearing and tidying
    void Clear();
    void Reset();
    void RemoveDegenerateContent();
    void RemoveEmptyTexts();

    // copying
    // Settings, then (with a cloner) every object of the view and every collection through the
    // cloner. Points, annotated points and point lists whose integer property is 0 are skipped,
    // so the copy can hold fewer objects than its source.
    void CopyContents(const QVDataset& source, QVDataCloner* cloner);
    void CopySettings(const QVDataset& source, QVDataCloner* cloner);
    // A new dataset with this name, coordinate system and extent, no content. The caller owns it.
    QVDataset* Clone() const;
    bool CloneObjectInto(QVData* target, int index);
    bool CloneObjectByNameInto(QVData* target, const zvl::WString& name, std::uint32_t kind = AnyKind);
    bool CloneSurfaceInto(QVData* target, int index);
    bool ClonePairedSurfaceInto(QVData* target, int index);
    bool CloneAlignmentInto(QVData* target, int index);
    bool CloneAlignmentByNameInto(QVData* target, const zvl::WString& name);
    bool CloneObjectGroupInto(QVData* target, int index);
    bool CloneObjectGroupByNameInto(QVData* target, const zvl::WString& name);
    bool CloneRoadSurveyListInto(QVData* target, int index);
    bool CloneDLRecordTableInto(QVData* target, int index);
    bool CloneScanningSessionInto(QVData* target, int index);
    bool CloneOrientationJobInto(QVData* target, int index);
    bool CloneStakeReportInto(QVData* target, int index);
    bool CloneFieldReportInto(QVData* target, int index);
    bool CloneRegionInto(QVData* target, int index);
    bool CloneBackgroundImageInto(QVData* target, int index);
    bool CloneHoleDictionaryInto(QVData* target, int index);
    bool CloneRasterInto(QVData* target, int index);
    bool CloneGridInto(QVData* target, int index);
    bool CloneRawDataInto(QVData* target);
    bool CloneRawRecordInto(QVData* target, std::uint32_t request, const zvl::WString& name);
    bool CloneAttributeSetsInto(QVData* target);
    void CopyObjectsWithCode(QVDataset& target, const zvl::WString& codeName) const;
    bool HasObjectWithCode(const QVFeatureCode* code) const;

    // coordinates, names and observations
    bool VisitCoordinates(QVDatasetCoordVisitor& visitor, const DexCoordinateSystem& newDefinition,
                          bool continueOnFailure);
    void RegisterUsedPointNames(std::uint64_t kindMask, PointNumberSequence& sequence) const;
    bool FindNextObservationName(const zvl::WString& name, std::int32_t start, zvl::WString& next) const;
    void CollectPointsBetweenObservations(const zvl::WString& startName, std::uint32_t start,
                                          std::vector<QVDataObject*>& points) const;
    // Every alignment of length 0 with an active horizontal part takes that part's length.
    void SyncAlignmentStations();

    // conversions and extent
    void SplitPolylinesAtGaps();
    void ExplodePointLists();
    void BuildExpandedList();
    std::uint64_t ExpandBlockReference(QVBlockReference* reference);
    void ApplyBlockDrawProperties(QVDataObject* object, const QVBlockReference* reference);
    void DeleteGeneratedObjects();
    QVDatasetExtent* GetExtent();
    // Takes ownership; the held extent is freed unless it is the same one.
    void SetExtent(QVDatasetExtent* extent);
    void ExtendExtent(const QVCoordRecord& record);
    void ComputeExtent(QVDatasetExtent& extent) const;

private:
    using ObjectVector = std::vector<QVDataObject*>;

    void InitEmpty();
    const ObjectVector& View() const { return *m_view; }
    // Erases the index entry of the name when it points at the object.
    void UnindexObject(const QVDataObject* object);
    // Removes every object of the main list for which pred holds, in one stable pass, with the
    // index and expanded-list upkeep of RemoveObject.
    template <class Pred>
    void RemoveObjectsIf(Pred pred);
    // The active cloner of the container; null when there is none.
    static QVDataCloner* ClonerOf(QVData* target);
    // Block expansion with the blocks being expanded on the way down (a block met again is skipped).
    std::uint64_t ExpandBlockReference(QVBlockReference* reference, std::vector<const QVBlockDefinition*>& active);

    DexCoordinateSystem m_coordinateSystem;
    QVDatasetExtent* m_extent = nullptr;
    ObjectVector m_objects;
    ObjectVector m_expandedObjects;
    ObjectVector* m_view = nullptr;
    dataset_detail::Collection<dataset_detail::Owned<QVSurface>> m_surfaces;
    dataset_detail::Collection<dataset_detail::Owned<QVPairedPointSurface>> m_pairedSurfaces;
    dataset_detail::Collection<dataset_detail::Owned<QVAlignment>> m_alignments;
    QVRawData* m_rawData = nullptr;
    dataset_detail::Collection<dataset_detail::Owned<QVObjectGroup>> m_objectGroups;
    dataset_detail::Collection<dataset_detail::Owned<QVRoadSurveyList>> m_roadSurveyLists;
    dataset_detail::Collection<dataset_detail::Owned<QVDLRecordTable>> m_levellingTables;
    std::map<zvl::WString, QVObjectList*> m_objectLists;
    dataset_detail::Collection<dataset_detail::Owned<QVScanningSession>> m_scanningSessions;
    QVCountedList* m_auxiliaryList = nullptr;
    dataset_detail::Collection<dataset_detail::Owned<QVOrientationJob>> m_orientationJobs;
    dataset_detail::Collection<dataset_detail::Shared<QVStakeReport>> m_stakeReports;
    dataset_detail::Collection<dataset_detail::Owned<QVFieldReport>> m_fieldReports;
    dataset_detail::Collection<dataset_detail::Owned<QVRegion>> m_regions;
    dataset_detail::Collection<dataset_detail::Shared<QVInterface>> m_sharedItems;
    dataset_detail::Collection<dataset_detail::Shared<QVBackgroundImage>> m_backgroundImages;
    dataset_detail::Collection<dataset_detail::Shared<QVHoleDictionary>> m_holeDictionaries;
    dataset_detail::Collection<dataset_detail::Shared<QVRaster>> m_rasters;
    dataset_detail::Collection<dataset_detail::Shared<QVGrid>> m_grids;
    dataset_detail::NameIndex* m_nameIndex = nullptr;
    std::uint8_t m_hasCodedObjects = 0;
    std::uint8_t m_hasUncodedObjects = 0;
    std::uint8_t m_modifiable = 1;
    QVAttributeSetList* m_attributeSets = nullptr;
};

template <class Pred>
void QVDataset::RemoveObjectsIf(Pred pred)
{
    std::vector<QVDataObject*> removed;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_objects.size(); ++i)
    {
        QVDataObject* object = m_objects[i];
        if (object && pred(*object))
            removed.push_back(object);
        else
            m_objects[kept++] = object;
    }
    if (removed.empty())
        return;
    m_objects.resize(kept);
    if (!m_expandedObjects.empty())
    {
        std::set<const QVDataObject*> gone(removed.begin(), removed.end());
        std::size_t keptExpanded = 0;
        for (QVDataObject* object : m_expandedObjects)
            if (!gone.count(object))
                m_expandedObjects[keptExpanded++] = object;
        m_expandedObjects.resize(keptExpanded);
    }
    for (QVDataObject* object : removed)
    {
        UnindexObject(object);
        delete object;
    }
}

} // namespace zvl::qv
