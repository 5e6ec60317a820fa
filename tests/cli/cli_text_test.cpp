// zanorcfg read / default: the bytes on stdout, the message on stderr, the exit code.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using clitest::ReadFileBytes;
using clitest::RunZanorcfg;
using clitest::TempDir;

// Joins the build-supplied ZANOR_FIXTURES_DIR with the text subfolder, so every fixture name in
// this file is relative to that folder.
std::string Fixture(const std::string& name) {
    return std::string(ZANOR_FIXTURES_DIR) + "/text/" + name;
}

// Splits only on CR LF pairs, so a lone CR or LF stays inside a line; text after the last pair is
// flagged as a failure and dropped. For "a\r\nb\r\n" the pairs are found at 1 and 4, start ends at
// 6, equal to the size, giving {"a","b"}; an empty string gives no lines and no failure.
std::vector<std::string> SplitCrLf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // end + 2 steps past both bytes of the break before the next search.
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "text after the last CR LF";
    return lines;
}

// Widens short lines to 45 columns with spaces and leaves longer ones whole, matching the width
// the tool prints lines at: "st-5" gains 41 spaces.
std::string Padded(std::string line) {
    if (line.size() < 45)
        line.append(45 - line.size(), ' ');
    return line;
}

// The default text with some lines (1-based) replaced.
std::string DefaultWith(const std::vector<std::pair<int, std::string>>& changes) {
    // Reread on each call so tests never share edited lines; at() throws for a line number of 0 or
    // past the end, which the test reports as a failure.
    std::vector<std::string> lines = SplitCrLf(ReadFileBytes(Fixture("default.ini")));
    for (const auto& [line, text] : changes)
        lines.at(line - 1) = Padded(text);
    // Rebuilt with CR LF after every line, the last one included, the same shape SplitCrLf demands
    // of the fixture.
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out;
}

void ExpectOneLineMessage(const clitest::CliResult& r) {
    // rfind from position 0 can only match at the start, so this is a starts-with check; it also
    // rejects an empty message, which the next check alone would let through, since find then
    // gives npos.
    EXPECT_EQ(r.err.rfind("zanorcfg: ", 0), 0u) << r.err;
    // The first newline must be the final byte: exactly one line, newline-terminated.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

TEST(CliText, DefaultPrintsTheDefaultText) {
    const clitest::CliResult r = RunZanorcfg({"default"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, ReadFileBytes(Fixture("default.ini")));
    // The count only comes out right if every line, the last too, ends in CR LF.
    EXPECT_EQ(SplitCrLf(r.out).size(), 593u);
}

TEST(CliText, ReadOfTheDefaultTextSpacesTheVersionPoints) {
    const clitest::CliResult r = RunZanorcfg({"read", Fixture("default.ini")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, DefaultWith({{1, "Velmora-Config QZT7 soft v. 3. 0"}}));
}

TEST(CliText, ReadAnyLineBreaks) {
    const std::string lf = ReadFileBytes(Fixture("sample-lf.ini"));
    const std::string expected = DefaultWith({{1, "Velmora-Test 1"},
                                              {11, "st-5"},
                                              {16, "la2-Hall, floor 2"},
                                              {64, "rm2-5.90"},
                                              {74, "ua03-!Boss     .ABC000000000"},
                                              {326, "zn2-3,4"}});
    // The same sample with each LF turned into a lone CR.
    std::string cr = lf;
    std::replace(cr.begin(), cr.end(), '\n', '\r');
    // And with each LF widened to CR LF.
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    TempDir dir;
    // The differing names show the output does not depend on the extension or its absence.
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"lf.ini", lf}, {"cr.gsm", cr}, {"crlf", crlf}}) {
        SCOPED_TRACE(name);
        const clitest::CliResult r = RunZanorcfg({"read", dir.Write(name, bytes)});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, expected);
    }
}

TEST(CliText, KeyCompletesTheFileKeys) {
    TempDir dir;
    const std::string empty = dir.Write("keys.ini", "ks2-two\r\n");
    EXPECT_EQ(RunZanorcfg({"read", "--key", "K", Fixture("default.ini")}).out,
              DefaultWith({{1, "Velmora-Config QZT7 soft v. 3. 0"}, {3, "ks2-K"}, {4, "ks1-K"}}));
    EXPECT_EQ(RunZanorcfg({"read", "--key", "K", empty}).out,
              DefaultWith({{1, "Velmora-??????"}, {3, "ks2-two"}, {4, "ks1-two"}}));
    // A Cyrillic key is taken as Windows-1251 bytes.
    EXPECT_EQ(RunZanorcfg({"read", "--key", "\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87", empty}).out,
              DefaultWith({{1, "Velmora-??????"}, {3, "ks2-two"}, {4, "ks1-two"}}));
}

TEST(CliText, ReadOfAnyBytesGivesAConfiguration) {
    TempDir dir;
    std::string garbage;
    for (int i = 0; i < 100000; ++i)
        garbage += static_cast<char>((i * 7919 + i / 13) & 0xFF);
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"empty.ini", ""}, {"garbage.ini", garbage}, {"zeros.ini", std::string(100, '\0')}}) {
        SCOPED_TRACE(name);
        const clitest::CliResult r = RunZanorcfg({"read", dir.Write(name, bytes)});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(SplitCrLf(r.out).size(), 593u);
    }
    EXPECT_EQ(RunZanorcfg({"read", dir.Write("empty.ini", "")}).out,
              DefaultWith({{1, "Velmora-??????"}}));
}

TEST(CliText, FileThatCannotBeOpened) {
    TempDir dir;
    // A missing name, a missing upper-case .CRY name given with a key, and a directory that exists
    // but is not a file; each must fail with exit 1 and name the path.
    for (const std::string& path : {(dir.path() / "missing.ini").string(),
                                    (dir.path() / "missing.CRY").string(), dir.path().string()}) {
        SCOPED_TRACE(path);
        const clitest::CliResult r = RunZanorcfg({"read", "--key", "K", path});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        ExpectOneLineMessage(r);
        EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
    }
}

TEST(CliText, UsageErrors) {
    // Each call is malformed in one way: no command, no FILE, two FILEs, --key without a value, an
    // argument or option that default does not take, or an unknown command.
    const std::vector<std::vector<std::string>> calls = {
        {},
        {"read"},
        {"read", Fixture("default.ini"), Fixture("default.ini")},
        {"read", Fixture("default.ini"), "--key"},
        {"default", "extra"},
        {"default", "--key", "K"},
        {"reed", Fixture("default.ini")},
    };
    for (const auto& args : calls) {
        SCOPED_TRACE(testing::PrintToString(args));
        const clitest::CliResult r = RunZanorcfg(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        ExpectOneLineMessage(r);
    }
}

TEST(CliText, HelpAndVersion) {
    const clitest::CliResult help = RunZanorcfg({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("zanorcfg read [--key KEY] FILE"), std::string::npos);
    EXPECT_NE(help.out.find("zanorcfg default"), std::string::npos);
    const clitest::CliResult version = RunZanorcfg({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The version goes to stdout with one trailing newline.
    EXPECT_EQ(version.out, "zanorcfg 4.0.4.6\n");
}

} // namespace
