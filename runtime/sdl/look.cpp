/*
 * Converts colours to hue, saturation and value, and fits a picture of reference size into an
 * output of another shape. fillWide() first widens the canvas to suit the screen and then has
 * letterbox() place it; the resulting Viewport maps points both ways, flipping y between screen
 * and reference.
 */
#include "runtime/sdl/look.h"

#include <algorithm>
#include <cmath>

namespace rt::sdl {

Hsv toHsv(Color c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
    Hsv out;
    out.v = mx;
    out.s = mx > 0 ? d / mx : 0;
    if (d <= 1e-6f) return out;
    if (mx == c.r) out.h = 60 * std::fmod((c.g - c.b) / d, 6.0f);
    else if (mx == c.g) out.h = 60 * ((c.b - c.r) / d + 2);
    else out.h = 60 * ((c.r - c.g) / d + 4);
    // The hue is negative when red is largest and blue exceeds green: red 1, green 0, blue 0.5
    // gives -30, which becomes 330.
    if (out.h < 0) out.h += 360;
    return out;
}

Viewport letterbox(int outputWidth, int outputHeight, Vec2 reference) {
    const float ow = static_cast<float>(std::max(outputWidth, 1)), oh = static_cast<float>(std::max(outputHeight, 1));
    const float aspect = reference.y > 0 ? reference.x / reference.y : 16.0f / 9.0f;
    Viewport v;
    if (ow / oh > aspect) {
        v.h = oh;
        v.w = oh * aspect;
    } else {
        v.w = ow;
        v.h = ow / aspect;
    }
    v.x = std::floor((ow - v.w) * 0.5f);
    v.y = std::floor((oh - v.h) * 0.5f);
    return v;
}

Viewport fillWide(int outputWidth, int outputHeight, Vec2 reference, Vec2& canvas) {
    const float ow = static_cast<float>(std::max(outputWidth, 1)), oh = static_cast<float>(std::max(outputHeight, 1));
    const float base = reference.y > 0 ? reference.x / reference.y : 16.0f / 9.0f;
    // With a 16:9 reference, a 2000 by 1000 output keeps its 2.0; 3000 by 1000 stops at 2.4,
    // leaving bars 300 wide.
    const float aspect = std::clamp(ow / oh, base, std::max(base, kWidestAspect));
    canvas = {reference.y * aspect, reference.y};
    return letterbox(outputWidth, outputHeight, canvas);
}

Vec2 Viewport::toReference(Vec2 s, Vec2 reference) const {
    return {(s.x - x) / w * reference.x, (1 - (s.y - y) / h) * reference.y};
}

Vec2 Viewport::fromReference(Vec2 r, Vec2 reference) const {
    return {x + r.x / reference.x * w, y + (1 - r.y / reference.y) * h};
}

}  // namespace rt::sdl
