#pragma once

#include "QVExport.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVScanningSession.h"
#include "zvlutils/DateTime.h"
#include "zvlutils/WString.h"

#include <vector>

namespace zvl::qv {

// Four texts.
class QV_API QVOrientationTextSet
{
public:
    QVOrientationTextSet() = default;
    QVOrientationTextSet(const QVOrientationTextSet&) = default;
    QVOrientationTextSet& operator=(const QVOrientationTextSet&) = default;
    virtual ~QVOrientationTextSet() = default;

    // Index 0 to 3; any other index logs and gives text 0.
    zvl::WString GetText(int index) const;
    void SetText(int index, const zvl::WString& text)
    {
        if (index >= 0 && index < 4)
            m_texts[index] = text;
    }
    void CopyFrom(const QVOrientationTextSet& source) { *this = source; }
    QVOrientationTextSet* Clone() const { return new QVOrientationTextSet(*this); }

private:
    zvl::WString m_texts[4];
};

// Six values.
class QV_API QVOrientationValues
{
public:
    QVOrientationValues() = default;
    QVOrientationValues(const QVOrientationValues&) = default;
    QVOrientationValues& operator=(const QVOrientationValues&) = default;
    virtual ~QVOrientationValues() = default;

    virtual void Assign(const QVOrientationValues& source);

    // Index 0 to 5; any other index logs and gives value 0.
    double GetValue(int index) const;
    void SetValue(int index, double value)
    {
        if (index >= 0 && index < 6)
            m_values[index] = value;
    }
    QVOrientationValues* Clone() const;

private:
    double m_values[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
};

// Scanning parameters with six values and four extra values.
class QV_API QVOrientationParameters : public QVScanParameters, public QVOrientationValues
{
public:
    QVOrientationParameters() = default;
    QVOrientationParameters(const QVOrientationParameters&) = default;
    QVOrientationParameters& operator=(const QVOrientationParameters&) = default;
    ~QVOrientationParameters() override = default;

    // The scanning parameters; from another orientation block also the six and the four values.
    void CopyFrom(const QVScanParameters& source) override;
    QVOrientationParameters* Clone() const override;

    // Index 0 to 3; any other index logs and gives extra 0.
    double GetExtra(int index) const;
    void SetExtra(int index, double value)
    {
        if (index >= 0 && index < 4)
            m_extra[index] = value;
    }

private:
    double m_extra[4] = {0.0, 0.0, 0.0, 0.0};
};

// A named scanning point with an optional value block, a date-time and two extra values.
class QV_API QVOrientationPoint : public QVScanNamedPoint
{
public:
    QVOrientationPoint() = default;
    // Deep: the copy holds a clone of the source's value block (or none).
    QVOrientationPoint(const QVOrientationPoint& other);
    QVOrientationPoint& operator=(const QVOrientationPoint& other);
    ~QVOrientationPoint() override;

    // The named point; from another orientation point also the date-time, the extra values and a
    // clone of its value block.
    void CopyFrom(const QVScanNamedPoint& source) override;
    QVOrientationPoint* Clone() const override;

    // Index 0 or 1; any other index logs and gives extra 0.
    double GetExtra(int index) const;
    void SetExtra(int index, double value)
    {
        if (index == 0 || index == 1)
            m_extra[index] = value;
    }
    const zvl::DateTime& GetDateTime() const { return m_dateTime; }
    void SetDateTime(const zvl::DateTime& dateTime) { m_dateTime = dateTime; }
    QVOrientationValues* GetValues() const { return m_values; }
    // Hands the block to the point; a block it replaces is freed.
    void SetValues(QVOrientationValues* values);

private:
    QVOrientationValues* m_values = nullptr;
    zvl::DateTime m_dateTime;
    double m_extra[2] = {0.0, 0.0};
};

// A station of an orientation job: an optional parameter block, an optional record set and points.
class QV_API QVOrientationStation : public QVNamedObject
{
public:
    QVOrientationStation() = default;
    QVOrientationStation(const QVOrientationStation&) = delete;
    QVOrientationStation& operator=(const QVOrientationStation&) = delete;
    ~QVOrientationStation() override;

    QVOrientationParameters* GetParameters() const { return m_parameters; }
    // Hands the block to the station; a block it replaces is freed.
    void SetParameters(QVOrientationParameters* parameters);
    QVScanRecordSet* GetRecordSet() const { return m_recordSet; }
    // Hands the set to the station; a set it replaces is freed.
    void SetRecordSet(QVScanRecordSet* set);
    void AddPoint(QVOrientationPoint* point);
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    QVOrientationPoint* GetPoint(int index) const;

    void CopyFrom(const QVOrientationStation& source);
    QVOrientationStation* Clone() const;

private:
    QVOrientationParameters* m_parameters = nullptr;
    QVScanRecordSet* m_recordSet = nullptr;
    std::vector<QVOrientationPoint*> m_points;
};

// A named orientation job: stations and text sets; owns them.
class QV_API QVOrientationJob : public QVNamedObject, public QVSecondName
{
public:
    QVOrientationJob() = default;
    QVOrientationJob(const QVOrientationJob&) = delete;
    QVOrientationJob& operator=(const QVOrientationJob&) = delete;
    ~QVOrientationJob() override;

    void AddStation(QVOrientationStation* station);
    void AddTextSet(QVOrientationTextSet* set);
    int GetStationCount() const { return static_cast<int>(m_stations.size()); }
    QVOrientationStation* GetStation(int index) const;
    int GetTextSetCount() const { return static_cast<int>(m_textSets.size()); }
    QVOrientationTextSet* GetTextSet(int index) const;

    // The record sets of the stations, in order.
    bool VisitCoordinates(QVCoordVisitor& visitor);
    void CopyFrom(const QVOrientationJob& source);
    QVOrientationJob* Clone() const;

private:
    std::vector<QVOrientationStation*> m_stations;
    std::vector<QVOrientationTextSet*> m_textSets;
};

} // namespace zvl::qv
