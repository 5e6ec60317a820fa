// zanorcfg as whole processes beside their floors, in the same run and in alternating order:
//   read  FILE           beside the same load and write built from the core alone (target 1.3x)
//   print FILE --pdf OUT beside a bare Qt program writing the same text to a PDF (target 1.1x)
//   users FILE, users-import FILE CSV --out OUT  each beside read FILE (target 2x)
//   list FOLDER          of 10,000 and 50,000 encrypted files beside a C floor (readdir,
//                        openat on the folder, read of 100 bytes; target 1.4x)
// The configuration has every loop and every one of the 250 keys named and coded.
#include "BenchSupport.h"
#include "crypto/CryptoFile.h"
#include "editor/UsersCsv.h"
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

// ---- The users list, exported and imported, beside read ----------------------------------
Pair UsersPair{"users", 2.0, {}, {}};
Pair UsersImportPair{"users-import", 2.0, {}, {}};

#if defined(ZANORCFG_PATH)
// A list that changes every one of the 250 users in every column.
std::string WriteChangedUsersList() {
    zanor::T_Command_DEVICE changed = zanor::bench::KeyedConfiguration();
    for (int key = 1; key <= zanor::kKeyCount; ++key) {
        changed.SetKeyType(key, key % 3);
        changed.SetKeyName(key, zanor::Utf8ToCp1251Lossy("Новый" + std::to_string(key)));
        char code[16];
        std::snprintf(code, sizeof code, "%012llX", 0xB1C2D30000ull + static_cast<unsigned>(key));
        changed.SetKeyCode(key, code);
        changed.SetKeyParts(key, zanor::PartBit(1 + key % 16) | zanor::PartBit(16 - key % 16));
    }
    const std::filesystem::path list = Folder() / "users.csv";
    std::ofstream(list, std::ios::binary) << zanor::UsersToCsv(changed);
    return list.string();
}

void BM_UsersSideBySide(benchmark::State& state) {
    static const std::string file = WriteFullConfiguration();
    SideBySide(state, UsersPair, {ZANORCFG_PATH, "users", file}, {ZANORCFG_PATH, "read", file});
}

// OUT goes to memory where the system has it: the safe writer waits for the disk to flush,
// which is the same for every file written and would measure the disk, not the import.
std::string ImportTarget() {
    const std::filesystem::path shm = "/dev/shm";
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::is_directory(shm, ec) ? shm : Folder();
    return (dir / ("bench_tool_users_" + std::to_string(getpid()) + ".ini")).string();
}

void BM_UsersImportSideBySide(benchmark::State& state) {
    static const std::string file = WriteFullConfiguration();
    static const std::string list = WriteChangedUsersList();
    static const std::string out = ImportTarget();
    SideBySide(state, UsersImportPair, {ZANORCFG_PATH, "users-import", file, list, "--out", out},
               {ZANORCFG_PATH, "read", file});
    std::error_code ignored;
    std::filesystem::remove(out, ignored);
}

BENCHMARK(BM_UsersSideBySide)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UsersImportSideBySide)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
// ---- end of the users list --------------------------------------------------------------------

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
    if (!zanor::bench::RunBenchmarks(argc, argv))
        return 1;
    Report(ReadPair);
    Report(PrintPair);
    Report(UsersPair);
    Report(UsersImportPair);
    for (const Pair& pair : ListPairs)
        Report(pair);
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
    return 0;
}
