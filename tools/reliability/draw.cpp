/*
 * Renders scenes for reliability runs, either off screen from a text input or in a window that can
 * change size between frames. readDrawing splits an optional size line from the scene text and
 * draws from the callback it gives readScene. SoakWindow holds the SDL video subsystem, window,
 * renderer and scene renderer; open() acquires them in that order and the destructor releases them
 * in reverse.
 */
#include "tools/reliability/draw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "runtime/sdl/renderer.h"
#include "runtime/sdl/window.h"
#include "tools/reliability/entries.h"

namespace rel {

namespace {

// Digits at the front of `s`, at most five of them; -1 when there are none.
long digits(std::string_view& s) {
    long n = -1;
    size_t i = 0;
    // Five digits reach 99999 at most, so n cannot overflow. A sixth digit stays in `s`, where the
    // caller finds it instead of the 'x' and takes the whole input as the scene.
    for (; i < s.size() && i < 5 && s[i] >= '0' && s[i] <= '9'; ++i) n = (n < 0 ? 0 : n * 10) + (s[i] - '0');
    s.remove_prefix(i);
    return n;
}

}  // namespace

DrawInput splitDrawInput(std::string_view input) {
    DrawInput d;
    d.scene = input;
    std::string_view s = input;
    const long w = digits(s);
    if (w < 0 || s.empty() || s.front() != 'x') return d;
    s.remove_prefix(1);
    const long h = digits(s);
    if (h < 0 || s.empty() || s.front() != '\n') return d;
    s.remove_prefix(1);
    d.scene = s;
    // A typed 0 becomes 1, and anything above 8192 becomes 8192.
    d.width = static_cast<int>(std::clamp(w, 1L, 8192L));
    d.height = static_cast<int>(std::clamp(h, 1L, 8192L));
    // Too many pixels: the same shape, smaller.
    if (static_cast<long>(d.width) * d.height > kMaxDrawPixels) {
        // Scaling both sides by the root of the ratio scales the area by the ratio itself: at four
        // times the limit k is 0.5, and 8192x8192 becomes 4096x4096.
        const double k = std::sqrt(static_cast<double>(kMaxDrawPixels) / (static_cast<double>(d.width) * d.height));
        d.width = std::max(1, static_cast<int>(d.width * k));
        d.height = std::max(1, static_cast<int>(d.height * k));
    }
    return d;
}

void readDrawing(std::string_view input) {
    const DrawInput d = splitDrawInput(input);
    readScene(d.scene, [&](rt::Engine& engine) {
        if (SDL_Surface* frame = rt::sdl::renderOffscreen(engine, d.width, d.height)) SDL_FreeSurface(frame);
    });
}

struct SoakWindow::Parts {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<rt::sdl::SceneRenderer> scene;
    size_t nextSize = 0;
};

std::unique_ptr<SoakWindow> SoakWindow::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    auto parts = std::make_unique<Parts>();
    parts->window = SDL_CreateWindow("Quad Rescue soak", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                     SDL_WINDOW_RESIZABLE);
    if (parts->window) parts->renderer = SDL_CreateRenderer(parts->window, -1, SDL_RENDERER_ACCELERATED);
    if (parts->window && !parts->renderer) parts->renderer = SDL_CreateRenderer(parts->window, -1, SDL_RENDERER_SOFTWARE);
    // Also true when the window failed, since no renderer was tried then. The error is copied
    // before the cleanup calls can change it.
    if (!parts->renderer) {
        error = SDL_GetError();
        if (parts->window) SDL_DestroyWindow(parts->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    parts->scene = std::make_unique<rt::sdl::SceneRenderer>(parts->renderer);
    return std::unique_ptr<SoakWindow>(new SoakWindow(std::move(parts)));
}

SoakWindow::SoakWindow(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

SoakWindow::~SoakWindow() {
    // The scene renderer was built on the SDL renderer, so it goes first; left to parts_, it would
    // outlive it.
    parts_->scene.reset();
    SDL_DestroyRenderer(parts_->renderer);
    SDL_DestroyWindow(parts_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SoakWindow::draw(rt::Engine& engine) {
    // The window's own events (exposure, resizes) are read and dropped: input comes from the soak.
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    parts_->scene->draw(engine);
    SDL_RenderPresent(parts_->renderer);
}

void SoakWindow::resize() {
    static constexpr int kSizes[][2] = {{1280, 720}, {1283, 721}, {801, 1203}, {97, 61}, {1688, 780}, {17, 16}, {640, 360}};
    // The first call gives 1280x720, the size the window opened with; the eighth starts the table
    // again.
    const auto& s = kSizes[parts_->nextSize++ % std::size(kSizes)];
    SDL_SetWindowSize(parts_->window, s[0], s[1]);
}

std::string SoakWindow::rendererName() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(parts_->renderer, &info) == 0 && info.name ? info.name : "unknown";
}

}  // namespace rel
