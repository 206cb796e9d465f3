// The game in a browser: the canvas, the browser's main loop, and preferences kept in the
// browser's storage. The game's components are the same as on the desktop; only this platform
// layer knows it runs in a page.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "runtime/engine.h"
#include "runtime/options.h"
#include "runtime/runner.h"
#include "runtime/sdl/gamepad.h"
#include "runtime/sdl/input_router.h"
#include "runtime/sdl/interpolation.h"
#include "runtime/sdl/mixer_audio.h"
#include "runtime/sdl/renderer.h"
#include "runtime/sdl/window.h"
#include "runtime/web/device.h"

namespace {

// IndexedDB is mounted on /prefs; rt::Prefs writes a new file and renames it over the old one.
constexpr const char* kPrefsFile = "/prefs/prefs";

struct Game {
    rt::Engine engine;
    SDL_Window* window = nullptr;
    SDL_Renderer* r = nullptr;
    std::unique_ptr<rt::sdl::SceneRenderer> renderer;
    rt::sdl::Interpolator motion;
    std::unique_ptr<rt::sdl::Gamepad> pad;
    std::unique_ptr<rt::sdl::InputRouter> input;
    Uint64 last = 0;
    int backHeld = 0;  // frames left until the back gesture's Escape is let go
    std::map<std::string, int> synced;

    explicit Game(rt::EngineOptions o) : engine(std::move(o)) {}
    ~Game() {
        motion.detach(engine);
        input.reset();
        pad.reset();
        renderer.reset();
        if (r) SDL_DestroyRenderer(r);
        if (window) SDL_DestroyWindow(window);
    }

    rt::Vec2 reference(float x, float y) { return renderer->viewport().toReference({x, y}, renderer->canvas()); }
};

std::unique_ptr<Game> game;
std::string lastState;

// After a save the file is whole in memory; the browser's storage gets it in one transaction.
void syncPrefs() {
    EM_ASM({
        if (Module.quadsSyncing) { Module.quadsSyncAgain = true; return; }
        Module.quadsSyncing = true;
        FS.syncfs(false, function(err) {
            Module.quadsSyncing = false;
            if (err) console.warn('quads: preferences not stored', err);
            if (Module.quadsSyncAgain) { Module.quadsSyncAgain = false; Module._quads_sync(); }
        });
    });
}

void syncIfSaved() {
    if (game->engine.prefs().values() == game->synced) return;
    game->synced = game->engine.prefs().values();
    syncPrefs();
}

void drawFrame() {
    game->renderer->draw(game->engine, &game->motion);
    SDL_RenderPresent(game->r);
}

void step() {
    Game& g = *game;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) g.input->handle(ev);
    if (g.backHeld > 0 && --g.backHeld == 0) g.engine.keyUp(rt::Key::Escape);
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = std::clamp(static_cast<double>(now - g.last) / static_cast<double>(SDL_GetPerformanceFrequency()), 0.0, 0.1);
    g.last = now;
    g.pad->update();
    rt::sdl::applyTouchControls(g.engine, g.input->touched());
    g.engine.frame(rt::options::gameTime(g.engine.prefs(), dt));  // the game speed, an assist
    syncIfSaved();
    if (g.engine.quitRequested()) {
        // A page cannot close itself; the game stops and the page says so.
        emscripten_cancel_main_loop();
        g.engine.runQuit();
        syncIfSaved();
        EM_ASM({ if (Module.onQuit) Module.onQuit(); });
        return;
    }
    drawFrame();
}

bool load(int index) {
    const std::string file = game->engine.sceneFile(index);
    if (file.empty() || !game->engine.loadFile(file, index)) {
        for (auto& line : game->engine.log().take()) EM_ASM({ console.error(UTF8ToString($0)); }, line.c_str());
        return false;
    }
    return true;
}

}  // namespace

extern "C" {

void quads_audio_deps();  // runtime/web/library.js

EMSCRIPTEN_KEEPALIVE void quads_sync() { syncPrefs(); }

// Called once the browser's storage has been read into the prefs folder.
EMSCRIPTEN_KEEPALIVE int quads_start() {
    if (game) return 1;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        EM_ASM({ console.error('quads: SDL_Init failed: ' + UTF8ToString($0)); }, SDL_GetError());
        return 0;
    }
    rt::EngineOptions o;
    o.levelsDir = "/levels";
    o.prefsFile = kPrefsFile;
    game = std::make_unique<Game>(o);
    Game& g = *game;
    g.synced = g.engine.prefs().values();
    g.engine.setDevice(std::make_unique<rt::web::BrowserDevice>());
    g.engine.setWeb(std::make_unique<rt::web::BrowserWebOpener>());
    quads_audio_deps();
    if (auto audio = rt::sdl::MixerAudio::open()) g.engine.setAudio(std::move(audio));
    else EM_ASM({ console.warn('quads: no sound; playing silent'); });
    int cw = 1280, ch = 720;
    cw = EM_ASM_INT({ return Math.max(1, Math.floor(window.innerWidth)); });
    ch = EM_ASM_INT({ return Math.max(1, Math.floor(window.innerHeight)); });
    g.window = SDL_CreateWindow("Quad Rescue", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, cw, ch, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    g.r = g.window ? SDL_CreateRenderer(g.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (g.window && !g.r) g.r = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_SOFTWARE);
    if (!g.r) {
        EM_ASM({ console.error('quads: no renderer: ' + UTF8ToString($0)); }, SDL_GetError());
        return 0;
    }
    g.renderer = std::make_unique<rt::sdl::SceneRenderer>(g.r);
    g.motion.attach(g.engine);
    g.pad = std::make_unique<rt::sdl::Gamepad>(g.engine);
    auto point = [&g](float px, float py) {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(g.window, &ww, &wh);
        SDL_GetRendererOutputSize(g.r, &ow, &oh);
        return g.reference(px * static_cast<float>(ow) / static_cast<float>(ww), py * static_cast<float>(oh) / static_cast<float>(wh));
    };
    auto finger = [&g](float nx, float ny) {
        int ow = 1, oh = 1;
        SDL_GetRendererOutputSize(g.r, &ow, &oh);
        return g.reference(nx * static_cast<float>(ow), ny * static_cast<float>(oh));
    };
    g.input = std::make_unique<rt::sdl::InputRouter>(g.engine, *g.pad, point, finger);
    const int first = rt::sdl::firstScene(g.engine);
    if (first < 0 || !load(first)) return 0;
    drawFrame();  // lays out the viewport before the first pointer
    g.last = SDL_GetPerformanceCounter();
    emscripten_set_main_loop(step, 0, 0);
    return 1;
}

// The state dump `./quads sim` prints, as JSON text.
EMSCRIPTEN_KEEPALIVE const char* quads_state() {
    lastState = game ? rt::dumpLine(game->engine) : "null";
    return lastState.c_str();
}

// Where a widget's centre is on the canvas, as fractions of its width and height from the top
// left (what a touch there reports), as JSON; null when there is no such shown widget.
EMSCRIPTEN_KEEPALIVE const char* quads_widget(const char* path) {
    lastState = "null";
    if (!game || !game->engine.scene() || !path) return lastState.c_str();
    rt::Object* o = game->engine.scene()->findByPath(path);
    if (!o) o = game->engine.scene()->findByName(path);
    auto* w = o ? o->get<rt::Widget>() : nullptr;
    if (!w || !o->shown()) return lastState.c_str();
    int ow = 1, oh = 1;
    SDL_GetRendererOutputSize(game->r, &ow, &oh);
    const rt::Vec2 at = game->renderer->viewport().fromReference(w->rect().centre, game->renderer->canvas());
    lastState = rt::json{{"x", at.x / static_cast<float>(ow)}, {"y", at.y / static_cast<float>(oh)}}.dump();
    return lastState.c_str();
}

// The browser's back gesture: the device's back key, pressed for one frame.
EMSCRIPTEN_KEEPALIVE void quads_back() {
    if (!game || game->backHeld > 0) return;
    game->engine.keyDown(rt::Key::Escape);
    game->backHeld = 2;
}

// Writes a preference as the game does (a new file renamed over the old one); the frame after
// it stores the file in the browser. For tests of the storage.
EMSCRIPTEN_KEEPALIVE void quads_set_pref(const char* key, int value) {
    if (game && key) game->engine.prefs().setInt(key, value);
}

EMSCRIPTEN_KEEPALIVE int quads_load_scene(int index) { return game && load(index) ? 1 : 0; }

// The build index of the scene that runs, or -1: cheap enough for the page to ask every second
// (it keeps the screen awake while a level runs).
EMSCRIPTEN_KEEPALIVE int quads_scene() { return game ? game->engine.buildIndex() : -1; }

// Simulates and draws `frames` frames of 1/60 s and waits for each to be drawn; the mean and the
// slowest in milliseconds, as JSON.
EMSCRIPTEN_KEEPALIVE const char* quads_bench(int frames) {
    lastState = "null";
    if (!game || frames <= 0) return lastState.c_str();
    double total = 0, worst = 0;
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    for (int i = 0; i < frames; ++i) {
        const double t0 = emscripten_get_now();
        game->engine.frame(1.0 / 60);
        drawFrame();
        SDL_RenderReadPixels(game->r, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);  // waits for the drawing
        const double ms = emscripten_get_now() - t0;
        total += ms;
        worst = std::max(worst, ms);
    }
    lastState = rt::json{{"frames", frames}, {"meanMs", total / frames}, {"worstMs", worst}}.dump();
    return lastState.c_str();
}

}  // extern "C"

int main() {
    // Preferences live in IndexedDB: read them in, then start.
    EM_ASM({
        FS.mkdir('/prefs');
        FS.mount(IDBFS, {}, '/prefs');
        FS.syncfs(true, function(err) {
            if (err) console.warn('quads: stored preferences unreadable', err);
            if (!Module._quads_start()) console.error('quads: the game could not start');
            if (Module.onStarted) Module.onStarted();
        });
        // A tab closed mid-save still stores the last whole file.
        window.addEventListener('pagehide', function() { Module._quads_sync(); });
    });
    return 0;
}
