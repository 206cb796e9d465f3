/*
 * Runs the red and orange quads from held-input flags and freezes a quad at a mirror. Each step
 * reads the level controller's `swap`, shows the pointer of the selected quad, stops the other one
 * sideways, then jumps and runs the selected one. The run and stop methods are also declared as
 * ops, so they look the selection up again through selected() on each call. The freeze stands
 * apart from the selection: it answers trigger entries, and both components share it.
 */
#include "game/films/mirror.h"

#include "game/quads/motor.h"

namespace game {

namespace {

// The values of the controller's `swap` that are acted on here. With any other, such as 1, neither
// quad is run, stopped or made to jump.
constexpr int kRed = 0;
constexpr int kOrange = 2;

}  // namespace

void freezeAtMirror(rt::Body& quad, rt::BoxCollider& box) {
    quad.setBodyType(rt::BodyType::Static);
    box.setTrigger(true);
}

void MirrorRed::declare(rt::Declare<MirrorRed>& d) {
    d.doc("A second set of inputs for the red and orange pair; freezes the red quad at a mirror.")
        .field("redplayer", &MirrorRed::redplayer)
        .field("rp", &MirrorRed::rp, "the red quad's box")
        .field("orangeplayer", &MirrorRed::orangeplayer)
        .field("speedred", &MirrorRed::speedred, "red run factor")
        .field("speedviolet", &MirrorRed::speedviolet, "orange run factor")
        .field("jumpspeedred", &MirrorRed::jumpspeedred, "red jump factor")
        .field("jumpspeedviolet", &MirrorRed::jumpspeedviolet, "orange jump factor")
        .field("downr", &MirrorRed::downr, "run right is held")
        .field("downl", &MirrorRed::downl, "run left is held")
        .field("jump", &MirrorRed::jump, "jump is held")
        .field("smoothingxr", &MirrorRed::smoothingxr)
        .field("smoothingxl", &MirrorRed::smoothingxl)
        .field("smoothingxr2", &MirrorRed::smoothingxr2)
        .field("smoothingxl2", &MirrorRed::smoothingxl2)
        .field("gravity", &MirrorRed::gravity, "gravity scale of both while jump is not held")
        .field("s", &MirrorRed::s, "the level controller; its selection picks the quad")
        .field("redpointer", &MirrorRed::redpointer)
        .field("orangepointer", &MirrorRed::orangepointer);
    declareInputOps(d);
    d.op("MoveRight", &MirrorRed::MoveRight)
        .op("MoveLeft", &MirrorRed::MoveLeft)
        .op("Stopright", &MirrorRed::Stopright)
        .op("StopLeft", &MirrorRed::StopLeft);
}

// Callers must test the result for null before they use it.
rt::Body* MirrorRed::selected() const {
    const int swap = s->swap;
    if (swap == kRed) return &*redplayer;
    if (swap == kOrange) return &*orangeplayer;
    return nullptr;
}

// No ground probe and no braking: the jump lifts for as long as it is held.
void MirrorRed::onStep() {
    const int swap = s->swap;
    if (swap == kRed) {
        orangepointer->hide();
        redpointer->show();
        // Only the sideways speed is zeroed. The vertical speed is passed back unchanged, so a
        // quad swapped away from in mid-air keeps rising or falling.
        orangeplayer->setVelocity({0, orangeplayer->velocity().y});
        if (jump) game::jump(*redplayer, jumpspeedred);
    }
    if (swap == kOrange) {
        redpointer->hide();
        orangepointer->show();
        redplayer->setVelocity({0, redplayer->velocity().y});
        if (jump) game::jump(*orangeplayer, jumpspeedviolet);
    }
    if (!jump) {
        // Set on both quads, not just the selected one: a quad left behind during a jump also gets
        // this scale once the input is released.
        redplayer->setGravityScale(gravity);
        orangeplayer->setGravityScale(gravity);
    }
    // The two flags are tested separately, so with both held the left run is applied after the
    // right one.
    if (downr) MoveRight();
    if (downl) MoveLeft();
}

void MirrorRed::MoveRight() {
    // selected() gives one of two bodies, so one that is not red is orange and takes the
    // `speedviolet` factor.
    if (rt::Body* b = selected()) runRight(*b, b == redplayer.get() ? speedred : speedviolet);
}

void MirrorRed::MoveLeft() {
    if (rt::Body* b = selected()) runLeft(*b, b == redplayer.get() ? speedred : speedviolet);
}

void MirrorRed::Stopright() {
    // Same test as for the run factors: the smoothing fields ending in 2 belong to the orange
    // quad.
    if (rt::Body* b = selected()) stopRight(*b, b == redplayer.get() ? smoothingxr : smoothingxr2);
}

void MirrorRed::StopLeft() {
    if (rt::Body* b = selected()) stopLeft(*b, b == redplayer.get() ? smoothingxl : smoothingxl2);
}

void MirrorRed::onTriggerEnter(const rt::Contact& other) {
    // The tag is that of the object entered; the quad frozen is the one in `redplayer`, whichever
    // is selected.
    if (other.tag() == "MirrorRed") freezeAtMirror(*redplayer, *rp);
}

void MirrorOrange::declare(rt::Declare<MirrorOrange>& d) {
    d.doc("Freezes the orange quad at a mirror.")
        .field("orangeplayer", &MirrorOrange::orangeplayer)
        .field("op", &MirrorOrange::op, "the orange quad's box");
}

void MirrorOrange::onTriggerEnter(const rt::Contact& other) {
    if (other.tag() == "MirrorRed") freezeAtMirror(*orangeplayer, *op);
}

RT_REGISTER(MirrorRed);
RT_REGISTER(MirrorOrange);

}  // namespace game
