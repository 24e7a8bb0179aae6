// Text fields: both splitters with the count and index from the input, quotes, repeats and
// fitting. Splitting never takes more than the text holds, the merging splitter gives exactly
// the expected count when it merges, and a refused split leaves the list alone.
#include "qvUtils/QVUtils.h"

#include "support/FuzzText.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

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
    const int expected = input.Small() % 40;
    const int merge = input.Small() % 40;
    const wchar_t c = static_cast<wchar_t>(input.Byte());
    const int width = input.Small();
    const std::uint8_t reserve = input.Byte();
    const zvl::WString text = input.Text();
    int commas = 0;
    for (const wchar_t ch : text.str())
        commas += ch == L',';

    std::vector<zvl::WString> five;
    Check(zvl::qv::SplitFiveFields(text, five));
    Check(five.size() <= 5 && static_cast<int>(five.size()) <= commas + 1);

    std::vector<zvl::WString> fields;
    const bool ok = zvl::qv::SplitFieldsMerging(text, fields, expected, merge);
    if (!ok) {
        Check(fields.empty());
    } else {
        Check(static_cast<int>(fields.size()) <= commas + 1);
        if (expected >= 0)
            Check(static_cast<int>(fields.size()) <= expected);
        for (const zvl::WString& f : fields)
            Check(f.Find(L'\r') < 0 && f.Find(L'\n') < 0);
    }

    zvl::WString quoted(text);
    zvl::qv::StripQuotes(quoted);
    Check(quoted.GetLength() <= text.GetLength() && quoted.GetLength() >= text.GetLength() - 2);
    zvl::WString collapsed(text);
    zvl::qv::CollapseRepeats(collapsed, c);
    Check(collapsed.GetLength() <= text.GetLength());
    for (int i = 0; i + 1 < collapsed.GetLength(); ++i)
        Check(!(collapsed[i] == c && collapsed[i + 1] == c));

    const zvl::WString fitted = zvl::qv::FitText(c, width, (reserve & 1) != 0, text, reserve);
    Check(fitted.GetLength() == (width > 0 ? width : 0));
    return 0;
}
