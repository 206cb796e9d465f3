// Level 8's own promises beyond those of every level (tests/level_solutions_test.cpp): Blue is freed
// and reaches the exit with both riders, the two narration chains tell one after the other, and
// each device that waits for its quad holds the others where the level says.
#include "level_play.h"

namespace {

using levelplay::play;
using levelplay::Play;

// Height in the last dump; the path may lead to a child, as in Bars/B1.
double y(const Play& p, const std::string& path) { return p.obj(path)["pos"][1].get<double>(); }

TEST(Level8, TheSolutionFreesBlueTellsBothChainsInTurnAndAllThreeWaitAtTheExit) {
    const auto p = play(11, "level8.json");
    EXPECT_TRUE(p.obj("Grey").is_null()) << "the captive was freed";
    for (const char* q : {"Red", "Blue", "Orange"}) EXPECT_NEAR(p.x(q), 60.5, 0.1) << q << " waits at the exit";
    // All three x checks above and the hidden canvas come from the same last dump, so the dialog
    // must have closed by the time the run ends.
    EXPECT_FALSE(p.shown("DialogCanvas"));
    // The text stays in the dump though its canvas is hidden, so it tells which sentence was set
    // last.
    EXPECT_EQ(p.obj("DialogCanvas/Box/Text").value("text", ""),
              "A stretch impossible to cross before became accessible by riding on his top.")
        << "the second chain ran on its own, after the first";
    EXPECT_LT(y(p, "MoatWater"), -3.3) << "the moat drained";
    // The portcullis script below takes a height under 2 as shut, so 6 is well clear of that.
    EXPECT_GT(y(p, "Portcullis"), 6) << "and the portcullis went up";
    EXPECT_NEAR(y(p, "Bridge"), -0.43, 0.05) << "the bridge came down level with the banks";
}

TEST(Level8, EachDeviceHoldsTheOthersUntilItsQuadComes) {
    struct Case {
        const char* script;
        const char* why;
        bool (*holds)(const Play&);
    };
    // Limits are tight where a device must not have moved at all: the bars may be off 0.5 by less
    // than 0.001, so even a slight sinking fails. Where a device has two distant states, a coarse
    // limit is enough.
    const Case cases[] = {
        {"level8.fail-hold.json", "Red hops before the bars, which never sank",
         [](const Play& p) { return p.x("Red") < 9 && std::abs(y(p, "Bars/B1") - 0.5) < 1e-3; }},
        {"level8.fail-lake-jump.json", "Orange is back on the bank, no life lost",
         [](const Play& p) { return std::abs(p.x("Orange") - 19.5) < 0.1 && p.lives() == "3"; }},
        {"level8.fail-portcullis.json", "Red stands before the shut portcullis",
         [](const Play& p) { return p.x("Red") < 38 && p.x("Red") > 37 && y(p, "Portcullis") < 2; }},
        {"level8.fail-bridge.json", "Red is back at the chasm's brink, the bridge still up",
         [](const Play& p) { return std::abs(p.x("Red") - 39.5) < 0.1 && y(p, "Bridge") > 3; }},
        {"level8.fail-glass.json", "the glass is still solid and Blue waits before it",
         [](const Play& p) {
             // A dump without the trigger key reads as true, which the negation turns into a
             // failure: the glass must be stated solid.
             return !p.obj("Glass")["colliders"][0].value("trigger", true) && std::abs(p.x("Blue") - 57.5) < 0.1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto p = play(11, c.script);
        EXPECT_TRUE(c.holds(p)) << c.why;
    }
}

}  // namespace
