/*
 * Checks the functions that rewrite the names held by a datum, grid or geoid object in place, from
 * the outside Japanese spelling to the inside one and back. Most tests run a table of names
 * through one function and compare the second name left on the object. The geoid import also
 * depends on a support file, so its fixture points the process-wide support folder at a temporary
 * directory and creates the file only in the tests that want it present.
 */
#include "qvUtils/QVCsNameRules.h"

#include "qvObjects/QVCoordinateSystem.h"
#include "zvlutils/Files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace zvl::qv::cs_utils;

TEST(CsNameRules, DatumNamesIn)
{
    // Known names match in any case, but "TD " with its trailing blank passes through unchanged.
    // JGD2000 and JGD2011 share one inside name, so the import loses which one was given.
    const struct { const wchar_t* outside; const wchar_t* inside; } cases[] = {
        {L"TD", L"TOKYO"}, {L"td", L"TOKYO"}, {L"JGD2000", L"JGD2000/2011"}, {L"jgd2011", L"JGD2000/2011"},
        {L"WGS84", L"WGS84"}, {L"", L""}, {L"TD ", L"TD "},
    };
    for (const auto& c : cases) {
        ZidIzure datum;
        ImportJapaneseDatumName(datum, c.outside);
        EXPECT_EQ(datum.GetSecondName(), zvl::WString(c.inside)) << c.outside;
    }
}

TEST(CsNameRules, DatumNamesOut)
{
    // Only the shared JGD2000/2011 name consults the alternate and preferred names. If neither
    // settles the year, as with WGS84 and ITRF, the inside name stays.
    const struct { const wchar_t* inside; const wchar_t* text; const wchar_t* preferred; const wchar_t* outside; } cases[] = {
        {L"TOKYO", L"", L"", L"TD"},
        {L"tokyo", L"JGD2000", L"JGD2000", L"TD"},
        {L"JGD2000/2011", L"JGD2011", L"JGD2000", L"JGD2000"}, // the preferred name wins the first test
        {L"JGD2000/2011", L"JGD2011", L"", L"JGD2011"},
        {L"JGD2000/2011", L"", L"jgd2011", L"JGD2011"},
        {L"JGD2000/2011", L"WGS84", L"ITRF", L"JGD2000/2011"},
        {L"WGS84", L"JGD2000", L"JGD2000", L"WGS84"},
    };
    for (const auto& c : cases) {
        ZidIzure datum;
        datum.SetSecondName(c.inside);
        datum.SetAlternateName(c.text);
        ExportJapaneseDatumName(datum, c.preferred);
        EXPECT_EQ(datum.GetSecondName(), zvl::WString(c.outside)) << c.inside << " " << c.text << " " << c.preferred;
    }
}

TEST(CsNameRules, ZoneNamesIn)
{
    // The datum picks the prefix: td gives JAPAN, while JGD2000, JGD2011 and an empty datum give
    // JAPAN2000. One digit is padded, so 9 becomes 09, and a bare suffix yields JAPAN_0.
    const struct { const wchar_t* zone; const wchar_t* datum; const wchar_t* inside; } cases[] = {
        {L"9(X,Y)", L"JGD2011", L"JAPAN2000-JAPAN_09"}, {L"9(X,Y)", L"td", L"JAPAN-JAPAN_09"},
        {L"12(X,Y)", L"JGD2000", L"JAPAN2000-JAPAN_12"}, {L"9(x,y)", L"JGD2000", L"9(x,y)"},
        {L"(X,Y)", L"", L"JAPAN2000-JAPAN_0"}, {L"X,Y)", L"", L"X,Y)"}, {L"", L"", L""},
    };
    for (const auto& c : cases) {
        VuzOvav grid;
        ImportJapaneseZoneName(grid, c.zone, c.datum);
        EXPECT_EQ(grid.GetSecondName(), zvl::WString(c.inside)) << c.zone;
    }
}

TEST(CsNameRules, ZoneNamesOut)
{
    // The tail must be one or two digits and loses its leading zero. Prefixes are case-sensitive
    // here.
    const struct { const wchar_t* inside; const wchar_t* outside; } cases[] = {
        {L"JAPAN2000-JAPAN_09", L"9(X,Y)"}, {L"JAPAN2000-JAPAN_10", L"10(X,Y)"}, {L"JAPAN-JAPAN_19", L"19(X,Y)"},
        {L"JAPAN2000-JAPAN_9", L"9(X,Y)"},  {L"JAPAN-JAPAN_", L"JAPAN-JAPAN_"},
        {L"JAPAN-JAPAN_ABC", L"JAPAN-JAPAN_ABC"}, {L"JAPAN-JAPAN_123", L"JAPAN-JAPAN_123"},
        {L"japan2000-japan_09", L"japan2000-japan_09"}, {L"UTM54", L"UTM54"},
    };
    for (const auto& c : cases) {
        VuzOvav grid;
        grid.SetSecondName(c.inside);
        ExportJapaneseZoneName(grid);
        EXPECT_EQ(grid.GetSecondName(), zvl::WString(c.outside)) << c.inside;
    }
}

TEST(CsNameRules, EveryZoneRoundTrips)
{
    // Zones 1 to 9 exercise the padding and 10 to 19 the unpadded form.
    for (int zone = 1; zone <= 19; ++zone) {
        for (const wchar_t* datum : {L"TD", L"JGD2011"}) {
            const zvl::WString outside = zvl::WString::Format(L"%d(X,Y)", zone);
            VuzOvav grid;
            ImportJapaneseZoneName(grid, outside, datum);
            ExportJapaneseZoneName(grid);
            EXPECT_EQ(grid.GetSecondName(), outside) << zone;
        }
    }
}

class CsGeoid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's folder.
        m_folder = std::filesystem::temp_directory_path() / ("qv_support_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        zvl::SetSupportFolder(zvl::WString::FromUtf8(m_folder.string()));
    }
    void TearDown() override
    {
        // The setting is global, so it is reset before the directory it names disappears.
        zvl::SetSupportFolder(zvl::WString());
        std::filesystem::remove_all(m_folder);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before an
    // import looks for it.
    void CreateGeoidFile() { std::ofstream(m_folder / "gsigeo2011_ver2.gff") << "grid"; }

    std::filesystem::path m_folder;
};

TEST_F(CsGeoid, ImportNeedsTheHeightSystemAndTheFileSwitch)
{
    CreateGeoidFile();
    // The file exists, so only the switch or the height name can stop the import; "TP" fails for
    // want of its dot.
    for (const auto& [height, use] : {std::pair{L"T.P", false}, std::pair{L"TP", true}, std::pair{L"", true}}) {
        RizEduvu geoid;
        geoid.SetSecondName(L"EGM96");
        ImportJapaneseGeoid(geoid, height, use);
        EXPECT_EQ(geoid.GetSecondName(), zvl::WString(L"EGM96")) << height;
        EXPECT_EQ(geoid.GetMode(), std::uint32_t(RizEduvu::ModeNone));
    }
}

TEST_F(CsGeoid, ImportAttachesTheSupportFileWhenPresent)
{
    RizEduvu missing;
    // The model name is set even without the file; only the mode and path stay empty.
    ImportJapaneseGeoid(missing, L"t.p", true);
    EXPECT_EQ(missing.GetSecondName(), zvl::WString(L"gsigeo2011_ver2"));
    EXPECT_EQ(missing.GetMode(), std::uint32_t(RizEduvu::ModeNone));
    EXPECT_TRUE(missing.GetRegionalFile().GetStoredFilePath().IsEmpty());

    CreateGeoidFile();
    RizEduvu geoid;
    ImportJapaneseGeoid(geoid, L"T.P", true);
    EXPECT_EQ(geoid.GetMode(), std::uint32_t(RizEduvu::ModeRegionalFile));
    EXPECT_EQ(geoid.GetRegionalFile().GetFormat(), zvl::WString(L"GeoidGFF"));
    EXPECT_EQ(geoid.GetRegionalFile().GetFileName(), zvl::WString(L"gsigeo2011_ver2.gff"));
    EXPECT_TRUE(zvl::FileExists(geoid.GetRegionalFile().GetFilePath()));

    // The attached file's path is absolute: the export still recognises the model by its file.
    geoid.SetSecondName(L"renamed");
    ExportJapaneseHeightName(geoid);
    EXPECT_EQ(geoid.GetSecondName(), zvl::WString(L"T.P"));
}

TEST(CsNameRules, HeightNameOut)
{
    // Either the name or the path's file name is enough, in any case and under any directory.
    const struct { const wchar_t* name; const wchar_t* path; const wchar_t* outside; } cases[] = {
        {L"gsigeo2011_ver2", L"", L"T.P"},
        {L"GSIGEO2011_VER2", L"", L"T.P"},
        {L"x", L"GSIGEO2011_ver2.gff", L"T.P"},
        {L"x", L"/data/Gsigeo2011_Ver2.gff", L"T.P"},
        {L"x", L"/data/egm96.gff", L"x"},
        {L"x", L"", L"x"},
    };
    for (const auto& c : cases) {
        RizEduvu geoid;
        geoid.SetSecondName(c.name);
        RizEduvuFile file;
        file.SetFilePath(c.path);
        geoid.SetRegionalFile(file);
        ExportJapaneseHeightName(geoid);
        EXPECT_EQ(geoid.GetSecondName(), zvl::WString(c.outside)) << c.name << " " << c.path;
    }
}
