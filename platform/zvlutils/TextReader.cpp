/*
 * Turns the bytes of a regular file into lines of wide text. Open reads up to three bytes to find
 * a byte-order mark and leaves those that are not part of it to be read again. NextByte delivers
 * bytes, NextUnit joins them into units, and ReadLine gathers units up to a line end and decodes
 * them. One unit of look-ahead is shared by AtEnd and ReadLine, and a failed read sets a flag that
 * stops them both.
 */
#include "zvlutils/TextReader.h"

#include "zvlutils/CodePage.h"
#include "zvlutils/Files.h"
#include "zvlutils/detail/FileFailure.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zvl {

namespace {

// Differs from kEnd so that an end of file already seen can itself be held as the peeked unit.
constexpr int kNone = -2;
constexpr int kEnd = -1;

constexpr const char* kLogSource = "zvlutils/TextReader";
constexpr int kLineRead = 1;

WString CannotOpen(const WString& path, const std::string& why)
{
    return WString::FromUtf8("cannot open " + detail::Quoted(path) + ": " + why);
}

} // namespace

TextReader::TextReader(int maxLineLength) : m_maxLineLength(maxLineLength < 1 ? 1 : maxLineLength) {}

TextReader::~TextReader() { Close(); }

bool TextReader::Open(const WString& path)
{
    // Resets encoding, look-ahead and error first, so nothing from an earlier file affects this
    // one.
    Close();
    if (path.IsEmpty() || path.Find(L'\0') >= 0)
    {
        m_error = CannotOpen(path, "the path names nothing");
        return false;
    }
    const std::string sys = NormalizePath(path).ToUtf8();
    // Non-blocking, so that opening a FIFO cannot hang; only regular files are read.
    const int fd = ::open(sys.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
    {
        const int error = errno;
        m_error = CannotOpen(path, detail::ErrorText(error));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        m_error = CannotOpen(path, "it is not a regular file");
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_file = ::fdopen(fd, "rb");
    if (!m_file)
    {
        const int error = errno;
        ::close(fd);
        m_error = CannotOpen(path, detail::ErrorText(error));
        return false;
    }
    // Set before the first read because ReadFailed puts this path in its message.
    m_path = path;

    // The first bytes tell the encoding; those after a mark are read again as text.
    int got = 0;
    // The count is tested before NextByte is called, so no fourth byte is taken from the file and
    // lost.
    for (int byte = 0; got < kHeadSize && (byte = NextByte()) != kEnd; ++got)
        m_head[got] = static_cast<unsigned char>(byte);
    if (m_failed)
        return true;
    int skip = 0;
    if (got >= 2 && m_head[0] == 0xFF && m_head[1] == 0xFE)
    {
        m_encoding = Encoding::Utf16LE;
        skip = 2;
    }
    else if (got >= 2 && m_head[0] == 0xFE && m_head[1] == 0xFF)
    {
        m_encoding = Encoding::Utf16BE;
        skip = 2;
    }
    else if (got == 3 && m_head[0] == 0xEF && m_head[1] == 0xBB && m_head[2] == 0xBF)
    {
        m_encoding = Encoding::Utf8;
        skip = 3;
    }
    // For FF FE 41 00, three bytes are held and two skipped. 41 then comes from m_head and 00 from
    // the file, giving the unit 0x0041.
    m_headAt = skip;
    m_headCount = got;
    return true;
}

void TextReader::Close() noexcept
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_encoding = Encoding::Unknown;
    m_peeked = kNone;
    m_headAt = m_headCount = 0;
    m_failed = false;
    m_path.Empty();
    m_error.Empty();
}

void TextReader::ReadFailed(int error)
{
    m_failed = true;
    m_peeked = kNone;
    m_error = WString::FromUtf8("cannot read " + detail::Quoted(m_path) + ": " + detail::ErrorText(error));
    detail::ReportFileFailure(kLogSource, kLineRead, [&] { return m_error.ToUtf8(); });
}

int TextReader::NextByte()
{
    if (m_headAt < m_headCount)
        return m_head[m_headAt++];
    for (;;)
    {
        const int byte = std::fgetc(m_file);
        if (byte != EOF)
            return byte;
        if (!std::ferror(m_file))
            return kEnd;
        const int error = errno;
        if (error != EINTR)
        {
            ReadFailed(error);
            return kEnd;
        }
        // The stream's error flag stays set until cleared. Left alone, it would make a later
        // normal end of file look like a failure.
        std::clearerr(m_file);
    }
}

int TextReader::NextUnit()
{
    if (m_peeked != kNone) {
        const int unit = m_peeked;
        m_peeked = kNone;
        return unit;
    }
    if (!m_file || m_failed)
        return kEnd;
    const int first = NextByte();
    if (first == kEnd)
        return kEnd;
    if (m_encoding != Encoding::Utf16LE && m_encoding != Encoding::Utf16BE)
        return first;
    const int second = NextByte();
    if (second == kEnd)
        return kEnd;   // half a unit at the end
    // The bytes 0A 00 give 0x000A in little endian, so line ends compare as plain numbers in every
    // encoding.
    return m_encoding == Encoding::Utf16LE ? (first | (second << 8)) : ((first << 8) | second);
}

bool TextReader::AtEnd()
{
    if (!m_file)
        return true;
    // The unit read here stays in m_peeked, and the next ReadLine starts with it. After "a\n" has
    // been read, this finds the end, so a final line end adds no empty line.
    if (m_peeked == kNone && !m_failed)
        m_peeked = NextUnit();
    return m_peeked == kEnd && !m_failed;
}

bool TextReader::ReadLine(WString& line)
{
    if (!m_file || m_failed)
        return false;
    int unit = NextUnit();
    if (unit == kEnd)
        return false;

    const bool utf16 = m_encoding == Encoding::Utf16LE || m_encoding == Encoding::Utf16BE;
    // Units kept at most: enough for maxLineLength characters in the encoding.
    const std::size_t room = static_cast<std::size_t>(m_maxLineLength) * (utf16 ? 2 : 4);
    std::string bytes;
    std::u16string units;
    std::size_t count = 0;
    // Units beyond room are counted but not stored, so an overlong line is consumed to its end
    // without using more memory.
    while (unit != kEnd && unit != '\n' && unit != '\r') {
        if (count < room) {
            if (utf16)
                units += static_cast<char16_t>(unit);
            else
                bytes += static_cast<char>(unit);
        }
        ++count;
        unit = NextUnit();
    }
    // A line cut by a failed read is not given.
    if (m_failed)
        return false;
    if (unit == '\r') {
        const int next = NextUnit();
        // After a lone CR this unit belongs to the next line, or is the end, so it is put back. If
        // this read fails, the line is still given, as its CR was already seen.
        if (next != '\n')
            m_peeked = next;
    }
    if (count > room)
        return false;

    WString text;
    if (utf16) {
        text = WString::FromUtf16(units);
    } else {
        text = WString::FromUtf8(bytes);
        // Bytes that do not survive the round trip are not valid UTF-8. The choice is made for
        // each line separately, and a file with a UTF-8 mark never falls back.
        if (m_encoding == Encoding::Unknown && text.ToUtf8() != bytes)
            text = AnsiToWide(bytes);
    }
    // room is only an upper bound on storage. With a limit of 512, a line of 600 ASCII letters
    // fits its 2048 bytes and is turned down here.
    if (text.GetLength() > m_maxLineLength)
        return false;
    line = std::move(text);
    return true;
}

} // namespace zvl
