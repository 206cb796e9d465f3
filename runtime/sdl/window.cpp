/*
 * Runs the game in two ways: live in a window, and headless to a single picture. Both live play
 * and the still frame load a scene by number or file, attach an interpolator to the engine, feed
 * timeline events up to the end of each step, advance the engine, and then draw through a
 * SceneRenderer. The live loop adds event routing, window options, file watching, the inspector
 * and frame pacing around that same order. Lifetimes nest: the SceneRenderer ends before its SDL
 * renderer, and that before its window.
 */
#include "runtime/sdl/window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>

#include "runtime/engine.h"
#include "runtime/options.h"
#include "runtime/runner.h"
#include "runtime/scene_watch.h"
#include "runtime/sdl/device.h"
#include "runtime/sdl/gamepad.h"
#include "runtime/sdl/input_router.h"
#include "runtime/sdl/dev_panel.h"
#include "runtime/sdl/interpolation.h"
#include "runtime/sdl/mixer_audio.h"
#include "runtime/sdl/renderer.h"

namespace rt::sdl {

namespace {

// Loads a scene given as a build index or a file.
bool loadNamed(Engine& engine, const std::string& scene, std::ostream& err) {
    // The index stays -1 for a scene named by its file, so the engine is told a build index only
    // when the plan supplied one.
    std::string file = scene;
    int index = -1;
    if (scene.empty()) {
        index = firstScene(engine);
        if (index < 0) {
            err << "quads: the scene plan names no scene file that exists\n";
            return false;
        }
        // One to three digits mean a build index: "12" is looked up in the plan, while "2024" has
        // four and is taken as a file name. The length limit also keeps std::stoi well inside its
        // range.
        file = engine.sceneFile(index);
    } else if (scene.find_first_not_of("0123456789") == std::string::npos && scene.size() < 4) {
        index = std::stoi(scene);
        file = engine.sceneFile(index);
        if (file.empty()) {
            err << "quads: scene " << index << " is not in the scene plan\n";
            return false;
        }
    }
    // A failed load leaves its reasons in the engine's log; they are taken out here so that the
    // caller only has to return a code.
    if (!engine.loadFile(file, index)) {
        for (auto& line : engine.log().take()) err << line << '\n';
        return false;
    }
    return true;
}

// Sizes the picture by the renderer's output, not the window's points, so a high-DPI screen is
// saved at full resolution. The format read must match the surface's, because the pixels go
// straight into its rows. Returns false if the surface, the read or the write fails.
bool savePng(SDL_Renderer* r, const std::string& file) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 && IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// SDL ends the path with a separator, so callers append a file name directly. Without a path the
// result is empty, and play() then runs with no preferences file and puts screenshots in the
// working directory.
std::string prefDir() {
    char* p = SDL_GetPrefPath("QuadRescue", "QuadRescue");
    std::string dir = p ? p : "";
    SDL_free(p);
    return dir;
}

}  // namespace

int firstScene(Engine& engine) {
    for (auto& [index, file] : engine.settings().scenes) {
        // A plan entry is taken relative to the levels folder; an absolute one replaces that
        // folder, as the path's / operator does. Entries whose file is missing are passed over.
        const std::filesystem::path path = std::filesystem::path(engine.options().levelsDir) / file;
        if (std::filesystem::exists(path)) return index;
    }
    return -1;
}

SDL_Surface* renderOffscreen(Engine& engine, int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    {
        // The inner block ends the SceneRenderer while the SDL renderer it holds still exists.
        SceneRenderer renderer(r);
        renderer.draw(engine);
        // Presenting flushes the queued draw commands into the surface, which outlives the
        // renderer and passes to the caller.
        SDL_RenderPresent(r);
    }
    SDL_DestroyRenderer(r);
    return surface;
}

namespace {
// Fullscreen and the touch controls as the player's options say (the options page, F11).
void applyWindowOptions(Engine& engine, SDL_Window* window, const InputRouter& input) {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // `full` is the window's present state, so on a mismatch the opposite one is requested.
    // Matching states leave the window alone, which makes this fit to call on every pass of the
    // loop.
    if (full != options::fullscreen(engine.prefs())) SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    applyTouchControls(engine, input.touched());
}
}  // namespace

// Returns 2 for an unreadable script or a size out of range, both checked before an engine is
// built, and 1 when the scene cannot load or the picture cannot be made or written.
int shot(const ShotOptions& o, std::ostream& err) {
    std::vector<TimelineEvent> events;
    if (!o.script.empty()) {
        std::string error;
        if (!readTimeline(o.script, events, error)) {
            err << error << '\n';
            return 2;
        }
    }
    if (o.width < 16 || o.height < 16 || o.width > 8192 || o.height > 8192) {
        err << "quads shot: the size must be between 16 and 8192 pixels a side\n";
        return 2;
    }
    EngineOptions eo;
    eo.levelsDir = o.levelsDir;
    eo.seed = o.seed;
    Engine engine(eo);
    if (!loadNamed(engine, o.scene, err)) return 1;
    Interpolator motion;
    motion.attach(engine);
    TimelinePlayer player(engine, std::move(events));
    const double dt = 1.0 / 60;
    // Takes whole steps of 1/60 s that end no later than the asked time. The 1e-9 absorbs
    // rounding: for 0.5 s the thirtieth step still runs if the summed time lands a hair high. At 0
    // no step runs and the scene is drawn as loaded.
    while (engine.time() + dt <= o.at + 1e-9 && !engine.quitRequested()) {
        // Events are fed up to the end of the coming step before that step runs, so it already
        // sees its input.
        player.feed(engine.time() + dt);
        engine.frame(dt);
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    int code = 0;
    if (!r) {
        err << "quads shot: cannot make a renderer: " << SDL_GetError() << '\n';
        code = 1;
    } else {
        {
            SceneRenderer renderer(r);
            renderer.draw(engine, &motion);
            SDL_RenderPresent(r);
        }
        SDL_DestroyRenderer(r);
        // The software renderer drew into this surface's own pixels, so they can be saved after
        // the renderer is gone.
        if (IMG_SavePNG(surface, o.out.c_str()) != 0) {
            err << "quads shot: cannot write " << o.out << ": " << IMG_GetError() << '\n';
            code = 1;
        }
    }
    if (surface) SDL_FreeSurface(surface);
    // Reached on failure too: the interpolator lets go of the engine and the quit calls run even
    // if no picture was written.
    motion.detach(engine);
    engine.runQuit();
    return code;
}

int play(const PlayOptions& o, std::ostream& out, std::ostream& err) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // With both hints off SDL makes no mouse events from touches and no touches from the mouse, so
    // one press does not arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL falls back to a driver with no screen when there is no display; that is no place to play,
    // unless someone asked for it by name.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!asked && !SDL_getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");  // no noisy probe of a compositor that is not there
    const bool init = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    const std::string driver = init && SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!init || ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked))) {
        err << "quads: no display to open a window on; play headless with ./quads sim SCENE, or render a frame with "
               "./quads shot SCENE --at T --out FILE.png\n";
        if (init) SDL_Quit();
        return 1;
    }
    // Neither result is checked: play goes on without controllers or sensors.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_InitSubSystem(SDL_INIT_SENSOR);

    std::vector<TimelineEvent> events;
    if (!o.script.empty()) {
        std::string error;
        if (!readTimeline(o.script, events, error)) {
            err << error << '\n';
            SDL_Quit();
            return 2;
        }
    }
    const std::string dir = prefDir();
    int code = 0;
    {
        EngineOptions eo;
        eo.levelsDir = o.levelsDir;
        eo.seed = o.seed;
        eo.prefsFile = dir.empty() ? "" : dir + "prefs";
        Engine engine(eo);
        auto device = std::make_unique<SdlDevice>();
        // The engine takes ownership of the device; this plain pointer is kept so the loop can
        // hand it the current gamepad.
        SdlDevice* dev = device.get();
        engine.setDevice(std::move(device));
        engine.setWeb(std::make_unique<SystemWebOpener>());
        if (auto audio = MixerAudio::open()) engine.setAudio(std::move(audio));
        else err << "quads: no sound device; playing silent\n";

        SDL_Window* window = SDL_CreateWindow("Quad Rescue", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
        // A machine without an accelerated renderer falls back to the software one; only when both
        // fail does play give up.
        if (window && !r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!window || !r) {
            err << "quads: cannot open a window (" << SDL_GetError() << "); try ./quads sim or ./quads shot\n";
            if (window) SDL_DestroyWindow(window);
            SDL_Quit();
            return 1;
        }
        SDL_DisplayMode mode{};
        // SDL reports a rate of 0 when it is unknown, so 60 stands in and the division below stays
        // valid. A 144 Hz display gives a period of about 6.9 ms.
        const int refresh = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        const FramePacer pacer{1.0 / refresh};

        if (!loadNamed(engine, o.scene, err)) {
            code = 1;
        } else {
            SceneRenderer renderer(r);
            Interpolator motion;
            motion.attach(engine);
            Gamepad pad(engine);
            Uint64 last = SDL_GetPerformanceCounter();
            const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
            bool running = true;
            // Window points to output pixels (they differ on high-DPI screens), then to reference pixels.
            auto toRef = [&](float px, float py) {
                // Sizes are asked for on each call, so a resize needs no bookkeeping. With a
                // 1280-point window and 2560 output pixels, x = 640 becomes pixel 1280 before the
                // viewport maps it.
                int ww = 1, wh = 1, ow = 1, oh = 1;
                SDL_GetWindowSize(window, &ww, &wh);
                SDL_GetRendererOutputSize(r, &ow, &oh);
                return renderer.viewport().toReference({px * ow / ww, py * oh / wh}, renderer.canvas());
            };
            // SDL gives finger positions as fractions of the window, 0 to 1, so they scale by the
            // output size alone.
            auto fingerToRef = [&](float nx, float ny) {
                int ow = 1, oh = 1;
                SDL_GetRendererOutputSize(r, &ow, &oh);
                return renderer.viewport().toReference({nx * ow, ny * oh}, renderer.canvas());
            };
            InputRouter input(engine, pad, toRef, fingerToRef);
            TimelinePlayer script(engine, std::move(events));
            std::unique_ptr<SceneWatch> watch;
            if (o.watch) watch = std::make_unique<SceneWatch>(engine, o.keep);
            Uint64 lastWatch = 0;
            // A file that does not check is not loaded; its problems stay over the scene until mended.
            std::vector<std::string> shown;
            auto showProblems = [&] {
                // Needs `watch` to be set, which both callers test first.
                const auto& p = watch->problems();
                // An unchanged list returns early, so the error stream gets each new set once
                // rather than at every poll. A list that becomes empty goes on and clears the
                // overlay.
                if (p == shown) return;
                shown = p;
                std::string text;
                // The overlay holds four lines at most: six problems show as four and "(2 more)",
                // while the error stream gets all six.
                for (size_t i = 0; i < p.size() && i < 4; ++i) text += (i ? "\n" : "") + p[i];
                if (p.size() > 4) text += "\n(" + std::to_string(p.size() - 4) + " more)";
                renderer.setOverlay(text);
                for (auto& line : p) err << line << '\n';
            };
#ifndef NDEBUG
            const bool inspect = true;
#else
            const bool inspect = o.dev;
#endif
            std::unique_ptr<Inspector> inspector = inspect ? std::make_unique<Inspector>(window, r) : nullptr;
            renderer.draw(engine, &motion);  // lays out the viewport before the first pointer
            Uint64 lastInput = SDL_GetPerformanceCounter();
            while (running) {
                const Uint64 frameStart = SDL_GetPerformanceCounter();
                SDL_Event ev;
                while (SDL_PollEvent(&ev)) {
                    // Any event counts as input here, even one the inspector takes, and puts off
                    // the slow drawing of a still scene.
                    lastInput = frameStart;
                    // The inspector has first refusal; what it handles reaches neither the
                    // shortcuts nor the game.
                    if (inspector && inspector->handle(ev)) continue;
                    switch (ev.type) {
                        case SDL_QUIT: running = false; break;
                        case SDL_KEYDOWN: {
                            const SDL_Keycode k = ev.key.keysym.sym;
                            const bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
                            if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
                                // The option is the state: the loop below follows it.
                                if (!ev.key.repeat) engine.prefs().setInt(options::kFullscreen, options::fullscreen(engine.prefs()) ? 0 : 1);
                                break;
                            }
                            if (k == SDLK_F12) {
                                if (!ev.key.repeat) {
                                    char stamp[32];
                                    const std::time_t now = std::time(nullptr);
                                    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
                                    const std::string file = (dir.empty() ? std::string("./") : dir) + "screenshot-" + stamp + ".png";
                                    if (savePng(r, file)) out << "quads: screenshot " << file << '\n';
                                }
                                break;
                            }
                            // Without a watch F5 is an ordinary key and falls through to the
                            // game's input.
                            if (k == SDLK_F5 && watch) {
                                if (!ev.key.repeat && watch->restart()) out << "quads: started over from the file\n";
                                showProblems();
                                break;
                            }
                            input.handle(ev);
                            break;
                        }
                        default:
                            input.handle(ev);
                            // Set again after the router has run, since the event may have changed
                            // which controller the pad holds.
                            dev->setGamepad(pad.controller());
                            break;
                    }
                }
                const Uint64 now = SDL_GetPerformanceCounter();
                // Looks at the files at most about four times a second, not on every frame.
                if (watch && static_cast<double>(now - lastWatch) / freq > 0.25) {
                    lastWatch = now;
                    if (watch->poll()) out << "quads: loaded again from the changed file\n";
                    showProblems();
                }
                // Caps what one pass may advance: after a two-second stall the game moves on by
                // 0.1 s instead of leaping ahead.
                const double dt = std::clamp(static_cast<double>(now - last) / freq, 0.0, 0.1);
                last = now;
                pad.update();
                applyWindowOptions(engine, window, input);
                // A slower game speed (an assist) runs fewer fixed steps a second, the same ones.
                const double game = options::gameTime(engine.prefs(), dt);
                // The inspector may alter how much game time passes. The script is fed to that
                // same point, so its events keep to game time and not to the clock.
                const double advance = inspector ? inspector->advance(engine, game) : game;
                script.feed(engine.time() + advance);
                engine.frame(advance);
                if (engine.quitRequested()) running = false;  // the frame already made every quit call
                renderer.draw(engine, &motion);
                // Drawn after the scene and before the present, so it lies on top and can use the
                // view just drawn.
                if (inspector) inspector->draw(engine, renderer);
                SDL_RenderPresent(r);
                const bool moving = engine.runningSequences() > 0 || (engine.scene() && !engine.scene()->physics().resting());
                // A script still to play is input on its way: waiting out a still scene would fire it late.
                const bool standing = script.finished() && pacer.standing(static_cast<double>(frameStart - lastInput) / freq, moving);
                // At 60 Hz a frame busy for 4 ms leaves about 12.7 ms to wait, or 121 ms in a
                // standing scene. One busy for 15.5 ms is within 2 ms of the period and gets no
                // wait.
                const double wait = pacer.sleepAfter(static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq, standing);
                // The null event leaves whatever ended the wait in the queue, for the poll at the
                // top of the loop to read.
                if (wait > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000));  // input ends the wait
            }
            engine.runQuit();
            motion.detach(engine);
            // The device belongs to the engine and outlives `pad`, which ends with this block, so
            // its controller is withdrawn first.
            dev->setGamepad(nullptr);
        }
        SDL_DestroyRenderer(r);
        SDL_DestroyWindow(window);
    }  // the engine and its sound go before the video does
    // Fonts are held by the SceneRenderer, which is gone by now, so the font library can close
    // before SDL does.
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
    return code;
}

}  // namespace rt::sdl
