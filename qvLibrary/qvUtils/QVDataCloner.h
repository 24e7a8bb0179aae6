#pragma once

#include "QVExport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "zvlutils/WString.h"

namespace zvl::qv {

class QVAlignment;
class QVAlignmentPart;
class QVAntenna;
class QVBimAttributeSet;
class QVBimElement;
class QVBimGroup;
class QVBimNode;
class QVBimProject;
class QVBimProjectDictionary;
class QVEquipmentGroup;
class QVManagementAssignment;
class QVManagementGroup;
class QVManagementGroupLink;
class QVManagementItem;
class QVManagementItemLink;
class QVManagementPropertySet;
class QVObsSession;
class QVPointCloud;
class QVPointCloudDictionary;
class QVRawRecord;
class QVTSMeasurement;
class QVRsmData;
struct QVSettingsRecord;
class QVXSectionTemplate;
class QVCalibrationRecord;
class QVEquipment;
class QVHole;
class QVKeyedText;
class QVNamedConstant;
class QVNumberedItem;
class QVStakeReportConfig;
class QVStationEquationList;
class QVAttributeSetList;
class QVBackgroundImage;
class QVBlockDefinition;
class QVDLRecordTable;
class QVFieldReport;
class QVHoleDictionary;
class QVObjectGroup;
class QVOrientationJob;
class QVPairedPointSurface;
class QVPlane;
using QVRaster = QVPlane;
class QVRegion;
class QVRoadSurveyList;
class QVScanningSession;
class QVStakeReport;
class QVSurface;
class QVCustomFillPattern;
class QVCustomLineStyle;
class QVCustomPointSymbol;
class QVCustomSymbolImage;
class QVData;
class QVDataObject;
class QVDataset;
class QVFeatureCode;
class QVLayer;
class QVQuickCodesGroup;
class QVFilter;

// Copies data from one container into another, once per source object, re-linking references.
// Every copy is entered into the identity map before it is filled, so references that lead back to
// an object being copied get that copy and cycles end.
//
// Copies of data objects that no dataset and no block takes (no current target dataset, or a
// dataset that refuses them) stay owned by the cloner until a caller takes one with ReleaseCopy;
// the cloner deletes those it still holds when it is destroyed.
class QV_API QVDataCloner
{
public:
    QVDataCloner(QVData* source, QVData* target);
    virtual ~QVDataCloner();

    QVDataCloner(const QVDataCloner&) = delete;
    QVDataCloner& operator=(const QVDataCloner&) = delete;

    // filtered copy
    // Copies what the filter selects: 0 done, 1 the target dataset cannot take the source dataset's
    // data (or a container is missing), 2 a selected category has no pass, 3 a pass found no dataset
    // or the source no cloner. The datasets chosen at the start are walked throughout.
    std::int32_t Run(const QVFilter& filter);
    // Everything of the source; answers 0.
    std::int32_t CopyAll();
    // Whether the current target dataset can take the current source dataset's data; makes the
    // target's settings fit when it can.
    bool ReconcileDatasets();
    bool IsRunning() const { return m_running; }
    // Destroys the dataset's raw-data list, forgetting the copies it held.
    void DropRawData(QVDataset* targetDataset);

    QVData* GetSourceData() const { return m_source; }
    QVData* GetTargetData() const { return m_target; }

    // data objects
    // The copy of a data object, added to the current target dataset when there is one; null for
    // null and for kinds the factory does not know.
    QVDataObject* CloneObject(QVDataObject* source);
    // The same with the dataset that holds the source: outside a run it selects the target dataset
    // of that dataset's name (found or created).
    QVDataObject* CloneObject(QVDataObject* source, QVDataset* sourceDataset);
    // The copy of an element of a block, appended to the given block and to no dataset; null, and
    // nothing recorded, without a block. A source copied before gives its recorded copy and leaves
    // the block alone.
    QVDataObject* CloneObject(QVDataObject* source, QVBlockDefinition* block);
    // The shared owner of the copy of a source that the entry above appended to a block, while a
    // block still holds that copy; empty for any other source. Keyed by the source, so a copy freed
    // since can never answer for another object that took its address.
    std::shared_ptr<QVDataObject> GetBlockElementOwner(const QVDataObject* source) const;
    // Hands a copy the cloner holds (see above) to the caller; false when the cloner does not hold it.
    bool ReleaseCopy(const QVDataObject* copy);
    // True when the cloner holds that copy.
    bool HoldsCopy(const QVDataObject* copy) const;
    // Makes room for count more recorded copies (a storage hint).
    void ReserveCopies(std::size_t count);
    // A new copy of a data object filled through the cloner (its references mapped), neither
    // recorded nor filed: the caller owns it. Null for null and for kinds the factory does not know.
    QVDataObject* CopyUnrecorded(QVDataObject* source);
    // Later clones of item answer the item itself (a library item both sides share).
    void MapToItself(const void* item) { Record(item, const_cast<void*>(item)); }
    // Copies of data objects go to targetDataset; sourceDataset (may be null) is the dataset whose
    // content is being copied.
    void SetCurrentDatasets(QVDataset* sourceDataset, QVDataset* targetDataset)
    {
        m_currentSourceDataset = sourceDataset;
        m_currentTargetDataset = targetDataset;
    }

    // containers and libraries of the target
    // The target's dataset of the source's name, returned as it is; else a new dataset of that
    // name, added to the target and filled with the source's contents.
    QVDataset* CloneObject(QVDataset* source);
    // The target's block of the source's name; else a copy, added to the target's blocks when the
    // source lists the block there, otherwise held by the cloner. Hands out shared pointers to itself.
    QVBlockDefinition* CloneObject(QVBlockDefinition* source);
    // A copy appended to the target's layers library; it becomes current there when the source is
    // the source library's current layer.
    QVLayer* CloneObject(QVLayer* source);
    // The target dictionary's code of that name, or a copy added there.
    QVFeatureCode* CloneObject(QVFeatureCode* source);
    // A copy appended to the target dictionary's groups.
    QVQuickCodesGroup* CloneObject(QVQuickCodesGroup* source);
    // The target library's item of the source's name (case-sensitive), or a copy added there (held
    // by the cloner when the library refuses it). A fill pattern is built on the cloner's copy of
    // the source's image, so a shared image is copied once.
    std::shared_ptr<QVCustomPointSymbol> CloneObject(QVCustomPointSymbol* source);
    std::shared_ptr<QVCustomLineStyle> CloneObject(QVCustomLineStyle* source);
    std::shared_ptr<QVCustomFillPattern> CloneObject(QVCustomFillPattern* source);
    // A copy added to the target library's images.
    std::shared_ptr<QVCustomSymbolImage> CloneObject(QVCustomSymbolImage* source);

    // dataset content: a copy appended to the matching collection of the current target dataset
    // (chosen by the source dataset as for data objects); null without a current target dataset.
    // The one-argument forms pass the current source dataset.
#define QV_CLONER_DATASET_ITEM(T)                                                                          \
    T* CloneObject(T* source, QVDataset* sourceDataset);                                                   \
    T* CloneObject(T* source) { return CloneObject(source, m_currentSourceDataset); }
    QV_CLONER_DATASET_ITEM(QVAlignment)
    QV_CLONER_DATASET_ITEM(QVBackgroundImage)
    QV_CLONER_DATASET_ITEM(QVDLRecordTable)
    QV_CLONER_DATASET_ITEM(QVFieldReport)
    QV_CLONER_DATASET_ITEM(QVHoleDictionary)
    QV_CLONER_DATASET_ITEM(QVObjectGroup)
    QV_CLONER_DATASET_ITEM(QVOrientationJob)
    QV_CLONER_DATASET_ITEM(QVPairedPointSurface)
    QV_CLONER_DATASET_ITEM(QVRaster)
    QV_CLONER_DATASET_ITEM(QVRegion)
    QV_CLONER_DATASET_ITEM(QVRoadSurveyList)
    QV_CLONER_DATASET_ITEM(QVScanningSession)
    QV_CLONER_DATASET_ITEM(QVStakeReport)
    QV_CLONER_DATASET_ITEM(QVSurface)
    // A new record of the source's class (CreateRawRecord) filled by its CopyFrom with this cloner,
    // appended to the target dataset's raw-data list (created when it has none); null for classes
    // the factory does not make.
    QV_CLONER_DATASET_ITEM(QVRawRecord)
    // Replaces the target dataset's attribute sets with the list's clone.
    QV_CLONER_DATASET_ITEM(QVAttributeSetList)
#undef QV_CLONER_DATASET_ITEM

    // records of the target container: the target's item of the same name (key, number, texts)
    // when there is one, else a copy added there
    // The hole list's; null when it refuses the copy (an unnamed hole).
    QVHole* CloneObject(QVHole* source);
    QVStakeReportConfig* CloneObject(QVStakeReportConfig* source);
    // Null when the station-equation dictionary refuses the copy.
    QVStationEquationList* CloneObject(QVStationEquationList* source);
    QVKeyedText* CloneObject(QVKeyedText* source);
    // By the number under which the source container holds the source; null when it holds none.
    QVNumberedItem* CloneObject(QVNumberedItem* source);
    // By type text and second text.
    QVAntenna* CloneObject(QVAntenna* source);
    // By name and value.
    QVNamedConstant* CloneObject(QVNamedConstant* source);
    // A new measurement filled by its CopyFrom with this cloner, built afresh on every call (the
    // caller owns it); null for null.
    QVTSMeasurement* CloneObject(const QVTSMeasurement* source);
    QVEquipment* CloneObject(QVEquipment* source);
    QVCalibrationRecord* CloneObject(QVCalibrationRecord* source);
    // By second name; the copy holds the cloner's copies of the source's calibration records.
    QVEquipmentGroup* CloneObject(QVEquipmentGroup* source);
    // By kind and name in the target's parts dictionary, which is created when the source has one;
    // null when neither has one.
    QVAlignmentPart* CloneObject(QVAlignmentPart* source);
    // By kind and equipment key; the target gets a session list when it has none (no search then).
    QVObsSession* CloneObject(QVObsSession* source);
    // By key (the source's name) in the target's templates, created with the source's flag.
    QVXSectionTemplate* CloneObject(QVXSectionTemplate* source);
    // Management objects: groups, property sets, items and assignments by identifier (the first
    // of the target store's list, in list order); links are always copied. A copy the store
    // refuses stays with the cloner. After a copied item or item link joins the target store,
    // every item there that another item lists as a child has the last item (in list order) that
    // lists it as parent, as LinkParents leaves them.
    QVManagementGroup* CloneObject(QVManagementGroup* source);
    QVManagementPropertySet* CloneObject(QVManagementPropertySet* source);
    QVManagementItem* CloneObject(QVManagementItem* source);
    QVManagementAssignment* CloneObject(QVManagementAssignment* source);
    QVManagementItemLink* CloneObject(QVManagementItemLink* source);
    QVManagementGroupLink* CloneObject(QVManagementGroupLink* source);

    // Loads ahead what copying an item link reads: the identity-map entries of its items, and with
    // copies also the copies found there. A hint, for loops that copy links in a row.
    void PrefetchItemLink(const QVManagementItemLink* source, bool copies) const;

private:
    class ManagementCopy;

public:
    // While the outermost scope lives, the management entry points share one copy state: maps from
    // identifier to the first object of each list of the target store, built once the walks they
    // replace have cost a few passes over the list, and whether the store's parents are linked.
    // Each outermost entry-point call opens its own scope; the store's CloneAll opens one for the
    // whole store. Nothing but those entry points may change the target store while a scope lives.
    class QV_API ManagementCopyScope
    {
    public:
        explicit ManagementCopyScope(QVDataCloner& cloner);
        ~ManagementCopyScope();
        ManagementCopyScope(const ManagementCopyScope&) = delete;
        ManagementCopyScope& operator=(const ManagementCopyScope&) = delete;

    private:
        QVDataCloner& m_cloner;
        // Null when an outer scope holds the state.
        std::unique_ptr<ManagementCopy> m_state;
    };

    // dictionaries of the target: by second name (found: returned as it is, contents not merged);
    // a new one becomes the current target dictionary of its kind before it is filled.
    QVBimProjectDictionary* CloneObject(QVBimProjectDictionary* source);
    QVPointCloudDictionary* CloneObject(QVPointCloudDictionary* source);
    // Items of the current target BIM dictionary: a copy with a shared owner added to its list of
    // that kind, then filled; null without a current dictionary.
    QVBimAttributeSet* CloneObject(QVBimAttributeSet* source);
    QVBimElement* CloneObject(QVBimElement* source);
    QVBimNode* CloneObject(QVBimNode* source);
    QVBimGroup* CloneObject(QVBimGroup* source);
    QVBimProject* CloneObject(QVBimProject* source);
    // A copy with a shared owner appended to the current target point-cloud dictionary; null
    // without one.
    QVPointCloud* CloneObject(QVPointCloud* source);
    // Gives the target element the current dictionary's project of the source element's project
    // name and the copies of the source's children; each miss is logged (source
    // "qvUtils/QVDataCloner", lines 1210 project, 1220 child) and skipped.
    void RelinkBimElement(const QVBimElement* source, QVBimElement* target);
    // The child nodes of a node copied through the cloner, the whole tree below without recursion.
    void CopyBimNodeChildren(const QVBimNode& source, QVBimNode& target);
    const std::shared_ptr<QVBimProjectDictionary>& GetCurrentBimDictionary() const { return m_currentBim; }
    const std::shared_ptr<QVPointCloudDictionary>& GetCurrentPointCloudDictionary() const { return m_currentPointClouds; }

    // records kept once per container: the target's record is replaced by a copy of the source's
    // and returned.
    QVSettingsRecord* CloneObject(QVSettingsRecord* source);
    // The target's road-survey root when it has one; else the source's clone, given to the target.
    QVRsmData* CloneObject(QVRsmData* source);

    // datasets
    QVDataset* GetCurrentSourceDataset() const { return m_currentSourceDataset; }
    QVDataset* GetCurrentTargetDataset() const { return m_currentTargetDataset; }
    QVBlockDefinition* GetCurrentBlock() const { return m_currentBlock; }
    // The target's first dataset of the source dataset's name; else a new one with the source
    // dataset's settings and a copy of its optional values (empty when the source holds none).
    QVDataset* GetTargetDataset(QVDataset* sourceDataset);
    // False for null; points, annotated points and point lists only when their integer property
    // is not 0; true for every other kind.
    static bool ShouldCopyObject(const QVDataObject* object);
    // The first source dataset holding such an alignment, data object or region; null when none.
    QVDataset* FindSourceDatasetOfAlignment(const zvl::WString& name) const;
    QVDataset* FindSourceDatasetOfObject(const zvl::WString& name, std::uint32_t objectType) const;
    QVDataset* FindSourceDatasetOfRegion(const zvl::WString& name) const;
    // The first target dataset holding a point of that name; null when none.
    QVDataset* FindDatasetWithPoint(const zvl::WString& name, std::uint32_t objectType = 0) const;

private:
    // The recorded copy, or false when the source has none yet.
    bool Lookup(const void* source, void*& copy) const;
    void Record(const void* source, void* copy);
    // The copy slot of a non-null source, inserted holding null when missing; valid until the next
    // insertion.
    void*& RecordSlot(const void* source, bool& inserted);
    void PrefetchCopy(const void* source) const;
    // Forgets every source whose copy is one of these (the copies are about to be destroyed).
    void ForgetCopies(const std::vector<const void*>& copies);
    std::int32_t RunCategory(std::int32_t category, const QVFilter& filter);
    std::int32_t RunObjectPass(std::int32_t category, const QVFilter& filter);
    // Sorts the run's source dataset's main list once into the object passes' lists.
    void CollectRunObjects();
    // Makes the copy current for the dataset-bound entry points.
    void SelectSourceDataset(QVDataset* sourceDataset);
    // Records the copy in the slot when given, else through Record, before filling it.
    QVDataObject* BuildDataObject(QVDataObject* source, void** slot = nullptr);
    template <class T, class Make, class Added>
    T* CloneManagement(T* source, Make make, Added added);
    // An item of the current BIM or point-cloud dictionary: a shared copy added to the dictionary,
    // then filled; null without a dictionary.
    template <class T, class Dictionary, class Add, class Fill>
    T* CloneIntoDictionary(T* source, const std::shared_ptr<Dictionary>& dictionary, Add add, Fill fill);
    // A shared pointer to an item that hands out shared pointers to itself; empty for null.
    template <class T>
    static std::shared_ptr<T> SharedSelf(void* item)
    {
        return item ? static_cast<T*>(item)->weak_from_this().lock() : std::shared_ptr<T>();
    }
    // The common path of the dataset-content entry points: make is called only with a current
    // target dataset; place answers whether the dataset took the copy (else the cloner keeps it).
    template <class T, class Make, class Place>
    T* CloneIntoTargetDataset(T* source, QVDataset* sourceDataset, Make make, Place place);

    QVData* m_source = nullptr;
    QVData* m_target = nullptr;
    QVDataset* m_currentSourceDataset = nullptr;
    QVDataset* m_currentTargetDataset = nullptr;
    QVBlockDefinition* m_currentBlock = nullptr;
    // The datasets a run chose at its start.
    QVDataset* m_runSourceDataset = nullptr;
    QVDataset* m_runTargetDataset = nullptr;
    bool m_running = false;
    // The main-list objects of the run's source dataset per object pass (points, lines, areas,
    // texts), in list order; filled by the first object pass of a run. The source is not changed
    // by a run, so one walk serves every pass.
    std::vector<QVDataObject*> m_runObjects[4];
    bool m_runObjectsCollected = false;
    std::shared_ptr<QVBimProjectDictionary> m_currentBim;
    std::shared_ptr<QVPointCloudDictionary> m_currentPointClouds;
    // Identity map: source address -> copy (a hash table; no operation depends on its order).
    class CopyTable;
    std::unique_ptr<CopyTable> m_copies;
    // Blocks copied without a place in the target.
    std::vector<std::shared_ptr<QVBlockDefinition>> m_blocks;
    // The state of the management copy in progress (owned by its outermost scope), else null.
    ManagementCopy* m_managementCopy = nullptr;
    // Library items that their library refused (kept alive for the references to them).
    std::vector<std::shared_ptr<void>> m_refused;
    // Data-object copies that no container took.
    std::unordered_map<const QVDataObject*, std::unique_ptr<QVDataObject>> m_unowned;
    // Copies made as elements of a block, by source: the block's shared owner of the copy (weak, so
    // a copy every block released since leaves an expired entry).
    std::unordered_map<const QVDataObject*, std::weak_ptr<QVDataObject>> m_blockElements;
};

} // namespace zvl::qv
