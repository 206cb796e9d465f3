#pragma once
// Plays a level's recorded script from levels/solutions/: its first entry says how long to run and
// what to expect; the rest is the timeline.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/runner.h"

namespace levelplay {

struct Run {
    rt::json expect;
    std::vector<rt::json> dumps;
    const rt::json& end() const { return dumps.back(); }
    // The object's dump, or null when it is gone.
    rt::json obj(const std::string& path) const { return end()["objects"].value(path, rt::json()); }
};

inline Run play(const std::string& scene, const std::string& file) {
    const std::string path = std::string(QUADS_SOURCE_DIR) + "/levels/solutions/" + file;
    std::ifstream in(path);
    rt::json script = rt::json::parse(in);
    Run run;
    run.expect = script.at(0).at("expect");
    script.erase(script.begin());
    const std::string timeline = ::testing::TempDir() + file;
    std::ofstream(timeline) << script.dump();

    rt::RunOptions o;
    o.scene = scene;
    o.seconds = run.expect.at("seconds").get<double>();
    o.script = timeline;
    std::ostringstream out, err;
    EXPECT_EQ(rt::runSim(o, out, err), 0) << file << ": " << err.str();
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) run.dumps.push_back(rt::json::parse(l));
    if (run.dumps.empty()) ADD_FAILURE() << file << ": no dump";
    return run;
}

// Level-data faults in the log ("scene '…'" lines) other than those the script lists.
inline std::vector<std::string> unexpectedFaults(const Run& run) {
    std::vector<std::string> faults;
    for (auto& d : run.dumps)
        for (auto& line : d["log"]) {
            const std::string l = line.get<std::string>();
            if (l.find("scene '") == std::string::npos) continue;
            bool listed = false;
            for (auto& f : run.expect.value("faults", rt::json::array()))
                listed = listed || l.find(f.at("contains").get<std::string>()) != std::string::npos;
            if (!listed) faults.push_back(l);
        }
    return faults;
}

// The level's must-fail scripts: levels/solutions/levelN.fail-*.json.
inline std::vector<std::string> failScripts(int level) {
    std::vector<std::string> files;
    const std::string prefix = "level" + std::to_string(level) + ".fail-";
    for (auto& e : std::filesystem::directory_iterator(std::string(QUADS_SOURCE_DIR) + "/levels/solutions"))
        if (e.path().filename().string().rfind(prefix, 0) == 0) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The solution ends on the complete panel with the level saved, no life lost and every fragment.
inline void expectSolved(const Run& run, int scene) {
    ASSERT_FALSE(run.dumps.empty());
    EXPECT_EQ(run.end()["scene"], scene);
    EXPECT_TRUE(run.obj("Canvas/LvCompleted")["shown"].get<bool>());
    EXPECT_FALSE(run.obj("Canvas/Currentlv")["shown"].get<bool>());
    EXPECT_EQ(run.end()["prefs"]["SavedScene"], scene);
    EXPECT_EQ(run.obj("Canvas/Currentlv/Lives")["text"], run.expect.at("lives"));
    for (const char* f : {"Fragment1", "Fragment2", "Fragment3"}) EXPECT_FALSE(run.obj(f)["shown"].get<bool>()) << f;
    for (const char* c : {"collectible1", "collectible2", "collectible3"})
        EXPECT_EQ(run.obj(std::string("Canvas/Currentlv/") + c)["components"]["Image"]["color"],
                  rt::json::array({1, 1, 1, 1}))
            << c;
    for (auto& f : unexpectedFaults(run)) ADD_FAILURE() << f;
}

// A must-fail script ends as it says: a life lost ("loss") or no complete panel ("incomplete").
inline void expectFailed(const Run& run, const std::string& file) {
    ASSERT_FALSE(run.dumps.empty()) << file;
    EXPECT_FALSE(run.obj("Canvas/LvCompleted")["shown"].get<bool>()) << file;
    if (run.expect.at("outcome") == "loss") EXPECT_NE(run.obj("Canvas/Currentlv/Lives")["text"], "3") << file;
    else EXPECT_EQ(run.expect.at("outcome"), "incomplete") << file;
    for (auto& f : unexpectedFaults(run)) ADD_FAILURE() << file << ": " << f;
}

}  // namespace levelplay
