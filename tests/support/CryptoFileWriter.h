#pragma once
// Test-only writer of encrypted configuration files ("*.cry"): the exact inverse of
// zanor::LoadCryptoFile, so tests make their fixtures instead of carrying opaque files.
// The product never encrypts; this writer carries its own plain, nibble-by-nibble cipher so that
// it also serves as an independent reference for the product's table-driven decryption.
//
//   CryptoFileContent c;
//   c.text = zanor::Utf8ToCp1251Lossy("Привет\r\n");
//   c.key = "secret";
//   std::string file = WriteCryptoFile(c);   // LoadCryptoFile(file, "secret") gives c.text back

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zanor::testsupport {

struct CryptoFileContent {
    std::string text;             // the configuration text, Windows-1251 bytes
    std::string key = "zanor618"; // as typed; trimmed and repeated as the reader does
    // Filler before the text: fillerLength bytes taken cyclically from fillerPattern. A negative
    // length picks the smallest length of at least 1 that makes the stream whole blocks; an
    // explicit length must do so itself (otherwise std::invalid_argument).
    int fillerLength = -1;
    std::string fillerPattern = "\x5A\xC3\x11";
    std::string alias = "Object 1  ";        // exactly 10 bytes
    std::string identifier = "0123456789AB"; // exactly 12 bytes
    std::string signatureLine;               // empty: the device type in Windows-1251
    std::string lineBreak = "\r\n";
    // Crafting damaged streams: values stored in place of the true checksum or filler length.
    std::optional<std::uint16_t> storedChecksum;
    std::optional<std::uint8_t> storedFillerLength;
};

// The plain stream: filler, text, checksum (high, low), filler length.
std::string MakeCryptoPlainStream(const CryptoFileContent& content);
// The encrypted body of a plain stream (whole blocks only, else std::invalid_argument).
// The chaining takes 0 as the first byte's predecessor, as the reader does.
std::string EncryptCryptoBody(std::string_view plainStream, std::string_view keyText);
// The whole file.
std::string WriteCryptoFile(const CryptoFileContent& content);

// Reference GOST 28147-89 with the product's substitution table, straight from the definition
// (32-bit words little-endian, block N1 = bytes 0..3, N2 = bytes 4..7).
using Block = std::array<std::uint8_t, 8>;
Block ReferenceEncryptBlock(std::span<const std::uint8_t, 32> keyMaterial, Block block);
Block ReferenceDecryptBlock(std::span<const std::uint8_t, 32> keyMaterial, Block block);

// Reference CRC-16/MODBUS, bit by bit.
std::uint16_t ReferenceCrc16(std::string_view bytes);

// Writes bytes to a file, replacing it; returns false on failure.
bool WriteBytesToFile(const std::string& path, std::string_view bytes);

} // namespace zanor::testsupport
