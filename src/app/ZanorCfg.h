#pragma once
// zanorcfg's subcommands; each lives in its own file and returns the process exit code.

#include "textformat/ConfigDiff.h"

#include <optional>
#include <string>
#include <vector>

namespace zanorcfg {

enum ExitCode : int {
    kExitOk = 0,
    kExitCannotOpen = 1,
    kExitUsage = 2,
    kExitViolations = 3,
    kExitDiffer = 4, // diff: the two configurations differ in some value
    kExitSignature = 11,
    kExitBodySize = 12,
    kExitEmptyKey = 13,
    kExitChecksum = 14,
};

struct Options {
    std::optional<std::string> key;       // Windows-1251 bytes, converted from the command line
    std::optional<std::string> pdf;       // --pdf OUT.pdf
    std::optional<std::string> keyB;      // diff: --key-b KEY for the second file (else --key)
    std::optional<std::string> out;       // users-import: --out OUT
    bool dryRun = false;                  // users-import: --dry-run
    std::vector<std::string> args;        // positional arguments after the subcommand
    std::vector<std::string> commandLine; // every argument after the subcommand, as given
};

int RunRead(const Options& opt);
int RunDefault(const Options& opt);
int RunCheck(const Options& opt);
int RunList(const Options& opt);
int RunPrint(const Options& opt);
int RunDiff(const Options& opt);
int RunUsers(const Options& opt);
int RunUsersImport(const Options& opt);

// The lines of `diff`, one per changed value in the order of the configuration text:
// KEYWORD<TAB>ITEM<TAB>OLD<TAB>NEW (UTF-8).
std::string DifferenceLines(const std::vector<zanor::ConfigDifference>& differences);

// One line to stderr, UTF-8: "zanorcfg: <message>". Control characters and bytes that are not
// UTF-8 (from file names, say) show as "?", so a name can neither split the line nor reach the
// terminal as a command.
void Complain(const std::string& utf8Message);

} // namespace zanorcfg
