#pragma once
// The game in a window, and frames rendered offscreen for screenshots and tests.
#include <cstdint>
#include <iosfwd>
#include <string>

struct SDL_Surface;

namespace rt {
class Engine;
}

namespace rt::sdl {

struct PlayOptions {
    std::string scene;  // a build index or scene file; "" takes the first scene of the plan
    std::string script; // a timeline script whose input is played at its game times (watching a solution)
    uint64_t seed = 1;
    std::string levelsDir;
};

// Opens the window and plays until the player quits. Without a display, says so in one line
// on `err` and returns 1.
int play(const PlayOptions& options, std::ostream& out, std::ostream& err);

struct ShotOptions {
    std::string scene;
    double at = 0;        // game time of the frame
    std::string out;      // PNG file
    std::string script;   // timeline script, optional
    int width = 1280, height = 720;
    uint64_t seed = 1;
    std::string levelsDir;
};

// Plays a scene headless to a game time and renders that frame offscreen into a PNG.
int shot(const ShotOptions& options, std::ostream& err);

// Renders the engine's current frame into a new RGBA surface of the given size (no display
// needed); the caller frees it. Null when the renderer cannot be made.
SDL_Surface* renderOffscreen(Engine& engine, int width, int height);

// The build index of the first scene of the plan whose file exists, -1 when there is none.
int firstScene(Engine& engine);

}  // namespace rt::sdl
