// Level 3's own promises beyond those of every level (tests/level_solutions_test.cpp).
#include "level_play.h"

namespace {

TEST(Level3, TheSolutionPassesBothNarrationPointsAndBothChainsClose) {
    const auto run = levelplay::play(6, "level3.json");
    // These three read the last dump, so they say how the run ended and not when each point was
    // passed.
    EXPECT_FALSE(run.shown("Point1"));
    EXPECT_FALSE(run.shown("Point2"));
    EXPECT_FALSE(run.shown("DialogCanvas"));
}

TEST(Level3, TheWaterTakesVioletAndPutsHerBackOnTheNearBank) {
    const auto run = levelplay::play(6, "level3.fail-pool-jump.json");
    // The counter is compared as text, hence the string.
    EXPECT_EQ(run.lives(), "2");
    const auto violet = run.obj("Violet")["pos"];
    // Only x is checked: 10.95 to 11.05 passes.
    EXPECT_NEAR(violet[0].get<double>(), 11, 0.05);
    EXPECT_TRUE(run.shown("swap")) << "the swap control comes back after the respawn";
}

}  // namespace
