// Helpers shared by the fuzz targets: the input as lines of UTF-8 text.
#pragma once

#include "zvlutils/Log.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace qvfuzz {

// The input cut at every line feed; the last line is the rest of the input.
inline std::vector<std::string> Lines(const std::uint8_t* data, std::size_t size, std::size_t count)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (lines.size() + 1 < count && start <= size)
    {
        std::size_t end = start;
        while (end < size && data[end] != '\n')
            ++end;
        lines.emplace_back(reinterpret_cast<const char*>(data) + start, end - start);
        start = end + 1;
    }
    if (start <= size)
        lines.emplace_back(reinterpret_cast<const char*>(data) + start, size - start);
    lines.resize(count);
    return lines;
}

inline zvl::WString Wide(const std::string& text)
{
    return zvl::WString::FromUtf8(text);
}

// Internal-misuse records are expected for odd input; writing each one would slow the runs down.
inline void QuietLogs()
{
    zvl::SetLogSink([](const zvl::LogRecord&) {});
}

// The input as a stream of bytes; past its end every byte reads 0.
class Bytes
{
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_pos < m_size; }
    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // Two bytes, low first, as a signed 16-bit value.
    int Int16()
    {
        const int lo = Byte();
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (Byte() << 8)));
    }
    // Eight bytes, low first, as the bits of a double.
    double Double()
    {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= static_cast<std::uint64_t>(Byte()) << (8 * i);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace qvfuzz
