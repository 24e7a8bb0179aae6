#pragma once

#include "QVExport.h"
#include "qvDefinitions/QVExternalData.h"
#include "qvObjects/QVObjects.h"
#include "zvlutils/DateTime.h"
#include "zvlutils/WString.h"

#include <cfloat>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zvl::qv {

class QVDataCloner;
class QVDataObject;
class QVLocalization;

namespace cs_utils {

// The two named bases of the definition records: the name, and the second name by which the
// library identifies a record (an empty second name counts as no record).
class QV_API CsName : public QVNamedObject
{
public:
    void SetName(const zvl::WString& name) override { QVNamedObject::SetName(name); }
    const zvl::WString& GetName() const override { return QVNamedObject::GetName(); }
};
class QV_API CsSecondName : public QVNamedObject
{
public:
    void SetName(const zvl::WString& name) override { QVNamedObject::SetName(name); }
    const zvl::WString& GetName() const override { return QVNamedObject::GetName(); }
    // The second name as the records that hold both bases offer it.
    const zvl::WString& GetSecondName() const { return CsSecondName::GetName(); }
    void SetSecondName(const zvl::WString& name) { CsSecondName::SetName(name); }
};

// The identity text that every definition record carries: the copy constructor and assignment
// keep it, while CopyFrom, Clone and the comparisons leave it out.
class QV_API CsIdentity
{
public:
    const zvl::WString& GetText0() const { return m_text0; }
    void SetText0(const zvl::WString& v) { m_text0 = v; }

private:
    zvl::WString m_text0;
};

// A record with a name and a second name, named by the first.
class QV_API CsNamedRecord : public CsName, public CsSecondName, public CsIdentity
{
public:
    using CsName::GetName;
    using CsName::SetName;
};

// A record that may refer to data files.
class QV_API VuzOvavSource
{
public:
    virtual ~VuzOvavSource() = default;
    virtual std::uint32_t GetDistanceUnit() const = 0;
    virtual std::uint32_t GetSourceType() const = 0;

protected:
    VuzOvavSource() = default;
    VuzOvavSource(const VuzOvavSource&) = default;
    VuzOvavSource& operator=(const VuzOvavSource&) = default;
};

struct QV_API DexParameters7
{
    double value1 = 0.0, value2 = 0.0, value3 = 0.0, value4 = 0.0, value5 = 0.0, value6 = 0.0;
    double value7 = 1.0;
    std::uint32_t code = 0;

    bool operator==(const DexParameters7& other) const;
};

struct QV_API DexMethod1Parameters
{
    DexParameters7 parameters;
    float f1 = 0.0f, f2 = 0.0f;

    bool operator==(const DexMethod1Parameters& other) const;
};

struct QV_API DexMethod2Parameters
{
    DexParameters7 parameters;
    zvl::DateTime referenceDate;   // not compared
    double r[7] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    float f1 = 0.0f, f2 = 0.0f;

    bool operator==(const DexMethod2Parameters& other) const;
};

struct QV_API DexMethod3Parameters
{
    DexParameters7 parameters;
    double d[3] = {0.0, 0.0, 0.0};
    float f1 = 0.0f, f2 = 0.0f;

    bool operator==(const DexMethod3Parameters& other) const;
};

struct QV_API DexMethod5Parameters
{
    bool flag = false;
    double values[9] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    std::uint32_t code1 = 0, code2 = 0;

    bool operator==(const DexMethod5Parameters& other) const;
};

// Two grid files of a datum transformation and two texts.
struct QV_API DexMethod4Parameters
{
    DexMethod4Parameters();

    zvl::WString text;
    QVExternalData file1;
    QVExternalData file2;
    zvl::WString text2;

    bool operator==(const DexMethod4Parameters& other) const;
};

// Two table files of a projection.
struct QV_API VuzOvavFilePair
{
    VuzOvavFilePair();

    zvl::WString text;
    QVExternalData file1;
    QVExternalData file2;

    bool operator==(const VuzOvavFilePair& other) const;
};

struct QV_API DexBounds
{
    explicit DexBounds(std::uint32_t code_ = 1) : code(code_) {}

    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    std::uint32_t code;

    bool operator==(const DexBounds& other) const;
};

struct QV_API VuzOvavLayout
{
    explicit VuzOvavLayout(std::uint32_t boundsCode = 1) : bounds(boundsCode) {}

    DexBounds bounds;
    double d1 = 0.0, d2 = 0.0;
    std::uint32_t code1 = 3, code2 = 3;

    bool operator==(const VuzOvavLayout& other) const;
};

// One block of grid values. Copies share the value array; changing values through one copy
// never changes what another copy sees (the array is replaced when it is shared).
class QV_API VuzOvavBlock
{
public:
    VuzOvavBlock() = default;
    VuzOvavBlock(const VuzOvavBlock&) = default;
    // Moving hands the values over; the source is left without values.
    VuzOvavBlock(VuzOvavBlock&& other) noexcept;
    VuzOvavBlock& operator=(const VuzOvavBlock&) = default;
    VuzOvavBlock& operator=(VuzOvavBlock&& other) noexcept;

    double d[3] = {0.0, 0.0, 0.0};
    std::uint32_t codes[3] = {0, 0, 3};
    float f[2] = {0.0f, 0.0f};
    std::uint32_t code4 = 0;
    VuzOvavLayout layout;

    // Replaces the values by a new array holding a copy of the given count values.
    void SetValues(const double* values, std::uint32_t count);
    // Takes an array of count values, shared as given; a later SetValue writes into it only while
    // no one else holds it.
    void SetSharedValues(std::shared_ptr<double[]> values, std::uint32_t count);
    std::uint32_t GetValueCount() const { return m_count; }
    // Null when there are no values.
    const double* GetValues() const { return m_values.get(); }
    // Value i; 0.0 outside 0..count-1.
    double GetValue(std::int64_t i) const;
    // Changes value i (copying the array first when another block shares it); false outside
    // 0..count-1.
    bool SetValue(std::int64_t i, double value);
    // True when both blocks refer to the same value array.
    bool SharesValuesWith(const VuzOvavBlock& other) const;

    bool operator==(const VuzOvavBlock& other) const;

private:
    std::shared_ptr<double[]> m_values;
    std::uint32_t m_count = 0;
};

struct QV_API DexProjectionParameter
{
    zvl::WString name;
    double value = 0.0;
    std::uint32_t code1 = 0;
    std::uint32_t code2 = 9;

    bool operator==(const DexProjectionParameter& other) const;
    bool operator!=(const DexProjectionParameter& other) const { return !(*this == other); }
};

struct QV_API DexProjectionParameterList
{
    std::vector<DexProjectionParameter> parameters;

    // Copies out the first parameter of that name (case-sensitive); false, output unchanged,
    // when there is none.
    bool FindParameter(const zvl::WString& name, DexProjectionParameter& out) const;
    bool operator==(const DexProjectionParameterList& other) const;
};

class QV_API RezIzivivodoVorarudaza : public CsName,
                                      public CsIdentity,
                                      public std::enable_shared_from_this<RezIzivivodoVorarudaza>
{
public:
    RezIzivivodoVorarudaza() = default;
    RezIzivivodoVorarudaza(const RezIzivivodoVorarudaza&) = default;
    RezIzivivodoVorarudaza& operator=(const RezIzivivodoVorarudaza&) = default;
    ~RezIzivivodoVorarudaza() override;

    const zvl::WString& GetEllipsoidName() const { return m_ellipsoidName; }
    void SetEllipsoidName(const zvl::WString& v) { m_ellipsoidName = v; }
    const zvl::WString& GetText2() const { return m_text2; }
    void SetText2(const zvl::WString& v) { m_text2 = v; }
    const zvl::WString& GetText3() const { return m_text3; }
    void SetText3(const zvl::WString& v) { m_text3 = v; }
    std::uint32_t GetCode1() const { return m_code1; }
    void SetCode1(std::uint32_t v) { m_code1 = v; }
    std::uint32_t GetCode2() const { return m_code2; }
    void SetCode2(std::uint32_t v) { m_code2 = v; }
    std::uint32_t GetKind() const { return m_kind; }
    void SetKind(std::uint32_t v) { m_kind = v; }

    double GetSemiMajorAxis() const { return m_a; }
    // Stores a; the defining pair stays.
    void SetSemiMajorAxis(double v) { m_a = v; }
    // Each of these stores its value and makes (a, value) the defining pair.
    void SetInverseFlattening(double v);
    void SetEccentricity(double v);
    void SetSemiMinorAxis(double v);

    // Derived from the defining pair; DBL_MAX when the value cannot be derived.
    double GetSemiMinorAxis() const;
    double GetEccentricity() const;
    double GetInverseFlattening() const;

    std::shared_ptr<RezIzivivodoVorarudaza> Clone() const;
    // Compares every field but the name and text0.
    bool operator==(const RezIzivivodoVorarudaza& other) const;

private:
    zvl::WString m_ellipsoidName;
    zvl::WString m_text2;
    zvl::WString m_text3;
    std::uint32_t m_code1 = 0;
    std::uint32_t m_code2 = 0;
    double m_a = 0.0;
    double m_inverseFlattening = 0.0;
    double m_eccentricity = 0.0;
    double m_b = 0.0;
    std::uint32_t m_kind = 3;
};

class QV_API RodIzireDereduzuraveri : public CsNamedRecord,
                                      public VuzOvavSource,
                                      public std::enable_shared_from_this<RodIzireDereduzuraveri>
{
public:
    RodIzireDereduzuraveri();
    RodIzireDereduzuraveri(const RodIzireDereduzuraveri&) = default;
    RodIzireDereduzuraveri& operator=(const RodIzireDereduzuraveri&) = default;
    ~RodIzireDereduzuraveri() override;

    std::uint32_t GetDistanceUnit() const override { return m_distanceUnit; }
    std::uint32_t GetSourceType() const override { return m_sourceType; }

    const zvl::WString& GetText1() const { return m_text1; }
    void SetText1(const zvl::WString& v) { m_text1 = v; }
    std::uint32_t GetCode() const { return m_code; }
    void SetCode(std::uint32_t v) { m_code = v; }
    bool GetFlag() const { return m_flag; }
    void SetFlag(bool v) { m_flag = v; }
    const zvl::WString& GetDatumName() const { return m_datumName; }
    void SetDatumName(const zvl::WString& v) { m_datumName = v; }
    std::uint32_t GetMethod() const { return m_method; }
    void SetMethod(std::uint32_t v) { m_method = v; }

    // Each stores its set and selects it; the other sets keep their values.
    void SetMethodParameters(const DexMethod1Parameters& p);
    void SetMethodParameters(const DexMethod2Parameters& p);
    void SetMethodParameters(const DexMethod3Parameters& p);
    void SetMethodParameters(const DexMethod4Parameters& p);
    void SetMethodParameters(const DexMethod5Parameters& p);
    const DexMethod1Parameters& GetMethod1Parameters() const { return m_method1; }
    const DexMethod2Parameters& GetMethod2Parameters() const { return m_method2; }
    const DexMethod3Parameters& GetMethod3Parameters() const { return m_method3; }
    const DexMethod4Parameters& GetMethod4Parameters() const { return m_method4; }
    const DexMethod5Parameters& GetMethod5Parameters() const { return m_method5; }

    void SetDistanceUnit(std::uint32_t v) { m_distanceUnit = v; }
    std::uint32_t GetAngleUnit() const { return m_angleUnit; }
    void SetAngleUnit(std::uint32_t v) { m_angleUnit = v; }
    std::uint32_t GetCode3() const { return m_code3; }
    void SetCode3(std::uint32_t v) { m_code3 = v; }
    void SetSourceType(std::uint32_t v) { m_sourceType = v; }

    void SetBounds(const DexBounds& bounds);
    const DexBounds& GetBounds() const { return m_bounds; }
    bool IsBoundsSet() const { return m_boundsSet; }

    void AddGridBlock(const VuzOvavBlock& block) { m_gridBlocks.push_back(block); }
    std::size_t GetGridBlockCount() const { return m_gridBlocks.size(); }
    // Null outside 0..count-1.
    const VuzOvavBlock* GetGridBlock(std::int64_t i) const;
    VuzOvavBlock* GetGridBlock(std::int64_t i);

    std::shared_ptr<RodIzireDereduzuraveri> Clone() const;
    bool operator==(const RodIzireDereduzuraveri& other) const;

private:
    zvl::WString m_text1;
    std::uint32_t m_code = 0;
    bool m_flag = false;
    zvl::WString m_datumName;
    std::uint32_t m_method = 0;
    DexMethod1Parameters m_method1;
    DexMethod2Parameters m_method2;
    DexMethod3Parameters m_method3;
    DexMethod4Parameters m_method4;
    DexMethod5Parameters m_method5;
    std::uint32_t m_distanceUnit = 0;
    std::uint32_t m_angleUnit = 5;
    std::uint32_t m_code3 = 1;
    std::uint32_t m_sourceType = 3;
    DexBounds m_bounds{1};
    bool m_boundsSet = false;
    std::vector<VuzOvavBlock> m_gridBlocks;
};

class QV_API ZidIzure : public CsNamedRecord, public std::enable_shared_from_this<ZidIzure>
{
public:
    // Holds a new default ellipsoid.
    ZidIzure();
    ZidIzure(const ZidIzure&) = default;
    ZidIzure& operator=(const ZidIzure&) = default;
    ~ZidIzure() override;

    const zvl::WString& GetAlternateName() const { return m_alternateName; }
    void SetAlternateName(const zvl::WString& v) { m_alternateName = v; }
    const zvl::WString& GetText1() const { return m_text1; }
    void SetText1(const zvl::WString& v) { m_text1 = v; }
    std::uint32_t GetCode() const { return m_code; }
    void SetCode(std::uint32_t v) { m_code = v; }
    const zvl::WString& GetText2() const { return m_text2; }
    void SetText2(const zvl::WString& v) { m_text2 = v; }
    const zvl::WString& GetText3() const { return m_text3; }
    void SetText3(const zvl::WString& v) { m_text3 = v; }

    // The ellipsoid's name; empty without an ellipsoid.
    zvl::WString GetEllipsoidName() const;
    // Renames the held (shared) ellipsoid; nothing without one.
    void SetEllipsoidName(const zvl::WString& name);
    bool HasEllipsoid() const { return static_cast<bool>(m_ellipsoid); }
    std::shared_ptr<RezIzivivodoVorarudaza> GetEllipsoid() const { return m_ellipsoid; }
    // A new shared copy when the ellipsoid has a name; else removes the ellipsoid.
    void SetEllipsoid(const RezIzivivodoVorarudaza& ellipsoid);
    void SetEllipsoid(std::shared_ptr<RezIzivivodoVorarudaza> ellipsoid) { m_ellipsoid = std::move(ellipsoid); }

    void AddTransformation(std::shared_ptr<RodIzireDereduzuraveri> transformation);
    void AddTransformation(const RodIzireDereduzuraveri& transformation);
    // Selects the first element that is this object, else appends it and selects it.
    void SetCurrentTransformation(std::shared_ptr<RodIzireDereduzuraveri> transformation);
    // Appends a copy and selects it.
    void SetCurrentTransformation(const RodIzireDereduzuraveri& transformation);
    // Empty when the current index is outside the list.
    std::shared_ptr<RodIzireDereduzuraveri> GetCurrentTransformation() const;
    bool HasCurrentTransformation() const { return m_currentIndex < m_transformations.size(); }
    // Empty outside 0..count-1.
    std::shared_ptr<RodIzireDereduzuraveri> GetTransformation(std::int64_t i) const;
    std::size_t GetTransformationCount() const { return m_transformations.size(); }
    std::uint64_t GetCurrentIndex() const { return m_currentIndex; }
    void SetCurrentIndex(std::uint64_t i) { m_currentIndex = i; }

    // Everything but text0; with a cloner the ellipsoid and the transformations are new copies,
    // without one they are shared with the source.
    void CopyFrom(const ZidIzure& source, QVDataCloner* cloner);
    std::shared_ptr<ZidIzure> Clone(QVDataCloner* cloner) const;
    bool operator==(const ZidIzure& other) const;

private:
    zvl::WString m_alternateName;
    std::shared_ptr<RezIzivivodoVorarudaza> m_ellipsoid;
    zvl::WString m_text1;
    std::uint32_t m_code = 0;
    zvl::WString m_text2;
    zvl::WString m_text3;
    std::uint64_t m_currentIndex = 0;
    std::vector<std::shared_ptr<RodIzireDereduzuraveri>> m_transformations;
};

// The regional geoid file.
class QV_API RizEduvuFile : public QVExternalData
{
public:
    RizEduvuFile();
    RizEduvuFile(const RizEduvuFile&) = default;
    RizEduvuFile& operator=(const RizEduvuFile&) = default;
    ~RizEduvuFile() override;

    using QVExternalData::SetFilePath;

    const zvl::WString& GetFormat() const { return m_format; }
    void SetFormat(const zvl::WString& v) { m_format = v; }

    bool operator==(const RizEduvuFile& other) const;

private:
    zvl::WString m_format;
};

class QV_API RizEduvu : public CsNamedRecord,
                        public VuzOvavSource,
                        public std::enable_shared_from_this<RizEduvu>
{
public:
    enum Mode : std::uint32_t
    {
        ModeRegionalFile = 0,
        ModeGridBlocks = 1,
        ModeNone = 2,
    };

    RizEduvu();
    RizEduvu(const RizEduvu&) = default;
    RizEduvu& operator=(const RizEduvu&) = default;
    ~RizEduvu() override;

    std::uint32_t GetDistanceUnit() const override { return 0; }
    std::uint32_t GetSourceType() const override { return 3; }

    const zvl::WString& GetText1() const { return m_text1; }
    void SetText1(const zvl::WString& v) { m_text1 = v; }
    const zvl::WString& GetText2() const { return m_text2; }
    void SetText2(const zvl::WString& v) { m_text2 = v; }
    std::uint32_t GetCode() const { return m_code; }
    void SetCode(std::uint32_t v) { m_code = v; }
    const zvl::WString& GetDatumName() const { return m_datumName; }
    std::shared_ptr<ZidIzure> GetDatum() const { return m_datum; }
    // Holds the datum; a datum given takes its second name into the datum name.
    void SetDatum(std::shared_ptr<ZidIzure> datum);
    std::uint32_t GetMode() const { return m_mode; }

    const RizEduvuFile& GetRegionalFile() const { return m_regionalFile; }
    // Takes the file and its format; selects the regional file.
    void SetRegionalFile(const RizEduvuFile& file);
    // Appends a copy (sharing the values); selects the grid blocks.
    void AddGridBlock(const VuzOvavBlock& block);
    std::size_t GetGridBlockCount() const { return m_gridBlocks.size(); }
    // Null outside 0..count-1.
    const VuzOvavBlock* GetGridBlock(std::int64_t i) const;
    VuzOvavBlock* GetGridBlock(std::int64_t i);

    // Everything but text0; with a cloner the datum is a new copy, without one it is shared.
    void CopyFrom(const RizEduvu& source, QVDataCloner* cloner);
    std::shared_ptr<RizEduvu> Clone(QVDataCloner* cloner) const;
    bool operator==(const RizEduvu& other) const;

private:
    zvl::WString m_text1;
    zvl::WString m_text2;
    std::uint32_t m_code = 3;
    zvl::WString m_datumName;
    std::shared_ptr<ZidIzure> m_datum;
    std::uint32_t m_mode = ModeNone;
    RizEduvuFile m_regionalFile;
    std::vector<VuzOvavBlock> m_gridBlocks;
};

class QV_API DexProjection : public VuzOvavSource, public CsName
{
public:
    enum Mode : std::uint32_t
    {
        ModeNone = 0,
        ModeTableFiles = 1,
        ModeParameters = 2,
    };

    DexProjection() = default;
    DexProjection(const DexProjection&) = default;
    DexProjection& operator=(const DexProjection&) = default;
    ~DexProjection() override;

    std::uint32_t GetDistanceUnit() const override { return m_distanceUnit; }
    std::uint32_t GetSourceType() const override { return 6; }

    const zvl::WString& GetText1() const { return m_text1; }
    void SetText1(const zvl::WString& v) { m_text1 = v; }
    const zvl::WString& GetText2() const { return m_text2; }
    void SetText2(const zvl::WString& v) { m_text2 = v; }
    const zvl::WString& GetText3() const { return m_text3; }
    void SetText3(const zvl::WString& v) { m_text3 = v; }
    const zvl::WString& GetText4() const { return m_text4; }
    void SetText4(const zvl::WString& v) { m_text4 = v; }
    std::uint32_t GetCode1() const { return m_code1; }
    void SetCode1(std::uint32_t v) { m_code1 = v; }
    const zvl::WString& GetText5() const { return m_text5; }
    void SetText5(const zvl::WString& v) { m_text5 = v; }
    void SetDistanceUnit(std::uint32_t v) { m_distanceUnit = v; }
    std::uint32_t GetAngleUnit() const { return m_angleUnit; }
    void SetAngleUnit(std::uint32_t v) { m_angleUnit = v; }
    std::uint32_t GetCode2() const { return m_code2; }
    void SetCode2(std::uint32_t v) { m_code2 = v; }
    std::uint32_t GetMode() const { return m_mode; }
    void SetMode(std::uint32_t v) { m_mode = v; }

    const VuzOvavFilePair& GetTableFiles() const { return m_tableFiles; }
    // Stores the pair and selects the table files.
    void SetTableFiles(const VuzOvavFilePair& files);
    const DexProjectionParameterList& GetParameters() const { return m_parameters; }
    // Replaces the list and selects the parameters.
    void SetParameters(const DexProjectionParameterList& parameters);

    void AddGridBlock(const VuzOvavBlock& block) { m_gridBlocks.push_back(block); }
    std::size_t GetGridBlockCount() const { return m_gridBlocks.size(); }
    // Null outside 0..count-1.
    const VuzOvavBlock* GetGridBlock(std::int64_t i) const;
    VuzOvavBlock* GetGridBlock(std::int64_t i);

    // Items shared with every copy; appended and read by index only.
    void AddItem(std::shared_ptr<void> item) { m_items.push_back(std::move(item)); }
    std::size_t GetItemCount() const { return m_items.size(); }
    // Empty outside 0..count-1.
    std::shared_ptr<void> GetItem(std::int64_t i) const;

    bool operator==(const DexProjection& other) const;
    bool operator!=(const DexProjection& other) const { return !(*this == other); }

private:
    zvl::WString m_text1;
    zvl::WString m_text2;
    zvl::WString m_text3;
    zvl::WString m_text4;
    std::uint32_t m_code1 = 18;
    zvl::WString m_text5;
    std::uint32_t m_distanceUnit = 27;
    std::uint32_t m_angleUnit = 6;
    std::uint32_t m_code2 = 4;
    std::uint32_t m_mode = ModeNone;
    VuzOvavFilePair m_tableFiles;
    DexProjectionParameterList m_parameters;
    std::vector<VuzOvavBlock> m_gridBlocks;
    std::vector<std::shared_ptr<void>> m_items;
};

// The grid: a map projection.
class QV_API VuzOvav : public CsNamedRecord, public std::enable_shared_from_this<VuzOvav>
{
public:
    explicit VuzOvav(const zvl::WString& secondName = zvl::WString(), std::uint32_t kind = 0);
    VuzOvav(const VuzOvav&) = default;
    VuzOvav& operator=(const VuzOvav&) = default;
    ~VuzOvav() override;

    const zvl::WString& GetText1() const { return m_text1; }
    void SetText1(const zvl::WString& v) { m_text1 = v; }
    const zvl::WString& GetText2() const { return m_text2; }
    void SetText2(const zvl::WString& v) { m_text2 = v; }
    const zvl::WString& GetText3() const { return m_text3; }
    void SetText3(const zvl::WString& v) { m_text3 = v; }
    std::uint32_t GetCode() const { return m_code; }
    void SetCode(std::uint32_t v) { m_code = v; }
    std::uint32_t GetKind() const { return m_kind; }
    void SetKind(std::uint32_t v) { m_kind = v; }
    const zvl::WString& GetText4() const { return m_text4; }
    void SetText4(const zvl::WString& v) { m_text4 = v; }

    const DexProjection& GetProjection() const { return m_projection; }
    DexProjection& GetProjection() { return m_projection; }
    void SetProjection(const DexProjection& projection) { m_projection = projection; }
    // The projection differs from a default one.
    bool HasProjection() const;

    std::shared_ptr<VuzOvav> Clone() const;
    // Compares everything but the name and text0.
    bool operator==(const VuzOvav& other) const;

private:
    zvl::WString m_text1;
    zvl::WString m_text2;
    zvl::WString m_text3;
    std::uint32_t m_code = 18;
    std::uint32_t m_kind;
    zvl::WString m_text4;
    DexProjection m_projection;
};

} // namespace cs_utils

// A point of reference of the local transform; x and y unset (DBL_MAX) until given.
struct QV_API DexReferencePoint
{
    double x = DBL_MAX;
    double y = DBL_MAX;
    double z = DBL_MAX;
    zvl::WString name;
    QVDataObject* reference = nullptr;   // not owned

    bool IsSet() const { return x != DBL_MAX && y != DBL_MAX; }
    bool operator==(const DexReferencePoint& other) const;
};

class QV_API DexLocalTransform
{
public:
    DexLocalTransform() = default;
    DexLocalTransform(const DexLocalTransform&) = default;
    DexLocalTransform& operator=(const DexLocalTransform&) = default;
    virtual ~DexLocalTransform();

    double GetP1() const { return m_p1; }
    double GetP2() const { return m_p2; }
    double GetP3() const { return m_p3; }
    double GetP4() const { return m_p4; }
    double GetP5() const { return m_p5; }
    double GetP6() const { return m_p6; }
    // Each setter also sets its flag.
    void SetP2(double v) { m_p2 = v; m_p2Set = true; }
    void SetP3(double v) { m_p3 = v; m_p3Set = true; }
    void SetP4(double v) { m_p4 = v; m_p4Set = true; }
    void SetP5(double v) { m_p5 = v; m_p5Set = true; }
    void SetP6(double v) { m_p6 = v; m_p6Set = true; }
    bool IsP2Set() const { return m_p2Set; }
    bool IsP3Set() const { return m_p3Set; }
    bool IsP4Set() const { return m_p4Set; }
    bool IsP5Set() const { return m_p5Set; }
    bool IsP6Set() const { return m_p6Set; }

    const DexReferencePoint& GetReferencePoint() const { return m_referencePoint; }
    void SetReferencePoint(const DexReferencePoint& point) { m_referencePoint = point; }
    bool IsReferencePointSet() const { return m_referencePoint.IsSet(); }

    // Some of p1 to p6 differs from the defaults.
    bool IsDefined() const;
    // Compares p1 to p6 only.
    bool operator==(const DexLocalTransform& other) const;
    bool operator!=(const DexLocalTransform& other) const { return !(*this == other); }

private:
    double m_p1 = 1.0;
    double m_p2 = 0.0;
    double m_p3 = 0.0;
    double m_p4 = 0.0;
    double m_p5 = 1.0;
    double m_p6 = 0.0;
    DexReferencePoint m_referencePoint;
    bool m_p2Set = false;
    bool m_p3Set = false;
    bool m_p4Set = false;
    bool m_p5Set = false;
    bool m_p6Set = false;
};

// The coordinate-system definition of a dataset.
class QV_API DexCoordinateSystem : public cs_utils::CsName, public cs_utils::CsSecondName
{
public:
    DexCoordinateSystem() = default;
    DexCoordinateSystem(const DexCoordinateSystem&) = default;
    DexCoordinateSystem& operator=(const DexCoordinateSystem&) = default;
    ~DexCoordinateSystem() override;

    using cs_utils::CsName::GetName;
    using cs_utils::CsName::SetName;
    using cs_utils::CsSecondName::GetSecondName;
    using cs_utils::CsSecondName::SetSecondName;

    void GetDefinition(std::uint32_t& type, zvl::WString& datumName, zvl::WString& gridName) const;
    void GetDefinition(std::uint32_t& type, std::shared_ptr<cs_utils::ZidIzure>& datum,
                       std::shared_ptr<cs_utils::VuzOvav>& grid) const;
    // Default records stand in for missing ones.
    void GetDefinition(std::uint32_t& type, cs_utils::ZidIzure& datum, cs_utils::VuzOvav& grid) const;
    // Fresh default records bearing the names; an empty name removes the record.
    void SetDefinition(std::uint32_t type, const zvl::WString& datumName, const zvl::WString& gridName);
    void SetDefinition(std::uint32_t type, const cs_utils::ZidIzure& datum, const cs_utils::VuzOvav& grid);
    void SetDefinition(std::uint32_t type, std::shared_ptr<cs_utils::ZidIzure> datum,
                       std::shared_ptr<cs_utils::VuzOvav> grid);

    std::uint32_t GetCoordinateType() const { return m_coordinateType; }
    void SetCoordinateType(std::uint32_t type) { m_coordinateType = type; }

    std::shared_ptr<cs_utils::ZidIzure> GetDatum() const { return m_datum; }
    std::shared_ptr<cs_utils::VuzOvav> GetGrid() const { return m_grid; }
    std::shared_ptr<cs_utils::RizEduvu> GetGeoid() const { return m_geoid; }
    std::shared_ptr<QVLocalization> GetLocalization() const { return m_localization; }
    zvl::WString GetDatumName() const;
    zvl::WString GetGridName() const;
    zvl::WString GetGeoidName() const;
    // The regional file's name and format when the geoid uses it; else empty.
    zvl::WString GetGeoidFileName() const;
    zvl::WString GetGeoidFileFormat() const;

    // A record with an empty second name removes the held one.
    void SetDatum(const cs_utils::ZidIzure& datum);
    void SetDatum(std::shared_ptr<cs_utils::ZidIzure> datum) { m_datum = std::move(datum); }
    void SetGrid(const cs_utils::VuzOvav& grid);
    void SetGrid(std::shared_ptr<cs_utils::VuzOvav> grid) { m_grid = std::move(grid); }
    void SetGeoid(const cs_utils::RizEduvu& geoid);
    void SetGeoid(std::shared_ptr<cs_utils::RizEduvu> geoid) { m_geoid = std::move(geoid); }
    void SetGeoid(const zvl::WString& format, const zvl::WString& name, const zvl::WString& filePath);
    void SetGeoidName(const zvl::WString& name);
    void SetGeoidFile(const zvl::WString& filePath);
    void SetLocalization(std::shared_ptr<QVLocalization> localization) { m_localization = std::move(localization); }

    const DexLocalTransform& GetLocalTransform() const { return m_localTransform; }
    void SetLocalTransform(const DexLocalTransform& transform) { m_localTransform = transform; }
    // Only when a local transform is defined.
    void SetReferencePoint(const DexReferencePoint& point);

    const std::optional<zvl::WString>& GetOptionalText() const { return m_optionalText; }
    void SetOptionalText(const std::optional<zvl::WString>& text) { m_optionalText = text; }
    const zvl::WString& GetText() const { return m_text; }
    void SetText(const zvl::WString& text) { m_text = text; }

    bool HasDatum() const { return static_cast<bool>(m_datum); }
    bool HasGrid() const { return static_cast<bool>(m_grid); }
    bool HasGeoid() const { return static_cast<bool>(m_geoid); }
    bool HasLocalization() const { return static_cast<bool>(m_localization); }
    bool HasLocalTransform() const { return m_localTransform != DexLocalTransform(); }
    bool IsGeographic() const { return m_coordinateType == 1; }
    bool IsUndefined() const { return m_coordinateType == 4 && !m_localization; }
    bool IsDefined() const { return m_coordinateType != 4 && m_datum; }

    // Name, type, texts and local transform; the records of the source replace the held ones
    // (new copies with a cloner, shared without). The second name stays.
    void CopyFrom(const DexCoordinateSystem& source, QVDataCloner* cloner);
    // Constructs a default system in the storage (suitably sized and aligned) and copies the
    // source into it; null for null storage.
    static DexCoordinateSystem* Clone(const DexCoordinateSystem& source, void* storage, QVDataCloner* cloner);

    // The names are not compared.
    bool operator==(const DexCoordinateSystem& other) const;
    bool operator!=(const DexCoordinateSystem& other) const { return !(*this == other); }

private:
    std::uint32_t m_coordinateType = 4;
    std::shared_ptr<cs_utils::ZidIzure> m_datum;
    std::shared_ptr<cs_utils::VuzOvav> m_grid;
    DexLocalTransform m_localTransform;
    std::shared_ptr<cs_utils::RizEduvu> m_geoid;
    std::shared_ptr<QVLocalization> m_localization;
    std::optional<zvl::WString> m_optionalText;
    zvl::WString m_text;
};

} // namespace zvl::qv
