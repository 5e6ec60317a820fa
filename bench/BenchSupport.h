#pragma once
// What the benchmarks that time whole programs share: medians, running a program to its end,
// and the configuration with all 250 keys named and coded that they start the programs with.

#include "model/DeviceConfig.h"
#include "textformat/Cp1251.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace zanor::bench {

// Google Benchmark's own main, for the programs that print their ratios after the runs; false
// on arguments it does not know.
inline bool RunBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Wall times (seconds) of the runs and the largest peak resident size (kB) of one program.
struct RunTotals {
    std::vector<double> seconds;
    long peakKb = 0;
};

// Runs the program args[0] to its end with its standard output thrown away and adds its wall
// time and peak memory to `totals`; false when it could not be started or failed.
// Started with fork, not posix_spawn: a spawn that shares the harness's memory until the exec
// (vfork-style) makes the child's peak include the harness's own high-water mark. A forked
// child starts from a copy of the harness's resident pages, a few hundred kB here.
inline bool RunOnce(std::vector<std::string> args, RunTotals& totals) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull < 0 || dup2(devNull, 1) < 0)
            _exit(127);
        execve(argv[0], argv.data(), environ);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    totals.seconds.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    totals.peakKb = std::max(totals.peakKb, usage.ru_maxrss);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Every one of the 250 keys named, coded and of an alternating type.
inline T_Command_DEVICE KeyedConfiguration() {
    T_Command_DEVICE config;
    for (int key = 1; key <= kKeyCount; ++key) {
        config.SetKeyType(key, 1 + key % 2);
        config.SetKeyName(key, Utf8ToCp1251Lossy("Польз" + std::to_string(key)));
        char code[16];
        std::snprintf(code, sizeof code, "%012llX", 0xA1B2C30000ull + static_cast<unsigned>(key));
        config.SetKeyCode(key, code);
    }
    return config;
}

} // namespace zanor::bench
