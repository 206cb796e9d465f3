#pragma once
// Live editing: watches the running scene's file and the templates it is built from, and when
// one changes on disk loads the scene again, with the objects a designer is steering (the
// `keep` names, found anywhere in the scene by name) put back where they stood. A file that no
// longer checks is not loaded: the scene plays on and `problems()` says what is wrong.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace rt {

class Engine;

class SceneWatch {
public:
    SceneWatch(Engine& engine, std::vector<std::string> keep);
    // Looks at the files; true when the scene was loaded again.
    bool poll();
    // Loads the scene again from its file as it starts, nothing kept.
    bool restart();
    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::map<std::string, std::filesystem::file_time_type> stamps() const;
    bool reload(bool keepPlaces);

    Engine& engine_;
    std::vector<std::string> keep_;
    std::map<std::string, std::filesystem::file_time_type> seen_;
    std::vector<std::string> problems_;
};

}  // namespace rt
