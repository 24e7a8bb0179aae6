#include "zvlutils/TextReader.h"

#include "support/FaultInjection.h"
#include "support/LogCapture.h"
#include "zvlutils/CodePage.h"
#include "zvlutils/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using zvl::WString;

namespace {

class TextReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "zvlreader.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        if (!m_root.empty())
            std::filesystem::remove_all(m_root, ec);
    }

    WString Write(const std::string& bytes)
    {
        const std::string path = m_root + "/t" + std::to_string(m_count++) + ".txt";
        std::ofstream(path, std::ios::binary) << bytes;
        return WString::FromUtf8(path);
    }

    // Every line the reader gives, with "<skipped>" for a line it could not read.
    static std::vector<WString> ReadAll(zvl::TextReader& reader)
    {
        std::vector<WString> lines;
        while (!reader.AtEnd()) {
            WString line(L"<skipped>");
            reader.ReadLine(line);
            lines.push_back(line);
        }
        return lines;
    }

    std::string m_root;
    int m_count = 0;
};

std::vector<WString> Lines(std::initializer_list<const wchar_t*> lines)
{
    return std::vector<WString>(lines.begin(), lines.end());
}

} // namespace

TEST_F(TextReaderTest, LineEndsAndEncodings)
{
    const struct
    {
        const char* what;
        std::string bytes;
        std::vector<WString> lines;
    } cases[] = {
        {"LF, CR LF and CR", "2\na.txt\r\nb.txt\rc", Lines({L"2", L"a.txt", L"b.txt", L"c"})},
        {"empty lines kept", "a\n\n\nb\n", Lines({L"a", L"", L"", L"b"})},
        {"UTF-8 with a mark", "\xEF\xBB\xBFZ\xC3\xBCrich\n", Lines({L"Zürich"})},
        {"UTF-8 without a mark", "Z\xC3\xBCrich\n", Lines({L"Zürich"})},
        {"ANSI when not UTF-8", "Z\xFCrich \x80\n", Lines({L"Zürich €"})},
        {"UTF-16 LE", std::string("\xFF\xFE" "a\0\n\0\xAC\x20\r\0\n\0", 12), Lines({L"a", L"€"})},
        {"UTF-16 BE", std::string("\xFE\xFF\0a\0\n\xD8\x3D\xDE\x00", 10), Lines({L"a", L"\U0001F600"})},
        {"nothing", "", Lines({})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zvl::TextReader reader;
        ASSERT_TRUE(reader.Open(Write(c.bytes)));
        EXPECT_EQ(ReadAll(reader), c.lines);
        WString line(L"kept");
        EXPECT_FALSE(reader.ReadLine(line));
        EXPECT_EQ(line, WString(L"kept"));
    }
}

TEST_F(TextReaderTest, OverlongLineIsPassedOver)
{
    zvl::TextReader reader(4);
    ASSERT_TRUE(reader.Open(Write("abcd\nabcde\n\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\nlast")));
    EXPECT_EQ(ReadAll(reader), Lines({L"abcd", L"<skipped>", L"ääää", L"last"}));

    // A long line costs no more memory than the limit allows, and the next line is still read.
    zvl::TextReader small(512);
    ASSERT_TRUE(small.Open(Write(std::string(1 << 20, 'x') + "\nnext\n")));
    EXPECT_EQ(ReadAll(small), Lines({L"<skipped>", L"next"}));
}

TEST_F(TextReaderTest, WhatCannotBeOpened)
{
    zvl::TextReader reader;
    EXPECT_FALSE(reader.Open(L""));
    EXPECT_FALSE(reader.Open(WString::FromUtf8(m_root) + L"/missing.alk"));
    EXPECT_FALSE(reader.Open(WString::FromUtf8(m_root)));   // a folder
    const std::string fifo = m_root + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(reader.Open(WString::FromUtf8(fifo)));     // refused, not waited on
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_TRUE(reader.AtEnd());
    WString line;
    EXPECT_FALSE(reader.ReadLine(line));

    // Windows-style separators reach the same file; reopening moves to the new file.
    const WString first = Write("one\n");
    ASSERT_TRUE(reader.Open(first));
    WString windows = first;
    windows.Replace(L'/', L'\\');
    ASSERT_TRUE(reader.Open(windows));
    EXPECT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, WString(L"one"));
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
}

// A read that fails is not the end of the file: the reader says so, names the path and the
// system's reason, logs it once, and stops; the next file reads as usual.
TEST_F(TextReaderTest, ReadErrorIsNotTheEnd)
{
    const WString failing = WString::FromUtf8(qvtest::ReadFailingFile());
    qvtest::LogCapture cap;
    zvl::TextReader reader;
    ASSERT_TRUE(reader.Open(failing));
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_TRUE(reader.HasError());
    WString line(L"kept");
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_EQ(line, WString(L"kept"));
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_FALSE(reader.ReadLine(line));
    const std::wstring error = reader.GetError().str();
    EXPECT_NE(error.find(failing.str()), std::wstring::npos) << reader.GetError().ToUtf8();
    EXPECT_NE(error.find(L"Input/output error"), std::wstring::npos) << reader.GetError().ToUtf8();
    ASSERT_EQ(cap.Count("zvlutils/TextReader", 1), 1u);
    EXPECT_EQ(cap.Records().back().message, reader.GetError());
    EXPECT_EQ(zvl::GetLastFileError(), reader.GetError());

    // An empty file is the end, not an error; reopening clears the error.
    ASSERT_TRUE(reader.Open(Write("")));
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.HasError());
    EXPECT_TRUE(reader.GetError().IsEmpty());
    ASSERT_TRUE(reader.Open(Write("after\n")));
    EXPECT_EQ(ReadAll(reader), Lines({L"after"}));
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(cap.Count(), 1u);

    // A failed open says why, without a record.
    EXPECT_FALSE(reader.Open(WString::FromUtf8(m_root) + L"/missing.txt"));
    EXPECT_NE(reader.GetError().str().find(L"No such file or directory"), std::wstring::npos);
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(cap.Count(), 1u);
}
