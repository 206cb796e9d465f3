// One drawn frame of every scene of the scene plan at 1280x720 and 1920x1080 with the software
// renderer, offscreen. The scene plays on between frames (untimed), so what moves is drawn anew.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/engine.h"
#include "runtime/sdl/interpolation.h"
#include "runtime/sdl/renderer.h"

namespace {

struct Figure {
    std::string scene;
    int w, h;
    double ms;
};
std::vector<Figure> g_figures;

void drawScene(benchmark::State& state, int index, std::string file, int w, int h) {
    rt::Engine engine;
    if (!engine.loadFile(file, index)) {
        state.SkipWithError("the scene did not load");
        return;
    }
    rt::sdl::Interpolator motion;
    motion.attach(engine);
    for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60);  // a second in: the view has settled
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    double spent = 0;
    {
        rt::sdl::SceneRenderer renderer(r);
        renderer.draw(engine, &motion);  // the first frame makes the caches
        for (auto _ : state) {
            state.PauseTiming();
            engine.frame(1.0 / 60);
            state.ResumeTiming();
            const auto t0 = SDL_GetPerformanceCounter();
            renderer.draw(engine, &motion);
            SDL_RenderPresent(r);
            benchmark::DoNotOptimize(surface->pixels);
            spent += static_cast<double>(SDL_GetPerformanceCounter() - t0);
        }
    }
    const double ms = spent / static_cast<double>(SDL_GetPerformanceFrequency()) * 1000 / static_cast<double>(state.iterations());
    g_figures.push_back({file, w, h, ms});
    state.counters["frame_ms"] = ms;
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    motion.detach(engine);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::vector<std::pair<int, std::string>> plan;
    {
        rt::Engine engine;
        for (auto& [index, file] : engine.settings().scenes) plan.emplace_back(index, file);
    }
    // Two seconds of frames each: the splash screen moves on after 3.5.
    for (auto& [index, file] : plan)
        for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}})
            benchmark::RegisterBenchmark(("BM_DrawFrame/" + file + "/" + std::to_string(w) + "x" + std::to_string(h)).c_str(),
                                         [index = index, file = file, w = w, h = h](benchmark::State& s) { drawScene(s, index, file, w, h); })
                ->Iterations(120)
                ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const Figure& f : g_figures) std::printf("frame, %-18s %4dx%-4d %6.2f ms\n", f.scene.c_str(), f.w, f.h, f.ms);
    return 0;
}
