#include "zvlutils/CodePage.h"

#include <iconv.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace zvl {

namespace {

static_assert(sizeof(wchar_t) == 4 && std::endian::native == std::endian::little,
              "wide text is converted as UTF-32LE");

constexpr const char* kWideEncoding = "UTF-32LE";
constexpr wchar_t kDecodeReplacement = 0xFFFD;
constexpr wchar_t kEncodeReplacement = L'?';

std::mutex& AnsiMutex()
{
    static std::mutex m;
    return m;
}

std::string& AnsiName()
{
    static std::string name = "CP1252";
    return name;
}

// The converter's name for a code page; false for names it must not be given.
bool ConverterName(const WString& codePage, std::string& out)
{
    WString name(codePage);
    name.Trim();
    if (name.IsEmpty())
        return false;
    bool digits = true;
    for (int i = 0; i < name.GetLength(); ++i) {
        const wchar_t c = name[i];
        // Plain names only: no options ("//IGNORE"), no control or non-ASCII characters.
        if (c <= L' ' || c > L'~' || c == L'/')
            return false;
        digits = digits && IsDigitChar(c);
    }
    out = (digits ? "CP" : "") + name.ToUtf8();
    return true;
}

class Converter
{
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (ok())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    enum class Stop { Done, Invalid, Incomplete };

    // Converts as much as it can, appending to out; in/left advance past what was used.
    Stop Run(const char*& in, std::size_t& left, std::string& out)
    {
        while (left > 0) {
            char buffer[1024];
            char* dst = buffer;
            std::size_t room = sizeof(buffer);
            char* src = const_cast<char*>(in);
            const std::size_t rc = iconv(m_cd, &src, &left, &dst, &room);
            const int error = errno;
            in = src;
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc != static_cast<std::size_t>(-1))
                continue;
            if (error == E2BIG)
                continue;
            if (error == EILSEQ)
                return Stop::Invalid;
            if (error == EINVAL)
                return Stop::Incomplete;
            return Stop::Invalid;
        }
        return Stop::Done;
    }

    // Writes what brings a stateful encoding back to its initial state.
    void Flush(std::string& out)
    {
        char buffer[64];
        char* dst = buffer;
        std::size_t room = sizeof(buffer);
        iconv(m_cd, nullptr, nullptr, &dst, &room);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
    }

    // Back to the initial state without output.
    void Reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t m_cd;
};

// The ANSI setting changes rarely: threads keep their converters and compare the generation.
std::atomic<unsigned>& AnsiGeneration()
{
    static std::atomic<unsigned> generation{0};
    return generation;
}

// One thread's converters between wide text and one code page, opened once.
struct ThreadConverters
{
    std::string name;
    iconv_t encode = reinterpret_cast<iconv_t>(-1);
    iconv_t decode = reinterpret_cast<iconv_t>(-1);

    ThreadConverters() = default;
    ThreadConverters(const ThreadConverters&) = delete;
    ThreadConverters& operator=(const ThreadConverters&) = delete;
    ~ThreadConverters() { Close(); }

    void Close()
    {
        if (encode != reinterpret_cast<iconv_t>(-1))
            iconv_close(encode);
        if (decode != reinterpret_cast<iconv_t>(-1))
            iconv_close(decode);
        encode = decode = reinterpret_cast<iconv_t>(-1);
    }

    bool Open(const std::string& codePage)
    {
        Close();
        name = codePage;
        encode = iconv_open(codePage.c_str(), kWideEncoding);
        decode = iconv_open(kWideEncoding, codePage.c_str());
        const bool ok = encode != reinterpret_cast<iconv_t>(-1) && decode != reinterpret_cast<iconv_t>(-1);
        singleByte = ok && BuildTables();
        return ok;
    }

    // A code page of one byte per character, both ways, converts by table: the tables are what
    // the converter itself answers byte by byte.
    static constexpr wchar_t kTableEnd = 0x2200;
    bool singleByte = false;
    wchar_t decodeTable[256];
    std::vector<std::int16_t> encodeTable;   // byte of a character below kTableEnd, -1 none

    bool BuildTables()
    {
        encodeTable.assign(kTableEnd, -1);
        for (int b = 0; b < 256; ++b) {
            char byte = static_cast<char>(b);
            wchar_t wide[2] = {0, 0};
            iconv(decode, nullptr, nullptr, nullptr, nullptr);
            char* src = &byte;
            std::size_t left = 1;
            char* dst = reinterpret_cast<char*>(wide);
            std::size_t room = sizeof wide;
            const std::size_t rc = iconv(decode, &src, &left, &dst, &room);
            if (rc == static_cast<std::size_t>(-1)) {
                if (errno != EILSEQ)
                    return false;   // the start of a longer sequence
                decodeTable[b] = kDecodeReplacement;
                continue;
            }
            if (room != sizeof wide - sizeof(wchar_t))
                return false;
            decodeTable[b] = wide[0];
            // The character must encode back to this byte alone.
            char back[8];
            iconv(encode, nullptr, nullptr, nullptr, nullptr);
            char* wsrc = reinterpret_cast<char*>(wide);
            std::size_t wleft = sizeof(wchar_t);
            char* bdst = back;
            std::size_t broom = sizeof back;
            if (iconv(encode, &wsrc, &wleft, &bdst, &broom) == static_cast<std::size_t>(-1) ||
                sizeof back - broom != 1 || back[0] != byte)
                return false;
            if (wide[0] >= 0 && wide[0] < kTableEnd)
                encodeTable[static_cast<std::size_t>(wide[0])] = static_cast<std::int16_t>(b);
        }
        iconv(encode, nullptr, nullptr, nullptr, nullptr);
        iconv(decode, nullptr, nullptr, nullptr, nullptr);
        return true;
    }
};

// The calling thread's converters for the code page (a few code pages are kept), null when the
// converter does not know it.
ThreadConverters* ConvertersFor(const std::string& codePage)
{
    constexpr std::size_t kKept = 4;
    thread_local ThreadConverters cache[kKept];
    thread_local std::size_t next = 0;
    for (ThreadConverters& c : cache) {
        if (c.name == codePage && !codePage.empty())
            return c.encode != reinterpret_cast<iconv_t>(-1) ? &c : nullptr;
    }
    ThreadConverters& slot = cache[next];
    next = (next + 1) % kKept;
    return slot.Open(codePage) ? &slot : nullptr;
}

// The calling thread's converters for the ANSI code page.
ThreadConverters* AnsiConverters()
{
    thread_local unsigned generation = ~0u;
    thread_local ThreadConverters* converters = nullptr;
    const unsigned now = AnsiGeneration().load(std::memory_order_acquire);
    if (generation != now) {
        std::string name;
        {
            std::lock_guard<std::mutex> lock(AnsiMutex());
            name = AnsiName();
        }
        converters = ConvertersFor(name);
        generation = now;
    }
    return converters;
}

// Wide text to bytes with the converter, appending to out; at most limit bytes are written, and
// only whole characters. Characters the code page lacks become '?'. Answers the number of
// characters converted.
std::size_t Encode(iconv_t cd, const wchar_t* text, std::size_t count, std::string& out,
                   std::size_t limit = static_cast<std::size_t>(-1))
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const std::size_t base = out.size();
    const char* in = reinterpret_cast<const char*>(text);
    std::size_t left = count * sizeof(wchar_t);
    std::size_t written = 0;   // bytes of out after base in use
    while (left > 0 && written < limit) {
        // Room for the rest at up to 2 bytes a character, within the limit.
        std::size_t want = left / sizeof(wchar_t) * 2 + 16;
        if (want > limit - written)
            want = limit - written;
        out.resize(base + written + want);
        char* dst = out.data() + base + written;
        std::size_t room = want;
        char* src = const_cast<char*>(in);
        const std::size_t rc = iconv(cd, &src, &left, &dst, &room);
        const int error = errno;
        in = src;
        written = static_cast<std::size_t>(dst - (out.data() + base));
        if (rc != static_cast<std::size_t>(-1))
            break;
        if (error == E2BIG) {
            if (room == want && written + want >= limit)
                break;   // the next character does not fit in the limit
            continue;
        }
        // A character the code page lacks (or no character at all): '?' when it fits.
        if (written + 1 > limit)
            break;
        out.resize(base + written + 1);
        out[base + written] = static_cast<char>(kEncodeReplacement);
        ++written;
        in += sizeof(wchar_t);
        left = left >= sizeof(wchar_t) ? left - sizeof(wchar_t) : 0;
    }
    out.resize(base + written);
    if (limit == static_cast<std::size_t>(-1)) {
        // What brings a stateful encoding back to its initial state.
        char tail[64];
        char* dst = tail;
        std::size_t room = sizeof tail;
        iconv(cd, nullptr, nullptr, &dst, &room);
        out.append(tail, static_cast<std::size_t>(dst - tail));
    }
    return count - left / sizeof(wchar_t);
}

// Encode with the thread's converters: by table for a single-byte code page (a character outside
// the table goes through the converter on its own).
std::size_t EncodeWith(ThreadConverters& c, const wchar_t* text, std::size_t count, std::string& out,
                       std::size_t limit = static_cast<std::size_t>(-1))
{
    if (!c.singleByte)
        return Encode(c.encode, text, count, out, limit);
    const std::size_t n = count < limit ? count : limit;
    const std::size_t base = out.size();
    out.resize(base + n);
    char* dst = out.data() + base;
    for (std::size_t i = 0; i < n; ++i) {
        const wchar_t ch = text[i];
        const std::int16_t b = ch >= 0 && ch < ThreadConverters::kTableEnd ? c.encodeTable[static_cast<std::size_t>(ch)] : -1;
        if (b >= 0) {
            dst[i] = static_cast<char>(b);
            continue;
        }
        std::string one;
        Encode(c.encode, &ch, 1, one);
        dst[i] = one.size() == 1 ? one[0] : kEncodeReplacement;
    }
    return n;
}

// Bytes to wide text with the converter, appending to out. Invalid bytes become U+FFFD, one per
// byte; an incomplete sequence at the end is left out.
void Decode(iconv_t cd, const char* bytes, std::size_t count, std::wstring& out)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const std::size_t base = out.size();
    std::size_t written = 0;   // wide characters after base
    const char* in = bytes;
    std::size_t left = count;
    while (left > 0) {
        const std::size_t want = left + 16;
        out.resize(base + written + want);
        char* dst = reinterpret_cast<char*>(out.data() + base + written);
        std::size_t room = want * sizeof(wchar_t);
        char* src = const_cast<char*>(in);
        const std::size_t rc = iconv(cd, &src, &left, &dst, &room);
        const int error = errno;
        in = src;
        written = (want * sizeof(wchar_t) - room) / sizeof(wchar_t) + written;
        if (rc != static_cast<std::size_t>(-1) || error == EINVAL)
            break;
        if (error == E2BIG)
            continue;
        out.resize(base + written + 1);
        out[base + written] = kDecodeReplacement;
        ++written;
        ++in;
        --left;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(base + written);
}

void DecodeWith(ThreadConverters& c, const char* bytes, std::size_t count, std::wstring& out)
{
    if (!c.singleByte) {
        Decode(c.decode, bytes, count, out);
        return;
    }
    const std::size_t base = out.size();
    out.resize(base + count);
    wchar_t* dst = out.data() + base;
    for (std::size_t i = 0; i < count; ++i)
        dst[i] = c.decodeTable[static_cast<unsigned char>(bytes[i])];
}

} // namespace

WString GetAnsiCodePage()
{
    std::lock_guard<std::mutex> lock(AnsiMutex());
    return WString::FromUtf8(AnsiName());
}

bool IsCodePageKnown(const WString& codePage)
{
    std::string name;
    if (!ConverterName(codePage, name))
        return false;
    Converter encode(name.c_str(), kWideEncoding);
    Converter decode(kWideEncoding, name.c_str());
    return encode.ok() && decode.ok();
}

bool SetAnsiCodePage(const WString& codePage)
{
    std::string name;
    if (!IsCodePageKnown(codePage) || !ConverterName(codePage, name))
        return false;
    std::lock_guard<std::mutex> lock(AnsiMutex());
    AnsiName() = name;
    AnsiGeneration().fetch_add(1, std::memory_order_release);
    return true;
}

bool WideToCodePage(const WString& text, const WString& codePage, std::string& out)
{
    out.clear();
    std::string name;
    if (!ConverterName(codePage, name))
        return false;
    Converter cv(name.c_str(), kWideEncoding);
    if (!cv.ok())
        return false;

    const char* in = reinterpret_cast<const char*>(text.c_str());
    std::size_t left = static_cast<std::size_t>(text.GetLength()) * sizeof(wchar_t);
    while (left > 0) {
        if (cv.Run(in, left, out) == Converter::Stop::Done)
            break;
        // A character the code page lacks (or no character at all): the replacement instead.
        in += sizeof(wchar_t);
        left = left >= sizeof(wchar_t) ? left - sizeof(wchar_t) : 0;
        cv.Flush(out);
        const wchar_t replacement = kEncodeReplacement;
        const char* rin = reinterpret_cast<const char*>(&replacement);
        std::size_t rleft = sizeof(replacement);
        cv.Run(rin, rleft, out);
    }
    cv.Flush(out);
    return true;
}

bool CodePageToWide(const std::string& bytes, const WString& codePage, WString& out)
{
    out.Empty();
    std::string name;
    if (!ConverterName(codePage, name))
        return false;
    Converter cv(kWideEncoding, name.c_str());
    if (!cv.ok())
        return false;

    std::string wide;
    const char* in = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const Converter::Stop stop = cv.Run(in, left, wide);
        if (stop != Converter::Stop::Invalid)
            break;
        const wchar_t replacement = kDecodeReplacement;
        wide.append(reinterpret_cast<const char*>(&replacement), sizeof(replacement));
        ++in;
        --left;
        cv.Reset();
    }
    std::wstring result(wide.size() / sizeof(wchar_t), L'\0');
    if (!result.empty())
        std::memcpy(result.data(), wide.data(), result.size() * sizeof(wchar_t));
    out = WString(std::move(result));
    return true;
}

std::string WideToAnsi(const WString& text)
{
    std::string out;
    if (ThreadConverters* c = AnsiConverters())
        EncodeWith(*c, text.c_str(), static_cast<std::size_t>(text.GetLength()), out);
    return out;
}

WString AnsiToWide(const std::string& bytes)
{
    std::wstring out;
    if (ThreadConverters* c = AnsiConverters())
        DecodeWith(*c, bytes.data(), bytes.size(), out);
    return WString(std::move(out));
}

std::size_t AnsiByteCount(const WString& text)
{
    ThreadConverters* c = AnsiConverters();
    if (!c)
        return 0;
    if (c->singleByte)
        return static_cast<std::size_t>(text.GetLength());   // one byte a character, '?' included
    thread_local std::string buffer;
    buffer.clear();
    EncodeWith(*c, text.c_str(), static_cast<std::size_t>(text.GetLength()), buffer);
    return buffer.size();
}

std::size_t AnsiFittingChars(const WString& text, std::size_t byteLimit, std::size_t& bytes)
{
    thread_local std::string buffer;
    buffer.clear();
    std::size_t chars = 0;
    if (ThreadConverters* c = AnsiConverters())
        chars = EncodeWith(*c, text.c_str(), static_cast<std::size_t>(text.GetLength()), buffer, byteLimit);
    bytes = buffer.size();
    return chars;
}

AString::AString(const WString& text, int conversion)
    : m_s(conversion == AStringUtf8 ? text.ToUtf8() : WideToAnsi(text))
{
}

} // namespace zvl
