// Checksummed lines: the input text cut into pieces (sizes from the input) gives the lines and
// the pending text of one call; every line has 128 UTF-16 text units, a digit one after the
// last, a checksum that matches, and the frame; a pending text from the input is refused or used.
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

void CheckLine(const zvl::WString& line, wchar_t digit)
{
    const std::u16string units = line.ToUtf16();
    Check(units.size() >= 1 + 128 + 1 + 3 + 3);
    Check(units[0] == 2 && units[units.size() - 3] == 3 && units[units.size() - 2] == L'\r' &&
          units.back() == L'\n');
    Check(units[129] == digit);
    unsigned sum = 0;
    for (std::size_t i = 1; i <= 129; ++i)
        sum ^= units[i];
    std::u16string written;
    for (std::size_t i = 130; i < units.size() - 3; ++i)
        written += units[i];
    unsigned value = 0;
    for (const char16_t u : written) {
        Check(u >= u'0' && u <= u'9');
        value = value * 10 + (u - u'0');
    }
    Check(value == sum && written.size() >= 3);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qvfuzz::Input input(data, size);
    std::vector<int> cuts;
    for (int n = input.Byte() % 8; n > 0; --n)
        cuts.push_back(input.Byte());
    const zvl::WString pendingText = input.TextOf(input.Byte() % 4 == 0 ? input.Byte() : 0);
    const zvl::WString text = input.Text();

    zvl::WString onePending;
    std::vector<zvl::WString> one;
    Check(zvl::qv::ChecksumBlocks(text, onePending, one, true));
    wchar_t digit = L'0';
    for (const zvl::WString& line : one) {
        CheckLine(line, digit);
        digit = digit == L'9' ? L'0' : static_cast<wchar_t>(digit + 1);
    }
    Check(onePending.GetLength() == 1 && onePending[0] == digit);

    zvl::WString pending;
    std::vector<zvl::WString> pieces;
    int pos = 0;
    std::size_t k = 0;
    while (pos < text.GetLength()) {
        const int step = cuts.empty() ? text.GetLength() : cuts[k++ % cuts.size()] + 1;
        Check(zvl::qv::ChecksumBlocks(text.Mid(pos, step), pending, pieces, false));
        pos += step;
    }
    Check(zvl::qv::ChecksumBlocks(zvl::WString(), pending, pieces, true));
    Check(pieces == one && pending == onePending);

    // A pending text from the input: used whole or refused with nothing changed.
    zvl::WString given(pendingText);
    std::vector<zvl::WString> lines;
    if (!zvl::qv::ChecksumBlocks(text, given, lines, false))
        Check(given == pendingText && lines.empty());
    zvl::WString line;
    zvl::WString full(pendingText);
    if (!zvl::qv::MakeChecksumLine(full, line))
        Check(full == pendingText && line.IsEmpty());
    return 0;
}
