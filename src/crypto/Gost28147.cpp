#include "crypto/Gost28147.h"

namespace zanor {
namespace {

constexpr std::uint32_t Rol32(std::uint32_t v, int n) {
    return (v << n) | (v >> (32 - n));
}

// One 256-entry table per byte of the round's 32-bit word: both substitution rows of that byte
// and the rotation by 11 folded together, so a round is four look-ups and three exclusive-ors.
using RoundTables = std::array<std::array<std::uint32_t, 256>, 4>;

constexpr RoundTables MakeRoundTables() {
    RoundTables t{};
    for (int k = 0; k < 4; ++k) {
        for (int b = 0; b < 256; ++b) {
            const std::uint32_t low = CryptoSBox[2 * k][b & 0x0F];
            const std::uint32_t high = CryptoSBox[2 * k + 1][b >> 4];
            t[k][b] = Rol32(((high << 4) | low) << (8 * k), 11);
        }
    }
    return t;
}

constexpr RoundTables kRound = MakeRoundTables();

inline std::uint32_t RoundFunction(std::uint32_t x) {
    return kRound[0][x & 0xFF] ^ kRound[1][(x >> 8) & 0xFF] ^ kRound[2][(x >> 16) & 0xFF] ^
           kRound[3][x >> 24];
}

inline std::uint32_t GetLe32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

inline void PutLe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

// Key words in the order of the 32 decryption rounds: K0..K7 once, then K7..K0 three times.
using Schedule = std::array<std::uint32_t, 32>;

Schedule DecryptionSchedule(const CryptoKey& key) {
    Schedule s{};
    for (int i = 0; i < 8; ++i) {
        s[i] = key.words[i];
        for (int r = 1; r < 4; ++r)
            s[8 * r + i] = key.words[7 - i];
    }
    return s;
}

// Decrypts W adjacent blocks at p. The rounds of independent blocks are interleaved so that
// their table look-ups overlap instead of waiting on one another.
template <std::size_t W> inline void DecryptGroup(const Schedule& s, std::uint8_t* p) {
    std::uint32_t n1[W];
    std::uint32_t n2[W];
    for (std::size_t w = 0; w < W; ++w) {
        n1[w] = GetLe32(p + 8 * w);
        n2[w] = GetLe32(p + 8 * w + 4);
    }
    // Two rounds per step: the halves trade roles instead of being swapped.
    for (std::size_t r = 0; r < 32; r += 2) {
        const std::uint32_t ka = s[r];
        const std::uint32_t kb = s[r + 1];
#pragma GCC unroll 16
        for (std::size_t w = 0; w < W; ++w)
            n2[w] ^= RoundFunction(n1[w] + ka);
#pragma GCC unroll 16
        for (std::size_t w = 0; w < W; ++w)
            n1[w] ^= RoundFunction(n2[w] + kb);
    }
    // After an even number of rounds the final exchange puts N2 first.
    for (std::size_t w = 0; w < W; ++w) {
        PutLe32(p + 8 * w, n2[w]);
        PutLe32(p + 8 * w + 4, n1[w]);
    }
}

} // namespace

CryptoKey CryptoLoadKey(std::span<const std::uint8_t, kCryptoKeySize> keyMaterial) {
    CryptoKey key;
    for (std::size_t j = 0; j < key.words.size(); ++j)
        key.words[j] = GetLe32(keyMaterial.data() + 4 * j);
    return key;
}

void CryptoDecryptBlock(const CryptoKey& key, std::span<std::uint8_t, kCryptoBlockSize> block) {
    DecryptGroup<1>(DecryptionSchedule(key), block.data());
}

void CryptoDecryptBlocks(const CryptoKey& key, std::span<std::uint8_t> data) {
    constexpr std::size_t kWide = 16;
    const Schedule s = DecryptionSchedule(key);
    const std::size_t blocks = data.size() / kCryptoBlockSize;
    std::uint8_t* p = data.data();
    std::size_t i = 0;
    for (; i + kWide <= blocks; i += kWide)
        DecryptGroup<kWide>(s, p + i * kCryptoBlockSize);
    for (; i < blocks; ++i)
        DecryptGroup<1>(s, p + i * kCryptoBlockSize);
}

} // namespace zanor
