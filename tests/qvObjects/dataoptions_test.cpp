/*
 * Checks how QVDataOptions starts out, owns, copies and resets its state, and how
 * QVFixedWidthLayout cuts a line into fields. The copy tests fill a source, run CopyFrom,
 * assignment or the copy constructor, and then compare values for plain fields and pointers for
 * owned objects. Ownership is made visible by a handler class with a static live count, which the
 * tests that read it set to zero before creating any handler. Those tests also hold their options
 * objects in an inner scope or compare counts while the objects are alive, so a leak or double
 * free shifts the number. Raw pointers handed to a setter belong to the options object from then
 * on.
 */
#include "qvObjects/QVDataOptions.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>

using namespace zvl::qv;

namespace {

// A handler that counts its live instances.
class CountedHandler : public QVOptionsHandler
{
public:
    explicit CountedHandler(int tag) : tag(tag) { ++alive; }
    // Clone() goes through this constructor, so it has to count as well; otherwise each destroyed
    // clone would lower the total without ever having raised it.
    CountedHandler(const CountedHandler& other) : QVOptionsHandler(other), tag(other.tag) { ++alive; }
    ~CountedHandler() override { --alive; }
    QVOptionsHandler* Clone() const override { return new CountedHandler(*this); }

    int tag;
    static int alive;
};
// Static state outlives a single test, so a count left over from one test would carry into the
// next unless it is set back to 0.
int CountedHandler::alive = 0;

// The unchecked downcast holds because these tests install no handler type other than
// CountedHandler. Null maps to -1, a tag that no test uses, so a missing handler fails a tag
// comparison instead of crashing.
int TagOf(const QVOptionsHandler* handler)
{
    return handler != nullptr ? static_cast<const CountedHandler*>(handler)->tag : -1;
}

// Has no data of its own: the tests only compare pointers to it, to tell whether the same object
// is still referenced.
struct Shared : QVInterface
{
};

// Builds a layout from widths alone and returns it as an owning raw pointer, which the caller must
// pass to SetFixedWidthLayout or wrap in a unique_ptr. The first member of each field stays 0, yet
// widths {3, 5} cut at positions 0 and 3 in the split test, so positions follow from the preceding
// widths.
QVFixedWidthLayout* MakeFixedWidth(std::initializer_list<std::uint32_t> widths)
{
    auto* layout = new QVFixedWidthLayout;
    for (std::uint32_t width : widths)
        layout->fields.push_back(QVAsciiField{0, width, ALIGN_RIGHT});
    return layout;
}

} // namespace

TEST(DataOptions, DefaultsAfterConstruction)
{
    const QVDataOptions options;
    EXPECT_EQ(options.GetDistanceUnit(), 27u);
    EXPECT_EQ(options.GetAngleUnit(), 6u);
    EXPECT_EQ(options.GetSecondDistanceUnit(), 27u);
    EXPECT_EQ(options.GetThirdDistanceUnit(), 27u);
    EXPECT_EQ(options.GetDecimals1(), 3u);
    EXPECT_EQ(options.GetDecimals2(), 3u);
    EXPECT_EQ(options.GetDecimals3(), 3u);
    EXPECT_EQ(options.GetAngleFormat(), 1u);
    EXPECT_EQ(options.GetPaperWidth(), 210.0);
    EXPECT_EQ(options.GetPaperHeight(), 297.0);
    EXPECT_EQ(options.GetLastPointNumber(), -1);
    EXPECT_EQ(options.GetNumber1(), -1);
    EXPECT_EQ(options.GetNumber2(), 1u);
    EXPECT_EQ(options.GetNumber5(), 2u);
    EXPECT_EQ(options.GetCode1(), 2u);
    EXPECT_EQ(options.GetCode2(), 2u);
    EXPECT_TRUE(options.GetTypedAttributeNames());
    EXPECT_TRUE(options.GetUnquoteTypedValues());
    EXPECT_EQ(options.GetSwitchC(), 0);
    EXPECT_EQ(options.GetScale1(), 1.0);
    EXPECT_EQ(options.GetScale2(), 1.0);
    EXPECT_EQ(options.GetScale3(), 1.0);
    // The bytes are compared as one total, so a failure here shows the sum and not which of them
    // moved.
    EXPECT_EQ(options.GetByte7() + options.GetByte8() + options.GetByte9() + options.GetByte17(), 4);
    EXPECT_EQ(options.GetByte1() + options.GetByte6() + options.GetByte10() + options.GetByte16() +
                  options.GetByte18() + options.GetByte30(),
              0);
    EXPECT_FALSE(options.GetConvertTemplateEnds());
    EXPECT_FALSE(options.GetSkipTriangulation());
    EXPECT_FALSE(options.GetExpandBlockReferences());
    EXPECT_FALSE(options.GetRecomputeAlignmentParts());
    EXPECT_FALSE(options.GetKeepRemovedTriangles());
    EXPECT_FALSE(options.GetDateTime().IsSet());
    EXPECT_EQ(options.GetHandler1(), nullptr);
    EXPECT_EQ(options.GetFixedWidthLayout(), nullptr);
    EXPECT_EQ(options.GetAsciiLayout(), nullptr);
    EXPECT_EQ(options.GetOptionalText(), nullptr);
    EXPECT_FALSE(options.HasThreeValues());
    EXPECT_EQ(options.GetSharedSettings(), nullptr);
    EXPECT_TRUE(options.GetExternalFile1() == QVExternalData(zvl::WString()));
}

// The getters that take job settings return the options' own code unless it is the unset one, 27
// for distances and 6 for angles. In that case the job's code is returned as it is, even when it
// is unset too, which is why 27 with 27 gives 27.
TEST(DataOptions, UnitCodesFallBackToTheJobSettings)
{
    struct Case
    {
        const char* what;
        std::uint32_t options;   // the options' own code (27/6 = not set)
        std::uint32_t job;       // the job settings' code
        std::uint32_t expected;
    };
    QVJobSettings job;
    QVDataOptions options;

    const Case distance[] = {{"own", 1, 2, 1}, {"falls back", 27, 2, 2}, {"both unset", 27, 27, 27}};
    for (const Case& c : distance)
    {
        // Both objects are reused by all rows, so each row has to set both sides before reading.
        options.SetDistanceUnit(c.options);
        job.SetDistanceUnit(c.job);
        EXPECT_EQ(options.GetDistanceUnit(job), c.expected) << c.what;
        options.SetSecondDistanceUnit(c.options);
        job.SetSecondDistanceUnit(c.job);
        EXPECT_EQ(options.GetSecondDistanceUnit(job), c.expected) << c.what;
    }
    const Case angle[] = {{"own", 4, 1, 4}, {"falls back", 6, 1, 1}, {"both unset", 6, 6, 6}};
    for (const Case& c : angle)
    {
        options.SetAngleUnit(c.options);
        job.SetAngleUnit(c.job);
        EXPECT_EQ(options.GetAngleUnit(job), c.expected) << c.what;
    }

    // The third code falls back to the distance code in effect, not to a job code.
    job.SetDistanceUnit(2);
    // This 4 is a decoy: had the third unit fallen back to the job's second distance code, the
    // next check would see 4 instead of 2.
    job.SetSecondDistanceUnit(4);
    options.SetThirdDistanceUnit(27);
    options.SetDistanceUnit(27);
    EXPECT_EQ(options.GetThirdDistanceUnit(job), 2u);
    // With an own distance code of 1 the job's 2 no longer counts, and the third unit follows that
    // result: 27 falls back to 1.
    options.SetDistanceUnit(1);
    EXPECT_EQ(options.GetThirdDistanceUnit(job), 1u);
    options.SetThirdDistanceUnit(3);
    EXPECT_EQ(options.GetThirdDistanceUnit(job), 3u);
}

// Each handler setter takes ownership, frees the handler it replaces and accepts null as a way to
// clear the slot. The inner scope ends before the last check, so the destructor must have released
// the rest by then.
TEST(DataOptions, HandlerSettersOwnWhatTheyHold)
{
    CountedHandler::alive = 0;
    {
        QVDataOptions options;
        auto* first = new CountedHandler(1);
        options.SetHandler1(first);
        options.SetHandler1(first);   // the held handler again: kept, not freed
        EXPECT_EQ(options.GetHandler1(), first);
        EXPECT_EQ(CountedHandler::alive, 1);

        options.SetHandler1(new CountedHandler(2));   // replaces and frees the first
        EXPECT_EQ(TagOf(options.GetHandler1()), 2);
        EXPECT_EQ(CountedHandler::alive, 1);

        options.SetHandler2(new CountedHandler(3));
        options.SetHandler3(new CountedHandler(4));
        options.SetHandler4(new CountedHandler(5));
        // Handlers 2, 3, 4 and 5 are alive, one per slot; handler 1 went when it was replaced.
        EXPECT_EQ(CountedHandler::alive, 4);
        options.SetHandler4(nullptr);
        EXPECT_EQ(CountedHandler::alive, 3);
    }
    EXPECT_EQ(CountedHandler::alive, 0);
}

TEST(DataOptions, CopiesCloneHandlersAndAssignmentToItselfChangesNothing)
{
    CountedHandler::alive = 0;
    {
        QVDataOptions source;
        source.SetHandler1(new CountedHandler(1));
        source.SetHandler3(new CountedHandler(3));

        QVDataOptions target;
        target.SetHandler2(new CountedHandler(20));   // the source has none: freed by the copy
        // Before this line three handlers live: 1 and 3 in the source, 20 in the target. The
        // assignment frees 20 and clones two, which gives the 4 checked below.
        target = source;
        EXPECT_EQ(TagOf(target.GetHandler1()), 1);
        EXPECT_NE(target.GetHandler1(), source.GetHandler1());
        EXPECT_EQ(target.GetHandler2(), nullptr);
        EXPECT_EQ(TagOf(target.GetHandler3()), 3);
        EXPECT_EQ(CountedHandler::alive, 4);

        QVOptionsHandler* held = target.GetHandler1();
        // The alias makes source and destination the same object. A copy that freed its own
        // handlers before cloning them would read freed memory here.
        QVDataOptions& self = target;
        target = self;
        target.CopyFrom(target);
        // The count alone would also stay at 4 if the handlers were cloned and the old ones freed;
        // the unchanged address shows that they were left in place.
        EXPECT_EQ(target.GetHandler1(), held);
        EXPECT_EQ(TagOf(target.GetHandler1()), 1);
        EXPECT_EQ(CountedHandler::alive, 4);

        const QVDataOptions constructed(source);
        EXPECT_EQ(TagOf(constructed.GetHandler3()), 3);
        // The copy constructor clones the source's two handlers as well, taking the count from 4
        // to 6.
        EXPECT_EQ(CountedHandler::alive, 6);
    }
    EXPECT_EQ(CountedHandler::alive, 0);
}

// Same rule as for handlers, applied to the other owned parts: copying an object onto itself must
// leave layouts, the three values and the optional text intact.
TEST(DataOptions, SelfAssignmentKeepsOwnedLayoutsAndBlocks)
{
    QVDataOptions options;
    options.SetFixedWidthLayout(MakeFixedWidth({3, 5}));
    auto* ascii = new QVAsciiFormatLayout;
    ascii->name = L"mine";
    options.SetAsciiLayout(ascii);
    options.SetThreeValues(1.0, 2.0, 3.0);
    options.SetOptionalText(L"text");

    QVDataOptions& self = options;
    options = self;
    options.CopyFrom(self);
    ASSERT_NE(options.GetFixedWidthLayout(), nullptr);
    EXPECT_EQ(options.GetFixedWidthLayout()->fields.size(), 2u);
    EXPECT_EQ(options.GetAsciiLayout(), ascii);
    EXPECT_EQ(options.GetAsciiLayout()->name.Compare(L"mine"), 0);
    EXPECT_TRUE(options.HasThreeValues());
    ASSERT_NE(options.GetOptionalText(), nullptr);
    EXPECT_EQ(options.GetOptionalText()->Compare(L"text"), 0);

    // A setter that deleted the old layout without comparing pointers first would keep a dangling
    // pointer here.
    options.SetAsciiLayout(ascii);   // the held layout again: kept
    EXPECT_EQ(options.GetAsciiLayout(), ascii);
}

TEST(DataOptions, CopyFromDeepCopiesLayouts)
{
    QVDataOptions source;
    QVFixedWidthLayout* fixed = MakeFixedWidth({4});
    fixed->value1 = 7;
    // Needs more than 32 bits, so a copy through a narrower type would change the value.
    fixed->value4 = 1234567890123ULL;
    fixed->text = L"fixed";
    source.SetFixedWidthLayout(fixed);
    auto* ascii = new QVAsciiFormatLayout;
    ascii->name = L"layout";
    ascii->elements.push_back(QVAsciiField{6, 12, ALIGN_LEFT});
    // The last slots of both text arrays are filled, so a copy loop that stops one short is
    // noticed.
    ascii->separatorTexts[6] = L"last of seven";
    ascii->keywordTexts[7] = L"last of eight";
    ascii->presetId = 9;
    source.SetAsciiLayout(ascii);

    QVDataOptions target;
    target.CopyFrom(source);
    ASSERT_NE(target.GetFixedWidthLayout(), nullptr);
    ASSERT_NE(target.GetAsciiLayout(), nullptr);
    EXPECT_NE(target.GetFixedWidthLayout(), fixed);
    EXPECT_NE(target.GetAsciiLayout(), ascii);
    EXPECT_EQ(target.GetFixedWidthLayout()->value1, 7);
    EXPECT_EQ(target.GetFixedWidthLayout()->value4, 1234567890123ULL);
    EXPECT_EQ(target.GetFixedWidthLayout()->text.Compare(L"fixed"), 0);
    EXPECT_EQ(target.GetAsciiLayout()->separatorTexts[6].Compare(L"last of seven"), 0);
    EXPECT_EQ(target.GetAsciiLayout()->keywordTexts[7].Compare(L"last of eight"), 0);
    EXPECT_EQ(target.GetAsciiLayout()->presetId, 9u);
    ASSERT_EQ(target.GetAsciiLayout()->elements.size(), 1u);
    // The parentheses around the braced value are required: the preprocessor does not treat braces
    // as grouping, so its commas would otherwise split the macro's argument.
    EXPECT_TRUE(target.GetAsciiLayout()->elements[0] == (QVAsciiField{6, 12, ALIGN_LEFT}));

    // The copies are independent of the source.
    ascii->elements.clear();
    // Writing through the raw pointers is still valid because the source owns both layouts and is
    // alive.
    fixed->fields.push_back(QVAsciiField{1, 1, ALIGN_RIGHT});
    EXPECT_EQ(target.GetAsciiLayout()->elements.size(), 1u);
    EXPECT_EQ(target.GetFixedWidthLayout()->fields.size(), 1u);

    // A source without layouts leaves the target without them.
    target.CopyFrom(QVDataOptions());
    EXPECT_EQ(target.GetFixedWidthLayout(), nullptr);
    EXPECT_EQ(target.GetAsciiLayout(), nullptr);
}

// These two parts merge rather than mirror: a source without them leaves the target's own in
// place, whereas handlers and layouts are cleared in that case.
TEST(DataOptions, ThreeValuesAndOptionalTextAreTakenOnlyWhenTheSourceHasThem)
{
    QVDataOptions target;
    target.SetThreeValues(1.0, 2.0, 3.0);
    target.SetOptionalText(L"own");
    target.CopyFrom(QVDataOptions());
    double a = 0, b = 0, c = 0;
    ASSERT_TRUE(target.GetThreeValues(a, b, c));
    EXPECT_EQ(b, 2.0);
    ASSERT_NE(target.GetOptionalText(), nullptr);
    EXPECT_EQ(target.GetOptionalText()->Compare(L"own"), 0);

    QVDataOptions source;
    source.SetThreeValues(4.0, 5.0, 6.0);
    // Presence is told by a non-null pointer and not by the content, so an empty text still
    // replaces "own".
    source.SetOptionalText(L"");   // present although empty
    target.CopyFrom(source);
    ASSERT_TRUE(target.GetThreeValues(a, b, c));
    EXPECT_EQ(a, 4.0);
    EXPECT_EQ(c, 6.0);
    ASSERT_NE(target.GetOptionalText(), nullptr);
    EXPECT_TRUE(target.GetOptionalText()->IsEmpty());

    // The target has its own copy.
    source.SetThreeValues(7.0, 8.0, 9.0);
    target.GetThreeValues(a, b, c);
    EXPECT_EQ(a, 4.0);
}

// HasThreeValues is false when all three values equal DBL_MIN, and one differing value is enough
// to make it true. NaN compares unequal to everything, so it counts as differing.
TEST(DataOptions, HasThreeValuesIgnoresTheSmallestNormalDouble)
{
    // DBL_MIN is the smallest positive normal double, not the most negative one, so 0.0 and -1.0
    // are ordinary values here.
    const double tiny = DBL_MIN;
    struct Case
    {
        double a, b, c;
        bool has;
    };
    const Case cases[] = {
        {tiny, tiny, tiny, false},
        {tiny, 0.0, tiny, true},
        {tiny, tiny, -1.0, true},
        {std::nan(""), tiny, tiny, true},
        {0.0, 0.0, 0.0, true},
    };
    for (const Case& c : cases)
    {
        QVDataOptions options;
        options.SetThreeValues(c.a, c.b, c.c);
        EXPECT_EQ(options.HasThreeValues(), c.has) << c.a << " " << c.b << " " << c.c;
        double a = 0, b = 0, d = 0;
        EXPECT_TRUE(options.GetThreeValues(a, b, d));   // the block exists either way
    }
    // Without a block GetThreeValues returns false and leaves its output arguments alone, so a
    // caller's starting values survive.
    QVDataOptions options;
    double a = 5.0, b = 5.0, c = 5.0;
    EXPECT_FALSE(options.GetThreeValues(a, b, c));
    EXPECT_EQ(a, 5.0);
}

// The source gets values that differ from the defaults, since a field left at its default would
// look copied even if CopyFrom skipped it.
TEST(DataOptions, CopyFromTransfersPlainFieldsButNotBytes18And19OrTheSharedItem)
{
    auto item = std::make_shared<Shared>();
    auto settings = std::make_shared<Shared>();
    QVDataOptions source;
    source.SetName(L"opts");
    source.SetText1(L"t1");
    source.SetText7(L"t7");
    source.SetText8(L"t8");
    source.GetExternalFile1().SetFilePath(L"/data/a.jpg");
    source.SetDateTime(zvl::DateTime(2021, 4, 5, 6, 7, 8));
    source.SetDistanceUnit(1);
    source.SetAngleUnit(4);
    source.SetSecondDistanceUnit(2);
    source.SetThirdDistanceUnit(3);
    source.SetDecimals2(5);
    source.SetAngleFormat(7);
    source.SetLastPointNumber(1000);
    source.SetByte1(11);
    // Zero is the telling value for this byte, because it is among those whose defaults add up to
    // 4.
    source.SetByte17(0);
    source.SetByte18(18);
    source.SetByte19(19);
    source.SetByte30(30);
    source.SetSkipTriangulation(true);
    source.SetKeepRemovedTriangles(true);
    source.SetPaperWidth(420.0);
    source.SetValue8(88);
    source.SetSharedItem(item);
    source.SetSharedSettings(settings);

    QVDataOptions target;
    target.CopyFrom(source);
    EXPECT_EQ(target.GetName().Compare(L"opts"), 0);
    EXPECT_EQ(target.GetText1().Compare(L"t1"), 0);
    EXPECT_EQ(target.GetText7().Compare(L"t7"), 0);
    EXPECT_EQ(target.GetText8().Compare(L"t8"), 0);
    EXPECT_TRUE(target.GetExternalFile1() == source.GetExternalFile1());
    EXPECT_TRUE(target.GetDateTime() == source.GetDateTime());
    EXPECT_EQ(target.GetDistanceUnit(), 1u);
    EXPECT_EQ(target.GetAngleUnit(), 4u);
    EXPECT_EQ(target.GetSecondDistanceUnit(), 2u);
    EXPECT_EQ(target.GetThirdDistanceUnit(), 3u);
    EXPECT_EQ(target.GetDecimals2(), 5u);
    EXPECT_EQ(target.GetAngleFormat(), 7u);
    EXPECT_EQ(target.GetLastPointNumber(), 1000);
    EXPECT_EQ(target.GetByte1(), 11);
    EXPECT_EQ(target.GetByte17(), 0);
    EXPECT_EQ(target.GetByte30(), 30);
    // Bytes 18 and 19 stay at the target's own 0 although the source holds 18 and 19.
    EXPECT_EQ(target.GetByte18(), 0);
    EXPECT_EQ(target.GetByte19(), 0);
    EXPECT_TRUE(target.GetSkipTriangulation());
    EXPECT_TRUE(target.GetKeepRemovedTriangles());
    EXPECT_EQ(target.GetPaperWidth(), 420.0);
    EXPECT_EQ(target.GetValue8(), 88u);
    EXPECT_EQ(target.GetSharedItem(), nullptr);
    // Equal shared pointers mean that both options refer to one settings object; unlike handlers
    // and layouts, it is not cloned.
    EXPECT_EQ(target.GetSharedSettings(), settings);
}

// Reset is run on a copy, so the untouched source can serve as the reference for the files and the
// date that must survive.
TEST(DataOptions, ResetRestoresDefaultsButKeepsTextsFilesDateAndSharedItem)
{
    CountedHandler::alive = 0;
    auto item = std::make_shared<Shared>();
    QVDataOptions source;
    source.SetName(L"opts");
    source.SetText3(L"t3");
    source.SetText8(L"t8");
    source.GetExternalFile2().SetFilePath(L"/data/b.tif");
    source.SetDateTime(zvl::DateTime(2021, 4, 5, 6, 7, 8));
    source.SetDistanceUnit(1);
    source.SetAngleUnit(0);
    source.SetTypedAttributeNames(false);
    source.SetSwitchC(1);
    source.SetConvertTemplateEnds(true);
    source.SetRecomputeAlignmentParts(true);
    source.SetByte7(0);
    source.SetByte18(5);
    source.SetLastPointNumber(12);
    source.SetHandler1(new CountedHandler(1));
    source.SetFixedWidthLayout(MakeFixedWidth({2}));
    source.SetAsciiLayout(new QVAsciiFormatLayout);
    source.SetThreeValues(1.0, 2.0, 3.0);
    source.SetOptionalText(L"x");
    source.SetSharedSettings(std::make_shared<Shared>());

    QVDataOptions options;
    options.CopyFrom(source);
    // CopyFrom carries over neither the shared item nor byte 18, so both are set on the copy
    // directly. Without that, the check that byte 18 returns to 0 would prove nothing.
    options.SetSharedItem(item);
    options.SetByte18(5);
    options.Reset();

    EXPECT_EQ(options.GetText3().Compare(L"t3"), 0);
    EXPECT_TRUE(options.GetExternalFile2() == source.GetExternalFile2());
    EXPECT_TRUE(options.GetDateTime() == source.GetDateTime());
    EXPECT_EQ(options.GetSharedItem(), item);
    // The name and text 8 are cleared, although text 3 above is kept; Reset does not treat all
    // texts alike.
    EXPECT_TRUE(options.GetName().IsEmpty());
    EXPECT_TRUE(options.GetText8().IsEmpty());
    EXPECT_EQ(options.GetDistanceUnit(), 27u);
    EXPECT_EQ(options.GetAngleUnit(), 6u);
    EXPECT_TRUE(options.GetTypedAttributeNames());
    EXPECT_EQ(options.GetSwitchC(), 0);
    EXPECT_FALSE(options.GetConvertTemplateEnds());
    EXPECT_FALSE(options.GetRecomputeAlignmentParts());
    EXPECT_EQ(options.GetByte7(), 1);
    EXPECT_EQ(options.GetByte18(), 0);
    EXPECT_EQ(options.GetLastPointNumber(), -1);
    EXPECT_EQ(options.GetHandler1(), nullptr);
    EXPECT_EQ(CountedHandler::alive, 1);   // only the source's handler is left
    EXPECT_EQ(options.GetFixedWidthLayout(), nullptr);
    EXPECT_EQ(options.GetAsciiLayout(), nullptr);
    EXPECT_FALSE(options.HasThreeValues());
    EXPECT_EQ(options.GetOptionalText(), nullptr);
    EXPECT_EQ(options.GetSharedSettings(), nullptr);
}

// Each field takes its width from where the previous one ended and is trimmed afterwards. Fields
// past the end of the line become empty texts, so the output has one entry per field.
TEST(FixedWidthLayout, SplitCutsTrimmedFieldsAndPadsShortLines)
{
    struct Case
    {
        const wchar_t* line;
        std::vector<const wchar_t*> expected;
    };
    // No options object takes this layout, so the unique_ptr has to free it.
    const std::unique_ptr<QVFixedWidthLayout> layout(MakeFixedWidth({3, 5}));
    // With widths 3 and 5, "abcdefghij" loses "ij" beyond column 8. " a  b  c " is cut into " a "
    // and " b  c", giving "a" and "b  c": blanks inside a field stay. "   defgh" shows that
    // trimming comes after cutting, since trimming the line first would move "def" into the first
    // field.
    const Case cases[] = {
        {L"ab", {L"ab", L""}},
        {L"abcdefgh", {L"abc", L"defgh"}},
        {L"abcdefghij", {L"abc", L"defgh"}},
        {L"   defgh", {L"", L"defgh"}},
        {L" a  b  c ", {L"a", L"b  c"}},
        {L"", {L"", L""}},
        {L"abc", {L"abc", L""}},
    };
    for (const Case& c : cases)
    {
        // The stale entry must be gone afterwards: the output is replaced, not appended to.
        std::vector<zvl::WString> out{L"stale"};
        // The expected result is false for full, short and empty lines alike, so it does not tell
        // them apart.
        EXPECT_FALSE(layout->SplitFixedWidth(c.line, out));
        // A size mismatch has to end the test here, because the loop below indexes both vectors by
        // the same i.
        ASSERT_EQ(out.size(), c.expected.size()) << zvl::WString(c.line).ToUtf8();
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i].Compare(c.expected[i]), 0) << zvl::WString(c.line).ToUtf8() << " #" << i;
    }

    // Widths far beyond the line give empty texts, not a failure.
    const std::unique_ptr<QVFixedWidthLayout> wide(MakeFixedWidth({0xFFFFFFFFu, 0xFFFFFFFFu, 2}));
    // Added up in 32 bits, the first two widths wrap to 0xFFFFFFFE and the final 2 brings the end
    // back to 0. The third field must still come out empty instead of picking up text from the
    // start of the line.
    std::vector<zvl::WString> out;
    wide->SplitFixedWidth(L"xy", out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].Compare(L"xy"), 0);
    EXPECT_TRUE(out[1].IsEmpty());
    EXPECT_TRUE(out[2].IsEmpty());
}
