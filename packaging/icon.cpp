// quad_icon: draws the game's icon, the red quad's face, into square PNGs (one per size given).
// The shapes follow the window's `quad` look; each pixel is sampled 16 times for smooth edges.
//   quad_icon OUT_DIR SIZE...   writes OUT_DIR/SIZE/quad-rescue.png
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Rgba {
    float r, g, b, a;
};

// The red quad's colour and the ink of its face.
constexpr Rgba kRed{0xe8 / 255.0f, 0x38 / 255.0f, 0x3d / 255.0f, 1};
constexpr Rgba kInk{0.12f, 0.1f, 0.16f, 1};
constexpr Rgba kWhite{1, 1, 1, 1};

Rgba shade(Rgba c, float amount) {
    if (amount < 0) return {c.r * (1 + amount), c.g * (1 + amount), c.b * (1 + amount), c.a};
    return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

// Shapes in the quad's own frame: x and y in [-0.5, 0.5], y up.
bool inRoundBox(float x, float y, float half, float radius) {
    const float qx = std::max(std::fabs(x) - (half - radius), 0.0f), qy = std::max(std::fabs(y) - (half - radius), 0.0f);
    return std::fabs(x) <= half && std::fabs(y) <= half && qx * qx + qy * qy <= radius * radius;
}

bool inEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

// Premultiplied "over": the layer c, covering the sample, on top of what is there.
void over(Rgba& dst, Rgba c) {
    dst = {c.r * c.a + dst.r * (1 - c.a), c.g * c.a + dst.g * (1 - c.a), c.b * c.a + dst.b * (1 - c.a), c.a + dst.a * (1 - c.a)};
}

// One sample of the icon at (x, y), premultiplied.
Rgba sample(float x, float y) {
    Rgba out{0, 0, 0, 0};
    // The quad fills most of the icon, with room for a soft shadow below it.
    const float scale = 0.86f;
    const float qx = x / scale, qy = (y - 0.03f) / scale;
    if (inRoundBox(qx - 0.02f, qy + 0.05f, 0.5f, 0.18f)) over(out, {0, 0, 0, 0.22f});
    if (inRoundBox(qx, qy, 0.5f, 0.18f)) over(out, shade(kRed, -0.35f));
    if (inRoundBox(qx, qy, 0.44f, 0.16f)) over(out, kRed);
    for (float side : {-1.0f, 1.0f}) {
        if (inEllipse(qx, qy, side * 0.19f, 0.1f, 0.1f, 0.12f)) over(out, kWhite);
        if (inEllipse(qx, qy, side * 0.19f, 0.08f, 0.05f, 0.065f)) over(out, kInk);
    }
    // The smile: the lower half of an ellipse.
    if (qy <= -0.12f && inEllipse(qx, qy, 0, -0.12f, 0.13f, 0.09f)) over(out, {kInk.r, kInk.g, kInk.b, 0.85f});
    // The red quad's mark, a dot on its forehead.
    if (inEllipse(qx, qy, 0, 0.32f, 0.09f, 0.09f)) over(out, shade(kRed, 0.7f));
    return out;
}

bool draw(int size, const std::filesystem::path& file) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    constexpr int kGrid = 4;
    for (int py = 0; py < size; ++py) {
        auto* row = static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(py) * s->pitch;
        for (int px = 0; px < size; ++px) {
            Rgba sum{0, 0, 0, 0};
            for (int j = 0; j < kGrid; ++j)
                for (int i = 0; i < kGrid; ++i) {
                    const float x = (static_cast<float>(px) + (static_cast<float>(i) + 0.5f) / kGrid) / static_cast<float>(size) - 0.5f;
                    const float y = 0.5f - (static_cast<float>(py) + (static_cast<float>(j) + 0.5f) / kGrid) / static_cast<float>(size);
                    const Rgba c = sample(x, y);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
                }
            const float n = kGrid * kGrid, a = sum.a / n;
            // Back from premultiplied to straight alpha, as PNG keeps it.
            auto channel = [&](float premultiplied) {
                const float v = a > 0 ? premultiplied / n / a : 0;
                return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            Uint8* p = row + px * 4;
            p[0] = channel(sum.r);
            p[1] = channel(sum.g);
            p[2] = channel(sum.b);
            p[3] = static_cast<Uint8>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: quad_icon OUT_DIR SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (!end || *end != '\0' || size < 16 || size > 1024) {
            std::fprintf(stderr, "quad_icon: a size is a whole number of pixels from 16 to 1024, not '%s'\n", argv[i]);
            return 2;
        }
        const auto file = std::filesystem::path(argv[1]) / std::to_string(size) / "quad-rescue.png";
        if (!draw(static_cast<int>(size), file)) {
            std::fprintf(stderr, "quad_icon: cannot write %s: %s\n", file.string().c_str(), SDL_GetError());
            return 1;
        }
    }
    return 0;
}
