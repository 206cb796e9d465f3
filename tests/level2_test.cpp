// Level 2 played by its recorded solution and its must-fail scripts.
#include "level_play.h"

namespace {

TEST(Level2, TheSolutionFreesVioletAndBringsBothToTheExit) {
    const auto run = levelplay::play("5", "level2.json");
    levelplay::expectSolved(run, 5);
    // The rescue happened: the captive's shell and the door are gone, the swap control is up.
    EXPECT_TRUE(run.obj("Grey").is_null());
    EXPECT_TRUE(run.obj("Door").is_null());
}

TEST(Level2, EveryMustFailScriptFails) {
    const auto files = levelplay::failScripts(2);
    ASSERT_GE(files.size(), 3u);
    for (const auto& f : files) levelplay::expectFailed(levelplay::play("5", f), f);
}

TEST(Level2, RedInTheShaftDoesNotCallTheLift) {
    const auto run = levelplay::play("5", "level2.fail-shaft.json");
    const auto red = run.obj("Red")["pos"];
    EXPECT_GT(red[0].get<double>(), 24) << "Red stands in the shaft";
    EXPECT_LT(red[1].get<double>(), 0.5);
    EXPECT_EQ(run.obj("Lift")["pos"], rt::json::array({25.5, 3.2})) << "the lift stays up";
}

}  // namespace
