// Start-up of the configurator with a 250-key configuration until its window is shown and
// painted once, beside a minimal Qt Widgets program of the same shape. Run it under
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_startup
// Without a display the children run on the offscreen platform (the figures then say less).
#include "BenchSupport.h"
#include "model/DeviceConfig.h"
#include "textformat/Analyz.h"
#include "textformat/Cp1251.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using zanor::bench::Median;
using zanor::bench::RunOnce;
using zanor::bench::RunTotals;

RunTotals MinimalTotals;
RunTotals ConfiguratorTotals;

// A configuration with every one of the 250 keys named and coded.
std::filesystem::path WriteKeysFile() {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bench_startup_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "keys250.ini";
    std::ofstream(file, std::ios::binary)
        << zanor::ConfigTextBytes(zanor::bench::KeyedConfiguration());
    return file;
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
            minimalFirst ? RunOnce({ZANOR_STARTUP_MINIMAL_PATH}, MinimalTotals) &&
                               RunOnce({ZANOR_CONFIGURATOR_PATH, keys.string()}, ConfiguratorTotals)
                         : RunOnce({ZANOR_CONFIGURATOR_PATH, keys.string()}, ConfiguratorTotals) &&
                               RunOnce({ZANOR_STARTUP_MINIMAL_PATH}, MinimalTotals);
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
    if (!zanor::bench::RunBenchmarks(argc, argv))
        return 1;
    if (!MinimalTotals.seconds.empty() && !ConfiguratorTotals.seconds.empty() &&
        MinimalTotals.peakKb > 0) {
        const double wall = Median(ConfiguratorTotals.seconds) / Median(MinimalTotals.seconds);
        const double memory = double(ConfiguratorTotals.peakKb) / double(MinimalTotals.peakKb);
        // The wall-time target is 1.4 offscreen and 1.3 under a real X server.
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        const bool offscreen = platform && std::string(platform) == "offscreen";
        std::printf("start-up wall time ratio (configurator / minimal, medians of %zu runs each): "
                    "%.2f (target <= %.1f)\n",
                    MinimalTotals.seconds.size(), wall, offscreen ? 1.4 : 1.3);
        std::printf("peak memory ratio (configurator / minimal): %.2f (target <= 1.2)\n", memory);
    }
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                    ("bench_startup_" + std::to_string(getpid())),
                                ignored);
    return 0;
}
