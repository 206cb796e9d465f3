#pragma once
// SDL's input events to the engine: keys, the mouse as pointer 0, each finger its own pointer,
// and the gamepad. Shared by the desktop window and the browser's canvas. Keys and pad buttons
// go through the player's bindings (runtime/controls.h) to the engine keys their actions mean.
#include <SDL.h>

#include <functional>
#include <map>
#include <vector>

#include "runtime/controls.h"
#include "runtime/input.h"
#include "runtime/math.h"

namespace rt {
class Engine;
}

namespace rt::sdl {

class Gamepad;

Key mapKey(SDL_Keycode k);
controls::Pad mapPadButton(Uint8 button);

// The on-screen hold buttons take pointers (and are drawn) as the player's option says:
// always, never, or from the first touch on.
void applyTouchControls(Engine& engine, bool touched);

class InputRouter {
public:
    // Window points (mouse) and normalised canvas coordinates (fingers) to reference pixels.
    using ToReference = std::function<Vec2(float, float)>;
    InputRouter(Engine& engine, Gamepad& pad, ToReference point, ToReference finger);
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // True when the event was one of the game's inputs.
    bool handle(const SDL_Event& ev);
    // Whether a finger has touched the screen yet (the touch controls show from then on).
    bool touched() const { return touched_; }

    // A physical key or pad button going down or up (the tests drive these).
    void key(Key k, bool down);
    void padButton(controls::Pad p, bool down);

private:
    // What one press sends, so that its release takes back exactly that.
    struct Sent {
        std::vector<Key> keys;
    };
    void press(int source, Sent sent);
    void release(int source);
    void engineKey(Key k, bool down);  // counted: two sources of one key release it once both let go
    bool playing() const;
    void swapTo(controls::Action a);
    bool captured(Key k, controls::Pad p);

    Engine& engine_;
    Gamepad& pad_;
    ToReference point_, finger_;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
    bool touched_ = false;
    std::map<int, Sent> pressed_;  // by source: keys as themselves, pad buttons after them
    std::map<Key, int> down_;
};

}  // namespace rt::sdl
