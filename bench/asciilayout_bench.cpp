// Points written through a user-defined ASCII layout and read back: the library's number text,
// FitToFieldWidth and Split/ParseDouble against std::to_chars/std::from_chars with the same
// padding and the same wide-string fields and lines.
#include "qvUtils/QVAsciiFields.h"
#include "qvUtils/QVUtils.h"
#include "zvlutils/WString.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <vector>

using namespace zvl::qv;

namespace {

// Both the writers and the readers handle this many lines per iteration, and the rate they report
// is in lines.
constexpr int kPoints = 1000000;
constexpr int kDecimals = 4;

struct Point
{
    zvl::WString name;
    double lat;
    double lon;
    double ht;
    zvl::WString codes;
};

// The points are built on the first call and kept for the whole run. The benchmarks call this
// before their loops, so the building is not timed.
const std::vector<Point>& Points()
{
    static const std::vector<Point> points = [] {
        std::vector<Point> out;
        out.reserve(kPoints);
        for (int i = 0; i < kPoints; ++i)
        {
            // Point 12345 gets 4501523.373, 499300.0385 and 100.345. The first coordinate stays
            // below 4623400, so with four decimals it takes exactly 12 characters, the width its
            // field has in Layout, and is not cut.
            out.push_back(Point{zvl::WString(L"P" + std::to_wstring(i)), 4500000.0 + i * 0.1234,
                                500000.0 - i * 0.0567, 100.0 + (i % 1000) * 0.001, zvl::WString(L"TREE FENCE")});
        }
        return out;
    }();
    return points;
}

const QVAsciiLayout& Layout()
{
    static const QVAsciiLayout layout = [] {
        QVAsciiLayout l;
        // Parsed once and shared by both writers, so they work from the same field order, widths
        // and alignments.
        ParseAsciiFieldLayout(L"Name%20,Lat(North)%-12,Lon(East)%12,Ht%12,Codes", l, LAYOUT_POINTS);
        return l;
    }();
    return layout;
}

// The same trimming, cutting and padding as FitToFieldWidth.
std::wstring Pad(const QVAsciiField& field, std::wstring_view value)
{
    // Width 0 means no fixed width: the value is returned as it is, outer spaces included.
    if (field.width == 0)
        return std::wstring(value);
    std::size_t begin = 0;
    std::size_t end = value.size();
    // The begin < end test stops the scan on a blank value. Such a value ends with length 0 and
    // comes out as padding alone.
    while (begin < end && zvl::IsSpaceChar(value[begin]))
        ++begin;
    while (end > begin && zvl::IsSpaceChar(value[end - 1]))
        --end;
    const std::size_t length = end - begin;
    const std::size_t width = field.width;
    // A value that is too long loses its end, not its start: 13 characters in a field of 12 drop
    // the last one. An exact fit also returns here, without padding.
    if (length >= width)
        return std::wstring(value.substr(begin, width));
    std::wstring out;
    out.reserve(width);
    // Right alignment puts the spaces in front, and any other alignment puts them behind.
    // "100.0000" has 8 characters, so a field of 12 adds four.
    if (field.alignment == ALIGN_RIGHT)
        out.append(width - length, L' ');
    out.append(value.substr(begin, length));
    if (field.alignment != ALIGN_RIGHT)
        out.append(width - length, L' ');
    return out;
}

std::wstring ToCharsText(double value)
{
    // The longest number text from Points is 12 characters, so 64 leaves ample room.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, kDecimals);
    // to_chars writes no terminating zero, so result.ptr is the only mark of where the text ends.
    // The characters are widened one by one, which is enough for digits, sign and point.
    return std::wstring(buffer, result.ptr);
}

// Builds one line field by field in layout order. The ids 0 to 3 pick the name and the three
// numbers, and any other id falls to the codes, so a new field in the layout needs a case here and
// in BaselineLine.
zvl::WString LibraryLine(const Point& p)
{
    const QVAsciiLayout& layout = Layout();
    zvl::WString line;
    for (std::size_t f = 0; f < layout.size(); ++f)
    {
        zvl::WString value;
        switch (layout[f].fieldId)
        {
        case 0:
            value = p.name;
            break;
        case 1:
            value = zvl::WString::FromDouble(p.lat, kDecimals);
            break;
        case 2:
            value = zvl::WString::FromDouble(p.lon, kDecimals);
            break;
        case 3:
            value = zvl::WString::FromDouble(p.ht, kDecimals);
            break;
        default:
            value = p.codes;
            break;
        }
        // The comma goes before each field but the first, so the line has no trailing comma that a
        // reader would take for an extra empty field.
        if (f > 0)
            line += L",";
        line += FitToFieldWidth(layout[f], value);
    }
    return line;
}

// Mirrors LibraryLine case by case and also appends to a WString, so the two differ only in how a
// number becomes text and how a field is padded.
zvl::WString BaselineLine(const Point& p)
{
    const QVAsciiLayout& layout = Layout();
    zvl::WString line;
    for (std::size_t f = 0; f < layout.size(); ++f)
    {
        std::wstring value;
        switch (layout[f].fieldId)
        {
        case 0:
            value = p.name.str();
            break;
        case 1:
            value = ToCharsText(p.lat);
            break;
        case 2:
            value = ToCharsText(p.lon);
            break;
        case 3:
            value = ToCharsText(p.ht);
            break;
        default:
            value = p.codes.str();
            break;
        }
        if (f > 0)
            line += L",";
        line += zvl::WString(Pad(layout[f], value));
    }
    return line;
}

// The lines come from LibraryLine, so both readers parse identical text whatever the baseline
// writer does.
const std::vector<zvl::WString>& Lines()
{
    static const std::vector<zvl::WString> lines = [] {
        std::vector<zvl::WString> out;
        out.reserve(kPoints);
        for (const Point& p : Points())
            out.push_back(LibraryLine(p));
        return out;
    }();
    return lines;
}

void BM_AsciiLayoutWrite(benchmark::State& state)
{
    const auto& points = Points();
    std::vector<zvl::WString> out;
    out.reserve(points.size());
    for (auto _ : state)
    {
        // clear() keeps the reserved capacity, so the vector does not grow in the loop. Freeing
        // the strings of the previous iteration does fall inside the timing.
        out.clear();
        for (const Point& p : points)
            out.push_back(LibraryLine(p));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}

// After the loop one sample, point 12345, is written both ways; a difference marks the run as an
// error, since the times would then not be comparable.
void BM_AsciiLayoutWrite_Baseline(benchmark::State& state)
{
    const auto& points = Points();
    std::vector<zvl::WString> out;
    out.reserve(points.size());
    for (auto _ : state)
    {
        out.clear();
        for (const Point& p : points)
            out.push_back(BaselineLine(p));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
    // Both writers give the same text.
    if (BaselineLine(points[12345]) != LibraryLine(points[12345]))
        state.SkipWithError("the baseline writes other text");
}

void BM_AsciiLayoutRead(benchmark::State& state)
{
    const auto& lines = Lines();
    for (auto _ : state)
    {
        double sum = 0.0;
        for (const zvl::WString& line : lines)
        {
            const std::vector<zvl::WString> fields = line.Split(L",");
            // Fields 1 to 3 are the numbers; the name and the codes are split off but not parsed.
            // The size test covers a line with too few fields.
            for (std::size_t f = 1; f < 4 && f < fields.size(); ++f)
            {
                double value = 0.0;
                if (ParseDouble(fields[f], value))
                    sum += value;
            }
            benchmark::DoNotOptimize(fields.data());
        }
        // The sum is there to make the parsed values count, so that the compiler cannot drop the
        // parsing.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

void BM_AsciiLayoutRead_Baseline(benchmark::State& state)
{
    const auto& lines = Lines();
    for (auto _ : state)
    {
        double sum = 0.0;
        for (const zvl::WString& line : lines)
        {
            const std::wstring& s = line.str();
            std::vector<zvl::WString> fields;
            std::size_t start = 0;
            for (;;)
            {
                const std::size_t comma = s.find(L',', start);
                // The last field has no comma after it and takes the rest of the text. An empty
                // line therefore still gives one empty field, and "a," gives two.
                fields.emplace_back(s.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
                if (comma == std::wstring::npos)
                    break;
                start = comma + 1;
            }
            for (std::size_t f = 1; f < 4 && f < fields.size(); ++f)
            {
                const std::wstring& text = fields[f].str();
                // from_chars accepts neither leading spaces nor wide characters, so the padded
                // field is first copied to a narrow buffer without its spaces. Characters past the
                // 64th are ignored.
                char buffer[64];
                std::size_t n = 0;
                for (wchar_t c : text)
                {
                    if (c != L' ' && n < sizeof buffer)
                        buffer[n++] = static_cast<char>(c);
                }
                double value = 0.0;
                // A field of spaces leaves n at 0; from_chars then reports an error and nothing is
                // added.
                if (std::from_chars(buffer, buffer + n, value).ec == std::errc())
                    sum += value;
            }
            benchmark::DoNotOptimize(fields.data());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

} // namespace

BENCHMARK(BM_AsciiLayoutWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsciiLayoutWrite_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsciiLayoutRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsciiLayoutRead_Baseline)->Unit(benchmark::kMillisecond);
