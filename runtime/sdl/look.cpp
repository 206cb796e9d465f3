#include "runtime/sdl/look.h"

#include <array>

namespace rt::sdl {

namespace {
constexpr std::array<Color, 4> kQuads{{
    {0.91f, 0.22f, 0.24f, 1},  // red
    {0.96f, 0.57f, 0.16f, 1},  // orange
    {0.23f, 0.48f, 0.84f, 1},  // blue
    {0.61f, 0.35f, 0.71f, 1},  // violet
}};

float hueDistance(float a, float b) {
    const float d = std::fabs(a - b);
    return std::min(d, 360 - d);
}
}  // namespace

Hsv toHsv(Color c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
    Hsv out;
    out.v = mx;
    out.s = mx > 0 ? d / mx : 0;
    if (d <= 1e-6f) return out;
    if (mx == c.r) out.h = 60 * std::fmod((c.g - c.b) / d, 6.0f);
    else if (mx == c.g) out.h = 60 * ((c.b - c.r) / d + 2);
    else out.h = 60 * ((c.r - c.g) / d + 4);
    if (out.h < 0) out.h += 360;
    return out;
}

Color quadColor(Mark m) {
    return m == Mark::None ? Color{1, 1, 1, 1} : kQuads[static_cast<size_t>(m) - 1];
}

Mark markFor(Color c) {
    const Hsv hsv = toHsv(c);
    // Greys, whites and very dark colours stand for no quad.
    if (hsv.s < 0.3f || hsv.v < 0.25f) return Mark::None;
    Mark best = Mark::None;
    float bestDistance = 1e9f;
    for (size_t i = 0; i < kQuads.size(); ++i) {
        const float d = hueDistance(hsv.h, toHsv(kQuads[i]).h);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<Mark>(i + 1);
        }
    }
    // Greens and cyans are far from every quad: no mark rather than a wrong one.
    return bestDistance <= 30 ? best : Mark::None;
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

Color shade(Color c, float amount) {
    if (amount < 0) {
        const float k = 1 + amount;
        return {c.r * k, c.g * k, c.b * k, c.a};
    }
    return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

}  // namespace rt::sdl
