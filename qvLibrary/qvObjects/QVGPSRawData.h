#pragma once

#include "QVExport.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVJobContext.h"
#include "qvObjects/QVTSRawData.h"
#include "zvlutils/DateTime.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <vector>

namespace zvl::qv {

class QVAntenna;
class QVData;
class QVDataCloner;
class QVNumberedItem;
class QVObsSession;

// ---------------------------------------------------------------------------------------------
// Value records of a GNSS observation

// Variances and covariances of a position; axes 1 and 2 are horizontal, axis 3 vertical.
class QV_API QVCovariance
{
public:
    QVCovariance() = default;
    QVCovariance(const QVCovariance&) = default;
    QVCovariance& operator=(const QVCovariance&) = default;
    virtual ~QVCovariance() = default;

    QVCovariance* Clone() const { return new QVCovariance(*this); }

    // sqrt(|v1| + |v2|), sqrt(|v1| + |v2| + |v3|), sqrt(|v3|).
    double GetHorizontalSigma() const;
    double GetPositionSigma() const;
    double GetVerticalSigma() const;
    // Writes the three sigmas; false, correlations untouched, when one of them is 0.
    bool GetSigmasAndCorrelations(double& s1, double& s2, double& s3, double& r12, double& r13,
                                  double& r23) const;
    void SetSigmasAndCorrelations(double s1, double s2, double s3, double r12, double r13, double r23);

    double variance1 = 0.0;
    double variance2 = 0.0;
    double variance3 = 0.0;
    double covariance12 = 0.0;
    double covariance13 = 0.0;
    double covariance23 = 0.0;
};

// Precision components; a component that is exactly 0.0 is missing (NaN counts as present).
// Log lines (source "qvObjects/QVGPSRawData"): 418, 445, 460 CompletePrecision given a value not
// larger than what the present components already account for.
class QV_API QVGnssPrecision
{
public:
    QVGnssPrecision() = default;
    QVGnssPrecision(double h1, double h2, double v) : horizontal1(h1), horizontal2(h2), vertical(v) {}
    QVGnssPrecision(const QVGnssPrecision&) = default;
    QVGnssPrecision& operator=(const QVGnssPrecision&) = default;
    virtual ~QVGnssPrecision() = default;

    QVGnssPrecision* Clone() const { return new QVGnssPrecision(*this); }

    // sqrt(h1^2 + h2^2).
    double GetHorizontal() const;
    // No component is missing.
    bool IsComplete() const;
    // Fills missing components from a horizontal value and then from a total value (0.0: not
    // given). A step whose value is too small is logged and changes nothing.
    void CompletePrecision(double horizontal, double total);

    double horizontal1 = 0.0;
    double horizontal2 = 0.0;
    double vertical = 0.0;
};

// Seven values, stored and copied only.
class QV_API QVGnssExtraValues
{
public:
    static constexpr int Count = 7;

    QVGnssExtraValues() = default;
    QVGnssExtraValues(const QVGnssExtraValues&) = default;
    QVGnssExtraValues& operator=(const QVGnssExtraValues&) = default;
    virtual ~QVGnssExtraValues() = default;

    QVGnssExtraValues* Clone() const { return new QVGnssExtraValues(*this); }

    double values[Count] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
};

// A number, a text and two date-times (the second one 2010-01-01 00:00:00 by default).
class QV_API QVGnssDatedRecord
{
public:
    QVGnssDatedRecord();
    QVGnssDatedRecord(const QVGnssDatedRecord&) = default;
    QVGnssDatedRecord& operator=(const QVGnssDatedRecord&) = default;
    virtual ~QVGnssDatedRecord() = default;

    QVGnssDatedRecord* Clone() const { return new QVGnssDatedRecord(*this); }

    std::uint32_t number = 0;
    zvl::WString text;
    zvl::DateTime time;
    zvl::DateTime secondTime;
};

// Solution types of a GNSS observation. Codes without a text of their own read as "USER_INPUT".
enum QVGnssSolutionType : std::uint32_t
{
    QVSolutionNone = 0,        // "NO_SOLUTION"
    QVSolutionStandalone = 1,  // "STANDALONE"
    QVSolutionCodeDiff = 2,    // "CODE_DIFF"
    QVSolutionFloat = 3,       // "FLOAT"
    QVSolutionFixed = 4,       // "FIXED"
    QVSolutionFixedSwing = 6,  // "FIXED_SWING"
    QVSolutionConvergePpp = 15, // "CONVERGE_PPP"
    QVSolutionFloatPpp = 16,   // "FLOAT_PPP"
    QVSolutionFixedPpp = 17,   // "FIXED_PPP"
    QVSolutionFloatTrilm = 131, // "FLOAT_TRILM"
    QVSolutionFixedTrilm = 132, // "FIXED_TRILM"
    QVSolutionUserInput = 133, // "USER_INPUT"
};

// When an observation was made: a date-time and a 16-bit value.
struct QV_API QVTimeStamp
{
    zvl::DateTime time;
    std::uint16_t value = 0;
};

// ---------------------------------------------------------------------------------------------
// Raw observations

// The record side of a raw observation: its name is the name of the observed point.
class QV_API QVRawObservationRecord : public QVRawRecord
{
public:
    ~QVRawObservationRecord() override = default;

    void SetName(const zvl::WString& name) override { SetObservedName(name); }
    const zvl::WString& GetName() const override { return GetObservedName(); }

protected:
    QVRawObservationRecord() = default;

    virtual void SetObservedName(const zvl::WString& name) = 0;
    virtual const zvl::WString& GetObservedName() const = 0;
};

// Base of every raw observation. The observed point is a base of the observation, answering
// object type 2, so an observation can stand in a dataset's main list as well as in a raw-data
// list, and deleting it through either base frees the whole observation. Owns its extra
// coordinate record.
class QV_API QVRawObservation : public QVRawObservationRecord, public QVPoint
{
public:
    QVRawObservation(const QVRawObservation&) = delete;
    QVRawObservation& operator=(const QVRawObservation&) = delete;
    ~QVRawObservation() override;

    // The record's name and the point's name are one name: that of the point's coordinate record.
    using QVRawObservationRecord::GetName;
    using QVRawObservationRecord::SetName;

    // Raw-data list family: 1.
    std::uint32_t GetRawKind() const override { return 1; }
    // 0 measured kinds, 1 group kind, 2 GNSS observation.
    virtual std::uint32_t GetRecordKind() const = 0;
    virtual void SetTimeStamp(const zvl::DateTime& time, std::uint16_t value);
    virtual const QVTimeStamp& GetTimeStamp() const { return m_timeStamp; }
    // Time interface: the time stamp with the 16-bit value 0.
    void SetTime(const zvl::DateTime& time) override { SetTimeStamp(time, 0); }
    const zvl::DateTime* GetTime() const override { return &m_timeStamp.time; }

    std::uint32_t GetObjectType() const override { return QVKindRawObservation; }

    // A new observation of the same class (CreateRawObservation) filled by CopyFrom; null for
    // classes the factory does not make. The caller owns it.
    QVRawObservation* Clone() const override;
    QVRawObservation* Clone(QVDataCloner* cloner) const;

    // The observed point and its coordinate record.
    QVPoint& GetPoint() { return *this; }
    const QVPoint& GetPoint() const { return *this; }
    QVCoordRecord* GetPointRecord() { return &m_record; }
    const QVCoordRecord* GetPointRecord() const { return &m_record; }
    // The observation whose point this object is; null for other objects.
    static QVRawObservation* FromPoint(QVDataObject* point) { return dynamic_cast<QVRawObservation*>(point); }
    static const QVRawObservation* FromPoint(const QVDataObject* point)
    {
        return dynamic_cast<const QVRawObservation*>(point);
    }

    double GetAntennaHeight() const { return m_antennaHeight; }
    void SetAntennaHeight(double height) { m_antennaHeight = height; }
    double GetSecondValue() const { return m_secondValue; }
    void SetSecondValue(double value) { m_secondValue = value; }
    // Owned; may be null.
    QVCoordRecord* GetExtraCoordRecord() const { return m_extraRecord; }
    // Takes ownership and frees the record it replaces; giving the held record again changes nothing.
    void SetExtraCoordRecord(QVCoordRecord* record);

protected:
    QVRawObservation() = default;

    void SetObservedName(const zvl::WString& name) override { m_record.SetName(name); }
    const zvl::WString& GetObservedName() const override { return m_record.GetName(); }

    // The part every raw observation copies: the point (with the cloner), a deep copy of the
    // extra coordinate record, the time stamp, the antenna height and the second value.
    void CopyRawPart(const QVDataObject& source, QVDataCloner* cloner);

private:
    QVTimeStamp m_timeStamp;
    double m_antennaHeight = 0.0;
    double m_secondValue = 0.0;
    QVCoordRecord* m_extraRecord = nullptr;
};

// The two references of a GNSS observation to numbered objects of the root container.
class QV_API QVGnssReferences
{
public:
    virtual ~QVGnssReferences() = default;
    virtual void SetNumberedRef1(QVNumberedItem* object) = 0;
    virtual QVNumberedItem* GetNumberedRef1() const = 0;
    virtual void SetNumberedRef2(QVNumberedItem* object) = 0;
    virtual QVNumberedItem* GetNumberedRef2() const = 0;

protected:
    QVGnssReferences() = default;
    QVGnssReferences(const QVGnssReferences&) = default;
    QVGnssReferences& operator=(const QVGnssReferences&) = default;
};

// The job context of a GNSS observation (kind 4). Its time operations are the observation's.
class QV_API QVGnssJobContext : public QVRecordJobContext
{
public:
    ~QVGnssJobContext() override = default;

protected:
    QVGnssJobContext() : QVRecordJobContext(4) {}
};

// A GNSS observation: solution, covariances, precision, counts and references to the records of
// its job. Owns its coordinate triples and its dated record; never what it refers to (antenna,
// raw record, numbered objects, session, job-context records).
class QV_API QVGnssObservation : public QVRawObservation, public QVGnssReferences, public QVGnssJobContext
{
public:
    static constexpr int CountFields = 8;

    QVGnssObservation() = default;
    ~QVGnssObservation() override;

    // GetInt is the job context's kind (4); the point's integer property is GetPoint().GetInt().
    using QVGnssJobContext::GetInt;
    // The occupied point's record of the job context (the observed point's is GetPointRecord).
    using QVGnssJobContext::GetCoordRecord;
    using QVGnssJobContext::SetCoordRecord;

    std::uint32_t GetRawKind() const override { return m_rawKind; }
    void SetRawKind(std::uint32_t kind) { m_rawKind = kind; }
    std::uint32_t GetRecordKind() const override { return 2; }
    // Both the time interface and the job context act on the time stamp.
    void SetTime(const zvl::DateTime& time) override { QVRawObservation::SetTime(time); }
    const zvl::DateTime* GetTime() const override { return QVRawObservation::GetTime(); }

    // Copy from another GNSS observation (a raw observation of another kind gives only its raw
    // part). References go through the cloner when one is given; the job context is not copied.
    void CopyFrom(const QVDataObject& source, QVDataCloner* cloner) override;
    void CopyFrom(const QVGnssObservation& source, QVDataCloner* cloner);

    std::uint32_t GetSolutionType() const { return m_solutionType; }
    void SetSolutionType(std::uint32_t type) { m_solutionType = type; }
    zvl::WString GetSolutionTypeText() const { return SolutionTypeText(m_solutionType); }
    static zvl::WString SolutionTypeText(std::uint32_t type);
    // Case-sensitive; any other text gives 133.
    static std::uint32_t SolutionTypeFromText(const zvl::WString& text);

    // Counts 1 to 8 (-1: no value); another number reads -1 and sets nothing.
    std::int32_t GetCount(int n) const;
    void SetCount(int n, std::int32_t value);
    std::uint32_t GetValue9() const { return m_value9; }
    void SetValue9(std::uint32_t value) { m_value9 = value; }
    // Sum of counts 1 to 7 that are at least 1.
    std::uint32_t GetTotalCount() const;

    const QVCovariance& GetCovariance1() const { return m_covariance1; }
    void SetCovariance1(const QVCovariance& value) { m_covariance1 = value; }
    const QVCovariance& GetCovariance2() const { return m_covariance2; }
    void SetCovariance2(const QVCovariance& value) { m_covariance2 = value; }
    const QVGnssPrecision& GetPrecision() const { return m_precision; }
    void SetPrecision(const QVGnssPrecision& value) { m_precision = value; }
    const QVGnssExtraValues& GetExtraValues() const { return m_extraValues; }
    // Also marks the extra values present.
    void SetExtraValues(const QVGnssExtraValues& values);
    bool HasExtraValues() const { return m_hasExtraValues != 0; }

    // Owned; may be null. The setters take ownership and free what they replace.
    QVCoordTriple* GetCoordinates1() const { return m_coordinates[0]; }
    QVCoordTriple* GetCoordinates2() const { return m_coordinates[1]; }
    QVCoordTriple* GetCoordinates3() const { return m_coordinates[2]; }
    void SetCoordinates1(QVCoordTriple* triple) { ReplaceTriple(0, triple); }
    void SetCoordinates2(QVCoordTriple* triple) { ReplaceTriple(1, triple); }
    void SetCoordinates3(QVCoordTriple* triple) { ReplaceTriple(2, triple); }
    QVGnssDatedRecord* GetDatedRecord() const { return m_datedRecord; }
    void SetDatedRecord(QVGnssDatedRecord* record);

    QVAntenna* GetAntenna() const { return m_antenna; }
    void SetAntenna(QVAntenna* antenna) { m_antenna = antenna; }
    // The container's antenna of that type, added when missing; an empty type clears the reference.
    void SetAntennaByType(const zvl::WString& type, QVData& data);

    std::uint8_t GetFlagA() const { return m_flagA; }
    void SetFlagA(std::uint8_t flag) { m_flagA = flag; }
    std::uint8_t GetFlagB() const { return m_flagB; }
    void SetFlagB(std::uint8_t flag) { m_flagB = flag; }
    QVRawRecord* GetRawRecord() const { return m_rawRecord; }
    void SetRawRecord(QVRawRecord* record) { m_rawRecord = record; }
    QVObsSession* GetSession() const { return m_session; }
    void SetSession(QVObsSession* session) { m_session = session; }

    void SetNumberedRef1(QVNumberedItem* object) override { m_numbered1 = object; }
    QVNumberedItem* GetNumberedRef1() const override { return m_numbered1; }
    void SetNumberedRef2(QVNumberedItem* object) override { m_numbered2 = object; }
    QVNumberedItem* GetNumberedRef2() const override { return m_numbered2; }

private:
    // Reached through GetPoint(), beside the point's GetInt.
    using QVRawObservation::SetInt;

    void ReplaceTriple(int index, QVCoordTriple* triple);

    QVAntenna* m_antenna = nullptr;
    std::uint32_t m_rawKind = 1;
    QVCovariance m_covariance1;
    QVCovariance m_covariance2;
    QVGnssPrecision m_precision;
    QVCoordTriple* m_coordinates[3] = {nullptr, nullptr, nullptr};
    QVGnssExtraValues m_extraValues;
    QVGnssDatedRecord* m_datedRecord = nullptr;
    std::uint32_t m_solutionType = QVSolutionNone;
    std::int32_t m_counts[CountFields] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::uint32_t m_value9 = 0;
    QVRawRecord* m_rawRecord = nullptr;
    std::uint8_t m_flagA = 0;
    std::uint8_t m_flagB = 0;
    std::uint8_t m_hasExtraValues = 0;
    QVNumberedItem* m_numbered1 = nullptr;
    QVNumberedItem* m_numbered2 = nullptr;
    QVObsSession* m_session = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Measured and group observations

// A raw observation with a total-station style measurement (owned). Record kind 0; the concrete
// classes tell themselves apart by GetMeasuredKind.
class QV_API QVMeasuredObservation : public QVRawObservation
{
public:
    ~QVMeasuredObservation() override;

    std::uint32_t GetRecordKind() const override { return 0; }
    virtual std::uint32_t GetMeasuredKind() const = 0;

    // Copies into the held measurement, created as a copy when there is none.
    void SetMeasurement(const QVTSMeasurement& measurement);
    void ClearMeasurement();
    QVTSMeasurement* GetMeasurement() const { return m_measurement; }

    // The raw part, then a fresh copy of the source's measurement (through the cloner when given;
    // none when the source has none). Kinds add their texts and flag.
    void CopyFrom(const QVDataObject& source, QVDataCloner* cloner) override;

protected:
    QVMeasuredObservation() = default;
    virtual void CopyOwnFields(const QVMeasuredObservation& source) = 0;

private:
    QVTSMeasurement* m_measurement = nullptr;
};

// Measured kind 0: one text.
class QV_API QVMeasuredTextObservation : public QVMeasuredObservation
{
public:
    QVMeasuredTextObservation() = default;
    std::uint32_t GetMeasuredKind() const override { return 0; }
    virtual void SetText1(const zvl::WString& text) { m_text1 = text; }
    virtual const zvl::WString& GetText1() const { return m_text1; }

protected:
    void CopyOwnFields(const QVMeasuredObservation& source) override;

private:
    zvl::WString m_text1;
};

// Measured kind 1: two texts.
class QV_API QVMeasuredTwoTextObservation : public QVMeasuredObservation
{
public:
    QVMeasuredTwoTextObservation() = default;
    std::uint32_t GetMeasuredKind() const override { return 1; }
    virtual void SetText1(const zvl::WString& text) { m_text1 = text; }
    virtual const zvl::WString& GetText1() const { return m_text1; }
    virtual void SetText2(const zvl::WString& text) { m_text2 = text; }
    virtual const zvl::WString& GetText2() const { return m_text2; }

protected:
    void CopyOwnFields(const QVMeasuredObservation& source) override;

private:
    zvl::WString m_text1;
    zvl::WString m_text2;
};

// Measured kind 2: two texts and a flag.
class QV_API QVMeasuredFlagObservation : public QVMeasuredObservation
{
public:
    QVMeasuredFlagObservation() = default;
    std::uint32_t GetMeasuredKind() const override { return 2; }
    virtual void SetText1(const zvl::WString& text) { m_text1 = text; }
    virtual const zvl::WString& GetText1() const { return m_text1; }
    virtual void SetText2(const zvl::WString& text) { m_text2 = text; }
    virtual const zvl::WString& GetText2() const { return m_text2; }
    virtual void SetFlag(bool flag) { m_flag = flag; }
    virtual bool GetFlag() const { return m_flag; }

protected:
    void CopyOwnFields(const QVMeasuredObservation& source) override;

private:
    zvl::WString m_text1;
    zvl::WString m_text2;
    bool m_flag = false;
};

// The label of a group observation.
struct QV_API QVGroupLabel
{
    zvl::WString text1;
    std::uint16_t value = 0;
    zvl::WString text2;
};

// Record kind 1: ties an antenna, a position, a session, a numbered object, a label and a list of
// other raw records together. Owns its coordinates and label; refers to everything else.
class QV_API QVRawGroupObservation : public QVRawObservation
{
public:
    QVRawGroupObservation() = default;
    ~QVRawGroupObservation() override;

    std::uint32_t GetRecordKind() const override { return 1; }

    QVAntenna* GetAntenna() const { return m_antenna; }
    void SetAntenna(QVAntenna* antenna) { m_antenna = antenna; }
    // The container's antenna of that type, added when missing; an empty type clears the reference.
    void SetAntennaByType(const zvl::WString& type, QVData& data);
    // Owned; may be null. Takes ownership and frees the triple it replaces.
    QVCoordTriple* GetCoordinates() const { return m_coordinates; }
    void SetCoordinates(QVCoordTriple* triple);
    void SetIntValues(std::uint32_t value1, std::uint32_t value2)
    {
        m_value1 = value1;
        m_value2 = value2;
    }
    std::uint32_t GetIntValue1() const { return m_value1; }
    std::uint32_t GetIntValue2() const { return m_value2; }
    QVObsSession* GetSession() const { return m_session; }
    void SetSession(QVObsSession* session) { m_session = session; }
    QVNumberedItem* GetNumberedRef() const { return m_numbered; }
    void SetNumberedRef(QVNumberedItem* object) { m_numbered = object; }
    // Replaces the label; null when there is none.
    void SetLabel(const zvl::WString& text1, std::uint16_t value, const zvl::WString& text2);
    void ClearLabel();
    const QVGroupLabel* GetLabel() const { return m_label; }
    // Null is ignored.
    void AddRawRecord(QVRawRecord* record);
    int GetRawRecordCount() const { return static_cast<int>(m_rawRecords.size()); }
    // Null outside 0..count-1.
    QVRawRecord* GetRawRecord(int index) const;

    // The raw part, item name, values, coordinates and label; with a cloner the references are its
    // copies and the source's raw records are cloned and appended; without one the references and
    // the list are taken as they are.
    void CopyFrom(const QVDataObject& source, QVDataCloner* cloner) override;

private:
    QVAntenna* m_antenna = nullptr;
    QVCoordTriple* m_coordinates = nullptr;
    std::uint32_t m_value1 = 0;
    std::uint32_t m_value2 = 0;
    QVObsSession* m_session = nullptr;
    QVNumberedItem* m_numbered = nullptr;
    QVGroupLabel* m_label = nullptr;
    std::vector<QVRawRecord*> m_rawRecords;
};

// A new, empty raw observation of the source's class (record kind 0 by measured kind, 1 group,
// 2 GNSS), or null for null and for other classes. The caller owns it.
QV_API QVRawObservation* CreateRawObservation(const QVRawObservation* source);

} // namespace zvl::qv
