#pragma once
// Mirrors: a second set of inputs for the red and orange pair of the levels of
// `Swap3ButtonLv6`, and the freeze of either quad when it reaches a mirror.
#include "game/quads/swap_controller.h"
#include "runtime/physics.h"

namespace game {

// Freezes the quad in place and makes it non-solid; nothing undoes it.
void freezeAtMirror(rt::Body& quad, rt::BoxCollider& box);

class MirrorRed : public rt::Component, public HeldInputs {
    RT_COMPONENT(MirrorRed)
public:
    rt::Ref<rt::Body> redplayer;
    rt::Ref<rt::BoxCollider> rp;
    rt::Ref<rt::Body> orangeplayer;
    float speedred = 400, speedviolet = 400;
    float jumpspeedred = 5.5f, jumpspeedviolet = 6.5f;
    float smoothingxr = 0.5f, smoothingxl = 0.5f, smoothingxr2 = 0.5f, smoothingxl2 = 0.5f;
    float gravity = 10;
    rt::Ref<Swap3ButtonLv6> s;
    rt::Ref<rt::Object> redpointer, orangepointer;
    static void declare(rt::Declare<MirrorRed>& d);

    void onStep() override;
    void onTriggerEnter(const rt::Contact& other) override;

    // The run and stop rules on the selected quad of the pair; the step itself only runs.
    void MoveRight();
    void MoveLeft();
    void Stopright();
    void StopLeft();

private:
    rt::Body* selected() const;  // null when the violet quad (or nothing) is selected
};

class MirrorOrange : public rt::Component {
    RT_COMPONENT(MirrorOrange)
public:
    rt::Ref<rt::Body> orangeplayer;
    rt::Ref<rt::BoxCollider> op;
    static void declare(rt::Declare<MirrorOrange>& d);
    void onTriggerEnter(const rt::Contact& other) override;
};

}  // namespace game
