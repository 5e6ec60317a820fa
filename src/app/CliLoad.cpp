#include "app/CliLoad.h"

#include "app/ZanorCfg.h"
#include "crypto/CryptoFile.h"
#include "textformat/ConfigLoad.h"
#include "textformat/Lexems.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zanorcfg {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The file's bytes up to `limit`, or nullopt after complaining.
std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t limit) {
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    std::string bytes;
    if (file) {
        char buffer[65536];
        std::size_t n = 0;
        while (bytes.size() < limit &&
               (n = std::fread(buffer, 1, std::min(sizeof buffer, limit - bytes.size()),
                               file.get())) > 0)
            bytes.append(buffer, n);
        if (!std::ferror(file.get()))
            return bytes;
    }
    const int error = errno;
    Complain("cannot open \"" + path + "\"" +
             (error ? std::string(": ") + std::strerror(error) : "") +
             "; check that the file exists and can be read");
    return std::nullopt;
}

// ---- Encrypted files -------------------------------------------------------------------
// Everything that concerns ".cry" files stays in this one function.
int LoadEncryptedForTool(const std::string& path, const std::string& fileBytes,
                         const std::optional<std::string>& key, zanor::T_Command_DEVICE& config) {
    const std::string typedKey = key.value_or(std::string());
    const zanor::CryptoLoadResult r = zanor::LoadCryptoFile(fileBytes, typedKey);
    const std::string file = "\"" + path + "\"";
    switch (r.code) {
    case zanor::CryptoResult::Ok:
        break;
    case zanor::CryptoResult::Signature:
        Complain(file + " is not an encrypted configuration of the device \"" +
                 std::string(zanor::kCryptoDeviceType) + "\"; check where the file came from");
        return kExitSignature;
    case zanor::CryptoResult::BodySize:
        Complain(file + " has a wrong size for an encrypted configuration (cut short or "
                        "damaged); check where the file came from");
        return kExitBodySize;
    case zanor::CryptoResult::EmptyKey:
        Complain(file + (key ? " is encrypted and the key given is blank" : " is encrypted") +
                 "; give its key with --key KEY");
        return kExitEmptyKey;
    case zanor::CryptoResult::Checksum:
        Complain(file + " does not decrypt: the key is wrong or the file is damaged; "
                        "check the key");
        return kExitChecksum;
    }
    // The decrypted text reaches the reader as it is, with one line end added.
    zanor::TLexPipe lexPipe;
    zanor::TLexema lexema;
    zanor::LoadFormFromFile(config, lexPipe, lexema, r.text + "\r\n", typedKey);
    return kExitOk;
}
// ---- end of encrypted files ------------------------------------------------------------

int LoadPlainForTool(const std::string& fileBytes, const std::optional<std::string>& key,
                     zanor::T_Command_DEVICE& config) {
    zanor::TLexPipe lexPipe;
    zanor::TLexema lexema;
    zanor::LoadFormFromFile(config, lexPipe, lexema, zanor::PlainFileToConfigText(fileBytes),
                            key.value_or(std::string()));
    return kExitOk;
}

} // namespace

int LoadConfigForTool(const std::string& path, const std::optional<std::string>& key,
                      zanor::T_Command_DEVICE& config) {
    // Only the head of an encrypted file counts; a text file is read whole.
    const bool encrypted = zanor::IsEncryptedFileName(path);
    const std::optional<std::string> bytes =
        ReadFileBytes(path, encrypted ? zanor::kCryptoFileLimit : std::string().max_size());
    if (!bytes)
        return kExitCannotOpen;
    if (encrypted)
        return LoadEncryptedForTool(path, *bytes, key, config);
    return LoadPlainForTool(*bytes, key, config);
}

std::string Printable(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return out;
}

int WriteToStdout(const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
        Complain(std::string("cannot write the output: ") + std::strerror(errno) +
                 "; check where the output goes");
        return kExitCannotOpen;
    }
    return kExitOk;
}

} // namespace zanorcfg
