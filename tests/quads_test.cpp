// What sits on the quads and the checks around them: hazard listeners, carriers and their
// switches, tilt, the closing cut scene, the level-15 counter, the blue check and the violet
// rescue triggers.
#include "ctl_stage.h"
#include "game/quads/hazard_listeners.h"
#include "game/quads/tilt.h"
#include "game/quads/rescue_triggers.h"

namespace {

using ctl::json;
using ctl::Stage;

// Wraps one component or object in a list, the shape that ctl::added and a scene's components
// take; the parameter is by value so that it can be moved in.
json one(json o) {
    json a = json::array();
    a.push_back(std::move(o));
    return a;
}

// at names the object above which the quad is put; releases says whether that contact must clear
// the controller's held inputs.
struct ListenerCase {
    const char* listener;
    const char* controller;
    const char* quad;
    const char* at;
    bool releases;
};

TEST(Quads, HazardListenersReleaseTheControllersHeldInputs) {
    const ListenerCase cases[] = {
        {"VioletPlayerLv3", "Swap2Button", "Violet", "SpikesBox", true},
        {"VioletPlayerLv3", "Swap2Button", "Violet", "EnemyBox", false},
        {"VioletPlayerLv4", "Swap2ButtonLv4", "Violet", "EnemyBox", true},
        {"OrangePlayerLv7", "Swap3ButtonLv6", "Orange", "WaterZone", true},
        {"OrangePlayerLv12", "Swap3ButtonLv6", "Orange", "SpikesZone", true},
        {"OrangePlayerLv9", "Swap4button", "Orange", "WaterBox", true},
        {"BluePlayerLv9", "Swap4button", "Blue", "WaterBox", false},
        {"BluePlayerLv11Ads", "Swap3ButtonLv8", "Blue", "WaterBox", true},
        {"VioletPlayerLv151", "Swap4ButtonLv15", "Violet", "WaterZone", true},
        {"OrangePlayerLv10", "Swap4button", "Orange", "SpikesZone", true},  // the film is pure red
        {"BluePlayerLv10", "Swap4button", "Blue", "SpikesZone", true},
    };
    for (const auto& c : cases) {
        // These two listeners name the field s where the others use swap.
        const bool s = std::string(c.listener) == "VioletPlayerLv12" || std::string(c.listener) == "VioletPlayerLv151";
        json component = json::object();
        component["type"] = c.listener;
        component[s ? "s" : "swap"] = "Red";
        component["film"] = "Film";
        component["orangecolor"] = "OrangeColor";
        component["bluecolor"] = "BlueColor";
        component["swapstate"] = "SwapState";
        const rt::TypeInfo* info = rt::Registry::get().find(c.listener);
        // Fields the listener's type does not declare are taken out, so one set of fields serves
        // all the rows. erase returns the next iterator, which is why the loop header has no
        // increment of its own.
        for (auto it = component.begin(); it != component.end();)
            it = (it.key() != "type" && !info->field(it.key())) ? component.erase(it) : std::next(it);
        ctl::added = json::object();
        ctl::added[c.quad] = one(component);
        Stage st(c.controller);
        st.obj("UI/swap").show();
        // All three inputs are held, so a releasing row must clear each of them, and one flag left
        // standing fails it.
        st.sc().downr = st.sc().downl = st.sc().jump = true;
        st.obj(c.quad).setPosition(st.obj(c.at).position() + rt::Vec2{0, 0.7f});
        st.step();
        st.step();
        EXPECT_EQ(!st.sc().downr && !st.sc().downl && !st.sc().jump, c.releases) << c.listener << " at " << c.at;
        if (std::string(c.listener) == "BluePlayerLv10") {
            EXPECT_FALSE(st.shown("UI/swap")) << "the blue quad's own record hides the swap control";
        }
        EXPECT_EQ(st.faults(), 0) << c.listener;
    }
}

TEST(Quads, CarrierRidersFollowTheSelectionAndTheCarrierSwitch) {
    json blue = json::array();
    blue.push_back({{"type", "BluePlayer"}, {"redplayer", "Red"}, {"orangeplayer", "Orange"}, {"swap", "Red"}});
    blue.push_back({{"type", "BluePlayerWater"}, {"blueplayer", "Blue"}});
    ctl::added = json::object();
    ctl::added["Blue"] = blue;
    Stage s("Swap4button");
    auto& carrier = s.get<game::BluePlayer>("Blue");
    EXPECT_FALSE(carrier.enabled) << "standing on the ground switched it off";
    s.call("Blue");
    s.setOnto("Orange", "Blue", 0.99f);
    s.run(0.1);
    EXPECT_EQ(s.obj("Orange").parent(), nullptr) << "a carrier switched off carries no one";
    // In the water it carries, and the riders' body type follows the selection.
    s.obj("Orange").setPosition({-30, 0.5});
    s.obj("Blue").setPosition(s.obj("WaterBox").position() + rt::Vec2{0, 0.7f});
    s.run(0.1);
    EXPECT_TRUE(carrier.enabled);
    // Set back on only now that the carrier is enabled; orange was moved away before, so this is a
    // new contact and not the one made while the carrier was off.
    s.setOnto("Orange", "Blue", 0.99f);
    s.run(0.1);
    EXPECT_EQ(s.obj("Orange").parent(), &s.obj("Blue"));
    EXPECT_EQ(s.bodyType("Orange"), rt::BodyType::Kinematic);
    s.call("Violet");  // index 3: the carrier leaves the body type alone
    s.run(0.1);
    EXPECT_EQ(s.bodyType("Orange"), rt::BodyType::Kinematic);
    // With red selected orange turns dynamic, although it was kinematic under both blue and
    // violet.
    s.call("Red");
    s.run(0.1);
    EXPECT_EQ(s.bodyType("Orange"), rt::BodyType::Dynamic);
}

// The end of any contact of the blue quad lets its riders go. A quad frozen at an exit (static,
// no longer solid) made dynamic would fall through the floor; a quad that another body carries
// is not the blue quad's to detach.
TEST(Quads, TheCarrierLetsGoOnlyOfItsOwnRidersAndLeavesAFrozenQuadFrozen) {
    ctl::added = json::object();
    ctl::added["Blue"] = one({{"type", "BluePlayer"}, {"redplayer", "Red"}, {"orangeplayer", "Orange"}, {"swap", "Red"}});
    Stage s("Swap4button");
    rt::Object& orange = s.obj("Orange");  // found by its path only while it hangs nowhere
    rt::Body& orangeBody = *orange.get<rt::Body>();
    s.call("Blue");
    // A static body plus a trigger box puts red in the frozen state; its height is compared after
    // the hop because a fall is how a wrong release would show.
    s.get<rt::Body>("Red").setBodyType(rt::BodyType::Static);
    s.get<rt::BoxCollider>("Red").setTrigger(true);
    const rt::Vec2 frozenAt = s.obj("Red").position();
    // Hung from the door, orange stands for a quad carried by something other than blue, so the
    // hop must leave its parent alone.
    orange.setParent(&s.obj("Door"));
    s.get<rt::Body>("Blue").setVelocity({0, 5});  // a hop: its ground contact ends
    s.run(1);
    EXPECT_EQ(s.bodyType("Red"), rt::BodyType::Static);
    EXPECT_NEAR(s.obj("Red").position().y, frozenAt.y, 1e-4);
    EXPECT_EQ(orange.parent(), &s.obj("Door"));
    // Its own rider, kinematic while the blue quad is selected, rides the hop out.
    orange.setParent(nullptr);
    s.setOnto("Orange", "Blue", 0.99f);
    s.run(0.1);
    // An ASSERT, because the hop proves nothing unless orange is riding when it starts.
    ASSERT_EQ(orange.parent(), &s.obj("Blue"));
    s.get<rt::Body>("Blue").setVelocity({0, 5});
    s.run(1);
    EXPECT_EQ(orange.parent(), &s.obj("Blue"));
    EXPECT_EQ(orangeBody.bodyType(), rt::BodyType::Kinematic);
}

// A rider let go for one step (any contact of the carrier ending) falls for that step; taken up
// again as a kinematic child it must not keep that fall, or it presses its carrier down into
// whatever it stands on, further every step.
TEST(Quads, ARiderTakenUpAgainKeepsNoFallAndRestsWithoutSinkingItsCarrier) {
    ctl::added = json::object();
    ctl::added["Blue"] = one({{"type", "BluePlayer"}, {"redplayer", "Red"}, {"orangeplayer", "Orange"}, {"swap", "Red"}});
    Stage s("Swap4button");
    rt::Object& orange = s.obj("Orange");
    rt::Body& orangeBody = *orange.get<rt::Body>();
    s.call("Blue");
    s.setOnto("Orange", "Blue", 0.99f);
    // Half a second lets blue settle under its rider, so rest is the height with the load on.
    s.run(0.5);
    ASSERT_EQ(orange.parent(), &s.obj("Blue"));
    const float rest = s.obj("Blue").position().y;
    s.get<rt::Body>("Blue").setVelocity({0, 5});  // a hop: its ground contact ends, the rider drops for a step
    s.run(2);
    ASSERT_EQ(orange.parent(), &s.obj("Blue"));
    EXPECT_EQ(orangeBody.bodyType(), rt::BodyType::Kinematic);
    // Exactly zero: a kinematic body is not slowed by contacts, so any fall left over would go on
    // pressing the carrier.
    EXPECT_EQ(orangeBody.velocity().y, 0);
    EXPECT_NEAR(s.obj("Blue").position().y, rest, 0.01) << "the carrier rests where it did";
}

TEST(Quads, ColliderSetsAndTheWaterLift) {
    // The three c fields share one circle and both b2 and b3 share one box, so a single collider
    // stands for each set. SetB starts disabled, which makes its enabled state afterwards the
    // component's doing.
    json objects = json::array({
        {{"name", "BoxZone"}, {"layer", "Trigger"}, {"position", {-12, 0.5}}, {"box", {{"size", {3, 3}}, {"isTrigger", true}}},
         {"components", one({{"type", "BluePlayerBoxon"}, {"b", "Blue"}, {"c1", "BlueShape"}, {"c2", "BlueShape"},
                                      {"c3", "BlueShape"}, {"b2", "SetB"}, {"b3", "SetB"}})}},
        {{"name", "BlueShape"}, {"position", {100, 5}}, {"circle", {{"radius", 0.2}}}},
        {{"name", "SetB"}, {"position", {100, 9}}, {"box", {{"size", {0.2, 0.2}}, {"enabled", false}}}},
    });
    Stage s("Swap4button", json::object(), objects);
    (void)s;  // set B in force while the blue quad stands in the zone
    // The test runs no step of its own; by the time the Stage is built the zone has already
    // swapped the colliders.
    EXPECT_FALSE(s.get<rt::BoxCollider>("Blue").enabled);
    EXPECT_FALSE(s.get<rt::CircleCollider>("BlueShape").enabled);
    EXPECT_TRUE(s.get<rt::BoxCollider>("SetB").enabled);
}

json children() {
    json c = json::array();
    c.push_back({{"name", "E1"}});
    c.push_back({{"name", "E2"}});
    return c;
}

TEST(Quads, GyroMovesItsNodesOnlyWithASensorAndItsButtonsAlwaysWork) {
    for (bool sensor : {false, true}) {
        json objects = one({{"name", "Tilt"}, {"children", children()},
                                     {"components", one({{"type", "Gyro"}, {"e1", "Tilt/E1"}, {"e2", "Tilt/E2"}})}});
        const std::string file = ctl::scene("Swap2Button", json::object(), objects);
        // Loaded through Level and not through a Stage, so the sensor can be set before the test's
        // first run.
        fixture::Level l(file);
        l.engine.device().sensorPresent = sensor;
        l.engine.device().sensorReading = {0.25f, -0.5f, 0, 1};
        l.run(0.1);
        auto& g = l.get<game::Gyro>("Tilt");
        g.ButtonClick();
        g.ButtonClick2();
        l.run(0.05);
        EXPECT_EQ(l.engine.device().vibrations, (std::vector<int>{20, 20})) << "no vibrator: 20 ms requests";
        EXPECT_EQ(g.speed, 2);
        EXPECT_EQ(g.speed2, 2);
        const rt::Vec2 e1 = l.obj("Tilt/E1").localPosition(), e2 = l.obj("Tilt/E2").localPosition();
        // At speed 2 a reading of (0.25, -0.5) moves E1 to (0.5, -1.0), and E2 to the opposite
        // point (-0.5, 1.0). Without a sensor both nodes stay at their origin, although the button
        // calls still set the speeds and ask for the vibrations.
        if (sensor) {
            EXPECT_NEAR(e1.x, 0.5f, 1e-5);
            EXPECT_NEAR(e1.y, -1.0f, 1e-5);
            EXPECT_NEAR(e2.x, -0.5f, 1e-5);
            EXPECT_NEAR(e2.y, 1.0f, 1e-5);
        } else {
            EXPECT_EQ(e1, rt::Vec2{});
            EXPECT_EQ(e2, rt::Vec2{});
        }
    }
}

// P1 and P2 are kinematic, so they float at y 5 without falling and move only by the velocity they
// are given. Tri carries the Enemy tag and serves as a visitor that must not count.
json playersCheck() {
    return json::array({
        {{"name", "P1"}, {"position", {-40, 5}}, {"body", {{"bodyType", "kinematic"}}}},
        {{"name", "P2"}, {"position", {-44, 5}}, {"body", {{"bodyType", "kinematic"}}}},
        {{"name", "RedButton"}}, {{"name", "OrangeButton"}}, {{"name", "Cut"}}, {{"name", "EndShow"}, {"shown", false}, {"animator", json::object()}},
        {{"name", "Say"}, {"shown", false}},
        {{"name", "Area"}, {"layer", "Trigger"}, {"position", {90, 1}}, {"box", {{"size", {2, 2}}, {"isTrigger", true}}},
         {"components", one({{"type", "PlayersCheck"}, {"platform1", "P1"}, {"platform2", "P2"}, {"redbutton", "RedButton"},
                                      {"orrangebutton", "OrangeButton"}, {"cm", "Rig15"}, {"canvas", "Cut"}, {"point1", "Say"},
                                      {"anim", "EndShow"}, {"end", "EndShow"}})}},
        {{"name", "Tri"}, {"tag", "Enemy"}, {"layer", "Enemy"}, {"position", {-60, 0.5}}, {"body", json::object()}, {"box", json::object()}},
    });
}

TEST(Quads, PlayersCheckLatchesBothQuadsThenPlaysItsTwentyTwoSecondCutScene) {
    Stage s("Swap4ButtonLv15", json::object(), playersCheck());
    auto& pc = s.get<game::PlayersCheck>("Area");
    // Tri and blue enter and must leave both latches alone: i ends at 1 for red alone.
    s.moveInto("Tri", "Area");
    s.moveInto("Blue", "Area");
    s.run(0.2);
    s.moveInto("Red", "Area");
    s.run(0.2);
    // Red leaves again before orange arrives, so i still at 1 shows that an entry is remembered
    // and the two quads need not be inside together.
    s.obj("Red").setPosition({0, 0.5});
    s.obj("Tri").setPosition({-60, 0.5});
    s.obj("Blue").setPosition({-12, 0.5});
    s.run(0.5);
    EXPECT_EQ(pc.i, 1);
    EXPECT_EQ(pc.j, 0);
    EXPECT_TRUE(s.shown("RedButton"));
    s.moveInto("Orange", "Area");
    s.until([&] { return !s.shown("RedButton"); }, 2);
    // Time zero is the moment the buttons are seen to vanish; the later marks at 9 s and 19 s are
    // measured from it.
    const double t0 = s.engine.time();
    EXPECT_FALSE(s.get<rt::Component>("Rig15").enabled);
    // The speed works out as 150 × 0.02 = 3 units a second.
    EXPECT_NEAR(s.get<rt::Body>("P1").velocity().x, 150 * 0.02f, 1e-4);
    s.until([&] { return s.shown("RedButton"); }, 12);
    EXPECT_NEAR(s.engine.time() - t0, 9, 0.05) << "buttons hidden for 1 + 8 s";
    EXPECT_EQ(s.bodyType("P1"), rt::BodyType::Static);
    EXPECT_EQ(pc.i, 100);
    EXPECT_TRUE(s.get<rt::Component>("Rig15").enabled);
    // The buttons vanish a second time 19 s after t0, ten seconds after they came back, when the
    // end show appears.
    s.until([&] { return !s.shown("RedButton"); }, 12);
    EXPECT_NEAR(s.engine.time() - t0, 19, 0.05);
    EXPECT_TRUE(s.shown("EndShow"));
    EXPECT_TRUE(s.get<rt::Animator>("EndShow").get("end"));
    // 19 + 2.9 = 21.9 s, just short of the 22 s length, so the scene must still be loaded.
    s.run(2.9);
    EXPECT_NE(s.engine.scene(), nullptr);
}

TEST(Quads, EndLv15CountsBySelectedIndexNotByWhoTouches) {
    json objects = json::array({
        {{"name", "Gate"}, {"position", {-50, 4}}, {"body", {{"bodyType", "kinematic"}}}},
        {{"name", "VButton1"}}, {{"name", "VButton2"}},
        {{"name", "Counter"}, {"position", {100, 0.5}}, {"box", {{"size", {1, 1}}}},
         {"components", one({{"type", "EndLv15"}, {"VioletPlayer1", "Violet"}, {"VioletPlayer2", "Violet2"},
                                      {"violetplayer1", "Violet"}, {"violetplayer2", "Violet2"}, {"violetbutton1", "VButton1"},
                                      {"violetbutton2", "VButton2"}, {"swap", "Red"}, {"door", "Gate"}})}},
    });
    Stage s("Swap4ButtonLv15", json::object(), objects);
    auto& end = s.get<game::EndLv15>("Counter");
    s.obj("Violet2").setPosition({99, 0.5});  // red selected: not counted
    s.run(0.2);
    EXPECT_EQ(end.players, 0);
    s.call("Violet1");
    // Moved out and left there for 0.1 s, so the next placement begins a new contact with Violet1
    // now selected.
    s.obj("Violet2").setPosition({-16, 0.5});
    s.run(0.1);
    s.obj("Violet2").setPosition({99, 0.5});  // the second violet touches, the first one's slot counts
    s.run(0.2);
    EXPECT_EQ(end.players, 1);
    EXPECT_EQ(s.bodyType("Violet"), rt::BodyType::Static);
    EXPECT_TRUE(s.get<rt::BoxCollider>("Violet").isTrigger);
    EXPECT_EQ(s.engine.scene()->findByName("VButton1"), nullptr);
    // With Violet2 selected the same quad's touch fills the second slot, and the count reaches 2.
    s.call("Violet2");
    s.obj("Violet2").setPosition({-16, 0.5});
    s.run(0.1);
    s.obj("Violet2").setPosition({99, 0.5});
    s.run(0.2);
    EXPECT_EQ(end.players, 2);
    s.obj("Gate").setPosition({-50, 9});
    s.run(0.05);
    EXPECT_NEAR(s.obj("Gate").position().y, 4, 1e-4) << "the door is held at its start";
}

TEST(Quads, CheckStartsOneOverlappingPanPerEntry) {
    json objects = json::array({
        {{"name", "BlueCheck"}, {"tag", "bluecheck"}, {"layer", "Trigger"}, {"position", {-100, 10}}, {"body", {{"bodyType", "dynamic"}, {"gravityScale", 0}}},
         {"box", {{"size", {0.5, 0.5}}, {"isTrigger", true}}}},
        {{"name", "CheckArea"}, {"position", {110, 1}}, {"box", {{"size", {2, 2}}}},
         {"components", one({{"type", "Check"}, {"grey", "Grey"}, {"c1", "CamPlay"}, {"c2", "CamRescue"}, {"swapbutton", "UI/swap"},
                                      {"Door", "Door"}, {"D", "D"}, {"cm", "Rig9"}, {"bluecheck", "BlueCheck"}, {"peffect", "PEffect"}})}},
    });
    Stage s("Swap4button", json::object(), objects);
    // One entry and exit of the blue check, 0.1 s in all. It is parked far away at the end, so the
    // next call is a new entry.
    auto enter = [&] {
        s.obj("BlueCheck").setPosition({110, 1});
        s.run(0.05);
        s.obj("BlueCheck").setPosition({-100, 10});
        s.run(0.05);
    };
    enter();
    // Takes back the second half of enter, so t0 is about 0.05 s after the check was put in place.
    const double t0 = s.engine.time() - 0.05;
    s.run(0.9);
    enter();  // a second pan while the first runs
    auto& cam = s.get<rt::VirtualCamera>("CamRescue");
    s.until([&] { return s.shown("UI/swap"); }, 8);
    EXPECT_NEAR(s.engine.time() - t0, 5.71, 0.06);
    EXPECT_EQ(s.engine.scene()->findByName("BlueCheck"), nullptr);
    EXPECT_FALSE(s.get<rt::Component>("Rig9").enabled) << "the second pan still holds the rig";
    // The second entry came about 1.0 s after the first, so its pan ends about 1.0 s later as
    // well; 1.2 s covers that, and by then the rescue camera's priority is 0 and the rig is on.
    s.run(1.2);
    EXPECT_EQ(cam.priority, 0);
    EXPECT_TRUE(s.get<rt::Component>("Rig9").enabled);
    EXPECT_EQ(s.faults(), 0);
}

// swapAt is the time in seconds from the entry until the swap control is shown; freezesRed marks
// the type that holds red static meanwhile.
struct VioletCase {
    const char* type;
    double swapAt;
    bool freezesRed;
};

TEST(Quads, VioletRescueTriggersFireOnceOnRedOrOrange) {
    const VioletCase cases[] = {{"VioletCheckLv13", 5.71, false}, {"VioletCheckLv14", 0, false}, {"VioletCheckLv15", 5.41, true}};
    for (const auto& c : cases) {
        json comp = {{"type", c.type}, {"grey", "Grey"}, {"effect", "templates/effects/loss.json"}, {"peffect", "PEffect"},
                     {"Door", "Door"}, {"swapbutton", "UI/swap"}, {"D", "D"}};
        // VioletCheckLv14 gets no cameras and no rig, in line with its swapAt of 0: there is no
        // pan to wait for.
        if (std::string(c.type) != "VioletCheckLv14") {
            comp["c1"] = "CamPlay";
            comp["c2"] = "CamRescue";
            comp["cm"] = std::string(c.type) == "VioletCheckLv13" ? "Rig6" : "Rig15";
        }
        if (c.freezesRed) comp["red"] = "Red";
        json objects = one({{"name", "VCheck"}, {"layer", "Trigger"}, {"position", {120, 1}},
                                     {"box", {{"size", {2, 2}}, {"isTrigger", true}}}, {"components", one(comp)}});
        Stage s("Swap4ButtonLv15", json::object(), objects);
        s.moveInto("Blue", "VCheck");
        s.run(0.2);
        EXPECT_NE(s.engine.scene()->findByName("Grey"), nullptr) << c.type << ": the blue quad frees nothing";
        s.moveInto("Orange", "VCheck");
        // Two steps of 0.02 s let the entry be noticed; t0 takes one of them back.
        s.step();
        s.step();
        const double t0 = s.engine.time() - 0.02;
        // The trigger may already have destroyed itself by now, so it is looked up first and red
        // is moved in only while there is still something to enter.
        if (s.engine.scene()->findByName("VCheck")) s.moveInto("Red", "VCheck");  // a second entry: ignored
        if (c.freezesRed) {
            // One second is well inside the 5.41 s wait, so red is seen static here and dynamic
            // again once the trigger is gone.
            s.run(1.0);
            EXPECT_EQ(s.bodyType("Red"), rt::BodyType::Static) << c.type;
        }
        s.until([&] { return s.shown("UI/swap"); }, 8);
        EXPECT_NEAR(s.engine.time() - t0, c.swapAt, 0.06) << c.type;
        s.run(0.1);
        EXPECT_EQ(s.engine.scene()->findByName("VCheck"), nullptr) << c.type << ": it destroys itself";
        EXPECT_EQ(s.bodyType("Red"), rt::BodyType::Dynamic) << c.type;
        if (c.freezesRed) {
            // 0.2 × 100 × 0.02 is 0.4, so the door, starting at y 1, ends near 0.6.
            EXPECT_NEAR(s.obj("Door").position().y, 1 - 0.2f * 100 * 0.02f, 0.02) << "the door moved 0.4 units";
        }
    }
}

}  // namespace
