// Start-up of the configurator with a 250-key configuration until its window is shown and
// painted once, beside a minimal Qt Widgets program of the same shape. Run it under
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_startup
// Without a display the children run on the offscreen platform (the figures then say less).
#include "model/DeviceConfig.h"
#include "textformat/Analyz.h"
#include "textformat/Cp1251.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct RunTotals {
    double seconds = 0;
    long peakKb = 0;
    int runs = 0;
};

RunTotals MinimalTotals;
RunTotals ConfiguratorTotals;

// A configuration with every one of the 250 keys named and coded.
std::filesystem::path WriteKeysFile() {
    zanor::T_Command_DEVICE config;
    for (int key = 1; key <= zanor::kKeyCount; ++key) {
        config.SetKeyType(key, 1 + key % 2);
        config.SetKeyName(key, zanor::Utf8ToCp1251Lossy("Польз" + std::to_string(key)));
        char code[16];
        std::snprintf(code, sizeof code, "%012llX", 0xA1B2C30000ull + static_cast<unsigned>(key));
        config.SetKeyCode(key, code);
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bench_startup_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "keys250.ini";
    std::ofstream(file, std::ios::binary) << zanor::ConfigTextBytes(config);
    return file;
}

// Runs the program to its end; false when it could not be started or failed.
bool RunOnce(const std::string& program, const std::string& argument, RunTotals& totals) {
    std::string arg0 = program;
    char* argv[] = {arg0.data(), argument.empty() ? nullptr : const_cast<char*>(argument.c_str()),
                    nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    totals.seconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    totals.peakKb = std::max(totals.peakKb, usage.ru_maxrss);
    ++totals.runs;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Prepare() {
    setenv("ZANOR_QUIT_AFTER_FIRST_PAINT", "1", 1);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

void BM_StartupMinimal(benchmark::State& state) {
#ifdef ZANOR_STARTUP_MINIMAL_PATH
    Prepare();
    for (auto _ : state) {
        if (!RunOnce(ZANOR_STARTUP_MINIMAL_PATH, {}, MinimalTotals)) {
            state.SkipWithError("the minimal program did not run");
            return;
        }
    }
    state.counters["peak_rss_kB"] = double(MinimalTotals.peakKb);
#else
    state.SkipWithError("built without Qt");
#endif
}

void BM_StartupConfigurator(benchmark::State& state) {
#ifdef ZANOR_CONFIGURATOR_PATH
    Prepare();
    static const std::filesystem::path keys = WriteKeysFile();
    for (auto _ : state) {
        if (!RunOnce(ZANOR_CONFIGURATOR_PATH, keys.string(), ConfiguratorTotals)) {
            state.SkipWithError("the configurator did not run");
            return;
        }
    }
    state.counters["peak_rss_kB"] = double(ConfiguratorTotals.peakKb);
#else
    state.SkipWithError("built without Qt");
#endif
}

BENCHMARK(BM_StartupMinimal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupConfigurator)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (MinimalTotals.runs > 0 && ConfiguratorTotals.runs > 0 && MinimalTotals.peakKb > 0) {
        const double wall = (ConfiguratorTotals.seconds / ConfiguratorTotals.runs) /
                            (MinimalTotals.seconds / MinimalTotals.runs);
        const double memory = double(ConfiguratorTotals.peakKb) / double(MinimalTotals.peakKb);
        std::printf("start-up wall time ratio (configurator / minimal): %.2f (target <= 1.5)\n",
                    wall);
        std::printf("peak memory ratio (configurator / minimal): %.2f (target <= 1.3)\n", memory);
    }
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                    ("bench_startup_" + std::to_string(getpid())),
                                ignored);
    return 0;
}
