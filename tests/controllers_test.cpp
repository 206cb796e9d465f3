// The multi-quad level controllers, one table of members: selection and holding, the probe
// tables, the rescues' timelines, riding, the pause toggle and the inputs that hazards clear.
#include <set>

#include "ctl_stage.h"
#include "game/cameras/rigs.h"
#include "game/films/mirror.h"
#include "game/flow/swap_state.h"

namespace {

using ctl::Stage;
using ctl::json;

constexpr float kRun = 400 * 0.02f;  // default speed × the fixed step

// Brings the stage to the wanted slot through the member's own handlers. It returns void so that
// ASSERT can be used, and a failed ASSERT leaves only this function, not the test that called it.
void select(Stage& s, size_t slot) {
    if (s.m.handlers.size() == 1) {  // one handler counts or toggles on
        // Stops as soon as the slot is reached, so a slot that is already selected needs no call;
        // four calls are enough to go round up to four quads.
        for (int i = 0; i < 4 && s.sc().selectedSlot() != static_cast<int>(slot); ++i) s.call("Swap");
    } else {
        s.call(s.m.handlers[slot]);
    }
    ASSERT_EQ(s.sc().selectedSlot(), static_cast<int>(slot)) << s.m.type;
}

TEST(Controllers, EverySelectionDrivesItsQuadAndHoldsTheOthersKeepingTheirFall) {
    for (const auto& m : ctl::members()) {
        for (size_t k = 0; k < m.quads.size(); ++k) {
            Stage s(m.type);
            select(s, k);
            s.sc().downr = true;
            // The others are pushed sideways in the air; the hold zeroes x and keeps the fall.
            for (size_t i = 0; i < m.quads.size(); ++i)
                if (i != k) {
                    // Lifted 3 units so that the ground cannot stop the fall. After a step the
                    // vertical speed must be below the -1 set here, which needs the hold to leave
                    // y to gravity.
                    s.obj(m.quads[i]).setPosition(s.obj(m.quads[i]).position() + rt::Vec2{0, 3});
                    s.body(i).setVelocity({3, -1});
                }
            s.step();
            EXPECT_NEAR(s.body(k).velocity().x, kRun, 1e-3) << m.type << " drives " << m.quads[k];
            for (size_t i = 0; i < m.quads.size(); ++i) {
                if (i == k) continue;
                const bool lv15Violet2 = std::string(m.type) == "Swap4ButtonLv15" && i == 3;
                // The second violet quad of level 15 is held by no other selection.
                EXPECT_NEAR(s.body(i).velocity().x, lv15Violet2 ? 3.0f : 0.0f, 1e-3) << m.type << " holds " << i;
                EXPECT_LT(s.body(i).velocity().y, -1.0f) << m.type << ": a held quad keeps falling";
            }
        }
    }
}

TEST(Controllers, TheMarkerFollowsTheSelectionOnTheNextStep) {
    for (const auto& m : ctl::members()) {
        Stage s(m.type);
        const size_t k = m.quads.size() - 1;
        select(s, k);
        s.step();
        const bool anchors = s.sc().row().marker == game::MarkerKind::Body;
        if (anchors) {
            EXPECT_NEAR(s.obj("Pointer").position().x, s.obj("Anchors/" + m.quads[k]).position().x, 1e-3) << m.type;
        } else {
            for (size_t i = 0; i < m.quads.size(); ++i)
                EXPECT_EQ(s.shown("Markers/" + m.quads[i]), i == k) << m.type << " marker " << i;
        }
    }
}

TEST(Controllers, ASwapNamingNoQuadDrivesAndHoldsNothing) {
    for (const char* type : {"Swap2Button", "Swap3ButtonLv6", "Swap3Button", "Swap4button", "Swap4ButtonLv15"}) {
        Stage s(type);
        s.sc().swap = 7;
        s.sc().downr = true;
        // A speed of 2 tells the outcomes apart: a driven quad would go to 8 and a held one to 0,
        // so staying near 2 means neither happened.
        for (size_t i = 0; i < s.m.quads.size(); ++i) s.body(i).setVelocity({2, 0});
        s.step();
        for (size_t i = 0; i < s.m.quads.size(); ++i)
            EXPECT_NEAR(s.body(i).velocity().x, 2.0f, 0.05f) << type << ": quad " << i << " is left alone";
    }
}

TEST(Controllers, SelectionHandlersAndTheCountingSwap) {
    Stage p("Swap3Players");
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        p.call("Swap");
        seen.push_back(p.sc().swap);
    }
    // The count wraps after the third quad: 1, 2, then 0, and the fourth call starts again at 1.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    Stage t("SwapPalyers");
    EXPECT_TRUE(t.sc().playercheck);
    t.call("Swap");
    t.step();
    // This member's swap is a flag, so it reads back as true and not as 1; playercheck has the
    // opposite value after the step.
    EXPECT_EQ(t.read("swap"), json(true));
    EXPECT_FALSE(t.sc().playercheck) << "the violet quad is the one that runs";
    // Handlers write their own number, not the index fields.
    Stage v("Swap3ButtonLv8", {{"swapblue", 5}});
    v.call("Violet");
    EXPECT_EQ(v.sc().swap, 1);
    // -1 means no slot is selected: with swapblue moved to 5, none answers to the 1 that Violet
    // wrote.
    EXPECT_EQ(v.sc().selectedSlot(), -1);
}

// Which probe results each mask and each quad feed, as the levels were built.
struct ProbeCase {
    // The two tables list the same results grouped in two ways, with each number once in each. In
    // Swap2Button, result 3 comes from the second mask and belongs to the first quad.
    const char* type;
    std::vector<std::vector<int>> byMask;  // results of whatisground, whatisground2, …
    std::vector<std::vector<int>> byQuad;  // results of each slot's quad
};

TEST(Controllers, ProbeTablesTieEachResultToItsMaskAndQuad) {
    const ProbeCase cases[] = {
        {"Swap2Button", {{1, 2}, {3}, {4}}, {{1, 3}, {2, 4}}},
        {"SwapPalyers", {{1, 2}, {3}, {4}}, {{1, 3}, {2, 4}}},
        {"Swap3ButtonLv6", {{1, 2, 5}, {3, 6}, {4, 7}, {8, 9}}, {{1, 3, 8}, {2, 4, 9}, {5, 6, 7}}},
        {"Swap3ButtonLv8", {{1, 2, 5}, {3, 6}, {4, 7}, {8, 9}, {10}}, {{1, 3, 8}, {2, 4, 9, 10}, {5, 6, 7}}},
        {"Swap3Button", {{1, 2}, {3}, {4}, {5}, {6}, {7}, {8}}, {{1, 3, 6}, {2, 4, 7}, {5, 8}}},
        {"Swap4button",
         {{1, 2, 5}, {3, 6}, {4, 7}, {8, 9}, {10}, {11}, {12}, {13}, {14}, {15}, {16}},
         {{1, 3, 8, 11}, {2, 4, 9, 10}, {5, 6, 7, 12}, {13, 14, 15, 16}}},
        {"Swap4ButtonLv15",
         {{1, 2, 5}, {3, 6}, {4, 7}, {8, 9}, {10}, {11}, {12}, {13}, {14}, {15}, {16}},
         {{1, 3, 8, 11}, {2, 4, 9, 10}, {5, 6, 7, 12}, {13, 14, 15, 16}}},
    };
    auto hits = [](Stage& s, int results) {
        std::set<int> out;
        for (int r = 1; r <= results; ++r)
            if (s.read("isgrounded" + std::to_string(r)) == json(true)) out.insert(r);
        return out;
    };
    for (const auto& c : cases) {
        int results = 0;
        for (auto& q : c.byQuad) results += static_cast<int>(q.size());
        for (size_t m = 0; m < c.byMask.size(); ++m) {
            // Just mask m sees the ground and the rest are empty lists, so what is grounded must
            // be that mask's results. The first mask has no number in its name: index 0 is
            // whatisground, index 1 is whatisground2.
            json masks = json::object();
            for (size_t o = 0; o < c.byMask.size(); ++o)
                masks[o == 0 ? "whatisground" : "whatisground" + std::to_string(o + 1)] =
                    o == m ? json::array({"Ground"}) : json::array();
            Stage s(c.type, masks);
            EXPECT_EQ(hits(s, results), std::set<int>(c.byMask[m].begin(), c.byMask[m].end())) << c.type << " mask " << m + 1;
        }
        for (size_t q = 0; q < c.byQuad.size(); ++q) {
            Stage s(c.type);
            std::set<int> all;
            // The reverse check, with the masks left as they are: start from all results and take
            // out those of the quad moved away. For quad 0 of Swap2Button, {1, 2, 3, 4} less {1,
            // 3} leaves {2, 4}.
            for (int r = 1; r <= results; ++r) all.insert(r);
            for (int r : c.byQuad[q]) all.erase(r);
            s.obj(s.m.quads[q]).setPosition({-30, 20});  // far off the ground
            s.step();
            EXPECT_EQ(hits(s, results), all) << c.type << " quad " << q;
        }
    }
}

TEST(Controllers, OnlyTheSelectedQuadsProbesLetItJump) {
    Stage s("Swap3ButtonLv6", {{"whatisground", json::array()}, {"whatisground3", json::array()},
                               {"whatisground4", json::array()}});
    // Violet's probes use masks 1, 3 and 4, all empty: it cannot jump; orange (mask 2) can.
    s.call("Violet");
    // Set once for both quads: violet has no ground under its probes, so the request is still
    // waiting when orange is selected, and orange then uses it.
    s.sc().jump = true;
    s.step();
    EXPECT_LT(s.body(1).velocity().y, 0.5f);
    s.call("Orange");
    s.step();
    EXPECT_NEAR(s.body(2).velocity().y, 6.5f * 1.5f, 0.3f) << "jump factor × gravity scale";
    EXPECT_TRUE(s.get<rt::Animator>("Orange").get("jumporange"));
}

// ---- The rescue ------------------------------------------------------------------------

struct RescueCase {
    const char* type;
    double viewAt;     // rescue camera takes the view
    double doorAt;     // the door starts down
    double swapAt;     // the swap control appears
    bool rigHeld;
};

TEST(Controllers, EachRescueFollowsItsTimeline) {
    // Times are seconds from the step in which the captive goes. In each row but SwapPalyers,
    // where everything is immediate, the swap control comes 3.5 s after the door starts: 2.1 + 3.5
    // = 5.6 for Swap2ButtonLv4.
    const RescueCase cases[] = {
        {"Swap2Button", 0, 0, 3.5, false},     {"Swap2ButtonLv4", 0.6, 2.1, 5.6, true},
        {"Swap2ButtonLv5", 0.7, 1.7, 5.2, false}, {"SwapPalyers", 0, 0, 0, false},
        {"Swap3ButtonLv6", 0.8, 2.21, 5.71, true}, {"Swap3ButtonLv8", 0.8, 2.21, 5.71, true},
        {"Swap4button", 0.8, 2.21, 5.71, true},
    };
    for (const auto& c : cases) {
        Stage s(c.type);
        s.obj("Red").setPosition({19, 0.5});  // within `mindistance` of the captive, inside the band
        s.step();  // the body follows its node in this step's physics
        s.step();
        const double t0 = s.engine.time();
        EXPECT_EQ(s.engine.scene()->findByName("Grey"), nullptr) << c.type << ": the captive is gone at once";
        auto& cam = s.get<rt::VirtualCamera>("CamRescue");
        auto& door = s.get<rt::Body>("Door");
        const double viewAt = s.until([&] { return cam.priority == 10; }, 8) + 0.0;
        const double tv = s.engine.time() - t0;
        (void)viewAt;
        // 0.04 s is two fixed steps, which leaves room for the step in which the change is seen.
        EXPECT_NEAR(tv, c.viewAt, 0.04) << c.type << ": rescue camera";
        // -1 lies between a door at rest and the -100 × 0.02 = -2 it moves at, so the wait ends
        // once the door is really moving.
        s.until([&] { return door.velocity().y < -1; }, 8);
        EXPECT_NEAR(s.engine.time() - t0, c.doorAt, 0.04) << c.type << ": door";
        EXPECT_NEAR(door.velocity().y, -100 * 0.02f, 1e-3);
        if (c.rigHeld) {
            EXPECT_FALSE(s.get<rt::Component>(s.m.rig).enabled) << c.type << ": rig off during the pan";
        }
        s.until([&] { return s.shown("UI/swap"); }, 8);
        EXPECT_NEAR(s.engine.time() - t0, c.swapAt, 0.04) << c.type << ": swap control";
        s.until([&] { return cam.priority == 0; }, 8);
        // The rescue camera has dropped to 0 by now; the extra 0.1 s gives the play camera time to
        // get its priority back.
        s.run(0.1);
        EXPECT_EQ(s.get<rt::VirtualCamera>("CamPlay").priority, 10) << c.type << ": the view comes back";
        if (c.rigHeld) {
            EXPECT_TRUE(s.get<rt::Component>(s.m.rig).enabled) << c.type;
        }
        EXPECT_EQ(s.faults(), 0) << c.type;
    }
}

TEST(Controllers, SwapHintOfLevelTwoShowsWithTheControlAndGoesFourSecondsLater) {
    Stage s("Swap2Button");
    s.obj("Red").setPosition({19, 0.5});
    // 3.6 s is just after the control appears at 3.5 s. Another 4.1 s makes 7.7 s, past the 7.5 s
    // at which the hint goes; it is destroyed, not hidden, so the search by name finds nothing.
    s.run(3.6);
    EXPECT_TRUE(s.shown("SwapHint"));
    EXPECT_TRUE(s.get<rt::Animator>("SwapHint").get("swapanim"));
    s.run(4.1);
    EXPECT_EQ(s.engine.scene()->findByName("SwapHint"), nullptr);
}

TEST(Controllers, TheRescueBandAndWhoMayMeetIt) {
    struct Case {
        const char* type;
        rt::Vec2 red, orange;
        bool fires;
    };
    const Case cases[] = {
        {"Swap2Button", {19, 5}, {0, 0}, false},        // red near but above the band
        {"Swap2Button", {5, 0.5}, {0, 0}, false},       // red in the band, far away
        {"Swap3ButtonLv6", {5, 0.5}, {19.5, 0.5}, true},  // band by red, distance by orange
        {"Swap3ButtonLv6", {5, 5}, {5, 5}, false},
    };
    for (const auto& c : cases) {
        Stage s(c.type);
        s.obj("Red").setPosition(c.red);
        if (s.m.quads.size() > 2) s.obj("Orange").setPosition(c.orange);
        s.step();
        s.step();
        EXPECT_EQ(s.engine.scene()->findByName("Grey") == nullptr, c.fires) << c.type;
    }
    // The second quad of a two-quad level at the captive frees nothing.
    Stage v("Swap2Button");
    // Violet stands within reach of the captive while red stays at its starting place, so a rescue
    // here could only come from the wrong quad.
    v.obj("Violet").setPosition({19.5, 0.5});
    v.run(0.2);
    EXPECT_NE(v.engine.scene()->findByName("Grey"), nullptr);
}

// ---- Pause, inputs released by hazards --------------------------------------------------

TEST(Controllers, EscapeTogglesPauseThroughTheSwapStateOrLeavesForTheMenu) {
    Stage s("Swap3ButtonLv6");
    s.obj("UI/swap").show();  // as after the rescue
    s.engine.keyDown(rt::Key::Escape);
    s.step();
    // Released before the second press, so that the next keyDown counts as a new press and not as
    // a key still held.
    s.engine.keyUp(rt::Key::Escape);
    EXPECT_TRUE(s.shown("Canvas/pause"));
    EXPECT_FALSE(s.shown("UI/swap"));
    s.engine.keyDown(rt::Key::Escape);
    s.step();
    EXPECT_FALSE(s.shown("Canvas/pause"));
    EXPECT_TRUE(s.shown("UI/swap"));
    EXPECT_TRUE(s.shown("Canvas/Currentlv/right"));
}

struct ReleaseCase {
    const char* type;
    const char* at;  // where the red quad is put
    bool clears;
};

TEST(Controllers, HazardsTheRedQuadMeetsReleaseTheHeldInputsPerMember) {
    // The same hazard can differ between members: EnemyBox clears the inputs in Swap2ButtonLv4 but
    // not in Swap2Button or Swap3ButtonLv8.
    const ReleaseCase cases[] = {
        {"Swap2Button", "SpikesBox", true},      {"Swap2Button", "EnemyBox", false},
        {"Swap2Button", "WaterZone", true},      {"Swap2ButtonLv4", "EnemyBox", true},
        {"SwapPalyers", "SpikesBox", false},     {"Swap3ButtonLv6", "WaterBox", true},
        {"Swap3ButtonLv8", "EnemyBox", false},   {"Swap3ButtonLv8", "WaterBox", true},
        {"Swap4button", "WaterZone", false},     {"Swap4button", "SpikesZone", false},  // the film is red: it passes
        {"Swap4ButtonLv15", "WaterZone", true},  {"Swap4ButtonLv15", "WaterBox", false},
    };
    for (const auto& c : cases) {
        Stage s(c.type);
        s.sc().downr = s.sc().downl = s.sc().jump = true;
        s.obj("Red").setPosition(s.obj(c.at).position() + rt::Vec2{0, 0.7f});
        s.sc().downr = true;
        s.step();
        const bool cleared = !s.sc().downr && !s.sc().downl && !s.sc().jump;
        EXPECT_EQ(cleared, c.clears) << c.type << " at " << c.at;
    }
    // The level-9 film in orange takes the red quad, so its spikes release the inputs.
    Stage f("Swap4button");
    // The colour is copied from another object of the stage, so it matches orange exactly. In the
    // SpikesZone row above the film is still red, and the same spikes release nothing.
    f.get<rt::Sprite>("Film").color = f.get<rt::Sprite>("OrangeColor").color;
    f.sc().downr = true;
    f.moveInto("Red", "SpikesZone");
    f.step();
    EXPECT_FALSE(f.sc().downr);
}

// In the mirrored hall the run buttons drive the controller and, mirrored, `MirrorRed`; a key
// that set only the controller's flag ran the quad the other way than its button.
TEST(Controllers, AKeyPressesItsOnScreenButtonSoTheMirroredHallRunsTheSameByKey) {
    auto call = [](rt::Component& c, const char* op) {
        rt::Call k;
        k.target = &c;
        k.op = op;
        return k;
    };
    struct Run {
        float moved;
        bool held;
    };
    auto drive = [&](bool byKey, bool paused) {
        ctl::added = json::object();
        ctl::added["Red"] = json::array({{{"type", "MirrorRed"}, {"redplayer", "Red"}, {"rp", "Red"}, {"orangeplayer", "Orange"},
                                          {"gravity", 1.5}, {"s", "Red"}, {"redpointer", "Markers/Red"},
                                          {"orangepointer", "Markers/Orange"}}});
        Stage s("Swap3ButtonLv6");
        auto& mirror = s.get<game::MirrorRed>("Red");
        auto& right = s.get<rt::Button>("Canvas/Currentlv/right");
        right.onDown = {call(s.ctl(), "onPointerDownR"), call(mirror, "onPointerDownL")};
        right.onUp = {call(s.ctl(), "onPointerUpR"), call(mirror, "onPointerUpL")};
        if (paused) s.obj("Canvas/Currentlv/right").hide();
        const float from = s.obj("Red").position().x;
        if (byKey) s.engine.keyDown(rt::Key::D);
        else s.engine.pointerDownOn(7, right);
        s.run(0.3);
        const Run r{s.obj("Red").position().x - from, s.sc().downr || mirror.downl};
        if (byKey) s.engine.keyUp(rt::Key::D);
        else s.engine.pointerUpOn(7);
        s.run(0.1);
        EXPECT_FALSE(s.sc().downr || mirror.downl) << "released";
        return r;
    };
    const Run button = drive(false, false);
    const Run key = drive(true, false);
    EXPECT_LT(button.moved, -1) << "the mirror wins: the red quad runs left";
    EXPECT_TRUE(button.held);
    EXPECT_NEAR(key.moved, button.moved, kRun * 0.02f + 1e-4) << "keys are read after the run: one step behind";
    EXPECT_TRUE(key.held);
    // Like a finger, a key cannot press a hidden button (the HUD under the pause menu).
    const Run hidden = drive(true, true);
    EXPECT_FALSE(hidden.held);
    EXPECT_NEAR(hidden.moved, 0, 1e-3);
}

// ---- Riding ----------------------------------------------------------------------------

TEST(Controllers, TheRedQuadRidesTheBlueOneWithItsBodyTypeFollowingTheSelection) {
    struct Case {
        const char* type;
        const char* select;
        rt::BodyType expect;
    };
    // The body type depends on which quad is selected as well as on the ride: in Swap4button, Blue
    // makes the riding red quad kinematic while Violet leaves it dynamic.
    const Case cases[] = {
        {"Swap3ButtonLv8", "Violet", rt::BodyType::Kinematic},
        {"Swap3ButtonLv8", "Red", rt::BodyType::Dynamic},
        {"Swap4button", "Blue", rt::BodyType::Kinematic},
        {"Swap4button", "Violet", rt::BodyType::Dynamic},
    };
    for (const auto& c : cases) {
        Stage s(c.type);
        s.call(c.select);
        s.setOnto("Red", "Blue", 0.99f);
        s.run(0.1);
        // A ride is held as parenthood: the red node becomes a child of the blue one and moves
        // along with it.
        EXPECT_EQ(s.obj("Red").parent(), &s.obj("Blue")) << c.type << " " << c.select;
        EXPECT_EQ(s.bodyType("Red"), c.expect) << c.type << " " << c.select;
    }
    // Carried along while the blue quad runs, then dynamic again on the next step once red is picked.
    Stage s("Swap3ButtonLv8");
    s.call("Violet");
    s.setOnto("Red", "Blue", 0.99f);
    s.run(0.1);
    s.sc().downr = true;
    const float from = s.obj("Red").position().x;
    s.run(0.5);
    // At 8 units a second, 0.5 s covers about 4 units; asking for more than 3 leaves some room.
    EXPECT_GT(s.obj("Red").position().x - from, 3.0f);
    s.sc().downr = false;
    s.call("Red");
    s.step();
    s.step();
    EXPECT_EQ(s.bodyType("Red"), rt::BodyType::Dynamic);
    // Leaving the blue quad lets go.
    s.obj("Red").setParent(nullptr);
    s.obj("Red").setPosition({30, 0.5});
    s.run(0.1);
    EXPECT_EQ(s.obj("Red").parent(), nullptr);
}

// A blue quad taking red up from the side made it a kinematic child stuck to its face, and the
// pair drifted backwards; met from the side, red is pushed and stays its own quad.
TEST(Controllers, RidingStartsOnlyFromAboveSoASelectedBlueQuadRunsIntoRedWithoutJamming) {
    struct Case {
        const char* type;
        const char* select;
        bool carrier;  // the blue quad's own carrier component too
    };
    const Case cases[] = {
        {"Swap3ButtonLv8", "Violet", false},
        {"Swap4button", "Blue", false},
        {"Swap4button", "Blue", true},
        {"Swap3Button", "Blue", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.carrier ? " with its carrier" : ""));
        if (c.carrier) {
            ctl::added = ctl::json::object();
            ctl::added["Blue"] = ctl::json::array(
                {{{"type", "BluePlayer"}, {"redplayer", "Red"}, {"orangeplayer", "Orange"}, {"swap", "Red"}}});
        }
        Stage s(c.type);
        s.call(c.select);
        s.obj("Blue").setPosition({-1.6f, 0.5f});
        s.sc().downr = true;
        s.run(0.5);
        EXPECT_EQ(s.obj("Red").parent(), nullptr);
        EXPECT_EQ(s.bodyType("Red"), rt::BodyType::Dynamic);
        EXPECT_GT(s.obj("Blue").position().x, -1.0f) << "blue pushes on, it does not drift back";
        EXPECT_GE(s.obj("Red").position().x, 0.0f);
    }
}

// A rider is carried rigidly, so its kinematic body must not rub against the blue quad: with
// the colliders' usual friction it held the blue quad back by about a fifth of its speed.
TEST(Controllers, ARiderDoesNotSlowTheBlueQuadThatCarriesIt) {
    auto run = [](bool loaded) {
        Stage s("Swap4button");
        for (const char* quad : {"Red", "Blue"}) {
            s.get<rt::BoxCollider>(quad).friction = 0.4f;
            s.get<rt::BoxCollider>(quad).markDirty();
        }
        s.call("Blue");
        s.obj("Blue").setPosition({30, 0.5});  // open ground ahead
        if (loaded) s.setOnto("Red", "Blue", 0.99f);
        s.run(0.2);
        EXPECT_EQ(s.obj("Red").parent() == &s.obj("Blue"), loaded);
        s.sc().downr = true;
        const float from = s.obj("Blue").position().x;
        s.run(0.5);
        return std::pair{s.get<rt::Body>("Blue").velocity().x, s.obj("Blue").position().x - from};
    };
    const auto [speedAlone, distanceAlone] = run(false);
    const auto [speedLoaded, distanceLoaded] = run(true);
    EXPECT_NEAR(speedLoaded, speedAlone, 0.05f);
    EXPECT_NEAR(distanceLoaded, distanceAlone, 0.05f);
}

TEST(Controllers, PlainThreeQuadRidingTakesOnlyTheBlueQuadsBoxes) {
    for (const char* type : {"Swap3Button", "Swap3Players"}) {
        Stage s(type);
        // Checked before red is put on the blue quad, while it rests on the ground, so that the
        // parent found later can only come from the blue quad's box.
        s.run(0.2);
        EXPECT_EQ(s.obj("Red").parent(), nullptr) << type << ": standing on the ground box is no ride";
        s.setOnto("Red", "Blue", 0.99f);
        s.run(0.1);
        EXPECT_EQ(s.obj("Red").parent(), &s.obj("Blue")) << type;
        EXPECT_EQ(s.bodyType("Red"), rt::BodyType::Dynamic) << type << ": no body type change";
    }
}

}  // namespace

