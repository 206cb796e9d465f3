#pragma once
// A gamepad is a second keyboard: stick or d-pad are the arrows (run, or move the focus in a
// menu), A is Space (jump, or press the focused button), B, Start and Back are the device's
// back key; the shoulders step through the shown swap buttons and tap one. The keys press
// on-screen buttons only as a finger could (rt::Ui).
#include <SDL.h>

#include <string>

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
    void update() {}
    SDL_GameController* controller() const { return pad_; }

    // What the pad does, apart from where the events come from (the tests drive these).
    enum Hold { Right, Left, Jump, Up, Down, HoldCount };
    void hold(Hold h, bool down);
    void cycleSwap(int step);  // +1 next swap button, -1 previous
    void back(bool down);

    // The nth live button with this icon, in scene order.
    static Button* findButton(Engine& engine, const std::string& icon, int nth = 0, int* count = nullptr);

private:
    void stick(float x);
    Engine& engine_;
    SDL_GameController* pad_ = nullptr;
    bool held_[HoldCount] = {};
    bool dpad_[2] = {false, false};
    bool stick_[2] = {false, false};
    int swapIndex_ = -1;
};

}  // namespace rt::sdl
