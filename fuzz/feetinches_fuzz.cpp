// Feet-and-inches text: a text that reads gives feet that write and read back; a refused text
// leaves the output alone.
#include "zvlutils/Values.h"

#include "support/FuzzText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qvfuzz::Input input(data, size);
    const int decimals = input.Small();
    const zvl::WString text = input.Text();
    double feet = -7.25;
    if (!zvl::ParseFeetAndInches(text, feet)) {
        if (feet != -7.25)
            std::abort();
        return 0;
    }
    if (!std::isfinite(feet))
        std::abort();
    const zvl::WString written = zvl::FormatFeetAndInches(feet, decimals);
    double back = 0.0;
    const bool inches = written.Find(L'\'') >= 0;
    const bool read = inches ? zvl::ParseFeetAndInches(written, back) : written.ToDouble(back);
    if (!read)
        std::abort();
    const int d = decimals < 0 ? 0 : (decimals > 9 ? 9 : decimals);
    if (inches && std::fabs(back - feet) > 0.5 / 12 * std::pow(10.0, -d) + std::fabs(feet) * 1e-12)
        std::abort();
    return 0;
}
