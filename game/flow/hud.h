#pragma once
// The HUD control set and the pause toggle on Escape, shared by every level controller.
#include <array>

#include "runtime/fields.h"

namespace game {

// Pause menu first, then the pause button, the three collectible icons and right, left, jump.
struct HudControls {
    rt::Ref<rt::Object>* pause;
    std::array<rt::Ref<rt::Object>*, 7> controls;
};

// Shown pause menu: blur off, menu hidden, controls shown; hidden: the other way round.
// The blur is found anew each time as the one blur effect of the scene.
void togglePause(const HudControls& hud);

// Switches the scene's one blur effect (found anew each time, switched off or not).
void setBlur(bool on);

}  // namespace game
