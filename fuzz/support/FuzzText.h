#pragma once

// Turns fuzz bytes into wide text and small numbers.
//
// Text: a byte below 0xF0 is the character of that code (ASCII, Latin-1: '°' is 0xB0); 0xF0
// followed by three bytes is any 24-bit code (lone surrogates, code points past U+10FFFF); the
// other bytes 0xF1..0xFF stand for a few characters that number and angle text meet: U+2003 (em
// space), U+00A0 handled above, U+3000, U+2032 (prime), U+2033 (double prime), U+FFFD, U+1F600,
// U+00BA, NUL again.

#include "zvlutils/WString.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace qvfuzz {

class Input
{
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool Empty() const { return m_pos >= m_size; }

    std::uint8_t Byte()
    {
        return m_pos < m_size ? m_data[m_pos++] : 0;
    }

    // A signed 32-bit number from four bytes (0 past the end).
    std::int32_t Int32()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | Byte();
        return static_cast<std::int32_t>(v);
    }

    // A small signed number: one byte, -16..239 (so that counts near 0 come often).
    int Small() { return static_cast<int>(Byte()) - 16; }

    // The rest of the input as text.
    zvl::WString Text() { return TextOf(m_size - (m_pos < m_size ? m_pos : m_size)); }

    // Text made of the next count bytes (fewer at the end).
    zvl::WString TextOf(std::size_t count)
    {
        std::wstring out;
        const std::size_t stop = m_pos + count < m_size ? m_pos + count : m_size;
        while (m_pos < stop) {
            const std::uint8_t b = m_data[m_pos++];
            if (b < 0xF0) {
                out += static_cast<wchar_t>(b);
            } else if (b == 0xF0) {
                std::uint32_t c = 0;
                for (int i = 0; i < 3; ++i)
                    c = c << 8 | (m_pos < stop ? m_data[m_pos++] : 0);
                out += static_cast<wchar_t>(c);
            } else {
                static constexpr wchar_t kSpecial[15] = {0x2003, 0x3000, 0x2032, 0x2033, 0xFFFD,
                                                         0x1F600, 0x00BA, 0, 0xD800, 0xDC00, 0x2028,
                                                         0x0085, 0xFEFF, 0x200A, 0x7F};
                out += kSpecial[b - 0xF1];
            }
        }
        return zvl::WString(std::move(out));
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

} // namespace qvfuzz
