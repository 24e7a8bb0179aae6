// Run by ctest under strace with the first or the second fsync failing (QV_FSYNC_FAILS = "file" or
// "folder"): a world file whose flush fails counts as not written, and no temporary is left.
#include "zvlutils/WorldFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

using zvl::WString;
using zvl::WorldFile;

TEST(WorldFileFlush, FailedFlushIsAFailedWrite)
{
    const char* step = std::getenv("QV_FSYNC_FAILS");
    ASSERT_NE(step, nullptr) << "run under strace with fsync failing";
    const bool fileFails = std::string(step) == "file";

    char pattern[] = "/tmp/worldflushXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string world = folder + "/ortho.tfw";
    std::ofstream(world) << "old world file\n";

    const WorldFile file(0.25, -0.25, 0.0, 0.0, 512000.125, 5001000.375, WString::FromUtf8(folder + "/ortho.tif"));
    EXPECT_TRUE(file.GetPath().IsEmpty());

    std::ifstream in(world);
    std::stringstream text;
    text << in.rdbuf();
    // The file's own flush fails before the rename: the old file stays. The folder's flush fails
    // after it: the new file is in place, and still the write is not taken as done.
    if (fileFails)
        EXPECT_EQ(text.str(), "old world file\n");
    else
        EXPECT_EQ(text.str(), "0.25\n0\n0\n-0.25\n512000.25\n5001000.25\n");

    int entries = 0;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            entries += std::string(entry->d_name) != "." && std::string(entry->d_name) != "..";
        ::closedir(dir);
    }
    EXPECT_EQ(entries, 1);
    ::unlink(world.c_str());
    ::rmdir(folder.c_str());
}
