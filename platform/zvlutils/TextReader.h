#pragma once

#include "zvlutils/Export.h"
#include "zvlutils/WString.h"

#include <cstdio>

namespace zvl {

// Reads a text file line by line. The encoding is taken from a byte-order mark (UTF-8,
// UTF-16 little or big endian); without one each line is read as UTF-8 when it is valid UTF-8
// and in the ANSI code page otherwise. Lines end at LF, CR LF or CR; the line end is not part
// of the line.
class ZVLUTILS_API TextReader
{
public:
    // Lines longer than maxLineLength characters (at least 1) cannot be read.
    explicit TextReader(int maxLineLength = 512);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Closes a file already open, then opens the path for reading. False for a path that
    // names no readable file (folders included).
    bool Open(const WString& path);
    void Close() noexcept;
    bool IsOpen() const noexcept { return m_file != nullptr; }

    // The next line. False at the end of the file, when no file is open, and for a line that is
    // too long: that line is passed over (the next call reads the line after it) and line is
    // left unchanged.
    bool ReadLine(WString& line);
    // True when no file is open or every line has been read.
    bool AtEnd();

private:
    enum class Encoding { Unknown, Utf8, Utf16LE, Utf16BE };

    int NextUnit();   // next byte or UTF-16 unit; -1 at the end

    std::FILE* m_file = nullptr;
    int m_maxLineLength;
    Encoding m_encoding = Encoding::Unknown;
    int m_peeked = -2;   // -2 nothing peeked
};

} // namespace zvl
