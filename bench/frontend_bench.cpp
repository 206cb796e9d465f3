// Drawing one frame of the test scene at 1280x720 with the software renderer, offscreen.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "runtime/engine.h"
#include "runtime/sdl/interpolation.h"
#include "runtime/sdl/renderer.h"

namespace {

void BM_DrawTestSceneFrame(benchmark::State& state) {
    rt::Engine engine;
    if (!engine.loadFile("test.json")) {
        state.SkipWithError("the test scene did not load");
        return;
    }
    rt::sdl::Interpolator motion;
    // Attached before the warm-up frames, so the interpolator is in place while the engine steps.
    motion.attach(engine);
    for (int i = 0; i < 120; ++i) engine.frame(1.0 / 60);  // two seconds in: the view has settled
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    {
        // The inner block destroys the scene renderer before the SDL renderer it was built on.
        rt::sdl::SceneRenderer renderer(r);
        for (auto _ : state) {
            renderer.draw(engine, &motion);
            SDL_RenderPresent(r);
            // Keeps the compiler from treating the drawn pixels as unused.
            benchmark::DoNotOptimize(surface->pixels);
        }
    }
    // The software renderer draws into the surface, so it has to go before the surface is freed.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    motion.detach(engine);
    state.SetLabel("target: under 4 ms a frame");
}
BENCHMARK(BM_DrawTestSceneFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
