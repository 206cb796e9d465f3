// Level 5's own promises beyond those of every level (tests/level_solutions_test.cpp): each script
// that must not get through stops for the reason it states, not by some other mishap on the way.
#include "level_play.h"

namespace {

using levelplay::Play;
using levelplay::play;

double y(const Play& p, const char* path) { return p.obj(path)["pos"][1].get<double>(); }

TEST(Level5, TheSolutionFreesOrangeAndBothWaitAtTheExit) {
    const auto p = play(8, "level5.json");
    EXPECT_TRUE(p.obj("Grey").is_null()) << "the captive was freed";
    for (const char* q : {"Red", "Orange"}) EXPECT_NEAR(p.x(q), 44.5, 0.1) << q << " waits at the exit";
}

TEST(Level5, EveryMustFailScriptStopsWhereTheLevelSays) {
    levelplay::expectEach(8, {
        {"level5.fail-red-ledge.json", "Red is still on the floor before the ledge",
         [](const Play& p) { return p.x("Red") < 13 && y(p, "Red") < 1; }},
        {"level5.fail-red-perch.json", "Red is on the ledge under the perch and the log is still up",
         [](const Play& p) { return std::abs(y(p, "Red") - 4.015) < 0.01 && y(p, "Log") > 9; }},
        {"level5.fail-no-log.json", "the pool put Orange back at the ledge's end, the log still up, no life lost",
         [](const Play& p) { return p.x("Orange") == 20 && y(p, "Log") > 9 && p.lives() == "3"; }},
        {"level5.fail-crack.json", "the crack went down and Red is back at the ledge's end, no life lost",
         [](const Play& p) { return y(p, "Crack") < 0 && p.x("Red") == 20 && p.lives() == "3"; }},
        {"level5.fail-hold.json", "the log never fell",
         [](const Play& p) { return y(p, "Log") > 9; }},
    });
}

}  // namespace
