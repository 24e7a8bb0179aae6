#pragma once

#include "QVExport.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zvl {
class File;
}

namespace zvl::qv {

class QVCoordTriple;
class QVDataItem;
class QVNamedObject;

// A point number held as decimal-digit text: keeps leading zeros when counting ("0009" -> "0010")
// and counts on past the 32-bit range.
class QV_API PointNumberText
{
public:
    PointNumberText();                          // "0"
    PointNumberText(const PointNumberText& other) = default;
    explicit PointNumberText(const zvl::WString& text);   // normalised: digits only, no leading zeros
    explicit PointNumberText(int32_t number);
    PointNumberText& operator=(const PointNumberText& other) = default;

    PointNumberText& operator++();
    bool operator<(const PointNumberText& other) const;

    const zvl::WString& GetText() const { return m_text; }

private:
    zvl::WString m_text;
};

// Hands out free point numbers: first told the names in use, then started, then asked name by name.
class QV_API PointNumberSequence
{
public:
    static constexpr int32_t kLimit = 2147483647;

    PointNumberSequence();
    PointNumberSequence(const PointNumberSequence& other) = default;
    PointNumberSequence& operator=(const PointNumberSequence& other);
    ~PointNumberSequence() = default;

    void AddUsedName(const zvl::WString& name);
    void AddUsedNumber(int32_t number);
    void Start();
    zvl::WString NameFor(const zvl::WString& name);
    void Advance();
    zvl::WString GetCurrentText() const;
    int32_t GetCurrent() const;
    int32_t GetLastOfBlock() const;
    bool IsNumberName(const zvl::WString& name) const;

private:
    int32_t m_current = 1;
    PointNumberText m_currentText;
    uint64_t m_cursor = 0;
    std::vector<int32_t> m_usedNumbers;
    int32_t m_pendingCount = 0;
    PointNumberText m_limitText;
};

// Units of measure. The data model keeps distances in metres, volumes in cubic metres, angles in
// decimal degrees, temperatures in degrees Celsius, pressures in hectopascals and ratios as plain
// fractions; the unit codes are those of the job settings.
//
// Distance codes: 0 metres, 1 US survey feet, 2 international feet, 3 and 4 the same in feet and
// inches, 5 US survey chains, 6 chains, 7 miles, 8 inches, 9 US survey inches, 10 millimetres,
// 11 centimetres, 12 kilometres, 13 microinches, 14 mils, 15 yards, 16 US survey yards,
// 17 angstroms, 18 nanometres, 19 microns, 20 decimetres, 21 decametres, 22 hectometres,
// 23 gigametres, 24 astronomical units, 25 light years, 26 parsecs; any other code converts nothing.
// Angle codes: 0 radians, 1 grads, 2 mils, 3 decimal degrees, 4 packed DDD.MMSSsss, 5 arc seconds.
// Temperature codes: 0 Fahrenheit, 1 Celsius. Pressure codes: 0 mmHg, 1 hPa, 2 inHg, 3 mbar.
// Ratio codes: 0 fraction, 1 parts per million, 2 parts per billion, 3 one in N.
//
// The unset value (the largest double) passes the distance, volume, angle and ratio conversions
// unchanged.

inline constexpr double kUnsetQuantity = 1.7976931348623157e308;

QV_API double MetresToLengthUnit(double value, std::uint32_t code);
QV_API double LengthUnitToMetres(double value, std::uint32_t code);
QV_API double CubicMetresToVolumeUnit(double value, std::uint32_t code);
QV_API double VolumeUnitToCubicMetres(double value, std::uint32_t code);
// The decimals round the packed value of code 4 only.
QV_API double DegreesToAngleUnit(std::uint32_t code, double value, std::int32_t decimals);
QV_API double AngleUnitToDegrees(std::uint32_t code, double value);
// Codes outside the lists are logged and the value comes back unchanged.
QV_API double CelsiusToTemperatureUnit(double value, std::uint32_t code);
QV_API double TemperatureUnitToCelsius(double value, std::uint32_t code);
QV_API double HectopascalsToPressureUnit(double value, std::uint32_t code);
QV_API double PressureUnitToHectopascals(double value, std::uint32_t code);
// Code 3 of a zero value gives the unset value.
QV_API double FractionToRatioUnit(double value, std::uint32_t code);
QV_API double RatioUnitToFraction(double value, std::uint32_t code);
// 0 to 6 unchanged, 9 gives 15, 10 gives 16, anything else 0.
QV_API std::uint32_t MapCompactUnitCode(std::uint32_t code);

// Values as text in a unit ("C" numbers whatever the process locale).
QV_API zvl::WString FormatAngleValue(std::uint32_t code, double value, std::int32_t decimals);
// With feetAndInches set, codes 3 and 4 are written as feet and inches (5'6.00").
QV_API zvl::WString FormatDistance(std::uint32_t code, double value, std::int32_t decimals, bool feetAndInches);
QV_API zvl::WString FormatVolume(std::uint32_t code, double value, std::int32_t decimals);
// True for a feet code (1 to 4) and a text holding ' or ".
QV_API bool IsFeetAndInchesText(std::uint32_t code, const zvl::WString& text);
// Lenient: the leading number of the text (0 when there is none or the text is empty).
QV_API double ParseAngleValue(std::uint32_t code, const zvl::WString& text);
QV_API double ParseDistance(std::uint32_t code, const zvl::WString& text);
// Strict: feet and inches by zvl::ParseFeetAndInches, anything else by ParseDouble; 0 and ok false
// when the text is not one number, or when the metres are not finite ("1e999", "inf", "nan", or a
// size past the largest double after the conversion). As ParseDouble, the empty text, white space
// only and a number followed by '#' ("12#", "1.#INF", "1.#QNAN") give ok and the unset value:
// callers that need a value test it with IsValidValue (qvObjects/QVCoords.h).
QV_API double ParseDistanceChecked(std::uint32_t code, const zvl::WString& text, bool& ok);
// state: 1 for the empty text or white space only (value 0); 2 for a value that IsValidValue
// accepts; 0 (value 0) for everything else, including the '#' forms, which stand for a number
// that is not finite, and every text ParseDistanceChecked refuses.
QV_API double ParseDistanceState(std::uint32_t code, const zvl::WString& text, std::int32_t& state);

// Angle text formats: 0 decimal degrees, 1 packed DDD.MMSSsss, 2 packed with the point after the
// seconds (DDDMMSS.sss), 3 "D MM SS.sss", 4 packed DDDMMSS without a point (always 4 decimals),
// 5 decimal degrees with 3 default decimals, 6 D°MM'SS.sss" with an optional hemisphere letter,
// 7 to 9 the mathematics library's angle texts A to C. Decimals -1 take the format's default
// (12, 12, 9, 9, 4, 3, 9); formats 2, 3 and 6 use at least 4. Hemisphere of format 6: 0 none,
// 1 "N"/"S", any other "E"/"W" (the second letter for negative values).
QV_API zvl::WString FormatAngle(std::int32_t format, double value, std::int32_t decimals, std::int32_t hemisphere);
// Reads an angle text of a format above into degrees; ok false (and 0) when it holds no angle of
// the format, and for a value that is not finite.
// - Formats 0, 1, 2, 4, 5, 7, 8, 9: one number read by ParseDouble (7 to 9 read no more than a
//   plain number). The empty text, white space only and a number followed by '#' give ok and the
//   unset value, as ParseDouble does. Formats 1, 2 and 4 refuse a packed minutes or seconds piece
//   of 60 or more (47.6000, 47.3060, 476000) in the text's digits, unless the text rounded to the
//   15 significant digits a double holds shows it below 60 (0.41999999999999998446 is 0°42').
//   Formats 3 and 6 judge their packed number the same way.
// - Formats 3 and 6: [sign]D<a>M<b>S[.sss] with <a> and <b> one blank each (format 3) or the
//   degree sign and an apostrophe (format 6, which may close the seconds with a double quote).
//   Degrees need a digit; minutes and whole seconds have up to two digits each, are padded with
//   leading zeros (47 5 3.25 is 47°05'03.25"), and are below 60; an empty one is 0 (47°'15" is
//   47°00'15"). A letter in either case may end the text: S or W gives the negative; N or E only
//   after format 6's double quote. White space may stand before the text, after it and before
//   the letter. Refused: blank text, marks out of order, missing or doubled, a point outside the
//   seconds, any other character (47 30 15 N, S47°30'15", 47°30'15"x), and a sign together with
//   a letter (-47°30'15"S).
// Every text FormatAngle writes for formats 0 to 6 reads back to its value.
QV_API double ParseAngle(std::int32_t format, const zvl::WString& text, bool& ok);
// state: 1 for the empty text or white space only (value 0); 2 for an angle that IsValidValue
// accepts; 0 (value 0) for everything else, including the '#' forms and every text ParseAngle
// refuses.
QV_API double ParseAngleState(std::int32_t format, const zvl::WString& text, std::int32_t& state);
// One number, white space before and after allowed. Empty text (or white space) gives the unset
// value and true, as does a number followed by '#' ("1.#INF").
QV_API bool ParseDouble(const zvl::WString& text, double& out);
// Exponent notation with the mantissa in [0.1, 1): "0.15000000000000000E+01", "-.15000000000000000E+01".
// False leaves out unchanged.
QV_API bool FormatExponentText(double value, zvl::WString& out);

// Quotes around a text field.

// Takes a leading double quote off the text, and then the first double quote left when it is the
// last character ("\"abc\"" becomes abc, a lone quote becomes empty). A text that does not begin
// with a double quote is left alone.
QV_API void StripQuotes(zvl::WString& text);

// Name rules.

// The name cut to maxLength characters, then every character of the forbidden set chosen by
// selector and qualifier replaced by '_'. A maxLength below 1 or selector 0 is logged and gives
// the empty text.
QV_API zvl::WString SanitizeName(const zvl::WString& name, std::int32_t maxLength, std::int32_t selector,
                                 std::optional<std::int32_t> qualifier = std::nullopt);
// Selector 4, 5, 6: set B; 1: set A (with blank and hyphen when the qualifier is 171); 27: set C;
// any other but 0: set D; 0: the empty text.
QV_API zvl::WString GetForbiddenCharacters(std::int32_t selector, std::optional<std::int32_t> qualifier = std::nullopt);
// Fixes the object's name with zvl::FixName and answers the name as it then stands; a null object
// gives the empty text.
QV_API zvl::WString FixObjectName(QVNamedObject* object, int limit, int ruleSet);
QV_API zvl::WString FixObjectName(QVDataItem* object, int limit, int ruleSet);
// The text fixed under rule set 4 (1) with limit 50; out is written only when the fixed text is
// valid, which is the answer.
QV_API bool FixNameRule4(const zvl::WString& text, zvl::WString& out);
QV_API bool FixNameRule1(const zvl::WString& text, zvl::WString& out);
QV_API bool IsValidNameRule4(const zvl::WString& text);
QV_API bool IsValidNameRule1(const zvl::WString& text);
// The character at the index of the table of 25 (blank ( ) [ ] { } , . + * / & # = backslash
// # $ % @ ! ? < > |); an index above 24 gives a constant NUL.
QV_API const wchar_t& SpecialCharacter(std::uint8_t index);

// Text fields and code pages.

// Up to five comma-separated fields appended to fields, each trimmed and without CR or LF.
// Always true.
QV_API bool SplitFiveFields(const zvl::WString& text, std::vector<zvl::WString>& fields);
// Appends all fields, or with expectedCount >= 0 at most that many: a surplus is folded back,
// commas included, into the field at mergeIndex; a negative mergeIndex drops what follows the
// expected fields. A mergeIndex above expectedCount, or equal to it when there is a surplus to
// fold, is logged and refused: false, the list unchanged.
QV_API bool SplitFieldsMerging(const zvl::WString& text, std::vector<zvl::WString>& fields,
                               std::int32_t expectedCount, std::int32_t mergeIndex);
// Every run of c becomes one c, then one c at the start and one at the end go.
QV_API void CollapseRepeats(zvl::WString& text, wchar_t c);
// Exactly width characters: the text (cut to width - reserve when it does not fit) filled with
// fill after it, or before it with fillFirst. A width of 0 or less gives the empty text; a
// reserve above the width counts as the width.
QV_API zvl::WString FitText(wchar_t fill, std::int32_t width, bool fillFirst, const zvl::WString& text,
                            std::uint8_t reserve);
// count blanks; empty below 1.
QV_API zvl::WString Spaces(std::int32_t count);
// Bytes of the text in the ANSI code page, without a terminator.
QV_API std::int32_t AnsiByteLength(const zvl::WString& text);
// The longest head of the text whose ANSI bytes fit byteLimit (a negative limit counts as 0),
// ending on a whole character; text keeps the rest and remaining the bytes left over (never
// below 0).
QV_API zvl::WString TruncateToCodePageBytes(zvl::WString& text, std::int32_t byteLimit, std::int32_t& remaining);
// Zeroes the buffer and copies the longest head of the text's ANSI form that fits in size bytes
// and ends on a whole character (no terminator when the text fills it). Nothing for a null buffer
// or a size below 1.
QV_API void CopyToNarrowBuffer(const zvl::WString& text, char* buffer, std::int32_t size);
// 42 both, 24 only the first, 23 only the second, 22 neither.
QV_API std::int32_t CombineCheckResults(bool first, bool second);

// Checksummed text lines: U+0002, 128 characters, the block digit, the checksum ("%03d" of the
// XOR of the 129 UTF-16 units of text and digit), U+0003, CR LF. Positions and the checksum count
// UTF-16 code units: a character above U+FFFF is two units, and a pair that would straddle the
// end of a block goes whole into the next block (the block is filled with a blank instead).

// Cuts text, after what pending holds (the block digit and at most 128 units; empty at the start
// of a stream), into lines appended to lines; flush fills and emits the last line. False, with
// nothing changed, for a pending text of any other form.
QV_API bool ChecksumBlocks(const zvl::WString& text, zvl::WString& pending, std::vector<zvl::WString>& lines,
                           bool flush);
// One line from a full pending text (the digit and exactly 128 units); pending becomes the next
// digit. False, with nothing changed, for any other pending text.
QV_API bool MakeChecksumLine(zvl::WString& pending, zvl::WString& line);
// The block followed by the checksum of its first 129 UTF-16 units.
QV_API zvl::WString AppendChecksum(const zvl::WString& block);
QV_API bool WriteChecksummedText(bool otherMode, zvl::File& file, const zvl::WString& text, zvl::WString& pending,
                                 bool flush);
QV_API bool WriteTextInMode(bool otherMode, zvl::File& file, const zvl::WString& text);
// BeginTextFile and WriteRawText answer nothing: a write of theirs that fails (a full disk) is
// kept by the file, so that File::HasFailed tells and File::Close answers false.
QV_API void BeginTextFile(bool otherMode, zvl::File& file);
// The text as UTF-16LE code units without a terminator; nothing when the file is not open.
QV_API void WriteRawText(zvl::File& file, const zvl::WString& text);

// Files, folders and prompts.

// The override when set, else the application-data folder followed by "/zvldata/qv_assist".
QV_API zvl::WString GetAssistantFolder();
// An empty folder restores the default. Safe to call from any thread.
QV_API void SetAssistantFolder(zvl::WString folder);
// True when nothing exists at the path, or when the user answers yes (6) to the question (the
// caller's text as is, else "File <shown path> already exists. Overwrite?").
QV_API bool ConfirmOverwrite(const zvl::WString& path, const zvl::WString& question, int display);
// Name -> folder '\' name of every entry of the folder's "*.alk" link lists; rooted names and
// paths zvl::IsPathExcluded refuses are skipped. A list whose reading fails keeps the entries read
// before the failure (the reader logs it).
QV_API void ScanLinkFiles(const zvl::WString& folder, std::map<zvl::WString, zvl::WString>& links);

// Staged progress: the position of step i of n of stage s as one percentage, reported at each new
// multiple of 5.
class QV_API QVStagedProgress
{
public:
    QVStagedProgress() = default;
    QVStagedProgress(const QVStagedProgress& other) = default;
    QVStagedProgress(QVStagedProgress&& other) noexcept;
    QVStagedProgress& operator=(const QVStagedProgress& other) = default;
    QVStagedProgress& operator=(QVStagedProgress&& other) noexcept;
    virtual ~QVStagedProgress() = default;

    // Left to derived classes; the library never calls it.
    virtual void Reserved() = 0;
    // The first call for a stage registers it; later calls report step of stepCount.
    virtual std::int32_t Update(std::int32_t stage, std::uint64_t step, std::uint64_t stepCount);
    virtual void OnStageChanged(std::int32_t stage, std::uint64_t step, std::uint64_t stepCount) = 0;
    virtual void OnPercent(std::int32_t percent) = 0;

    // The share of one stage (100 / registered stages; 100 for none or one) times
    // step / (stepCount - 1); 100 for a stepCount of 1 or less.
    float StageShare(std::uint64_t step, std::uint64_t stepCount) const;

protected:
    std::int32_t m_lastStage = -1;
    float m_lastPercent = -1.0f;
    std::map<std::int32_t, float> m_stageShares;
};

// Face corner orientation.

QV_API bool SamePlanarPosition(const QVCoordTriple& a, const QVCoordTriple& b);
// True when the turns of the corners sum to 0 or more (counter-clockwise with y up).
QV_API bool HasNonNegativeTurns(std::uint32_t count, const QVCoordTriple* corners);
// A 3- or 4-corner face: repeated corners of 4 dropped (count lowered), a negative-turning face
// reversed. Null corners or other counts: nothing. Always false.
QV_API bool OrientFace(std::uint32_t& count, QVCoordTriple* corners);

} // namespace zvl::qv
