#pragma once

#include "QVExport.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVJobSettings.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zvl::qv {

// A new, empty data object of the source's kind, or null for null and for kinds without a class
// here. The caller owns it.
QV_API QVDataObject* CreateDataObject(const QVDataObject* source);

class QVRawObservation;
// A new, empty raw observation of the source's class, or null for null and for classes without
// one. The caller owns it. Defined with the raw observations (qvObjects/QVGPSRawData.cpp).
QV_API QVRawObservation* CreateRawObservation(const QVRawObservation* source);

// ---------------------------------------------------------------------------------------------
// Root container and the small records it keeps once per job.

class DexCoordinateSystem;
class PointNumberSequence;
class QVAlignment;
class QVAlignmentPart;
class QVAlignmentPartsDictionary;
class QVBimProjectDictionaryList;
class QVBlockDefinitionList;
class QVCalibrationRecord;
class QVCustomSymbolsLibrary;
class QVDataCloner;
class QVFilter;
class QVDataDictionary;
class QVDataset;
class QVEquipment;
class QVEquipmentGroup;
class QVExternalData;
class QVFeatureCode;
class QVHoleList;
class QVLayer;
class QVLayersLibrary;
class QVLocalization;
class QVManagementStore;
struct QVManagementId;
class QVNamedConstant;
class QVObsSession;
class QVObsSessionList;
class QVPointCloudDictionaryList;
class QVPointCodeList;
class QVRsmData;
struct QVSettingsRecord;
class QVStakeReportConfigList;
class QVStationEquationDictionary;
class QVStationEquationList;
class QVXSectionTemplate;
class QVXSectionTemplates;

// An antenna as raw observations refer to it; found in the root container by its type text.
// The name is not copied and the two flags start at 0 in every construction and copy.
class QV_API QVAntenna : public QVNamedObject
{
public:
    QVAntenna() = default;
    QVAntenna(const QVAntenna& other);
    QVAntenna& operator=(const QVAntenna& other);
    ~QVAntenna() override = default;

    QVAntenna* Clone() const { return new QVAntenna(*this); }

    const zvl::WString& GetText1() const { return m_text1; }
    void SetText1(const zvl::WString& text) { m_text1 = text; }
    const zvl::WString& GetType() const { return m_type; }
    void SetType(const zvl::WString& text) { m_type = text; }
    // The text compared with the type by the two-text look-up.
    const zvl::WString& GetText3() const { return m_text3; }
    void SetText3(const zvl::WString& text) { m_text3 = text; }
    const zvl::WString& GetText4() const { return m_text4; }
    void SetText4(const zvl::WString& text) { m_text4 = text; }
    const zvl::WString& GetText5() const { return m_text5; }
    void SetText5(const zvl::WString& text) { m_text5 = text; }
    std::uint8_t GetFlag1() const { return m_flag1; }
    void SetFlag1(std::uint8_t flag) { m_flag1 = flag; }
    std::uint8_t GetFlag2() const { return m_flag2; }
    void SetFlag2(std::uint8_t flag) { m_flag2 = flag; }

private:
    zvl::WString m_text1;
    zvl::WString m_type;
    zvl::WString m_text3;
    zvl::WString m_text4;
    zvl::WString m_text5;
    std::uint8_t m_flag1 = 0;
    std::uint8_t m_flag2 = 0;
};

// A small record told apart by its kind. Copies take the texts and the value, never the name.
class QV_API QVTypedRecord : public QVNamedObject
{
public:
    QVTypedRecord() = default;
    QVTypedRecord(const QVTypedRecord& other);
    QVTypedRecord& operator=(const QVTypedRecord& other);
    ~QVTypedRecord() override = default;

    // A new record of the same class assigned from this one; the caller owns it.
    virtual QVTypedRecord* Clone() const;
    virtual std::uint32_t GetKind() const = 0;

    // Texts 1 to 6 (index 0 to 5); an index outside gives an empty text and sets nothing.
    const zvl::WString& GetText(int index) const;
    void SetText(int index, const zvl::WString& text);
    std::int64_t GetValue() const { return m_value; }
    void SetValue(std::int64_t value) { m_value = value; }

protected:
    // Copies the fields of this class and of the derived class from a record of the same class.
    virtual void AssignFrom(const QVTypedRecord& other);

private:
    zvl::WString m_texts[6];
    std::int64_t m_value = 0;
};

class QV_API QVTypedRecordBasic : public QVTypedRecord
{
public:
    QVTypedRecordBasic() = default;
    std::uint32_t GetKind() const override { return 0; }
};

class QV_API QVTypedRecordWithValues : public QVTypedRecord
{
public:
    explicit QVTypedRecordWithValues(std::uint8_t flag) : m_flag(flag) {}
    QVTypedRecordWithValues(const QVTypedRecordWithValues& other);
    QVTypedRecordWithValues& operator=(const QVTypedRecordWithValues& other);

    // 1 while the flag is 0, 2 otherwise.
    std::uint32_t GetKind() const override { return m_flag == 0 ? 1u : 2u; }
    std::uint8_t GetFlag() const { return m_flag; }
    void SetFlag(std::uint8_t flag) { m_flag = flag; }
    // Values 1 to 4 (index 0 to 3); an index outside gives 0.0 and sets nothing.
    double GetNumber(int index) const;
    void SetNumber(int index, double value);

protected:
    void AssignFrom(const QVTypedRecord& other) override;

private:
    std::uint8_t m_flag = 0;
    double m_numbers[4] = {};
};

class QV_API QVTypedRecordSpecial : public QVTypedRecord
{
public:
    QVTypedRecordSpecial() = default;
    std::uint32_t GetKind() const override { return 100; }
};

// A new record of the kind (0, 1, 2 or 100); null for any other kind.
QV_API QVTypedRecord* CreateTypedRecord(std::uint32_t kind);

// A text kept once per job under its key; raw records refer to it.
class QV_API QVKeyedText : public QVNamedObject
{
public:
    QVKeyedText() = default;
    QVKeyedText(const zvl::WString& key, const zvl::WString& text) : m_key(key), m_text(text) {}
    QVKeyedText(const QVKeyedText&) = default;
    QVKeyedText& operator=(const QVKeyedText&) = default;
    // Take over the key and the text; the name is copied.
    QVKeyedText(QVKeyedText&& other) : QVNamedObject(other), m_key(std::move(other.m_key)), m_text(std::move(other.m_text)) {}
    QVKeyedText& operator=(QVKeyedText&& other)
    {
        if (this != &other)
        {
            QVNamedObject::operator=(other);
            m_key = std::move(other.m_key);
            m_text = std::move(other.m_text);
        }
        return *this;
    }
    ~QVKeyedText() override = default;

    const zvl::WString& GetKey() const { return m_key; }
    void SetKey(const zvl::WString& key) { m_key = key; }
    const zvl::WString& GetText() const { return m_text; }
    void SetText(const zvl::WString& text) { m_text = text; }

    // Name (through SetName), key and text.
    void CopyFrom(const QVKeyedText& source);
    QVKeyedText* Clone() const;

private:
    zvl::WString m_key;
    zvl::WString m_text;
};

// The keyed text record's other name.
using QVKeyedTextRecord = QVKeyedText;

// An object that hosts and plug-ins keep in the root container under a number. The container
// stores, finds, deletes and clones them; it never makes one itself.
class QV_API QVNumberedItem
{
public:
    virtual ~QVNumberedItem() = default;
    // A new copy owned by the caller.
    virtual QVNumberedItem* Clone() const = 0;
    // The text a total-station record of a session referring to this object shows (empty here).
    virtual const zvl::WString& GetText() const;
};

// The switches of QVData::ProcessAfterImport.
struct QV_API QVPostImportSwitches
{
    std::uint8_t convertTemplateEnds = 0;
    std::uint8_t triangulateSurfaces = 0;
    std::uint8_t recomputeAlignmentParts = 0;
};

// The root of all survey data of one import or export run: options, job settings, datasets with
// one current dataset, the per-job dictionaries and libraries, the records kept once per job and
// the bookkeeping of a run. Not copyable; contents move between containers through the copy steps.
// Log lines (source "qvObjects/QVData"): 831 keyed text replaced under its key; 1328, 1338, 1360
// equipment-group, equipment and calibration index at or beyond the count; 1650 no current dataset;
// 1746 optional values asked for without a dataset.
class QV_API QVData
{
public:
    using Tag = std::pair<std::uint32_t, zvl::WString>;
    using KeyedTextMap = std::map<zvl::WString, QVKeyedText*>;
    using NumberedItemMap = std::map<std::int32_t, QVNumberedItem*>;

    explicit QVData(const QVDataOptions& options);
    QVData(const QVData&) = delete;
    QVData& operator=(const QVData&) = delete;
    ~QVData();

    // options, job settings and units
    QVDataOptions& GetOptions() { return m_options; }
    const QVDataOptions& GetOptions() const { return m_options; }
    void SetOptions(const QVDataOptions& options);
    QVJobSettings& GetJobSettings() { return m_jobSettings; }
    const QVJobSettings& GetJobSettings() const { return m_jobSettings; }
    void SetJobSettings(const QVJobSettings& settings);
    // The options' unit codes; one that is not set falls back to the job settings (the third
    // distance unit to GetDistanceUnit).
    std::uint32_t GetDistanceUnit() const;
    std::uint32_t GetAngleUnit() const;
    std::uint32_t GetSecondDistanceUnit() const;
    std::uint32_t GetThirdDistanceUnit() const;
    // A coordinate of axis 0, 1 or 2 as text: an angle in the options' angle format for the first
    // two axes of a geographic coordinate system, else a distance in the unit (27: the job
    // settings' distance unit) with the options' decimals of that axis.
    zvl::WString FormatCoordinate(std::int32_t axis, double value, std::uint32_t unit) const;
    void RestorePointNumbering(PointNumberSequence& sequence) const;
    void SavePointNumbering(PointNumberSequence& sequence);

    // datasets
    // Takes ownership. A dataset already held is not added a second time; it only gets a fresh
    // optional-values record and the localization.
    void AddDataset(QVDataset* dataset);
    void AddDataset(QVDataset* dataset, const std::shared_ptr<QVLocalization>& localization);
    std::int32_t GetDatasetCount() const { return static_cast<std::int32_t>(m_datasets.size()); }
    QVDataset* GetDataset(std::uint64_t index) const;
    // Creates the dataset "STOPGAP" in an empty container.
    QVDataset* GetCurrentDataset();
    QVDataset* GetExistingCurrentDataset() const;
    std::int32_t GetCurrentDatasetIndex() const { return m_currentDatasetIndex; }
    void SetCurrentDatasetIndex(std::int32_t index);
    QVDataset* FindDataset(const zvl::WString& name) const;
    QVDataset* FindDatasetWithObject(const zvl::WString& name, std::uint32_t kind, QVDataObject** found) const;
    QVDataset* FindDatasetWithAlignment(const zvl::WString& name, QVAlignment** found) const;
    QVDataset* FindDatasetWithObjectGroup(const zvl::WString& name) const;
    QVDataset* FindDatasetWithRaster(const zvl::WString& name) const;
    QVDataset* FindDatasetWithRegion(const zvl::WString& name) const;
    std::uint32_t GetTotalObjectCount() const;

    // forwarded to datasets
    DexCoordinateSystem* GetCoordinateSystem() const;
    QVLocalization* GetLocalization() const;
    // Takes ownership of the localization (a null pointer changes nothing). Giving the one the
    // current dataset already holds keeps that holding.
    void SetLocalization(QVLocalization* localization);
    void SetLocalization(const std::shared_ptr<QVLocalization>& localization);
    void CopyCodesToLocalizationPoint(const zvl::WString& name, const QVPointCodeList* codes);
    void SetLocalizationValues(std::int32_t first, std::int32_t second);
    void SetKeepBlockReferences(bool keep);
    void SplitPolylinesAtGaps();
    void RemoveDegenerateContent();

    // members created on first use (setters take ownership and free what they replace)
    QVDataDictionary* GetDataDictionary() const { return m_dataDictionary; }
    QVDataDictionary* GetOrCreateDataDictionary();
    void SetDataDictionary(QVDataDictionary* dictionary);
    // The dictionary takes the code unless it holds one of that name (the caller keeps it then).
    void AddFeatureCode(QVFeatureCode* code);
    QVXSectionTemplates* GetXSectionTemplates() const { return m_crossSectionTemplates; }
    void SetXSectionTemplates(QVXSectionTemplates* templates);
    void AddXSectionTemplate(QVXSectionTemplate* xsTemplate);
    QVLayersLibrary* GetLayersLibrary() const { return m_layersLibrary; }
    QVLayersLibrary* GetOrCreateLayersLibrary();
    // A null library is ignored.
    void SetLayersLibrary(QVLayersLibrary* library);
    QVLayer* GetCurrentLayer() const;
    QVAlignmentPartsDictionary* GetAlignmentParts() const { return m_alignmentParts; }
    QVAlignmentPartsDictionary* GetOrCreateAlignmentParts();
    void SetAlignmentParts(QVAlignmentPartsDictionary* parts);
    void AddAlignmentPart(QVAlignmentPart* part);
    QVStationEquationDictionary* GetStationEquations() const { return m_stationEquations; }
    QVStationEquationDictionary* GetOrCreateStationEquations();
    void SetStationEquations(QVStationEquationDictionary* equations);
    bool AddStationEquationList(QVStationEquationList* list);
    QVRsmData* GetRsmData() const { return m_rsmData; }
    QVRsmData* GetOrCreateRsmData();
    void SetRsmData(QVRsmData* data);

    // members created with the container
    QVBlockDefinitionList* GetBlockDefinitions() const { return m_blockDefinitions; }
    // A null list installs a new empty one.
    void SetBlockDefinitions(QVBlockDefinitionList* list);
    QVCustomSymbolsLibrary* GetCustomSymbols() const { return m_customSymbols; }
    // A null library installs a new empty one.
    void SetCustomSymbols(QVCustomSymbolsLibrary* library);
    QVManagementStore* GetManagement() const { return m_management; }
    QVHoleList* GetHoles() const { return m_holes; }
    QVStakeReportConfigList* GetStakeReportConfigs() const { return m_stakeReportConfigs; }
    QVBimProjectDictionaryList* GetBimProjects() const { return m_bimProjects; }
    QVPointCloudDictionaryList* GetPointClouds() const { return m_pointClouds; }

    // other single members
    QVObsSessionList* GetObservationSessions() const { return m_observationSessions; }
    void SetObservationSessions(QVObsSessionList* sessions);
    // Kind 0 or 1; null without a session list or a session of that kind.
    QVObsSession* GetFirstSessionOfKind(std::uint32_t kind) const;
    QVSettingsRecord* GetSettingsRecord() const { return m_settingsRecord; }
    // Keeps a copy; the given record stays with the caller.
    void SetSettingsRecord(const QVSettingsRecord& record);
    QVData* GetAttachedData() const { return m_attachedData; }
    void SetAttachedData(QVData* data);
    Tag& GetTag() { return m_tag; }
    const Tag& GetTag() const { return m_tag; }
    void SetTag(const Tag& tag) { m_tag = tag; }

    // antennas (owned); FindAntenna (type) tries the antenna found last first
    void AddAntenna(QVAntenna* antenna);
    std::int32_t GetAntennaCount() const { return static_cast<std::int32_t>(m_antennas.size()); }
    QVAntenna* GetAntenna(std::int32_t index) const;
    QVAntenna* FindAntenna(const zvl::WString& type);
    QVAntenna* FindAntenna(const zvl::WString& type, const zvl::WString& secondText) const;
    QVAntenna* FindOrAddAntenna(const zvl::WString& type);

    // named constants (owned); the find tries the constant found last first
    void AddNamedConstant(QVNamedConstant* constant);
    std::int32_t GetNamedConstantCount() const { return static_cast<std::int32_t>(m_namedConstants.size()); }
    QVNamedConstant* GetNamedConstant(std::int32_t index) const;
    QVNamedConstant* FindNamedConstant(const QVNamedConstant& constant);
    QVNamedConstant* FindOrAddNamedConstant(const QVNamedConstant& constant);

    // keyed texts (owned, by key)
    // A record held under the same key is logged and deleted; the held record itself changes nothing.
    void AddKeyedText(QVKeyedText* record);
    QVKeyedText* FindKeyedText(const zvl::WString& key) const;
    KeyedTextMap::const_iterator GetKeyedTextsBegin() const { return m_keyedTexts.begin(); }
    KeyedTextMap::const_iterator GetKeyedTextsEnd() const { return m_keyedTexts.end(); }

    // numbered objects (owned, by key)
    // The object held under the key; the given one when the key was free (then owned here).
    QVNumberedItem* AddNumberedObject(std::int32_t key, QVNumberedItem* object);
    QVNumberedItem* FindNumberedObject(std::int32_t key) const;
    // The key the object is held under; false when it is not held here.
    bool FindNumberedObjectKey(const QVNumberedItem* object, std::int32_t& key) const;
    NumberedItemMap::const_iterator GetNumberedObjectsBegin() const { return m_numberedObjects.begin(); }
    NumberedItemMap::const_iterator GetNumberedObjectsEnd() const { return m_numberedObjects.end(); }

    // optional values per dataset
    QVOptionalValues* GetOptionalValues(const QVDataset* dataset) const;
    QVOptionalValues* GetFirstOptionalValues() const;
    void SetOptionalValues(const QVDataset* dataset, const std::shared_ptr<QVOptionalValues>& values);

    // equipment (shared)
    void AddEquipmentGroup(const std::shared_ptr<QVEquipmentGroup>& group);
    std::int32_t GetEquipmentGroupCount() const { return static_cast<std::int32_t>(m_equipmentGroups.size()); }
    std::shared_ptr<QVEquipmentGroup> GetEquipmentGroup(std::uint64_t index) const;
    std::shared_ptr<QVEquipmentGroup> FindEquipmentGroup(const zvl::WString& name) const;
    void AddEquipment(const std::shared_ptr<QVEquipment>& equipment);
    std::int32_t GetEquipmentCount() const { return static_cast<std::int32_t>(m_equipment.size()); }
    std::shared_ptr<QVEquipment> GetEquipment(std::uint64_t index) const;
    std::shared_ptr<QVEquipment> FindEquipment(const zvl::WString& name) const;
    void AddCalibration(const std::shared_ptr<QVCalibrationRecord>& record);
    std::int32_t GetCalibrationCount() const { return static_cast<std::int32_t>(m_calibrations.size()); }
    std::shared_ptr<QVCalibrationRecord> GetCalibration(std::uint64_t index) const;
    std::shared_ptr<QVCalibrationRecord> FindCalibration(const zvl::WString& name) const;

    // files written by an export, each once
    std::vector<zvl::WString>& GetWrittenFiles() { return m_writtenFiles; }
    const std::vector<zvl::WString>& GetWrittenFiles() const { return m_writtenFiles; }
    void AddWrittenFile(const zvl::WString& path);
    // While names is set, AddWrittenFile also adds every path it is given to names (each once),
    // whether or not the list held it already: an export run learns so which files are its own.
    // Null stops it. Answers the list watched before, which the caller sets again when done.
    std::vector<zvl::WString>* WatchWrittenFiles(std::vector<zvl::WString>* names)
    {
        std::vector<zvl::WString>* previous = m_writtenFilesWatch;
        m_writtenFilesWatch = names;
        return previous;
    }

    // whole-container conversions
    // Replaces the datasets by one per feature code of the dictionary (objects carrying it, each
    // copy with that one code) and one per dataset for its objects without codes; a dataset without
    // coded objects is copied whole, one without objects is dropped. Layers, codes, symbols and
    // blocks stay shared. False, changing nothing, without datasets. Ends with no attached cloner.
    bool SplitDatasetsByCode();
    // Turns each triangle of the current dataset's paired-point surfaces into a closed area of
    // three new points and removes those surfaces; true when there was one. A triangle with an
    // index outside its surface's vertices makes no area.
    bool ConvertSurfacesToAreas();

    // post-import processing
    std::int32_t ProcessAfterImport(const QVPostImportSwitches* switches);
    bool CheckExternalFiles();
    bool CheckExternalFile(const QVExternalData& record);
    void RecomputeAlignmentParts();
    void MakeVerticalCurveLengthsPositive();

    // cloner and copy steps (each false without an attached cloner; a kind the cloner cannot copy
    // is passed over, the steps still answer whether the item was found)
    // A new cloner from this container into the destination; the previous one is deleted.
    void AttachCloner(QVData* destination);
    // The same, answering the new cloner.
    QVDataCloner* CreateCloner(QVData* target);
    QVDataCloner* GetCloner() const { return m_cloner; }
    // Copies what the filter selects into the target through a new cloner (see QVDataCloner::Run);
    // 1, and nothing copied, for a null target and for this container itself.
    std::int32_t CopyTo(QVData* target, const QVFilter& filter);

    bool CopyAlignmentPart(std::uint32_t partKind, const zvl::WString& name);
    bool CopyAlignmentPartAt(std::uint32_t partKind, std::uint32_t index);
    bool CopyAlignmentParts();
    bool CopyAntennas();
    bool CopyAntenna(const zvl::WString& type, const zvl::WString& secondText);
    bool CopyAntennaAt(std::int32_t index);
    bool CopyNamedConstants();
    bool CopyEquipmentLists();
    bool CopyEquipmentGroup(const zvl::WString& name);
    bool CopyEquipmentGroupAt(std::uint64_t index);
    bool CopyEquipmentAt(std::uint64_t index);
    bool CopyCalibrationAt(std::uint64_t index);
    bool CopyBlockDefinition(const zvl::WString& name);
    bool CopyBlockDefinitionAt(std::uint64_t index);
    bool CopyBlockDefinitions();
    bool CopyBimProject(const zvl::WString& name);
    bool CopyBimProjects();
    bool CopyPointCloudDictionary(const zvl::WString& name);
    bool CopyPointClouds();
    bool CopyHole(const zvl::WString& name);
    bool CopyHoles();
    bool CopyFeatureCode(const zvl::WString& name);
    bool CopyDictionaryGroupAt(std::int32_t index);
    bool CopyDataDictionary();
    bool CopyLineStyle(const zvl::WString& name);
    bool CopyFillPattern(const zvl::WString& name);
    // The name is compared without regard to case.
    bool CopyPointSymbol(const zvl::WString& name);
    bool CopyCustomSymbols();
    bool CopyKeyedText(const zvl::WString& key);
    bool CopyKeyedTexts();
    bool CopyNumberedObject(std::int32_t key);
    bool CopyNumberedObjects();
    bool CopyDataset(const zvl::WString& name);
    bool CopyLayersLibrary();
    bool CopyLayers(const zvl::WString& name);
    bool CopyManagement();
    bool CopyManagementItem(const QVManagementId& id);
    bool CopyManagementGroup(const QVManagementId& id);
    bool CopyManagementPropertySet(const QVManagementId& id);
    bool CopyManagementAssignment(const QVManagementId& id);
    bool CopyObservationSessionAt(std::int32_t index);
    bool CopyObservationSessions();
    bool CopyXSectionTemplate(const zvl::WString& name);
    bool CopyXSectionTemplates();
    bool CopyRsmData();
    bool CopySettingsRecord();
    bool CopyStationEquationList(const zvl::WString& name);
    bool CopyStationEquationListAt(std::uint32_t index);
    bool CopyStationEquations();
    bool CopyStakeReportConfig(const zvl::WString& name);
    bool CopyStakeReportConfigAt(std::int32_t index);
    bool CopyStakeReportConfigs();

private:
    // One dataset per feature code that source's objects carry, then one for its uncoded objects,
    // appended to out; the copies are made through cloner.
    void SplitDatasetByCode(QVDataset* source, std::vector<QVDataset*>& out, QVDataCloner& cloner);

    // Options come first: code that needs them reads the container's first field.
    QVDataOptions m_options;
    QVJobSettings m_jobSettings;
    std::vector<QVDataset*> m_datasets;
    std::int32_t m_currentDatasetIndex = 0;
    QVDataDictionary* m_dataDictionary = nullptr;
    QVXSectionTemplates* m_crossSectionTemplates = nullptr;
    QVLayersLibrary* m_layersLibrary = nullptr;
    QVAlignmentPartsDictionary* m_alignmentParts = nullptr;
    QVStationEquationDictionary* m_stationEquations = nullptr;
    std::vector<zvl::WString> m_writtenFiles;
    KeyedTextMap m_keyedTexts;
    std::vector<QVAntenna*> m_antennas;
    std::vector<QVNamedConstant*> m_namedConstants;
    NumberedItemMap m_numberedObjects;
    // The key of each held object, so that neither adding nor copying walks the map.
    std::unordered_map<const QVNumberedItem*, std::int32_t> m_numberedKeys;
    std::map<const QVDataset*, std::shared_ptr<QVOptionalValues>> m_optionalValues;
    QVBlockDefinitionList* m_blockDefinitions = nullptr;
    QVCustomSymbolsLibrary* m_customSymbols = nullptr;
    QVManagementStore* m_management = nullptr;
    QVHoleList* m_holes = nullptr;
    std::vector<std::shared_ptr<QVEquipmentGroup>> m_equipmentGroups;
    std::vector<std::shared_ptr<QVEquipment>> m_equipment;
    std::vector<std::shared_ptr<QVCalibrationRecord>> m_calibrations;
    QVStakeReportConfigList* m_stakeReportConfigs = nullptr;
    QVObsSessionList* m_observationSessions = nullptr;
    QVBimProjectDictionaryList* m_bimProjects = nullptr;
    QVSettingsRecord* m_settingsRecord = nullptr;
    QVPointCloudDictionaryList* m_pointClouds = nullptr;
    QVDataCloner* m_cloner = nullptr;
    QVRsmData* m_rsmData = nullptr;
    QVData* m_attachedData = nullptr;
    QVNamedConstant* m_lastNamedConstant = nullptr;
    QVAntenna* m_lastAntenna = nullptr;
    Tag m_tag{0, zvl::WString()};
    // Not owned; set by an export run while it lasts.
    std::vector<zvl::WString>* m_writtenFilesWatch = nullptr;
};

} // namespace zvl::qv
