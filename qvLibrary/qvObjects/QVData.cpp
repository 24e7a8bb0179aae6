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
    m_flag1 = 0;
    m_flag2 = 0;
    return *this;
}

QVTypedRecord::QVTypedRecord(const QVTypedRecord& other) : QVNamedObject(), m_value(other.m_value)
{
    for (int i = 0; i < 6; ++i)
        m_texts[i] = other.m_texts[i];
}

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
    QVTypedRecord* copy = CreateTypedRecord(GetKind());
    if (copy)
        copy->AssignFrom(*this);
    return copy;
}

const zvl::WString& QVTypedRecord::GetText(int index) const
{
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

void QVTypedRecordWithValues::AssignFrom(const QVTypedRecord& other)
{
    if (const auto* withValues = dynamic_cast<const QVTypedRecordWithValues*>(&other))
        *this = *withValues;
    else
        QVTypedRecord::AssignFrom(other);
}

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

constexpr std::uint32_t kDistanceUnitNotSet = 27;
constexpr std::uint32_t kAngleUnitNotSet = 6;
constexpr std::int32_t kLastPointNumberNotSet = -1;   // 0xFFFFFFFF

template <class T>
bool Holds(const std::vector<T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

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
    m_lastAntenna = nullptr;
    for (QVNamedConstant* constant : m_namedConstants)
        delete constant;
    m_namedConstants.clear();
    m_lastNamedConstant = nullptr;
    for (auto& entry : m_numberedObjects)
        delete entry.second;
    m_numberedObjects.clear();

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
    return unit == kDistanceUnitNotSet ? GetDistanceUnit() : unit;
}

zvl::WString QVData::FormatCoordinate(std::int32_t axis, double value, std::uint32_t unit) const
{
    const QVDataset* dataset = GetExistingCurrentDataset();
    if (dataset && dataset->GetCoordinateSystem().GetCoordinateType() == 1 && axis != 2)
        return FormatAngle(static_cast<std::int32_t>(m_options.GetAngleFormat()), value, 10, 0);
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
    const std::int32_t last = m_options.GetLastPointNumber();
    if (last == kLastPointNumberNotSet)
        return;
    sequence.AddUsedNumber(last);
    sequence.Start();
}

void QVData::SavePointNumbering(PointNumberSequence& sequence)
{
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
    m_optionalValues[dataset] = std::make_shared<QVOptionalValues>();
    if (dataset)
        dataset->SetLocalization(localization);
}

QVDataset* QVData::GetDataset(std::uint64_t index) const
{
    return index < m_datasets.size() ? m_datasets[static_cast<std::size_t>(index)] : nullptr;
}

QVDataset* QVData::GetCurrentDataset()
{
    if (m_currentDatasetIndex < 0 || static_cast<std::size_t>(m_currentDatasetIndex) >= m_datasets.size())
        m_currentDatasetIndex = 0;
    if (m_datasets.empty())
        AddDataset(new QVDataset(zvl::WString(L"STOPGAP"), 0, false));
    return m_datasets[static_cast<std::size_t>(m_currentDatasetIndex)];
}

QVDataset* QVData::GetExistingCurrentDataset() const
{
    if (m_currentDatasetIndex < 0 || static_cast<std::size_t>(m_currentDatasetIndex) >= m_datasets.size())
    {
        zvl_err_log(kDataSource, kLogNoCurrentDataset, "");
        return nullptr;
    }
    return m_datasets[static_cast<std::size_t>(m_currentDatasetIndex)];
}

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

void QVData::SetLocalization(const std::shared_ptr<QVLocalization>& localization)
{
    if (QVDataset* current = GetCurrentDataset())
        current->SetLocalization(localization);
}

void QVData::CopyCodesToLocalizationPoint(const zvl::WString& name, const QVPointCodeList* codes)
{
    if (QVDataset* current = GetCurrentDataset())
        current->CopyCodesToLocalizationPoint(name, codes);
}

void QVData::SetLocalizationValues(std::int32_t first, std::int32_t second)
{
    if (QVDataset* current = GetCurrentDataset())
        current->SetLocalizationValues(first, second);
}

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
    delete it->second;
    it->second = record;
}

QVKeyedText* QVData::FindKeyedText(const zvl::WString& key) const
{
    auto it = m_keyedTexts.find(key);
    return it == m_keyedTexts.end() ? nullptr : it->second;
}

// numbered objects

QVNumberedItem* QVData::AddNumberedObject(std::int32_t key, QVNumberedItem* object)
{
    auto it = m_numberedObjects.find(key);
    if (it != m_numberedObjects.end())
        return it->second;
    // An object held under another key is not taken a second time.
    if (object)
        for (const auto& entry : m_numberedObjects)
            if (entry.second == object)
                return object;
    m_numberedObjects.emplace(key, object);
    return object;
}

QVNumberedItem* QVData::FindNumberedObject(std::int32_t key) const
{
    auto it = m_numberedObjects.find(key);
    return it == m_numberedObjects.end() ? nullptr : it->second;
}

// optional values

QVOptionalValues* QVData::GetOptionalValues(const QVDataset* dataset) const
{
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
    return GetOptionalValues(m_datasets.front());
}

void QVData::SetOptionalValues(const QVDataset* dataset, const std::shared_ptr<QVOptionalValues>& values)
{
    m_optionalValues[dataset] = values;
}

// equipment

void QVData::AddEquipmentGroup(const std::shared_ptr<QVEquipmentGroup>& group)
{
    m_equipmentGroups.push_back(group);
}

std::shared_ptr<QVEquipmentGroup> QVData::GetEquipmentGroup(std::uint64_t index) const
{
    return SharedAt(m_equipmentGroups, index, kLogEquipmentGroupIndex);
}

std::shared_ptr<QVEquipmentGroup> QVData::FindEquipmentGroup(const zvl::WString& name) const
{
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
    if (!zvl::ContainsString(m_writtenFiles, path))
        m_writtenFiles.push_back(path);
}

// cloner and copy steps

void QVData::AttachCloner(QVData* destination)
{
    QVDataCloner* previous = m_cloner;
    m_cloner = new QVDataCloner(this, destination);
    delete previous;
}

bool QVData::CopyBlockDefinition(const zvl::WString& name)
{
    if (!m_cloner)
        return false;
    std::shared_ptr<QVBlockDefinition> block = m_blockDefinitions->FindBlock(name, false);
    if (!block)
        return false;
    m_cloner->CloneObject(block.get());
    return true;
}

bool QVData::CopyBlockDefinitionAt(std::uint64_t index)
{
    if (!m_cloner || index >= static_cast<std::uint64_t>(m_blockDefinitions->GetCount()))
        return false;
    std::shared_ptr<QVBlockDefinition> block = m_blockDefinitions->GetAt(static_cast<int>(index));
    if (!block)
        return false;
    m_cloner->CloneObject(block.get());
    return true;
}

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
    m_bimProjects->CloneAll(m_cloner);
    return true;
}

bool QVData::CopyPointClouds()
{
    if (!m_cloner)
        return false;
    m_pointClouds->CloneAll(m_cloner);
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

bool QVData::CopyLayers(const zvl::WString& name)
{
    if (!m_cloner || !m_layersLibrary)
        return false;
    QVLayerSearch search(m_layersLibrary, name, true);
    bool matched = false;
    while (QVLayer* layer = search.Next())
    {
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

// Post-import processing of the root container; continues QVData.cpp.

#include "qvObjects/QVBackgroundImage.h"
#include "qvObjects/QVGPSRawData.h"
#include "qvObjects/QVScanningSession.h"

namespace zvl::qv {

namespace {

constexpr std::int32_t kPostImportOk = 42;
constexpr std::int32_t kPostImportTriangulationFailed = 29;
constexpr std::int32_t kPostImportAlignmentPartsInvalid = 7;
constexpr std::int32_t kPostImportExternalFileMissing = 39;

constexpr std::uint32_t kTransformationWithFiles = 4;
constexpr std::uint32_t kRawKindObservation = 1;

// Checks every record of the list; all run whatever the results before.
bool CheckAttachedFiles(QVData& data, const QVExternalDataList* files)
{
    bool ok = true;
    if (!files)
        return ok;
    for (int i = 0; i < files->GetCount(); ++i) {
        if (const QVAttachedFile* file = files->Get(i))
            ok = data.CheckExternalFile(*file) && ok;
    }
    return ok;
}

bool CheckTransformationFiles(QVData& data, const cs_utils::ZidIzure* datum)
{
    bool ok = true;
    if (!datum)
        return ok;
    for (std::size_t i = 0; i < datum->GetTransformationCount(); ++i) {
        const std::shared_ptr<cs_utils::RodIzireDereduzuraveri> transformation =
            datum->GetTransformation(static_cast<std::int64_t>(i));
        if (!transformation || transformation->GetMethod() != kTransformationWithFiles)
            continue;
        const cs_utils::DexMethod4Parameters& parameters = transformation->GetMethod4Parameters();
        ok = data.CheckExternalFile(parameters.file1) && ok;
        ok = data.CheckExternalFile(parameters.file2) && ok;
    }
    return ok;
}

bool CheckCoordinateSystemFiles(QVData& data, const DexCoordinateSystem& system)
{
    bool ok = true;
    if (const std::shared_ptr<cs_utils::VuzOvav> grid = system.GetGrid()) {
        const cs_utils::VuzOvavFilePair& files = grid->GetProjection().GetTableFiles();
        ok = data.CheckExternalFile(files.file1) && ok;
        ok = data.CheckExternalFile(files.file2) && ok;
    }
    ok = CheckTransformationFiles(data, system.GetDatum().get()) && ok;
    if (const std::shared_ptr<QVLocalization> localization = system.GetLocalization())
        ok = CheckTransformationFiles(data, localization->GetDatum().get()) && ok;
    if (const std::shared_ptr<cs_utils::RizEduvu> geoid = system.GetGeoid()) {
        if (geoid->GetMode() == cs_utils::RizEduvu::ModeRegionalFile)
            ok = data.CheckExternalFile(geoid->GetRegionalFile()) && ok;
    }
    return ok;
}

} // namespace

std::int32_t QVData::ProcessAfterImport(const QVPostImportSwitches* switches)
{
    std::int32_t result = kPostImportOk;
    const bool triangulate = switches && switches->triangulateSurfaces != 0;
    const bool convertTemplateEnds = switches && switches->convertTemplateEnds != 0;

    if (triangulate) {
        // TODO(surfaces): for every dataset and every non-null surface without triangles run
        // TriangulateSurface; any failure makes the result kPostImportTriangulationFailed.
        (void)kPostImportTriangulationFailed;
    }
    if (convertTemplateEnds && m_crossSectionTemplates) {
        // TODO(templates): ConvertLastSegmentToSlope on every named template in key order.
    }
    if (m_alignmentParts) {
        // TODO(alignments): when the parts dictionary's CheckHorizontalParts fails:
        //   return result == kPostImportOk ? kPostImportAlignmentPartsInvalid : result;
        (void)kPostImportAlignmentPartsInvalid;
    }
    if (m_options.GetRecomputeAlignmentParts())
        RecomputeAlignmentParts();
    MakeVerticalCurveLengthsPositive();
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

bool QVData::CheckExternalFile(const QVExternalData& record)
{
    if (!record.IsRequired() || record.GetStoredFilePath().IsEmpty())
        return true;
    const zvl::WString path = record.GetFullPath();
    if (zvl::FileExists(path))
        return true;
    QVNotifier::PostMessage(true, zvl::WString::Format(L"External file %ls is missing", path.c_str()));
    return false;
}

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
            if (image->IsGeoreferenced())
                ok = CheckExternalFile(image->GetWorldFile()) && ok;
        }
        // A scanning session's file is tested as it stands and not reported.
        for (int i = 0; i < dataset->GetScanningSessionCount(); ++i) {
            const QVScanningSession* session = dataset->GetScanningSession(i);
            if (const QVScanFileRecord* file = session ? session->GetFileRecord() : nullptr)
                ok = zvl::FileExists(file->GetPath()) && ok;
        }
    }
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
                ok = CheckExternalFile(cloud->GetSecondaryFile()) && ok;
            }
        }
    }
    return ok;
}

void QVData::RecomputeAlignmentParts()
{
    if (!m_alignmentParts)
        return;
    // TODO(alignments): RecomputeHorizontalStations, RecomputeElementGeometry, RecomputePartLengths
    // on the dictionary.
    for (QVDataset* dataset : m_datasets) {
        if (dataset)
            dataset->SyncAlignmentStations();
    }
}

void QVData::MakeVerticalCurveLengthsPositive()
{
    if (!m_alignmentParts)
        return;
    // TODO(alignments): the dictionary's MakeVerticalCurveLengthsPositive.
}

} // namespace zvl::qv
