#pragma once

// Octree over the vertex positions of a surface: finds a vertex by its exact coordinates.

#include "QVExport.h"
#include "qvObjects/QVCoords.h"

#include <cstdint>
#include <vector>

// Internal helpers stay out of the exported symbols, so the compiler may inline them.
#define QV_TREE_LOCAL __attribute__((visibility("hidden")))

namespace zvl::qv {

class QVSurface;

// A pool of equal blocks cut from 4096-byte pages; pages are released only on destruction.
class QV_API fixed_alloc
{
public:
    explicit fixed_alloc(std::size_t blockSize);
    fixed_alloc(const fixed_alloc&) = delete;
    fixed_alloc& operator=(const fixed_alloc&) = delete;
    ~fixed_alloc();

    void* Allocate();
    void Free(void* block);
    std::uint64_t GetBlocksInUse() const { return m_inUse; }
    std::uint64_t GetBlocksAvailable() const { return m_available; }

    static constexpr std::size_t kPageSize = 4096;

private:
    struct PageRecord
    {
        void* page;
        PageRecord* next;
    };
    QV_TREE_LOCAL bool AddPage();

    std::uint64_t m_inUse = 0;
    std::uint64_t m_available = 0;
    void* m_free = nullptr;
    PageRecord* m_pages = nullptr;
    std::size_t m_blockSize;
};

struct nTreeEntry
{
    std::uint32_t index;
    nTreeEntry* next;
};

struct nTreeNode
{
    // 0 inner; 1..capacity a leaf with that many entries; above the capacity a leaf of coinciding
    // points holding (count - capacity) entries.
    std::int32_t count;
    // Inner: array of eight children by octant; leaf: first entry.
    void* link;
};

// The octree. Coordinates come from the owner; the tree stores vertex indices only. Cell
// arithmetic runs in extended precision so that a cube around any finite double (the unset value
// included) stays exact enough to separate distinct points and never overflows.
class QV_API nTree
{
public:
    nTree(const QVSurface* owner, std::int32_t capacity);
    nTree(const nTree&) = delete;
    nTree& operator=(const nTree&) = delete;
    virtual ~nTree();

    // Indexes vertex index of the owner. False when the owner refuses the index or a coordinate
    // is NaN or infinite.
    bool Insert(std::uint32_t index);
    // Index of a vertex at exactly point, or 0xFFFFFFFF.
    std::uint32_t Find(const QVCoordTriple& point);
    void Clear();

    // Root step 0 marks an empty tree. Corners are clamped to the finite range.
    double GetRootStep() const { return static_cast<double>(m_rootStep); }
    void GetCorners(QVCoordTriple& minimum, QVCoordTriple& maximum) const;
    void GetRootCentre(QVCoordTriple& centre) const;
    const nTreeNode* GetRoot() const { return m_root; }
    std::int32_t GetCapacity() const { return m_capacity; }

    const fixed_alloc& GetChildPool() const { return m_childPool; }
    const fixed_alloc& GetEntryPool() const { return m_entryPool; }
    const fixed_alloc& GetNodePool() const { return m_nodePool; }

private:
    using Real = long double;
    struct Vec
    {
        Real v[3];
    };

    QV_TREE_LOCAL bool OwnerPoint(std::uint32_t index, Vec& out) const;
    QV_TREE_LOCAL const QVCoordTriple* OwnerVertex(std::uint32_t index) const;
    QV_TREE_LOCAL bool InsideRoot(const Vec& p) const;
    QV_TREE_LOCAL void GrowRoot(const Vec& p);
    QV_TREE_LOCAL void Rebuild();
    QV_TREE_LOCAL bool Place(std::uint32_t index);
    QV_TREE_LOCAL void CollectEntries(nTreeNode* node, std::vector<std::uint32_t>& out);
    QV_TREE_LOCAL void Position(const Vec& p);
    QV_TREE_LOCAL int Octant(const Vec& p, const Vec& centre) const;
    QV_TREE_LOCAL void Descend(int octant);
    QV_TREE_LOCAL bool SplitLeaf();
    QV_TREE_LOCAL nTreeNode* NewLeaf(std::uint32_t index);
    QV_TREE_LOCAL nTreeNode** NewChildArray();
    QV_TREE_LOCAL void FreeSubtree(nTreeNode* node);
    QV_TREE_LOCAL static bool Same(const Vec& a, const Vec& b);

    Vec m_min{};
    Vec m_max{};
    Vec m_rootCentre{};
    Real m_rootStep = 0;
    Vec m_probe{};
    Vec m_cursorCentre{};
    Real m_cursorStep = 0;
    // The cursor cell as the descent decided it: lower bounds inclusive, upper exclusive.
    Vec m_cursorLow{};
    Vec m_cursorHigh{};
    std::int32_t m_capacity;
    nTreeNode* m_root = nullptr;
    nTreeNode* m_cursor = nullptr;
    const QVSurface* m_owner;
    const std::vector<QVCoordTriple>* m_vertices = nullptr; // the owner's vertex list
    fixed_alloc m_childPool{64};
    fixed_alloc m_entryPool{16};
    fixed_alloc m_nodePool{16};
    struct Scratch
    {
        nTreeEntry* entry;
        Vec point;
    };
    std::vector<Scratch> m_scratch;
};

} // namespace zvl::qv
