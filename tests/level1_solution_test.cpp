// Level 1 played from its start to the door by its recorded solution.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "runtime/runner.h"

namespace {

std::vector<rt::json> play(const std::string& scene, double seconds, const std::string& script) {
    rt::RunOptions o;
    o.scene = scene;
    o.seconds = seconds;
    o.script = std::string(QUADS_SOURCE_DIR) + "/tests/scripts/" + script;
    std::ostringstream out, err;
    EXPECT_EQ(rt::runSim(o, out, err), 0) << err.str();
    std::vector<rt::json> dumps;
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) dumps.push_back(rt::json::parse(l));
    return dumps;
}

TEST(Level1, TheSolutionReachesTheDoorWithEveryFragmentAndSavesLevelOne) {
    const auto dumps = play("4", 16.5, "level1_solution.json");
    ASSERT_FALSE(dumps.empty());
    const auto& end = dumps.back();
    const auto& o = end["objects"];
    EXPECT_EQ(end["scene"], 4);
    EXPECT_TRUE(o["Canvas/LvCompleted"]["shown"].get<bool>());
    EXPECT_FALSE(o["Canvas/Currentlv"]["shown"].get<bool>());
    EXPECT_FALSE(o["Red"]["shown"].get<bool>()) << "the door takes the quad in";
    EXPECT_EQ(end["prefs"]["SavedScene"], 4);
    EXPECT_EQ(o["Canvas/Currentlv/Lives"]["text"], "3") << "the solution loses no life";
    for (const char* f : {"Fragment1", "Fragment2", "Fragment3"}) EXPECT_FALSE(o[f]["shown"].get<bool>()) << f;
    EXPECT_EQ(o["Canvas/Currentlv/collectible3"]["components"]["Image"]["color"], rt::json::array({1, 0.82, 0.25, 1})) << "lit in gold";
    const std::string tally = o["Canvas/LvCompleted/Tally"]["text"].get<std::string>();
    EXPECT_EQ(tally.rfind("Fragments 3/3   Time ", 0), 0u) << tally;
    EXPECT_NE(tally.find("All found!"), std::string::npos) << tally;
    // Both narration points were passed; the second chain's last sentence stays up.
    EXPECT_TRUE(o["DialogCanvas"]["shown"].get<bool>());
    EXPECT_FALSE(o["Point2"]["shown"].get<bool>());
    for (auto& d : dumps)
        for (auto& line : d["log"]) EXPECT_EQ(line.get<std::string>().find("scene '"), std::string::npos) << line;
}

TEST(Level1, FallingIntoThePitCostsALifeAndPutsRedBackBeforeIt) {
    // Run right and never jump: the step stops Red; hop it once and run into the first pit.
    const std::string script = ::testing::TempDir() + "level1_pit.json";
    {
        std::ofstream(script) << R"([{"at": 0.5, "keyDown": "Right"}, {"at": 2.6, "keyDown": "Up"}, {"at": 2.7, "keyUp": "Up"},
                                     {"at": 4.8, "keyUp": "Right"}, {"at": 7.5, "dump": true}])";
    }
    rt::RunOptions o;
    o.scene = "4";
    o.seconds = 7.6;
    o.script = script;
    std::ostringstream out, err;
    ASSERT_EQ(rt::runSim(o, out, err), 0) << err.str();
    const auto d = rt::json::parse(out.str().substr(0, out.str().find('\n')));
    const auto& red = d["objects"]["Red"];
    EXPECT_TRUE(red["shown"].get<bool>());
    EXPECT_NEAR(red["pos"][0].get<double>(), 13.0, 0.05) << "back at the checkpoint before the pit";
    EXPECT_EQ(d["objects"]["Canvas/Currentlv/Lives"]["text"], "2");
}

}  // namespace
