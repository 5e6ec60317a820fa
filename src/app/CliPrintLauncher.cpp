// print is the one command that needs Qt (fonts and the PDF writer). It runs in a program of
// its own beside this one, so that every other command starts without loading Qt.
#include "app/ZanorCfg.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace zanorcfg {

namespace {

constexpr const char* kPrintProgram = "zanorcfg-print";

// The folder this program was started from, with a trailing "/"; empty when unknown.
std::string OwnFolder() {
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || std::size_t(n) >= path.size())
        return {};
    path.resize(std::size_t(n));
    return path.substr(0, path.rfind('/') + 1);
}

} // namespace

int RunPrint(const Options& opt) {
    const std::string program = OwnFolder() + kPrintProgram;
    // The back end takes the same command line and gives the same messages and exit codes.
    std::vector<std::string> args = {kPrintProgram, "print"};
    args.insert(args.end(), opt.commandLine.begin(), opt.commandLine.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    ::execv(program.c_str(), argv.data());
    Complain("cannot print: the PDF back end \"" + program + "\" does not start (" +
             std::strerror(errno) + "); install it beside zanorcfg");
    return kExitCannotOpen;
}

} // namespace zanorcfg
