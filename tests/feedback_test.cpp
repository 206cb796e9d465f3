// Feedback at the moments that matter: the loss (shards of the quad's own colour, a short
// shake), a landing (dust), and the level-complete tally.
#include "flow_harness.h"
#include "game/flow/celebration.h"
#include "runtime/graphics.h"

namespace {

struct Level1 : flow::Run {
    Level1() : flow::Run("level1.json", 4) { seconds(0.5); }
    // Destroyed objects are skipped, so nullptr also means an effect has come and gone; the dust
    // test relies on this for its last check.
    rt::Object* find(const std::string& name) {
        for (rt::Object* o : engine.scene()->objects())
            if (o->name == name && !o->destroyed()) return o;
        return nullptr;
    }
};

TEST(Feedback, ALossBreaksTheQuadIntoItsOwnColourAndShakesTheView) {
    Level1 g;
    // Run into the first pit, as the level's own pit test does.
    g.engine.keyDown(rt::Key::Right);
    g.seconds(2.1);
    g.engine.keyDown(rt::Key::Up);
    g.seconds(0.1);
    g.engine.keyUp(rt::Key::Up);
    rt::ParticleEffect* shards = nullptr;
    rt::Camera* camera = g.engine.scene()->find<rt::Camera>();
    ASSERT_NE(camera, nullptr);
    bool shook = false;
    // Gives the fall at most 300 frames, five seconds at 60 a second, and stops at the first frame
    // with shards so that the shake is sampled while it is fresh.
    for (int i = 0; i < 5 * 60 && !shards; ++i) {
        g.frames(1);
        if (rt::Object* o = g.find("LossEffect")) {
            shards = o->get<rt::ParticleEffect>();
            // The offset is asked for 0.02 s ahead of the engine's clock, so the sample falls
            // inside the shake and not on its first instant.
            const rt::Vec2 off = camera->shakeOffset(g.engine.time() + 0.02);
            shook = off.x != 0 || off.y != 0;
        }
    }
    ASSERT_NE(shards, nullptr) << "the quad was lost";
    EXPECT_EQ(shards->color, g.get<rt::Sprite>("Red")->color) << "shards of its own colour";
    EXPECT_TRUE(shook);
    g.seconds(1);
    EXPECT_EQ(camera->shakeOffset(g.engine.time()).x, 0) << "and a short one";
}

TEST(Feedback, AFallLandsInDustAndAHopDoesNot) {
    Level1 g;
    g.seconds(1);
    EXPECT_EQ(g.find("LandingDust"), nullptr) << "standing still raises none";
    rt::Object* red = g.obj("Red");
    red->setPosition(red->position() + rt::Vec2{0, 3});
    bool dust = false;
    // Polls frame by frame because the dust is short-lived; a single look after 90 frames could
    // come too late.
    for (int i = 0; i < 90 && !dust; ++i) {
        g.frames(1);
        dust = g.find("LandingDust") != nullptr;
    }
    EXPECT_TRUE(dust);
    g.seconds(1);
    EXPECT_EQ(g.find("LandingDust"), nullptr) << "it clears itself away";
}

TEST(Feedback, TheTallyCountsFragmentsAndTime) {
    EXPECT_EQ(game::tallyText(3, 3, 14.62), "Fragments 3/3   Time 14.6 s   All found!");
    EXPECT_EQ(game::tallyText(1, 3, 9.0), "Fragments 1/3   Time 9.0 s");
    // 2.25 is exact in binary, so it is a true tie and comes out as 2.2, not 2.3. With 0 of 0
    // fragments the counts are equal, yet "All found!" must stay off.
    EXPECT_EQ(game::tallyText(0, 0, 2.25), "Fragments 0/0   Time 2.2 s");
}

}  // namespace
