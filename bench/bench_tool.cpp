// zanorcfg as whole processes beside their floors, in the same run and in alternating order:
//   read  FILE           beside the same load and write built from the core alone (target 1.3x)
//   print FILE --pdf OUT beside a bare Qt program writing the same text to a PDF (target 1.1x)
//   list FOLDER          of 10,000 and 50,000 encrypted files beside a C floor (readdir,
//                        openat on the folder, read of 100 bytes; target 1.4x)
// The configuration has every loop and every one of the 250 keys named and coded.
#include "BenchSupport.h"
#include "crypto/CryptoFile.h"
#include "model/DeviceConfig.h"
#include "textformat/Analyz.h"
#include "textformat/Cp1251.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using zanor::bench::Median;
using zanor::bench::RunOnce;
using zanor::bench::RunTotals;

struct Pair {
    const char* name;
    double target;
    RunTotals tool;
    RunTotals floor;
};

Pair ReadPair{"read", 1.3, {}, {}};
Pair PrintPair{"print", 1.1, {}, {}};
Pair ListPairs[] = {{"list 10000", 1.4, {}, {}}, {"list 50000", 1.4, {}, {}}};

const std::filesystem::path& Folder() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bench_tool_" + std::to_string(getpid()));
    return dir;
}

// The full configuration, and its text in UTF-8 for the bare PDF program.
std::string WriteFullConfiguration() {
    zanor::T_Command_DEVICE config = zanor::bench::KeyedConfiguration();
    for (int loop = 1; loop <= zanor::kLoopCount; ++loop)
        config.SetShleifName(loop, zanor::Utf8ToCp1251Lossy("Шлейф " + std::to_string(loop)));
    std::filesystem::create_directories(Folder());
    const std::string text = zanor::ConfigTextBytes(config);
    std::ofstream(Folder() / "full.ini", std::ios::binary) << text;
    std::ofstream(Folder() / "full.txt", std::ios::binary) << zanor::Cp1251ToUtf8(text);
    return (Folder() / "full.ini").string();
}

void SideBySide(benchmark::State& state, Pair& pair, const std::vector<std::string>& tool,
                const std::vector<std::string>& floor) {
    bool floorFirst = true;
    for (auto _ : state) {
        const bool ok = floorFirst ? RunOnce(floor, pair.floor) && RunOnce(tool, pair.tool)
                                   : RunOnce(tool, pair.tool) && RunOnce(floor, pair.floor);
        if (!ok) {
            state.SkipWithError("a program did not start or failed");
            return;
        }
        floorFirst = !floorFirst;
    }
    state.counters["floor_ms"] = Median(pair.floor.seconds) * 1000;
    state.counters["tool_ms"] = Median(pair.tool.seconds) * 1000;
    state.counters["wall_ratio"] = Median(pair.tool.seconds) / Median(pair.floor.seconds);
    state.counters["floor_peak_kB"] = double(pair.floor.peakKb);
    state.counters["tool_peak_kB"] = double(pair.tool.peakKb);
}

#if defined(ZANORCFG_PATH) && defined(READ_CORE_ONLY_PATH) && defined(PDF_MINIMAL_PATH)
void BM_ReadSideBySide(benchmark::State& state) {
    static const std::string file = WriteFullConfiguration();
    SideBySide(state, ReadPair, {ZANORCFG_PATH, "read", file}, {READ_CORE_ONLY_PATH, file});
}

void BM_PrintSideBySide(benchmark::State& state) {
    static const std::string file = WriteFullConfiguration();
    const std::string text = (Folder() / "full.txt").string();
    SideBySide(state, PrintPair,
               {ZANORCFG_PATH, "print", file, "--pdf", (Folder() / "tool.pdf").string()},
               {PDF_MINIMAL_PATH, text, (Folder() / "floor.pdf").string()});
}

BENCHMARK(BM_ReadSideBySide)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrintSideBySide)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

#if defined(ZANORCFG_PATH) && defined(LIST_FLOOR_PATH)
// A folder of `count` encrypted files with their header and some of the body, made once.
std::string WriteListFolder(int count) {
    const std::filesystem::path folder = Folder() / ("list" + std::to_string(count));
    if (!std::filesystem::exists(folder)) {
        std::filesystem::create_directories(folder);
        const std::string header = zanor::Utf8ToCp1251Lossy(
            std::string(zanor::kCryptoDeviceType) + "\r\nObject 1  0123456789AB");
        const std::string bytes = header + std::string(300 - header.size(), '\x5A');
        for (int i = 0; i < count; ++i)
            std::ofstream(folder / ("config" + std::to_string(i) + ".cry"), std::ios::binary)
                << bytes;
    }
    return folder.string();
}

void BM_ListSideBySide(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::string folder = WriteListFolder(count);
    SideBySide(state, ListPairs[count == 10000 ? 0 : 1], {ZANORCFG_PATH, "list", folder},
               {LIST_FLOOR_PATH, folder});
}

BENCHMARK(BM_ListSideBySide)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

void Report(const Pair& pair) {
    if (pair.tool.seconds.empty() || pair.floor.seconds.empty())
        return;
    std::printf("%s: wall time ratio (zanorcfg / floor, medians of %zu runs each) %.2f "
                "(target <= %.1f); peak memory %ld kB / %ld kB\n",
                pair.name, pair.tool.seconds.size(),
                Median(pair.tool.seconds) / Median(pair.floor.seconds), pair.target,
                pair.tool.peakKb, pair.floor.peakKb);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Report(ReadPair);
    Report(PrintPair);
    for (const Pair& pair : ListPairs)
        Report(pair);
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
    return 0;
}
