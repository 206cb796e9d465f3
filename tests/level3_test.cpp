// Level 3 played by its recorded solution and its must-fail scripts.
#include "level_play.h"

namespace {

TEST(Level3, TheSolutionCrossesTheWaterAndClimbsFromVioletsHead) {
    const auto run = levelplay::play("6", "level3.json");
    levelplay::expectSolved(run, 6);
    // Both narration points were passed and both chains have closed.
    EXPECT_FALSE(run.obj("Point1")["shown"].get<bool>());
    EXPECT_FALSE(run.obj("Point2")["shown"].get<bool>());
    EXPECT_FALSE(run.obj("DialogCanvas")["shown"].get<bool>());
}

TEST(Level3, EveryMustFailScriptFails) {
    const auto files = levelplay::failScripts(3);
    ASSERT_GE(files.size(), 3u);
    for (const auto& f : files) levelplay::expectFailed(levelplay::play("6", f), f);
}

TEST(Level3, TheWaterTakesVioletAndPutsHerBackOnTheNearBank) {
    const auto run = levelplay::play("6", "level3.fail-pool-jump.json");
    EXPECT_EQ(run.obj("Canvas/Currentlv/Lives")["text"], "2");
    const auto violet = run.obj("Violet")["pos"];
    EXPECT_NEAR(violet[0].get<double>(), 11, 0.05);
    EXPECT_TRUE(run.obj("swap")["shown"].get<bool>()) << "the swap control comes back after the respawn";
}

}  // namespace
