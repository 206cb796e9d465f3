// Level 1's own promises beyond those of every level (tests/level_solutions_test.cpp): what
// its recorded solution collects and passes, and where its pit puts Red back.
#include <gtest/gtest.h>

#include <sstream>

#include "runtime/runner.h"

namespace {

// Plays one of level 1's scripts in levels/solutions/ for as long as its header says.
std::vector<rt::json> play(const std::string& script) {
    rt::RunOptions o;
    o.scene = "4";
    o.script = std::string(QUADS_SOURCE_DIR) + "/levels/solutions/" + script;
    std::vector<rt::TimelineEvent> events;
    rt::json header;
    std::string error;
    EXPECT_TRUE(rt::readTimeline(o.script, events, error, &header)) << error;
    o.seconds = header["expect"]["seconds"].get<double>();
    std::ostringstream out, err;
    EXPECT_EQ(rt::runSim(o, out, err), 0) << err.str();
    std::vector<rt::json> dumps;
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) dumps.push_back(rt::json::parse(l));
    return dumps;
}

TEST(Level1, TheSolutionTakesEveryFragmentAndRedThroughTheDoorPastBothNarrationPoints) {
    const auto dumps = play("level1.json");
    ASSERT_FALSE(dumps.empty());
    const auto& o = dumps.back()["objects"];
    EXPECT_FALSE(o["Canvas/Currentlv"]["shown"].get<bool>());
    EXPECT_FALSE(o["Red"]["shown"].get<bool>()) << "the door takes the quad in";
    for (const char* f : {"Fragment1", "Fragment2", "Fragment3"}) EXPECT_FALSE(o[f]["shown"].get<bool>()) << f;
    EXPECT_EQ(o["Canvas/Currentlv/collectible3"]["components"]["Image"]["color"], rt::json::array({1, 1, 1, 1}));
    // Both narration points were passed; the second chain's last sentence stays up.
    EXPECT_TRUE(o["DialogCanvas"]["shown"].get<bool>());
    EXPECT_FALSE(o["Point2"]["shown"].get<bool>());
}

TEST(Level1, FallingIntoThePitPutsRedBackBeforeIt) {
    const auto dumps = play("level1.fail-pit.json");
    ASSERT_FALSE(dumps.empty());
    const auto& red = dumps.front()["objects"]["Red"];
    EXPECT_TRUE(red["shown"].get<bool>());
    EXPECT_NEAR(red["pos"][0].get<double>(), 13.0, 0.05) << "back at the checkpoint before the pit";
}

}  // namespace
