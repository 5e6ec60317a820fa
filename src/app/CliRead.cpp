#include "app/ZanorCfg.h"

namespace zanorcfg {

int RunRead(const Options&) {
    Complain("read: not supported yet");
    return kExitUsage;
}

} // namespace zanorcfg
