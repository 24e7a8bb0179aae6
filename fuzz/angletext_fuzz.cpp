// Angle text of every format: ParseAngle and ParseAngleState agree, the valid state holds only a
// valid value, success is a finite angle with its degrees first, white space around the text and
// a minus before it do what they should, a text read as an angle writes and reads back to the same
// angle, FormatAngle takes any decimals count, and the platform's own angle reading and texts hold
// the same promises.
#include "qvObjects/QVCoords.h"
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

// Empty, or white space only.
bool IsBlank(const zvl::WString& text)
{
    for (const wchar_t c : text.str()) {
        if (!zvl::IsSpaceChar(c))
            return false;
    }
    return true;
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
    // Blank text is empty; the valid state holds a value the data model takes, and only that.
    if (IsBlank(text)) {
        Check(state == 1 && stateValue == 0.0);
    } else if (ok && zvl::qv::IsValidValue(value)) {
        Check(state == 2 && stateValue == value);
    } else {
        Check(state == 0 && stateValue == 0.0);
    }
    if (!ok)
        Check(value == 0.0);
    // Success is a finite angle; the unset value only of a blank or '#' text of a plain-number format.
    if (ok) {
        Check(std::isfinite(value));
        if (value == zvl::qv::kUnsetQuantity)
            Check(format != 3 && format != 6 && (IsBlank(text) || text.Find(L'#') >= 0));
    }
    if (ok && (format == 3 || format == 6)) {
        // Degrees come first: a digit before the first separator.
        const wchar_t first = format == 3 ? L' ' : L'\u00b0';
        const std::wstring& t = text.str();
        std::size_t i = 0;
        while (i < t.size() && (zvl::IsSpaceChar(t[i]) || t[i] == L'-' || t[i] == L'+'))
            ++i;
        Check(i < t.size() && t[i] >= L'0' && t[i] <= L'9');
        Check(t.find(first, i) != std::wstring::npos);
    }

    // White space before the text changes nothing, nor white space after it once its separators
    // are in it.
    {
        bool spacedOk = false;
        const double spaced = zvl::qv::ParseAngle(format, zvl::WString(L" \t") + text, spacedOk);
        Check(spacedOk == ok && spaced == value);
    }
    // (Format 3's separators are blanks: two of them after any white space it starts with.)
    int blanks = 0;
    bool leading = true;
    for (const wchar_t c : text.str()) {
        leading = leading && zvl::IsSpaceChar(c);
        blanks += !leading && c == L' ';
    }
    if (format != 3 || blanks >= 2) {
        bool longOk = false;
        const double longValue = zvl::qv::ParseAngle(format, text + zvl::WString(81, L' '), longOk);
        Check(longOk == ok && longValue == value);
    }
    // A minus before the degrees negates the angle, or is refused beside a hemisphere letter.
    if (ok && (format == 3 || format == 6) && !text.IsEmpty() && text[0] >= L'0' && text[0] <= L'9') {
        bool negatedOk = false;
        const double negated = zvl::qv::ParseAngle(format, zvl::WString(L"-") + text, negatedOk);
        if (negatedOk)
            Check(negated == -value);
        else
            Check(text.FindOneOf(L"NSEWnsew") >= 0);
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
        // Written with 8 decimals or more, whatever digits past a double's precision the text
        // holds, it reads back.
        if (RoundTrips(format) && format != 4 && format != 5 && decimals >= 8) {
            bool back = false;
            Check(std::fabs(zvl::qv::ParseAngle(format, written, back) - value) < 1e-6 && back);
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
