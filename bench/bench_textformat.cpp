// Loading and writing configuration text, beside the floor of merely splitting the same text
// into lines with memchr.
#include "BenchSupport.h"
#include "model/DeviceConfig.h"
#include "textformat/Analyz.h"
#include "textformat/ConfigLoad.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace zanor;

T_Command_DEVICE DefaultConfig() {
    T_Command_DEVICE c;
    c.SetDefault();
    return c;
}

// Every one of the 250 keys named and coded, loops named: the largest ordinary file.
T_Command_DEVICE FullConfig() {
    T_Command_DEVICE c = DefaultConfig();
    for (int loop = 1; loop <= kLoopCount; ++loop)
        c.SetShleifName(loop, "Loop " + std::to_string(loop));
    for (int key = 1; key <= kKeyCount; ++key) {
        c.SetKeyName(key, "User" + std::to_string(key));
        c.SetKeyType(key, key % 3);
        std::string code = "00000A1B" + std::to_string(1000 + key);
        c.SetKeyCode(key, code);
        c.SetKeyParts(key, PartBit(key % 16 + 1) | PartBit(1));
    }
    return c;
}

const std::string& Text(bool full) {
    static const std::string defaults = ConfigTextBytes(DefaultConfig());
    static const std::string fullText = ConfigTextBytes(FullConfig());
    return full ? fullText : defaults;
}

// The yardstick: the text split into lines with memchr, and nothing else.
void SplitLinesMemchr(const std::string& text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    std::size_t lines = 0;
    while (const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p))) {
        benchmark::DoNotOptimize(nl);
        p = nl + 1;
        ++lines;
    }
    benchmark::DoNotOptimize(lines);
}

void BM_SplitLinesMemchr(benchmark::State& state) {
    const std::string& text = Text(state.range(0) != 0);
    for (auto _ : state)
        SplitLinesMemchr(text);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SplitLinesMemchr)->ArgName("full")->Arg(0)->Arg(1);

// What opening a plain file does after reading its bytes: CR LF normalisation, defaults, read.
void LoadRead(const std::string& text, T_Command_DEVICE& config, TLexPipe& pipe, TLexema& lexema) {
    LoadFormFromFile(config, pipe, lexema, PlainFileToConfigText(text), "");
    benchmark::DoNotOptimize(config);
}

void BM_LoadRead(benchmark::State& state) {
    const std::string& text = Text(state.range(0) != 0);
    T_Command_DEVICE config;
    TLexPipe pipe;
    TLexema lexema;
    for (auto _ : state)
        LoadRead(text, config, pipe, lexema);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LoadRead)->ArgName("full")->Arg(0)->Arg(1);

// Seconds of single load+read and single memchr splits of the full text, from the last run of
// the side-by-side benchmark, for the ratio printed at the end.
std::vector<double> LoadReadSeconds;
std::vector<double> SplitSeconds;

// Seconds per call of `f`, timed over a few calls so that reading the clock adds nothing
// worth counting to the yardstick's few microseconds.
template <class F> double SecondsPerCall(F&& f) {
    constexpr int kCalls = 8;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i)
        f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kCalls;
}

// The full text's load+read and its memchr split in every iteration, in alternating order, so
// that a change in the machine's load falls on both alike.
void BM_LoadReadBesideMemchr(benchmark::State& state) {
    const std::string& text = Text(true);
    T_Command_DEVICE config;
    TLexPipe pipe;
    TLexema lexema;
    LoadReadSeconds.clear();
    SplitSeconds.clear();
    auto load = [&] {
        LoadReadSeconds.push_back(SecondsPerCall([&] { LoadRead(text, config, pipe, lexema); }));
    };
    auto split = [&] {
        SplitSeconds.push_back(SecondsPerCall([&] { SplitLinesMemchr(text); }));
    };
    bool loadFirst = true;
    for (auto _ : state) {
        if (loadFirst) {
            load();
            split();
        } else {
            split();
            load();
        }
        loadFirst = !loadFirst;
    }
    state.counters["load_read_us"] = bench::Median(LoadReadSeconds) * 1e6;
    state.counters["memchr_us"] = bench::Median(SplitSeconds) * 1e6;
    state.counters["ratio"] = bench::Median(LoadReadSeconds) / bench::Median(SplitSeconds);
}
BENCHMARK(BM_LoadReadBesideMemchr)->Unit(benchmark::kMicrosecond);

// The loader's first step alone: the file's line breaks made CR LF.
void BM_PlainFileToConfigText(benchmark::State& state) {
    const std::string& text = Text(state.range(0) != 0);
    for (auto _ : state) {
        std::string normalised = PlainFileToConfigText(text);
        benchmark::DoNotOptimize(normalised);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_PlainFileToConfigText)->ArgName("full")->Arg(0)->Arg(1);

// The 593 lines and the file bytes with CR LF.
void BM_Write(benchmark::State& state) {
    const T_Command_DEVICE config = state.range(0) != 0 ? FullConfig() : DefaultConfig();
    for (auto _ : state) {
        std::string bytes = ConfigTextBytes(config);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_Write)->ArgName("full")->Arg(0)->Arg(1);

} // namespace

int main(int argc, char** argv) {
    if (!bench::RunBenchmarks(argc, argv))
        return 1;
    if (!LoadReadSeconds.empty() && !SplitSeconds.empty())
        std::printf("load+read of the full %d-line text / memchr line split (medians of %zu runs "
                    "each): %.2f (target <= 10)\n",
                    kConfigLineCount, LoadReadSeconds.size(),
                    bench::Median(LoadReadSeconds) / bench::Median(SplitSeconds));
    return 0;
}
