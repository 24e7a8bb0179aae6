// Number and angle text against std::from_chars / std::to_chars over the same fields held narrow.
#include "qvUtils/QVUtils.h"
#include "zvlutils/Values.h"
#include "zvlutils/WString.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using zvl::WString;

namespace {

// Length of every narrow list. An iteration runs through a whole list, so SetItemsProcessed
// multiplies the iterations by this to give a rate per field.
constexpr int kFields = 1000000;

// Fields such as "123456.7890".
const std::vector<std::string>& NarrowNumbers()
{
    // Built by the lambda on the first call and then kept, so the parsing and formatting runs
    // start from the same texts. The fixed seed repeats them from run to run of one build.
    static const std::vector<std::string> fields = [] {
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> whole(0, 999999);
        std::uniform_int_distribution<int> part(0, 9999);
        std::vector<std::string> out;
        out.reserve(kFields);
        char buf[32];
        for (int i = 0; i < kFields; ++i) {
            // The fraction is padded to four digits, so a part of 56 becomes 0056. The longest
            // text, 999999.9999, has 11 characters and fits buf.
            std::snprintf(buf, sizeof buf, "%d.%04d", whole(rng), part(rng));
            out.emplace_back(buf);
        }
        return out;
    }();
    return fields;
}

// Angle fields of a format: 0 decimal degrees, 1 DDD.MMSSsss, 2 DDDMMSS.sss, 3 "D MM SS.sss",
// 6 D°MM'SS.sss".
const std::vector<std::string>& NarrowAngles(int format)
{
    // The format is the index and must lie in 0 to 6; slots 4 and 5 have no layout of their own.
    // An empty slot means its fields are still to be built.
    static std::vector<std::string> fields[7];
    std::vector<std::string>& out = fields[format];
    if (!out.empty())
        return out;
    std::mt19937 rng(11 + format);
    std::uniform_int_distribution<int> deg(0, 359), min(0, 59), sec(0, 59), frac(0, 999);
    out.reserve(kFields);
    char buf[48];
    for (int i = 0; i < kFields; ++i) {
        const int d = deg(rng), m = min(rng), s = sec(rng), f = frac(rng);
        switch (format) {
        // f goes up to 999, so f * 10 fills four decimals: d = 5 and f = 12 give 5.0120. The
        // minutes and seconds drawn above are not used in this layout.
        case 0: std::snprintf(buf, sizeof buf, "%d.%04d", d, f * 10); break;
        // With d = 5, m = 7, s = 9 and f = 12 this gives 5.0709012, the next case 50709.012 and
        // the one after it 5 07 09.012.
        case 1: std::snprintf(buf, sizeof buf, "%d.%02d%02d%03d", d, m, s, f); break;
        case 2: std::snprintf(buf, sizeof buf, "%d%02d%02d.%03d", d, m, s, f); break;
        case 3: std::snprintf(buf, sizeof buf, "%d %02d %02d.%03d", d, m, s, f); break;
        default: std::snprintf(buf, sizeof buf, "%d\xb0%02d'%02d.%03d\"", d, m, s, f); break;
        }
        out.emplace_back(buf);
    }
    return out;
}

// Widens byte by byte. The step through unsigned char keeps the degree byte 0xB0 as 0xB0; where
// char is signed, a direct cast would extend the sign and give another character.
std::vector<WString> Wide(const std::vector<std::string>& narrow)
{
    std::vector<WString> out;
    out.reserve(narrow.size());
    for (const std::string& s : narrow) {
        std::wstring w;
        for (const char c : s)
            w += static_cast<wchar_t>(static_cast<unsigned char>(c));
        out.emplace_back(std::move(w));
    }
    return out;
}

// Ignores the status of from_chars: v stays 0.0 if the text starts with no number, and text behind
// the number is left unread.
double FromChars(const std::string& s)
{
    double v = 0.0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

void BM_ParseDouble(benchmark::State& state)
{
    // The widening happens before the loop, so the time covers the parsing of ready WStrings.
    const std::vector<WString> fields = Wide(NarrowNumbers());
    for (auto _ : state) {
        double sum = 0.0;
        for (const WString& f : fields) {
            double v = 0.0;
            zvl::qv::ParseDouble(f, v);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kFields);
}

void BM_ParseDouble_Baseline(benchmark::State& state)
{
    const std::vector<std::string>& fields = NarrowNumbers();
    for (auto _ : state) {
        double sum = 0.0;
        for (const std::string& f : fields)
            sum += FromChars(f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kFields);
}

void BM_ParseDistanceState(benchmark::State& state)
{
    const std::vector<WString> fields = Wide(NarrowNumbers());
    for (auto _ : state) {
        double sum = 0.0;
        for (const WString& f : fields) {
            // st is reset for each field and not read afterwards; the returned distance alone goes
            // into the sum.
            std::int32_t st = 0;
            sum += zvl::qv::ParseDistanceState(0, f, st);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kFields);
}

void BM_ParseDistanceState_Baseline(benchmark::State& state)
{
    // The fields are the same as for BM_ParseDouble, so its baseline runs again under this name to
    // give the pair a row of its own.
    BM_ParseDouble_Baseline(state);
}

void BM_ParseAngle(benchmark::State& state)
{
    // The argument picks the generated layout and is also handed to ParseAngle, so both must give
    // a format number the same meaning.
    const int format = static_cast<int>(state.range(0));
    const std::vector<WString> fields = Wide(NarrowAngles(format));
    for (auto _ : state) {
        double sum = 0.0;
        for (const WString& f : fields) {
            bool ok = false;
            sum += zvl::qv::ParseAngle(format, f, ok);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kFields);
}

// One from_chars read of the field; of its three parts for the formats with separators.
void BM_ParseAngle_Baseline(benchmark::State& state)
{
    const int format = static_cast<int>(state.range(0));
    const std::vector<std::string>& fields = NarrowAngles(format);
    for (auto _ : state) {
        double sum = 0.0;
        for (const std::string& f : fields) {
            // Formats 0, 1 and 2 are a single run of digits with one point. They are read as one
            // number, without splitting packed minutes and seconds.
            if (format != 3 && format != 6) {
                sum += FromChars(f);
                continue;
            }
            const char* p = f.data();
            const char* end = p + f.size();
            double parts[3] = {0, 0, 0};
            for (double& part : parts) {
                const auto r = std::from_chars(p, end, part);
                p = r.ptr;
                // Skips to the next digit or the end. The byte 0xB0 passes either half of the
                // test: it is below '0' as a signed char and above '9' as an unsigned one.
                while (p < end && (*p < '0' || *p > '9'))
                    ++p;
            }
            // The text 5 07 09.012 gives the parts 5, 7 and 9.012, so 5 + 0.11667 + 0.00250 =
            // 5.11917 degrees.
            sum += parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kFields);
}

void BM_FormatDecimals(benchmark::State& state)
{
    const std::vector<std::string>& narrow = NarrowNumbers();
    std::vector<double> values;
    for (const std::string& s : narrow)
        values.push_back(FromChars(s));
    for (auto _ : state) {
        std::size_t length = 0;
        for (const double v : values)
            length += static_cast<std::size_t>(zvl::FormatDecimals(v, 4).GetLength());
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * kFields);
}

void BM_FormatDecimals_Baseline(benchmark::State& state)
{
    const std::vector<std::string>& narrow = NarrowNumbers();
    std::vector<double> values;
    for (const std::string& s : narrow)
        values.push_back(FromChars(s));
    for (auto _ : state) {
        std::size_t length = 0;
        for (const double v : values) {
            char buf[64];
            // Writes four decimals, 12.5 as 12.5000, and no terminating zero; r.ptr marks the end
            // of the text.
            const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
            // A WString is built here too, so that both sides pay for the same kind of result.
            const WString text(std::wstring(buf, r.ptr));
            length += static_cast<std::size_t>(text.GetLength());
        }
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * kFields);
}

} // namespace

BENCHMARK(BM_ParseDouble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDouble_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDistanceState)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDistanceState_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAngle)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAngle_Baseline)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatDecimals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatDecimals_Baseline)->Unit(benchmark::kMillisecond);
