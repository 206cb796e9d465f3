// Buttons and stops: the press table, the panning buttons, the level-8 rescue, the hand-over to
// three quads, the hold buttons and the stops.
#include <algorithm>
#include <string>
#include <vector>

#include "game/platforms/buttons.h"
#include "level_fixture.h"

namespace {

using fixture::kFrame;
using fixture::Level;

// The tests below all load this one scene. A button's platform carries the button's name with P
// appended, and a digit after the P where there are several (TapBuonlv8P0 to TapBuonlv8P3), so the
// tests can build platform names from button names.
constexpr const char* kScene = "tests/scenes/buttons.json";

// Compares each axis with a small tolerance, because velocities such as -0.6f have no exact float
// value. A failure is reported at the lines in here, so callers that loop over cases need a
// SCOPED_TRACE to tell which case failed.
void expectVelocity(rt::Body& b, rt::Vec2 v) {
    EXPECT_NEAR(b.velocity().x, v.x, 1e-4);
    EXPECT_NEAR(b.velocity().y, v.y, 1e-4);
}

// The pans are read from a pair of these: CamA at 10 with CamB at 0 is the normal view, and CamA
// at 0 with CamB at 10 is a pan in progress.
int priority(Level& level, const char* cam) { return level.get<rt::VirtualCamera>(cam).priority; }

// Compares whole lines, not parts of them: "Stop" is found only if some line is exactly that. A
// line logged early still counts later, so a test of timing has to check that the line is absent
// first.
bool logged(Level& level, const std::string& line) {
    const auto& lines = level.engine.log().all();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int count(Level& level, const std::string& name) {
    int n = 0;
    // An object marked destroyed can still be in the scene's list, so it is left out here. The
    // comparison yields 0 or 1, which is what gets added.
    for (rt::Object* o : level.engine.scene()->objects()) n += o->name == name && !o->destroyed();
    return n;
}

// Each row gets a fresh level, puts one quad on one button and follows the press at 0.1 s, 1.1 s
// and 2.1 s. Rows with a quad the button does not answer to expect zero velocities and a button
// that is still there after a second.
TEST(PressButtons, PressTable) {
    struct Case {
        const char* member;
        const char* quad;
        rt::Vec2 button;    // velocity of the button's body
        rt::Vec2 platform;  // velocity of the platform's body; {0, 0} with button {0, 0}: not pressed
        bool leavesGround;  // the platform's body is destroyed after 2 s and it stays as ground
    };
    const Case cases[] = {
        {"ButtonLV10", "Orange", {0, 0}, {0, 2}, false},
        {"ButtonLV10", "Red", {0, 0}, {0, 0}, false},
        {"ButtonLv11", "Red", {0, -0.6f}, {0, -0.6f}, true},
        {"ButtonLv11", "Orange", {0, -0.6f}, {0, -0.6f}, true},
        {"ButtonLv11", "Blue", {0, 0}, {0, 0}, false},
        {"ButtonPLatformlv13", "Orange", {-0.6f, 0}, {-0.6f, 0}, true},
        {"TapButtonlv132", "Red", {0, 0.6f}, {0, 0.6f}, true},
        {"Tapbutton", "Red", {-0.6f, 0}, {0, -0.6f}, true},
        {"Tapbutton", "Violet", {0, 0}, {0, 0}, false},
        {"Sidebutton", "Blue", {-2, 0}, {0, -2}, true},
        {"Sidebutton", "Red", {0, 0}, {0, 0}, false},
        {"TapbuttonPlatformDown", "Red", {0, -1}, {0, -1}, false},
        {"TapbuttonPlatformDown", "Orange", {0, 0}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quad) + " on " + c.member);
        Level level(kScene);
        ASSERT_TRUE(level.loaded);
        const std::string platformName = std::string(c.member) + "P";
        // Held as Refs because the press destroys some of these while the level runs. A Ref turns
        // false once its target is gone, where a plain reference would dangle.
        rt::Ref<rt::Object> button = &level.obj(c.member);
        rt::Ref<rt::Object> platform = &level.obj(platformName);
        rt::Ref<rt::Body> platformBody = &level.get<rt::Body>(platformName);
        // Taken from the platform's column, not the button's: orange on ButtonLV10 sends the
        // platform up at 2 while the button's own velocity stays {0, 0}, and that row is still a
        // press.
        const bool pressed = c.platform != rt::Vec2{};
        level.setOnto(c.quad, c.member, 0.7f);
        level.run(0.1);
        expectVelocity(*platformBody, c.platform);
        // Not every button need have a body, so the button's column is checked only where there is
        // one. This has to come before the next run, after which a pressed button is gone.
        if (rt::Body* b = button->get<rt::Body>()) expectVelocity(*b, c.button);
        level.run(1);
        EXPECT_EQ(static_cast<bool>(button), !pressed) << "the button goes a second after its press";
        level.run(1);
        // Now 2.1 s in, just past the two seconds after which the body goes. The object itself
        // must outlive its body and stay exactly where it stopped, hence the exact comparison of
        // positions.
        if (c.leavesGround) {
            EXPECT_FALSE(platformBody);
            ASSERT_TRUE(platform);
            const rt::Vec2 at = platform->position();
            level.run(0.5);
            EXPECT_EQ(platform->position(), at);
        }
        // This platform keeps its body and is removed whole instead. The six further seconds bring
        // the clock to 8.1 s, just past its removal.
        if (std::string(c.member) == "TapbuttonPlatformDown" && pressed) {
            EXPECT_EQ(platformBody->bodyType(), rt::BodyType::Kinematic);
            level.run(6);
            EXPECT_FALSE(platform);  // 8 s after the press
        }
    }
}

// Follows two overlapping presses about a second apart. The clock reads 0.1 s at the first checks,
// 1.1 s after the second press, then 2.1 s and 3.1 s, so each check can be tied to the press that
// caused it.
TEST(ButtonPlatform, PansDropsAndWidensTheMoverEveryPress) {
    Level level(kScene);
    auto& pm = level.get<game::PlatformMove>("Mover");
    rt::Ref<rt::Body> platform = &level.get<rt::Body>("ButtonPlatformP");
    level.setOnto("Red", "ButtonPlatform", 0.7f);
    level.run(0.1);
    expectVelocity(level.get<rt::Body>("ButtonPlatform"), {0, -0.6f});
    expectVelocity(*platform, {0, -0.6f});
    EXPECT_EQ(priority(level, "CamA"), 0);
    EXPECT_EQ(priority(level, "CamB"), 10);
    EXPECT_EQ(pm.firstposx, 18);
    EXPECT_EQ(pm.maxdistnce, 17);
    // A second press a second later: the same range, and a second pan.
    level.obj("Red").setPosition({-6, 0.5});
    // Red has been moved away first so that putting it back makes a new contact; these 0.9 s place
    // the second press 1 s after the first.
    level.run(0.9);
    // Cleared by hand so that finding 18 again proves the second press wrote the range, and not
    // that the value was left from the first.
    pm.firstposx = 0;
    level.setOnto("Red", "ButtonPlatform", 0.7f);
    level.run(0.1);
    EXPECT_EQ(pm.firstposx, 18);
    level.run(1);
    EXPECT_FALSE(platform);  // 2 s after the first press
    // At 3.1 s the second pan is only about 2.1 s old, so the view coming back is the work of the
    // first one.
    level.run(1);
    EXPECT_EQ(priority(level, "CamA"), 10);  // the first pan is over
    EXPECT_EQ(level.faults(), 0);             // the second press found the platform and left it
    EXPECT_TRUE(level.obj("ButtonPlatform").shown());  // never removed
}

TEST(TapBuonlv8, DropsFourPlatformsTwoSecondsIntoThePan) {
    Level level(kScene);
    level.setOnto("Orange", "TapBuonlv8", 0.7f);
    level.run(0.1);
    EXPECT_EQ(priority(level, "CamB"), 10);
    // The camera has already moved but the platforms have not, which separates the pan from the
    // drop. They are still at 0.1 s and falling at 2.1 s.
    for (int i = 0; i < 4; ++i) expectVelocity(level.get<rt::Body>("TapBuonlv8P" + std::to_string(i)), {0, 0});
    level.run(2);
    for (int i = 0; i < 4; ++i) expectVelocity(level.get<rt::Body>("TapBuonlv8P" + std::to_string(i)), {0, -0.6f});
    EXPECT_EQ(priority(level, "CamB"), 10);
    // 5.1 s in all, by when the view has been handed back.
    level.run(3);
    EXPECT_EQ(priority(level, "CamA"), 10);
    EXPECT_EQ(priority(level, "CamB"), 0);
}

TEST(ButtonLv6, EveryStepPansAndTheButtonEndsWithTheViewBack) {
    Level level(kScene);
    rt::Ref<rt::Object> button = &level.obj("ButtonLv6");
    rt::Ref<rt::Object> platform = &level.obj("ButtonLv6P");
    level.setOnto("Violet", "ButtonLv6", 0.7f);
    level.run(0.2);
    EXPECT_EQ(priority(level, "CamB"), 10);
    expectVelocity(level.get<rt::Body>("ButtonLv6"), {0, -0.6f});
    level.run(3.4);  // the first pan hands the view back 3.5 s after it began
    level.run(0.7);  // 4.3 s: the first pan reached its end 0.3 s ago
    EXPECT_TRUE(platform);
    EXPECT_TRUE(button);
    // 4.6 s: between the platform's removal at 4.5 s and the button's at 5 s, so one must be gone
    // and the other still there. The next run ends at 5.1 s, past both.
    level.run(0.3);
    EXPECT_FALSE(platform);  // 0.5 s after the end
    EXPECT_TRUE(button);
    level.run(0.5);
    EXPECT_FALSE(button);  // 1 s after the end
    // The pans still pending went with the button and gave the view back.
    EXPECT_EQ(priority(level, "CamA"), 10);
    EXPECT_EQ(priority(level, "CamB"), 0);
}

TEST(ButtonLv8, FreesTheCaptiveOpensTheDoorAndMovesTheCheckpoints) {
    Level level(kScene);
    auto& rig = level.get<game::CameraLv6>("Rig");
    rt::Ref<rt::Object> grey = &level.obj("Grey");
    rt::Ref<rt::Object> frame = &level.obj("DoorFrame");
    const rt::Vec2 greyAt = grey->position();
    // Copied before the press, because the press moves the checkpoints and the later checks need
    // the places they had at the start.
    const rt::Vec2 cp3 = level.obj("checkpoint3").position(), cp4 = level.obj("checkpoint4").position();
    level.setOnto("Red", "ButtonLv8", 0.7f);
    // Only 0.05 s, short enough to see what the press does at once while CamB is still at 0. The
    // pan and the door are checked 0.2 s later.
    level.run(kFrame * 3);
    EXPECT_FALSE(grey);
    EXPECT_EQ(count(level, "GreyGlow"), 0);
    // Asserted, not just expected: the next line dereferences the effect it finds by name.
    ASSERT_EQ(count(level, "LossEffect"), 1);
    EXPECT_EQ(level.engine.scene()->findByName("LossEffect")->position(), greyAt);
    expectVelocity(level.get<rt::Body>("ButtonLv8"), {0, -10});
    expectVelocity(level.get<rt::Body>("ButtonLv8P"), {0, -1});
    EXPECT_FALSE(rig.enabled);
    EXPECT_EQ(level.obj("checkpoint2").position(), cp3);
    EXPECT_EQ(level.obj("checkpoint1").position(), cp4);
    EXPECT_EQ(priority(level, "CamB"), 0);
    level.run(0.2);
    EXPECT_EQ(priority(level, "CamB"), 10);
    expectVelocity(level.get<rt::Body>("Door"), {0, -2});
    level.run(0.8);
    EXPECT_FALSE(level.shown("ButtonLv8P1"));
    // 3.35 s: the door frame has gone but the swap button is not back yet. It returns with the
    // camera rig and the normal view, checked a second later.
    level.run(2.3);
    EXPECT_FALSE(frame);
    EXPECT_FALSE(level.shown("SwapButton"));
    level.run(1);
    EXPECT_EQ(priority(level, "CamA"), 10);
    EXPECT_EQ(priority(level, "CamB"), 0);
    EXPECT_TRUE(rig.enabled);
    EXPECT_TRUE(level.shown("SwapButton"));

    // Pressed again: the captive is gone, so no second effect; the rest runs again, quietly.
    level.obj("Red").setPosition({-6, 0.5});
    level.run(0.2);
    level.setOnto("Red", "ButtonLv8", 0.7f);
    level.run(0.1);
    EXPECT_EQ(count(level, "LossEffect") <= 1, true);
    EXPECT_FALSE(rig.enabled);
    EXPECT_EQ(level.faults(), 0);
}

TEST(TapButtonLv4, SwitchesToTheSecondCameraForThreeSeconds) {
    Level level(kScene);
    // One frame first, so the cameras are in their starting state before it is read.
    level.run(kFrame);
    auto& orange = level.get<rt::Camera>("CamOrange");
    auto& cam2 = level.get<rt::Camera>("Cam2");
    EXPECT_TRUE(orange.enabled);
    EXPECT_FALSE(cam2.enabled);
    // Refs again: the four bodies are checked moving at 0.1 s and must all be gone at 2.1 s.
    std::vector<rt::Ref<rt::Body>> bodies;
    for (int i = 0; i < 4; ++i) bodies.emplace_back(&level.get<rt::Body>("TapButtonLv4P" + std::to_string(i)));
    level.setOnto("Red", "TapButtonLv4", 0.7f);
    level.run(0.1);
    for (auto& b : bodies) expectVelocity(*b, {0, -0.6f});
    EXPECT_FALSE(orange.enabled);
    EXPECT_TRUE(cam2.enabled);
    EXPECT_FALSE(level.shown("Camera1"));
    level.run(2);
    for (auto& b : bodies) EXPECT_FALSE(b);
    level.run(1);
    EXPECT_TRUE(logged(level, "Yesssss"));
    EXPECT_TRUE(orange.enabled);
    EXPECT_FALSE(cam2.enabled);
    EXPECT_TRUE(level.shown("Camera1"));
}

TEST(TapButtonlv42, HandsTheLevelToThreeQuads) {
    Level level(kScene);
    level.run(kFrame);
    EXPECT_TRUE(level.get<game::CameraMovement2>("RigTwo").enabled);  // on from the start
    level.setOnto("Orange", "TapButtonlv42", 0.7f);
    // The checks after this compare the two-quad set (Swap2q, RigTwo, Controllers2) with the
    // three-quad set (Swap3q, RigThree, Controllers3). Each part of the first must be off and its
    // counterpart on, as a mix would leave two sets acting at once.
    level.run(0.1);
    expectVelocity(level.get<rt::Body>("TapButtonlv42"), {0, -10});
    expectVelocity(level.get<rt::Body>("TapButtonlv42P"), {0, -1});
    EXPECT_FALSE(level.shown("Swap2q"));
    EXPECT_TRUE(level.shown("Swap3q"));
    EXPECT_FALSE(level.get<game::CameraMovement2>("RigTwo").enabled);
    EXPECT_TRUE(level.get<game::Camera_Movement>("RigThree").enabled);
    EXPECT_FALSE(level.get<rt::Camera>("CamOrange").enabled);
    EXPECT_FALSE(level.get<game::SwapPalyers>("Controllers2").enabled);
    EXPECT_TRUE(level.get<game::Swap3Players>("Controllers3").enabled);
    level.run(1);
    EXPECT_TRUE(logged(level, "Working"));
    EXPECT_FALSE(level.shown("TapButtonlv42P1"));
    level.run(3.5);
    EXPECT_TRUE(logged(level, "Yesssss"));
    EXPECT_TRUE(level.get<rt::Camera>("CamOrange").enabled);
    EXPECT_FALSE(level.get<rt::Camera>("Cam2").enabled);
}

TEST(TapButtonLv6, LowersWhilePressedAndAnyReleaseResets) {
    Level level(kScene);
    level.run(kFrame);
    rt::Body& platform = level.get<rt::Body>("TapButtonLv6P");
    const rt::Vec2 start = platform.position();
    level.setOnto("Red", "TapButtonLv6", 0.7f);
    level.run(1);
    EXPECT_EQ(level.get<rt::Sprite>("TapButtonLv6").color, (rt::Color{1, 0, 0, 1}));
    EXPECT_EQ(platform.bodyType(), rt::BodyType::Kinematic);
    EXPECT_LT(platform.position().y, start.y - 0.1f);

    // Orange brushing the button and leaving resets it, though red still stands there...
    level.obj("Orange").setPosition(level.obj("TapButtonLv6").position() + rt::Vec2{1.1f, 0.7f});
    level.run(0.3);
    level.obj("Orange").setPosition({-9, 0.5});
    // Red is still on the button and soon starts the platform down again, so the reset may show
    // for only a moment. Every one of the six frames is checked and a single match is enough.
    bool reset = false;
    for (int i = 0; i < 6; ++i) {
        level.engine.frame(kFrame);
        reset |= platform.position() == start;
    }
    EXPECT_TRUE(reset);
    // ...and red's next contact step starts it down again.
    level.run(0.3);
    EXPECT_EQ(level.get<rt::Sprite>("TapButtonLv6").color, (rt::Color{1, 0, 0, 1}));

    level.obj("Red").setPosition({-6, 0.5});
    // With red gone too, nothing restarts the platform, so this time the reset must last and can
    // be checked directly.
    level.run(0.1);
    EXPECT_EQ(platform.position(), start);
    EXPECT_EQ(level.get<rt::Sprite>("TapButtonLv6").color, rt::Color::white());
    level.run(1);  // sequences still pending leave it kinematic, at rest where it was put back
    EXPECT_EQ(platform.position(), start);
    EXPECT_EQ(platform.bodyType(), rt::BodyType::Kinematic);
    EXPECT_EQ(platform.velocity(), rt::Vec2{});
}

TEST(Springbutton11, EasesTowardsBAndStepsBackOnceTowardsC) {
    Level level(kScene);
    level.run(kFrame);
    auto& spring = level.get<game::Springbutton11>("Springbutton11");
    EXPECT_EQ(spring.b, level.obj("SpringB").position());
    EXPECT_EQ(spring.c, level.obj("SpringC").position());
    rt::Body& platform = level.get<rt::Body>("Springbutton11P");
    level.setOnto("Red", "Springbutton11", 0.7f);  // not blue: nothing moves
    level.run(0.5);
    EXPECT_NEAR(platform.position().y, 3, 1e-4);
    level.obj("Red").setPosition({-6, 0.5});
    level.run(0.2);
    const float afterRed = platform.position().y;  // red's leaving is a contact end too
    // Leaving moves the platform once by 24 % of the way to C's height of 5: from 3 that is 3 + 2
    // * 0.24 = 3.48.
    EXPECT_NEAR(afterRed, 3 + (5 - 3) * 0.24f, 0.01);

    level.setOnto("Blue", "Springbutton11", 0.7f);
    level.run(1);
    const float pressed = platform.position().y;
    // With fixed steps of 0.02 s, a second is about 50 steps, and 0.98 to the 50th leaves some 36
    // % of the distance to B. The platform is well down but not there, so the checks give a range
    // instead of an exact height.
    EXPECT_LT(pressed, afterRed - 1);  // 2 % of the way a step
    EXPECT_GT(pressed, 1);
    level.obj("Blue").setPosition({-12, 0.5});
    level.run(0.5);
    const float back = platform.position().y;
    EXPECT_NEAR(back, pressed + (5 - pressed) * 0.24f, 0.02);  // one step of 24 %, then it stays
    // A further half second without change shows that the step back happens once per release and
    // does not repeat.
    level.run(0.5);
    EXPECT_NEAR(platform.position().y, back, 1e-4);
}

TEST(Stops, MarkersAndTimers) {
    Level level(kScene);
    rt::Body& cd = level.get<rt::Body>("CollisionDetect");
    cd.setVelocity({4, 0});
    rt::Body& water = level.get<rt::Body>("Water");
    water.setVelocity({0, 0.5f});
    rt::Body& s2 = level.get<rt::Body>("Stop2");
    level.run(2);
    EXPECT_TRUE(logged(level, "working"));
    EXPECT_EQ(cd.bodyType(), rt::BodyType::Static);
    EXPECT_LT(level.obj("CollisionDetect").position().x, 128);

    // This check and the next, 0.2 s later, bracket the water's stop at 18 s: still kinematic and
    // unlogged before it, static and logged after.
    level.run(15.9);  // 17.9 s
    EXPECT_FALSE(logged(level, "Stop"));
    EXPECT_EQ(water.bodyType(), rt::BodyType::Kinematic);
    level.run(0.2);
    EXPECT_TRUE(logged(level, "Stop"));
    EXPECT_EQ(water.bodyType(), rt::BodyType::Static);
    const rt::Vec2 waterAt = level.obj("Water").position();

    EXPECT_EQ(level.obj("Stop2").position().x, 132);
    level.run(6.1);  // 24.1 s
    expectVelocity(s2, {2, 0});
    level.run(2);
    EXPECT_EQ(s2.bodyType(), rt::BodyType::Static);
    const float frozen = level.obj("Stop2").position().x;
    // From 132 at 2 units a second, reaching 136 would take two full seconds of travel, so a
    // smaller x shows it was frozen before that.
    EXPECT_LT(frozen, 136);
    level.run(1);  // the rightward velocity is renewed every step; a static body stays put
    EXPECT_EQ(level.obj("Stop2").position().x, frozen);
    EXPECT_EQ(level.obj("Water").position(), waterAt);
}

TEST(StopLv8, OrangeMovesTheCheckpointsAndOpensTheWallLater) {
    // Red is the control: it stands on the same stop for the same time, and neither the checkpoint
    // nor the wall may change.
    for (const char* quad : {"Red", "Orange"}) {
        SCOPED_TRACE(quad);
        Level level(kScene);
        const bool orange = std::string(quad) == "Orange";
        const rt::Vec2 cp1 = level.obj("checkpoint1").position(), cp4 = level.obj("checkpoint4").position();
        level.setOnto(quad, "StopLv8", 0.7f);
        level.run(0.2);
        EXPECT_EQ(level.obj("checkpoint1").position(), orange ? cp4 : cp1);
        // 7.7 s in, the wall is still solid for both quads. By 8.2 s it has become a trigger for
        // orange alone, which lets bodies through.
        level.run(7.5);
        EXPECT_FALSE(level.get<rt::BoxCollider>("StopLv8Wall").isTrigger);
        level.run(0.5);
        EXPECT_EQ(level.get<rt::BoxCollider>("StopLv8Wall").isTrigger, orange);
    }
}

}  // namespace
