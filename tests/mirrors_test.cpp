// The mirror pair: its own inputs drive whichever of red and orange is selected, with no ground
// probe and no braking, and a mirror freezes the quad that reaches it.
#include "ctl_stage.h"
#include "game/films/mirror.h"

namespace {

using ctl::json;
using ctl::Stage;

// Centred on x 130, y 1 and sized 1 by 3, the mirror spans x 129.5 to 130.5 and y -0.5 to 2.5, so
// a quad placed at (130, 2) starts inside it.
json mirrorObjects() {
    json mirror = {{"name", "Mirror"}, {"tag", "MirrorRed"}, {"layer", "Trigger"}, {"position", {130, 1}},
                   {"box", {{"size", {1, 3}}, {"isTrigger", true}}}};
    json objects = json::array();
    objects.push_back(mirror);
    return objects;
}

struct MirrorStage : Stage {
    MirrorStage() : Stage(prepare(), json::object(), mirrorObjects()) {}
    // Static because it runs as an argument of the base constructor, before any MirrorStage
    // exists; ctl::added is therefore filled before Stage is constructed.
    static std::string prepare() {
        // ctl::added outlives a single test, so whatever an earlier one put there is dropped
        // first.
        ctl::added = json::object();
        json red = json::array(), orange = json::array();
        red.push_back({{"type", "MirrorRed"}, {"redplayer", "Red"}, {"rp", "Red"}, {"orangeplayer", "Orange"}, {"gravity", 1.5},
                       {"s", "Red"}, {"redpointer", "Markers/Red"}, {"orangepointer", "Markers/Orange"}});
        orange.push_back({{"type", "MirrorOrange"}, {"orangeplayer", "Orange"}, {"op", "Orange"}});
        ctl::added["Red"] = red;
        ctl::added["Orange"] = orange;
        return "Swap3ButtonLv6";
    }
    game::MirrorRed& mirror() { return get<game::MirrorRed>("Red"); }
};

TEST(Mirrors, ThePairsOwnInputsDriveTheSelectedQuadOnly) {
    struct Case {
        const char* select;
        float redX, orangeX;
    };
    const Case cases[] = {{"Red", 8, 0}, {"Orange", 0, 8}, {"Violet", 0, 0}};
    for (const auto& c : cases) {
        MirrorStage s;
        s.call(c.select);
        s.step();
        s.mirror().downr = true;  // the controller's own inputs stay clear
        s.step();
        EXPECT_NEAR(s.get<rt::Body>("Red").velocity().x, c.redX, 1e-3) << c.select;
        EXPECT_NEAR(s.get<rt::Body>("Orange").velocity().x, c.orangeX, 1e-3) << c.select;
    }
}

TEST(Mirrors, JumpLiftsWithoutGroundAndAClearJumpResetsGravityEvenForViolet) {
    MirrorStage s;
    s.call("Violet");
    // A scale of 4 differs from the component's configured 1.5, so reading 1.5 after one step
    // shows a reset and not an untouched value.
    s.get<rt::Body>("Red").setGravityScale(4);
    s.get<rt::Body>("Orange").setGravityScale(4);
    s.step();
    EXPECT_FLOAT_EQ(s.get<rt::Body>("Red").getGravityScale(), 1.5f);
    EXPECT_FLOAT_EQ(s.get<rt::Body>("Orange").getGravityScale(), 1.5f);
    s.call("Red");
    s.mirror().jump = true;
    // With the controller's own jump clear, only the mirror pair's flag can account for the lift.
    s.sc().jump = false;
    s.run(1.0);
    EXPECT_GT(s.obj("Red").position().y, 4.0f) << "held jump keeps lifting in the air";
}

TEST(Mirrors, AMirrorFreezesTheQuadThatReachesItForGood) {
    for (const char* quad : {"Red", "Orange"}) {
        MirrorStage s;
        s.call(quad);
        s.step();
        s.obj(quad).setPosition({130, 2});
        s.run(0.1);
        EXPECT_EQ(s.bodyType(quad), rt::BodyType::Static) << quad;
        EXPECT_TRUE(s.get<rt::BoxCollider>(quad).isTrigger) << quad;
        // Taken after the freeze; at the 8 units a second of a selected quad, 0.3 s of running
        // would shift it about 2.4 units, far beyond the 1e-4 allowed.
        const rt::Vec2 at = s.obj(quad).position();
        s.mirror().downr = true;
        s.run(0.3);
        EXPECT_NEAR(s.obj(quad).position().x, at.x, 1e-4) << quad << ": a frozen quad does not move";
    }
}

}  // namespace
