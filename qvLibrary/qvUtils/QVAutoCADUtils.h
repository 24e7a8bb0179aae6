#pragma once

#include "QVExport.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace zvl::qv {

class QVDataObject;
class QVLine;

// Character sets of MakeValidName: 0 the wide set, 1 the narrow set, 2 none.
using QVCadNameKind = std::int32_t;

// One palette entry; each component 0..255.
struct QV_API QVRGBColor
{
    QVRGBColor() = default;
    QVRGBColor(std::uint32_t r, std::uint32_t g, std::uint32_t b) : red(r), green(g), blue(b) {}

    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
};

// Translation between the data model's drawing and unit vocabulary and the CAD one:
// colour indices, unit codes, line types, lineweights and the arbitrary axis.
//
// Packed colours hold red in bits 0-7, green in 8-15 and blue in 16-23; bits 24-31 are
// written as 0 and ignored on input.
class QV_API QVAutoCADUtils
{
public:
    QVAutoCADUtils();
    QVAutoCADUtils(const QVAutoCADUtils& other);
    QVAutoCADUtils& operator=(const QVAutoCADUtils& other);
    virtual ~QVAutoCADUtils();

    // Appends the 256 palette entries in index order (the constructor calls it on the empty palette).
    void FillColorPalette();

    // Packed colour of a colour index; 0 for an index outside the palette.
    std::uint32_t GetColorRGB(int index) const;
    // Colour index nearest to a packed colour (sum of absolute differences, lowest index on
    // ties); never 0: black and everything nearest to it give 250.
    int GetNearestColorIndex(std::uint32_t color) const;

    // Job-settings unit codes as stored.
    std::uint32_t GetAngleUnits() const { return m_angleUnits; }
    std::uint32_t GetDistanceUnits() const { return m_distanceUnits; }
    // Stores the code; angle code 2 is stored as 3.
    void SetAngleUnits(int code);
    // Stores the code; distance codes 3 and 4 are stored as 1 and 2.
    void SetDistanceUnits(int code);

    // CAD angle-units code of the stored angle code (0 and a log record when it has none).
    int GetAutoCADAngleUnits() const;
    // CAD drawing-units code of the stored distance code (6, logged, when it has none).
    int GetAutoCADDistanceUnits() const;
    // Stores the angle code for a CAD angle-units code; CAD code 4 stores the fallback.
    // An unknown CAD code is logged and changes nothing.
    void SetAutoCADAngleUnits(int acadCode, int fallback);
    // Stores the distance code for a CAD drawing-units code; the hint (the caller's current
    // distance code) settles the ambiguous CAD codes 0, 1 and 2. An unknown code is logged
    // and changes nothing.
    void SetAutoCADDistanceUnits(int acadCode, int hint);

    // Line-type index (0 continuous … 4 dash-dot-dotted) of a name, ignoring case; 0 when unknown.
    int GetLineTypeIndex(const zvl::WString& name) const;
    // Name of a line-type index; "Continuous" for anything but 1..4.
    zvl::WString GetLineTypeName(int index) const;

    // Lineweight class 1..5 of a width in hundredths of a millimetre; negative or NaN gives 1.
    int GetLineWeightClass(double width) const;
    // Width in hundredths of a millimetre of a lineweight class: 30 for classes below 2,
    // 200 for classes above 5.
    int GetLineWeight(int lineWeightClass) const;

    // World coordinates of the point (x, y, z) of the object coordinate system of the extrusion
    // direction (nx, ny, nz), by the arbitrary axis rule. Null outputs are skipped.
    void ConvertOCSToWCS(double x, double y, double z, double nx, double ny, double nz, double* wx,
                         double* wy, double* wz) const;

    // A line of exactly two vertices, open, with flag1 clear, whose first vertex has a bulge within
    // 1e-12 of 0: one straight segment. False for null.
    static bool IsSingleSegmentLine(const QVLine* line);

    // The name with < > / \ " : ; ? * | , ` = replaced by '_'; each distinct one but '|' found
    // writes a log line showing the name as repaired so far.
    static zvl::WString MakeValidLayerName(const zvl::WString& name);
    // With apply, every character of the kind's set replaced by '_' ("0" for an empty name); an
    // unknown kind is logged and replaces nothing. Without apply, the name as it is.
    zvl::WString MakeValidName(QVCadNameKind kind, const zvl::WString& name, bool apply) const;
    zvl::WString MakeValidName(const zvl::WString& name) const;
    // "name=value|name=value ..." over the attribute definitions of the object's codes, a missing
    // value replaced by the definition's default; empty for null.
    static zvl::WString BuildAttributeText(const QVDataObject* object);

private:
    std::vector<QVRGBColor> m_palette;
    std::uint32_t m_angleUnits = 0;
    std::uint32_t m_distanceUnits = 0;
};

// The tag and value pairs of a point's block attributes: one per attribute of each code, or one
// "CODENAME<i>" pair for a code without attributes.
class QV_API QVBlockAttributeTags
{
public:
    explicit QVBlockAttributeTags(const QVDataObject* object);
    QVBlockAttributeTags(const QVBlockAttributeTags& other) = default;
    QVBlockAttributeTags& operator=(const QVBlockAttributeTags& other) = default;
    QVBlockAttributeTags& operator=(QVBlockAttributeTags&& other) noexcept;
    ~QVBlockAttributeTags() = default;

    int GetAttributesCount() const { return static_cast<int>(m_pairs.size()); }
    // Pair i; outside 0 .. count - 1 a constant empty text.
    const zvl::WString& GetAttributeTag(int i) const;
    const zvl::WString& GetAttributeValue(int i) const;

private:
    std::vector<std::pair<zvl::WString, zvl::WString>> m_pairs;
};

} // namespace zvl::qv
