/*
 * Compares two configuration files for `zanorcfg diff` and writes one tab-separated line per
 * differing value to standard output. Each file is loaded with its own key before DiffConfigs
 * compares them.
 */
#include "app/CliLoad.h"
#include "app/ZanorCfg.h"
#include "textformat/ConfigDiff.h"
#include "textformat/Cp1251.h"

#include <string>
#include <vector>

namespace zanorcfg {

std::string DifferenceLines(const std::vector<zanor::ConfigDifference>& differences) {
    std::string out;
    for (const zanor::ConfigDifference& d : differences) {
        out += d.keyword;
        // Old and new texts are held in CP1251; each is converted to UTF-8 and made printable
        // before the join.
        out += '\t' + std::to_string(d.item) + '\t' +
               zanor::PrintableUtf8(zanor::Cp1251ToUtf8(d.oldText)) + '\t' +
               zanor::PrintableUtf8(zanor::Cp1251ToUtf8(d.newText)) + '\n';
    }
    return out;
}

// Exit 0 when every value is equal, 4 when any differs.
int RunDiff(const Options& opt) {
    if (opt.args.size() != 2 || opt.pdf) {
        Complain("diff takes two files (options before each): "
                 "zanorcfg diff [--key KEY] A [--key-b KEY] B");
        return kExitUsage;
    }
    zanor::T_Command_DEVICE before;
    if (const int rc = LoadConfigForTool(opt.args[0], opt.key, before); rc != kExitOk)
        return rc;
    zanor::T_Command_DEVICE after;
    // B opens with --key-b when given, otherwise with A's key.
    if (const int rc = LoadConfigForTool(opt.args[1], opt.keyB ? opt.keyB : opt.key, after);
        rc != kExitOk)
        return rc;

    const std::vector<zanor::ConfigDifference> differences = zanor::DiffConfigs(before, after);
    // A failed write returns its own code, ahead of the difference result.
    if (const int rc = WriteToStdout(DifferenceLines(differences)); rc != kExitOk)
        return rc;
    return differences.empty() ? kExitOk : kExitDiffer;
}

} // namespace zanorcfg
