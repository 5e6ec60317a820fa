// Any bytes as a users list imported into the default configuration. What must always hold:
//  - a list with problems leaves the configuration exactly as given, and every problem names a
//    row of the list and a text for people;
//  - a list that applies can be exported and imported again with no problem and no change
//    (the export of the result is a fixed point).
#include "editor/UsersCsv.h"
#include "textformat/Analyz.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace zanor;

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "invariant broken: %s %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const T_Command_DEVICE base;
    static const std::string baseText = ConfigTextBytes(base);
    const std::string_view csv(reinterpret_cast<const char*>(data), size);

    const UsersCsvImport imported = ImportUsersCsv(base, csv);
    if (!imported.Ok()) {
        for (const UsersCsvProblem& p : imported.problems)
            if (p.row < 1 || p.text.empty())
                Fail("problem without row or text", std::to_string(p.row));
        if (ConfigTextBytes(imported.config) != baseText)
            Fail("a refused list changed the configuration");
        return 0;
    }
    const std::string text = ConfigTextBytes(imported.config);
    const std::string exported = UsersToCsv(imported.config);
    const UsersCsvImport again = ImportUsersCsv(imported.config, exported);
    if (!again.Ok())
        Fail("own export refused", again.problems.front().text);
    if (ConfigTextBytes(again.config) != text)
        Fail("own export changed the configuration");
    return 0;
}
