/*
 * Checks the editing operations of lines in both vertex forms, coordinate records held by the line
 * and references to point objects, and then the reading and writing of codes on referenced points.
 * Helpers turn letters into fixed positions and lines back into letters, so that expected results
 * can be written as short strings. Splitting and collinear removal are tested twice: on fixed
 * cases, and on random lines compared with a plain stepwise version of the same rule. Calls that
 * report a problem are checked through a LogCapture, which must exist before the call it watches.
 */
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVDataDictionary.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace zvl::qv;

namespace {

// Log entries are looked up by this name together with a number, so it must match the name the
// line code logs under or the lookups find nothing.
const char* const kSource = "qvObjects/QVObjects";

// The type decides how close two positions must be to count as one. With the default 5, an offset
// of 5e-5 is the same place and 5e-4 is not.
QVCoordRecord Rec(double x, double y, double z = 0.0, double bulge = 0.0, std::uint32_t type = 5)
{
    QVCoordRecord record(2, type);
    record.SetXYZ(x, y, z);
    record.SetBulge(bulge);
    return record;
}

// Letters stand for positions: A (0,0), B (1,0), C (1,1), ...
QVCoordRecord Letter(wchar_t letter)
{
    // Five columns per row, with odd indexes raised by one half: B (1) is at (1, 0.5), C (2) at
    // (2, 0), F (5) at (0, 1.5). Each letter gets a place of its own, which LetterOf needs to turn
    // positions back into letters.
    const int i = letter - L'A';
    return Rec(static_cast<double>(i % 5), static_cast<double>(i / 5) + (i % 2) * 0.5);
}

wchar_t LetterOf(const QVCoordRecord& record)
{
    // Tries the 26 capitals in turn. The closest two letters are 0.5 apart, so the tolerance of
    // 1e-9 cannot match the wrong one; a position that belongs to no letter gives a question mark.
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter)
        if (record.IsEqual(Letter(letter), 1e-9))
            return letter;
    return L'?';
}

// AddVertex merges a vertex with an equal one before it, so doubled letters such as AAB do not
// survive. Tests that need equal neighbours put them in afterwards with SetVertex.
std::unique_ptr<QVLine> OwnLine(const std::wstring& letters, bool area = false)
{
    std::unique_ptr<QVLine> line = area ? std::make_unique<QVArea>(false) : std::make_unique<QVLine>(false);
    for (wchar_t letter : letters)
        line->AddVertex(Letter(letter), false);
    return line;
}

std::wstring LettersOf(const QVLine& line)
{
    std::wstring text;
    for (int i = 0; i < line.GetVertexCount(); ++i)
    {
        const QVCoordRecord* vertex = line.GetVertex(i);
        text += vertex ? LetterOf(*vertex) : L'-';
    }
    return text;
}

// "ABC" for an open piece, "ABC|" for a closed one.
std::vector<std::wstring> Describe(const std::vector<QVDataObject*>& pieces)
{
    std::vector<std::wstring> out;
    for (QVDataObject* object : pieces)
    {
        auto* line = dynamic_cast<QVLine*>(object);
        out.push_back(line ? LettersOf(*line) + (line->IsClosed() ? L"|" : L"") : L"not a line");
    }
    return out;
}

// Frees every piece but the first (the caller's line).
struct Pieces
{
    std::vector<QVDataObject*> list;
    ~Pieces()
    {
        // The first entry belongs to the variable that holds the line, so deleting it here would
        // free it twice. With an empty list or a single entry the loop does not run.
        for (std::size_t i = 1; i < list.size(); ++i)
            delete list[i];
    }
};

// The closure split done step by step, without regard to cost.
void StepwiseSplit(QVLine* line, std::vector<QVDataObject*>& pieces)
{
    pieces.push_back(line);
    for (;;)
    {
        const int n = line->GetVertexCount();
        if (n < 2)
            return;
        int j = -1;
        // Looks for the first return to vertex 0. Repeats among the other vertices do not matter,
        // which is why ABCBDB stays whole.
        for (int k = 1; k < n && j < 0; ++k)
            if (line->IsSameVertex(k, 0))
                j = k;
        if (j < 0)
            return;
        line->MarkClosed(true);
        // The return is the last vertex: it is dropped, since the closed mark now stands for it.
        // ABCA becomes ABC, closed, with no further piece.
        if (j == n - 1)
        {
            line->TruncateVertices(n - 1);
            return;
        }
        QVLine* piece = line->NewPiece();
        pieces.push_back(piece);
        // The rest starts with the returning vertex itself and has to be copied before the
        // truncation removes it. For ABCADEA, j is 3: ADEA is copied, the line shrinks to ABC, and
        // the next round turns ADEA into ADE, closed.
        line->CopyVertexRange(j, n - 1, *piece);
        line->TruncateVertices(j);
        // The loop goes on with the rest alone. It has at least one vertex fewer than before,
        // because j is 1 or more, so the loop ends.
        line = piece;
    }
}

void ExpectSameLines(const QVLine& expected, const QVLine& actual, const std::string& where)
{
    // A fatal check leaves this helper at once, which keeps the loop below from indexing past the
    // end of the shorter line.
    ASSERT_EQ(expected.GetVertexCount(), actual.GetVertexCount()) << where;
    EXPECT_EQ(expected.IsClosed(), actual.IsClosed()) << where;
    EXPECT_EQ(expected.GetObjectType(), actual.GetObjectType()) << where;
    for (int i = 0; i < expected.GetVertexCount(); ++i)
    {
        // In reference form the same objects must be shared, so identity is compared; equal
        // coordinates in another object would not do.
        if (expected.UsesReferences())
            EXPECT_EQ(expected.GetVertexObject(i), actual.GetVertexObject(i)) << where << " vertex " << i;
        else
            EXPECT_TRUE(expected.GetVertex(i)->IsEqual(*actual.GetVertex(i), 1e-12)) << where << " vertex " << i;
        EXPECT_EQ(expected.GetVertexBulge(i), actual.GetVertexBulge(i)) << where << " vertex " << i;
        EXPECT_EQ(expected.GetVertexFlag(i), actual.GetVertexFlag(i)) << where << " vertex " << i;
    }
}

// The returned owner must be kept as long as a line refers to the point through its raw pointer.
std::unique_ptr<QVPoint> NamedPoint(const wchar_t* name, double x = 0.0, double y = 0.0)
{
    auto point = std::make_unique<QVPoint>();
    point->SetXYZ(x, y, 0.0);
    point->SetName(name);
    return point;
}

} // namespace

// ---- SplitAtClosures ----

TEST(SplitAtClosures, Cases)
{
    struct Case
    {
        std::wstring line;
        std::vector<std::wstring> pieces;
    };
    // Each new piece starts at the vertex where the previous one closed: ABACADAE gives AB, AC and
    // AD, all closed, and an open AE, because A does not return after the E. In ABCBA the inner
    // return to B is no closure. An empty line is still listed as one piece.
    const std::vector<Case> cases = {
        {L"ABCA", {L"ABC|"}},
        {L"ABCADEA", {L"ABC|", L"ADE|"}},
        {L"ABAC", {L"AB|", L"AC"}},
        {L"A", {L"A"}},
        {L"", {L""}},
        {L"ABC", {L"ABC"}},
        {L"ABACADAE", {L"AB|", L"AC|", L"AD|", L"AE"}},
        {L"ABCBDB", {L"ABCBDB"}},
        {L"ABCBA", {L"ABCB|"}},
    };
    for (const Case& c : cases)
    {
        auto line = OwnLine(c.line);
        Pieces pieces;
        QVLine::SplitAtClosures(line.get(), pieces.list);
        ASSERT_FALSE(pieces.list.empty());
        // The first piece is the caller's line itself, shortened in place and not a copy.
        EXPECT_EQ(pieces.list[0], line.get());
        EXPECT_EQ(Describe(pieces.list), c.pieces) << std::string(c.line.begin(), c.line.end());
    }
}

TEST(SplitAtClosures, RepeatsMergeInThePieceAfterTheFirstReturn)
{
    // SetVertex makes consecutive repeats that AddVertex would have merged.
    auto line = OwnLine(L"ABCDE");
    // The line becomes A B A A E. It closes at index 2, and the rest A A E is copied into a new
    // piece, where the equal neighbours merge to AE. Without that merge the second A would count
    // as a return and close a piece of one vertex.
    line->SetVertex(2, Letter(L'A'));
    line->SetVertex(3, Letter(L'A'));
    line->SetVertexFlag(1, true);
    Pieces pieces;
    QVLine::SplitAtClosures(line.get(), pieces.list);
    EXPECT_EQ(Describe(pieces.list), (std::vector<std::wstring>{L"AB|", L"AE"}));
    // The flag on B stays because the first piece is truncated in place; a range copied into a new
    // piece loses its flags.
    EXPECT_TRUE(line->GetVertexFlag(1));

    // The rest merges into one vertex: that piece stays as it is.
    auto shortRest = OwnLine(L"ABCD");
    shortRest->SetVertex(2, Letter(L'A'));
    shortRest->SetVertex(3, Letter(L'A'));
    Pieces second;
    QVLine::SplitAtClosures(shortRest.get(), second.list);
    // One vertex has nothing to return to, so the second piece is left open.
    EXPECT_EQ(Describe(second.list), (std::vector<std::wstring>{L"AB|", L"A"}));
}

TEST(SplitAtClosures, ToleranceFollowsTheCoordinateType)
{
    struct Case
    {
        std::uint32_t type;
        double offset;
        bool closes;
    };
    // The offsets lie on both sides of the limit for each type: between 5e-5 and 5e-4 for type 5,
    // and between 5e-10 and 1e-8 for type 1.
    for (const Case c : {Case{5, 5e-5, true}, Case{5, 5e-4, false}, Case{1, 5e-10, true}, Case{1, 1e-8, false}})
    {
        QVLine line(false);
        line.AddVertex(Rec(10.0, 20.0, 0.0, 0.0, c.type));
        line.AddVertex(Rec(11.0, 20.0, 0.0, 0.0, c.type));
        line.AddVertex(Rec(11.0, 21.0, 0.0, 0.0, c.type));
        // The last vertex misses the start by the offset in x alone, so this offset decides
        // whether the line closes.
        line.AddVertex(Rec(10.0 + c.offset, 20.0, 0.0, 0.0, c.type));
        Pieces pieces;
        QVLine::SplitAtClosures(&line, pieces.list);
        EXPECT_EQ(line.IsClosed(), c.closes) << c.type << " " << c.offset;
        // Closing drops the returning vertex, hence 3 of the 4 vertices; an open line keeps all of
        // them.
        EXPECT_EQ(line.GetVertexCount(), c.closes ? 3 : 4) << c.type << " " << c.offset;
    }
}

TEST(SplitAtClosures, PiecesAreNewObjectsOfTheLinesClassAndProperties)
{
    auto area = OwnLine(L"ABCADEA", true);
    area->SetName(L"Lot");
    area->SetLineValue(9);
    Pieces pieces;
    QVLine::SplitAtClosures(area.get(), pieces.list);
    ASSERT_EQ(pieces.list.size(), 2u);
    // The split gets the object as a line pointer, so the new piece must take its class from the
    // object itself. A plain line here would lose the area.
    auto* piece = dynamic_cast<QVArea*>(pieces.list[1]);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->GetName(), L"Lot");
    EXPECT_EQ(piece->GetLineValue(), 9u);
    EXPECT_TRUE(piece->IsClosed());
    EXPECT_EQ(LettersOf(*piece), L"ADE");
}

TEST(SplitAtClosures, ReferencePiecesKeepSharedPointsAlive)
{
    // The line owns its points through shared pointers; the cut-off vertices must stay valid.
    QVLine line(true);
    // Raw pointers kept for comparing identity; they do not keep the points alive.
    std::map<wchar_t, QVDataObject*> points;
    std::shared_ptr<QVDataObject> a;
    for (wchar_t letter : std::wstring(L"ABCADEA"))
    {
        // A is built once and added again through the same shared pointer, so the line returns to
        // the same object and not to a second point at that place.
        if (letter == L'A' && a)
        {
            line.AddVertexRef(a, 0.0, false);
            continue;
        }
        auto point = std::make_shared<QVPoint>();
        point->SetCoordinates(Letter(letter));
        point->SetName(std::wstring(1, letter));
        if (letter == L'A')
            a = point;
        points[letter] = point.get();
        line.AddVertexRef(std::shared_ptr<QVDataObject>(point), 0.0, false);
    }
    // From here on the vertices alone own the points. The split cuts D and E off the line, so
    // unless the piece took its own share before the cut, reading the name of E below would touch
    // a freed object.
    a.reset();
    Pieces pieces;
    QVLine::SplitAtClosures(&line, pieces.list);
    ASSERT_EQ(pieces.list.size(), 2u);
    auto* piece = dynamic_cast<QVLine*>(pieces.list[1]);
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->UsesReferences());
    ASSERT_EQ(piece->GetVertexCount(), 3);
    EXPECT_EQ(piece->GetVertexObject(1), points[L'D']);
    EXPECT_EQ(piece->GetVertexObject(2)->GetName(), L"E");
    EXPECT_EQ(line.GetVertexCount(), 3);
    EXPECT_TRUE(line.IsClosed() && piece->IsClosed());
}

TEST(SplitAtClosures, MatchesTheStepwiseSplitOnRandomLines)
{
    // The seed is fixed and mt19937 gives the same numbers everywhere, so a failing round can be
    // reproduced from its number.
    std::mt19937 random(7);
    // Four letters for up to 24 vertices make returns to the start frequent, so many rounds split
    // into several pieces.
    const std::wstring alphabet = L"ABCD";
    for (int round = 0; round < 400; ++round)
    {
        const bool references = round % 2 == 1;
        const int length = 1 + static_cast<int>(random() % 24);
        // Two equal lines are built because both ways of splitting change the line they are given.
        auto first = std::make_unique<QVLine>(references);
        auto second = std::make_unique<QVLine>(references);
        std::vector<std::unique_ptr<QVPoint>> points;
        for (wchar_t letter : alphabet)
        {
            points.push_back(std::make_unique<QVPoint>());
            points.back()->SetCoordinates(Letter(letter));
        }
        for (int i = 0; i < length; ++i)
        {
            const int which = static_cast<int>(random() % alphabet.size());
            // The bulge grows with the position, for example 0.25 at i = 0 and 1.0 at i = 3, so
            // one that ends up on the wrong vertex is noticed.
            const double bulge = random() % 3 == 0 ? 0.25 * static_cast<double>(i + 1) : 0.0;
            const bool flag = random() % 2 == 0;
            for (QVLine* line : {first.get(), second.get()})
            {
                if (references)
                    line->AddVertexRef(points[which].get(), bulge, flag);
                else
                    line->AddVertex(Rec(Letter(alphabet[which]).x, Letter(alphabet[which]).y, 0.0, bulge), flag);
            }
        }
        if (!references && first->GetVertexCount() > 3 && random() % 2 == 0)
        {
            // A consecutive repeat, which only the copy into a piece merges.
            const int at = 1 + static_cast<int>(random() % (first->GetVertexCount() - 1));
            const QVCoordRecord repeat = *first->GetVertex(at - 1);
            first->SetVertex(at, repeat);
            second->SetVertex(at, repeat);
        }

        Pieces expected;
        Pieces actual;
        StepwiseSplit(first.get(), expected.list);
        QVLine::SplitAtClosures(second.get(), actual.list);
        // Must be fatal, because the loop below uses one index for both lists.
        ASSERT_EQ(expected.list.size(), actual.list.size()) << "round " << round;
        for (std::size_t p = 0; p < expected.list.size(); ++p)
            ExpectSameLines(*static_cast<QVLine*>(expected.list[p]), *static_cast<QVLine*>(actual.list[p]),
                            "round " + std::to_string(round) + " piece " + std::to_string(p));
    }
}

TEST(SplitAtClosures, NullLineAddsNothing)
{
    std::vector<QVDataObject*> pieces;
    // Not even a null entry is added, unlike an empty line, which yields one piece.
    QVLine::SplitAtClosures(nullptr, pieces);
    EXPECT_TRUE(pieces.empty());
}

// ---- vertex ranges, truncation, removal ----

TEST(CopyVertexRange, BadRangesAreLoggedAndCopyNothing)
{
    auto line = OwnLine(L"ABCD");
    struct Range
    {
        int first;
        int last;
    };
    // A range needs 0 <= first < last < count. With 4 vertices these break the rule by a negative
    // start, a single vertex in the middle, reversed ends, a last index equal to the count, and a
    // single vertex at the start.
    for (const Range r : {Range{-1, 2}, Range{2, 2}, Range{3, 1}, Range{0, 4}, Range{0, 0}})
    {
        // A new capture for each range, so an entry logged for an earlier range cannot satisfy the
        // checks of this one.
        qvtest::LogCapture cap;
        // The two forms report differently: this one returns null, while the one with a target
        // leaves the target empty, and each logs under its own number.
        EXPECT_EQ(line->CopyVertexRange(r.first, r.last), nullptr) << r.first << "," << r.last;
        EXPECT_TRUE(cap.Has(kSource, 1380));

        QVLine target(false);
        line->CopyVertexRange(r.first, r.last, target);
        EXPECT_TRUE(cap.Has(kSource, 1313)) << r.first << "," << r.last;
        EXPECT_EQ(target.GetVertexCount(), 0);
    }
    EXPECT_EQ(line->GetVertexCount(), 4);
}

TEST(CopyVertexRange, CopiesInclusiveRangeWithoutFlags)
{
    auto line = OwnLine(L"ABCDE");
    line->SetName(L"L1");
    // Flags are set on all the vertices, so a count of 0 in the piece shows that copying drops
    // them and not that there were none.
    for (int i = 0; i < 5; ++i)
        line->SetVertexFlag(i, true);
    line->SetVertexBulge(2, 0.5);

    qvtest::LogCapture cap;
    std::unique_ptr<QVLine> piece(line->CopyVertexRange(1, 3));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(cap.Count(), 0u);
    EXPECT_EQ(LettersOf(*piece), L"BCD");
    EXPECT_EQ(piece->GetName(), L"L1");
    EXPECT_EQ(piece->GetVertexFlagCount(), 0);
    // The range starts at 1, so the bulge of vertex 2 arrives at index 1.
    EXPECT_EQ(piece->GetVertexBulge(1), 0.5);

    // A target that already has vertices: logged, the range goes after them.
    QVLine target(false);
    target.AddVertex(Letter(L'Z'));
    line->CopyVertexRange(0, 1, target);
    // The entry is a notice and not a refusal: the vertices are copied all the same.
    EXPECT_TRUE(cap.Has(kSource, 1313));
    EXPECT_EQ(LettersOf(target), L"ZAB");
}

TEST(CopyVertexRange, ReferenceRangeKeepsSharedPointsAlive)
{
    std::unique_ptr<QVLine> piece;
    QVDataObject* shared = nullptr;
    auto plain = NamedPoint(L"P");
    {
        // The block ends the life of the line and of the local shared pointer. S then lives on
        // through the piece alone, while P stays owned by the test.
        QVLine line(true);
        line.AddVertexRef(plain.get(), 0.0, true);
        auto point = std::make_shared<QVPoint>();
        point->SetName(L"S");
        shared = point.get();
        line.AddVertexRef(std::shared_ptr<QVDataObject>(point), 0.75, true);
        // Taken while the line still exists; the piece has to take its own share in S, because the
        // line releases its share at the end of the block.
        piece.reset(line.CopyVertexRange(0, 1));
    }
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(piece->GetVertexCount(), 2);
    EXPECT_EQ(piece->GetVertexObject(0), plain.get());
    EXPECT_EQ(piece->GetVertexObject(1), shared);
    EXPECT_EQ(piece->GetVertexObject(1)->GetName(), L"S");
    EXPECT_EQ(piece->GetVertexBulge(1), 0.75);
    EXPECT_EQ(piece->GetVertexFlagCount(), 0);
}

TEST(TruncateAndRemoveVertex, KeepFlagsWithTheirVertices)
{
    auto line = OwnLine(L"ABCDE");
    line->SetVertexFlag(1, true);
    line->SetVertexFlag(3, true);

    // Removing B takes its flag along and moves D with its flag from index 3 to 2. If the flags
    // did not move too, index 3 would still be set and index 2 clear.
    EXPECT_TRUE(line->RemoveVertex(1));
    EXPECT_EQ(LettersOf(*line), L"ACDE");
    EXPECT_FALSE(line->GetVertexFlag(0));
    EXPECT_TRUE(line->GetVertexFlag(2));
    EXPECT_EQ(line->GetVertexFlagCount(), 1);
    // Four vertices are left, so index 4 is now the first one past the end.
    EXPECT_FALSE(line->RemoveVertex(4));
    EXPECT_FALSE(line->RemoveVertex(-1));

    line->TruncateVertices(3);
    EXPECT_EQ(LettersOf(*line), L"ACD");
    EXPECT_TRUE(line->GetVertexFlag(2));
    // A length beyond the count or below zero changes nothing. Zero is valid, as the reference
    // line below shows, and empties the line together with its flags.
    line->TruncateVertices(7);
    line->TruncateVertices(-1);
    EXPECT_EQ(LettersOf(*line), L"ACD");

    auto point = NamedPoint(L"P");
    QVLine refs(true);
    refs.AddVertexRef(point.get(), 0.0, false);
    auto other = NamedPoint(L"Q");
    refs.AddVertexRef(other.get(), 0.0, true);
    // Reference lines follow the same rule: Q moves to index 0 and brings its flag.
    EXPECT_TRUE(refs.RemoveVertex(0));
    EXPECT_EQ(refs.GetVertexCount(), 1);
    EXPECT_EQ(refs.GetVertexObject(0), other.get());
    EXPECT_TRUE(refs.GetVertexFlag(0));
    refs.TruncateVertices(0);
    EXPECT_EQ(refs.GetVertexCount(), 0);
    EXPECT_EQ(refs.GetVertexFlagCount(), 0);
}

// ---- RemoveCollinearVertices ----

TEST(RemoveCollinearVertices, Cases)
{
    struct Case
    {
        const char* name;
        std::vector<QVCoordRecord> vertices;
        // Indexes into the vertices above, so a case states which of them survive and not their
        // new numbers.
        std::vector<int> kept;
    };
    // The middle one of three vertices goes when all three bulges are zero and the two partial
    // distances add up to the direct one, height included. In "height bends" that is about 1.41 +
    // 1.41 against 2, so it stays. In "turning back" it is 2 + 1 against 1, so it stays too,
    // although all three lie on one straight line.
    const std::vector<Case> cases = {
        {"corner", {Rec(0, 0), Rec(1, 0), Rec(2, 0), Rec(2, 1)}, {0, 2, 3}},
        {"bulge on first", {Rec(0, 0, 0, 0.1), Rec(1, 0), Rec(2, 0), Rec(2, 1)}, {0, 1, 2, 3}},
        {"bulge on middle", {Rec(0, 0), Rec(1, 0, 0, 0.1), Rec(2, 0), Rec(2, 1)}, {0, 1, 2, 3}},
        {"bulge on last", {Rec(0, 0), Rec(1, 0), Rec(2, 0, 0, 0.1), Rec(2, 1)}, {0, 1, 2, 3}},
        {"run", {Rec(0, 0), Rec(1, 0), Rec(2, 0), Rec(3, 0)}, {0, 3}},
        {"height bends", {Rec(0, 0, 0), Rec(1, 0, 1), Rec(2, 0, 0)}, {0, 1, 2}},
        {"rising", {Rec(0, 0, 0), Rec(1, 1, 1), Rec(2, 2, 2)}, {0, 2}},
        {"turning back", {Rec(0, 0), Rec(2, 0), Rec(1, 0)}, {0, 1, 2}},
        {"two vertices", {Rec(0, 0), Rec(1, 0)}, {0, 1}},
    };
    for (const Case& c : cases)
    {
        QVLine line(false);
        for (const QVCoordRecord& vertex : c.vertices)
            line.AddVertex(vertex, false);
        // Odd indexes are flagged, so a survivor can be traced by its flag: in the first case
        // vertices 0, 2 and 3 remain with false, false and true.
        for (int i = 0; i < line.GetVertexCount(); ++i)
            line.SetVertexFlag(i, i % 2 == 1);
        line.RemoveCollinearVertices();
        ASSERT_EQ(line.GetVertexCount(), static_cast<int>(c.kept.size())) << c.name;
        for (std::size_t i = 0; i < c.kept.size(); ++i)
        {
            EXPECT_TRUE(line.GetVertex(static_cast<int>(i))->IsEqual(c.vertices[c.kept[i]], 1e-12)) << c.name << " " << i;
            EXPECT_EQ(line.GetVertexFlag(static_cast<int>(i)), c.kept[i] % 2 == 1) << c.name << " " << i;
        }
    }
}

TEST(RemoveCollinearVertices, LeavesClosedAndReferenceLinesAlone)
{
    auto closed = OwnLine(L"");
    closed->AddVertex(Rec(0, 0));
    closed->AddVertex(Rec(1, 0));
    closed->AddVertex(Rec(2, 0));
    // The three vertices lie on a straight line and would lose the middle one if the line were
    // open; the closed mark alone prevents it.
    closed->MarkClosed(true);
    closed->RemoveCollinearVertices();
    EXPECT_EQ(closed->GetVertexCount(), 3);

    // An area is left alone even though nothing here marks it closed.
    QVArea area(false);
    area.AddVertex(Rec(0, 0));
    area.AddVertex(Rec(1, 0));
    area.AddVertex(Rec(2, 0));
    area.RemoveCollinearVertices();
    EXPECT_EQ(area.GetVertexCount(), 3);

    std::vector<std::unique_ptr<QVPoint>> points;
    QVLine refs(true);
    for (int i = 0; i < 3; ++i)
    {
        points.push_back(NamedPoint(L"P", i, 0));
        refs.AddVertexRef(points.back().get(), 0.0, false);
    }
    // These references would also be collinear by position, but in this form no vertex may go.
    refs.RemoveCollinearVertices();
    EXPECT_EQ(refs.GetVertexCount(), 3);
}

TEST(RemoveCollinearVertices, MatchesStepwiseRemovalOnRandomLines)
{
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round)
    {
        QVLine expected(false);
        QVLine actual(false);
        const int length = 3 + static_cast<int>(random() % 30);
        for (int i = 0; i < length; ++i)
        {
            // Few distinct directions, so collinear triples are common.
            const QVCoordRecord vertex = Rec(static_cast<double>(random() % 4), static_cast<double>(random() % 2), 0.0,
                                             random() % 8 == 0 ? 0.5 : 0.0);
            const bool flag = random() % 2 == 0;
            expected.AddVertex(vertex, flag);
            actual.AddVertex(vertex, flag);
        }
        // Goes from the end to the front, so a removal shifts just the vertices already dealt
        // with. For four points in a row, k = 1 removes vertex 2 and k = 0 then removes vertex 1,
        // leaving the two ends. Merged repeats can leave fewer than three vertices; k then starts
        // below zero and nothing happens.
        for (int k = expected.GetVertexCount() - 3; k >= 0; --k)
        {
            const QVCoordRecord& a = *expected.GetVertex(k);
            const QVCoordRecord& b = *expected.GetVertex(k + 1);
            const QVCoordRecord& c = *expected.GetVertex(k + 2);
            auto distance = [](const QVCoordRecord& p, const QVCoordRecord& q) {
                // Square roots are rounded, so the sum is compared with a slack of 1e-12 and not
                // for equality.
                return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z));
            };
            // The removal is the last step of the round because a, b and c refer to vertices of
            // the line being changed.
            if (a.GetBulge() == 0.0 && b.GetBulge() == 0.0 && c.GetBulge() == 0.0 &&
                std::fabs(distance(a, b) + distance(b, c) - distance(a, c)) <= 1e-12)
                expected.RemoveVertex(k + 1);
        }
        actual.RemoveCollinearVertices();
        ExpectSameLines(expected, actual, "round " + std::to_string(round));
    }
}

// ---- ConvertReferencesToVertices ----

TEST(ConvertReferencesToVertices, MissingObjectIsLoggedAndFlagsStayWithTheirVertices)
{
    auto p1 = NamedPoint(L"P1", 1, 0);
    auto p2 = NamedPoint(L"P2", 2, 0);
    auto p3 = NamedPoint(L"P3", 3, 0);
    QVLine line(true);
    line.AddVertexRef(p1.get(), 0.1, false);
    // The cast selects the overload that takes a raw pointer. This vertex has its own bulge and
    // flag: if they stayed behind when it is dropped, P2 would end up with 0.2 instead of 0.3.
    line.AddVertexRef(static_cast<QVDataObject*>(nullptr), 0.2, true);
    line.AddVertexRef(p2.get(), 0.3, true);
    line.AddVertexRef(p3.get(), 0.4, false);

    qvtest::LogCapture cap;
    // False reports the missing object, but the conversion is still carried through: the line is
    // in own form afterwards, with the three vertices that had an object.
    EXPECT_FALSE(line.ConvertReferencesToVertices());
    EXPECT_EQ(cap.Count(kSource, 1154), 1u);
    EXPECT_FALSE(line.UsesReferences());
    ASSERT_EQ(line.GetVertexCount(), 3);
    const wchar_t* names[] = {L"P1", L"P2", L"P3"};
    const double bulges[] = {0.1, 0.3, 0.4};
    const bool flags[] = {false, true, false};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(line.GetVertex(i)->GetName(), names[i]);
        EXPECT_EQ(line.GetVertex(i)->x, static_cast<double>(i + 1));
        EXPECT_EQ(line.GetVertexBulge(i), bulges[i]);
        EXPECT_EQ(line.GetVertexFlag(i), flags[i]) << i;
    }
    // The own vertices are copies.
    p2->SetXYZ(9, 9, 9);
    EXPECT_EQ(line.GetVertex(1)->x, 2.0);
}

TEST(ConvertReferencesToVertices, CompleteAndOwnFormLines)
{
    auto p1 = NamedPoint(L"P1", 1, 0);
    QVLine own(false);
    own.AddVertex(Rec(5, 5));
    qvtest::LogCapture cap;
    // A line already in own form counts as success and keeps its vertex.
    EXPECT_TRUE(own.ConvertReferencesToVertices());
    EXPECT_EQ(own.GetVertexCount(), 1);

    // Shared points released with the references; vertices at one position merge.
    QVLine line(true);
    auto shared = std::make_shared<QVPoint>();
    shared->SetXYZ(1, 0, 0);
    line.AddVertexRef(p1.get(), 0.0, false);
    line.AddVertexRef(std::shared_ptr<QVDataObject>(shared), 0.0, true);
    // The weak pointer does not keep the point alive. Once the test's own pointer is reset, the
    // line holds the last share, so an expired watch proves that the conversion released it.
    std::weak_ptr<QVPoint> watch = shared;
    shared.reset();
    EXPECT_TRUE(line.ConvertReferencesToVertices());
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(line.GetVertexCount(), 1);
    // The first vertex came with the flag false and the second with true; the merged vertex keeps
    // the true one.
    EXPECT_TRUE(line.GetVertexFlag(0));
    EXPECT_EQ(cap.Count(), 0u);
}

// ---- code lines ----

namespace {

// A reference line over points that carry codes of the FENCE feature code.
struct CodeLineFixture : ::testing::Test
{
    // Declared before the points, so it is destroyed after them: the codes on the points refer to
    // this definition.
    QVFeatureCode fence{L"FENCE"};
    std::vector<std::unique_ptr<QVPoint>> points;

    // Attaches the code to the object and returns it for inspection; the tests do not delete it.
    // Each control text is stored under its position in the list, starting at 0.
    QVPointCode* AddCode(QVDataObject& object, std::vector<const wchar_t*> identifiers, QVFeatureCode* definition,
                         std::vector<const wchar_t*> controls = {})
    {
        auto* code = new QVPointCode(definition);
        for (const wchar_t* identifier : identifiers)
            code->AddString(identifier);
        for (std::size_t i = 0; i < controls.size(); ++i)
            code->SetControlCode(static_cast<int>(i), controls[i]);
        object.AddCode(code);
        return code;
    }

    QVPoint& NewPoint()
    {
        points.push_back(std::make_unique<QVPoint>());
        // The size already includes the new point, so the points stand at x = 1, 2, 3 and no two
        // share a place.
        points.back()->SetXYZ(static_cast<double>(points.size()), 0.0, 0.0);
        return *points.back();
    }

    // Refers to the points that exist at the time of the call. A point added later needs a new
    // line, and removing a point leaves a line built earlier with a reference to a freed object.
    std::unique_ptr<QVLine> Line(const wchar_t* name)
    {
        auto line = std::make_unique<QVLine>(true);
        line->SetName(name);
        for (const auto& point : points)
            line->AddVertexRef(point.get(), 0.0, false);
        return line;
    }
};

} // namespace

TEST_F(CodeLineFixture, IsCodeLineFindsTheIdentifierOnTheFirstPoint)
{
    fence.SetCodeType(2);
    // A code fits when the name of its feature code followed by one of its identifiers gives the
    // line name. FENCE2 fails first, then FENCE1 matches, so identifiers after the first are tried
    // as well.
    AddCode(NewPoint(), {L"2", L"1"}, &fence);
    auto line = Line(L"FENCE1");
    zvl::WString identifier;
    // The start value lies outside the expected results, which shows that the call writes the code
    // type.
    std::uint32_t codeType = 99;
    EXPECT_TRUE(line->IsCodeLine(identifier, codeType));
    EXPECT_EQ(identifier, L"1");
    EXPECT_EQ(codeType, 2u);
    EXPECT_TRUE(line->IsCodeLine());

    auto other = Line(L"FENCE3");
    zvl::WString last;
    EXPECT_FALSE(other->IsCodeLine(last));
    // After a failure the identifier holds the last one tried, so a caller may use it only when
    // the result is true.
    EXPECT_EQ(last, L"1");
}

TEST_F(CodeLineFixture, IdentifierEqualToTheLineNameWithoutFeatureCode)
{
    QVPoint& point = NewPoint();
    AddCode(point, {L"X"}, nullptr);
    // Without a feature code the identifier has to equal the whole line name, and the reported
    // type is 0. The match sits on the second code, so the search goes past the first.
    AddCode(point, {L"WALL7"}, nullptr);
    auto line = Line(L"WALL7");
    zvl::WString identifier;
    std::uint32_t codeType = 99;
    EXPECT_TRUE(line->IsCodeLine(identifier, codeType));
    EXPECT_EQ(identifier, L"WALL7");
    EXPECT_EQ(codeType, 0u);
}

TEST_F(CodeLineFixture, IsCodeLineRefusals)
{
    QVLine own(false);
    own.AddVertex(Rec(0, 0));
    EXPECT_FALSE(own.IsCodeLine());
    // With no first point there is nothing to read the codes from, so an empty reference line is
    // refused.
    QVLine empty(true);
    EXPECT_FALSE(empty.IsCodeLine());

    NewPoint();
    EXPECT_FALSE(Line(L"FENCE1")->IsCodeLine()); // first point without codes

    QVLine missing(true);
    missing.SetName(L"FENCE1");
    missing.AddVertexRef(static_cast<QVDataObject*>(nullptr));
    EXPECT_FALSE(missing.IsCodeLine());
}

TEST_F(CodeLineFixture, FurtherPoints)
{
    AddCode(NewPoint(), {L"1"}, &fence);
    QVPoint& second = NewPoint();
    AddCode(second, {L"1"}, &fence);
    EXPECT_TRUE(Line(L"FENCE1")->IsCodeLine());

    // A further point without codes fails the line.
    NewPoint();
    EXPECT_FALSE(Line(L"FENCE1")->IsCodeLine());
    // The temporary line of the check above is already gone, so nothing refers to the point being
    // removed.
    points.pop_back();

    // A further point all of whose codes carry the line's name itself fails; one code without it passes.
    AddCode(second, {L"FENCE1"}, &fence);
    EXPECT_TRUE(Line(L"FENCE1")->IsCodeLine());
    // The second point still has its code with identifier 1 beside FENCE1, so the failure below
    // comes from this point alone.
    QVPoint& third = NewPoint();
    AddCode(third, {L"FENCE1"}, &fence);
    EXPECT_FALSE(Line(L"FENCE1")->IsCodeLine());

    // A reference to no object fails.
    points.pop_back();
    auto line = Line(L"FENCE1");
    line->AddVertexRef(static_cast<QVDataObject*>(nullptr));
    EXPECT_FALSE(line->IsCodeLine());
}

TEST_F(CodeLineFixture, ControlShapes)
{
    struct Case
    {
        const char* name;
        int vertices;
        std::vector<std::vector<const wchar_t*>> controls; // per point
        const wchar_t* lineName;
        std::uint32_t shape;
    };
    // In these cases CR on the first point of a two-vertex line gives 6, and R on a point of a
    // three-vertex line gives 3; other vertex counts give 0. CE ends the walk after its own point:
    // R on the same point still counts, while R on the next one is not reached.
    const std::vector<Case> cases = {
        {"CR on a 2-vertex line", 2, {{L"CR"}, {}}, L"FENCE1", 6},
        {"CR only counts first", 2, {{}, {L"CR"}}, L"FENCE1", 0},
        {"R on a 2-vertex line", 2, {{L"R"}, {}}, L"FENCE1", 0},
        {"R on a later point", 3, {{}, {}, {L"R"}}, L"FENCE1", 3},
        {"CE stops the walk", 3, {{L"CE"}, {L"R"}, {}}, L"FENCE1", 0},
        {"CE and R together", 3, {{L"CE", L"R"}, {}, {}}, L"FENCE1", 3},
        {"CR on a 3-vertex line", 3, {{L"CR"}, {}, {}}, L"FENCE1", 0},
        {"name does not match", 2, {{L"CR"}, {}}, L"FENCE2", 0},
        {"four vertices", 4, {{L"CR"}, {L"R"}, {}, {}}, L"FENCE1", 0},
    };
    for (const Case& c : cases)
    {
        points.clear();
        for (int i = 0; i < c.vertices; ++i)
        {
            QVPoint& point = NewPoint();
            // The identifier 1 makes the codes fit FENCE1, so a line called FENCE2 gets no shape
            // from the same controls.
            AddCode(point, {L"1"}, &fence, c.controls[i]);
        }
        EXPECT_EQ(Line(c.lineName)->GetControlShape(), c.shape) << c.name;
    }

    // A code without feature code is not looked at; a missing object is skipped.
    points.clear();
    QVPoint& first = NewPoint();
    // IsCodeLine accepts such a code because its text equals the line name, but the shape search
    // needs a feature code and ignores the CR.
    AddCode(first, {L"FENCE1"}, nullptr, {L"CR"});
    NewPoint();
    EXPECT_EQ(Line(L"FENCE1")->GetControlShape(), 0u);

    QVLine line(true);
    line.SetName(L"FENCE1");
    line.AddVertexRef(static_cast<QVDataObject*>(nullptr));
    // Clearing is possible here because the line holds just a null reference so far.
    points.clear();
    AddCode(NewPoint(), {L"1"}, &fence, {L"R"});
    line.AddVertexRef(points[0].get());
    // The null references count as vertices although they carry no code. They bring the line to
    // three vertices, which R needs for shape 3.
    line.AddVertexRef(static_cast<QVDataObject*>(nullptr));
    EXPECT_EQ(line.GetControlShape(), 3u);

    QVLine own(false);
    own.AddVertex(Rec(0, 0));
    own.AddVertex(Rec(1, 0));
    EXPECT_EQ(own.GetControlShape(), 0u);
}

TEST_F(CodeLineFixture, ApplyCodeToVertexObjects)
{
    NewPoint();
    NewPoint();
    auto line = Line(L"L");
    // The missing object is passed over, and the call below still reports success.
    line->AddVertexRef(static_cast<QVDataObject*>(nullptr));
    const std::vector<std::pair<zvl::WString, zvl::WString>> attributes = {{L"Height", L"1.2"}, {L"Kind", L"wood"}};
    // Each point gets a code of its own with the identifier, the feature code and both attributes,
    // which are then read back by name.
    EXPECT_TRUE(line->ApplyCodeToVertexObjects(L"7", &fence, attributes));
    for (const auto& point : points)
    {
        ASSERT_EQ(point->GetCodeCount(), 1);
        QVPointCode* code = point->GetCode(0);
        EXPECT_EQ(code->GetDefinition(), &fence);
        ASSERT_EQ(code->GetStringCount(), 1);
        EXPECT_EQ(code->GetString(0), L"7");
        EXPECT_EQ(code->GetAttributeText(L"Kind"), L"wood");
        EXPECT_EQ(code->GetAttributeText(L"Height"), L"1.2");
    }
    // The line now reads as a code line of that feature code.
    line->SetName(L"FENCE7");
    // Cuts off the null reference, since a further vertex without an object would fail the check.
    // FENCE and the applied identifier 7 then give the line name.
    line->TruncateVertices(2);
    EXPECT_TRUE(line->IsCodeLine());

    QVLine own(false);
    own.AddVertex(Rec(0, 0));
    // Own vertices have no objects that could carry a code, so the call reports failure.
    EXPECT_FALSE(own.ApplyCodeToVertexObjects(L"7", &fence, attributes));
}
