/*
 * Exercises the cutting of text into fixed-width checksummed lines, and the writers that put such
 * lines or raw UTF-16 text into a file. A line is U+0002, 128 UTF-16 units of text, one sequence
 * digit, a decimal checksum of at least three digits, U+0003 and CR LF. The pending string carries
 * the state between calls: the digit of the next line, then the text that does not yet fill a
 * block. The helpers take a line apart by counting UTF-16 units.
 */
#include "qvUtils/QVUtils.h"

#include "support/FaultInjection.h"
#include "support/LogCapture.h"
#include "zvlutils/Files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

using zvl::WString;
using namespace zvl::qv;

namespace {

// Characters after U+0002 up to 128 UTF-16 units.
std::size_t TextEnd(const WString& line)
{
    const std::wstring& s = line.str();
    std::size_t i = 1;
    // Relies on a wchar_t that holds a whole code point; one above U+FFFF counts as two units. The
    // result is the index of the sequence digit: 129 for a line of plain characters, one less for
    // each pair.
    for (int units = 0; units < 128 && i < s.size(); ++i)
        units += s[i] > 0xFFFF ? 2 : 1;
    return i;
}

std::wstring TextOf(const WString& line)
{
    return line.str().substr(1, TextEnd(line) - 1);
}

wchar_t DigitOf(const WString& line)
{
    return line.str()[TextEnd(line)];
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(ChecksumBlocks, CutsTextIntoFramedLines)
{
    WString pending;
    std::vector<WString> lines;
    ASSERT_TRUE(ChecksumBlocks(WString(std::wstring(300, L'x')), pending, lines, true));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(DigitOf(lines[0]), L'0');
    EXPECT_EQ(DigitOf(lines[1]), L'1');
    EXPECT_EQ(DigitOf(lines[2]), L'2');
    // 300 characters fill two blocks of 128 and leave 44, which the flush pads with 84 blanks.
    EXPECT_EQ(TextOf(lines[2]), std::wstring(44, L'x') + std::wstring(84, L' '));
    for (const WString& line : lines) {
        EXPECT_EQ(line.GetLength(), 1 + 128 + 1 + 3 + 1 + 2);
        EXPECT_EQ(line.str().front(), L'\x02');
        EXPECT_EQ(line.str().substr(line.str().size() - 3), L"\x03\r\n");
    }
    EXPECT_EQ(pending.str(), L"3");
}

TEST(ChecksumBlocks, CarriesPendingTextAcrossCalls)
{
    WString pending;
    std::vector<WString> lines;
    ASSERT_TRUE(ChecksumBlocks(WString(std::wstring(100, L'a')), pending, lines, false));
    EXPECT_TRUE(lines.empty());
    ASSERT_TRUE(ChecksumBlocks(WString(std::wstring(28, L'b')), pending, lines, false));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(TextOf(lines[0]), std::wstring(100, L'a') + std::wstring(28, L'b'));
    EXPECT_EQ(pending.str(), L"1");

    // A flush with only the digit pending: a line of blanks.
    ASSERT_TRUE(ChecksumBlocks(WString(), pending, lines, true));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(TextOf(lines[1]), std::wstring(128, L' '));
    EXPECT_EQ(DigitOf(lines[1]), L'1');
}

TEST(ChecksumBlocks, DigitsWrapAfterNine)
{
    WString pending;
    std::vector<WString> lines;
    ASSERT_TRUE(ChecksumBlocks(WString(std::wstring(11 * 128, L'q')), pending, lines, false));
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(DigitOf(lines[9]), L'9');
    EXPECT_EQ(DigitOf(lines[10]), L'0');
}

TEST(ChecksumBlocks, RefusesAPendingTextOfAnotherForm)
{
    // A pending text needs a leading digit and at most 128 units after it; these lack the digit or
    // hold 129 characters. A refusal leaves the pending text and the output as they were.
    const WString bad[] = {WString(L"x"), WString(L"a12"), WString(L"0" + std::wstring(129, L'z')),
                           WString(std::wstring(1, L'\0'))};
    for (const WString& p : bad) {
        WString pending(p);
        std::vector<WString> lines{WString(L"kept")};
        EXPECT_FALSE(ChecksumBlocks(L"text", pending, lines, true));
        EXPECT_EQ(pending, p);
        EXPECT_EQ(lines.size(), 1u);
        WString line(L"old");
        EXPECT_FALSE(MakeChecksumLine(pending, line));
        EXPECT_EQ(line.str(), L"old");
    }
    // MakeChecksumLine takes only a full block: three characters are refused, 128 make a line and
    // move the digit from 5 to 6.
    WString short1(L"5abc");
    WString line;
    EXPECT_FALSE(MakeChecksumLine(short1, line));
    WString full(L"5" + std::wstring(128, L'A'));
    EXPECT_TRUE(MakeChecksumLine(full, line));
    EXPECT_EQ(full.str(), L"6");
}

TEST(ChecksumBlocks, ChecksumIsTheXorOfUtf16Units)
{
    // An even number of equal units cancels out, so only the digit is left: '0' is 48, written as
    // 048.
    EXPECT_EQ(AppendChecksum(WString(std::wstring(128, L'A') + L"0")).str(), std::wstring(128, L'A') + L"0048");
    // 127 units of A leave 0x41, and 0x41 ^ 0xE9 ^ 0x30 = 0x98, which is 152.
    EXPECT_EQ(AppendChecksum(WString(std::wstring(127, L'A') + L"\u00e9" + L"0")).str().substr(129), L"152");
    // A pair counts two units, both in the XOR: D83D ^ DE00 = 0x063D.
    WString pending;
    std::vector<WString> lines;
    ASSERT_TRUE(ChecksumBlocks(WString(L"\U0001F600" + std::wstring(126, L'a')), pending, lines, false));
    ASSERT_EQ(lines.size(), 1u);
    // The 126 letters cancel, and 0x063D ^ 0x30 = 0x060D = 1549. That takes four digits, so three
    // is the least width and not the limit. The sequence digit stands at index 128 because the
    // pair is one wchar_t.
    const unsigned expected = 0x063D ^ L'0';
    EXPECT_EQ(lines[0].str().substr(128, 5), L"0" + std::to_wstring(expected));
}

TEST(ChecksumBlocks, APairAtTheBlockEndGoesToTheNextLine)
{
    WString pending;
    std::vector<WString> lines;
    ASSERT_TRUE(ChecksumBlocks(WString(std::wstring(127, L'a') + L"\U0001F600b"), pending, lines, true));
    ASSERT_EQ(lines.size(), 2u);
    // The pair would bring the line to 127 + 2 = 129 units and is not split, so a blank fills the
    // last place.
    EXPECT_EQ(TextOf(lines[0]), std::wstring(127, L'a') + L" ");
    EXPECT_EQ(TextOf(lines[1]).substr(0, 2), L"\U0001F600b");
    EXPECT_EQ(WString(TextOf(lines[1])).ToUtf16().size(), 128u);
}

TEST(ChecksumBlocks, PiecesGiveTheLinesOfOneCall)
{
    std::wstring text;
    for (int i = 0; i < 700; ++i)
        text += static_cast<wchar_t>(i % 3 == 0 ? 0x1F600 + i : L'a' + i % 26);
    WString onePending;
    std::vector<WString> one;
    ASSERT_TRUE(ChecksumBlocks(WString(text), onePending, one, true));
    WString pending;
    std::vector<WString> pieces;
    // The step sizes vary between 1 and 17 (1, 4, 13, 6, ...), so the cuts fall at many places
    // within a block. pos must advance by the step just used before the next step is worked out.
    for (std::size_t pos = 0, step = 1; pos < text.size(); pos += step, step = step * 3 % 17 + 1)
        ASSERT_TRUE(ChecksumBlocks(WString(text.substr(pos, step)), pending, pieces, false));
    ASSERT_TRUE(ChecksumBlocks(WString(), pending, pieces, true));
    EXPECT_EQ(pieces, one);
    EXPECT_EQ(pending, onePending);
}

TEST(ChecksumWriters, WriteTheLinesAndRawText)
{
    const std::string path = ::testing::TempDir() + "qv_checksum_" + std::to_string(::getpid()) + ".txt";
    zvl::File file;
    ASSERT_TRUE(file.Open(WString::FromUtf8(path)));
    BeginTextFile(false, file);
    WString pending;
    EXPECT_TRUE(WriteChecksummedText(false, file, WString(std::wstring(10, L'z')), pending, true));
    WString badPending(L"x");
    EXPECT_FALSE(WriteChecksummedText(false, file, L"more", badPending, true));
    WriteRawText(file, L"A\U0001F600");
    file.Close();
    const std::string bytes = ReadAll(path);
    // One line of 136 bytes and 6 bytes of raw text: the refused call in between wrote nothing.
    ASSERT_EQ(bytes.size(), 136u + 6u);
    EXPECT_EQ(bytes.substr(0, 11), "\x02zzzzzzzzzz");
    // The explicit length keeps the zero bytes. The units are little-endian, D83D DE00 for the
    // pair.
    EXPECT_EQ(bytes.substr(136), std::string("A\0\x3d\xd8\x00\xde", 6));
    std::remove(path.c_str());

    zvl::File closed;
    WriteRawText(closed, L"nothing");
    EXPECT_FALSE(WriteTextInMode(true, closed, L"x"));
}

// The writers answer nothing, so the file keeps their first failure: a full disk during
// BeginTextFile or WriteRawText makes Close answer false, and the log names the file and why.
TEST(ChecksumWriters, WriteThatLostDataDoesNotCloseAsSuccess)
{
    const std::string path = ::testing::TempDir() + "qv_rawfull_" + std::to_string(::getpid()) + ".txt";
    const WString text(std::wstring(65585, L'x'));   // 131,170 bytes after the 2-byte mark
    {
        qvtest::LogCapture cap;
        zvl::File file;
        ASSERT_TRUE(file.Open(WString::FromUtf8(path)));
        {
            // The limit ends with this block, so the later write meets a file with room and must
            // still not clear the failure.
            qvtest::FileSizeLimit full(4096);
            BeginTextFile(true, file);
            WriteRawText(file, text);
        }
        EXPECT_TRUE(file.HasFailed());
        WriteRawText(file, L"more");
        EXPECT_FALSE(file.Close());
        ASSERT_EQ(cap.Count("zvlutils/Files", 3), 1u);
        const std::wstring message = cap.Records()[0].message.str();
        EXPECT_NE(message.find(WString::FromUtf8(path).str()), std::wstring::npos);
        EXPECT_NE(message.find(L"File too large"), std::wstring::npos);
    }
    // The mark itself on a full disk.
    {
        zvl::File file;
        ASSERT_TRUE(file.Open(WString::FromUtf8(path)));
        const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(full, 0);
        // Puts the full device under the file's own handle, so its next write fails with ENOSPC
        // while the object still counts as open.
        ASSERT_EQ(::dup2(full, file.GetHandle()), file.GetHandle());
        ::close(full);
        BeginTextFile(true, file);
        EXPECT_TRUE(file.HasFailed());
        EXPECT_FALSE(file.Close());
        EXPECT_NE(zvl::GetLastFileError().str().find(L"No space left on device"), std::wstring::npos);
    }
    // And a file with room is written whole.
    zvl::File file;
    ASSERT_TRUE(file.Open(WString::FromUtf8(path)));
    BeginTextFile(true, file);
    WriteRawText(file, text);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadAll(path).size(), 131172u);
    std::remove(path.c_str());
}
