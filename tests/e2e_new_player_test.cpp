// A new player's first session, end to end and headless, as its timeline script plays it.
#include <gtest/gtest.h>

#include <sstream>

#include "runtime/runner.h"

namespace {

TEST(EndToEnd, SplashMenuStoryLevelOneAndBackToTheLevelSelectWithLevelTwoOpen) {
    rt::RunOptions o;
    o.scene = "0";
    o.seconds = 27;
    o.script = std::string(QUADS_SOURCE_DIR) + "/tests/scripts/e2e_new_player.json";
    std::ostringstream out, err;
    ASSERT_EQ(rt::runSim(o, out, err), 0) << err.str();
    std::vector<rt::json> d;
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) d.push_back(rt::json::parse(l));
    ASSERT_EQ(d.size(), 6u);

    EXPECT_EQ(d[0]["scene"], 1) << "the splash moved on to the main menu";
    EXPECT_TRUE(d[0]["objects"]["Music"]["components"]["AudioSource"]["playing"].get<bool>());
    EXPECT_EQ(d[1]["scene"], 3) << "continue with nothing saved opens the story";
    EXPECT_TRUE(d[1]["objects"].contains("Music")) << "the music came along";
    EXPECT_EQ(d[2]["scene"], 4);
    EXPECT_TRUE(d[2]["objects"]["Canvas/LvCompleted"]["shown"].get<bool>());
    EXPECT_EQ(d[2]["prefs"]["SavedScene"], 4);
    EXPECT_EQ(d[3]["scene"], 1);
    EXPECT_EQ(d[4]["scene"], 2);
    auto open = [&](int n) {
        return d[4]["objects"]["Canvas/Levels/l" + std::to_string(n)]["components"]["Button"]["interactable"].get<bool>();
    };
    EXPECT_TRUE(open(1));
    EXPECT_TRUE(open(2)) << "finishing level 1 opens level 2";
    EXPECT_FALSE(open(3));
}

}  // namespace
