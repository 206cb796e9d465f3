// Level 14's own promises beyond those of every level (tests/level_solutions_test.cpp): the run
// buttons are mirrored for Red and Orange and true for Violet, and the pane freezes the first two
// wherever the scripts that must not get through leave them.
#include <cmath>
#include <sstream>

#include "harness.h"
#include "level_play.h"

namespace {

using levelplay::json;
using levelplay::Play;
using levelplay::play;

bool frozen(const Play& p, const char* quad) { return p.obj(quad)["body"].value("type", "") == "static"; }

TEST(Level14, TheSolutionFreesVioletAndOrangeLeavesByTheDoorFromHerHead) {
    const auto p = play(17, "level14.json");
    EXPECT_TRUE(p.obj("Grey").is_null()) << "the captive was freed";
    EXPECT_TRUE(p.obj("Cell").is_null()) << "door and roof went 3 s after the rescue";
    EXPECT_FALSE(p.shown("Orange")) << "the door took Orange";
    EXPECT_FALSE(p.shown("Canvas/Currentlv/swap/red")) << "the swap buttons went with the in-level HUD, not over the panel";
    EXPECT_NEAR(p.x("Violet"), 12.5, 0.05) << "Violet waits against the shelf";
    EXPECT_FALSE(frozen(p, "Red")) << "Red never touched the pane";
}

TEST(Level14, EveryMustFailScriptStopsWhereTheLevelSays) {
    struct Case {
        const char* script;
        const char* why;
        bool (*holds)(const Play&);
    };
    const Case cases[] = {
        {"level14.fail-hold.json", "Red is frozen at the pane", [](const Play& p) { return frozen(p, "Red"); }},
        {"level14.fail-red-pane.json", "Red is frozen in the air at the pane, below its top",
         [](const Play& p) { return frozen(p, "Red") && p.obj("Red")["pos"][1].get<double>() > 3; }},
        {"level14.fail-orange-floor.json", "Orange, not frozen, is still below the shelf's top at its face",
         [](const Play& p) {
             return !frozen(p, "Orange") && std::abs(p.x("Orange") - 12.5) < 0.05 && p.obj("Orange")["pos"][1].get<double>() < 5;
         }},
        {"level14.fail-both-frozen.json", "both are frozen at the pane while Violet waits at the shelf",
         [](const Play& p) { return frozen(p, "Red") && frozen(p, "Orange") && std::abs(p.x("Violet") - 12.5) < 0.05; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_TRUE(c.holds(play(17, c.script))) << c.why;
    }
}

// Where the quad stands at the end of a short script of inputs.
double xAfter(const std::string& events, const char* quad) {
    rt::RunOptions o;
    o.scene = "17";
    o.script = test::writeFile("level14-mirror.json", events);
    o.seconds = 2.6;
    std::ostringstream out, err;
    EXPECT_EQ(rt::runSim(o, out, err), 0) << err.str();
    std::string last, line;
    std::istringstream lines(out.str());
    while (std::getline(lines, line)) last = line;
    return json::parse(last)["objects"][quad]["pos"][0].get<double>();
}

TEST(Level14, TheRunButtonsAndTheirKeysRunRedAndOrangeTheOtherWayAndVioletTrue) {
    // Each row holds one input for a third of a second, from 2 s in; Violet is freed first (Red's
    // hop into her cell check, as in the solution) so that her button is there.
    const std::string rescue = R"({"at": 0.5, "key": "W"}, {"at": 0.62, "keyDown": "A"}, {"at": 0.95, "keyUp": "A"}, )";
    struct Row {
        const char* quad;
        const char* select;
        const char* down;
        const char* up;
        int direction;  // +1 right, -1 left
    } rows[] = {
        {"Red", "Canvas/Currentlv/swap/red", R"("down": "Canvas/Currentlv/right")", R"("up": "Canvas/Currentlv/right")", -1},
        {"Red", "Canvas/Currentlv/swap/red", R"("down": "Canvas/Currentlv/left")", R"("up": "Canvas/Currentlv/left")", +1},
        {"Red", "Canvas/Currentlv/swap/red", R"("keyDown": "D")", R"("keyUp": "D")", -1},
        {"Orange", "Canvas/Currentlv/swap/orange", R"("down": "Canvas/Currentlv/right")", R"("up": "Canvas/Currentlv/right")", -1},
        {"Orange", "Canvas/Currentlv/swap/orange", R"("keyDown": "A")", R"("keyUp": "A")", +1},
        {"Violet", "Canvas/Currentlv/swap/violet", R"("down": "Canvas/Currentlv/right")", R"("up": "Canvas/Currentlv/right")", +1},
        {"Violet", "Canvas/Currentlv/swap/violet", R"("keyDown": "A")", R"("keyUp": "A")", -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.quad) + " " + r.down);
        const std::string head = "[" + rescue + R"({"at": 1.9, "click": ")" + r.select + "\"}";
        const double still = xAfter(head + "]", r.quad);
        const double moved = xAfter(head + R"(, {"at": 2.0, )" + r.down + R"(}, {"at": 2.33, )" + r.up + "}]", r.quad) - still;
        EXPECT_GT(moved * r.direction, 0.5) << "moved " << moved;
    }
}

}  // namespace
