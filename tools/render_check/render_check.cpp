// Renders every scene of the plan with each of its panels up and the world blurred beneath, offscreen,
// at several window sizes (odd ones too), a few frames each: the blur is the one drawing step that
// works on a picture of its own, and a fault there shows only at some sizes and optimisations.
// Exits non-zero when a frame cannot be drawn or the blurred world comes out black.
#include <SDL.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "runtime/engine.h"
#include "runtime/graphics.h"
#include "runtime/object.h"
#include "runtime/scene.h"
#include "runtime/sdl/look.h"
#include "runtime/sdl/renderer.h"
#include "runtime/ui.h"

namespace {

struct Size {
    int w, h;
};

// The panels of a scene: the hidden children of its canvases, as they stand after the first frames.
std::vector<rt::Object*> panels(rt::Scene& scene) {
    std::vector<rt::Object*> out;
    for (rt::Object* o : scene.objects())
        if (o->get<rt::Canvas>() && !o->parentObject())
            for (rt::Object* c : scene.objects())
                if (c->parentObject() == o && !c->shownSelf()) out.push_back(c);
    return out;
}

void setBlur(rt::Scene& scene, bool on) {
    for (rt::BlurEffect* b : scene.findAll<rt::BlurEffect>()) {
        b->setOn(on);
        if (on) b->object().show();
    }
}

// Whether any pixel of the view is brighter than near-black.
bool lit(SDL_Surface* s, const rt::sdl::Viewport& port) {
    const auto* base = static_cast<const Uint8*>(s->pixels);
    for (int y = static_cast<int>(port.y); y < static_cast<int>(port.y + port.h); y += 7)
        for (int x = static_cast<int>(port.x); x < static_cast<int>(port.x + port.w); x += 7) {
            const Uint32 px = *reinterpret_cast<const Uint32*>(base + y * s->pitch + x * 4);
            if (((px >> 16) & 255) > 24 || ((px >> 8) & 255) > 24 || (px & 255) > 24) return true;
        }
    return false;
}

int checkScene(int index, const std::vector<Size>& sizes) {
    int faults = 0;
    for (const Size& size : sizes) {
        rt::Engine engine;
        const std::string file = engine.sceneFile(index);
        if (file.empty() || !engine.loadFile(file, index)) {
            std::cerr << "render_check: scene " << index << " does not load\n";
            return 1;
        }
        for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60);
        rt::Scene* scene = engine.scene();
        if (!scene) continue;
        const std::vector<rt::Object*> list = panels(*scene);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!r) {
            std::cerr << "render_check: no renderer at " << size.w << "x" << size.h << ": " << SDL_GetError() << '\n';
            if (surface) SDL_FreeSurface(surface);
            return 1;
        }
        {
            rt::sdl::SceneRenderer renderer(r);
            renderer.draw(engine);
            for (rt::Object* panel : list) {
                panel->show();
                setBlur(*scene, true);
                // The first frame makes the blurred picture, the next ones reuse it.
                for (int frame = 0; frame < 3; ++frame) {
                    engine.frame(1.0 / 60);
                    renderer.draw(engine);
                }
                if (!lit(surface, renderer.viewport())) {
                    std::cerr << "render_check: scene " << index << " (" << file << ") at " << size.w << "x" << size.h
                              << ": the world under '" << panel->path() << "' is black\n";
                    ++faults;
                }
                setBlur(*scene, false);
                panel->hide();
                renderer.draw(engine);
            }
        }
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(surface);
    }
    return faults;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Size> sizes{{1280, 720}, {1283, 721}, {1688, 780}, {1920, 1080}, {801, 1203}, {97, 61}, {17, 16}};
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i) {
            Size s{};
            if (std::sscanf(argv[i], "%dx%d", &s.w, &s.h) != 2 || s.w < 1 || s.h < 1 || s.w > 8192 || s.h > 8192) {
                std::cerr << "usage: render_check [WxH...]  (sizes from 1 to 8192 a side)\n";
                return 2;
            }
            sizes.push_back(s);
        }
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    int faults = 0, scenes = 0;
    rt::Engine plan;
    for (auto& [index, file] : plan.settings().scenes) {
        if (plan.sceneFile(index).empty()) continue;
        faults += checkScene(index, sizes);
        ++scenes;
    }
    std::cout << "render_check: " << scenes << " scenes at " << sizes.size() << " sizes, " << faults << " faults\n";
    return faults == 0 ? 0 : 1;
}
