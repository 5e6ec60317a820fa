#include "app/ZanorCfg.h"

namespace zanorcfg {

int RunPrint(const Options&) {
    Complain("print: not supported yet");
    return kExitUsage;
}

} // namespace zanorcfg
