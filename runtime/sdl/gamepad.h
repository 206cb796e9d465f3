#pragma once
// A gamepad presses and releases the same on-screen buttons a finger would, found by their
// icon: stick or d-pad for right and left, A for jump, the shoulders step through the swap
// buttons, Start and Back are the device's back key.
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
    enum Hold { Right, Left, Jump, HoldCount };
    void hold(Hold h, bool down);
    void cycleSwap(int step);  // +1 next swap button, -1 previous
    void back(bool down);

    // The first shown, interactable button with this icon, in scene order.
    static Button* findButton(Engine& engine, const std::string& icon, int nth = 0, int* count = nullptr);

private:
    void stick(float x);
    Engine& engine_;
    SDL_GameController* pad_ = nullptr;
    bool held_[HoldCount] = {false, false, false};
    bool dpad_[2] = {false, false};
    bool stick_[2] = {false, false};
    int swapIndex_ = -1;
};

}  // namespace rt::sdl
