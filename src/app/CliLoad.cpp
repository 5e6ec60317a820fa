#include "app/CliLoad.h"

#include "app/ZanorCfg.h"
#include "crypto/CryptoFile.h"
#include "textformat/ConfigLoad.h"
#include "textformat/Lexems.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

namespace zanorcfg {
namespace {

// Tells why a file could not be read; `what` names what it should have been.
void ComplainAboutRead(const zanor::FileReadResult& r, const std::string& path,
                       std::string_view what) {
    const std::string file = "\"" + path + "\"";
    switch (r.status) {
    case zanor::FileReadStatus::Ok:
        break;
    case zanor::FileReadStatus::CannotOpen:
        Complain("cannot open " + file +
                 (r.error ? std::string(": ") + std::strerror(r.error) : "") +
                 "; check that the file exists and can be read");
        break;
    case zanor::FileReadStatus::NotRegularFile:
        Complain(file + " is not a regular file (a device, FIFO or socket); give a " +
                 std::string(what) + " file");
        break;
    case zanor::FileReadStatus::TooLarge:
        Complain(file + " is larger than 64 MiB and cannot be a " + std::string(what) +
                 "; check the file name");
        break;
    case zanor::FileReadStatus::OutOfMemory:
        Complain("not enough memory to read " + file + "; close other programs and try again");
        break;
    }
}

// The file's bytes (only the head of an encrypted one), or nullopt after complaining.
std::optional<std::string> ReadInputFile(const std::string& path, bool encrypted) {
    std::string bytes;
    const std::filesystem::path name = zanor::platform::PathFromUtf8(path);
    const zanor::FileReadResult r = encrypted
                                        ? zanor::ReadFileHead(name, zanor::kCryptoFileLimit, bytes)
                                        : zanor::ReadConfigFile(name, bytes);
    if (r.Ok())
        return bytes;
    ComplainAboutRead(r, path, "configuration");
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

int LoadPlainForTool(std::string fileBytes, const std::optional<std::string>& key,
                     zanor::T_Command_DEVICE& config) {
    std::string text = zanor::PlainFileToConfigText(fileBytes);
    // The file's bytes go before reading, so a large file is held once, as its text.
    std::string().swap(fileBytes); // assigning an empty string would keep the buffer
    zanor::TLexPipe lexPipe;
    zanor::TLexema lexema;
    zanor::LoadFormFromFile(config, lexPipe, lexema, std::move(text), key.value_or(std::string()));
    return kExitOk;
}

} // namespace

int LoadConfigForTool(const std::string& path, const std::optional<std::string>& key,
                      zanor::T_Command_DEVICE& config) {
    // Only the head of an encrypted file counts; a text file is read whole.
    const bool encrypted = zanor::IsEncryptedFileName(path);
    std::optional<std::string> bytes = ReadInputFile(path, encrypted);
    if (!bytes)
        return kExitCannotOpen;
    if (encrypted)
        return LoadEncryptedForTool(path, *bytes, key, config);
    return LoadPlainForTool(std::move(*bytes), key, config);
}

std::optional<std::string> ReadWholeFileForTool(const std::string& path, std::string_view what) {
    std::string bytes;
    const zanor::FileReadResult r = zanor::ReadConfigFile(path, bytes);
    if (r.Ok())
        return bytes;
    ComplainAboutRead(r, path, what);
    return std::nullopt;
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
