#include "qvDefinitions/QVFormats.h"

#include "zvlutils/Log.h"

#include <climits>
#include <cwchar>

namespace zvl::qv {

namespace {

constexpr const char* kLogSource = "qvDefinitions/QVFormats";
constexpr int kLineBadDirection = 56;

constexpr std::uint32_t kDistanceAnyUnit = 27;
constexpr std::uint32_t kAngleAnyUnit = 6;
constexpr int kFeatureFixedUnits = 58;

bool MaskBit(std::uint64_t mask, std::uint32_t k)
{
    return k < 64 && ((mask >> k) & 1u) != 0;
}

// More than one bit set.
bool OffersChoice(std::uint64_t mask)
{
    return (mask & (mask - 1)) != 0;
}

} // namespace

// ---- QVCatalogItem ----

QVCatalogItem::QVCatalogItem(const zvl::WString& name, QVDirection direction, std::uint64_t availabilityGroups)
    : m_name(name), m_direction(direction), m_availabilityGroups(availabilityGroups)
{
}

QVCatalogItem::~QVCatalogItem() = default;

const zvl::WString& QVCatalogItem::GetName() const
{
    return m_name;
}

QVDirection QVCatalogItem::GetDirection() const
{
    return m_direction;
}

bool QVCatalogItem::HasGroup(std::uint32_t k) const
{
    return MaskBit(m_availabilityGroups, k);
}

bool QVCatalogItem::MatchesDirection(std::uint32_t direction, std::uint64_t enabledGroups) const
{
    const QVDirection own = GetDirection();
    switch (direction) {
    case DIRECTION_IMPORT:
        if (own != DIRECTION_IMPORT && own != DIRECTION_BOTH)
            return false;
        break;
    case DIRECTION_EXPORT:
        if (own != DIRECTION_EXPORT && own != DIRECTION_BOTH)
            return false;
        break;
    case DIRECTION_BOTH:
        if (own != DIRECTION_BOTH)
            return false;
        break;
    default:
        zvl_err_log(kLogSource, kLineBadDirection, "");
        break;
    }
    for (std::uint32_t k = 0; k < 3; ++k) {
        if (HasGroup(k) && !MaskBit(enabledGroups, k))
            return false;
    }
    return true;
}

// ---- QVDataKindInfo ----

QVDataKindInfo::QVDataKindInfo(std::uint32_t kind, const zvl::WString& name, QVDirection direction,
                               std::uint64_t availabilityGroups)
    : QVCatalogItem(name, direction, availabilityGroups), m_kind(kind)
{
}

QVDataKindInfo::~QVDataKindInfo() = default;

bool QVDataKindInfo::IsPointKind() const
{
    return m_kind == DATA_KIND_POINTS || m_kind == DATA_KIND_POINT_LISTS || m_kind == DATA_KIND_MULTIPLE;
}

bool QVDataKindInfo::IsLineKind() const
{
    return m_kind == DATA_KIND_LINES || m_kind == DATA_KIND_MULTIPLE;
}

bool QVDataKindInfo::IsRoadKind() const
{
    switch (m_kind) {
    case DATA_KIND_HORIZONTAL_ALIGNMENTS:
    case DATA_KIND_VERTICAL_ALIGNMENTS:
    case DATA_KIND_XSECTION_SETS:
    case DATA_KIND_ROADS:
    case DATA_KIND_MULTIPLE:
        return true;
    default:
        return false;
    }
}

// ---- QVFormatDescriptor ----

QVFormatDescriptor::QVFormatDescriptor(std::uint32_t id, const zvl::WString& key, const zvl::WString& name,
                                       QVDirection direction, const zvl::WString& exportLibrary,
                                       const zvl::WString& importLibrary, const zvl::WString& familyName,
                                       const zvl::WString& extensions, const zvl::WString& fileFilter,
                                       std::uint64_t availabilityGroups, std::uint64_t dataKinds,
                                       std::uint64_t distanceUnits, std::uint64_t angleUnits,
                                       const QVFeatureSet& features, std::int32_t pointNameLimit)
    : QVCatalogItem(name, direction, availabilityGroups),
      m_id(id),
      m_key(key),
      m_exportLibrary(exportLibrary),
      m_importLibrary(importLibrary),
      m_familyName(familyName),
      m_extensions(extensions),
      m_fileFilter(fileFilter),
      m_dataKinds(dataKinds),
      m_distanceUnits(distanceUnits),
      m_angleUnits(angleUnits),
      m_features(features),
      m_pointNameLimit(pointNameLimit)
{
}

QVFormatDescriptor::~QVFormatDescriptor() = default;

bool QVFormatDescriptor::IsAlternate() const
{
    return false;
}

zvl::WString QVFormatDescriptor::GetPluginLibrary(bool forExport) const
{
    return forExport ? m_exportLibrary : m_importLibrary;
}

zvl::WString QVFormatDescriptor::GetFirstExtension(bool withDot) const
{
    int pos = 0;
    zvl::WString first = m_extensions.Tokenize(L"|", pos);
    if (withDot && !first.IsEmpty())
        return L"." + first;
    return first;
}

std::vector<zvl::WString> QVFormatDescriptor::GetExtensions(bool withDot) const
{
    std::vector<zvl::WString> out;
    int pos = 0;
    while (pos >= 0 && pos < m_extensions.GetLength()) {
        zvl::WString token = m_extensions.Tokenize(L"|", pos);
        if (token.IsEmpty())
            break;
        out.push_back(withDot ? L"." + token : token);
    }
    return out;
}

bool QVFormatDescriptor::HasPointNameLimit(std::uint32_t kind) const
{
    return kind == DATA_KIND_POINTS && m_pointNameLimit > 0;
}

bool QVFormatDescriptor::SupportsDataKind(std::uint32_t k) const
{
    return MaskBit(m_dataKinds, k);
}

bool QVFormatDescriptor::SupportsOnlyDataKind(std::uint32_t k) const
{
    return k < 64 && m_dataKinds == (std::uint64_t(1) << k);
}

bool QVFormatDescriptor::SupportsDistanceUnit(std::uint32_t k) const
{
    return MaskBit(m_distanceUnits, k);
}

bool QVFormatDescriptor::SupportsAngleUnit(std::uint32_t k) const
{
    return MaskBit(m_angleUnits, k);
}

bool QVFormatDescriptor::OffersDistanceUnitChoice(bool checkFixedUnits) const
{
    if (checkFixedUnits && HasFeature(kFeatureFixedUnits))
        return false;
    return OffersChoice(m_distanceUnits) || MaskBit(m_distanceUnits, kDistanceAnyUnit);
}

bool QVFormatDescriptor::OffersAngleUnitChoice(bool checkFixedUnits) const
{
    if (checkFixedUnits && HasFeature(kFeatureFixedUnits))
        return false;
    return OffersChoice(m_angleUnits) || MaskBit(m_angleUnits, kAngleAnyUnit);
}

bool QVFormatDescriptor::OffersUnitChoice() const
{
    if (m_distanceUnits == 0 && m_angleUnits == 0)
        return false;
    if (MaskBit(m_distanceUnits, kDistanceAnyUnit) || MaskBit(m_angleUnits, kAngleAnyUnit))
        return true;
    return OffersChoice(m_distanceUnits) || OffersChoice(m_angleUnits);
}

zvl::WString QVFormatDescriptor::GetUserDefinedGroup() const
{
    if (HasFeature(5))
        return L"USER_DEFINED_ESRI_SHAPE";
    if (HasFeature(46))
        return L"USER_DEFINED_RAW";
    if (SupportsDataKind(DATA_KIND_XSECTION_SETS))
        return L"USER_DEFINED_XSECTIONS";
    if (HasFeature(27))
        return L"USER_DEFINED_CUT_SHEET";
    if (SupportsDataKind(DATA_KIND_POINTS)) {
        if (GetDirection() == DIRECTION_BOTH)
            return L"USER_DEFINED_ZORVEL_ASCII";
        if (HasFeature(70))
            return L"USER_DEFINED_CUSTOM_FIXED";
        return L"USER_DEFINED_CUSTOM";
    }
    if (SupportsDataKind(DATA_KIND_CODE_LIBRARY) && HasFeature(17))
        return L"USER_DEFINED_CODE_LIBRARY";
    if (SupportsDataKind(DATA_KIND_RAW_DATA)) {
        if (HasFeature(22))
            return L"USER_DEFINED_RAW_TS";
        if (HasFeature(21))
            return L"USER_DEFINED_RAW_GPS";
    }
    if (SupportsDataKind(DATA_KIND_ROADS_SURVEY))
        return L"USER_DEFINED_ROAD_SURVEY";
    if (SupportsDataKind(DATA_KIND_POINT_CLOUDS))
        return L"USER_DEFINED_POINT_CLOUDS";
    return zvl::WString();
}

// ---- QVFormatDescriptorAlt ----

QVFormatDescriptorAlt::~QVFormatDescriptorAlt() = default;

bool QVFormatDescriptorAlt::IsAlternate() const
{
    return true;
}

int ToInt(const zvl::WString& text)
{
    if (text.IsEmpty())
        return 0;
    return text.ToInt();
}

} // namespace zvl::qv
