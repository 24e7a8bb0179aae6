// Cross-section lines from arbitrary bytes through AddCrossSectionLine, BuildCrossSections and the
// writing: always ends, and every written template value is finite.
#include "FuzzInput.h"

#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVCrossSectionSet.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVXSectionTemplates.h"
#include "qvUtils/XSectionUtils.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace zvl::qv;

namespace {

// Feeds the run from the byte reader of the base class, adding a coordinate reader whose coarse
// grid makes equal values, and so shared points and stations, frequent.
struct Reader : qvfuzz::Bytes
{
    using Bytes::Bytes;
    // A small byte gives a grid value (so lines meet); 0xFF is followed by raw double bits.
    double Value()
    {
        const std::uint8_t b = Byte();
        // Bytes 0 to 254 give -32.0 to 31.5 in steps of 0.25, so 130 gives 0.5. Raw double bits
        // may also be infinite or NaN, which is how such values get into the points.
        return b != 0xFF ? (static_cast<int>(b) - 128) / 4.0 : Double();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in{data, size};
    QVData target{QVDataOptions()};
    const std::uint8_t flags = in.Byte();
    target.GetOptions().SetMergeCrossSections((flags & 1) != 0);
    target.GetOptions().SetCrossSectionSlopes((flags & 2) != 0);
    QVAlignment alignment;
    alignment.SetName(zvl::WString(L"R"));
    // Bit 2 of the flags gives one or two input sets.
    std::vector<CrossSectionInputSet> inputs(1 + ((flags >> 2) & 1));
    const wchar_t* names[] = {L"A", L"B", L"", L"A_B"};
    int lines = 0;
    // The cap of 64 lines, with at most 23 points each, bounds the work of one run whatever the
    // input size.
    while (in.More() && lines++ < 64) {
        const std::uint8_t head = in.Byte();
        const double station = in.Value();
        const std::size_t count = in.Byte() % 24;
        std::vector<QVCoord2D> points;
        for (std::size_t i = 0; i < count && in.More(); ++i) {
            const double x = in.Value();
            // x is read in a statement of its own because the order in which two arguments of one
            // call are evaluated is not fixed, and the same bytes must give the same point.
            points.emplace_back(x, in.Value());
        }
        // Bit 7 makes the name list one longer than the point list, so unequal lengths are
        // exercised too.
        std::vector<zvl::WString> pointNames(points.size() + ((head >> 7) & 1));
        const double slopes[4] = {(head & 8) ? 1.5 : 0.0, (head & 16) ? 2.0 : 0.0, 0.0, (head & 32) ? 0.5 : 0.0};
        // With a single input set both outcomes of bit 6 pick index 0.
        CrossSectionInputSet& input = inputs[(head >> 6) & 1 ? inputs.size() - 1 : 0];
        AddCrossSectionLine(points, pointNames, names[head & 3], std::isfinite(station) ? station : 0.0,
                            (head & 4) != 0, (head & 64) != 0, head % 3, slopes, input[station]);
    }
    BuildCrossSections(&target, &alignment, inputs, (flags & 8) != 0, nullptr);
    for (int k = 0; k < alignment.GetCrossSectionSetCount(); ++k) {
        const auto* set = dynamic_cast<const QVCrossSectionSet*>(alignment.GetCrossSectionSet(k));
        // An entry of another set type makes the cast null, and the loop is then skipped.
        for (int e = 0; set && e < set->GetEntryCount(); ++e) {
            const QVXSectionTemplate* t = set->GetEntry(e)->GetTemplate(0);
            // A missing first template counts as a failure just like a slope that is not finite.
            if (!t || !std::isfinite(t->GetSlope(0)) || !std::isfinite(t->GetSlope(1)))
                std::abort();
            for (int i = 0; i < t->GetPointCount(); ++i)
                if (!std::isfinite(t->GetPoint(i)->GetValue(0)) || !std::isfinite(t->GetPoint(i)->GetValue(1)))
                    std::abort();
        }
    }
    return 0;
}
