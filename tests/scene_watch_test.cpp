// Live editing: a changed level file is loaded again with the steered quad where it stands; a
// file that no longer checks is not loaded, and says why, until it is mended.
#include <filesystem>

#include "harness.h"
#include "runtime/scene_watch.h"

namespace {

// The file's time moved on, as an editor's save would (a test is quicker than the clock's grain).
void save(const std::string& file, const std::string& text) {
    const auto before = std::filesystem::last_write_time(file);
    test::writeFile(std::filesystem::path(file).filename().string(), text);
    std::filesystem::last_write_time(file, before + std::chrono::seconds(1));
}

std::string level(float wallX) {
    return R"({"objects": [{"name": "Ground", "position": [0, -1], "box": {"size": [60, 2]}},
        {"name": "Red", "position": [0, 0.5], "body": {}, "box": {}},
        {"name": "Wall", "position": [)" + std::to_string(wallX) + R"(, 2], "box": {"size": [1, 4]}}]})";
}

TEST(SceneWatch, AChangedFileLoadsAgainKeepingTheQuadAndABrokenOneWaitsToBeMended) {
    const std::string file = test::writeFile("live.json", level(10));
    test::Game g(file);
    rt::SceneWatch watch(g.engine, {"Red"});
    g.obj("Red")->setPosition({6, 0.5f});
    g.frames(2);
    EXPECT_FALSE(watch.poll()) << "nothing changed";

    save(file, level(12));
    ASSERT_TRUE(watch.poll());
    EXPECT_NEAR(g.obj("Wall")->position().x, 12, 1e-4) << "the new level";
    EXPECT_NEAR(g.obj("Red")->position().x, 6, 0.05) << "the quad where it stood";

    save(file, R"({"objects": [{"name": "Wall", "box": {"size": "wide"}}]})");
    EXPECT_FALSE(watch.poll());
    ASSERT_FALSE(watch.problems().empty());
    EXPECT_NE(watch.problems()[0].find("size"), std::string::npos) << watch.problems()[0];
    EXPECT_NEAR(g.obj("Wall")->position().x, 12, 1e-4) << "the scene plays on";

    save(file, level(14));
    ASSERT_TRUE(watch.poll());
    EXPECT_TRUE(watch.problems().empty());
    EXPECT_NEAR(g.obj("Wall")->position().x, 14, 1e-4);

    ASSERT_TRUE(watch.restart());
    EXPECT_NEAR(g.obj("Red")->position().x, 0, 0.05) << "started over from the file";
}

}  // namespace
