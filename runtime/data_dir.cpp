#include "runtime/data_dir.h"

#include <system_error>

namespace rt {

std::string findDataDir(const std::filesystem::path& executable, const std::string& sourceTree) {
    if (!executable.empty()) {
        const auto share = (executable.parent_path() / ".." / "share" / "quad-rescue").lexically_normal();
        std::error_code ec;
        if (std::filesystem::is_regular_file(share / "levels" / "project.json", ec)) return share.string();
    }
    return sourceTree;
}

const std::string& dataDir() {
    static const std::string dir = [] {
        // The kernel's link to the running file: already free of symlinks, so a /usr/bin link to
        // /usr/games still finds /usr/share.
        std::error_code ec;
        const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        return findDataDir(ec ? std::filesystem::path() : self, QUADS_SOURCE_DIR);
    }();
    return dir;
}

}  // namespace rt
