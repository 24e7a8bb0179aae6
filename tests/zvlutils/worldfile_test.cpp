/*
 * Writes world files beside images in temporary folders and checks the name, the six lines and
 * what is left on disk. Constructing a WorldFile does the writing; an empty GetPath afterwards
 * means it failed, and GetError says why. The failure tests then list the folder, because a
 * leftover temporary or a damaged old file matters as much as the result. Process-wide settings
 * changed to force a failure are put back before the next write.
 */
#include "zvlutils/WorldFile.h"

#include "support/FaultInjection.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using zvl::WString;
using zvl::WorldFile;

namespace {

std::string TempFolder()
{
    // A writable array, since mkdtemp replaces the X characters in place; the returned string is a
    // copy that outlives it.
    char pattern[] = "/tmp/worldfileXXXXXX";
    const char* folder = ::mkdtemp(pattern);
    return folder ? folder : "/tmp";
}

// A file that cannot be opened reads as empty text, so comparing with the expected lines also
// catches a missing file.
std::string ReadAll(const WString& path)
{
    std::ifstream in(path.ToUtf8());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// The new extension is the first and last letter of the old one plus "w": tif and tiff both give
// tfw, png gives pgw. Without a usable extension ".wld" is appended; a dot in a folder name or at
// the start of the file name does not count as one. "a.www" would map to itself, so it gets ".wld"
// as well. A path with no file name gives an empty result.
TEST(WorldFile, PathsBesideTheImage)
{
    const struct
    {
        const wchar_t* image;
        const wchar_t* world;
    } cases[] = {
        {L"/d/photo.tif", L"/d/photo.tfw"},       {L"/d/photo.jpg", L"/d/photo.jgw"},
        {L"/d/photo.tiff", L"/d/photo.tfw"},      {L"/d/a.b/photo", L"/d/a.b/photo.wld"},
        {L"/d/photo.", L"/d/photo.wld"},          {L"/d/.hidden", L"/d/.hidden.wld"},
        {L"/d/two.dots.png", L"/d/two.dots.pgw"}, {L"", L""},
        {L"/d/", L""},                            {L"/d/a.www", L"/d/a.www.wld"},
        {L"/d/.", L""},                           {L"/d/..", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorldFile::PathFor(WString(c.image)), WString(c.world)) << WString(c.image).ToUtf8();
}

TEST(WorldFile, WritesTheSixLinesWithTheCentreOfTheFirstPixel)
{
    const std::string folder = TempFolder();
    const WString image = WString::FromUtf8(folder + "/map.png");
    WorldFile file(0.1, -0.1, 0.0, 0.0, 1000.0, 2050.0, image);
    ASSERT_EQ(file.GetPath(), WString::FromUtf8(folder + "/map.pgw"));
    // The corner moves by half a pixel: 1000 + 0.1 / 2 = 1000.05 and 2050 - 0.1 / 2 = 2049.95.
    // Seventeen significant digits let each double read back exactly, which is why the last line
    // ends in 9998.
    EXPECT_EQ(ReadAll(file.GetPath()), "0.10000000000000001\n0\n0\n-0.10000000000000001\n1000.05\n2049.9499999999998\n");
    ::unlink(file.GetPath().ToUtf8().c_str());
    ::rmdir(folder.c_str());
}

TEST(WorldFile, WritesNothingForValuesThatAreNotFiniteOrAFolderThatIsMissing)
{
    const std::string folder = TempFolder();
    const WString image = WString::FromUtf8(folder + "/map.png");
    WorldFile infinite(std::numeric_limits<double>::infinity(), -0.1, 0.0, 0.0, 0.0, 0.0, image);
    EXPECT_TRUE(infinite.GetPath().IsEmpty());
    // An empty path alone would not prove that no file was made.
    EXPECT_NE(::access((folder + "/map.pgw").c_str(), F_OK), 0);

    // A folder is not an image, whatever its name.
    WorldFile folderImage(0.1, -0.1, 0.0, 0.0, 0.0, 0.0, WString::FromUtf8(folder));
    EXPECT_TRUE(folderImage.GetPath().IsEmpty());
    // Taken as an image without extension, the folder would have got this file beside it.
    EXPECT_NE(::access((folder + ".wld").c_str(), F_OK), 0);

    WorldFile missing(0.1, -0.1, 0.0, 0.0, 0.0, 0.0, WString::FromUtf8(folder + "/no/such/map.png"));
    EXPECT_TRUE(missing.GetPath().IsEmpty());
    ::rmdir(folder.c_str());
}

namespace {

// The stream closes on return, so the text is in the file before the next step looks at it.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
}

} // namespace

// Whatever lies at the world file's name is replaced by a regular file; a link's target is never
// written, and a failed write leaves the folder as it was.
TEST(WorldFile, ReplacesLinksAtTheNameWithoutWritingThroughThem)
{
    const std::string folder = TempFolder();
    const std::string world = folder + "/map.pgw";
    const WString image = WString::FromUtf8(folder + "/map.png");
    const std::string lines = "0.5\n0\n0\n-0.5\n1000.25\n1999.75\n";
    enum Kind { SymbolicLink, DanglingLink, HardLink, OldFile };
    for (const Kind kind : {SymbolicLink, DanglingLink, HardLink, OldFile}) {
        const std::string victim = folder + "/victim.txt";
        // Left out for the dangling link, whose target must not exist.
        if (kind != DanglingLink)
            WriteText(victim, "keep me\n");
        if (kind == SymbolicLink || kind == DanglingLink)
            ASSERT_EQ(::symlink(victim.c_str(), world.c_str()), 0);
        else if (kind == HardLink)
            ASSERT_EQ(::link(victim.c_str(), world.c_str()), 0);
        else
            WriteText(world, "old\n");

        WorldFile file(0.5, -0.5, 0.0, 0.0, 1000.0, 2000.0, image);
        EXPECT_EQ(file.GetPath(), WString::FromUtf8(world)) << kind;
        // lstat looks at the name itself; stat would follow a symbolic link and report the victim
        // as a regular file.
        struct stat st {};
        ASSERT_EQ(::lstat(world.c_str(), &st), 0) << kind;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << kind;
        // One link means the new file no longer shares its inode with the victim, which matters
        // for the hard link.
        EXPECT_EQ(st.st_nlink, 1u) << kind;
        EXPECT_EQ(ReadAll(WString::FromUtf8(world)), lines) << kind;
        if (kind == DanglingLink) {
            // Writing through the dangling link would have created its target.
            EXPECT_NE(::access(victim.c_str(), F_OK), 0);
        } else {
            EXPECT_EQ(ReadAll(WString::FromUtf8(victim)), "keep me\n") << kind;
        }
        // The world file, plus the victim where there is one; a forgotten temporary would raise
        // the count.
        EXPECT_EQ(qvtest::FolderEntries(folder).size(), kind == DanglingLink ? 1u : 2u) << kind;
        ::unlink(world.c_str());
        ::unlink(victim.c_str());
    }

    // A folder at the name cannot be replaced: nothing is written and nothing is left behind.
    ASSERT_EQ(::mkdir(world.c_str(), 0755), 0);
    WorldFile refused(0.5, -0.5, 0.0, 0.0, 1000.0, 2000.0, image);
    EXPECT_TRUE(refused.GetPath().IsEmpty());
    EXPECT_EQ(qvtest::FolderEntries(folder), std::vector<std::string>{"map.pgw"});
    ::rmdir(world.c_str());
    ::rmdir(folder.c_str());
}

// A write that fails part-way (here: the file-size limit cuts it off after a few bytes) leaves the
// old file as it was and no temporary beside it; the next write puts the whole file in place.
TEST(WorldFile, FailedWriteLeavesTheOldFileAndNoTemporary)
{
    const std::string folder = TempFolder();
    const std::string world = folder + "/ortho.tfw";
    const WString image = WString::FromUtf8(folder + "/ortho.tif");
    WriteText(world, "old world file\n");
    // Survey magnitudes: 0.25 m pixels, the top-left corner near easting 512,000 and northing 5,001,000.
    const double a = 0.25, e = -0.25, b = 0.0, d = 0.0, x0 = 512000.125, y0 = 5001000.375;

    // By default this signal ends the process. Ignored, it lets the write past the limit fail with
    // an error the code can report.
    void (*previousHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // Lowering just the soft limit lets the process raise it again afterwards without special
    // rights.
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    qvtest::LogCapture cap;
    const WorldFile cut(a, e, b, d, x0, y0, image);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    // Limit and handler are back before the checks, so a failing assertion cannot leave them in
    // place.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(cut.GetPath().IsEmpty());
    EXPECT_EQ(ReadAll(WString::FromUtf8(world)), "old world file\n");
    EXPECT_EQ(qvtest::FolderEntries(folder), std::vector<std::string>{"ortho.tfw"});
    // The failure names the file and the system's reason, in the answer and in the log.
    EXPECT_NE(cut.GetError().str().find(WString::FromUtf8(world).str()), std::wstring::npos) << cut.GetError().ToUtf8();
    EXPECT_NE(cut.GetError().str().find(L"File too large"), std::wstring::npos) << cut.GetError().ToUtf8();
    // One failure gives one log record, with the same text that GetError returns.
    ASSERT_EQ(cap.Count(), 1u);
    EXPECT_EQ(cap.Records()[0].message, cut.GetError());

    // A folder that takes no new file: the same.
    {
        qvtest::RefusingFolder locked(folder);
        // The case runs only if the folder really refuses new files; otherwise the reason is
        // printed and the test goes on.
        if (locked.Active()) {
            const WorldFile refused(a, e, b, d, x0, y0, image);
            EXPECT_TRUE(refused.GetPath().IsEmpty());
            EXPECT_NE(refused.GetError().str().find(WString::FromUtf8(world).str()), std::wstring::npos);
            EXPECT_EQ(ReadAll(WString::FromUtf8(world)), "old world file\n");
            EXPECT_EQ(qvtest::FolderEntries(folder), std::vector<std::string>{"ortho.tfw"});
        } else {
            std::printf("refusing-folder case skipped: %s\n", locked.Why().c_str());
        }
    }

    // The guard's scope has ended by now, because this write has to succeed in the same folder.
    const WorldFile whole(a, e, b, d, x0, y0, image);
    ASSERT_EQ(whole.GetPath(), WString::FromUtf8(world));
    EXPECT_EQ(qvtest::FolderEntries(folder), std::vector<std::string>{"ortho.tfw"});
    // Each line reads back as the value it stands for.
    std::istringstream lines(ReadAll(whole.GetPath()));
    std::vector<double> values;
    for (std::string line; std::getline(lines, line);)
        values.push_back(std::strtod(line.c_str(), nullptr));
    // The file order is a, d, b, e, while the constructor takes a, e, b, d. The centre is
    // 512000.125 + 0.25 / 2 = 512000.25 and 5001000.375 - 0.25 / 2 = 5001000.25. Exact equality is
    // meant: no digit may be lost at these magnitudes.
    EXPECT_EQ(values, (std::vector<double>{a, d, b, e, x0 + (a + b) / 2, y0 + (d + e) / 2}));
    ::unlink(world.c_str());
    ::rmdir(folder.c_str());
}
