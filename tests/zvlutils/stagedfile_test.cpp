#include "zvlutils/StagedFile.h"

#include "support/FaultInjection.h"
#include "support/LogCapture.h"
#include "zvlutils/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using qvtest::FileBytes;
using qvtest::FolderEntries;
using qvtest::PutFile;
using zvl::StagedFile;
using zvl::WString;

namespace {

constexpr const char* kSource = "zvlutils/StagedFile";

class StagedFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "zvlstaged.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    std::string Path(const std::string& name) const { return m_root + "/" + name; }
    static WString W(const std::string& path) { return WString::FromUtf8(path); }

    // Writes the text in pieces of every size from 1 to 7 bytes, past the buffer, then commits.
    static bool WriteInPieces(StagedFile& out, const std::string& text)
    {
        std::size_t at = 0;
        for (std::size_t piece = 1; at < text.size(); piece = piece % 7 + 1) {
            const std::size_t n = std::min(piece, text.size() - at);
            if (!out.Write(text.data() + at, n))
                return false;
            at += n;
        }
        return out.Commit();
    }

    std::string m_root;
};

mode_t Mode(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

} // namespace

// The whole file or the old one: a failure at any point leaves the old bytes and no new file;
// commit puts every byte written in place; the next file after a failure is written whole.
TEST_F(StagedFileTest, TargetHoldsTheOldFileOrTheWholeNewOne)
{
    const std::string target = Path("points.csv");
    const std::string old = qvtest::PointRows(5000);
    const std::string text = qvtest::PointRows(300 * 1024);   // several buffers' worth
    PutFile(target, old);

    // Left without Commit: the destructor removes the new file.
    {
        StagedFile out;
        ASSERT_TRUE(out.Open(W(target)));
        EXPECT_TRUE(out.Write(text.data(), 1000));
        EXPECT_EQ(FolderEntries(m_root).size(), 2u);
    }
    EXPECT_EQ(FileBytes(target), old);
    EXPECT_EQ(FolderEntries(m_root), std::vector<std::string>{"points.csv"});

    // Discarded, and then the object used again.
    StagedFile out;
    ASSERT_TRUE(out.Open(W(target)));
    EXPECT_TRUE(out.WriteText(L"half"));
    out.Discard();
    EXPECT_FALSE(out.IsOpen());
    EXPECT_FALSE(out.Write("x", 1));
    EXPECT_EQ(FileBytes(target), old);
    EXPECT_EQ(FolderEntries(m_root), std::vector<std::string>{"points.csv"});

    // A full disk at every limit from the first byte to past the old size.
    for (const rlim_t limit : {rlim_t(0), rlim_t(1), rlim_t(4095), rlim_t(4096), rlim_t(65536), rlim_t(65537),
                               rlim_t(200000)}) {
        SCOPED_TRACE(limit);
        qvtest::LogCapture cap;
        bool committed = true;
        {
            qvtest::FileSizeLimit full(limit);
            ASSERT_TRUE(full.Active());
            ASSERT_TRUE(out.Open(W(target)));
            committed = WriteInPieces(out, text);
        }
        EXPECT_FALSE(committed);
        EXPECT_TRUE(out.HasFailed());
        EXPECT_FALSE(out.IsOpen());
        EXPECT_EQ(FileBytes(target), old);
        EXPECT_EQ(FolderEntries(m_root), std::vector<std::string>{"points.csv"});
        const std::wstring error = out.GetError().str();
        EXPECT_NE(error.find(W(target).str()), std::wstring::npos) << out.GetError().ToUtf8();
        EXPECT_NE(error.find(L"File too large"), std::wstring::npos) << out.GetError().ToUtf8();
        ASSERT_EQ(cap.Count(), 1u);
        EXPECT_EQ(cap.Records()[0].source, kSource);
        EXPECT_EQ(cap.Records()[0].message, out.GetError());
        EXPECT_FALSE(out.Write("x", 1));
        EXPECT_FALSE(out.Commit());
        EXPECT_EQ(cap.Count(), 1u);
    }

    ASSERT_TRUE(out.Open(W(target)));
    EXPECT_FALSE(out.HasFailed());
    EXPECT_TRUE(out.GetError().IsEmpty());
    EXPECT_TRUE(WriteInPieces(out, text));
    EXPECT_EQ(FileBytes(target), text);
    EXPECT_EQ(FolderEntries(m_root), std::vector<std::string>{"points.csv"});

    // Text goes as UTF-8; one large write bypasses the buffer and keeps the order.
    ASSERT_TRUE(out.Open(W(target)));
    EXPECT_TRUE(out.WriteText(L"Z\u00fcrich,"));
    EXPECT_TRUE(out.Write(text.data(), text.size()));
    EXPECT_TRUE(out.Commit());
    EXPECT_EQ(FileBytes(target), "Z\xC3\xBCrich," + text);
}

// What lies at the name decides: a link is replaced, not written through; a file keeps its
// permission bits; a folder or a device is refused, as is an existing file without replace.
TEST_F(StagedFileTest, WhatLiesAtTheName)
{
    const std::string target = Path("a.csv");
    const std::string victim = Path("victim.txt");
    PutFile(victim, "keep me\n");
    ASSERT_EQ(::symlink(victim.c_str(), target.c_str()), 0);
    StagedFile out;
    ASSERT_TRUE(out.Open(W(target)));
    ASSERT_TRUE(out.WriteText(L"new\n"));
    ASSERT_TRUE(out.Commit());
    EXPECT_TRUE(S_ISREG(Mode(target)));
    EXPECT_EQ(FileBytes(target), "new\n");
    EXPECT_EQ(FileBytes(victim), "keep me\n");

    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(out.Open(W(target)));
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(Mode(target) & 0777, 0640u);
    ASSERT_TRUE(out.Open(W(Path("given.csv")), true, 0600));
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(Mode(Path("given.csv")) & 0777, 0600u);
    EXPECT_EQ(FileBytes(Path("given.csv")), "");

    // Without replace: a new name is written, an existing one refused.
    ASSERT_TRUE(out.Open(W(Path("fresh.csv")), false));
    ASSERT_TRUE(out.WriteText(L"fresh\n"));
    EXPECT_TRUE(out.Commit());
    EXPECT_EQ(FileBytes(Path("fresh.csv")), "fresh\n");
    EXPECT_FALSE(out.Open(W(Path("fresh.csv")), false));
    EXPECT_NE(out.GetError().str().find(L"it exists"), std::wstring::npos);
    // ... also when the name appears between Open and Commit.
    ASSERT_TRUE(out.Open(W(Path("late.csv")), false));
    ASSERT_TRUE(out.WriteText(L"mine\n"));
    PutFile(Path("late.csv"), "theirs\n");
    EXPECT_FALSE(out.Commit());
    EXPECT_EQ(FileBytes(Path("late.csv")), "theirs\n");

    ASSERT_TRUE(zvl::CreateFolder(W(Path("dir"))));
    const struct
    {
        std::string target;
        const wchar_t* reason;
    } refused[] = {
        {Path("dir"), L"it is a folder"},
        {Path("dir") + "/", L"it names a folder"},
        {"/dev/full", L"it is not a regular file"},
        {"", L"the path names nothing"},
        {Path("no/such/folder/a.csv"), L"No such file or directory"},
    };
    const std::vector<std::string> before = FolderEntries(m_root);
    for (const auto& c : refused) {
        SCOPED_TRACE(c.target);
        qvtest::LogCapture cap;
        EXPECT_FALSE(out.Open(W(c.target)));
        EXPECT_FALSE(out.IsOpen());
        EXPECT_NE(out.GetError().str().find(c.reason), std::wstring::npos) << out.GetError().ToUtf8();
        EXPECT_TRUE(cap.Has(kSource, 1));
        EXPECT_FALSE(out.Commit());
    }
    EXPECT_EQ(FolderEntries(m_root), before);
    EXPECT_TRUE(S_ISCHR(Mode("/dev/full")));
    EXPECT_TRUE(std::filesystem::is_directory(Path("dir")));

    // A read-only file is refused as opening it for writing would be (root may write it).
    ASSERT_EQ(::chmod(Path("fresh.csv").c_str(), 0444), 0);
    const bool opened = out.Open(W(Path("fresh.csv")));
    EXPECT_EQ(opened, ::geteuid() == 0);
    out.Discard();
    EXPECT_EQ(FileBytes(Path("fresh.csv")), "fresh\n");
}

// A folder that takes no new file: refused at Open, the old file kept, nothing left behind.
TEST_F(StagedFileTest, FolderThatTakesNoNewFile)
{
    const std::string folder = Path("locked");
    ASSERT_TRUE(zvl::CreateFolder(W(folder)));
    const std::string target = folder + "/a.csv";
    PutFile(target, "old\n");
    StagedFile out;
    {
        qvtest::RefusingFolder locked(folder);
        if (!locked.Active())
            GTEST_SKIP() << "no folder refusing new files here: " << locked.Why();
        qvtest::LogCapture cap;
        EXPECT_FALSE(out.Open(W(target)));
        EXPECT_NE(out.GetError().str().find(W(target).str()), std::wstring::npos);
        EXPECT_TRUE(cap.Has(kSource, 1));
        EXPECT_EQ(FileBytes(target), "old\n");
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"a.csv"});
    }
    ASSERT_TRUE(out.Open(W(target)));
    ASSERT_TRUE(out.WriteText(L"new\n"));
    EXPECT_TRUE(out.Commit());
    EXPECT_EQ(FileBytes(target), "new\n");
}
