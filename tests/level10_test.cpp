// Level 10's own promises beyond those of every level (tests/level_solutions_test.cpp): where the
// films put the wrong quads back, and what the solution leaves behind.
#include "level_play.h"

namespace {

using levelplay::play;

TEST(Level10, TheSolutionRaisesTheSlabSlowsTheBarsAndAllFourWaitAtTheExit) {
    const auto p = play(13, "level10.json");
    EXPECT_EQ(p.obj("Slab")["body"]["type"], "static") << "stopped at the bank";
    EXPECT_NEAR(p.obj("Slab")["pos"][1].get<double>(), -0.33, 0.05);
    EXPECT_TRUE(p.obj("SlowPad").is_null());
    EXPECT_EQ(p.obj("Bar1")["components"]["PlatformRotate"]["rotatespeed"], 10);
    for (const char* q : {"Red", "Blue", "Orange", "Violet"}) EXPECT_NEAR(p.x(q), 56.5, 0.1) << q << " waits at the exit";
}

// The doorway costs no life and puts the quad back before it; the lethal film costs one.
TEST(Level10, TheWrongColourGoesBackToWhereItsFilmSays) {
    const auto door = play(13, "level10.fail-doorway.json");
    EXPECT_NEAR(door.x("Red"), 3, 0.1);
    EXPECT_EQ(door.lives(), "3");
    const auto film = play(13, "level10.fail-film.json");
    EXPECT_NEAR(film.x("Blue"), 27.5, 0.1);
    EXPECT_EQ(film.lives(), "2");
    EXPECT_TRUE(film.shown("swap"));
}

}  // namespace
