#pragma once
// The encrypted configuration file ("*.cry") that the panel produces:
//   signature line | run of CR/LF | alias (10 bytes) | identifier (12 bytes) | body (8 x N bytes)
// The body decrypts to a chained stream: filler, text, checksum (high, low), filler length.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace zanor {

inline constexpr std::size_t kCryptoFileLimit = 64001; // bytes of a file that are looked at
inline constexpr std::size_t kCryptoAliasSize = 10;
inline constexpr std::size_t kCryptoIdentifierSize = 12;

// UTF-8; the signature line holds it in Windows-1251.
inline constexpr std::string_view kCryptoDeviceType = "ЗАНОР Велмор 18кГц 16";

enum class CryptoResult : int {
    Ok = 0,
    Signature = 1, // not this device's file (also an empty file)
    BodySize = 2,  // the body is not a positive number of whole blocks
    EmptyKey = 3,  // the key is blank
    Checksum = 4,  // wrong key or damaged body
};

struct [[nodiscard]] CryptoLoadResult {
    CryptoResult code = CryptoResult::Signature;
    std::string text; // Windows-1251; empty unless code is Ok
};

struct [[nodiscard]] CryptoHeader {
    bool signatureOk = false;
    // The alias and identifier lie wholly inside the bytes given; otherwise both are empty.
    bool fieldsComplete = false;
    std::string_view alias; // views into the bytes given
    std::string_view identifier;
    std::size_t bodyOffset = 0; // the byte after the identifier; may lie beyond the bytes given
};

// The plain part of a file: signature check (blanks around it and letter case do not matter),
// then the alias and identifier after the line break run. Works on any prefix of a file.
CryptoHeader ParseCryptoHeader(std::string_view fileBytes);

// The 32 bytes the cipher key is made of: the key as typed without blanks (bytes up to and
// including the space) at either end, repeated to 32 bytes. Empty when the key is blank.
std::string CryptoKeyMaterial(std::string_view keyText);

// Decrypts a file's bytes (bytes beyond kCryptoFileLimit are ignored) with the key as typed.
CryptoLoadResult LoadCryptoFile(std::string_view fileBytes, std::string_view keyText);

// The first kCryptoFileLimit bytes of a file (all of a shorter one). False when it can't be read.
[[nodiscard]] bool ReadCryptoFileBytes(const std::filesystem::path& path, std::string& bytes);

} // namespace zanor
