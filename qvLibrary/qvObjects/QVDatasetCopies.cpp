// Dataset copies through the cloner.

#include "qvObjects/QVDataset.h"

#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVAttributeSets.h"
#include "qvObjects/QVBackgroundImage.h"
#include "qvObjects/QVBlocks.h"
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVDLReports.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVFieldReports.h"
#include "qvObjects/QVHoleDictionary.h"
#include "qvObjects/QVLocalization.h"
#include "qvObjects/QVOrientationJob.h"
#include "qvObjects/QVPairedPointSurface.h"
#include "qvObjects/QVRaster.h"
#include "qvObjects/QVRegion.h"
#include "qvObjects/QVRoadSurveyList.h"
#include "qvObjects/QVScanningSession.h"
#include "qvObjects/QVStakeoutReports.h"
#include "qvObjects/QVSurface.h"
#include "qvObjects/QVTSRawData.h"
#include "qvUtils/QVDataCloner.h"
#include "qvUtils/QVUtils.h"
#include "zvlutils/Log.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <utility>

namespace zvl::qv {

namespace {

// The cloner of a container.
QVDataCloner* ActiveCloner(QVData* data)
{
    // A null container gives a null cloner, so callers need just one test.
    return data ? data->GetCloner() : nullptr;
}

// The two overloads let CloneThrough() accept lists of raw pointers and lists of shared pointers
// alike. Neither one transfers ownership.
template <class T>
T* RawOf(T* item)
{
    return item;
}

template <class T>
T* RawOf(const std::shared_ptr<T>& item)
{
    return item.get();
}

// Hands one element to the cloner's dataset-bound copy with its source dataset.
template <class T>
bool CloneThrough(QVDataCloner* cloner, const T& element, QVDataset* sourceDataset)
{
    // The true returned below means that the element was handed over; the outcome of the call
    // itself is not examined. The cloner must not be null, which the callers check first.
    cloner->CloneObject(RawOf(element), sourceDataset);
    return true;
}

// Goes through a collection in its own order and skips empty entries.
template <class C>
void CloneEach(QVDataCloner* cloner, const C& collection, QVDataset* sourceDataset)
{
    for (const auto& item : collection.Items())
        if (item)
            CloneThrough(cloner, item, sourceDataset);
}

// The raw-data list has no search for its last record yet: no record is found.
QVRawRecord* FindLastRecordOf(QVRawData&, std::uint32_t, const zvl::WString&)
{
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// copying

void QVDataset::CopySettings(const QVDataset& source, QVDataCloner* cloner)
{
    SetName(source.GetName());
    // The pointer comparison covers copying a dataset onto itself: deleting m_extent first would
    // destroy the very object about to be copied. The new extent is a separate object, so both
    // datasets can delete their own.
    if (source.m_extent && source.m_extent != m_extent)
    {
        delete m_extent;
        m_extent = new QVDatasetExtent(*source.m_extent);
    }
    if (&source != this)
        m_coordinateSystem.CopyFrom(source.m_coordinateSystem, cloner);
}

void QVDataset::CopyContents(const QVDataset& source, QVDataCloner* cloner)
{
    // Without this test, copying onto itself would add to the lists being read.
    if (&source == this)
        return;
    CopySettings(source, cloner);
    // Without a cloner only the name, the extent and the coordinate system are taken over. The
    // three flags below and all contents stay as they were.
    if (!cloner)
        return;
    m_hasCodedObjects = source.m_hasCodedObjects;
    m_hasUncodedObjects = source.m_hasUncodedObjects;
    m_modifiable = source.m_modifiable;

    // The cloner takes a non-const source dataset; this method itself changes nothing in it.
    auto* sourceDataset = const_cast<QVDataset*>(&source);
    cloner->ReserveCopies(source.View().size());
    for (QVDataObject* object : source.View())
    {
        if (!object)
            continue;
        const std::uint32_t kind = object->GetObjectType();
        // The zero test applies to the three point kinds only. A line or an area is copied
        // whatever its GetInt() returns.
        if ((kind == QVKindPoint || kind == QVKindAnnotatedPoint || kind == QVKindPointList) && object->GetInt() == 0)
            continue;
        cloner->CloneObject(object, sourceDataset);
    }

    // The remaining collections follow once all the objects of the main view have been handed
    // over.
    CloneEach(cloner, source.m_surfaces, sourceDataset);
    CloneEach(cloner, source.m_pairedSurfaces, sourceDataset);
    CloneEach(cloner, source.m_alignments, sourceDataset);
    // Runs before the raw records are handed over, and also when the source has no raw data at
    // all.
    cloner->DropRawData(this);
    if (source.m_rawData)
        for (int i = 0; i < source.m_rawData->GetCount(); ++i)
            if (QVRawRecord* record = source.m_rawData->GetRecord(i))
                CloneThrough(cloner, record, sourceDataset);
    CloneEach(cloner, source.m_objectGroups, sourceDataset);
    CloneEach(cloner, source.m_roadSurveyLists, sourceDataset);
    CloneEach(cloner, source.m_levellingTables, sourceDataset);
    CloneEach(cloner, source.m_scanningSessions, sourceDataset);
    CloneEach(cloner, source.m_orientationJobs, sourceDataset);
    CloneEach(cloner, source.m_stakeReports, sourceDataset);
    CloneEach(cloner, source.m_fieldReports, sourceDataset);
    CloneEach(cloner, source.m_regions, sourceDataset);
    CloneEach(cloner, source.m_backgroundImages, sourceDataset);
    CloneEach(cloner, source.m_holeDictionaries, sourceDataset);
    CloneEach(cloner, source.m_rasters, sourceDataset);
    CloneEach(cloner, source.m_grids, sourceDataset);
    if (source.m_attributeSets)
        CloneThrough(cloner, source.m_attributeSets, sourceDataset);
}

// Passes no cloner, so the result has the name, extent and coordinate system of this dataset but
// none of its objects. Use CopyContents() with a cloner for those. The caller owns the copy.
QVDataset* QVDataset::Clone() const
{
    auto* copy = new QVDataset(GetName(), 0, false);
    copy->CopyContents(*this, nullptr);
    return copy;
}

// Handed to CloneInto() as a plain function pointer, so it has to remain a static member.
QVDataCloner* QVDataset::ClonerOf(QVData* target)
{
    return ActiveCloner(target);
}

namespace {

template <class Holder>
bool CloneInto(QVData* target, const Holder& element, QVDataset* sourceDataset,
               QVDataCloner* (*clonerOf)(QVData*))
{
    // The element has already been looked up by the caller at this point. The emptiness test works
    // for raw and for shared pointers, so every single-element method below shares this one check.
    QVDataCloner* cloner = clonerOf(target);
    if (!cloner || !element)
        return false;
    return CloneThrough(cloner, element, sourceDataset);
}

} // namespace

// Like the other single-element methods below, returns false when the target is null, has no
// cloner, or the lookup finds nothing. This dataset goes along as the source dataset, and the
// element stays in it.
bool QVDataset::CloneObjectInto(QVData* target, int index)
{
    return CloneInto(target, GetObject(index), this, &ClonerOf);
}

// The kind is part of the search, so the name alone does not decide which object is copied.
bool QVDataset::CloneObjectByNameInto(QVData* target, const zvl::WString& name, std::uint32_t kind)
{
    return CloneInto(target, FindObject(name, kind), this, &ClonerOf);
}

bool QVDataset::CloneSurfaceInto(QVData* target, int index)
{
    return CloneInto(target, m_surfaces.Get(index), this, &ClonerOf);
}

bool QVDataset::ClonePairedSurfaceInto(QVData* target, int index)
{
    return CloneInto(target, m_pairedSurfaces.Get(index), this, &ClonerOf);
}

bool QVDataset::CloneAlignmentInto(QVData* target, int index)
{
    return CloneInto(target, m_alignments.Get(index), this, &ClonerOf);
}

// Differs from CloneAlignmentInto() only in how the alignment is found.
bool QVDataset::CloneAlignmentByNameInto(QVData* target, const zvl::WString& name)
{
    return CloneInto(target, FindAlignment(name), this, &ClonerOf);
}

bool QVDataset::CloneObjectGroupInto(QVData* target, int index)
{
    return CloneInto(target, m_objectGroups.Get(index), this, &ClonerOf);
}

bool QVDataset::CloneObjectGroupByNameInto(QVData* target, const zvl::WString& name)
{
    return CloneInto(target, FindObjectGroup(name), this, &ClonerOf);
}

bool QVDataset::CloneRoadSurveyListInto(QVData* target, int index)
{
    return CloneInto(target, m_roadSurveyLists.Get(index), this, &ClonerOf);
}

// The index counts within m_levellingTables.
bool QVDataset::CloneDLRecordTableInto(QVData* target, int index)
{
    return CloneInto(target, m_levellingTables.Get(index), this, &ClonerOf);
}

bool QVDataset::CloneScanningSessionInto(QVData* target, int index)
{
    return CloneInto(target, m_scanningSessions.Get(index), this, &ClonerOf);
}

bool QVDataset::CloneOrientationJobInto(QVData* target, int index)
{
    return CloneInto(target, m_orientationJobs.Get(index), this, &ClonerOf);
}

bool QVDataset::CloneStakeReportInto(QVData* target, int index)
{
    return CloneInto(target, m_stakeReports.Get(index), this, &ClonerOf);
}

bool QVDataset::CloneFieldReportInto(QVData* target, int index)
{
    return CloneInto(target, m_fieldReports.Get(index), this, &ClonerOf);
}

bool QVDataset::CloneRegionInto(QVData* target, int index)
{
    return CloneInto(target, m_regions.Get(index), this, &ClonerOf);
}

bool QVDataset::CloneBackgroundImageInto(QVData* target, int index)
{
    return CloneInto(target, m_backgroundImages.Get(index), this, &ClonerOf);
}

bool QVDataset::CloneHoleDictionaryInto(QVData* target, int index)
{
    return CloneInto(target, m_holeDictionaries.Get(index), this, &ClonerOf);
}

bool QVDataset::CloneRasterInto(QVData* target, int index)
{
    return CloneInto(target, m_rasters.Get(index), this, &ClonerOf);
}

bool QVDataset::CloneGridInto(QVData* target, int index)
{
    return CloneInto(target, m_grids.Get(index), this, &ClonerOf);
}

// Hands over the raw records one by one. The result is true even for an empty list; false means no
// cloner or no raw data. Unlike CopyContents(), it does not call DropRawData() first, so it adds
// to what the target holds.
bool QVDataset::CloneRawDataInto(QVData* target)
{
    QVDataCloner* cloner = ClonerOf(target);
    if (!cloner || !m_rawData)
        return false;
    for (int i = 0; i < m_rawData->GetCount(); ++i)
        if (QVRawRecord* record = m_rawData->GetRecord(i))
            CloneThrough(cloner, record, this);
    return true;
}

bool QVDataset::CloneRawRecordInto(QVData* target, std::uint32_t request, const zvl::WString& name)
{
    QVDataCloner* cloner = ClonerOf(target);
    if (!cloner || !m_rawData)
        return false;
    QVRawRecord* record = FindLastRecordOf(*m_rawData, request, name);
    if (!record)
        return false;
    return CloneThrough(cloner, record, this);
}

// There is a single holder of attribute sets per dataset, so no index is needed.
bool QVDataset::CloneAttributeSetsInto(QVData* target)
{
    return CloneInto(target, m_attributeSets, this, &ClonerOf);
}

// Walks m_objects and not View(), so it works on the main list itself. The copies are made by
// Clone() and need no cloner.
void QVDataset::CopyObjectsWithCode(QVDataset& target, const zvl::WString& codeName) const
{
    for (const QVDataObject* object : m_objects)
    {
        if (!object)
            continue;
        const QVPointCode* found = object->FindCode(codeName, false);
        if (!found)
            continue;
        // The whole object is cloned with all its codes; the list is then cut down to the one that
        // was asked for.
        QVDataObject* copy = object->Clone();
        if (!copy)
            continue;
        // The found code belongs to the source object, so the copy needs one of its own. The
        // assignment brings over the rest of its content after the constructor has set the
        // definition.
        auto* code = new QVPointCode(found->GetDefinition());
        *code = *found;
        // Clearing has to come before AddCode(), or the new code would be removed with the others.
        copy->QVPointCodeList::Clear();
        copy->AddCode(code);
        // An object the target refuses still belongs to this method and must be deleted here.
        if (!target.AddObject(copy))
            delete copy;
    }
}

// Compares by name, so a different QVFeatureCode with the same name matches too. Null gives false.
bool QVDataset::HasObjectWithCode(const QVFeatureCode* code) const
{
    if (!code)
        return false;
    // Searches the current view and stops at the first match.
    for (const QVDataObject* object : View())
        if (object && object->FindCode(code->GetName(), false))
            return true;
    return false;
}


} // namespace zvl::qv
