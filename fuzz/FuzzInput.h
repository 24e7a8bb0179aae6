// Helpers shared by the fuzz targets: the input as lines of UTF-8 text.
#pragma once

#include "zvlutils/Log.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <cstdlib>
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

inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace qvfuzz
