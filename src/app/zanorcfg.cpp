// zanorcfg: the configurator's file work without a screen.
#include "app/ZanorCfg.h"

#include "textformat/Cp1251.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace zanorcfg {

void Complain(const std::string& utf8Message) {
    std::fprintf(stderr, "zanorcfg: %s\n", utf8Message.c_str());
}

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  zanorcfg read [--key KEY] FILE        load FILE as the configurator does and write the\n"
    "                                        configuration text (593 lines, Windows-1251, CR LF) "
    "to stdout\n"
    "  zanorcfg default                      write the default configuration text to stdout\n"
    "  zanorcfg check [--key KEY] FILE       list every rule violation: RULE<TAB>ITEM<TAB>TEXT\n"
    "  zanorcfg list FOLDER                  the file list of a folder: "
    "KIND<TAB>ALIAS<TAB>IDENTIFIER<TAB>FILE\n"
    "  zanorcfg print [--key KEY] FILE --pdf OUT.pdf\n"
    "                                        the configuration sheet as a PDF\n"
    "  zanorcfg diff [--key KEY] A [--key-b KEY] B\n"
    "                                        the values in which B differs from A, in text order:\n"
    "                                        KEYWORD<TAB>ITEM<TAB>OLD<TAB>NEW (--key-b defaults to "
    "--key)\n"
    "  zanorcfg --help | --version\n"
    "\n"
    "A FILE ending in .cry (any letter case) is encrypted and needs --key.\n"
    "Exit codes: 0 success; 1 the file cannot be opened or written; 2 usage; 3 check found\n"
    "violations; 4 diff found differences; 11 signature mismatch; 12 body size not a positive\n"
    "multiple of 8; 13 empty key; 14 checksum mismatch (wrong key or damaged file).\n";

struct Subcommand {
    std::string_view name;
    int (*run)(const Options&);
};

constexpr Subcommand kSubcommands[] = {
    {"read", RunRead}, {"default", RunDefault}, {"check", RunCheck},
    {"list", RunList}, {"print", RunPrint}, {"diff", RunDiff},
};

} // namespace
} // namespace zanorcfg

int main(int argc, char** argv) {
    using namespace zanorcfg;
    if (argc < 2) {
        Complain("no command given; see zanorcfg --help");
        return kExitUsage;
    }
    const std::string_view first = argv[1];
    if (first == "--help" || first == "-h") {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (first == "--version") {
        std::puts("zanorcfg 4.0.4.6");
        return kExitOk;
    }
    const Subcommand* sub = nullptr;
    for (const Subcommand& s : kSubcommands)
        if (s.name == first)
            sub = &s;
    if (!sub) {
        Complain("unknown command \"" + std::string(first) + "\"; see zanorcfg --help");
        return kExitUsage;
    }

    Options opt;
    bool optionsEnded = false;
    for (int i = 2; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded &&
                   (a == "--key" || a == "--pdf" || (a == "--key-b" && sub->run == RunDiff))) {
            if (i + 1 >= argc) {
                Complain(std::string(a) + " needs a value; see zanorcfg --help");
                return kExitUsage;
            }
            const std::string value = argv[++i];
            if (a == "--pdf") {
                opt.pdf = value;
                continue;
            }
            zanor::Cp1251Conversion key = zanor::Utf8ToCp1251(value);
            if (!key.ok) {
                Complain(
                    "the key holds a character that the panel cannot store (Windows-1251 only)");
                return kExitUsage;
            }
            (a == "--key" ? opt.key : opt.keyB) = std::move(key.text);
        } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
            Complain("unknown option \"" + std::string(a) + "\"; see zanorcfg --help");
            return kExitUsage;
        } else {
            opt.args.emplace_back(a);
        }
    }
    return sub->run(opt);
}
