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
    if (n <= 0 || std::size_t(n) >= path.size() || path.front() != '/')
        return {};
    path.resize(std::size_t(n));
    return path.substr(0, path.rfind('/') + 1);
}

// Where the back end may be, in this order: beside this program (the build tree), in the
// libexec folder beside its bin folder (installed, also when unpacked somewhere else), and the
// folder it was installed to. Never the current folder or PATH: whoever can put a file there
// must not have it run, perhaps as root.
std::vector<std::string> BackEndPlaces() {
    std::vector<std::string> places;
    if (const std::string own = OwnFolder(); !own.empty()) {
        places.push_back(own + kPrintProgram);
        places.push_back(own + "../libexec/zanor-configurator/" + kPrintProgram);
    }
    places.push_back(std::string(ZANOR_INSTALL_LIBEXECDIR) + "/zanor-configurator/" +
                     kPrintProgram);
    return places;
}

} // namespace

int RunPrint(const Options& opt) {
    // The back end takes the same command line and gives the same messages and exit codes.
    std::vector<std::string> args = {kPrintProgram, "print"};
    args.insert(args.end(), opt.commandLine.begin(), opt.commandLine.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);

    const std::vector<std::string> places = BackEndPlaces();
    std::string failed; // a back end that is there but does not start
    int failure = 0;
    for (const std::string& program : places) {
        ::execv(program.c_str(), argv.data());
        if (errno != ENOENT && errno != ENOTDIR && failed.empty()) {
            failed = program;
            failure = errno;
        }
    }
    if (!failed.empty()) {
        Complain("cannot print: the PDF back end \"" + failed + "\" does not start (" +
                 std::strerror(failure) + "); reinstall zanorcfg");
    } else {
        Complain("cannot print: the PDF back end " + std::string(kPrintProgram) +
                 " is not installed (looked beside zanorcfg and in " + places.back() +
                 "); install it with zanorcfg");
    }
    return kExitCannotOpen;
}

} // namespace zanorcfg
