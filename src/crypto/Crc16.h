#pragma once
// CRC-16/MODBUS: reflected polynomial 0xA001, initial value 0xFFFF, no final exclusive-or.

#include <cstdint>
#include <span>

namespace zanor {

// 0xFFFF for an empty range.
std::uint16_t CryptoChecksum(std::span<const std::uint8_t> bytes);

} // namespace zanor
