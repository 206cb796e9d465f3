// The timeline actions that set a scene up without editing it: move, set, and the headless
// device's vibrator and orientation sensor, each seen in the dump.
#include <gtest/gtest.h>

#include <sstream>

#include "harness.h"
#include "runtime/runner.h"

namespace {

// Each test replays this one scene under a short script and judges the last state the simulator
// prints. playWith writes both files, runs them and returns the final dump; the first test looks
// up one changed value per row, the second expects one log line and unchanged values. Those values
// come from here (Tilt's speed 2 and e1 A, Box's dynamic type), so editing them means editing the
// second test too.
const char* kScene = R"({"objects": [
  {"name": "Ground", "layer": "Ground", "position": [0, -1], "body": {"bodyType": "static"}, "box": {"size": [40, 2]}},
  {"name": "Box", "position": [0, 0.5], "body": {"bodyType": "dynamic"}, "box": {"size": [1, 1]}},
  {"name": "Marker", "position": [1, 1]},
  {"name": "Canvas", "canvas": {}, "children": [{"name": "Label", "text": {"text": "before"}}]},
  {"name": "A"}, {"name": "B"},
  {"name": "Tilt", "components": [{"type": "Gyro", "e1": "A", "e2": "B", "speed": 2, "speed2": 4}]}
]})";

// Plays the scene for half a second under the given events; the last dump.
rt::json playWith(const std::string& events) {
    rt::RunOptions o;
    o.scene = test::writeFile("actions_scene.json", kScene);
    o.script = test::writeFile("actions_script.json", "[" + events + "]");
    o.seconds = 0.5;
    std::ostringstream out, err;
    EXPECT_EQ(rt::runSim(o, out, err), 0) << err.str();
    std::string last, line;
    // Each printed line is a whole dump, so overwriting last leaves the end state. A closing
    // newline does no harm: getline yields no extra empty line after it.
    for (std::istringstream lines(out.str()); std::getline(lines, line);) last = line;
    return rt::json::parse(last);
}

// Box is moved at 0.45 of 0.5 seconds and just its x is compared, because gravity has already
// changed y by the end. The ~1 in a pointer is an escaped slash, so Canvas~1Label is the single
// key Canvas/Label. With the sensor on, A ends at 0.5 times 2 = 1 and 0.25 times 2 = 0.5, in line
// with Tilt's speed of 2. Vibrations are listed in call order: 100 while switched on, 20 after
// switching off.
TEST(RunnerActions, EachActionShowsInTheDump) {
    struct Row {
        const char* what;
        std::string events;
        std::string pointer;  // JSON pointer into the last dump
        rt::json expected;
    } rows[] = {
        {"move an object", R"({"at": 0.1, "move": "Marker", "to": [3, 4]})", "/objects/Marker/pos", {3, 4}},
        {"move a body: it falls from there", R"({"at": 0.45, "move": "Box", "to": [5, 6]})", "/objects/Box/pos/0", 5},
        {"set a body's velocity", R"({"at": 0.48, "set": "Box/Body.velocity", "to": [2, 3]})", "/objects/Box/body/vel/0", 2},
        {"set a body's gravity scale", R"({"at": 0.1, "set": "Box/Body.gravityScale", "to": 0.5})", "/objects/Box/body/gravity", 0.5},
        {"set a body's type", R"({"at": 0.1, "set": "Box/Body.bodyType", "to": "kinematic"})", "/objects/Box/body/type", "kinematic"},
        {"set a component's field", R"({"at": 0.1, "set": "Canvas/Label/Text.text", "to": "after"})", "/objects/Canvas~1Label/text", "after"},
        {"set a reference", R"({"at": 0.1, "set": "Tilt/Gyro.e1", "to": "Marker"})", "/objects/Tilt/components/Gyro/e1", "Marker"},
        {"switch a component off", R"({"at": 0.1, "set": "Tilt/Gyro.enabled", "to": false})", "/objects/Tilt/components/Gyro/enabled", false},
        {"the sensor is absent by default", R"({"at": 0, "sensor": [0.5, 0.25, 0, 1]})", "/objects/A/pos", {0, 0}},
        {"the sensor switched on", R"({"at": 0, "orientationSensor": true}, {"at": 0, "sensor": [0.5, 0.25, 0, 1]})",
         "/objects/A/pos", {1, 0.5}},
        {"no vibrator by default", R"({"at": 0.1, "call": "Tilt/Gyro.ButtonClick"})", "/vibrations", {20}},
        {"the vibrator switched on", R"({"at": 0, "vibrator": true}, {"at": 0.1, "call": "Tilt/Gyro.ButtonClick"},
                                        {"at": 0.2, "vibrator": false}, {"at": 0.3, "call": "Tilt/Gyro.ButtonClick2"})",
         "/vibrations", {100, 20}},
    };
    for (const Row& r : rows) {
        const rt::json d = playWith(r.events);
        const rt::json::json_pointer p(r.pointer);
        // The lookup below is on a const value, where a missing key is not created and must not be
        // read, so the path is proved first.
        ASSERT_TRUE(d.contains(p)) << r.what;
        EXPECT_EQ(d[p], r.expected) << r.what;
        // An empty log shows that the action was accepted, even in the rows where it has no
        // effect.
        EXPECT_EQ(d["log"], rt::json::array()) << r.what;
    }
}

TEST(RunnerActions, WhatCannotBeSetIsALogLineAndChangesNothing) {
    const struct {
        std::string events, line;
    } rows[] = {
        {R"({"at": 0.1, "move": "Nobody", "to": [1, 1]})", "Script: no object 'Nobody'"},
        {R"({"at": 0.1, "set": "Box/Gyro.speed", "to": 1})", "Script: no component 'Gyro' on 'Box'"},
        {R"({"at": 0.1, "set": "Tilt/Gyro.spede", "to": 1})", "Script: cannot set Gyro.spede of 'Tilt': no such field"},
        {R"({"at": 0.1, "call": "Tilt/Gyro.Spin"})", "Script: no operation 'Spin' on 'Tilt/Gyro'"},
        {R"({"at": 0.1, "set": "Tilt/Gyro.speed", "to": "fast"})", "Script: cannot set Gyro.speed of 'Tilt': "},
        {R"({"at": 0.1, "set": "Tilt/Gyro.e1", "to": "Nowhere"})", "Script: cannot set Gyro.e1 of 'Tilt': no object 'Nowhere'"},
        {R"({"at": 0.1, "set": "Box/Body.velocity", "to": 3})", "Script: cannot set Body.velocity of 'Box': takes [x, y]"},
        {R"({"at": 0.1, "set": "Box/Body.bodyType", "to": "wobbly"})", "Script: cannot set Body.bodyType of 'Box': "},
    };
    for (auto& r : rows) {
        const rt::json d = playWith(r.events);
        // Being fatal, this also guards the [0] below.
        ASSERT_EQ(d["log"].size(), 1u) << r.events;
        // rfind from position 0 can match just at the start, so this is a prefix test; rows ending
        // in a colon and a space leave the reason after it open.
        EXPECT_EQ(d["log"][0].get<std::string>().rfind(r.line, 0), 0u) << d["log"][0];
        EXPECT_EQ(d["objects"]["Tilt"]["components"]["Gyro"]["speed"], 2) << r.events;
        EXPECT_EQ(d["objects"]["Tilt"]["components"]["Gyro"]["e1"], "A") << r.events;
        EXPECT_EQ(d["objects"]["Box"]["body"]["type"], "dynamic") << r.events;
    }
}

}  // namespace
