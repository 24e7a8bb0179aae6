/*
 * Checks how a drawing value is found for an object when several places may supply it: its own
 * style, its layer, its feature code, that code's layer, a default layer or a parent. The resolve
 * functions write the value to an output argument and return the source that supplied it, so the
 * tests give the sources different values and check both results. The mode in a style steers the
 * search by ending it, sending it to a layer or handing it to the parent. Similar rules are then
 * checked for the effective layer and for point symbols.
 */
#include "qvObjects/QVDrawResolution.h"

#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVLayers.h"
#include "qvObjects/QVObjects.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zvl::qv;

namespace {

const std::wstring kMessage = L"couldn't read color even from default layer style";

// Returns a new object that the tests hand straight to a SetStyle or SetDrawProperties call and
// never delete themselves. The mode is set last because SetLineStyle makes it explicit.
QVLineDrawProperties* LineStyle(std::uint32_t style, QVStyleMode mode = QVStyleModeExplicit)
{
    auto* p = new QVLineDrawProperties();
    p->SetLineStyle(style);
    p->SetStyleMode(mode);
    return p;
}

// Follows the same order as LineStyle: SetColor would otherwise overwrite the requested mode.
QVLineDrawProperties* ColorStyle(std::uint32_t color, QVStyleMode mode = QVStyleModeExplicit)
{
    auto* p = new QVLineDrawProperties();
    p->SetColor(color);
    p->SetColorMode(mode);
    return p;
}

// A line with its own layer, a feature code (with its own layer) and a default layer; each
// source holds a different line style so the answer shows where it came from.
struct Fixture
{
    // Members are destroyed in reverse order, so the line goes first and the layers and feature
    // code it points to outlive it. Keep the line last.
    QVLayer ownLayer;
    QVLayer codeLayer;
    QVLayer defaultLayer;
    QVFeatureCode feature{L"FENCE"};
    QVLine line;

    Fixture()
    {
        // 11 means the own layer, 44 the code's layer and 22 the default layer. The tests add 33
        // for the feature code and 7 for the own style.
        ownLayer.SetDrawProperties(1, LineStyle(11));
        codeLayer.SetDrawProperties(1, LineStyle(44));
        defaultLayer.SetDrawProperties(1, LineStyle(22));
        feature.SetLayer(&codeLayer);
        line.SetLayer(&ownLayer);
    }
    // Kept out of the constructor so that a test can also have a line without codes.
    void AddCode() { line.AddCode(new QVPointCode(&feature)); }
    QVStyleSource Resolve(std::uint32_t& out, const QVLayer* dl)
    {
        return ResolveDrawProperty(QVLineStyleProperty{}, 1, line, out, dl, nullptr);
    }
};

} // namespace

TEST(DrawResolution, OwnExplicitStyleWinsOverEverything)
{
    Fixture f;
    f.AddCode();
    // With this, all possible sources hold a value, and only the order of the search can make 7
    // the answer.
    f.feature.SetDrawProperties(1, LineStyle(33));
    f.line.SetStyle(LineStyle(7));
    std::uint32_t out = 0;
    EXPECT_EQ(f.Resolve(out, &f.defaultLayer), QVStyleSourceOwnStyle);
    EXPECT_EQ(out, 7u);
}

TEST(DrawResolution, ByLayerFallsThroughCodeCodeLayerAndDefault)
{
    Fixture f;
    f.AddCode();
    // The stored 0 is hidden by the mode, which sends the search on to the line's own layer.
    f.line.SetStyle(LineStyle(0, QVStyleModeByLayer));
    std::uint32_t out = 0;
    EXPECT_EQ(f.Resolve(out, &f.defaultLayer), QVStyleSourceOwnLayer);
    EXPECT_EQ(out, 11u);

    // From here the source that answered is taken away before the next call, so the result moves
    // on one step at a time: 11, 33, 44, 22.
    f.ownLayer.SetDrawProperties(1, nullptr);
    f.feature.SetDrawProperties(1, LineStyle(33));
    EXPECT_EQ(f.Resolve(out, &f.defaultLayer), QVStyleSourceFeatureCode);
    EXPECT_EQ(out, 33u);

    // A by-layer mode in the feature code's style means the layer of the code, not that of the
    // line, so the answer is 44.
    f.feature.SetDrawProperties(1, LineStyle(0, QVStyleModeByLayer));
    EXPECT_EQ(f.Resolve(out, &f.defaultLayer), QVStyleSourceFeatureCodeLayer);
    EXPECT_EQ(out, 44u);

    f.codeLayer.SetDrawProperties(1, nullptr);
    EXPECT_EQ(f.Resolve(out, &f.defaultLayer), QVStyleSourceDefaultLayer);
    EXPECT_EQ(out, 22u);
}

TEST(DrawResolution, NoStyleNoCodesReadsOwnLayer)
{
    Fixture f;
    std::uint32_t out = 0;
    EXPECT_EQ(f.Resolve(out, nullptr), QVStyleSourceOwnLayer);
    EXPECT_EQ(out, 11u);
}

TEST(DrawResolution, UnsetModeSkipsOwnLayerAndLogsOnlyAfterDefault)
{
    Fixture f;
    // A style whose mode is not set differs from having no style: without one the own layer
    // answers with 11, but here that layer is passed over and the default layer gives 22.
    f.line.SetStyle(LineStyle(5, QVStyleModeNotSet));
    std::uint32_t out = 99;
    EXPECT_EQ(f.Resolve(out, &f.defaultLayer), QVStyleSourceDefaultLayer);
    EXPECT_EQ(out, 22u);

    qvtest::LogCapture log;
    out = 99;
    // Without a default layer the search ends silently. This call must come before the one with
    // the empty layer, because both share one log capture and the message would already be there.
    EXPECT_EQ(f.Resolve(out, nullptr), QVStyleSourceNone);
    EXPECT_EQ(out, 99u);
    EXPECT_FALSE(log.HasMessage(kMessage));

    QVLayer empty;
    EXPECT_EQ(f.Resolve(out, &empty), QVStyleSourceNone);
    EXPECT_EQ(out, 99u);
    EXPECT_TRUE(log.HasMessage(kMessage));
}

TEST(DrawResolution, ColourByParent)
{
    QVLine parent;
    QVLine child;
    child.SetStyle(ColorStyle(0, QVStyleModeByParent));
    QVLayer dl;
    // 0xFF would show up in out if the search went on past the parent.
    dl.SetDrawProperties(1, ColorStyle(0xFF));
    std::uint32_t out = 1;
    // Parent without an explicit colour: 5, nothing written, nothing further tried.
    parent.SetStyle(ColorStyle(0x10, QVStyleModeByLayer));
    EXPECT_EQ(ResolveDrawProperty(QVColorProperty{}, 1, child, out, &dl, &parent), QVStyleSourceParent);
    EXPECT_EQ(out, 1u);
    // A missing parent gives the same answer as one without an explicit colour. The returned
    // source therefore doesn't prove that out was written, and callers must give it a usable value
    // beforehand.
    EXPECT_EQ(ResolveDrawProperty(QVColorProperty{}, 1, child, out, &dl, nullptr), QVStyleSourceParent);
    EXPECT_EQ(out, 1u);
    parent.SetStyle(ColorStyle(0x20));
    EXPECT_EQ(ResolveDrawProperty(QVColorProperty{}, 1, child, out, &dl, &parent), QVStyleSourceParent);
    EXPECT_EQ(out, 0x20u);
}

TEST(DrawResolution, AreaFillPatternReadsSeparateAreaStyle)
{
    // An area holds two styles at once: SetStyle takes the line part and SetAreaStyle the fill.
    // The kind argument selects which of them is read.
    QVArea area;
    area.SetStyle(LineStyle(3));
    auto* fill = new QVAreaDrawProperties();
    fill->SetFillPattern(8);
    fill->SetFillMode(QVStyleModeExplicit);
    area.SetAreaStyle(fill);
    std::uint32_t out = 0;
    EXPECT_EQ(ResolveDrawProperty(QVFillPatternProperty{}, 2, area, out, nullptr, nullptr), QVStyleSourceOwnStyle);
    EXPECT_EQ(out, 8u);
    // The line style of the same object answers kind 1.
    EXPECT_EQ(ResolveDrawProperty(QVLineStyleProperty{}, 1, area, out, nullptr, nullptr), QVStyleSourceOwnStyle);
    EXPECT_EQ(out, 3u);
}

TEST(DrawResolution, StyleOfAnotherClassHasNoValue)
{
    QVPoint point;
    auto* style = new QVPointDrawProperties();
    style->SetMark(4);
    style->SetMarkMode(QVStyleModeExplicit);
    point.SetStyle(style);
    // The 9s must survive, since a point style has neither a line width nor a fill parameter.
    std::uint8_t width = 9;
    std::uint16_t parameter = 9;
    std::uint32_t mark = 0;
    EXPECT_EQ(ResolveDrawProperty(QVLineWidthProperty{}, 0, point, width, nullptr, nullptr), QVStyleSourceNone);
    EXPECT_EQ(ResolveDrawProperty(QVFillParameterProperty{}, 0, point, parameter, nullptr, nullptr), QVStyleSourceNone);
    EXPECT_EQ(width, 9);
    EXPECT_EQ(parameter, 9);
    EXPECT_EQ(ResolveDrawProperty(QVMarkProperty{}, 0, point, mark, nullptr, nullptr), QVStyleSourceOwnStyle);
    EXPECT_EQ(mark, 4u);
    // A kind that is not the style's own reads nothing from it.
    EXPECT_EQ(ResolveDrawProperty(QVMarkProperty{}, 1, point, mark = 0, nullptr, nullptr), QVStyleSourceNone);
}

TEST(DrawResolution, StyleOrLayerDirect)
{
    QVLayer layer;
    auto* lp = new QVLineDrawProperties();
    lp->SetWidth(5);
    lp->SetWidthMode(QVStyleModeExplicit);
    layer.SetDrawProperties(1, lp);
    std::uint8_t width = 0;
    // With neither a style nor a layer there is nothing to read. A null style alone is allowed and
    // leads to the layer.
    EXPECT_EQ(ResolveStyleOrLayer(QVLineWidthProperty{}, 1, nullptr, width, nullptr, nullptr), QVStyleSourceNone);
    EXPECT_EQ(ResolveStyleOrLayer(QVLineWidthProperty{}, 1, nullptr, width, &layer, nullptr), QVStyleSourceOwnLayer);
    EXPECT_EQ(width, 5);
    // Kind 2 reads the layer's area properties, which have no width.
    EXPECT_EQ(ResolveStyleOrLayer(QVLineWidthProperty{}, 2, nullptr, width, &layer, nullptr), QVStyleSourceNone);
    // An unknown kind such as 7 is answered with no source.
    EXPECT_EQ(ResolveStyleOrLayer(QVLineWidthProperty{}, 7, nullptr, width, &layer, nullptr), QVStyleSourceNone);
}

TEST(EffectiveLayer, FittingCodeFirstCodeAndDefault)
{
    QVLayer first;
    QVLayer second;
    QVFeatureCode pointCode{L"P"};
    pointCode.SetCodeType(0);
    pointCode.SetLayer(&first);
    QVFeatureCode lineCode{L"L"};
    lineCode.SetCodeType(1);
    lineCode.SetLayer(&second);

    QVLine line;
    line.AddCode(new QVPointCode(nullptr));
    line.AddCode(new QVPointCode(&pointCode));
    // The second code has a layer but is of type 0 and doesn't fit a line. Without a fitting code
    // only the first one is consulted, and that leads nowhere.
    EXPECT_EQ(GetEffectiveLayer(&line, nullptr, true), nullptr); // first code has no feature code
    QVLine line2;
    line2.AddCode(new QVPointCode(&pointCode));
    // The first code supplies the layer here even though its type doesn't fit.
    EXPECT_EQ(GetEffectiveLayer(&line2, nullptr, true), &first);
    line2.AddCode(new QVPointCode(&lineCode));
    // The fitting code of type 1 now wins although it comes second.
    EXPECT_EQ(GetEffectiveLayer(&line2, nullptr, true), &second);
    QVLayer own;
    line2.SetLayer(&own);
    EXPECT_EQ(GetEffectiveLayer(&line2, nullptr, true), &own);
    EXPECT_EQ(GetEffectiveLayer(nullptr, nullptr, false), nullptr);

    QVData data{QVDataOptions()};
    QVLayersLibrary* library = data.GetOrCreateLayersLibrary();
    auto* current = new QVLayer();
    library->AddLayer(current);
    // The layer just added is the last one, so count - 1 finds it even if the library already held
    // others.
    library->SetCurrentLayer(library->GetLayerCount() - 1);
    QVPoint bare;
    // Passing true as the last argument rules out the data's current layer as a fallback; false
    // allows it.
    EXPECT_EQ(GetEffectiveLayer(&bare, &data, true), nullptr);
    EXPECT_EQ(GetEffectiveLayer(&bare, &data, false), current);
    EXPECT_EQ(GetEffectiveLayer(&bare, nullptr, false), nullptr);
}

TEST(ResolveSymbols, OrderOfSourcesAndKinds)
{
    // An empty reference is enough, as only the number of symbols is checked.
    QVSymbolReference ref;
    QVLayer layer;
    auto* layerPoint = new QVPointDrawProperties();
    layerPoint->AddSymbol(ref);
    layerPoint->AddSymbol(ref);
    layer.SetDrawProperties(0, layerPoint);

    std::vector<QVSymbolReference> out;
    QVLine line;
    line.SetLayer(&layer);
    // A line gets no symbols, although both its own layer and the default layer have two.
    EXPECT_EQ(ResolveSymbols(line, &layer, out), QVStyleSourceNone);
    EXPECT_TRUE(out.empty());

    QVPoint point;
    auto* own = new QVPointDrawProperties();
    own->SetSymbolsMode(QVStyleModeByLayer);
    point.SetStyle(own);
    point.SetLayer(&layer);
    EXPECT_EQ(ResolveSymbols(point, nullptr, out), QVStyleSourceOwnLayer);
    EXPECT_EQ(out.size(), 2u);
    // The mode is still by layer, yet the own symbol now wins: a list with entries goes before the
    // layer.
    own->AddSymbol(ref);
    EXPECT_EQ(ResolveSymbols(point, nullptr, out), QVStyleSourceOwnStyle);
    EXPECT_EQ(out.size(), 3u); // appended, not emptied

    QVPoint plain;
    EXPECT_EQ(ResolveSymbols(plain, nullptr, out), QVStyleSourceNone);
    EXPECT_EQ(ResolveSymbols(plain, &layer, out), QVStyleSourceDefaultLayer);
    // 2 from the layer, 1 from the own style and 2 from the default layer. A caller who wants only
    // one result must clear the vector first.
    EXPECT_EQ(out.size(), 5u);
}
