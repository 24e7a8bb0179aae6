/*
 * Checks path text functions, file and folder operations, the writing class and the support folder
 * look-up against fixed expected results. The path tests are tables of inputs and answers run in
 * one loop, and need no files of their own. The tests on the fixture work in a temporary folder
 * made anew per test, and set up and read back files mainly through standard streams and POSIX
 * calls, so the library is not checked against itself. The failure tests add size limits, refusing
 * folders and /dev/full, then compare the return value, the bytes left on disk, the log records
 * and the last file error. Some tests change environment variables, which belong to the whole
 * process.
 */
#include "zvlutils/Files.h"

#include "support/FaultInjection.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using zvl::WString;

namespace zvl {
// Readable failure output.
void PrintTo(const WString& s, std::ostream* os) { *os << '"' << s.ToUtf8() << '"'; }
} // namespace zvl

namespace {

// A fresh folder below the system's temporary folder, removed with its content afterwards.
class FilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the real name over the six X's in place, so the pattern has to be a
        // writable string, and it names the folder only after the call.
        std::string pattern = ::testing::TempDir() + "zvlfiles.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Set only once the folder exists. If the assertion above ends SetUp early, this stays
        // empty and TearDown has nothing to remove.
        m_root = pattern;
        root = WString::FromUtf8(m_root);
    }
    // Runs after a failed SetUp too, hence the test for an empty name.
    void TearDown() override
    {
        // With an error_code, remove_all reports a failure instead of throwing out of TearDown. It
        // removes symbolic links themselves, not what they point to.
        std::error_code ec;
        if (!m_root.empty())
            std::filesystem::remove_all(m_root, ec);
    }

    // Joins with a forward slash but leaves name as it is, so a test can pass backslashes on
    // purpose, as in a\b\c\src, and have the library convert them.
    WString Path(const wchar_t* name) const { return root + L"/" + name; }
    static std::string Utf8(const WString& s) { return s.ToUtf8(); }

    // Replaces any earlier content. Binary mode keeps the bytes as given, and the stream closes on
    // return, so the file is complete for the next call.
    static void Write(const WString& path, const std::string& bytes)
    {
        std::ofstream out(path.ToUtf8(), std::ios::binary);
        out << bytes;
    }
    // A file that cannot be opened reads as an empty string. Comparing with non-empty content
    // therefore also proves that the file exists.
    static std::string Read(const WString& path)
    {
        std::ifstream in(path.ToUtf8(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The same folder as m_root, in the string type the library takes; it has no trailing
    // separator.
    WString root;

private:
    // The narrow form for the system calls; empty means that no folder was made.
    std::string m_root;
};

} // namespace

TEST(FilePaths, NormalizePath)
{
    // A ".." removes the part before it, stops at the root of an absolute path, and is kept where
    // a relative path has nothing left to remove. Thus ../x/../../y drops x against the first
    // "..", keeps the second behind the leading one, and gives ../../y. A relative path that
    // cancels out becomes "." and not an empty text.
    const struct
    {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"", L""},
        {L"C:\\jobs\\..\\a.ojf", L"C:/a.ojf"},
        {L"/a//b/./c/", L"/a/b/c/"},
        {L"\\\\server\\share\\x", L"/server/share/x"},
        {L"/../a", L"/a"},
        {L"/a/b/../../..", L"/"},
        {L"../x/../../y", L"../../y"},
        {L"a/..", L"."},
        {L"./", L"."},
        {L"job.ojf.extdata\\BkgImages\\map.tif", L"job.ojf.extdata/BkgImages/map.tif"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zvl::NormalizePath(c.in), WString(c.out)) << WString(c.in).ToUtf8();
}

TEST(FilePaths, PartsAndSeparators)
{
    // In each row folder and name joined give back the path unchanged, with its own separators.
    // The extension starts at the last dot of the name part: dir.d/ has none because its dot lies
    // in the folder, while .profile is extension as a whole.
    const struct
    {
        const wchar_t* path;
        const wchar_t* folder;
        const wchar_t* name;
        const wchar_t* ext;
    } cases[] = {
        {L"C:\\jobs\\a.ojf", L"C:\\jobs\\", L"a.ojf", L".ojf"},
        {L"/data/x/archive.tar.gz", L"/data/x/", L"archive.tar.gz", L".gz"},
        {L"mixed/dir\\file", L"mixed/dir\\", L"file", L""},
        {L"plain.txt", L"", L"plain.txt", L".txt"},
        {L"dir.d/", L"dir.d/", L"", L""},
        {L"/home/.profile", L"/home/", L".profile", L".profile"},
        {L"", L"", L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WString(c.path).ToUtf8());
        EXPECT_EQ(zvl::GetFolderPart(c.path), WString(c.folder));
        EXPECT_EQ(zvl::GetFileNamePart(c.path), WString(c.name));
        EXPECT_EQ(zvl::GetExtensionPart(c.path), WString(c.ext));
    }

    // The two functions differ in what they append, a slash here and a backslash in
    // IncludeTrailingDelimiter. A separator already there is kept, even if it is of the other
    // kind.
    EXPECT_EQ(zvl::WithTrailingSeparator(L".extdata"), WString(L".extdata/"));
    EXPECT_EQ(zvl::WithTrailingSeparator(L"a/"), WString(L"a/"));
    EXPECT_EQ(zvl::WithTrailingSeparator(L"a\\"), WString(L"a\\"));
    EXPECT_EQ(zvl::IncludeTrailingDelimiter(L".extdata"), WString(L".extdata\\"));
    EXPECT_EQ(zvl::IncludeTrailingDelimiter(L"a/"), WString(L"a/"));
    // An empty folder stays empty so that a relative name does not move to the root.
    EXPECT_TRUE(zvl::WithTrailingSeparator(L"").IsEmpty());
    EXPECT_TRUE(zvl::IncludeTrailingDelimiter(L"").IsEmpty());
}

TEST(FilePaths, PathDisplayTextShortensTheMiddle)
{
    const WString path(L"/home/user/jobs/2024/a.ojf");   // 26 characters
    // The last separator and the name are kept first, then "...", and the head gets what is left.
    // For 16 characters that is 6 for /a.ojf, 3 dots and 7 for /home/u. With 8 the separator no
    // longer fits, so the last 5 characters follow the dots; with 2 there is no room for dots
    // either. A limit of zero or less means no shortening.
    const struct
    {
        int maxChars;
        bool compact;
        const wchar_t* shown;
    } cases[] = {
        {16, true, L"/home/u.../a.ojf"},
        {26, true, L"/home/user/jobs/2024/a.ojf"},
        {0, true, L"/home/user/jobs/2024/a.ojf"},
        {-5, true, L"/home/user/jobs/2024/a.ojf"},
        {16, false, L"/home/user/jobs/2024/a.ojf"},
        {9, true, L".../a.ojf"},                 // no room for the head: the end after "..."
        {8, true, L"...a.ojf"},
        {5, true, L"...jf"},
        {2, true, L"jf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxChars << (c.compact ? " compact" : ""));
        const WString shown = zvl::PathDisplayText(c.maxChars, path, c.compact);
        EXPECT_EQ(shown, WString(c.shown));
        // The limit binds only when shortening is asked for with a positive width; the other rows
        // return all 26 characters.
        if (c.compact && c.maxChars > 0) {
            EXPECT_LE(shown.GetLength(), c.maxChars);
        }
    }
    EXPECT_EQ(zvl::PathDisplayText(10, L"C:\\data\\x\\report.txt", true), WString(L"...ort.txt"));
    EXPECT_EQ(zvl::PathDisplayText(12, L"C:\\data\\x\\a.txt", true), WString(L"C:\\...\\a.txt"));
}

TEST(FilePaths, ExcludedPathsOfFileLists)
{
    // Only a whole part equal to ".." excludes a path, so ..a and a.. pass, as does a single dot.
    // A path without a file name at its end is excluded, and so is one with a control character
    // such as a tab.
    const struct
    {
        const wchar_t* path;
        bool excluded;
    } cases[] = {
        {L"F\\a.txt", false},
        {L"/data/F\\sub/b.dat", false},
        {L"F\\..a", false},
        {L"F\\a..", false},
        {L"F\\.\\a", false},
        {L"", true},
        {L"F\\", true},
        {L"F\\sub/", true},
        {L"F\\..", true},
        {L"F\\..\\..\\etc\\passwd", true},
        {L"F\\a/../../b", true},
        {L"F\\a\tb", true},
        {L"F\\a\rb", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zvl::IsPathExcluded(c.path), c.excluded) << WString(c.path).ToUtf8();
    // The length is given because a plain literal would end at the zero character, leaving the
    // acceptable F\a to be tested.
    EXPECT_TRUE(zvl::IsPathExcluded(WString(L"F\\a\0b", 5)));
}

TEST(FilePaths, FullPathAndAppDataFolder)
{
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // The folder sub is not created: the parts are resolved as text, so it need not exist.
    EXPECT_EQ(zvl::GetFullPath(L"sub\\..\\x.txt"), zvl::NormalizePath(WString::FromUtf8(cwd) + L"/x.txt"));
    EXPECT_EQ(zvl::GetFullPath(L"/a/./b"), WString(L"/a/b"));
    EXPECT_TRUE(zvl::GetFullPath(L"").IsEmpty());
    EXPECT_TRUE(zvl::GetFullPath(WString(L"a\0b", 3)).IsEmpty());

    // The values are copied at once, since the pointers from getenv may no longer be valid after
    // setenv. Later the pointers serve only to tell an unset variable from an empty one.
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";

    ::setenv("HOME", "/home/surveyor/", 1);
    ::setenv("XDG_DATA_HOME", "/srv/data//", 1);
    // Trailing slashes are dropped, both here and from HOME in the checks below.
    EXPECT_EQ(zvl::GetAppDataFolder(), WString(L"/srv/data"));
    ::setenv("XDG_DATA_HOME", "relative/data", 1);   // not absolute: ignored
    EXPECT_EQ(zvl::GetAppDataFolder(), WString(L"/home/surveyor/.local/share"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(zvl::GetAppDataFolder(), WString(L"/home/surveyor/.local/share"));

    // No else branch is needed here, as the variable has just been unset; HOME still holds the
    // test's value and needs one.
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

TEST(FilePaths, WildcardPattern)
{
    // An empty pattern matches any name and *.* also matches a name without a dot. For abcabd
    // against *abd the first ab is followed by c, so the star has to be retried further on. Case
    // is ignored beyond ASCII too, as Ä against ä shows.
    const struct
    {
        const wchar_t* name;
        const wchar_t* pattern;
        bool match;
    } cases[] = {
        {L"LINKS.ALK", L"*.alk", true},     {L"links.alk.bak", L"*.alk", false}, {L"a.txt", L"", true},
        {L"noext", L"*.*", true},           {L"a.txt", L"?.TXT", true},          {L"ab.txt", L"?.txt", false},
        {L"ÄRGER.txt", L"ärger*", true},    {L"abcabd", L"*abd", true},          {L"abc", L"a*b*c*", true},
        {L"abc", L"a*x", false},            {L"", L"*", true},                   {L"", L"?", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zvl::MatchesFilePattern(c.name, c.pattern), c.match)
            << WString(c.name).ToUtf8() << " / " << WString(c.pattern).ToUtf8();
}

TEST_F(FilesTest, ListFilesIgnoresCaseAndListsOnlyRegularFiles)
{
    for (const wchar_t* name : {L"A.TXT", L"b.txt", L"c.Txt.bak", L"d.csv", L"Émile.txt"})
        Write(Path(name), "x");
    // The folder, the links and the pipe all have names that fit *.TXT, so they can drop out of
    // the list only because of their type.
    ASSERT_TRUE(zvl::CreateFolder(Path(L"sub.txt")));
    // A link counts as what it leads to: this one is listed, while the dead link and the link to a
    // folder are not.
    ASSERT_EQ(::symlink(Utf8(Path(L"b.txt")).c_str(), Utf8(Path(L"link.txt")).c_str()), 0);
    ASSERT_EQ(::symlink(Utf8(Path(L"missing")).c_str(), Utf8(Path(L"dead.txt")).c_str()), 0);
    ASSERT_EQ(::symlink(Utf8(Path(L"sub.txt")).c_str(), Utf8(Path(L"dirlink.txt")).c_str()), 0);
    ASSERT_EQ(::mkfifo(Utf8(Path(L"pipe.txt")).c_str(), 0600), 0);

    const std::vector<WString> txt = zvl::ListFiles(root, L"*.TXT", zvl::ListFilesSorted);
    const std::vector<WString> expected = {L"A.TXT", L"b.txt", L"link.txt", L"Émile.txt"};
    EXPECT_EQ(txt, expected);

    // Backslash folder text and no pattern: every regular file.
    std::vector<WString> all = zvl::ListFiles(root + L"\\", WString(), zvl::ListFilesSorted);
    // The type filter holds without a pattern as well: the folder, the pipe and the two other
    // links are still absent.
    const std::vector<WString> everything = {L"A.TXT", L"b.txt", L"c.Txt.bak", L"d.csv", L"link.txt", L"Émile.txt"};
    EXPECT_EQ(all, everything);

    EXPECT_TRUE(zvl::ListFiles(Path(L"no-such-folder"), L"*").empty());
    EXPECT_TRUE(zvl::ListFiles(Path(L"d.csv"), L"*").empty());   // a file is no folder
}

TEST_F(FilesTest, ListFilesSortedOrdersWithoutCaseThenWithCase)
{
    // b and B must be two files, so this needs a file system that distinguishes case.
    for (const wchar_t* name : {L"b", L"B", L"a", L"C"})
        Write(Path(name), "");
    // Ignoring case puts a before B and C, although its code is higher. The tie between B and b is
    // then settled by code, B (0x42) before b (0x62).
    const std::vector<WString> expected = {L"a", L"B", L"b", L"C"};
    EXPECT_EQ(zvl::ListFiles(root, L"*", zvl::ListFilesSorted), expected);
}

TEST_F(FilesTest, MissingFilesAndFoldersGiveFailureValues)
{
    Write(Path(L"file"), "content");
    ASSERT_TRUE(zvl::CreateFolder(Path(L"dir")));
    const WString missing = Path(L"missing");

    EXPECT_TRUE(zvl::FileExists(Path(L"file")));
    EXPECT_FALSE(zvl::FileExists(missing));
    EXPECT_FALSE(zvl::FileExists(Path(L"dir")));
    EXPECT_FALSE(zvl::FolderExists(Path(L"file")));
    EXPECT_FALSE(zvl::FolderExists(missing));
    // The six characters are file, a zero and x. Cut at the zero, the name would mean the existing
    // file, which DeleteFile would then remove; the last check of this test shows it untouched.
    for (const WString& odd : {WString(), WString(L"file\0x", 6)}) {
        EXPECT_FALSE(zvl::FileExists(odd));
        EXPECT_FALSE(zvl::FolderExists(odd));
        EXPECT_FALSE(zvl::CreateFolder(odd));
        EXPECT_FALSE(zvl::DeleteFile(odd));
        EXPECT_FALSE(zvl::CopyFile(odd, Path(L"copy")));
    }

    EXPECT_FALSE(zvl::DeleteFile(missing));
    EXPECT_FALSE(zvl::DeleteFile(Path(L"dir")));
    EXPECT_TRUE(zvl::FolderExists(Path(L"dir")));
    EXPECT_FALSE(zvl::CopyFile(missing, Path(L"copy")));
    EXPECT_FALSE(zvl::FileExists(Path(L"copy")));
    EXPECT_FALSE(zvl::CopyFile(Path(L"dir"), Path(L"copy")));
    // CopyFile does not create the target's folder.
    EXPECT_FALSE(zvl::CopyFile(Path(L"file"), Path(L"no-such-folder/copy")));
    // A file in the way of a folder.
    EXPECT_FALSE(zvl::CreateFolder(Path(L"file/below")));
    EXPECT_EQ(Read(Path(L"file")), "content");
}

TEST_F(FilesTest, CreateFolderCopyAndDelete)
{
    const WString deep = root + L"\\a\\b\\c";
    EXPECT_TRUE(zvl::CreateFolder(deep));
    EXPECT_TRUE(zvl::FolderExists(Path(L"a/b/c")));
    EXPECT_TRUE(zvl::CreateFolder(deep));   // existing already

    Write(Path(L"src"), "new");
    Write(Path(L"dst"), "old");
    // The third argument decides about an existing target: 0 refuses and keeps it, 1 replaces it.
    EXPECT_FALSE(zvl::CopyFile(Path(L"src"), Path(L"dst"), 0));
    EXPECT_EQ(Read(Path(L"dst")), "old");
    EXPECT_TRUE(zvl::CopyFile(Path(L"src"), Path(L"dst"), 1));
    EXPECT_EQ(Read(Path(L"dst")), "new");
    EXPECT_TRUE(zvl::CopyFile(Path(L"src"), Path(L"a\\b\\c\\src")));
    EXPECT_EQ(Read(Path(L"a/b/c/src")), "new");

    // Onto itself, also through another spelling of the path: fails, content kept.
    EXPECT_FALSE(zvl::CopyFile(Path(L"src"), Path(L"a/../src")));
    EXPECT_EQ(Read(Path(L"src")), "new");

    // Read-only file: left in place unless forced.
    ASSERT_EQ(::chmod(Utf8(Path(L"dst")).c_str(), 0444), 0);
    // POSIX lets the owner of a folder remove a read-only file from it, so the refusal has to come
    // from DeleteFile itself.
    EXPECT_FALSE(zvl::DeleteFile(Path(L"dst"), false));
    EXPECT_TRUE(zvl::FileExists(Path(L"dst")));
    EXPECT_TRUE(zvl::DeleteFile(Path(L"dst"), true));
    EXPECT_FALSE(zvl::FileExists(Path(L"dst")));
    EXPECT_FALSE(zvl::DeleteFile(Path(L"dst")));
}

TEST_F(FilesTest, WritingTextInBothModesAndRawBytes)
{
    // The characters take 1, 2, 3 and 4 bytes in UTF-8, and the last needs a surrogate pair in
    // UTF-16. The line end checks that neither mode translates it.
    const WString text = L"A\u00e9\u20ac\U0001F600\r\n";
    {
        zvl::File f;
        ASSERT_TRUE(f.Open(Path(L"utf8.txt")));
        EXPECT_TRUE(f.WriteText(text));
        EXPECT_TRUE(f.Close());
    }
    EXPECT_EQ(Read(Path(L"utf8.txt")), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\r\n");

    {
        zvl::File f;
        ASSERT_TRUE(f.Open(Path(L"utf16.txt")));
        // On an empty file Prepare writes the byte-order mark, so it has to come before the text.
        EXPECT_TRUE(f.Prepare());
        EXPECT_TRUE(f.WriteTextOtherMode(text));
    }
    // 2 bytes of mark, 2 each for A, é and €, 4 for the surrogate pair and 4 for the line end make
    // 16. The length is explicit because of the zeros inside, and the literal is split so that the
    // A is not read as another hex digit of \xFE.
    EXPECT_EQ(Read(Path(L"utf16.txt")),
              std::string("\xFF\xFE" "A\0" "\xE9\0" "\xAC\x20" "\x3D\xD8\x00\xDE" "\r\0\n\0", 16));

    // Appending to a file that has content: no second byte-order mark.
    {
        zvl::File f;
        ASSERT_TRUE(f.Open(Path(L"utf16.txt"), zvl::File::ModeAppend));
        EXPECT_TRUE(f.Prepare());
        EXPECT_TRUE(f.WriteTextOtherMode(L"B"));
    }
    // The 16 bytes from before plus 2 for B; a second mark would make it 20.
    EXPECT_EQ(Read(Path(L"utf16.txt")).size(), 18u);
    EXPECT_EQ(Read(Path(L"utf16.txt")).substr(16), std::string("B\0", 2));

    // Raw bytes as given; ModeWrite empties the file first.
    {
        zvl::File f;
        ASSERT_TRUE(f.Open(Path(L"utf16.txt"), zvl::File::ModeWrite));
        const unsigned char bytes[] = {0x00, 0xFF, 0x10};
        EXPECT_TRUE(f.WriteBytes(bytes, sizeof bytes));
        EXPECT_TRUE(f.WriteBytes(nullptr, 0));
        // A null pointer is accepted for zero bytes only. The refused call adds nothing, as the
        // three bytes read back below show.
        EXPECT_FALSE(f.WriteBytes(nullptr, 1));
    }
    EXPECT_EQ(Read(Path(L"utf16.txt")), std::string("\x00\xFF\x10", 3));
}

TEST_F(FilesTest, FileHandleStates)
{
    zvl::File closed;
    EXPECT_EQ(closed.GetHandle(), -1);
    EXPECT_FALSE(closed.IsOpen());
    EXPECT_FALSE(closed.WriteText(L"x"));
    EXPECT_FALSE(closed.WriteTextOtherMode(L"x"));
    EXPECT_FALSE(closed.Prepare());
    EXPECT_FALSE(closed.WriteBytes("x", 1));
    EXPECT_FALSE(closed.Close());

    ASSERT_TRUE(zvl::CreateFolder(Path(L"dir")));
    ASSERT_EQ(::mkfifo(Utf8(Path(L"pipe")).c_str(), 0600), 0);
    zvl::File f;
    EXPECT_FALSE(f.Open(Path(L"dir")));
    EXPECT_FALSE(f.Open(Path(L"pipe")));   // must not wait for a reader
    EXPECT_FALSE(f.Open(Path(L"no-such-folder/x")));
    // An unknown mode is refused before anything is created, which the next check confirms.
    EXPECT_FALSE(f.Open(Path(L"x"), 7));
    EXPECT_FALSE(zvl::FileExists(Path(L"x")));

    // The failed attempts leave the object usable for another Open.
    ASSERT_TRUE(f.Open(Path(L"Ünïcode name.txt")));
    // The move hands over the handle, so the source reports closed and just one object closes the
    // file.
    zvl::File moved(std::move(f));
    EXPECT_FALSE(f.IsOpen());
    EXPECT_TRUE(moved.IsOpen());
    EXPECT_TRUE(moved.WriteText(L"ok"));
    EXPECT_TRUE(moved.Close());
    EXPECT_EQ(Read(Path(L"Ünïcode name.txt")), "ok");
    EXPECT_EQ(zvl::ListFiles(root, L"ü*"), std::vector<WString>{L"Ünïcode name.txt"});
}

// A copy over an existing file that fails for any reason (a full disk at any point, a source whose
// reads fail, a folder that takes no new file) answers false, leaves the old file byte for byte
// and no new file beside it, and logs the path and the system's reason; the next copy is whole.
TEST_F(FilesTest, FailedCopyKeepsTheTarget)
{
    const std::string source = Utf8(Path(L"job.csv"));
    const std::string target = Utf8(Path(L"out/job.csv"));
    // The source has to be longer than the largest limit below, 65584 bytes, or that round would
    // succeed.
    const std::string text = qvtest::PointRows(65585);
    const std::string old = qvtest::PointRows(1500);
    ASSERT_TRUE(zvl::CreateFolder(Path(L"out")));
    qvtest::PutFile(source, text);
    qvtest::PutFile(target, old);
    const std::vector<std::string> entries{"job.csv"};

    for (const rlim_t limit : {rlim_t(0), rlim_t(4096), rlim_t(65584)}) {
        SCOPED_TRACE(limit);
        qvtest::LogCapture cap;
        // Starts as the wrong answer, so that only the call can turn it into the expected false.
        bool copied = true;
        {
            qvtest::FileSizeLimit full(limit);
            ASSERT_TRUE(full.Active());
            copied = zvl::CopyFile(WString::FromUtf8(source), WString::FromUtf8(target), 1);
        }
        EXPECT_FALSE(copied);
        EXPECT_EQ(qvtest::FileBytes(target), old);
        // The folder listing would reveal a partial or temporary file left beside the target.
        EXPECT_EQ(qvtest::FolderEntries(Utf8(Path(L"out"))), entries);
        ASSERT_EQ(cap.Count(), 1u);
        const std::wstring message = cap.Records()[0].message.str();
        EXPECT_NE(message.find(WString::FromUtf8(target).str()), std::wstring::npos) << Utf8(cap.Records()[0].message);
        EXPECT_NE(message.find(L"File too large"), std::wstring::npos) << Utf8(cap.Records()[0].message);
        // The last error keeps the same text as the single log record, so callers can show it
        // without reading the log.
        EXPECT_EQ(zvl::GetLastFileError().str(), message);
    }

    // A system file that says it is empty and whose reads fail is not an empty file.
    {
        qvtest::LogCapture cap;
        EXPECT_FALSE(zvl::CopyFile(WString::FromUtf8(qvtest::ReadFailingFile()), WString::FromUtf8(target), 1));
        EXPECT_EQ(qvtest::FileBytes(target), old);
        EXPECT_EQ(qvtest::FolderEntries(Utf8(Path(L"out"))), entries);
        ASSERT_TRUE(cap.Has("zvlutils/Files", 1));
        const std::wstring message = cap.Records()[0].message.str();
        EXPECT_NE(message.find(WString::FromUtf8(qvtest::ReadFailingFile()).str()), std::wstring::npos);
        EXPECT_NE(message.find(L"Input/output error"), std::wstring::npos);
    }
    // One that says it is empty but has content is read to its end.
    EXPECT_TRUE(zvl::CopyFile(L"/proc/self/cmdline", WString::FromUtf8(target), 1));
    EXPECT_EQ(qvtest::FileBytes(target), qvtest::FileBytes("/proc/self/cmdline"));
    // Guards the comparison above, which would also hold if both sides were empty.
    EXPECT_FALSE(qvtest::FileBytes(target).empty());
    // The successful copy replaced the target, so the old content is put back for the next
    // comparison.
    qvtest::PutFile(target, old);

    {
        qvtest::RefusingFolder locked(Utf8(Path(L"out")));
        if (locked.Active()) {
            qvtest::LogCapture cap;
            EXPECT_FALSE(zvl::CopyFile(WString::FromUtf8(source), WString::FromUtf8(target), 1));
            EXPECT_EQ(qvtest::FileBytes(target), old);
            EXPECT_EQ(qvtest::FolderEntries(Utf8(Path(L"out"))), entries);
            EXPECT_NE(zvl::GetLastFileError().str().find(WString::FromUtf8(target).str()), std::wstring::npos);
            EXPECT_EQ(cap.Count(), 1u);
        } else {
            // Only this case is left out. GTEST_SKIP would end the whole test and lose the final
            // copy below.
            std::printf("refusing-folder case skipped: %s\n", locked.Why().c_str());
        }
    }

    EXPECT_TRUE(zvl::CopyFile(WString::FromUtf8(source), WString::FromUtf8(target), 1));
    EXPECT_EQ(qvtest::FileBytes(target), text);
    EXPECT_EQ(qvtest::FolderEntries(Utf8(Path(L"out"))), entries);
}

// The copy replaces what lies at the name: a link is not written through; a device is refused.
TEST_F(FilesTest, CopyReplacesALinkAndRefusesADevice)
{
    Write(Path(L"src"), "new");
    Write(Path(L"victim"), "keep me");
    ASSERT_EQ(::symlink(Utf8(Path(L"victim")).c_str(), Utf8(Path(L"link")).c_str()), 0);
    EXPECT_TRUE(zvl::CopyFile(Path(L"src"), Path(L"link"), 1));
    EXPECT_EQ(Read(Path(L"link")), "new");
    EXPECT_EQ(Read(Path(L"victim")), "keep me");
    struct stat st {};
    // lstat looks at the name itself. stat would follow a link and report a regular file in either
    // case.
    ASSERT_EQ(::lstat(Utf8(Path(L"link")).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));

    // The copy takes the source's permission bits.
    ASSERT_EQ(::chmod(Utf8(Path(L"src")).c_str(), 0640), 0);
    EXPECT_TRUE(zvl::CopyFile(Path(L"src"), Path(L"copy")));
    ASSERT_EQ(::stat(Utf8(Path(L"copy")).c_str(), &st), 0);
    // 0640 differs from the 0644 that a new file usually gets, so a match points to the source's
    // bits.
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // Replacing what lies at the name would here put a regular file in the device's place, so the
    // call must fail; the stat below checks that the device is still there.
    EXPECT_FALSE(zvl::CopyFile(Path(L"src"), L"/dev/full", 1));
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// A write that lost data is kept: later writes do nothing, and the file does not close as a
// success. Both a full disk (/dev/full behind the handle) and a file-size limit.
TEST_F(FilesTest, FailedWriteIsKeptUntilClose)
{
    const WString path = Path(L"full.txt");
    {
        qvtest::LogCapture cap;
        zvl::File f;
        ASSERT_TRUE(f.Open(path));
        const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(full, 0);
        // dup2 puts /dev/full behind the same descriptor number, so the File object goes on
        // unaware and its next write fails for lack of space.
        ASSERT_EQ(::dup2(full, f.GetHandle()), f.GetHandle());
        ::close(full);
        EXPECT_FALSE(f.WriteText(L"A 512345.125 5001234.250\n"));
        EXPECT_TRUE(f.HasFailed());
        EXPECT_FALSE(f.WriteBytes("x", 1));
        EXPECT_FALSE(f.Prepare());
        EXPECT_FALSE(f.Close());
        // Four calls and the failure query lie behind this, yet there is one record: the refused
        // writes and Close do not log the failure again.
        ASSERT_EQ(cap.Count(), 1u);
        EXPECT_TRUE(cap.Has("zvlutils/Files", 3));
        const std::wstring message = cap.Records()[0].message.str();
        EXPECT_NE(message.find(path.str()), std::wstring::npos);
        EXPECT_NE(message.find(L"No space left on device"), std::wstring::npos);
    }
    {
        zvl::File f;
        ASSERT_TRUE(f.Open(path));
        bool written = true;
        {
            // The limit ends with this inner scope, so the second write below is refused because
            // of the kept failure and not because of the limit.
            qvtest::FileSizeLimit limit(4096);
            written = f.WriteText(WString::FromUtf8(qvtest::PointRows(10000)));
        }
        EXPECT_FALSE(written);
        EXPECT_FALSE(f.WriteText(L"more"));
        EXPECT_FALSE(f.Close());
        // The reason of the first failure is still there after the refused write and Close.
        EXPECT_NE(zvl::GetLastFileError().str().find(L"File too large"), std::wstring::npos);
    }
    // A new Open starts clean.
    zvl::File f;
    // Open without a mode empties the file, so nothing of the cut-off rows remains before the "ok"
    // read back below.
    ASSERT_TRUE(f.Open(path));
    EXPECT_FALSE(f.HasFailed());
    EXPECT_TRUE(f.WriteText(L"ok"));
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(Read(path), "ok");

    qvtest::LogCapture cap;
    EXPECT_FALSE(f.Open(Path(L"no-such-folder/x")));
    ASSERT_TRUE(cap.Has("zvlutils/Files", 2));
    EXPECT_NE(cap.Records()[0].message.str().find(L"No such file or directory"), std::wstring::npos);
}

TEST(SupportFolder, SetterThenVariableThenDefault)
{
    ::setenv("ZVL_SUPPORT_FOLDER", "/opt/geo/support/", 1);
    EXPECT_EQ(zvl::GetSupportFolder(), zvl::WString(L"/opt/geo/support"));
    zvl::SetSupportFolder(L"/tmp/mine/");
    EXPECT_EQ(zvl::GetSupportFolder(), zvl::WString(L"/tmp/mine"));
    // An empty folder withdraws the setter's value, which otherwise goes before the variable. The
    // variable is then read again, but being relative it is passed over for the default below the
    // data folder.
    zvl::SetSupportFolder(zvl::WString());
    ::setenv("ZVL_SUPPORT_FOLDER", "relative/folder", 1);
    ::setenv("XDG_DATA_HOME", "/home/u/data", 1);
    EXPECT_EQ(zvl::GetSupportFolder(), zvl::WString(L"/home/u/data/zvl/support"));
    ::unsetenv("ZVL_SUPPORT_FOLDER");
    ::unsetenv("XDG_DATA_HOME");
}
