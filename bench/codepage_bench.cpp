// Code-page conversion of 10 MB of accented Latin text in lines of about 100 characters, against
// one bare iconv conversion of the same text with a converter opened once.
#include "qvUtils/QVUtils.h"
#include "zvlutils/CodePage.h"
#include "zvlutils/WString.h"

#include <benchmark/benchmark.h>

#include <iconv.h>

#include <string>
#include <vector>

using zvl::WString;

namespace {

// 10u << 20 is 10485760. It counts characters, and also CP1252 bytes, because each letter used in
// Lines is one byte in that code page.
constexpr std::size_t kTextBytes = 10u << 20;

const std::vector<WString>& Lines()
{
    static const std::vector<WString> lines = [] {
        const std::wstring words[] = {L"caf\u00e9", L"na\u00efve", L"\u00e9t\u00e9", L"gar\u00e7on", L"M\u00fcller",
                                      L"stra\u00dfe", L"\u00c5ngstr\u00f6m", L"se\u00f1or", L"d\u00e9j\u00e0", L"vu"};
        std::vector<WString> out;
        std::size_t total = 0;
        std::size_t k = 0;
        while (total < kTextBytes) {
            std::wstring line;
            // A line ends with the word that takes it to 100 characters or more. The first takes
            // 17 words and has 104 characters; k runs on across lines, so the second starts at
            // word 17 % 10 = 7 and the lines differ.
            while (line.size() < 100) {
                line += words[k++ % 10];
                line += L' ';
            }
            // The size has to be read before the line is moved from.
            total += line.size();
            out.emplace_back(std::move(line));
        }
        return out;
    }();
    return lines;
}

// Puts the whole text in one block for the baselines. No separator is needed, as each line already
// ends in a space.
std::wstring Joined()
{
    std::wstring all;
    for (const WString& l : Lines())
        all += l.str();
    return all;
}

// Held as a function-local static, so the code page is set once, on the first entry to a benchmark
// and before its timed loop.
struct Setup
{
    Setup() { zvl::SetAnsiCodePage(L"CP1252"); }
};

// One iconv call over the whole text.
std::size_t BareConvert(iconv_t cd, const char* in, std::size_t inBytes, std::string& out)
{
    // A call with null buffers puts the converter back in its initial state, which lets one
    // descriptor serve every iteration.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    char* dst = out.data();
    std::size_t room = out.size();
    // iconv advances the pointers and lowers both counts. These are local copies, so the next call
    // starts again with the full input and the same output buffer, and the room used up gives the
    // number of bytes written.
    iconv(cd, &src, &inBytes, &dst, &room);
    return out.size() - room;
}

void BM_WideToAnsi(benchmark::State& state)
{
    static Setup setup;
    const std::vector<WString>& lines = Lines();
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const WString& l : lines)
            bytes += zvl::WideToAnsi(l).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextBytes));
}

void BM_WideToAnsi_Baseline(benchmark::State& state)
{
    const std::wstring all = Joined();
    // The encoding name and the factor 4 below both rest on wchar_t being four bytes, low byte
    // first.
    iconv_t cd = iconv_open("CP1252", "UTF-32LE");
    std::string out(all.size() * 2, '\0');
    for (auto _ : state)
        benchmark::DoNotOptimize(BareConvert(cd, reinterpret_cast<const char*>(all.data()), all.size() * 4, out));
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextBytes));
}

std::vector<std::string> AnsiLines()
{
    std::vector<std::string> out;
    for (const WString& l : Lines())
        out.push_back(zvl::WideToAnsi(l));
    return out;
}

void BM_AnsiToWide(benchmark::State& state)
{
    // The code page has to be set before AnsiLines, which converts with the one in force at that
    // moment.
    static Setup setup;
    const std::vector<std::string> lines = AnsiLines();
    for (auto _ : state) {
        std::size_t chars = 0;
        for (const std::string& l : lines)
            chars += static_cast<std::size_t>(zvl::AnsiToWide(l).GetLength());
        benchmark::DoNotOptimize(chars);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextBytes));
}

void BM_AnsiToWide_Baseline(benchmark::State& state)
{
    std::string all;
    for (const std::string& l : AnsiLines())
        all += l;
    iconv_t cd = iconv_open("UTF-32LE", "CP1252");
    // Each CP1252 byte becomes four bytes of UTF-32, so the buffer holds the whole result with 16
    // bytes to spare.
    std::string out(all.size() * 4 + 16, '\0');
    for (auto _ : state)
        benchmark::DoNotOptimize(BareConvert(cd, all.data(), all.size(), out));
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextBytes));
}

void BM_AnsiByteLength(benchmark::State& state)
{
    static Setup setup;
    const std::vector<WString>& lines = Lines();
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const WString& l : lines)
            bytes += static_cast<std::size_t>(zvl::qv::AnsiByteLength(l));
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextBytes));
}

void BM_AnsiByteLength_Baseline(benchmark::State& state)
{
    // The yardstick for counting bytes is a full conversion that really produces them.
    BM_WideToAnsi_Baseline(state);
}

// Each line cut at 60 bytes.
void BM_TruncateToCodePageBytes(benchmark::State& state)
{
    static Setup setup;
    const std::vector<WString>& lines = Lines();
    for (auto _ : state) {
        std::size_t chars = 0;
        for (const WString& l : lines) {
            // The shared lines are const, so each cut works on a copy, and that copy is part of
            // the measured time. Each line has at least 100 one-byte characters, so the limit of
            // 60 always applies.
            WString rest(l);
            std::int32_t remaining = 0;
            chars += static_cast<std::size_t>(zvl::qv::TruncateToCodePageBytes(rest, 60, remaining).GetLength());
        }
        benchmark::DoNotOptimize(chars);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextBytes));
}

void BM_TruncateToCodePageBytes_Baseline(benchmark::State& state)
{
    BM_WideToAnsi_Baseline(state);
}

} // namespace

BENCHMARK(BM_WideToAnsi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideToAnsi_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnsiToWide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnsiToWide_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnsiByteLength)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnsiByteLength_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TruncateToCodePageBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TruncateToCodePageBytes_Baseline)->Unit(benchmark::kMillisecond);
