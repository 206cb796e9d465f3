/*
 * Keeps body placements from the last two fixed steps and blends them for drawing. The after-step
 * hook set by attach calls record, which shifts the current placement to the previous one; place
 * then reads those entries during a frame and changes nothing. Entries are keyed by object address
 * and stay only while record sees the body in each step.
 */
#include "runtime/sdl/interpolation.h"

#include "runtime/engine.h"
#include "runtime/physics.h"

namespace rt::sdl {

namespace {
// A jump longer than this in one step is a teleport (a respawn): drawn at once, not slid.
constexpr float kTeleport = 2.0f;

// Takes the short way round: from 350 to 10, d is -340 and becomes 20, so t = 0.5 yields 360 and
// not 180.
float angleLerp(float a, float b, float t) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return a + d * t;
}
}  // namespace

void Interpolator::attach(Engine& engine) {
    engine.afterStep = [this, &engine] {
        if (engine.scene()) record(*engine.scene());
    };
}

void Interpolator::detach(Engine& engine) { engine.afterStep = nullptr; }

void Interpolator::record(const Scene& scene) {
    if (&scene != scene_) {
        entries_.clear();
        scene_ = &scene;
    }
    ++step_;
    for (const Object* o : scene.objects()) {
        if (o->destroyed() || !o->get<Body>()) continue;
        const Vec2 p = o->position();
        const float r = o->rotation();
        auto [it, fresh] = entries_.try_emplace(o);
        Entry& e = it->second;
        if (fresh || e.step + 1 != step_ || distance(e.cur, p) > kTeleport) {
            e.prev = p;
            e.prevRot = r;
        } else {
            e.prev = e.cur;
            e.prevRot = e.curRot;
        }
        e.cur = p;
        e.curRot = r;
        e.step = step_;
    }
    std::erase_if(entries_, [&](const auto& kv) { return kv.second.step != step_; });
}

Interpolator::Place Interpolator::place(const Object& o, double fraction) const {
    Place here{o.position(), o.rotation()};
    if (o.scene() != scene_) return here;
    // The body that carries this object: its own or an ancestor's.
    const Object* carrier = &o;
    auto it = entries_.end();
    for (; carrier; carrier = carrier->parentObject())
        if ((it = entries_.find(carrier)) != entries_.end()) break;
    if (!carrier) return here;
    const Entry& e = it->second;
    const Vec2 now = carrier->position();
    if (distance(now, e.cur) > 1e-4f) return here;  // moved outside a step
    const float t = static_cast<float>(std::clamp(fraction, 0.0, 1.0));
    // Adds the carrier's lag to the object's own place, so children keep their offset. With prev x
    // 1, cur x 2 and t 0.25 the shift is -0.75: the body at 2 is drawn at 1.25, a child at 2.5 at
    // 1.75.
    here.position += lerp(e.prev, e.cur, t) - e.cur;
    if (carrier == &o) here.rotation = angleLerp(e.prevRot, e.curRot, t);
    return here;
}

}  // namespace rt::sdl
