// Level 7's own promises beyond those of every level (tests/level_solutions_test.cpp): each hazard
// takes only its own quads, puts them back at the checkpoint before it, and none of them takes Violet.
#include "level_play.h"

namespace {

using levelplay::play;
using levelplay::Play;

// Reads the quad from the last dump and allows less than 0.1 on each axis.
bool near(const Play& p, const char* quad, double x, double y) {
    // obj() returns by value, so the position has to be copied out; a reference to it would dangle
    // after this statement.
    const auto pos = p.obj(quad)["pos"];
    return std::abs(pos[0].get<double>() - x) < 0.1 && std::abs(pos[1].get<double>() - y) < 0.1;
}

TEST(Level7, TheSolutionBuildsTheBridgeAndAllThreeWaitAtTheExit) {
    const auto p = play(10, "level7.json");
    EXPECT_TRUE(p.obj("Gears/G1").is_null()) << "the gears folded away";
    // The default is the failing answer here and in the next check: a dump without the key reads
    // as a trigger, or as not drawn.
    EXPECT_FALSE(p.obj("Bridge")["colliders"][0].value("trigger", true)) << "the bridge is solid";
    EXPECT_TRUE(p.obj("Bridge")["sprite"].value("visible", false)) << "and drawn";
    for (const char* q : {"Red", "Violet", "Orange"}) EXPECT_NEAR(p.x(q), 64.5, 0.1) << q << " waits at the exit";
}

TEST(Level7, EachHazardTakesItsOwnAndPutsThemBackBeforeIt) {
    struct Case {
        const char* script;
        const char* why;
        bool (*holds)(const Play&);
    };
    // The flood puts two quads back at x 12, Orange 1.01 above Red, so the heights tell that the
    // pair is stacked again. In the chasm case the surviving gear G1 stands for the missing
    // bridge, the reverse of the solution's check.
    const Case cases[] = {
        {"level7.fail-flood.json", "Red and Orange are back on the ledge; Violet still stands in the flood",
         [](const Play& p) { return near(p, "Red", 12, 3.02) && near(p, "Orange", 12, 4.03) && near(p, "Violet", 4, 0.52); }},
        {"level7.fail-bar.json", "Orange is back at the corridor's mouth",
         [](const Play& p) { return near(p, "Orange", 21, 5.51); }},
        {"level7.fail-shuttle.json", "Orange is back before the pit and the shuttle at its start",
         [](const Play& p) { return near(p, "Orange", 34, 5.51) && p.obj("Shuttle")["pos"][0].get<double>() < 41; }},
        {"level7.fail-chasm.json", "Red is back before the chasm, which still has no bridge",
         [](const Play& p) { return near(p, "Red", 47, 5.51) && !p.obj("Gears/G1").is_null(); }},
        {"level7.fail-violet-alone.json", "Violet went through flood, bar, pit and chasm to the exit",
         [](const Play& p) { return p.x("Violet") > 64 && p.x("Red") < 14 && p.x("Orange") < 14; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto p = play(10, c.script);
        // EXPECT lets the remaining scripts play after one fails, and the trace names the script.
        EXPECT_TRUE(c.holds(p)) << c.why;
    }
}

}  // namespace
