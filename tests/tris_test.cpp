// The Tris: who each takes, the respawn and the Tri's return to its post, patrol, spikes; the
// reset area and the rotation trigger.
#include <string>

#include "game/enemies/tris.h"
#include "level_fixture.h"

namespace {

using fixture::kFrame;
using fixture::Level;

// Brings quads into contact with Tris, a reset area and a trigger, and follows what happens until
// after the return. A loss to a Tri has two sides that are checked separately: the quad is hidden
// and comes back at checkpoint1 about 1.5 s later, and the Tri jumps back to the post it recorded
// in pos. The quad has to return even if the level has failed or the Tri has been destroyed in
// between. Patrols are watched frame by frame instead, by how far the Tri gets to either side.
constexpr const char* kScene = "tests/scenes/tris.json";

// Adds the condition itself: 1 for an effect not yet destroyed, 0 for anything else.
int effects(Level& level) {
    int n = 0;
    for (rt::Object* o : level.engine.scene()->objects()) n += o->name == "LossEffect" && !o->destroyed();
    return n;
}

// Sets a quad beside a Tri so that they touch in the next step.
void touch(Level& level, const char* quad, const char* tri) {
    // Uses the Tri's place at the moment of the call, so a Tri that is to stand elsewhere must be
    // moved first.
    level.obj(quad).setPosition(level.obj(tri).position() + rt::Vec2{-0.98f, 0});
}

TEST(Tris, EachTakesItsQuadsAndReturnsToItsPost) {
    struct Case {
        const char* tri;
        const char* quad;
        bool taken;
    };
    const Case cases[] = {
        {"Tri", "Red", true},       {"Tri", "Violet", true},    {"Tri", "Orange", false},  {"Tri", "Blue", false},
        {"Tri11", "Orange", true},  {"Tri11", "Red", false},
        {"Tri12", "Red", true},     {"Tri12", "Blue", true},    {"Tri12", "Orange", true}, {"Tri12", "Violet", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quad) + " and " + c.tri);
        Level level(kScene);
        ASSERT_TRUE(level.loaded);
        level.run(kFrame);
        // Read after one frame and before any contact. It must equal the pos the Tri keeps, and
        // the return is measured against it.
        const rt::Vec2 post = level.obj(c.tri).position();
        EXPECT_EQ(level.get<game::TriFamily>(c.tri).pos, post);
        touch(level, c.quad, c.tri);
        level.run(0.1);
        if (!c.taken) {
            // 1.7 s in all with the 0.1 s above, past the 1.5 s at which a taken quad would be
            // back.
            level.run(1.6);
            EXPECT_TRUE(level.shown(c.quad));
            EXPECT_EQ(level.lives(), "3");
            continue;
        }
        EXPECT_FALSE(level.shown(c.quad));
        EXPECT_FALSE(level.shown("UI/swap"));
        EXPECT_EQ(effects(level), 1);
        EXPECT_TRUE(level.get<rt::Animator>(c.tri).get("play"));
        // The Tri moved meanwhile; it jumps back to its post with the quad, keeping its velocity.
        level.get<rt::Body>(c.tri).setVelocity({0.5f, 0});
        const double back = 0.1 + level.until([&] { return level.shown(c.quad); });
        EXPECT_NEAR(back, 1.5, 3 * kFrame);
        EXPECT_TRUE(level.at(c.quad, "checkpoint1"));
        EXPECT_EQ(level.bodyType(c.quad), rt::BodyType::Dynamic);
        // At 0.5 a second the Tri drifts about 0.7 during the remaining 1.4 s, so only a jump back
        // brings it within 0.02 of its post.
        EXPECT_NEAR(level.obj(c.tri).position().x, post.x, 0.02f);
        EXPECT_EQ(level.get<rt::Body>(c.tri).velocity(), (rt::Vec2{0.5f, 0}));
        EXPECT_FALSE(level.get<rt::Animator>(c.tri).get("play"));
        EXPECT_EQ(level.lives(), "2");
        EXPECT_TRUE(level.shown("UI/swap"));
    }
}

TEST(Tris, LossAtZeroFailsButTheQuadStillReturns) {
    Level level(kScene);
    level.get<rt::Text>("UI/lives").text = "0";
    touch(level, "Red", "Tri");
    level.run(0.1);
    EXPECT_TRUE(level.failed());
    EXPECT_TRUE(level.blurOn());
    EXPECT_EQ(level.bodyType("Red"), rt::BodyType::Static);
    level.run(1.5);
    EXPECT_TRUE(level.shown("Red"));
    EXPECT_TRUE(level.at("Red", "checkpoint1"));
    // Unlike after an ordinary loss, the return leaves the control hidden once the level has
    // failed.
    EXPECT_FALSE(level.shown("UI/swap"));
    EXPECT_EQ(level.lives(), "0");
}

TEST(Tris, PatrolBetweenTheMarkers) {
    for (const char* tri : {"Tri", "Tri12", "Tri11"}) {
        SCOPED_TRACE(tri);
        Level level(kScene);
        const bool patrols = std::string(tri) != "Tri11";
        // Sent off at 2, twice the patrol speed, so the speed at the end tells whether a turn has
        // set it anew.
        level.get<rt::Body>(tri).setVelocity({-2, 0});
        const float start = level.obj(tri).position().x;
        float lo = start, hi = start;
        for (int i = 0; i < 60 * 8; ++i) {
            level.engine.frame(kFrame);
            // The extremes are kept from frame to frame, since the final position alone cannot
            // show that it went both ways.
            lo = std::min(lo, level.obj(tri).position().x);
            hi = std::max(hi, level.obj(tri).position().x);
        }
        if (patrols) {
            EXPECT_GT(lo, start - 4.5f);  // the markers stand 4 either side
            EXPECT_LT(hi, start + 4.5f);
            EXPECT_GT(hi, start + 3);     // it went both ways
            EXPECT_NEAR(std::abs(level.get<rt::Body>(tri).velocity().x), 1, 1e-4);  // 50 × the step
        } else {
            // At 2 a second, 8 s carry it about 16 to the left, far beyond where the markers turn
            // the others.
            EXPECT_LT(lo, start - 10);  // nothing turns it
        }
    }
}

TEST(Tris, SpikesDestroyATriAndItsQuadStillComesBack) {
    Level level(kScene);
    touch(level, "Red", "Tri");
    level.run(0.1);
    ASSERT_FALSE(level.shown("Red"));
    // A Ref empties when its object is destroyed, which the check below relies on; a plain pointer
    // would be left dangling.
    rt::Ref<rt::Object> tri = &level.obj("Tri");
    // Red's return is still about 1.4 s away here, so it has to come about without the Tri that
    // took it.
    tri->setPosition(level.obj("SpikeStrip").position() + rt::Vec2{-0.98f, 0});
    level.run(0.1);
    EXPECT_FALSE(tri);
    // One effect for Red and one for the Tri, both still in the scene 0.2 s after Red was set
    // down.
    EXPECT_EQ(effects(level), 2);
    level.run(1.5);
    EXPECT_TRUE(level.shown("Red"));
    EXPECT_TRUE(level.at("Red", "checkpoint1"));
    EXPECT_EQ(level.lives(), "2");
    EXPECT_EQ(level.faults(), 0);

    // The level-11 Tri does not mind spikes.
    rt::Ref<rt::Object> tri11 = &level.obj("Tri11");
    tri11->setPosition(level.obj("SpikeStrip").position() + rt::Vec2{0.98f, 0});
    level.run(0.2);
    EXPECT_TRUE(tri11);
}

TEST(Spawn, SendsTheQuadBackAtNoCost) {
    for (const char* quad : {"Red", "Violet", "Orange"}) {
        SCOPED_TRACE(quad);
        Level level(kScene);
        const bool resets = std::string(quad) != "Orange";
        level.setOnto(quad, "Reset", 0.7f);
        level.run(0.1);
        EXPECT_EQ(level.shown(quad), !resets);
        if (!resets) continue;
        EXPECT_EQ(effects(level), 1);
        level.run(1.5);
        EXPECT_TRUE(level.shown(quad));
        EXPECT_TRUE(level.at(quad, "checkpoint2"));
        // The reset shares the hiding, the effect and the delayed return with a loss, but takes no
        // life and, as checked below, does not vibrate.
        EXPECT_EQ(level.lives(), "3");
        EXPECT_EQ(level.bodyType(quad), rt::BodyType::Dynamic);
        EXPECT_TRUE(level.engine.device().vibrations.empty());
    }
}

TEST(TriangleCheck, RedOrOrangeSetsTheRotatorGoing) {
    for (auto [quad, starts] : {std::pair{"Blue", false}, std::pair{"Red", true}, std::pair{"Orange", true}}) {
        SCOPED_TRACE(quad);
        Level level(kScene);
        level.moveInto(quad, "Check");
        level.run(0.1);
        EXPECT_EQ(level.get<game::Rotator>("Wheel").enabled, starts);
        // Takes the quad out of the area, so the checks below also cover what leaving it does.
        level.obj(quad).setPosition({-30, 0.5});
        level.run(0.5);
        EXPECT_EQ(level.get<game::Rotator>("Wheel").enabled, starts);  // nothing switches it off
        // An angle other than 0 shows that the wheel has really turned and is not merely enabled.
        EXPECT_EQ(level.obj("Wheel").rotation() != 0, starts);
    }
}

}  // namespace
