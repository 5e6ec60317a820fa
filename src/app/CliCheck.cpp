#include "app/CliLoad.h"
#include "app/ZanorCfg.h"
#include "editor/Rules.h"
#include "editor/TableRules.h"

#include <string>
#include <vector>

namespace zanorcfg {

// One line per violation: RULE<TAB>ITEM<TAB>error text " — " recommendation (UTF-8), in the order
// the editor's checks meet them, every item's first violated rule.
int RunCheck(const Options& opt) {
    if (opt.args.size() != 1 || opt.pdf) {
        Complain("check takes one FILE (options before it): zanorcfg check [--key KEY] FILE");
        return kExitUsage;
    }
    zanor::T_Command_DEVICE config;
    if (const int rc = LoadConfigForTool(opt.args[0], opt.key, config); rc != kExitOk)
        return rc;
    // The editor brings loops and relays into line with their types before it checks.
    zanor::ApplyTableUnloadRules(config);

    const std::vector<zanor::RuleViolation> violations = zanor::ListViolations(config);
    std::string out;
    for (const zanor::RuleViolation& v : violations) {
        out += std::to_string(v.rule) + '\t' + std::to_string(v.item) + '\t' + v.error + " — " +
               v.recommendation + '\n';
    }
    if (const int rc = WriteToStdout(out); rc != kExitOk)
        return rc;
    if (violations.empty())
        return kExitOk;
    Complain(std::to_string(violations.size()) +
             " rule violation(s) found; the configurator saves this configuration only after "
             "they are fixed");
    return kExitViolations;
}

} // namespace zanorcfg
