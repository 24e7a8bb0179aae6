#pragma once

// Turns a fuzz input into wide texts. The first byte picks how the rest is read: even, as UTF-8
// (invalid sequences included); odd, as raw 32-bit little-endian wide characters, which reach NUL,
// lone surrogates and values past U+10FFFF. The rest is cut into texts at every byte 0x1F (UTF-8)
// or wide character 0x1F (raw).
#include "zvlutils/Log.h"
#include "zvlutils/WString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qvfuzz {

inline std::vector<zvl::WString> SplitTexts(const std::uint8_t* data, std::size_t size)
{
    std::vector<zvl::WString> texts;
    if (size == 0)
        return texts;
    const bool raw = (data[0] & 1) != 0;
    ++data;
    --size;
    if (!raw) {
        std::string piece;
        for (std::size_t i = 0; i <= size; ++i) {
            if (i == size || data[i] == 0x1F) {
                texts.push_back(zvl::WString::FromUtf8(piece));
                piece.clear();
            } else {
                piece += static_cast<char>(data[i]);
            }
        }
        return texts;
    }
    std::wstring piece;
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        const std::uint32_t v = data[i] | (data[i + 1] << 8) | (data[i + 2] << 16) | (std::uint32_t(data[i + 3]) << 24);
        if (v == 0x1F) {
            texts.push_back(zvl::WString(piece));
            piece.clear();
        } else {
            piece += static_cast<wchar_t>(v);
        }
    }
    texts.push_back(zvl::WString(piece));
    return texts;
}

// Log records of refused input are expected; they are dropped rather than written out per input.
inline void SilenceLog()
{
    zvl::SetLogSink([](const zvl::LogRecord&) {});
}

} // namespace qvfuzz
