// Where an installed game finds its levels and assets: the share folder beside its prefix, and the
// source tree whenever that folder is not a complete install.
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "runtime/data_dir.h"

namespace fs = std::filesystem;

namespace {

class DataDir : public ::testing::Test {
protected:
    fs::path root = fs::temp_directory_path() / ("quads-data-dir-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "usr/games");
        fs::create_directories(root / "usr/bin");
    }
    void TearDown() override { fs::remove_all(root); }
    void install(const fs::path& share) {
        fs::create_directories(share / "levels");
        std::ofstream(share / "levels/project.json") << "{}";
    }
};

TEST_F(DataDir, ShareFolderBesideThePrefixWinsOverTheSourceTree) {
    install(root / "usr/share/quad-rescue");
    const std::string share = (root / "usr/share/quad-rescue").string();
    EXPECT_EQ(rt::findDataDir(root / "usr/games/quad-rescue", "/src"), share);
    EXPECT_EQ(rt::findDataDir(root / "usr/bin/quad-rescue", "/src"), share);
}

TEST_F(DataDir, FallsBackToTheSourceTreeWithoutACompleteInstall) {
    EXPECT_EQ(rt::findDataDir(root / "usr/games/quad-rescue", "/src"), "/src") << "no share folder";
    fs::create_directories(root / "usr/share/quad-rescue/levels");
    EXPECT_EQ(rt::findDataDir(root / "usr/games/quad-rescue", "/src"), "/src") << "levels without project.json";
    fs::create_directories(root / "usr/share/quad-rescue/levels/project.json");
    EXPECT_EQ(rt::findDataDir(root / "usr/games/quad-rescue", "/src"), "/src") << "project.json is a folder";
    EXPECT_EQ(rt::findDataDir({}, "/src"), "/src") << "no executable path";
}

TEST(DataDirOfThisBuild, IsTheSourceTree) {
    // A build tree has no share folder beside it, so tests and ./quads read the checkout.
    EXPECT_EQ(rt::dataDir(), QUADS_SOURCE_DIR);
}

}  // namespace
