#pragma once
// Plays a level's recorded scripts (levels/solutions/<stem>.json and <stem>.fail-*.json) headless and
// judges each by the promise in its header: the level-complete panel for a solution, a lost life or
// no completion for a fail script, and no level-data fault beyond those the header lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/runner.h"

namespace levelscripts {

using json = rt::json;

struct Played {
    json header;
    std::vector<json> dumps;
};

inline std::string dir() { return std::string(QUADS_SOURCE_DIR) + "/levels/solutions/"; }

// The header is the script's first entry; the runner is given the steps after it.
inline Played play(int scene, const std::string& file) {
    Played p;
    std::ifstream in(dir() + file);
    json steps = json::parse(in);
    p.header = steps.at(0);
    steps.erase(steps.begin());
    const std::string script = ::testing::TempDir() + file;
    std::ofstream(script) << steps.dump();
    rt::RunOptions o;
    o.scene = std::to_string(scene);
    o.seconds = p.header.at("expect").at("seconds").get<double>();
    o.script = script;
    std::ostringstream out, err;
    EXPECT_EQ(rt::runSim(o, out, err), 0) << file << ": " << err.str();
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) p.dumps.push_back(json::parse(l));
    return p;
}

inline void expectNoUnlistedFault(const Played& p, const std::string& file) {
    std::vector<std::string> listed;
    for (const json* from : {&p.header, &p.header["expect"]})
        for (auto& f : from->value("faults", json::array())) listed.push_back(f.at("contains").get<std::string>());
    for (auto& d : p.dumps)
        for (auto& line : d["log"]) {
            const std::string l = line.get<std::string>();
            if (l.rfind("Level-data fault: ", 0) != 0 && l.rfind("Script: ", 0) != 0) continue;
            bool ok = false;
            for (auto& c : listed) ok |= l.find(c) != std::string::npos;
            EXPECT_TRUE(ok) << file << ": " << l;
        }
}

inline std::string lives(const json& dump) { return dump["objects"]["Canvas/Currentlv/Lives"]["text"]; }
inline bool completed(const json& dump) { return dump["objects"]["Canvas/LvCompleted"]["shown"].get<bool>(); }

inline void expectSolution(int scene, const std::string& stem) {
    const Played p = play(scene, stem + ".json");
    ASSERT_FALSE(p.dumps.empty());
    const json& end = p.dumps.back();
    EXPECT_TRUE(completed(end)) << stem << ": the level-complete panel is not up";
    EXPECT_EQ(end["prefs"]["SavedScene"], scene);
    EXPECT_EQ(lives(end), p.header["expect"]["lives"].get<std::string>());
    for (const char* f : {"Fragment1", "Fragment2", "Fragment3"})
        EXPECT_FALSE(end["objects"][f]["shown"].get<bool>()) << stem << ": " << f << " not taken";
    expectNoUnlistedFault(p, stem + ".json");
}

// Every fail script of the level fails as its header says; returns how many there were.
inline int expectFailScripts(int scene, const std::string& stem) {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir())) {
        const std::string name = e.path().filename().string();
        if (name.rfind(stem + ".fail-", 0) != 0) continue;
        ++n;
        const Played p = play(scene, name);
        EXPECT_FALSE(p.dumps.empty()) << name;
        if (p.dumps.empty()) continue;
        const json& end = p.dumps.back();
        const json& expect = p.header["expect"];
        const std::string outcome = expect.at("outcome");
        EXPECT_FALSE(completed(end)) << name << ": completed the level";
        EXPECT_FALSE(end["prefs"].contains("SavedScene")) << name;
        if (outcome == "loss") {
            EXPECT_LT(std::stoi(lives(end)), 3) << name << ": no life was lost";
        } else {
            EXPECT_EQ(outcome, "incomplete") << name;
        }
        if (expect.contains("lives")) {
            EXPECT_EQ(lives(end), expect["lives"].get<std::string>()) << name;
        }
        expectNoUnlistedFault(p, name);
    }
    return n;
}

}  // namespace levelscripts
