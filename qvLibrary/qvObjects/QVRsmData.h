#pragma once

#include "QVExport.h"
#include "zvlutils/WString.h"

#include <cstdint>

namespace zvl::qv {

class QVDataCloner;

// The root of the road-survey model held by a root container. Its record lists arrive with the
// classes they hold; the root carries its names and settings now.
class QV_API QVRsmData
{
public:
    QVRsmData() = default;
    QVRsmData(const QVRsmData&) = delete;
    QVRsmData& operator=(const QVRsmData&) = delete;
    virtual ~QVRsmData() { Clear(); }

    const zvl::WString& GetName() const { return m_name; }
    void SetName(const zvl::WString& name) { m_name = name; }
    const zvl::WString& GetSecondText() const { return m_secondText; }
    void SetSecondText(const zvl::WString& text) { m_secondText = text; }
    std::uint32_t GetFirstSetting() const { return m_firstSetting; }
    void SetFirstSetting(std::uint32_t value) { m_firstSetting = value; }
    std::uint32_t GetSecondSetting() const { return m_secondSetting; }
    void SetSecondSetting(std::uint32_t value) { m_secondSetting = value; }

    // Empties the lists and resets both settings; the names stay.
    void Clear();
    // A new root with the names and settings; the caller owns it.
    QVRsmData* Clone(QVDataCloner* cloner) const;

private:
    zvl::WString m_name;
    zvl::WString m_secondText;
    std::uint32_t m_firstSetting = 5;
    std::uint32_t m_secondSetting = 4;
};

} // namespace zvl::qv
