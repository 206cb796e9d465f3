#include "game/flow/hud.h"

#include "runtime/engine.h"
#include "runtime/graphics.h"
#include "runtime/scene.h"

namespace game {

void togglePause(const HudControls& hud) {
    const bool open = (*hud.pause)->shownSelf() && (*hud.pause)->shown();
    setBlur(!open);
    (*hud.pause)->setShown(!open);
    for (auto* c : hud.controls) (*c)->setShown(open);
}

void setBlur(bool on) {
    rt::BlurEffect* blur = rt::engine().scene()->find<rt::BlurEffect>();
    if (!blur) {
        // The blur may itself be switched off; it is still the scene's one blur.
        auto all = rt::engine().scene()->findAll<rt::BlurEffect>();
        if (all.empty()) rt::raiseMissing("no blur effect in the scene");
        blur = all.front();
    }
    blur->setOn(on);
}

}  // namespace game
