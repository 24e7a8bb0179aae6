#include "qvDefinitions/QVFormatsData.h"

#include "zvlutils/Log.h"
#include "zvlutils/Translate.h"

#include <initializer_list>
#include <iterator>

namespace zvl::qv {

namespace {

constexpr const char* kLogSource = "qvDefinitions/QVFormatsData";
constexpr int kLineFormatIndex = 3120;
constexpr int kLineDataKind = 3198;

// Ids whose first-extension match FindFormatByExtension accepts, and the id it falls back to.
constexpr std::uint32_t kExtensionLookupIds[] = {178, 179, 106, 28, 221};
constexpr std::uint32_t kExtensionFallbackId = 112;

constexpr int kLineDataKindCount = 3104;
constexpr std::size_t kDataKindCount = 32;

// ---- data-category table ----

struct DataKindRow
{
    std::uint32_t kind;
    const wchar_t* name;
    QVDirection direction;
    std::uint64_t groups;
    bool translated;
};

constexpr std::uint64_t kNoGroup = 0;
constexpr std::uint64_t kGroup0 = std::uint64_t(1) << 0;
constexpr std::uint64_t kGroup1 = std::uint64_t(1) << 1;
constexpr std::uint64_t kGroup2 = std::uint64_t(1) << 2;

constexpr DataKindRow kDataKindRows[] = {
    {DATA_KIND_POINTS, L"Points", DIRECTION_BOTH, kNoGroup, false},
    {DATA_KIND_LINES, L"Lines", DIRECTION_BOTH, kGroup0, false},
    {DATA_KIND_AREAS, L"Areas", DIRECTION_BOTH, kGroup0, false},
    {DATA_KIND_POINT_LISTS, L"Point Lists", DIRECTION_BOTH, kGroup0, false},
    {DATA_KIND_CODE_LIBRARY, L"Code Library", DIRECTION_BOTH, kNoGroup, false},
    {DATA_KIND_RAW_DATA, L"Raw Data", DIRECTION_BOTH, kNoGroup, false},
    {DATA_KIND_HORIZONTAL_ALIGNMENTS, L"Horizontal Alignments", DIRECTION_BOTH, kGroup2, false},
    {DATA_KIND_VERTICAL_ALIGNMENTS, L"Vertical Alignments", DIRECTION_BOTH, kGroup2, false},
    {DATA_KIND_XSECTION_SETS, L"X-Section Sets", DIRECTION_BOTH, kGroup2, false},
    {DATA_KIND_ROADS, L"Roads", DIRECTION_BOTH, kGroup2, false},
    {DATA_KIND_XSECTION_TEMPLATES, L"X-Section Templates", DIRECTION_BOTH, kGroup2, false},
    {DATA_KIND_LOCALIZATION, L"Localization", DIRECTION_BOTH, kNoGroup, false},
    {DATA_KIND_SCANNING_DATA, L"Scanning Data", DIRECTION_BOTH, kGroup1, false},
    {DATA_KIND_ROADS_SURVEY, L"Roads Survey", DIRECTION_EXPORT, kGroup2, false},
    {DATA_KIND_JOB_HISTORY, L"Job History", DIRECTION_EXPORT, kNoGroup, false},
    {DATA_KIND_SURFACES, L"Surfaces", DIRECTION_BOTH, kNoGroup, false},
    {DATA_KIND_LAYERS_LIBRARY, L"Layers Library", DIRECTION_BOTH, kNoGroup, false},
    {DATA_KIND_STAKE_REPORTS, L"Stake Reports", DIRECTION_EXPORT, kNoGroup, true},
    {DATA_KIND_STAKE_REPORT_CONFIGS, L"Stake Report Configs", DIRECTION_BOTH, kNoGroup, true},
    {DATA_KIND_FIELD_REPORTS, L"Field Reports", DIRECTION_BOTH, kNoGroup, false},
    {DATA_KIND_TRILM_SETTINGS, L"Trilm Settings", DIRECTION_BOTH, kNoGroup, false},
    {DATA_KIND_BACKGROUND_IMAGES, L"Background Images", DIRECTION_BOTH, kNoGroup, false},
    {DATA_KIND_QUICK_CODES_GROUPS, L"Quick Codes Groups", DIRECTION_BOTH, kNoGroup, false},
    {DATA_KIND_PLANES, L"Planes", DIRECTION_BOTH, kNoGroup, false},
    {DATA_KIND_3D_MODELS, L"3D Models", DIRECTION_BOTH, kNoGroup, false},
    {DATA_KIND_CUSTOM_SYMBOLS_LIBRARY, L"Custom Symbols Library", DIRECTION_BOTH, kNoGroup, false},
    {DATA_KIND_BACKSIGHT, L"Backsight", DIRECTION_BOTH, kNoGroup, false},
    {DATA_KIND_GRIDS, L"Grids", DIRECTION_BOTH, kNoGroup, false},
    {DATA_KIND_POINT_CLOUDS, L"Point Clouds", DIRECTION_BOTH, kNoGroup, false},
    {DATA_KIND_REGIONS, L"Regions", DIRECTION_BOTH, kNoGroup, false},
    {DATA_KIND_PHOTO_NOTES, L"Photo Notes", DIRECTION_EXPORT, kNoGroup, false},
    {DATA_KIND_MULTIPLE, L"Multiple", DIRECTION_BOTH, kNoGroup, false},
};

// The installed translator's text for the English name, else the name itself.
zvl::WString TranslatedName(const wchar_t* english)
{
    zvl::WString name(english);
    if (const zvl::Translator* translator = zvl::GetTranslator()) {
        zvl::WString text;
        if (translator->Translate(name, text))
            return text;
    }
    return name;
}

} // namespace


// ---- QVFormatsData ----

QVFormatsData* QVFormatsData::GetInstance()
{
    // Built once even when several threads ask first; a failed build is retried on the next call.
    static QVFormatsData instance;
    return &instance;
}

QVFormatsData::QVFormatsData()
{
    try {
        InitDataKinds();
        InitFormats();
    } catch (...) {
        Release();
        throw;
    }
}

QVFormatsData::~QVFormatsData()
{
    Release();
}

void QVFormatsData::Release() noexcept
{
    for (QVFormatDescriptor* format : m_formats)
        delete format;
    m_formats.clear();
    m_formats.shrink_to_fit();
    for (QVDataKindInfo* info : m_dataKindInfos)
        delete info;
    m_dataKindInfos.clear();
    m_dataKindInfos.shrink_to_fit();
}

void QVFormatsData::InitDataKinds()
{
    m_dataKindInfos.reserve(m_dataKindInfos.size() + std::size(kDataKindRows));
    for (const DataKindRow& row : kDataKindRows) {
        const zvl::WString name = row.translated ? TranslatedName(row.name) : zvl::WString(row.name);
        m_dataKindInfos.push_back(new QVDataKindInfo(row.kind, name, row.direction, row.groups));
    }
    if (m_dataKindInfos.size() != kDataKindCount)
        zvl_err_log(kLogSource, kLineDataKindCount, "");
}

std::uint64_t QVFormatsData::GetFormatCount() const
{
    return m_formats.size();
}

bool QVFormatsData::IsValidFormatIndex(std::uint32_t index) const
{
    return index < m_formats.size();
}

const QVFormatDescriptor* QVFormatsData::GetFormat(std::uint64_t index) const
{
    if (index >= m_formats.size()) {
        zvl_err_log(kLogSource, kLineFormatIndex, "");
        return nullptr;
    }
    return m_formats[index];
}

const QVFormatDescriptor* QVFormatsData::FindFormatById(std::uint32_t id) const
{
    for (const QVFormatDescriptor* format : m_formats) {
        if (format->HasId(id))
            return format;
    }
    return nullptr;
}

std::uint32_t QVFormatsData::FindFormatIndexById(std::uint32_t id) const
{
    for (std::size_t i = 0; i < m_formats.size(); ++i) {
        if (m_formats[i]->HasId(id))
            return static_cast<std::uint32_t>(i);
    }
    return 0;
}

const QVFormatDescriptor* QVFormatsData::FindFormatByKey(const zvl::WString& key) const
{
    for (const QVFormatDescriptor* format : m_formats) {
        if (format->GetKey().CompareNoCase(key) == 0)
            return format;
    }
    return nullptr;
}

const QVFormatDescriptor* QVFormatsData::FindFormatByFirstExtension(const zvl::WString& extension,
                                                                     bool withDot) const
{
    for (const QVFormatDescriptor* format : m_formats) {
        if (format->GetFirstExtension(withDot).CompareNoCase(extension) == 0)
            return format;
    }
    return nullptr;
}

const QVFormatDescriptor* QVFormatsData::FindFormatByExtension(const zvl::WString& extension, bool withDot) const
{
    if (const QVFormatDescriptor* format = FindFormatByFirstExtension(extension, withDot)) {
        for (std::uint32_t id : kExtensionLookupIds) {
            if (format->HasId(id))
                return format;
        }
    }
    return FindFormatById(kExtensionFallbackId);
}

void QVFormatsData::SelectFormats(std::vector<std::uint32_t>& indices, std::uint32_t direction,
                                  std::uint64_t enabledGroups) const
{
    for (std::size_t i = 0; i < m_formats.size(); ++i) {
        if (m_formats[i]->MatchesDirection(direction, enabledGroups))
            indices.push_back(static_cast<std::uint32_t>(i));
    }
}

void QVFormatsData::SelectDataKinds(std::vector<const QVDataKindInfo*>& kinds, std::uint32_t direction,
                                    std::uint64_t enabledGroups) const
{
    for (const QVDataKindInfo* info : m_dataKindInfos) {
        if (info->MatchesDirection(direction, enabledGroups))
            kinds.push_back(info);
    }
}

void QVFormatsData::FormatsForDataKind(std::vector<std::uint32_t>& indices, std::uint32_t kind,
                                       std::uint32_t direction, std::uint64_t enabledGroups) const
{
    if (!FindDataKindRecord(kind))
        return;
    for (std::size_t i = 0; i < m_formats.size(); ++i) {
        const QVFormatDescriptor* format = m_formats[i];
        if (format->SupportsDataKind(kind) && format->MatchesDirection(direction, enabledGroups))
            indices.push_back(static_cast<std::uint32_t>(i));
    }
}

const QVDataKindInfo* QVFormatsData::FindDataKindRecord(std::uint32_t kind) const
{
    for (const QVDataKindInfo* info : m_dataKindInfos) {
        if (info->GetKind() == kind)
            return info;
    }
    return nullptr;
}

const QVDataKindInfo* QVFormatsData::FindDataKind(std::uint32_t kind) const
{
    if (const QVDataKindInfo* info = FindDataKindRecord(kind))
        return info;
    // Values that formats may carry but that have no record are answered quietly.
    const bool quiet = kind == 9 || kind == 21 || kind == 32 || kind == 33;
    if (!quiet)
        zvl_err_log(kLogSource, kLineDataKind, "");
    return nullptr;
}

} // namespace zvl::qv
