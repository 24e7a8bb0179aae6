#pragma once

#include "QVExport.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <vector>

namespace zvl::qv {

// The file of a scanning session: a path, two integers and named 2D positions.
class QV_API QVScanFileRecord : public QVNamedObject
{
public:
    QVScanFileRecord() = default;
    QVScanFileRecord(const QVScanFileRecord&) = default;
    QVScanFileRecord& operator=(const QVScanFileRecord&) = default;
    ~QVScanFileRecord() override = default;

    void GetIntegers(std::int32_t& first, std::int32_t& second) const
    {
        first = m_integer1;
        second = m_integer2;
    }
    void SetIntegers(std::int32_t first, std::int32_t second)
    {
        m_integer1 = first;
        m_integer2 = second;
    }
    const zvl::WString& GetPath() const { return m_path; }
    void SetPath(const zvl::WString& path) { m_path = path; }
    void AddPosition(const QVNamedCoord2D& position) { m_positions.push_back(position); }
    void AddPosition(const zvl::WString& name, double x, double y) { m_positions.emplace_back(name, x, y); }
    int GetPositionCount() const { return static_cast<int>(m_positions.size()); }
    // Null with a log line for an index out of range.
    const QVNamedCoord2D* GetPosition(int index) const;
    bool VisitCoordinates(QVCoordVisitor& visitor);

    // Name, path and integers; the source's positions are appended.
    void CopyFrom(const QVScanFileRecord& source);
    QVScanFileRecord* Clone() const;

private:
    std::int32_t m_integer1 = 0;
    std::int32_t m_integer2 = 0;
    std::vector<QVNamedCoord2D> m_positions;
    zvl::WString m_path;
};

// A frame of a scanning session: two corners and named 2D positions.
class QV_API QVScanFrame
{
public:
    QVScanFrame() = default;
    QVScanFrame(const QVScanFrame&) = default;
    QVScanFrame& operator=(const QVScanFrame&) = default;
    virtual ~QVScanFrame() = default;

    // Index 0 or 1; any other index logs and gives corner 0.
    const QVCoord2D& GetCorner(int index) const;
    void SetCorner(int index, const QVCoord2D& corner)
    {
        if (index == 0 || index == 1)
            m_corners[index] = corner;
    }
    void SetCorner(int index, double x, double y) { SetCorner(index, QVCoord2D(x, y)); }
    void AddPosition(const QVNamedCoord2D& position) { m_positions.push_back(position); }
    void AddPosition(const zvl::WString& name, double x, double y) { m_positions.emplace_back(name, x, y); }
    int GetPositionCount() const { return static_cast<int>(m_positions.size()); }
    // Null with a log line for an index out of range.
    const QVNamedCoord2D* GetPosition(int index) const;
    // Corner 0, corner 1, then every position.
    bool VisitCoordinates(QVCoordVisitor& visitor);

    // Both corners; the source's positions are appended.
    void CopyFrom(const QVScanFrame& source);
    QVScanFrame* Clone() const;

private:
    QVCoord2D m_corners[2];
    std::vector<QVNamedCoord2D> m_positions;
};

// Scanning parameters: two values, lists of reals, named 2D positions and 2D values, two corners.
class QV_API QVScanParameters : public QVNamedObject
{
public:
    QVScanParameters() = default;
    QVScanParameters(const QVScanParameters&) = default;
    QVScanParameters& operator=(const QVScanParameters&) = default;
    ~QVScanParameters() override = default;

    // Name, both values and corners; the lists are replaced by the source's.
    virtual void CopyFrom(const QVScanParameters& source);
    virtual QVScanParameters* Clone() const;

    std::int64_t GetValue1() const { return m_value1; }
    void SetValue1(std::int64_t value) { m_value1 = value; }
    std::int32_t GetValue2() const { return m_value2; }
    void SetValue2(std::int32_t value) { m_value2 = value; }

    void AddReal(double value) { m_reals.push_back(value); }
    int GetRealCount() const { return static_cast<int>(m_reals.size()); }
    // 0.0 with a log line for an index out of range.
    double GetReal(int index) const;

    void AddPosition(const QVNamedCoord2D& position) { m_positions.push_back(position); }
    void AddPosition(const zvl::WString& name, double x, double y) { m_positions.emplace_back(name, x, y); }
    int GetPositionCount() const { return static_cast<int>(m_positions.size()); }
    // Null with a log line for an index out of range.
    const QVNamedCoord2D* GetPosition(int index) const;

    void Add2D(const QVCoord2D& value) { m_values2D.push_back(value); }
    void Add2D(double x, double y) { m_values2D.emplace_back(x, y); }
    int Get2DCount() const { return static_cast<int>(m_values2D.size()); }
    // Null with a log line for an index out of range.
    const QVCoord2D* Get2D(int index) const;

    // Index 0 or 1; any other index logs and gives corner 0.
    const QVCoord2D& GetCorner(int index) const;
    void SetCorner(int index, const QVCoord2D& corner)
    {
        if (index == 0 || index == 1)
            m_corners[index] = corner;
    }
    void SetCorner(int index, double x, double y) { SetCorner(index, QVCoord2D(x, y)); }

    // Every position, every 2D value, then corner 0 and corner 1.
    bool VisitCoordinates(QVCoordVisitor& visitor);

private:
    std::int64_t m_value1 = 0;
    std::int32_t m_value2 = 0;
    std::vector<double> m_reals;
    std::vector<QVNamedCoord2D> m_positions;
    std::vector<QVCoord2D> m_values2D;
    QVCoord2D m_corners[2];
};

// Three coordinate records.
class QV_API QVScanRecordSet
{
public:
    QVScanRecordSet() = default;
    QVScanRecordSet(const QVScanRecordSet&) = default;
    QVScanRecordSet& operator=(const QVScanRecordSet&) = default;
    virtual ~QVScanRecordSet() = default;

    // Index 0 to 2; any other index logs and gives record 0.
    const QVCoordRecord& GetRecord(int index) const;
    void SetRecord(int index, const QVCoordRecord& record);
    void SetRecord(int index, const zvl::WString& name, double x, double y, double z);
    bool VisitCoordinates(QVCoordVisitor& visitor);

    void CopyFrom(const QVScanRecordSet& source) { *this = source; }
    QVScanRecordSet* Clone() const { return new QVScanRecordSet(*this); }

private:
    QVCoordRecord m_records[3] = {QVCoordRecord(2, 5), QVCoordRecord(2, 5), QVCoordRecord(2, 5)};
};

// A named point with four texts.
class QV_API QVScanNamedPoint : public QVNamedObject
{
public:
    QVScanNamedPoint() = default;
    QVScanNamedPoint(const QVScanNamedPoint&) = default;
    QVScanNamedPoint& operator=(const QVScanNamedPoint&) = default;
    ~QVScanNamedPoint() override = default;

    virtual void CopyFrom(const QVScanNamedPoint& source);
    virtual QVScanNamedPoint* Clone() const;

    // Index 0 to 3; any other index logs and gives text 0.
    const zvl::WString& GetText(int index) const;
    void SetText(int index, const zvl::WString& text)
    {
        if (index >= 0 && index < 4)
            m_texts[index] = text;
    }
    const QVCoordTriple& GetPosition() const { return m_position; }
    QVCoordTriple& GetPosition() { return m_position; }
    void SetPosition(const QVCoordTriple& position) { m_position.SetXYZ(position.x, position.y, position.z); }
    void SetPosition(double x, double y, double z) { m_position.SetXYZ(x, y, z); }

private:
    QVCoordTriple m_position;
    zvl::WString m_texts[4];
};

// The record of one scanning run.
class QV_API QVScanningSession : public QVNamedObject, public QVSecondName
{
public:
    QVScanningSession() = default;
    QVScanningSession(const QVScanningSession&) = delete;
    QVScanningSession& operator=(const QVScanningSession&) = delete;
    ~QVScanningSession() override;

    QVScanFileRecord* GetFileRecord() const { return m_fileRecord; }
    // Hands the part to the session; a part it replaces is freed.
    void SetFileRecord(QVScanFileRecord* record);
    QVScanFrame* GetFrame() const { return m_frame; }
    void SetFrame(QVScanFrame* frame);
    QVScanParameters* GetParameters() const { return m_parameters; }
    void SetParameters(QVScanParameters* parameters);
    QVScanRecordSet* GetRecordSet() const { return m_recordSet; }
    void SetRecordSet(QVScanRecordSet* set);

    void AddRecord(const QVCoordRecord& record) { m_records.push_back(record); }
    void AddRecord(const zvl::WString& name, double x, double y, double z);
    int GetRecordCount() const { return static_cast<int>(m_records.size()); }
    // Null with a log line for an index out of range.
    const QVCoordRecord* GetRecord(int index) const;
    void AddNamedPoint(QVScanNamedPoint* point);
    int GetNamedPointCount() const { return static_cast<int>(m_namedPoints.size()); }
    QVScanNamedPoint* GetNamedPoint(int index) const;
    zvl::WString GetText() const { return m_text; }
    void SetText(const zvl::WString& text) { m_text = text; }

    // File record, records, frame, parameters, record set, then the named points' positions.
    bool VisitCoordinates(QVCoordVisitor& visitor);
    // Names and text; the records are replaced; each part the source has is cloned; the named
    // points are appended.
    void CopyFrom(const QVScanningSession& source);
    QVScanningSession* Clone() const;

private:
    QVScanFileRecord* m_fileRecord = nullptr;
    std::vector<QVCoordRecord> m_records;
    QVScanFrame* m_frame = nullptr;
    QVScanParameters* m_parameters = nullptr;
    QVScanRecordSet* m_recordSet = nullptr;
    std::vector<QVScanNamedPoint*> m_namedPoints;
    zvl::WString m_text;
};

} // namespace zvl::qv
