// Code-string settings decoded from fuzz input.
#pragma once

#include "FuzzInput.h"
#include "qvUtils/QVAsciiFields.h"

namespace qvfuzz {

// Line 0: the preset (first byte: '1'..'5', anything else a decoded record) and, for a decoded
// record, its parts (every further byte, mapped onto 55..79, so ids outside 61..73 occur); lines
// 1 to 7 the separator texts, line 8 the keywords separated by tabs; line 9 on the text.
inline zvl::qv::QVCodeStringSettings DecodeSettings(const std::vector<std::string>& lines, bool& preset)
{
    zvl::qv::QVCodeStringSettings settings;
    const std::string& head = lines[0];
    preset = !head.empty() && head[0] >= '1' && head[0] <= '5';
    if (preset)
    {
        zvl::qv::GetCodeStringPreset(static_cast<zvl::qv::QVCodeStringVendor>(head[0] - '0'), settings);
        return settings;
    }
    for (std::size_t i = 1; i < head.size() && i < 64; ++i)
        settings.elements.push_back({55u + static_cast<unsigned char>(head[i]) % 25u, 0, 0});
    for (std::size_t i = 0; i < 7; ++i)
        settings.separatorTexts[i] = Wide(lines[1 + i]);
    const std::vector<zvl::WString> words = Wide(lines[8]).Split(L"\t");
    for (std::size_t i = 0; i < 8 && i < words.size(); ++i)
        settings.keywordTexts[i] = words[i];
    return settings;
}

} // namespace qvfuzz
