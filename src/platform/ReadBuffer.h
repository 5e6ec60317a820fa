#pragma once
// How both systems read a file whose size they have checked: one buffer of the file's size and
// one byte more, which shows a file that grew meanwhile; a whole file that keeps growing is
// followed up to the size limit, a head is read once.

#include "platform/FileSystem.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

namespace zanor::platform {

// `readFully(dst, want, got)` reads up to `want` bytes, fewer only at the end of the file; on a
// read error it returns false and `readError()` gives the result to report.
template <typename ReadFully, typename ReadError>
FileReadResult ReadIntoBuffer(std::uint64_t size, bool whole, std::uint64_t sizeLimit,
                              std::size_t headCount, std::string& bytes, ReadFully readFully,
                              ReadError readError) {
    try {
        bytes.resize(whole ? std::size_t(size) + 1 : headCount);
        std::size_t total = 0;
        for (;;) {
            std::size_t n = 0;
            if (!readFully(bytes.data() + total, bytes.size() - total, n)) {
                const FileReadResult error = readError();
                bytes = std::string();
                return error;
            }
            total += n;
            if (total < bytes.size() || !whole)
                break;
            if (total > sizeLimit) {
                bytes = std::string();
                return {FileReadStatus::TooLarge, 0};
            }
            bytes.resize(std::min<std::uint64_t>(total * 2, sizeLimit + 1));
        }
        bytes.resize(total);
    } catch (const std::bad_alloc&) {
        bytes = std::string();
        return {FileReadStatus::OutOfMemory, 0};
    }
    return {};
}

} // namespace zanor::platform
