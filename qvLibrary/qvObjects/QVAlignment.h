#pragma once

// Alignments, their parts and the parts dictionary of the root container.
//
// Geometry caches: an alignment's cache follows its active horizontal and vertical parts only through
// the rebuild marks that changing the active part sets. An edit inside a part (an element added,
// inserted or removed) marks that part's own cache, not the alignment's: to bring the alignment's
// queries up to date after such an edit call SetState(QVAlignmentGeometry::StateRebuild) on the
// alignment (or make the part active again with SetActiveHorizontalPart/SetActiveVerticalPart after
// another part).
//
// Log lines: source "qvObjects/QVAlignment": 341 active part of a kind outside 0..3, 342 null part
// added, 343 part kind outside 0..3, 344 state code outside 0..3. Source
// "qvObjects/QVAlignmentPartsDictionary": 401 null part added to the dictionary, 402 part count of a
// kind outside 0..3, 403 invalid element link, 404 library spiral of an unknown kind, 405 spiral
// with both radii 0, 406 (warning) values completion left unfilled: the part's index among the
// horizontal parts and name, the element's index, what was left and by how much its data disagree.

#include "QVExport.h"
#include "qvObjects/QVAlignmentElements.h"
#include "qvObjects/QVAlignmentGeometry.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjectBases.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zvl::math {
class ArcElement;
class Line;
class Spiral;
} // namespace zvl::math

namespace zvl::qv {

class QVDataCloner;
class QVDataObject;
class QVDrawProperties;
class QVLayer;
class QVStationEquationList;

enum QVAlignmentPartKind : std::uint32_t
{
    QVPartHorizontal = 0,
    QVPartVertical = 1,
    QVPartCrossSectionSet = 2,
    QVPartCombination = 3,
};

// Base of the four part kinds: the integer property (1), the part's name (first named base) and its
// description (second name).
class QV_API QVAlignmentPart : public QVIntProperty, public QVNamedObject, public QVSecondName
{
public:
    QVAlignmentPart(const QVAlignmentPart&) = delete;
    QVAlignmentPart& operator=(const QVAlignmentPart&) = delete;
    ~QVAlignmentPart() override;

    virtual std::uint32_t GetPartKind() const = 0;
    // A part of the same kind made by CreateAlignmentPart and filled by CopyFrom without a cloner.
    virtual QVAlignmentPart* Clone() const;
    virtual void SetDataObject(QVDataObject* object) { m_dataObject = object; }
    virtual QVDataObject* GetDataObject() const { return m_dataObject; }
    virtual void SetStartStation(double station) { m_startStation = station; }
    virtual double GetStartStation() const { return m_startStation; }
    virtual void SetLength(double length) { m_length = length; }
    virtual double GetLength() const { return m_length; }
    // Name, description, integer property, data object (the cloner's copy with a cloner; kept when
    // the source has none), start station and length. Copying a part into itself does nothing.
    virtual void CopyFrom(const QVAlignmentPart& source, QVDataCloner* cloner);

protected:
    QVAlignmentPart();

private:
    QVDataObject* m_dataObject = nullptr;
    double m_startStation = 0.0;
    double m_length = 0.0;
};

// Common base of horizontal and vertical parts.
class QV_API QVGeometricPart : public QVAlignmentPart, public QVAlignmentGeometry
{
public:
    ~QVGeometricPart() override;

    double GetStartStation() const override { return QVAlignmentPart::GetStartStation(); }

    QVStationEquationList* GetStationEquations() const { return m_stationEquations; }
    void SetStationEquations(QVStationEquationList* list) { m_stationEquations = list; }
    QVDrawProperties* GetDrawProperties() const { return m_drawProperties; }
    // Takes ownership and frees the properties it replaces.
    void SetDrawProperties(QVDrawProperties* properties);
    double GetExtraValue() const { return m_extraValue; }
    void SetExtraValue(double value) { m_extraValue = value; }
    const std::optional<zvl::WString>& GetOptionalText() const { return m_optionalText; }
    void SetOptionalText(const std::optional<zvl::WString>& text) { m_optionalText = text; }

    void CopyFrom(const QVAlignmentPart& source, QVDataCloner* cloner) override;

protected:
    QVGeometricPart() = default;

private:
    QVStationEquationList* m_stationEquations = nullptr;
    QVDrawProperties* m_drawProperties = nullptr;
    double m_extraValue = 0.0;
    std::optional<zvl::WString> m_optionalText;
};

// A value record of a horizontal part: a name, three data objects (the first optional) and an index
// range. Valid when 0 <= first <= last and the second and third objects are set.
class QV_API QVElementLink : public QVNamedObject
{
public:
    QVElementLink() = default;
    QVElementLink(const QVElementLink& other) = default;
    QVElementLink& operator=(const QVElementLink& other) = default;
    ~QVElementLink() override = default;

    bool IsValid() const;
    QVDataObject* GetFirstObject() const { return m_objects[0]; }
    void SetFirstObject(QVDataObject* object) { m_objects[0] = object; }
    QVDataObject* GetSecondObject() const { return m_objects[1]; }
    void SetSecondObject(QVDataObject* object) { m_objects[1] = object; }
    QVDataObject* GetThirdObject() const { return m_objects[2]; }
    void SetThirdObject(QVDataObject* object) { m_objects[2] = object; }
    std::int32_t GetFirstIndex() const { return m_first; }
    void SetFirstIndex(std::int32_t index) { m_first = index; }
    std::int32_t GetLastIndex() const { return m_last; }
    void SetLastIndex(std::int32_t index) { m_last = index; }

private:
    QVDataObject* m_objects[3] = {nullptr, nullptr, nullptr};
    std::int32_t m_first = -1;
    std::int32_t m_last = -1;
};

// Kind 0: a chain of lines, arcs, spirals and points of intersection, owned.
class QV_API QVHorizontalAlignment : public QVGeometricPart
{
public:
    QVHorizontalAlignment();
    ~QVHorizontalAlignment() override;

    std::uint32_t GetPartKind() const override { return QVPartHorizontal; }
    void CopyFrom(const QVAlignmentPart& source, QVDataCloner* cloner) override;

    std::int32_t GetElementCount() const { return static_cast<std::int32_t>(m_elements.size()); }
    QVHorizontalElement* GetElement(std::int32_t index) const;
    // Takes ownership; the cache goes to the append state.
    bool AddElement(QVHorizontalElement* element);
    // Before position index (0..count); the cache goes to the rebuild state.
    bool InsertElement(std::int32_t index, QVHorizontalElement* element);
    // Takes the element out without freeing it; the cache goes to the rebuild state.
    bool RemoveElement(std::int32_t index);

    std::int32_t GetElementLinkCount() const { return static_cast<std::int32_t>(m_links.size()); }
    const QVElementLink* GetElementLink(std::int32_t index) const;
    bool AddElementLink(const QVElementLink& link);
    std::uint64_t GetExtraWord() const { return m_extraWord; }
    void SetExtraWord(std::uint64_t value) { m_extraWord = value; }

    // Geometry interface.
    std::int32_t GetHorizontalElementCount() const override { return GetElementCount(); }
    std::int32_t GetVerticalElementCount() const override { return 0; }
    zvl::math::HorizontalElement* GetHorizontalElement(std::int32_t index) const override;
    zvl::math::VerticalElement* GetVerticalElement(std::int32_t) const override { return nullptr; }
    // The first element's start point; (0, 0) without elements.
    QVCoord2D GetStartPoint() const override;

private:
    std::vector<QVHorizontalElement*> m_elements;
    std::vector<QVElementLink> m_links;
    std::uint64_t m_extraWord = 0;
};

// Kind 1: a profile of vertical elements, or of curve records (which then take precedence), owned.
class QV_API QVVerticalAlignment : public QVGeometricPart
{
public:
    QVVerticalAlignment();
    ~QVVerticalAlignment() override;

    std::uint32_t GetPartKind() const override { return QVPartVertical; }
    void CopyFrom(const QVAlignmentPart& source, QVDataCloner* cloner) override;

    std::int32_t GetElementCount() const { return static_cast<std::int32_t>(m_elements.size()); }
    QVVerticalElement* GetElement(std::int32_t index) const;
    // Takes ownership (null is ignored); the cache goes to the append state.
    void AddElement(QVVerticalElement* element);
    bool InsertElement(std::int32_t index, QVVerticalElement* element);
    bool RemoveElement(std::int32_t index);
    // The first element whose station (value 0) equals the station exactly.
    QVVerticalElement* FindElementAtStation(double station) const;

    std::int32_t GetRecordCount() const { return static_cast<std::int32_t>(m_records.size()); }
    QVVerticalCurveRecord* GetRecord(std::int32_t index) const;
    QVVerticalCurveRecord* GetLastRecord() const { return m_records.empty() ? nullptr : m_records.back(); }
    bool AddRecord(QVVerticalCurveRecord* record);

    std::int32_t GetHorizontalElementCount() const override { return 0; }
    std::int32_t GetVerticalElementCount() const override;
    zvl::math::HorizontalElement* GetHorizontalElement(std::int32_t) const override { return nullptr; }
    zvl::math::VerticalElement* GetVerticalElement(std::int32_t index) const override;
    QVCoord2D GetStartPoint() const override { return QVCoord2D(0.0, 0.0); }

private:
    std::vector<QVVerticalElement*> m_elements;
    std::vector<QVVerticalCurveRecord*> m_records;
};

// An alignment (object kind 9). Its name is the first named base. The second name is the alignment's
// description, and it is also the name by which datasets find alignments (FindAlignment): one member.
// Parts are not owned: they belong to the root container's parts dictionary.
class QV_API QVAlignment : public QVDataItem, public QVIntProperty, public QVSecondName, public QVAlignmentGeometry
{
public:
    QVAlignment();
    QVAlignment(const QVAlignment&) = delete;
    QVAlignment& operator=(const QVAlignment&) = delete;
    ~QVAlignment() override;

    virtual std::uint32_t GetObjectType() const { return 9; }
    virtual void SetStartStation(double station) { m_startStation = station; }
    double GetStartStation() const override { return m_startStation; }
    virtual void SetLength(double length) { m_length = length; }
    virtual double GetLength() const { return m_length; }
    // NaN clears the presence flag and stores 0.
    virtual void SetFirstOptionalValue(double value);
    virtual double GetFirstOptionalValue() const { return m_optional[0]; }
    virtual void SetSecondOptionalValue(double value);
    virtual double GetSecondOptionalValue() const { return m_optional[1]; }
    // Copying an alignment into itself does nothing.
    virtual void CopyFrom(const QVAlignment& source, QVDataCloner* cloner);

    // Parts of a kind; the first is the active one.
    std::int32_t GetHorizontalPartCount() const { return PartCount(0); }
    QVAlignmentPart* GetHorizontalPart(std::int32_t index) const { return PartAt(0, index); }
    QVAlignmentPart* GetActiveHorizontalPart() const { return GetActivePart(0); }
    void AddHorizontalPart(QVAlignmentPart* part, bool makeActive) { AddPartOfKind(0, part, makeActive); }
    void SetActiveHorizontalPart(QVAlignmentPart* part) { SetActiveOfKind(0, part); }
    std::int32_t GetVerticalPartCount() const { return PartCount(1); }
    QVAlignmentPart* GetVerticalPart(std::int32_t index) const { return PartAt(1, index); }
    QVAlignmentPart* GetActiveVerticalPart() const { return GetActivePart(1); }
    void AddVerticalPart(QVAlignmentPart* part, bool makeActive) { AddPartOfKind(1, part, makeActive); }
    void SetActiveVerticalPart(QVAlignmentPart* part) { SetActiveOfKind(1, part); }
    std::int32_t GetCrossSectionSetCount() const { return PartCount(2); }
    QVAlignmentPart* GetCrossSectionSet(std::int32_t index) const { return PartAt(2, index); }
    QVAlignmentPart* GetActiveCrossSectionSet() const { return GetActivePart(2); }
    void AddCrossSectionSet(QVAlignmentPart* part, bool makeActive) { AddPartOfKind(2, part, makeActive); }
    void SetActiveCrossSectionSet(QVAlignmentPart* part) { SetActiveOfKind(2, part); }
    std::int32_t GetCombinationCount() const { return PartCount(3); }
    QVAlignmentPart* GetCombination(std::int32_t index) const { return PartAt(3, index); }
    QVAlignmentPart* GetActiveCombination() const { return GetActivePart(3); }
    void AddCombination(QVAlignmentPart* part, bool makeActive) { AddPartOfKind(3, part, makeActive); }
    void SetActiveCombination(QVAlignmentPart* part) { SetActiveOfKind(3, part); }

    // Kind 0 to 3: the first part of that kind, or null; other kinds log line 341.
    QVAlignmentPart* GetActivePart(std::uint32_t kind) const;
    std::int32_t GetPartCount(std::uint32_t kind) const { return kind < 4 ? PartCount(kind) : 0; }
    // Adds the part to the list of its kind and makes it active.
    void AddPart(QVAlignmentPart* part);
    // The list of the part's kind holds it; with searchCombinations a combination that names a part
    // of that kind and name counts too.
    bool ContainsPart(const QVAlignmentPart* part, bool searchCombinations) const;

    bool SetFirstPositiveValue(double value);
    bool GetFirstPositiveValue(double& out) const;
    bool SetSecondPositiveValue(double value);
    bool GetSecondPositiveValue(double& out) const;
    bool SetStateCode(std::uint32_t code);
    std::uint32_t GetStateCode() const { return m_stateCode; }
    bool HasFirstOptionalValue() const { return m_hasOptional[0]; }
    bool HasSecondOptionalValue() const { return m_hasOptional[1]; }
    const std::optional<zvl::WString>& GetOptionalText() const { return m_optionalText; }
    void SetOptionalText(const std::optional<zvl::WString>& text) { m_optionalText = text; }

    QVLayer* GetLayer() const { return m_layer; }
    void SetLayer(QVLayer* layer) { m_layer = layer; }
    QVDrawProperties* GetDrawProperties() const { return m_drawProperties; }
    // Takes ownership and frees the properties it replaces.
    void SetDrawProperties(QVDrawProperties* properties);
    QVStationEquationList* GetStationEquations() const { return m_stationEquations; }
    void SetStationEquations(QVStationEquationList* list) { m_stationEquations = list; }

    // Geometry interface: the active horizontal and vertical parts.
    std::int32_t GetHorizontalElementCount() const override;
    std::int32_t GetVerticalElementCount() const override;
    zvl::math::HorizontalElement* GetHorizontalElement(std::int32_t index) const override;
    zvl::math::VerticalElement* GetVerticalElement(std::int32_t index) const override;
    QVCoord2D GetStartPoint() const override;

private:
    std::int32_t PartCount(std::uint32_t kind) const { return static_cast<std::int32_t>(m_parts[kind].size()); }
    QVAlignmentPart* PartAt(std::uint32_t kind, std::int32_t index) const;
    void AddPartOfKind(std::uint32_t kind, QVAlignmentPart* part, bool makeActive);
    void SetActiveOfKind(std::uint32_t kind, QVAlignmentPart* part);
    void MakeActive(std::uint32_t kind, QVAlignmentPart* part);

    std::vector<QVAlignmentPart*> m_parts[4];
    QVLayer* m_layer = nullptr;
    QVDrawProperties* m_drawProperties = nullptr;
    QVStationEquationList* m_stationEquations = nullptr;
    double m_startStation = 0.0;
    double m_length = 0.0;
    double m_positive[2] = {0.0, 0.0};
    std::uint32_t m_stateCode = 0;
    double m_optional[2] = {0.0, 0.0};
    bool m_hasOptional[2] = {false, false};
    std::optional<zvl::WString> m_optionalText;
};

// The root container's alignment parts, one list per kind; owns them.
class QV_API QVAlignmentPartsDictionary
{
public:
    QVAlignmentPartsDictionary() = default;
    QVAlignmentPartsDictionary(const QVAlignmentPartsDictionary&) = delete;
    QVAlignmentPartsDictionary& operator=(const QVAlignmentPartsDictionary&) = delete;
    virtual ~QVAlignmentPartsDictionary();

    // Takes ownership. Null is logged; a kind above 3 or a part already held is refused (not taken).
    void AddPart(QVAlignmentPart* part);
    // -1 (logged) for a kind outside 0..3.
    std::int32_t GetPartCount(std::uint32_t kind) const;
    QVAlignmentPart* GetPart(std::uint32_t kind, std::int32_t index) const;
    QVAlignmentPart* FindPart(std::uint32_t kind, const zvl::WString& name) const;
    // A horizontal or vertical part starts from a data object of that name.
    bool IsPointUsed(const zvl::WString& name) const;
    void CloneAllParts(QVDataCloner* cloner) const;

    // Completion after an import.
    // Fills the points, directions and lengths of lines, arcs and spirals from the curve each
    // horizontal part builds, so chained elements continue from the previous end: a start from the
    // element's own point or the chain, an end from the start and the curve's offset. Values that
    // would rest on a default (no start position, a line direction never given) stay unset; points
    // that were set keep their coordinates and names. Values an element's own data contradict beyond
    // rounding stay unset and are logged (406). False when a line, arc or spiral does not convert, has
    // no length or cannot be placed on the curve.
    bool CompleteHorizontalElements();
    void ComputePointOfIntersectionElements();
    void CompleteElementPoints();
    void ComputePartLengths();
    void MakeVerticalCurveLengthsPositive();

private:
    std::vector<QVAlignmentPart*> m_parts[4];
};

// Kind 0 a horizontal part, 1 a vertical part, 2 a cross-section set (tracking off), 3 a combination;
// other kinds null.
QV_API QVAlignmentPart* CreateAlignmentPart(std::uint32_t kind);
// A new alignment filled by CopyFrom(source, no cloner); the caller owns it.
QV_API QVAlignment* CreateCopy(const QVAlignment& source);

// Elements from library elements (new, owned by the caller).
QV_API QVAlignmentLine* CreateLineFromLibrary(const zvl::math::Line& line, double startStation, double secondLength);
QV_API QVAlignmentArc* CreateArcFromLibrary(const zvl::math::ArcElement& arc, double startStation,
                                            double secondLength);
QV_API QVAlignmentSpiral* CreateSpiralFromLibrary(const zvl::math::Spiral& spiral, double startStation,
                                                  double secondLength);
QV_API QVAlignmentArc* CreateArcFromPoints(const QVCoord2D& start, const QVCoord2D& centre, const QVCoord2D& end,
                                           bool rotation);
// Null (logged) when both radii are 0 or the values make no spiral.
QV_API QVAlignmentSpiral* CreateSpiral(const QVCoord2D& start, double length, double radius1, double radius2,
                                       double direction, bool rotation);

} // namespace zvl::qv
