#pragma once

// Kind-2 alignment parts: cross-section sets, their entries and the entries' station records.

#include "QVExport.h"
#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVObjectBases.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zvl::qv {

class QVDataCloner;
class QVDataObject;
class QVXSectionTemplate;

// Name, station, an optional value and two data objects (not owned).
class QV_API QVCrossSectionStation : public QVNamedObject
{
public:
    QVCrossSectionStation() = default;
    QVCrossSectionStation(const QVCrossSectionStation&) = default;
    QVCrossSectionStation& operator=(const QVCrossSectionStation&) = default;
    ~QVCrossSectionStation() override = default;

    double GetStation() const { return m_station; }
    void SetStation(double station) { m_station = station; }
    const std::optional<double>& GetOptionalValue() const { return m_optional; }
    void SetOptionalValue(const std::optional<double>& value) { m_optional = value; }
    QVDataObject* GetFirstObject() const { return m_objects[0]; }
    void SetFirstObject(QVDataObject* object) { m_objects[0] = object; }
    QVDataObject* GetSecondObject() const { return m_objects[1]; }
    void SetSecondObject(QVDataObject* object) { m_objects[1] = object; }

    // With a cloner the data objects become the cloner's copies.
    void CopyFrom(const QVCrossSectionStation& source, QVDataCloner* cloner);

private:
    double m_station = 0.0;
    std::optional<double> m_optional;
    QVDataObject* m_objects[2] = {nullptr, nullptr};
};

// The templates that apply at a station (not owned), with a side and one value per part.
class QV_API QVCrossSectionEntry
{
public:
    QVCrossSectionEntry() = default;
    explicit QVCrossSectionEntry(QVXSectionTemplate* tmpl);
    // Member-wise: the templates and parts stay shared, not owned.
    QVCrossSectionEntry(const QVCrossSectionEntry&) = default;
    QVCrossSectionEntry& operator=(const QVCrossSectionEntry&) = default;
    virtual ~QVCrossSectionEntry() = default;

    virtual void SetStation(double station) { m_station.SetStation(station); }
    virtual double GetStation() const { return m_station.GetStation(); }
    virtual void SetPartValue(double value, const QVAlignmentPart* part);
    // 0.0 for a part without a value.
    virtual double GetPartValue(const QVAlignmentPart* part) const;
    virtual void SetSide(std::uint8_t side) { m_side = side; }
    virtual std::uint8_t GetSide() const { return m_side; }

    std::int32_t GetTemplateCount() const { return static_cast<std::int32_t>(m_templates.size()); }
    QVXSectionTemplate* GetTemplate(std::int32_t index) const;
    void AddTemplate(QVXSectionTemplate* tmpl);
    QVXSectionTemplate* FindTemplate(const zvl::WString& name) const;
    // Takes the first template of that name out of the list without freeing it.
    bool RemoveTemplate(const zvl::WString& name);

    QVCrossSectionStation& GetStationRecord() { return m_station; }
    const QVCrossSectionStation& GetStationRecord() const { return m_station; }
    std::uint8_t GetSecondFlag() const { return m_secondFlag; }
    void SetSecondFlag(std::uint8_t flag) { m_secondFlag = flag; }
    const std::map<const QVAlignmentPart*, double>& GetPartValues() const { return m_partValues; }

    // With a cloner templates and parts become the cloner's copies.
    void CopyFrom(const QVCrossSectionEntry& source, QVDataCloner* cloner);
    // A new entry copied from the source; the caller owns it.
    static QVCrossSectionEntry* CreateCopy(const QVCrossSectionEntry& source, QVDataCloner* cloner);

private:
    std::vector<QVXSectionTemplate*> m_templates;
    std::map<const QVAlignmentPart*, double> m_partValues;
    QVCrossSectionStation m_station;
    std::uint8_t m_side = 1;
    std::uint8_t m_secondFlag = 0;
};

// Kind 2: an ordered list of owned entries. With tracking on the names of the entries' templates
// are listed.
class QV_API QVCrossSectionSet : public QVAlignmentPart
{
public:
    explicit QVCrossSectionSet(bool tracking);
    ~QVCrossSectionSet() override;

    std::uint32_t GetPartKind() const override { return QVPartCrossSectionSet; }
    // Base copy, tracking and number; copies of the source's entries are appended.
    void CopyFrom(const QVAlignmentPart& source, QVDataCloner* cloner) override;

    std::int32_t GetEntryCount() const { return static_cast<std::int32_t>(m_entries.size()); }
    QVCrossSectionEntry* GetEntry(std::int32_t index) const;
    // Takes ownership; false for null.
    bool AddEntry(QVCrossSectionEntry* entry);
    bool IsTemplateNameListed(const zvl::WString& name) const;
    std::int32_t GetNumber() const { return m_number; }
    void SetNumber(std::int32_t number) { m_number = number; }
    bool IsTracking() const { return m_tracking; }

private:
    struct NameLess
    {
        bool operator()(const zvl::WString& a, const zvl::WString& b) const { return a.Compare(b) < 0; }
    };

    std::vector<QVCrossSectionEntry*> m_entries;
    std::map<zvl::WString, std::uint32_t, NameLess> m_templateNames;
    std::int32_t m_number = -1;
    bool m_tracking = false;
};

} // namespace zvl::qv
