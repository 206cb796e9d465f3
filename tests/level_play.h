#pragma once
// Plays a recorded level script (levels/solutions/...) through the headless runner: the header's
// "expect" says for how long, and the last dump is what a player would see at the end.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "harness.h"
#include "runtime/runner.h"

namespace levelplay {

using json = rt::json;

struct Play {
    json expect;            // the script's promise
    json end;               // the last dump
    std::vector<std::string> faults;  // level-data fault and script lines of the whole run
    const json& obj(const std::string& path) const { return end["objects"][path]; }
    bool shown(const std::string& path) const { return obj(path)["shown"].get<bool>(); }
    double x(const std::string& path) const { return obj(path)["pos"][0].get<double>(); }
    std::string lives() const { return obj("Canvas/Currentlv/Lives")["text"]; }
    bool complete() const { return shown("Canvas/LvCompleted"); }
};

// The steps of a script; the header (the first entry, holding "expect") is not played.
inline Play play(int scene, const std::string& script, double seconds = -1) {
    std::ifstream in(std::string(QUADS_SOURCE_DIR) + "/levels/solutions/" + script);
    json steps = json::parse(in);
    Play p;
    if (!steps.empty() && steps[0].contains("expect")) {
        p.expect = steps[0]["expect"];
        steps.erase(steps.begin());
    }
    rt::RunOptions o;
    o.scene = std::to_string(scene);
    o.seconds = seconds > 0 ? seconds : p.expect.value("seconds", 10.0);
    o.script = test::writeFile(script, steps.dump());
    std::ostringstream out, err;
    EXPECT_EQ(rt::runSim(o, out, err), 0) << script << ": " << err.str();
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) {
        p.end = json::parse(l);
        for (auto& line : p.end["log"]) {
            const std::string s = line;
            if (s.rfind("Level-data fault", 0) == 0 || s.rfind("Script", 0) == 0) p.faults.push_back(s);
        }
    }
    return p;
}

// A solution: the complete panel with the level saved, the stated lives, every fragment taken, a clean log.
inline void expectSolved(const Play& p, int scene) {
    EXPECT_TRUE(p.complete());
    EXPECT_FALSE(p.shown("Canvas/Currentlv"));
    EXPECT_EQ(p.end["prefs"]["SavedScene"], scene);
    EXPECT_EQ(p.lives(), p.expect["lives"].get<std::string>());
    for (const char* f : {"Fragment1", "Fragment2", "Fragment3"}) EXPECT_FALSE(p.shown(f)) << f << " was not taken";
    for (const char* c : {"collectible1", "collectible2", "collectible3"})
        EXPECT_EQ(p.obj(std::string("Canvas/Currentlv/") + c)["components"]["Image"]["color"], json::array({1, 1, 1, 1})) << c;
    EXPECT_TRUE(p.faults.empty()) << p.faults.front();
}

// A must-fail script: its stated outcome, and never the complete panel.
inline void expectFailed(const Play& p) {
    EXPECT_FALSE(p.complete());
    EXPECT_FALSE(p.end["prefs"].contains("SavedScene"));
    if (p.expect["outcome"] == "loss") {
        EXPECT_NE(p.lives(), "3") << "no life was lost";
    }
    EXPECT_TRUE(p.faults.empty()) << p.faults.front();
}

}  // namespace levelplay
