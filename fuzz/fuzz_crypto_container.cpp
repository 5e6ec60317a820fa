// The encrypted container on arbitrary bytes. Input: one byte giving the key length (mod 41),
// that many key bytes, then the file.

#include "crypto/CryptoFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// The first byte picks the key length mod 41, capped at the bytes that follow: a first byte of 45
// with 9 bytes left gives a key of 4 bytes, and the file is the remaining 5.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t keyLength = std::min<std::size_t>(data[0] % 41, size - 1);
    const std::string_view key(reinterpret_cast<const char*>(data + 1), keyLength);
    const std::string_view file(reinterpret_cast<const char*>(data + 1 + keyLength),
                                size - 1 - keyLength);

    const zanor::CryptoLoadResult r = zanor::LoadCryptoFile(file, key);
    // A load that fails must hand back no text.
    if (r.code != zanor::CryptoResult::Ok && !r.text.empty())
        std::abort();
    // Decrypted text never exceeds the file's own size or the crypto file limit.
    if (r.text.size() > std::min(file.size(), zanor::kCryptoFileLimit))
        std::abort();

    const zanor::CryptoHeader h = zanor::ParseCryptoHeader(file);
    // A header with complete fields has an alias and identifier of fixed size and a body offset
    // inside the file.
    if (h.fieldsComplete &&
        (h.alias.size() != zanor::kCryptoAliasSize ||
         h.identifier.size() != zanor::kCryptoIdentifierSize || h.bodyOffset > file.size()))
        std::abort();
    // With a key and a file within the limit, a valid header signature means the load did not fail
    // on the signature, and an invalid one means it did.
    if (r.code != zanor::CryptoResult::EmptyKey && file.size() <= zanor::kCryptoFileLimit &&
        h.signatureOk != (r.code != zanor::CryptoResult::Signature))
        std::abort();
    return 0;
}
