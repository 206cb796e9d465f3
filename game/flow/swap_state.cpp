#include "game/flow/swap_state.h"

#include "runtime/object.h"

namespace game {

void SwapState::declare(rt::Declare<SwapState>& d) {
    d.doc("Records the swap control's visibility before it is hidden, and restores it.")
        .field("swap", &SwapState::swap, "the swap control (the on-screen swap buttons)", rt::role("swap"))
        .field("swapstate", &SwapState::swapstate, "whether the control was shown at the last record")
        .field("i", &SwapState::i, "the record: 1 shown, 0 hidden");
    d.op("CheckSwapStatePause", &SwapState::CheckSwapStatePause)
        .op("CheckSwapStateResume", &SwapState::CheckSwapStateResume)
        .op("SwapTruePause", &SwapState::SwapTruePause)
        .op("SwapFalsePause", &SwapState::SwapFalsePause)
        .op("SwapTrueResume", &SwapState::SwapTrueResume)
        .op("SwapFalseResume", &SwapState::SwapFalseResume);
}

// The control's own flag is what is recorded: a canvas hidden round it (a cut scene) must not
// make a shown control read as hidden and be lost for good.
void SwapState::CheckSwapStatePause() {
    if (swap->shownSelf()) {
        i = 1;
        swapstate = true;
        SwapTruePause();
    } else {
        i = 0;
        swapstate = false;
        SwapFalsePause();
    }
}

void SwapState::CheckSwapStateResume() {
    if (i == 1) {
        swapstate = true;
        SwapTrueResume();
    } else if (i == 0) {
        swapstate = false;
        SwapFalseResume();
    }
}

void SwapState::SwapTruePause() { swap->hide(); }
void SwapState::SwapFalsePause() { swap->hide(); }
void SwapState::SwapTrueResume() { swap->show(); }
void SwapState::SwapFalseResume() { swap->hide(); }

RT_REGISTER(SwapState);

}  // namespace game
