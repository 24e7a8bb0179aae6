// Code-page conversion: bytes of CP1252 and CP932 read to wide text and back, and the byte-limited
// head of a text: head and rest give the text, the head fits the limit and ends on a whole
// character, the remaining bytes never go below 0.
#include "qvUtils/QVUtils.h"
#include "zvlutils/CodePage.h"

#include "support/FuzzText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qvfuzz::Input input(data, size);
    const bool japanese = (input.Byte() & 1) != 0;
    static const bool known = zvl::SetAnsiCodePage(L"CP1252") && zvl::IsCodePageKnown(L"CP932");
    Check(known);
    Check(zvl::SetAnsiCodePage(japanese ? L"CP932" : L"CP1252"));
    const std::int32_t limit = input.Int32() % 600;

    // The rest as bytes of the code page.
    const std::string bytes(reinterpret_cast<const char*>(data) + (size < 5 ? size : 5), size < 5 ? 0 : size - 5);
    const zvl::WString read = zvl::AnsiToWide(bytes);
    const std::string back = zvl::WideToAnsi(read);
    // The thread's converters give what a converter opened for the call gives.
    const wchar_t* name = japanese ? L"CP932" : L"CP1252";
    zvl::WString direct;
    Check(zvl::CodePageToWide(bytes, name, direct) && direct == read);
    std::string directBytes;
    Check(zvl::WideToCodePage(read, name, directBytes) && directBytes == back);
    // What the converter writes reads back to the same bytes (U+FFFD of a bad byte becomes '?').
    Check(zvl::WideToAnsi(zvl::AnsiToWide(back)) == back);
    Check(static_cast<std::size_t>(zvl::qv::AnsiByteLength(read)) == back.size());

    // The same bytes as wide text.
    for (const zvl::WString& text : {read, qvfuzz::Input(data + (size < 5 ? size : 5), size < 5 ? 0 : size - 5).Text()}) {
        zvl::WString rest(text);
        std::int32_t remaining = -1;
        const zvl::WString head = zvl::qv::TruncateToCodePageBytes(rest, limit, remaining);
        Check(head + rest == text);
        std::string encoded;
        Check(zvl::WideToCodePage(text, name, encoded) && encoded == zvl::WideToAnsi(text));
        const std::int32_t headBytes = zvl::qv::AnsiByteLength(head);
        const std::int32_t bound = limit < 0 ? 0 : limit;
        Check(remaining >= 0 && headBytes + remaining == bound);
        // The head is the longest that fits: one more character does not.
        if (!rest.IsEmpty())
            Check(zvl::qv::AnsiByteLength(head + rest.Left(1)) > bound);

        char buffer[16];
        zvl::qv::CopyToNarrowBuffer(text, buffer, static_cast<std::int32_t>(limit & 15));
    }
    return 0;
}
