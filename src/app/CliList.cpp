#include "app/ZanorCfg.h"

namespace zanorcfg {

int RunList(const Options&) {
    Complain("list: not supported yet");
    return kExitUsage;
}

} // namespace zanorcfg
