#pragma once
// Lives: the counter every lethal device of a level runs down, the level failure a loss brings
// when it finds the counter at "0", and the revive that takes the failure back. The loss itself
// is game/flow/losses.h.
//
// The lives counter is a HUD text label whose text is the state: "3", "2", "1" or "0". Every
// lethal device of a level holds the same label in `t`, so lives run down across all of them.
#include <array>

#include "game/flow/swap_state.h"
#include "runtime/graphics.h"
#include "runtime/ui.h"

namespace game {

// The lives counter. Steps "3" to "2", "2" to "1", "1" to "0" (and hides the label by switching
// its text component off); any other text is left as it is.
void stepLivesDown(rt::Text& t);
bool livesAtZero(const rt::Text& t);  // the text reads "0": the next loss fails the level

// What level failure shows and hides and revive gives back.
struct FailureScreen {
    rt::Ref<rt::Animator> anim1;                // the panel's animation, flag "lvlfailed"
    rt::Ref<rt::Object> panel;                  // the level-failed panel
    std::array<rt::Ref<rt::Object>, 7> hud;     // pausebuton, collectible1-3, right, left, j
    rt::Ref<rt::Object> swap;                   // the swap control
    rt::Ref<SwapState> swapstate;
};

// Failure is a state of the scene objects only: the panel shown.
bool levelFailed(const FailureScreen& s);
// Blur on, panel shown with "lvlfailed", HUD controls and swap control hidden.
void failLevel(const FailureScreen& s);
// Panel hidden, blur off, "lvlfailed" cleared, HUD controls shown, swap control restored from its
// record. Lives and quads are left as they are.
void revive(const FailureScreen& s);

// The fields of the level-failed panel and the HUD, under their usual names; the revive
// components hold these alone, the lethal devices hold them inside their own.
class FailureFields : public rt::Component {
public:
    rt::Ref<rt::Animator> anim1;
    rt::Ref<rt::Object> panel;
    rt::Ref<rt::Object> pausebuton, collectible1, collectible2, collectible3, right, left, j;
    rt::Ref<rt::Object> swap;
    rt::Ref<SwapState> swapstate;

    FailureScreen screen() const;

protected:
    // pausebuton, collectible1-3, right, left, j.
    template <class C>
    static void declareHud(rt::Declare<C>& d);
};

template <class C>
void FailureFields::declareHud(rt::Declare<C>& d) {
    d.field("pausebuton", &FailureFields::pausebuton, "hidden when the level fails", rt::role("pausebuton"))
        .field("collectible1", &FailureFields::collectible1, "", rt::role("collectible1"))
        .field("collectible2", &FailureFields::collectible2, "", rt::role("collectible2"))
        .field("collectible3", &FailureFields::collectible3, "", rt::role("collectible3"))
        .field("right", &FailureFields::right, "", rt::role("right"))
        .field("left", &FailureFields::left, "", rt::role("left"))
        .field("j", &FailureFields::j, "", rt::role("j"));
}

}  // namespace game
