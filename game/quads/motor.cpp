/*
 * Turns run, brake and jump requests into velocities on a body. Each of these functions replaces
 * one velocity component and passes the other through, so horizontal and vertical motion can be
 * set in the same step. JumpTiming only decides whether a jump happens; it counts calls as fixed
 * steps, so take() has to run once per step even when no input is held.
 */
#include "game/quads/motor.h"

#include <algorithm>
#include <cmath>

#include "game/flow/assists.h"
#include "runtime/engine.h"
#include "runtime/graphics.h"
#include "runtime/scene.h"

namespace game {

bool groundProbe(const rt::Node& groundcheck, float radius, rt::LayerMask whatisground) {
    return rt::engine().scene()->physics().overlapCircle(groundcheck.position(), radius, whatisground) != nullptr;
}

void runRight(rt::Body& body, float speed) {
    body.setVelocity({speed * rt::engine().fixedStep(), body.velocity().y});
}

void runLeft(rt::Body& body, float speed) {
    body.setVelocity({-speed * rt::engine().fixedStep(), body.velocity().y});
}

// The time scale is always 1, so the braking term is the smoothing itself.
void stopRight(rt::Body& body, float smoothing) {
    const rt::Vec2 v = body.velocity();
    const float x = v.x - smoothing;
    // With smoothing 1, a velocity of 3 becomes 2, 0.5 would become -0.5 and is held at 0, and -2
    // also ends at 0.
    body.setVelocity({x < 0 ? 0 : (x > v.x ? v.x : x), v.y});
}

void stopLeft(rt::Body& body, float smoothing) {
    const rt::Vec2 v = body.velocity();
    const float x = v.x + smoothing;
    body.setVelocity({x < 0 ? 0 : (x > v.x ? v.x : x), v.y});
}

void jump(rt::Body& body, float jumpspeed) {
    body.setVelocity({body.velocity().x, jumpspeed * body.getGravityScale()});
}

bool JumpTiming::take(bool held, bool grounded, const rt::Body& body) {
    const bool pressed = held && !wasHeld_;
    wasHeld_ = held;
    sinceGround_ = grounded ? 0 : std::min(sinceGround_ + 1, kNever);
    sincePress_ = pressed ? 0 : std::min(sincePress_ + 1, kNever);
    bool taken = held && grounded;
    if (!taken && forgivingJumps(rt::engine().prefs())) {
        // A fixed step of 0.02 s gives 5 steps; rounding keeps a quotient just under 5 from being
        // cut to 4.
        const int grace = static_cast<int>(std::lround(kJumpGrace / rt::engine().fixedStep()));
        // Late: pressed in the air, soon after the ground was last under it. A quad on its way up
        // has jumped already, so a second press then is none.
        const bool late = held && sincePress_ < sinceGround_ && sinceGround_ <= grace && body.velocity().y <= 0;
        const bool early = grounded && sincePress_ <= grace;
        taken = late || early;
    }
    // The jump uses up the press; otherwise one tap would pass the early test again on the next
    // grounded steps.
    if (taken) sincePress_ = kNever;
    return taken;
}

void landingDust(rt::Scene& scene, rt::Vec2 at, float fallSpeed) {
    rt::Object* dust = scene.create("LandingDust");
    dust->setPosition(at);
    auto* puff = dust->add<rt::ParticleEffect>();
    puff->kind = "dust";
    puff->duration = 0.45f;
    puff->color = {0.93f, 0.9f, 0.82f, 0.8f};
    // A fall at 4 gives 6 particles, at 8 gives 12, and from about 10.7 upwards the count stays at
    // 16.
    puff->count = std::clamp(static_cast<int>(fallSpeed * 1.5f), 6, 16);
    scene.destroy(dust, puff->duration + 0.05);
}

}  // namespace game
