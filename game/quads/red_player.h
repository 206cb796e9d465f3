#pragma once
// The single-quad controller of level 1: the quad motor on the red quad, its keys and
// on-screen buttons, the pause toggle, the pick-up sound and the narration points.
#include "game/quads/single_quad.h"
#include "game/story/narration.h"
#include "runtime/audio.h"
#include "runtime/graphics.h"
#include "runtime/physics.h"

namespace game {

class Red_Player : public SingleQuadController {
    RT_COMPONENT(Red_Player)
public:
    rt::Ref<rt::AudioSource> a;
    rt::Ref<DialogLv1> dialoglv1;
    rt::Ref<rt::Animator> anim1;
    rt::Ref<rt::Object> moveanim;
    rt::Ref<rt::Object> movejump;
    rt::Ref<rt::Animator> anim2;
    rt::Ref<rt::Object> pause;
    rt::Ref<rt::Object> pausebuton;
    rt::Ref<rt::Object> collectible1, collectible2, collectible3;
    rt::Ref<rt::Object> right, left, j;
    rt::Ref<rt::Object> DialogCanvas;

    static void declare(rt::Declare<Red_Player>& d);

    void onStart() override;
    void onStep() override;
    void onTriggerEnter(const rt::Contact& other) override;
    rt::Sequence del();
};

}  // namespace game
