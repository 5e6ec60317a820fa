/*
 * Builds encrypted configuration files for tests in three steps. MakeCryptoPlainStream lays out
 * filler, text, checksum and filler length. EncryptCryptoBody chains those bytes with Rol1 and
 * encrypts each 8-byte block with ReferenceEncryptBlock. WriteCryptoFile puts the clear header in
 * front of the body. Round and Crypt treat each block as two little-endian 32-bit halves.
 */
#include "support/CryptoFileWriter.h"

#include "crypto/CryptoFile.h"
#include "crypto/Gost28147.h"
#include "textformat/Cp1251.h"

#include <fstream>
#include <stdexcept>

namespace zanor::testsupport {
namespace {

std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

void PutLe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

// One round adds the key word modulo 2^32, passes nibble i of the sum through row i of CryptoSBox,
// then rotates the 32-bit result left by 11.
std::uint32_t Round(std::uint32_t n1, std::uint32_t k) {
    const std::uint32_t s = n1 + k;
    std::uint32_t r = 0;
    for (int i = 0; i < 8; ++i)
        r |= std::uint32_t(CryptoSBox[i][(s >> (4 * i)) & 0xF]) << (4 * i);
    return (r << 11) | (r >> 21);
}

// order[r] picks which 32-bit key word feeds round r. The halves are written back swapped (N2
// first), which undoes the swap made by the last round.
Block Crypt(std::span<const std::uint8_t, 32> keyMaterial, Block block, const int (&order)[32]) {
    std::uint32_t n1 = Le32(block.data());
    std::uint32_t n2 = Le32(block.data() + 4);
    for (int r = 0; r < 32; ++r) {
        const std::uint32_t next = Round(n1, Le32(keyMaterial.data() + 4 * order[r])) ^ n2;
        n2 = n1;
        n1 = next;
    }
    PutLe32(block.data(), n2);
    PutLe32(block.data() + 4, n1);
    return block;
}

constexpr std::uint8_t Rol1(std::uint8_t v) {
    return std::uint8_t((v << 1) | (v >> 7));
}

} // namespace

// Key words 0..7 are used three times, then 7..0.
Block ReferenceEncryptBlock(std::span<const std::uint8_t, 32> keyMaterial, Block block) {
    static constexpr int order[32] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7,
                                      0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0};
    return Crypt(keyMaterial, block, order);
}

// This schedule is the encryption schedule reversed, so it undoes ReferenceEncryptBlock under the
// same key.
Block ReferenceDecryptBlock(std::span<const std::uint8_t, 32> keyMaterial, Block block) {
    static constexpr int order[32] = {0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0,
                                      7, 6, 5, 4, 3, 2, 1, 0, 7, 6, 5, 4, 3, 2, 1, 0};
    return Crypt(keyMaterial, block, order);
}

// Starts at 0xFFFF and shifts right, xoring in 0xA001 whenever the bit shifted out is set.
std::uint16_t ReferenceCrc16(std::string_view bytes) {
    std::uint16_t crc = 0xFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? std::uint16_t((crc >> 1) ^ 0xA001) : std::uint16_t(crc >> 1);
    }
    return crc;
}

std::string MakeCryptoPlainStream(const CryptoFileContent& content) {
    // The stream is filler + text + 3 trailing bytes. The loop grows the filler from 1 until that
    // total is a multiple of 8: a 4-byte text gets filler 1 (1+4+3=8), while a 5-byte text needs
    // 8.
    int filler = content.fillerLength;
    if (filler < 0) {
        filler = 1;
        while ((filler + content.text.size() + 3) % 8 != 0)
            ++filler;
    }
    // The filler length is stored in one byte, so 255 is the most it can hold.
    if (filler > 255 || (filler + content.text.size() + 3) % 8 != 0)
        throw std::invalid_argument("filler length does not give whole blocks");
    if (content.fillerPattern.empty())
        throw std::invalid_argument("empty filler pattern");

    std::string stream;
    for (int i = 0; i < filler; ++i)
        stream += content.fillerPattern[std::size_t(i) % content.fillerPattern.size()];
    stream += content.text;
    // The checksum covers only the text, not the filler, and is written high byte first.
    const std::uint16_t crc = content.storedChecksum.value_or(ReferenceCrc16(content.text));
    stream += char(crc >> 8);
    stream += char(crc & 0xFF);
    stream += char(content.storedFillerLength.value_or(std::uint8_t(filler)));
    return stream;
}

std::string EncryptCryptoBody(std::string_view plainStream, std::string_view keyText) {
    if (plainStream.empty() || plainStream.size() % 8 != 0)
        throw std::invalid_argument("plain stream is not whole blocks");
    const std::string material = CryptoKeyMaterial(keyText);
    // Material of any size other than 32 bytes, which is eight 32-bit key words, is rejected.
    if (material.size() != 32)
        throw std::invalid_argument("blank key");
    const std::span<const std::uint8_t, 32> key(
        reinterpret_cast<const std::uint8_t*>(material.data()), 32);

    // D[i] = ROL1(P[i] xor D[i-1]), with 0 before the first byte.
    std::string chained(plainStream.size(), '\0');
    // For example, a first byte of 0x01 xor 0 gives 0x01, which rotates to 0x02 and becomes the
    // predecessor of the next byte.
    std::uint8_t previous = 0;
    for (std::size_t i = 0; i < plainStream.size(); ++i) {
        previous = Rol1(std::uint8_t(static_cast<std::uint8_t>(plainStream[i]) ^ previous));
        chained[i] = char(previous);
    }

    std::string body;
    for (std::size_t at = 0; at < chained.size(); at += 8) {
        Block block;
        for (std::size_t i = 0; i < 8; ++i)
            block[i] = static_cast<std::uint8_t>(chained[at + i]);
        for (const std::uint8_t b : ReferenceEncryptBlock(key, block))
            body += char(b);
    }
    return body;
}

std::string WriteCryptoFile(const CryptoFileContent& content) {
    // The fixed alias and identifier sizes keep the body at a known offset after the line break.
    if (content.alias.size() != kCryptoAliasSize ||
        content.identifier.size() != kCryptoIdentifierSize)
        throw std::invalid_argument("alias must be 10 bytes and identifier 12");
    std::string file = content.signatureLine.empty() ? Utf8ToCp1251Lossy(kCryptoDeviceType)
                                                     : content.signatureLine;
    file += content.lineBreak;
    file += content.alias;
    file += content.identifier;
    file += EncryptCryptoBody(MakeCryptoPlainStream(content), content.key);
    return file;
}

bool WriteBytesToFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    // Returns false if opening, writing or closing failed, because the stream's error state
    // survives close.
    return bool(out);
}

} // namespace zanor::testsupport
