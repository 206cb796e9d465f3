#pragma once
// Batched filled shapes on an SDL renderer: everything of one frame goes out in few geometry calls.
#include <SDL.h>

#include <map>
#include <utility>
#include <vector>

#include "runtime/looks.h"
#include "runtime/math.h"

namespace rt::sdl {

SDL_Color toSdl(Color c);

class Painter final : public Pen {
public:
    explicit Painter(SDL_Renderer* r);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    SDL_Renderer* renderer() const { return r_; }

    void tri(Vec2 a, Vec2 b, Vec2 c, Color col) override;
    void tri(Vec2 a, Vec2 b, Vec2 c, Color ca, Color cb, Color cc) override;
    void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color col) override;
    void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color ca, Color cb, Color cc, Color cd) override;
    void poly(const std::vector<Vec2>& convex, Color col) override;
    void line(Vec2 a, Vec2 b, float width, Color col) override;
    void screenRect(float x, float y, float w, float h, Color top, Color bottom);

    void box(const Frame& f, Color col) override;
    void ellipse(const Frame& f, Color col, int segments = 24) override;
    void roundBox(const Frame& f, float radius, Color col, float from = -1e9f) override;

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
