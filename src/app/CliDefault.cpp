#include "app/ZanorCfg.h"

namespace zanorcfg {

int RunDefault(const Options&) {
    Complain("default: not supported yet");
    return kExitUsage;
}

} // namespace zanorcfg
