#pragma once
// The quad motor: the rules every level controller applies to the quad it drives.
#include "runtime/fields.h"
#include "runtime/physics.h"
#include "runtime/scene.h"

namespace quads {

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

// A fall faster than this (units a second) lands with dust and a thud; a hop's small drop does not.
inline constexpr float kLandingSpeed = 4;
// A puff of dust at the quad's feet, bigger for a harder landing; it clears itself away.
void landingDust(rt::Scene& scene, rt::Vec2 at, float fallSpeed);

}  // namespace quads
