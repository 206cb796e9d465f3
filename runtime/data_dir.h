#pragma once
// Where the game's data (levels/ and assets/) is found at run time. An installed game keeps it in
// its share folder beside its executable's prefix; a developer's build reads the source tree.
#include <filesystem>
#include <string>

namespace rt {

// The data folder, looked up once: ../share/quad-rescue from the running executable's folder when
// it holds levels/project.json, otherwise the source tree the game was built from.
const std::string& dataDir();

// The lookup itself, for any executable path and fallback.
std::string findDataDir(const std::filesystem::path& executable, const std::string& sourceTree);

}  // namespace rt
