#pragma once
// The tool's output files: written to exactly the bytes named, never over the input file or
// over anything but a regular file, and never half-written.

#include <string>
#include <string_view>

namespace zanorcfg {

// Checks `output` before any work is done. kExitUsage when it names the input file however it
// is spelled (links and "./" included: device and inode are compared); kExitCannotOpen when it
// is a folder or some other thing that is not a regular file. The message is already printed.
int CheckOutputFile(const std::string& output, const std::string& input);

// Writes `bytes` to a new file beside `output` and renames it over `output` (over the file a
// symbolic link names, so the link stays). Returns kExitOk or kExitCannotOpen with a message;
// on failure the earlier file stays as it was and nothing is left behind.
int WriteOutputFile(const std::string& output, std::string_view bytes);

} // namespace zanorcfg
