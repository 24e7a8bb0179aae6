#include "zvlutils/TextReader.h"

#include "zvlutils/CodePage.h"
#include "zvlutils/Files.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zvl {

namespace {

constexpr int kNone = -2;
constexpr int kEnd = -1;

} // namespace

TextReader::TextReader(int maxLineLength) : m_maxLineLength(maxLineLength < 1 ? 1 : maxLineLength) {}

TextReader::~TextReader() { Close(); }

bool TextReader::Open(const WString& path)
{
    Close();
    if (path.IsEmpty() || path.Find(L'\0') >= 0)
        return false;
    const std::string sys = NormalizePath(path).ToUtf8();
    // Non-blocking, so that opening a FIFO cannot hang; only regular files are read.
    const int fd = ::open(sys.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_file = ::fdopen(fd, "rb");
    if (!m_file) {
        ::close(fd);
        return false;
    }

    unsigned char bom[3] = {};
    const std::size_t got = std::fread(bom, 1, sizeof bom, m_file);
    std::size_t skip = 0;
    if (got >= 2 && bom[0] == 0xFF && bom[1] == 0xFE) {
        m_encoding = Encoding::Utf16LE;
        skip = 2;
    } else if (got >= 2 && bom[0] == 0xFE && bom[1] == 0xFF) {
        m_encoding = Encoding::Utf16BE;
        skip = 2;
    } else if (got == 3 && bom[0] == 0xEF && bom[1] == 0xBB && bom[2] == 0xBF) {
        m_encoding = Encoding::Utf8;
        skip = 3;
    }
    if (std::fseek(m_file, static_cast<long>(skip), SEEK_SET) != 0) {
        Close();
        return false;
    }
    return true;
}

void TextReader::Close() noexcept
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_encoding = Encoding::Unknown;
    m_peeked = kNone;
}

int TextReader::NextUnit()
{
    if (m_peeked != kNone) {
        const int unit = m_peeked;
        m_peeked = kNone;
        return unit;
    }
    if (!m_file)
        return kEnd;
    const int first = std::fgetc(m_file);
    if (first == EOF)
        return kEnd;
    if (m_encoding != Encoding::Utf16LE && m_encoding != Encoding::Utf16BE)
        return first;
    const int second = std::fgetc(m_file);
    if (second == EOF)
        return kEnd;   // half a unit at the end
    return m_encoding == Encoding::Utf16LE ? (first | (second << 8)) : ((first << 8) | second);
}

bool TextReader::AtEnd()
{
    if (!m_file)
        return true;
    if (m_peeked == kNone)
        m_peeked = NextUnit();
    return m_peeked == kEnd;
}

bool TextReader::ReadLine(WString& line)
{
    if (!m_file)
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
    if (unit == '\r') {
        const int next = NextUnit();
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
        if (m_encoding == Encoding::Unknown && text.ToUtf8() != bytes)
            text = AnsiToWide(bytes);
    }
    if (text.GetLength() > m_maxLineLength)
        return false;
    line = std::move(text);
    return true;
}

} // namespace zvl
