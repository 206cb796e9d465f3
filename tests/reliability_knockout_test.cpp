// The knock-out takes its scenes from the scene plan and plays a scene's recorded scripts
// where it has them, random input where it has none.
#include <gtest/gtest.h>

#include "harness.h"

namespace {

TEST(Knockout, PlaysThePlanAndTheRecordedScriptsOfEachScene) {
    const std::string dir = test::tempDir() + "levels/";
    std::filesystem::create_directories(dir + "solutions");
    std::ofstream(dir + "project.json") << R"({"scenes": {"4": "tilt.json", "7": "plain.json"}})";
    std::ofstream(dir + "tilt.json") << R"({"objects": [{"name": "A"}, {"name": "B"},
        {"name": "Tilt", "components": [{"type": "Gyro", "e1": "A", "e2": "B"}]}]})";
    std::ofstream(dir + "plain.json") << R"({"objects": [{"name": "A"}, {"name": "Follow", "vcam": {"follow": "A"}}]})";
    std::ofstream(dir + "solutions/tilt.json") << R"([{"expect": {"seconds": 0.5, "lives": "3"}},
        {"at": 0, "orientationSensor": true}, {"at": 0.1, "sensor": [0.1, 0, 0, 1]}])";
    std::ofstream(dir + "solutions/tilt.fail-still.json") << R"([{"expect": {"seconds": 0.5, "outcome": "incomplete"}}])";

    int code = 0;
    const std::string out =
        test::runCommand("timeout 120 " QUADS_KNOCKOUT " --levels " + dir + " --seconds 0.5 --jobs 2 2>&1", code);
    EXPECT_EQ(code, 0) << out;
    // In plan order, whichever finished first.
    const auto tilt = out.find("tilt.json (scene 4): 2 fields, 2 recorded script(s) each, ");
    const auto plain = out.find("plain.json (scene 7): 1 fields, random input, ");
    EXPECT_NE(tilt, std::string::npos) << out;
    EXPECT_NE(plain, std::string::npos) << out;
    EXPECT_LT(tilt, plain) << out;
    EXPECT_NE(out.find("knock-out: 2 scenes, 3 fields, "), std::string::npos) << out;
}

}  // namespace
