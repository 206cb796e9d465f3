#pragma once
// Plays one of a level's recorded scripts (levels/solutions/...) headless for the seconds its
// header states, for the promises a level makes beyond those every level makes (those are in
// tests/level_solutions_test.cpp): what stands where at the end.
#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/runner.h"

namespace levelplay {

using json = rt::json;

struct Play {
    json expect;              // the header's promise
    std::vector<json> dumps;  // one a second, and the last frame
    const json& end() const { return dumps.back(); }
    // The object's dump at the end, or null when it is gone.
    json obj(const std::string& path) const { return end()["objects"].value(path, json()); }
    bool shown(const std::string& path) const { return obj(path).value("shown", false); }
    double x(const std::string& path) const { return obj(path)["pos"][0].get<double>(); }
    std::string lives() const { return obj("Canvas/Currentlv/Lives").value("text", ""); }
};

inline Play play(int scene, const std::string& file) {
    rt::RunOptions o;
    o.scene = std::to_string(scene);
    o.script = std::string(QUADS_SOURCE_DIR) + "/levels/solutions/" + file;
    std::vector<rt::TimelineEvent> events;
    json header;
    std::string error;
    Play p;
    EXPECT_TRUE(rt::readTimeline(o.script, events, error, &header)) << error;
    p.expect = header.value("expect", json::object());
    o.seconds = p.expect.value("seconds", 10.0);
    std::ostringstream out, err;
    EXPECT_EQ(rt::runSim(o, out, err), 0) << file << ": " << err.str();
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) p.dumps.push_back(json::parse(l));
    if (p.dumps.empty()) p.dumps.push_back(json::object());
    return p;
}

// A script that must not get through, and what stands where at its end to show why.
struct Stop {
    const char* script;
    const char* why;
    bool (*holds)(const Play&);
};

inline void expectEach(int scene, std::initializer_list<Stop> stops) {
    for (const Stop& s : stops) {
        SCOPED_TRACE(s.script);
        EXPECT_TRUE(s.holds(play(scene, s.script))) << s.why;
    }
}

}  // namespace levelplay
