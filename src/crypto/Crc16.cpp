#include "crypto/Crc16.h"

#include <array>
#include <bit>
#include <cstring>

namespace zanor {
namespace {

constexpr std::uint16_t kPoly = 0xA001;
constexpr std::size_t kSlices = 16;

// Table k gives the effect of a byte followed by k zero bytes, so sixteen bytes are folded into
// the register with sixteen independent look-ups instead of a chain of sixteen.
using SliceTables = std::array<std::array<std::uint16_t, 256>, kSlices>;

constexpr SliceTables MakeSliceTables() {
    SliceTables t{};
    for (unsigned b = 0; b < 256; ++b) {
        std::uint16_t crc = std::uint16_t(b);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? std::uint16_t((crc >> 1) ^ kPoly) : std::uint16_t(crc >> 1);
        t[0][b] = crc;
    }
    for (std::size_t k = 1; k < kSlices; ++k)
        for (unsigned b = 0; b < 256; ++b)
            t[k][b] = std::uint16_t((t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFF]);
    return t;
}

constexpr SliceTables kTables = MakeSliceTables();

inline std::uint64_t GetLe64(const std::uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    } else {
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i)
            v = (v << 8) | p[i];
        return v;
    }
}

} // namespace

std::uint16_t CryptoChecksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFF;
    const std::uint8_t* p = bytes.data();
    std::size_t n = bytes.size();
    for (; n >= kSlices; n -= kSlices, p += kSlices) {
        const std::uint64_t lo = GetLe64(p) ^ crc;
        const std::uint64_t hi = GetLe64(p + 8);
        std::uint32_t x = 0;
        // Unrolled in every build type: -O2 keeps these loops, and their counters cost a third
        // of the time.
#pragma GCC unroll 8
        for (std::size_t i = 0; i < 8; ++i)
            x ^= kTables[kSlices - 1 - i][(lo >> (8 * i)) & 0xFF];
#pragma GCC unroll 8
        for (std::size_t i = 0; i < 8; ++i)
            x ^= kTables[7 - i][(hi >> (8 * i)) & 0xFF];
        crc = x;
    }
    for (; n > 0; --n, ++p)
        crc = (crc >> 8) ^ kTables[0][(crc ^ *p) & 0xFF];
    return std::uint16_t(crc);
}

} // namespace zanor
