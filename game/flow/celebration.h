#pragma once
// The level-complete panel's tally (fragments found of those there were, and the time) and its
// small celebration: coloured squares that fall across the panel once.
#include <string>
#include <vector>

#include "runtime/component.h"
#include "runtime/fields.h"

namespace rt {
class Object;
}

namespace quads {

// "Fragments 2/3   Time 14.6 s" for a level with `total` fragments, `taken` of them found.
std::string tallyText(int taken, int total, double seconds);

// Adds the tally and the confetti to the shown panel, once (the counting exits call it every frame).
void celebrate(rt::Object& panel);

class PanelConfetti : public rt::Component {
    RT_COMPONENT(PanelConfetti)
public:
    static constexpr int kPieces = 28;
    static constexpr double kSeconds = 2.2;
    static void declare(rt::Declare<PanelConfetti>& d);
    void onFrame() override;

private:
    struct Piece {
        rt::Object* object;
        float vx, vy;
    };
    friend void celebrate(rt::Object& panel);
    std::vector<Piece> pieces_;
    double started_ = 0;
};

}  // namespace quads
