#include "tools/reliability/entries.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>

#include "runtime/engine.h"
#include "runtime/runner.h"
#include "runtime/scene_file.h"

namespace rel {

namespace {

// One scratch file per process, rewritten for each input.
const std::string& scratchFile() {
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        std::string p = std::string(dir && *dir ? dir : "/tmp") + "/quads-reader-XXXXXX.json";
        const int fd = ::mkstemps(p.data(), 5);
        if (fd >= 0) ::close(fd);
        std::atexit([] { std::remove(scratchFile().c_str()); });
        return p;
    }();
    return path;
}

}  // namespace

// Keep this list in step with the branches of runReader, which returns false for a name it lacks.
const std::vector<std::string>& readerNames() {
    static const std::vector<std::string> names = {"scene", "prefs", "timeline", "settings"};
    return names;
}

bool runReader(const std::string& name, std::string_view input) {
    if (name == "scene") readScene(input);
    else if (name == "prefs") readPrefs(input);
    else if (name == "timeline") readTimeline(input);
    else if (name == "settings") readSettings(input);
    else return false;
    return true;
}

void readScene(std::string_view text, const std::function<void(rt::Engine&)>& then) {
    const std::string& file = scratchFile();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    rt::Engine engine;
    if (!engine.loadFile(file)) return;
    // A few frames, so that what the loader let through reaches the physics, the components'
    // first steps and the cameras, where a value out of range would fault.
    for (int i = 0; i < kSceneFrames && !engine.quitRequested(); ++i) engine.frame(1.0 / 60);
    if (then) then(engine);
}

void readPrefs(std::string_view text) {
    // What a damaged file still gives is bounded and writes back as it was read.
    const std::string whole(text);
    const auto salvaged = rt::Prefs::salvage(whole);
    if (salvaged.size() > rt::Prefs::kMaxKeys) std::abort();
    std::map<std::string, int> back;
    if (!salvaged.empty() && (!rt::Prefs::parse(rt::Prefs::format(salvaged), back, nullptr) || back != salvaged)) std::abort();
    std::map<std::string, int> values;
    std::string error;
    if (rt::Prefs::parse(std::string(text), values, &error)) {
        // What was read must write back to the same values.
        std::map<std::string, int> again;
        if (!rt::Prefs::parse(rt::Prefs::format(values), again, nullptr) || again != values) std::abort();
    }
}

void readTimeline(std::string_view text) {
    std::vector<rt::TimelineEvent> events;
    std::string error;
    if (!rt::parseTimeline(std::string(text), "fuzz.json", events, error)) return;
    // A script that reads must also play without harm on an empty scene.
    rt::Engine engine;
    rt::TimelinePlayer player(engine, std::move(events));
    // The cap of three rounds ends the loop even for a script that never finishes.
    for (int i = 0; i < 3 && !player.finished(); ++i) {
        player.feed(1e9);
        engine.frame(1.0 / 60);
    }
}

void readSettings(std::string_view text) {
    std::string error;
    rt::Settings s = rt::parseSettings(std::string(text), "project.json", &error);
    for (auto& [name, address] : s.links)
        if (!rt::isWebAddress(address)) std::abort();
    (void)s.allowedAddress("store");
}

}  // namespace rel
