#include "zvlutils/CodePage.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <mutex>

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
    WideToCodePage(text, GetAnsiCodePage(), out);
    return out;
}

WString AnsiToWide(const std::string& bytes)
{
    WString out;
    CodePageToWide(bytes, GetAnsiCodePage(), out);
    return out;
}

AString::AString(const WString& text, int conversion)
    : m_s(conversion == AStringUtf8 ? text.ToUtf8() : WideToAnsi(text))
{
}

} // namespace zvl
