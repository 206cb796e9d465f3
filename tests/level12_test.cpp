// Level 12's own promises beyond those of every level (tests/level_solutions_test.cpp): the Tri
// dead in the pit, the turnstile that shuts, and where the Tri's victims come back.
#include "level_play.h"

namespace {

using levelplay::play;

TEST(Level12, VioletPushesTheTriIntoThePitAndAllThreeReachTheExit) {
    const auto p = play(15, "level12.json");
    EXPECT_TRUE(p.obj("Tri").is_null()) << "the pit's spikes destroyed the Tri";
    for (const char* q : {"Red", "Violet", "Orange"}) EXPECT_NEAR(p.x(q), 41.5, 0.1) << q << " waits at the exit";
}

TEST(Level12, TheUprightTurnstileAndTheTriStopTheOthers) {
    EXPECT_LT(play(15, "level12.fail-turnstile.json").x("Red"), 11.5) << "Red stays before the upright bar";
    for (const char* script : {"level12.fail-tri-red.json", "level12.fail-tri-jump.json"}) {
        SCOPED_TRACE(script);
        const auto p = play(15, script);
        const char* lost = std::string(script).find("red") != std::string::npos ? "Red" : "Orange";
        EXPECT_NEAR(p.x(lost), 15, 0.1) << "back at the checkpoint before the lane";
        EXPECT_FALSE(p.obj("Tri").is_null()) << "the Tri lives on";
    }
}

}  // namespace
