#pragma once
// The single-quad controls: the fields, the on-screen handlers and the fixed-step motor rules
// that level 1's controller and the credits' controller share. Each adds what is its own
// (level 1: hints, pause, pick-up sound, narration; the credits: Escape to the menu).
#include "game/audio/sound.h"
#include "game/quads/motor.h"
#include "runtime/graphics.h"
#include "runtime/physics.h"

namespace game {

class SingleQuadController : public rt::Component, public HeldInputs {
public:
    rt::Ref<rt::Body> redplayer;
    float speed = 100;
    float jumpspeed = 5;
    rt::LayerMask whatisground;
    float radius = 0.1f;
    rt::Ref<rt::Node> groundcheck1;
    bool isgrounded1 = false;
    float gravity = 0;
    bool up = false;  // declared, never read
    bool upl = false;  // declared, never read
    float smoothingxr = 0.5f;
    float smoothingxl = 0.5f;
    int fileid = 0;
    rt::Ref<rt::Animator> anim;  // the red quad's own animation; carries the flag "jump"

    void MoveRight();
    void MoveLeft();
    void Stopright();
    void StopLeft();

    void onQuit() override {
        sound_.close();
        land_.close();
    }

protected:
    // Creates the pool with 16 streams and loads "jumpred.wav" into `fileid`.
    void openJumpSound();
    // Ground probe, jump, jump-flag reset, gravity reset, run or stop right, run or stop left.
    void motorStep();

    // The motor's fields from `redplayer` to `smoothingxl`, in their declared order.
    template <class C>
    static void declareMotor(rt::Declare<C>& d);
    template <class C>
    static void declareHandlers(rt::Declare<C>& d);

private:
    // Dust and a thud when the quad comes down from a real fall.
    void landing();
    int streamID = 0;
    JumpTiming jumps_;
    PooledSound sound_;
    PooledSound land_;
    bool wasGrounded_ = true;
    float fallSpeed_ = 0;
};

template <class C>
void SingleQuadController::declareMotor(rt::Declare<C>& d) {
    using S = SingleQuadController;
    d.field("redplayer", &S::redplayer, "the red quad's body", rt::role("red"))
        .field("speed", &S::speed, "run factor: run velocity is speed × the fixed step")
        .field("jumpspeed", &S::jumpspeed, "jump velocity is jumpspeed × the gravity scale")
        .field("whatisground", &S::whatisground, "layers the ground probe hits")
        .field("radius", &S::radius, "ground probe radius")
        .field("groundcheck1", &S::groundcheck1, "point at the quad's foot", rt::role("red/GroundCheck"))
        .field("isgrounded1", &S::isgrounded1, "result of the last ground probe")
        .field("gravity", &S::gravity, "gravity scale restored while jump is not held")
        .field("down", &S::downr, "run right is held")
        .field("up", &S::up)
        .field("downl", &S::downl, "run left is held")
        .field("upl", &S::upl)
        .field("jump", &S::jump, "jump is held")
        .field("smoothingxr", &S::smoothingxr, "braking per step after a rightward run")
        .field("smoothingxl", &S::smoothingxl, "braking term of the stop-left rule");
}

template <class C>
void SingleQuadController::declareHandlers(rt::Declare<C>& d) {
    using S = SingleQuadController;
    declareInputOps(d);
    d.op("MoveRight", &S::MoveRight)
        .op("MoveLeft", &S::MoveLeft)
        .op("Stopright", &S::Stopright)
        .op("StopLeft", &S::StopLeft);
}

}  // namespace game
