/*
 * Reads and decrypts the panel's encrypted configuration files. ParseCryptoHeader checks the first
 * line against the device signature and locates the alias, identifier and body. LoadCryptoFile
 * builds the cipher key from the typed text with CryptoKeyMaterial and decrypts the body in a
 * stack buffer. It then undoes the byte chaining and accepts the text only when its CRC-16 matches
 * the stored one. ReadCryptoFileBytes supplies at most kCryptoFileLimit bytes, and LoadCryptoFile
 * cuts its input to the same limit, so the body always fits that buffer.
 */
#include "crypto/CryptoFile.h"

#include "crypto/Crc16.h"
#include "crypto/Gost28147.h"
#include "textformat/Cp1251.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <span>
#include <system_error>

namespace zanor {
namespace {

constexpr char kCr = 13;
constexpr char kLf = 10;

// Blanks are every byte up to and including the space, as the panel trims its texts.
std::string_view TrimBlanks(std::string_view s) {
    // The cast to unsigned keeps Windows-1251 letters (codes above 127, negative as char) from
    // counting as blanks, while every control byte does count.
    const auto blank = [](char c) {
        return static_cast<unsigned char>(c) <= 32;
    };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Built once, on first use, from the device type converted to Windows-1251, trimmed and
// uppercased, so a comparison only has to uppercase the file's side.
const std::string& UpperSignature() {
    static const std::string signature =
        Cp1251UpperText(TrimBlanks(Utf8ToCp1251Lossy(kCryptoDeviceType)));
    return signature;
}

// Rotates a byte right by one bit; for example, 0x03 becomes 0x81.
constexpr std::uint8_t Ror1(std::uint8_t v) {
    return std::uint8_t((v >> 1) | (v << 7));
}

} // namespace

CryptoHeader ParseCryptoHeader(std::string_view fileBytes) {
    CryptoHeader h;
    // Every file of a listed folder comes through here: compared in place, nothing copied.
    std::size_t lineEnd = 0;
    // The signature line ends at the first CR or LF, or at the end of the bytes when there is
    // neither.
    while (lineEnd < fileBytes.size() && fileBytes[lineEnd] != kCr && fileBytes[lineEnd] != kLf)
        ++lineEnd;
    const std::string_view line = TrimBlanks(fileBytes.substr(0, lineEnd));
    const std::string& signature = UpperSignature();
    if (line.size() != signature.size())
        return h;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (Cp1251Upper(static_cast<unsigned char>(line[i])) !=
            static_cast<unsigned char>(signature[i]))
            return h;
    h.signatureOk = true;
    std::size_t pos = lineEnd;
    while (pos < fileBytes.size() && (fileBytes[pos] == kCr || fileBytes[pos] == kLf))
        ++pos;
    // Example: a signature line ending at 25 and followed by CR LF gives pos 27 and bodyOffset 27
    // + 10 + 12 = 49.
    h.bodyOffset = pos + kCryptoAliasSize + kCryptoIdentifierSize;
    if (h.bodyOffset <= fileBytes.size()) {
        h.fieldsComplete = true;
        h.alias = fileBytes.substr(pos, kCryptoAliasSize);
        h.identifier = fileBytes.substr(pos + kCryptoAliasSize, kCryptoIdentifierSize);
    }
    return h;
}

std::string CryptoKeyMaterial(std::string_view keyText) {
    // Example: "abc" doubles to 6, 12, 24 and 48 bytes and is then cut to 32, ending in "ab".
    std::string material(TrimBlanks(keyText));
    if (material.empty())
        return material;
    while (material.size() < kCryptoKeySize)
        material += material;
    material.resize(kCryptoKeySize);
    return material;
}

CryptoLoadResult LoadCryptoFile(std::string_view fileBytes, std::string_view keyText) {
    const std::string material = CryptoKeyMaterial(keyText);
    // Only a blank key gives material shorter than 32 bytes, since any other key is padded to
    // exactly 32.
    if (material.size() < kCryptoKeySize)
        return {CryptoResult::EmptyKey, {}};
    const CryptoKey key = CryptoLoadKey(std::span<const std::uint8_t, kCryptoKeySize>(
        reinterpret_cast<const std::uint8_t*>(material.data()), kCryptoKeySize));

    fileBytes = fileBytes.substr(0, kCryptoFileLimit);
    const CryptoHeader header = ParseCryptoHeader(fileBytes);
    if (!header.signatureOk)
        return {CryptoResult::Signature, {}};
    // The >= test rejects an empty body and also a header that runs past the end of the bytes; a
    // remainder that is not a multiple of 8 is rejected as well.
    if (header.bodyOffset >= fileBytes.size() ||
        (fileBytes.size() - header.bodyOffset) % kCryptoBlockSize != 0)
        return {CryptoResult::BodySize, {}};

    // The body is shorter than the file, so one buffer of the file's limit always holds it.
    std::array<std::uint8_t, kCryptoFileLimit> buffer;
    const std::size_t total = fileBytes.size() - header.bodyOffset;
    std::copy_n(fileBytes.data() + header.bodyOffset, total, buffer.data());
    const std::span<std::uint8_t> stream(buffer.data(), total);
    CryptoDecryptBlocks(key, stream);

    // Undo the chaining from the end, so each byte's predecessor is still the decrypted value.
    // The first byte has no predecessor; 0 stands in for it, and it only ever lands in the filler.
    for (std::size_t i = total - 1; i > 0; --i)
        stream[i] = Ror1(stream[i]) ^ stream[i - 1];
    stream[0] = Ror1(stream[0]);

    // The decrypted stream ends with the checksum high byte, the checksum low byte and the filler
    // length; total is at least 8 here, so textEnd cannot underflow. Example: total 16 and a last
    // byte of 5 give text bytes 5..12 and a checksum from bytes 13 and 14; a filler length beyond
    // textEnd yields an empty text.
    const std::size_t textEnd = total - 3;
    const std::size_t textBegin = std::min<std::size_t>(stream[total - 1], textEnd);
    const std::uint16_t stored = std::uint16_t(stream[total - 3] << 8 | stream[total - 2]);
    const auto text = stream.subspan(textBegin, textEnd - textBegin);
    if (CryptoChecksum(text) != stored)
        return {CryptoResult::Checksum, {}};
    return {CryptoResult::Ok, std::string(text.begin(), text.end())};
}

bool ReadCryptoFileBytes(const std::filesystem::path& path, std::string& bytes) {
    bytes.clear();
    std::error_code ec;
    // A directory is refused by its type before any attempt to open it as a stream, and ec keeps a
    // failed status query from throwing.
    if (std::filesystem::is_directory(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.resize(kCryptoFileLimit);
    // A file shorter than the limit sets eof and fail but not bad, so it is accepted, and gcount
    // trims the buffer to the bytes actually read.
    in.read(bytes.data(), std::streamsize(bytes.size()));
    if (in.bad()) {
        bytes.clear();
        return false;
    }
    bytes.resize(std::size_t(in.gcount()));
    return true;
}

} // namespace zanor
