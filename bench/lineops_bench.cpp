/*
 * Times two line operations, cutting a line where it returns to its start and dropping collinear
 * vertices, against plain versions on vectors. Generator functions build the vertex patterns, and
 * templates take a generator as their parameter, so library and baseline run on the same input.
 * Both operations change the line in place, so each iteration builds a new one while the timer is
 * paused. The number of pieces or of kept vertices is reported as a counter, which lets the
 * results of the two sides be compared.
 */
#include "qvObjects/QVObjects.h"
#include "qvObjects/QVCoords.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace zvl::qv;

// Each *_Baseline run does the same work on the same records in a std::vector<QVCoordRecord>,
// with one new line object per piece where the line operation makes one.

namespace {

// The records have type CoordTypeNone, so PlainSameVertex compares them with the tolerance 0.0001.
QVCoordRecord Vertex(double x, double y)
{
    QVCoordRecord record(QVCoordRecord::DefaultFlags, QVCoordRecord::CoordTypeNone);
    record.SetXYZ(x, y, 0.0);
    return record;
}

// Returns to the first vertex after every second vertex: about n / 2 closed pieces.
std::vector<QVCoordRecord> ManyClosures(int n)
{
    // Even positions are the origin and odd ones differ from it. With n = 6 the cuts fall at 2 and
    // 4, which gives two closed pieces and an open one from the last two vertices.
    std::vector<QVCoordRecord> records;
    records.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        records.push_back(i % 2 == 0 ? Vertex(0.0, 0.0) : Vertex(1.0 + i, 1.0));
    return records;
}

// A large ring that closes once at its end, after a return near its start.
std::vector<QVCoordRecord> LateClosure(int n)
{
    // The first cut falls at index 2, so the input line keeps two vertices. The second piece runs
    // from there to the end, which makes the split move n - 3 vertices into one new line. The
    // pattern needs n of at least 4.
    std::vector<QVCoordRecord> records;
    records.reserve(static_cast<std::size_t>(n));
    records.push_back(Vertex(0.0, 0.0));
    records.push_back(Vertex(1.0, -1.0));
    records.push_back(Vertex(0.0, 0.0));
    for (int i = 3; i < n - 1; ++i)
        records.push_back(Vertex(1.0 + i, 1.0));
    records.push_back(Vertex(0.0, 0.0));
    return records;
}

// Every middle vertex of a straight line goes.
std::vector<QVCoordRecord> Straight(int n)
{
    std::vector<QVCoordRecord> records;
    // The first and the last vertex are all that is left, whatever the length.
    records.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        records.push_back(Vertex(static_cast<double>(i), 0.0));
    return records;
}

// Straight runs of three with a corner after each: one vertex in three goes.
std::vector<QVCoordRecord> Steps(int n)
{
    std::vector<QVCoordRecord> records;
    records.reserve(static_cast<std::size_t>(n));
    // Starts (0,0), (1,0), (2,0), (2,1), (3,1), (4,1). The middle of each run, such as (1,0) and
    // (3,1), is the one that goes.
    for (int i = 0; i < n; ++i)
        records.push_back(Vertex(static_cast<double>(i - i / 3), static_cast<double>(i / 3)));
    return records;
}

std::unique_ptr<QVLine> LineOf(const std::vector<QVCoordRecord>& records)
{
    auto line = std::make_unique<QVLine>(false);
    line->ReserveVertices(static_cast<int>(records.size()));
    for (const QVCoordRecord& record : records)
        line->AddVertex(record, false);
    return line;
}

// The plain form: own vertices and their flags.
struct PlainLine
{
    // Both vectors run in parallel, so whatever removes vertices has to shorten the flags by the
    // same number.
    std::vector<QVCoordRecord> vertices;
    std::vector<bool> flags;
    // Stands for the segment back to the first vertex; the repeated end vertex is not stored in
    // the piece.
    bool closed = false;
};

std::unique_ptr<PlainLine> PlainLineOf(const std::vector<QVCoordRecord>& records)
{
    auto line = std::make_unique<PlainLine>();
    line->vertices = records;
    line->flags.assign(records.size(), false);
    return line;
}

bool PlainSameVertex(const QVCoordRecord& a, const QVCoordRecord& b)
{
    // The tolerance follows the type of the first record alone: 9e-10 for geographic coordinates,
    // 0.0001 otherwise.
    return a.IsEqual(b, a.GetCoordinateType() == QVCoordRecord::CoordTypeGeographic ? 9e-10 : 0.0001);
}

// Cuts the line wherever it returns to the first vertex of its current piece; each vertex of a
// new piece is moved once.
void PlainSplitAtClosures(PlainLine* line, std::vector<PlainLine*>& pieces)
{
    // The input line is itself the first piece and stays with its owner; the pieces after it are
    // allocated here and belong to the caller.
    pieces.push_back(line);
    std::vector<QVCoordRecord>& v = line->vertices;
    const std::size_t n = v.size();
    std::size_t start = 0;
    // The input is shortened at the very end. Until then its vector is the source for the later
    // pieces, and an earlier erase would shift their positions.
    std::size_t lineEnd = n;
    PlainLine* current = line;
    for (;;)
    {
        // Looks for the next vertex equal to the start of the piece. An empty line never gets to
        // compare: k = 1 is already past the end, and the line stays the only piece.
        std::size_t k = start + 1;
        while (k < n && !PlainSameVertex(v[k], v[start]))
            ++k;
        const std::size_t end = k < n ? k : n;
        if (k < n)
            current->closed = true;
        if (current == line)
        {
            lineEnd = end;
        }
        else
        {
            // A piece merges consecutive equal vertices, as the Part's copy into a piece does.
            std::vector<QVCoordRecord>& out = current->vertices;
            // Enough for the whole range; merging can leave fewer vertices than this.
            out.reserve(end - start);
            for (std::size_t i = start; i < end; ++i)
            {
                // The dropped vertex passes its bulge on to the one that is kept in its place.
                if (!out.empty() && PlainSameVertex(v[i], out.back()))
                    out.back().SetBulge(v[i].GetBulge());
                else
                    out.push_back(std::move(v[i]));
            }
            current->flags.assign(out.size(), false);
        }
        // Ends when no return was found, or when it was at the last vertex, since a piece begun
        // there would have just that one vertex.
        if (k + 1 >= n)
            break;
        auto* next = new PlainLine();
        pieces.push_back(next);
        current = next;
        // The closing vertex was left out of the finished piece, so it has not been moved away and
        // can begin the next one.
        start = k;
    }
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(lineEnd), v.end());
    line->flags.resize(lineEnd);
}

double PlainDistance(const QVCoordTriple& a, const QVCoordTriple& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The same walk from the end, then one compacting pass that moves the kept vertices.
void PlainRemoveCollinearVertices(PlainLine& line)
{
    std::vector<QVCoordRecord>& v = line.vertices;
    // The count is fixed here, because vertices are only marked during the walk and nothing shifts
    // until the second pass.
    const std::size_t n = v.size();
    // Closed lines are left as they are. The length test also keeps the unsigned n - 2 from
    // wrapping around.
    if (line.closed || n < 3)
        return;
    std::vector<char> removed(n, 0);
    // Index of the nearest kept vertex behind the one being tested, at first the last vertex of
    // the line.
    std::size_t c = n - 1;
    // Testing before the decrement lets an unsigned index go down to 0: the body sees n - 3 first
    // and 0 last. So k + 1 stays between 1 and n - 2, and the two end vertices are never marked.
    for (std::size_t k = n - 2; k-- > 0;)
    {
        const QVCoordRecord& a = v[k];
        const QVCoordRecord& b = v[k + 1];
        const QVCoordRecord& cc = v[c];
        // The middle vertex is straight if the way through it is no longer than the direct one.
        // (0,0), (1,0), (2,0) gives 1 + 1 - 2 = 0, while the corner (1,0), (2,0), (2,1) gives
        // about 0.59. A bulge at any of the three rules it out.
        const bool straight = a.GetBulge() == 0.0 && b.GetBulge() == 0.0 && cc.GetBulge() == 0.0 &&
            std::fabs(PlainDistance(a, b) + PlainDistance(b, cc) - PlainDistance(a, cc)) <= 1e-12;
        if (straight)
            removed[k + 1] = 1;
        else
            c = k + 1;
    }
    // Moves each survivor forward once, so the cost stays linear however many vertices go. kept
    // never passes r, so nothing unread is overwritten.
    std::size_t kept = 0;
    for (std::size_t r = 0; r < n; ++r)
    {
        if (removed[r])
            continue;
        // Skips moving a vertex onto itself before the first gap.
        if (kept != r)
        {
            v[kept] = std::move(v[r]);
            line.flags[kept] = line.flags[r];
        }
        ++kept;
    }
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(kept), v.end());
    line.flags.resize(kept);
}

template <std::vector<QVCoordRecord> (*Make)(int)>
void SplitAtClosures(benchmark::State& state)
{
    const std::vector<QVCoordRecord> records = Make(static_cast<int>(state.range(0)));
    std::size_t pieceCount = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto line = LineOf(records);
        std::vector<QVDataObject*> pieces;
        // There cannot be more pieces than vertices, so the list does not have to grow while the
        // timer runs.
        pieces.reserve(records.size());
        state.ResumeTiming();

        QVLine::SplitAtClosures(line.get(), pieces);
        benchmark::DoNotOptimize(pieces.data());

        state.PauseTiming();
        pieceCount = pieces.size();
        // Starts at 1 because the first entry is the input line, which the unique_ptr releases.
        for (std::size_t i = 1; i < pieces.size(); ++i)
            delete pieces[i];
        line.reset();
        state.ResumeTiming();
    }
    state.counters["pieces"] = static_cast<double>(pieceCount);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <std::vector<QVCoordRecord> (*Make)(int)>
void PlainSplitAtClosures(benchmark::State& state)
{
    const std::vector<QVCoordRecord> records = Make(static_cast<int>(state.range(0)));
    std::size_t pieceCount = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto line = PlainLineOf(records);
        std::vector<PlainLine*> pieces;
        pieces.reserve(records.size());
        state.ResumeTiming();

        // With two arguments this picks the plain function above, not this template of the same
        // name, whose parameter cannot be deduced.
        PlainSplitAtClosures(line.get(), pieces);
        benchmark::DoNotOptimize(pieces.data());

        state.PauseTiming();
        pieceCount = pieces.size();
        for (std::size_t i = 1; i < pieces.size(); ++i)
            delete pieces[i];
        line.reset();
        state.ResumeTiming();
    }
    state.counters["pieces"] = static_cast<double>(pieceCount);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <std::vector<QVCoordRecord> (*Make)(int)>
void RemoveCollinearVertices(benchmark::State& state)
{
    const std::vector<QVCoordRecord> records = Make(static_cast<int>(state.range(0)));
    int kept = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto line = LineOf(records);
        state.ResumeTiming();

        line->RemoveCollinearVertices();
        benchmark::DoNotOptimize(line->GetVertexCount());

        state.PauseTiming();
        // Has to be read before the line is released. For Steps with 100000 vertices 33333 go and
        // 66667 stay.
        kept = line->GetVertexCount();
        line.reset();
        state.ResumeTiming();
    }
    state.counters["kept"] = kept;
    // Counts input vertices, not the ones that are left.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <std::vector<QVCoordRecord> (*Make)(int)>
void PlainRemoveCollinearVertices(benchmark::State& state)
{
    const std::vector<QVCoordRecord> records = Make(static_cast<int>(state.range(0)));
    std::size_t kept = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto line = PlainLineOf(records);
        state.ResumeTiming();

        // Resolves to the function that works on a PlainLine, in the same way as the split above.
        PlainRemoveCollinearVertices(*line);
        benchmark::DoNotOptimize(line->vertices.data());

        state.PauseTiming();
        kept = line->vertices.size();
        line.reset();
        state.ResumeTiming();
    }
    state.counters["kept"] = static_cast<double>(kept);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The wrappers bind a template to one pattern and give each run a plain name for the registration
// and the report.
void BM_SplitAtClosuresLate(benchmark::State& state) { SplitAtClosures<LateClosure>(state); }
void BM_SplitAtClosuresLate_Baseline(benchmark::State& state) { PlainSplitAtClosures<LateClosure>(state); }
void BM_SplitAtClosuresMany(benchmark::State& state) { SplitAtClosures<ManyClosures>(state); }
void BM_SplitAtClosuresMany_Baseline(benchmark::State& state) { PlainSplitAtClosures<ManyClosures>(state); }
void BM_RemoveCollinearSteps(benchmark::State& state) { RemoveCollinearVertices<Steps>(state); }
void BM_RemoveCollinearSteps_Baseline(benchmark::State& state) { PlainRemoveCollinearVertices<Steps>(state); }
void BM_RemoveCollinearStraight(benchmark::State& state) { RemoveCollinearVertices<Straight>(state); }

} // namespace

// Two sizes a factor of ten apart show whether the time per vertex stays level as the line grows.
BENCHMARK(BM_SplitAtClosuresLate)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitAtClosuresLate_Baseline)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitAtClosuresMany)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitAtClosuresMany_Baseline)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveCollinearSteps)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveCollinearSteps_Baseline)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveCollinearStraight)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
