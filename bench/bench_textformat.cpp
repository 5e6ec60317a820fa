// Loading and writing configuration text, beside the floor of merely splitting the same text
// into lines with memchr.
#include "model/DeviceConfig.h"
#include "textformat/Analyz.h"
#include "textformat/ConfigLoad.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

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

void BM_SplitLinesMemchr(benchmark::State& state) {
    const std::string& text = Text(state.range(0) != 0);
    for (auto _ : state) {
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
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SplitLinesMemchr)->ArgName("full")->Arg(0)->Arg(1);

// What opening a plain file does after reading its bytes: CR LF normalisation, defaults, read.
void BM_LoadRead(benchmark::State& state) {
    const std::string& text = Text(state.range(0) != 0);
    T_Command_DEVICE config;
    TLexPipe pipe;
    TLexema lexema;
    for (auto _ : state) {
        LoadFormFromFile(config, pipe, lexema, PlainFileToConfigText(text), "");
        benchmark::DoNotOptimize(config);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LoadRead)->ArgName("full")->Arg(0)->Arg(1);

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

BENCHMARK_MAIN();
