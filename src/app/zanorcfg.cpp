// zanorcfg: the configurator's file work without a screen.
#include "app/ZanorCfg.h"

#include "app/CliLoad.h"
#include "editor/TestLit.h"
#include "platform/Console.h"
#include "textformat/Cp1251.h"

#include <cstring>
#include <new>
#include <string_view>
#include <vector>

namespace zanorcfg {

// The whole message, prefix aside, goes through PrintableUtf8 and is written in one call, so each
// complaint stays one line.
void Complain(const std::string& utf8Message) {
    zanor::platform::WriteToStderr("zanorcfg: " + zanor::PrintableUtf8(utf8Message) + "\n");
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
    "  zanorcfg users [--key KEY] FILE       the 250 users as CSV (UTF-8, \";\", CR LF):\n"
    "                                        №;Тип;Имя;Код;Разделы\n"
    "  zanorcfg users-import [--key KEY] FILE CSV --out OUT [--dry-run]\n"
    "                                        apply the rows of CSV to the users of FILE by the\n"
    "                                        key table's rules and write OUT (plain configuration\n"
    "                                        text, also for an encrypted FILE); bad rows as\n"
    "                                        ROW<TAB>COLUMN<TAB>TEXT on stderr, exit 3, nothing\n"
    "                                        written; --dry-run prints the changes as diff does\n"
    "                                        and writes nothing (OUT may then be left out)\n"
    "  zanorcfg --help | --version\n"
    "\n"
    "A FILE ending in .cry (any letter case) is encrypted and needs --key.\n"
    "KEY takes letters, digits and the blank, like the configurator's key field.\n"
    "FILE must be a regular file; a text FILE may hold at most 64 MiB.\n"
    "OUT.pdf and OUT are new or regular files other than FILE (and CSV); they are replaced only\n"
    "when complete. OUT may not end in .cry.\n"
    "CSV is UTF-8 (with or without a byte-order mark) or Windows-1251, rows ending in CR LF or\n"
    "LF, fields quoted as in RFC 4180; its title row names the columns it holds, \"№\" at least.\n"
    "Exit codes: 0 success; 1 the file cannot be opened, read or written (also: not a regular\n"
    "file, too large, out of memory); 2 usage (also: OUT.pdf or OUT names FILE, a KEY character\n"
    "the key field refuses); 3 check found violations, users-import found bad rows; 4 diff\n"
    "found differences; 11 signature mismatch; 12 body size not a positive multiple of 8;\n"
    "13 empty key; 14 checksum mismatch (wrong key or damaged file).\n";

#ifdef _WIN32
// The PDF back end is a Qt program, and there is no Qt build for Windows yet.
int RunPrintHere(const Options&) {
    Complain("print needs the PDF back end, which is built with Qt and not yet available on "
             "Windows; print on Linux or from the configurator");
    return kExitCannotOpen;
}
#else
// Elsewhere the table holds RunPrint itself, with the signature declared in ZanorCfg.h.
constexpr auto RunPrintHere = RunPrint;
#endif

// name is matched exactly against the first argument; run receives the parsed Options and returns
// the exit code.
struct Subcommand {
    std::string_view name;
    int (*run)(const Options&);
};

// Run compares run pointers with RunDiff and RunUsersImport to decide which options are accepted,
// so those entries must name the functions themselves.
constexpr Subcommand kSubcommands[] = {
    {"read", RunRead},   {"default", RunDefault},
    {"check", RunCheck}, {"list", RunList},
    {"print", RunPrintHere}, {"diff", RunDiff},
    {"users", RunUsers}, {"users-import", RunUsersImport},
};

// The key field of the configurator's key dialog takes letters, digits and the blank; a key
// it could not have been typed there (a line break, say) would end up in the file keys.
bool KeyFieldTakes(const std::string& cp1251) {
    // A backspace is refused even if the set holds it. An empty key passes here and is refused
    // later, when the file needs it.
    const zanor::TCharSet& allowed = zanor::RuleCharSet(zanor::InputRule::TextSpace);
    for (const char c : cp1251) {
        const auto code = static_cast<unsigned char>(c);
        if (code == '\b' || !allowed.test(code))
            return false;
    }
    return true;
}

// --help, -h and --version count only in first place; after a subcommand they are unknown options.
int Run(int argc, char** argv) {
    if (argc < 2) {
        Complain("no command given; see zanorcfg --help");
        return kExitUsage;
    }
    const std::string_view first = argv[1];
    if (first == "--help" || first == "-h")
        return WriteToStdout(kUsage);
    if (first == "--version")
        return WriteToStdout("zanorcfg 4.0.4.6\n");
    // The names are all distinct, so the last match is the only one.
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
    // The raw arguments, "--" and option values included, are kept for the print launcher, which
    // hands them on unchanged to its back end.
    opt.commandLine.assign(argv + 2, argv + argc);
    for (int i = 2; i < argc; ++i) {
        const std::string_view a = argv[i];
        // After "--" every argument is positional, so a FILE named "-x" is given as "-- -x".
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a == "--dry-run" && sub->run == RunUsersImport) {
            opt.dryRun = true;
        } else if (!optionsEnded &&
                   (a == "--key" || a == "--pdf" || (a == "--key-b" && sub->run == RunDiff) ||
                    (a == "--out" && sub->run == RunUsersImport))) {
            // An option given last has no value to take.
            if (i + 1 >= argc) {
                Complain(std::string(a) + " needs a value; see zanorcfg --help");
                return kExitUsage;
            }
            // The next argument is consumed whatever it looks like: "--pdf -x" names the output
            // "-x". A repeated option keeps the last value.
            const std::string value = argv[++i];
            if (a == "--pdf" || a == "--out") {
                (a == "--pdf" ? opt.pdf : opt.out) = value;
                continue;
            }
            // The key is converted to Windows-1251 first, because the key-field check runs on the
            // converted bytes.
            zanor::Cp1251Conversion key = zanor::Utf8ToCp1251(value);
            if (!key.ok) {
                Complain(
                    "the key holds a character that the panel cannot store (Windows-1251 only)");
                return kExitUsage;
            }
            if (!KeyFieldTakes(key.text)) {
                Complain("the key holds a character that the key field does not take (letters, "
                         "digits and the blank only)");
                return kExitUsage;
            }
            (a == "--key" ? opt.key : opt.keyB) = std::move(key.text);
        } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
            Complain("unknown option \"" + std::string(a) + "\"; see zanorcfg --help");
            return kExitUsage;
        } else {
            // A lone "-" also lands here, since the unknown-option test needs more than one
            // character.
            opt.args.emplace_back(a);
        }
    }
    // Argument counts and option combinations are checked by the subcommand.
    return sub->run(opt);
}

} // namespace
} // namespace zanorcfg

namespace {

int Main(int argc, char** argv) {
    // Binary mode keeps the CR LF configuration text byte for byte on stdout.
    zanor::platform::SetStdoutBinary();
    try {
        // Only std::bad_alloc is caught: running out of memory anywhere in a subcommand becomes
        // exit 1 with a message.
        return zanorcfg::Run(argc, argv);
    } catch (const std::bad_alloc&) {
        zanorcfg::Complain("out of memory; close other programs or check the file");
        return zanorcfg::kExitCannotOpen;
    }
}

} // namespace

#ifdef _WIN32
// The arguments arrive as UTF-16 and are taken as UTF-8, like on Linux.
int wmain(int argc, wchar_t** argv) {
    // The UTF-8 strings live in args for the whole run, since the pointers handed on point into
    // them.
    std::vector<std::string> args = zanor::platform::ArgumentsAsUtf8(argc, argv);
    std::vector<char*> pointers;
    for (std::string& a : args)
        pointers.push_back(a.data());
    // The closing null mirrors the argv convention.
    pointers.push_back(nullptr);
    return Main(argc, pointers.data());
}
#else
int main(int argc, char** argv) {
    return Main(argc, argv);
}
#endif
