/*
 * Runs one fixed step for a lone quad: probe the ground, judge the landing, try a jump, then run
 * or brake on each side. The ground probe comes first because both the landing and the jump read
 * its result.
 */
#include "game/quads/single_quad.h"

#include <algorithm>

#include "runtime/engine.h"

namespace game {

void SingleQuadController::openJumpSound() {
    fileid = sound_.open(engine().audio(), 16, "jumpred.wav");
    land_.open(engine().audio(), 2, "land.wav");
}

void SingleQuadController::motorStep() {
    isgrounded1 = groundProbe(*groundcheck1, radius, whatisground);
    landing();
    if (jumps_.take(jump, isgrounded1, *redplayer)) {
        anim->set("jump", true);
        streamID = sound_.play();
        game::jump(*redplayer, jumpspeed);
    }
    if (redplayer->velocity().y < 0.2f) anim->set("jump", false);
    if (!jump) redplayer->setGravityScale(gravity);
    if (downr) MoveRight();
    else Stopright();
    if (downl) MoveLeft();
    else StopLeft();
}

void SingleQuadController::landing() {
    // The speed is last step's, since contact may already have stopped the fall by now. Starting
    // with wasGrounded_ true keeps a quad that spawns on the ground silent.
    if (isgrounded1 && !wasGrounded_ && fallSpeed_ > kLandingSpeed) {
        land_.play();
        landingDust(scene(), groundcheck1->position(), fallSpeed_);
    }
    wasGrounded_ = isgrounded1;
    fallSpeed_ = std::max(0.0f, -redplayer->velocity().y);
}

void SingleQuadController::MoveRight() { runRight(*redplayer, speed); }
void SingleQuadController::MoveLeft() { runLeft(*redplayer, speed); }
void SingleQuadController::Stopright() { stopRight(*redplayer, smoothingxr); }
void SingleQuadController::StopLeft() { stopLeft(*redplayer, smoothingxl); }

}  // namespace game
