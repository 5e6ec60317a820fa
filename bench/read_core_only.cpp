// `zanorcfg read FILE` built from the core alone: the floor that the tool's read is measured
// against as a whole process.
#include "model/DeviceConfig.h"
#include "textformat/Analyz.h"
#include "textformat/ConfigLoad.h"
#include "textformat/Lexems.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    std::string bytes;
    if (!zanor::ReadConfigFile(argv[1], bytes).Ok())
        return 1;
    zanor::T_Command_DEVICE config;
    zanor::TLexPipe lexPipe;
    zanor::TLexema lexema;
    zanor::LoadFormFromFile(config, lexPipe, lexema, zanor::PlainFileToConfigText(bytes), {});
    const std::string text = zanor::ConfigTextBytes(config);
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
