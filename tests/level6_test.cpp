// Level 6's own promises beyond those of every level (tests/level_solutions_test.cpp): where the
// quads stand at the end of its solution and of each script that must not get through.
#include "level_play.h"

namespace {

using levelplay::play;

TEST(Level6, TheSolutionFreesVioletAndAllThreeWaitAtTheExit) {
    const auto p = play(9, "level6.json");
    EXPECT_TRUE(p.obj("Grey").is_null()) << "the captive was freed";
    for (const char* q : {"Red", "Violet", "Orange"}) EXPECT_NEAR(p.x(q), 45.5, 0.1) << q << " waits at the exit";
}

TEST(Level6, EveryMustFailScriptStopsWhereTheLevelSays) {
    struct Case {
        const char* script;
        const char* why;
        bool (*holds)(const levelplay::Play&);
    };
    const Case cases[] = {
        {"level6.fail-wall.json", "Red stays before the wall",
         [](const levelplay::Play& p) { return p.x("Red") < 15; }},
        {"level6.fail-pad.json", "the gate is back up and Red stays before it",
         [](const levelplay::Play& p) { return p.x("Red") < 15 && p.obj("Gate")["pos"][1] == 0.6; }},
        {"level6.fail-crusher.json", "Violet is back at the checkpoint before the hall",
         [](const levelplay::Play& p) { return p.lives() == "2" && std::abs(p.x("Violet") - 19) < 0.1; }},
        {"level6.fail-hold.json", "Red hops at the wall, the others never move",
         [](const levelplay::Play& p) { return p.x("Red") < 15 && p.x("Orange") == -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto p = play(9, c.script);
        EXPECT_TRUE(c.holds(p)) << c.why;
    }
}

}  // namespace
