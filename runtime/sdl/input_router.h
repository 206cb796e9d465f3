#pragma once
// SDL's input events to the engine: keys, the mouse as pointer 0, each finger its own pointer,
// and the gamepad. Shared by the desktop window and the browser's canvas.
#include <SDL.h>

#include <functional>
#include <map>

#include "runtime/input.h"
#include "runtime/math.h"

namespace rt {
class Engine;
}

namespace rt::sdl {

class Gamepad;

Key mapKey(SDL_Keycode k);

// The on-screen hold buttons take pointers (and are drawn) as the player's option says:
// always, never, or from the first touch on.
void applyTouchControls(Engine& engine, bool touched);

class InputRouter {
public:
    // Window points (mouse) and normalised canvas coordinates (fingers) to reference pixels.
    using ToReference = std::function<Vec2(float, float)>;
    InputRouter(Engine& engine, Gamepad& pad, ToReference point, ToReference finger)
        : engine_(engine), pad_(pad), point_(std::move(point)), finger_(std::move(finger)) {}

    // True when the event was one of the game's inputs.
    bool handle(const SDL_Event& ev);
    // Whether a finger has touched the screen yet (the touch controls show from then on).
    bool touched() const { return touched_; }

private:
    Engine& engine_;
    Gamepad& pad_;
    ToReference point_, finger_;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
    bool touched_ = false;
};

}  // namespace rt::sdl
