// Decryption, checksum and the whole container read on a 64,000-byte body, beside libgcrypt's
// GOST 28147-89 (same substitution table, ECB) and Boost's table-driven CRC.

#include "crypto/Crc16.h"
#include "crypto/CryptoFile.h"
#include "crypto/Gost28147.h"
#include "textformat/Cp1251.h"

#include <benchmark/benchmark.h>
#include <boost/crc.hpp>
#include <gcrypt.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// The one body size for every benchmark here, and the exact size MakeFile must produce, header
// included, or it aborts.
constexpr std::size_t kBody = 64000;
const std::string kKey = "0123456789abcdefghijklmnopqrstuv";

// The same seed always gives the same bytes, so each zanor/libgcrypt or zanor/Boost pair works on
// identical input (seed 1 for decryption, 2 for the checksum); each draw keeps only its low 8
// bits.
std::vector<std::uint8_t> RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> v(n);
    for (auto& b : v)
        b = std::uint8_t(rng());
    return v;
}

gcry_cipher_hd_t OpenGcrypt() {
    // A function-local static, so libgcrypt is initialised exactly once, before the first handle,
    // whichever benchmark asks first.
    static const bool ready = [] {
        gcry_check_version(nullptr);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    (void)ready;
    gcry_cipher_hd_t h = nullptr;
    char oid[] = "1.2.643.7.1.2.5.1.1"; // the same table
    // Any failure aborts the program rather than letting a wrongly set-up cipher be timed.
    if (gcry_cipher_open(&h, GCRY_CIPHER_GOST28147, GCRY_CIPHER_MODE_ECB, 0) != 0 ||
        gcry_cipher_ctl(h, GCRYCTL_SET_SBOX, oid, 0) != 0 ||
        gcry_cipher_setkey(h, kKey.data(), kKey.size()) != 0)
        std::abort();
    return h;
}

void BM_Decrypt64000_zanor(benchmark::State& state) {
    auto data = RandomBytes(kBody, 1);
    const zanor::CryptoKey key = zanor::CryptoLoadKey(
        std::span<const std::uint8_t, 32>(reinterpret_cast<const std::uint8_t*>(kKey.data()), 32));
    for (auto _ : state) {
        // Decrypts in place, so every iteration works on the previous one's output; the work per
        // byte does not depend on the content.
        zanor::CryptoDecryptBlocks(key, data);
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBody));
}
BENCHMARK(BM_Decrypt64000_zanor);

void BM_Decrypt64000_libgcrypt(benchmark::State& state) {
    auto data = RandomBytes(kBody, 1);
    gcry_cipher_hd_t h = OpenGcrypt();
    for (auto _ : state) {
        // ECB over the whole buffer in place, with no IV (null pointer, length 0).
        if (gcry_cipher_decrypt(h, data.data(), data.size(), nullptr, 0) != 0)
            state.SkipWithError("gcry_cipher_decrypt failed");
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    gcry_cipher_close(h);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBody));
}
BENCHMARK(BM_Decrypt64000_libgcrypt);

void BM_Crc64000_zanor(benchmark::State& state) {
    const auto data = RandomBytes(kBody, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(zanor::CryptoChecksum(data));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBody));
}
BENCHMARK(BM_Crc64000_zanor);

void BM_Crc64000_boost(benchmark::State& state) {
    const auto data = RandomBytes(kBody, 2);
    for (auto _ : state) {
        // 16-bit, polynomial 0x8005, initial value 0xFFFF, no final xor, input and output
        // reflected; rebuilt each iteration so every pass starts from the initial value.
        boost::crc_optimal<16, 0x8005, 0xFFFF, 0, true, true> crc;
        crc.process_bytes(data.data(), data.size());
        benchmark::DoNotOptimize(crc.checksum());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBody));
}
BENCHMARK(BM_Crc64000_boost);

// A well-formed 64,000-byte file, made with libgcrypt's encryption and Boost's CRC
// so that the product's reader is measured on a file it did not write itself.
std::string MakeFile() {
    // Signature 21 bytes, a 5-byte line break run, alias and identifier: 48 bytes of header.
    constexpr std::size_t kStream = kBody - 48;
    std::string text;
    const auto noise = RandomBytes(kStream, 3);
    // Leaves room for one filler-length byte in front and three bytes behind; with kStream 63952
    // the text fills plain[1..63948], the CRC takes 63949 and 63950, and 63951 holds the last
    // byte.
    for (std::size_t i = 0; text.size() < kStream - 4; ++i)
        text += char('A' + noise[i] % 26);
    std::vector<std::uint8_t> plain(kStream);
    plain[0] = 1; // filler length 1
    std::copy(text.begin(), text.end(), plain.begin() + 1);
    boost::crc_optimal<16, 0x8005, 0xFFFF, 0, true, true> crc;
    // The CRC covers the text alone and is stored high byte first.
    crc.process_bytes(text.data(), text.size());
    plain[kStream - 3] = std::uint8_t(crc.checksum() >> 8);
    plain[kStream - 2] = std::uint8_t(crc.checksum());
    plain[kStream - 1] = 1;
    // Each stored byte is the previous stored byte xor the plain byte, rotated left by one: with P
    // 0x01 and previous 0, x is 0x01 and D becomes 0x02.
    std::uint8_t previous = 0; // chain: D[i] = ROL1(P[i] xor D[i-1])
    for (auto& b : plain) {
        const std::uint8_t x = b ^ previous;
        b = previous = std::uint8_t((x << 1) | (x >> 7));
    }
    gcry_cipher_hd_t h = OpenGcrypt();
    // Encryption comes after the chaining, so the reader has to decrypt first and then undo the
    // chain.
    if (gcry_cipher_encrypt(h, plain.data(), plain.size(), nullptr, 0) != 0)
        std::abort();
    gcry_cipher_close(h);
    std::string file = zanor::Utf8ToCp1251Lossy(zanor::kCryptoDeviceType);
    // Five line-break bytes, a 10-character alias field and a 12-character identifier; with the
    // signature these must add up to the 48 bytes taken off kStream.
    file += "\r\n\r\n\nAlias     0123456789AB";
    file.append(plain.begin(), plain.end());
    if (file.size() != kBody)
        std::abort();
    return file;
}

void BM_LoadCryptoFile64000(benchmark::State& state) {
    const std::string file = MakeFile();
    // Checked once before timing, so a file the reader rejects is not timed as if it loaded.
    if (zanor::LoadCryptoFile(file, kKey).code != zanor::CryptoResult::Ok)
        state.SkipWithError("bench file does not load");
    for (auto _ : state) {
        auto r = zanor::LoadCryptoFile(file, kKey);
        benchmark::DoNotOptimize(r.text.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBody));
}
BENCHMARK(BM_LoadCryptoFile64000);

} // namespace

BENCHMARK_MAIN();
