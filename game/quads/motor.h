#pragma once
// The quad motor: the rules every level controller applies to the quad it drives.
#include "runtime/fields.h"
#include "runtime/physics.h"
#include "runtime/scene.h"

namespace game {

// A circle overlap at the ground-check point against the ground layers.
bool groundProbe(const rt::Node& groundcheck, float radius, rt::LayerMask whatisground);

// Run velocity: speed × the fixed step length, keeping the vertical velocity.
void runRight(rt::Body& body, float speed);
void runLeft(rt::Body& body, float speed);
// Braking: a rightward run loses `smoothing` per step down to 0; anything else stops at once.
void stopRight(rt::Body& body, float smoothing);
// A leftward velocity faster than `smoothing` stops; any other is left as it is.
void stopLeft(rt::Body& body, float smoothing);
// Jump velocity: jumpspeed × the body's current gravity scale, keeping the horizontal one.
void jump(rt::Body& body, float jumpspeed);

// Forgiving jumps (an assist): how late after leaving the ground, and how early before landing,
// a jump press is still taken.
inline constexpr double kJumpGrace = 0.1;

// Whether the driven quad jumps in this fixed step; one for each controller, asked once a step.
// Plain, a jump is taken while it is held on the ground, and only then. With forgiving jumps on,
// also a press made in the air within kJumpGrace after the quad stepped or fell off the ground
// (not while it rises from a jump), and a press let go before landing, taken on landing within
// kJumpGrace of it.
class JumpTiming {
public:
    bool take(bool held, bool grounded, const rt::Body& body);
    // Another quad is driven now: what this one saw was not its.
    void forget() { *this = JumpTiming{}; }

private:
    static constexpr int kNever = 1 << 20;
    int sinceGround_ = kNever;  // steps since the quad last stood on the ground
    int sincePress_ = kNever;   // steps since a press that no jump has taken yet
    bool wasHeld_ = false;
};

// The three held on-screen inputs and the six handlers their buttons call. A controller declares
// the flags under its own names, and the handlers with declareInputOps.
struct HeldInputs {
    bool downr = false;  // run right is held
    bool downl = false;  // run left is held
    bool jump = false;   // jump is held

    void onPointerDownR() { downr = true; }
    void onPointerUpR() { downr = false; }
    void onPointerDownL() { downl = true; }
    void onPointerUpL() { downl = false; }
    void Jumpdown() { jump = true; }
    void jumpUp() { jump = false; }
    // Lets go of all three (the hazard listeners and films call this).
    void release() { downr = downl = jump = false; }

    template <class C>
    static void declareInputOps(rt::Declare<C>& d) {
        d.op("onPointerDownR", &HeldInputs::onPointerDownR)
            .op("onPointerUpR", &HeldInputs::onPointerUpR)
            .op("onPointerDownL", &HeldInputs::onPointerDownL)
            .op("onPointerUpL", &HeldInputs::onPointerUpL)
            .op("Jumpdown", &HeldInputs::Jumpdown)
            .op("jumpUp", &HeldInputs::jumpUp);
    }
};

// A fall faster than this (units a second) lands with dust and a thud; a hop's small drop does not.
inline constexpr float kLandingSpeed = 4;
// A puff of dust at the quad's feet, bigger for a harder landing; it clears itself away.
void landingDust(rt::Scene& scene, rt::Vec2 at, float fallSpeed);

}  // namespace game
