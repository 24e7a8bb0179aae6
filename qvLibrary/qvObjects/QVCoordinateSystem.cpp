#include "qvObjects/QVCoordinateSystem.h"

#include "qvObjects/QVLocalization.h"
#include "qvUtils/QVDataCloner.h"
#include "zvlutils/Files.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace zvl::qv {

namespace cs_utils {

namespace {

zvl::WString CsKey(const wchar_t* word)
{
    // Stored relative paths use '\' whatever the platform.
    return zvl::IncludeTrailingDelimiter(L"CSRefID") + word;
}

bool Same(const zvl::WString& a, const zvl::WString& b) { return a.Compare(b) == 0; }

// Both empty, the same object, or both present and equal.
template <typename T>
bool SameOrEqual(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b)
{
    if (a == b)
        return true;
    return a && b && *a == *b;
}

template <typename T>
T* ElementAt(std::vector<T>& v, std::int64_t i)
{
    return i >= 0 && static_cast<std::uint64_t>(i) < v.size() ? &v[static_cast<std::size_t>(i)] : nullptr;
}

template <typename T>
const T* ElementAt(const std::vector<T>& v, std::int64_t i)
{
    return i >= 0 && static_cast<std::uint64_t>(i) < v.size() ? &v[static_cast<std::size_t>(i)] : nullptr;
}

} // namespace

// ---- parameter sets ----

bool DexParameters7::operator==(const DexParameters7& o) const
{
    return value1 == o.value1 && value2 == o.value2 && value3 == o.value3 && value4 == o.value4 &&
           value5 == o.value5 && value6 == o.value6 && value7 == o.value7 && code == o.code;
}

bool DexMethod1Parameters::operator==(const DexMethod1Parameters& o) const
{
    return parameters == o.parameters && f1 == o.f1 && f2 == o.f2;
}

bool DexMethod2Parameters::operator==(const DexMethod2Parameters& o) const
{
    return parameters == o.parameters && std::equal(std::begin(r), std::end(r), std::begin(o.r)) && f1 == o.f1 &&
           f2 == o.f2;
}

bool DexMethod3Parameters::operator==(const DexMethod3Parameters& o) const
{
    return parameters == o.parameters && std::equal(std::begin(d), std::end(d), std::begin(o.d)) && f1 == o.f1 &&
           f2 == o.f2;
}

bool DexMethod5Parameters::operator==(const DexMethod5Parameters& o) const
{
    return flag == o.flag && std::equal(std::begin(values), std::end(values), std::begin(o.values)) &&
           code1 == o.code1 && code2 == o.code2;
}

DexMethod4Parameters::DexMethod4Parameters()
    : file1(CsKey(L"DatumTransformation")), file2(CsKey(L"DatumTransformation"))
{
}

bool DexMethod4Parameters::operator==(const DexMethod4Parameters& o) const
{
    return Same(text, o.text) && file1 == o.file1 && file2 == o.file2 && Same(text2, o.text2);
}

VuzOvavFilePair::VuzOvavFilePair() : file1(CsKey(L"TableProjection")), file2(CsKey(L"TableProjection")) {}

bool VuzOvavFilePair::operator==(const VuzOvavFilePair& o) const
{
    return Same(text, o.text) && file1 == o.file1 && file2 == o.file2;
}

bool DexBounds::operator==(const DexBounds& o) const
{
    return minX == o.minX && minY == o.minY && maxX == o.maxX && maxY == o.maxY && code == o.code;
}

bool VuzOvavLayout::operator==(const VuzOvavLayout& o) const
{
    return bounds == o.bounds && d1 == o.d1 && d2 == o.d2 && code1 == o.code1 && code2 == o.code2;
}

// ---- grid block ----

VuzOvavBlock::VuzOvavBlock(VuzOvavBlock&& other) noexcept
    : code4(other.code4), layout(other.layout), m_values(std::move(other.m_values)), m_count(other.m_count)
{
    std::copy(std::begin(other.d), std::end(other.d), std::begin(d));
    std::copy(std::begin(other.codes), std::end(other.codes), std::begin(codes));
    std::copy(std::begin(other.f), std::end(other.f), std::begin(f));
    other.m_count = 0;
}

VuzOvavBlock& VuzOvavBlock::operator=(VuzOvavBlock&& other) noexcept
{
    if (this != &other) {
        std::copy(std::begin(other.d), std::end(other.d), std::begin(d));
        std::copy(std::begin(other.codes), std::end(other.codes), std::begin(codes));
        std::copy(std::begin(other.f), std::end(other.f), std::begin(f));
        code4 = other.code4;
        layout = other.layout;
        m_values = std::move(other.m_values);
        m_count = other.m_count;
        other.m_values.reset();
        other.m_count = 0;
    }
    return *this;
}

void VuzOvavBlock::SetValues(const double* values, std::uint32_t count)
{
    if (!values || count == 0) {
        m_values.reset();
        m_count = 0;
        return;
    }
    std::shared_ptr<double[]> copy(new double[count]);
    std::copy(values, values + count, copy.get());
    m_values = std::move(copy);
    m_count = count;
}

void VuzOvavBlock::SetSharedValues(std::shared_ptr<double[]> values, std::uint32_t count)
{
    m_values = std::move(values);
    m_count = m_values ? count : 0;
}

double VuzOvavBlock::GetValue(std::int64_t i) const
{
    if (i < 0 || i >= static_cast<std::int64_t>(m_count) || !m_values)
        return 0.0;
    return m_values[static_cast<std::size_t>(i)];
}

bool VuzOvavBlock::SetValue(std::int64_t i, double value)
{
    if (i < 0 || i >= static_cast<std::int64_t>(m_count) || !m_values)
        return false;
    // A shared array is replaced by a private copy before it is written.
    if (m_values.use_count() > 1) {
        std::shared_ptr<double[]> own(new double[m_count]);
        std::copy(m_values.get(), m_values.get() + m_count, own.get());
        m_values = std::move(own);
    }
    m_values[static_cast<std::size_t>(i)] = value;
    return true;
}

bool VuzOvavBlock::SharesValuesWith(const VuzOvavBlock& other) const
{
    return m_values && m_values == other.m_values;
}

bool VuzOvavBlock::operator==(const VuzOvavBlock& o) const
{
    if (!std::equal(std::begin(d), std::end(d), std::begin(o.d)) ||
        !std::equal(std::begin(codes), std::end(codes), std::begin(o.codes)) ||
        !std::equal(std::begin(f), std::end(f), std::begin(o.f)) || code4 != o.code4 || !(layout == o.layout) ||
        m_count != o.m_count)
        return false;
    return m_count == 0 || std::equal(m_values.get(), m_values.get() + m_count, o.m_values.get());
}

// ---- projection parameters ----

bool DexProjectionParameter::operator==(const DexProjectionParameter& o) const
{
    return Same(name, o.name) && value == o.value && code1 == o.code1 && code2 == o.code2;
}

bool DexProjectionParameterList::FindParameter(const zvl::WString& name, DexProjectionParameter& out) const
{
    for (const DexProjectionParameter& p : parameters) {
        if (Same(p.name, name)) {
            out = p;
            return true;
        }
    }
    return false;
}

bool DexProjectionParameterList::operator==(const DexProjectionParameterList& o) const
{
    return parameters.size() == o.parameters.size() &&
           std::equal(parameters.begin(), parameters.end(), o.parameters.begin());
}

// ---- ellipsoid ----

RezIzivivodoVorarudaza::~RezIzivivodoVorarudaza() = default;

void RezIzivivodoVorarudaza::SetInverseFlattening(double v)
{
    m_inverseFlattening = v;
    m_kind = 0;
}

void RezIzivivodoVorarudaza::SetEccentricity(double v)
{
    m_eccentricity = v;
    m_kind = 1;
}

void RezIzivivodoVorarudaza::SetSemiMinorAxis(double v)
{
    m_b = v;
    m_kind = 2;
}

double RezIzivivodoVorarudaza::GetSemiMinorAxis() const
{
    switch (m_kind) {
    case 0:
        return m_inverseFlattening != 0.0 ? (1.0 - 1.0 / m_inverseFlattening) * m_a : 0.0;
    case 1:
        return std::abs(m_eccentricity) < 1.0 ? std::sqrt(1.0 - m_eccentricity * m_eccentricity) * m_a : 0.0;
    default:
        return m_b;
    }
}

double RezIzivivodoVorarudaza::GetEccentricity() const
{
    if (m_kind != 0 && m_kind != 2)
        return m_eccentricity;
    if (m_a == 0.0)
        return DBL_MAX;
    const double b = GetSemiMinorAxis();
    return std::sqrt(m_a * m_a - b * b) / m_a;
}

double RezIzivivodoVorarudaza::GetInverseFlattening() const
{
    if (m_kind != 1 && m_kind != 2)
        return m_inverseFlattening;
    const double b = GetSemiMinorAxis();
    if (m_a == b)
        return DBL_MAX;
    return m_a / (m_a - b);
}

std::shared_ptr<RezIzivivodoVorarudaza> RezIzivivodoVorarudaza::Clone() const
{
    return std::make_shared<RezIzivivodoVorarudaza>(*this);
}

bool RezIzivivodoVorarudaza::operator==(const RezIzivivodoVorarudaza& o) const
{
    return Same(m_ellipsoidName, o.m_ellipsoidName) && Same(m_text2, o.m_text2) && Same(m_text3, o.m_text3) &&
           m_code1 == o.m_code1 && m_code2 == o.m_code2 && m_a == o.m_a &&
           m_inverseFlattening == o.m_inverseFlattening && m_eccentricity == o.m_eccentricity && m_b == o.m_b &&
           m_kind == o.m_kind;
}

// ---- datum transformation ----

RodIzireDereduzuraveri::RodIzireDereduzuraveri() : m_datumName(L"WGS84") {}

RodIzireDereduzuraveri::~RodIzireDereduzuraveri() = default;

void RodIzireDereduzuraveri::SetMethodParameters(const DexMethod1Parameters& p)
{
    m_method1 = p;
    m_method = 1;
}

void RodIzireDereduzuraveri::SetMethodParameters(const DexMethod2Parameters& p)
{
    m_method2 = p;
    m_method = 2;
}

void RodIzireDereduzuraveri::SetMethodParameters(const DexMethod3Parameters& p)
{
    m_method3 = p;
    m_method = 3;
}

void RodIzireDereduzuraveri::SetMethodParameters(const DexMethod4Parameters& p)
{
    m_method4 = p;
    m_method = 4;
}

void RodIzireDereduzuraveri::SetMethodParameters(const DexMethod5Parameters& p)
{
    m_method5 = p;
    m_method = 5;
}

void RodIzireDereduzuraveri::SetBounds(const DexBounds& bounds)
{
    m_bounds = bounds;
    m_boundsSet = true;
}

const VuzOvavBlock* RodIzireDereduzuraveri::GetGridBlock(std::int64_t i) const { return ElementAt(m_gridBlocks, i); }

VuzOvavBlock* RodIzireDereduzuraveri::GetGridBlock(std::int64_t i) { return ElementAt(m_gridBlocks, i); }

std::shared_ptr<RodIzireDereduzuraveri> RodIzireDereduzuraveri::Clone() const
{
    return std::make_shared<RodIzireDereduzuraveri>(*this);
}

bool RodIzireDereduzuraveri::operator==(const RodIzireDereduzuraveri& o) const
{
    if (!Same(GetName(), o.GetName()) || !Same(GetSecondName(), o.GetSecondName()) || !Same(m_text1, o.m_text1) ||
        m_code != o.m_code || m_flag != o.m_flag || !Same(m_datumName, o.m_datumName) || m_method != o.m_method)
        return false;
    bool parametersEqual = false;
    switch (m_method) {
    case 0: parametersEqual = true; break;
    case 1: parametersEqual = m_method1 == o.m_method1; break;
    case 2: parametersEqual = m_method2 == o.m_method2; break;
    case 3: parametersEqual = m_method3 == o.m_method3; break;
    case 4: parametersEqual = m_method4 == o.m_method4; break;
    case 5: parametersEqual = m_method5 == o.m_method5; break;
    default: parametersEqual = false; break;
    }
    return parametersEqual && m_distanceUnit == o.m_distanceUnit && m_angleUnit == o.m_angleUnit &&
           m_code3 == o.m_code3 && m_sourceType == o.m_sourceType && m_bounds == o.m_bounds &&
           m_gridBlocks == o.m_gridBlocks;
}

// ---- datum ----

ZidIzure::ZidIzure() : m_ellipsoid(std::make_shared<RezIzivivodoVorarudaza>()) {}

ZidIzure::~ZidIzure() = default;

zvl::WString ZidIzure::GetEllipsoidName() const
{
    return m_ellipsoid ? m_ellipsoid->GetEllipsoidName() : zvl::WString();
}

void ZidIzure::SetEllipsoidName(const zvl::WString& name)
{
    if (m_ellipsoid)
        m_ellipsoid->SetEllipsoidName(name);
}

void ZidIzure::SetEllipsoid(const RezIzivivodoVorarudaza& ellipsoid)
{
    if (ellipsoid.GetEllipsoidName().IsEmpty())
        m_ellipsoid.reset();
    else
        m_ellipsoid = std::make_shared<RezIzivivodoVorarudaza>(ellipsoid);
}

void ZidIzure::AddTransformation(std::shared_ptr<RodIzireDereduzuraveri> transformation)
{
    m_transformations.push_back(std::move(transformation));
}

void ZidIzure::AddTransformation(const RodIzireDereduzuraveri& transformation)
{
    m_transformations.push_back(std::make_shared<RodIzireDereduzuraveri>(transformation));
}

void ZidIzure::SetCurrentTransformation(std::shared_ptr<RodIzireDereduzuraveri> transformation)
{
    auto it = std::find(m_transformations.begin(), m_transformations.end(), transformation);
    if (it != m_transformations.end()) {
        m_currentIndex = static_cast<std::uint64_t>(it - m_transformations.begin());
        return;
    }
    m_transformations.push_back(std::move(transformation));
    m_currentIndex = m_transformations.size() - 1;
}

void ZidIzure::SetCurrentTransformation(const RodIzireDereduzuraveri& transformation)
{
    SetCurrentTransformation(std::make_shared<RodIzireDereduzuraveri>(transformation));
}

std::shared_ptr<RodIzireDereduzuraveri> ZidIzure::GetCurrentTransformation() const
{
    return HasCurrentTransformation() ? m_transformations[static_cast<std::size_t>(m_currentIndex)] : nullptr;
}

std::shared_ptr<RodIzireDereduzuraveri> ZidIzure::GetTransformation(std::int64_t i) const
{
    const auto* element = ElementAt(m_transformations, i);
    return element ? *element : nullptr;
}

void ZidIzure::CopyFrom(const ZidIzure& source, QVDataCloner* cloner)
{
    if (this == &source)
        return;
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    m_alternateName = source.m_alternateName;
    if (source.m_ellipsoid)
        m_ellipsoid = cloner ? source.m_ellipsoid->Clone() : source.m_ellipsoid;
    m_text1 = source.m_text1;
    m_code = source.m_code;
    m_text2 = source.m_text2;
    m_text3 = source.m_text3;
    m_currentIndex = source.m_currentIndex;
    std::vector<std::shared_ptr<RodIzireDereduzuraveri>> transformations;
    transformations.reserve(source.m_transformations.size());
    for (const auto& t : source.m_transformations)
        transformations.push_back(cloner && t ? t->Clone() : t);
    m_transformations = std::move(transformations);
}

std::shared_ptr<ZidIzure> ZidIzure::Clone(QVDataCloner* cloner) const
{
    auto copy = std::make_shared<ZidIzure>();
    copy->CopyFrom(*this, cloner);
    return copy;
}

bool ZidIzure::operator==(const ZidIzure& o) const
{
    if (HasEllipsoid() != o.HasEllipsoid() || !Same(GetName(), o.GetName()) ||
        !Same(GetSecondName(), o.GetSecondName()) || !SameOrEqual(m_ellipsoid, o.m_ellipsoid) ||
        !Same(m_text1, o.m_text1) || m_code != o.m_code || !Same(m_text2, o.m_text2) ||
        !Same(m_text3, o.m_text3) || m_currentIndex != o.m_currentIndex ||
        m_transformations.size() != o.m_transformations.size())
        return false;
    for (std::size_t i = 0; i < m_transformations.size(); ++i) {
        if (!SameOrEqual(m_transformations[i], o.m_transformations[i]))
            return false;
    }
    return true;
}

// ---- geoid ----

RizEduvuFile::RizEduvuFile() : QVExternalData(CsKey(L"RegionalGeoid")), m_format(L"gff") {}

RizEduvuFile::~RizEduvuFile() = default;

bool RizEduvuFile::operator==(const RizEduvuFile& o) const
{
    return QVExternalData::operator==(o) && Same(m_format, o.m_format);
}

RizEduvu::RizEduvu() : m_datumName(L"WGS84") {}

RizEduvu::~RizEduvu() = default;

void RizEduvu::SetDatum(std::shared_ptr<ZidIzure> datum)
{
    m_datum = std::move(datum);
    if (m_datum)
        m_datumName = m_datum->GetSecondName();
}

void RizEduvu::SetRegionalFile(const RizEduvuFile& file)
{
    m_regionalFile = file;
    m_mode = ModeRegionalFile;
}

void RizEduvu::AddGridBlock(const VuzOvavBlock& block)
{
    m_gridBlocks.push_back(block);
    m_mode = ModeGridBlocks;
}

const VuzOvavBlock* RizEduvu::GetGridBlock(std::int64_t i) const { return ElementAt(m_gridBlocks, i); }

VuzOvavBlock* RizEduvu::GetGridBlock(std::int64_t i) { return ElementAt(m_gridBlocks, i); }

void RizEduvu::CopyFrom(const RizEduvu& source, QVDataCloner* cloner)
{
    if (this == &source)
        return;
    SetName(source.GetName());
    SetSecondName(source.GetSecondName());
    m_text1 = source.m_text1;
    m_text2 = source.m_text2;
    m_code = source.m_code;
    m_datumName = source.m_datumName;
    if (source.m_datum)
        m_datum = cloner ? source.m_datum->Clone(cloner) : source.m_datum;
    m_mode = source.m_mode;
    m_regionalFile = source.m_regionalFile;
    m_gridBlocks = source.m_gridBlocks;
}

std::shared_ptr<RizEduvu> RizEduvu::Clone(QVDataCloner* cloner) const
{
    auto copy = std::make_shared<RizEduvu>();
    copy->CopyFrom(*this, cloner);
    return copy;
}

bool RizEduvu::operator==(const RizEduvu& o) const
{
    if (!Same(GetName(), o.GetName()) || !Same(GetSecondName(), o.GetSecondName()) || !Same(m_text1, o.m_text1) ||
        !Same(m_text2, o.m_text2) || m_code != o.m_code || !Same(m_datumName, o.m_datumName) ||
        m_datum != o.m_datum || m_mode != o.m_mode)
        return false;
    if (m_mode == ModeRegionalFile)
        return m_regionalFile == o.m_regionalFile;
    if (m_mode == ModeGridBlocks)
        return m_gridBlocks == o.m_gridBlocks;
    return true;
}

// ---- projection and grid ----

DexProjection::~DexProjection() = default;

void DexProjection::SetTableFiles(const VuzOvavFilePair& files)
{
    m_tableFiles = files;
    m_mode = ModeTableFiles;
}

void DexProjection::SetParameters(const DexProjectionParameterList& parameters)
{
    m_parameters = parameters;
    m_mode = ModeParameters;
}

const VuzOvavBlock* DexProjection::GetGridBlock(std::int64_t i) const { return ElementAt(m_gridBlocks, i); }

VuzOvavBlock* DexProjection::GetGridBlock(std::int64_t i) { return ElementAt(m_gridBlocks, i); }

std::shared_ptr<void> DexProjection::GetItem(std::int64_t i) const
{
    const auto* element = ElementAt(m_items, i);
    return element ? *element : nullptr;
}

bool DexProjection::operator==(const DexProjection& o) const
{
    return Same(GetName(), o.GetName()) && Same(m_text4, o.m_text4) && Same(m_text5, o.m_text5) &&
           m_distanceUnit == o.m_distanceUnit && m_angleUnit == o.m_angleUnit && m_code2 == o.m_code2 &&
           m_mode == o.m_mode && m_tableFiles == o.m_tableFiles && m_parameters == o.m_parameters &&
           m_gridBlocks == o.m_gridBlocks;
}

VuzOvav::VuzOvav(const zvl::WString& secondName, std::uint32_t kind) : m_kind(kind) { SetSecondName(secondName); }

VuzOvav::~VuzOvav() = default;

bool VuzOvav::HasProjection() const { return m_projection != DexProjection(); }

std::shared_ptr<VuzOvav> VuzOvav::Clone() const { return std::make_shared<VuzOvav>(*this); }

bool VuzOvav::operator==(const VuzOvav& o) const
{
    return Same(GetSecondName(), o.GetSecondName()) && Same(m_text1, o.m_text1) && Same(m_text2, o.m_text2) &&
           Same(m_text3, o.m_text3) && m_code == o.m_code && m_kind == o.m_kind && Same(m_text4, o.m_text4) &&
           m_projection == o.m_projection;
}

} // namespace cs_utils

// ---- local transform ----

bool DexReferencePoint::operator==(const DexReferencePoint& o) const
{
    return x == o.x && y == o.y && z == o.z && name.Compare(o.name) == 0 && reference == o.reference;
}

DexLocalTransform::~DexLocalTransform() = default;

bool DexLocalTransform::IsDefined() const { return *this != DexLocalTransform(); }

bool DexLocalTransform::operator==(const DexLocalTransform& o) const
{
    return m_p1 == o.m_p1 && m_p2 == o.m_p2 && m_p3 == o.m_p3 && m_p4 == o.m_p4 && m_p5 == o.m_p5 &&
           m_p6 == o.m_p6;
}

// ---- coordinate system ----

using namespace cs_utils;

DexCoordinateSystem::~DexCoordinateSystem() = default;

void DexCoordinateSystem::GetDefinition(std::uint32_t& type, zvl::WString& datumName, zvl::WString& gridName) const
{
    type = m_coordinateType;
    datumName = GetDatumName();
    gridName = GetGridName();
}

void DexCoordinateSystem::GetDefinition(std::uint32_t& type, std::shared_ptr<ZidIzure>& datum,
                                        std::shared_ptr<VuzOvav>& grid) const
{
    type = m_coordinateType;
    datum = m_datum;
    grid = m_grid;
}

void DexCoordinateSystem::GetDefinition(std::uint32_t& type, ZidIzure& datum, VuzOvav& grid) const
{
    type = m_coordinateType;
    if (m_datum)
        datum = *m_datum;
    else
        datum = ZidIzure();
    if (m_grid)
        grid = *m_grid;
    else
        grid = VuzOvav(zvl::WString(), 0);
}

void DexCoordinateSystem::SetDefinition(std::uint32_t type, const zvl::WString& datumName,
                                        const zvl::WString& gridName)
{
    m_coordinateType = type;
    if (datumName.IsEmpty()) {
        m_datum.reset();
    } else {
        m_datum = std::make_shared<ZidIzure>();
        m_datum->SetSecondName(datumName);
    }
    if (gridName.IsEmpty()) {
        m_grid.reset();
    } else {
        m_grid = std::make_shared<VuzOvav>(zvl::WString(), 0);
        m_grid->SetSecondName(gridName);
    }
}

void DexCoordinateSystem::SetDefinition(std::uint32_t type, const ZidIzure& datum, const VuzOvav& grid)
{
    m_coordinateType = type;
    SetDatum(datum);
    SetGrid(grid);
}

void DexCoordinateSystem::SetDefinition(std::uint32_t type, std::shared_ptr<ZidIzure> datum,
                                        std::shared_ptr<VuzOvav> grid)
{
    m_coordinateType = type;
    m_datum = std::move(datum);
    m_grid = std::move(grid);
}

zvl::WString DexCoordinateSystem::GetDatumName() const { return m_datum ? m_datum->GetSecondName() : zvl::WString(); }

zvl::WString DexCoordinateSystem::GetGridName() const { return m_grid ? m_grid->GetSecondName() : zvl::WString(); }

zvl::WString DexCoordinateSystem::GetGeoidName() const { return m_geoid ? m_geoid->GetSecondName() : zvl::WString(); }

zvl::WString DexCoordinateSystem::GetGeoidFileName() const
{
    if (m_geoid && m_geoid->GetMode() == RizEduvu::ModeRegionalFile)
        return m_geoid->GetRegionalFile().GetFileName();
    return zvl::WString();
}

zvl::WString DexCoordinateSystem::GetGeoidFileFormat() const
{
    if (m_geoid && m_geoid->GetMode() == RizEduvu::ModeRegionalFile)
        return m_geoid->GetRegionalFile().GetFormat();
    return zvl::WString();
}

void DexCoordinateSystem::SetDatum(const ZidIzure& datum)
{
    if (datum.GetSecondName().IsEmpty())
        m_datum.reset();
    else
        m_datum = std::make_shared<ZidIzure>(datum);
}

void DexCoordinateSystem::SetGrid(const VuzOvav& grid)
{
    if (grid.GetSecondName().IsEmpty())
        m_grid.reset();
    else
        m_grid = std::make_shared<VuzOvav>(grid);
}

void DexCoordinateSystem::SetGeoid(const RizEduvu& geoid)
{
    if (geoid.GetSecondName().IsEmpty())
        m_geoid.reset();
    else
        m_geoid = std::make_shared<RizEduvu>(geoid);
}

void DexCoordinateSystem::SetGeoid(const zvl::WString& format, const zvl::WString& name, const zvl::WString& filePath)
{
    if (name.IsEmpty()) {
        m_geoid.reset();
        return;
    }
    SetGeoidName(name);
    RizEduvuFile file;
    file.SetFilePath(filePath);
    file.SetFormat(format);
    m_geoid->SetRegionalFile(file);
}

void DexCoordinateSystem::SetGeoidName(const zvl::WString& name)
{
    if (name.IsEmpty()) {
        m_geoid.reset();
        return;
    }
    m_geoid = std::make_shared<RizEduvu>();
    m_geoid->SetSecondName(name);
}

void DexCoordinateSystem::SetGeoidFile(const zvl::WString& filePath)
{
    if (!m_geoid)
        m_geoid = std::make_shared<RizEduvu>();
    RizEduvuFile file;
    file.SetFilePath(filePath);
    m_geoid->SetRegionalFile(file);
}

void DexCoordinateSystem::SetReferencePoint(const DexReferencePoint& point)
{
    if (HasLocalTransform())
        m_localTransform.SetReferencePoint(point);
}

void DexCoordinateSystem::CopyFrom(const DexCoordinateSystem& source, QVDataCloner* cloner)
{
    if (this == &source)
        return;
    SetName(source.GetName());
    m_coordinateType = source.m_coordinateType;
    m_optionalText = source.m_optionalText;
    m_text = source.m_text;
    if (source.m_datum)
        m_datum = cloner ? source.m_datum->Clone(cloner) : source.m_datum;
    if (source.m_grid)
        m_grid = cloner ? source.m_grid->Clone() : source.m_grid;
    m_localTransform = source.m_localTransform;
    if (source.m_localTransform.IsDefined() && source.m_localTransform.IsReferencePointSet()) {
        DexReferencePoint point = source.m_localTransform.GetReferencePoint();
        if (cloner)
            point.reference = cloner->CloneObject(point.reference);
        SetReferencePoint(point);
    }
    if (source.m_geoid)
        m_geoid = cloner ? source.m_geoid->Clone(cloner) : source.m_geoid;
    if (source.m_localization)
        m_localization = cloner ? source.m_localization->Clone(cloner) : source.m_localization;
}

DexCoordinateSystem* DexCoordinateSystem::Clone(const DexCoordinateSystem& source, void* storage,
                                                QVDataCloner* cloner)
{
    if (!storage)
        return nullptr;
    auto* copy = new (storage) DexCoordinateSystem();
    copy->CopyFrom(source, cloner);
    return copy;
}

bool DexCoordinateSystem::operator==(const DexCoordinateSystem& o) const
{
    if (HasLocalization() != o.HasLocalization() || HasDatum() != o.HasDatum() || HasGrid() != o.HasGrid() ||
        HasGeoid() != o.HasGeoid())
        return false;
    if (m_coordinateType != o.m_coordinateType || !SameOrEqual(m_datum, o.m_datum) ||
        !SameOrEqual(m_grid, o.m_grid) || m_localTransform != o.m_localTransform ||
        !SameOrEqual(m_geoid, o.m_geoid) || !SameOrEqual(m_localization, o.m_localization))
        return false;
    if (m_optionalText.has_value() != o.m_optionalText.has_value())
        return false;
    if (m_optionalText && m_optionalText->Compare(*o.m_optionalText) != 0)
        return false;
    return m_text.Compare(o.m_text) == 0;
}

} // namespace zvl::qv
