// Angle text of every format: ParseAngle and ParseAngleState agree, success is a finite angle
// read from digits, a text read as an angle writes and reads back to the same angle, FormatAngle
// takes any decimals count, and the platform's own angle reading and texts hold the same promises.
#include "qvUtils/QVUtils.h"
#include "zvlmath/Angle.h"
#include "zvlmath/Units.h"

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

// Formats whose text FormatAngle writes and ParseAngle reads back.
bool RoundTrips(int format)
{
    return format >= 0 && format <= 6;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qvfuzz::Input input(data, size);
    const int format = input.Small() % 12;
    const std::int32_t decimals = input.Int32();
    const int hemisphere = input.Small() % 3;
    const zvl::WString text = input.Text();

    bool ok = false;
    const double value = zvl::qv::ParseAngle(format, text, ok);
    std::int32_t state = -1;
    const double stateValue = zvl::qv::ParseAngleState(format, text, state);
    if (text.IsEmpty()) {
        Check(state == 1 && stateValue == 0.0);
    } else {
        Check(state == (ok ? 2 : 0));
        Check(stateValue == value || (std::isnan(value) && std::isnan(stateValue)));
    }
    if (!ok)
        Check(value == 0.0);
    // Success is a finite angle read from digits.
    if (ok) {
        Check(std::isfinite(value));
        if (format == 3 || format == 6) {
            // The symbol form is read up to its seconds mark.
            bool digit = false;
            for (const wchar_t c : text.str()) {
                if (format == 6 && c == L'"')
                    break;
                digit = digit || (c >= L'0' && c <= L'9');
            }
            Check(digit);
        }
    }

    // Short and long texts take different ways through formats 3 and 6: blanks after the text
    // change nothing once its separators are in it.
    int blanks = 0;
    for (const wchar_t c : text.str())
        blanks += c == L' ';
    // (Not when the minutes mark comes first: its padding goes to the end of the text.)
    const int degreeSign = text.Find(L'\u00b0');
    const int minutesMark = text.Find(L'\'');
    const bool marksInOrder = degreeSign >= 0 && (minutesMark < 0 || minutesMark > degreeSign);
    if (((format == 6 && marksInOrder) || (format == 3 && blanks >= 2)) && text.GetLength() <= 80) {
        bool longOk = false;
        const double longValue = zvl::qv::ParseAngle(format, text + zvl::WString(81, L' '), longOk);
        Check(longOk == ok && (longValue == value || (std::isnan(value) && std::isnan(longValue))));
    }

    // Written with the format's own decimals, the angle reads back within the last place.
    if (ok && std::isfinite(value) && std::fabs(value) < 1e6 && RoundTrips(format)) {
        const zvl::WString written = zvl::qv::FormatAngle(format, value, -1, hemisphere);
        bool back = false;
        const double again = zvl::qv::ParseAngle(format, written, back);
        Check(back);
        // Format 4 writes whole seconds and format 5 three decimals of a degree.
        const double tolerance = format == 4 ? 0.5 / 3600.0 + 1e-9 : (format == 5 ? 5e-4 + 1e-9 : 1e-6);
        Check(std::fabs(again - value) <= tolerance);
    }

    // Any decimals count: no overflow, and the packed value stays the angle.
    if (ok && std::isfinite(value) && std::fabs(value) < 1e6) {
        const zvl::WString written = zvl::qv::FormatAngle(format, value, decimals, hemisphere);
        if (format == 1 && decimals >= 8) {
            bool back = false;
            Check(std::fabs(zvl::qv::ParseAngle(1, written, back) - value) < 1e-6 && back);
        }
        const double packed = zvl::math::DegreesToDms(value, decimals, false);
        Check(std::isfinite(packed));
        if (decimals >= 8)
            Check(std::fabs(zvl::math::DmsToDegrees(packed) - value) < 1e-6);
    }

    // The platform's reading of degrees, minutes and seconds.
    double degrees = 5.0;
    if (zvl::math::ParseAngle(text, degrees, 0)) {
        Check(std::isfinite(degrees));
        if (std::fabs(degrees) < 1e6) {
            for (auto* writer : {&zvl::math::AngleTextA, &zvl::math::AngleTextB, &zvl::math::AngleTextC}) {
                const zvl::WString written = (*writer)(degrees, (decimals & 1) != 0, 9);
                double back = 0.0;
                Check(zvl::math::ParseAngle(written, back, 0));
                Check(std::fabs(back - degrees) < 1e-6);
            }
        }
    } else {
        Check(degrees == 0.0);
    }
    return 0;
}
