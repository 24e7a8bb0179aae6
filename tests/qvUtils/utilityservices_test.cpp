// Name rules, files and prompts, staged progress and face orientation.
#include "qvUtils/QVUtils.h"

#include "qvObjects/QVCoords.h"
#include "qvObjects/QVObjects.h"
#include "support/LogCapture.h"
#include "zvlutils/Files.h"
#include "zvlutils/UiCallback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

using zvl::WString;
using namespace zvl::qv;
namespace fs = std::filesystem;

namespace {

// Answers every prompt with one fixed reply and keeps the question and kind for checking. It
// installs itself as the UI callback on construction and puts the previous one back on
// destruction, so instances must end in reverse order of their creation.
class RecordingUi : public zvl::UiCallback
{
public:
    explicit RecordingUi(int reply) : m_reply(reply) { m_previous = zvl::SetUiCallback(this); }
    ~RecordingUi() override { zvl::SetUiCallback(m_previous); }
    int Ask(const WString& question, int kind) override
    {
        questions.push_back(question);
        kinds.push_back(kind);
        return m_reply;
    }
    std::vector<WString> questions;
    std::vector<int> kinds;

private:
    int m_reply;
    zvl::UiCallback* m_previous = nullptr;
};

// The process id separates test runs that go on at the same time, and the counter separates
// folders within one process. The folder goes away with the object, so paths taken from it must
// not be used afterwards.
class TempFolder
{
public:
    TempFolder() : m_path(fs::path(::testing::TempDir()) / ("qv_utils_" + std::to_string(::getpid()) + "_" + std::to_string(s_next++)))
    {
        fs::create_directories(m_path);
    }
    ~TempFolder() { fs::remove_all(m_path); }
    WString Path() const { return WString::FromUtf8(m_path.string()); }
    std::string Sub(const std::string& name) const { return (m_path / name).string(); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // caller reads it. Binary mode keeps "\r\n" and "\n" exactly as given.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(Sub(name), std::ios::binary) << text; }

private:
    static inline int s_next = 0;
    fs::path m_path;
};

} // namespace

TEST(SanitizeName, ChoosesTheSetBySelector)
{
    struct Case
    {
        const wchar_t* name;
        int max;
        int selector;
        std::optional<int> qualifier;
        const wchar_t* result;
    };
    // Each forbidden character becomes one underscore and the name is cut to the maximum length.
    // The selector picks the set. With selector 1, qualifier 171 also forbids the hyphen and the
    // space, while 170 behaves like no qualifier.
    const Case cases[] = {
        {L"a,b|c", 10, 27, {}, L"a_b_c"},
        {L"a,b|c", 10, 2, {}, L"a_b_c"},
        {L"a,b|c", 10, 5, {}, L"a,b|c"},
        {L"P-1 A", 10, 1, 171, L"P_1_A"},
        {L"P-1 A", 10, 1, {}, L"P-1 A"},
        {L"P-1 A", 10, 1, 170, L"P-1 A"},
        {L"abcdef", 3, 2, {}, L"abc"},
        {L"<>%%", 10, 3, {}, L"____"},
        {L"a\vb\tc", 10, 4, {}, L"a_b\tc"},
        {L"a+b", 10, 9, {}, L"a_b"},
        {L"a+b", 10, 1, {}, L"a+b"},
        {L"", 10, 1, {}, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SanitizeName(c.name, c.max, c.selector, c.qualifier).str(), c.result) << c.name << " " << c.selector;
}

TEST(SanitizeName, RefusesAZeroLengthOrSelector)
{
    qvtest::LogCapture log;
    EXPECT_EQ(SanitizeName(L"abc", 0, 1).str(), L"");
    EXPECT_EQ(SanitizeName(L"abc", -3, 1).str(), L"");
    EXPECT_EQ(SanitizeName(L"abc", 5, 0).str(), L"");
    // A length of zero or less and selector 0 both end in an empty name, and each of the three
    // calls logs one entry.
    EXPECT_EQ(log.Count("qvUtils/QVUtils", 1665), 3u);
}

TEST(SanitizeName, SetsHaveTheirSizes)
{
    EXPECT_EQ(GetForbiddenCharacters(1).GetLength(), 29);
    // Two more than without the qualifier, in line with the hyphen and space that SanitizeName
    // replaces for 171.
    EXPECT_EQ(GetForbiddenCharacters(1, 171).GetLength(), 31);
    EXPECT_EQ(GetForbiddenCharacters(6).GetLength(), 39);
    EXPECT_EQ(GetForbiddenCharacters(27).GetLength(), 7);
    EXPECT_EQ(GetForbiddenCharacters(-8).GetLength(), 30);
    EXPECT_EQ(GetForbiddenCharacters(0).GetLength(), 0);
    // Built once, from several threads at once.
    std::vector<std::thread> threads;
    // Sized before the threads start, so each one writes its own element and nothing is
    // reallocated under them. The index is captured by value because the loop goes on changing it.
    std::vector<int> lengths(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&lengths, i] { lengths[i] = GetForbiddenCharacters(i % 2 ? 1 : 2, 171).GetLength(); });
    // The lengths may be read only after all threads have been joined.
    for (auto& t : threads)
        t.join();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(lengths[i], i % 2 ? 31 : 30);
}

TEST(NameRules, FixAndCheck)
{
    WString out(L"unchanged");
    EXPECT_TRUE(FixNameRule4(L"1 a-b", out));
    EXPECT_TRUE(IsValidNameRule4(out));
    // An empty name cannot be fixed. The call returns false and out keeps the name from the first
    // call, which is why the next check still finds a valid one.
    EXPECT_FALSE(FixNameRule4(L"", out));
    EXPECT_TRUE(IsValidNameRule4(out));   // left as it was
    EXPECT_TRUE(FixNameRule1(L"a:b?", out));
    EXPECT_EQ(out.str(), L"a_b_");
    EXPECT_FALSE(IsValidNameRule1(L"a:b"));
    EXPECT_TRUE(IsValidNameRule1(L"a b"));

    QVNamedObject named;
    named.SetName(L"a/b");
    // The fixed name is both returned and stored in the object, as the next line shows.
    EXPECT_EQ(FixObjectName(&named, 50, 1).str(), L"a_b");
    EXPECT_EQ(named.GetName().str(), L"a_b");
    QVDataItem item;
    item.SetName(L"9x");
    // Rule 4 does not let a name begin with a digit; an underscore goes in front and the digit is
    // kept.
    EXPECT_EQ(FixObjectName(&item, 50, 4).str(), L"_9x");
    EXPECT_EQ(FixObjectName(static_cast<QVNamedObject*>(nullptr), 50, 1).str(), L"");
}

// Valid indexes are 0 to 24, and anything above gives the null character. '#' stands at both 13
// and 16, so a character cannot be traced back to a single index.
TEST(SpecialCharacter, ReadsTheTableAndNothingPastIt)
{
    EXPECT_EQ(SpecialCharacter(0), L' ');
    EXPECT_EQ(SpecialCharacter(13), L'#');
    EXPECT_EQ(SpecialCharacter(15), L'\\');
    EXPECT_EQ(SpecialCharacter(16), L'#');
    EXPECT_EQ(SpecialCharacter(24), L'|');
    EXPECT_EQ(SpecialCharacter(25), L'\0');
    EXPECT_EQ(SpecialCharacter(255), L'\0');
}

// The override outlives the call, and an empty text brings the default back. That last step also
// keeps the setting from reaching later tests. Only the end of the default path is compared, as
// the part before it may differ between machines.
TEST(AssistantFolder, OverrideAndDefault)
{
    EXPECT_TRUE(GetAssistantFolder().str().ends_with(L"/zvldata/qv_assist"));
    SetAssistantFolder(L"/data/assist");
    EXPECT_EQ(GetAssistantFolder().str(), L"/data/assist");
    SetAssistantFolder(WString());
    EXPECT_TRUE(GetAssistantFolder().str().ends_with(L"/zvldata/qv_assist"));
}

TEST(ConfirmOverwrite, AsksOnlyForExistingFiles)
{
    TempFolder folder;
    folder.Write("f.txt", "x");
    const WString path = WString::FromUtf8(folder.Sub("f.txt"));
    {
        // The block ends this recorder's life, and with it its registration, before the next one
        // is installed.
        RecordingUi ui(zvl::UiReplyNo);
        EXPECT_TRUE(ConfirmOverwrite(WString::FromUtf8(folder.Sub("none.txt")), WString(), 0));
        EXPECT_TRUE(ui.questions.empty());
        EXPECT_FALSE(ConfirmOverwrite(path, WString(), 0));
        // ASSERT and not EXPECT, since the next lines index the first element and must not run on
        // an empty vector.
        ASSERT_EQ(ui.questions.size(), 1u);
        EXPECT_EQ(ui.questions[0], WString(L"File ") + path + L" already exists. Overwrite?");
        EXPECT_EQ(ui.kinds[0], 0);
    }
    // Only UiReplyYes allows overwriting; Ok counts as a refusal just like Cancel.
    for (const int reply : {zvl::UiReplyCancel, zvl::UiReplyOk}) {
        RecordingUi ui(reply);
        EXPECT_FALSE(ConfirmOverwrite(path, WString(), 0));
    }
    RecordingUi yes(zvl::UiReplyYes);
    // A caller's text must never be used as a format string, because its % sequences would read
    // arguments that do not exist.
    EXPECT_TRUE(ConfirmOverwrite(path, L"Replace %ls %n %s?", 0));
    EXPECT_EQ(yes.questions[0].str(), L"Replace %ls %n %s?");   // shown as is
}

// A list is a file with the extension .alk in either case, holding a count and then one name per
// line. A first line that is no number drops the list, and a count beyond the lines present just
// ends with the file. Names with a path in them are left out, and b.txt in two lists gives one
// entry. The map is cleared first, so "old" disappears, even when the folder does not exist.
TEST(ScanLinkFiles, ReadsTheListsOfTheFolder)
{
    TempFolder folder;
    const WString f = folder.Path();
    folder.Write("a.alk", "2\na.txt\nb.txt\n");
    folder.Write("b.ALK", "1\r\nb.txt\r\n");
    folder.Write("c.alk", "x\nc.txt\n");
    folder.Write("d.alk", "2000000000\nd.txt\n/etc/passwd\n..\\up.txt\nsub/../e.txt\n");
    folder.Write("e.alk", "");
    folder.Write("f.txt", "1\nf.txt\n");
    std::map<WString, WString> links{{WString(L"old"), WString(L"old")}};
    ScanLinkFiles(f, links);
    std::map<WString, WString> expected{
        {WString(L"a.txt"), f + L"\\a.txt"},
        {WString(L"b.txt"), f + L"\\b.txt"},
        {WString(L"d.txt"), f + L"\\d.txt"},
    };
    EXPECT_EQ(links, expected);

    ScanLinkFiles(WString::FromUtf8(folder.Sub("missing")), links);
    EXPECT_TRUE(links.empty());
}

namespace {

// Makes the abstract progress class usable and records its reports. Registered() reads the
// inherited stage table, which the copy and move checks need.
class Progress : public QVStagedProgress
{
public:
    void Reserved() override {}
    void OnStageChanged(std::int32_t stage, std::uint64_t, std::uint64_t) override { stages.push_back(stage); }
    void OnPercent(std::int32_t percent) override { percents.push_back(percent); }
    std::vector<int> stages;
    std::vector<int> percents;
    std::size_t Registered() const { return m_stageShares.size(); }
};

} // namespace

TEST(StagedProgress, ReportsEveryFifthPercent)
{
    Progress p;
    // The first call for a stage only registers it and reports nothing. Both stages are announced
    // before the counting starts, so each gets half of the 100 percent and the ten steps of stage
    // 0 are worth 5 each.
    p.Update(0, 0, 11);
    p.Update(1, 0, 11);
    EXPECT_TRUE(p.percents.empty());
    for (int i = 0; i <= 10; ++i)
        p.Update(0, static_cast<std::uint64_t>(i), 11);
    EXPECT_EQ(p.percents, (std::vector<int>{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50}));
    EXPECT_EQ(p.stages, std::vector<int>{0});
    // The jump from 50 to 100 gives a single report, not the values in between: eleven from the
    // loop plus this one make the 12 counted below.
    p.Update(1, 10, 11);
    EXPECT_EQ(p.stages, (std::vector<int>{0, 1}));
    EXPECT_EQ(p.percents.back(), 100);
    p.Update(1, 10, 11);   // the same step again: no second report
    EXPECT_EQ(p.percents.back(), 100);
    EXPECT_EQ(p.percents.size(), 12u);
}

TEST(StagedProgress, SharesAndCopies)
{
    Progress p;
    // The last step has index total - 1, so step 3 of 11 is 3/10 = 30 percent. With a total of 1
    // or 0 that divisor is unusable, and the share is a full 100.
    EXPECT_EQ(p.StageShare(3, 11), 30.0f);   // no stage yet: as for one
    EXPECT_EQ(p.StageShare(5, 1), 100.0f);
    EXPECT_EQ(p.StageShare(5, 0), 100.0f);
    // This first pass registers all three stages, so the shares no longer change while the second
    // pass counts.
    for (int s = 0; s < 3; ++s)
        p.Update(s, 0, 34);
    for (int s = 0; s < 3; ++s) {
        for (std::uint64_t i = 0; i < 34; ++i)
            p.Update(s, i, 34);
    }
    ASSERT_FALSE(p.percents.empty());
    EXPECT_EQ(p.percents.back(), 95);   // 3 x 33 = 99
    // Reports come at multiples of 5, from 0 to 95, which makes 20.
    EXPECT_EQ(p.percents.size(), 20u);

    Progress copy(p);
    EXPECT_EQ(copy.Registered(), 3u);
    Progress moved(std::move(copy));
    EXPECT_EQ(moved.Registered(), 3u);
    // The source is read after the move on purpose: it must be left without stages, and the same
    // holds for move assignment below.
    EXPECT_EQ(copy.Registered(), 0u);
    Progress assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.Registered(), 3u);
    EXPECT_EQ(moved.Registered(), 0u);
}

namespace {

// Leaves z out so that corner lists compare as plain pairs; the test looks at z separately.
std::vector<std::pair<double, double>> Corners(const QVCoordTriple* c, std::uint32_t n)
{
    std::vector<std::pair<double, double>> out;
    for (std::uint32_t i = 0; i < n; ++i)
        out.emplace_back(c[i].x, c[i].y);
    return out;
}

} // namespace

TEST(OrientFace, DropsRepeatsAndTurnsCounterClockwise)
{
    using P = std::vector<std::pair<double, double>>;
    struct Case
    {
        P in;
        P out;
    };
    // Repeats are dropped in place and the count shrinks with them, down to 1 for four equal
    // corners. A clockwise face is turned by reversing all corners but the last: (0,0) (0,1) (1,1)
    // (1,0) becomes (1,1) (0,1) (0,0) (1,0).
    const Case cases[] = {
        {{{0, 0}, {0, 1}, {1, 0}}, {{0, 1}, {0, 0}, {1, 0}}},
        {{{0, 0}, {1, 0}, {0, 1}}, {{0, 0}, {1, 0}, {0, 1}}},
        {{{0, 0}, {1, 0}, {0, 1}, {0, 1}}, {{0, 0}, {1, 0}, {0, 1}}},
        {{{2, 2}, {2, 2}, {2, 2}, {2, 2}}, {{2, 2}}},
        {{{0, 0}, {1, 1}, {1, 0}, {0, 1}}, {{0, 0}, {1, 1}, {1, 0}, {0, 1}}},   // self-crossing, balanced
        {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},   // clockwise square
        {{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {5, 5}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {5, 5}}},
    };
    for (const Case& c : cases) {
        std::vector<QVCoordTriple> corners;
        for (const auto& [x, y] : c.in)
            corners.emplace_back(x, y, 7.0);
        std::uint32_t n = static_cast<std::uint32_t>(corners.size());
        // The result is false even when corners were dropped or turned, so it does not tell
        // whether the face changed.
        EXPECT_FALSE(OrientFace(n, corners.data()));
        EXPECT_EQ(Corners(corners.data(), n), c.out);
        // All corners start with z = 7, so a swap that moved only x and y or lost z would show
        // here.
        EXPECT_EQ(corners[0].z, 7.0);
    }
    std::uint32_t n = 3;
    EXPECT_FALSE(OrientFace(n, nullptr));
    EXPECT_EQ(n, 3u);
    EXPECT_TRUE(HasNonNegativeTurns(0, nullptr));
    const double nan = std::nan("");
    // Comparisons with NaN are false, so a turn that cannot be computed does not count as
    // negative.
    QVCoordTriple odd[3] = {{nan, 0, 0}, {1, nan, 0}, {0, 1, 0}};
    EXPECT_TRUE(HasNonNegativeTurns(3, odd));
    EXPECT_TRUE(SamePlanarPosition(QVCoordTriple(1, 2, 3), QVCoordTriple(1, 2, 4)));
    EXPECT_FALSE(SamePlanarPosition(QVCoordTriple(1, 2, 3), QVCoordTriple(1, 2.5, 3)));
}
