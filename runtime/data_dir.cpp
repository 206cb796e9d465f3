#include "runtime/data_dir.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <iterator>
#endif

namespace rt {

std::string findDataDir(const std::filesystem::path& executable, const std::string& sourceTree) {
    if (!executable.empty()) {
        // A folder that holds the game as one (the Windows zip): levels/ beside the executable.
        std::error_code beside;
        if (std::filesystem::is_regular_file(executable.parent_path() / "levels" / "project.json", beside))
            return executable.parent_path().string();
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
#ifdef _WIN32
        wchar_t buffer[MAX_PATH * 4];
        const DWORD n = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
        const bool ok = n > 0 && n < std::size(buffer);
        return findDataDir(ok ? std::filesystem::path(std::wstring(buffer, n)) : std::filesystem::path(), QUADS_SOURCE_DIR);
#else
        std::error_code ec;
        const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        return findDataDir(ec ? std::filesystem::path() : self, QUADS_SOURCE_DIR);
#endif
    }();
    return dir;
}

}  // namespace rt
