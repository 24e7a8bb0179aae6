#pragma once

#include "zvlutils/Export.h"
#include "zvlutils/WString.h"

#include <optional>

namespace zvl {

// An opaque 16-byte value: all zero when default-constructed, copied and compared whole.
struct Value16
{
    unsigned char bytes[16] = {};

    friend bool operator==(const Value16&, const Value16&) = default;
};

static_assert(sizeof(Value16) == 16, "Value16 is a 16-byte value");

// The value rounded to that many decimals (negative: to tens, hundreds, ...), half away from
// zero. Rounding works on the shortest decimal text that reads back as the value, so
// Round(2.675, 2) is 2.68 and Round(1.005, 2) is 1.01 although neither input is exact in
// binary. NaN and infinities come back unchanged, as does a value that has no more digits
// than asked for or whose rounded value would overflow; decimals are clamped to -330..330 (beyond that no double changes
// any more, or all give 0).
ZVLUTILS_API double Round(double value, int decimals) noexcept;

// The value with that many decimals ("C" form; a negative count is 0), rounded as Round does
// (half away from zero on the shortest decimal text). A value that rounds to zero is written
// without a minus sign ("0.00", never "-0.00").
ZVLUTILS_API WString FormatDecimals(double value, int decimals);

// Feet as <feet>'<inches>" with the inches carrying the decimals (0..9; 5.5 feet with 2 decimals
// is 5'6.00"). Inches that round up to 12 carry into the feet. A value that is not finite, or
// too large to count in inches, is written by FormatDecimals.
ZVLUTILS_API WString FormatFeetAndInches(double feet, int decimals);

// Reads feet-and-inches text into feet: [sign] F' [I["]] or [sign] I", with unsigned decimal
// numbers and white space around the parts ("5'6\"", "5' 6.5", "-2'", "18\""). False leaves
// feet unchanged.
ZVLUTILS_API bool ParseFeetAndInches(const WString& text, double& feet);

// The whole text (white space around it allowed) as a decimal int; false, leaving out
// unchanged, for anything else (empty, other characters, out of range).
ZVLUTILS_API bool ParseInt(const WString& text, int& out) noexcept;

// Equipment calibration.
//
// kind 1, additive constant: the calibrated value is value + c.
// kind 2, scale correction:  the calibrated value is value * f, with f = 1 + c * 1e-6
//                            (c in parts per million).
// c is the extra value; without one the value comes back as it is.
//
// inverse (true): the value already holds the correction and it is taken out again
//                 (value - c, value / f).
// direct  (true): kind 1: c is given in thousandths of the value's unit (millimetres for a
//                 value in metres); kind 2: c is the factor f itself.
//
// Applicable: kind 1 or 2 and a finite value; for kind 2 also a value of at least 0 (a length).
ZVLUTILS_API bool IsCalibrationApplicable(unsigned kind, double value, bool inverse) noexcept;

// The calibrated value as above; 0.0 when the calibration is not applicable, when c is not
// finite, when the kind 2 factor is not above 0 or when the result is not finite.
ZVLUTILS_API double ComputeCalibration(unsigned kind, double value, bool inverse, bool direct,
                                       std::optional<double> extra = std::nullopt) noexcept;

} // namespace zvl
