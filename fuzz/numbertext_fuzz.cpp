// The platform's number text: StrToDouble reads as wcstod does, the strict WString readers take
// the whole text or leave their output alone, FormatDecimals writes what the runtime's "%.*f" of
// the rounded value writes, and a written number reads back.
#include "zvlutils/Values.h"
#include "zvlutils/WString.h"

#include "../tests/support/NumberTextReference.h"
#include "support/FuzzText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckReading(const zvl::WString& text)
{
    const wchar_t* referenceEnd = nullptr;
    const double reference = qvtest::ReferenceStrToDouble(text.c_str(), &referenceEnd);
    wchar_t* end = nullptr;
    const double ours = zvl::StrToDouble(text.c_str(), &end);
    Check(qvtest::SameDouble(ours, reference) && end == referenceEnd);
    Check(qvtest::SameDouble(text.ToDouble(), reference));

    // Strict readers: the whole text, a NUL being a character like any other. They pass over
    // the library's white space first (more than wcstod takes: U+0085, U+2003 ...).
    std::size_t start = 0;
    while (start < text.str().size() && zvl::IsSpaceChar(text.str()[start]))
        ++start;
    const zvl::WString rest(text.str().substr(start));
    const wchar_t* restEnd = nullptr;
    const double strictReference = qvtest::ReferenceStrToDouble(rest.c_str(), &restEnd);
    double d = 7.0;
    const bool whole = text.ToDouble(d);
    if (whole) {
        Check(qvtest::SameDouble(d, strictReference));
        Check(text.str().find(L'\0') == std::wstring::npos);
    } else {
        Check(d == 7.0);
    }
    long long ll = 7;
    int i = 7;
    int parsed = 7;
    const bool wholeInt64 = text.ToInt64(ll);
    const bool wholeInt = text.ToInt(i);
    Check(zvl::ParseInt(text, parsed) == wholeInt);
    Check(parsed == i);
    if (wholeInt)
        Check(wholeInt64 && ll == i);
    if (wholeInt64) {
        Check(whole);
        Check(text.str().find(L'\0') == std::wstring::npos);
    } else {
        Check(ll == 7);
    }
}

void CheckWriting(double value, int decimals)
{
    const zvl::WString text = zvl::FormatDecimals(value, decimals);
    Check(text == qvtest::ReferenceFormatDecimals(value, decimals));
    Check(qvtest::SameDouble(zvl::Round(value, decimals), qvtest::ReferenceRound(value, decimals)));
    if (std::isfinite(value)) {
        double back = 0.0;
        Check(text.ToDouble(back));
        if (decimals >= 0 && decimals <= 17 && std::fabs(value) < 1e15)
            Check(std::fabs(back - value) <= 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + std::fabs(value) * 1e-15);
    }
    const zvl::WString shortest = zvl::WString::FromDouble(value);
    double back = 0.0;
    Check(shortest.ToDouble(back) && qvtest::SameDouble(back, value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qvfuzz::Input input(data, size);
    if (size >= 9 && data[0] == 'W') {
        // 'W', eight bytes of a double, a decimals count: the writer.
        input.Byte();
        std::uint64_t bits = 0;
        for (int k = 0; k < 8; ++k)
            bits = bits << 8 | input.Byte();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        const int decimals = input.Small();
        CheckWriting(value, decimals);
        CheckWriting(value, decimals * 3);
        return 0;
    }
    const zvl::WString text = input.Text();
    CheckReading(text);
    double value = 0.0;
    if (text.ToDouble(value)) {
        for (int decimals : {0, 2, 4, 9, 12})
            CheckWriting(value, decimals);
    }
    return 0;
}
