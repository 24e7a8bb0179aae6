#include "zvlutils/WorldFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <unistd.h>

using zvl::WString;
using zvl::WorldFile;

namespace {

std::string TempFolder()
{
    char pattern[] = "/tmp/worldfileXXXXXX";
    const char* folder = ::mkdtemp(pattern);
    return folder ? folder : "/tmp";
}

std::string ReadAll(const WString& path)
{
    std::ifstream in(path.ToUtf8());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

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
    EXPECT_NE(::access((folder + "/map.pgw").c_str(), F_OK), 0);

    // A folder is not an image, whatever its name.
    WorldFile folderImage(0.1, -0.1, 0.0, 0.0, 0.0, 0.0, WString::FromUtf8(folder));
    EXPECT_TRUE(folderImage.GetPath().IsEmpty());
    EXPECT_NE(::access((folder + ".wld").c_str(), F_OK), 0);

    WorldFile missing(0.1, -0.1, 0.0, 0.0, 0.0, 0.0, WString::FromUtf8(folder + "/no/such/map.png"));
    EXPECT_TRUE(missing.GetPath().IsEmpty());
    ::rmdir(folder.c_str());
}
