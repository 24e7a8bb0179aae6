/*
 * Keeps what one job holds in memory and copies the small records stored with it. Datasets,
 * dictionaries and most records come in as raw pointers and belong to the container once it
 * accepts them, while equipment, calibrations and optional values are held through shared
 * pointers. Setters of the single members free what they replace, so a pointer from a getter lasts
 * until the next set or the container's end. Calls about the current dataset go through one index:
 * GetCurrentDataset repairs it and fills an empty container, while the const look-ups change
 * nothing. Searches by name walk a list in the order of adding and return the first match.
 */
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

// ---------------------------------------------------------------------------------------------
// Small records

QVAntenna::QVAntenna(const QVAntenna& other)
    : QVNamedObject(),
      m_text1(other.m_text1),
      m_type(other.m_type),
      m_text3(other.m_text3),
      m_text4(other.m_text4),
      m_text5(other.m_text5)
{
}

QVAntenna& QVAntenna::operator=(const QVAntenna& other)
{
    if (this != &other)
    {
        m_text1 = other.m_text1;
        m_type = other.m_type;
        m_text3 = other.m_text3;
        m_text4 = other.m_text4;
        m_text5 = other.m_text5;
    }
    // The reset stands outside the self check, so assigning an antenna to itself also clears both
    // flags.
    m_flag1 = 0;
    m_flag2 = 0;
    return *this;
}

QVTypedRecord::QVTypedRecord(const QVTypedRecord& other) : QVNamedObject(), m_value(other.m_value)
{
    for (int i = 0; i < 6; ++i)
        m_texts[i] = other.m_texts[i];
}

// The base class is not assigned here, so the target keeps the name it had, while a
// copy-constructed record starts with a default one.
QVTypedRecord& QVTypedRecord::operator=(const QVTypedRecord& other)
{
    if (this != &other)
    {
        for (int i = 0; i < 6; ++i)
            m_texts[i] = other.m_texts[i];
        m_value = other.m_value;
    }
    return *this;
}

QVTypedRecord* QVTypedRecord::Clone() const
{
    // The kind only picks the class; AssignFrom is virtual and then copies the derived fields too.
    // A values record with flag 5 reports kind 2, is created with flag 1 and gets its 5 back in
    // the assignment. A derived class whose kind CreateTypedRecord does not know clones to null.
    QVTypedRecord* copy = CreateTypedRecord(GetKind());
    if (copy)
        copy->AssignFrom(*this);
    return copy;
}

const zvl::WString& QVTypedRecord::GetText(int index) const
{
    // The result is a reference, so the empty text must outlive the call; a local one would leave
    // the caller with a dangling reference.
    static const zvl::WString empty;
    return index >= 0 && index < 6 ? m_texts[index] : empty;
}

void QVTypedRecord::SetText(int index, const zvl::WString& text)
{
    if (index >= 0 && index < 6)
        m_texts[index] = text;
}

void QVTypedRecord::AssignFrom(const QVTypedRecord& other)
{
    QVTypedRecord::operator=(other);
}

QVTypedRecordWithValues::QVTypedRecordWithValues(const QVTypedRecordWithValues& other)
    : QVTypedRecord(other), m_flag(other.m_flag)
{
    for (int i = 0; i < 4; ++i)
        m_numbers[i] = other.m_numbers[i];
}

QVTypedRecordWithValues& QVTypedRecordWithValues::operator=(const QVTypedRecordWithValues& other)
{
    // Unlike the base assignment alone, this also carries the flag, and with it the kind:
    // assigning a record with flag 0 to one with flag 1 turns it from kind 2 into kind 1.
    if (this != &other)
    {
        QVTypedRecord::operator=(other);
        m_flag = other.m_flag;
        for (int i = 0; i < 4; ++i)
            m_numbers[i] = other.m_numbers[i];
    }
    return *this;
}

double QVTypedRecordWithValues::GetNumber(int index) const
{
    return index >= 0 && index < 4 ? m_numbers[index] : 0.0;
}

void QVTypedRecordWithValues::SetNumber(int index, double value)
{
    if (index >= 0 && index < 4)
        m_numbers[index] = value;
}

// Reached through a base reference from Clone, so the source's real class is tested at run time. A
// source without numbers still gives its texts and value, and this record's flag and numbers stay
// as they were.
void QVTypedRecordWithValues::AssignFrom(const QVTypedRecord& other)
{
    if (const auto* withValues = dynamic_cast<const QVTypedRecordWithValues*>(&other))
        *this = *withValues;
    else
        QVTypedRecord::AssignFrom(other);
}

// Kinds 1 and 2 are one class told apart by its flag, so the flag given here must agree with what
// GetKind derives from it. A new record class needs its case here, or its Clone returns null.
QVTypedRecord* CreateTypedRecord(std::uint32_t kind)
{
    switch (kind)
    {
    case 0:
        return new QVTypedRecordBasic();
    case 1:
        return new QVTypedRecordWithValues(0);
    case 2:
        return new QVTypedRecordWithValues(1);
    case 100:
        return new QVTypedRecordSpecial();
    default:
        return nullptr;
    }
}

void QVKeyedText::CopyFrom(const QVKeyedText& source)
{
    if (this == &source)
        return;
    SetName(source.GetName());
    m_key = source.m_key;
    m_text = source.m_text;
}

// The name goes along with the key and text here, whereas copies of antennas and typed records
// leave it out. The caller owns the result.
QVKeyedText* QVKeyedText::Clone() const
{
    auto* copy = new QVKeyedText();
    copy->CopyFrom(*this);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// QVData

namespace {

constexpr const char* kDataSource = "qvObjects/QVData";
constexpr int kLogKeyedTextReplaced = 831;
constexpr int kLogEquipmentGroupIndex = 1328;
constexpr int kLogEquipmentIndex = 1338;
constexpr int kLogCalibrationIndex = 1360;
constexpr int kLogNoCurrentDataset = 1650;
constexpr int kLogNoDataset = 1746;

// These values mark an option as not set, which sends the unit getters to the job settings; they
// must not be handed on as real units.
constexpr std::uint32_t kDistanceUnitNotSet = 27;
constexpr std::uint32_t kAngleUnitNotSet = 6;
constexpr std::int32_t kLastPointNumberNotSet = -1;   // 0xFFFFFFFF

// Compares pointers, not contents: two equal records at different addresses both count as new. The
// walk is linear, so each guarded add costs time in proportion to the list.
template <class T>
bool Holds(const std::vector<T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Shared by the three equipment getters. An index at or beyond the count is logged under the
// caller's number and gives an empty pointer; an empty pointer stored in the list is returned
// without a log entry, so callers test the result either way.
template <class T>
std::shared_ptr<T> SharedAt(const std::vector<std::shared_ptr<T>>& list, std::uint64_t index, int line)
{
    if (index >= list.size())
    {
        zvl_err_log(kDataSource, line, "");
        return std::shared_ptr<T>();
    }
    return list[static_cast<std::size_t>(index)];
}

} // namespace

// The members allocated here exist from the start, and the setters for block definitions and
// custom symbols keep that true by installing an empty object for null. The other pointer members
// start null and are made or set later.
QVData::QVData(const QVDataOptions& options)
    : m_options(options),
      m_blockDefinitions(new QVBlockDefinitionList()),
      m_customSymbols(new QVCustomSymbolsLibrary()),
      m_management(new QVManagementStore()),
      m_holes(new QVHoleList()),
      m_stakeReportConfigs(new QVStakeReportConfigList()),
      m_bimProjects(new QVBimProjectDictionaryList()),
      m_pointClouds(new QVPointCloudDictionaryList())
{
}

// Frees the raw pointers the container owns; deleting a null one does nothing, so members never
// created need no test. The list watched for written files is not owned and is left alone. An
// attached container is destroyed with all its own contents.
QVData::~QVData()
{
    for (std::size_t i = 0; i < m_datasets.size(); ++i)
        delete m_datasets[i];
    m_datasets.clear();

    delete m_dataDictionary;
    m_dataDictionary = nullptr;
    delete m_crossSectionTemplates;
    m_crossSectionTemplates = nullptr;
    delete m_layersLibrary;
    m_layersLibrary = nullptr;
    delete m_alignmentParts;
    m_alignmentParts = nullptr;
    delete m_stationEquations;
    m_stationEquations = nullptr;

    for (auto& entry : m_keyedTexts)
        delete entry.second;
    m_keyedTexts.clear();
    for (QVAntenna* antenna : m_antennas)
        delete antenna;
    m_antennas.clear();
    // This only points at an entry of the list just freed. Code that removes an antenna from the
    // list must reset it too, because FindAntenna reads it before it looks at the list.
    m_lastAntenna = nullptr;
    for (QVNamedConstant* constant : m_namedConstants)
        delete constant;
    m_namedConstants.clear();
    m_lastNamedConstant = nullptr;
    for (auto& entry : m_numberedObjects)
        delete entry.second;
    m_numberedObjects.clear();
    m_numberedKeys.clear();

    m_tag.second = zvl::WString();
    delete m_attachedData;
    m_attachedData = nullptr;
    delete m_rsmData;
    m_rsmData = nullptr;
    delete m_cloner;
    m_cloner = nullptr;
    delete m_pointClouds;
    m_pointClouds = nullptr;
    delete m_settingsRecord;
    m_settingsRecord = nullptr;
    delete m_bimProjects;
    m_bimProjects = nullptr;
    delete m_observationSessions;
    m_observationSessions = nullptr;
    delete m_stakeReportConfigs;
    m_stakeReportConfigs = nullptr;

    m_equipmentGroups.clear();
    m_equipment.clear();
    m_calibrations.clear();
    delete m_holes;
    m_holes = nullptr;
    delete m_management;
    m_management = nullptr;
    delete m_customSymbols;
    m_customSymbols = nullptr;
    delete m_blockDefinitions;
    m_blockDefinitions = nullptr;
}

// options, job settings and units

void QVData::SetOptions(const QVDataOptions& options)
{
    if (&options != &m_options)
        m_options = options;
}

void QVData::SetJobSettings(const QVJobSettings& settings)
{
    if (&settings != &m_jobSettings)
        m_jobSettings = settings;
}

// The options win over the job settings. With 27 in the options the job settings decide; any other
// code is returned as it stands, without a range check.
std::uint32_t QVData::GetDistanceUnit() const
{
    const std::uint32_t unit = m_options.GetDistanceUnit();
    return unit == kDistanceUnitNotSet ? m_jobSettings.GetDistanceUnit() : unit;
}

std::uint32_t QVData::GetAngleUnit() const
{
    const std::uint32_t unit = m_options.GetAngleUnit();
    return unit == kAngleUnitNotSet ? m_jobSettings.GetAngleUnit() : unit;
}

std::uint32_t QVData::GetSecondDistanceUnit() const
{
    const std::uint32_t unit = m_options.GetSecondDistanceUnit();
    return unit == kDistanceUnitNotSet ? m_jobSettings.GetSecondDistanceUnit() : unit;
}

std::uint32_t QVData::GetThirdDistanceUnit() const
{
    const std::uint32_t unit = m_options.GetThirdDistanceUnit();
    // Falls back in two stages: with 27 here the first distance unit of the options is used, and
    // if that is 27 as well, the one of the job settings.
    return unit == kDistanceUnitNotSet ? GetDistanceUnit() : unit;
}

zvl::WString QVData::FormatCoordinate(std::int32_t axis, double value, std::uint32_t unit) const
{
    // The const look-up is used so that formatting never adds a dataset. With no dataset it logs
    // an entry and the value is formatted as a distance.
    const QVDataset* dataset = GetExistingCurrentDataset();
    if (dataset && dataset->GetCoordinateSystem().GetCoordinateType() == 1 && axis != 2)
        return FormatAngle(static_cast<std::int32_t>(m_options.GetAngleFormat()), value, 10, 0);
    // The third axis's decimals are the default, so an axis other than 0 and 1 uses them too.
    std::uint32_t decimals = m_options.GetDecimals3();
    if (axis == 0)
        decimals = m_options.GetDecimals1();
    else if (axis == 1)
        decimals = m_options.GetDecimals2();
    if (unit == kDistanceUnitNotSet)
        unit = m_jobSettings.GetDistanceUnit();
    return FormatDistance(unit, value, static_cast<std::int32_t>(decimals), false);
}

void QVData::RestorePointNumbering(PointNumberSequence& sequence) const
{
    // Without a stored number the sequence is left untouched. Otherwise the stored number is
    // marked as used before Start is called, so that Start already finds it among the used ones.
    const std::int32_t last = m_options.GetLastPointNumber();
    if (last == kLastPointNumberNotSet)
        return;
    sequence.AddUsedNumber(last);
    sequence.Start();
}

void QVData::SavePointNumbering(PointNumberSequence& sequence)
{
    // Stores the number before the current one, the counterpart of RestorePointNumbering: a
    // current number of 101 is saved as 100. A current number of 0 gives -1, which reads back as
    // not set.
    m_options.SetLastPointNumber(sequence.GetCurrent() - 1);
}

// datasets

void QVData::AddDataset(QVDataset* dataset)
{
    AddDataset(dataset, std::shared_ptr<QVLocalization>());
}

void QVData::AddDataset(QVDataset* dataset, const std::shared_ptr<QVLocalization>& localization)
{
    // A dataset already held is not listed twice: it would be deleted twice.
    if (!dataset || !Holds(m_datasets, dataset))
        m_datasets.push_back(dataset);
    // Adding a dataset again replaces its record with an empty one, so values stored earlier are
    // dropped and pointers from GetOptionalValues may dangle. A null dataset is stored too, taking
    // an index of its own, which is why the loops over the datasets test for null.
    m_optionalValues[dataset] = std::make_shared<QVOptionalValues>();
    if (dataset)
        dataset->SetLocalization(localization);
}

QVDataset* QVData::GetDataset(std::uint64_t index) const
{
    return index < m_datasets.size() ? m_datasets[static_cast<std::size_t>(index)] : nullptr;
}

// May change the container: an index out of range goes back to 0, and an empty container gets a
// new dataset. The index is repaired first, so that it already fits the dataset added next. The
// result can still be null when a null dataset was stored at that index.
QVDataset* QVData::GetCurrentDataset()
{
    if (m_currentDatasetIndex < 0 || static_cast<std::size_t>(m_currentDatasetIndex) >= m_datasets.size())
        m_currentDatasetIndex = 0;
    if (m_datasets.empty())
        AddDataset(new QVDataset(zvl::WString(L"STOPGAP"), 0, false));
    return m_datasets[static_cast<std::size_t>(m_currentDatasetIndex)];
}

// Leaves the index and the list as they are. Use this one where a look-up must not create a
// dataset, and expect null from it.
QVDataset* QVData::GetExistingCurrentDataset() const
{
    if (m_currentDatasetIndex < 0 || static_cast<std::size_t>(m_currentDatasetIndex) >= m_datasets.size())
    {
        zvl_err_log(kDataSource, kLogNoCurrentDataset, "");
        return nullptr;
    }
    return m_datasets[static_cast<std::size_t>(m_currentDatasetIndex)];
}

// An index outside the list is ignored and the former one stays, so the datasets must be added
// before one of them can be made current.
void QVData::SetCurrentDatasetIndex(std::int32_t index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < m_datasets.size())
        m_currentDatasetIndex = index;
}

QVDataset* QVData::FindDataset(const zvl::WString& name) const
{
    for (QVDataset* dataset : m_datasets)
        if (dataset && dataset->GetName().Compare(name) == 0)
            return dataset;
    return nullptr;
}

// The first dataset that holds a match wins, in the order of adding. The output pointer is
// optional and is written only on success, so the caller should set it to null beforehand if it
// reads it regardless of the result.
QVDataset* QVData::FindDatasetWithObject(const zvl::WString& name, std::uint32_t kind, QVDataObject** found) const
{
    for (QVDataset* dataset : m_datasets)
    {
        if (!dataset)
            continue;
        if (QVDataObject* object = dataset->FindObject(name, kind))
        {
            if (found)
                *found = object;
            return dataset;
        }
    }
    return nullptr;
}

QVDataset* QVData::FindDatasetWithAlignment(const zvl::WString& name, QVAlignment** found) const
{
    for (QVDataset* dataset : m_datasets)
    {
        if (!dataset)
            continue;
        if (QVAlignment* alignment = dataset->FindAlignment(name))
        {
            if (found)
                *found = alignment;
            return dataset;
        }
    }
    return nullptr;
}

QVDataset* QVData::FindDatasetWithObjectGroup(const zvl::WString& name) const
{
    for (QVDataset* dataset : m_datasets)
        if (dataset && dataset->FindObjectGroup(name))
            return dataset;
    return nullptr;
}

QVDataset* QVData::FindDatasetWithRaster(const zvl::WString& name) const
{
    for (QVDataset* dataset : m_datasets)
        if (dataset && dataset->FindRaster(name))
            return dataset;
    return nullptr;
}

QVDataset* QVData::FindDatasetWithRegion(const zvl::WString& name) const
{
    for (QVDataset* dataset : m_datasets)
        if (dataset && dataset->FindRegion(name))
            return dataset;
    return nullptr;
}

// Adds up in 32 bits; a sum beyond that range wraps around.
std::uint32_t QVData::GetTotalObjectCount() const
{
    std::uint32_t total = 0;
    for (QVDataset* dataset : m_datasets)
        if (dataset)
            total += static_cast<std::uint32_t>(dataset->GetObjectCount());
    return total;
}

// forwarded to datasets

DexCoordinateSystem* QVData::GetCoordinateSystem() const
{
    QVDataset* dataset = GetExistingCurrentDataset();
    return dataset ? &dataset->GetCoordinateSystem() : nullptr;
}

QVLocalization* QVData::GetLocalization() const
{
    // Repeats the range check of GetExistingCurrentDataset instead of calling it, so asking for a
    // localization in an empty container leaves no log entry. The pointer stays owned by the
    // shared holders and must not be deleted.
    if (m_currentDatasetIndex < 0 || static_cast<std::size_t>(m_currentDatasetIndex) >= m_datasets.size())
        return nullptr;
    QVDataset* dataset = m_datasets[static_cast<std::size_t>(m_currentDatasetIndex)];
    return dataset ? dataset->GetCoordinateSystem().GetLocalization().get() : nullptr;
}

void QVData::SetLocalization(QVLocalization* localization)
{
    QVDataset* current = GetCurrentDataset();
    if (!localization || !current)
        return;
    // A localization that a dataset already holds keeps its holder: wrapping it in a second
    // owner would delete it twice.
    for (QVDataset* dataset : m_datasets)
    {
        if (!dataset)
            continue;
        // Searches all datasets, not only the current one. If another dataset holds the object,
        // its shared pointer is passed on, so both count as owners of one object; if the current
        // dataset holds it, nothing is to be done.
        std::shared_ptr<QVLocalization> held = dataset->GetCoordinateSystem().GetLocalization();
        if (held.get() == localization)
        {
            if (dataset != current)
                current->SetLocalization(held);
            return;
        }
    }
    current->SetLocalization(std::shared_ptr<QVLocalization>(localization));
}

// An empty shared pointer is handed to the dataset as it is, whereas the raw-pointer overload
// stops at null. The current dataset is created if the container is empty.
void QVData::SetLocalization(const std::shared_ptr<QVLocalization>& localization)
{
    if (QVDataset* current = GetCurrentDataset())
        current->SetLocalization(localization);
}

void QVData::CopyCodesToLocalizationPoint(const zvl::WString& name, const QVPointCodeList* codes)
{
    // Goes through GetCurrentDataset, so calling this on an empty container adds the placeholder
    // dataset, as SetLocalizationValues does too.
    if (QVDataset* current = GetCurrentDataset())
        current->CopyCodesToLocalizationPoint(name, codes);
}

void QVData::SetLocalizationValues(std::int32_t first, std::int32_t second)
{
    if (QVDataset* current = GetCurrentDataset())
        current->SetLocalizationValues(first, second);
}

// Reaches the datasets held at this moment; the setting is not remembered for those added later,
// so call it after the datasets are in.
void QVData::SetKeepBlockReferences(bool keep)
{
    for (QVDataset* dataset : m_datasets)
        if (dataset)
            dataset->SetKeepBlockReferences(keep);
}

void QVData::SplitPolylinesAtGaps()
{
    for (QVDataset* dataset : m_datasets)
        if (dataset)
            dataset->SplitPolylinesAtGaps();
}

void QVData::RemoveDegenerateContent()
{
    for (QVDataset* dataset : m_datasets)
        if (dataset)
            dataset->RemoveDegenerateContent();
}

// members created on first use

QVDataDictionary* QVData::GetOrCreateDataDictionary()
{
    if (!m_dataDictionary)
        m_dataDictionary = new QVDataDictionary();
    return m_dataDictionary;
}

void QVData::SetDataDictionary(QVDataDictionary* dictionary)
{
    // Setting the held dictionary again must stop here, or the delete below would free the object
    // about to be stored. Null is accepted and leaves no dictionary until
    // GetOrCreateDataDictionary makes one.
    if (dictionary == m_dataDictionary)
        return;
    delete m_dataDictionary;
    m_dataDictionary = dictionary;
}

void QVData::AddFeatureCode(QVFeatureCode* code)
{
    if (!code)
        return;
    QVDataDictionary* dictionary = GetOrCreateDataDictionary();
    if (!dictionary->FindFeatureCode(code->GetName()))
        dictionary->AddFeatureCode(code);
}

void QVData::SetXSectionTemplates(QVXSectionTemplates* templates)
{
    if (templates == m_crossSectionTemplates)
        return;
    delete m_crossSectionTemplates;
    m_crossSectionTemplates = templates;
}

void QVData::AddXSectionTemplate(QVXSectionTemplate* xsTemplate)
{
    if (!xsTemplate)
        return;
    if (!m_crossSectionTemplates)
        m_crossSectionTemplates = new QVXSectionTemplates(false);
    // Templates are told apart by their second name, so it is filled in before the look-up. A
    // template named A without a second name gets A and is left out if the list already finds an
    // A. The given template keeps the filled-in name even when it is left out.
    if (xsTemplate->GetSecondName().IsEmpty())
        xsTemplate->SetSecondName(xsTemplate->GetName());
    if (!m_crossSectionTemplates->Find(xsTemplate->GetSecondName()))
        m_crossSectionTemplates->Add(xsTemplate);
}

QVLayersLibrary* QVData::GetOrCreateLayersLibrary()
{
    if (!m_layersLibrary)
        m_layersLibrary = new QVLayersLibrary();
    return m_layersLibrary;
}

void QVData::SetLayersLibrary(QVLayersLibrary* library)
{
    if (!library || library == m_layersLibrary)
        return;
    delete m_layersLibrary;
    m_layersLibrary = library;
}

QVLayer* QVData::GetCurrentLayer() const
{
    return m_layersLibrary ? m_layersLibrary->GetCurrentLayer() : nullptr;
}

QVAlignmentPartsDictionary* QVData::GetOrCreateAlignmentParts()
{
    if (!m_alignmentParts)
        m_alignmentParts = new QVAlignmentPartsDictionary();
    return m_alignmentParts;
}

void QVData::SetAlignmentParts(QVAlignmentPartsDictionary* parts)
{
    if (parts == m_alignmentParts)
        return;
    delete m_alignmentParts;
    m_alignmentParts = parts;
}

void QVData::AddAlignmentPart(QVAlignmentPart* part)
{
    if (!part)
        return;
    QVAlignmentPartsDictionary* parts = GetOrCreateAlignmentParts();
    // A part is a duplicate only if both kind and name match, so the same name may occur once
    // under each kind. One left out is not taken over, and the call does not report it.
    if (!parts->FindPart(part->GetPartKind(), part->GetName()))
        parts->AddPart(part);
}

QVStationEquationDictionary* QVData::GetOrCreateStationEquations()
{
    if (!m_stationEquations)
        m_stationEquations = new QVStationEquationDictionary();
    return m_stationEquations;
}

void QVData::SetStationEquations(QVStationEquationDictionary* equations)
{
    if (equations == m_stationEquations)
        return;
    delete m_stationEquations;
    m_stationEquations = equations;
}

// False means the list was not added: it was null, its name was taken, or the dictionary refused
// it. The dictionary is created even when the add then fails.
bool QVData::AddStationEquationList(QVStationEquationList* list)
{
    if (!list)
        return false;
    QVStationEquationDictionary* dictionary = GetOrCreateStationEquations();
    if (dictionary->FindByName(list->GetName()))
        return false;
    return dictionary->AddList(list);
}

QVRsmData* QVData::GetOrCreateRsmData()
{
    if (!m_rsmData)
        m_rsmData = new QVRsmData();
    return m_rsmData;
}

void QVData::SetRsmData(QVRsmData* data)
{
    if (data == m_rsmData)
        return;
    delete m_rsmData;
    m_rsmData = data;
}

// members created with the container

void QVData::SetBlockDefinitions(QVBlockDefinitionList* list)
{
    // Null must pass this check even though it is not the held list, because it asks for a new
    // empty one. The replacement is in place before the old list is deleted, so the member never
    // points at freed memory, and a failed allocation leaves the old list installed.
    if (list && list == m_blockDefinitions)
        return;
    QVBlockDefinitionList* previous = m_blockDefinitions;
    m_blockDefinitions = list ? list : new QVBlockDefinitionList();
    delete previous;
}

void QVData::SetCustomSymbols(QVCustomSymbolsLibrary* library)
{
    if (library && library == m_customSymbols)
        return;
    QVCustomSymbolsLibrary* previous = m_customSymbols;
    m_customSymbols = library ? library : new QVCustomSymbolsLibrary();
    delete previous;
}

// other single members

void QVData::SetObservationSessions(QVObsSessionList* sessions)
{
    if (sessions == m_observationSessions)
        return;
    QVObsSessionList* previous = m_observationSessions;
    m_observationSessions = sessions;
    delete previous;
}

QVObsSession* QVData::GetFirstSessionOfKind(std::uint32_t kind) const
{
    return m_observationSessions ? m_observationSessions->FindByKind(kind) : nullptr;
}

void QVData::SetSettingsRecord(const QVSettingsRecord& record)
{
    // Copied before the delete because the argument may be the held record itself, as obtained
    // from GetSettingsRecord; the other order would copy from freed memory.
    QVSettingsRecord* copy = new QVSettingsRecord(record);
    delete m_settingsRecord;
    m_settingsRecord = copy;
}

void QVData::SetAttachedData(QVData* data)
{
    // A container attached to itself would destroy itself without end.
    if (data == m_attachedData || data == this)
        return;
    QVData* previous = m_attachedData;
    m_attachedData = data;
    delete previous;
}

// antennas

void QVData::AddAntenna(QVAntenna* antenna)
{
    // Keeps null out of the list, which the find methods rely on when they use the entries without
    // a test, and keeps one pointer from being deleted twice.
    if (!antenna || Holds(m_antennas, antenna))
        return;
    m_antennas.push_back(antenna);
}

QVAntenna* QVData::GetAntenna(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_antennas.size())
        return nullptr;
    return m_antennas[static_cast<std::size_t>(index)];
}

// Not const because a hit is remembered for the next call, which helps when many records in a row
// name the same antenna. The type is compared again each time, so a remembered antenna whose type
// was changed no longer matches and the list is searched.
QVAntenna* QVData::FindAntenna(const zvl::WString& type)
{
    if (m_lastAntenna && m_lastAntenna->GetType().Compare(type) == 0)
        return m_lastAntenna;
    for (QVAntenna* antenna : m_antennas)
    {
        if (antenna->GetType().Compare(type) == 0)
        {
            m_lastAntenna = antenna;
            return antenna;
        }
    }
    return nullptr;
}

QVAntenna* QVData::FindAntenna(const zvl::WString& type, const zvl::WString& secondText) const
{
    for (QVAntenna* antenna : m_antennas)
        if (antenna->GetType().Compare(type) == 0 && antenna->GetText3().Compare(secondText) == 0)
            return antenna;
    return nullptr;
}

QVAntenna* QVData::FindOrAddAntenna(const zvl::WString& type)
{
    // An empty type is never looked up or added. A new antenna has only its type set and belongs
    // to the container; the caller must not delete it.
    if (type.IsEmpty())
        return nullptr;
    if (QVAntenna* found = FindAntenna(type))
        return found;
    auto* antenna = new QVAntenna();
    antenna->SetType(type);
    m_antennas.push_back(antenna);
    return antenna;
}

// named constants

void QVData::AddNamedConstant(QVNamedConstant* constant)
{
    if (!constant || Holds(m_namedConstants, constant))
        return;
    m_namedConstants.push_back(constant);
}

QVNamedConstant* QVData::GetNamedConstant(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_namedConstants.size())
        return nullptr;
    return m_namedConstants[static_cast<std::size_t>(index)];
}

// Matches by the constant's own equality, not by address, and remembers the hit as FindAntenna
// does. The remembered pointer refers to a list entry, so it must be cleared if that entry is ever
// removed.
QVNamedConstant* QVData::FindNamedConstant(const QVNamedConstant& constant)
{
    if (m_lastNamedConstant && *m_lastNamedConstant == constant)
        return m_lastNamedConstant;
    for (QVNamedConstant* held : m_namedConstants)
    {
        if (*held == constant)
        {
            m_lastNamedConstant = held;
            return held;
        }
    }
    return nullptr;
}

QVNamedConstant* QVData::FindOrAddNamedConstant(const QVNamedConstant& constant)
{
    if (QVNamedConstant* found = FindNamedConstant(constant))
        return found;
    // A copy is stored, so the argument may be a temporary and stays with the caller.
    auto* copy = new QVNamedConstant(constant);
    m_namedConstants.push_back(copy);
    return copy;
}

// keyed texts

void QVData::AddKeyedText(QVKeyedText* record)
{
    if (!record)
        return;
    // The record may be held already, under its key or (renamed since) under another one.
    for (auto it = m_keyedTexts.begin(); it != m_keyedTexts.end(); ++it)
    {
        if (it->second != record)
            continue;
        if (it->first.Compare(record->GetKey()) == 0)
            return;
        // Moves a renamed record: one held under A whose key is now B loses its entry A here and
        // is entered under B below. The loop must end at once because erasing invalidates the
        // iterator.
        m_keyedTexts.erase(it);
        break;
    }
    auto it = m_keyedTexts.find(record->GetKey());
    if (it == m_keyedTexts.end())
    {
        m_keyedTexts.emplace(record->GetKey(), record);
        return;
    }
    zvl_err_log(kDataSource, kLogKeyedTextReplaced, "");
    // The entry cannot be the given record, since the loop above has returned or removed it by
    // now, so the delete frees a different one. Pointers kept to the replaced record become
    // invalid.
    delete it->second;
    it->second = record;
}

QVKeyedText* QVData::FindKeyedText(const zvl::WString& key) const
{
    auto it = m_keyedTexts.find(key);
    return it == m_keyedTexts.end() ? nullptr : it->second;
}

// numbered objects

const zvl::WString& QVNumberedItem::GetText() const
{
    static const zvl::WString empty;
    return empty;
}

QVNumberedItem* QVData::AddNumberedObject(std::int32_t key, QVNumberedItem* object)
{
    // The first object under a key stays. If a different one comes back, the given object was not
    // taken and is still the caller's, so compare the result with the argument before letting go
    // of it.
    auto it = m_numberedObjects.find(key);
    if (it != m_numberedObjects.end())
        return it->second;
    // An object held under another key is not taken a second time.
    if (object && !m_numberedKeys.emplace(object, key).second)
        return object;
    // Both maps must change together, as the reverse map answers FindNumberedObjectKey and blocks
    // double ownership. With an object held under 5, adding it under 7 returns it and leaves 7
    // free. A null object occupies its key but gets no reverse entry.
    m_numberedObjects.emplace(key, object);
    return object;
}

// The output key is written only when true is returned. The search uses the object's address, so a
// clone of a held object is not found.
bool QVData::FindNumberedObjectKey(const QVNumberedItem* object, std::int32_t& key) const
{
    if (!object)
        return false;
    auto it = m_numberedKeys.find(object);
    if (it == m_numberedKeys.end())
        return false;
    key = it->second;
    return true;
}

QVNumberedItem* QVData::FindNumberedObject(std::int32_t key) const
{
    // Null can mean a free key or a key under which null was stored; adding to the latter returns
    // that null and takes nothing.
    auto it = m_numberedObjects.find(key);
    return it == m_numberedObjects.end() ? nullptr : it->second;
}

// optional values

QVOptionalValues* QVData::GetOptionalValues(const QVDataset* dataset) const
{
    // The dataset serves only as a key and is not dereferenced. The pointer returned belongs to
    // the map's shared record and may end when AddDataset or SetOptionalValues replaces it.
    auto it = m_optionalValues.find(dataset);
    return it == m_optionalValues.end() ? nullptr : it->second.get();
}

QVOptionalValues* QVData::GetFirstOptionalValues() const
{
    if (m_datasets.empty())
    {
        zvl_err_log(kDataSource, kLogNoDataset, "");
        return nullptr;
    }
    // Takes the dataset added first, not the current one.
    return GetOptionalValues(m_datasets.front());
}

void QVData::SetOptionalValues(const QVDataset* dataset, const std::shared_ptr<QVOptionalValues>& values)
{
    // Replaces or creates the entry without checking that the dataset is held here; an empty
    // pointer makes GetOptionalValues return null.
    m_optionalValues[dataset] = values;
}

// equipment

void QVData::AddEquipmentGroup(const std::shared_ptr<QVEquipmentGroup>& group)
{
    // Stored as given, with no check for duplicates or empty pointers, so the indexes follow the
    // order of adding and the name search has to skip empty entries.
    m_equipmentGroups.push_back(group);
}

std::shared_ptr<QVEquipmentGroup> QVData::GetEquipmentGroup(std::uint64_t index) const
{
    return SharedAt(m_equipmentGroups, index, kLogEquipmentGroupIndex);
}

std::shared_ptr<QVEquipmentGroup> QVData::FindEquipmentGroup(const zvl::WString& name) const
{
    // Groups are matched by their second name, whereas equipment and calibrations are matched by
    // GetName.
    for (const auto& group : m_equipmentGroups)
        if (group && group->GetSecondName().Compare(name) == 0)
            return group;
    return std::shared_ptr<QVEquipmentGroup>();
}

void QVData::AddEquipment(const std::shared_ptr<QVEquipment>& equipment)
{
    m_equipment.push_back(equipment);
}

std::shared_ptr<QVEquipment> QVData::GetEquipment(std::uint64_t index) const
{
    return SharedAt(m_equipment, index, kLogEquipmentIndex);
}

std::shared_ptr<QVEquipment> QVData::FindEquipment(const zvl::WString& name) const
{
    for (const auto& equipment : m_equipment)
        if (equipment && equipment->GetName().Compare(name) == 0)
            return equipment;
    return std::shared_ptr<QVEquipment>();
}

void QVData::AddCalibration(const std::shared_ptr<QVCalibrationRecord>& record)
{
    m_calibrations.push_back(record);
}

std::shared_ptr<QVCalibrationRecord> QVData::GetCalibration(std::uint64_t index) const
{
    return SharedAt(m_calibrations, index, kLogCalibrationIndex);
}

std::shared_ptr<QVCalibrationRecord> QVData::FindCalibration(const zvl::WString& name) const
{
    for (const auto& record : m_calibrations)
        if (record && record->GetName().Compare(name) == 0)
            return record;
    return std::shared_ptr<QVCalibrationRecord>();
}

// written files

void QVData::AddWrittenFile(const zvl::WString& path)
{
    // The watched list is tested on its own, before the container's list: a path written in an
    // earlier run is already in the container's list but must still reach the watcher.
    if (m_writtenFilesWatch && !zvl::ContainsString(*m_writtenFilesWatch, path))
        m_writtenFilesWatch->push_back(path);
    if (!zvl::ContainsString(m_writtenFiles, path))
        m_writtenFiles.push_back(path);
}

} // namespace zvl::qv
