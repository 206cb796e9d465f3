// Level 9's own promises beyond those of every level (tests/level_solutions_test.cpp): who is
// where at the end of its solution, and what holds in the scripts that must not get through.
#include "level_play.h"

namespace {

using levelplay::play;

TEST(Level9, TheSolutionFreesVioletOpensTheBarrierAndAllFourWaitAtTheExit) {
    const auto p = play(12, "level9.json");
    EXPECT_TRUE(p.obj("Grey").is_null()) << "the column freed the captive";
    EXPECT_TRUE(p.obj("Barrier").is_null()) << "Orange on the raft opened the way";
    EXPECT_TRUE(p.shown("Plank"));
    for (const char* q : {"Red", "Blue", "Orange", "Violet"}) EXPECT_NEAR(p.x(q), 61.5, 0.1) << q << " waits at the exit";
    for (const char* f : {"Fragment1", "Fragment2", "Fragment3"}) EXPECT_FALSE(p.shown(f)) << f;
}

// Two of the three on the lift is not enough: it stays at the bottom with them.
TEST(Level9, TheLiftWaitsForRedBlueAndOrange) {
    const auto p = play(12, "level9.fail-lift.json");
    EXPECT_DOUBLE_EQ(p.obj("Lift")["pos"][1].get<double>(), -0.36);
    for (const char* q : {"Red", "Orange"}) EXPECT_NEAR(p.x(q), 38.5, 1.5) << q << " still stands on it";
}

}  // namespace
