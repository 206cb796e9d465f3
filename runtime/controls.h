#pragma once
// The player's own keys and gamepad buttons for each action, kept in the preferences. The
// front-ends turn a physical key or button into the engine keys (and swap-button presses) the
// action has always meant, so the game and every recorded script see the same inputs whatever
// the bindings are. A preference that cannot be read as a binding falls back to its default.
#include <array>
#include <string>
#include <vector>

#include "runtime/input.h"
#include "runtime/prefs.h"

namespace rt::controls {

// The swaps press the shown swap button that carries their mark: the engine knows marks, the
// game says which quad wears which.
enum class Action { Left, Right, Jump, SwapDot, SwapTriangle, SwapDiamond, SwapCross, Pause, Count };
inline constexpr int kActions = static_cast<int>(Action::Count);

// Gamepad buttons by their place on the pad. Kept in the preferences by number: new ones go last.
enum class Pad {
    None, A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, LeftStick, RightStick,
    DpadUp, DpadDown, DpadLeft, DpadRight, Count
};

inline constexpr int kSlots = 3;  // keys, and buttons, an action can have at once

struct Binding {
    std::array<Key, kSlots> keys{};
    std::array<Pad, kSlots> pads{};
};
using Bindings = std::array<Binding, kActions>;

const char* actionName(Action a);  // "Left", "Jump", "SwapDot"...: the page's rows and the preference keys
const char* keyLabel(Key k);       // as the page shows it: "Left arrow", "Space", "A"
const char* padLabel(Pad p);       // "A", "D-pad up", "LB"...
std::string prefKey(Action a, bool pad, int slot);  // "KeyJump1", "PadJump2"

// Keys the window keeps for itself (full screen, screenshot) are never an action's.
bool bindable(Key k);

const Bindings& defaults();
Bindings load(const Prefs& p);
// Writes only what differs from the defaults, so a player who never rebinds gains no keys.
void save(Prefs& p, const Bindings& b);
void reset(Prefs& p);

// The new key (or button) becomes the action's only one; another action that has it keeps it,
// and both are then shown as sharing it.
void rebind(Prefs& p, Action a, Key k);
void rebind(Prefs& p, Action a, Pad b);

std::vector<Action> actionsOf(const Bindings& b, Key k);
std::vector<Action> actionsOf(const Bindings& b, Pad p);
// The actions that share one of this action's keys or buttons with another.
std::vector<Action> sharing(const Bindings& b, Action a);

// The engine keys that already stand for an action (the on-screen hold buttons' and the back
// key's). A swap has none: it presses the swap button of its quad.
const std::vector<Key>& actionKeys(Action a);

// An action waiting for its new key or button: the Controls page starts it, the front-end ends
// it with the next press (Escape cancels).
struct Capture {
    bool active = false;
    Action action = Action::Left;
    void start(Action a) {
        active = true;
        action = a;
    }
    void stop() { active = false; }
};

}  // namespace rt::controls
