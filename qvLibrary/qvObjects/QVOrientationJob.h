#pragma once

#include "QVExport.h"
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVScanningSession.h"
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

// A station of an orientation job: an optional record set and points.
class QV_API QVOrientationStation : public QVNamedObject
{
public:
    QVOrientationStation() = default;
    QVOrientationStation(const QVOrientationStation&) = delete;
    QVOrientationStation& operator=(const QVOrientationStation&) = delete;
    ~QVOrientationStation() override;

    QVScanRecordSet* GetRecordSet() const { return m_recordSet; }
    // Hands the set to the station; a set it replaces is freed.
    void SetRecordSet(QVScanRecordSet* set);
    void AddPoint(QVScanNamedPoint* point);
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    QVScanNamedPoint* GetPoint(int index) const;

    void CopyFrom(const QVOrientationStation& source);
    QVOrientationStation* Clone() const;

private:
    QVScanRecordSet* m_recordSet = nullptr;
    std::vector<QVScanNamedPoint*> m_points;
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
