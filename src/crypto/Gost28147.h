#pragma once
// GOST 28147-89 block cipher, simple substitution mode, decryption direction only: the panel
// encrypts its configuration files and this program only ever reads them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zanor {

inline constexpr std::size_t kCryptoBlockSize = 8;
inline constexpr std::size_t kCryptoKeySize = 32;

// The substitution table the panel uses (GOST R 34.12-2015, parameter set tc26 Z). Rows 2k and
// 2k+1 serve byte k of a 32-bit word (k = 0 the least significant): row 2k its low four bits,
// row 2k+1 its high four bits.
// clang-format off
inline constexpr std::array<std::array<std::uint8_t, 16>, 8> CryptoSBox = {{
    {12, 4, 6, 2, 10, 5, 11, 9, 14, 8, 13, 7, 0, 3, 15, 1},
    {6, 8, 2, 3, 9, 10, 5, 12, 1, 14, 4, 7, 11, 13, 0, 15},
    {11, 3, 5, 8, 2, 15, 10, 13, 14, 1, 7, 4, 12, 9, 6, 0},
    {12, 8, 2, 1, 13, 4, 15, 6, 7, 0, 10, 5, 3, 14, 9, 11},
    {7, 15, 5, 10, 8, 1, 6, 13, 0, 9, 3, 14, 11, 4, 2, 12},
    {5, 13, 15, 6, 9, 2, 12, 10, 11, 7, 8, 1, 4, 3, 14, 0},
    {8, 14, 2, 5, 6, 9, 1, 12, 15, 4, 11, 0, 13, 10, 3, 7},
    {1, 7, 14, 13, 0, 5, 8, 3, 4, 15, 10, 6, 9, 12, 11, 2},
}};
// clang-format on

// Eight 32-bit key words; word j is the little-endian value of key-material bytes 4j..4j+3.
struct CryptoKey {
    std::array<std::uint32_t, 8> words{};
};

CryptoKey CryptoLoadKey(std::span<const std::uint8_t, kCryptoKeySize> keyMaterial);

// Decrypts one block in place. Bytes 0..3 and 4..7 are the little-endian words N1 and N2.
void CryptoDecryptBlock(const CryptoKey& key, std::span<std::uint8_t, kCryptoBlockSize> block);

// Decrypts every whole block of data in place (independent blocks are worked on side by side);
// a trailing partial block is left as it is.
void CryptoDecryptBlocks(const CryptoKey& key, std::span<std::uint8_t> data);

} // namespace zanor
