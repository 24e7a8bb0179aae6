#pragma once

#include "QVExport.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <vector>

namespace zvl::qv {

class QVDataCloner;
class QVLayer;

// A part of an alignment: 0 horizontal, 1 vertical, 2 cross-section set, 3 combination.
class QV_API QVAlignmentPart : public QVIntProperty, public QVNamedObject, public QVSecondName
{
public:
    explicit QVAlignmentPart(std::uint32_t kind) : m_kind(kind) { m_value = 1; }
    QVAlignmentPart(const QVAlignmentPart&) = default;
    ~QVAlignmentPart() override = default;

    virtual std::uint32_t GetPartKind() const { return m_kind; }
    virtual QVAlignmentPart* Clone() const { return new QVAlignmentPart(*this); }
    double GetStartStation() const { return m_startStation; }
    void SetStartStation(double station) { m_startStation = station; }
    double GetLength() const { return m_length; }
    void SetLength(double length) { m_length = length; }

private:
    std::uint32_t m_kind = 0;
    double m_startStation = 0.0;
    double m_length = 0.0;
};

// An alignment (object kind 9): parts of four kinds, found by its second name.
class QV_API QVAlignment : public QVDataItem, public QVIntProperty, public QVSecondName
{
public:
    QVAlignment() { m_value = 1; }
    QVAlignment(const QVAlignment&) = delete;
    QVAlignment& operator=(const QVAlignment&) = delete;
    ~QVAlignment() override = default;

    virtual std::uint32_t GetObjectType() const { return 9; }

    // Parts are not owned: they belong to the root container's parts dictionary.
    void AddPart(QVAlignmentPart* part);
    // Kind 0 to 3: the first part of that kind, or null; other kinds log line 341.
    QVAlignmentPart* GetPart(std::uint32_t kind) const;
    int GetPartCount(std::uint32_t kind) const;

    QVLayer* GetLayer() const { return m_layer; }
    void SetLayer(QVLayer* layer) { m_layer = layer; }
    double GetStartStation() const { return m_startStation; }
    void SetStartStation(double station) { m_startStation = station; }
    double GetLength() const { return m_length; }
    void SetLength(double length) { m_length = length; }
    double GetSecondStation() const { return m_secondStation; }
    void SetSecondStation(double station) { m_secondStation = station; }

    void CopyFrom(const QVAlignment& source, QVDataCloner* cloner);
    QVAlignment* Clone() const;

private:
    std::vector<QVAlignmentPart*> m_parts[4];
    QVLayer* m_layer = nullptr;
    double m_startStation = 0.0;
    double m_length = 0.0;
    double m_secondStation = 0.0;
};

// The root container's alignment parts, one list per kind; owns them.
class QV_API QVAlignmentPartsDictionary
{
public:
    QVAlignmentPartsDictionary() = default;
    QVAlignmentPartsDictionary(const QVAlignmentPartsDictionary&) = delete;
    QVAlignmentPartsDictionary& operator=(const QVAlignmentPartsDictionary&) = delete;
    virtual ~QVAlignmentPartsDictionary();

    // Takes ownership; null, a kind above 3 or a held part is ignored.
    void AddPart(QVAlignmentPart* part);
    QVAlignmentPart* FindPart(std::uint32_t kind, const zvl::WString& name) const;
    QVAlignmentPart* GetPart(std::uint32_t kind, std::uint32_t index) const;
    int GetPartCount(std::uint32_t kind) const;
    void CloneAllParts(QVDataCloner* cloner) const;

private:
    std::vector<QVAlignmentPart*> m_parts[4];
};

} // namespace zvl::qv
