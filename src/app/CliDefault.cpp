/*
 * Writes the default configuration's text to standard output for `zanorcfg default`, refusing any
 * argument, key or PDF option.
 */
#include "app/CliLoad.h"
#include "app/ZanorCfg.h"
#include "textformat/Analyz.h"

namespace zanorcfg {

int RunDefault(const Options& opt) {
    if (!opt.args.empty() || opt.key || opt.pdf) {
        Complain("default takes no arguments: zanorcfg default");
        return kExitUsage;
    }
    zanor::T_Command_DEVICE config;
    config.SetDefault();
    return WriteToStdout(zanor::ConfigTextBytes(config));
}

} // namespace zanorcfg
