#include "crypto/Crc16.h"
#include "crypto/Gost28147.h"
#include "support/CryptoFileWriter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#ifdef ZANOR_HAVE_GCRYPT
#include <gcrypt.h>
#endif

namespace zanor {
namespace {

using testsupport::Block;

using KeyBytes = std::array<std::uint8_t, 32>;

std::vector<std::uint8_t> FromHex(std::string_view hex) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(std::uint8_t(std::stoul(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// The standard writes keys and blocks as big-endian numbers; here words are little-endian, so
// each 32-bit key word and the whole 64-bit block appear byte-reversed.
KeyBytes MagmaKey(std::string_view hex) {
    const auto be = FromHex(hex);
    KeyBytes key{};
    for (std::size_t j = 0; j < 8; ++j)
        for (std::size_t i = 0; i < 4; ++i)
            key[4 * j + i] = be[4 * j + 3 - i];
    return key;
}

Block MagmaBlock(std::string_view hex) {
    const auto be = FromHex(hex);
    Block b{};
    for (std::size_t i = 0; i < 8; ++i)
        b[i] = be[7 - i];
    return b;
}

Block Decrypt(const KeyBytes& key, Block block) {
    CryptoDecryptBlock(CryptoLoadKey(key), block);
    return block;
}

TEST(CipherTest, MagmaKnownAnswer) {
    // GOST R 34.12-2015, appendix A.2.
    const KeyBytes key =
        MagmaKey("ffeeddccbbaa99887766554433221100f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");
    const Block plain = MagmaBlock("fedcba9876543210");
    const Block cipher = MagmaBlock("4ee901e5c2d8ca3d");
    EXPECT_EQ(Decrypt(key, cipher), plain);
    // The test writer's reference cipher is held to the same vector in both directions.
    EXPECT_EQ(testsupport::ReferenceEncryptBlock(key, plain), cipher);
    EXPECT_EQ(testsupport::ReferenceDecryptBlock(key, cipher), plain);
}

TEST(CipherTest, BulkDecryptionMatchesBlockByBlock) {
    // 21 blocks: groups of the interleaved path plus a tail of single blocks.
    std::mt19937 rng(7);
    KeyBytes key;
    for (auto& b : key)
        b = std::uint8_t(rng());
    std::vector<std::uint8_t> data(21 * 8 + 5);
    for (auto& b : data)
        b = std::uint8_t(rng());
    auto expected = data;
    for (std::size_t at = 0; at + 8 <= expected.size(); at += 8) {
        Block b;
        std::copy_n(expected.begin() + at, 8, b.begin());
        b = testsupport::ReferenceDecryptBlock(key, b);
        std::copy(b.begin(), b.end(), expected.begin() + at);
    }
    CryptoDecryptBlocks(CryptoLoadKey(key), data);
    EXPECT_EQ(data, expected); // the partial tail is untouched
}

#ifdef ZANOR_HAVE_GCRYPT
TEST(CipherTest, AgreesWithLibgcrypt) {
    ASSERT_TRUE(gcry_check_version(nullptr));
    gcry_cipher_hd_t h = nullptr;
    ASSERT_EQ(gcry_cipher_open(&h, GCRY_CIPHER_GOST28147, GCRY_CIPHER_MODE_ECB, 0), 0u);
    // The same table by its identifier (gcry_cipher_set_sbox, spelled out: the macro ends in ';').
    char oid[] = "1.2.643.7.1.2.5.1.1";
    ASSERT_EQ(gcry_cipher_ctl(h, GCRYCTL_SET_SBOX, oid, 0), 0u) << "table not offered";
    std::mt19937 rng(2024);
    for (int round = 0; round < 5; ++round) {
        KeyBytes key;
        for (auto& b : key)
            b = std::uint8_t(rng());
        ASSERT_EQ(gcry_cipher_setkey(h, key.data(), key.size()), 0u);
        for (int i = 0; i < 4; ++i) {
            Block plain;
            for (auto& b : plain)
                b = std::uint8_t(rng());
            Block cipher{};
            ASSERT_EQ(gcry_cipher_encrypt(h, cipher.data(), 8, plain.data(), 8), 0u);
            SCOPED_TRACE(testing::Message() << "key set " << round << ", block " << i);
            EXPECT_EQ(Decrypt(key, cipher), plain);
        }
    }
    gcry_cipher_close(h);
}
#endif

TEST(ChecksumTest, KnownValues) {
    struct Case {
        std::string bytes;
        std::uint16_t crc;
    };
    const Case cases[] = {
        {"", 0xFFFF},
        {"123456789", 0x4B37},
        {std::string(1, '\0'), 0x40BF},
        {std::string("\x01\x03\x00\x00\x00\x0A", 6), 0xCDC5}, // on a Modbus line as C5 CD
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        const auto* p = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
        EXPECT_EQ(CryptoChecksum({p, c.bytes.size()}), c.crc);
    }
}

TEST(ChecksumTest, EveryLengthAndAlignmentMatchesBitwise) {
    // Covers the sliced loop, the byte tail and every split between them.
    std::mt19937 rng(11);
    std::string data(300, '\0');
    for (auto& c : data)
        c = char(rng());
    for (std::size_t start = 0; start < 17; ++start) {
        for (std::size_t len = 0; start + len <= data.size(); len += (len < 40 ? 1 : 37)) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(data.data()) + start;
            ASSERT_EQ(CryptoChecksum({p, len}),
                      testsupport::ReferenceCrc16({data.data() + start, len}))
                << "start " << start << " length " << len;
        }
    }
}

} // namespace
} // namespace zanor
