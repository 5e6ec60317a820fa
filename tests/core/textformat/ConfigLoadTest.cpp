/*
 * Checks how configuration text is read. PlainFileToConfigText turns every line break into CR LF.
 * LoadFormFromFile resets a configuration and fills it from text and a file key. The file readers
 * refuse anything that is not a small regular file. The bad-input tests feed random bytes, long
 * lines, NUL bytes and fifty megabytes through Load, then ExpectSound checks that the line count
 * is still 593 and every number is within its row's limits or equals its default.
 */
#include "TextTestUtil.h"

#include "cli/CliRunner.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zanor {
namespace {

using texttest::Lines;
using texttest::Load;

TEST(PlainFileToConfigText, EveryLineBreakBecomesCrLf) {
    struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"a", "a\r\n"},
        {"a\n", "a\r\n"},
        {"a\r\n", "a\r\n"},
        {"a\r", "a\r\n"},
        {"\n", "\r\n"},
        {"\n\r", "\r\n\r\n"},
        {"a\n\nb", "a\r\n\r\nb\r\n"},
        {"a\r\r\nb\n\r", "a\r\n\r\nb\r\n\r\n"},
        {"a\r\n\n", "a\r\n\r\n"},
        {"a\r\nb", "a\r\nb\r\n"},
        {"a\r\nb\nc\r\n\rd", "a\r\nb\r\nc\r\n\r\nd\r\n"},
        {std::string("a\0b\n", 4), std::string("a\0b\r\n", 5)},
    };
    // A final line without a break gains CR LF, LF followed by CR counts as two breaks, CR before
    // CR LF is two as well, and a NUL byte is kept as ordinary text here.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        EXPECT_EQ(PlainFileToConfigText(c.in), c.out);
    }
}

// A text of CR LF lines is taken as it is; one lone CR or LF anywhere in it, or a CR LF pair
// broken up, must still be seen, wherever it falls among the bytes checked together.
TEST(PlainFileToConfigText, OneOtherLineBreakAnywhereInACrLfText) {
    std::string crLf;
    // Each line is st-, one digit, twenty blanks and CR LF, 26 bytes in all, so a lone break can
    // fall at many offsets within the text.
    for (int line = 0; line < 4; ++line)
        crLf += "st-" + std::to_string(line) + std::string(20, ' ') + "\r\n";
    EXPECT_EQ(PlainFileToConfigText(crLf), crLf);
    EXPECT_EQ(PlainFileToConfigText(crLf.substr(0, crLf.size() - 2)), crLf);
    for (std::size_t at = 0; at < crLf.size(); ++at) {
        if (crLf[at] == '\r' || crLf[at] == '\n')
            continue;
        for (const char* lone : {"\n", "\r"}) {
            SCOPED_TRACE(testing::Message()
                         << "lone " << (*lone == '\n' ? "LF" : "CR") << " at " << at);
            std::string in = crLf;
            // The byte at position at is overwritten by a lone LF or CR, which must come out as
            // one CR LF in its place with the rest unchanged.
            in[at] = *lone;
            std::string expected = crLf;
            expected.replace(at, 1, "\r\n");
            EXPECT_EQ(PlainFileToConfigText(in), expected);
        }
    }
    // The CR or the LF of one pair taken away: what is left is a line break of its own.
    for (std::size_t at = 0; at < crLf.size(); ++at) {
        if (crLf[at] != '\r' && crLf[at] != '\n')
            continue;
        SCOPED_TRACE(testing::Message() << "byte " << at << " taken away");
        std::string in = crLf;
        // Erasing either byte of a CR LF leaves a lone CR or LF, which becomes the same pair
        // again, so the output equals the original text.
        in.erase(at, 1);
        EXPECT_EQ(PlainFileToConfigText(in), crLf);
    }
}

TEST(PlainFileToConfigText, LoneCrFileStaysLinear) {
    // Lone CR line ends with one LF at the very end: must not rescan to the LF for every line.
    std::string in;
    for (int i = 0; i < 200000; ++i)
        in += "st-5\r";
    in += "\n";
    const std::string out = PlainFileToConfigText(in);
    // Each of the 200000 lines comes out as st-5 and CR LF, six bytes; the last CR and the LF
    // after it make one break, not two.
    EXPECT_EQ(out.size(), 200000u * 6); // the final CR LF is one break
}

TEST(IsEncryptedFileName, ExtensionInAnyCase) {
    // Only the last extension counts, in any case: a name that is just .Cry matches, while cry
    // without a point and .cry followed by another extension do not.
    EXPECT_TRUE(IsEncryptedFileName("config.cry"));
    EXPECT_TRUE(IsEncryptedFileName("/a/b/CONFIG.CRY"));
    EXPECT_TRUE(IsEncryptedFileName(".Cry"));
    EXPECT_FALSE(IsEncryptedFileName("config.gsm"));
    EXPECT_FALSE(IsEncryptedFileName("config"));
    EXPECT_FALSE(IsEncryptedFileName("cry"));
    EXPECT_FALSE(IsEncryptedFileName("config.cry.ini"));
    EXPECT_FALSE(IsEncryptedFileName("configcry"));
}

TEST(LoadFormFromFile, FileKeyCompletion) {
    struct {
        const char* text;
        const char* key;
        const char* key1;
        const char* key2;
    } cases[] = {
        {"", "", "", ""},
        {"", "K", "K", "K"},
        {"ks2-B", "K", "B", "B"},
        {"ks2-B", "", "B", "B"},
        {"ks1-A", "K", "A", "K"},
        {"ks1-A", "", "A", ""},
        {"ks1-A\nks2-B", "K", "A", "B"},
    };
    // Key 1 comes from the ks1 line, else from the ks2 line, else from the given key; key 2 comes
    // from the ks2 line, else from the given key, so ks1 alone with an empty key leaves key 2
    // empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / key " + c.key);
        const T_Command_DEVICE config = Load(c.text, c.key);
        EXPECT_EQ(config.GetFileKey(1), c.key1);
        EXPECT_EQ(config.GetFileKey(2), c.key2);
    }
}

TEST(LoadFormFromFile, ResetsTheTargetFirst) {
    T_Command_DEVICE config;
    TLexPipe pipe;
    TLexema lex;
    LoadFormFromFile(config, pipe, lex, "st-5\r\nbv-2\r\n", "");
    ASSERT_EQ(config.GetSirenTime(), 5);
    // This text has no st line, so the siren time goes back to its default 90, which shows the
    // target is reset before reading.
    LoadFormFromFile(config, pipe, lex, "bv-3\r\n", "");
    EXPECT_EQ(config.GetSirenTime(), 90);
    EXPECT_EQ(config.GetBuzzerLevel(), 3);
    // The pipe was left clean: a text ending inside a phrase does not leak into the next read.
    LoadFormFromFile(config, pipe, lex, "Hi\r\nVelmora-x", "");
    LoadFormFromFile(config, pipe, lex, "st-7\r\n", "");
    EXPECT_EQ(config.GetSirenTime(), 7);
}

// What must hold after any input: 593 lines and every number within its row's limits.
void ExpectSound(const T_Command_DEVICE& config) {
    EXPECT_EQ(Lines(config).size(), 593u);
    for (int row = 0; row < kParamRowCount; ++row) {
        const TParamImage& p = ParamTable[row];
        for (const T_Command& rec : config.CommandList(row)) {
            const std::int32_t v1 = rec.GetValue(1);
            const std::int32_t v2 = rec.GetValue(2);
            if (p.Kind1 == pkNumber) {
                // A number outside Min and Max passes only if it equals the row's default value.
                EXPECT_TRUE((v1 >= p.Min1 && v1 <= p.Max1) || v1 == p.Default1)
                    << "row " << row << " item " << rec.GetIndex() << " value " << v1;
            }
            if (p.Kind2 == pkNumber) {
                EXPECT_TRUE((v2 >= p.Min2 && v2 <= p.Max2) || v2 == p.Default2)
                    << "row " << row << " item " << rec.GetIndex() << " value " << v2;
            }
        }
    }
}

TEST(BadInput, GarbageGivesAConfiguration) {
    std::mt19937 random(20261212);
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += static_cast<char>(random() & 0xFF);
    // Every byte value may appear here, NUL included, and a NUL ends the text, as
    // NulBytesEndTheText shows.
    ExpectSound(Load(text));
    // Garbage drawn from the characters that matter to the lexer.
    const std::string alphabet = "lmzuaks-.,;$ \t\r\n0123456789!*Velmora";
    std::string dense;
    for (int i = 0; i < 200000; ++i)
        dense += alphabet[random() % alphabet.size()];
    ExpectSound(Load(dense));
}

TEST(BadInput, NulBytesEndTheText) {
    // The length 14 keeps the two NUL bytes in the string; loading stops at the first one, so bv-2
    // is never read and the buzzer keeps its default 1.
    const T_Command_DEVICE c = Load(std::string("st-5\r\n\0\0bv-2\r\n", 14));
    ExpectSound(c);
    EXPECT_EQ(c.GetSirenTime(), 5);
    EXPECT_EQ(c.GetBuzzerLevel(), 1);
    ExpectSound(Load(std::string(1000, '\0')));
}

TEST(BadInput, LongLines) {
    const std::string big(100000, 'a');
    const std::string digits(100000, '7');
    const std::string blanks(100000, ' ');
    // Each command carries a value of 100000 characters. The first line becomes the version whole,
    // and the loop name is kept. A number too long to hold leaves the siren at its default 90. The
    // key code after the point keeps big's full length, and the file key comes out as both halves
    // joined by a point and a blank.
    const T_Command_DEVICE c =
        Load(big + "\n" + "la1-" + big + "\n" + "st-" + digits + "\n" + "ua2-" + blanks + "." +
             big + "\n" + "zn2-" + std::string(100000, ',') + "\n" + "ks1-" + big + "." + big);
    ExpectSound(c);
    EXPECT_EQ(c.GetVersion(), big);
    EXPECT_EQ(c.GetShleifName(1), big);
    EXPECT_EQ(c.GetSirenTime(), 90);
    EXPECT_EQ(c.GetKeyCode(2).size(), big.size());
    EXPECT_EQ(c.GetFileKey(1), big + ". " + big);
}

TEST(BadInput, FiftyMegabytes) {
    // A repeated chunk of pseudo-random bytes with real command lines mixed in.
    std::mt19937 random(7);
    std::string chunk;
    for (int i = 0; i < 4096; ++i)
        chunk += static_cast<char>(random() % 255 + 1);
    chunk += "\nst-5\nzn3-1,2\n";
    std::string text;
    text.reserve(50u << 20);
    while (text.size() < (50u << 20))
        text += chunk;
    const T_Command_DEVICE c = Load(text);
    ExpectSound(c);
}

// Files of every kind the reader may be handed; a FIFO must be refused without blocking.
TEST(ReadConfigFile, RefusesWhatIsNotASmallRegularFile) {
#ifdef _WIN32
    GTEST_SKIP() << "FIFOs, /dev and symbolic links are POSIX's; Windows files are covered by "
                    "the platform tests";
#else
    clitest::TempDir dir;
    const std::string small = dir.Write("small.ini", "st-5\r\n");
    const std::string empty = dir.Write("empty.ini", "");
    const std::string fifo = (dir.path() / "fifo.ini").string();
    // Opening a FIFO for reading waits for a writer under POSIX, so the reader must refuse it by
    // its file type.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Sparse files: no disk space, but a size at and just past the limit.
    const std::string atLimit = dir.Write("at-limit.ini", "");
    const std::string overLimit = dir.Write("over-limit.ini", "");
    ASSERT_EQ(truncate(atLimit.c_str(), off_t(kConfigFileLimit)), 0);
    ASSERT_EQ(truncate(overLimit.c_str(), off_t(kConfigFileLimit + 1)), 0);
    const std::string link = (dir.path() / "link.ini").string();
    // A link to the small file is followed and read, while a link to /dev/zero must be refused
    // like the device itself.
    std::filesystem::create_symlink(small, link);
    const std::string linkToDevice = (dir.path() / "zero.ini").string();
    std::filesystem::create_symlink("/dev/zero", linkToDevice);

    struct Case {
        std::string path;
        FileReadStatus status;
        int error;
        std::size_t size;
    };
    // clang-format off
    const Case cases[] = {
        {small,                             FileReadStatus::Ok,             0,       6},
        {empty,                             FileReadStatus::Ok,             0,       0},
        {link,                              FileReadStatus::Ok,             0,       6},
        {atLimit,                           FileReadStatus::Ok,             0,       kConfigFileLimit},
        {overLimit,                         FileReadStatus::TooLarge,       0,       0},
        {fifo,                              FileReadStatus::NotRegularFile, 0,       0},
        {"/dev/zero",                       FileReadStatus::NotRegularFile, 0,       0},
        {linkToDevice,                      FileReadStatus::NotRegularFile, 0,       0},
        {dir.path().string(),               FileReadStatus::CannotOpen,     EISDIR,  0},
        {(dir.path() / "missing").string(), FileReadStatus::CannotOpen,     ENOENT,  0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // CheckConfigFile and ReadConfigFile must agree on status and errno; bytes starts
        // non-empty, so every refusal is seen to leave it empty.
        SCOPED_TRACE(c.path);
        const FileReadResult checked = CheckConfigFile(c.path);
        EXPECT_EQ(checked.status, c.status);
        EXPECT_EQ(checked.error, c.error);
        std::string bytes = "left over";
        const FileReadResult read = ReadConfigFile(c.path, bytes);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(bytes.size(), c.size);
    }
    std::string bytes;
    ASSERT_TRUE(ReadConfigFile(small, bytes).Ok());
    EXPECT_EQ(bytes, "st-5\r\n");
#endif
}

TEST(ReadFileHead, ReadsOnlyTheHeadOfARegularFileOfAnySize) {
#ifdef _WIN32
    GTEST_SKIP() << "FIFOs and /dev are POSIX's; Windows files are covered by the platform tests";
#else
    clitest::TempDir dir;
    const std::string big = dir.Write("big.cry", "0123456789");
    ASSERT_EQ(truncate(big.c_str(), off_t(kConfigFileLimit * 2)), 0);
    const std::string fifo = (dir.path() / "fifo.cry").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    std::string bytes;
    // The file is twice the size limit, yet reading a four-byte head succeeds because only the
    // head is read; a shorter file gives back what it holds.
    ASSERT_TRUE(ReadFileHead(big, 4, bytes).Ok());
    EXPECT_EQ(bytes, "0123");
    ASSERT_TRUE(ReadFileHead(dir.Write("short.cry", "01"), 100, bytes).Ok());
    EXPECT_EQ(bytes, "01");
    EXPECT_EQ(ReadFileHead(fifo, 100, bytes).status, FileReadStatus::NotRegularFile);
    EXPECT_EQ(ReadFileHead("/dev/urandom", 100, bytes).status, FileReadStatus::NotRegularFile);
    // The refused read of /dev/urandom leaves bytes empty rather than holding 01 from the earlier
    // read.
    EXPECT_TRUE(bytes.empty());
#endif
}

} // namespace
} // namespace zanor
