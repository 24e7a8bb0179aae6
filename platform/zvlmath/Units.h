#pragma once

#include "zvlmath/Export.h"
#include "zvlutils/WString.h"

namespace zvl::math {

// Conversions between the base units (degrees, metres, degrees Celsius, hectopascals) and other
// units. Values that are not finite come back unchanged from every conversion.

// Sizes of the units.
inline constexpr double UsFootMetres = 1200.0 / 3937.0;       // 0.3048006096012192
inline constexpr double FootMetres = 0.3048;
inline constexpr double GradsPerTurn = 400.0;
inline constexpr double MilsPerTurn = 6400.0;                 // the mil is 1/6400 of a turn
inline constexpr double MmHgHectopascals = 1.33322387415;      // 133.322387415 Pa
inline constexpr double InHgHectopascals = 25.4 * MmHgHectopascals;

// Angles. With reduce set the result is brought into one turn of the target unit, [0, turn).
ZVLMATH_API double DegreesToRadians(double degrees, bool reduce = false);
ZVLMATH_API double RadiansToDegrees(double radians, bool reduce = false);
ZVLMATH_API double DegreesToGrads(double degrees, bool reduce = false);
ZVLMATH_API double GradsToDegrees(double grads, bool reduce = false);
ZVLMATH_API double DegreesToMils(double degrees, bool reduce = false);
ZVLMATH_API double MilsToDegrees(double mils, bool reduce = false);

// Degrees to the packed number DDD.MMSSsss (47°30'15" is 47.3015), rounded to that many decimals
// of the packed number: 4 and more round the seconds to decimals - 4 digits, 3 to tens of
// seconds, 2 to minutes, 1 to tens of minutes, 0 to degrees. Seconds or minutes that reach 60
// by the rounding carry into the next minute or degree. A negative count leaves the value
// unrounded; counts above 19 round as 19 (10^-15 seconds, finer than a double holds), and the
// seconds keep no more decimals than leave the packed number 15 significant digits, which every
// double holds. The result is the double nearest the packed decimal, so its shortest text shows
// minutes and seconds below 60, and so does its text with 15 significant digits.
// With reduce set the angle is first brought into [0, 360).
ZVLMATH_API double DegreesToDms(double degrees, int decimals, bool reduce = false);
// The packed number DDD.MMSSsss to degrees; the sign of the packed number is the sign of the angle.
ZVLMATH_API double DmsToDegrees(double packed);

// Lengths.
ZVLMATH_API double MetresToUsFeet(double metres);
ZVLMATH_API double UsFeetToMetres(double feet);
ZVLMATH_API double MetresToFeet(double metres);
ZVLMATH_API double FeetToMetres(double feet);

// Temperatures.
ZVLMATH_API double CelsiusToFahrenheit(double celsius);
ZVLMATH_API double FahrenheitToCelsius(double fahrenheit);

// Pressures.
ZVLMATH_API double HectopascalsToMmHg(double hectopascals);
ZVLMATH_API double MmHgToHectopascals(double mmHg);
ZVLMATH_API double HectopascalsToInHg(double hectopascals);
ZVLMATH_API double InHgToHectopascals(double inHg);

// Angle texts ("C" numbers). The seconds (A), minutes (B) or degrees (C) carry that many decimals;
// a negative count takes the form's default (2, 4, 6). Rounding carries into the larger parts.
// With symbols set the parts are marked with the degree sign, ' and "; otherwise they are joined
// by ':'. Negative angles start with '-'; a value that is not finite gives the empty text.
//   A  degrees, minutes and seconds:   47°30'15.00"     47:30:15.00
//   B  degrees and decimal minutes:    47°30.2500'      47:30.2500
//   C  decimal degrees:                47.504167°       47.504167
// zvl::math::ParseAngle reads every one of them back.
ZVLMATH_API zvl::WString AngleTextA(double degrees, bool symbols, int decimals);
ZVLMATH_API zvl::WString AngleTextB(double degrees, bool symbols, int decimals);
ZVLMATH_API zvl::WString AngleTextC(double degrees, bool symbols, int decimals);

} // namespace zvl::math
