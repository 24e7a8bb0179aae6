/*
 * Cuts, copies, thins and converts the vertices of a line, and reads or writes the survey codes on
 * the objects that its vertices refer to. A line holds its vertices either as its own coordinate
 * records or as references to data objects, and each operation picks the vector that is in use or
 * declines the kind it does not handle. A parallel vector of flags has to stay in step with the
 * vertices, so the code that removes or moves a vertex also deals with its flag. Neighbouring
 * vertices that count as the same are merged when ranges are copied, split or converted, so a
 * result can have fewer vertices than its input. The code queries compare the identifiers on the
 * vertex objects with the name of the line.
 */
#include "qvObjects/QVObjects.h"

#include "qvObjects/QVAttachedFiles.h"
#include "qvObjects/QVBlocks.h"
#include "qvObjects/QVCodesDataInterface.h"
#include "qvObjects/QVCoords.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVGPSRawData.h"
#include "qvObjects/QVLayers.h"
#include "qvObjects/QVSurface.h"
#include "qvUtils/QVDataCloner.h"
#include "zvlmath/Angle.h"
#include "zvlutils/Log.h"

#include <climits>
#include <cmath>
#include <concepts>
#include <type_traits>
#include <utility>
#include <vector>

namespace zvl::qv {

namespace {

const char* const kLineOpsSource = "qvObjects/QVObjects";
constexpr int kLineOpsBadRangeInto = 1313;
constexpr int kLineOpsBadRange = 1380;
constexpr int kLineOpsMissingReference = 1154;
// Largest surplus of the way a to b to c over the direct way a to c at which b still counts as
// lying on the straight. It is an absolute length and does not grow with the distances.
constexpr double kLineOpsCollinearTolerance = 1e-12;

// Appends vertices [first, end) of source to target with flag false, through the merging add
// operations. A shared reference stays shared so the piece keeps the object alive.
void LineOpsAppendVertices(const QVLine& source, int first, int end, QVLine& target)
{
    if (&source != &target)
        target.ReserveVertices(target.GetVertexCount() + (end - first));
    for (int k = first; k < end; ++k)
    {
        if (source.UsesReferences())
        {
            const QVVertexRef* entry = source.GetVertexRef(k);
            if (!entry)
                continue;
            // Copies: the target may be the source itself.
            const double bulge = entry->bulge;
            if (entry->shared)
            {
                std::shared_ptr<QVDataObject> shared = entry->shared;
                target.AddVertexRef(shared, bulge, false);
            }
            else
            {
                target.AddVertexRef(entry->object, bulge, false);
            }
        }
        else
        {
            const QVCoordRecord* vertex = source.GetVertex(k);
            if (!vertex)
                continue;
            if (&source != &target)
            {
                target.AddVertex(*vertex, false);
            }
            else
            {
                // Appending can reallocate the vector that vertex points into, so the record is
                // copied before the line grows.
                const QVCoordRecord copy(*vertex);
                target.AddVertex(copy, false);
            }
        }
    }
}

// LineOpsSame passes its left argument here, so the coordinate type of that record decides the
// tolerance for both.
double LineOpsVertexTolerance(const QVCoordRecord& record)
{
    return record.GetCoordinateType() == QVCoordRecord::CoordTypeGeographic ? 9e-10 : 0.0001;
}

// The same-vertex tests and merges of QVLine::IsSameVertex, AddVertex and AddVertexRef, by entry.
bool LineOpsSame(const QVCoordRecord& a, const QVCoordRecord& b) { return a.IsEqual(b, LineOpsVertexTolerance(a)); }
// References are the same when they lead to the same object. Two different objects at one position
// stay separate vertices.
bool LineOpsSame(const QVVertexRef& a, const QVVertexRef& b) { return a.Get() == b.Get(); }
// The first record keeps its position but takes the bulge of the later one, which describes the
// vertex the line goes on from. Merged references below keep the first bulge.
void LineOpsMerge(QVCoordRecord& kept, const QVCoordRecord& added) { kept.SetBulge(added.GetBulge()); }
void LineOpsMerge(QVVertexRef&, const QVVertexRef&) {}

// Merges consecutive same entries of [first, end) in place, as appending them one by one to an empty
// line would; returns the end of the merged range.
template <class Entry>
std::size_t LineOpsMergeRange(std::vector<Entry>& v, std::size_t first, std::size_t end)
{
    // For references to A A B B A with first 0 and end 5, the slots 0 to 2 become A B A and 3 is
    // returned. The slots from there to end hold leftovers that the caller must drop.
    if (first >= end)
        return first;
    std::size_t last = first;
    for (std::size_t k = first + 1; k < end; ++k)
    {
        // The comparison is with the last kept entry, not with the slot before k. The increment in
        // the else branch runs for every kept entry, and the move is left out while nothing has
        // merged, as the entry would be moved onto itself.
        if (LineOpsSame(v[k], v[last]))
            LineOpsMerge(v[last], v[k]);
        else if (++last != k)
            v[last] = std::move(v[k]);
    }
    return last + 1;
}

// The smallest k in (start, count) whose vertex is the same vertex as vertex start; -1 when none.
int LineOpsFindReturn(const QVLine& line, int start, int count)
{
    for (int k = start + 1; k < count; ++k)
    {
        if (line.IsSameVertex(k, start))
            return k;
    }
    return -1;
}

double LineOpsDistance(const QVCoordTriple& a, const QVCoordTriple& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// s equals the line name, or the feature code's name followed by s does.
bool LineOpsIdentifierMatches(const QVPointCode& code, const zvl::WString& identifier, const zvl::WString& lineName)
{
    // With a code named EP and a line named EP1, both the identifier 1 and the identifier EP1
    // match.
    if (identifier.Compare(lineName) == 0)
        return true;
    const QVFeatureCode* definition = code.GetDefinition();
    return definition && (definition->GetName() + identifier).Compare(lineName) == 0;
}

// The first code of the object with a feature code and an identifier that names the line.
const QVPointCode* LineOpsFindLineCode(const QVDataObject& object, const zvl::WString& lineName)
{
    for (int c = 0; c < object.GetCodeCount(); ++c)
    {
        const QVPointCode* code = object.GetCode(c);
        // A code without a definition could still match by its identifier alone, so it has to be
        // ruled out here.
        if (!code || !code->GetDefinition() || code->GetStringCount() == 0)
            continue;
        for (int s = 0; s < code->GetStringCount(); ++s)
        {
            if (LineOpsIdentifierMatches(*code, code->GetString(s), lineName))
                return code;
        }
    }
    return nullptr;
}

// A further point of a code line fails when it has no codes, or when every one of its codes
// carries an identifier equal to the line's name itself.
bool LineOpsFurtherPointPasses(const QVDataObject* object, const zvl::WString& lineName)
{
    if (!object || object->GetCodeCount() == 0)
        return false;
    for (int c = 0; c < object->GetCodeCount(); ++c)
    {
        const QVPointCode* code = object->GetCode(c);
        bool carries = false;
        if (code)
        {
            for (int s = 0; s < code->GetStringCount() && !carries; ++s)
                carries = code->GetString(s).Compare(lineName) == 0;
        }
        // One code that does not carry the full line name is enough, and a null code counts as
        // one. For a line EP1, a point whose only identifier is 1 passes, while one whose only
        // identifier is EP1 does not.
        if (!carries)
            return true;
    }
    return false;
}

} // namespace

// Cuts a line wherever it returns to the start of the current piece. A B C A D E A F becomes the
// closed pieces A B C and A D E and the open piece A F. The line itself is always the first entry
// in pieces and keeps the part before its first return, even if nothing is cut.
void QVLine::SplitAtClosures(QVLine* line, std::vector<QVDataObject*>& pieces)
{
    if (!line)
        return;
    pieces.push_back(line);
    const int n = line->GetVertexCount();
    if (n < 2)
        return;
    const int j = LineOpsFindReturn(*line, 0, n);
    if (j < 0)
        return;
    line->MarkClosed(true);
    // The return is the last vertex, so the closed mark stands for it and the repeated vertex is
    // dropped.
    if (j == n - 1)
    {
        line->TruncateVertices(n - 1);
        return;
    }

    QVLine* rest = line->NewPiece();
    if (!rest)
        return;
    pieces.push_back(rest);

    // The vertices j to n - 1 leave the line: merged in place as one copied range would be, then
    // cut where they return to the first vertex of the current piece, each moved once into its
    // piece. Every piece made here has all vertex flags false.
    auto split = [&](auto& v) {
        using Storage = std::remove_reference_t<decltype(v)>;
        // Picks the vector of a piece that has the same type as the one being split. The mark for
        // the storage kind is not set here, so NewPiece has to hand on the kind of the line.
        const auto storageOf = [](QVLine& piece) -> Storage& {
            if constexpr (std::is_same_v<Storage, std::vector<QVVertexRef>>)
                return piece.m_vertexRefs;
            else
                return piece.m_vertices;
        };
        const std::size_t first = static_cast<std::size_t>(j);
        // Merging comes before the search for returns, because otherwise two equal neighbours
        // would look like a closure. It changes only the slots from j on, so the part that stays
        // in the line is untouched.
        const std::size_t end = LineOpsMergeRange(v, first, static_cast<std::size_t>(n));
        const auto take = [&](QVLine& piece, std::size_t from, std::size_t to) {
            Storage& target = storageOf(piece);
            target.reserve(target.size() + (to - from));
            for (std::size_t i = from; i < to; ++i)
                target.push_back(std::move(v[i]));
            // The vertices were pushed straight into the vector, past the add operations, so the
            // flags are brought to the same length here.
            piece.m_vertexFlags.assign(target.size(), false);
        };
        QVLine* current = rest;
        std::size_t start = first;
        // In A B C A A the two last vertices merge into one, which goes to the new piece as it is,
        // since there is nothing left to search.
        if (end - first >= 2)
        {
            for (;;)
            {
                std::size_t k = start + 1;
                while (k < end && !LineOpsSame(v[k], v[start]))
                    ++k;
                // The end is exclusive, so vertex k is still intact in the source and can start
                // the next piece.
                take(*current, start, k);
                if (k == end)
                    break;
                current->MarkClosed(true);
                // The piece closes on the last vertex, which needs no piece of its own because the
                // closed mark already stands for it.
                if (k + 1 == end)
                    break;
                QVLine* next = current->NewPiece();
                if (!next)
                    break;
                pieces.push_back(next);
                current = next;
                start = k;
            }
        }
        else
        {
            take(*current, first, end);
        }
    };
    if (line->m_usesRefs)
        split(line->m_vertexRefs);
    else
        split(line->m_vertices);
    // The slots from j on have been moved from, so they are cut off only after the split has
    // finished reading them.
    line->TruncateVertices(j);
}

// Both ends are included and the range needs at least two vertices: first 1 and last 3 copy the
// vertices 1, 2 and 3. A bad range is logged and gives nullptr.
QVLine* QVLine::CopyVertexRange(int first, int last) const
{
    if (first < 0 || first >= last || last >= GetVertexCount())
    {
        zvl_err_log(kLineOpsSource, kLineOpsBadRange, "");
        return nullptr;
    }
    QVLine* piece = NewPiece();
    if (piece)
        CopyVertexRange(first, last, *piece);
    return piece;
}

void QVLine::CopyVertexRange(int first, int last, QVLine& target) const
{
    if (first < 0 || first >= last || last < 1 || last >= GetVertexCount())
    {
        zvl_err_log(kLineOpsSource, kLineOpsBadRangeInto, "");
        return;
    }
    // A target that already has vertices is logged but still filled, with the range appended after
    // them.
    if (target.GetVertexCount() != 0)
        zvl_err_log(kLineOpsSource, kLineOpsBadRangeInto, "");
    // The helper takes an exclusive end, hence the added one. Its adds can merge equal neighbours,
    // so the target may gain fewer vertices than the range holds.
    LineOpsAppendVertices(*this, first, last + 1, target);
}

void QVLine::TruncateVertices(int count)
{
    if (count < 0 || count > GetVertexCount())
        return;
    if (UsesReferences())
        m_vertexRefs.erase(m_vertexRefs.begin() + count, m_vertexRefs.end());
    else
        m_vertices.erase(m_vertices.begin() + count, m_vertices.end());
    // Resizing also pads a flag vector that was shorter than the vertices, so afterwards there is
    // exactly one flag per vertex.
    m_vertexFlags.resize(static_cast<std::size_t>(count), false);
}

bool QVLine::RemoveVertex(int index)
{
    if (index < 0 || index >= GetVertexCount())
        return false;
    if (UsesReferences())
        m_vertexRefs.erase(m_vertexRefs.begin() + index);
    else
        m_vertices.erase(m_vertices.begin() + index);
    // The flags can be fewer than the vertices. Removing the flag at the same index keeps the
    // later flags with their own vertices.
    if (static_cast<std::size_t>(index) < m_vertexFlags.size())
        m_vertexFlags.erase(m_vertexFlags.begin() + index);
    return true;
}

// Drops inner vertices that lie on the straight between their neighbours. The first and last
// vertex are never candidates, and lines that are closed, use references or have fewer than three
// vertices stay as they are.
void QVLine::RemoveCollinearVertices()
{
    const int count = GetVertexCount();
    if (UsesReferences() || IsClosed() || count < 3)
        return;

    // Walking the triples from the end, the third vertex of a triple is the nearest vertex after
    // the middle one that is kept. Removals are marked, then done in one pass.
    std::vector<char> removed(static_cast<std::size_t>(count), 0);
    int c = count - 1;
    for (int k = count - 3; k >= 0; --k)
    {
        const QVCoordRecord& a = m_vertices[k];
        const QVCoordRecord& b = m_vertices[k + 1];
        const QVCoordRecord& cc = m_vertices[c];
        // For x values 0, 1, 2, 3 on one axis, 2 goes first because 1 + 1 - 2 is 0, then 1 goes
        // because 1 + 2 - 3 is 0, leaving 0 and 3. A line that doubles back, such as 0, 2, 1,
        // keeps its middle vertex, as 2 + 1 - 1 is 2. Any bulge in the triple also keeps it, since
        // the segment may then be an arc.
        const bool straight = a.GetBulge() == 0.0 && b.GetBulge() == 0.0 && cc.GetBulge() == 0.0 &&
            std::fabs(LineOpsDistance(a, b) + LineOpsDistance(b, cc) - LineOpsDistance(a, cc)) <=
                kLineOpsCollinearTolerance;
        if (straight)
            removed[k + 1] = 1;
        else
            c = k + 1;
    }

    const std::size_t flagCount = m_vertexFlags.size();
    std::size_t kept = 0;
    std::size_t keptFlags = 0;
    for (std::size_t r = 0; r < static_cast<std::size_t>(count); ++r)
    {
        if (removed[r])
            continue;
        if (kept != r)
            m_vertices[kept] = std::move(m_vertices[r]);
        ++kept;
        // Flags move down together with their vertices but are counted separately, because there
        // may be fewer of them.
        if (r < flagCount)
        {
            m_vertexFlags[keptFlags] = m_vertexFlags[r];
            ++keptFlags;
        }
    }
    m_vertices.erase(m_vertices.begin() + static_cast<std::ptrdiff_t>(kept), m_vertices.end());
    m_vertexFlags.resize(keptFlags);
}

// Replaces the references by copies of the records they lead to. The result is false if a
// reference had no record; that vertex is logged and left out, but the others are still converted.
bool QVLine::ConvertReferencesToVertices()
{
    if (!UsesReferences())
        return true;

    std::vector<QVVertexRef> references;
    // The swap empties the member and keeps the references in a local vector, so shared objects
    // stay alive while their records are read.
    references.swap(m_vertexRefs);
    std::vector<bool> flags;
    flags.swap(m_vertexFlags);
    m_usesRefs = 0;
    m_vertices.clear();
    m_vertices.reserve(references.size());
    m_vertexFlags.reserve(references.size());

    bool complete = true;
    for (std::size_t i = 0; i < references.size(); ++i)
    {
        const QVDataObject* object = references[i].Get();
        const QVCoordRecord* record = object ? object->GetCoordRecord() : nullptr;
        if (!record)
        {
            zvl_err_log(kLineOpsSource, kLineOpsMissingReference, "");
            complete = false;
            continue;
        }
        QVCoordRecord vertex(*record);
        // The bulge belongs to the reference in this line, not to the object, so it replaces the
        // one copied with the record.
        vertex.SetBulge(references[i].bulge);
        // The flag travels with its vertex, also past a skipped reference or a merge (AddVertex,
        // with the copy moved in).
        const bool flag = i < flags.size() && flags[i];
        // Sameness now goes by coordinates, so two different objects at one position become a
        // single vertex with the bulge and flag of the later one.
        if (!m_vertices.empty() && LineOpsSame(vertex, m_vertices.back()))
        {
            LineOpsMerge(m_vertices.back(), vertex);
            m_vertexFlags.back() = flag;
        }
        else
        {
            m_vertices.push_back(std::move(vertex));
            m_vertexFlags.push_back(flag);
        }
    }
    return complete;
}

bool QVLine::IsCodeLine() const
{
    zvl::WString identifier;
    std::uint32_t codeType = 0;
    return IsCodeLine(identifier, codeType);
}

bool QVLine::IsCodeLine(zvl::WString& identifier) const
{
    std::uint32_t codeType = 0;
    return IsCodeLine(identifier, codeType);
}

// A line counts as a code line when a code on its first object names it and each further object
// passes LineOpsFurtherPointPasses. A line with a single vertex needs only the first test.
bool QVLine::IsCodeLine(zvl::WString& identifier, std::uint32_t& codeType) const
{
    if (!UsesReferences() || GetVertexCount() == 0)
        return false;
    const zvl::WString& lineName = GetName();
    const QVDataObject* first = GetVertexObject(0);
    if (!first || first->GetCodeCount() == 0)
        return false;

    const QVPointCode* match = nullptr;
    for (int c = 0; c < first->GetCodeCount() && !match; ++c)
    {
        const QVPointCode* code = first->GetCode(c);
        if (!code)
            continue;
        for (int s = 0; s < code->GetStringCount(); ++s)
        {
            // The output is written for each string tried, so after a false result it can hold the
            // last one that did not match.
            identifier = code->GetString(s);
            if (LineOpsIdentifierMatches(*code, identifier, lineName))
            {
                match = code;
                break;
            }
        }
    }
    if (!match)
        return false;
    // A match by identifier alone may have no definition, and the type is then 0. It is set before
    // the further points are tested, so it can change even when the result is false.
    codeType = match->GetDefinition() ? match->GetDefinition()->GetCodeType() : 0;

    const int count = GetVertexCount();
    for (int i = 1; i < count; ++i)
    {
        if (!LineOpsFurtherPointPasses(GetVertexObject(i), lineName))
            return false;
    }
    return true;
}

// Two vertices with CR on the first object give 6, three vertices with R on the object where the
// search ends give 3, and everything else gives 0. Only the first code of an object that names the
// line is looked at.
std::uint32_t QVLine::GetControlShape() const
{
    const int count = GetVertexCount();
    if (!UsesReferences() || (count != 2 && count != 3))
        return 0;
    const zvl::WString& lineName = GetName();
    bool foundCR = false;
    bool foundR = false;
    for (int i = 0; i < count; ++i)
    {
        const QVDataObject* object = GetVertexObject(i);
        if (!object)
            continue;
        const QVPointCode* code = LineOpsFindLineCode(*object, lineName);
        if (!code)
            continue;
        bool found = false;
        if (i == 0 && count == 2 && code->HasControlCode(L"CR"))
            found = foundCR = true;
        // CE on the first of three points ends the search there. The result is then 0 unless the
        // same code also has R, even if a later point has it.
        if (i == 0 && count == 3 && code->HasControlCode(L"CE"))
            found = true;
        if (count == 3 && code->HasControlCode(L"R"))
            found = foundR = true;
        if (found)
            break;
    }
    if (foundCR)
        return 6;
    if (foundR)
        return 3;
    return 0;
}

// Adds a new code with the given identifier and attributes to the object behind each vertex.
// Vertices without an object are skipped and the result is still true; false means that the line
// holds its own coordinates.
bool QVLine::ApplyCodeToVertexObjects(const zvl::WString& identifier, QVFeatureCode* featureCode,
                                      const std::vector<std::pair<zvl::WString, zvl::WString>>& attributes)
{
    if (!UsesReferences())
        return false;
    const int count = GetVertexCount();
    for (int i = 0; i < count; ++i)
    {
        QVDataObject* object = GetVertexObject(i);
        if (!object)
            continue;
        auto* code = new QVPointCode(featureCode);
        // The code is handed over before it is filled, so the pointer has to stay valid after
        // AddCode. An object that two vertices refer to gets a code for each of them.
        object->AddCode(code);
        code->AddString(identifier);
        for (const auto& attribute : attributes)
            code->SetAttributeValue(attribute.first, attribute.second);
    }
    return true;
}

} // namespace zvl::qv
