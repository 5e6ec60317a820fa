#pragma once
// Runs the built zanorcfg (or any program) and captures its stdout, stderr and exit code,
// plus a temporary folder that cleans up after itself. Shared by the tool's tests; the
// temporary folder also by the core's, which are built for Windows too.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include <random>
#else
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace clitest {

#ifndef _WIN32

struct CliResult {
    int exitCode = -1; // the program's exit status; 128 + signal number when it was killed
    std::string out;   // stdout, raw bytes
    std::string err;   // stderr, raw bytes
};

// Runs `exe` with `args`; stdin is /dev/null. Reads both pipes together so neither can block.
inline CliResult RunProgram(const std::string& exe, const std::vector<std::string>& args) {
    CliResult result;
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        ADD_FAILURE() << "pipe() failed";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
        posix_spawn_file_actions_addclose(&actions, fd);

    std::vector<std::string> argStore;
    argStore.push_back(exe);
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    // By name through PATH when `exe` has no folder (a launcher such as wine).
    const int spawnError = posix_spawnp(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawnError != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        ADD_FAILURE() << "cannot start " << exe;
        return result;
    }

    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status)     ? WEXITSTATUS(status)
                      : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                            : -1;
    return result;
}

#ifdef ZANORCFG_PATH
// The tool under test: the built zanorcfg, or the program named by ZANORCFG, started through
// ZANORCFG_LAUNCHER when that is set (wine, for the Windows build).
inline std::string ZanorcfgProgram() {
    const char* program = std::getenv("ZANORCFG");
    return program && *program ? program : ZANORCFG_PATH;
}

inline const char* ZanorcfgLauncher() {
    const char* launcher = std::getenv("ZANORCFG_LAUNCHER");
    return launcher && *launcher ? launcher : nullptr;
}

// True when the tool under test is the Windows build, which has no print back end and knows
// no FIFOs or permission bits.
inline bool TestingWindowsTool() {
    const std::string program = ZanorcfgProgram();
    return program.size() > 4 && program.compare(program.size() - 4, 4, ".exe") == 0;
}

inline constexpr const char* kNoPrintBackEnd =
    "print needs the Qt back end, which the Windows build does not have yet";

inline CliResult RunZanorcfg(const std::vector<std::string>& args) {
    if (const char* launcher = ZanorcfgLauncher()) {
        std::vector<std::string> all = {ZanorcfgProgram()};
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram(launcher, all);
    }
    return RunProgram(ZanorcfgProgram(), args);
}
#endif
#endif // !_WIN32

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
#ifdef _WIN32
        std::random_device seed;
        for (int attempt = 0; attempt < 100 && Path.empty(); ++attempt) {
            const auto candidate = std::filesystem::temp_directory_path() /
                                   ("zanorcfg-" + std::to_string(seed()));
            std::error_code ec;
            if (std::filesystem::create_directory(candidate, ec))
                Path = candidate;
        }
        if (Path.empty())
            ADD_FAILURE() << "cannot make a temporary folder";
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "zanorcfg-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            Path = pattern;
        else
            ADD_FAILURE() << "mkdtemp failed";
#endif
    }
    ~TempDir() {
        std::error_code ec;
        if (!Path.empty())
            std::filesystem::remove_all(Path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return Path; }

    // Writes `bytes` to `name` inside the folder and returns the full path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path file = Path / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }

private:
    std::filesystem::path Path;
};

inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace clitest
