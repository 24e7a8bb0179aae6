// The root container's copy steps through its cloner.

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

namespace zvl::qv {

// cloner and copy steps

void QVData::AttachCloner(QVData* destination)
{
    // The old cloner is deleted only after the new one stands in m_cloner. If building the new one
    // throws, m_cloner still points at the old, living cloner. With no earlier cloner, previous is
    // null and the delete does nothing.
    QVDataCloner* previous = m_cloner;
    m_cloner = new QVDataCloner(this, destination);
    delete previous;
}

// The returned pointer is a loan: the container still owns the cloner, and the next AttachCloner
// or SplitDatasetsByCode deletes it, so callers must neither delete it nor keep it past such a
// call. The copy steps below take no destination of their own. They work through the cloner
// attached here, so the target has to outlive their use, and each of them returns false while
// m_cloner is null.
QVDataCloner* QVData::CreateCloner(QVData* target)
{
    AttachCloner(target);
    return m_cloner;
}

// Returns 1 for a null target or for this container itself, before any cloner is touched;
// otherwise the result is whatever Run gives. A cloner attached earlier is replaced, and the new
// one stays attached after Run, so single copy steps called later still go to this target.
std::int32_t QVData::CopyTo(QVData* target, const QVFilter& filter)
{
    // Into itself the copies would grow the counts being walked.
    if (!target || target == this)
        return 1;
    return CreateCloner(target)->Run(filter);
}

// The by-name and by-index steps share this shape: look the object up in this container, hand it
// to the cloner, return true. True therefore means that the object was found and handed over; what
// CloneObject itself returns is not looked at.
bool QVData::CopyBlockDefinition(const zvl::WString& name)
{
    if (!m_cloner)
        return false;
    // The shared pointer is held in a local because CloneObject gets only the raw pointer; the
    // local keeps the block alive until the call is over.
    std::shared_ptr<QVBlockDefinition> block = m_blockDefinitions->FindBlock(name, false);
    if (!block)
        return false;
    m_cloner->CloneObject(block.get());
    return true;
}

bool QVData::CopyBlockDefinitionAt(std::uint64_t index)
{
    // The range is tested on the full 64-bit value, before the cast to int below. With 3 blocks,
    // indexes 0 to 2 pass. An index of 4294967296 is refused here, whereas cast first it would
    // typically become 0 and select the first block.
    if (!m_cloner || index >= static_cast<std::uint64_t>(m_blockDefinitions->GetCount()))
        return false;
    std::shared_ptr<QVBlockDefinition> block = m_blockDefinitions->GetAt(static_cast<int>(index));
    if (!block)
        return false;
    m_cloner->CloneObject(block.get());
    return true;
}

// An empty collection still gives true, since false here means only that no cloner is attached.
// m_blockDefinitions is used without a null test, as are m_holes, m_bimProjects, m_pointClouds,
// m_customSymbols, m_management and m_stakeReportConfigs: these must exist whenever a copy step
// runs.
bool QVData::CopyBlockDefinitions()
{
    if (!m_cloner)
        return false;
    m_blockDefinitions->CopyAll(m_cloner);
    return true;
}

bool QVData::CopyHoles()
{
    if (!m_cloner)
        return false;
    m_holes->CloneAll(m_cloner);
    return true;
}

// The dictionary is optional, and a missing one gives false just as a missing cloner does, so a
// caller can't tell the two apart from the result. Nothing is created on the source side, unlike
// in SplitDatasetByCode, which asks for the dictionary through GetOrCreateDataDictionary. The
// layers library, station equations, alignment parts, observation sessions and cross-section
// templates are treated as optional in the same way.
bool QVData::CopyDataDictionary()
{
    if (!m_cloner || !m_dataDictionary)
        return false;
    m_dataDictionary->CopyAllInto(m_cloner);
    return true;
}

bool QVData::CopyLayersLibrary()
{
    if (!m_cloner || !m_layersLibrary)
        return false;
    m_layersLibrary->CloneAll(m_cloner);
    return true;
}

bool QVData::CopyStationEquations()
{
    if (!m_cloner || !m_stationEquations)
        return false;
    m_stationEquations->CloneAll(m_cloner);
    return true;
}

bool QVData::CopyAlignmentParts()
{
    if (!m_cloner || !m_alignmentParts)
        return false;
    m_alignmentParts->CloneAllParts(m_cloner);
    return true;
}

bool QVData::CopyBimProjects()
{
    if (!m_cloner)
        return false;
    m_bimProjects->CopyAll(m_cloner);
    return true;
}

bool QVData::CopyPointClouds()
{
    if (!m_cloner)
        return false;
    m_pointClouds->CopyAll(m_cloner);
    return true;
}

bool QVData::CopyFeatureCode(const zvl::WString& name)
{
    if (!m_cloner || !m_dataDictionary)
        return false;
    QVFeatureCode* code = m_dataDictionary->FindFeatureCode(name);
    if (!code)
        return false;
    m_cloner->CloneObject(code);
    return true;
}

// The index goes to GetGroup as it is, negative values included; a null group coming back is what
// turns into false.
bool QVData::CopyDictionaryGroupAt(std::int32_t index)
{
    if (!m_cloner || !m_dataDictionary)
        return false;
    std::shared_ptr<QVQuickCodesGroup> group = m_dataDictionary->GetGroup(index);
    if (!group)
        return false;
    m_cloner->CloneObject(group.get());
    return true;
}

bool QVData::CopyDataset(const zvl::WString& name)
{
    if (!m_cloner)
        return false;
    QVDataset* dataset = FindDataset(name);
    if (!dataset)
        return false;
    m_cloner->CloneObject(dataset);
    return true;
}

// One name can select several layers, so this walks a search instead of doing a single lookup. If
// two layers match, both are cloned and the result is true; if none match, the result is false,
// the same as with no library or no cloner.
bool QVData::CopyLayers(const zvl::WString& name)
{
    if (!m_cloner || !m_layersLibrary)
        return false;
    QVLayerSearch search(m_layersLibrary, name, true);
    bool matched = false;
    while (QVLayer* layer = search.Next())
    {
        // Set for each layer found, before cloning, so the result reports a match and not the
        // outcome of CloneObject.
        matched = true;
        m_cloner->CloneObject(layer);
    }
    return matched;
}

bool QVData::CopyObservationSessions()
{
    if (!m_cloner || !m_observationSessions)
        return false;
    m_observationSessions->CloneAllSessions(m_cloner);
    return true;
}

bool QVData::CopyXSectionTemplates()
{
    if (!m_cloner || !m_crossSectionTemplates)
        return false;
    m_crossSectionTemplates->Clone(m_cloner);
    return true;
}

// Having no record counts as success here: with a cloner attached and m_rsmData null, nothing is
// copied and the result is true. CopySettingsRecord answers the same situation with false, so the
// two results can't be read alike.
bool QVData::CopyRsmData()
{
    if (!m_cloner)
        return false;
    if (!m_rsmData)
        return true;
    // The copy goes to the destination; one that already holds its own keeps it.
    m_cloner->CloneObject(m_rsmData);
    return true;
}

bool QVData::CopySettingsRecord()
{
    if (!m_cloner || !m_settingsRecord)
        return false;
    m_cloner->CloneObject(m_settingsRecord);
    return true;
}

bool QVData::CopyManagement()
{
    if (!m_cloner)
        return false;
    m_management->CloneAll(m_cloner);
    return true;
}

// Both the kind and the name go into the lookup, so a caller has to know which kind of part it
// wants; the name alone is not enough.
bool QVData::CopyAlignmentPart(std::uint32_t partKind, const zvl::WString& name)
{
    if (!m_cloner || !m_alignmentParts)
        return false;
    QVAlignmentPart* part = m_alignmentParts->FindPart(partKind, name);
    if (!part)
        return false;
    m_cloner->CloneObject(part);
    return true;
}

bool QVData::CopyAlignmentPartAt(std::uint32_t partKind, std::uint32_t index)
{
    if (!m_cloner || !m_alignmentParts)
        return false;
    QVAlignmentPart* part = m_alignmentParts->GetPart(partKind, index);
    if (!part)
        return false;
    m_cloner->CloneObject(part);
    return true;
}

// An empty antenna list gives true, because the loop simply has nothing to do. CopyAntennaAt
// differs: it returns false when there is no antenna at the index asked for.
bool QVData::CopyAntennas()
{
    if (!m_cloner)
        return false;
    for (QVAntenna* antenna : m_antennas)
        m_cloner->CloneObject(antenna);
    return true;
}

bool QVData::CopyAntenna(const zvl::WString& type, const zvl::WString& secondText)
{
    if (!m_cloner)
        return false;
    // The cast makes the call use the const FindAntenna. Called through the plain this pointer, a
    // non-const overload would be preferred.
    QVAntenna* antenna = static_cast<const QVData*>(this)->FindAntenna(type, secondText);
    if (!antenna)
        return false;
    m_cloner->CloneObject(antenna);
    return true;
}

bool QVData::CopyAntennaAt(std::int32_t index)
{
    if (!m_cloner)
        return false;
    QVAntenna* antenna = GetAntenna(index);
    if (!antenna)
        return false;
    m_cloner->CloneObject(antenna);
    return true;
}

bool QVData::CopyNamedConstants()
{
    if (!m_cloner)
        return false;
    for (QVNamedConstant* constant : m_namedConstants)
        m_cloner->CloneObject(constant);
    return true;
}

// Runs through calibrations, then equipment, then groups, and stops at the first entry that fails.
// What was already handed to the cloner is not taken back: if CopyEquipmentAt(1) returns false,
// the calibrations and equipment entry 0 have been passed on, while no group has. Three empty
// lists give true.
bool QVData::CopyEquipmentLists()
{
    if (!m_cloner)
        return false;
    for (std::size_t i = 0; i < m_calibrations.size(); ++i)
        if (!CopyCalibrationAt(i))
            return false;
    for (std::size_t i = 0; i < m_equipment.size(); ++i)
        if (!CopyEquipmentAt(i))
            return false;
    for (std::size_t i = 0; i < m_equipmentGroups.size(); ++i)
        if (!CopyEquipmentGroupAt(i))
            return false;
    return true;
}

bool QVData::CopyEquipmentGroup(const zvl::WString& name)
{
    if (!m_cloner)
        return false;
    std::shared_ptr<QVEquipmentGroup> group = FindEquipmentGroup(name);
    if (!group)
        return false;
    m_cloner->CloneObject(group.get());
    return true;
}

bool QVData::CopyEquipmentGroupAt(std::uint64_t index)
{
    if (!m_cloner)
        return false;
    std::shared_ptr<QVEquipmentGroup> group = GetEquipmentGroup(index);
    if (!group)
        return false;
    m_cloner->CloneObject(group.get());
    return true;
}

// CopyEquipmentLists relies on this result, as it does on those of CopyEquipmentGroupAt and
// CopyCalibrationAt: one false from any of them ends the whole run, so a new reason to return
// false here also changes what the list copy does.
bool QVData::CopyEquipmentAt(std::uint64_t index)
{
    if (!m_cloner)
        return false;
    std::shared_ptr<QVEquipment> equipment = GetEquipment(index);
    if (!equipment)
        return false;
    m_cloner->CloneObject(equipment.get());
    return true;
}

bool QVData::CopyCalibrationAt(std::uint64_t index)
{
    if (!m_cloner)
        return false;
    std::shared_ptr<QVCalibrationRecord> record = GetCalibration(index);
    if (!record)
        return false;
    m_cloner->CloneObject(record.get());
    return true;
}

bool QVData::CopyBimProject(const zvl::WString& name)
{
    if (!m_cloner)
        return false;
    std::shared_ptr<QVBimProjectDictionary> dictionary = m_bimProjects->FindByName(name);
    if (!dictionary)
        return false;
    m_cloner->CloneObject(dictionary.get());
    return true;
}

bool QVData::CopyPointCloudDictionary(const zvl::WString& name)
{
    if (!m_cloner)
        return false;
    std::shared_ptr<QVPointCloudDictionary> dictionary = m_pointClouds->FindByName(name);
    if (!dictionary)
        return false;
    m_cloner->CloneObject(dictionary.get());
    return true;
}

bool QVData::CopyHole(const zvl::WString& name)
{
    if (!m_cloner)
        return false;
    std::shared_ptr<QVHole> hole = m_holes->FindHole(name);
    if (!hole)
        return false;
    m_cloner->CloneObject(hole.get());
    return true;
}

// Line styles, fill patterns and point symbols are all held by m_customSymbols but have separate
// lookups, so this passes on only a line style, even if a pattern or symbol bears the same name.
bool QVData::CopyLineStyle(const zvl::WString& name)
{
    if (!m_cloner)
        return false;
    std::shared_ptr<QVCustomLineStyle> style = m_customSymbols->FindLineStyle(name);
    if (!style)
        return false;
    m_cloner->CloneObject(style.get());
    return true;
}

bool QVData::CopyFillPattern(const zvl::WString& name)
{
    if (!m_cloner)
        return false;
    std::shared_ptr<QVCustomFillPattern> pattern = m_customSymbols->FindFillPattern(name);
    if (!pattern)
        return false;
    m_cloner->CloneObject(pattern.get());
    return true;
}

bool QVData::CopyPointSymbol(const zvl::WString& name)
{
    if (!m_cloner)
        return false;
    std::shared_ptr<QVCustomPointSymbol> symbol = m_customSymbols->FindPointSymbol(name, false);
    if (!symbol)
        return false;
    m_cloner->CloneObject(symbol.get());
    return true;
}

bool QVData::CopyCustomSymbols()
{
    if (!m_cloner)
        return false;
    m_customSymbols->CloneAll(m_cloner);
    return true;
}

bool QVData::CopyKeyedText(const zvl::WString& key)
{
    if (!m_cloner)
        return false;
    QVKeyedText* record = FindKeyedText(key);
    if (!record)
        return false;
    m_cloner->CloneObject(record);
    return true;
}

bool QVData::CopyKeyedTexts()
{
    if (!m_cloner)
        return false;
    // Only the mapped record is passed on; the cloner isn't told the key it was stored under. The
    // same goes for the numbered objects.
    for (const auto& entry : m_keyedTexts)
        m_cloner->CloneObject(entry.second);
    return true;
}

bool QVData::CopyNumberedObject(std::int32_t key)
{
    if (!m_cloner)
        return false;
    QVNumberedItem* object = FindNumberedObject(key);
    if (!object)
        return false;
    m_cloner->CloneObject(object);
    return true;
}

bool QVData::CopyNumberedObjects()
{
    if (!m_cloner)
        return false;
    for (const auto& entry : m_numberedObjects)
        m_cloner->CloneObject(entry.second);
    return true;
}

// Items, groups, property sets and assignments are all addressed by a QVManagementId, but each has
// its own lookup and copy step, so the caller must pick the method that fits the kind of object
// the id belongs to.
bool QVData::CopyManagementItem(const QVManagementId& id)
{
    if (!m_cloner)
        return false;
    std::shared_ptr<QVManagementItem> item = m_management->FindItemById(id);
    if (!item)
        return false;
    m_cloner->CloneObject(item.get());
    return true;
}

bool QVData::CopyManagementGroup(const QVManagementId& id)
{
    if (!m_cloner)
        return false;
    std::shared_ptr<QVManagementGroup> group = m_management->FindGroupById(id);
    if (!group)
        return false;
    m_cloner->CloneObject(group.get());
    return true;
}

bool QVData::CopyManagementPropertySet(const QVManagementId& id)
{
    if (!m_cloner)
        return false;
    std::shared_ptr<QVManagementPropertySet> set = m_management->FindPropertySetById(id);
    if (!set)
        return false;
    m_cloner->CloneObject(set.get());
    return true;
}

bool QVData::CopyManagementAssignment(const QVManagementId& id)
{
    if (!m_cloner)
        return false;
    std::shared_ptr<QVManagementAssignment> assignment = m_management->FindAssignmentById(id);
    if (!assignment)
        return false;
    m_cloner->CloneObject(assignment.get());
    return true;
}

bool QVData::CopyObservationSessionAt(std::int32_t index)
{
    // Negative indexes have to be refused before the cast below, where -1 would turn into
    // 18446744073709551615. The upper end isn't tested here; a null session from GetSession gives
    // false.
    if (!m_cloner || !m_observationSessions || index < 0)
        return false;
    QVObsSession* session = m_observationSessions->GetSession(static_cast<std::uint64_t>(index));
    if (!session)
        return false;
    m_cloner->CloneObject(session);
    return true;
}

bool QVData::CopyXSectionTemplate(const zvl::WString& name)
{
    if (!m_cloner || !m_crossSectionTemplates)
        return false;
    QVXSectionTemplate* xsTemplate = m_crossSectionTemplates->Find(name);
    if (!xsTemplate)
        return false;
    m_cloner->CloneObject(xsTemplate);
    return true;
}

bool QVData::CopyStationEquationList(const zvl::WString& name)
{
    if (!m_cloner || !m_stationEquations)
        return false;
    QVStationEquationList* list = m_stationEquations->FindByName(name);
    if (!list)
        return false;
    m_cloner->CloneObject(list);
    return true;
}

bool QVData::CopyStationEquationListAt(std::uint32_t index)
{
    // Once the index is below the count, which comes from an int, the cast to int below can't
    // change its value. With 2 lists, index 2 is refused; with none, even index 0 is.
    if (!m_cloner || !m_stationEquations || index >= static_cast<std::uint32_t>(m_stationEquations->GetCount()))
        return false;
    QVStationEquationList* list = m_stationEquations->GetAt(static_cast<int>(index));
    if (!list)
        return false;
    m_cloner->CloneObject(list);
    return true;
}

bool QVData::CopyStakeReportConfig(const zvl::WString& name)
{
    if (!m_cloner)
        return false;
    std::shared_ptr<QVStakeReportConfig> config = m_stakeReportConfigs->FindByName(name);
    if (!config)
        return false;
    m_cloner->CloneObject(config.get());
    return true;
}

// Unlike CopyStationEquationListAt, this compares the index with no count and depends on GetAt
// returning null for a position that holds no configuration.
bool QVData::CopyStakeReportConfigAt(std::int32_t index)
{
    if (!m_cloner)
        return false;
    std::shared_ptr<QVStakeReportConfig> config = m_stakeReportConfigs->GetAt(index);
    if (!config)
        return false;
    m_cloner->CloneObject(config.get());
    return true;
}

bool QVData::CopyStakeReportConfigs()
{
    if (!m_cloner)
        return false;
    m_stakeReportConfigs->CloneAll(m_cloner);
    return true;
}


} // namespace zvl::qv
