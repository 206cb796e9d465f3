#pragma once
// Batched filled shapes on an SDL renderer: everything of one frame goes out in few geometry calls.
#include <SDL.h>

#include <map>
#include <utility>
#include <vector>

#include "runtime/math.h"

namespace rt::sdl {

SDL_Color toSdl(Color c);

// A local frame: the unit square [-0.5, 0.5]² of a sprite mapped onto the screen.
struct Frame {
    Vec2 origin, ax, ay;  // screen point = origin + ax * x + ay * y
    Vec2 at(float x, float y) const { return origin + ax * x + ay * y; }
    Vec2 at(Vec2 p) const { return at(p.x, p.y); }
    // A sub-frame: the box of centre c and size s in this frame's coordinates.
    Frame sub(Vec2 c, Vec2 s) const { return {at(c), ax * s.x, ay * s.y}; }
};

class Painter {
public:
    explicit Painter(SDL_Renderer* r);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    SDL_Renderer* renderer() const { return r_; }

    void tri(Vec2 a, Vec2 b, Vec2 c, Color col);
    void tri(Vec2 a, Vec2 b, Vec2 c, Color ca, Color cb, Color cc);
    void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color col);                          // a b c d around
    void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color ca, Color cb, Color cc, Color cd);
    void poly(const std::vector<Vec2>& convex, Color col);
    void line(Vec2 a, Vec2 b, float width, Color col);
    void screenRect(float x, float y, float w, float h, Color top, Color bottom);

    // Shapes in a frame's unit square.
    void box(const Frame& f, Color col);
    void ellipse(const Frame& f, Color col, int segments = 24);
    // radius in the frame's units (of the shorter side); rows of the screen above `from` are
    // covered by what comes next and may be left out
    void roundBox(const Frame& f, float radius, Color col, float from = -1e9f);
    void triangle(const Frame& f, Color col) { tri(f.at(-0.5f, -0.5f), f.at(0.5f, -0.5f), f.at(0, 0.5f), col); }

    // A textured quad over a frame (flushes the batch first).
    void texture(SDL_Texture* t, const Frame& f, Color tint);
    void flush();

private:
    void vertex(Vec2 p, Color c);
    void uprightRoundBox(Vec2 centre, float w, float h, int radius, SDL_Texture* corners, Color col, int from);
    SDL_Texture* disc(int w, int h, SDL_Color c);
    SDL_Renderer* r_;
    bool software_ = false;  // SDL's own software renderer, which blends triangles slowly
    std::map<std::pair<uint64_t, Uint32>, SDL_Texture*> discs_;  // smooth discs by size and colour, copied 1:1
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
};

}  // namespace rt::sdl
