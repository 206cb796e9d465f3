#pragma once
// Keys, the primary press, and the rule that every press or release is seen by exactly one
// fixed step: the first one after it happened (a release whose press no step has seen yet, the
// step after the press's). Per-frame readers see it in its frame.
#include <set>
#include <string>

namespace rt {

enum class Key {
    None, Left, Right, Up, Down, Escape, Space, Return, Backspace, Tab,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Count
};

const char* keyName(Key k);
Key keyFromName(const std::string& name);  // Key::None when unknown

class Input {
public:
    // Events, as the platform delivers them.
    void keyDown(Key k);
    void keyUp(Key k);
    void primaryDown();  // a tap or the main mouse button
    void primaryUp();

    // Queries; in a fixed step they read what happened since the previous fixed step.
    bool pressed(Key k) const;
    bool released(Key k) const;
    bool held(Key k) const { return held_.count(k) > 0; }
    const std::set<Key>& heldKeys() const { return held_; }
    bool anyPressed() const;
    bool primaryPressed() const;
    bool primaryHeld() const { return primaryHeld_; }
    // -1, 0 or 1 from the arrow keys and A/D.
    float horizontal() const;

    // Engine phases.
    void beginFrame();           // frame events start afresh
    void beginStep();            // this step takes what built up since the last one
    void endStep();
    void setInStep(bool s) { inStep_ = s; }

private:
    struct Edges {
        std::set<Key> down, up;
        bool primary = false;
        bool any = false;
    };
    Edges frame_, pending_, step_;
    std::set<Key> held_;
    std::set<Key> lateUp_;  // releases held back for the step after their press's
    bool primaryHeld_ = false;
    bool inStep_ = false;
    const Edges& view() const { return inStep_ ? step_ : frame_; }
};

}  // namespace rt
