// Start-up of the configurator with a 250-key configuration until its window is shown and
// painted once, beside a minimal Qt Widgets program of the same shape. Run it under
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_startup
// Without a display the children run on the offscreen platform (the figures then say less).
#include "model/DeviceConfig.h"
#include "textformat/Analyz.h"
#include "textformat/Cp1251.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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
#include <vector>

extern char** environ;

namespace {

// Wall times (seconds) of the runs and the largest peak resident size (kB) of one program.
struct RunTotals {
    std::vector<double> seconds;
    long peakKb = 0;
};

RunTotals MinimalTotals;
RunTotals ConfiguratorTotals;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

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
    totals.seconds.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    totals.peakKb = std::max(totals.peakKb, usage.ru_maxrss);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Prepare() {
    setenv("ZANOR_QUIT_AFTER_FIRST_PAINT", "1", 1);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

// Both programs in every iteration, in alternating order, so that a change in the machine's
// load falls on both alike.
void BM_StartupSideBySide(benchmark::State& state) {
#if defined(ZANOR_CONFIGURATOR_PATH) && defined(ZANOR_STARTUP_MINIMAL_PATH)
    Prepare();
    static const std::filesystem::path keys = WriteKeysFile();
    bool minimalFirst = true;
    for (auto _ : state) {
        const bool ok =
            minimalFirst ? RunOnce(ZANOR_STARTUP_MINIMAL_PATH, {}, MinimalTotals) &&
                               RunOnce(ZANOR_CONFIGURATOR_PATH, keys.string(), ConfiguratorTotals)
                         : RunOnce(ZANOR_CONFIGURATOR_PATH, keys.string(), ConfiguratorTotals) &&
                               RunOnce(ZANOR_STARTUP_MINIMAL_PATH, {}, MinimalTotals);
        if (!ok) {
            state.SkipWithError("a program did not start or failed");
            return;
        }
        minimalFirst = !minimalFirst;
    }
    const double minimal = Median(MinimalTotals.seconds);
    const double configurator = Median(ConfiguratorTotals.seconds);
    state.counters["minimal_ms"] = minimal * 1000;
    state.counters["configurator_ms"] = configurator * 1000;
    state.counters["wall_ratio"] = configurator / minimal;
    state.counters["minimal_peak_kB"] = double(MinimalTotals.peakKb);
    state.counters["configurator_peak_kB"] = double(ConfiguratorTotals.peakKb);
    state.counters["memory_ratio"] =
        double(ConfiguratorTotals.peakKb) / double(MinimalTotals.peakKb);
#else
    state.SkipWithError("built without Qt");
#endif
}

BENCHMARK(BM_StartupSideBySide)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!MinimalTotals.seconds.empty() && !ConfiguratorTotals.seconds.empty() &&
        MinimalTotals.peakKb > 0) {
        const double wall = Median(ConfiguratorTotals.seconds) / Median(MinimalTotals.seconds);
        const double memory = double(ConfiguratorTotals.peakKb) / double(MinimalTotals.peakKb);
        std::printf("start-up wall time ratio (configurator / minimal, medians of %zu runs each): "
                    "%.2f (target <= 1.5)\n",
                    MinimalTotals.seconds.size(), wall);
        std::printf("peak memory ratio (configurator / minimal): %.2f (target <= 1.3)\n", memory);
    }
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                    ("bench_startup_" + std::to_string(getpid())),
                                ignored);
    return 0;
}
