/*
 * Checks what a QVDataset derives from its objects: the extent, polylines cut at flagged vertices,
 * point lists turned into single points, and block references expanded into generated copies.
 * Splitting and exploding rewrite the main list, removing the source object and appending the
 * results. Block expansion fills a second list instead, and SetKeepBlockReferences chooses which
 * of the two GetObject and GetObjectCount show, so their answers depend on that switch. The last
 * tests call the style step directly, where values marked as by parent are taken from the block
 * reference.
 */
#include "qvObjects/QVBlocks.h"
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVLayers.h"
#include "qvObjects/QVSurface.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

using namespace zvl::qv;

namespace {

// DBL_MAX stands for a coordinate that is not set. Leaving out z gives a record without a height,
// whereas 0.0 gives a real height of zero.
QVCoordRecord Rec(double x, double y, double z = DBL_MAX)
{
    QVCoordRecord r(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone);
    r.x = x;
    r.y = y;
    r.z = z;
    return r;
}

QVPoint* MakePoint(const wchar_t* name, double x, double y, double z = 0.0)
{
    auto* p = new QVPoint();
    p->SetXYZ(x, y, z);
    p->SetName(zvl::WString(name));
    return p;
}

// A line along the x axis, one vertex per flag.
QVLine* MakeLine(const std::vector<bool>& flags, const wchar_t* name = L"L")
{
    auto* line = new QVLine(false);
    line->SetName(zvl::WString(name));
    // The x of a vertex is its index, so the values read back from a piece tell which source
    // vertices it received.
    for (std::size_t i = 0; i < flags.size(); ++i)
        line->AddVertex(Rec(static_cast<double>(i), 0.0, 0.0), flags[i]);
    return line;
}

// The cast is unchecked, so the object must be a QVLine.
std::vector<double> VertexXs(const QVDataObject* object)
{
    std::vector<double> xs;
    const auto* line = static_cast<const QVLine*>(object);
    for (int i = 0; i < line->GetVertexCount(); ++i)
        xs.push_back(line->GetVertex(i)->x);
    return xs;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// extent

TEST(DatasetExtent, ExtendTakesHorizontalAndVerticalSeparately)
{
    QVDatasetExtent extent;
    EXPECT_FALSE(extent.HasExtent());
    extent.Extend(Rec(1, 2, 3));
    // This record has no height. It widens x to 1..4 and y to 0..2, while z stays 3 in both
    // corners. Corner 0 is the minimum, corner 1 the maximum.
    extent.Extend(Rec(4, 0));
    EXPECT_TRUE(extent.HasHorizontal());
    EXPECT_TRUE(extent.HasVertical());
    const QVCoordTriple* minimum = extent.GetCorner(0);
    const QVCoordTriple* maximum = extent.GetCorner(1);
    EXPECT_DOUBLE_EQ(minimum->x, 1);
    EXPECT_DOUBLE_EQ(minimum->y, 0);
    EXPECT_DOUBLE_EQ(minimum->z, 3);
    EXPECT_DOUBLE_EQ(maximum->x, 4);
    EXPECT_DOUBLE_EQ(maximum->y, 2);
    EXPECT_DOUBLE_EQ(maximum->z, 3);
}

TEST(DatasetExtent, RecordsWithoutPositionChangeNothingAndSecondHeightCounts)
{
    QVDatasetExtent extent;
    extent.Extend(Rec(DBL_MAX, DBL_MAX));
    EXPECT_FALSE(extent.HasExtent());

    // A record without x and y can still count through its second height: 7.5 becomes both the
    // lowest and highest z, and the horizontal part stays unset.
    QVCoordRecord heightOnly = Rec(DBL_MAX, DBL_MAX);
    heightOnly.SetSecondHeight(7.5);
    heightOnly.SetHasSecondHeight(true);
    extent.Extend(heightOnly);
    EXPECT_FALSE(extent.HasHorizontal());
    ASSERT_TRUE(extent.HasVertical());
    EXPECT_DOUBLE_EQ(extent.GetCorner(0)->z, 7.5);
    EXPECT_DOUBLE_EQ(extent.GetCorner(1)->z, 7.5);
    // Without a horizontal part there is no span to measure, which is reported as -1, and the
    // bounded size is the same 0.2 that an empty extent gives.
    EXPECT_EQ(extent.GetLargestSpan(), -1.0);
    EXPECT_DOUBLE_EQ(extent.GetBoundedSize(), 0.2);
}

TEST(DatasetExtent, SizeFigures)
{
    QVDatasetExtent empty;
    // The 9s show that an empty extent leaves the arguments unwritten, so callers must set them to
    // something useful beforehand.
    double a = 9, b = 9, c = 9, h = 9;
    empty.GetDerivedSizes(a, b, c);
    empty.GetSpanFraction(h);
    EXPECT_EQ(a, 9);
    EXPECT_EQ(b, 9);
    EXPECT_EQ(c, 9);
    EXPECT_EQ(h, 9);
    EXPECT_DOUBLE_EQ(empty.GetBoundedSize(), 0.2);

    QVDatasetExtent hundred;
    hundred.Extend(Rec(0, 0));
    hundred.Extend(Rec(100, 40));
    hundred.GetSpanFraction(h);
    EXPECT_DOUBLE_EQ(h, 1.5);
    hundred.GetDerivedSizes(a, b, c);
    EXPECT_DOUBLE_EQ(a, 1.0);
    EXPECT_DOUBLE_EQ(b, 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(c, -1.0 / 3.0);
    EXPECT_DOUBLE_EQ(hundred.GetBoundedSize(), 0.1);

    QVDatasetExtent wide;
    wide.Extend(Rec(0, 0));
    wide.Extend(Rec(3000, 1));
    // The bounded size does not simply scale with the span: 100 gives 0.1, 3000 gives 1.5, and an
    // empty extent gives 0.2.
    EXPECT_DOUBLE_EQ(wide.GetBoundedSize(), 1.5);

    // A corner beyond 1e10 gives no span on that axis.
    QVDatasetExtent huge;
    huge.Extend(Rec(0, 0));
    // The x axis is the wider one but drops out, so the 5 in y is what remains as the largest
    // span.
    huge.Extend(Rec(2e10, 5));
    EXPECT_DOUBLE_EQ(huge.GetLargestSpan(), 5.0);
}

TEST(DatasetExtent, ResetCopyAndVisit)
{
    QVDatasetExtent extent;
    extent.Extend(Rec(1, 2, 3));
    extent.Extend(Rec(5, 6, 7));
    // Clone hands its result to the caller, who has to delete it.
    std::unique_ptr<QVDatasetExtent> copy(extent.Clone());
    EXPECT_DOUBLE_EQ(copy->GetCorner(1)->x, 5);
    EXPECT_TRUE(copy->HasVertical());

    struct Counter : QVCoordVisitor
    {
        int triples = 0;
        bool answer = true;
        bool VisitRecord(QVCoordRecord&) override { return true; }
        // Adds 1 to x through the reference, so a visit changes the corners of the extent itself,
        // and then returns the answer the test has set.
        bool VisitTriple(QVCoordTriple& t) override
        {
            ++triples;
            t.x += 1;
            return answer;
        }
        bool VisitCoord2D(QVCoord2D&) override { return true; }
    } visitor;
    EXPECT_TRUE(extent.Visit(visitor));
    EXPECT_EQ(visitor.triples, 2);
    // The minimum x was 1 and the visitor moved it to 2, which shows that the corners are passed
    // themselves and not as copies.
    EXPECT_DOUBLE_EQ(extent.GetCorner(0)->x, 2);
    visitor.triples = 0;
    visitor.answer = false;
    // A false from the visitor ends the visit after the first corner and is handed on as the
    // result.
    EXPECT_FALSE(extent.Visit(visitor));
    EXPECT_EQ(visitor.triples, 1);

    // Reset clears the horizontal values and the state, but the old heights remain in the corners.
    // A corner therefore means something only while the extent reports that part as set.
    extent.Reset();
    EXPECT_FALSE(extent.HasExtent());
    EXPECT_DOUBLE_EQ(extent.GetCorner(1)->x, 0);
    EXPECT_DOUBLE_EQ(extent.GetCorner(1)->z, 7); // heights stay
    visitor.triples = 0;
    // With nothing set there is no corner to visit, and that counts as success, not as an aborted
    // visit.
    EXPECT_TRUE(extent.Visit(visitor));
    EXPECT_EQ(visitor.triples, 0);
}

TEST(DatasetExtentOfDataset, ComputedOnceFromPositionsOfTheView)
{
    QVDataset ds(L"D");
    ds.AddObject(MakePoint(L"P", 1, 1, 1));
    auto* annotated = new QVAnnotatedPoint();
    annotated->SetXYZ(-100, -100, -100); // kind 1 takes no part
    ds.AddObject(annotated);
    // A point list takes part through its members: the one at (-5,2,0) supplies the minimum x.
    auto* list = new QVPointList();
    auto* member = new QVCoordRecordEx(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone);
    member->SetXYZ(-5, 2, 0);
    list->AddMember(member);
    ds.AddObject(list);
    ds.AddObject(MakeLine({false, false, false})); // x 0..2
    auto* circle = new QVCircle();
    circle->SetXYZ(3, 9, 2);
    ds.AddObject(circle);

    // Minimum x -5 comes from the list member, minimum y 0 from the line, and minimum z 0 from
    // both. The circle's centre (3,9,2) supplies the whole maximum. Had the annotated point
    // counted, the minimum would be -100 on each axis.
    QVDatasetExtent* extent = ds.GetExtent();
    ASSERT_NE(extent, nullptr);
    EXPECT_DOUBLE_EQ(extent->GetCorner(0)->x, -5);
    EXPECT_DOUBLE_EQ(extent->GetCorner(0)->y, 0);
    EXPECT_DOUBLE_EQ(extent->GetCorner(0)->z, 0);
    EXPECT_DOUBLE_EQ(extent->GetCorner(1)->x, 3);
    EXPECT_DOUBLE_EQ(extent->GetCorner(1)->y, 9);
    EXPECT_DOUBLE_EQ(extent->GetCorner(1)->z, 2);

    // The first GetExtent computed the extent and kept it. A later add does not refresh it, so the
    // same pointer comes back and the maximum x is still 3.
    ds.AddObject(MakePoint(L"Far", 1000, 1000, 0));
    EXPECT_EQ(ds.GetExtent(), extent);
    EXPECT_DOUBLE_EQ(ds.GetExtent()->GetCorner(1)->x, 3);

    // Widens the kept extent in place, without going through the objects again.
    ds.ExtendExtent(Rec(50, 0));
    EXPECT_DOUBLE_EQ(ds.GetExtent()->GetCorner(1)->x, 50);

    ds.SetExtent(extent); // the held one: nothing freed
    EXPECT_EQ(ds.GetExtent(), extent);
    // Dropping the kept extent makes the next GetExtent compute it anew. It now finds the point at
    // 1000, and the 50 added by hand is gone. The old pointer is not used after this.
    ds.SetExtent(nullptr);
    QVDatasetExtent* recomputed = ds.GetExtent();
    EXPECT_DOUBLE_EQ(recomputed->GetCorner(1)->x, 1000);
}

TEST(DatasetExtentOfDataset, SurfacesTakePartByTheirBox)
{
    QVDataset ds(L"D");
    // The point lies inside the surface's box, so the limits checked below all come from the
    // surface: x -3..5, y -6..4, z -1..10.
    ds.AddObject(MakePoint(L"P", 0, 0, 0));
    auto* surface = new QVSurface();
    surface->AddPoint(QVCoordTriple(-3, 4, 10));
    surface->AddPoint(QVCoordTriple(5, -6, -1));
    ds.AddSurface(surface);
    ds.AddSurface(new QVSurface()); // no points: nothing

    QVDatasetExtent extent;
    // Fills an extent owned by the caller, unlike GetExtent, which hands out the one kept in the
    // dataset.
    ds.ComputeExtent(extent);
    EXPECT_DOUBLE_EQ(extent.GetCorner(0)->x, -3);
    EXPECT_DOUBLE_EQ(extent.GetCorner(0)->y, -6);
    EXPECT_DOUBLE_EQ(extent.GetCorner(0)->z, -1);
    EXPECT_DOUBLE_EQ(extent.GetCorner(1)->x, 5);
    EXPECT_DOUBLE_EQ(extent.GetCorner(1)->y, 4);
    EXPECT_DOUBLE_EQ(extent.GetCorner(1)->z, 10);
}

// ---------------------------------------------------------------------------------------------
// splitting polylines at gaps

TEST(SplitPolylinesAtGaps, CutsRunsAtFlaggedVertices)
{
    QVDataset ds(L"D");
    // A flagged vertex is the last of its run and the edge after it is the gap. With flags at 2
    // and 5 the runs are 0..2 and 3..5; the edge from 2 to 3 disappears, and the pieces keep the
    // line's name.
    ds.AddObject(MakeLine({false, false, true, false, false, true}, L"Six"));
    ds.SplitPolylinesAtGaps();
    ASSERT_EQ(ds.GetObjectCount(), 2);
    EXPECT_EQ(VertexXs(ds.GetObject(0)), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(VertexXs(ds.GetObject(1)), (std::vector<double>{3, 4, 5}));
    EXPECT_EQ(ds.GetObject(0)->GetName(), zvl::WString(L"Six"));
}

TEST(SplitPolylinesAtGaps, TableOfFlagPatterns)
{
    struct Case
    {
        std::vector<bool> flags;
        std::vector<std::vector<double>> pieces; // empty: the line is removed
        // True where the original object itself has to stay in the list; false makes no statement
        // about its identity.
        bool unchanged;
    };
    // In the last pattern vertex 0 is flagged with no run open and is skipped, 1 opens a run that
    // 2 closes, and 3 opens one that 4 closes. In the third, vertex 3 opens a run that ends with
    // the line; a single vertex makes no piece, so just 0..1 is left.
    const Case cases[] = {
        {{false, false, false}, {{0, 1, 2}}, true},
        {{true, true, true}, {}, false},
        {{true, false, false}, {{1, 2}}, false},                 // leading flag opens nothing
        {{false, true, true, false}, {{0, 1}}, false},           // flag with no open run is skipped
        {{false, false, false, true}, {{0, 1, 2, 3}}, false},    // the run reaches the last vertex
        {{true, false, true, false, true}, {{1, 2}, {3, 4}}, false},
    };
    for (const Case& c : cases)
    {
        QVDataset ds(L"D");
        QVLine* line = MakeLine(c.flags);
        ds.AddObject(line);
        ds.SplitPolylinesAtGaps();
        ASSERT_EQ(ds.GetObjectCount(), static_cast<int>(c.pieces.size()));
        for (std::size_t i = 0; i < c.pieces.size(); ++i)
            EXPECT_EQ(VertexXs(ds.GetObject(static_cast<int>(i))), c.pieces[i]);
        // A line without flags is not rebuilt, so pointers to it stay good.
        if (c.unchanged) {
            EXPECT_EQ(ds.GetObject(0), line);
        }
    }
}

TEST(SplitPolylinesAtGaps, KeepsOtherObjectsAndAppendsPiecesLastObjectFirst)
{
    QVDataset ds(L"D", 0, true);
    ds.AddObject(MakeLine({false, true, false, false}, L"First"));
    QVPoint* point = MakePoint(L"P", 0, 0);
    ds.AddObject(point);
    ds.AddObject(MakeLine({false, true, false}, L"Second"));
    // The lines are handled from the back. Second gives 0..1 and loses its lone vertex 2; First
    // then gives 0..1 and 2..3. Both sources are removed, the point moves up to index 0, and the
    // three pieces follow it in the order they were made.
    ds.SplitPolylinesAtGaps();

    ASSERT_EQ(ds.GetObjectCount(), 4);
    EXPECT_EQ(ds.GetObject(0), point);
    EXPECT_EQ(ds.GetObject(1)->GetName(), zvl::WString(L"Second"));
    EXPECT_EQ(ds.GetObject(2)->GetName(), zvl::WString(L"First"));
    EXPECT_EQ(VertexXs(ds.GetObject(2)), (std::vector<double>{0, 1}));
    EXPECT_EQ(VertexXs(ds.GetObject(3)), (std::vector<double>{2, 3}));
    // The name index still finds the point although its position changed from 1 to 0.
    EXPECT_EQ(ds.FindObject(zvl::WString(L"P"), 0), point);
}

TEST(SplitPolylinesAtGaps, UnmodifiableDatasetIsLeftAlone)
{
    QVDataset ds(L"D");
    ds.AddObject(MakeLine({false, true, false}));
    // This makes the dataset unmodifiable, so the split does nothing and the line keeps its 3
    // vertices despite the flag on the middle one.
    ds.SetKeepBlockReferences(true);
    ds.SplitPolylinesAtGaps();
    EXPECT_EQ(ds.GetObjectCount(), 1);
    EXPECT_EQ(static_cast<QVLine*>(ds.GetObject(0))->GetVertexCount(), 3);
}

// ---------------------------------------------------------------------------------------------
// exploding point lists

TEST(ExplodePointLists, NamesValuesAndCodes)
{
    QVDataset ds(L"D");
    QVFeatureCode code(L"TREE");
    auto* list = new QVPointList();
    list->SetName(zvl::WString(L"A"));
    auto* pointCode = new QVPointCode(&code);
    list->AddCode(pointCode);
    // P1 and Q are names of their own and are kept. The empty name and the one equal to the list's
    // name are replaced by the list's name with a suffix: A_st first, then A_st1.
    const wchar_t* names[] = {L"P1", L"", L"A", L"Q"};
    for (int i = 0; i < 4; ++i)
    {
        auto* member = new QVCoordRecordEx(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone);
        member->SetXYZ(i, 10.0 + i, 100.0 + i);
        member->SetName(zvl::WString(names[i]));
        list->AddMember(member);
    }
    QVPoint* before = MakePoint(L"B", 0, 0);
    ds.AddObject(before);
    ds.AddObject(list);
    QVPoint* after = MakePoint(L"C", 0, 0);
    ds.AddObject(after);

    // The list at index 1 is removed and its four points are appended, so the objects around it
    // close up to 0 and 1 and the points take 2 to 5 in member order.
    ds.ExplodePointLists();
    ASSERT_EQ(ds.GetObjectCount(), 6);
    EXPECT_EQ(ds.GetObject(0), before);
    EXPECT_EQ(ds.GetObject(1), after);
    const wchar_t* expected[] = {L"P1", L"A_st", L"A_st1", L"Q"};
    for (int i = 0; i < 4; ++i)
    {
        QVDataObject* object = ds.GetObject(2 + i);
        ASSERT_EQ(object->GetObjectType(), QVKindPoint);
        EXPECT_EQ(object->GetName(), zvl::WString(expected[i]));
        const QVCoordRecord* record = object->GetCoordRecord();
        EXPECT_DOUBLE_EQ(record->x, i);
        EXPECT_DOUBLE_EQ(record->z, 100.0 + i);
        ASSERT_EQ(object->GetCodeCount(), 1);
        // Each point has a code object of its own, so it can be freed independently, but the
        // definition behind it is shared and not copied.
        EXPECT_NE(object->GetCode(0), pointCode);
        EXPECT_EQ(object->GetCode(0)->GetDefinition(), &code);
    }
    // The feature code was declared after the dataset and is destroyed before it. Clearing here
    // releases the point codes while the definition they refer to still exists.
    ds.Clear();
}

TEST(ExplodePointLists, UnnamedPointsCountFromTheSecond)
{
    QVDataset ds(L"D");
    auto* list = new QVPointList();
    list->SetName(zvl::WString(L"PL"));
    for (int i = 0; i < 4; ++i)
    {
        auto* member = new QVCoordRecordEx(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone);
        member->SetXYZ(i, 0, 0);
        list->AddMember(member);
    }
    ds.AddObject(list);
    ds.ExplodePointLists();
    ASSERT_EQ(ds.GetObjectCount(), 4);
    // The first member stays unnamed and the suffix starts with the second, without a number,
    // followed by 1 and 2.
    EXPECT_EQ(ds.GetObject(0)->GetName(), zvl::WString());
    EXPECT_EQ(ds.GetObject(1)->GetName(), zvl::WString(L"PL_st"));
    EXPECT_EQ(ds.GetObject(2)->GetName(), zvl::WString(L"PL_st1"));
    EXPECT_EQ(ds.GetObject(3)->GetName(), zvl::WString(L"PL_st2"));
}

// ---------------------------------------------------------------------------------------------
// block expansion

namespace {

// Common ground for the expansion tests: a dataset, a layer to trace through the expansion, and
// helpers that build blocks and references to them.
struct BlockFixture : ::testing::Test
{
    // Declared before the dataset and so destroyed after it, because objects in the dataset point
    // to this layer.
    QVLayer layer;
    QVDataset ds{L"D"};

    static std::shared_ptr<QVBlockDefinition> MakeBlock(const wchar_t* name)
    {
        auto block = std::make_shared<QVBlockDefinition>();
        block->SetName(zvl::WString(name));
        return block;
    }
    static QVCircle* MakeCircle(double x, double y, double radius)
    {
        auto* circle = new QVCircle();
        circle->SetXYZ(x, y, 0);
        // Value 0 of a circle is its radius, which GetRadius reads back.
        circle->SetValue(0, radius);
        return circle;
    }
    // Values 0 and 1 are the scales in x and y. The caller must give the result an owner, either a
    // dataset or a smart pointer. The layer and its flag 1 are set so that a test can see both
    // arrive at the generated objects.
    QVBlockReference* MakeReference(const std::shared_ptr<QVBlockDefinition>& block, double x, double y, double sx,
                                    double sy)
    {
        auto* reference = new QVBlockReference();
        reference->SetXYZ(x, y, 0);
        reference->SetValue(0, sx);
        reference->SetValue(1, sy);
        reference->SetBlock(block);
        reference->SetLayer(&layer, 1);
        return reference;
    }
};

} // namespace

TEST_F(BlockFixture, UniformScaleCopiesAndPlacesTheElements)
{
    auto block = MakeBlock(L"B");
    block->AddObject(std::shared_ptr<QVDataObject>(MakeCircle(1, 0, 1)));
    QVPoint* loose = MakePoint(L"Loose", 5, 5);
    ds.AddObject(loose);
    ds.AddObject(MakeReference(block, 10, 20, 2, 2));

    // Turning the switch off expands the references and shows the expanded list. Ordinary objects
    // appear in it by the same pointer; only the reference is replaced by copies.
    ds.SetKeepBlockReferences(false);
    ASSERT_EQ(ds.GetObjectCount(), 2);
    EXPECT_EQ(ds.GetObject(0), loose);
    QVDataObject* generated = ds.GetObject(1);
    ASSERT_EQ(generated->GetObjectType(), QVKindCircle);
    EXPECT_TRUE(generated->IsGenerated());
    EXPECT_EQ(generated->GetLayer(), &layer);
    EXPECT_EQ(generated->GetLayerFlag(), 1);
    // The circle's centre (1,0) scaled by 2 is (2,0), and the insertion point (10,20) moves it to
    // (12,20). The radius grows from 1 to 2.
    EXPECT_DOUBLE_EQ(generated->GetCoordRecord()->x, 12);
    EXPECT_DOUBLE_EQ(generated->GetCoordRecord()->y, 20);
    EXPECT_DOUBLE_EQ(static_cast<QVCircle*>(generated)->GetRadius(), 2);

    // The block's own element is untouched.
    EXPECT_DOUBLE_EQ(block->GetObject(0)->GetCoordRecord()->x, 1);
    EXPECT_FALSE(block->GetObject(0)->IsGenerated());

    // The main list is unchanged; the expanded list is kept until deleted.
    ds.SetKeepBlockReferences(true);
    EXPECT_EQ(ds.GetObjectCount(), 2);
    EXPECT_EQ(ds.GetObject(1)->GetObjectType(), QVKindBlockReference);
    // Throws away the kept expansion while the main list is in view, so the next switch has to
    // build it again.
    ds.DeleteGeneratedObjects();
    ds.SetKeepBlockReferences(false);
    EXPECT_EQ(ds.GetObject(1)->GetObjectType(), QVKindCircle);
}

// Scaled by 2 in x and 1 in y, a circle becomes an ellipse, which a single radius cannot describe.
// Circles and arcs are therefore turned into lines.
TEST_F(BlockFixture, NonUniformScaleDensifiesCirclesAndArcs)
{
    auto block = MakeBlock(L"B");
    block->AddObject(std::shared_ptr<QVDataObject>(MakeCircle(0, 0, 1)));
    auto* arc = new QVArc();
    arc->SetXYZ(0, 0, 0);
    // Value 0 is the radius. The 0 and 90 in values 1 and 2 are degrees and make the arc run from
    // (10,0) to (0,10).
    arc->SetValue(0, 10);
    arc->SetValue(1, 0);
    arc->SetValue(2, 90);
    block->AddObject(std::shared_ptr<QVDataObject>(arc));
    {
        QVDataset scratch(L"S");
        // The reference is not added to the scratch dataset, so it needs an owner here. Expanding
        // it directly returns the number of objects generated, one for the circle and one for the
        // arc, and a null reference gives 0.
        std::unique_ptr<QVBlockReference> reference(MakeReference(block, 0, 0, 2, 1));
        EXPECT_EQ(scratch.ExpandBlockReference(reference.get()), 2u);
        EXPECT_EQ(scratch.ExpandBlockReference(nullptr), 0u);
        scratch.DeleteGeneratedObjects();
    }

    ds.AddObject(MakeReference(block, 0, 0, 2, 1));
    ds.SetKeepBlockReferences(false);
    ASSERT_EQ(ds.GetObjectCount(), 2);

    const auto* circleLine = static_cast<const QVLine*>(ds.GetObject(0));
    ASSERT_EQ(circleLine->GetObjectType(), QVKindLine);
    ASSERT_GT(circleLine->GetVertexCount(), 8);
    // Densified at the block's own size, then scaled: x spans twice the y span.
    double maxX = 0, maxY = 0;
    for (int i = 0; i < circleLine->GetVertexCount(); ++i)
    {
        maxX = std::max(maxX, std::fabs(circleLine->GetVertex(i)->x));
        maxY = std::max(maxY, std::fabs(circleLine->GetVertex(i)->y));
    }
    EXPECT_NEAR(maxX, 2.0, 1e-6);
    // The top of the circle may fall between two vertices, so y is given a wider tolerance than x.
    EXPECT_NEAR(maxY, 1.0, 1e-3);

    // Quarter arc of radius 10 at tolerance 0.001: start, 55 chord points, end.
    const auto* arcLine = static_cast<const QVLine*>(ds.GetObject(1));
    // One chord step is 2*acos(1 - 0.001/10), about 0.0283 radians. A quarter turn of 1.5708 holds
    // 55.5 of them, so 55 whole steps fit between the start and the end, 57 vertices together.
    ASSERT_EQ(arcLine->GetVertexCount(), 57);
    // Scaling comes after the densifying: the start (10,0) moves to x 20, while the end keeps its
    // y of 10.
    EXPECT_NEAR(arcLine->GetVertex(0)->x, 20.0, 1e-9);
    EXPECT_NEAR(arcLine->GetVertex(56)->y, 10.0, 1e-9);
    EXPECT_TRUE(arcLine->IsGenerated());
}

TEST_F(BlockFixture, NestedReferenceIsPlacedByItselfAndLeavesTheDefinitionAlone)
{
    auto inner = MakeBlock(L"Inner");
    inner->AddObject(std::shared_ptr<QVDataObject>(MakePoint(L"IP", 1, 1)));
    auto outer = MakeBlock(L"Outer");
    auto* nested = new QVBlockReference();
    nested->SetXYZ(100, 0, 0);
    nested->SetValue(0, 1);
    nested->SetValue(1, 1);
    nested->SetBlock(inner);
    outer->AddObject(std::shared_ptr<QVDataObject>(nested));
    outer->AddObject(std::shared_ptr<QVDataObject>(MakePoint(L"OP", 0, 0)));

    ds.AddObject(MakeReference(outer, 10, 10, 1, 1));
    ds.SetKeepBlockReferences(false);
    ASSERT_EQ(ds.GetObjectCount(), 2);
    EXPECT_EQ(ds.GetObject(0)->GetName(), zvl::WString(L"IP"));
    // The inner point at x 1 is placed by the nested reference at 100, giving 101. The outer
    // insertion point of 10 is not added on top, which would give 111, but the outer reference's
    // layer does reach the point.
    EXPECT_DOUBLE_EQ(ds.GetObject(0)->GetCoordRecord()->x, 101);
    EXPECT_EQ(ds.GetObject(0)->GetLayer(), &layer);
    EXPECT_DOUBLE_EQ(ds.GetObject(1)->GetCoordRecord()->x, 10);

    // The definition may be shared by other references, so the layer passed down during the
    // expansion must not remain on its nested reference.
    EXPECT_EQ(nested->GetLayer(), nullptr);
    EXPECT_EQ(nested->GetLayerFlag(), 0);
}

// Block A holds a point, a reference to itself and one to B; B holds a point and a reference back
// to A. A reference to a block already being expanded adds nothing, so the result is PA and PB.
// Without that stop the recursion would not end.
TEST_F(BlockFixture, SelfReferringBlocksEnd)
{
    auto a = MakeBlock(L"A");
    auto b = MakeBlock(L"B");
    a->AddObject(std::shared_ptr<QVDataObject>(MakePoint(L"PA", 0, 0)));
    auto* selfRef = new QVBlockReference();
    selfRef->SetBlock(a);
    a->AddObject(std::shared_ptr<QVDataObject>(selfRef));
    auto* toB = new QVBlockReference();
    toB->SetBlock(b);
    a->AddObject(std::shared_ptr<QVDataObject>(toB));
    b->AddObject(std::shared_ptr<QVDataObject>(MakePoint(L"PB", 0, 0)));
    auto* backToA = new QVBlockReference();
    backToA->SetBlock(a);
    b->AddObject(std::shared_ptr<QVDataObject>(backToA));

    ds.AddObject(MakeReference(a, 0, 0, 1, 1));
    ds.SetKeepBlockReferences(false);
    ASSERT_EQ(ds.GetObjectCount(), 2);
    EXPECT_EQ(ds.GetObject(0)->GetName(), zvl::WString(L"PA"));
    EXPECT_EQ(ds.GetObject(1)->GetName(), zvl::WString(L"PB"));

    // Break the cycle so the shared definitions can be freed.
    a->ClearObjects();
    b->ClearObjects();
}

TEST_F(BlockFixture, CopiesReferToTheSourcesDefinitionsNotToScratchCopies)
{
    QVFeatureCode code(L"WALL");
    // The block's line has a code and a style of its own. Generated copies need separate code and
    // style objects with equal content, while the code's definition has to stay the original
    // pointer.
    auto block = MakeBlock(L"B");
    auto* line = new QVLine(false);
    line->AddVertex(Rec(0, 0, 0));
    line->AddVertex(Rec(1, 0, 0));
    line->AddCode(new QVPointCode(&code));
    auto* style = new QVLineDrawProperties();
    style->SetColor(5);
    line->SetStyle(style);
    block->AddObject(std::shared_ptr<QVDataObject>(line));
    // The same element twice still gives two objects of their own.
    block->AddObject(block->GetObject(0));

    ds.AddObject(MakeReference(block, 0, 0, 1, 1));
    ds.SetKeepBlockReferences(false);
    ASSERT_EQ(ds.GetObjectCount(), 2);
    // The block lists one shared element twice, yet the results are distinct, so each can be
    // changed or deleted without affecting the other.
    EXPECT_NE(ds.GetObject(0), ds.GetObject(1));
    for (int i = 0; i < 2; ++i)
    {
        QVDataObject* copy = ds.GetObject(i);
        ASSERT_EQ(copy->GetCodeCount(), 1);
        EXPECT_EQ(copy->GetCode(0)->GetDefinition(), &code);
        ASSERT_NE(copy->GetStyle(), nullptr);
        // The style is copied by value: a different object with the same color 5.
        EXPECT_NE(copy->GetStyle(), style);
        std::uint32_t color = 0;
        EXPECT_TRUE(copy->GetStyle()->TryGetColor(color));
        EXPECT_EQ(color, 5u);
    }
}

TEST(ApplyBlockDrawProperties, ByParentModesTakeTheReferencesValues)
{
    QVDataset ds(L"D");
    QVBlockReference reference;
    // The first argument is the color 7, the third the width 4 and the fourth the line style 3, as
    // the values read back below show.
    reference.SetStyle(new QVLineDrawProperties(7, 0, 4, 3));

    QVLine line(false);
    auto* own = new QVLineDrawProperties();
    own->SetColorByParent();
    own->SetStyleMode(QVStyleModeByParent);
    own->SetWidthMode(QVStyleModeByParent);
    line.SetStyle(own);
    // The line receives a new style in which the by-parent modes are replaced by the reference's
    // explicit values. The pointer to the former style is good for nothing but the comparison
    // after this.
    ds.ApplyBlockDrawProperties(&line, &reference);
    auto* result = static_cast<QVLineDrawProperties*>(line.GetStyle());
    ASSERT_NE(result, own);
    std::uint32_t color = 0, lineStyle = 0;
    std::uint8_t width = 0;
    EXPECT_TRUE(result->TryGetColor(color));
    EXPECT_EQ(color, 7u);
    EXPECT_TRUE(result->TryGetLineStyle(lineStyle));
    EXPECT_EQ(lineStyle, 3u);
    EXPECT_TRUE(result->TryGetWidth(width));
    EXPECT_EQ(width, 4);

    // A parent without explicit values gives 0, 0 and 1.
    QVBlockReference plain;
    plain.SetStyle(new QVLineDrawProperties());
    auto* second = new QVLineDrawProperties();
    second->SetColorByParent();
    second->SetStyleMode(QVStyleModeByParent);
    second->SetWidthMode(QVStyleModeByParent);
    line.SetStyle(second);
    ds.ApplyBlockDrawProperties(&line, &plain);
    // Fetched again because the line's style has been replaced since the last look.
    result = static_cast<QVLineDrawProperties*>(line.GetStyle());
    EXPECT_TRUE(result->TryGetColor(color));
    EXPECT_EQ(color, 0u);
    EXPECT_TRUE(result->TryGetLineStyle(lineStyle));
    EXPECT_EQ(lineStyle, 0u);
    EXPECT_TRUE(result->TryGetWidth(width));
    EXPECT_EQ(width, 1);
}

TEST(ApplyBlockDrawProperties, ExplicitValuesAndMissingStylesStay)
{
    QVDataset ds(L"D");
    QVBlockReference reference;
    reference.SetStyle(new QVLineDrawProperties(7, 0, 4, 3));
    QVLine line(false);
    // These values are explicit, so the line's color 2 wins over the reference's 7.
    auto* own = new QVLineDrawProperties(2, 0, 1, 1);
    line.SetStyle(own);
    ds.ApplyBlockDrawProperties(&line, &reference);
    std::uint32_t color = 0;
    EXPECT_TRUE(line.GetStyle()->TryGetColor(color));
    EXPECT_EQ(color, 2u);

    // A line without a style is not given one, even though the reference has values to offer.
    QVLine bare(false);
    ds.ApplyBlockDrawProperties(&bare, &reference);
    EXPECT_EQ(bare.GetStyle(), nullptr);

    QVBlockReference noStyle;
    // Taken after the first call, so it is the style the line holds now. A reference without a
    // style must leave that very object in place.
    QVDrawProperties* held = line.GetStyle();
    ds.ApplyBlockDrawProperties(&line, &noStyle);
    EXPECT_EQ(line.GetStyle(), held);
}
