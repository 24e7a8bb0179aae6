#include "qvObjects/QVOrientationJob.h"

#include "zvlutils/Log.h"

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVOrientationJob";
constexpr int kLineTextSetText = 208;
constexpr int kLineStationPoint = 300;
constexpr int kLineGetStation = 379;
constexpr int kLineGetTextSet = 398;

} // namespace

zvl::WString QVOrientationTextSet::GetText(int index) const
{
    if (index < 0 || index > 3)
    {
        zvl_err_log(kSource, kLineTextSetText, "");
        return m_texts[0];
    }
    return m_texts[index];
}

QVOrientationStation::~QVOrientationStation()
{
    delete m_recordSet;
    for (QVScanNamedPoint* point : m_points)
        delete point;
}

void QVOrientationStation::SetRecordSet(QVScanRecordSet* set)
{
    if (set == m_recordSet)
        return;
    delete m_recordSet;
    m_recordSet = set;
}

void QVOrientationStation::AddPoint(QVScanNamedPoint* point)
{
    if (point)
        m_points.push_back(point);
}

QVScanNamedPoint* QVOrientationStation::GetPoint(int index) const
{
    if (index < 0 || index >= GetPointCount())
    {
        zvl_err_log(kSource, kLineStationPoint, "");
        return nullptr;
    }
    return m_points[static_cast<std::size_t>(index)];
}

void QVOrientationStation::CopyFrom(const QVOrientationStation& source)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    if (source.m_recordSet)
        SetRecordSet(source.m_recordSet->Clone());
    for (const QVScanNamedPoint* point : source.m_points)
        m_points.push_back(point->Clone());
}

QVOrientationStation* QVOrientationStation::Clone() const
{
    auto* copy = new QVOrientationStation();
    copy->CopyFrom(*this);
    return copy;
}

QVOrientationJob::~QVOrientationJob()
{
    for (QVOrientationStation* station : m_stations)
        delete station;
    for (QVOrientationTextSet* set : m_textSets)
        delete set;
}

void QVOrientationJob::AddStation(QVOrientationStation* station)
{
    if (station)
        m_stations.push_back(station);
}

void QVOrientationJob::AddTextSet(QVOrientationTextSet* set)
{
    if (set)
        m_textSets.push_back(set);
}

QVOrientationStation* QVOrientationJob::GetStation(int index) const
{
    if (index < 0 || index >= GetStationCount())
    {
        zvl_err_log(kSource, kLineGetStation, "");
        return nullptr;
    }
    return m_stations[static_cast<std::size_t>(index)];
}

QVOrientationTextSet* QVOrientationJob::GetTextSet(int index) const
{
    if (index < 0 || index >= GetTextSetCount())
    {
        zvl_err_log(kSource, kLineGetTextSet, "");
        return nullptr;
    }
    return m_textSets[static_cast<std::size_t>(index)];
}

bool QVOrientationJob::VisitCoordinates(QVCoordVisitor& visitor)
{
    for (QVOrientationStation* station : m_stations)
    {
        if (QVScanRecordSet* set = station->GetRecordSet())
        {
            if (!set->VisitCoordinates(visitor))
                return false;
        }
    }
    return true;
}

void QVOrientationJob::CopyFrom(const QVOrientationJob& source)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    for (const QVOrientationStation* station : source.m_stations)
        m_stations.push_back(station->Clone());
    for (const QVOrientationTextSet* set : source.m_textSets)
        m_textSets.push_back(set->Clone());
}

QVOrientationJob* QVOrientationJob::Clone() const
{
    auto* copy = new QVOrientationJob();
    copy->CopyFrom(*this);
    return copy;
}

} // namespace zvl::qv
