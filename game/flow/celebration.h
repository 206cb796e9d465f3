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

namespace game {

struct Best;
struct NewBest;

// "Fragments 2/3   Time 14.6 s" for a level with `total` fragments, `taken` of them found.
std::string tallyText(int taken, int total, double seconds);

// What the finished run found, and how long it took.
struct Tally {
    int taken = 0, total = 0;
    double seconds = 0;
};
Tally tallyOf(const rt::Object& panel);
// The panel has its tally: the finish has been celebrated (the counting exits finish every frame).
bool celebrated(const rt::Object& panel);

// Adds the tally, the level's bests, a Watch button and the confetti to the shown panel, once;
// a new best has its own line, that pulses while the confetti falls.
void celebrate(rt::Object& panel, const Tally& tally, const Best& best, const NewBest& news);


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
    friend void celebrate(rt::Object&, const Tally&, const Best&, const NewBest&);
    std::vector<Piece> pieces_;
    double started_ = 0;
    rt::Object* pulse_ = nullptr;  // a line of the same panel
};

}  // namespace game
