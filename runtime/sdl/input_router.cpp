/*
 * Turns SDL events into the engine's key, pointer and primary-press calls. A keyboard key or pad
 * button is resolved once, when it goes down, into engine keys, a swap or nothing, depending on a
 * waiting capture, the bindings and whether a level is being played. What was sent is kept in
 * pressed_ under its source and taken back from there on release, so a rebinding or scene change
 * in between leaves no key held. Mouse and fingers skip the bindings and reach the engine as
 * pointers in reference pixels.
 */
#include "runtime/sdl/input_router.h"

#include <algorithm>

#include "runtime/engine.h"
#include "runtime/options.h"
#include "runtime/sdl/gamepad.h"
#include "runtime/ui.h"

namespace rt::sdl {

namespace c = controls;

namespace {

constexpr int kPadSources = 1000;  // pad buttons after the keys in one table of presses
constexpr int kSwapPointer = 1000;  // the pad's: a swap key taps its button as a finger would

bool has(const std::vector<c::Action>& actions, c::Action a) {
    return std::find(actions.begin(), actions.end(), a) != actions.end();
}

// The range test needs the swap actions to stay contiguous in the enum; swapTo counts from SwapDot
// in the same way.
bool isSwap(c::Action a) { return a >= c::Action::SwapDot && a <= c::Action::SwapCross; }

// A key that stands for an action in the engine does not stand for it once rebound elsewhere.
bool actionKey(Key k) {
    for (int a = 0; a < c::kActions; ++a) {
        const auto& keys = c::actionKeys(static_cast<c::Action>(a));
        if (std::find(keys.begin(), keys.end(), k) != keys.end()) return true;
    }
    return false;
}

// What a pad button does in a menu, whatever it is bound to in play: the menus keep one way round.
Key menuKey(c::Pad p) {
    switch (p) {
        case c::Pad::DpadUp: return Key::Up;
        case c::Pad::DpadDown: return Key::Down;
        case c::Pad::DpadLeft: return Key::Left;
        case c::Pad::DpadRight: return Key::Right;
        case c::Pad::A: return Key::Space;
        case c::Pad::B:
        case c::Pad::Start:
        case c::Pad::Back: return Key::Escape;
        default: return Key::None;
    }
}

}  // namespace

c::Pad mapPadButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return c::Pad::A;
        case SDL_CONTROLLER_BUTTON_B: return c::Pad::B;
        case SDL_CONTROLLER_BUTTON_X: return c::Pad::X;
        case SDL_CONTROLLER_BUTTON_Y: return c::Pad::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return c::Pad::Back;
        case SDL_CONTROLLER_BUTTON_START: return c::Pad::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return c::Pad::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return c::Pad::RightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return c::Pad::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return c::Pad::RightStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return c::Pad::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return c::Pad::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return c::Pad::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return c::Pad::DpadRight;
        default: return c::Pad::None;
    }
}

Key mapKey(SDL_Keycode k) {
    // SDL's codes for letters, for digits and for F1 to F10 each run without gaps, so an offset
    // does the mapping as long as Key keeps the same runs: SDLK_c lies 2 past SDLK_a and gives
    // Key::A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F10) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        default: return Key::None;
    }
}

void applyTouchControls(Engine& engine, bool touched) {
    engine.ui().touchControls = options::touchControlsShown(engine.prefs(), touched);
}

InputRouter::InputRouter(Engine& engine, Gamepad& pad, ToReference point, ToReference finger)
    : engine_(engine), pad_(pad), point_(std::move(point)), finger_(std::move(finger)) {
    pad_.route([this](Key k, bool down) { engineKey(k, down); },
               [this](c::Pad p, bool down) { padButton(p, down); });
}

// The pad's callbacks hold this router's address, so they are emptied before it goes; the pad
// itself has to outlive the router.
InputRouter::~InputRouter() { pad_.route({}, {}); }

// A key's count starts at 0. Two sources pressing it take the count to 1 and then 2, and the first
// alone sends keyDown; their releases take it to 1 and 0, and the second alone sends keyUp. A
// release at 0 does nothing, so the count can't go negative.
void InputRouter::engineKey(Key k, bool down) {
    int& n = down_[k];
    if (down && n++ == 0) engine_.keyDown(k);
    if (!down && n > 0 && --n == 0) engine_.keyUp(k);
}

// An entry is stored even when no keys were sent: it marks the source as held, which blocks a
// second press until the release.
void InputRouter::press(int source, Sent sent) {
    for (Key k : sent.keys) engineKey(k, true);
    pressed_[source] = std::move(sent);
}

void InputRouter::release(int source) {
    auto it = pressed_.find(source);
    if (it == pressed_.end()) return;
    for (Key k : it->second.keys) engineKey(k, false);
    pressed_.erase(it);
}

// In play the bindings hold; in the menus, the pause menu and the panels the keys keep their
// one meaning (arrows move, Space and Return press, Escape goes back), and the pause key goes back too.
bool InputRouter::playing() const {
    Scene* scene = engine_.scene();
    return scene && (Ui::holdButton(*scene, "right") || Ui::holdButton(*scene, "left") || Ui::holdButton(*scene, "jump"));
}

void InputRouter::swapTo(c::Action a) {
    // The swap actions and the marks name the quads in the same order; a swap button carries its
    // quad's mark.
    const Mark want = static_cast<Mark>(static_cast<int>(a) - static_cast<int>(c::Action::SwapDot) + 1);
    int count = 0;
    // This first call is for the count; the loop then goes through the swap buttons by index and
    // taps the first whose mark fits. Without a match nothing is tapped.
    Gamepad::findButton(engine_, "swap", 0, &count);
    for (int i = 0; i < count; ++i)
        if (Button* b = Gamepad::findButton(engine_, "swap", i); b && b->mark == want) {
            Gamepad::tap(engine_, *b, kSwapPointer);
            return;
        }
}

// The Controls page waits for a key or a button: this press is its answer, and nothing else.
bool InputRouter::captured(Key k, c::Pad p) {
    c::Capture& capture = engine_.capture();
    if (!capture.active) return false;
    // Escape and Back end the wait with the binding unchanged, so neither can be bound here.
    if (k == Key::Escape || p == c::Pad::Back) {
        capture.stop();
    } else if (k != Key::None) {
        if (!c::bindable(k)) return true;  // still waiting
        c::rebind(engine_.prefs(), capture.action, k);
        capture.stop();
    } else if (p != c::Pad::None) {
        c::rebind(engine_.prefs(), capture.action, p);
        capture.stop();
    }
    // True makes the caller send nothing, yet it still records the press, so the release sends
    // nothing either.
    return true;
}

void InputRouter::key(Key k, bool down) {
    const int source = static_cast<int>(k);
    if (!down) return release(source);
    if (k == Key::None || pressed_.count(source)) return;
    Sent sent;
    if (!captured(k, c::Pad::None)) {
        const auto actions = c::actionsOf(c::load(engine_.prefs()), k);
        if (!playing()) {
            sent.keys.push_back(k);
            if (has(actions, c::Action::Pause) && k != Key::Escape) sent.keys.push_back(Key::Escape);
        } else if (actions.empty()) {
            // An unbound key goes through as itself, unless the engine reads it for some action:
            // once the player has moved that action to another key, the old one must do nothing in
            // play.
            if (!actionKey(k)) sent.keys.push_back(k);
        } else {
            for (c::Action a : actions) {
                if (isSwap(a)) {
                    swapTo(a);
                    continue;
                }
                const auto& keys = c::actionKeys(a);
                // A key the engine already reads for this action goes out unchanged; another is
                // replaced by the action's first engine key. If those keys were Left and A, a
                // bound A would send A and a bound J would send Left. front() needs each action
                // that is not a swap to have at least one key.
                sent.keys.push_back(std::find(keys.begin(), keys.end(), k) != keys.end() ? k : keys.front());
            }
        }
    }
    press(source, std::move(sent));
}

void InputRouter::padButton(c::Pad p, bool down) {
    const int source = kPadSources + static_cast<int>(p);
    if (!down) return release(source);
    if (p == c::Pad::None || pressed_.count(source)) return;
    Sent sent;
    if (!captured(Key::None, p)) {
        const auto actions = c::actionsOf(c::load(engine_.prefs()), p);
        const bool shoulder = p == c::Pad::LeftShoulder || p == c::Pad::RightShoulder;
        // An unbound shoulder cycles the swap. The test comes before playing(), so this holds in
        // menus too; once bound, a shoulder follows its actions like the other buttons.
        if (actions.empty() && shoulder) {
            pad_.cycleSwap(p == c::Pad::RightShoulder ? 1 : -1);
        } else if (!playing()) {
            if (Key k = menuKey(p); k != Key::None) sent.keys.push_back(k);
            if (has(actions, c::Action::Pause) && menuKey(p) != Key::Escape) sent.keys.push_back(Key::Escape);
        } else {
            for (c::Action a : actions) {
                if (isSwap(a)) swapTo(a);
                else sent.keys.push_back(c::actionKeys(a).front());
            }
        }
    }
    press(source, std::move(sent));
}

bool InputRouter::handle(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_KEYDOWN:
            if (!ev.key.repeat) key(mapKey(ev.key.keysym.sym), true);
            return true;
        case SDL_KEYUP:
            key(mapKey(ev.key.keysym.sym), false);
            return true;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events under this id; letting them in would count
            // one touch twice, as pointer 0 and as a finger.
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
                engine_.pointerDown(0, point_(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
                engine_.primaryDown();
            }
            return true;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
                engine_.pointerUp(0, point_(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
                engine_.primaryUp();
            }
            return true;
        case SDL_FINGERDOWN: {
            // Each finger is its own pointer; the first finger down is also the primary press.
            if (fingers_.count(ev.tfinger.fingerId)) return true;
            if (!touched_) {
                // The controls appear under this very touch, so it can press them.
                touched_ = true;
                applyTouchControls(engine_, true);
            }
            // Tested before the finger is added, while the map is still empty for the first one
            // down. The primary press then lasts until the last finger lifts, whichever that is.
            if (fingers_.empty()) engine_.primaryDown();
            const int id = fingers_[ev.tfinger.fingerId] = nextFinger_++;
            engine_.pointerDown(id, finger_(ev.tfinger.x, ev.tfinger.y));
            return true;
        }
        case SDL_FINGERUP:
            if (auto it = fingers_.find(ev.tfinger.fingerId); it != fingers_.end()) {
                engine_.pointerUp(it->second, finger_(ev.tfinger.x, ev.tfinger.y));
                fingers_.erase(it);
                if (fingers_.empty()) engine_.primaryUp();
            }
            return true;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            pad_.handle(ev);
            return true;
        default: return false;
    }
}

}  // namespace rt::sdl
