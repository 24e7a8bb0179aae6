/*
 * Keeps a tree of owned objects: a job holds stations and text sets, and a station holds an
 * optional parameter block, an optional record set and its points. Setters and Add methods take
 * over the pointer they are given, and the destructors free what is held. CopyFrom and Clone work
 * level by level, each object cloning what it owns, so a copied job has its own stations and text
 * sets. Getters with an index log when it is out of range, then give element 0 for fixed arrays or
 * null for lists.
 */
#include "qvObjects/QVOrientationJob.h"

#include "zvlutils/Log.h"

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVOrientationJob";
constexpr int kLineValue = 45;
constexpr int kLineParametersExtra = 95;
constexpr int kLinePointExtra = 169;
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

// ---------------------------------------------------------------------------------------------
// QVOrientationValues

void QVOrientationValues::Assign(const QVOrientationValues& source)
{
    for (int i = 0; i < 6; ++i)
        m_values[i] = source.m_values[i];
}

double QVOrientationValues::GetValue(int index) const
{
    if (index < 0 || index > 5)
    {
        zvl_err_log(kSource, kLineValue, "");
        return m_values[0];
    }
    return m_values[index];
}

// Not virtual: called through a QVOrientationValues pointer to a derived block, such as
// QVOrientationParameters, it gives a plain block with the six values only.
QVOrientationValues* QVOrientationValues::Clone() const
{
    auto* copy = new QVOrientationValues();
    copy->Assign(*this);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// QVOrientationParameters

void QVOrientationParameters::CopyFrom(const QVScanParameters& source)
{
    if (&source == this)
        return;
    QVScanParameters::CopyFrom(source);
    // A source that is not an orientation block has no such values to give, so the target keeps
    // its own six and four.
    const auto* other = dynamic_cast<const QVOrientationParameters*>(&source);
    if (!other)
        return;
    for (int i = 0; i < 6; ++i)
        SetValue(i, other->GetValue(i));
    for (int i = 0; i < 4; ++i)
        SetExtra(i, other->GetExtra(i));
}

QVOrientationParameters* QVOrientationParameters::Clone() const
{
    auto* copy = new QVOrientationParameters();
    copy->CopyFrom(*this);
    return copy;
}

double QVOrientationParameters::GetExtra(int index) const
{
    if (index < 0 || index > 3)
    {
        zvl_err_log(kSource, kLineParametersExtra, "");
        return m_extra[0];
    }
    return m_extra[index];
}

// ---------------------------------------------------------------------------------------------
// QVOrientationPoint

QVOrientationPoint::~QVOrientationPoint()
{
    delete m_values;
}

QVOrientationPoint::QVOrientationPoint(const QVOrientationPoint& other)
    : QVScanNamedPoint(other), m_values(other.m_values ? other.m_values->Clone() : nullptr),
      m_dateTime(other.m_dateTime), m_extra{other.m_extra[0], other.m_extra[1]}
{
}

QVOrientationPoint& QVOrientationPoint::operator=(const QVOrientationPoint& other)
{
    if (&other == this)
        return *this;
    // The clone is made before anything changes, so if it throws, the point keeps its old state.
    QVOrientationValues* values = other.m_values ? other.m_values->Clone() : nullptr;
    QVScanNamedPoint::operator=(other);
    m_dateTime = other.m_dateTime;
    m_extra[0] = other.m_extra[0];
    m_extra[1] = other.m_extra[1];
    delete m_values;
    m_values = values;
    return *this;
}

void QVOrientationPoint::CopyFrom(const QVScanNamedPoint& source)
{
    if (&source == this)
        return;
    QVScanNamedPoint::CopyFrom(source);
    const auto* other = dynamic_cast<const QVOrientationPoint*>(&source);
    if (!other)
        return;
    m_dateTime = other->m_dateTime;
    m_extra[0] = other->m_extra[0];
    m_extra[1] = other->m_extra[1];
    // A source without a block leaves the target's block in place, while operator= would set it to
    // null.
    if (other->m_values)
        SetValues(other->m_values->Clone());
}

QVOrientationPoint* QVOrientationPoint::Clone() const
{
    auto* copy = new QVOrientationPoint();
    copy->CopyFrom(*this);
    return copy;
}

double QVOrientationPoint::GetExtra(int index) const
{
    if (index != 0 && index != 1)
    {
        zvl_err_log(kSource, kLinePointExtra, "");
        return m_extra[0];
    }
    return m_extra[index];
}

void QVOrientationPoint::SetValues(QVOrientationValues* values)
{
    // Handing in the block already held must do nothing, or the delete would leave m_values
    // pointing to freed memory. Passing null frees the block and leaves the point without one.
    if (values == m_values)
        return;
    delete m_values;
    m_values = values;
}

// ---------------------------------------------------------------------------------------------
// QVOrientationStation

QVOrientationStation::~QVOrientationStation()
{
    delete m_parameters;
    delete m_recordSet;
    for (QVOrientationPoint* point : m_points)
        delete point;
}

void QVOrientationStation::SetParameters(QVOrientationParameters* parameters)
{
    if (parameters == m_parameters)
        return;
    delete m_parameters;
    m_parameters = parameters;
}

void QVOrientationStation::SetRecordSet(QVScanRecordSet* set)
{
    if (set == m_recordSet)
        return;
    delete m_recordSet;
    m_recordSet = set;
}

void QVOrientationStation::AddPoint(QVOrientationPoint* point)
{
    // Null is dropped here, so loops over m_points can use each entry without a check.
    if (point)
        m_points.push_back(point);
}

QVOrientationPoint* QVOrientationStation::GetPoint(int index) const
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
    // Copying a station onto itself would push into m_points while the loop below reads it, which
    // can invalidate the loop's iterators.
    if (&source == this)
        return;
    SetName(source.GetName());
    if (source.m_parameters)
        SetParameters(source.m_parameters->Clone());
    if (source.m_recordSet)
        SetRecordSet(source.m_recordSet->Clone());
    // Points go after those already held. Clone starts from an empty station, so its list matches
    // the source in number and order.
    for (const QVOrientationPoint* point : source.m_points)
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
    // Stops at the first record set that answers false: if the second of three stations fails, the
    // third is not visited. Stations without a set are passed over, and a job without stations
    // answers true.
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
    // Each clone brings its own parameters, record set and points, so the source may be deleted
    // afterwards without affecting the stations copied here.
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
