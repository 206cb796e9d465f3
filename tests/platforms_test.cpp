// Moving, dropping and turning platforms, and the lethal rotating platform.
#include <cmath>
#include <string>
#include <vector>

#include "game/platforms/platforms.h"
#include "level_fixture.h"

namespace {

using fixture::kFrame;
using fixture::Level;

constexpr const char* kScene = "tests/scenes/platforms.json";

TEST(CircularMotion, RunsClockwiseFromAboveTheCentre) {
    Level level(kScene);
    ASSERT_TRUE(level.loaded);
    auto& c = level.get<game::CircularMotionPltform>("Circle");
    // 6.2831855 is 2π, so a 20 s circle gives about 0.314 radians a second; the value is there
    // before the test runs its first frame.
    EXPECT_FLOAT_EQ(c.speed, 6.2831855f / 20);  // computed when created
    level.run(1);
    const rt::Vec2 centre = level.obj("CircleCentre").position();
    EXPECT_EQ(c.centre, centre);
    const rt::Vec2 p = level.obj("Circle").position();
    // Sine drives x and cosine drives y, so angle 0 lies straight above the centre and a growing
    // angle runs clockwise. After one second the angle is about 0.314, which puts the platform
    // 0.62 to the right of the centre and 1.90 above it, on its radius of 2.
    EXPECT_NEAR(p.x, centre.x + 2 * std::sin(c.currentangle), 1e-4);
    EXPECT_NEAR(p.y, centre.y + 2 * std::cos(c.currentangle), 1e-4);
    EXPECT_GT(p.x, centre.x);  // moved right and down from the top
    EXPECT_NEAR(c.currentangle, c.speed * 0.02f * 50, 1e-3);  // 50 steps in a second

    c.timetocompletecircle = 4;  // recomputed every step
    // Three frames make 0.05 s and hold at least two steps, so the new period has been read: 2π /
    // 4 is about 1.571.
    level.run(kFrame * 3);
    EXPECT_FLOAT_EQ(c.speed, 6.2831855f / 4);
}

TEST(BackAndForth, StaysInItsRangeAndTurnsAtEachEnd) {
    for (const char* name : {"Mover", "MoverLV3"}) {
        SCOPED_TRACE(name);
        Level level(kScene);
        auto& m = level.get<game::BackAndForth>(name);
        const float start = level.obj(name).position().x;
        // Distance covered in one fixed step, which is how far the platform may run past its limit
        // before it turns.
        const float step = m.speed * 0.02f;
        float lo = start, hi = start;
        int turns = 0;
        bool right = true;
        // Sixteen seconds of frames. The first leg is 3 units and the later ones 6, so at 1 unit a
        // second the turns come near 3, 9 and 15 s.
        for (int i = 0; i < 60 * 16; ++i) {
            level.engine.frame(kFrame);
            const float x = level.obj(name).position().x;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
            if (m.movetoright != right) ++turns, right = m.movetoright;
        }
        EXPECT_EQ(m.firstposx, start);
        EXPECT_LE(hi, start + m.maxdistnce + step + 1e-3f);
        // The platform turns only after it has passed the limit, so the farthest point lies beyond
        // start + maxdistnce but no more than one step beyond.
        EXPECT_GT(hi, start + m.maxdistnce);
        EXPECT_GE(lo, start - m.maxdistnce - step - 1e-3f);
        EXPECT_LT(lo, start - m.maxdistnce);
        EXPECT_GE(turns, 3);  // 16 s at 1 unit a second over a travel of 6
    }
}

TEST(BackAndForth, ZeroRangeJittersAndANewRangeIsHeadedFor) {
    Level level(kScene);
    auto& m = level.get<game::PlatformMove>("Mover");
    // With no range each step passes the limit and flips the direction, leaving the platform
    // within a step of firstposx: 0.02 plus 0.001 for rounding.
    m.maxdistnce = 0;
    level.run(1);
    EXPECT_NEAR(level.obj("Mover").position().x, m.firstposx, 0.021f);  // one step either side

    // A range written from outside (as the level-10 button does) is headed for from the next step.
    m.firstposx = 10;
    // Centre 10 with range 1 gives a travel from 9 to 11, and the 12 s run leaves time to get
    // there from the old place first.
    m.maxdistnce = 1;
    level.run(12);
    const float x = level.obj("Mover").position().x;
    EXPECT_GE(x, 9 - 0.03f);
    EXPECT_LE(x, 11 + 0.03f);
}

// Who each carrying platform carries, and what it does to the quad's animation.
TEST(CarryingPlatforms, CarryTable) {
    struct Case {
        const char* platform;
        const char* quad;
        bool child;     // made a child of the platform
        bool animOff;   // its animation switched off while in contact
    };
    // Carrying and animation are separate outcomes: blue on Circle has its animation switched off
    // without becoming a child.
    const Case cases[] = {
        {"Circle", "Red", true, true},    {"Circle", "Orange", true, true}, {"Circle", "Blue", false, true},
        {"Circle", "Violet", false, false},
        {"Mover", "Red", true, true},     {"Mover", "Orange", true, true},  {"Mover", "Violet", false, false},
        {"MoverLV3", "Red", true, true},  {"MoverLV3", "Violet", true, true}, {"MoverLV3", "Orange", false, false},
        {"Beizer", "Red", true, true},    {"Beizer", "Orange", true, true}, {"Beizer", "Blue", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quad) + " on " + c.platform);
        Level level(kScene);
        level.run(0.1);
        level.setOnto(c.quad, c.platform, 0.76f);
        level.run(0.3);
        rt::Object& quad = level.obj(c.quad);
        EXPECT_EQ(quad.parent() == &level.obj(c.platform), c.child);
        EXPECT_EQ(level.get<rt::Animator>(c.quad).enabled, !c.animOff);
        if (c.child) {
            // Carried: it keeps its place on the platform as the platform moves.
            const rt::Vec2 offset = quad.position() - level.obj(c.platform).position();
            level.run(0.5);
            const rt::Vec2 now = quad.position() - level.obj(c.platform).position();
            EXPECT_NEAR(now.x, offset.x, 0.05f);
            EXPECT_NEAR(now.y, offset.y, 0.05f);
        }
        quad.setPosition(quad.position() + rt::Vec2{0, 6});  // lifted off: the contact ends
        level.run(0.1);
        EXPECT_EQ(quad.parent(), nullptr);
        EXPECT_TRUE(level.get<rt::Animator>(c.quad).enabled);
    }
}

TEST(CarryingPlatforms, LeavingDetachesFromWhateverTheQuadHangsFrom) {
    Level level(kScene);
    level.setOnto("Red", "Circle", 0.76f);
    level.run(0.2);
    ASSERT_EQ(level.obj("Red").parent(), &level.obj("Circle"));
    // The parent is swapped by hand while red still touches Circle, so the end of that contact
    // finds red hanging from blue and still clears the parent.
    level.obj("Red").setParent(&level.obj("Blue"));
    level.obj("Red").setPosition({0, 20});
    level.run(0.1);
    EXPECT_EQ(level.obj("Red").parent(), nullptr);
}

// Each one-shot mover, the quads it answers and where it sends its platform.
TEST(OneShotMovers, MoverTable) {
    struct Case {
        const char* platform;
        const char* quad;
        rt::Vec2 velocity;  // {0, 0}: stays put
        double after;       // seconds after the quad arrives (or leaves, for Collisionexitplatform)
    };
    const Case cases[] = {
        {"Down", "Red", {0, -4}, 0},    {"Down", "Orange", {0, -4}, 0},  {"Down", "Blue", {0, 0}, 0},
        {"Exit", "Red", {0, -2}, 0.3},  {"Exit", "Orange", {0, -2}, 0.3}, {"Exit", "Violet", {0, 0}, 0.3},
        {"Lift", "Blue", {0, 10}, 0},   {"Lift", "Red", {0, 0}, 0},
        {"Slow", "Blue", {0, -2}, 0},   {"Slow", "Orange", {0, 0}, 0},
        {"Dropper", "Red", {0, -1}, 1}, {"Dropper", "Orange", {0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quad) + " on " + c.platform);
        Level level(kScene);
        rt::Body& body = level.get<rt::Body>(c.platform);
        level.setOnto(c.quad, c.platform, 0.76f);
        level.run(0.1);
        // Exit answers the end of a contact and not its start, so the quad has to be taken away
        // before the delay is measured.
        if (std::string(c.platform) == "Exit") {
            level.obj(c.quad).setPosition({-30, 0.5});  // leaves
            level.run(kFrame * 2);
        }
        if (c.after > 0) {
            // The 0.1 s already run counts towards the delay: for Dropper 0.1 + 0.9 reaches about
            // 1.0 s, with the platform still at rest. The further 0.15 s below passes the
            // deadline.
            level.run(c.after - 0.1);
            EXPECT_EQ(body.velocity(), rt::Vec2{}) << "too early";
        }
        level.run(0.15);
        EXPECT_NEAR(body.velocity().x, c.velocity.x, 1e-4);
        EXPECT_NEAR(body.velocity().y, c.velocity.y, 1e-4);
    }
}

TEST(OneShotMovers, SlowRunsOnceAndSlowsTheRotatingPlatforms) {
    Level level(kScene);
    level.setOnto("Blue", "Slow", 0.76f);
    level.run(0.1);
    EXPECT_EQ(level.get<game::PlatformRotate>("Rotor").rotatespeed, 10);
    EXPECT_EQ(level.get<game::PlatformRotate>("Rotor2").rotatespeed, 10);
    EXPECT_TRUE(level.engine.scene()->findAll<game::slow>().empty());  // gone at once
    // A Ref tests false once its object is destroyed, so it can be asked about the platform after
    // its removal, which a plain reference could not.
    rt::Ref<rt::Object> platform = &level.obj("Slow");
    // The runs add up to 1.9 s since placement here, and to 2.2 s after the next one, so the
    // removal is bracketed around 2 s.
    level.run(1.8);
    EXPECT_TRUE(platform);
    level.run(0.3);
    EXPECT_FALSE(platform);  // 2 s later
}

TEST(OneShotMovers, PlatformerDownTurnsKinematicAndLeaves) {
    Level level(kScene);
    level.setOnto("Red", "Dropper", 0.76f);
    level.run(1.2);
    EXPECT_EQ(level.bodyType("Dropper"), rt::BodyType::Kinematic);
    // The scene has no dialogue manager: one fault, the rest still happens.
    EXPECT_EQ(level.faults(), 1);
    rt::Ref<rt::Object> self = &level.obj("Dropper");
    level.run(3.1);
    EXPECT_FALSE(self);
}

// ---- The lethal rotating platform ---------------------------------------------------------

TEST(PlatformRotate, TurnsAboutItsCentre) {
    Level level(kScene);
    level.run(1);
    rt::Object& r = level.obj("Rotor2");
    const rt::Vec2 c = level.obj("Rotor2Centre").position();
    EXPECT_NEAR(distance(r.position(), c), 2, 1e-3);
    EXPECT_NEAR(r.rotation(), 90, 0.01);  // 90 degrees a second, counterclockwise
    // A quarter turn counterclockwise from straight above the centre, (0, 2), ends at (-2, 0),
    // hence x at c.x - 2.
    EXPECT_NEAR(r.position().x, c.x - 2, 1e-3);
}

TEST(PlatformRotate, EachQuadIsLostAndComesBack) {
    struct Case {
        const char* quad;
        bool swapShownBefore;
        bool swapShownAfter;
    };
    const Case cases[] = {
        {"Red", true, true}, {"Orange", true, true}, {"Blue", true, true},
        {"Red", false, false}, {"Blue", false, true},  // blue's respawn shows the control regardless
        {"Violet", true, true},  // not taken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quad) + (c.swapShownBefore ? " swap shown" : " swap hidden"));
        Level level(kScene);
        level.obj("UI/swap").setShown(c.swapShownBefore);
        level.setOnto(c.quad, "Rotor", 0.74f);
        level.run(0.1);
        if (std::string(c.quad) == "Violet") {
            level.run(2);
            EXPECT_TRUE(level.shown("Violet"));
            EXPECT_EQ(level.lives(), "3");
            continue;
        }
        EXPECT_FALSE(level.shown("UI/swap"));
        EXPECT_TRUE(level.shown(c.quad));  // seen for 0.2 s
        level.run(0.2);
        EXPECT_FALSE(level.shown(c.quad));
        // The 0.3 s already run are added, so back is the time since the quad was set onto the
        // platform.
        const double back = 0.3 + level.until([&] { return level.shown(c.quad); });
        EXPECT_NEAR(back, 1.2, 0.1);
        EXPECT_TRUE(level.at(c.quad, "checkpoint1"));
        EXPECT_EQ(level.bodyType(c.quad), rt::BodyType::Dynamic);
        EXPECT_EQ(level.lives(), "2");
        EXPECT_EQ(level.shown("UI/swap"), c.swapShownAfter);
    }
}

// A turning bar shoves the quad it touched and meets it again before the quad is gone: that is
// still the one loss.
TEST(PlatformRotate, ATouchMetAgainWhileTheQuadIsBeingLostCostsOneLife) {
    Level level(kScene);
    level.setOnto("Red", "Rotor", 0.74f);
    level.run(0.1);
    // Lifting the quad 1.5 units ends the contact. The 0.06 s that follow bring the total to 0.16
    // s, still inside the 0.2 s for which a lost quad stays visible, so the second touch falls
    // within the same loss.
    level.obj("Red").setPosition(level.obj("Red").position() + rt::Vec2{0, 1.5f});
    level.run(0.06);
    level.setOnto("Red", "Rotor", 0.74f);
    level.run(2);
    EXPECT_EQ(level.lives(), "2");
    EXPECT_TRUE(level.at("Red", "checkpoint1"));
    // Once back, the next touch is a loss of its own.
    level.setOnto("Red", "Rotor", 0.74f);
    level.run(2);
    EXPECT_EQ(level.lives(), "1");
}

TEST(PlatformRotate, ThreeLossesEmptyTheCounterAndTheFourthFails) {
    Level level(kScene);
    for (const char* expected : {"2", "1", "0"}) {
        level.setOnto("Red", "Rotor", 0.74f);
        // The wait for the quad to vanish has to come first: it stays visible for a moment after
        // the touch, so a wait for it to be shown would end at once.
        level.until([&] { return !level.shown("Red"); });
        level.until([&] { return level.shown("Red"); });
        level.run(0.1);
        EXPECT_EQ(level.lives(), expected);
    }
    // At zero the counter itself is hidden, yet the level is not failed until one more loss.
    EXPECT_FALSE(level.livesShown());
    EXPECT_FALSE(level.failed());
    level.setOnto("Red", "Rotor", 0.74f);
    level.run(0.1);
    EXPECT_TRUE(level.failed());
    EXPECT_EQ(level.bodyType("Red"), rt::BodyType::Static);
    // The failed loss still runs through to the respawn, and the lives stay at 0 instead of
    // dropping below it.
    level.until([&] { return !level.shown("Red"); }, 1);
    level.until([&] { return level.shown("Red"); }, 3);
    EXPECT_TRUE(level.at("Red", "checkpoint1"));
    EXPECT_EQ(level.bodyType("Red"), rt::BodyType::Dynamic);
    EXPECT_TRUE(level.shown("UI/swap"));  // shown again though the panel is up
    EXPECT_EQ(level.lives(), "0");
}

TEST(PlatformRotate, BlueCarryingBothCostsTwoLives) {
    Level level(kScene);
    level.setOnto("Blue", "Rotor", 0.74f);
    for (auto [rider, dx] : {std::pair{"Red", -0.3f}, std::pair{"Orange", 0.3f}}) {
        // Red and orange sit side by side on blue, 0.3 to either side, and are made kinematic
        // children, the state in which blue carries riders.
        level.obj(rider).setPosition(level.obj("Blue").position() + rt::Vec2{dx, 1.5f});
        level.obj(rider).setParent(&level.obj("Blue"));
        level.get<rt::Body>(rider).setKinematic(true);
    }
    level.run(0.1);
    EXPECT_EQ(level.engine.device().vibrations.size(), 2u);
    level.run(1.5);
    EXPECT_EQ(level.lives(), "1");
    EXPECT_TRUE(level.at("Blue", "checkpoint1"));
    // Each of the three has its own checkpoint here, whereas red or orange lost alone returns to
    // checkpoint1.
    EXPECT_TRUE(level.at("Orange", "checkpoint2"));
    EXPECT_TRUE(level.at("Red", "checkpoint3"));
    for (const char* q : {"Red", "Orange", "Blue"}) {
        EXPECT_TRUE(level.shown(q)) << q;
        EXPECT_EQ(level.bodyType(q), rt::BodyType::Dynamic) << q;
    }
    EXPECT_EQ(level.obj("Blue").parent(), nullptr);
}

TEST(PlatformRotate, RedTakenWhileRidingStaysAChild) {
    Level level(kScene);
    level.obj("Red").setParent(&level.obj("Violet"));
    level.setOnto("Red", "Rotor", 0.74f);
    level.run(1.5);
    EXPECT_TRUE(level.shown("Red"));
    // The respawn places red without detaching it, so the parent is the same violet quad as
    // before.
    EXPECT_EQ(level.obj("Red").parent(), &level.obj("Violet"));
}

// ---- Turning pieces --------------------------------------------------------------------

TEST(Rotators, SwitchedOffNeverTurnAndTheirSwitchesStartAndRemoveThem) {
    Level level(kScene);
    level.run(1);
    for (const char* r : {"Rotator", "Rotator2", "Rotator3"}) EXPECT_EQ(level.obj(r).rotation(), 0) << r;
    level.moveInto("Red", "RotateStart");  // not orange: nothing
    level.run(0.2);
    EXPECT_FALSE(level.get<game::Rotator>("Rotator").enabled);
    level.moveInto("Orange", "RotateStart");
    level.run(kFrame * 3);
    for (const char* r : {"Rotator", "Rotator2", "Rotator3"}) EXPECT_TRUE(level.get<game::Rotator>(r).enabled) << r;
    const float before = level.obj("Rotator2").rotation();
    level.run(1);
    // The tolerance of 2.1 covers one step more or less, 100 × 0.02 = 2 degrees.
    EXPECT_NEAR(level.obj("Rotator2").rotation() - before, 100, 2.1);  // 100 degrees a second

    rt::Ref<rt::Object> r1 = &level.obj("Rotator");
    level.moveInto("Orange", "StopRotate");
    level.run(0.1);
    EXPECT_TRUE(r1);  // only leaving counts
    level.obj("Orange").setPosition({-9, 0.5});
    level.run(0.1);
    EXPECT_FALSE(r1);
    EXPECT_TRUE(level.get<rt::Sprite>("Wall").visible);
    EXPECT_FALSE(level.get<rt::BoxCollider>("Wall").isTrigger);
}

TEST(TurningPieces, FramesAndQuarterTurns) {
    Level level(kScene);
    level.run(1);
    EXPECT_NEAR(level.obj("Spinner").rotation(), 120, 1e-3);  // 2 degrees a frame
    EXPECT_EQ(level.get<game::rotate>("Spinner").lastAngles().z, 120);
    EXPECT_EQ(level.obj("Square").rotation(), 0);
    level.run(1.05);
    // The square holds its angle between quarter turns, which come about 2 s apart: 0 at 1 s, -90
    // at 2.05 s, -180 at 4.05 s.
    EXPECT_NEAR(level.obj("Square").rotation(), -90, 1e-3);
    EXPECT_NEAR(level.get<game::SquareRotate>("Square").timebtwncolor, 4, 0.05);
    level.run(2);
    // remainder folds the angle into -180 to 180 so whole turns drop out; -180 / 360 is a tie that
    // rounds to the even 0, which leaves -180.
    EXPECT_NEAR(std::remainder(level.obj("Square").rotation(), 360.0f), -180 + 360 * 0, 1e-3);
    // The visible turn is what single precision leaves of whole turns; it stays a small angle.
    const float turn = game::RotateCircle::turnPerFrame(10);
    EXPECT_NE(turn, 0);
    EXPECT_LT(std::abs(turn), 180);
    EXPECT_LE(std::abs(level.obj("Circle2").rotation()), 360);
}

TEST(ParticleDestroyAuto, RemovesTheObjectOnceTheEffectEnds) {
    Level level(kScene);
    rt::Ref<rt::Object> spent = &level.obj("Spent");
    // The effect ends between 0.3 and 0.7 s into the run, so the object is seen first alive and
    // then gone.
    level.run(0.3);
    EXPECT_TRUE(spent);
    level.run(0.4);
    EXPECT_FALSE(spent);
}

}  // namespace
