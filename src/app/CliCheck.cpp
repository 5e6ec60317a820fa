#include "app/ZanorCfg.h"

namespace zanorcfg {

int RunCheck(const Options&) {
    Complain("check: not supported yet");
    return kExitUsage;
}

} // namespace zanorcfg
