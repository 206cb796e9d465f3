// Level 11's own promises beyond those of every level (tests/level_solutions_test.cpp): the Tri
// gone for good, Blue left at the bottom of the shaft, and where each lost quad comes back.
#include <cmath>

#include "level_play.h"

namespace {

using levelplay::play;

TEST(Level11, TheTriIsGoneAndBlueStaysFrozenAtTheBottomOfTheShaft) {
    const auto p = play(14, "level11.json");
    EXPECT_FALSE(p.shown("Tri")) << "the Tri vanished in the chasm";
    const auto blue = p.obj("Blue");
    ASSERT_FALSE(blue.is_null());
    EXPECT_EQ(blue["body"]["type"], "static") << "the shaft floor froze Blue";
    EXPECT_LT(blue["pos"][1].get<double>(), -13) << "Blue rests on the shaft floor";
    for (const char* q : {"Red", "Orange"}) EXPECT_NEAR(p.x(q), 63.5, 0.1) << q << " waits at the exit";
}

TEST(Level11, EachLostQuadComesBackWhereTheLevelSays) {
    struct Case {
        const char* script;
        const char* quad;
        double x;
    };
    const Case cases[] = {
        {"level11.fail-tri.json", "Orange", 2},    // before the cave
        {"level11.fail-hold.json", "Red", 8},      // before the chasm's edge
        {"level11.fail-pool.json", "Red", 39.6},   // on the bank before the pool
        {"level11.fail-reeds.json", "Blue", 39.6},  // Blue and its rider both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto p = play(14, c.script);
        EXPECT_NEAR(p.x(c.quad), c.x, 0.1);
    }
    EXPECT_TRUE(play(14, "level11.fail-reeds.json").obj("Red").is_null()) << "Red rode back on Blue (Blue/Red)";
}

TEST(Level11, EachLimitHoldsItsQuadWhereTheLevelSays) {
    struct Case {
        const char* script;
        const char* quad;
        double below;  // the quad ends left of this x
    };
    const Case cases[] = {
        {"level11.fail-bridge.json", "Blue", 19},  // against the bridge under its roof
        {"level11.fail-gate.json", "Red", 37},     // before the gate Orange cannot lift
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_LT(play(14, c.script).x(c.quad), c.below);
    }
    const auto pool = play(14, "level11.fail-blue-pool.json");
    const auto blue = pool.obj("Blue")["pos"];
    EXPECT_GT(blue[0].get<double>(), 42) << "Blue is still in the pool";
    EXPECT_LT(blue[1].get<double>(), 0) << "afloat below the banks";
}

}  // namespace
