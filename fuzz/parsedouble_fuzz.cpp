// ParseDouble against the runtime's swscanf "%lf%n" reading: the flag and the value agree for
// every text, and so do the value states of the distance and decimal-degree readers.
#include "qvObjects/QVCoords.h"
#include "qvUtils/QVUtils.h"

#include "../tests/support/NumberTextReference.h"
#include "support/FuzzText.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qvfuzz::Input input(data, size);
    const zvl::WString text = input.Text();

    double ours = 12345.0;
    double reference = 12345.0;
    const bool ok = zvl::qv::ParseDouble(text, ours);
    const bool referenceOk = qvtest::ReferenceParseDouble(text, reference);
    if (ok != referenceOk || !qvtest::SameDouble(ours, reference))
        std::abort();

    // The value states follow the reference reading: empty when it trims to nothing, valid with
    // the value it reads when the data model takes that value, invalid otherwise.
    zvl::WString trimmed(text);
    trimmed.TrimRight();
    std::int32_t expected = 0;
    if (trimmed.IsEmpty())
        expected = 1;
    else if (referenceOk && zvl::qv::IsValidValue(reference))
        expected = 2;
    std::int32_t distanceState = -1;
    const double metres = zvl::qv::ParseDistanceState(0, text, distanceState);
    std::int32_t angleState = -1;
    const double degrees = zvl::qv::ParseAngleState(0, text, angleState);
    const double expectedValue = expected == 2 ? reference : 0.0;
    if (distanceState != expected || angleState != expected || metres != expectedValue || degrees != expectedValue)
        std::abort();
    return 0;
}
