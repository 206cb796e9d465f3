#pragma once
// The one keeper of the swap control's visibility. Whoever hides the swap control for a while
// (the pause menu, a loss, the level-failed panel) records it here first and restores it from
// here, so a control that was hidden before (no rescue yet) stays hidden afterwards.
// There is one record, not a stack: each record overwrites the last.
#include "runtime/fields.h"

namespace game {

class SwapState : public rt::Component {
    RT_COMPONENT(SwapState)
public:
    rt::Ref<rt::Object> swap;
    bool swapstate = false;  // mirrors i
    int i = 0;               // 1: the control was shown at the last record; 0: it was hidden

    static void declare(rt::Declare<SwapState>& d);

    // Record and hide.
    void CheckSwapStatePause();
    // Show again only if it was shown at the last record; with no record yet, hide.
    void CheckSwapStateResume();
    void SwapTruePause();
    void SwapFalsePause();
    void SwapTrueResume();
    void SwapFalseResume();
};

}  // namespace game
