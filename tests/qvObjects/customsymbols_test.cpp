/*
 * These tests cover user-defined point symbols, line styles and fill patterns, and the library
 * that holds them through shared pointers. They check which values make an item valid, how indexes
 * and names outside the held range are answered, and what a copy shares with its source. Without a
 * cloner a clone shares the block or image; with one, the library's items are rebuilt in the
 * destination container together with what they refer to. An item whose name the destination
 * already holds is not copied again.
 */
#include "qvObjects/QVCustomSymbols.h"

#include "qvObjects/QVBlocks.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvUtils/QVDataCloner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace zvl::qv;

namespace {

// The three bytes are mere filler that makes the image non-empty; what tests tell images apart by
// is the code, which comes back from GetFormatCode.
std::shared_ptr<QVCustomSymbolImage> Image(std::uint32_t code)
{
    auto image = std::make_shared<QVCustomSymbolImage>();
    image->SetData(code, {1, 2, 3});
    return image;
}

} // namespace

TEST(CustomSymbols, RotationIsStoredNegatedAndReduced)
{
    QVCustomLineStyle style;
    // Angles come back reduced to a single turn starting at 0: -90 gives 270, and 725 loses two
    // full turns of 360 to give 5.
    const double cases[][2] = {{30, 30}, {0, 0}, {-90, 270}, {725, 5}};
    for (const auto& c : cases)
    {
        style.SetRotation(c[0]);
        EXPECT_NEAR(style.GetRotation(), c[1], 1e-9) << c[0];
    }
    // Copying has to carry the stored angle over as it is. Passing it through the setter's
    // negation once more would turn 30 into 330.
    QVCustomLineStyle copy;
    style.SetRotation(30);
    copy.CopyFrom(style, nullptr);
    EXPECT_NEAR(copy.GetRotation(), 30, 1e-9);
}

TEST(CustomSymbols, ValidityEdges)
{
    QVCustomPointSymbol symbol;
    symbol.SetName(L"S");
    symbol.SetMode(4);
    // NaN needs a check of its own, because comparisons such as size <= 0 are false for it and
    // would let it through.
    symbol.SetSize(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(symbol.IsValid());
    symbol.SetSize(0.5);
    EXPECT_TRUE(symbol.IsValid());
    symbol.SetName(L"");
    EXPECT_FALSE(symbol.IsValid());

    QVCustomSymbolImage image;
    // An image needs both a nonzero code and at least one byte. The steps below lack both, then
    // the bytes, then the code, before the last one has everything.
    EXPECT_FALSE(image.IsValid());
    image.SetData(2, {});
    EXPECT_FALSE(image.IsValid());
    image.SetData(0, {9});
    EXPECT_FALSE(image.IsValid());
    // The argument comes from the image itself, so the single byte must survive even if the setter
    // replaces its storage.
    image.SetData(2, image.GetData()); // its own bytes
    EXPECT_TRUE(image.IsValid());
    EXPECT_EQ(image.GetData().size(), 1u);

    // A pattern can be built on a null image; it is invalid but still answers its kind.
    QVCustomFillPattern noImage(nullptr);
    EXPECT_FALSE(noImage.IsValid());
    EXPECT_EQ(noImage.GetKind(), 2u);
}

TEST(CustomSymbols, VerticesAndIndexes)
{
    QVCustomPointSymbol symbol;
    // The return value is the new count, not the index: the vertex that returned 2 is read back
    // with index 1.
    EXPECT_EQ(symbol.AddVertex(QVCoord2D(1, 2)), 1);
    EXPECT_EQ(symbol.AddVertex(QVCoord2D(3, 4)), 2);
    ASSERT_NE(symbol.GetVertex(1), nullptr);
    EXPECT_EQ(symbol.GetVertex(2), nullptr);
    // This is the largest unsigned value, what -1 turns into as an index. The range check must
    // reject it without adding to it first.
    EXPECT_EQ(symbol.GetVertex(~0ull), nullptr);
    // Two vertices become four. The copy must settle how many to take before it appends, or the
    // list would grow ahead of the loop.
    symbol.CopyFrom(symbol, nullptr); // appends its own vertices
    EXPECT_EQ(symbol.GetVertexCount(), 4u);
    symbol.ClearVertices();
    EXPECT_EQ(symbol.GetVertexCount(), 0u);

    QVCustomSymbolsLibrary library;
    EXPECT_EQ(library.GetPointSymbol(0), nullptr);
    EXPECT_EQ(library.GetLineStyle(~0ull), nullptr);
    EXPECT_EQ(library.GetFillPattern(1), nullptr);
    EXPECT_FALSE(library.AddPointSymbol(nullptr, true));
    EXPECT_FALSE(library.AddImage(nullptr));
    // An image without data is refused like a null one, so the library can't be filled with
    // unusable images.
    EXPECT_FALSE(library.AddImage(std::make_shared<QVCustomSymbolImage>()));
    EXPECT_EQ(library.FindPointSymbol(L"", false), nullptr);
    // With no cloner and nothing to copy, the call has to return quietly.
    library.CloneAll(nullptr);
}

TEST(CustomSymbols, CloneSharesBlockAndFillImage)
{
    auto block = std::make_shared<QVBlockDefinition>();
    auto style = std::make_shared<QVCustomLineStyle>();
    style->SetName(L"RAIL");
    style->SetLength(2.0);
    style->SetScale(3.0);
    style->SetBlock(block);
    std::shared_ptr<QVCustomLineStyle> clone = style->Clone();
    EXPECT_EQ(clone->GetBlock(), block);
    EXPECT_EQ(clone->GetScale(), 3.0);
    EXPECT_EQ(clone->GetLength(), 2.0);
    // weak_from_this can be locked just for objects already owned by a shared_ptr, so this shows
    // that Clone hands out a properly owned object.
    EXPECT_EQ(clone->weak_from_this().lock(), clone);

    auto image = Image(1);
    QVCustomFillPattern pattern(image);
    pattern.SetName(L"HATCH");
    // The pattern itself lives on the stack, so Clone must work without shared ownership of its
    // source.
    std::shared_ptr<QVCustomFillPattern> copy = pattern.Clone();
    EXPECT_EQ(copy->GetImage(), image);
    EXPECT_EQ(copy->GetName(), L"HATCH");
}

TEST(CustomSymbols, CloneAllCopiesIntoTheDestinationLibrary)
{
    QVData from{QVDataOptions()};
    QVData to{QVDataOptions()};
    QVCustomSymbolsLibrary* source = from.GetCustomSymbols();
    ASSERT_NE(source, nullptr);

    // The block isn't added to the source's block definitions; the cloner reaches it through the
    // symbol alone.
    auto block = std::make_shared<QVBlockDefinition>();
    block->SetName(L"BLK");
    auto withBlock = std::make_shared<QVCustomPointSymbol>();
    withBlock->SetName(L"TREE");
    withBlock->SetBlock(block);
    auto bare = std::make_shared<QVCustomPointSymbol>();
    bare->SetName(L"BARE");
    auto pattern = std::make_shared<QVCustomFillPattern>(Image(4));
    pattern->SetName(L"GRASS");
    ASSERT_TRUE(source->AddPointSymbol(withBlock, true));
    ASSERT_TRUE(source->AddPointSymbol(bare, true));
    ASSERT_TRUE(source->AddFillPattern(pattern));

    // The destination already holds a BARE: it is taken, not replaced.
    auto existing = std::make_shared<QVCustomPointSymbol>();
    existing->SetName(L"BARE");
    existing->SetMode(1);
    ASSERT_TRUE(to.GetCustomSymbols()->AddPointSymbol(existing, true));

    QVDataCloner cloner(&from, &to);
    // Two symbols result: the copied TREE and the BARE that was there before.
    source->CloneAll(&cloner);
    QVCustomSymbolsLibrary* target = to.GetCustomSymbols();
    EXPECT_EQ(target->GetPointSymbolCount(), 2u);
    EXPECT_EQ(target->FindPointSymbol(L"BARE", true), existing);
    std::shared_ptr<QVCustomPointSymbol> tree = target->FindPointSymbol(L"TREE", true);
    ASSERT_NE(tree, nullptr);
    // Through a cloner neither the symbol nor its block may be shared with the source, unlike a
    // plain Clone. The names show that the content came along.
    EXPECT_NE(tree, withBlock);
    ASSERT_NE(tree->GetBlock(), nullptr);
    EXPECT_NE(tree->GetBlock(), block);
    EXPECT_EQ(tree->GetBlock()->GetName(), L"BLK");

    std::shared_ptr<QVCustomFillPattern> grass = target->FindFillPattern(L"GRASS");
    ASSERT_NE(grass, nullptr);
    ASSERT_NE(grass->GetImage(), nullptr);
    EXPECT_NE(grass->GetImage(), pattern->GetImage());
    EXPECT_EQ(grass->GetImage()->GetFormatCode(), 4u);
    // The copied image is also entered in the destination library's own image list, once.
    EXPECT_EQ(target->GetImageCount(), 1u);

    // A symbol without a block copied through a cloner has none.
    QVCustomPointSymbol plain;
    plain.CopyFrom(*bare, &cloner);
    EXPECT_EQ(plain.GetBlock(), nullptr);

    // A second run over the same cloner adds nothing.
    source->CloneAll(&cloner);
    EXPECT_EQ(target->GetPointSymbolCount(), 2u);
    EXPECT_EQ(target->GetFillPatternCount(), 1u);
}
