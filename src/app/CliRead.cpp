/*
 * Loads FILE as the configurator does and prints its configuration text to stdout; a load failure
 * returns its own exit code with the message already printed.
 */
#include "app/CliLoad.h"
#include "app/ZanorCfg.h"
#include "textformat/Analyz.h"

namespace zanorcfg {

int RunRead(const Options& opt) {
    if (opt.args.size() != 1 || opt.pdf) {
        Complain("read takes one FILE (options before it): zanorcfg read [--key KEY] FILE");
        return kExitUsage;
    }
    zanor::T_Command_DEVICE config;
    if (const int rc = LoadConfigForTool(opt.args[0], opt.key, config); rc != kExitOk)
        return rc;
    return WriteToStdout(zanor::ConfigTextBytes(config));
}

} // namespace zanorcfg
