/*
 * Times three jobs of the data model: reading grid cells, moving the coordinates of a dataset
 * through a visitor, and copying a BIM dictionary. The grid and the walk each have a twin that
 * does the same arithmetic on plain vectors, and both twins must keep the sizes, values and cell
 * order of their counterparts for the times to compare. The copy has no twin; its two sizes show
 * how the cost grows. Source data is built ahead of the timed loops, while the target of each
 * dictionary copy is made inside its loop.
 */
#include "qvObjects/QVBimProjectDictionary.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVRaster.h"
#include "qvObjects/QVRegion.h"
#include "qvUtils/QVDataCloner.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

using namespace zvl::qv;

namespace {

// Rows and columns of the square grid, 2048 * 2048 = 4,194,304 cells. The type matches the casts
// to the row type below, and products are widened to size_t first.
constexpr std::uint16_t kGridSide = 2048;

// Cell order: 0 row by row, 1 shuffled.
std::vector<std::uint32_t> CellOrder(bool shuffled)
{
    std::vector<std::uint32_t> order(static_cast<std::size_t>(kGridSide) * kGridSide);
    // A cell number is row * kGridSide + column, so 6149 means row 3, column 5.
    std::iota(order.begin(), order.end(), 0u);
    // The generator is created anew with the same seed, so the grid and its baseline visit the
    // cells in the same shuffled order.
    if (shuffled)
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
    return order;
}

void BM_GridGetValue(benchmark::State& state)
{
    QVGrid grid;
    grid.SetSize(kGridSide, kGridSide, 0.0);
    for (std::uint32_t r = 0; r < kGridSide; ++r)
        for (std::uint32_t c = 0; c < kGridSide; ++c)
            grid.SetValue(static_cast<std::uint16_t>(r), c, r + c * 0.5);
    const std::vector<std::uint32_t> order = CellOrder(state.range(0) != 0);
    for (auto _ : state)
    {
        double sum = 0.0;
        for (std::uint32_t cell : order)
        {
            double value = 0.0;
            // Division and remainder stay inside the grid because a cell number is below kGridSide
            // squared. Row 3, column 5 holds 3 + 5 * 0.5 = 5.5.
            grid.GetValue(static_cast<std::uint16_t>(cell / kGridSide), cell % kGridSide, value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(order.size()));
}
BENCHMARK(BM_GridGetValue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GridGetValue_Baseline(benchmark::State& state)
{
    std::vector<double> values(static_cast<std::size_t>(kGridSide) * kGridSide);
    for (std::uint32_t r = 0; r < kGridSide; ++r)
        for (std::uint32_t c = 0; c < kGridSide; ++c)
            values[static_cast<std::size_t>(r) * kGridSide + c] = r + c * 0.5;
    const std::vector<std::uint32_t> order = CellOrder(state.range(0) != 0);
    for (auto _ : state)
    {
        double sum = 0.0;
        for (std::uint32_t cell : order)
        {
            const std::uint32_t r = cell / kGridSide;
            const std::uint32_t c = cell % kGridSide;
            // The cell number is split and joined again so that this side also starts from a row
            // and a column.
            sum += values[static_cast<std::size_t>(r) * kGridSide + c];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(order.size()));
}
BENCHMARK(BM_GridGetValue_Baseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

constexpr int kShapes = 1000;
constexpr int kVertices = 1000;

// Adds 1 to x and y in whichever of the three point forms it is handed and leaves the other fields
// alone, which is the same move as in the hand loop of the baseline.
class MovingVisitor : public QVDatasetCoordVisitor
{
public:
    bool Begin(const DexCoordinateSystem&, const DexCoordinateSystem&, bool) override { return true; }
    bool IsNothingToDo() override { return false; }
    bool VisitRecord(QVCoordRecord& record) override
    {
        record.x += 1.0;
        record.y += 1.0;
        return true;
    }
    bool VisitTriple(QVCoordTriple& triple) override
    {
        triple.x += 1.0;
        triple.y += 1.0;
        return true;
    }
    bool VisitCoord2D(QVCoord2D& point) override
    {
        point.x += 1.0;
        point.y += 1.0;
        return true;
    }
};

// The dataset's coordinate walk over 1,000 regions and 1,000 plane outlines of 1,000 vertices each.
void BM_RegionWalk(benchmark::State& state)
{
    QVDataset dataset(L"Bench");
    for (int s = 0; s < kShapes; ++s)
    {
        auto* region = new QVRegion();
        auto outline = std::make_shared<QVLine>();
        outline->ReserveVertices(kVertices);
        for (int v = 0; v < kVertices; ++v)
        {
            // Shape s is a row of vertices at y = s with x from 0 to 999, and the outline below
            // gets the same x and y.
            region->AddVertex(QVRegionVertex(v, s, 0.0, 0.0));
            QVCoordRecord vertex(2, 5);
            vertex.SetXYZ(v, s, 1.0);
            outline->AddVertex(vertex);
        }
        dataset.AddRegion(region);
        auto plane = std::make_shared<QVPlane>();
        plane->SetOutline(outline);
        dataset.AddRaster(plane);
    }
    DexCoordinateSystem definition;
    MovingVisitor visitor;
    // The vertices are moved in place and not reset, so after k iterations they lie k further
    // along x and y. The amount of work stays the same.
    for (auto _ : state)
        benchmark::DoNotOptimize(dataset.VisitCoordinates(visitor, definition, false));
    // The factor 2 counts the region and the outline of each shape: 2,000,000 vertices per pass.
    state.SetItemsProcessed(state.iterations() * 2 * kShapes * kVertices);
}
BENCHMARK(BM_RegionWalk)->Unit(benchmark::kMillisecond);

// A hand loop over the same vertices, moving them the same way.
void BM_RegionWalk_Baseline(benchmark::State& state)
{
    std::vector<std::vector<QVRegionVertex>> regions(kShapes);
    std::vector<std::vector<QVCoordRecord>> outlines(kShapes);
    for (int s = 0; s < kShapes; ++s)
    {
        regions[s].reserve(kVertices);
        outlines[s].reserve(kVertices);
        for (int v = 0; v < kVertices; ++v)
        {
            regions[s].emplace_back(v, s, 0.0, 0.0);
            QVCoordRecord vertex(2, 5);
            vertex.SetXYZ(v, s, 1.0);
            outlines[s].push_back(vertex);
        }
    }
    for (auto _ : state)
    {
        for (auto& region : regions)
            for (auto& vertex : region)
            {
                vertex.x += 1.0;
                vertex.y += 1.0;
            }
        for (auto& outline : outlines)
            for (auto& vertex : outline)
            {
                vertex.x += 1.0;
                vertex.y += 1.0;
            }
        // The loop yields no result to keep, so this makes the compiler treat the moved vertices
        // as observed and keep the writes.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 2 * kShapes * kVertices);
}
BENCHMARK(BM_RegionWalk_Baseline)->Unit(benchmark::kMillisecond);

// A BIM dictionary of n elements, each with a node and a group and the previous element as its
// child, copied through the cloner: grows as n log n.
void BM_BimCopy(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    QVDataOptions options;
    QVData source(options);
    auto dictionary = std::make_shared<QVBimProjectDictionary>();
    dictionary->SetSecondName(L"B");
    std::shared_ptr<QVBimElement> previous;
    for (int i = 0; i < n; ++i)
    {
        auto element = std::make_shared<QVBimElement>();
        element->SetSecondName(zvl::WString::Format(L"E%d", i));
        auto node = std::make_shared<QVBimNode>();
        auto group = std::make_shared<QVBimGroup>();
        element->AddNode(node);
        element->AddGroup(group);
        dictionary->AddNode(node);
        dictionary->AddGroup(group);
        // Links the elements into one chain: E2 has E1 as its child and E1 has E0, while E0 has
        // none. For the cloner, the element count is thus also the depth of the chain.
        if (previous)
            element->AddChild(previous);
        dictionary->AddElement(element);
        previous = element;
    }
    source.GetBimProjects()->Add(dictionary);
    for (auto _ : state)
    {
        // A new target and cloner for each iteration keep earlier copies from being found again.
        // The cloner is declared last and so is destroyed before the target it points to.
        QVData target(options);
        QVDataCloner cloner(&source, &target);
        benchmark::DoNotOptimize(cloner.CloneObject(dictionary.get()));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BimCopy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
