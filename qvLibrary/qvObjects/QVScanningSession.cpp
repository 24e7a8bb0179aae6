#include "qvObjects/QVScanningSession.h"

#include "zvlutils/Log.h"

namespace zvl::qv {

namespace {

const char* const kSource = "qvObjects/QVScanningSession";
constexpr int kLineFilePosition = 76;
constexpr int kLineFrameCorner = 169;
constexpr int kLineFramePosition = 181;
constexpr int kLineParametersReal = 285;
constexpr int kLineParametersPosition = 304;
constexpr int kLineParameters2D = 326;
constexpr int kLineParametersCorner = 362;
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
// QVScanFrame

const QVCoord2D& QVScanFrame::GetCorner(int index) const
{
    if (index != 0 && index != 1)
    {
        zvl_err_log(kSource, kLineFrameCorner, "");
        return m_corners[0];
    }
    return m_corners[index];
}

const QVNamedCoord2D* QVScanFrame::GetPosition(int index) const
{
    if (index < 0 || index >= GetPositionCount())
    {
        zvl_err_log(kSource, kLineFramePosition, "");
        return nullptr;
    }
    return &m_positions[static_cast<std::size_t>(index)];
}

bool QVScanFrame::VisitCoordinates(QVCoordVisitor& visitor)
{
    for (auto& corner : m_corners)
    {
        if (!visitor.VisitCoord2D(corner))
            return false;
    }
    for (auto& position : m_positions)
    {
        if (!visitor.VisitCoord2D(position.GetPosition()))
            return false;
    }
    return true;
}

void QVScanFrame::CopyFrom(const QVScanFrame& source)
{
    if (&source == this)
        return;
    m_corners[0] = source.m_corners[0];
    m_corners[1] = source.m_corners[1];
    m_positions.insert(m_positions.end(), source.m_positions.begin(), source.m_positions.end());
}

QVScanFrame* QVScanFrame::Clone() const
{
    auto* copy = new QVScanFrame();
    copy->CopyFrom(*this);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// QVScanParameters

void QVScanParameters::CopyFrom(const QVScanParameters& source)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    m_value1 = source.m_value1;
    m_value2 = source.m_value2;
    m_reals = source.m_reals;
    m_positions = source.m_positions;
    m_values2D = source.m_values2D;
    m_corners[0] = source.m_corners[0];
    m_corners[1] = source.m_corners[1];
}

QVScanParameters* QVScanParameters::Clone() const
{
    auto* copy = new QVScanParameters();
    copy->CopyFrom(*this);
    return copy;
}

double QVScanParameters::GetReal(int index) const
{
    if (index < 0 || index >= GetRealCount())
    {
        zvl_err_log(kSource, kLineParametersReal, "");
        return 0.0;
    }
    return m_reals[static_cast<std::size_t>(index)];
}

const QVNamedCoord2D* QVScanParameters::GetPosition(int index) const
{
    if (index < 0 || index >= GetPositionCount())
    {
        zvl_err_log(kSource, kLineParametersPosition, "");
        return nullptr;
    }
    return &m_positions[static_cast<std::size_t>(index)];
}

const QVCoord2D* QVScanParameters::Get2D(int index) const
{
    if (index < 0 || index >= Get2DCount())
    {
        zvl_err_log(kSource, kLineParameters2D, "");
        return nullptr;
    }
    return &m_values2D[static_cast<std::size_t>(index)];
}

const QVCoord2D& QVScanParameters::GetCorner(int index) const
{
    if (index != 0 && index != 1)
    {
        zvl_err_log(kSource, kLineParametersCorner, "");
        return m_corners[0];
    }
    return m_corners[index];
}

bool QVScanParameters::VisitCoordinates(QVCoordVisitor& visitor)
{
    for (auto& position : m_positions)
    {
        if (!visitor.VisitCoord2D(position.GetPosition()))
            return false;
    }
    for (auto& value : m_values2D)
    {
        if (!visitor.VisitCoord2D(value))
            return false;
    }
    for (auto& corner : m_corners)
    {
        if (!visitor.VisitCoord2D(corner))
            return false;
    }
    return true;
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
    delete m_parameters;
    delete m_frame;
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

void QVScanningSession::SetFrame(QVScanFrame* frame)
{
    if (frame == m_frame)
        return;
    delete m_frame;
    m_frame = frame;
}

void QVScanningSession::SetParameters(QVScanParameters* parameters)
{
    if (parameters == m_parameters)
        return;
    delete m_parameters;
    m_parameters = parameters;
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
    if (m_frame && !m_frame->VisitCoordinates(visitor))
        return false;
    if (m_parameters && !m_parameters->VisitCoordinates(visitor))
        return false;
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
    if (source.m_frame)
        SetFrame(source.m_frame->Clone());
    if (source.m_parameters)
        SetParameters(source.m_parameters->Clone());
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
