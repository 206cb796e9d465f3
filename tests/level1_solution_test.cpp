// Level 1's own promises beyond those of every level (tests/level_solutions_test.cpp): what
// its recorded solution collects and passes, where its pit puts Red back, and that Red moves
// here and in the credits as it does in every other level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "level_fixture.h"
#include "level_play.h"

namespace {

TEST(Level1, TheSolutionTakesEveryFragmentAndRedThroughTheDoorPastBothNarrationPoints) {
    const levelplay::Play p = levelplay::play(4, "level1.json");
    EXPECT_FALSE(p.shown("Canvas/Currentlv"));
    EXPECT_FALSE(p.shown("Red")) << "the door takes the quad in";
    for (const char* f : {"Fragment1", "Fragment2", "Fragment3"}) EXPECT_FALSE(p.shown(f)) << f;
    EXPECT_EQ(p.obj("Canvas/Currentlv/collectible3")["components"]["Image"]["color"], rt::json::array({1, 0.82, 0.25, 1}))
        << "lit in gold";
    const std::string tally = p.obj("Canvas/LvCompleted/Tally")["text"].get<std::string>();
    EXPECT_EQ(tally.rfind("Fragments 3/3   Time ", 0), 0u) << tally;
    EXPECT_NE(tally.find("All found!"), std::string::npos) << tally;
    // Both narration points were passed; the second chain's last sentence stays up.
    EXPECT_TRUE(p.shown("DialogCanvas"));
    EXPECT_FALSE(p.shown("Point2"));
}

TEST(Level1, FallingIntoThePitPutsRedBackBeforeIt) {
    const levelplay::Play p = levelplay::play(4, "level1.fail-pit.json");
    EXPECT_TRUE(p.shown("Red"));
    EXPECT_NEAR(p.x("Red"), p.x("Checkpoints/checkpoint1"), 0.05) << "back at the checkpoint before the pit";
    EXPECT_LT(p.x("Red"), p.x("PitSpikes1"));
}

// Red is on the pillar: let go of right and it coasts off into the pit beyond; tap left and it
// stays.
TEST(Level1, OnThePillarOnlyABrakeKeepsRedUp) {
    for (bool brake : {false, true}) {
        fixture::Level level(std::string(QUADS_SOURCE_DIR) + "/levels/level1.json");
        ASSERT_TRUE(level.loaded);
        rt::Object& red = level.obj("Red");
        level.run(0.2);
        const rt::Vec2 pillar = level.obj("Pillar").position();
        red.setPosition({pillar.x + 0.2f, 0.52f});
        level.engine.keyDown(rt::Key::Right);
        level.run(0.05);
        level.engine.keyUp(rt::Key::Right);
        if (brake) {
            level.engine.keyDown(rt::Key::Left);
            level.engine.frame(fixture::kFrame);
            level.engine.keyUp(rt::Key::Left);
        }
        level.run(1);
        const bool standing = red.shown() && red.position().y > 0.4f && std::abs(red.position().x - pillar.x) < 1;
        EXPECT_EQ(standing, brake) << (brake ? "braked" : "coasted") << " to " << red.position().x;
    }
}

// The motor as every multi-quad level runs it: 8 units a second, a jump whose bottom rises 2.97.
TEST(Level1, RedRunsAndJumpsAsInTheOtherLevelsHereAndInTheCredits) {
    for (const char* scene : {"levels/level1.json", "levels/credits.json"}) {
        fixture::Level level(std::string(QUADS_SOURCE_DIR) + "/" + scene);
        ASSERT_TRUE(level.loaded) << scene;
        rt::Object& red = level.obj("Red");
        level.run(0.2);
        const float ground = red.position().y;
        level.engine.keyDown(rt::Key::Right);
        level.run(0.3);
        EXPECT_NEAR(level.get<rt::Body>("Red").velocity().x, 8, 1e-3) << scene;
        level.engine.keyUp(rt::Key::Right);
        level.engine.keyDown(rt::Key::Up);
        level.engine.frame(fixture::kFrame);
        level.engine.keyUp(rt::Key::Up);
        float top = ground;
        for (int i = 0; i < 60; ++i) {
            level.engine.frame(fixture::kFrame);
            top = std::max(top, red.position().y);
        }
        EXPECT_NEAR(top - ground, 2.97, 0.05) << scene;
    }
}

}  // namespace
