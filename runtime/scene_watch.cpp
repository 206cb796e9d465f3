/*
 * Polls file write times and loads the running scene again when they change. `stamps()` takes a
 * snapshot, `poll()` compares it with the one in `seen_`, and both `poll()` and `restart()` end in
 * `reload()`, which checks the file before it touches the running scene. The messages of the last
 * check or load stay in `problems_`.
 */
#include "runtime/scene_watch.h"

#include "runtime/engine.h"
#include "runtime/scene_file.h"

namespace rt {

namespace fs = std::filesystem;

SceneWatch::SceneWatch(Engine& engine, std::vector<std::string> keep) : engine_(engine), keep_(std::move(keep)) {
    seen_ = stamps();
}

// The scene's own file and every file of the templates folder: a level is built from those.
std::map<std::string, fs::file_time_type> SceneWatch::stamps() const {
    std::map<std::string, fs::file_time_type> out;
    std::error_code ec;
    // A failed time query gives a fixed minimum time rather than an exception, so a file that
    // vanishes or comes back also counts as a change.
    if (Scene* s = engine_.scene()) out[s->file()] = fs::last_write_time(s->file(), ec);
    const fs::path templates = fs::path(engine_.options().levelsDir) / "templates";
    for (fs::recursive_directory_iterator it(templates, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") out[it->path().string()] = fs::last_write_time(it->path(), ec);
    return out;
}

bool SceneWatch::poll() {
    auto now = stamps();
    if (now == seen_) return false;
    // Stored before the reload, so a file that fails its check is not checked again until
    // something changes.
    seen_ = std::move(now);
    return reload(true);
}

bool SceneWatch::restart() { return reload(false); }

bool SceneWatch::reload(bool keepPlaces) {
    Scene* scene = engine_.scene();
    if (!scene) return false;
    const std::string file = scene->file();
    const int index = scene->buildIndex();
    problems_ = SceneLoader(engine_).check(file);
    if (!problems_.empty()) return false;
    // Held by name and value, because the object pointers belong to the scene about to be
    // replaced.
    std::map<std::string, std::pair<Vec2, float>> places;
    if (keepPlaces)
        for (const std::string& name : keep_)
            if (Object* o = scene->findByName(name); o && o->shown()) places[name] = {o->position(), o->rotation()};
    if (!engine_.loadFile(file, index)) {
        problems_ = {"'" + file + "' checked clean but did not load; see the log"};
        return false;
    }
    for (auto& [name, place] : places)
        if (Object* o = engine_.scene()->findByName(name)) {
            o->setPosition(place.first);
            o->setRotation(place.second);
        }
    return true;
}

}  // namespace rt
