// Every input the fuzzers ever broke a reader with, replayed through the same entry points.
// A crash, a sanitizer report or a hang here is the old fault come back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/reliability/entries.h"

namespace fs = std::filesystem;

TEST(Regressions, EveryKeptInputReadsWithoutHarm) {
    const fs::path root = fs::path(QUADS_SOURCE_DIR) / "tests" / "regressions";
    ASSERT_TRUE(fs::is_directory(root));
    int replayed = 0;
    for (auto& dir : fs::directory_iterator(root)) {
        if (!dir.is_directory()) continue;
        const std::string reader = dir.path().filename().string();
        if (reader == "draw") continue;  // the front-end's tests draw these (frontend_regressions_test.cpp)
        bool known = false;
        for (auto& n : rel::readerNames()) known = known || n == reader;
        EXPECT_TRUE(known) << "tests/regressions/" << reader << " names no reader";
        if (!known) continue;
        for (auto& f : fs::directory_iterator(dir.path())) {
            if (!f.is_regular_file()) continue;
            SCOPED_TRACE(f.path().string());
            std::ifstream in(f.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            EXPECT_TRUE(rel::runReader(reader, ss.str()));
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0);
}
