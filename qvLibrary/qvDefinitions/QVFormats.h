#pragma once

#include "QVExport.h"
#include "zvlutils/WString.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace zvl::qv {

// In which directions a format or a data category is offered.
using QVDirection = std::uint32_t;
inline constexpr QVDirection DIRECTION_IMPORT = 0;
inline constexpr QVDirection DIRECTION_EXPORT = 1;
inline constexpr QVDirection DIRECTION_BOTH = 2;

// Data categories that formats carry and filters select; a set of them is a mask with bit k for
// category k. 9, 12, 21, 32 and 33 are values without a name or a catalogue record.
enum QVDataKind : std::uint32_t
{
    DATA_KIND_POINTS = 0,
    DATA_KIND_POINT_LISTS = 1,
    DATA_KIND_CODE_LIBRARY = 2,
    DATA_KIND_LINES = 3,
    DATA_KIND_AREAS = 4,
    DATA_KIND_HORIZONTAL_ALIGNMENTS = 5,
    DATA_KIND_VERTICAL_ALIGNMENTS = 6,
    DATA_KIND_XSECTION_SETS = 7,
    DATA_KIND_XSECTION_TEMPLATES = 8,
    DATA_KIND_ROADS = 10,
    DATA_KIND_SURFACES = 11,
    DATA_KIND_ROADS_SURVEY = 13,
    DATA_KIND_LOCALIZATION = 14,
    DATA_KIND_SCANNING_DATA = 15,
    DATA_KIND_JOB_HISTORY = 16,
    DATA_KIND_LAYERS_LIBRARY = 17,
    DATA_KIND_RAW_DATA = 18,
    DATA_KIND_STAKE_REPORTS = 19,
    DATA_KIND_STAKE_REPORT_CONFIGS = 20,
    DATA_KIND_FIELD_REPORTS = 22,
    DATA_KIND_TRILM_SETTINGS = 23,
    DATA_KIND_BACKGROUND_IMAGES = 24,
    DATA_KIND_QUICK_CODES_GROUPS = 25,
    DATA_KIND_PLANES = 26,
    DATA_KIND_3D_MODELS = 27,
    DATA_KIND_CUSTOM_SYMBOLS_LIBRARY = 28,
    DATA_KIND_BACKSIGHT = 29,
    DATA_KIND_GRIDS = 30,
    DATA_KIND_POINT_CLOUDS = 31,
    DATA_KIND_REGIONS = 34,
    DATA_KIND_PHOTO_NOTES = 35,
    DATA_KIND_MULTIPLE = 36,
};

// 64-bit set of small numbers: bit k stands for the number k.
class QVMask
{
public:
    constexpr QVMask() noexcept = default;
    // The mask holding only bit k; indices above 63 give the empty mask.
    static constexpr QVMask Bit(unsigned k) noexcept { return QVMask(k < 64 ? std::uint64_t(1) << k : 0); }
    static constexpr QVMask None() noexcept { return QVMask(); }

    constexpr QVMask operator|(QVMask other) const noexcept { return QVMask(m_bits | other.m_bits); }
    constexpr QVMask& operator|=(QVMask other) noexcept { m_bits |= other.m_bits; return *this; }
    constexpr std::uint64_t Value() const noexcept { return m_bits; }
    constexpr operator std::uint64_t() const noexcept { return m_bits; }

private:
    constexpr explicit QVMask(std::uint64_t bits) noexcept : m_bits(bits) {}
    std::uint64_t m_bits = 0;
};

// The format feature flags 0 to 77.
inline constexpr int QV_FEATURE_COUNT = 78;

class QVFeatureSet
{
public:
    QVFeatureSet() noexcept = default;
    // The set holding only feature k; k outside 0..77 throws std::out_of_range.
    explicit QVFeatureSet(int k) { m_bits.set(CheckedIndex(k)); }
    static QVFeatureSet None() noexcept { return QVFeatureSet(); }

    QVFeatureSet operator|(const QVFeatureSet& other) const noexcept
    {
        QVFeatureSet r(*this);
        r.m_bits |= other.m_bits;
        return r;
    }
    QVFeatureSet& operator|=(const QVFeatureSet& other) noexcept { m_bits |= other.m_bits; return *this; }
    friend bool operator==(const QVFeatureSet&, const QVFeatureSet&) noexcept = default;

    // Feature k; k outside 0..77 throws std::out_of_range.
    bool Test(int k) const { return m_bits.test(CheckedIndex(k)); }
    std::size_t Count() const noexcept { return m_bits.count(); }

private:
    static std::size_t CheckedIndex(int k)
    {
        if (k < 0 || k >= QV_FEATURE_COUNT)
            throw std::out_of_range("invalid bitset position");
        return static_cast<std::size_t>(k);
    }
    std::bitset<QV_FEATURE_COUNT> m_bits;
};

// Root of the catalogue's records. Records never change once built.
class QV_API QVCatalogItem
{
public:
    QVCatalogItem(const zvl::WString& name, QVDirection direction, std::uint64_t availabilityGroups);
    QVCatalogItem(const QVCatalogItem&) = default;
    QVCatalogItem& operator=(const QVCatalogItem&) = delete;

    virtual const zvl::WString& GetName() const;
    virtual QVDirection GetDirection() const;
    virtual bool HasGroup(std::uint32_t k) const;
    virtual ~QVCatalogItem();

    // Whether the item is offered for direction (0 import, 1 export, 2 both) to a caller that
    // enables the availability groups enabledGroups (bits 0..2).
    bool MatchesDirection(std::uint32_t direction, std::uint64_t enabledGroups) const;

protected:
    zvl::WString m_name;
    QVDirection m_direction;
    std::uint64_t m_availabilityGroups;
};

// Record of one data category (QVDataKind).
class QV_API QVDataKindInfo : public QVCatalogItem
{
public:
    QVDataKindInfo(std::uint32_t kind, const zvl::WString& name, QVDirection direction,
                   std::uint64_t availabilityGroups);
    QVDataKindInfo(const QVDataKindInfo&) = default;
    QVDataKindInfo& operator=(const QVDataKindInfo&) = delete;
    ~QVDataKindInfo() override;

    std::uint32_t GetKind() const { return m_kind; }
    bool IsPointKind() const;
    bool IsLineKind() const;
    bool IsRoadKind() const;

protected:
    std::uint32_t m_kind;
};

// Record of one file format.
class QV_API QVFormatDescriptor : public QVCatalogItem
{
public:
    QVFormatDescriptor(std::uint32_t id, const zvl::WString& key, const zvl::WString& name, QVDirection direction,
                       const zvl::WString& exportLibrary, const zvl::WString& importLibrary,
                       const zvl::WString& familyName, const zvl::WString& extensions,
                       const zvl::WString& fileFilter, std::uint64_t availabilityGroups, std::uint64_t dataKinds,
                       std::uint64_t distanceUnits, std::uint64_t angleUnits, const QVFeatureSet& features,
                       std::int32_t pointNameLimit);
    QVFormatDescriptor(const QVFormatDescriptor&) = default;
    QVFormatDescriptor& operator=(const QVFormatDescriptor&) = delete;
    ~QVFormatDescriptor() override;

    virtual bool IsAlternate() const;

    std::uint32_t GetId() const { return m_id; }
    bool HasId(std::uint32_t id) const { return m_id == id; }
    const zvl::WString& GetKey() const { return m_key; }
    const zvl::WString& GetFileFilter() const { return m_fileFilter; }
    zvl::WString GetFamilyName() const { return m_familyName; }
    // The export library when forExport, else the import library; empty when none is named.
    zvl::WString GetPluginLibrary(bool forExport) const;

    zvl::WString GetFirstExtension(bool withDot) const;
    std::vector<zvl::WString> GetExtensions(bool withDot) const;

    std::int32_t GetPointNameLimit() const { return m_pointNameLimit; }
    bool HasPointNameLimit(std::uint32_t kind) const;

    bool SupportsDataKind(std::uint32_t k) const;
    bool SupportsOnlyDataKind(std::uint32_t k) const;
    bool SupportsDistanceUnit(std::uint32_t k) const;
    bool SupportsAngleUnit(std::uint32_t k) const;
    bool HasDistanceUnits() const { return m_distanceUnits != 0; }
    bool HasAngleUnits() const { return m_angleUnits != 0; }
    bool OffersDistanceUnitChoice(bool checkFixedUnits) const;
    bool OffersAngleUnitChoice(bool checkFixedUnits) const;
    bool OffersUnitChoice() const;

    // Feature k; k outside 0..77 throws std::out_of_range("invalid bitset position").
    bool HasFeature(int k) const { return m_features.Test(k); }

    // Key of the group of user-defined settings of the format, or empty.
    zvl::WString GetUserDefinedGroup() const;

protected:
    std::uint32_t m_id;
    zvl::WString m_key;
    zvl::WString m_exportLibrary;
    zvl::WString m_importLibrary;
    zvl::WString m_familyName;
    zvl::WString m_extensions;
    zvl::WString m_fileFilter;
    std::uint64_t m_dataKinds;
    std::uint64_t m_distanceUnits;
    std::uint64_t m_angleUnits;
    QVFeatureSet m_features;
    std::int32_t m_pointNameLimit;
};

// The one alternate record of the catalogue; equal to a plain descriptor but for IsAlternate.
class QV_API QVFormatDescriptorAlt : public QVFormatDescriptor
{
public:
    using QVFormatDescriptor::QVFormatDescriptor;
    QVFormatDescriptorAlt(const QVFormatDescriptorAlt&) = default;
    QVFormatDescriptorAlt& operator=(const QVFormatDescriptorAlt&) = delete;
    ~QVFormatDescriptorAlt() override;

    bool IsAlternate() const override;
};

// 0 for an empty text, else the leading integer as wcstol reads it (saturated).
QV_API int ToInt(const zvl::WString& text);

} // namespace zvl::qv
