#pragma once
// A gamepad is a second keyboard: the stick is the arrows (run, or move the focus in a menu);
// its buttons go to the input router, which reads them through the player's bindings
// (runtime/controls.h): by default the d-pad is the arrows, A is Space (jump, or press the
// focused button), B, Start and Back are the device's back key, and the shoulders step through
// the shown swap buttons and tap one. The keys press on-screen buttons only as a finger could (rt::Ui).
#include <SDL.h>

#include <functional>
#include <string>

#include "runtime/controls.h"
#include "runtime/input.h"

namespace rt {
class Engine;
class Button;
}  // namespace rt

namespace rt::sdl {

class Gamepad {
public:
    explicit Gamepad(Engine& engine) : engine_(engine) {}
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    void handle(const SDL_Event& ev);
    // Where the held keys and the buttons go instead of straight to the engine.
    void route(std::function<void(Key, bool)> keys, std::function<void(controls::Pad, bool)> buttons) {
        keys_ = std::move(keys);
        buttons_ = std::move(buttons);
    }
    void update() {}
    SDL_GameController* controller() const { return pad_; }

    // What the pad does, apart from where the events come from (the tests drive these).
    enum Hold { Right, Left, Jump, Up, Down, HoldCount };
    void hold(Hold h, bool down);
    void cycleSwap(int step);  // +1 next swap button, -1 previous
    void back(bool down);

    // The nth live button with this icon, in scene order.
    // A press and a click on it, as a finger's tap.
    static void tap(Engine& engine, Button& b, int pointer);
    static Button* findButton(Engine& engine, const std::string& icon, int nth = 0, int* count = nullptr);

private:
    void stick(float x);
    void send(Key k, bool down);
    void button(Uint8 button, bool down);
    Engine& engine_;
    std::function<void(Key, bool)> keys_;
    std::function<void(controls::Pad, bool)> buttons_;
    SDL_GameController* pad_ = nullptr;
    bool held_[HoldCount] = {};
    bool stick_[2] = {false, false};
    int swapIndex_ = -1;
};

}  // namespace rt::sdl
