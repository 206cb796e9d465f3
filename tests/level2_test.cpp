// Level 2's own promises beyond those of every level (tests/level_solutions_test.cpp).
#include "level_play.h"

namespace {

TEST(Level2, TheRescueTakesTheCaptivesShellAndTheCage) {
    const auto run = levelplay::play(5, "level2.json");
    // is_null() holds for any path absent from the last dump, so the name must match the level's
    // own.
    EXPECT_TRUE(run.obj("Grey").is_null());
    EXPECT_TRUE(run.obj("Cage").is_null()) << "the cage goes after the rescue, so its roof cuts no jump short";
}

TEST(Level2, RedInTheShaftDoesNotCallTheLift) {
    const auto run = levelplay::play(5, "level2.fail-shaft.json");
    // auto copies the array out of the temporary that obj() returns.
    const auto red = run.obj("Red")["pos"];
    EXPECT_GT(red[0].get<double>(), 24) << "Red stands in the shaft";
    EXPECT_LT(red[1].get<double>(), 0.5);
    // Compared without tolerance, so any movement left in the dump fails.
    EXPECT_EQ(run.obj("Lift")["pos"], rt::json::array({25.5, 3.2})) << "the lift stays up";
}

}  // namespace
