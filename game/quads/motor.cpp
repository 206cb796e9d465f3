/*
 * Holds stateless helpers that probe for ground or rewrite one axis of a body's velocity and carry
 * the other over.
 */
#include "game/quads/motor.h"

#include "runtime/engine.h"
#include "runtime/scene.h"

namespace quads {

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
    // With smoothing 1, a speed of 3 becomes 2, 0.5 gives -0.5 and is held at 0, and -2 gives -3
    // and also ends at 0.
    const rt::Vec2 v = body.velocity();
    const float x = v.x - smoothing;
    body.setVelocity({x < 0 ? 0 : (x > v.x ? v.x : x), v.y});
}

void stopLeft(rt::Body& body, float smoothing) {
    const rt::Vec2 v = body.velocity();
    const float x = v.x + smoothing;
    body.setVelocity({x < 0 ? 0 : (x > v.x ? v.x : x), v.y});
}

void jump(rt::Body& body, float jumpspeed) {
    // The sign follows gravity: jumpspeed 5 at scale -1 gives -5, a jump away from an inverted
    // floor.
    body.setVelocity({body.velocity().x, jumpspeed * body.getGravityScale()});
}

}  // namespace quads
