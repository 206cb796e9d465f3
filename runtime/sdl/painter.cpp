#include "runtime/sdl/painter.h"

#include <algorithm>

namespace rt::sdl {

SDL_Color toSdl(Color c) {
    auto u = [](float v) { return static_cast<Uint8>(std::lround(clampf(v, 0, 1) * 255)); };
    return {u(c.r), u(c.g), u(c.b), u(c.a)};
}

void Painter::vertex(Vec2 p, Color c) {
    verts_.push_back({{p.x, p.y}, toSdl(c), {0, 0}});
}

void Painter::tri(Vec2 a, Vec2 b, Vec2 c, Color col) { tri(a, b, c, col, col, col); }

void Painter::tri(Vec2 a, Vec2 b, Vec2 c, Color ca, Color cb, Color cc) {
    if (ca.a <= 0 && cb.a <= 0 && cc.a <= 0) return;
    const int base = static_cast<int>(verts_.size());
    vertex(a, ca);
    vertex(b, cb);
    vertex(c, cc);
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
    // The vertex limit is checked only after the indices are in, so a flush never splits a shape;
    // base counts from the start of the current batch.
    if (verts_.size() > 60000) flush();
}

void Painter::quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color col) { quad(a, b, c, d, col, col, col, col); }

void Painter::quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color ca, Color cb, Color cc, Color cd) {
    if (ca.a <= 0 && cb.a <= 0 && cc.a <= 0 && cd.a <= 0) return;
    const int base = static_cast<int>(verts_.size());
    vertex(a, ca);
    vertex(b, cb);
    vertex(c, cc);
    vertex(d, cd);
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    if (verts_.size() > 60000) flush();
}

void Painter::poly(const std::vector<Vec2>& pts, Color col) {
    if (pts.size() < 3 || col.a <= 0) return;
    const int base = static_cast<int>(verts_.size());
    for (Vec2 p : pts) vertex(p, col);
    // A fan from the first point: five points give triangles 0-1-2, 0-2-3 and 0-3-4. It fills
    // correctly only for convex outlines.
    for (int i = 1; i + 1 < static_cast<int>(pts.size()); ++i) indices_.insert(indices_.end(), {base, base + i, base + i + 1});
    if (verts_.size() > 60000) flush();
}

void Painter::line(Vec2 a, Vec2 b, float width, Color col) {
    const Vec2 d = b - a;
    const float len = d.length();
    if (len <= 1e-4f) return;
    // n is half the width at right angles to the line: from (0,0) to (10,0) with width 4 it is
    // (0,2), giving corners at y 2 and -2. Near-zero lengths have returned already, since len
    // divides here.
    const Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f / len);
    quad(a + n, b + n, b - n, a - n, col);
}

void Painter::screenRect(float x, float y, float w, float h, Color top, Color bottom) {
    quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, top, top, bottom, bottom);
}

Painter::Painter(SDL_Renderer* r) : r_(r) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Painter::~Painter() {
    for (auto& [_, t] : discs_)
        if (t) SDL_DestroyTexture(t);
}

// Large flat shapes go to the renderer's own fills and blits: far cheaper than triangles in
// the software renderer, and the disc gets smooth edges.
void Painter::box(const Frame& f, Color col) {
    // Only unrotated boxes above 400 square pixels qualify: 20 by 20 still goes to the batch, 21
    // by 20 is filled directly. The absolute values let mirrored frames through, whose axes are
    // negative.
    if (std::fabs(f.ax.y) < 1e-3f && std::fabs(f.ay.x) < 1e-3f && std::fabs(f.ax.x * f.ay.y) > 400) {
        if (col.a <= 0) return;
        flush();
        const float w = std::fabs(f.ax.x), h = std::fabs(f.ay.y);
        const SDL_FRect r{f.origin.x - w * 0.5f, f.origin.y - h * 0.5f, w, h};
        const SDL_Color c = toSdl(col);
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
        SDL_SetRenderDrawBlendMode(r_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderFillRectF(r_, &r);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        return;
    }
    quad(f.at(-0.5f, -0.5f), f.at(0.5f, -0.5f), f.at(0.5f, 0.5f), f.at(-0.5f, 0.5f), col);
}

SDL_Texture* Painter::disc(int w, int h, SDL_Color c) {
    // The colour is baked in: a plain alpha blit is the software renderer's fastest blend.
    const auto key = std::make_pair(static_cast<uint64_t>(w) << 32 | static_cast<uint32_t>(h),
                                    static_cast<Uint32>(c.r) << 24 | c.g << 16 | c.b << 8 | c.a);
    if (auto it = discs_.find(key); it != discs_.end()) return it->second;
    // Changing sizes and colours keep adding entries, so past 256 the whole cache is dropped and
    // refilled on demand.
    if (discs_.size() > 256) {
        for (auto& [_, t] : discs_)
            if (t) SDL_DestroyTexture(t);
        discs_.clear();
    }
    SDL_Texture* t = nullptr;
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
        const float edge = 0.5f * static_cast<float>(std::min(w, h));  // about one pixel of soft edge
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / w * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / h * 2 - 1;
                // Distance is 1 on the rim; times edge it is roughly in pixels. On a 40 by 40
                // disc, edge is 20, so a pixel at distance 0.975 gets half alpha.
                const float a = clampf((1 - std::sqrt(dx * dx + dy * dy)) * edge, 0, 1);
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                    static_cast<Uint32>(std::lround(a * c.a)) << 24 | static_cast<Uint32>(c.r) << 16 | c.g << 8 | c.b;
            }
        t = SDL_CreateTextureFromSurface(r_, s);
        SDL_FreeSurface(s);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    // A failed texture is stored as null too; ellipse then falls through to its polygon.
    discs_[key] = t;
    return t;
}

// The fast paths bake a disc as large as the shape is on screen; a shape far larger than any
// screen (a camera zoomed in to nothing, a sprite a million units wide) takes the polygon path,
// which the renderer clips to the view, instead of a picture of gigabytes.
constexpr float kLargestDisc = 4096;

void Painter::ellipse(const Frame& f, Color col, int segments) {
    if (std::fabs(f.ax.y) < 1e-3f && std::fabs(f.ay.x) < 1e-3f && std::fabs(f.ax.x * f.ay.y) > 900 &&
        std::fabs(f.ax.x) < kLargestDisc && std::fabs(f.ay.y) < kLargestDisc) {
        if (col.a <= 0) return;
        const int w = std::max(1, static_cast<int>(std::lround(std::fabs(f.ax.x)))), h = std::max(1, static_cast<int>(std::lround(std::fabs(f.ay.y))));
        const SDL_Color c = toSdl(col);
        if (SDL_Texture* t = disc(w, h, c)) {
            flush();
            const SDL_Rect r{static_cast<int>(std::lround(f.origin.x - w * 0.5f)), static_cast<int>(std::lround(f.origin.y - h * 0.5f)), w, h};
            SDL_RenderCopy(r_, t, nullptr, &r);
            return;
        }
    }
    std::vector<Vec2> pts;
    pts.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back(f.at(0.5f * std::cos(a), 0.5f * std::sin(a)));
    }
    poly(pts, col);
}

void Painter::roundBox(const Frame& f, float radius, Color col, float from) {
    // (the frame's axes may be flipped; lengths are what count)
    // Corners are quarter circles on screen: the radius is a share of the shorter side.
    const float lx = std::max(f.ax.length(), 1e-3f), ly = std::max(f.ay.length(), 1e-3f);
    const float px = clampf(radius, 0, 0.5f) * std::min(lx, ly);
    if (std::fabs(f.ax.y) < 1e-3f && std::fabs(f.ay.x) < 1e-3f && lx * ly > 900 && px >= 2 && lx < kLargestDisc &&
        ly < kLargestDisc) {
        if (col.a <= 0) return;
        if (SDL_Texture* corners = disc(2 * static_cast<int>(std::lround(px)), 2 * static_cast<int>(std::lround(px)), toSdl(col))) {
            flush();
            uprightRoundBox(f.origin, lx, ly, static_cast<int>(std::lround(px)), corners, col, static_cast<int>(std::floor(std::max(from, -1e6f))));
            return;
        }
    }
    const float rx = px / lx, ry = px / ly;
    std::vector<Vec2> pts;
    const Vec2 centres[4] = {{0.5f - rx, 0.5f - ry}, {-0.5f + rx, 0.5f - ry}, {-0.5f + rx, -0.5f + ry}, {0.5f - rx, -0.5f + ry}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= 4; ++i) {
            const float a = kPi * 0.5f * (static_cast<float>(c) + static_cast<float>(i) / 4);
            pts.push_back(f.at(centres[c].x + rx * std::cos(a), centres[c].y + ry * std::sin(a)));
        }
    poly(pts, col);
}

// An upright rounded box as the software renderer draws it fast: three fills that do not overlap
// (so a see-through colour blends once everywhere) and the four quarters of a smooth disc; only
// the rows from `from` down.
void Painter::uprightRoundBox(Vec2 centre, float w, float h, int radius, SDL_Texture* corners, Color col, int from) {
    const int x0 = static_cast<int>(std::lround(centre.x - w * 0.5f)), x1 = static_cast<int>(std::lround(centre.x + w * 0.5f));
    const int y0 = static_cast<int>(std::lround(centre.y - h * 0.5f)), y1 = static_cast<int>(std::lround(centre.y + h * 0.5f));
    const int r = std::min({radius, (x1 - x0) / 2, (y1 - y0) / 2});
    // A rectangle cut to the rows from `from`: its top moves down, and a source picture's with it.
    auto below = [from](SDL_Rect& to, SDL_Rect* src) {
        const int cut = std::max(0, from - to.y);
        to.y += cut;
        to.h -= cut;
        if (src) {
            src->y += cut;
            src->h -= cut;
        }
        return to.h > 0 && to.w > 0;
    };
    const SDL_Color c = toSdl(col);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawBlendMode(r_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_Rect fills[3] = {{x0 + r, y0, x1 - x0 - 2 * r, y1 - y0}, {x0, y0 + r, r, y1 - y0 - 2 * r}, {x1 - r, y0 + r, r, y1 - y0 - 2 * r}};
    for (SDL_Rect& f : fills)
        if (below(f, nullptr)) SDL_RenderFillRect(r_, &f);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    const int size = radius;  // the disc is 2 radius across; a box too small for it takes a smaller share
    SDL_Rect from4[4] = {{0, 0, r, r}, {2 * size - r, 0, r, r}, {0, 2 * size - r, r, r}, {2 * size - r, 2 * size - r, r, r}};
    SDL_Rect to4[4] = {{x0, y0, r, r}, {x1 - r, y0, r, r}, {x0, y1 - r, r, r}, {x1 - r, y1 - r, r, r}};
    for (int i = 0; i < 4; ++i)
        if (below(to4[i], &from4[i])) SDL_RenderCopy(r_, corners, &from4[i], &to4[i]);
}

void Painter::texture(SDL_Texture* t, const Frame& f, Color tint) {
    flush();
    const SDL_Color c = toSdl(tint);
    // The frame's y points up, so its top edge at y 0.5 gets texture row 0.
    const Vec2 p[4] = {f.at(-0.5f, 0.5f), f.at(0.5f, 0.5f), f.at(0.5f, -0.5f), f.at(-0.5f, -0.5f)};
    const SDL_Vertex v[4] = {{{p[0].x, p[0].y}, c, {0, 0}}, {{p[1].x, p[1].y}, c, {1, 0}},
                             {{p[2].x, p[2].y}, c, {1, 1}}, {{p[3].x, p[3].y}, c, {0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r_, t, v, 4, idx, 6);
}

void Painter::flush() {
    // The software renderer blends a triangle through a picture of its own; an opaque one it
    // fills straight, to the same pixels. So there runs of opaque triangles go out unblended, in
    // order; a GPU takes the whole batch in one call.
    auto opaque = [&](size_t t) {
        return software_ && verts_[indices_[t]].color.a == 255 && verts_[indices_[t + 1]].color.a == 255 && verts_[indices_[t + 2]].color.a == 255;
    };
    for (size_t from = 0; from < indices_.size();) {
        const bool solid = opaque(from);
        size_t to = from + 3;
        while (to < indices_.size() && opaque(to) == solid) to += 3;
        SDL_SetRenderDrawBlendMode(r_, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r_, nullptr, verts_.data(), static_cast<int>(verts_.size()), indices_.data() + from, static_cast<int>(to - from));
        from = to;
    }
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    verts_.clear();
    indices_.clear();
}

}  // namespace rt::sdl
