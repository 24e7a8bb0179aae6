/*
 * Exercises a layer library, single layers and the copying of both, from calls to the expected
 * state. Layers and draw properties are created with new and handed over as raw pointers; the
 * tests keep those pointers just to compare identity or to change the object later, and do not
 * delete them. Tests about freeing run in a fixture whose draw properties count living instances,
 * so an object kept too long shows up as a wrong count. The last test carries a library from one
 * QVData to another through a cloner.
 */
#include "qvObjects/QVLayers.h"

#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvUtils/QVDataCloner.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zvl::qv;

namespace {

// Draw properties that count the living instances, to see what the layer frees.
template <class Base>
struct Counted : Base
{
    // A static member exists once per template instantiation, so points, lines and areas are
    // counted apart.
    static int alive;
    Counted() { ++alive; }
    // The override needs a virtual base destructor, so deleting through a base pointer also runs
    // this line and lowers the count.
    ~Counted() override { --alive; }
};
template <class Base>
int Counted<Base>::alive = 0;

using CountedPoint = Counted<QVPointDrawProperties>;
using CountedLine = Counted<QVLineDrawProperties>;
using CountedArea = Counted<QVAreaDrawProperties>;

class LayerOwnership : public ::testing::Test
{
protected:
    // The counters are static and outlive the fixture object that gtest builds for each test.
    // Without this reset, objects left over by one test would shift the counts of the next.
    void SetUp() override
    {
        CountedPoint::alive = 0;
        CountedLine::alive = 0;
        CountedArea::alive = 0;
    }
};

QVLayer* Named(const wchar_t* name)
{
    auto* layer = new QVLayer();
    layer->SetName(name);
    return layer;
}

} // namespace

TEST(LayersLibrary, IndexesAndCurrentLayer)
{
    QVLayersLibrary lib;
    EXPECT_EQ(lib.GetLayerCount(), 0);
    EXPECT_EQ(lib.GetLayer(0), nullptr);
    EXPECT_EQ(lib.GetCurrentLayer(), nullptr);
    EXPECT_FALSE(lib.SetCurrentLayer(0));

    QVLayer* a = Named(L"A");
    QVLayer* b = Named(L"B");
    lib.AddLayer(a);
    // A null layer is accepted and takes a slot: the count becomes 3, not 2, and B lands at index
    // 2.
    lib.AddLayer(nullptr);
    lib.AddLayer(b);
    ASSERT_EQ(lib.GetLayerCount(), 3);
    EXPECT_EQ(lib.GetLayer(0), a);
    EXPECT_EQ(lib.GetLayer(1), nullptr);
    EXPECT_EQ(lib.GetLayer(2), b);
    // Index 3 equals the count, the first one past the end. GetLayer answers null there, at -1 and
    // for the null slot 1, so a null result alone does not tell an empty slot from a bad index.
    EXPECT_EQ(lib.GetLayer(3), nullptr);
    EXPECT_EQ(lib.GetLayer(-1), nullptr);
    EXPECT_EQ(lib.GetCurrentLayer(), nullptr); // adding does not choose a current layer

    EXPECT_EQ(lib.IndexOfLayer(b), 2);
    // Slot 1 does hold null, yet a search for null reports -1 instead of 1.
    EXPECT_EQ(lib.IndexOfLayer(nullptr), -1);
    QVLayer stranger;
    EXPECT_EQ(lib.IndexOfLayer(&stranger), -1);

    ASSERT_TRUE(lib.SetCurrentLayer(2));
    EXPECT_EQ(lib.GetCurrentLayer(), b);
    // A refused index must leave the choice alone; falling back to null or to slot 0 would fail
    // the second check.
    for (int bad : {-1, 3, 1000})
    {
        EXPECT_FALSE(lib.SetCurrentLayer(bad)) << bad;
        EXPECT_EQ(lib.GetCurrentLayer(), b) << bad;
    }
    // Slot 1 is a valid index although it is null, so the call succeeds and replaces B. Success
    // therefore does not promise a usable current layer.
    ASSERT_TRUE(lib.SetCurrentLayer(1));
    EXPECT_EQ(lib.GetCurrentLayer(), nullptr); // a null slot
}

TEST(LayersLibrary, FindIgnoresNullSlotsAndTakesTheFirstMatch)
{
    QVLayersLibrary lib;
    // The null slot comes first, so a search has to step over it before it reaches a name.
    lib.AddLayer(nullptr);
    QVLayer* upper = Named(L"ROAD");
    QVLayer* exact = Named(L"Road");
    QVLayer* again = Named(L"road");
    lib.AddLayer(upper);
    lib.AddLayer(exact);
    lib.AddLayer(again);

    // Without regard to case all three names match and the lowest slot wins, which is ROAD. With
    // case, ROAD is passed over and the next slot matches.
    EXPECT_EQ(lib.FindLayer(L"Road", false), upper);
    EXPECT_EQ(lib.FindLayer(L"Road", true), exact);
    EXPECT_EQ(lib.FindLayer(L"ROADS", false), nullptr);
    // An empty name finds nothing here; the null slot is not taken for an unnamed layer.
    EXPECT_EQ(lib.FindLayer(L"", false), nullptr);

    // The search hands out its matches one per call, in slot order. After the last one Next
    // returns null, and it keeps doing so when called again.
    QVLayerSearch all(&lib, L"road", false);
    EXPECT_TRUE(all.HasMatches());
    EXPECT_EQ(all.Next(), upper);
    EXPECT_EQ(all.Next(), exact);
    EXPECT_EQ(all.Next(), again);
    EXPECT_EQ(all.Next(), nullptr);
    EXPECT_EQ(all.Next(), nullptr);

    QVLayerSearch one(&lib, L"road", true);
    EXPECT_EQ(one.Next(), again);
    EXPECT_EQ(one.Next(), nullptr);

    QVLayerSearch none(&lib, L"Water", false);
    EXPECT_FALSE(none.HasMatches());
    EXPECT_EQ(none.Next(), nullptr);
    // A null library is accepted and behaves like a search without matches.
    QVLayerSearch noLibrary(nullptr, L"Road", false);
    EXPECT_FALSE(noLibrary.HasMatches());
}

TEST(LayersLibrary, FindOrCreateMakesOneLayerPerName)
{
    QVLayersLibrary lib;
    // The last argument allows creation. With false, a miss returns null and leaves the library
    // empty.
    EXPECT_EQ(lib.FindOrCreateLayer(L"Fence", true, false), nullptr);
    EXPECT_EQ(lib.GetLayerCount(), 0);

    QVLayer* made = lib.FindOrCreateLayer(L"Fence", true, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), zvl::WString(L"Fence"));
    // The new layer has its name already and still counts as default, so being named on creation
    // does not clear the unchanged flag.
    EXPECT_TRUE(made->IsDefault());
    EXPECT_EQ(lib.FindOrCreateLayer(L"Fence", true, true), made);
    // The lookup comes before creation. Ignoring case, FENCE finds Fence and the count stays 1;
    // with case, the call further down misses and adds a second layer.
    EXPECT_EQ(lib.FindOrCreateLayer(L"FENCE", false, true), made);
    EXPECT_EQ(lib.GetLayerCount(), 1);

    QVLayer* other = lib.FindOrCreateLayer(L"FENCE", true, true);
    EXPECT_NE(other, made);
    EXPECT_EQ(lib.GetLayerCount(), 2);
    EXPECT_EQ(lib.GetCurrentLayer(), nullptr);
    lib.CloneAll(nullptr);
    EXPECT_EQ(lib.GetLayerCount(), 2);
}

TEST(Layer, DefaultsAndTheUnchangedFlag)
{
    QVLayer layer;
    EXPECT_TRUE(layer.GetName().IsEmpty());
    EXPECT_TRUE(layer.GetSecondName().IsEmpty());
    EXPECT_EQ(layer.GetFlag1(), 1);
    EXPECT_EQ(layer.IsVisible(), 1);
    EXPECT_TRUE(layer.GetDescription().IsEmpty());
    // The start values differ from the expected zeros, so the checks prove that GetValues writes
    // both outputs even for an untouched layer.
    double v3 = -1.0;
    std::uint32_t v2 = 7;
    // GetValues returns value1 and fills value3 before value2, while SetValues takes them in the
    // order 1, 2, 3. Mixing up the two orders would swap the outputs.
    EXPECT_EQ(layer.GetValues(v3, v2), 0u);
    EXPECT_EQ(v2, 0u);
    EXPECT_EQ(v3, 0.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(layer.GetDrawProperties(i), nullptr);
    EXPECT_TRUE(layer.IsDefault());

    // Each setter clears the unchanged flag, even when it stores the default again.
    auto setters = {+[](QVLayer& l) { l.SetVisible(1); }, +[](QVLayer& l) { l.SetFlag1(1); },
                    +[](QVLayer& l) { l.SetDescription(L""); }};
    for (auto set : setters)
    {
        // A fresh layer for each setter: once one setter has cleared the flag, a shared layer
        // would hide that another one failed to.
        QVLayer l;
        set(l);
        EXPECT_FALSE(l.IsDefault());
    }

    // Values do not touch the flag; only value1 counts.
    QVLayer values;
    values.SetValues(0, 5, 2.5);
    EXPECT_TRUE(values.IsDefault());
    values.SetValues(1, 5, 2.5);
    EXPECT_FALSE(values.IsDefault());
    EXPECT_EQ(values.GetValues(v3, v2), 1u);
    EXPECT_EQ(v2, 5u);
    EXPECT_EQ(v3, 2.5);

    // Draw properties count only with an explicit value.
    QVLayer styled;
    auto* line = new QVLineDrawProperties();
    line->SetAllByLayer();
    styled.SetDrawProperties(1, line);
    EXPECT_TRUE(styled.IsDefault());
    // The change goes through the kept pointer, with no call on the layer. IsDefault must
    // therefore look into the draw properties when asked and cannot rely on a flag stored by
    // SetDrawProperties.
    line->SetWidth(4);
    EXPECT_FALSE(styled.IsDefault());
}

TEST_F(LayerOwnership, ReplacingFreesTheOldObjectButNotTheSameOne)
{
    {
        QVLayer layer;
        auto* first = new CountedLine();
        layer.SetDrawProperties(1, first);
        EXPECT_EQ(layer.GetLineDrawProperties(), first);
        EXPECT_EQ(layer.GetDrawProperties(1), first);

        layer.SetDrawProperties(1, first); // the same object again
        // Freeing the old object without comparing it with the new one would destroy the object
        // just handed in and drop the count to 0.
        EXPECT_EQ(CountedLine::alive, 1);
        EXPECT_EQ(layer.GetLineDrawProperties(), first);

        auto* second = new CountedLine();
        layer.SetDrawProperties(1, second);
        EXPECT_EQ(CountedLine::alive, 1);
        EXPECT_EQ(layer.GetLineDrawProperties(), second);

        // Null is the way to empty a slot, and it frees what was there.
        layer.SetDrawProperties(1, nullptr);
        EXPECT_EQ(CountedLine::alive, 0);
        EXPECT_EQ(layer.GetDrawProperties(1), nullptr);

        layer.SetDrawProperties(0, new CountedPoint());
        layer.SetDrawProperties(2, new CountedArea());
    }
    EXPECT_EQ(CountedPoint::alive, 0); // the destructor frees what the layer holds
    EXPECT_EQ(CountedArea::alive, 0);
}

TEST_F(LayerOwnership, ObjectsThatCannotBeHeldLeaveTheLayerAsItWas)
{
    QVLayer layer;
    auto* point = new CountedPoint();
    auto* area = new CountedArea();
    layer.SetDrawProperties(0, point);
    layer.SetDrawProperties(2, area);

    // An index outside 0..2 or an object of another class than the slot: the layer keeps
    // its objects and frees the one it was handed.
    layer.SetDrawProperties(3, new CountedLine());
    layer.SetDrawProperties(-1, new CountedLine());
    // Slot 0 takes point, slot 1 line and slot 2 area properties, so this line object is refused
    // although the index is valid.
    layer.SetDrawProperties(0, new CountedLine());
    layer.SetDrawProperties(1, new CountedArea());
    EXPECT_EQ(CountedLine::alive, 0);
    // Two area objects were built; the one refused by slot 1 is gone and the one in slot 2
    // remains.
    EXPECT_EQ(CountedArea::alive, 1);
    EXPECT_EQ(layer.GetDrawProperties(3), nullptr);
    EXPECT_EQ(layer.GetDrawProperties(-1), nullptr);
    EXPECT_EQ(layer.GetPointDrawProperties(), point);
    EXPECT_EQ(layer.GetLineDrawProperties(), nullptr);

    // An object the layer holds, offered where it cannot go, stays where it is.
    layer.SetDrawProperties(5, point);
    // The area already sits in slot 2. Freeing each refused object would destroy it here while
    // slot 2 still points to it, so a refusal has to check first whether the layer holds the
    // object.
    layer.SetDrawProperties(1, area);
    layer.SetDrawProperties(-7, nullptr);
    EXPECT_EQ(CountedPoint::alive, 1);
    EXPECT_EQ(CountedArea::alive, 1);
    EXPECT_EQ(layer.GetPointDrawProperties(), point);
    EXPECT_EQ(layer.GetAreaDrawProperties(), area);
}

TEST_F(LayerOwnership, CloneOwnsSeparateCopies)
{
    auto source = std::make_unique<QVLayer>();
    source->SetName(L"Kerb");
    source->SetSecondName(L"K2");
    source->SetDescription(L"edge");
    source->SetFlag1(0);
    source->SetVisible(0);
    source->SetValues(3, 4, 5.5);
    auto* line = new CountedLine();
    line->SetWidth(6);
    source->SetDrawProperties(1, line);
    auto* point = new QVPointDrawProperties();
    point->SetMark(9);
    source->SetDrawProperties(0, point);

    std::unique_ptr<QVLayer> copy(source->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), zvl::WString(L"Kerb"));
    EXPECT_EQ(copy->GetSecondName(), zvl::WString(L"K2"));
    EXPECT_EQ(copy->GetDescription(), zvl::WString(L"edge"));
    EXPECT_EQ(copy->GetFlag1(), 0);
    EXPECT_EQ(copy->IsVisible(), 0);
    double v3 = 0.0;
    std::uint32_t v2 = 0;
    EXPECT_EQ(copy->GetValues(v3, v2), 3u);
    EXPECT_EQ(v2, 4u);
    EXPECT_EQ(v3, 5.5);
    EXPECT_EQ(copy->GetAreaDrawProperties(), nullptr);

    QVLineDrawProperties* copiedLine = copy->GetLineDrawProperties();
    ASSERT_NE(copiedLine, nullptr);
    EXPECT_NE(copiedLine, source->GetLineDrawProperties());
    ASSERT_NE(copy->GetPointDrawProperties(), nullptr);
    EXPECT_NE(copy->GetPointDrawProperties(), point);

    // The source goes before the width and the mark are read, so both reads rest on objects that
    // belong to the copy.
    source.reset();
    EXPECT_EQ(CountedLine::alive, 0);
    std::uint8_t width = 0;
    ASSERT_TRUE(copiedLine->TryGetWidth(width));
    EXPECT_EQ(width, 6);
    std::uint32_t mark = 0;
    ASSERT_TRUE(copy->GetPointDrawProperties()->TryGetMark(mark));
    EXPECT_EQ(mark, 9u);
}

TEST_F(LayerOwnership, CopyFromReplacesEveryDrawPropertiesSlot)
{
    QVLayer target;
    target.SetDrawProperties(0, new CountedPoint());
    target.SetDrawProperties(2, new CountedArea());

    QVLayer source;
    source.SetDrawProperties(2, new QVAreaDrawProperties());
    // Slots are replaced, not merged: slot 0 becomes empty and slot 2 gets a copy of the source's
    // area in place of its own.
    target.CopyFrom(source, nullptr);
    EXPECT_EQ(CountedPoint::alive, 0); // the source has no point properties
    EXPECT_EQ(CountedArea::alive, 0);
    EXPECT_EQ(target.GetPointDrawProperties(), nullptr);
    ASSERT_NE(target.GetAreaDrawProperties(), nullptr);
    EXPECT_NE(target.GetAreaDrawProperties(), source.GetAreaDrawProperties());
    EXPECT_FALSE(target.IsDefault()); // copying goes through the setters

    QVAreaDrawProperties* held = target.GetAreaDrawProperties();
    // Copying a layer onto itself must do nothing to the slots. Replacing them as above would free
    // the very objects being read; the unchanged pointer shows that this does not happen.
    target.CopyFrom(target, nullptr);
    EXPECT_EQ(target.GetAreaDrawProperties(), held);
}

TEST(Layer, SetColorReachesThePresentDrawProperties)
{
    QVLayer layer;
    layer.SetColor(1); // nothing present: nothing happens
    layer.SetDrawProperties(0, new QVPointDrawProperties());
    layer.SetDrawProperties(2, new QVAreaDrawProperties());
    // The colour reaches the objects in slots 0 and 2, and no line properties are created to hold
    // it.
    layer.SetColor(0xFF00FF);
    std::uint32_t color = 0;
    ASSERT_TRUE(layer.GetPointDrawProperties()->TryGetColor(color));
    EXPECT_EQ(color, 0xFF00FFu);
    ASSERT_TRUE(layer.GetAreaDrawProperties()->TryGetColor(color));
    EXPECT_EQ(color, 0xFF00FFu);
    EXPECT_EQ(layer.GetLineDrawProperties(), nullptr);
    EXPECT_FALSE(layer.IsDefault());
}

TEST(LayersLibrary, CloneAllCopiesEveryLayerOnceAndCarriesTheCurrentOne)
{
    QVDataOptions options;
    QVData source(options);
    QVData target(options);
    QVLayersLibrary* library = source.GetOrCreateLayersLibrary();
    QVLayer* roads = library->FindOrCreateLayer(L"Roads", true, true);
    auto* line = new QVLineDrawProperties;
    line->SetWidth(5);
    roads->SetDrawProperties(1, line);
    // The null slot lies between Roads (0) and Trees (2), so the indexes in the target will differ
    // from those in the source.
    library->AddLayer(nullptr);
    library->FindOrCreateLayer(L"Trees", true, true);
    ASSERT_TRUE(library->SetCurrentLayer(2));

    QVDataCloner cloner(&source, &target);
    library->CloneAll(&cloner);
    // The second run with the same cloner adds nothing: the target has 2 layers, not 4.
    library->CloneAll(&cloner);

    QVLayersLibrary* copied = target.GetLayersLibrary();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->GetLayerCount(), 2);
    EXPECT_EQ(copied->GetLayer(0)->GetName(), zvl::WString(L"Roads"));
    EXPECT_EQ(copied->GetLayer(1)->GetName(), zvl::WString(L"Trees"));
    // The current layer follows the layer, not its number. Trees was index 2 in the source and is
    // index 1 here; carrying over the 2 would point past the end of two layers.
    EXPECT_EQ(copied->GetCurrentLayer(), copied->GetLayer(1));
    ASSERT_NE(copied->GetLayer(0)->GetLineDrawProperties(), nullptr);
    EXPECT_NE(copied->GetLayer(0)->GetLineDrawProperties(), line);

    library->CloneAll(nullptr);
    EXPECT_EQ(copied->GetLayerCount(), 2);
}
