#pragma once

#include "zvlutils/Export.h"
#include "zvlutils/WString.h"

#include <cstdio>

namespace zvl {

// Reads a text file line by line. The encoding is taken from a byte-order mark (UTF-8,
// UTF-16 little or big endian); without one each line is read as UTF-8 when it is valid UTF-8
// and in the ANSI code page otherwise. Lines end at LF, CR LF or CR; the line end is not part
// of the line.
//
// A read that fails (an I/O error, not the end of the file) stops the reader: ReadLine and AtEnd
// answer false from then on, HasError answers true and GetError names the path and the system's
// reason. The failure is logged once (source "zvlutils/TextReader", line 1). A loop over the
// lines therefore tests HasError as well as AtEnd:
//
//     while (!reader.AtEnd() && !reader.HasError())
//     {
//         if (!reader.ReadLine(line))
//             continue;   // too long: passed over (or the read failed, which the loop sees)
//         ...
//     }
//     if (reader.HasError())
//         ...             // the file could not be read whole: reader.GetError() says why
class ZVLUTILS_API TextReader
{
public:
    // Lines longer than maxLineLength characters (at least 1) cannot be read.
    explicit TextReader(int maxLineLength = 512);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Closes a file already open, then opens the path for reading. False for a path that
    // names no readable file (folders included); GetError then says why. A file whose first
    // read fails opens, and shows the failure through HasError.
    bool Open(const WString& path);
    void Close() noexcept;
    bool IsOpen() const noexcept { return m_file != nullptr; }

    // The next line. False at the end of the file, when no file is open, after a failed read,
    // and for a line that is too long: that line is passed over (the next call reads the line
    // after it). line is left unchanged when false is answered (a line cut by a failed read is
    // not given).
    bool ReadLine(WString& line);
    // True when no file is open or every line has been read; false after a failed read.
    bool AtEnd();

    // True once a read of the open file failed; Open and Close clear it.
    bool HasError() const noexcept { return m_failed; }
    // Why the file could not be read ("cannot read \"/data/a.txt\": Input/output error") or,
    // after a failed Open, opened; empty otherwise.
    const WString& GetError() const noexcept { return m_error; }

private:
    enum class Encoding { Unknown, Utf8, Utf16LE, Utf16BE };

    int NextUnit();   // next byte or UTF-16 unit; -1 at the end and after a failed read
    int NextByte();   // next byte; -1 at the end and after a failed read
    void ReadFailed(int error);

    static constexpr int kHeadSize = 3;

    std::FILE* m_file = nullptr;
    unsigned char m_head[kHeadSize] = {};   // the first bytes, read to find a byte-order mark
    int m_headAt = 0;
    int m_headCount = 0;
    bool m_failed = false;
    WString m_path;
    WString m_error;
    int m_maxLineLength;
    Encoding m_encoding = Encoding::Unknown;
    int m_peeked = -2;   // -2 nothing peeked
};

} // namespace zvl
