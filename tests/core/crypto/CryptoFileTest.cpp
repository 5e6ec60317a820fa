/*
 * Checks loading of the encrypted configuration file: turning a typed key into 32 bytes of key
 * material, finding the header fields and body, decrypting and verifying the body into its text,
 * and capping what is read from disk. Test files come from a support writer whose fields, such as
 * line break, signature line, filler and stored checksum, can be overridden one at a time, so each
 * crafted defect maps to a single CryptoResult code. Texts and keys are held as Windows-1251 bytes
 * through Cp. The case table also fixes an order of checks: a blank key is reported even for an
 * empty file, while an empty file with a real key fails on its signature.
 */
#include "crypto/CryptoFile.h"
#include "support/CryptoFileWriter.h"
#include "textformat/Cp1251.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zanor {
namespace {

using testsupport::CryptoFileContent;
using testsupport::WriteCryptoFile;

std::string Cp(std::string_view utf8) {
    return Utf8ToCp1251Lossy(utf8);
}

// Three CR LF lines as Windows-1251 bytes, long enough to cut at every length up to 20.
const std::string kText = Cp("V0 04.06\r\nNU Склад ЁЖИК №5\r\nPA Пароль_Ъ\r\n");

// Every test file uses this key unless a case overrides it.
CryptoFileContent Content(std::string text = kText) {
    CryptoFileContent c;
    c.text = std::move(text);
    c.key = Cp("Ключ-7");
    return c;
}

// Leading and trailing blanks and control bytes are dropped, then the rest is repeated and cut to
// 32 bytes; a blank or empty key gives empty material. "abc" gives ten copies plus "ab"; a 31-byte
// key gains its own first byte.
TEST(CryptoKeyMaterialTest, TrimsAndRepeatsTo32Bytes) {
    const std::string k32 = "0123456789abcdefghijklmnopqrstuv";
    struct Case {
        std::string typed;
        std::string material;
    };
    // clang-format off
    const Case cases[] = {
        {"abc",                 "abcabcabcabcabcabcabcabcabcabcab"},
        {"x",                   std::string(32, 'x')},
        {k32.substr(0, 31),     k32.substr(0, 31) + "0"},
        {k32,                   k32},
        {k32 + "wxyz0123",      k32},                         // a longer key is cut
        {" \t abc \r\n",        "abcabcabcabcabcabcabcabcabcabcab"},
        {"\x01" "ab\x1f",       "abababababababababababababababab"}, // control bytes count as blanks
        {"a b",                 "a ba ba ba ba ba ba ba ba ba ba "}, // inner blanks stay
        {"",                    ""},
        {"   \t  ",             ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE("typed '" + c.typed + "'");
        EXPECT_EQ(CryptoKeyMaterial(c.typed), c.material);
    }
    // The material counts bytes of the Windows-1251 key: the two bytes of Cp("Ёж") repeat 16
    // times, where its four UTF-8 bytes would repeat only 8.
    EXPECT_EQ(CryptoKeyMaterial(Cp("Ёж")), Cp("ЁжЁжЁжЁжЁжЁжЁжЁжЁжЁжЁжЁжЁжЁжЁжЁж"));
}

TEST(CryptoFileTest, RoundTripsCyrillicTextOfEveryBlockAlignment) {
    // Text lengths 0..20 need every filler length from 1 to 8.
    for (std::size_t len = 0; len <= 20; ++len) {
        SCOPED_TRACE(len);
        const CryptoFileContent c = Content(kText.substr(0, len));
        // LoadCryptoFile takes the typed key, not its material, and derives the material itself.
        const CryptoLoadResult r = LoadCryptoFile(WriteCryptoFile(c), c.key);
        EXPECT_EQ(r.code, CryptoResult::Ok);
        EXPECT_EQ(r.text, c.text);
    }
}

// The file is written with key abc; any typed key with the same material opens it, while a
// different case, a shorter or longer repeat or an inner blank changes the material and surfaces
// only as a checksum failure, not as a separate wrong-key code.
TEST(CryptoFileTest, KeyIsTakenAsTrimmedAndRepeated) {
    CryptoFileContent c = Content();
    c.key = "abc";
    const std::string file = WriteCryptoFile(c);
    for (const char* key : {"abc", "  abc\t", "abcabcabcabcabcabcabcabcabcabcab",
                            "abcabcabcabcabcabcabcabcabcabcab-ignored"}) {
        SCOPED_TRACE(key);
        const CryptoLoadResult r = LoadCryptoFile(file, key);
        EXPECT_EQ(r.code, CryptoResult::Ok);
        EXPECT_EQ(r.text, kText);
    }
    for (const char* key : {"ABC", "ab", "abcd", "a bc"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(LoadCryptoFile(file, key).code, CryptoResult::Checksum);
    }
}

// One table of crafted files and their result codes.
TEST(CryptoFileTest, CraftedFilesGiveTheirResultCodes) {
    const CryptoFileContent good = Content();
    const std::string file = WriteCryptoFile(good);
    // The expected signature text as Windows-1251 bytes, used to build files that stop within or
    // just after it.
    const std::string sig = Cp("ЗАНОР Велмор 18кГц 16");
    // Copies the good content, applies one change and writes it, so each case differs from the
    // well-formed file in a single field.
    const auto with = [&](auto change) {
        CryptoFileContent c = good;
        change(c);
        return WriteCryptoFile(c);
    };
    std::string flippedBody = file;
    // Flips the low bit of the ninth byte from the end, which lies in the body and must break the
    // checksum.
    flippedBody[flippedBody.size() - 9] ^= 0x01;
    std::string flippedAlias = file;
    // sig.size() + 2 lands just past the signature and a two-byte break, in the header fields; the
    // case expects Ok, so changing them does not affect loading.
    flippedAlias[sig.size() + 2] ^= 0x40;

    // Each row gives the bytes and typed key to load and the code and text expected; text stays
    // empty for every failure. A stored filler length of 255 removes all the text, which passes
    // only with stored checksum 0xFFFF, the checksum of no bytes; a stored filler length of 0
    // fails as Checksum; filler bytes of 0xFF are not themselves checked.
    struct Case {
        const char* name;
        std::string bytes;
        std::string key;
        CryptoResult code;
        std::string text;
    };
    using R = CryptoResult;
    // Key of the well-formed file; blank, empty and wrong keys are given per case.
    const std::string key = good.key;
    // clang-format off
    const Case cases[] = {
        {"well formed",            file,                            key,   R::Ok,        kText},
        {"alias changed",          flippedAlias,                    key,   R::Ok,        kText},
        {"signature case, blanks", with([&](auto& c) { c.signatureLine = Cp("  \tзанор вЕЛМОР 18КгЦ 16 "); }), key, R::Ok, kText},
        {"lone LF, long break run",with([](auto& c) { c.lineBreak = "\n\r\r\n\n"; }), key, R::Ok, kText},
        {"lone CR",                with([](auto& c) { c.lineBreak = "\r"; }), key, R::Ok, kText},
        {"CR CR",                  with([](auto& c) { c.lineBreak = "\r\r"; }), key, R::Ok, kText},
        {"empty file",             "",                              key,   R::Signature, ""},
        {"file of 12 bytes",       sig.substr(0, 12),               key,   R::Signature, ""},
        {"foreign signature",      with([&](auto& c) { c.signatureLine = Cp("ЗАНОР Велмор 18кГц 8"); }), key, R::Signature, ""},
        {"inner blank doubled",    with([&](auto& c) { c.signatureLine = Cp("ЗАНОР  Велмор 18кГц 16"); }), key, R::Signature, ""},
        {"no line break at all",   sig + std::string(30, 'A'),      key,   R::Signature, ""},
        {"signature only",         sig,                             key,   R::BodySize,  ""},
        {"header, no body",        sig + "\r\n" + std::string(22, 'A'), key, R::BodySize, ""},
        {"body of 12 bytes",       sig + "\r\n" + std::string(34, 'A'), key, R::BodySize, ""},
        {"cut short",              file.substr(0, file.size() - 3), key,   R::BodySize,  ""},
        {"padded",                 file + "\r\n",                   key,   R::BodySize,  ""},
        {"blank key",              file,                            " \t ", R::EmptyKey, ""},
        {"blank key, empty file",  "",                              "",    R::EmptyKey,  ""},
        {"wrong key",              file,                            Cp("Ключ-8"), R::Checksum, ""},
        {"body byte flipped",      flippedBody,                     key,   R::Checksum,  ""},
        {"extra block",            file + std::string(8, 'Z'),      key,   R::Checksum,  ""},
        {"filler 255, crc FFFF",   with([](auto& c) { c.storedFillerLength = 255; c.storedChecksum = 0xFFFF; }), key, R::Ok, ""},
        {"filler 255, true crc",   with([](auto& c) { c.storedFillerLength = 255; }), key, R::Checksum, ""},
        {"filler 0",               with([](auto& c) { c.text = "ab\r\n"; c.fillerLength = 1; c.storedFillerLength = 0; c.storedChecksum = 0; }), key, R::Checksum, ""},
        {"filler bytes of 255",    with([](auto& c) { c.fillerPattern = "\xFF"; c.fillerLength = 255; c.text = std::string(254, 'q'); }), key, R::Ok, std::string(254, 'q')},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Code and text are both checked, so a failed load must not return partial text.
        const CryptoLoadResult r = LoadCryptoFile(c.bytes, c.key);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.text, c.text);
    }
}

TEST(CryptoFileTest, EveryBodyByteIsCoveredByTheChecksum) {
    const CryptoFileContent c = Content(Cp("NU Ёлка\r\n"));
    const std::string file = WriteCryptoFile(c);
    // The body starts where the header parser says, so the loop damages only body bytes and leaves
    // the header, whose changes loading tolerates, alone.
    const std::size_t body = ParseCryptoHeader(file).bodyOffset;
    for (std::size_t i = body; i < file.size(); ++i) {
        std::string damaged = file;
        // One bit per trial, so every body byte is tested on its own.
        damaged[i] ^= 0x10;
        // Byte 0 of the stream only feeds the filler; every later byte reaches the text,
        // the checksum or the filler length.
        const CryptoResult code = LoadCryptoFile(damaged, c.key).code;
        EXPECT_EQ(code, CryptoResult::Checksum) << "byte " << i;
    }
}

TEST(CryptoFileTest, OnlyTheFirst64001BytesCount) {
    // Signature 21 bytes + 6 break bytes + 22 = 49, leaving 63952 bytes = 7994 blocks.
    CryptoFileContent c = Content();
    // The longer break pushes the body to end exactly at the limit with a whole number of blocks.
    c.lineBreak = "\r\n\r\n\r\n";
    c.text.assign(63952 - 3 - 5, 'T');
    const std::string exact = WriteCryptoFile(c);
    // Guards the arithmetic above: if the writer's layout changed, the rest of the test would no
    // longer be testing the limit.
    ASSERT_EQ(exact.size(), kCryptoFileLimit);
    EXPECT_EQ(LoadCryptoFile(exact, c.key).code, CryptoResult::Ok);
    // Anything beyond the limit is never looked at, even a megabyte of it.
    const CryptoLoadResult big = LoadCryptoFile(exact + std::string(1 << 20, '\xFF'), c.key);
    EXPECT_EQ(big.code, CryptoResult::Ok);
    EXPECT_EQ(big.text, c.text);

    // One more break byte makes a valid 64002-byte file whose read part ends mid-block.
    c.lineBreak += "\n";
    c.text.assign(63952 - 3 - 5, 'T');
    // A body that ends mid-block within the limit is reported as a size error, not cut to whole
    // blocks.
    EXPECT_EQ(LoadCryptoFile(WriteCryptoFile(c), c.key).code, CryptoResult::BodySize);
    // A megabyte of zeros fails on its signature before any size is considered.
    EXPECT_EQ(LoadCryptoFile(std::string(1 << 20, '\0'), c.key).code, CryptoResult::Signature);
}

TEST(CryptoHeaderTest, FindsAliasIdentifierAndBody) {
    CryptoFileContent c = Content();
    // Trailing blanks in the alias must come back as written, not trimmed.
    c.alias = Cp("Дача №2   ");
    c.identifier = "00A1B2C3D4E5";
    // A three-byte break of LF LF CR, so bodyOffset is 21 + 3 + 22 = 46.
    c.lineBreak = "\n\n\r";
    const std::string file = WriteCryptoFile(c);
    const CryptoHeader h = ParseCryptoHeader(file);
    EXPECT_TRUE(h.signatureOk);
    EXPECT_TRUE(h.fieldsComplete);
    EXPECT_EQ(h.alias, c.alias);
    EXPECT_EQ(h.identifier, c.identifier);
    EXPECT_EQ(h.bodyOffset, 21u + 3u + 22u);

    // A prefix that ends inside the identifier still tells the signature apart.
    const CryptoHeader cut = ParseCryptoHeader(std::string_view(file).substr(0, h.bodyOffset - 1));
    EXPECT_TRUE(cut.signatureOk);
    EXPECT_FALSE(cut.fieldsComplete);
    EXPECT_TRUE(cut.alias.empty() && cut.identifier.empty());
    // The first 24 bytes, signature and break, are replaced by a shortened Latin signature, which
    // must fail: only the full signature text is accepted.
    EXPECT_FALSE(ParseCryptoHeader("ZANOR\r\n" + file.substr(24)).signatureOk);
}

TEST(CryptoFileTest, ReadsAtMostTheLimitFromDisk) {
    // A fixed folder under the gtest temporary directory, removed at the end of the test.
    const auto dir = std::filesystem::path(testing::TempDir()) / "zanor_crypto_read";
    std::filesystem::create_directories(dir);
    const auto big = (dir / "big.cry").string();
    const auto small = (dir / "small.cry").string();
    ASSERT_TRUE(testsupport::WriteBytesToFile(big, std::string(100000, 'b')));
    ASSERT_TRUE(testsupport::WriteBytesToFile(small, "abc\r\n"));

    // Pre-filled so the reads can be seen to replace the contents rather than append.
    std::string bytes = "old";
    ASSERT_TRUE(ReadCryptoFileBytes(big, bytes));
    // A 100000-byte file yields only its first kCryptoFileLimit bytes.
    EXPECT_EQ(bytes, std::string(kCryptoFileLimit, 'b'));
    ASSERT_TRUE(ReadCryptoFileBytes(small, bytes));
    EXPECT_EQ(bytes, "abc\r\n");
    // A missing file returns false and leaves the output empty; a directory returns false too.
    EXPECT_FALSE(ReadCryptoFileBytes(dir / "missing.cry", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(ReadCryptoFileBytes(dir, bytes));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace zanor
