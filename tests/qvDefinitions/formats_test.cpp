/*
 * Checks single format records and the process-wide catalogue that holds them. The record tests
 * build items and descriptors by hand, with helpers that turn bit and feature numbers into masks
 * and sets, and mostly walk tables of inputs and expected answers. The catalogue tests share one
 * instance that is built on first use, so its translated names depend on the translator the global
 * environment installs beforehand. Rejected input is followed through a log capture, which counts
 * messages by source name and number.
 */
#include "qvDefinitions/QVFormats.h"
#include "qvDefinitions/QVFormatsData.h"
#include "support/LogCapture.h"
#include "zvlutils/Translate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

// A log message is identified by its source name plus a number, so these strings must match what
// the library passes when it logs. Tests that also compare the total from Count() prove that
// nothing else was logged.
const char* const kFormatsSource = "qvDefinitions/QVFormats";
const char* const kCatalogSource = "qvDefinitions/QVFormatsData";

// Builds a 64-bit mask from bit numbers: Bits({0, 2}) is 1 | 4 = 5. A number of 64 or more adds
// nothing, because QVMask::Bit yields an empty mask for it.
std::uint64_t Bits(std::initializer_list<unsigned> bits)
{
    QVMask mask;
    for (unsigned b : bits)
        mask |= QVMask::Bit(b);
    return mask;
}

// The same idea for feature numbers, but a number outside 0 to 77 throws std::out_of_range instead
// of being dropped. Features({}) is the empty set.
QVFeatureSet Features(std::initializer_list<int> numbers)
{
    QVFeatureSet set;
    for (int n : numbers)
        set |= QVFeatureSet(n);
    return set;
}

// Inputs for Make, with defaults for a plain descriptor, so that a test sets only the fields it is
// about.
struct DescriptorFields
{
    QVDirection direction = DIRECTION_BOTH;
    std::uint64_t groups = 0;
    std::uint64_t kinds = Bits({0});
    std::uint64_t distanceUnits = 0;
    std::uint64_t angleUnits = 0;
    QVFeatureSet features;
    // The tests expect both -1 and 0 to mean that there is no point name limit.
    std::int32_t limit = -1;
    const wchar_t* extensions = L"txt|csv";
};

// The four masks are passed side by side and share one type, so swapping two of them still
// compiles. Keep the order groups, kinds, distance units, angle units.
QVFormatDescriptor Make(const DescriptorFields& s)
{
    return QVFormatDescriptor(7, L"Key", L"Name (*.txt)", s.direction, L"ExportLib", L"ImportLib", L"Family",
                              s.extensions, L"Filter (*.txt)|", s.groups, s.kinds, s.distanceUnits, s.angleUnits,
                              s.features, s.limit);
}

// Translates the two category names the catalogue translates, and one it must leave alone.
class TestTranslator : public zvl::Translator
{
public:
    bool Translate(const zvl::WString& key, zvl::WString& text) const override
    {
        // "Points" is listed as a trap: if the catalogue sent that name through the translator it
        // would become "Punkte", and the check on data kind 0 would fail.
        static const std::map<std::wstring, std::wstring> texts = {
            {L"Stake Reports", L"Absteckberichte"},
            {L"Stake Report Configs", L"Absteckvorlagen"},
            {L"Points", L"Punkte"},
        };
        auto it = texts.find(key.str());
        // An unknown key returns false and leaves the caller's text untouched.
        if (it == texts.end())
            return false;
        text = it->second;
        return true;
    }
};

// The catalogue is built once per process; the translator is in place before any test asks for it.
class TranslatorEnvironment : public ::testing::Environment
{
public:
    // SetTranslator hands back the translator it replaces. It is kept so that TearDown can
    // reinstall it before m_translator is destroyed with this object.
    void SetUp() override { m_previous = zvl::SetTranslator(&m_translator); }
    void TearDown() override { zvl::SetTranslator(m_previous); }

private:
    TestTranslator m_translator;
    zvl::Translator* m_previous = nullptr;
};

// Initialising this global registers the environment before the tests run. GoogleTest takes
// ownership of the object, so it must not be deleted here; the pointer itself is never read.
[[maybe_unused]] ::testing::Environment* const g_translatorEnvironment =
    ::testing::AddGlobalTestEnvironment(new TranslatorEnvironment);

} // namespace

// ---- records ----

TEST(FormatRecords, MatchesDirectionByDirectionAndGroups)
{
    // A request of 0 is met by import or both, 1 by export or both, and 2 by both alone. The
    // groups are tested as well, and both tests must pass.
    struct Case
    {
        QVDirection own;
        std::uint64_t groups;
        std::uint32_t asked;
        std::uint64_t enabled;
        bool expected;
    };
    // Only group bits 0 to 2 count. An item with groups {0, 2} has mask 5; with only bit 0
    // enabled, 5 & 1 = 1 differs from 5 and the item is rejected. An item with just bit 5 is
    // accepted even when nothing is enabled.
    const Case cases[] = {
        {DIRECTION_BOTH, 0, 0, 0, true},
        {DIRECTION_BOTH, 0, 1, 0, true},
        {DIRECTION_BOTH, 0, 2, 0, true},
        {DIRECTION_IMPORT, 0, 0, 0, true},
        {DIRECTION_IMPORT, 0, 1, 0, false},
        {DIRECTION_IMPORT, 0, 2, 0, false},
        {DIRECTION_EXPORT, 0, 0, 0, false},
        {DIRECTION_EXPORT, 0, 1, 0, true},
        {DIRECTION_EXPORT, 0, 2, 0, false},
        // groups: every group of the item must be enabled; bits 3..63 play no part
        {DIRECTION_BOTH, Bits({0}), 0, 0, false},
        {DIRECTION_BOTH, Bits({0}), 0, Bits({0}), true},
        {DIRECTION_BOTH, Bits({0}), 0, Bits({0, 1, 2, 40}), true},
        {DIRECTION_BOTH, Bits({0}), 0, Bits({1, 2}), false},
        {DIRECTION_BOTH, Bits({0, 2}), 1, Bits({0}), false},
        {DIRECTION_BOTH, Bits({0, 2}), 1, Bits({0, 2}), true},
        {DIRECTION_BOTH, Bits({5}), 1, 0, true},
        {DIRECTION_BOTH, 0, 1, ~std::uint64_t(0), true},
        // a rejected direction wins over the groups
        {DIRECTION_IMPORT, 0, 1, 7, false},
    };
    for (const Case& c : cases) {
        QVCatalogItem item(L"Item", c.own, c.groups);
        EXPECT_EQ(item.MatchesDirection(c.asked, c.enabled), c.expected)
            << "own " << c.own << " groups " << c.groups << " asked " << c.asked << " enabled " << c.enabled;
    }
}

// A direction above 2 is logged once per call and then ignored, so the import-only item passes for
// 7 while the grouped item still depends on its group bit.
TEST(FormatRecords, MatchesDirectionWithUnknownDirectionLogsAndTestsGroupsOnly)
{
    LogCapture cap;
    QVCatalogItem importOnly(L"Item", DIRECTION_IMPORT, 0);
    EXPECT_TRUE(importOnly.MatchesDirection(7, 0));
    EXPECT_EQ(cap.Count(kFormatsSource, 56), 1u);
    EXPECT_EQ(cap.Count(), 1u);

    // Clearing restarts the count, so the 2 expected below comes from the two calls that follow.
    cap.Clear();
    QVCatalogItem grouped(L"Item", DIRECTION_EXPORT, Bits({1}));
    EXPECT_FALSE(grouped.MatchesDirection(3, 0));
    EXPECT_TRUE(grouped.MatchesDirection(3, Bits({1})));
    EXPECT_EQ(cap.Count(kFormatsSource, 56), 2u);
}

TEST(FormatRecords, HasGroupReadsOnlyItsBit)
{
    QVCatalogItem item(L"Item", DIRECTION_BOTH, Bits({0, 2}));
    EXPECT_TRUE(item.HasGroup(0));
    EXPECT_FALSE(item.HasGroup(1));
    EXPECT_TRUE(item.HasGroup(2));
    // Shifting a 64-bit value by 64 or more is undefined in C++ and on common processors wraps
    // round. Both 64 and 4000000000 are multiples of 64 and would wrap to bit 0, which is set
    // here, so a missing range check would show up as true.
    EXPECT_FALSE(item.HasGroup(64));
    EXPECT_FALSE(item.HasGroup(4000000000u));
}

TEST(FormatRecords, ExtensionsSplitAtBarWithOptionalDot)
{
    struct Case
    {
        const wchar_t* extensions;
        bool withDot;
        std::vector<zvl::WString> all;
        zvl::WString first;
    };
    // The dot goes in front of each part, even the wildcard. An empty string gives an empty list,
    // not a list with one empty or lone-dot entry, and its first extension is empty with or
    // without the dot.
    const Case cases[] = {
        {L"txt|csv", true, {L".txt", L".csv"}, L".txt"},
        {L"txt|csv", false, {L"txt", L"csv"}, L"txt"},
        {L"xml", false, {L"xml"}, L"xml"},
        {L"dat|csv|txt", true, {L".dat", L".csv", L".txt"}, L".dat"},
        {L"*", true, {L".*"}, L".*"},
        {L"", true, {}, L""},
        {L"", false, {}, L""},
    };
    for (const Case& c : cases) {
        DescriptorFields fields;
        fields.extensions = c.extensions;
        const QVFormatDescriptor f = Make(fields);
        EXPECT_EQ(f.GetExtensions(c.withDot), c.all) << c.extensions;
        EXPECT_EQ(f.GetFirstExtension(c.withDot), c.first) << c.extensions;
    }
}

// Several rules can fit one descriptor, so their order is part of the behaviour. The rows with two
// candidates pin it down, and reordering the rules changes the answers.
TEST(FormatRecords, UserDefinedGroupTakesTheFirstRuleThatHolds)
{
    struct Case
    {
        std::uint64_t kinds;
        QVDirection direction;
        QVFeatureSet features;
        const wchar_t* expected;
    };
    // Feature 5 beats 46, and 46 beats 27. With 27 alone, kind 7 decides between the cross-section
    // and cut-sheet groups. Feature 70 counts for direction both but not for import. Kind 0 is
    // tried before kind 2 with feature 17, and for kind 18 feature 22 beats 21. When no rule holds
    // the result is an empty string.
    const Case cases[] = {
        {Bits({0}), DIRECTION_BOTH, Features({5}), L"USER_DEFINED_ESRI_SHAPE"},
        {Bits({0, 7}), DIRECTION_BOTH, Features({5, 46}), L"USER_DEFINED_ESRI_SHAPE"},
        {Bits({7}), DIRECTION_BOTH, Features({46, 27}), L"USER_DEFINED_RAW"},
        {Bits({0, 7}), DIRECTION_BOTH, Features({27}), L"USER_DEFINED_XSECTIONS"},
        {Bits({0}), DIRECTION_BOTH, Features({27}), L"USER_DEFINED_CUT_SHEET"},
        {Bits({0}), DIRECTION_BOTH, Features({70}), L"USER_DEFINED_ZORVEL_ASCII"},
        {Bits({0}), DIRECTION_IMPORT, Features({70}), L"USER_DEFINED_CUSTOM_FIXED"},
        {Bits({0}), DIRECTION_EXPORT, Features({}), L"USER_DEFINED_CUSTOM"},
        {Bits({0, 2}), DIRECTION_EXPORT, Features({17}), L"USER_DEFINED_CUSTOM"},
        {Bits({2}), DIRECTION_BOTH, Features({17}), L"USER_DEFINED_CODE_LIBRARY"},
        {Bits({2}), DIRECTION_BOTH, Features({}), L""},
        {Bits({18}), DIRECTION_BOTH, Features({21, 22}), L"USER_DEFINED_RAW_TS"},
        {Bits({18}), DIRECTION_BOTH, Features({21}), L"USER_DEFINED_RAW_GPS"},
        {Bits({18, 13}), DIRECTION_BOTH, Features({}), L"USER_DEFINED_ROAD_SURVEY"},
        {Bits({31}), DIRECTION_IMPORT, Features({}), L"USER_DEFINED_POINT_CLOUDS"},
        {Bits({1, 3}), DIRECTION_BOTH, Features({70, 22}), L""},
    };
    for (const Case& c : cases) {
        DescriptorFields fields;
        fields.kinds = c.kinds;
        fields.direction = c.direction;
        fields.features = c.features;
        EXPECT_EQ(Make(fields).GetUserDefinedGroup(), zvl::WString(c.expected))
            << "kinds " << c.kinds << " direction " << c.direction;
    }
}

// A point name limit needs a positive number and a matching kind: 10 applies to kind 0 but not to
// kind 1, while -1 and 0 apply to neither. Kind numbers past the mask width answer false.
TEST(FormatRecords, DataKindAndPointNameTests)
{
    DescriptorFields fields;
    fields.kinds = Bits({0});
    fields.limit = 10;
    const QVFormatDescriptor pointsOnly = Make(fields);
    EXPECT_TRUE(pointsOnly.SupportsOnlyDataKind(0));
    EXPECT_FALSE(pointsOnly.SupportsOnlyDataKind(1));
    EXPECT_FALSE(pointsOnly.SupportsOnlyDataKind(64));
    EXPECT_TRUE(pointsOnly.HasPointNameLimit(0));
    EXPECT_FALSE(pointsOnly.HasPointNameLimit(1));
    EXPECT_EQ(pointsOnly.GetPointNameLimit(), 10);

    // With two kinds the mask is 3, so each kind is supported but neither is the only one.
    fields.kinds = Bits({0, 1});
    fields.limit = -1;
    const QVFormatDescriptor twoKinds = Make(fields);
    EXPECT_FALSE(twoKinds.SupportsOnlyDataKind(0));
    EXPECT_TRUE(twoKinds.SupportsDataKind(0));
    EXPECT_TRUE(twoKinds.SupportsDataKind(1));
    EXPECT_FALSE(twoKinds.SupportsDataKind(2));
    EXPECT_FALSE(twoKinds.SupportsDataKind(100));
    EXPECT_FALSE(twoKinds.HasPointNameLimit(0));

    fields.limit = 0;
    EXPECT_FALSE(Make(fields).HasPointNameLimit(0));
}

// A choice is offered when there is something to choose. Distance bit 0 alone or angle bit 3 alone
// gives none, whereas distance bit 27 or angle bit 6 is enough by itself.
TEST(FormatRecords, UnitChoices)
{
    struct Case
    {
        std::uint64_t distance;
        std::uint64_t angle;
        QVFeatureSet features;
        bool distanceChecked;   // OffersDistanceUnitChoice(true)
        bool distanceUnchecked; // OffersDistanceUnitChoice(false)
        bool angleChecked;
        bool angleUnchecked;
        bool any;               // OffersUnitChoice()
    };
    // Feature 58 suppresses the choice only when the caller asks for it to be checked.
    // OffersUnitChoice follows the unchecked answers: distance {0, 1, 2} with feature 58 gives
    // false when checked, true when unchecked, and true overall.
    const Case cases[] = {
        {0, 0, Features({}), false, false, false, false, false},
        {Bits({0}), 0, Features({}), false, false, false, false, false},
        {Bits({27}), 0, Features({}), true, true, false, false, true},
        {Bits({0, 1, 2}), 0, Features({}), true, true, false, false, true},
        {Bits({0, 1, 2}), 0, Features({58}), false, true, false, false, true},
        {0, Bits({6}), Features({}), false, false, true, true, true},
        {0, Bits({3}), Features({}), false, false, false, false, false},
        {Bits({0}), Bits({0, 3}), Features({58}), false, false, false, true, true},
        {Bits({27}), Bits({6}), Features({58}), false, true, false, true, true},
    };
    for (const Case& c : cases) {
        DescriptorFields fields;
        fields.distanceUnits = c.distance;
        fields.angleUnits = c.angle;
        fields.features = c.features;
        const QVFormatDescriptor f = Make(fields);
        // Adds the masks of the current row to any failure below, since the checks themselves do
        // not print them.
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << " angle " << c.angle);
        EXPECT_EQ(f.OffersDistanceUnitChoice(true), c.distanceChecked);
        EXPECT_EQ(f.OffersDistanceUnitChoice(false), c.distanceUnchecked);
        EXPECT_EQ(f.OffersAngleUnitChoice(true), c.angleChecked);
        EXPECT_EQ(f.OffersAngleUnitChoice(false), c.angleUnchecked);
        EXPECT_EQ(f.OffersUnitChoice(), c.any);
        // Having units is weaker than offering a choice: distance mask 1 has units but leaves
        // nothing to choose.
        EXPECT_EQ(f.HasDistanceUnits(), c.distance != 0);
        EXPECT_EQ(f.HasAngleUnits(), c.angle != 0);
    }
}

// Valid feature numbers are 0 to 77. Unlike the group and kind tests, which answer false for a
// number out of range, a bad feature number throws.
TEST(FormatRecords, FeatureNumbersOutsideTheSetThrow)
{
    DescriptorFields fields;
    fields.features = Features({0, 77});
    const QVFormatDescriptor f = Make(fields);
    EXPECT_TRUE(f.HasFeature(0));
    EXPECT_TRUE(f.HasFeature(77));
    EXPECT_FALSE(f.HasFeature(76));

    for (int bad : {78, -1, 1000}) {
        // Written as try and catch because the message text is compared too, which EXPECT_THROW
        // cannot do.
        try {
            (void)f.HasFeature(bad);
            // Reached only if the call returns; without this failure a missing exception would
            // pass unnoticed.
            ADD_FAILURE() << "no exception for " << bad;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid bitset position");
        }
        // The braces matter: QVFeatureSet(bad) as a statement would declare a new variable called
        // bad, default-constructed, and test nothing.
        EXPECT_THROW(QVFeatureSet{bad}, std::out_of_range);
    }
    EXPECT_TRUE(f.HasFeature(77)); // unchanged after the failures
}

TEST(FormatRecords, MasksFromBitNumbers)
{
    // The operands are widened to 64 bits before shifting, because 1 << 63 would overflow a 32-bit
    // int.
    EXPECT_EQ((QVMask::Bit(0) | QVMask::Bit(27) | QVMask::Bit(63)).Value(),
              (std::uint64_t(1) << 63) | (std::uint64_t(1) << 27) | 1u);
    EXPECT_EQ(QVMask::None().Value(), 0u);
    EXPECT_EQ(QVMask::Bit(64).Value(), 0u);
    EXPECT_EQ(Features({3, 70}) | Features({5}), Features({3, 5, 70}));
    EXPECT_EQ(QVFeatureSet::None().Count(), 0u);
}

// All fields get distinctive values, so a constructor or copy that mixes up two of them is
// noticed.
TEST(FormatRecords, AccessorsAndCopiesKeepEveryField)
{
    const QVFormatDescriptorAlt original(199, L"TextCustom", L"Text (*.txt)", DIRECTION_EXPORT, L"ExportParsers",
                                         L"ImportParsers", L"Text", L"txt|csv", L"Text Files (*.txt)|", Bits({0}),
                                         Bits({0, 36}), Bits({27}), Bits({6}), Features({11, 71}), 12);
    const QVFormatDescriptorAlt copy(original);
    // Copying into the base type keeps the base fields but drops the derived type, so IsAlternate
    // answers false for this object only.
    const QVFormatDescriptor sliced(original);
    // The elements of a braced list must share one type, hence the casts to the base pointer.
    for (const QVFormatDescriptor* f : {static_cast<const QVFormatDescriptor*>(&original),
                                        static_cast<const QVFormatDescriptor*>(&copy), &sliced}) {
        EXPECT_EQ(f->GetId(), 199u);
        EXPECT_TRUE(f->HasId(199));
        EXPECT_FALSE(f->HasId(28));
        EXPECT_EQ(f->GetKey(), L"TextCustom");
        EXPECT_EQ(f->GetName(), L"Text (*.txt)");
        EXPECT_EQ(f->GetDirection(), DIRECTION_EXPORT);
        // True selects the export library and false the import library.
        EXPECT_EQ(f->GetPluginLibrary(true), L"ExportParsers");
        EXPECT_EQ(f->GetPluginLibrary(false), L"ImportParsers");
        EXPECT_EQ(f->GetFamilyName(), L"Text");
        EXPECT_EQ(f->GetFileFilter(), L"Text Files (*.txt)|");
        EXPECT_TRUE(f->HasGroup(0));
        EXPECT_TRUE(f->SupportsDataKind(36));
        EXPECT_TRUE(f->SupportsDistanceUnit(27));
        EXPECT_FALSE(f->SupportsDistanceUnit(0));
        EXPECT_TRUE(f->SupportsAngleUnit(6));
        EXPECT_TRUE(f->HasFeature(71));
        EXPECT_FALSE(f->HasFeature(70));
        EXPECT_EQ(f->GetPointNameLimit(), 12);
    }
    EXPECT_TRUE(original.IsAlternate());
    EXPECT_TRUE(copy.IsAlternate());
    EXPECT_FALSE(sliced.IsAlternate());

    // deleted through the base, as the catalogue does
    std::unique_ptr<QVCatalogItem> owned(new QVFormatDescriptorAlt(original));
    // When owned goes out of scope it deletes the derived object through the base pointer, which
    // is defined only if the base destructor is virtual.
    EXPECT_EQ(owned->GetName(), L"Text (*.txt)");
}

// The three classes can overlap: kind 36 belongs to all of them. Kinds in no class, and numbers
// too large for a 64-bit mask such as 1000, answer false throughout.
TEST(FormatRecords, DataKindInfoClassifiesKinds)
{
    struct Case
    {
        std::uint32_t kind;
        bool point;
        bool line;
        bool road;
    };
    const Case cases[] = {
        {0, true, false, false},  {1, true, false, false}, {2, false, false, false}, {3, false, true, false},
        {4, false, false, false}, {5, false, false, true}, {6, false, false, true},  {7, false, false, true},
        {8, false, false, false}, {10, false, false, true}, {13, false, false, false}, {36, true, true, true},
        {37, false, false, false}, {1000, false, false, false},
    };
    for (const Case& c : cases) {
        const QVDataKindInfo info(c.kind, L"Kind", DIRECTION_BOTH, 0);
        EXPECT_EQ(info.GetKind(), c.kind);
        EXPECT_EQ(info.IsPointKind(), c.point) << c.kind;
        EXPECT_EQ(info.IsLineKind(), c.line) << c.kind;
        EXPECT_EQ(info.IsRoadKind(), c.road) << c.kind;
    }
}

// Reading stops at the first character that is not part of the number, and a value too large is
// clamped to 2147483647. A result of 0 therefore cannot tell "0" from empty or non-numeric text.
TEST(FormatRecords, ToIntReadsTheLeadingNumber)
{
    EXPECT_EQ(ToInt(L""), 0);
    EXPECT_EQ(ToInt(L"42"), 42);
    EXPECT_EQ(ToInt(L"-17abc"), -17);
    EXPECT_EQ(ToInt(L"abc"), 0);
    EXPECT_EQ(ToInt(L"99999999999"), 2147483647);
}

// ---- catalogue ----

TEST(FormatCatalog, TwoThreadsAskingFirstGetOneCatalogue)
{
    // Each thread writes its own slot and both are joined before the slots are read, so the test
    // adds no data race of its own. First-time construction is contested only if nothing earlier
    // in the process has asked for the instance.
    QVFormatsData* seen[2] = {nullptr, nullptr};
    std::thread a([&] { seen[0] = QVFormatsData::GetInstance(); });
    std::thread b([&] { seen[1] = QVFormatsData::GetInstance(); });
    a.join();
    b.join();
    // An assertion that stops the test, because the pointer is dereferenced below.
    ASSERT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], QVFormatsData::GetInstance());
    EXPECT_EQ(seen[0]->GetFormatCount(), 224u);
}

TEST(FormatCatalog, DataKindsInOrderWithTranslatedStakeNames)
{
    QVFormatsData* catalog = QVFormatsData::GetInstance();
    // Both selections append to the same vector, so one comparison covers the import list followed
    // by the export list.
    std::vector<const QVDataKindInfo*> all;
    catalog->SelectDataKinds(all, DIRECTION_IMPORT, 7);
    catalog->SelectDataKinds(all, DIRECTION_EXPORT, 7);

    std::vector<std::uint32_t> kinds;
    for (const QVDataKindInfo* info : all)
        kinds.push_back(info->GetKind());
    // The order is the catalogue's own, not numeric: 18 stands between 2 and 5. Export has the 28
    // import kinds plus 13, 16, 19 and 35, which makes 32.
    const std::vector<std::uint32_t> importKinds = {0,  3,  4,  1,  2,  18, 5,  6,  7,  10, 8,  14, 15, 11,
                                                    17, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 34, 36};
    const std::vector<std::uint32_t> exportKinds = {0,  3,  4,  1,  2,  18, 5,  6,  7,  10, 8,
                                                    14, 15, 13, 16, 11, 17, 19, 20, 22, 23, 24,
                                                    25, 26, 27, 28, 29, 30, 31, 34, 35, 36};
    std::vector<std::uint32_t> expected = importKinds;
    expected.insert(expected.end(), exportKinds.begin(), exportKinds.end());
    EXPECT_EQ(kinds, expected);

    // only the two stake-report names go through the translator
    EXPECT_EQ(catalog->FindDataKind(19)->GetName(), L"Absteckberichte");
    EXPECT_EQ(catalog->FindDataKind(20)->GetName(), L"Absteckvorlagen");
    EXPECT_EQ(catalog->FindDataKind(0)->GetName(), L"Points");
    EXPECT_EQ(catalog->FindDataKind(27)->GetName(), L"3D Models");

    // names are fixed when the catalogue is built
    zvl::Translator* previous = zvl::SetTranslator(nullptr);
    EXPECT_EQ(QVFormatsData::GetInstance()->FindDataKind(19)->GetName(), L"Absteckberichte");
    // Puts the test translator back for the rest of the run. The check above does not abort on
    // failure, so this line is still reached.
    zvl::SetTranslator(previous);
}

TEST(FormatCatalog, SelectDataKindsByDirectionAndGroups)
{
    QVFormatsData* catalog = QVFormatsData::GetInstance();
    struct Case
    {
        std::uint32_t direction;
        std::uint64_t groups;
        std::size_t count;
    };
    // Enabling no groups leaves only ungrouped kinds: 19 of 28 for import and 22 of 32 for export.
    // Bit 0 brings back 3 of them for direction both (19 to 22), and bit 2 brings back 6 for
    // export (22 to 28). These counts must follow any change to the kind records.
    const Case cases[] = {
        {DIRECTION_IMPORT, 7, 28}, {DIRECTION_IMPORT, 0, 19}, {DIRECTION_EXPORT, 7, 32},
        {DIRECTION_EXPORT, 0, 22}, {DIRECTION_BOTH, 7, 28},   {DIRECTION_BOTH, 0, 19},
        {DIRECTION_BOTH, Bits({0}), 22}, {DIRECTION_EXPORT, Bits({2}), 28},
    };
    for (const Case& c : cases) {
        std::vector<const QVDataKindInfo*> out;
        catalog->SelectDataKinds(out, c.direction, c.groups);
        EXPECT_EQ(out.size(), c.count) << "direction " << c.direction << " groups " << c.groups;
    }
    std::vector<const QVDataKindInfo*> noGroups;
    catalog->SelectDataKinds(noGroups, DIRECTION_EXPORT, 0);
    // Confirms that the shorter list was cut for the right reason: no kind in it carries any of
    // the three groups.
    for (const QVDataKindInfo* info : noGroups) {
        for (std::uint32_t g = 0; g < 3; ++g)
            EXPECT_FALSE(info->HasGroup(g)) << info->GetKind();
    }
}

// Kinds 9, 21, 32 and 33 are known to have no record and return null silently; other missing
// numbers return null and are logged.
TEST(FormatCatalog, FindDataKindLogsOnlyUnexpectedMisses)
{
    QVFormatsData* catalog = QVFormatsData::GetInstance();
    // Capture starts after the catalogue has been obtained, so messages from building it cannot
    // disturb the counts.
    LogCapture cap;
    for (std::uint32_t quiet : {9u, 21u, 32u, 33u})
        EXPECT_EQ(catalog->FindDataKind(quiet), nullptr) << quiet;
    EXPECT_EQ(cap.Count(), 0u);

    for (std::uint32_t logged : {12u, 37u, 1000u})
        EXPECT_EQ(catalog->FindDataKind(logged), nullptr) << logged;
    EXPECT_EQ(cap.Count(kCatalogSource, 3198), 3u);
    EXPECT_EQ(cap.Count(), 3u);

    cap.Clear();
    const QVDataKindInfo* lines = catalog->FindDataKind(3);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->GetName(), L"Lines");
    EXPECT_TRUE(lines->HasGroup(0));
    EXPECT_EQ(cap.Count(), 0u);
}

// With 224 formats the last valid index is 223, and 224 is the first to be refused.
TEST(FormatCatalog, GetFormatOutsideTheListLogs)
{
    QVFormatsData* catalog = QVFormatsData::GetInstance();
    const std::uint64_t count = catalog->GetFormatCount();
    LogCapture cap;
    EXPECT_NE(catalog->GetFormat(count - 1), nullptr);
    EXPECT_TRUE(catalog->IsValidFormatIndex(static_cast<std::uint32_t>(count - 1)));
    EXPECT_EQ(cap.Count(), 0u);

    EXPECT_EQ(catalog->GetFormat(count), nullptr);
    // The largest index catches a check written as index + 1 <= count, where the sum wraps to 0
    // and passes.
    EXPECT_EQ(catalog->GetFormat(~std::uint64_t(0)), nullptr);
    // IsValidFormatIndex answers without logging, so three bad indexes leave only two messages.
    EXPECT_FALSE(catalog->IsValidFormatIndex(static_cast<std::uint32_t>(count)));
    EXPECT_EQ(cap.Count(kCatalogSource, 3120), 2u);
    EXPECT_EQ(cap.Count(), 2u);
}

TEST(FormatCatalog, SelectionsAppendInAscendingOrder)
{
    QVFormatsData* catalog = QVFormatsData::GetInstance();
    // The two marker values show that results are appended and the vector is not cleared. They are
    // in descending order, so the sort check has to start behind them.
    std::vector<std::uint32_t> out = {9999, 8888};
    catalog->SelectFormats(out, DIRECTION_BOTH, 7);
    // Guards against an empty selection, for which the sort check and the loop would pass without
    // testing anything.
    ASSERT_GT(out.size(), 2u);
    EXPECT_EQ(out[0], 9999u);
    EXPECT_EQ(out[1], 8888u);
    EXPECT_TRUE(std::is_sorted(out.begin() + 2, out.end()));
    for (auto it = out.begin() + 2; it != out.end(); ++it)
        EXPECT_EQ(catalog->GetFormat(*it)->GetDirection(), DIRECTION_BOTH);

    std::vector<std::uint32_t> points = {4242};
    catalog->FormatsForDataKind(points, 0, DIRECTION_IMPORT, 7);
    ASSERT_GT(points.size(), 1u);
    EXPECT_EQ(points[0], 4242u);
    EXPECT_TRUE(std::is_sorted(points.begin() + 1, points.end()));
    for (auto it = points.begin() + 1; it != points.end(); ++it)
        EXPECT_TRUE(catalog->GetFormat(*it)->SupportsDataKind(0));
}

TEST(FormatCatalog, FormatsForDataKindWithoutRecordAppendsNothing)
{
    QVFormatsData* catalog = QVFormatsData::GetInstance();
    // rows do carry 9, 21 and 33, which have no category record
    bool someRowCarries9 = false;
    for (std::uint64_t i = 0; i < catalog->GetFormatCount(); ++i)
        someRowCarries9 = someRowCarries9 || catalog->GetFormat(i)->SupportsDataKind(9);
    // Without a row that carries kind 9, an empty result below would prove nothing about the
    // missing record.
    ASSERT_TRUE(someRowCarries9);

    LogCapture cap;
    // This lookup stays silent even for 12, which FindDataKind logs. The vector keeps just its
    // marker, 1, for each kind.
    for (std::uint32_t kind : {9u, 12u, 21u, 33u, 40u}) {
        std::vector<std::uint32_t> out = {1};
        catalog->FormatsForDataKind(out, kind, DIRECTION_BOTH, 7);
        EXPECT_EQ(out, std::vector<std::uint32_t>{1}) << kind;
    }
    EXPECT_EQ(cap.Count(), 0u);
}

TEST(FormatCatalog, SelectFormatsWithUnknownDirectionLogsPerRecord)
{
    QVFormatsData* catalog = QVFormatsData::GetInstance();
    std::vector<std::uint32_t> byGroups;
    catalog->SelectFormats(byGroups, 0, 0);
    // Builds the expected result independently: with no groups enabled and the direction ignored,
    // the rows left are those without a group.
    std::vector<std::uint32_t> noGroupRows;
    for (std::uint64_t i = 0; i < catalog->GetFormatCount(); ++i) {
        if (!catalog->GetFormat(i)->HasGroup(0))
            noGroupRows.push_back(static_cast<std::uint32_t>(i));
    }

    LogCapture cap;
    std::vector<std::uint32_t> out;
    // Direction 3 is unknown, so each record tested logs one message, whether or not it is then
    // selected.
    catalog->SelectFormats(out, 3, 0);
    EXPECT_EQ(cap.Count(kFormatsSource, 56), catalog->GetFormatCount());
    EXPECT_EQ(out, noGroupRows);

    cap.Clear();
    out.clear();
    // With all three groups enabled neither test rejects anything, so the whole catalogue is
    // returned.
    catalog->SelectFormats(out, 3, 7);
    EXPECT_EQ(out.size(), catalog->GetFormatCount());
}
