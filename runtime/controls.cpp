/*
 * Keeps each action's keys and pad buttons as numbers in the preferences and answers which actions
 * an input belongs to. Loading lays the stored numbers over a copy of the default table, and
 * saving stores just the slots that differ from it, so both sides depend on the same defaults. A
 * rebind is a full load, change and save. The lookups work on a Bindings value the caller passes
 * in, so a caller holding an old one must load again to see a change.
 */
#include "runtime/controls.h"

#include <algorithm>

namespace rt::controls {

namespace {

// Same order as Action. The names also go into prefKey, so renaming one cuts players off from what
// they stored under it.
constexpr const char* kActionNames[kActions] = {"Left", "Right", "Jump", "SwapDot", "SwapTriangle", "SwapDiamond", "SwapCross", "Pause"};

constexpr const char* kPadLabels[static_cast<int>(Pad::Count)] = {
    "", "A", "B", "X", "Y", "Back", "Start", "LB", "RB", "L stick", "R stick",
    "D-pad up", "D-pad down", "D-pad left", "D-pad right"};

// Slots past the end of a list stay zero, meaning empty. A list may hold at most kSlots entries,
// since the copy has no bound of its own.
Binding binding(std::initializer_list<Key> keys, std::initializer_list<Pad> pads) {
    Binding b;
    std::copy(keys.begin(), keys.end(), b.keys.begin());
    std::copy(pads.begin(), pads.end(), b.pads.begin());
    return b;
}

template <class T>
bool has(const std::array<T, kSlots>& slots, T v) {
    // T{} marks an empty slot. Without this test a lookup of None would match each action that has
    // a spare slot.
    return v != T{} && std::find(slots.begin(), slots.end(), v) != slots.end();
}

template <class T>
std::vector<Action> holders(const Bindings& b, T v, std::array<T, kSlots> Binding::*slots) {
    std::vector<Action> out;
    for (int a = 0; a < kActions; ++a)
        if (has(b[a].*slots, v)) out.push_back(static_cast<Action>(a));
    return out;
}

}  // namespace

const char* actionName(Action a) { return kActionNames[static_cast<int>(a)]; }

const char* keyLabel(Key k) {
    switch (k) {
        case Key::Left: return "Left arrow";
        case Key::Right: return "Right arrow";
        case Key::Up: return "Up arrow";
        case Key::Down: return "Down arrow";
        default: return keyName(k);
    }
}

const char* padLabel(Pad p) { return kPadLabels[static_cast<int>(p)]; }

std::string prefKey(Action a, bool pad, int slot) {
    return std::string(pad ? "Pad" : "Key") + actionName(a) + std::to_string(slot + 1);
}

bool bindable(Key k) { return k != Key::None && k != Key::Count && k != Key::F11 && k != Key::F12; }

const Bindings& defaults() {
    // One row per action, in enum order. Slots with no stored entry follow this table, so editing
    // a row changes those players' controls.
    static const Bindings d = {
        binding({Key::Left, Key::A}, {Pad::DpadLeft}),
        binding({Key::Right, Key::D}, {Pad::DpadRight}),
        binding({Key::Up, Key::W, Key::Space}, {Pad::A, Pad::DpadUp}),
        binding({Key::Num1}, {}),
        binding({Key::Num2}, {}),
        binding({Key::Num3}, {}),
        binding({Key::Num4}, {}),
        binding({Key::Escape}, {Pad::Start, Pad::Back, Pad::B}),
    };
    return d;
}

Bindings load(const Prefs& p) {
    Bindings b = defaults();
    for (int a = 0; a < kActions; ++a) {
        const auto action = static_cast<Action>(a);
        for (int s = 0; s < kSlots; ++s) {
            // Zero is a slot left empty; anything else unreadable keeps the slot's default.
            const int k = p.getInt(prefKey(action, false, s), static_cast<int>(b[a].keys[s]));
            if (k == 0 || (k > 0 && k < static_cast<int>(Key::Count) && bindable(static_cast<Key>(k))))
                b[a].keys[s] = static_cast<Key>(k);
            const int pad = p.getInt(prefKey(action, true, s), static_cast<int>(b[a].pads[s]));
            if (pad >= 0 && pad < static_cast<int>(Pad::Count)) b[a].pads[s] = static_cast<Pad>(pad);
        }
    }
    return b;
}

void save(Prefs& p, const Bindings& b) {
    const Bindings& d = defaults();
    auto put = [&p](const std::string& key, int value, int fallback) {
        // Dropping the entry is enough, as load falls back to the same default.
        if (value == fallback) {
            if (p.hasKey(key)) p.deleteKey(key);
        } else if (!p.hasKey(key) || p.getInt(key) != value) {
            p.setInt(key, value);
        }
    };
    for (int a = 0; a < kActions; ++a)
        for (int s = 0; s < kSlots; ++s) {
            const auto action = static_cast<Action>(a);
            put(prefKey(action, false, s), static_cast<int>(b[a].keys[s]), static_cast<int>(d[a].keys[s]));
            put(prefKey(action, true, s), static_cast<int>(b[a].pads[s]), static_cast<int>(d[a].pads[s]));
        }
}

// Each value equals its fallback here, so save deletes whatever was stored.
void reset(Prefs& p) { save(p, defaults()); }

void rebind(Prefs& p, Action a, Key k) {
    if (!bindable(k)) return;
    Bindings b = load(p);
    // The other slots become empty, and that is stored too: giving Jump the key W writes W to
    // KeyJump1 and 0 to KeyJump2 and KeyJump3, whose defaults are W and Space.
    b[static_cast<int>(a)].keys = {k};
    save(p, b);
}

void rebind(Prefs& p, Action a, Pad pad) {
    if (pad == Pad::None || pad == Pad::Count) return;
    Bindings b = load(p);
    b[static_cast<int>(a)].pads = {pad};
    save(p, b);
}

std::vector<Action> actionsOf(const Bindings& b, Key k) { return holders(b, k, &Binding::keys); }
std::vector<Action> actionsOf(const Bindings& b, Pad p) { return holders(b, p, &Binding::pads); }

std::vector<Action> sharing(const Bindings& b, Action a) {
    std::vector<Action> out;
    auto add = [&](const std::vector<Action>& on) {
        // The action itself is among the holders, so a single holder means nothing is shared. With
        // Left rebound to Space and Jump at its defaults, asking for Left gives Left and Jump.
        if (on.size() < 2) return;
        for (Action other : on)
            if (std::find(out.begin(), out.end(), other) == out.end()) out.push_back(other);
    };
    const Binding& mine = b[static_cast<int>(a)];
    for (Key k : mine.keys) add(actionsOf(b, k));
    for (Pad p : mine.pads) add(actionsOf(b, p));
    std::sort(out.begin(), out.end());
    return out;
}

// Fixed keys, whatever the player has bound. An action out of range gets the empty list.
const std::vector<Key>& actionKeys(Action a) {
    static const std::vector<Key> none;
    static const std::vector<Key> keys[kActions] = {
        {Key::Left, Key::A}, {Key::Right, Key::D}, {Key::Up, Key::W, Key::Space}, {}, {}, {}, {}, {Key::Escape}};
    const int i = static_cast<int>(a);
    return i >= 0 && i < kActions ? keys[i] : none;
}

}  // namespace rt::controls
