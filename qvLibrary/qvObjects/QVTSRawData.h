#pragma once

// Total-station raw records, their measurements and blocks, the generic and session-reference raw
// records, and the raw-data list of a dataset.
//
// Log lines (source "qvObjects/QVTSRawData", empty message):
//   616  IsFace2 must compute the face and the zenith angle cannot be derived
//   638, 656, 673, 689, 715, 739, 754, 767  a derived quantity of a measurement type without it
//        (slope distance, height difference, horizontal distance, horizontal angle, zenith angle,
//        elevation angle, azimuth, offset value)
//   784, 803, 820, 829, 846, 862, 874  a type-checked setter on a type without that value (slope
//        distance, height difference, horizontal distance, offset value, horizontal angle, zenith
//        angle, azimuth)
//   1200, 1220, 1230, 1240  text lists of an annotated shot: count, get, add, clear with a bad list
//        index (1220 also for a bad text index)
//   1811  SetStationRecord of a resection
//   1957  GetStakePoint with an index outside 0..3

#include "QVExport.h"
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVJobContext.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/DateTime.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <vector>

namespace zvl::qv {

class PointNumberSequence;
class QVData;
class QVDataCloner;
class QVDataObject;
class QVExternalDataList;
class QVKeyedText;
class QVObsSession;

// ---------------------------------------------------------------------------------------------
// Blocks and the named constant

// Atmospheric data of a record or session; a temperature of -273 means not set.
struct QV_API QVMeteoData
{
    std::uint32_t value1 = 0;
    std::uint32_t value2 = 0;
    double temperature = -273.0;
    double value3 = 0.0;
    double value4 = 0.0;
    double value5 = 0.0;
};

// Equipment data of a record or session; the first text is a session's key.
struct QV_API QVEquipmentInfo
{
    zvl::WString text1;
    zvl::DateTime date;
    std::uint32_t value = 0;
    zvl::WString text2;
    zvl::WString text3;
};

// Auxiliary data of a record. A record's block carries the text and the two groups of four values;
// value and flag stay 0 there.
struct QV_API QVAuxiliaryInfo
{
    zvl::WString text;
    std::uint32_t value = 0;
    std::uint64_t wide[4] = {0, 0, 0, 0};
    std::uint32_t narrow[4] = {0, 0, 0, 0};
    std::uint8_t flag = 0;
};

// A named value kept once per root container.
class QV_API QVNamedConstant
{
public:
    QVNamedConstant() = default;
    QVNamedConstant(const zvl::WString& name, double value) : m_name(name), m_value(value) {}
    QVNamedConstant(const QVNamedConstant&) = default;
    QVNamedConstant& operator=(const QVNamedConstant&) = default;
    virtual ~QVNamedConstant() = default;

    const zvl::WString& GetName() const { return m_name; }
    void SetName(const zvl::WString& name) { m_name = name; }
    double GetValue() const { return m_value; }
    void SetValue(double value) { m_value = value; }

    bool operator==(const QVNamedConstant& other) const
    {
        return m_name.Compare(other.m_name) == 0 && m_value == other.m_value;
    }
    bool operator!=(const QVNamedConstant& other) const { return !(*this == other); }

private:
    zvl::WString m_name;
    double m_value = 0.0;
};

// ---------------------------------------------------------------------------------------------
// Measurement

// Vertical-angle conversion (degrees). Mode 0 returns the angle; otherwise negate returns -angle;
// mode 2 turns a zenith reading within 45 degrees of the horizon (after taking 360 from angles of
// 315 and more) into 90 - angle (plus 360 below -45) and returns other angles as they stand; every
// other mode gives 90 - angle, plus 360 below 0.
QV_API double ConvertVerticalAngle(double angle, std::uint32_t mode, bool negate);

// The measured values of one pointing, in one of thirteen forms (types 0..12). Derived quantities
// are computed on demand; a type without the quantity logs and answers the largest double.
class QV_API QVTSMeasurement
{
public:
    enum Type : std::uint32_t
    {
        e_HVS = 0,    // horizontal angle, zenith angle, slope distance
        e_HVD = 1,    // horizontal angle, horizontal distance, height difference
        e_HV = 2,     // horizontal angle, zenith angle
        e_Offset = 3, // height difference, horizontal distance, offset value
        e_NEU = 4,    // north (x), east (y), up (z)
        e_BRGAZ = 5,  // azimuth, horizontal angle
        e_HA = 6,     // horizontal angle
        e_VA = 7,     // zenith angle
        e_SD = 9,     // slope distance
        e_HDVD = 10,  // horizontal distance, height difference
        e_HD = 11,    // horizontal distance
        e_VD = 12,    // height difference
    };

    // The value a derived quantity answers for a type without it.
    static constexpr double NoValue = 1.7976931348623157e308;

    explicit QVTSMeasurement(std::uint32_t type);
    QVTSMeasurement(const QVTSMeasurement& other) = default;
    QVTSMeasurement& operator=(const QVTSMeasurement& other) = default;
    virtual ~QVTSMeasurement() = default;

    // Values 0..3; other indexes are ignored (-1.0 when read).
    virtual void SetValue(int index, double value);
    virtual double GetValue(int index) const;
    // The values are not touched.
    virtual void SetType(std::uint32_t type);
    virtual std::uint32_t GetType() const;
    virtual void SetIntValue1(std::uint32_t value);
    virtual std::uint32_t GetIntValue1() const;
    virtual void SetIntValue2(std::uint32_t value);
    virtual std::uint32_t GetIntValue2() const;
    virtual void SetIntValue3(std::uint32_t value);
    virtual std::uint32_t GetIntValue3() const;
    virtual void SetFlag1(bool on);
    virtual bool GetFlag1() const;
    // This pointing closes a direction set.
    virtual void SetSetClosed(bool on);
    virtual bool IsSetClosed() const;
    virtual void SetFlag3(bool on);
    virtual bool GetFlag3() const;
    // Stores the face: false face 1, true face 2.
    virtual void SetFace2(bool face2);
    // The stored face; without one, computed from the zenith angle of types 0, 1 and 7 (false for
    // the other types).
    virtual bool IsFace2() const;

    // Derived quantities (degrees for angles).
    double GetHorizontalAngle() const;
    double GetAzimuth() const;
    double GetZenithAngle() const;
    double GetElevationAngle() const;
    double GetHorizontalDistance() const;
    double GetHeightDifference() const;
    double GetSlopeDistance() const;
    double GetOffsetValue() const;
    double GetFourthValue() const { return m_values[3]; }

    // Type-checked setters: write the type's slot, or only log for a type without the value.
    void SetHorizontalAngle(double value);
    void SetAzimuth(double value);
    void SetZenithAngle(double value);
    void SetHorizontalDistance(double value);
    void SetHeightDifference(double value);
    void SetSlopeDistance(double value);
    void SetOffsetValue(double value);
    void SetFourthValue(double value) { m_values[3] = value; }

    // Stored and copied only.
    std::vector<zvl::WString>& GetFirstTexts() { return m_firstTexts; }
    const std::vector<zvl::WString>& GetFirstTexts() const { return m_firstTexts; }
    std::vector<zvl::WString>& GetSecondTexts() { return m_secondTexts; }
    const std::vector<zvl::WString>& GetSecondTexts() const { return m_secondTexts; }

    // Named constant: code 0 means the referenced constant applies (default code 3).
    void SetConstantCode(std::uint32_t code) { m_constantCode = code; }
    std::uint32_t GetConstantCode() const { return m_constantCode; }
    // A non-null constant also sets the code to 0. Not owned.
    void SetConstantRecord(QVNamedConstant* constant);
    QVNamedConstant* GetConstantRecord() const { return m_constant; }
    // References the container's constant equal to the given one (a copy is added when there is
    // none); null constant or container changes nothing.
    void SetConstantFrom(const QVNamedConstant* constant, QVData* data);
    // The referenced constant's value when the code is 0, else 0.0.
    double GetConstantValue() const;

    // Every field; the named constant becomes the cloner's copy of the source's (the source's own
    // without a cloner), which sets the code to 0.
    void CopyFrom(const QVTSMeasurement& source, QVDataCloner* cloner);
    // A new measurement (type 0) filled by CopyFrom; null for null. The caller owns it.
    static QVTSMeasurement* CopyOf(const QVTSMeasurement* source, QVDataCloner* cloner);

    // The conversion of ConvertVerticalAngle with mode 2 treated like every mode other than 0.
    static double ConvertVerticalAngle(double angle, std::uint32_t mode, bool negate);

private:
    // The zenith angle of the types that have one; false for the others (nothing logged).
    bool ZenithOf(double& out) const;

    std::vector<zvl::WString> m_firstTexts;
    std::vector<zvl::WString> m_secondTexts;
    double m_values[4] = {0.0, 0.0, 0.0, 0.0};
    std::uint32_t m_type;
    std::uint32_t m_int1 = 0;
    std::uint32_t m_int2 = 0;
    std::uint32_t m_int3 = 0;
    std::uint32_t m_constantCode = 3;
    QVNamedConstant* m_constant = nullptr;
    std::uint32_t m_face = 0;
    std::uint8_t m_flags = 0;
};

// ---------------------------------------------------------------------------------------------
// Raw records

// Common interface of the records of a raw-data list. GetRawKind tells the family:
// 0 total-station records, 1 raw observations, 2 generic records, 3 session references.
class QV_API QVRawRecord : public QVNamedRecordBase
{
public:
    QVRawRecord() = default;
    QVRawRecord(const QVRawRecord&) = default;
    QVRawRecord& operator=(const QVRawRecord&) = default;
    ~QVRawRecord() override = default;

    virtual std::uint32_t GetRawKind() const = 0;
    virtual void SetTime(const zvl::DateTime& time) = 0;
    virtual const zvl::DateTime* GetTime() const = 0;
};

// The job context a record embeds (kind given at construction), with the job-context interface
// over it. The owner supplies the two time operations.
class QV_API QVRecordJobContext : public QVJobContextInterface
{
public:
    ~QVRecordJobContext() override = default;

    void CopyContextTo(QVJobContextInterface* target) const override { m_context.CopyContextTo(target); }
    std::uint32_t GetInt() const override { return m_context.GetInt(); }
    QVJobInfoRecord* GetJobInfo() const override { return m_context.GetJobInfo(); }
    void SetJobInfo(QVJobInfoRecord* record) override { m_context.SetJobInfo(record); }
    QVUnitsRecord* GetUnits() const override { return m_context.GetUnits(); }
    void SetUnits(QVUnitsRecord* record) override { m_context.SetUnits(record); }
    QVStationRecord* GetStation() const override { return m_context.GetStation(); }
    void SetStation(QVStationRecord* record) override { m_context.SetStation(record); }
    QVCoordRecord* GetCoordRecord() const override { return m_context.GetCoordRecord(); }
    void SetCoordRecord(QVCoordRecord* record) override { m_context.SetCoordRecord(record); }
    QVJobContext* GetJobContext() override { return &m_context; }

    // The context's kind.
    std::uint32_t GetContextInt() const { return m_context.GetInt(); }

protected:
    explicit QVRecordJobContext(std::uint32_t kind) : m_context(kind) {}

private:
    QVJobContext m_context;
};

// Base of every total-station record (kinds 0..9). Owns its measurements and blocks; the station
// record and the session are references. Blocks and text fall back on the session and the
// station record (see GetMeteo, GetText).
class QV_API QVTSRecord : public QVRawRecord, public QVSecondName
{
public:
    QVTSRecord(const QVTSRecord&) = delete;
    QVTSRecord& operator=(const QVTSRecord&) = delete;
    ~QVTSRecord() override;

    std::uint32_t GetRawKind() const override { return 0; }
    virtual std::uint32_t GetRecordKind() const = 0;
    virtual void SetHeight(double height) { m_height = height; }
    virtual double GetHeight() const { return m_height; }
    virtual void SetExtraValue(double value) { m_extraValue = value; }
    virtual double GetExtraValue() const { return m_extraValue; }
    virtual void ClearMeasurement();
    // Copies into the own measurement, created by copy construction when there is none.
    virtual void SetMeasurement(const QVTSMeasurement& measurement);
    virtual QVTSMeasurement* GetMeasurement() const { return m_measurement; }
    virtual void ClearSecondMeasurement();
    virtual void SetSecondMeasurement(const QVTSMeasurement& measurement);
    virtual QVTSMeasurement* GetSecondMeasurement() const { return m_secondMeasurement; }
    virtual void SetIntValue(std::uint32_t value) { m_intValue = value; }
    virtual std::uint32_t GetIntValue() const { return m_intValue; }
    // Stores the reference; true.
    virtual bool SetStationRecord(QVTSRecord* station);
    virtual QVTSRecord* GetStationRecord() const { return m_station; }
    virtual void SetMeteo(const QVMeteoData& meteo);
    virtual void ClearMeteo();
    // The own block, else the session's, else the station record's (followed as far as the chain
    // goes; a chain that loops ends with false). False, out unchanged, when there is none.
    virtual bool GetMeteo(QVMeteoData& out) const;
    virtual void SetEquipment(const QVEquipmentInfo& equipment);
    virtual void ClearEquipment();
    // As GetMeteo.
    virtual bool GetEquipment(QVEquipmentInfo& out) const;
    // Stores the text and the two groups of values.
    virtual void SetAuxiliaryInfo(const QVAuxiliaryInfo& info);
    virtual void ClearAuxiliaryInfo();
    // As GetMeteo without the session step; transfers the text and the two groups of values.
    virtual bool GetAuxiliaryInfo(QVAuxiliaryInfo& out) const;
    virtual void SetSession(QVObsSession* session) { m_session = session; }
    virtual QVObsSession* GetSession() const { return m_session; }
    virtual void SetFlag(std::uint8_t flag) { m_flag = flag; }
    virtual std::uint8_t GetFlag() const { return m_flag; }
    virtual void SetText(const zvl::WString& text) { m_text = text; }
    // The text of the session's first reference when the session has one, else the own text.
    virtual const zvl::WString& GetText() const;
    // The common part: names, values, time, flag, text, coordinates, own blocks, measurements (the
    // cloner's copies, or copies by value without a cloner) and references (the cloner's copies;
    // taken as they are without a cloner). Each kind adds its own fields from a source of its kind.
    virtual void CopyFrom(const QVTSRecord& source, QVDataCloner* cloner);

    void SetTime(const zvl::DateTime& time) override { m_time = time; }
    const zvl::DateTime* GetTime() const override { return &m_time; }

    // Coordinates computed for the record; null while any component is invalid.
    void SetCoordinates(const QVCoordTriple& coordinates);
    void SetSecondCoordinates(const QVCoordTriple& coordinates);
    const QVCoordTriple* GetCoordinates() const { return m_coordinates.IsValid() ? &m_coordinates : nullptr; }
    const QVCoordTriple* GetSecondCoordinates() const
    {
        return m_secondCoordinates.IsValid() ? &m_secondCoordinates : nullptr;
    }

protected:
    QVTSRecord() = default;

    // Copies into the slot's measurement, creating it when there is none.
    static void StoreMeasurement(QVTSMeasurement*& slot, const QVTSMeasurement& measurement);
    // The slot gets a fresh copy of the source (through the cloner when given), or none.
    static void ReplaceMeasurement(QVTSMeasurement*& slot, const QVTSMeasurement* source, QVDataCloner* cloner);
    static void ClearSlot(QVTSMeasurement*& slot);

private:
    double m_height = 0.0;
    double m_extraValue = 0.0;
    QVTSMeasurement* m_measurement = nullptr;
    QVTSMeasurement* m_secondMeasurement = nullptr;
    std::uint32_t m_intValue = 0;
    zvl::DateTime m_time;
    std::uint8_t m_flag = 0;
    zvl::WString m_text;
    QVTSRecord* m_station = nullptr;
    QVCoordTriple m_coordinates;
    QVCoordTriple m_secondCoordinates;
    QVObsSession* m_session = nullptr;
    QVMeteoData* m_meteo = nullptr;
    QVEquipmentInfo* m_equipment = nullptr;
    QVAuxiliaryInfo* m_auxiliary = nullptr;
};

// Base of the observation kinds 0..3: an integer property (1 unless the constructor says
// otherwise), a text and an owned observation measurement.
class QV_API QVTSObservation : public QVTSRecord, public QVIntProperty
{
public:
    ~QVTSObservation() override;

    // The common part, then the text, the integer property and the observation measurement.
    void CopyFrom(const QVTSRecord& source, QVDataCloner* cloner) override;

    const zvl::WString& GetObservationText() const { return m_observationText; }
    void SetObservationText(const zvl::WString& text) { m_observationText = text; }
    void SetObservationMeasurement(const QVTSMeasurement& measurement);
    // Creates a type-0 measurement when there is none and sets its values 0..2.
    void SetObservationValues(double a, double b, double c);
    void ClearObservationMeasurement();
    QVTSMeasurement* GetObservationMeasurement() const { return m_observationMeasurement; }

protected:
    explicit QVTSObservation(std::uint32_t integer = 1);

private:
    zvl::WString m_observationText;
    QVTSMeasurement* m_observationMeasurement = nullptr;
};

// Kind 0: a backsight oriented by an azimuth (its measurement of type 5).
class QV_API QVTSAzimuthBacksight : public QVTSObservation
{
public:
    QVTSAzimuthBacksight() = default;

    std::uint32_t GetRecordKind() const override { return 0; }
    void CopyFrom(const QVTSRecord& source, QVDataCloner* cloner) override;

    // Not owned.
    QVDataObject* GetBacksightPoint() const { return m_backsightPoint; }
    void SetBacksightPoint(QVDataObject* point) { m_backsightPoint = point; }
    std::uint8_t GetAzimuthFlag() const { return m_azimuthFlag; }
    void SetAzimuthFlag(std::uint8_t flag) { m_azimuthFlag = flag; }

private:
    QVDataObject* m_backsightPoint = nullptr;
    std::uint8_t m_azimuthFlag = 0;
};

// Kind 1: a backsight to a known point; it opens a direction set.
class QV_API QVTSPointBacksight : public QVTSObservation
{
public:
    QVTSPointBacksight() = default;

    std::uint32_t GetRecordKind() const override { return 1; }
    void CopyFrom(const QVTSRecord& source, QVDataCloner* cloner) override;

    // Not owned.
    QVDataObject* GetBacksightPoint() const { return m_backsightPoint; }
    void SetBacksightPoint(QVDataObject* point) { m_backsightPoint = point; }

private:
    QVDataObject* m_backsightPoint = nullptr;
};

// Shot types as the job history writes them; type 0 is also written as QVShotTypeForeSightName.
inline constexpr int QVShotTypeCount = 11;
inline constexpr const wchar_t* QVShotTypeNames[QVShotTypeCount] = {
    L"ERawMeasShotTsSideShot",          L"ERawMeasShotTsPtmOffset",
    L"ERawMeasShotTsPtlOffset",         L"ERawMeasShotTs2PtHaDOffset",
    L"ERawMeasShotTsHaVaOffset",        L"ERawMeasShotTsHiddenPtOffset",
    L"ERawMeasShotTs2LinesOffset",      L"ERawMeasShotTsLineAndCornerOffset",
    L"ERawMeasShotTsPlaneAndCornerOffset", L"ERawMeasShotColumnOffset",
    L"ERawMeasShotTsLROffset",
};
inline constexpr const wchar_t* QVShotTypeForeSightName = L"ERawMeasShotTsForeSight";

// The context integer of records made without one.
inline constexpr std::uint32_t QVNoContextInt = 0xFFFFFFFFu;

// Kind 2: a shot to a point, with the point's codes, a job context, a third measurement and
// attached files (owned).
class QV_API QVTSShot : public QVTSObservation, public QVRecordJobContext
{
public:
    explicit QVTSShot(std::uint32_t shotType = 0, std::uint32_t contextInt = QVNoContextInt);
    ~QVTSShot() override;

    // GetInt is the observation's integer property; the context's kind is GetContextInt.
    using QVTSObservation::GetInt;
    // The time operations of the context are the record's.
    void SetTime(const zvl::DateTime& time) override { QVTSRecord::SetTime(time); }
    const zvl::DateTime* GetTime() const override { return QVTSRecord::GetTime(); }

    std::uint32_t GetRecordKind() const override { return 2; }
    // The observation part, the codes (through the cloner), the third measurement and a copy of
    // the attached files; not the job context.
    void CopyFrom(const QVTSRecord& source, QVDataCloner* cloner) override;

    std::uint32_t GetShotType() const { return m_shotType; }
    QVPointCodeList& GetCodes() { return m_codes; }
    const QVPointCodeList& GetCodes() const { return m_codes; }
    void SetThirdMeasurement(const QVTSMeasurement& measurement);
    void ClearThirdMeasurement();
    QVTSMeasurement* GetThirdMeasurement() const { return m_thirdMeasurement; }
    // Takes ownership and frees the list it replaces; giving the held list again changes nothing.
    void SetAttachments(QVExternalDataList* attachments);
    QVExternalDataList* GetAttachments() const { return m_attachments; }

private:
    QVPointCodeList m_codes;
    QVTSMeasurement* m_thirdMeasurement = nullptr;
    QVExternalDataList* m_attachments = nullptr;
    std::uint32_t m_shotType;
};

// Kind 3: a shot with two text lists (0 and 1).
class QV_API QVTSAnnotatedShot : public QVTSShot
{
public:
    explicit QVTSAnnotatedShot(std::uint32_t shotType = 0);

    std::uint32_t GetRecordKind() const override { return 3; }
    void CopyFrom(const QVTSRecord& source, QVDataCloner* cloner) override;

    void AddListText(int list, const zvl::WString& text);
    // Empty for a bad list or text index.
    zvl::WString GetListText(int list, int index) const;
    int GetListTextCount(int list) const;
    void ClearListTexts(int list);

private:
    std::vector<zvl::WString>* ListOf(int list, int line);
    const std::vector<zvl::WString>* ListOf(int list, int line) const;

    std::vector<zvl::WString> m_lists[2];
};

// Kind 4: one text.
class QV_API QVTSTextRecord : public QVTSRecord
{
public:
    QVTSTextRecord() = default;

    std::uint32_t GetRecordKind() const override { return 4; }
    void CopyFrom(const QVTSRecord& source, QVDataCloner* cloner) override;

    const zvl::WString& GetContent() const { return m_content; }
    void SetContent(const zvl::WString& text) { m_content = text; }

private:
    zvl::WString m_content;
};

// Texts of the components of a resection pointing (use 0..7) and of the coordinates of its known
// point (use of coordinates 0..3), as the job history writes them.
inline constexpr const wchar_t* QVResectionUseTexts[8] = {L"HVSD", L"H---", L"-V--", L"--SD",
                                                          L"HV--", L"H-SD", L"-VSD", L"----"};
inline constexpr const wchar_t* QVResectionCoordinateUseTexts[4] = {L"--", L"H-", L"-V", L"HV"};

// Kind 5: one pointing of a resection to a known point.
class QV_API QVTSResectionElement : public QVTSRecord
{
public:
    QVTSResectionElement() = default;
    ~QVTSResectionElement() override;

    std::uint32_t GetRecordKind() const override { return 5; }
    void CopyFrom(const QVTSRecord& source, QVDataCloner* cloner) override;

    void SetElementMeasurement(const QVTSMeasurement& measurement);
    void ClearElementMeasurement();
    QVTSMeasurement* GetElementMeasurement() const { return m_elementMeasurement; }
    void SetKnownPoint(const QVCoordTriple& point);
    // Null while any component is invalid.
    const QVCoordTriple* GetKnownPoint() const { return m_knownPoint.IsValid() ? &m_knownPoint : nullptr; }
    // Components used: 0 "HVSD" (all) .. 7 "----" (none).
    void SetUse(std::uint32_t use) { m_use = use; }
    std::uint32_t GetUse() const { return m_use; }
    // Coordinates used: 0 "--", 1 "H-", 2 "-V", 3 "HV".
    void SetUseCoordinates(std::uint32_t use) { m_useCoordinates = use; }
    std::uint32_t GetUseCoordinates() const { return m_useCoordinates; }

private:
    QVTSMeasurement* m_elementMeasurement = nullptr;
    QVCoordTriple m_knownPoint;
    std::uint32_t m_use = 0;
    std::uint32_t m_useCoordinates = 3;
};

// Kind 7: a position and an integer.
class QV_API QVTSPositionRecord : public QVTSRecord
{
public:
    QVTSPositionRecord() = default;

    std::uint32_t GetRecordKind() const override { return 7; }
    void CopyFrom(const QVTSRecord& source, QVDataCloner* cloner) override;

    void SetPosition(const QVCoordTriple& position);
    // Null while any component is invalid.
    const QVCoordTriple* GetPosition() const { return m_position.IsValid() ? &m_position : nullptr; }
    void SetPositionInt(std::uint32_t value) { m_positionInt = value; }
    std::uint32_t GetPositionInt() const { return m_positionInt; }

private:
    QVCoordTriple m_position;
    std::uint32_t m_positionInt = 0;
};

// Kind 6: a position, an integer, a value and an 8-byte value.
class QV_API QVTSPositionValueRecord : public QVTSRecord
{
public:
    QVTSPositionValueRecord() = default;

    std::uint32_t GetRecordKind() const override { return 6; }
    void CopyFrom(const QVTSRecord& source, QVDataCloner* cloner) override;

    void SetPosition(const QVCoordTriple& position);
    // Null while any component is invalid.
    const QVCoordTriple* GetPosition() const { return m_position.IsValid() ? &m_position : nullptr; }
    void SetPositionInt(std::uint32_t value) { m_positionInt = value; }
    std::uint32_t GetPositionInt() const { return m_positionInt; }
    void SetPositionValue(double value) { m_positionValue = value; }
    double GetPositionValue() const { return m_positionValue; }
    void SetPositionExtra(std::uint64_t value) { m_positionExtra = value; }
    std::uint64_t GetPositionExtra() const { return m_positionExtra; }

private:
    QVCoordTriple m_position;
    std::uint32_t m_positionInt = 0;
    double m_positionValue = 0.0;
    std::uint64_t m_positionExtra = 0;
};

// A named list of records (entries may be empty); owns them. Copies are deep.
class QV_API QVTSRecordList : public QVNamedObject
{
public:
    QVTSRecordList() = default;
    QVTSRecordList(const QVTSRecordList& other);
    // Deletes the records held, then copies.
    QVTSRecordList& operator=(const QVTSRecordList& other);
    ~QVTSRecordList() override;

    // A named record joins the unnamed list's name; an unnamed record takes the list's name.
    // Null is appended as an empty entry.
    void AddRecord(QVTSRecord* record);
    int GetRecordCount() const { return static_cast<int>(m_records.size()); }
    // Null outside 0..count-1.
    QVTSRecord* GetRecord(int index) const;
    // The name, then a copy of every record (made by CreateTSRecord, filled by its CopyFrom) added
    // with AddRecord; empty entries stay empty.
    virtual void CopyFrom(const QVTSRecordList& source, QVDataCloner* cloner);

private:
    void DeleteRecords();

    std::vector<QVTSRecord*> m_records;
};

// A record list with an integer (1).
class QV_API QVTSRecordSet : public QVTSRecordList
{
public:
    QVTSRecordSet() = default;
    QVTSRecordSet(const QVTSRecordSet& other);
    QVTSRecordSet& operator=(const QVTSRecordSet& other);
    ~QVTSRecordSet() override = default;

    void CopyFrom(const QVTSRecordList& source, QVDataCloner* cloner) override;

    std::uint32_t GetInt() const { return m_int; }
    void SetInt(std::uint32_t value) { m_int = value; }

private:
    std::uint32_t m_int = 1;
};

// The adjustment results of a resection.
class QV_API QVResectionParameters
{
public:
    QVResectionParameters() = default;
    QVResectionParameters(const QVResectionParameters&) = default;
    QVResectionParameters& operator=(const QVResectionParameters&) = default;
    virtual ~QVResectionParameters() = default;

    // 0 "1D", 1 "2D", 2 "3D", 3 other.
    std::uint32_t GetDimension() const { return m_dimension; }
    void SetDimension(std::uint32_t value) { m_dimension = value; }
    double GetBacksightAngle() const { return m_backsightAngle; }
    void SetBacksightAngle(double value) { m_backsightAngle = value; }
    // North, east and up as x, y, z.
    const QVCoordTriple& GetStandardDeviations() const { return m_deviations; }
    void SetStandardDeviations(const QVCoordTriple& value) { m_deviations = value; }
    double GetFactor() const { return m_factor; }
    void SetFactor(double value) { m_factor = value; }
    std::uint32_t GetScaleMode() const { return m_scaleMode; }
    void SetScaleMode(std::uint32_t value) { m_scaleMode = value; }
    double GetBacksightDeviation() const { return m_backsightDeviation; }
    void SetBacksightDeviation(double value) { m_backsightDeviation = value; }

private:
    std::uint32_t m_dimension = 1;
    double m_backsightAngle = 0.0;
    QVCoordTriple m_deviations;
    double m_factor = 1.0;
    std::uint32_t m_scaleMode = 0;
    double m_backsightDeviation = 0.0;
};

// Kind 8: a station established by resection (the set-up record). It is itself the station: it
// refuses a station record. Owns its element lists and everything it points to.
class QV_API QVTSResection : public QVTSRecord, public QVRecordJobContext
{
public:
    explicit QVTSResection(std::uint32_t contextInt = QVNoContextInt);
    ~QVTSResection() override;

    void SetTime(const zvl::DateTime& time) override { QVTSRecord::SetTime(time); }
    const zvl::DateTime* GetTime() const override { return QVTSRecord::GetTime(); }

    std::uint32_t GetRecordKind() const override { return 8; }
    // Logs line 1811 and answers false.
    bool SetStationRecord(QVTSRecord* station) override;
    QVTSRecord* GetStationRecord() const override { return nullptr; }
    // The common part, the codes, text, factor, attached files, record set and list, parameters,
    // then a copy of every element list (empty entries stay empty); not the job context.
    void CopyFrom(const QVTSRecord& source, QVDataCloner* cloner) override;

    QVPointCodeList& GetCodes() { return m_codes; }
    const QVPointCodeList& GetCodes() const { return m_codes; }
    // Takes ownership; null is appended as an empty entry.
    void AddElementList(QVTSRecordList* list);
    int GetElementListCount() const { return static_cast<int>(m_elementLists.size()); }
    // Null outside 0..count-1.
    QVTSRecordList* GetElementList(int index) const;
    // The first list of that name (empty entries passed over), or null.
    QVTSRecordList* FindElementList(const zvl::WString& name) const;
    // The setters take ownership and free what they replace.
    void SetParameters(QVResectionParameters* parameters);
    QVResectionParameters* GetParameters() const { return m_parameters; }
    void SetRecordSet(QVTSRecordSet* set);
    QVTSRecordSet* GetRecordSet() const { return m_recordSet; }
    void SetRecordList(QVTSRecordList* list);
    QVTSRecordList* GetRecordList() const { return m_recordList; }
    void SetAttachments(QVExternalDataList* attachments);
    QVExternalDataList* GetAttachments() const { return m_attachments; }
    const zvl::WString& GetResectionText() const { return m_resectionText; }
    void SetResectionText(const zvl::WString& text) { m_resectionText = text; }
    // The station's scale factor (1.0).
    double GetScaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(double factor) { m_scaleFactor = factor; }

private:
    QVPointCodeList m_codes;
    std::vector<QVTSRecordList*> m_elementLists;
    QVResectionParameters* m_parameters = nullptr;
    QVTSRecordSet* m_recordSet = nullptr;
    QVTSRecordList* m_recordList = nullptr;
    QVExternalDataList* m_attachments = nullptr;
    zvl::WString m_resectionText;
    double m_scaleFactor = 1.0;
};

// Kind 9: a stakeout with its design, staked, end and line points.
class QV_API QVTSStakeout : public QVTSRecord, public QVRecordJobContext
{
public:
    static constexpr int PointCount = 4;

    explicit QVTSStakeout(std::uint32_t contextInt = QVNoContextInt);

    void SetTime(const zvl::DateTime& time) override { QVTSRecord::SetTime(time); }
    const zvl::DateTime* GetTime() const override { return QVTSRecord::GetTime(); }

    std::uint32_t GetRecordKind() const override { return 9; }
    void CopyFrom(const QVTSRecord& source, QVDataCloner* cloner) override;

    // 0 design, 1 staked, 2 end, 3 on the line; another index logs line 1957 and gives record 0.
    const QVCoordRecord& GetStakePoint(int index) const;
    // Another index than 0..3 is ignored.
    void SetStakePoint(int index, const QVCoordRecord& record);

private:
    QVCoordRecord m_points[PointCount];
};

// A new, empty record of the source's kind (the shot type and context integer of the source where
// the kind takes them), or null for null and for other kinds. The caller owns it.
QV_API QVTSRecord* CreateTSRecord(const QVTSRecord* source);

// ---------------------------------------------------------------------------------------------
// Generic and session-reference records

// Three values (0..2) with a code.
class QV_API QVRawValueBlock
{
public:
    explicit QVRawValueBlock(std::uint32_t code) : m_code(code) {}
    QVRawValueBlock(const QVRawValueBlock&) = default;
    QVRawValueBlock& operator=(const QVRawValueBlock&) = default;
    virtual ~QVRawValueBlock() = default;

    // Other indexes are ignored.
    virtual void SetValue(int index, double value);
    // -1.0 for another index.
    virtual double GetValue(int index) const;

    std::uint32_t GetCode() const { return m_code; }
    QVRawValueBlock* Clone() const { return new QVRawValueBlock(*this); }

private:
    double m_values[3] = {0.0, 0.0, 0.0};
    std::uint32_t m_code;
};

// A raw record with a second name, a time and a session reference (families 2 and 3).
class QV_API QVSessionRawRecord : public QVRawRecord, public QVSecondName
{
public:
    ~QVSessionRawRecord() override = default;

    // Not owned.
    virtual void SetSession(QVObsSession* session) { m_session = session; }
    virtual QVObsSession* GetSession() const { return m_session; }

    void SetTime(const zvl::DateTime& time) override { m_time = time; }
    const zvl::DateTime* GetTime() const override { return &m_time; }

protected:
    QVSessionRawRecord() = default;
    // Member-wise: time, names and the same session.
    QVSessionRawRecord(const QVSessionRawRecord&) = default;
    QVSessionRawRecord& operator=(const QVSessionRawRecord&) = default;

    // Time, name and second name.
    void CopyHeader(const QVSessionRawRecord& source);

private:
    zvl::DateTime m_time;
    QVObsSession* m_session = nullptr;
};

// Family 2: a record the library stores, copies and re-links without reading it. Owns its value
// block; the data object, keyed text and session are references.
class QV_API QVRawGenericRecord : public QVSessionRawRecord
{
public:
    explicit QVRawGenericRecord(std::uint32_t subKind) : m_subKind(subKind) {}
    // Member-wise with a copy of the value block (the references are the same); no assignment.
    QVRawGenericRecord(const QVRawGenericRecord& other);
    QVRawGenericRecord& operator=(const QVRawGenericRecord&) = delete;
    ~QVRawGenericRecord() override;

    std::uint32_t GetRawKind() const override { return 2; }

    // Fixed at construction.
    std::uint32_t GetSubKind() const { return m_subKind; }
    const zvl::WString& GetText() const { return m_text; }
    void SetText(const zvl::WString& text) { m_text = text; }
    double GetValue1() const { return m_values[0]; }
    double GetValue2() const { return m_values[1]; }
    double GetValue3() const { return m_values[2]; }
    double GetValue4() const { return m_values[3]; }
    void SetValue1(double value) { m_values[0] = value; }
    void SetValue2(double value) { m_values[1] = value; }
    void SetValue3(double value) { m_values[2] = value; }
    void SetValue4(double value) { m_values[3] = value; }
    QVRawValueBlock* GetValueBlock() const { return m_valueBlock; }
    // Copies into the owned block, created as a copy when there is none.
    void SetValueBlock(const QVRawValueBlock& block);
    QVDataObject* GetObject() const { return m_object; }
    void SetObject(QVDataObject* object) { m_object = object; }
    QVKeyedText* GetKeyedRecord() const { return m_keyedRecord; }
    void SetKeyedRecord(QVKeyedText* record) { m_keyedRecord = record; }

    // Time, names, text, values, value block; the references through the cloner (the data object
    // with the cloner's source dataset, the keyed text by key, the session), or as they are
    // without one. The sub-kind is not changed.
    void CopyFrom(const QVRawGenericRecord& source, QVDataCloner* cloner);
    // Same sub-kind, same references.
    QVRawGenericRecord* Clone() const;

private:
    zvl::WString m_text;
    std::uint32_t m_subKind;
    double m_values[4] = {0.0, 0.0, 0.0, 0.0};
    QVRawValueBlock* m_valueBlock = nullptr;
    QVDataObject* m_object = nullptr;
    QVKeyedText* m_keyedRecord = nullptr;
};

// Family 3: marks where a session applies in the sequence of records. Copies are member-wise
// (the same session).
class QV_API QVRawDataRef : public QVSessionRawRecord
{
public:
    QVRawDataRef() = default;
    QVRawDataRef(const QVRawDataRef&) = default;
    QVRawDataRef& operator=(const QVRawDataRef&) = default;
    ~QVRawDataRef() override = default;

    std::uint32_t GetRawKind() const override { return 3; }

    // Time and names; the session through the cloner (a source without one leaves it), or as it
    // is without a cloner.
    void CopyFrom(const QVRawDataRef& source, QVDataCloner* cloner);
    QVRawDataRef* Clone() const;
};

// ---------------------------------------------------------------------------------------------
// Raw-data list

// The raw records of a field job in recording order; owns its records.
class QV_API QVRawData
{
public:
    QVRawData() = default;
    QVRawData(const QVRawData&) = delete;
    QVRawData& operator=(const QVRawData&) = delete;
    virtual ~QVRawData();

    // Appends and takes ownership; null is ignored.
    void Add(QVRawRecord* record);
    // Deletes the record at the index and closes the gap; other indexes change nothing.
    void Remove(int index);

    int GetCount() const { return static_cast<int>(m_records.size()); }
    // Null outside 0..count-1.
    QVRawRecord* GetRecord(int index) const;

    // The record nearest the end with that name (family 3 never): request 0 total-station records
    // (with shotsOnly only shots of kind 2 or 3 whose integer property is 1), 1 families 1 and 4,
    // 2 families 2 and 4, 4 any family. With lastOnly only the last record is looked at.
    QVRawRecord* FindLastRecord(std::uint32_t request, const zvl::WString& name, bool shotsOnly, bool lastOnly) const;
    // The family-1 record nearest the end with that name and record kind (0xFFFFFFFF on either
    // side: any); with activeOnly only those whose point's integer property is 1.
    QVRawRecord* FindLastGnssRecord(std::uint32_t recordKind, const zvl::WString& name, bool activeOnly,
                                    bool lastOnly) const;
    // Hands every record's name to the sequence, then starts it.
    void CollectNames(PointNumberSequence& sequence) const;
    // The earliest start and latest end over families 0..2, where a family's start is the time of
    // its first timed record in list order (resection elements count as family 0). False, outputs
    // untouched, for an empty list; false when no record of those families has a time.
    bool GetTimeRange(zvl::DateTime& start, zvl::DateTime& end) const;
    // An azimuth backsight directly followed by a point backsight takes the latter's first
    // measurement value 1 as value 2 of its own first measurement.
    void CompleteFromFollowingRecord();

private:
    std::vector<QVRawRecord*> m_records;
};

// A new, empty record of the source's class (total-station records by kind, raw observations,
// generic records with the source's sub-kind, session references), or null for null and for
// other classes. The caller owns it.
QV_API QVRawRecord* CreateRawRecord(const QVRawRecord* source);

} // namespace zvl::qv
