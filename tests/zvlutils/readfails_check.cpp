// Run by ctest under strace with the reads of one file failing from the second on (the file is
// QV_READ_FAILS_PATH): a read error in the middle of a file is neither its end nor a whole copy.
#include "support/FaultInjection.h"
#include "support/LogCapture.h"
#include "zvlutils/Files.h"
#include "zvlutils/TextReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using zvl::WString;

namespace {

// Gives an empty string when the variable is unset, so the tests can stop with a clear message;
// building a std::string from a null pointer is undefined.
std::string FailingPath()
{
    const char* path = std::getenv("QV_READ_FAILS_PATH");
    return path ? path : "";
}

} // namespace

TEST(ReadFails, ReaderStopsWithAnErrorAfterTheLinesItRead)
{
    const std::string path = FailingPath();
    ASSERT_FALSE(path.empty()) << "run under strace with the reads of QV_READ_FAILS_PATH failing";
    const std::string text = qvtest::PointRows(64 * 1024);
    qvtest::PutFile(path, text);
    // Counts the rows in the text itself, as the bound that the number of lines read must stay
    // below.
    std::size_t lines = 0;
    for (char c : text)
        lines += c == '\n';

    qvtest::LogCapture cap;
    zvl::TextReader reader(4096);
    ASSERT_TRUE(reader.Open(WString::FromUtf8(path)));
    std::size_t read = 0;
    WString line;
    // A read error does not set AtEnd, so a loop that asked only for the end would never finish.
    while (!reader.AtEnd() && !reader.HasError())
        read += reader.ReadLine(line) ? 1 : 0;
    EXPECT_TRUE(reader.HasError());
    EXPECT_FALSE(reader.AtEnd());
    // The first read succeeds and the later ones fail, so the count must lie strictly between none
    // and all of the rows.
    EXPECT_GT(read, 0u);
    EXPECT_LT(read, lines);
    EXPECT_NE(reader.GetError().str().find(WString::FromUtf8(path).str()), std::wstring::npos);
    EXPECT_NE(reader.GetError().str().find(L"Input/output error"), std::wstring::npos);
    EXPECT_EQ(cap.Count("zvlutils/TextReader", 1), 1u);
    reader.Close();
    ::unlink(path.c_str());
}

TEST(ReadFails, CopyKeepsTheTargetWhenTheSourceFailsHalfWay)
{
    const std::string path = FailingPath();
    ASSERT_FALSE(path.empty()) << "run under strace with the reads of QV_READ_FAILS_PATH failing";
    // The target has a folder to itself, so listing that folder shows whether the failed copy left
    // another file beside copy.csv.
    const std::string folder = path + ".target";
    std::error_code ec;
    // Clears what an interrupted run may have left, because mkdir fails on a folder that exists.
    std::filesystem::remove_all(folder, ec);
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string target = folder + "/copy.csv";
    qvtest::PutFile(path, qvtest::PointRows(300 * 1024));
    qvtest::PutFile(target, "old target\n");

    qvtest::LogCapture cap;
    EXPECT_FALSE(zvl::CopyFile(WString::FromUtf8(path), WString::FromUtf8(target), 1));
    EXPECT_EQ(qvtest::FileBytes(target), "old target\n");
    EXPECT_EQ(qvtest::FolderEntries(folder), std::vector<std::string>{"copy.csv"});
    // Ends the test when nothing was logged, since back() on an empty list is undefined.
    ASSERT_EQ(cap.Count("zvlutils/Files", 1), 1u);
    const std::wstring message = cap.Records().back().message.str();
    EXPECT_NE(message.find(WString::FromUtf8(path).str()), std::wstring::npos);
    EXPECT_NE(message.find(L"Input/output error"), std::wstring::npos);
    ::unlink(target.c_str());
    ::rmdir(folder.c_str());
    ::unlink(path.c_str());
}
