/*
 * Checks points, lines, areas, arcs, circles, texts and block references, along with the blocks
 * and attachment lists they use: defaults, copies, vertex editing, transforms and ownership. Lines
 * come in two forms that many tests contrast: one stores its own coordinate records, the other
 * refers to point objects. Copies without a cloner keep pointing at the same outside objects,
 * while a QVDataCloner remembers what it has copied, so that shared objects stay shared among the
 * copies. Setters and Add calls taking a raw pointer generally take ownership, and a refused
 * object stays with the caller.
 */
#include "qvObjects/QVObjects.h"

#include "qvObjects/QVAttachedFiles.h"
#include "qvObjects/QVBlocks.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVLayers.h"
#include "qvObjects/QVSurface.h"
#include "qvUtils/QVDataCloner.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace zvl::qv;
using qvtest::LogCapture;

namespace {

constexpr const char* kSource = "qvObjects/QVObjects";

// The coordinate type defaults to none. It matters beyond being a label, since AddVertex takes its
// merge tolerance from it.
QVCoordRecord Rec(double x, double y, double z, std::uint32_t type = QVCoordRecord::CoordTypeNone)
{
    QVCoordRecord r(QVCoordRecord::DefaultFlags, type);
    r.SetXYZ(x, y, z);
    return r;
}

// The caller owns the point. Lines that are given the raw pointer just refer to it, and blocks
// receive it through release().
std::unique_ptr<QVPoint> MakePoint(const wchar_t* name, double x, double y, double z)
{
    auto p = std::make_unique<QVPoint>();
    p->SetXYZ(x, y, z);
    p->SetName(name);
    return p;
}

// Collects the visited records; refuses after `limit` visits.
struct Collector : QVCoordVisitor
{
    // More than the tests here visit, so a collector left at this value accepts everything.
    int limit = 1000;
    std::vector<QVCoordRecord*> records;
    bool VisitRecord(QVCoordRecord& r) override
    {
        records.push_back(&r);
        // The visit that reaches the limit is still recorded and then refused: with a limit of 2
        // the second call stores its record and returns false.
        return static_cast<int>(records.size()) < limit;
    }
    // Triples and 2D coordinates are accepted but not stored, so the list holds nothing but full
    // records.
    bool VisitTriple(QVCoordTriple&) override { return true; }
    bool VisitCoord2D(QVCoord2D&) override { return true; }
};

// A point carrying a code of `definition`, a layer, a style and one attachment.
void Decorate(QVDataObject& object, QVFeatureCode* definition, QVLayer* layer)
{
    // The code, style and attachment list made here become the object's property. The definition
    // and the layer stay with the caller and have to outlive the object.
    object.AddCode(new QVPointCode(definition));
    object.SetLayer(layer, 1);
    object.SetStyle(new QVLineDrawProperties(5, 0, 2, 1));
    auto* list = new QVExternalDataList();
    auto* file = new QVAttachedFile();
    file->SetFilePath(zvl::WString(L"photo.jpg"));
    file->SetValue(1, 2.5);
    list->Add(file);
    object.SetAttachments(list);
    object.SetItemName(L"item");
    // Differs from the initial 1, so a clone that lost the value would be noticed.
    object.SetInt(7);
}

} // namespace

TEST(DataObjects, PointDefaultsAndSharedName)
{
    QVPoint p;
    EXPECT_EQ(p.GetInt(), 1u);
    EXPECT_EQ(p.GetObjectType(), 0u);
    EXPECT_TRUE(p.GetName().IsEmpty());
    EXPECT_FALSE(p.GetCoordinates().IsXYValid());
    EXPECT_EQ(p.GetStyle(), nullptr);
    EXPECT_EQ(p.GetPointFlag(), 1);
    EXPECT_TRUE(p.IsPointLike());

    p.SetName(L"P1");
    // A point has no name store of its own: SetName writes into its coordinate record, and GetName
    // reads it from there. The item name is separate and stays empty.
    EXPECT_EQ(p.GetCoordinates().GetName(), zvl::WString(L"P1"));
    EXPECT_TRUE(p.GetItemName().IsEmpty());

    // A record without a name keeps the point's name; a named one renames it.
    p.SetCoordinates(Rec(1, 2, 3));
    EXPECT_EQ(p.GetName(), zvl::WString(L"P1"));
    EXPECT_DOUBLE_EQ(p.GetCoordinates().x, 1.0);
    QVCoordRecord named = Rec(4, 5, 6);
    named.SetName(L"P2");
    p.SetCoordinates(named);
    EXPECT_EQ(p.GetName(), zvl::WString(L"P2"));

    // Lines keep their own name, apart from any vertex.
    QVLine line;
    line.SetName(L"L1");
    line.AddVertex(named);
    EXPECT_EQ(line.GetName(), zvl::WString(L"L1"));
}

TEST(DataObjects, CloneThroughFactoryKeepsKindAndCopiesEverything)
{
    // The definition and the layer are declared before the list of objects, so they are destroyed
    // after the objects that point at them.
    QVFeatureCode fence(L"FENCE");
    QVLayer layer;
    // Held by base pointer, so Clone has to find the concrete kind by itself.
    std::vector<std::unique_ptr<QVDataObject>> sources;
    // The order of these entries matters: the checks after the loop take index 5 as the
    // VizEvoruzize and index 7 as the text.
    sources.emplace_back(new QVPoint());
    sources.emplace_back(new QVAnnotatedPoint(L"a", L"b", 9));
    sources.emplace_back(new QVPointList());
    sources.emplace_back(new QVLine(false));
    sources.emplace_back(new QVArea(false));
    sources.emplace_back(new VizEvoruzize(zvl::WString(L"ground"), false));
    sources.emplace_back(new QVArc());
    sources.emplace_back(new QVText());
    sources.emplace_back(new QVCircle());
    sources.emplace_back(new QVBlockReference());
    sources.emplace_back(new QVMultiCoordPoint());
    for (auto& source : sources)
    {
        Decorate(*source, &fence, &layer);
        source->SetName(L"N");
        std::unique_ptr<QVDataObject> clone(source->Clone());
        ASSERT_NE(clone, nullptr) << source->GetObjectType();
        EXPECT_EQ(clone->GetObjectType(), source->GetObjectType());
        EXPECT_EQ(clone->GetName(), zvl::WString(L"N"));
        EXPECT_EQ(clone->GetItemName(), zvl::WString(L"item"));
        EXPECT_EQ(clone->GetInt(), 7u);
        EXPECT_EQ(clone->GetLayer(), &layer);
        EXPECT_EQ(clone->GetLayerFlag(), 1);
        ASSERT_EQ(clone->GetCodeCount(), 1);
        // The code object is copied, since each object owns its codes, while the definition behind
        // it is shared by pointer.
        EXPECT_NE(clone->GetCode(0), source->GetCode(0));
        EXPECT_EQ(clone->GetCode(0)->GetDefinition(), &fence);
        ASSERT_NE(clone->GetStyle(), nullptr);
        EXPECT_NE(clone->GetStyle(), source->GetStyle());
        ASSERT_NE(clone->GetAttachments(), nullptr);
        EXPECT_NE(clone->GetAttachments(), source->GetAttachments());
        ASSERT_EQ(clone->GetAttachments()->GetCount(), 1);
        EXPECT_EQ(clone->GetAttachments()->Get(0)->GetStoredFilePath(), zvl::WString(L"photo.jpg"));
        EXPECT_DOUBLE_EQ(clone->GetAttachments()->Get(0)->GetValue(1), 2.5);
    }
    auto* text = static_cast<QVText*>(sources[7].get());
    // The temporary pointer lives until the end of this statement, so the clone may be read inside
    // it but its address must not be kept.
    EXPECT_EQ(static_cast<VizEvoruzize*>(std::unique_ptr<QVDataObject>(sources[5]->Clone()).get())->GetText(),
              zvl::WString(L"ground"));
    text->SetText(L"hello");
    std::unique_ptr<QVDataObject> textClone(text->Clone());
    EXPECT_EQ(static_cast<QVText*>(textClone.get())->GetText(), zvl::WString(L"hello"));

    // The factory answers null for a null source instead of creating a default object.
    EXPECT_EQ(CreateDataObject(nullptr), nullptr);
}

TEST(DataObjects, CopyFromAppendsCodesAfterOwnAndKeepsOwnLayerWhenSourceHasNone)
{
    QVFeatureCode a(L"A"), b(L"B");
    QVLayer own;
    QVPoint target;
    target.AddCode(new QVPointCode(&a));
    target.SetLayer(&own, 0);
    QVPoint source;
    source.AddCode(new QVPointCode(&b));
    target.CopyFrom(source, nullptr);
    // The source's code is placed behind the target's own: A at 0, B at 1. The layer is replaced
    // only by a source that has one, so the target's own stays.
    ASSERT_EQ(target.GetCodeCount(), 2);
    EXPECT_EQ(target.GetCode(0)->GetDefinition(), &a);
    EXPECT_EQ(target.GetCode(1)->GetDefinition(), &b);
    EXPECT_EQ(target.GetLayer(), &own);

    // Copying an object into itself changes nothing.
    target.CopyFrom(target, nullptr);
    // Differs from a feature code, where copying into itself appends its definitions once more.
    // Here the count stays at 2.
    EXPECT_EQ(target.GetCodeCount(), 2);
}

TEST(DataObjects, AddVertexMergesWithinToleranceOfTheRecordsCoordinateType)
{
    constexpr std::uint32_t geo = QVCoordRecord::CoordTypeGeographic;
    constexpr std::uint32_t none = QVCoordRecord::CoordTypeNone;
    struct Case
    {
        std::uint32_t type;
        double dx, dy, dz;
        bool merges;
    };
    // Without a coordinate type an offset of 0.00009 merges and 0.0002 does not. Geographic
    // records need a far closer match: 5e-10 merges and 5e-9 does not, so 0.00005, which merges in
    // the first group, gives a second vertex there.
    const Case cases[] = {
        {none, 0.0, 0.0, 0.0, true},         {none, 0.00005, -0.00005, 0.00009, true},
        {none, 0.0002, 0.0, 0.0, false},     {none, 0.0, 0.0, 0.0002, false},
        {geo, 5e-10, 0.0, 0.0, true},        {geo, 0.0, 5e-9, 0.0, false},
        {geo, 0.00005, 0.0, 0.0, false},
    };
    for (const Case& c : cases)
    {
        QVLine line;
        line.AddVertex(Rec(10, 20, 30, c.type), false);
        QVCoordRecord second = Rec(10 + c.dx, 20 + c.dy, 30 + c.dz, c.type);
        second.SetBulge(0.5);
        line.AddVertex(second, true);
        ASSERT_EQ(line.GetVertexCount(), c.merges ? 1 : 2) << c.type << " " << c.dx << " " << c.dy;
        // Merged or not, the last vertex carries the second record's bulge and flag.
        EXPECT_DOUBLE_EQ(line.GetVertexBulge(line.GetVertexCount() - 1), 0.5);
        EXPECT_TRUE(line.GetVertexFlag(line.GetVertexCount() - 1));
        // One flag in both outcomes. A merge turns the first vertex's false into true, and
        // otherwise the second vertex alone is set.
        EXPECT_EQ(line.GetVertexFlagCount(), 1);
        if (c.merges)
        {
            // A merge keeps the first position, not 10 + dx, so a run of tiny steps cannot drag
            // the vertex along.
            EXPECT_DOUBLE_EQ(line.GetVertex(0)->x, 10.0);
        }
    }
}

TEST(DataObjects, AddVertexRefMergesOnlyTheSameObject)
{
    auto a = MakePoint(L"A", 0, 0, 0);
    auto b = MakePoint(L"B", 0, 0, 0); // same place, another object
    QVLine line(true);
    // In the reference form a repeat is recognized by the object, not by the place. The repeat
    // updates the flag but not the bulge, unlike AddVertex: 0.25 stays and 0.75 is dropped.
    line.AddVertexRef(a.get(), 0.25, false);
    line.AddVertexRef(a.get(), 0.75, true);
    ASSERT_EQ(line.GetVertexCount(), 1);
    EXPECT_DOUBLE_EQ(line.GetVertexBulge(0), 0.25);
    EXPECT_TRUE(line.GetVertexFlag(0));
    line.AddVertexRef(b.get(), 0.0, false);
    auto owned = std::make_unique<QVPoint>();
    // Taken before the move, which leaves the unique pointer empty; afterwards the line owns this
    // point.
    QVPoint* ownedRaw = owned.get();
    line.AddVertexRef(std::move(owned), 0.0, false);
    ASSERT_EQ(line.GetVertexCount(), 3);
    EXPECT_EQ(line.GetVertexObject(1), b.get());
    EXPECT_EQ(line.GetVertexObject(2), ownedRaw);
    // A reference line hands out the address of the point's own record, so a change to the point
    // is seen through the line at once.
    EXPECT_EQ(line.GetVertex(0), &a->GetCoordinates());
    // The points a and b lie at the same place but are different objects, and this comparison goes
    // by object.
    EXPECT_FALSE(line.IsSameVertex(0, 1));
    EXPECT_TRUE(line.IsSameVertex(1, 1));
}

TEST(DataObjects, OutOfRangeVertexAccessAnswersNeutralAndChangesNothing)
{
    LogCapture cap;
    QVLine own;
    own.AddVertex(Rec(1, 1, 1));
    own.SetVertexBulge(0, 0.3);
    // Below the range, the first index past the single vertex, and one far beyond it.
    for (int i : {-1, 1, 100})
    {
        // Cleared in each round so that the exact counts below belong to the current index.
        cap.Clear();
        EXPECT_EQ(own.GetVertex(i), nullptr);
        EXPECT_EQ(cap.Count(kSource, 768), 1u);
        EXPECT_DOUBLE_EQ(own.GetVertexBulge(i), 0.0);
        // Each failed read adds one entry, which takes the count from 1 to 2. The failed write
        // below is logged under a different number.
        EXPECT_EQ(cap.Count(kSource, 768), 2u);
        own.SetVertexBulge(i, 9.0);
        EXPECT_TRUE(cap.Has(kSource, 774));
        EXPECT_FALSE(own.SetVertex(i, Rec(5, 5, 5)));
        EXPECT_FALSE(own.GetVertexFlag(i));
        // Must neither fail nor extend the flags, which the flag count after the loop confirms.
        own.SetVertexFlag(i, true);
    }
    EXPECT_EQ(own.GetVertexCount(), 1);
    EXPECT_DOUBLE_EQ(own.GetVertexBulge(0), 0.3);
    EXPECT_EQ(own.GetVertexFlagCount(), 0);

    auto p = MakePoint(L"P", 0, 0, 0);
    // Repeats the checks for the reference form. The stored bulge of 0.4 must survive the failed
    // writes.
    QVLine refs(true);
    refs.AddVertexRef(p.get(), 0.4, false);
    cap.Clear();
    for (int i : {-1, 1})
    {
        EXPECT_EQ(refs.GetVertex(i), nullptr);
        EXPECT_EQ(refs.GetVertexObject(i), nullptr);
        EXPECT_DOUBLE_EQ(refs.GetVertexBulge(i), 0.0);
        refs.SetVertexBulge(i, 9.0);
    }
    EXPECT_DOUBLE_EQ(refs.GetVertexBulge(0), 0.4);
    EXPECT_EQ(refs.GetVertexCount(), 1);

    QVLine empty;
    EXPECT_EQ(empty.GetLastVertex(), nullptr);
    // With no last vertex the setters return false; they do not append one.
    EXPECT_FALSE(empty.SetLastVertex(Rec(1, 2, 3)));
    EXPECT_FALSE(empty.SetLastVertexBulge(1.0));
    EXPECT_TRUE(empty.HasNoHeights());
}

TEST(DataObjects, TransformOfArcsAndCirclesNeedsUniformPlanarScale)
{
    const QVCoordTriple offset(100.0, 200.0, 10.0);
    QVCircle circle;
    circle.SetXYZ(1, 2, 3);
    circle.SetValue(0, 5.0);
    // The planar factors 1 and 2 differ and would turn the circle into an ellipse, which a single
    // radius cannot hold. The call changes neither radius nor position and sets GetInt from 1 to 0
    // as the sign of the refusal.
    circle.Transform(offset, 1.0, 2.0, 1.0, 0.0);
    EXPECT_EQ(circle.GetInt(), 0u);
    EXPECT_DOUBLE_EQ(circle.GetRadius(), 5.0);
    EXPECT_DOUBLE_EQ(circle.GetCoordinates().x, 1.0);

    QVArc arc;
    arc.SetXYZ(1, 2, 3);
    // Index 0 is the radius, 1 the start angle and 2 the end angle.
    arc.SetValue(0, 5.0);
    arc.SetValue(1, 350.0);
    arc.SetValue(2, 80.0);
    arc.Transform(offset, 2.0, 3.0, 1.0, 20.0);
    EXPECT_EQ(arc.GetInt(), 0u);
    EXPECT_DOUBLE_EQ(arc.GetRadius(), 5.0);
    EXPECT_DOUBLE_EQ(arc.GetStartAngle(), 350.0);
    EXPECT_DOUBLE_EQ(arc.GetCoordinates().y, 2.0);

    QVCircle c2;
    c2.SetXYZ(1, 2, 3);
    c2.SetValue(0, 5.0);
    // Equal planar factors are accepted, and scaling comes before the offset: x = 1 * 2 + 100 =
    // 102, y = 2 * 2 + 200 = 204, radius = 5 * 2 = 10.
    c2.Transform(offset, 2.0, 2.0, 1.0, 0.0);
    EXPECT_EQ(c2.GetInt(), 1u);
    EXPECT_DOUBLE_EQ(c2.GetRadius(), 10.0);
    EXPECT_DOUBLE_EQ(c2.GetCoordinates().x, 102.0);
    EXPECT_DOUBLE_EQ(c2.GetCoordinates().y, 204.0);

    QVArc a2;
    a2.SetXYZ(0, 0, 0);
    a2.SetValue(0, 5.0);
    a2.SetValue(1, 350.0);
    a2.SetValue(2, 80.0);
    // The rotation is added to both angles: 350 + 20 = 370 wraps to 10, and 80 + 20 = 100 stays as
    // it is.
    a2.Transform(QVCoordTriple(0, 0, 0), 2.0, 2.0, 1.0, 20.0);
    EXPECT_EQ(a2.GetInt(), 1u);
    EXPECT_DOUBLE_EQ(a2.GetRadius(), 10.0);
    EXPECT_NEAR(a2.GetStartAngle(), 10.0, 1e-9); // brought back into [0, 360)
    EXPECT_NEAR(a2.GetEndAngle(), 100.0, 1e-9);

    QVBlockReference ref;
    ref.SetXYZ(1, 1, 0);
    ref.SetValue(0, 1.0);
    ref.SetValue(1, 1.0);
    ref.SetRotationRaw(350.0);
    // Unequal factors are fine here, because the reference keeps one factor per axis: 1 * 2 goes
    // to index 0 and 1 * 3 to index 1.
    ref.Transform(QVCoordTriple(0, 0, 0), 2.0, 3.0, 1.0, 20.0);
    EXPECT_DOUBLE_EQ(ref.GetValue(0), 2.0);
    EXPECT_DOUBLE_EQ(ref.GetValue(1), 3.0);
    EXPECT_DOUBLE_EQ(ref.GetRotationRaw(), 370.0); // not reduced
}

TEST(DataObjects, VisitAndTransformOfLinesByVertexForm)
{
    auto p = MakePoint(L"P", 1, 1, 1);
    QVLine refs(true);
    refs.AddVertexRef(p.get());
    Collector none;
    // A reference line has no records of its own to offer, so the visit succeeds without a single
    // call.
    EXPECT_TRUE(refs.VisitCoords(none));
    EXPECT_TRUE(none.records.empty());
    // The point is left where it was. It is an object in its own right, and moving it through each
    // line that refers to it would shift a shared point more than once.
    refs.Transform(QVCoordTriple(10, 10, 10), 1, 1, 1, 0);
    EXPECT_DOUBLE_EQ(p->GetCoordinates().x, 1.0);

    QVLine own;
    own.AddVertex(Rec(0, 0, 0));
    own.AddVertex(Rec(1, 0, 0));
    own.AddVertex(Rec(2, 0, 0));
    Collector stop;
    // Stops at the second of three vertices. The false answer is passed on to the caller, and the
    // third record is not reached.
    stop.limit = 2;
    EXPECT_FALSE(own.VisitCoords(stop));
    EXPECT_EQ(stop.records.size(), 2u);
    own.Transform(QVCoordTriple(10, 0, 0), 1, 1, 1, 0);
    EXPECT_DOUBLE_EQ(own.GetVertex(2)->x, 12.0);

    QVPointList list;
    // Members belong to the list once added. Equal ones are kept side by side, as there is no
    // merging as with line vertices.
    list.AddMember(new QVCoordRecordEx(2, 5));
    list.AddMember(new QVCoordRecordEx(2, 5));
    Collector all;
    EXPECT_TRUE(list.VisitCoords(all));
    EXPECT_EQ(all.records.size(), 2u);
    EXPECT_EQ(list.GetMember(2), nullptr);
    // A bad index returns false and removes nothing, so one member remains after the valid removal
    // below.
    EXPECT_FALSE(list.RemoveMember(-1));
    EXPECT_TRUE(list.RemoveMember(0));
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(DataObjects, MultiCoordPointRecordsByType)
{
    QVMultiCoordPoint point;
    // Extra records are keyed by coordinate type, one per type. A record without a type is
    // refused, so the test has to delete it itself.
    auto* none = new QVCoordRecord(2, QVCoordRecord::CoordTypeNone);
    EXPECT_FALSE(point.AddCoordRecord(none));
    delete none;
    auto* geo = new QVCoordRecord(2, 1);
    geo->SetXYZ(1, 2, 3);
    EXPECT_TRUE(point.AddCoordRecord(geo));
    auto* duplicate = new QVCoordRecord(2, 1);
    EXPECT_FALSE(point.AddCoordRecord(duplicate)); // refused: still the caller's
    delete duplicate;
    EXPECT_TRUE(point.AddCoordRecord(new QVCoordRecord(2, 7)));
    EXPECT_TRUE(point.AddCoordRecord(new QVCoordRecord(2, 0)));
    EXPECT_EQ(point.GetCoordRecordOfType(1), geo);

    // Every type survives the copy, also those above 5; existing types stay.
    QVMultiCoordPoint copy;
    // Puts a type 0 record with other coordinates in the target first, to see which side wins on a
    // clash.
    auto* own = new QVCoordRecord(2, 0);
    own->SetXYZ(9, 9, 9);
    copy.AddCoordRecord(own);
    copy.CopyFrom(point, nullptr);
    // The target's own type 0 joins the source's types 1 and 7, which makes three; the source's
    // type 0 is skipped.
    EXPECT_EQ(copy.GetCoordRecordCount(), 3);
    ASSERT_NE(copy.GetCoordRecordOfType(7), nullptr);
    EXPECT_EQ(copy.GetCoordRecordOfType(0), own);
    ASSERT_NE(copy.GetCoordRecordOfType(1), nullptr);
    EXPECT_NE(copy.GetCoordRecordOfType(1), geo);
    EXPECT_DOUBLE_EQ(copy.GetCoordRecordOfType(1)->y, 2.0);
}

// Each setter takes ownership and frees what it held before. Passing the object already held has
// to be recognized, or it would be freed and then kept as a dead pointer.
TEST(DataObjects, OwnedSettersKeepTheHeldObjectAndFreeReplacedOnes)
{
    QVPoint point;
    auto* style = new QVPointDrawProperties();
    point.SetStyle(style);
    point.SetStyle(style);
    EXPECT_EQ(point.GetStyle(), style);
    point.SetStyle(new QVPointDrawProperties()); // frees the first (leak check)
    point.SetStyle(nullptr);
    EXPECT_EQ(point.GetStyle(), nullptr);

    auto* files = new QVExternalDataList();
    point.SetAttachments(files);
    point.SetAttachments(files);
    EXPECT_EQ(point.GetAttachments(), files);
    point.SetAttachments(new QVExternalDataList());

    QVArea area;
    // An area counts as closed from the start, even before it has vertices.
    EXPECT_TRUE(area.IsClosed());
    auto* fill = new QVAreaDrawProperties();
    area.SetAreaStyle(fill);
    area.SetAreaStyle(fill);
    EXPECT_EQ(area.GetAreaStyle(), fill);
    area.SetAreaStyle(new QVAreaDrawProperties());

    VizEvoruzize breakline(zvl::WString(L"S"), false);
    auto* attached = new QVInterface();
    breakline.SetAttachedObject(attached);
    breakline.SetAttachedObject(attached);
    EXPECT_EQ(breakline.GetAttachedObject(), attached);
    // The replaced object is freed here and the last one goes with the breakline.
    breakline.SetAttachedObject(new QVInterface());
}

TEST(DataObjects, TextLineSpacingAndLineCount)
{
    LogCapture cap;
    QVText text;
    // The accepted range lies above 0 and up to 4, the upper end included. The last value exceeds
    // it by a hair.
    for (double bad : {0.0, -1.0, 5.0, 4.0000001})
    {
        text.SetLineSpacing(bad);
        EXPECT_DOUBLE_EQ(text.GetLineSpacing(), 1.0);
    }
    // One entry for each of the four rejected values. The valid 4.0 set next must not add another.
    EXPECT_EQ(cap.Count(kSource, 1866), 4u);
    text.SetLineSpacing(4.0);
    EXPECT_DOUBLE_EQ(text.GetLineSpacing(), 4.0);
    EXPECT_EQ(cap.Count(kSource, 1866), 4u);
    // The worked line count below assumes a spacing of 1.
    text.SetLineSpacing(1.0);

    // An empty text has no lines, and a text without a box has one.
    EXPECT_EQ(text.GetLineCount(), 0);
    text.SetText(L"abc");
    EXPECT_EQ(text.GetLineCount(), 1);
    text.SetHeight(1.0);
    text.SetBox(20.0, 10.0);
    // (10 - 0.5) / (1 * 1 / 0.6) + 1 = 6.7
    EXPECT_EQ(text.GetLineCount(), 6);
    text.SetSingleLine(1);
    // The single line setting overrides what the box would hold.
    EXPECT_EQ(text.GetLineCount(), 1);
    text.SetSingleLine(0);
    // A height of 0 would make the divisor 0, so the count falls back to one line.
    text.SetHeight(0.0); // no line pitch
    EXPECT_EQ(text.GetLineCount(), 1);
    text.ClearBox();
    EXPECT_EQ(text.HasBox(), 0);
    EXPECT_EQ(text.GetLineCount(), 1);

    text.SetRotation(30.0);
    EXPECT_NEAR(text.GetRotation(), 30.0, 1e-9);
}

TEST(DataObjects, MainCodeDrawPropertyLookups)
{
    LogCapture cap;
    // A point without codes has no main code. Both lookups answer null and log it, each under its
    // own number.
    QVPoint bare;
    EXPECT_EQ(bare.GetMainCodeDrawProperties(0), nullptr);
    EXPECT_TRUE(cap.Has(kSource, 134));
    EXPECT_EQ(bare.GetMainCodeLayerDrawProperties(0), nullptr);
    EXPECT_TRUE(cap.Has(kSource, 141));
    EXPECT_EQ(bare.GetCodeLayer(0), nullptr);

    QVFeatureCode code(L"TREE");
    auto* lineStyle = new QVLineDrawProperties();
    // The code has draw properties of kind 1 and its layer of kind 0, so an answer shows which of
    // the two was asked.
    code.SetDrawProperties(1, lineStyle);
    QVLayer layer;
    auto* layerPoint = new QVPointDrawProperties();
    layer.SetDrawProperties(0, layerPoint);
    // The layer is a local object that the code points to but does not free.
    code.SetLayer(&layer);

    QVPoint point;
    point.AddCode(new QVPointCode(&code));
    // A code without a definition at index 1, so that its layer lookup has nothing to follow.
    point.AddCode(new QVPointCode(nullptr));
    cap.Clear();
    EXPECT_EQ(point.GetMainCodeDrawProperties(1), lineStyle);
    // Null although the layer has properties of kind 0: this lookup does not fall back from the
    // code to its layer.
    EXPECT_EQ(point.GetMainCodeDrawProperties(0), nullptr);
    EXPECT_EQ(point.GetMainCodeDrawProperties(3), nullptr);
    EXPECT_EQ(point.GetMainCodeLayerDrawProperties(0), layerPoint);
    EXPECT_EQ(point.GetMainCodeLayerDrawProperties(3), nullptr);
    EXPECT_EQ(point.GetCodeLayer(0), &layer);
    EXPECT_EQ(point.GetCodeLayer(1), nullptr);
    EXPECT_EQ(point.GetCodeLayer(2), nullptr);
    // A missing kind, a missing definition and an index past the end are quiet, unlike the missing
    // main code above.
    EXPECT_EQ(cap.Count(), 0u);
}

TEST(DataObjects, CopyWithClonerCopiesEachReferencedObjectOnce)
{
    auto a = MakePoint(L"A", 0, 0, 0);
    auto b = MakePoint(L"B", 1, 0, 0);
    QVLine first(true), second(true);
    first.AddVertexRef(a.get(), 0.5, true);
    first.AddVertexRef(b.get());
    // The point b is a vertex of both lines, so their copies have to meet in one copied point.
    second.AddVertexRef(b.get());

    // No containers are given; the copied points go to the holder passed to CloneObject.
    QVDataCloner cloner(nullptr, nullptr);
    // The block owns the copies of the two points; the lines then meet them in the cloner's map.
    QVBlockDefinition holder;
    QVDataObject* aCopy = cloner.CloneObject(a.get(), &holder);
    QVDataObject* bCopy = cloner.CloneObject(b.get(), &holder);
    ASSERT_NE(aCopy, nullptr);
    ASSERT_EQ(holder.GetObjectCount(), 2);

    QVLine firstCopy, secondCopy;
    firstCopy.CopyFrom(first, &cloner);
    secondCopy.CopyFrom(second, &cloner);
    // The target was created in the form with its own records. Copying has to switch it to the
    // source's form before the vertices can be taken over.
    ASSERT_TRUE(firstCopy.UsesReferences());
    ASSERT_EQ(firstCopy.GetVertexCount(), 2);
    EXPECT_EQ(firstCopy.GetVertexObject(0), aCopy);
    EXPECT_EQ(firstCopy.GetVertexObject(1), bCopy);
    EXPECT_EQ(secondCopy.GetVertexObject(0), bCopy);
    EXPECT_NE(aCopy, a.get());
    EXPECT_EQ(aCopy->GetName(), zvl::WString(L"A"));
    // Bulge and flag belong to the line's vertex entry, not to the point, so they come from the
    // source line and not from the cloner's map.
    EXPECT_DOUBLE_EQ(firstCopy.GetVertexBulge(0), 0.5);
    EXPECT_TRUE(firstCopy.GetVertexFlag(0)); // flags follow the source
    EXPECT_EQ(holder.GetObjectCount(), 2);   // nothing copied twice

    // Without a cloner the copy refers to the same objects.
    QVLine shared;
    shared.CopyFrom(first, nullptr);
    EXPECT_EQ(shared.GetVertexObject(0), a.get());

    // Object references resolve to the same copy.
    struct Ref : QVObjectRef
    {
    } r1, r2, s;
    // Refers to the original point. Both copies made from it must lead to the one existing copy
    // and not create another.
    s.SetRef(a.get());
    r1.CloneRef(s, &cloner);
    r2.CloneRef(s, &cloner);
    EXPECT_EQ(r1.GetRef(), aCopy);
    EXPECT_EQ(r2.GetRef(), aCopy);
}

TEST(DataObjects, ClonerEndsOnReferenceCycles)
{
    // A reference line whose vertex is the line itself.
    QVLine loop(true);
    loop.AddVertexRef(&loop);
    QVDataCloner cloner(nullptr, nullptr);
    QVBlockDefinition holder;
    // The copy must be known to the cloner before its vertices are copied. Otherwise the vertex,
    // which is the line itself, would be cloned again without end.
    QVDataObject* copy = cloner.CloneObject(&loop, &holder);
    ASSERT_NE(copy, nullptr);
    auto* line = static_cast<QVLine*>(copy);
    ASSERT_EQ(line->GetVertexCount(), 1);
    EXPECT_EQ(line->GetVertexObject(0), copy);
    // A later request is answered from what was already copied, so the holder still has one
    // object.
    EXPECT_EQ(cloner.CloneObject(&loop), copy);
    EXPECT_EQ(holder.GetObjectCount(), 1);
    EXPECT_EQ(cloner.CloneObject(static_cast<QVDataObject*>(nullptr)), nullptr);
}

TEST(DataObjects, BlockReferenceCopySharesOrClonesTheBlock)
{
    auto block = std::make_shared<QVBlockDefinition>();
    block->SetName(L"TREE");
    // A shared pointer, since two blocks are going to hold this point together.
    auto shared = std::shared_ptr<QVDataObject>(MakePoint(L"C", 0, 0, 0).release());
    block->AddObject(shared);
    block->AddObject(new QVCircle());

    QVBlockReference source;
    source.SetName(L"R1");
    source.SetBlockName(L"TREE");
    source.SetBlock(block);
    source.SetValue(0, 2.0);
    source.SetRotation(45.0);

    QVBlockReference plain;
    plain.CopyFrom(source, nullptr);
    // Without a cloner both references use the same block object.
    EXPECT_EQ(plain.GetBlock(), block);
    EXPECT_EQ(plain.GetName(), zvl::WString(L"R1"));
    EXPECT_DOUBLE_EQ(plain.GetValue(0), 2.0);
    EXPECT_NEAR(plain.GetRotation(), 45.0, 1e-9);

    auto other = std::make_shared<QVBlockDefinition>();
    other->SetName(L"OTHER");
    other->AddObject(shared); // also in the first block

    QVDataCloner cloner(nullptr, nullptr);
    QVBlockReference viaOther;
    viaOther.SetBlock(other);
    QVBlockReference copy;
    QVBlockReference second;
    // The block named OTHER is copied first, so the point it shares is already copied when the
    // TREE block follows. Both copies must then share one ownership of that point; wrapping the
    // raw pointer anew would free it twice.
    EXPECT_NO_THROW({
        QVBlockReference otherRef;
        otherRef.SetBlock(other);
        viaOther.CopyFrom(otherRef, &cloner);
        copy.CopyFrom(source, &cloner);
        second.CopyFrom(source, &cloner);
    });
    ASSERT_NE(copy.GetBlock(), nullptr);
    EXPECT_NE(copy.GetBlock(), block);
    // Two references to one block lead to one copied block, not one each.
    EXPECT_EQ(copy.GetBlock(), second.GetBlock());
    EXPECT_EQ(copy.GetBlock()->GetName(), zvl::WString(L"TREE"));
    // The point copied with the first block is shared by the second block's copy, as in the sources.
    ASSERT_EQ(viaOther.GetBlock()->GetObjectCount(), 1);
    ASSERT_EQ(copy.GetBlock()->GetObjectCount(), 2);
    EXPECT_EQ(copy.GetBlock()->GetObject(0), viaOther.GetBlock()->GetObject(0));
    // Type 11 is that of the circle added to the first block.
    EXPECT_EQ(copy.GetBlock()->GetObject(1)->GetObjectType(), 11u);

    // A block reference without a block copies as one without a block.
    QVBlockReference empty, emptyCopy;
    emptyCopy.CopyFrom(empty, &cloner);
    EXPECT_EQ(emptyCopy.GetBlock(), nullptr);
}

TEST(DataObjects, NewPieceCarriesPropertiesButNoVertices)
{
    QVArea area(true);
    area.SetName(L"A1");
    area.SetItemName(L"item");
    area.SetLineValue(9);
    area.SetAreaStyle(new QVAreaDrawProperties());
    auto p = MakePoint(L"P", 0, 0, 0);
    area.AddVertexRef(p.get());
    // NewPiece returns a base pointer to a new object of the same kind, with the same vertex form.
    // The area gives type 5, which makes the cast further down valid.
    std::unique_ptr<QVLine> piece(area.NewPiece());
    ASSERT_EQ(piece->GetObjectType(), 5u);
    EXPECT_TRUE(piece->UsesReferences());
    EXPECT_EQ(piece->GetVertexCount(), 0);
    EXPECT_EQ(piece->GetName(), zvl::WString(L"A1"));
    EXPECT_EQ(piece->GetItemName(), zvl::WString(L"item"));
    EXPECT_EQ(piece->GetLineValue(), 9u);
    auto* areaPiece = static_cast<QVArea*>(piece.get());
    ASSERT_NE(areaPiece->GetAreaStyle(), nullptr);
    // The style is owned by each area and has to be copied, not shared.
    EXPECT_NE(areaPiece->GetAreaStyle(), area.GetAreaStyle());

    VizEvoruzize breakline(zvl::WString(L"ground"), false);
    // Giving the type of a hole also closes the breakline, as the next check shows.
    breakline.SetBreaklineType(QVBreaklineHole);
    EXPECT_TRUE(breakline.IsClosed());
    breakline.AddVertex(Rec(0, 0, 0));
    std::unique_ptr<QVLine> bp(breakline.NewPiece());
    ASSERT_EQ(bp->GetObjectType(), 6u);
    auto* b = static_cast<VizEvoruzize*>(bp.get());
    EXPECT_EQ(b->GetText(), zvl::WString(L"ground"));
    EXPECT_EQ(b->GetBreaklineType(), 3u);
    EXPECT_EQ(b->GetVertexCount(), 0);

    VizEvoruzize soft(QVBreaklineHard, false);
    soft.SetBreaklineType(QVBreaklineIgnored);
    // Changing to the ignored type does not close an open breakline.
    EXPECT_FALSE(soft.IsClosed());
}

TEST(DataObjects, CloneSharedMakesALineOfTheSameVertexForm)
{
    auto p = MakePoint(L"P", 0, 0, 0);
    QVArea area(true);
    area.SetName(L"A");
    area.AddVertexRef(p.get());
    // An area gives a plain line of type 4 here, unlike NewPiece, which keeps the kind. Being
    // closed is carried over, and with a null cloner the vertices refer to the same points.
    std::shared_ptr<QVLine> line = area.CloneShared(nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetObjectType(), 4u);
    EXPECT_TRUE(line->UsesReferences());
    EXPECT_TRUE(line->IsClosed());
    EXPECT_EQ(line->GetVertexObject(0), p.get());
    EXPECT_EQ(line->GetName(), zvl::WString(L"A"));
}

TEST(DataObjects, AddVertexToleranceIsTheAddedRecordsNotTheLastVertexs)
{
    constexpr std::uint32_t geo = QVCoordRecord::CoordTypeGeographic;
    constexpr std::uint32_t none = QVCoordRecord::CoordTypeNone;
    struct Case
    {
        std::uint32_t lastType, addedType;
        bool merges;
    };
    // The two records are 5e-5 apart: within 0.0001, far outside 9e-10.
    for (const Case c : {Case{none, geo, false}, Case{geo, none, true}})
    {
        QVLine line;
        line.AddVertex(Rec(10, 20, 30, c.lastType), false);
        // The added record decides. A geographic one after one without a type is held to 9e-10 and
        // stays apart; the reverse order allows 0.0001 and merges.
        line.AddVertex(Rec(10.00005, 20, 30, c.addedType), true);
        EXPECT_EQ(line.GetVertexCount(), c.merges ? 1 : 2) << c.lastType << " then " << c.addedType;
        EXPECT_EQ(line.GetVertexFlagCount(), 1);
    }
}

TEST(DataObjects, MultiCoordPointAnswersRecordsByTypeUnderTheSharedName)
{
    QVMultiCoordPoint point;
    auto* geo = new QVCoordRecord(2, QVCoordRecord::CoordTypeGeographic);
    ASSERT_TRUE(point.AddCoordRecord(geo));
    EXPECT_EQ(point.GetCoordRecord(QVCoordRecord::CoordTypeGeographic), geo);
    // The argument picks the lookup by type, which answers null for a type that was not added.
    EXPECT_EQ(point.GetCoordRecord(3u), nullptr);
    // The object's own record stays reachable through the base.
    EXPECT_EQ(point.GetCoordRecord(), &point.GetCoordinates());
}

// The flag belongs to each call and is not a setting of the list, so a list may hold names that
// differ in case if they were added with the flag off.
TEST(Blocks, ListKeepsNamesUniqueByTheCaseFlag)
{
    QVBlockDefinitionList list;
    auto tree = std::make_shared<QVBlockDefinition>();
    tree->SetName(L"Tree");
    ASSERT_TRUE(list.AddBlock(tree, false));

    auto upper = std::make_shared<QVBlockDefinition>();
    upper->SetName(L"TREE");
    // Ignoring case, TREE clashes with Tree and is refused. The next attempt with exact comparison
    // succeeds.
    EXPECT_FALSE(list.AddBlock(upper, true));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_TRUE(list.AddBlock(upper, false));
    EXPECT_FALSE(list.AddBlock(upper, false)); // the same name again

    auto unnamed = std::make_shared<QVBlockDefinition>();
    // A block without a name is refused, just like a null block.
    EXPECT_FALSE(list.AddBlock(unnamed, false));
    EXPECT_FALSE(list.AddBlock(nullptr, false));
    EXPECT_EQ(list.GetCount(), 2);

    EXPECT_EQ(list.FindBlock(L"tree", true), tree); // the first that matches
    EXPECT_EQ(list.FindBlock(L"TREE", false), upper);
    EXPECT_EQ(list.FindBlock(L"tree", false), nullptr);
    EXPECT_EQ(list.FindBlock(L"", true), nullptr);
    EXPECT_EQ(list.GetAt(1), upper);
    EXPECT_EQ(list.GetAt(2), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
}

TEST(Blocks, ObjectsAreFoundByNameAndKindAndRemovedByIdentity)
{
    QVBlockDefinition block;
    // The origin is not valid until it has been set.
    EXPECT_FALSE(block.GetOrigin().IsValid());
    QVCoordRecord origin = Rec(1, 2, 3);
    origin.SetName(L"O");
    block.SetOrigin(origin);
    EXPECT_DOUBLE_EQ(block.GetOrigin().z, 3.0);

    std::shared_ptr<QVDataObject> point(MakePoint(L"E", 0, 0, 0).release());
    auto line = std::make_shared<QVLine>(false);
    line->SetName(L"E");
    EXPECT_FALSE(block.AddObject(std::shared_ptr<QVDataObject>()));
    EXPECT_TRUE(block.AddObject(point));
    EXPECT_TRUE(block.AddObject(std::shared_ptr<QVDataObject>(line)));
    // The cast names the raw pointer form of AddObject. Null is ignored there too, so the count
    // stays at 2.
    block.AddObject(static_cast<QVDataObject*>(nullptr));
    ASSERT_EQ(block.GetObjectCount(), 2);

    // A kind of -1 accepts objects of whatever kind, so the first one called E is returned. Naming
    // a kind reaches the line of the same name.
    EXPECT_EQ(block.FindObject(L"E", -1), point);
    EXPECT_EQ(block.FindObject(L"E", QVKindLine), line);
    EXPECT_EQ(block.FindObject(L"e", -1), nullptr);
    EXPECT_EQ(block.FindObject(L"E", QVKindCircle), nullptr);

    // Has the same name and position as the stored point but is another object, so removal by
    // identity must not accept it.
    std::shared_ptr<QVDataObject> stranger(MakePoint(L"E", 0, 0, 0).release());
    EXPECT_FALSE(block.RemoveObject(stranger));
    EXPECT_EQ(block.GetObjectCount(), 2);
    EXPECT_TRUE(block.RemoveObject(point));
    // After the removal the line moves down from index 1 to index 0.
    EXPECT_EQ(block.GetObject(0), line);
    EXPECT_EQ(block.GetObject(1), nullptr);

    // A clone shares the objects and takes names and origin.
    block.SetSecondName(L"second");
    block.SetName(L"B");
    // A plain clone is shallow: it holds the same objects, unlike a block copied through a cloner.
    std::shared_ptr<QVBlockDefinition> clone = block.Clone();
    EXPECT_EQ(clone->GetName(), L"B");
    EXPECT_EQ(clone->GetSecondName(), L"second");
    EXPECT_DOUBLE_EQ(clone->GetOrigin().x, 1.0);
    EXPECT_EQ(clone->GetObject(0), line);
    // Holds only if the clone was created under a shared pointer, which weak_from_this depends on.
    EXPECT_EQ(clone->weak_from_this().lock(), clone);
}

TEST(AttachedFiles, ValuesByIndexAndDeepListCopies)
{
    QVAttachedFile entry;
    // Indexes 0 to 2 exist; reading outside them answers 0 as well.
    for (int i : {-1, 0, 1, 2, 3})
        EXPECT_DOUBLE_EQ(entry.GetValue(i), 0.0) << i;
    // Writes outside the range are dropped, and the loop below confirms that they did not land in
    // one of the three values.
    entry.SetValue(5, 1.0);
    entry.SetValue(-1, 1.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(entry.GetValue(i), 0.0);

    QVExternalDataList list;
    EXPECT_EQ(list.Get(0), nullptr);
    for (const wchar_t* path : {L"/data/a.jpg", L"/data/b.pdf"})
    {
        auto* file = new QVAttachedFile();
        file->SetFilePath(zvl::WString(path));
        file->SetValue(2, 7.5);
        list.Add(file);
    }
    list.Add(nullptr);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.Get(-1), nullptr);
    EXPECT_EQ(list.Get(2), nullptr);

    // The clone comes back as a raw pointer that the caller has to free.
    std::unique_ptr<QVExternalDataList> copy(QVExternalDataList::Clone(list));
    ASSERT_EQ(copy->GetCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_NE(copy->Get(i), list.Get(i));
        EXPECT_EQ(copy->Get(i)->GetFileName(), list.Get(i)->GetFileName());
        EXPECT_DOUBLE_EQ(copy->Get(i)->GetValue(2), 7.5);
    }
    // Changing the copy must leave the source alone, which proves that the entries themselves were
    // copied and not just the list.
    copy->Get(0)->SetValue(2, 1.0);
    EXPECT_DOUBLE_EQ(list.Get(0)->GetValue(2), 7.5);

    // Assignment takes values and file; Reset clears both.
    QVAttachedFile other;
    other = *list.Get(1);
    EXPECT_EQ(other.GetFileName(), zvl::WString(L"b.pdf"));
    // Assigning an entry to itself must not clear it: the 7.5 has to remain.
    other = other;
    EXPECT_DOUBLE_EQ(other.GetValue(2), 7.5);
    other.Reset();
    EXPECT_DOUBLE_EQ(other.GetValue(2), 0.0);
    EXPECT_TRUE(other.GetStoredFilePath().IsEmpty());
}

TEST(DataObjects, CloneCarriesTheFieldsOfEachClass)
{
    QVAnnotatedPoint annotated(L"t1", L"t2", 42);
    // The opposite of the initial 1, so the clone has to carry the value over.
    annotated.SetPointFlag(0);
    annotated.SetXYZ(1, 2, 3);
    std::unique_ptr<QVDataObject> c1(annotated.Clone());
    auto* a = static_cast<QVAnnotatedPoint*>(c1.get());
    EXPECT_EQ(a->GetText1(), L"t1");
    EXPECT_EQ(a->GetText2(), L"t2");
    EXPECT_EQ(a->GetValue(), 42u);
    EXPECT_EQ(a->GetPointFlag(), 0);
    EXPECT_DOUBLE_EQ(a->GetCoordinates().z, 3.0);

    QVPointList list;
    list.SetName(L"PL");
    auto* member = new QVCoordRecordEx(2, 5);
    member->SetXYZ(4, 5, 6);
    list.AddMember(member);
    std::unique_ptr<QVDataObject> c2(list.Clone());
    auto* l = static_cast<QVPointList*>(c2.get());
    EXPECT_EQ(l->GetName(), L"PL");
    ASSERT_EQ(l->GetCount(), 1);
    EXPECT_NE(l->GetMember(0), member);
    EXPECT_DOUBLE_EQ(l->GetMember(0)->y, 5.0);

    QVLine line(false);
    // The two vertices get different flags, so a copy that loses or shifts them fails one of the
    // checks below.
    line.AddVertex(Rec(0, 0, 0), true);
    line.AddVertex(Rec(1, 0, 0), false);
    line.MarkClosed(true);
    line.SetLineValue(8);
    line.SetValue2(2.5);
    line.SetValue3(3.5);
    line.SetFlag1(1);
    line.SetFlag2(1);
    std::unique_ptr<QVDataObject> c3(line.Clone());
    auto* ln = static_cast<QVLine*>(c3.get());
    ASSERT_EQ(ln->GetVertexCount(), 2);
    EXPECT_TRUE(ln->GetVertexFlag(0));
    EXPECT_FALSE(ln->GetVertexFlag(1));
    EXPECT_TRUE(ln->IsClosed());
    EXPECT_EQ(ln->GetLineValue(), 8u);
    EXPECT_DOUBLE_EQ(ln->GetValue2(), 2.5);
    EXPECT_DOUBLE_EQ(ln->GetValue3(), 3.5);
    EXPECT_EQ(ln->GetFlag1(), 1);
    EXPECT_EQ(ln->GetFlag2(), 0); // stored only, never copied

    // CopyProperties leaves the geometry behind.
    QVLine props(false);
    props.CopyProperties(line, nullptr);
    EXPECT_EQ(props.GetVertexCount(), 0);
    EXPECT_EQ(props.GetLineValue(), 8u);
    // The source is closed, but being closed goes with the geometry and is not among the copied
    // properties.
    EXPECT_FALSE(props.IsClosed());

    QVArc arc;
    // Each index gets its own value, 10 to 14, so a copy that swaps two of them is noticed.
    for (int i = 0; i < 5; ++i)
        arc.SetValue(i, 10.0 + i);
    arc.SetArcFlag(1);
    std::unique_ptr<QVDataObject> c4(arc.Clone());
    auto* ar = static_cast<QVArc*>(c4.get());
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(ar->GetValue(i), 10.0 + i);
    EXPECT_EQ(ar->GetArcFlag(), 1);
    // Whether a value was set is tracked apart from the value itself and has to be copied too; a
    // new arc answers false for the same index.
    EXPECT_TRUE(ar->IsValueSet(3));
    EXPECT_FALSE(QVArc().IsValueSet(3));

    QVText text;
    text.SetText(L"T");
    text.SetText2(L"U");
    text.SetRotation(30.0);
    text.SetHeight(2.0);
    text.SetCodes(5, 6);
    text.SetFlag(4, 1);
    text.SetBox(3.0, 4.0);
    text.SetSingleLine(1);
    text.SetLineSpacing(2.0);
    std::unique_ptr<QVDataObject> c5(text.Clone());
    auto* tx = static_cast<QVText*>(c5.get());
    std::uint32_t codeA = 0, codeB = 0;
    // Both codes are returned through references. Starting from 0 shows that the call filled them
    // in.
    tx->GetCodes(codeA, codeB);
    EXPECT_EQ(tx->GetText(), L"T");
    EXPECT_EQ(tx->GetText2(), L"U");
    EXPECT_NEAR(tx->GetRotation(), 30.0, 1e-9);
    EXPECT_DOUBLE_EQ(tx->GetHeight(), 2.0);
    EXPECT_EQ(codeA, 5u);
    EXPECT_EQ(codeB, 6u);
    EXPECT_EQ(tx->GetFlag(4), 1);
    EXPECT_EQ(tx->HasBox(), 1);
    EXPECT_DOUBLE_EQ(tx->GetBoxWidth(), 3.0);
    EXPECT_DOUBLE_EQ(tx->GetBoxHeight(), 4.0);
    EXPECT_EQ(tx->IsSingleLine(), 1);
    EXPECT_DOUBLE_EQ(tx->GetLineSpacing(), 2.0);

    QVCircle circle;
    circle.SetValue(0, 7.0);
    std::unique_ptr<QVDataObject> c6(circle.Clone());
    EXPECT_DOUBLE_EQ(static_cast<QVCircle*>(c6.get())->GetRadius(), 7.0);

    QVBlockReference reference;
    auto block = std::make_shared<QVBlockDefinition>();
    reference.SetBlock(block);
    reference.SetBlockName(L"B");
    reference.SetValue(0, 2.0);
    reference.SetValue(1, 3.0);
    reference.SetRotationRaw(15.0);
    std::unique_ptr<QVDataObject> c7(reference.Clone());
    auto* rf = static_cast<QVBlockReference*>(c7.get());
    // Clone works without a cloner, so the block is shared and not copied.
    EXPECT_EQ(rf->GetBlock(), block);
    EXPECT_EQ(rf->GetBlockName(), L"B");
    // The two factors differ on purpose of the check, so an exchange of the axes would show.
    EXPECT_DOUBLE_EQ(rf->GetValue(0), 2.0);
    EXPECT_DOUBLE_EQ(rf->GetValue(1), 3.0);
    EXPECT_DOUBLE_EQ(rf->GetRotationRaw(), 15.0);

    VizEvoruzize breakline(QVBreaklineHole, true);
    auto p = MakePoint(L"P", 0, 0, 0);
    breakline.AddVertexRef(p.get(), 0.5, true);
    std::unique_ptr<QVDataObject> c8(breakline.Clone());
    auto* br = static_cast<VizEvoruzize*>(c8.get());
    EXPECT_EQ(br->GetBreaklineType(), 3u);
    EXPECT_TRUE(br->UsesReferences());
    // The cloned breakline keeps the reference form and points at the same point object, while the
    // flag is copied into its own vertex entry.
    EXPECT_EQ(br->GetVertexObject(0), p.get());
    EXPECT_TRUE(br->GetVertexFlag(0));
}
