// Every input the drawing fuzzer broke the renderer with, drawn again at the size it gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/reliability/draw.h"

namespace fs = std::filesystem;

TEST(FrontendRegressions, EveryKeptDrawingInputDrawsWithoutHarm) {
    const fs::path dir = fs::path(QUADS_SOURCE_DIR) / "tests" / "regressions" / "draw";
    ASSERT_TRUE(fs::is_directory(dir));
    int drawn = 0;
    for (auto& f : fs::directory_iterator(dir)) {
        if (!f.is_regular_file()) continue;
        SCOPED_TRACE(f.path().string());
        std::ifstream in(f.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        rel::readDrawing(ss.str());
        ++drawn;
    }
    EXPECT_GT(drawn, 0);
}

TEST(FrontendRegressions, TheDrawingInputsSizeLineIsBounded) {
    struct Case {
        const char* input;
        int w, h;
        const char* scene;
    } cases[] = {
        {"640x360\n{}", 640, 360, "{}"},
        {"{}", 320, 180, "{}"},              // no size line: the whole input is the scene
        {"0x0\n{}", 1, 1, "{}"},             // at least a pixel a side
        {"99999x5\n{}", 8192, 5, "{}"},      // at most 8192
        {"8192x8192\n{}", 1448, 1448, "{}"},  // too many pixels: the same shape, smaller
        {"640x\n{}", 320, 180, "640x\n{}"},  // not a size line
        {"640x360{}", 320, 180, "640x360{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const rel::DrawInput d = rel::splitDrawInput(c.input);
        EXPECT_EQ(d.width, c.w);
        EXPECT_EQ(d.height, c.h);
        EXPECT_EQ(d.scene, c.scene);
        EXPECT_LE(static_cast<long>(d.width) * d.height, rel::kMaxDrawPixels);
    }
}
