// Distance and angle-value text in every unit code: the checked reading and its state agree, the
// valid state holds only a valid value, accepted metres are finite, a value read writes and reads
// back, and the lenient readers take anything.
#include "qvObjects/QVCoords.h"
#include "qvUtils/QVUtils.h"

#include "support/FuzzText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Empty, or white space only.
bool IsBlank(const zvl::WString& text)
{
    for (const wchar_t c : text.str()) {
        if (!zvl::IsSpaceChar(c))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qvfuzz::Input input(data, size);
    const std::uint32_t code = static_cast<std::uint32_t>(input.Small()) % 30;
    const int decimals = input.Small();
    const zvl::WString text = input.Text();

    bool ok = false;
    const double metres = zvl::qv::ParseDistanceChecked(code, text, ok);
    std::int32_t state = -1;
    const double stateMetres = zvl::qv::ParseDistanceState(code, text, state);
    // Blank text is empty; the valid state holds a value the data model takes, and only that.
    if (IsBlank(text)) {
        Check(state == 1 && stateMetres == 0.0);
    } else if (ok && zvl::qv::IsValidValue(metres)) {
        Check(state == 2 && stateMetres == metres);
    } else {
        Check(state == 0 && stateMetres == 0.0);
    }
    if (!ok)
        Check(metres == 0.0);
    // Accepted metres are finite; the unset value only of a blank or '#' text.
    if (ok) {
        Check(std::isfinite(metres));
        if (metres == zvl::qv::kUnsetQuantity)
            Check(IsBlank(text) || text.Find(L'#') >= 0);
    }
    (void)zvl::qv::ParseDistance(code, text);
    (void)zvl::qv::ParseAngleValue(code % 7, text);

    if (ok && std::isfinite(metres) && std::fabs(metres) < 1e9 && metres != zvl::qv::kUnsetQuantity) {
        const bool feetAndInches = code == 3 || code == 4;
        const zvl::WString written = zvl::qv::FormatDistance(code, metres, 9, feetAndInches);
        bool back = false;
        const double again = zvl::qv::ParseDistanceChecked(code, written, back);
        Check(back);
        // Nine decimals of the unit: a light year's last place is kilometres.
        const double unit = std::fabs(zvl::qv::LengthUnitToMetres(1.0, code));
        Check(std::fabs(again - metres) <= 0.5e-9 * unit * (1 + 1e-9) + 1e-6 * (1 + std::fabs(metres)));
    }
    (void)zvl::qv::FormatDistance(code, metres, decimals, true);
    (void)zvl::qv::FormatVolume(code, metres, decimals);
    (void)zvl::qv::FormatAngleValue(code % 7, metres, decimals);
    return 0;
}
