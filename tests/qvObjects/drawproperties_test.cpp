/*
 * Exercises the point, line and area draw properties, with the symbol references and name tables
 * they use, through their public setters, getters, CopyFrom and Clone. A value is kept apart from
 * its mode: a setter stores the value and makes its mode explicit, while a TryGet call returns it
 * only as long as that mode stays explicit. That is why many tests change a mode afterwards, to
 * hide a value or to uncover what is still stored. Bad codes show up as log entries, matched by
 * source name and line number. The last tests copy objects with and without a cloner, which
 * decides where their custom symbol pointers lead.
 */
#include "qvObjects/QVDrawProperties.h"

#include "qvObjects/QVCustomSymbols.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvUtils/QVDataCloner.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

using namespace zvl::qv;

namespace {

constexpr const char* kSource = "qvObjects/QVDrawProperties";

// Stand-ins for custom symbols: the draw properties only store and compare these pointers.
int g_symbolSlots[3];
// Takes an index from 0 to 2. The address is distinct and not null but points at an int, so such a
// pointer may only go where nothing dereferences it; the copies made with these pointers pass a
// null cloner.
QVCustomPointSymbol* FakeSymbol(int i) { return reinterpret_cast<QVCustomPointSymbol*>(&g_symbolSlots[i]); }
// Has the same address as FakeSymbol(1). The types differ and no test compares the two, so they
// can't be mixed up.
QVCustomLineStyle* FakeLineStyle() { return reinterpret_cast<QVCustomLineStyle*>(&g_symbolSlots[1]); }
QVCustomFillPattern* FakeFill() { return reinterpret_cast<QVCustomFillPattern*>(&g_symbolSlots[2]); }

} // namespace

TEST(DrawPropertyNames, TablesRoundTripIgnoringCase)
{
    struct Family
    {
        // Codes run from 0 to count - 1, so count itself is the first code without a name.
        std::uint32_t count;
        zvl::WString (*name)(std::uint32_t);
        // The line number logged for a code outside the table. It is matched exactly, so if the
        // number passed to the log changes, this one must follow.
        int logLine;
    };
    const Family families[] = {{36, &GetMarkName, 292}, {6, &GetLineStyleName, 627}, {9, &GetFillPatternName, 843}};

    for (const Family& f : families)
    {
        // Two codes with the same text would make the way back from text to code ambiguous.
        // insert() reports such a repeat through the false in second.
        std::set<std::wstring> seen;
        // Built anew for each family, so the totals below belong to this family's calls alone.
        qvtest::LogCapture cap;
        for (std::uint32_t code = 0; code < f.count; ++code)
        {
            const zvl::WString text = f.name(code);
            ASSERT_FALSE(text.IsEmpty()) << code;
            EXPECT_TRUE(seen.insert(std::wstring(text.c_str())).second) << "duplicate text at " << code;
        }
        EXPECT_EQ(cap.Count(), 0u);
        // The first code past the end and the largest possible one each give an empty text and one
        // log entry. Two entries at logLine and two in all prove that nothing else was logged.
        EXPECT_TRUE(f.name(f.count).IsEmpty());
        EXPECT_TRUE(f.name(0xFFFFFFFFu).IsEmpty());
        EXPECT_EQ(cap.Count(kSource, f.logLine), 2u);
        EXPECT_EQ(cap.Count(), 2u);
    }

    // Every text leads back to its code, whatever its case.
    QVPointDrawProperties point;
    for (std::uint32_t code = 0; code < 36; ++code)
    {
        // Marks are looked up in upper case to show that case is ignored; the line styles and fill
        // patterns below use the text exactly as the table gives it.
        zvl::WString upper = GetMarkName(code);
        upper.MakeUpper();
        ASSERT_TRUE(point.SetMarkByName(upper)) << code;
        // 99 is no valid mark code, so a call that returned true without writing would fail the
        // comparison. The loops below use it in the same way.
        std::uint32_t mark = 99;
        ASSERT_TRUE(point.TryGetMark(mark));
        EXPECT_EQ(mark, code);
    }
    QVLineDrawProperties line;
    for (std::uint32_t code = 0; code < 6; ++code)
    {
        ASSERT_TRUE(line.SetLineStyleByName(GetLineStyleName(code)));
        std::uint32_t style = 99;
        ASSERT_TRUE(line.TryGetLineStyle(style));
        EXPECT_EQ(style, code);
    }
    QVAreaDrawProperties area;
    for (std::uint32_t code = 0; code < 9; ++code)
    {
        ASSERT_TRUE(area.SetFillPatternByName(GetFillPatternName(code)));
        std::uint32_t pattern = 99;
        ASSERT_TRUE(area.TryGetFillPattern(pattern));
        EXPECT_EQ(pattern, code);
    }
}

TEST(DrawPropertyNames, FixedTexts)
{
    struct Case
    {
        zvl::WString actual;
        const wchar_t* expected;
    };
    // Fixes the exact spelling, irregular texts included: "SmallCross" has no space and "Horz.
    // Lines" has a full stop. The ByName setters compare the whole text apart from its case, so a
    // changed spelling would stop old names from being found.
    const Case cases[] = {
        {GetMarkName(0), L"Dot"},
        {GetMarkName(11), L"SmallCross"},
        {GetMarkName(13), L"Filled Upside Triangle"},
        {GetMarkName(15), L"Star 1"},
        {GetMarkName(26), L"Rect Circle Pin"},
        {GetMarkName(33), L"Circle Filled Circle"},
        {GetMarkName(34), L"Custom Mark"},
        {GetMarkName(35), L"None"},
        {GetLineStyleName(0), L"Solid"},
        {GetLineStyleName(3), L"Dash Dot"},
        {GetLineStyleName(4), L"Dash Dot Dot"},
        {GetLineStyleName(5), L"Custom Line"},
        {GetFillPatternName(0), L"None"},
        {GetFillPatternName(4), L"Horz. Lines"},
        {GetFillPatternName(5), L"Vert. Lines"},
        {GetFillPatternName(7), L"Custom Pattern"},
        {GetFillPatternName(8), L"Texture"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, zvl::WString(c.expected));
}

TEST(DrawPropertyNames, UnknownTextClearsModeAndKeepsCode)
{
    QVAreaDrawProperties area;
    EXPECT_TRUE(area.SetFillPatternByName(L"horz. lines"));
    std::uint32_t pattern = 0;
    ASSERT_TRUE(area.TryGetFillPattern(pattern));
    EXPECT_EQ(pattern, 4u);

    // The missing full stop is enough to fail. A failed lookup does not leave the object as it
    // was: the mode drops to not set, which hides the pattern, while code 4 stays stored until the
    // mode is made explicit again.
    EXPECT_FALSE(area.SetFillPatternByName(L"Horz Lines"));
    EXPECT_EQ(area.GetFillMode(), QVStyleModeNotSet);
    EXPECT_FALSE(area.TryGetFillPattern(pattern));
    area.SetFillMode(QVStyleModeExplicit);
    ASSERT_TRUE(area.TryGetFillPattern(pattern));
    EXPECT_EQ(pattern, 4u); // the old code is still there

    QVPointDrawProperties point;
    point.SetMark(17);
    // The empty text is treated like any other unknown name, so it also clears an explicit mode.
    EXPECT_FALSE(point.SetMarkByName(L""));
    EXPECT_EQ(point.GetMarkMode(), QVStyleModeNotSet);
    QVLineDrawProperties line;
    line.SetLineStyle(2);
    // "Custom Mark" is a valid text, but for marks. The line searches its own table only, so the
    // name fails here and clears the style mode.
    EXPECT_FALSE(line.SetLineStyleByName(L"Custom Mark"));
    EXPECT_EQ(line.GetStyleMode(), QVStyleModeNotSet);
}

TEST(DrawPropertyNames, TryGetNameFollowsModeAndLogsUnknownCode)
{
    qvtest::LogCapture cap;
    QVPointDrawProperties point;
    // The text is filled beforehand to show that a false result leaves the caller's variable
    // alone.
    zvl::WString name = L"keep";
    EXPECT_FALSE(point.TryGetMarkName(name));
    EXPECT_EQ(name, zvl::WString(L"keep"));

    // SetMark does not check its range, so 36, one past the last mark, is stored. TryGetMarkName
    // then returns true because the mode is explicit, yet the name is empty. Callers must test the
    // text as well as the result.
    point.SetMark(36);
    EXPECT_TRUE(point.TryGetMarkName(name));
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_TRUE(cap.Has(kSource, 292));

    QVLineDrawProperties line;
    // Codes 6 for lines and 9 for areas are likewise the first ones past their tables and give the
    // same pair of true and an empty name.
    line.SetLineStyle(6);
    EXPECT_TRUE(line.TryGetLineStyleName(name));
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_TRUE(cap.Has(kSource, 627));

    QVAreaDrawProperties area;
    area.SetFillPattern(9);
    EXPECT_TRUE(area.TryGetFillPatternName(name));
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_TRUE(cap.Has(kSource, 843));

    area.SetFillPattern(6);
    EXPECT_TRUE(area.TryGetFillPatternName(name));
    EXPECT_EQ(name, zvl::WString(L"Dots"));
}

TEST(DrawProperties, KindsAndCreateByExactName)
{
    struct Case
    {
        const wchar_t* text;
        // The expected GetKind(): 0 for a point, 1 for a line and 2 for an area.
        int kind; // -1: no object
    };
    // Unlike the ByName setters, CreateDrawProperties minds the case and accepts no extra
    // characters: "point" and "Area " with its trailing space both give a null pointer.
    const Case cases[] = {{L"Point", 0}, {L"Line", 1}, {L"Area", 2}, {L"point", -1},
                          {L"LINE", -1}, {L"", -1},    {L"Area ", -1}, {L"Polygon", -1}};
    for (const Case& c : cases)
    {
        std::unique_ptr<QVDrawProperties> made(CreateDrawProperties(c.text));
        if (c.kind < 0)
        {
            EXPECT_EQ(made, nullptr) << std::wstring(c.text).size();
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetKind(), static_cast<std::uint32_t>(c.kind));
        EXPECT_EQ(made->GetKindName(), zvl::WString(c.text));
        EXPECT_FALSE(made->HasExplicitValues());
        // A new object has no explicit colour, so the 5 must survive the call.
        std::uint32_t color = 5;
        EXPECT_FALSE(made->TryGetColor(color));
        EXPECT_EQ(color, 5u);
    }
}

TEST(DrawProperties, DefaultsOfTheLineAndArea)
{
    QVLineDrawProperties line;
    std::uint8_t width = 0;
    EXPECT_FALSE(line.TryGetWidth(width));
    // The width of 1 is there from construction but can't be read until the mode is explicit.
    // Changing the mode alone, without SetWidth, uncovers it.
    line.SetWidthMode(QVStyleModeExplicit);
    ASSERT_TRUE(line.TryGetWidth(width));
    EXPECT_EQ(width, 1);
    EXPECT_EQ(line.GetCustomScale(), 1.0);
    EXPECT_EQ(line.GetCustomLineStyle(), nullptr);

    QVAreaDrawProperties area;
    EXPECT_EQ(area.GetScale(), 1.0);
    EXPECT_EQ(area.GetAngle(), 0.0);
    EXPECT_EQ(area.GetCustomFill(), nullptr);
    EXPECT_EQ(area.GetOrigin().GetFlags(), 2u);
    EXPECT_EQ(area.GetOrigin().GetCoordinateType(), 5u);
    EXPECT_FALSE(area.GetOrigin().IsXYValid());

    // The arguments are colour, flag, width and line style, in that order. The three style values
    // become explicit at once. The width goes through the same range rule as SetWidth, so 0 turns
    // into 1, and no separate width value is set.
    QVLineDrawProperties made(0x123456, 9, 0, 3);
    std::uint32_t value = 0;
    ASSERT_TRUE(made.TryGetColor(value));
    EXPECT_EQ(value, 0x123456u);
    ASSERT_TRUE(made.TryGetLineStyle(value));
    EXPECT_EQ(value, 3u);
    ASSERT_TRUE(made.TryGetWidth(width));
    EXPECT_EQ(width, 1); // as SetWidth
    EXPECT_EQ(made.GetFlag(), 9);
    double weight = 0.0;
    EXPECT_FALSE(made.TryGetWidthValue(weight));
}

TEST(DrawProperties, WidthIsClampedToItsRange)
{
    // Pairs of given and stored width. Values from 1 to 100 are kept. Outside that range the
    // result is 1 at both ends: 101 becomes 1, not 100.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {57, 57}, {100, 100}, {101, 1}, {255, 1}};
    for (const auto& [given, stored] : cases)
    {
        QVLineDrawProperties line;
        line.SetWidth(static_cast<std::uint8_t>(given));
        std::uint8_t width = 0;
        ASSERT_TRUE(line.TryGetWidth(width));
        EXPECT_EQ(width, stored) << given;
    }
}

TEST(DrawProperties, LineWeightFromValueOrWidthIndex)
{
    // Pairs of width index and resulting weight. From index 6 up the weight stays at 200, so 100
    // gives the same as 6. Index 0 gives 30 because SetWidth has already stored it as 1.
    const std::pair<int, double> byIndex[] = {{1, 30.0}, {2, 60.0}, {3, 90.0},   {4, 106.0},
                                              {5, 140.0}, {6, 200.0}, {100, 200.0}, {0, 30.0}};
    for (const auto& [index, weight] : byIndex)
    {
        QVLineDrawProperties line;
        line.SetWidth(static_cast<std::uint8_t>(index));
        double got = -1.0;
        ASSERT_TRUE(line.TryGetLineWeight(got)) << index;
        EXPECT_EQ(got, weight) << index;
    }

    QVLineDrawProperties line;
    double got = -1.0;
    EXPECT_FALSE(line.TryGetLineWeight(got)); // no width mode
    EXPECT_EQ(got, -1.0);

    line.SetWidth(3);
    // A width value counts only if it is above zero. With 0.0, and with -2.0 below,
    // TryGetLineWeight falls back to the index: width 3 gives 90.
    line.SetWidthValue(0.0);
    EXPECT_FALSE(line.TryGetWidthValue(got));
    ASSERT_TRUE(line.TryGetLineWeight(got));
    EXPECT_EQ(got, 90.0);

    line.SetWidthValue(-2.0);
    ASSERT_TRUE(line.TryGetLineWeight(got));
    EXPECT_EQ(got, 90.0);

    // A positive value takes precedence over the index and is returned unchanged, so the result is
    // 0.35 and no longer 90.
    line.SetWidthValue(0.35);
    ASSERT_TRUE(line.TryGetWidthValue(got));
    EXPECT_EQ(got, 0.35);
    ASSERT_TRUE(line.TryGetLineWeight(got));
    EXPECT_EQ(got, 0.35);

    // The value counts only while the width mode is explicit.
    line.SetWidthMode(QVStyleModeByLayer);
    EXPECT_FALSE(line.TryGetWidthValue(got));
    EXPECT_FALSE(line.TryGetLineWeight(got));
}

TEST(DrawProperties, ModesPerClass)
{
    QVPointDrawProperties point;
    point.SetAllByLayer();
    EXPECT_EQ(point.GetColorMode(), QVStyleModeByLayer);
    EXPECT_EQ(point.GetMarkMode(), QVStyleModeByLayer);
    EXPECT_EQ(point.GetSymbolsMode(), QVStyleModeByLayer);
    EXPECT_TRUE(point.IsColorByLayer());
    // For a point only the colour moves to the parent; mark and symbols keep the by-layer mode
    // from the call before. Code that expects all modes to change here would be wrong for points.
    point.SetAllByParent();
    EXPECT_TRUE(point.IsColorByParent());
    EXPECT_FALSE(point.IsColorByLayer());
    EXPECT_EQ(point.GetMarkMode(), QVStyleModeByLayer);
    EXPECT_EQ(point.GetSymbolsMode(), QVStyleModeByLayer);
    EXPECT_FALSE(point.HasExplicitValues());
    point.SetMark(3);
    EXPECT_TRUE(point.HasExplicitValues());

    QVLineDrawProperties line;
    // A line differs from the point: colour, style and width all change to by parent.
    line.SetAllByParent();
    EXPECT_EQ(line.GetColorMode(), QVStyleModeByParent);
    EXPECT_EQ(line.GetStyleMode(), QVStyleModeByParent);
    EXPECT_EQ(line.GetWidthMode(), QVStyleModeByParent);
    line.SetAllByLayer();
    EXPECT_EQ(line.GetColorMode(), QVStyleModeByLayer);
    EXPECT_EQ(line.GetStyleMode(), QVStyleModeByLayer);
    EXPECT_EQ(line.GetWidthMode(), QVStyleModeByLayer);
    EXPECT_FALSE(line.HasExplicitValues());
    // SetWidthValue makes the shared width mode explicit, just as SetWidth does, so one call is
    // enough to give the line explicit values again.
    line.SetWidthValue(1.5);
    EXPECT_TRUE(line.HasExplicitValues());

    QVAreaDrawProperties area;
    area.SetAllByLayer();
    EXPECT_EQ(area.GetFillMode(), QVStyleModeByLayer);
    EXPECT_EQ(area.GetFillParameterMode(), QVStyleModeByLayer);
    // Areas follow the point's rule: the colour changes, while the fill and its parameter remain
    // by layer.
    area.SetAllByParent();
    EXPECT_TRUE(area.IsColorByParent());
    EXPECT_EQ(area.GetFillMode(), QVStyleModeByLayer);
    EXPECT_EQ(area.GetFillParameterMode(), QVStyleModeByLayer);
    EXPECT_FALSE(area.HasExplicitValues());
    area.SetFillParameter(12);
    EXPECT_TRUE(area.HasExplicitValues());
    std::uint16_t parameter = 0;
    ASSERT_TRUE(area.TryGetFillParameter(parameter));
    EXPECT_EQ(parameter, 12);

    // Setting a colour makes it explicit again.
    area.SetColor(44);
    std::uint32_t color = 0;
    ASSERT_TRUE(area.TryGetColor(color));
    EXPECT_EQ(color, 44u);
    // Only the mode changes here; TryGetColor fails although a colour was set just before.
    area.SetColorByLayer();
    EXPECT_FALSE(area.TryGetColor(color));
}

TEST(DrawProperties, AnglesReadBackAsGiven)
{
    QVAreaDrawProperties area;
    area.SetAngle(30.0);
    EXPECT_NEAR(area.GetAngle(), 30.0, 1e-9);
    // Angles read back within one turn: -30 + 360 gives 330, and 400 - 360 gives 40 below. The
    // comparisons allow a tiny tolerance for rounding.
    area.SetAngle(-30.0);
    EXPECT_NEAR(area.GetAngle(), 330.0, 1e-9);
    area.SetAngle(400.0);
    EXPECT_NEAR(area.GetAngle(), 40.0, 1e-9);

    QVSymbolReference ref;
    ref.SetAngle(45.0);
    EXPECT_NEAR(ref.GetAngle(), 45.0, 1e-9);

    // A copy keeps the stored value, so it reads back the same.
    QVAreaDrawProperties copy;
    area.SetAngle(75.0);
    copy.CopyFrom(area, nullptr);
    EXPECT_NEAR(copy.GetAngle(), 75.0, 1e-9);
}

TEST(SymbolReference, DefaultsAndLoggedEmptyKindZero)
{
    QVSymbolReference def;
    EXPECT_EQ(def.GetSymbol(), nullptr);
    EXPECT_EQ(def.GetKind(), 2u);
    EXPECT_EQ(def.GetScaleX(), 1.0);
    EXPECT_EQ(def.GetScaleY(), 1.0);
    EXPECT_EQ(def.GetAngle(), 0.0);

    qvtest::LogCapture cap;
    QVSymbolReference ok(FakeSymbol(0), 0);
    // A null symbol alone is no reason to log. Only null together with kind 0 is reported, so this
    // one with kind 1 stays silent.
    QVSymbolReference noSymbol(nullptr, 1);
    EXPECT_EQ(cap.Count(), 0u);

    // The pair is logged but still stored, so the object exists with kind 0 and no symbol. The
    // constructor and SetSymbol log under different line numbers, 46 and 55.
    QVSymbolReference bad(nullptr, 0);
    EXPECT_EQ(bad.GetKind(), 0u);
    EXPECT_TRUE(cap.Has(kSource, 46));

    ok.SetSymbol(nullptr, 0);
    EXPECT_TRUE(cap.Has(kSource, 55));
    EXPECT_EQ(ok.GetSymbol(), nullptr);
    EXPECT_EQ(ok.GetKind(), 0u);
    EXPECT_EQ(cap.Count(), 2u);

    // SetSymbol replaces both parts, which brings a reference back from the empty state. The kind
    // is stored as given.
    ok.SetSymbol(FakeSymbol(1), 7);
    ok.SetScale(2.0, 3.0);
    EXPECT_EQ(ok.GetSymbol(), FakeSymbol(1));
    EXPECT_EQ(ok.GetKind(), 7u);
    EXPECT_EQ(ok.GetScaleX(), 2.0);
    EXPECT_EQ(ok.GetScaleY(), 3.0);
}

TEST(PointDrawProperties, SymbolListBounds)
{
    QVPointDrawProperties point;
    // An empty list has no valid index, not even 0. Reading returns null and removing returns
    // false.
    EXPECT_EQ(point.GetSymbol(0), nullptr);
    EXPECT_FALSE(point.RemoveSymbol(0));

    QVSymbolReference a(FakeSymbol(0), 1);
    point.AddSymbol(a);
    point.AddSymbol(QVSymbolReference(FakeSymbol(1), 2));
    ASSERT_EQ(point.GetSymbolCount(), 2);
    a.SetScale(9.0, 9.0);
    EXPECT_EQ(point.GetSymbol(0)->GetScaleX(), 1.0); // a copy was added

    // With two entries the valid indexes are 0 and 1, so -1 and 2 are the nearest ones outside on
    // either side.
    EXPECT_EQ(point.GetSymbol(-1), nullptr);
    EXPECT_EQ(point.GetSymbol(2), nullptr);
    EXPECT_FALSE(point.RemoveSymbol(-1));
    EXPECT_FALSE(point.RemoveSymbol(2));
    // Removal closes the gap: the entry from index 1 is now at index 0. Indexes and pointers taken
    // before a removal must not be used after it.
    ASSERT_TRUE(point.RemoveSymbol(0));
    ASSERT_EQ(point.GetSymbolCount(), 1);
    EXPECT_EQ(point.GetSymbol(0)->GetSymbol(), FakeSymbol(1));
}

TEST(PointDrawProperties, CopyFromTakesExplicitValuesModesAndAppendsSymbols)
{
    QVPointDrawProperties source;
    source.SetColor(7);
    source.SetColorByLayer(); // mode 2 with a value of 7
    source.SetMark(12);
    // Set before AddSymbol below, and still by layer when the target takes it over: adding a
    // symbol does not make this mode explicit.
    source.SetSymbolsMode(QVStyleModeByLayer);
    source.SetFlag(4);
    QVSymbolReference ref(FakeSymbol(2), 5);
    ref.SetScale(2.0, 0.5);
    ref.SetAngle(90.0);
    source.AddSymbol(ref);

    QVPointDrawProperties target;
    target.SetColor(3);
    target.SetMark(1);
    target.AddSymbol(QVSymbolReference(FakeSymbol(0), 1));
    target.AddSymbol(QVSymbolReference(FakeSymbol(1), 1));

    target.CopyFrom(source, nullptr);
    EXPECT_TRUE(target.IsColorByLayer());
    // CopyFrom took the by-layer mode but not the 7 behind it, since the source's colour was not
    // explicit. Making the mode explicit uncovers what the target had stored.
    target.SetColorMode(QVStyleModeExplicit);
    std::uint32_t value = 0;
    ASSERT_TRUE(target.TryGetColor(value));
    EXPECT_EQ(value, 3u); // the target's own colour
    ASSERT_TRUE(target.TryGetMark(value));
    EXPECT_EQ(value, 12u);
    EXPECT_EQ(target.GetSymbolsMode(), QVStyleModeByLayer);
    EXPECT_EQ(target.GetFlag(), 4);

    // The target's two symbols stay in front and the source's one follows, 2 + 1 = 3. Copying the
    // same source again would add its symbols once more.
    ASSERT_EQ(target.GetSymbolCount(), 3);
    EXPECT_EQ(target.GetSymbol(0)->GetSymbol(), FakeSymbol(0));
    const QVSymbolReference* copied = target.GetSymbol(2);
    EXPECT_EQ(copied->GetSymbol(), FakeSymbol(2));
    EXPECT_EQ(copied->GetKind(), 5u);
    EXPECT_EQ(copied->GetScaleX(), 2.0);
    EXPECT_EQ(copied->GetScaleY(), 0.5);
    EXPECT_NEAR(copied->GetAngle(), 90.0, 1e-9);

    // A mark that is not explicit in the source is not taken, but its mode is.
    QVPointDrawProperties byParent;
    byParent.SetMark(30);
    byParent.SetMarkMode(QVStyleModeByParent);
    target.CopyFrom(byParent, nullptr);
    EXPECT_EQ(target.GetMarkMode(), QVStyleModeByParent);
    target.SetMarkMode(QVStyleModeExplicit);
    ASSERT_TRUE(target.TryGetMark(value));
    EXPECT_EQ(value, 12u);

    // Copying into itself or from another kind changes nothing.
    target.SetFlag(4);
    // Symbols are appended, so without a check for the same object the list would not stay at
    // three.
    target.CopyFrom(target, nullptr);
    EXPECT_EQ(target.GetSymbolCount(), 3);
    // The line carries colour 1 and flag 1. Not even the flag, which both kinds have, is taken
    // from an object of another kind.
    QVLineDrawProperties line(1, 1, 1, 1);
    target.CopyFrom(line, nullptr);
    EXPECT_EQ(target.GetFlag(), 4);
}

TEST(LineDrawProperties, CopyFromAndClone)
{
    QVLineDrawProperties source;
    source.SetColor(0xAA);
    // Must follow SetColor, which would make the mode explicit again.
    source.SetColorByParent();
    source.SetLineStyle(5);
    source.SetCustomLineStyle(FakeLineStyle());
    source.SetCustomScale(2.5);
    source.SetWidth(7);
    source.SetWidthValue(0.25);
    source.SetFlag(2);

    // Clone returns a new object that the caller owns, hence the unique_ptr. With a null cloner
    // the custom line style pointer is carried over unchanged.
    std::unique_ptr<QVDrawProperties> made(source.Clone(nullptr));
    ASSERT_NE(made, nullptr);
    auto* copy = dynamic_cast<QVLineDrawProperties*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsColorByParent());
    // The point's CopyFrom left the target's own colour behind a mode that is not explicit. The
    // line behaves differently, and making the mode explicit shows which value was taken.
    copy->SetColorMode(QVStyleModeExplicit);
    std::uint32_t value = 0;
    ASSERT_TRUE(copy->TryGetColor(value));
    EXPECT_EQ(value, 0xAAu); // the line takes the colour whatever its mode
    ASSERT_TRUE(copy->TryGetLineStyle(value));
    EXPECT_EQ(value, 5u);
    std::uint8_t width = 0;
    ASSERT_TRUE(copy->TryGetWidth(width));
    EXPECT_EQ(width, 7);
    double widthValue = 0.0;
    ASSERT_TRUE(copy->TryGetWidthValue(widthValue));
    EXPECT_EQ(widthValue, 0.25);
    EXPECT_EQ(copy->GetCustomLineStyle(), FakeLineStyle());
    EXPECT_EQ(copy->GetCustomScale(), 2.5);
    EXPECT_EQ(copy->GetFlag(), 2);

    // A source without a custom line style leaves the target's; a width value that does
    // not count is not taken.
    QVLineDrawProperties plain;
    // SetWidthValue makes the width mode explicit, so the next line has to take that back to get a
    // value that is stored but does not count.
    plain.SetWidthValue(0.8);
    plain.SetWidthMode(QVStyleModeByLayer);
    copy->CopyFrom(plain, nullptr);
    EXPECT_EQ(copy->GetCustomLineStyle(), FakeLineStyle());
    // The scale is copied even when there is no custom line style to go with it, so the kept style
    // now has 1.0 instead of 2.5.
    EXPECT_EQ(copy->GetCustomScale(), 1.0);
    EXPECT_EQ(copy->GetWidthMode(), QVStyleModeByLayer);
    // The copy took over the by-layer mode but kept its earlier value, so 0.25 appears again
    // rather than 0.8.
    copy->SetWidthMode(QVStyleModeExplicit);
    ASSERT_TRUE(copy->TryGetWidthValue(widthValue));
    EXPECT_EQ(widthValue, 0.25);
    EXPECT_EQ(copy->GetStyleMode(), QVStyleModeNotSet);
}

TEST(AreaDrawProperties, CopyFromAndClone)
{
    QVAreaDrawProperties source;
    source.SetColor(0x10);
    source.SetFillPattern(7);
    source.SetCustomFill(FakeFill());
    source.SetFillParameter(3);
    // Has to come after SetFillParameter, which makes the mode explicit. The source now holds a 3
    // that CopyFrom must not take.
    source.SetFillParameterMode(QVStyleModeByLayer);
    source.SetAngle(12.0);
    source.SetScale(4.0);
    QVCoordRecord origin(2, 5);
    origin.x = 10.0;
    origin.y = 20.0;
    source.SetOrigin(origin);
    source.SetFlag(1);

    QVAreaDrawProperties target;
    target.SetFillParameter(99);
    target.CopyFrom(source, nullptr);
    std::uint32_t value = 0;
    ASSERT_TRUE(target.TryGetColor(value));
    EXPECT_EQ(value, 0x10u);
    ASSERT_TRUE(target.TryGetFillPattern(value));
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(target.GetFillParameterMode(), QVStyleModeByLayer);
    // The mode was copied as by layer and hides the number, so it is made explicit to see which
    // parameter is stored.
    target.SetFillParameterMode(QVStyleModeExplicit);
    std::uint16_t parameter = 0;
    ASSERT_TRUE(target.TryGetFillParameter(parameter));
    EXPECT_EQ(parameter, 99); // not explicit in the source
    EXPECT_EQ(target.GetCustomFill(), FakeFill());
    EXPECT_NEAR(target.GetAngle(), 12.0, 1e-9);
    EXPECT_EQ(target.GetScale(), 4.0);
    EXPECT_EQ(target.GetOrigin().x, 10.0);
    EXPECT_EQ(target.GetOrigin().y, 20.0);
    EXPECT_EQ(target.GetFlag(), 1);

    std::unique_ptr<QVDrawProperties> clone(source.Clone(nullptr));
    ASSERT_NE(clone, nullptr);
    // Kind 2 stands for the area class, which the static_cast on the next line relies on.
    EXPECT_EQ(clone->GetKind(), 2u);
    EXPECT_EQ(static_cast<QVAreaDrawProperties*>(clone.get())->GetCustomFill(), FakeFill());
}

TEST(PointDrawProperties, ValueCopiesAreIndependent)
{
    QVPointDrawProperties a;
    a.SetMark(5);
    a.AddSymbol(QVSymbolReference(FakeSymbol(0), 1));
    // The copy has its own list of references, so scaling or adding in b does not reach a. The
    // symbols they point to are still shared.
    QVPointDrawProperties b(a);
    b.GetSymbol(0)->SetScale(3.0, 3.0);
    b.AddSymbol(QVSymbolReference(FakeSymbol(1), 1));
    EXPECT_EQ(a.GetSymbolCount(), 1);
    EXPECT_EQ(a.GetSymbol(0)->GetScaleX(), 1.0);

    std::unique_ptr<QVPointDrawProperties> clone(b.Clone(nullptr));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetSymbolCount(), 2);
    // Shrinks the original after cloning; the clone keeps its two entries because the lists are
    // separate.
    b.RemoveSymbol(0);
    EXPECT_EQ(clone->GetSymbolCount(), 2);
    std::uint32_t mark = 0;
    ASSERT_TRUE(clone->TryGetMark(mark));
    EXPECT_EQ(mark, 5u);
}

TEST(DrawProperties, ThroughAClonerReferencesBecomeTheDestinationsItems)
{
    QVDataOptions options;
    QVData source(options);
    QVData target(options);
    auto symbol = std::make_shared<QVCustomPointSymbol>();
    // The two symbols are different objects with the same name. Only the second is put in the
    // target's library, so a result equal to targetSymbol must come from a match by name.
    symbol->SetName(L"Hydrant");
    auto targetSymbol = std::make_shared<QVCustomPointSymbol>();
    targetSymbol->SetName(L"Hydrant");
    ASSERT_TRUE(target.GetCustomSymbols()->AddPointSymbol(targetSymbol, true));
    auto sourceStyle = std::make_shared<QVCustomLineStyle>();
    // No style of this name is added to the target, which makes this the case without a match.
    sourceStyle->SetName(L"Rail");

    QVPointDrawProperties point;
    // The draw properties get a raw pointer, so the shared_ptr must stay alive while point and its
    // copies are used.
    point.AddSymbol(QVSymbolReference(symbol.get(), 3));
    QVLineDrawProperties line;
    line.SetCustomLineStyle(sourceStyle.get());

    QVDataCloner cloner(&source, &target);
    std::unique_ptr<QVPointDrawProperties> pointCopy(point.Clone(&cloner));
    std::unique_ptr<QVLineDrawProperties> lineCopy(line.Clone(&cloner));
    ASSERT_EQ(pointCopy->GetSymbolCount(), 1);
    EXPECT_EQ(pointCopy->GetSymbol(0)->GetSymbol(), targetSymbol.get());
    // Only the symbol pointer is exchanged by the cloner; the kind of the reference is kept.
    EXPECT_EQ(pointCopy->GetSymbol(0)->GetKind(), 3u);
    // A line style the destination lacks is the cloner's new copy.
    EXPECT_NE(lineCopy->GetCustomLineStyle(), nullptr);
    EXPECT_NE(lineCopy->GetCustomLineStyle(), sourceStyle.get());

    // Without a cloner the references stay as they are.
    std::unique_ptr<QVPointDrawProperties> plain(point.Clone(nullptr));
    EXPECT_EQ(plain->GetSymbol(0)->GetSymbol(), symbol.get());
}
