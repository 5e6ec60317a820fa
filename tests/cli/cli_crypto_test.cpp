// zanorcfg read of encrypted files: the plain configuration text of a good file, the exit code
// and one message line for every broken one.
#include "CliRunner.h"
#include "crypto/CryptoFile.h"
#include "support/CryptoFileWriter.h"
#include "textformat/Cp1251.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using clitest::RunZanorcfg;
using clitest::TempDir;
using zanor::testsupport::CryptoFileContent;
using zanor::testsupport::WriteCryptoFile;

// The key as typed on the command line, in UTF-8; the file itself stores its Windows-1251 form, so
// the tool must convert the argument before the two can match.
const std::string kKeyUtf8 = "Ключ 7";

// A text whose last line has no line end: the loader's added CR LF makes it count.
CryptoFileContent Sample() {
    CryptoFileContent c;
    // The Cyrillic loop name is stored as Windows-1251 bytes, as a real file would hold it.
    c.text = zanor::Utf8ToCp1251Lossy("Velmora-Test 1\r\nst-5\r\nla2-Склад №2\r\nzn2-3,4");
    c.key = zanor::Utf8ToCp1251Lossy(kKeyUtf8);
    return c;
}

TEST(CliCrypto, ReadsLikeThePlainTextItHolds) {
    TempDir dir;
    const CryptoFileContent c = Sample();
    // The plain twin gets the CR LF the loader adds to the encrypted text, so both files load the
    // same text and their outputs can be compared byte for byte.
    const std::string plain = dir.Write("plain.ini", c.text + "\r\n");
    // The key is passed for the plain file too; exit 0 shows --key does no harm there, and this
    // run's output is the reference for every encrypted read below.
    const clitest::CliResult expected = RunZanorcfg({"read", "--key", kKeyUtf8, plain});
    ASSERT_EQ(expected.exitCode, 0) << expected.err;
    // The last line is padded to 45 columns: "zn2-3,4" has 7 characters, so 45 - 7 = 38 blanks
    // follow it before the CR LF.
    const std::string lastLine = "zn2-3,4" + std::string(45 - 7, ' ') + "\r\n";
    ASSERT_NE(expected.out.find(zanor::Utf8ToCp1251Lossy("la2-Склад №2")), std::string::npos);
    ASSERT_NE(expected.out.find(lastLine), std::string::npos);

    // Any letter case of the extension; a key with blanks around it opens the file as well.
    const std::string file = WriteCryptoFile(c);
    // All three names carry the same bytes, so only the extension's letter case differs between
    // runs.
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"config.cry", file}, {"CONFIG.CRY", file}, {"Config.Cry", file}}) {
        SCOPED_TRACE(name);
        const clitest::CliResult r =
            RunZanorcfg({"read", "--key", kKeyUtf8, dir.Write(name, bytes)});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, expected.out);
    }
    const clitest::CliResult padded =
        RunZanorcfg({"read", "--key", "  " + kKeyUtf8 + " ", dir.Write("k.cry", file)});
    EXPECT_EQ(padded.exitCode, 0);
    EXPECT_EQ(padded.out,
              RunZanorcfg({"read", "--key", "  " + kKeyUtf8 + " ", plain}).out); // keys as typed
}

// Codes by cause: 11 for a wrong signature, 12 for a wrong length, 13 for a missing or blank key,
// 14 when the key does not open the body, 1 when the path is no readable file. "nokey-foreign.cry"
// gives 13, not 11, so the missing key is reported before the signature is looked at.
TEST(CliCrypto, BrokenFilesGiveTheirExitCodes) {
    TempDir dir;
    const CryptoFileContent c = Sample();
    const std::string good = WriteCryptoFile(c);
    CryptoFileContent foreign = c;
    // Only the signature line differs, so the file is well formed but belongs to another device.
    foreign.signatureLine = "Velmora 16";
    std::string flipped = good;
    // Flips one bit five bytes from the end, inside the body: the length stays right, yet the file
    // must fail like a wrong key, with 14.
    flipped[flipped.size() - 5] ^= 0x20;
    // A folder with an encrypted file's name; it must end in exit 1 like a missing file.
    std::filesystem::create_directory(dir.path() / "folder.cry");
    // bodyOffset is where the header ends; cutting the file there, or 12 bytes past it, leaves a
    // valid header with a body too short.
    const std::size_t body = zanor::ParseCryptoHeader(good).bodyOffset;

    struct Case {
        const char* name;
        std::string bytes; // written to name unless empty and the name is not to exist
        std::vector<std::string> keyArgs;
        int exit;
    };
    const std::vector<std::string> key = {"--key", kKeyUtf8};
    // clang-format off
    const std::vector<Case> cases = {
        {"foreign.cry",   WriteCryptoFile(foreign),       key,                    11},
        {"empty.cry",     "",                             key,                    11},
        {"short.cry",     good.substr(0, good.size() - 1), key,                   12},
        {"no-body.cry",   good.substr(0, body),           key,                    12},
        {"twelve.cry",    good.substr(0, body + 12),      key,                    12},
        {"nokey.cry",     good,                           {},                     13},
        {"blankkey.cry",  good,                           {"--key", "   "},       13},
        {"nokey-foreign.cry", WriteCryptoFile(foreign),   {},                     13},
        {"wrongkey.cry",  good,                           {"--key", "Ключ 8"},    14},
        {"flipped.cry",   flipped,                        key,                    14},
        {"missing.cry",   "",                             key,                    1},
        {"missing2.cry",  "",                             {},                     1},
        {"folder.cry",    "",                             key,                    1},
    };
    // clang-format on
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::string path = (dir.path() / k.name).string();
        // Empty bytes mean the file is not written, except for "empty.cry", which must exist with
        // zero bytes; "folder.cry" already exists as a folder.
        if (!k.bytes.empty() || std::string(k.name) == "empty.cry")
            path = dir.Write(k.name, k.bytes);
        std::vector<std::string> args = {"read"};
        args.insert(args.end(), k.keyArgs.begin(), k.keyArgs.end());
        args.push_back(path);
        const clitest::CliResult r = RunZanorcfg(args);
        EXPECT_EQ(r.exitCode, k.exit);
        EXPECT_EQ(r.out, "");
        // The message must start with "zanorcfg: " and hold exactly one newline, at its very end.
        EXPECT_EQ(r.err.rfind("zanorcfg: ", 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

} // namespace
