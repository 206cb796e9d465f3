#pragma once
// The game in a window, and frames rendered offscreen for screenshots and tests.
#include <algorithm>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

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
    // Live editing: the scene is loaded again when its file or a template changes, these
    // objects kept where they stand; F5 starts it over from the file.
    bool watch = false;
    std::vector<std::string> keep;
    // The inspector on F1 (always in a debug build).
    bool dev = false;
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

// Frames paced from what presenting really costs. A display that waits for its refresh makes a
// frame last a refresh period by itself. One that does not (SDL's software renderer reports vsync
// and never waits) would run hundreds of frames a second and hold a core, a phone's battery
// gone; after such a frame the loop sleeps out the rest of the period. A scene that stands still
// (nobody touches anything, nothing moves by physics, no timed sequence runs) is drawn a few times
// a second; the next input wakes the loop at once.
struct FramePacer {
    double period = 1.0 / 60;       // the display's refresh period
    double standingPeriod = 0.125;  // a frame's length while the scene stands still: eight a second
    double standAfter = 2;          // seconds without input before the scene counts as standing
    // Seconds to sleep after a frame that took `busy` seconds from its start to the end of its
    // present. A frame within a little of the period was paced by the display.
    double sleepAfter(double busy, bool standing = false) const {
        const double p = standing ? std::max(period, standingPeriod) : period;
        return busy < p - 0.002 ? p - busy : 0;
    }
    bool standing(double sinceInput, bool moving) const { return sinceInput >= standAfter && !moving; }
};

}  // namespace rt::sdl
