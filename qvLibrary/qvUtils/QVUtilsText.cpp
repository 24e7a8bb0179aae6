// Text fields, code pages and checksummed text lines of the QVUtils unit.
#include "qvUtils/QVUtils.h"

#include "zvlutils/CodePage.h"
#include "zvlutils/Files.h"
#include "zvlutils/Log.h"

#include <cstring>
#include <cwchar>

namespace zvl::qv {

namespace {
constexpr const char* kSource = "qvUtils/QVUtils";
constexpr int kLogMergeIndex = 2131;

bool IsFieldSpace(wchar_t c)
{
    return zvl::IsSpaceChar(c);
}

// The characters [begin, end) of text trimmed, without CR and LF.
zvl::WString CleanField(const std::wstring& text, std::size_t begin, std::size_t end)
{
    // Trimming comes before the inner line breaks are dropped, so " a\r\nb " becomes "ab". A field
    // of blanks alone ends with begin equal to end and gives an empty text.
    while (begin < end && IsFieldSpace(text[begin]))
        ++begin;
    while (end > begin && IsFieldSpace(text[end - 1]))
        --end;
    std::wstring out;
    out.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
        if (text[i] != L'\r' && text[i] != L'\n')
            out += text[i];
    }
    return zvl::WString(std::move(out));
}

// UTF-16 units of one character of wide text: two above U+FFFF; a value past U+10FFFF is written
// as U+FFFD, one unit.
int Utf16Units(wchar_t c)
{
    const auto v = static_cast<std::uint32_t>(c);
    return v > 0xFFFF && v <= 0x10FFFF ? 2 : 1;
}

// XOR of the UTF-16 units of the character.
std::uint32_t Utf16Xor(wchar_t c)
{
    auto v = static_cast<std::uint32_t>(c);
    if (v > 0x10FFFF)
        return 0xFFFD;
    if (v <= 0xFFFF)
        return v;
    v -= 0x10000;
    // U+1F600 becomes the pair D83D DE00, whose XOR is 063D.
    return (0xD800 + (v >> 10)) ^ (0xDC00 + (v & 0x3FF));
}

bool IsBlockDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// UTF-16 units of the text from position from on.
long Utf16Length(const std::wstring& text, std::size_t from)
{
    long units = 0;
    for (std::size_t i = from; i < text.size(); ++i)
        units += Utf16Units(text[i]);
    return units;
}

// Units of text in a line, not counting the digit in front; with the digit a block has 129.
constexpr long kBlockUnits = 128;

// A line from a pending text of the digit and exactly 128 units.
zvl::WString BuildLine(zvl::WString& pending)
{
    const std::wstring& p = pending.str();
    // The digit leads in pending but follows the text in the line: "0" plus text becomes text plus
    // "0", then the checksum, framed by the characters 2 and 3 and ended by CR LF.
    std::wstring block(p.begin() + 1, p.end());
    block += p[0];
    std::wstring line;
    line.reserve(block.size() + 10);
    line += L'\x02';
    line += AppendChecksum(zvl::WString(std::move(block))).str();
    line += L'\x03';
    line += L"\r\n";
    // The digit runs from 0 to 9 and starts over. It is read before pending is replaced, because p
    // refers to pending's own text.
    const wchar_t next = p[0] == L'9' ? L'0' : static_cast<wchar_t>(p[0] + 1);
    pending = zvl::WString(std::wstring(1, next));
    return zvl::WString(std::move(line));
}

} // namespace

// Fields.

bool SplitFiveFields(const zvl::WString& text, std::vector<zvl::WString>& fields)
{
    const std::wstring& s = text.str();
    std::size_t pos = 0;
    // At most five fields are appended, and the rest of the text is ignored. A trailing comma
    // opens no further field: "a,,b," gives "a", an empty field and "b".
    for (int n = 0; n < 5 && pos < s.size(); ++n) {
        std::size_t comma = s.find(L',', pos);
        if (comma == std::wstring::npos)
            comma = s.size();
        fields.push_back(CleanField(s, pos, comma));
        pos = comma + 1;
    }
    return true;
}

// With expectedCount negative, all fields are taken. With it set and mergeIndex negative, the text
// after the expected fields is left out. With both set, a surplus is joined into the field at
// mergeIndex. Fewer fields than expected are accepted.
bool SplitFieldsMerging(const zvl::WString& text, std::vector<zvl::WString>& fields, std::int32_t expectedCount,
                        std::int32_t mergeIndex)
{
    if (mergeIndex > expectedCount) {
        zvl_err_log(kSource, kLogMergeIndex, "");
        return false;
    }
    const std::wstring& s = text.str();
    // Collected apart, so a refused merge leaves fields as it was.
    std::vector<zvl::WString> taken;
    std::vector<std::size_t> starts;
    std::size_t pos = 0;
    while (pos < s.size()) {
        if (expectedCount >= 0 && mergeIndex < 0 && taken.size() >= static_cast<std::size_t>(expectedCount))
            break;
        std::size_t comma = s.find(L',', pos);
        if (comma == std::wstring::npos)
            comma = s.size();
        starts.push_back(pos);
        taken.push_back(CleanField(s, pos, comma));
        pos = comma + 1;
    }
    if (expectedCount >= 0 && taken.size() > static_cast<std::size_t>(expectedCount)) {
        // A surplus folds into the field at the merge index, which must exist.
        if (mergeIndex >= expectedCount) {
            zvl_err_log(kSource, kLogMergeIndex, "");
            return false;
        }
        // For "a,b,c,d" with 3 expected and merge index 1 the surplus is 1 and last is 2: field 1
        // becomes "b,c" and field 2 is erased, leaving "a", "b,c" and "d".
        const std::size_t surplus = taken.size() - static_cast<std::size_t>(expectedCount);
        const auto m = static_cast<std::size_t>(mergeIndex);
        const std::size_t last = m + surplus;   // the last field folded in
        std::size_t end = s.find(L',', starts[last]);
        if (end == std::wstring::npos)
            end = s.size();
        // Cut again from the source text, so the commas between the joined fields survive.
        taken[m] = CleanField(s, starts[m], end);
        taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(m + 1),
                    taken.begin() + static_cast<std::ptrdiff_t>(last + 1));
    }
    fields.insert(fields.end(), taken.begin(), taken.end());
    return true;
}

void CollapseRepeats(zvl::WString& text, wchar_t c)
{
    // Of a run only the last character is kept, then one is taken off each end: "--a--b-" with '-'
    // becomes "a-b", and a text of nothing but c becomes empty.
    std::wstring& s = text.str();
    std::wstring out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == c && i + 1 < s.size() && s[i + 1] == c)
            continue;
        out += s[i];
    }
    if (!out.empty() && out.front() == c)
        out.erase(0, 1);
    if (!out.empty() && out.back() == c)
        out.pop_back();
    s = std::move(out);
}

zvl::WString FitText(wchar_t fill, std::int32_t width, bool fillFirst, const zvl::WString& text, std::uint8_t reserve)
{
    if (width <= 0)
        return zvl::WString();
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t r = reserve > w ? w : reserve;
    const std::wstring& s = text.str();
    // The reserve counts only when the text is at least as long as the width: at width 5 and
    // reserve 2, "abcdef" keeps "abc" plus two fills, while "abcd" stays whole with one fill.
    const std::size_t taken = s.size() >= w ? w - r : s.size();
    std::wstring out;
    out.reserve(w);
    if (fillFirst)
        out.append(w - taken, fill);
    out.append(s, 0, taken);
    if (!fillFirst)
        out.append(w - taken, fill);
    return zvl::WString(std::move(out));
}

zvl::WString Spaces(std::int32_t count)
{
    if (count < 1)
        return zvl::WString();
    return zvl::WString(std::wstring(static_cast<std::size_t>(count), L' '));
}

// Code pages.

std::int32_t AnsiByteLength(const zvl::WString& text)
{
    const std::size_t n = zvl::AnsiByteCount(text);
    return n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<std::int32_t>(n);
}

// Takes whole characters from the front of text and leaves the rest there for the next call, so
// remaining can stay above 0 although text is not empty.
zvl::WString TruncateToCodePageBytes(zvl::WString& text, std::int32_t byteLimit, std::int32_t& remaining)
{
    if (byteLimit < 0)
        byteLimit = 0;
    std::size_t bytes = 0;
    std::size_t k = zvl::AnsiFittingChars(text, static_cast<std::size_t>(byteLimit), bytes);
    if (k > static_cast<std::size_t>(text.GetLength()))
        k = static_cast<std::size_t>(text.GetLength());
    if (bytes > static_cast<std::size_t>(byteLimit))
        bytes = static_cast<std::size_t>(byteLimit);
    remaining = byteLimit - static_cast<std::int32_t>(bytes);
    std::wstring& s = text.str();
    zvl::WString head(std::wstring(s, 0, k));
    s.erase(0, k);
    return head;
}

void CopyToNarrowBuffer(const zvl::WString& text, char* buffer, std::int32_t size)
{
    if (!buffer || size < 1)
        return;
    // The whole field is zeroed first, so a shorter text is padded with zeros. A text that fills
    // it exactly has no terminating zero, so the reader must go by size.
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    const std::size_t room = static_cast<std::size_t>(size);
    zvl::AString narrow(text, zvl::AString::AStringAnsi);
    if (static_cast<std::size_t>(narrow.GetLength()) > room) {
        // Whole characters only: a lead byte without its trail would join the next field's first
        // byte. The head is encoded on its own (a code page may end a text with a shift back).
        std::size_t bytes = 0;
        const std::size_t k = zvl::AnsiFittingChars(text, room, bytes);
        narrow = zvl::AString(zvl::WString(std::wstring(text.str(), 0, k)), zvl::AString::AStringAnsi);
    }
    const std::size_t n = static_cast<std::size_t>(narrow.GetLength());
    // The head encoded on its own can differ in length from the count above, so the copy is
    // bounded once more.
    std::memcpy(buffer, narrow.c_str(), n < room ? n : room);
}

std::int32_t CombineCheckResults(bool first, bool second)
{
    if (first)
        return second ? 42 : 24;
    return second ? 23 : 22;
}

// Checksummed lines.

zvl::WString AppendChecksum(const zvl::WString& block)
{
    // XOR over the units, written in decimal with at least three digits: "AB" is 0x41 ^ 0x42 = 3
    // and becomes "AB003".
    std::uint32_t sum = 0;
    long units = 0;
    for (const wchar_t c : block.str()) {
        if (units >= kBlockUnits + 1)
            break;
        const int n = Utf16Units(c);
        if (n == 2 && units + 2 > kBlockUnits + 1) {
            // Only the high unit of the pair is among the first 129.
            const auto v = static_cast<std::uint32_t>(c) - 0x10000;
            sum ^= 0xD800 + (v >> 10);
            break;
        }
        sum ^= Utf16Xor(c);
        units += n;
    }
    wchar_t digits[16];
    std::swprintf(digits, 16, L"%03u", static_cast<unsigned>(sum & 0xFFFF));
    zvl::WString out(block);
    out += digits;
    return out;
}

bool MakeChecksumLine(zvl::WString& pending, zvl::WString& line)
{
    const std::wstring& p = pending.str();
    if (p.empty() || !IsBlockDigit(p[0]) || Utf16Length(p, 1) != kBlockUnits)
        return false;
    line = BuildLine(pending);
    return true;
}

bool ChecksumBlocks(const zvl::WString& text, zvl::WString& pending, std::vector<zvl::WString>& lines, bool flush)
{
    // pending carries the next digit and the unfinished text from call to call; empty means a
    // start at digit 0. From there, 300 units without flush send out two lines and leave "2" and
    // 44 units in pending.
    std::wstring p = pending.str();
    if (p.empty())
        p = L"0";
    long units = Utf16Length(p, 1);
    if (!IsBlockDigit(p[0]) || units > kBlockUnits)
        return false;
    zvl::WString work(std::move(p));
    std::vector<zvl::WString> made;
    const auto emit = [&]() { made.push_back(BuildLine(work)); units = 0; };
    // A full block handed in goes out first, so the loop starts with room for at least one unit.
    if (units == kBlockUnits)
        emit();
    for (const wchar_t c : text.str()) {
        const int n = Utf16Units(c);
        // Only a two-unit character at 127 units gets here, so a single blank is added.
        if (units + n > kBlockUnits) {
            // A pair that would straddle the end of the block goes whole into the next one.
            while (units < kBlockUnits) {
                work.str() += L' ';
                ++units;
            }
            emit();
        }
        work.str() += c;
        units += n;
        if (units == kBlockUnits)
            emit();
    }
    if (flush) {
        // After the loop units is below 128, so at least one blank is added; with no text waiting,
        // the line holds 128 blanks.
        work.str().append(static_cast<std::size_t>(kBlockUnits - units), L' ');
        emit();
    }
    pending = std::move(work);
    lines.insert(lines.end(), std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    return true;
}

bool WriteTextInMode(bool otherMode, zvl::File& file, const zvl::WString& text)
{
    return otherMode ? file.WriteTextOtherMode(text) : file.WriteText(text);
}

bool WriteChecksummedText(bool otherMode, zvl::File& file, const zvl::WString& text, zvl::WString& pending, bool flush)
{
    std::vector<zvl::WString> lines;
    // pending has moved on by the time the lines are written, so false from the write does not
    // mean that it is unchanged.
    if (!ChecksumBlocks(text, pending, lines, flush))
        return false;
    std::wstring all;
    for (const zvl::WString& line : lines)
        all += line.str();
    return WriteTextInMode(otherMode, file, zvl::WString(std::move(all)));
}

void BeginTextFile(bool otherMode, zvl::File& file)
{
    if (otherMode)
        file.Prepare();
}

void WriteRawText(zvl::File& file, const zvl::WString& text)
{
    if (!file.IsOpen())
        return;
    const std::u16string units = text.ToUtf16();
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (const char16_t u : units) {
        // Low byte first: 'A' goes out as 41 00.
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    if (!bytes.empty())
        file.WriteBytes(bytes.data(), bytes.size());
}

} // namespace zvl::qv
