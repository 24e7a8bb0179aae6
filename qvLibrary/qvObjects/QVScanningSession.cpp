#include "qvObjects/QVScanningSession.h"

#include "zvlutils/Log.h"

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVScanningSession";
constexpr int kLineFilePosition = 76;
constexpr int kLineRecordSetRecord = 425;
constexpr int kLineNamedPointText = 491;
constexpr int kLineGetRecord = 634;
constexpr int kLineGetNamedPoint = 680;

} // namespace

// ---------------------------------------------------------------------------------------------
// QVScanFileRecord

const QVNamedCoord2D* QVScanFileRecord::GetPosition(int index) const
{
    if (index < 0 || index >= GetPositionCount())
    {
        zvl_err_log(kSource, kLineFilePosition, "");
        return nullptr;
    }
    return &m_positions[static_cast<std::size_t>(index)];
}

bool QVScanFileRecord::VisitCoordinates(QVCoordVisitor& visitor)
{
    for (auto& position : m_positions)
    {
        if (!visitor.VisitCoord2D(position.GetPosition()))
            return false;
    }
    return true;
}

void QVScanFileRecord::CopyFrom(const QVScanFileRecord& source)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    m_path = source.m_path;
    m_integer1 = source.m_integer1;
    m_integer2 = source.m_integer2;
    m_positions.insert(m_positions.end(), source.m_positions.begin(), source.m_positions.end());
}

QVScanFileRecord* QVScanFileRecord::Clone() const
{
    auto* copy = new QVScanFileRecord();
    copy->CopyFrom(*this);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// QVScanRecordSet

const QVCoordRecord& QVScanRecordSet::GetRecord(int index) const
{
    if (index < 0 || index > 2)
    {
        zvl_err_log(kSource, kLineRecordSetRecord, "");
        return m_records[0];
    }
    return m_records[index];
}

void QVScanRecordSet::SetRecord(int index, const QVCoordRecord& record)
{
    if (index >= 0 && index <= 2)
        m_records[index] = record;
}

void QVScanRecordSet::SetRecord(int index, const zvl::WString& name, double x, double y, double z)
{
    if (index < 0 || index > 2)
        return;
    m_records[index].SetName(name);
    m_records[index].SetXYZ(x, y, z);
}

bool QVScanRecordSet::VisitCoordinates(QVCoordVisitor& visitor)
{
    for (auto& record : m_records)
    {
        if (!visitor.VisitRecord(record))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// QVScanNamedPoint

const zvl::WString& QVScanNamedPoint::GetText(int index) const
{
    if (index < 0 || index > 3)
    {
        zvl_err_log(kSource, kLineNamedPointText, "");
        return m_texts[0];
    }
    return m_texts[index];
}

void QVScanNamedPoint::CopyFrom(const QVScanNamedPoint& source)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    SetPosition(source.m_position);
    for (int i = 0; i < 4; ++i)
        m_texts[i] = source.m_texts[i];
}

QVScanNamedPoint* QVScanNamedPoint::Clone() const
{
    auto* copy = new QVScanNamedPoint();
    copy->CopyFrom(*this);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// QVScanningSession

QVScanningSession::~QVScanningSession()
{
    delete m_fileRecord;
    delete m_recordSet;
    for (QVScanNamedPoint* point : m_namedPoints)
        delete point;
}

void QVScanningSession::SetFileRecord(QVScanFileRecord* record)
{
    if (record == m_fileRecord)
        return;
    delete m_fileRecord;
    m_fileRecord = record;
}

void QVScanningSession::SetRecordSet(QVScanRecordSet* set)
{
    if (set == m_recordSet)
        return;
    delete m_recordSet;
    m_recordSet = set;
}

void QVScanningSession::AddRecord(const zvl::WString& name, double x, double y, double z)
{
    QVCoordRecord record(2, 5);
    record.SetName(name);
    record.SetXYZ(x, y, z);
    m_records.push_back(record);
}

const QVCoordRecord* QVScanningSession::GetRecord(int index) const
{
    if (index < 0 || index >= GetRecordCount())
    {
        zvl_err_log(kSource, kLineGetRecord, "");
        return nullptr;
    }
    return &m_records[static_cast<std::size_t>(index)];
}

void QVScanningSession::AddNamedPoint(QVScanNamedPoint* point)
{
    if (point)
        m_namedPoints.push_back(point);
}

QVScanNamedPoint* QVScanningSession::GetNamedPoint(int index) const
{
    if (index < 0 || index >= GetNamedPointCount())
    {
        zvl_err_log(kSource, kLineGetNamedPoint, "");
        return nullptr;
    }
    return m_namedPoints[static_cast<std::size_t>(index)];
}

bool QVScanningSession::VisitCoordinates(QVCoordVisitor& visitor)
{
    if (m_fileRecord && !m_fileRecord->VisitCoordinates(visitor))
        return false;
    for (auto& record : m_records)
    {
        if (!visitor.VisitRecord(record))
            return false;
    }
    if (m_recordSet && !m_recordSet->VisitCoordinates(visitor))
        return false;
    for (QVScanNamedPoint* point : m_namedPoints)
    {
        if (!visitor.VisitTriple(point->GetPosition()))
            return false;
    }
    return true;
}

void QVScanningSession::CopyFrom(const QVScanningSession& source)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    m_text = source.m_text;
    m_records = source.m_records;
    if (source.m_fileRecord)
        SetFileRecord(source.m_fileRecord->Clone());
    if (source.m_recordSet)
        SetRecordSet(source.m_recordSet->Clone());
    for (const QVScanNamedPoint* point : source.m_namedPoints)
        m_namedPoints.push_back(point->Clone());
}

QVScanningSession* QVScanningSession::Clone() const
{
    auto* copy = new QVScanningSession();
    copy->CopyFrom(*this);
    return copy;
}

} // namespace zvl::qv
