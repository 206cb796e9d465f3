// The quad motor and the single-quad controller, played on the test scene.
#include "game/quads/collectibles.h"
#include "game/quads/red_player.h"
#include "harness.h"
#include "runtime/graphics.h"

namespace {

struct RedGame : test::Game {
    RedGame() : Game("test.json") { frames(30); }  // settle on the ground
    game::Red_Player& red() { return *get<game::Red_Player>("Red"); }
    rt::Body& body() { return *get<rt::Body>("Red"); }
    void step() { engine.frame(0.02); }  // exactly one fixed step
};

// before and after are horizontal velocities around one step; right and left are the held inputs.
struct BrakeCase {
    const char* name;
    bool right, left;
    float before, after;
};

TEST(QuadMotor, NetVelocityOfOneStepFollowsTheBrakingTable) {
    // speed 200 × 0.02 s = 4 units a second; smoothing 0.5
    const BrakeCase cases[] = {
        {"coasting right loses the smoothing", false, false, 2.0f, 1.5f},
        {"a slow rightward drift stops, not reverses", false, false, 0.3f, 0.0f},
        {"a leftward velocity stops at once", false, false, -2.0f, 0.0f},
        {"a slow leftward drift stops at once too", false, false, -0.3f, 0.0f},
        {"right only runs right", true, false, 0.0f, 4.0f},
        {"left only runs left", false, true, 0.0f, -4.0f},
        {"both held: left wins", true, true, 0.0f, -4.0f},
        {"right held overrides a leftward push", true, false, -3.0f, 4.0f},
    };
    for (const auto& c : cases) {
        // A fresh game for each row, since the velocity left by one step would carry over into the
        // next row.
        RedGame g;
        g.red().downr = c.right;
        g.red().downl = c.left;
        g.body().setVelocity({c.before, 0});
        g.step();
        // Coasting takes 0.5 off a rightward velocity and stops at zero: 2.0 gives 1.5, while 0.3
        // gives 0 and not -0.2. A held direction replaces the old velocity outright, so -3 with
        // right held gives 4.
        EXPECT_NEAR(g.body().velocity().x, c.after, 1e-4) << c.name;
    }
}

TEST(QuadMotor, ReleasingRightCoastsToRestInWholeSteps) {
    RedGame g;
    g.red().downr = true;
    // Half a second is 25 fixed steps, so the quad is at its full 4 units a second when right is
    // released.
    g.seconds(0.5);
    g.red().downr = false;
    int steps = 0;
    // The bound of 100 ends the loop if the quad never comes to rest; the count check below then
    // fails instead of the test hanging.
    while (g.body().velocity().x > 0 && steps < 100) {
        g.step();
        ++steps;
    }
    EXPECT_EQ(steps, 8);  // 4 / 0.5
}

TEST(QuadMotor, HoldingJumpJumpsAgainOnEveryLandingButNeverInTheAir) {
    RedGame g;
    g.red().jump = true;
    int takeoffs = 0;
    // True to begin with because the constructor lets the quad settle, so the first step off the
    // ground counts as a takeoff.
    bool wasGrounded = true;
    float highest = 0;
    for (int i = 0; i < 150; ++i) {  // three seconds of steps
        g.step();
        const bool grounded = g.red().isgrounded1;
        if (!grounded && wasGrounded) ++takeoffs;
        wasGrounded = grounded;
        highest = std::max(highest, g.obj("Red")->position().y);
        if (!grounded) {
            EXPECT_LT(g.body().velocity().y, 7.5f + 1e-3) << "no jump is added in the air";
        }
    }
    // A flight back to the same height takes 2v / g' = 15 / 14.7, about 1.02 s, so three seconds
    // leave room for a landing and a second takeoff.
    EXPECT_GE(takeoffs, 2);
    // v = jumpspeed × gravity scale = 7.5; h = v² / 2g' with g' = 9.81 × 1.5
    EXPECT_NEAR(highest - 0.505f, 7.5f * 7.5f / (2 * 9.81f * 1.5f), 0.2f);
}

TEST(QuadMotor, GravityScaleStaysWhileJumpIsHeldAndResetsTheStepAfterRelease) {
    RedGame g;
    g.red().jump = true;
    g.step();
    g.body().setGravityScale(3);  // as a device would
    g.step();
    EXPECT_FLOAT_EQ(g.body().getGravityScale(), 3);
    // The scale is still 3 when jump is cleared; the next step sees no jump held and writes 1.5
    // back.
    g.red().jump = false;
    g.step();
    EXPECT_FLOAT_EQ(g.body().getGravityScale(), 1.5f);
}

TEST(QuadMotor, ArrowKeysSetTheFlagsOnceEachStep) {
    RedGame g;
    g.engine.keyDown(rt::Key::Right);
    g.frames(1);
    g.step();
    EXPECT_TRUE(g.red().downr);
    g.engine.keyUp(rt::Key::Right);
    // Three frames of 1/60 s are 0.05 s, enough for at least two fixed steps of 0.02 s whatever
    // remainder is pending.
    g.frames(3);
    EXPECT_FALSE(g.red().downr);
    g.engine.keyDown(rt::Key::Up);
    g.frames(3);
    EXPECT_TRUE(g.red().jump);
}

TEST(QuadMotor, AKeyTappedBetweenTwoStepsActsOnceAndDoesNotStickDown) {
    // A tap shorter than a step (a quick key, a synthetic event) still reaches the controller,
    // and its release too: the quad runs for a step and stops, it does not run on for ever.
    RedGame g;
    g.frames(1);
    // Down and up both arrive before any step runs, so at the time of the step the key is already
    // up.
    g.engine.keyDown(rt::Key::Right);
    g.engine.keyUp(rt::Key::Right);
    g.step();
    EXPECT_TRUE(g.red().downr) << "the press is seen";
    g.frames(3);
    EXPECT_FALSE(g.red().downr) << "and so is its release";
    g.engine.keyDown(rt::Key::Up);
    g.engine.keyUp(rt::Key::Up);
    g.frames(3);
    EXPECT_FALSE(g.red().jump);
    EXPECT_GT(g.body().velocity().y, 1.0f) << "the tapped jump jumped";
}

TEST(PauseToggle, EscapeShowsTheMenuAndBlurAndHidesTheHudThenRestoresIt) {
    RedGame g;
    const char* hud[] = {"Canvas/Currentlv/pausebuton", "Canvas/Currentlv/collectible1", "Canvas/Currentlv/collectible2",
                         "Canvas/Currentlv/collectible3", "Canvas/Currentlv/right", "Canvas/Currentlv/left",
                         "Canvas/Currentlv/j"};
    g.red().downr = true;  // a held run goes on during the pause
    g.engine.keyDown(rt::Key::Escape);
    g.frames(3);
    EXPECT_TRUE(g.obj("Canvas/pause")->shown());
    EXPECT_TRUE(g.get<rt::BlurEffect>("Blur")->on());
    for (auto* p : hud) EXPECT_FALSE(g.obj(p)->shown()) << p;
    EXPECT_NEAR(g.body().velocity().x, 4, 1e-4);

    // Released before it is pressed again, so this counts as a new press and not as the one still
    // held.
    g.engine.keyUp(rt::Key::Escape);
    g.engine.keyDown(rt::Key::Escape);
    g.frames(3);
    EXPECT_FALSE(g.obj("Canvas/pause")->shown());
    EXPECT_FALSE(g.get<rt::BlurEffect>("Blur")->on());
    for (auto* p : hud) EXPECT_TRUE(g.obj(p)->shown()) << p;
}

TEST(Collectibles, IconsLightInOrderWhicheverFragmentIsTaken) {
    RedGame g;
    // An icon counts as lit only when its colour equals kFragmentGold exactly.
    auto lit = [&](const char* icon) { return g.get<rt::Image>(icon)->color == game::kFragmentGold; };
    g.obj("Red")->setPosition({14, 1.6f});  // the third fragment first
    g.frames(3);
    EXPECT_FALSE(g.obj("Fragment3")->shown());
    EXPECT_TRUE(lit("Canvas/Currentlv/collectible1"));
    EXPECT_FALSE(lit("Canvas/Currentlv/collectible2"));
    g.obj("Red")->setPosition({6, 0.6f});
    g.frames(3);
    EXPECT_TRUE(lit("Canvas/Currentlv/collectible2"));
    EXPECT_FALSE(lit("Canvas/Currentlv/collectible3"));
    g.obj("Red")->setPosition({9, 0.6f});
    g.frames(3);
    EXPECT_TRUE(lit("Canvas/Currentlv/collectible3"));
    // The pick-up sound played and the effect was left behind.
    EXPECT_NE(g.engine.scene()->findByName("PickupEffect"), nullptr);
}

}  // namespace
