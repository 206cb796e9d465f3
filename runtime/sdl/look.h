#pragma once
// The window's rules that need no window: the letterboxed view and reference pixels from screen
// pixels.
#include "runtime/math.h"

namespace rt::sdl {

// The largest rectangle of the reference aspect that fits the output, centred (letterbox or pillarbox).
struct Viewport {
    float x = 0, y = 0, w = 0, h = 0;
    // Screen pixels (origin top left, y down) to reference pixels (origin bottom left, y up).
    Vec2 toReference(Vec2 screen, Vec2 reference) const;
    Vec2 fromReference(Vec2 ref, Vec2 reference) const;
    bool contains(Vec2 screen) const { return screen.x >= x && screen.x <= x + w && screen.y >= y && screen.y <= y + h; }
};
Viewport letterbox(int outputWidth, int outputHeight, Vec2 reference);

// The view for a screen: a screen wider than the reference aspect is filled edge to edge (up to
// kWidestAspect), showing more world at the sides and never less height; `canvas` is then the
// reference height at the screen's aspect. Narrower screens are letterboxed at the reference.
inline constexpr float kWidestAspect = 2.4f;
Viewport fillWide(int outputWidth, int outputHeight, Vec2 reference, Vec2& canvas);

// Where the world is on screen: the camera centre, half its height in world units, and the viewport.
struct WorldView {
    Vec2 centre;
    float halfHeight = 5;
    Viewport port;
    float pixelsPerUnit() const { return port.h / (2 * halfHeight); }
    Vec2 toScreen(Vec2 world) const {
        const float k = pixelsPerUnit();
        return {port.x + port.w * 0.5f + (world.x - centre.x) * k, port.y + port.h * 0.5f - (world.y - centre.y) * k};
    }
};

// Hue (degrees), saturation and value of a colour.
struct Hsv {
    float h = 0, s = 0, v = 0;
};
Hsv toHsv(Color c);

}  // namespace rt::sdl
