/*
 * Turns SDL controller events into key presses and button reports. The stick passes through
 * `hold()`, which drops repeats, to `send()`, which uses the routed callback or, without one, the
 * engine directly. Pad buttons go to the routed callback alone. `cycleSwap()` and `tap()` act on
 * on-screen buttons instead of keys.
 */
#include "runtime/sdl/gamepad.h"

#include "runtime/engine.h"
#include "runtime/sdl/input_router.h"
#include "runtime/ui.h"

namespace rt::sdl {

namespace {
// Indexed by `Hold`, so the order must match that enum: Right, Left, Jump, Up, Down.
constexpr Key kKeys[] = {Key::Right, Key::Left, Key::Space, Key::Up, Key::Down};
constexpr int kPointerBase = 1000;  // far from the fingers' pointer ids
constexpr float kPress = 0.5f, kRelease = 0.3f;
}  // namespace

Gamepad::~Gamepad() {
    if (pad_) SDL_GameControllerClose(pad_);
}

// Goes through all objects even after the nth match, because `count` reports the total.
Button* Gamepad::findButton(Engine& engine, const std::string& icon, int nth, int* count) {
    if (count) *count = 0;
    Scene* scene = engine.scene();
    if (!scene) return nullptr;
    Button* found = nullptr;
    int seen = 0;
    for (Object* o : scene->objects()) {
        if (o->destroyed()) continue;
        for (Button* b : o->getAll<Button>()) {
            if (!Ui::live(*b) || b->icon != icon) continue;
            if (seen == nth) found = b;
            ++seen;
        }
    }
    if (count) *count = seen;
    return found;
}

void Gamepad::hold(Hold h, bool down) {
    if (held_[h] == down) return;
    held_[h] = down;
    send(kKeys[h], down);
}

void Gamepad::send(Key k, bool down) {
    if (keys_) keys_(k, down);
    else if (down) engine_.keyDown(k);
    else engine_.keyUp(k);
}

void Gamepad::cycleSwap(int step) {
    int count = 0;
    findButton(engine_, "swap", 0, &count);
    if (count == 0) return;
    // With no valid index yet, a step forward starts at the first button and a step back at the
    // last. Otherwise it wraps: from 0 of 3, step -1 gives (-1 + 3) % 3 = 2.
    if (swapIndex_ < 0 || swapIndex_ >= count) swapIndex_ = step > 0 ? 0 : count - 1;
    else swapIndex_ = ((swapIndex_ + step) % count + count) % count;
    if (Button* b = findButton(engine_, "swap", swapIndex_)) tap(engine_, *b, kPointerBase);
}

void Gamepad::tap(Engine& engine, Button& b, int pointer) {
    engine.pointerDownOn(pointer, b);
    engine.pointerUpOn(pointer);
    engine.clickOn(b);
}

void Gamepad::back(bool down) { send(Key::Escape, down); }

// At 0.4 a direction already held stays held, but a released one does not start.
void Gamepad::stick(float x) {
    // Hysteresis: a stick resting near the press point does not chatter.
    stick_[0] = x > (stick_[0] ? kRelease : kPress);
    stick_[1] = x < -(stick_[1] ? kRelease : kPress);
    hold(Right, stick_[0]);
    hold(Left, stick_[1]);
}

void Gamepad::handle(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // The first pad opened is kept; others are ignored while it is connected.
            if (!pad_) pad_ = SDL_GameControllerOpen(ev.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A removal event carries an instance id, not the device index an added event has,
            // hence the lookup.
            if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == ev.cdevice.which) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
                // An unplugged pad sends no releases, so they are made here; otherwise a held
                // direction would stay down.
                for (int h = 0; h < HoldCount; ++h) hold(static_cast<Hold>(h), false);
                if (buttons_)
                    for (int b = 1; b < static_cast<int>(controls::Pad::Count); ++b)
                        buttons_(static_cast<controls::Pad>(b), false);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick(static_cast<float>(ev.caxis.value) / 32767.0f);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: button(ev.cbutton.button, ev.type == SDL_CONTROLLERBUTTONDOWN); break;
        default: break;
    }
}

void Gamepad::button(Uint8 button, bool down) {
    if (buttons_) buttons_(mapPadButton(button), down);
}

}  // namespace rt::sdl
