// The 250 users as a spreadsheet list, and a list applied back to a configuration.
#include "app/CliLoad.h"
#include "app/CliOutput.h"
#include "app/ZanorCfg.h"
#include "editor/UsersCsv.h"
#include "platform/Console.h"
#include "textformat/Analyz.h"
#include "textformat/ConfigLoad.h"
#include "textformat/Cp1251.h"

#include <cstdio>
#include <string>

namespace zanorcfg {

// --key goes to the loader; --pdf is refused; the CSV of UsersToCsv goes to stdout.
int RunUsers(const Options& opt) {
    if (opt.args.size() != 1 || opt.pdf) {
        Complain("users takes one FILE (options before it): zanorcfg users [--key KEY] FILE");
        return kExitUsage;
    }
    zanor::T_Command_DEVICE config;
    if (const int rc = LoadConfigForTool(opt.args[0], opt.key, config); rc != kExitOk)
        return rc;
    return WriteToStdout(zanor::UsersToCsv(config));
}

// OUT always gets plain configuration text, as `read` prints it, whatever FILE was: nothing
// in the system encrypts, and the configurator opens a ".cry" name only as an encrypted file.
int RunUsersImport(const Options& opt) {
    // Exactly FILE and CSV, plus --out or --dry-run or both; an empty --out is refused. With both,
    // OUT is still checked but never written.
    if (opt.args.size() != 2 || opt.pdf || (!opt.out && !opt.dryRun) ||
        (opt.out && opt.out->empty())) {
        Complain("users-import takes FILE, CSV and an output file: zanorcfg users-import "
                 "[--key KEY] FILE CSV --out OUT [--dry-run]");
        return kExitUsage;
    }
    const std::string& file = opt.args[0];
    const std::string& csv = opt.args[1];
    if (opt.out) {
        if (zanor::IsEncryptedFileName(*opt.out)) {
            Complain("the output \"" + *opt.out +
                     "\" ends in .cry, but the tool writes plain configuration text, which the "
                     "configurator would not open as an encrypted file; give OUT another name");
            return kExitUsage;
        }
        // OUT is compared with both inputs before anything is loaded, so neither FILE nor CSV can
        // be replaced; the first refusal's code is returned.
        for (const std::string& input : {file, csv})
            if (const int rc = CheckOutputFile(*opt.out, input); rc != kExitOk)
                return rc;
    }
    zanor::T_Command_DEVICE config;
    if (const int rc = LoadConfigForTool(file, opt.key, config); rc != kExitOk)
        return rc;
    const std::optional<std::string> rows = ReadWholeFileForTool(csv, "user list");
    if (!rows)
        return kExitCannotOpen;

    // The loaded config stays the reference: the dry run compares it with result.config, and only
    // result.config is written.
    const zanor::UsersCsvImport result = zanor::ImportUsersCsv(config, *rows);
    if (!result.Ok()) {
        // All problem lines go to stderr in one write, each field through PrintableUtf8, and the
        // summary follows. The exit is 3 with nothing written.
        std::string lines;
        for (const zanor::UsersCsvProblem& p : result.problems)
            lines += std::to_string(p.row) + '\t' + zanor::PrintableUtf8(p.column) + '\t' +
                     zanor::PrintableUtf8(p.text) + '\n';
        zanor::platform::WriteToStderr(lines);
        Complain(std::to_string(result.problems.size()) + " bad row(s) in \"" + csv +
                 "\"; nothing was written, mend them and run again");
        return kExitViolations;
    }
    // The dry run returns before any write, with WriteToStdout's code: it stays 0 even when there
    // are changes, unlike diff's 4.
    if (opt.dryRun)
        return WriteToStdout(DifferenceLines(zanor::DiffConfigs(config, result.config)));
    return WriteOutputFile(*opt.out, zanor::ConfigTextBytes(result.config));
}

} // namespace zanorcfg
