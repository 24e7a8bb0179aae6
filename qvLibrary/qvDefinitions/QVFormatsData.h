#pragma once

#include "QVExport.h"
#include "qvDefinitions/QVFormats.h"

#include <cstdint>
#include <vector>

namespace zvl::qv {

// The catalogue of every format and data category the kit knows. One instance, built on the
// first GetInstance() call (thread-safe) and read-only afterwards; queries may run on any thread.
// Output lists of the queries are appended to, never cleared.
class QV_API QVFormatsData
{
public:
    static QVFormatsData* GetInstance();

    QVFormatsData(const QVFormatsData&) = delete;
    QVFormatsData& operator=(const QVFormatsData&) = delete;

    std::uint64_t GetFormatCount() const;
    bool IsValidFormatIndex(std::uint32_t index) const;
    // Null and a log record when index is not below the count.
    const QVFormatDescriptor* GetFormat(std::uint64_t index) const;

    // Lookups give the first record in catalogue order that matches, or null.
    const QVFormatDescriptor* FindFormatById(std::uint32_t id) const;
    // 0 when no record has the id.
    std::uint32_t FindFormatIndexById(std::uint32_t id) const;
    const QVFormatDescriptor* FindFormatByKey(const zvl::WString& key) const;
    const QVFormatDescriptor* FindFormatByFirstExtension(const zvl::WString& extension, bool withDot) const;
    // A first-extension match of one of the text, package and machine-control formats, else the
    // code-library record (id 112).
    const QVFormatDescriptor* FindFormatByExtension(const zvl::WString& extension, bool withDot) const;

    void SelectFormats(std::vector<std::uint32_t>& indices, std::uint32_t direction,
                       std::uint64_t enabledGroups) const;
    void SelectDataKinds(std::vector<const QVDataKindInfo*>& kinds, std::uint32_t direction,
                         std::uint64_t enabledGroups) const;
    void FormatsForDataKind(std::vector<std::uint32_t>& indices, std::uint32_t kind, std::uint32_t direction,
                            std::uint64_t enabledGroups) const;
    const QVDataKindInfo* FindDataKind(std::uint32_t kind) const;

private:
    QVFormatsData();
    ~QVFormatsData();
    void InitDataKinds();
    void InitFormats();
    void Release() noexcept;
    const QVDataKindInfo* FindDataKindRecord(std::uint32_t kind) const;

    std::vector<QVFormatDescriptor*> m_formats;
    std::vector<QVDataKindInfo*> m_dataKindInfos;
};

} // namespace zvl::qv
