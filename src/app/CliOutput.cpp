#include "app/CliOutput.h"

#include "app/ZanorCfg.h"
#include "files/SafeFile.h"

#include <cstdlib>
#include <sys/stat.h>

namespace zanorcfg {
namespace {

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// Complains about an existing `output` that must not be replaced; kExitOk when it may be.
int RefuseNonRegular(const std::string& output, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) {
        Complain("cannot write " + Quoted(output) + ": it is a folder; give a file name");
        return kExitCannotOpen;
    }
    if (!S_ISREG(st.st_mode)) {
        Complain(Quoted(output) +
                 " is not a regular file (a device, FIFO or socket) and is not replaced; "
                 "give the name of a new or a regular file");
        return kExitCannotOpen;
    }
    return kExitOk;
}

} // namespace

int CheckOutputFile(const std::string& output, const std::string& input) {
    struct stat out {};
    if (::stat(output.c_str(), &out) != 0)
        return kExitOk; // a new file (or an unreachable one, which the write will report)
    struct stat in {};
    if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
        Complain("the output " + Quoted(output) +
                 " is the input file; give the output another name");
        return kExitUsage;
    }
    return RefuseNonRegular(output, out);
}

int WriteOutputFile(const std::string& output, std::string_view bytes) {
    // Through a symbolic link the file it names is replaced, not the link.
    std::string target = output;
    if (char* real = ::realpath(output.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (const int rc = RefuseNonRegular(output, st); rc != kExitOk)
            return rc;
    }
    switch (zanor::SafeFileWriter().Write(target, bytes)) {
    case zanor::SafeWriteResult::Ok:
        return kExitOk;
    case zanor::SafeWriteResult::CannotReplace:
        Complain("cannot replace " + Quoted(output) +
                 " (read-only or in use); nothing was written, check its permissions");
        return kExitCannotOpen;
    case zanor::SafeWriteResult::CannotCreate:
        break;
    }
    Complain("cannot write " + Quoted(output) +
             "; nothing was written, check that the folder exists, the free space and the "
             "permissions");
    return kExitCannotOpen;
}

} // namespace zanorcfg
