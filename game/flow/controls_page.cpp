/*
 * Shows the player's key and pad bindings and lets them be changed one action at a time. Rebind,
 * Reset and Cancel change the engine's shared capture or the saved bindings, then call Show, which
 * loads the bindings afresh and rewrites the page. The capture can also start or end outside these
 * methods, so onFrame compares it with shownWaiting_, the state last drawn, and redraws on a
 * difference.
 */
#include "game/flow/controls_page.h"

#include "runtime/controls.h"
#include "runtime/engine.h"
#include "runtime/object.h"

namespace game {

namespace c = rt::controls;

namespace {

constexpr rt::Color kShared{1.0f, 0.55f, 0.35f, 1};
// The rows' names; a row sharing a key is marked by more than its colour.
constexpr const char* kRowNames[c::kActions] = {"Run left", "Run right", "Jump", "Swap to Red", "Swap to Orange",
                                                "Swap to Blue", "Swap to Violet", "Pause / back"};

// Lists the filled slots in order and skips the empty ones, which hold T{}: two keys labelled A
// and D give "A, D", and no filled slot gives "none".
template <class T, class Label>
std::string joined(const std::array<T, c::kSlots>& slots, Label label) {
    std::string out;
    for (T v : slots)
        if (v != T{}) out += (out.empty() ? "" : ", ") + std::string(label(v));
    return out.empty() ? "none" : out;
}

// A null label is skipped, so a row may lack a text, and an unchanged text is not written again.
void setText(rt::Text* t, const std::string& text) {
    if (t && t->text != text) t->setText(text);
}

}  // namespace

void Controls::declare(rt::Declare<Controls>& d) {
    d.doc("The Controls page: each action's keys and pad buttons, rebound by pressing the new one; its rows are "
          "children named after the actions (Left, Right, Jump, SwapDot, SwapTriangle, SwapDiamond, SwapCross, Pause), each with a "
          "Name text, a keys button and a pad text.")
        .field("status", &Controls::status, "says what the page waits for, or which actions share a key");
    d.op("Rebind", &Controls::Rebind).op("Reset", &Controls::Reset).op("Cancel", &Controls::Cancel).op("Show", &Controls::Show);
}

void Controls::onFrame() {
    c::Capture& capture = engine().capture();
    // The menu's Escape shows the main menu; the page goes with it, and so does a wait.
    if (engine().input().held(rt::Key::Escape) || !object().shown()) {
        capture.stop();
        // The shownSelf test keeps hide from being repeated on each frame that Escape stays held.
        if (object().shownSelf() && engine().input().held(rt::Key::Escape)) object().hide();
    }
    if (capture.active != shownWaiting_) Show();
}

void Controls::Rebind(const std::string& action) {
    c::Capture& capture = engine().capture();
    for (int a = 0; a < c::kActions; ++a) {
        if (action != c::actionName(static_cast<c::Action>(a))) continue;
        // Pressing the row that is already waiting ends the wait; pressing another row starts a
        // wait for that one instead.
        if (capture.active && capture.action == static_cast<c::Action>(a)) capture.stop();
        else capture.start(static_cast<c::Action>(a));
        break;
    }
    // Moving the wait from one row to another leaves capture.active true, which onFrame would not
    // notice, so the redraw has to happen here.
    Show();
}

void Controls::Reset() {
    engine().capture().stop();
    c::reset(engine().prefs());
    Show();
}

void Controls::Cancel() {
    engine().capture().stop();
    Show();
}

void Controls::Show() {
    const c::Capture& capture = engine().capture();
    const c::Bindings b = c::load(engine().prefs());
    std::string sharedLine;
    for (int a = 0; a < c::kActions; ++a) {
        const auto action = static_cast<c::Action>(a);
        const std::string row = c::actionName(action);
        const bool waiting = capture.active && capture.action == action;
        rt::Object* keys = object().child(row + "/keys/Label");
        setText(keys ? keys->get<rt::Text>() : nullptr, waiting ? "Press a key or button" : joined(b[a].keys, c::keyLabel));
        rt::Object* pad = object().child(row + "/pad");
        setText(pad ? pad->get<rt::Text>() : nullptr, joined(b[a].pads, c::padLabel));
        // Not empty when this action clashes with others; the name then gets "! " and the kShared
        // colour.
        const auto shared = c::sharing(b, action);
        if (rt::Object* name = object().child(row + "/Name"))
            if (auto* t = name->get<rt::Text>()) {
                setText(t, (shared.empty() ? "" : "! ") + std::string(kRowNames[a]));
                t->color = shared.empty() ? rt::Color::white() : kShared;
            }
        // Only the first clash found in action order reaches the status line. Three names read
        // "Run left, Jump and Swap to Red share a key or button."
        if (sharedLine.empty() && !shared.empty()) {
            for (size_t i = 0; i < shared.size(); ++i)
                sharedLine += (i == 0 ? "" : i + 1 == shared.size() ? " and " : ", ") + std::string(kRowNames[static_cast<int>(shared[i])]);
            sharedLine += " share a key or button.";
        }
    }
    // A running wait takes precedence over a clash, and a clash over this standing hint.
    std::string line = "Choose an action, then press its new key or pad button.";
    if (capture.active)
        line = std::string("Press the new key or pad button for ") + kRowNames[static_cast<int>(capture.action)] +
               ". Escape cancels.";
    else if (!sharedLine.empty())
        line = sharedLine;
    setText(status.get(), line);
    shownWaiting_ = capture.active;
}

RT_REGISTER(Controls);

}  // namespace game
