#include "runtime/input.h"

#include <array>

namespace rt {

namespace {
// Indexed by Key, so the order must match the enum; a skipped name would shift the ones after it.
constexpr std::array<const char*, static_cast<size_t>(Key::Count)> kNames = {
    "None", "Left", "Right", "Up", "Down", "Escape", "Space", "Return", "Backspace", "Tab",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
}

const char* keyName(Key k) { return kNames[static_cast<size_t>(k)]; }

Key keyFromName(const std::string& name) {
    for (size_t i = 1; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<Key>(i);
    return Key::None;
}

void Input::keyDown(Key k) {
    if (held_.count(k)) return;  // key repeat is not a press
    held_.insert(k);
    frame_.down.insert(k);
    pending_.down.insert(k);
    frame_.any = pending_.any = true;
}

void Input::keyUp(Key k) {
    if (!held_.erase(k)) return;
    frame_.up.insert(k);
    // Released before any step saw the press: the press's step would see both and could not
    // tell a tap from a key that stays down, so the release waits for the step after.
    if (pending_.down.count(k)) lateUp_.insert(k);
    else pending_.up.insert(k);
}

void Input::primaryDown() {
    primaryHeld_ = true;
    frame_.primary = pending_.primary = true;
    frame_.any = pending_.any = true;
}

void Input::primaryUp() { primaryHeld_ = false; }

bool Input::pressed(Key k) const { return view().down.count(k) > 0; }
bool Input::released(Key k) const { return view().up.count(k) > 0; }
bool Input::anyPressed() const { return view().any; }
bool Input::primaryPressed() const { return view().primary; }

// Opposite keys cancel: Right and A together give 1 - 1 = 0, while Right and D together still give
// 1.
float Input::horizontal() const {
    float h = 0;
    if (held(Key::Right) || held(Key::D)) h += 1;
    if (held(Key::Left) || held(Key::A)) h -= 1;
    return h;
}

void Input::beginFrame() { frame_ = {}; }

// What built up since the last step is this step's, and no later step's.
void Input::beginStep() {
    step_ = pending_;
    pending_ = {};
    pending_.up.swap(lateUp_);
}

void Input::endStep() { step_ = {}; }

}  // namespace rt
