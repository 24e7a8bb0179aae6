/*
 * Vertices are indexed in cubes that halve on each axis level by level, and the cells hold vertex
 * indices only, so coordinates are read back from the owner whenever entries are split, rebuilt or
 * compared. Insert grows the root cube until it holds the point, Position picks a starting cell,
 * and Place descends from there, splitting full leaves through SplitLeaf. Find walks the same path
 * without changing the structure. Both share a cursor (cell, bounds, centre, step) and the probe
 * point, so Position must run before Place or a descent, and a freed cell must not stay in the
 * cursor. Nodes, entries and child arrays come from three fixed_alloc pools.
 */
#include "qvObjects/nTree.h"

#include "qvObjects/QVSurface.h"
#include "zvlutils/Log.h"
#include "zvlutils/Memory.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace zvl::qv {

namespace {
constexpr const char* kTreeSource = "qvObjects/nTree";
constexpr const char* kPoolSource = "qvObjects/fixed_alloc";
constexpr int kLogCapacity = 1;
constexpr int kLogRefusedIndex = 2;
constexpr int kLogSplitRefused = 3;
constexpr int kLogPoolOverrun = 1;
constexpr int kLogPoolFreeUnused = 2;
constexpr int kLogPoolLeak = 3;
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// The root cube is kept in long double and can grow past the double range, so a bound beyond
// DBL_MAX is cut to it before the narrowing cast.
double Clamp(long double v)
{
    if (v > DBL_MAX)
        return DBL_MAX;
    if (v < -DBL_MAX)
        return -DBL_MAX;
    return static_cast<double>(v);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// fixed_alloc

fixed_alloc::fixed_alloc(std::size_t blockSize) : m_blockSize(blockSize < sizeof(void*) ? sizeof(void*) : blockSize) {}

fixed_alloc::~fixed_alloc()
{
    if (m_inUse != 0)
        zvl_err_log(kPoolSource, kLogPoolLeak, "");
    // Each page came from malloc and its record from zvl::Alloc, so each goes back through its own
    // counterpart.
    while (m_pages)
    {
        PageRecord* next = m_pages->next;
        std::free(m_pages->page);
        zvl::Free(m_pages, sizeof(PageRecord));
        m_pages = next;
    }
    m_inUse = 0;
    m_available = 0;
    m_free = nullptr;
}

// Runs only when the free list is empty. Returns false with nothing added if either allocation
// fails.
bool fixed_alloc::AddPage()
{
    auto* record = static_cast<PageRecord*>(zvl::Alloc(sizeof(PageRecord)));
    if (!record)
        return false;
    auto* page = static_cast<unsigned char*>(std::malloc(kPageSize));
    if (!page)
    {
        zvl::Free(record, sizeof(PageRecord));
        return false;
    }
    record->page = page;
    record->next = m_pages;
    m_pages = record;
    std::size_t count = kPageSize / m_blockSize;
    unsigned char* start = page;
    // Blocks start at multiples of their own size. With 64-byte blocks and a page at 16 past such
    // a multiple, the start moves up by 48 and 63 of the 64 blocks remain.
    const std::size_t misalign = reinterpret_cast<std::uintptr_t>(page) % m_blockSize;
    if (misalign != 0)
    {
        start += m_blockSize - misalign;
        --count;
    }
    // Chain in address order in front of the (empty) free list.
    void* head = m_free;
    // Working from the last block down leaves the lowest address at the head, so blocks are first
    // handed out in ascending order. The link to the next free block lies in the block itself,
    // which is why a block is at least pointer-sized.
    for (std::size_t i = count; i-- > 0;)
    {
        void* block = start + i * m_blockSize;
        *static_cast<void**>(block) = head;
        head = block;
    }
    m_free = head;
    // This counts the blocks cut so far, not those still free; Allocate and Free leave it alone.
    m_available += count;
    return true;
}

void* fixed_alloc::Allocate()
{
    if (!m_free && !AddPage())
        return nullptr;
    void* block = m_free;
    m_free = *static_cast<void**>(block);
    ++m_inUse;
    if (m_inUse > m_available)
        zvl_err_log(kPoolSource, kLogPoolOverrun, "");
    return block;
}

void fixed_alloc::Free(void* block)
{
    // NewLeaf relies on null being ignored here when only one of its two allocations succeeded.
    if (!block)
        return;
    *static_cast<void**>(block) = m_free;
    m_free = block;
    // The counter is unsigned, so it is held at 0 instead of wrapping round.
    if (m_inUse == 0)
    {
        zvl_err_log(kPoolSource, kLogPoolFreeUnused, "");
        return;
    }
    --m_inUse;
}

// ---------------------------------------------------------------------------------------------
// nTree

nTree::nTree(const QVSurface* owner, std::int32_t capacity)
    : m_capacity(capacity), m_owner(owner), m_vertices(owner ? &owner->GetVertexList() : nullptr)
{
    for (int a = 0; a < 3; ++a)
    {
        m_min.v[a] = DBL_MAX;
        m_max.v[a] = DBL_MAX;
        m_rootCentre.v[a] = DBL_MAX;
        m_probe.v[a] = DBL_MAX;
        m_cursorCentre.v[a] = DBL_MAX;
    }
    // A count of 0 marks an inner node, so a leaf needs room for at least one entry.
    if (capacity <= 0)
    {
        zvl_err_log(kTreeSource, kLogCapacity, "");
        m_capacity = 1;
    }
}

// Clear must run before the pools are destroyed, or their destructors would log the blocks still
// in use as leaks.
nTree::~nTree() { Clear(); }

void nTree::GetCorners(QVCoordTriple& minimum, QVCoordTriple& maximum) const
{
    minimum = QVCoordTriple(Clamp(m_min.v[0]), Clamp(m_min.v[1]), Clamp(m_min.v[2]));
    maximum = QVCoordTriple(Clamp(m_max.v[0]), Clamp(m_max.v[1]), Clamp(m_max.v[2]));
}

void nTree::GetRootCentre(QVCoordTriple& centre) const
{
    centre = QVCoordTriple(Clamp(m_rootCentre.v[0]), Clamp(m_rootCentre.v[1]), Clamp(m_rootCentre.v[2]));
}

// The range is checked against the owner's list at each call, so vertices appended later are seen.
// The pointer holds only until that list reallocates. A vertex should keep its coordinates once
// inserted, since its entry stays in the cell chosen for the old ones.
const QVCoordTriple* nTree::OwnerVertex(std::uint32_t index) const
{
    if (!m_vertices || index >= m_vertices->size())
        return nullptr;
    return &(*m_vertices)[index];
}

bool nTree::OwnerPoint(std::uint32_t index, Vec& out) const
{
    const QVCoordTriple* p = OwnerVertex(index);
    if (!p)
        return false;
    out.v[0] = p->x;
    out.v[1] = p->y;
    out.v[2] = p->z;
    return true;
}

bool nTree::Same(const Vec& a, const Vec& b)
{
    return a.v[0] == b.v[0] && a.v[1] == b.v[1] && a.v[2] == b.v[2];
}

// Lower bounds are inclusive and upper ones exclusive, matching Octant, so a point on a shared
// face belongs to just one cell.
bool nTree::InsideRoot(const Vec& p) const
{
    for (int a = 0; a < 3; ++a)
    {
        if (!(p.v[a] >= m_min.v[a] && p.v[a] < m_max.v[a]))
            return false;
    }
    return true;
}

// Bit 0 stands for x, bit 1 for y and bit 2 for z, set when the point is at or above the centre.
// For (6, 2, 7) around (5, 5, 5) the result is 1 + 4 = 5.
int nTree::Octant(const Vec& p, const Vec& centre) const
{
    int octant = 0;
    for (int a = 0; a < 3; ++a)
    {
        if (p.v[a] >= centre.v[a])
            octant |= 1 << a;
    }
    return octant;
}

nTreeNode** nTree::NewChildArray()
{
    auto** children = static_cast<nTreeNode**>(m_childPool.Allocate());
    if (children)
    {
        for (int i = 0; i < 8; ++i)
            children[i] = nullptr;
    }
    return children;
}

nTreeNode* nTree::NewLeaf(std::uint32_t index)
{
    auto* node = static_cast<nTreeNode*>(m_nodePool.Allocate());
    auto* entry = static_cast<nTreeEntry*>(m_entryPool.Allocate());
    if (!node || !entry)
    {
        m_nodePool.Free(node);
        m_entryPool.Free(entry);
        return nullptr;
    }
    entry->index = index;
    entry->next = nullptr;
    node->count = 1;
    node->link = entry;
    return node;
}

// Doubles the root cube towards p until it fits. Needs an existing root and a finite p, because
// the loop would not end on NaN.
void nTree::GrowRoot(const Vec& p)
{
    bool exact = true;
    while (!InsideRoot(p))
    {
        // A cell reaches two steps from its centre, so s is half the old edge and the new centre
        // lands on a corner of the old cube. With centre 5, step 1 and cube [3, 7), p = 9 gives
        // centre 7, maximum 11 and step 2; the minimum 3 stays.
        const Real s = m_rootStep * 2;
        Vec centre;
        for (int a = 0; a < 3; ++a)
        {
            if (p.v[a] >= m_rootCentre.v[a])
            {
                centre.v[a] = m_rootCentre.v[a] + s;
                exact = exact && centre.v[a] - s == m_rootCentre.v[a];
                m_max.v[a] = centre.v[a] + 2 * s;
            }
            else
            {
                centre.v[a] = m_rootCentre.v[a] - s;
                exact = exact && centre.v[a] + s == m_rootCentre.v[a];
                m_min.v[a] = centre.v[a] - 2 * s;
            }
        }
        auto* node = static_cast<nTreeNode*>(m_nodePool.Allocate());
        nTreeNode** children = NewChildArray();
        node->count = 0;
        node->link = children;
        // The old root becomes the child on the side where its centre lies, so m_rootCentre may be
        // replaced only after this line. The old cells keep their bounds, and a cursor into them
        // stays valid.
        children[Octant(m_rootCentre, centre)] = m_root;
        m_root = node;
        m_rootCentre = centre;
        m_rootStep = s;
    }
    // Far from the data the new centre may be rounded; the old cells would then no longer be the
    // cells a descent from the new root finds, so the entries are placed again.
    if (!exact)
        Rebuild();
}

void nTree::CollectEntries(nTreeNode* node, std::vector<std::uint32_t>& out)
{
    if (!node)
        return;
    if (node->count == 0)
    {
        auto** children = static_cast<nTreeNode**>(node->link);
        for (int i = 0; i < 8; ++i)
            CollectEntries(children[i], out);
        return;
    }
    for (auto* entry = static_cast<const nTreeEntry*>(node->link); entry; entry = entry->next)
        out.push_back(entry->index);
}

void nTree::Rebuild()
{
    std::vector<std::uint32_t> indices;
    CollectEntries(m_root, indices);
    // The indices have been saved, so the old nodes can go back to the pools before new ones are
    // taken.
    FreeSubtree(m_root);
    m_root = static_cast<nTreeNode*>(m_nodePool.Allocate());
    m_root->count = 0;
    m_root->link = NewChildArray();
    // The cursor may point into the subtree just freed; null makes Position start at the new root.
    m_cursor = nullptr;
    for (std::uint32_t index : indices)
    {
        Vec p;
        if (!OwnerPoint(index, p) || !InsideRoot(p))
            continue;
        Position(p);
        Place(index);
    }
    m_cursor = nullptr;
}

// Keeps the cursor when p lies in its cell, which spares nearby points the descent from the root,
// and otherwise goes back to the root. The probe is set in either case because Place and SplitLeaf
// read it.
void nTree::Position(const Vec& p)
{
    m_probe = p;
    if (m_cursor)
    {
        bool inside = true;
        for (int a = 0; a < 3 && inside; ++a)
            inside = p.v[a] >= m_cursorLow.v[a] && p.v[a] < m_cursorHigh.v[a];
        if (inside)
            return;
    }
    m_cursorCentre = m_rootCentre;
    m_cursorStep = m_rootStep;
    m_cursorLow = m_min;
    m_cursorHigh = m_max;
    m_cursor = m_root;
}

// The centre becomes the bound facing the other half, then moves by one step before the step is
// halved. From cell [3, 7) with centre 5 and step 1, the upper half is [5, 7) with centre 6 and
// step 0.5. The cursor becomes null if that child does not exist.
void nTree::Descend(int octant)
{
    for (int a = 0; a < 3; ++a)
    {
        if (octant & (1 << a))
        {
            m_cursorLow.v[a] = m_cursorCentre.v[a];
            m_cursorCentre.v[a] += m_cursorStep;
        }
        else
        {
            m_cursorHigh.v[a] = m_cursorCentre.v[a];
            m_cursorCentre.v[a] -= m_cursorStep;
        }
    }
    m_cursorStep /= 2;
    m_cursor = static_cast<nTreeNode**>(m_cursor->link)[octant];
}

bool nTree::Insert(std::uint32_t index)
{
    Vec p;
    if (!OwnerPoint(index, p))
    {
        zvl_err_log(kTreeSource, kLogRefusedIndex, "");
        return false;
    }
    // A NaN never separates from its neighbours and an infinity never fits the cube.
    for (int a = 0; a < 3; ++a)
    {
        if (!std::isfinite(p.v[a]))
            return false;
    }
    // The cursor is already on the cell for these coordinates, for example after a successful Find
    // of the same point, so no new positioning is needed.
    if (m_cursor && Same(m_probe, p))
        return Place(index);
    if (!m_root)
    {
        for (int a = 0; a < 3; ++a)
        {
            // The first cube is centred on the rounded-down point and reaches 2 each way: a
            // coordinate of 5.3 gives centre 5 and range [3, 7).
            m_rootCentre.v[a] = std::floor(p.v[a]);
            m_min.v[a] = m_rootCentre.v[a] - 2;
            m_max.v[a] = m_rootCentre.v[a] + 2;
        }
        m_rootStep = 1;
        m_root = NewLeaf(index);
        m_cursor = nullptr;
        Position(p);
        return true;
    }
    if (!InsideRoot(p))
        GrowRoot(p);
    Position(p);
    return Place(index);
}

bool nTree::Place(std::uint32_t index)
{
    // Distinct doubles separate within about 2200 levels; the bound only guards the loop.
    for (int depth = 0; depth < 4096; ++depth)
    {
        if (m_cursor->count != 0)
        {
            // SplitLeaf runs only on a full leaf. If it returns false, the leaf holds points equal
            // to the probe and takes the entry whatever its size; if true, the cursor is now an
            // inner node and the descent goes on. With capacity 4, a fifth equal point finds the
            // count set to 4 + 4 = 8 and makes it 9.
            if (m_cursor->count < m_capacity || !SplitLeaf())
            {
                auto* entry = static_cast<nTreeEntry*>(m_entryPool.Allocate());
                entry->index = index;
                entry->next = static_cast<nTreeEntry*>(m_cursor->link);
                m_cursor->link = entry;
                ++m_cursor->count;
                return true;
            }
        }
        const int octant = Octant(m_probe, m_cursorCentre);
        nTreeNode** children = static_cast<nTreeNode**>(m_cursor->link);
        if (!children[octant])
        {
            children[octant] = NewLeaf(index);
            // Leaves the cursor on the new leaf, where the next nearby point can start.
            Descend(octant);
            return true;
        }
        Descend(octant);
    }
    m_cursor = nullptr;
    return false;
}

// Turns the leaf under the cursor into an inner node and returns true, or returns false when its
// points all equal the probe and no split could part them. Entries are relinked, not copied.
bool nTree::SplitLeaf()
{
    nTreeNode* node = m_cursor;
    // Must be read before the count is rewritten below.
    const bool coinciding = node->count > m_capacity;
    // Read every entry first; entries the owner refuses are dropped, the rest are moved.
    m_scratch.clear();
    bool refused = false;
    for (auto* entry = static_cast<nTreeEntry*>(node->link); entry;)
    {
        nTreeEntry* next = entry->next;
        Vec point;
        if (OwnerPoint(entry->index, point))
            m_scratch.push_back({entry, point});
        else
        {
            refused = true;
            m_entryPool.Free(entry);
        }
        entry = next;
    }
    if (refused)
        zvl_err_log(kTreeSource, kLogSplitRefused, "");
    const auto valid = static_cast<std::int32_t>(m_scratch.size());
    // Chains the kept entries from back to front, which preserves their order.
    auto relink = [this]() {
        nTreeEntry* head = nullptr;
        for (std::size_t i = m_scratch.size(); i-- > 0;)
        {
            m_scratch[i].entry->next = head;
            head = m_scratch[i].entry;
        }
        return head;
    };

    if (valid == 0)
    {
        node->count = 0;
        node->link = NewChildArray();
        return true;
    }
    if (coinciding)
    {
        const Vec& common = m_scratch[0].point;
        if (Same(m_probe, common))
        {
            node->link = relink();
            node->count = m_capacity + valid;
            return false;
        }
        // Equal points need no sorting, so the whole chain moves down one level as a single child.
        // Place repeats this until the probe falls into another octant.
        nTreeNode** children = NewChildArray();
        auto* child = static_cast<nTreeNode*>(m_nodePool.Allocate());
        child->link = relink();
        child->count = m_capacity + valid;
        children[Octant(common, m_cursorCentre)] = child;
        node->count = 0;
        node->link = children;
        return true;
    }

    nTreeNode** children = NewChildArray();
    node->count = 0;
    node->link = children;
    int last = 0;
    for (const Scratch& item : m_scratch)
    {
        last = Octant(item.point, m_cursorCentre);
        nTreeNode*& child = children[last];
        if (!child)
        {
            child = static_cast<nTreeNode*>(m_nodePool.Allocate());
            child->count = 0;
            child->link = nullptr;
        }
        item.entry->next = static_cast<nTreeEntry*>(child->link);
        child->link = item.entry;
        ++child->count;
    }
    // If the last child used holds all the entries, they all fell into one octant and may
    // coincide. Otherwise at least two points differ.
    nTreeNode* child = children[last];
    if (child->count != valid)
        return true;
    for (const Scratch& item : m_scratch)
    {
        if (!Same(item.point, m_scratch[0].point))
            return true;
    }
    // Marking the child as coinciding lets a later split take the short path above.
    child->count = m_capacity + valid;
    if (!Same(m_probe, m_scratch[0].point))
        return true;
    // The probe equals these points too, so the new level is undone: the chain returns to this
    // node, and the child and its array go back to the pools.
    node->count = child->count;
    node->link = child->link;
    m_childPool.Free(children);
    m_nodePool.Free(child);
    return false;
}

std::uint32_t nTree::Find(const QVCoordTriple& point)
{
    if (!m_root)
        return kNone;
    const Vec p{{point.x, point.y, point.z}};
    for (int a = 0; a < 3; ++a)
    {
        if (!std::isfinite(p.v[a]))
            return kNone;
    }
    if (!InsideRoot(p))
        return kNone;
    Position(p);
    while (m_cursor->count == 0)
    {
        // Descend yields null for an octant without a child, which means no vertex lies there; the
        // null cursor also sends the next Position to the root.
        Descend(Octant(m_probe, m_cursorCentre));
        if (!m_cursor)
            return kNone;
    }
    for (auto* entry = static_cast<const nTreeEntry*>(m_cursor->link); entry; entry = entry->next)
    {
        const QVCoordTriple* q = OwnerVertex(entry->index);
        // The comparison is exact, without tolerance. Among coinciding vertices the first in the
        // chain is returned.
        if (q && q->x == point.x && q->y == point.y && q->z == point.z)
            return entry->index;
    }
    m_cursor = nullptr;
    return kNone;
}

void nTree::FreeSubtree(nTreeNode* node)
{
    if (!node)
        return;
    // The count must be tested first, since it alone tells whether link is a child array or an
    // entry chain.
    if (node->count == 0)
    {
        auto** children = static_cast<nTreeNode**>(node->link);
        if (children)
        {
            for (int i = 0; i < 8; ++i)
                FreeSubtree(children[i]);
            m_childPool.Free(children);
        }
    }
    else
    {
        for (auto* entry = static_cast<nTreeEntry*>(node->link); entry;)
        {
            nTreeEntry* next = entry->next;
            m_entryPool.Free(entry);
            entry = next;
        }
    }
    m_nodePool.Free(node);
}

// Blocks go back to the pools, which keep their pages for the next fill. The zero step marks the
// tree as empty, and the next Insert sets up a new root cube.
void nTree::Clear()
{
    FreeSubtree(m_root);
    m_root = nullptr;
    m_cursor = nullptr;
    m_rootStep = 0;
}

} // namespace zvl::qv
