/*
 * Guards and writes the tool's output files. CheckOutputFile runs before any loading. It lets a
 * new or unreachable path through, refuses the input file by device and inode, and refuses folders
 * and other things that are not regular files. WriteOutputFile resolves symbolic links and repeats
 * the regular-file check on the resolved target. It then hands the bytes to SafeFileWriter and
 * turns each of its results into an exit code with one message. RefuseNonRegular holds the shared
 * check, so both functions word their refusals alike.
 */
#include "app/CliOutput.h"

#include "app/ZanorCfg.h"
#include "files/SafeFile.h"
#include "platform/FileSystem.h"

#include <filesystem>
#include <system_error>

namespace zanorcfg {
namespace {

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// Complains about an existing `output` that must not be replaced; kExitOk when it may be.
int RefuseNonRegular(const std::string& output, const std::filesystem::file_status& st) {
    // The folder test comes first because a folder also fails is_regular_file and would otherwise
    // get the device message.
    if (std::filesystem::is_directory(st)) {
        Complain("cannot write " + Quoted(output) + ": it is a folder; give a file name");
        return kExitCannotOpen;
    }
    if (!std::filesystem::is_regular_file(st)) {
        Complain(Quoted(output) +
                 " is not a regular file (a device, FIFO or socket) and is not replaced; "
                 "give the name of a new or a regular file");
        return kExitCannotOpen;
    }
    return kExitOk;
}

} // namespace

int CheckOutputFile(const std::string& output, const std::string& input) {
    namespace platform = zanor::platform;
    const std::filesystem::path outPath = platform::PathFromUtf8(output);
    std::error_code ec;
    // status follows symbolic links, so a link to a folder is refused as a folder.
    const std::filesystem::file_status out = std::filesystem::status(outPath, ec);
    const std::optional<platform::FileIdentity> outId = platform::IdentifyFile(outPath);
    // Any failure to learn about the output counts as "new"; the later write reports the real
    // problem.
    if (ec || !std::filesystem::exists(out) || !outId)
        return kExitOk; // a new file (or an unreachable one, which the write will report)
    // If the input cannot be identified, the empty optional never equals the present outId, so the
    // check passes.
    if (platform::IdentifyFile(platform::PathFromUtf8(input)) == outId) {
        Complain("the output " + Quoted(output) +
                 " is the input file; give the output another name");
        return kExitUsage;
    }
    return RefuseNonRegular(output, out);
}

int WriteOutputFile(const std::string& output, std::string_view bytes) {
    // Through a symbolic link the file it names is replaced, not the link.
    namespace platform = zanor::platform;
    std::string target = output;
    std::error_code ec;
    // canonical needs an existing path: for a new "out.pdf" it fails, ec is set and target stays
    // "out.pdf".
    const std::filesystem::path real =
        std::filesystem::canonical(platform::PathFromUtf8(output), ec);
    if (!ec)
        target = platform::PathToUtf8(real);
    const std::filesystem::file_status st =
        std::filesystem::status(platform::PathFromUtf8(target), ec);
    // Only an existing target is checked; a missing one is simply created by the writer.
    if (!ec && std::filesystem::exists(st)) {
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
        // CannotCreate falls out of the switch to the general message below.
        break;
    }
    Complain("cannot write " + Quoted(output) +
             "; nothing was written, check that the folder exists, the free space and the "
             "permissions");
    return kExitCannotOpen;
}

} // namespace zanorcfg
