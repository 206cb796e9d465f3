// The window's rules that need no window: letterboxing and reference pixels.
#include <gtest/gtest.h>

#include "runtime/sdl/device.h"
#include "runtime/sdl/look.h"

using rt::Color;
using rt::Vec2;

TEST(FrontendLook, LetterboxKeepsTheReferenceAspectAndMapsReferencePixelsBothWays) {
    const Vec2 ref{1920, 1080};
    const struct {
        int w, h;
        float x, y, vw, vh;
    } cases[] = {
        {1280, 720, 0, 0, 1280, 720},     // exact
        {1280, 1024, 0, 152, 1280, 720},  // taller: bars top and bottom
        {2560, 720, 640, 0, 1280, 720},   // wider: bars left and right
    };
    for (auto& k : cases) {
        const auto v = rt::sdl::letterbox(k.w, k.h, ref);
        EXPECT_FLOAT_EQ(v.x, k.x);
        EXPECT_FLOAT_EQ(v.y, k.y);
        EXPECT_FLOAT_EQ(v.w, k.vw);
        EXPECT_FLOAT_EQ(v.h, k.vh);
        // The view's bottom-left screen corner is the reference origin, y up.
        const Vec2 origin = v.toReference({v.x, v.y + v.h}, ref);
        EXPECT_NEAR(origin.x, 0, 1e-3);
        EXPECT_NEAR(origin.y, 0, 1e-3);
        const Vec2 topRight = v.toReference({v.x + v.w, v.y}, ref);
        EXPECT_NEAR(topRight.x, 1920, 1e-2);
        EXPECT_NEAR(topRight.y, 1080, 1e-2);
        const Vec2 back = v.fromReference(v.toReference({v.x + 100, v.y + 50}, ref), ref);
        EXPECT_NEAR(back.x, v.x + 100, 1e-3);
        EXPECT_NEAR(back.y, v.y + 50, 1e-3);
    }
}

// A phone-shaped screen is filled: more world at the sides, the same height, and a canvas as
// wide as the screen so edge-anchored controls sit at its edges. Narrower screens keep 16:9.
TEST(FrontendLook, WideScreensAreFilledEdgeToEdgeUpToAWidestAspect) {
    const Vec2 ref{1920, 1080};
    const struct {
        int w, h;
        float canvasWidth, portW, portH, portX;
    } cases[] = {
        {1280, 720, 1920, 1280, 720, 0},            // 16:9 as before
        {1688, 780, 1080 * 1688.0f / 780, 1688, 780, 0},  // 19.5:9, no bars
        {1024, 768, 1920, 1024, 576, 0},            // 4:3: letterboxed
        {3000, 1000, 1080 * rt::sdl::kWidestAspect, 2400, 1000, 300},  // wider than 2.4: pillarboxed there
    };
    for (const auto& c : cases) {
        Vec2 canvas;
        const auto v = rt::sdl::fillWide(c.w, c.h, ref, canvas);
        EXPECT_NEAR(canvas.x, c.canvasWidth, 0.5f) << c.w << "x" << c.h;
        EXPECT_EQ(canvas.y, 1080) << "never less height";
        EXPECT_NEAR(v.w, c.portW, 1) << c.w << "x" << c.h;
        EXPECT_NEAR(v.h, c.portH, 1) << c.w << "x" << c.h;
        EXPECT_NEAR(v.x, c.portX, 1) << c.w << "x" << c.h;
        // The canvas's right edge is the screen's (or the pillarbox's) right edge.
        EXPECT_NEAR(v.fromReference({canvas.x, 0}, canvas).x, v.x + v.w, 0.5f);
    }
}

TEST(FrontendDevice, OrientationFromGravity) {
    const auto flat = rt::sdl::orientationFromGravity(0, 0, -9.81f);
    EXPECT_NEAR(flat.w, 1, 1e-5);
    // Standing upright (gravity along -y): a quarter turn about x.
    const auto upright = rt::sdl::orientationFromGravity(0, -9.81f, 0);
    EXPECT_NEAR(std::fabs(upright.x), std::sqrt(0.5f), 1e-4);
    EXPECT_NEAR(upright.w, std::sqrt(0.5f), 1e-4);
    const auto upside = rt::sdl::orientationFromGravity(0, 0, 9.81f);
    EXPECT_NEAR(std::fabs(upside.x), 1, 1e-5);
    const auto none = rt::sdl::orientationFromGravity(0, 0, 0);
    EXPECT_NEAR(none.w, 1, 1e-6);
}
