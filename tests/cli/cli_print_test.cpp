// zanorcfg print: the sheet as a PDF through the real Qt canvas, read back with poppler-utils.
#include "CliRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using clitest::CliResult;
using clitest::RunProgram;
using clitest::RunZanorcfg;
using clitest::TempDir;
using ::testing::HasSubstr;

const std::string kRealistic = std::string(ZANOR_FIXTURES_DIR) + "/print/realistic.ini";

// poppler-utils is looked for only under /usr/bin.
bool HavePoppler() {
    return std::filesystem::exists("/usr/bin/pdfinfo") &&
           std::filesystem::exists("/usr/bin/pdftotext");
}

std::string PdfText(const std::string& pdf, int page) {
    const std::string p = std::to_string(page);
    // -layout keeps the sheet's columns, -f and -l pick one page, and "-" sends the text to
    // stdout.
    return RunProgram("/usr/bin/pdftotext",
                      {"-enc", "UTF-8", "-layout", "-f", p, "-l", p, pdf, "-"})
        .out;
}

void ExpectOneLineMessage(const CliResult& r) {
    EXPECT_EQ(r.err.rfind("zanorcfg: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

TEST(CliPrint, RealisticConfigurationGivesTheWholeSheet) {
    if (clitest::TestingWindowsTool())
        GTEST_SKIP() << clitest::kNoPrintBackEnd;
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils not installed";
    TempDir dir;
    const std::string pdf = (dir.path() / "sheet.pdf").string();
    const CliResult r = RunZanorcfg({"print", kRealistic, "--pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");

    const std::string info = RunProgram("/usr/bin/pdfinfo", {pdf}).out;
    EXPECT_THAT(info, HasSubstr("Title:           ЗАНОР ВЕЛМОР 18кГц 16"));
    EXPECT_THAT(info, HasSubstr("Pages:           6"));
    EXPECT_THAT(info, HasSubstr("(A4)"));
    // The Qt canvas drew in the fixed-pitch twin of Courier New, regular and bold.
    const std::string fonts = RunProgram("/usr/bin/pdffonts", {pdf}).out;
    EXPECT_THAT(fonts, HasSubstr("LiberationMono-Bold"));
    EXPECT_THAT(fonts, HasSubstr("LiberationMono "));

    const std::string first = PdfText(pdf, 1);
    for (const char* text : {
             "Конфигурация устройства:",
             "Ключ шифрования файла :\"Склад 12 ключ\"",
             "Пароль доступа: \"47115\"",
             "охранный с задержкой(30сек.)",
             "ПАТРУЛЬ",
             "Все тревоги",
             "ТРАНСПАРАНТ(охрана) 90 сек. 1-3,5",
             "Ключи:",
             "002 Сидорова",
             "000000003DDE 1,2,3,5",
         }) {
        EXPECT_THAT(first, HasSubstr(text));
    }
    // Every key once, the last page with key 250 and the footer.
    const std::string last = PdfText(pdf, 6);
    EXPECT_THAT(last, HasSubstr("250"));
    EXPECT_THAT(last, HasSubstr("Дата печати:"));
    EXPECT_THAT(last, HasSubstr("Подпись:"));
    std::string all;
    for (int page = 1; page <= 6; ++page)
        all += PdfText(pdf, page);
    for (int key : {1, 9, 100, 249, 250}) {
        char number[8];
        // Each key row starts a line with its number in three digits, e.g. 9 gives "\n009 "; the
        // longest, "\n250 " and its NUL, is 6 bytes, within 8.
        std::snprintf(number, sizeof number, "\n%03d ", key);
        EXPECT_THAT(all, HasSubstr(number)) << key;
    }
}

// Every failure must leave no sheet.pdf and the earlier kept.pdf unchanged.
TEST(CliPrint, FailuresLeaveNoFileBehind) {
    if (clitest::TestingWindowsTool())
        GTEST_SKIP() << clitest::kNoPrintBackEnd;
    TempDir dir;
    const std::string pdf = (dir.path() / "sheet.pdf").string();
    const std::string kept = dir.Write("kept.pdf", "earlier sheet");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int exitCode;
    };
    const Case cases[] = {
        {"no --pdf", {"print", kRealistic}, 2},
        {"two files", {"print", kRealistic, kRealistic, "--pdf", pdf}, 2},
        {"missing input", {"print", (dir.path() / "none.ini").string(), "--pdf", pdf}, 1},
        {"missing input keeps the old PDF",
         {"print", (dir.path() / "none.ini").string(), "--pdf", kept},
         1},
        {"output folder missing",
         {"print", kRealistic, "--pdf", (dir.path() / "no" / "sheet.pdf").string()},
         1},
        {"output is a folder", {"print", kRealistic, "--pdf", dir.path().string()}, 1},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        const CliResult r = RunZanorcfg(tc.args);
        EXPECT_EQ(r.exitCode, tc.exitCode);
        ExpectOneLineMessage(r);
        EXPECT_FALSE(std::filesystem::exists(pdf));
        EXPECT_EQ(clitest::ReadFileBytes(kept), "earlier sheet");
    }
    // Nothing but the one file the test put there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// The back end is looked for only where the tool was installed, never in the current folder or
// on PATH, where anyone may have put a program of that name.
namespace fs = std::filesystem;

// A copy of the built tool, alone in `folder` (a bin folder without its back end).
std::string CopyTool(const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path copy = folder / "zanorcfg";
    // copy_file with default options throws if the copy already exists, so each folder gets one
    // call.
    fs::copy_file(ZANORCFG_PATH, copy);
    return copy.string();
}

// A program named like the back end that leaves a mark when it runs.
void PlantBackEnd(const fs::path& folder, const fs::path& mark) {
    fs::create_directories(folder);
    const fs::path script = folder / "zanorcfg-print";
    // Leaves a mark and exits 7, so any run of it shows either in the mark file or in the exit
    // code.
    std::ofstream(script) << "#!/bin/sh\necho ran > '" << mark.string() << "'\nexit 7\n";
    // owner_all includes execute, so the shell could start it if the tool ever did.
    fs::permissions(script, fs::perms::owner_all);
}

// The copied tool lives in usr/bin and finds its back end in usr/libexec/zanor-configurator next
// to it, not in the build folder.
TEST(CliPrint, BackEndOfARelocatedInstallIsFound) {
    if (clitest::TestingWindowsTool())
        GTEST_SKIP() << clitest::kNoPrintBackEnd;
    TempDir dir;
    const std::string tool = CopyTool(dir.path() / "usr" / "bin");
    const fs::path libexec = dir.path() / "usr" / "libexec" / "zanor-configurator";
    fs::create_directories(libexec);
    fs::copy_file(fs::path(ZANORCFG_PATH).parent_path() / "zanorcfg-print",
                  libexec / "zanorcfg-print");
    const std::string pdf = (dir.path() / "sheet.pdf").string();
    const CliResult r = RunProgram(tool, {"print", kRealistic, "--pdf", pdf});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(pdf));
}

TEST(CliPrint, BackEndIsNeverTakenFromTheCurrentFolderOrPath) {
    if (clitest::TestingWindowsTool())
        GTEST_SKIP() << clitest::kNoPrintBackEnd;
    // An installed back end would be found at the configured path and the print would succeed, so
    // the test cannot show the refusal.
    if (fs::exists(ZANOR_INSTALL_LIBEXECDIR "/zanor-configurator/zanorcfg-print"))
        GTEST_SKIP() << "a back end is installed on this machine";
    TempDir dir;
    const std::string tool = CopyTool(dir.path() / "bin");
    const fs::path planted = dir.path() / "planted";
    const fs::path mark = dir.path() / "ran";
    PlantBackEnd(planted, mark);
    const std::string pdf = (dir.path() / "sheet.pdf").string();
    // planted is both the current folder and first on PATH, so either lookup would find the
    // planted program.
    const std::string run = "cd '" + planted.string() + "' && PATH='" + planted.string() +
                            ":/usr/bin:/bin' exec '" + tool + "' print '" + kRealistic +
                            "' --pdf '" + pdf + "'";

    // With /proc, the tool knows its folder; without it (hidden here in a mount namespace of
    // its own, where the system allows one) it must not fall back on the current folder.
    struct Case {
        const char* name;
        std::vector<std::string> command;
    };
    std::vector<Case> cases = {{"with /proc", {"-c", run}}};
    // Tries an unprivileged namespace with a root mapping first, then a plain one; the first that
    // can mount a tmpfs over /proc is used, and break stops at it.
    for (const std::string unshare : {"unshare --mount --map-root-user", "unshare --mount"}) {
        const std::string hideProc = "mount -t tmpfs none /proc";
        // Probes the mount alone; a non-zero exit means this kind of namespace is not allowed
        // here.
        if (RunProgram("/bin/sh", {"-c", unshare + " sh -c '" + hideProc + "'"}).exitCode != 0)
            continue;
        cases.push_back(
            {"without /proc", {"-c", unshare + " sh -c \"" + hideProc + " && " + run + "\""}});
        break;
    }
    if (cases.size() == 1)
        std::cout << "no mount namespace here: the case without /proc is skipped\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult r = RunProgram("/bin/sh", c.command);
        // Without a back end beside it, the tool must stop with exit 1 and a "not installed"
        // message rather than use the planted one.
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_THAT(r.err, HasSubstr("is not installed")) << r.err;
        ExpectOneLineMessage(r);
        EXPECT_FALSE(fs::exists(mark)) << "the planted program ran";
        EXPECT_FALSE(fs::exists(pdf));
    }
}

// The Windows build must refuse print with one line and write no PDF.
TEST(CliPrint, WindowsBuildSaysThatItCannotPrint) {
    if (!clitest::TestingWindowsTool())
        GTEST_SKIP() << "the Linux build prints";
    TempDir dir;
    const std::string pdf = (dir.path() / "sheet.pdf").string();
    const CliResult r = RunZanorcfg({"print", kRealistic, "--pdf", pdf});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    ExpectOneLineMessage(r);
    EXPECT_THAT(r.err, HasSubstr("not yet available on Windows"));
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

} // namespace
