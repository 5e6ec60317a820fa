#include "files/DeviceFiles.h"

namespace zanor {

std::string DeviceFilePath(std::string_view root, std::string_view name) {
    std::string path(root);
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    return path;
}

} // namespace zanor
