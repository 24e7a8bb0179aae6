// Points and breaklines from the bytes, triangulated with the mesh checks on; the result must be a
// valid constrained Delaunay triangulation (support/CdtCheck.h) and the same when run again, or a
// refusal for the work budget or the input.
//
// Byte 0 picks the origin (low 3 bits) and the grid spacing (next 3 bits). Then records: a byte
// whose low 2 bits say 0 a point, 1 a breakline (type from bits 2-3 modulo 3, closed from bit 4,
// then a byte for 2..8 vertices), 2 a point of any two doubles (16 bytes), 3 a point at a fraction
// (next byte) along the last breakline's first segment. A coordinate pair starts with a byte whose
// low 2 bits say 0 a grid node (two int16), 1 a copy of a point (index byte), 2 any two doubles,
// 3 a fraction (next byte) between the last two pairs read. Heights are one byte each.
#include "FuzzInput.h"
#include "zvlmath/Triangulator.h"

#include "support/CdtCheck.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::array<double, 2> kOrigins[] = {
    {0.0, 0.0}, {500000.0, 4500000.0}, {700000.0, 9999000.0}, {-3000000.0, -9000000.0},
    {1e18, 0.0}, {-1e59, 1e59}, {-2999876.5, 8999123.25}, {0.0, 0.0},
};
constexpr double kSpacings[] = {1.0, 0.01, 0.001, 1e-4, 1000.0, 1e-55, 1e55, 0x1p-20};
constexpr std::size_t kMaxPoints = 96;
constexpr std::size_t kMaxLines = 12;
constexpr std::size_t kMaxVertices = 64;

using qvfuzz::Bytes;

struct Reader
{
    Bytes& in;
    std::array<double, 2> origin;
    double spacing;
    std::vector<std::array<double, 3>>& points;
    std::array<double, 2> last[2] = {{0, 0}, {0, 0}};

    double Fraction() { return in.Byte() / 255.0; }

    std::array<double, 2> Pair()
    {
        std::array<double, 2> p;
        const std::uint8_t mode = in.Byte() & 3;
        if (mode == 1 && !points.empty())
        {
            const auto& q = points[in.Byte() % points.size()];
            p = {q[0], q[1]};
        }
        else if (mode == 2)
        {
            p[0] = in.Double();
            p[1] = in.Double();
        }
        else if (mode == 3)
        {
            const double f = Fraction();
            p = {last[0][0] + f * (last[1][0] - last[0][0]), last[0][1] + f * (last[1][1] - last[0][1])};
        }
        else
        {
            const int i = in.Int16(), j = in.Int16();
            p = {origin[0] + spacing * i, origin[1] + spacing * j};
        }
        last[0] = last[1];
        last[1] = p;
        return p;
    }
};

[[noreturn]] void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "triangulation: %s %s\n", what, detail.c_str());
    std::abort();
}

void Feed(zvl::math::Triangulator& t, const std::uint8_t* data, std::size_t size, qvtest::CdtInput& in)
{
    Bytes bytes(data, size);
    const std::uint8_t pick = bytes.Byte();
    Reader read{bytes, kOrigins[pick & 7], kSpacings[(pick >> 3) & 7], in.points};
    std::size_t vertices = 0;
    while (bytes.More() && in.points.size() < kMaxPoints && in.lines.size() < kMaxLines && vertices < kMaxVertices)
    {
        const std::uint8_t op = bytes.Byte();
        if ((op & 3) == 1)
        {
            qvtest::CdtLine line;
            line.type = (op >> 2) % 3;
            line.closed = (op >> 4) & 1;
            const int count = 2 + bytes.Byte() % 7;
            for (int k = 0; k < count; ++k)
            {
                const auto p = read.Pair();
                line.xyz.insert(line.xyz.end(), {p[0], p[1], static_cast<double>(bytes.Byte())});
            }
            vertices += count;
            in.AddLine(t, line);
            continue;
        }
        std::array<double, 2> p;
        if ((op & 3) == 2)
            p = {bytes.Double(), bytes.Double()};
        else if ((op & 3) == 3 && !in.lines.empty())
        {
            const std::vector<double>& xyz = in.lines.back().xyz;
            const double f = read.Fraction();
            p = {xyz[0] + f * (xyz[3] - xyz[0]), xyz[1] + f * (xyz[4] - xyz[1])};
        }
        else
            p = read.Pair();
        in.AddPoint(t, p[0], p[1], bytes.Byte());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using zvl::math::TriangulateFailure;
    zvl::math::Triangulator t;
    t.SetMeshChecks(true);
    qvtest::CdtInput in;
    Feed(t, data, size, in);
    const bool ok = t.Triangulate(0);
    if (!ok)
    {
        const TriangulateFailure why = t.GetLastFailure();
        if (why != TriangulateFailure::WorkBudget && why != TriangulateFailure::BadInput)
            Fail("answered false:", why == TriangulateFailure::Inconsistent ? "inconsistent mesh" : "no cause");
        return 0;
    }
    const qvtest::CdtResult result = qvtest::CdtResult::From(t);
    const std::string fault = qvtest::CheckCdt(result, in);
    if (!fault.empty())
        Fail("invalid result:", fault);

    zvl::math::Triangulator again;
    again.SetMeshChecks(true);
    qvtest::CdtInput same;
    Feed(again, data, size, same);
    if (!again.Triangulate(0))
        Fail("second run answered false", "");
    const qvtest::CdtResult second = qvtest::CdtResult::From(again);
    if (second.points != result.points || second.triangles != result.triangles || second.constrained != result.constrained)
        Fail("second run differs", "");
    return 0;
}
