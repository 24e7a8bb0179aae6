// ParseDouble against the runtime's swscanf "%lf%n" reading: the flag and the value agree for
// every text.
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
    return 0;
}
