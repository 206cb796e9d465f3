/*
 * Holds the field declarations and per-frame state of the components that decide how a scene
 * looks: sprites, flag-driven animation, particles, cameras, blur and path movement. Little is
 * drawn here; the code works out values such as a pose, a playing flag, a camera position or a
 * shake offset for others to read. The Animator keeps one weight and one phase per rule, matched
 * by index, and blends them into a single pose each frame. PathWalker moves its object on fixed
 * steps instead, and particles and shakes store only a start time and derive the rest from the
 * clock.
 */
#include "runtime/graphics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "runtime/engine.h"
#include "runtime/object.h"

namespace rt {

namespace {
// The order must match the values of Mark: reading casts an index of this table to the enum, and
// writing indexes the table with it.
constexpr std::array<const char*, 5> kMarkNames{"none", "dot", "triangle", "diamond", "cross"};
}

void FieldKind<Mark>::read(const json& j, Mark& v, FieldReader& r) {
    // A value that is not a string becomes "", which matches no name and so ends in the error
    // below.
    const std::string s = j.is_string() ? j.get<std::string>() : "";
    for (size_t i = 0; i < kMarkNames.size(); ++i)
        if (s == kMarkNames[i]) {
            v = static_cast<Mark>(i);
            return;
        }
    r.error("expected \"none\", \"dot\", \"triangle\", \"diamond\" or \"cross\"");
}

json FieldKind<Mark>::write(Mark v) { return kMarkNames[static_cast<size_t>(v)]; }

void Sprite::declare(Declare<Sprite>& d) {
    // drawnOnly at the end of the chain marks only the field declared just before it, `mark`. A
    // field added after `mark` but before that call would take the flag instead.
    d.doc("Draws its object as a shape or a texture.")
        .field("shape", &Sprite::shape, "box, circle, triangle, or none")
        .field("texture", &Sprite::texture, "a file in assets/ or a look the front-end draws by name")
        .field("color", &Sprite::color)
        .field("size", &Sprite::size, "world units, before the object's scale")
        .field("order", &Sprite::order, "sorting order: higher draws on top")
        .field("visible", &Sprite::visible, "the renderer's own shown flag")
        .field("text", &Sprite::text, "words written across it, wrapped to its width (a sign)")
        .field("textSize", &Sprite::textSize, "the words' height, world units")
        .field("textColor", &Sprite::textColor)
        .field("mark", &Sprite::mark, "the shape of the quad it stands for, drawn where its look has room")
        .drawnOnly();
}

// ---- Animator --------------------------------------------------------------------------

json FieldKind<std::vector<AnimRule>>::schema() {
    return {{"type", "array"},
            {"items",
             {{"type", "object"},
              {"properties",
               {{"flag", {{"type", "string"}}},
                {"time", {{"type", "number"}}},
                {"loop", {{"type", "boolean"}}},
                {"move", FieldKind<Vec2>::schema()},
                {"scale", FieldKind<Vec2>::schema()},
                {"rotate", {{"type", "number"}}},
                {"fade", {{"type", "number"}}},
                {"show", {{"type", "boolean"}}}}},
              {"required", {"flag"}}}}};
}

// Builds the list aside and replaces the old rules only when every rule is good. An unknown key or
// a value of the wrong type refuses the whole list, so a misspelt key is reported rather than
// ignored.
void FieldKind<std::vector<AnimRule>>::read(const json& j, std::vector<AnimRule>& v, FieldReader& r) {
    if (!j.is_array()) return r.error("expected a list of flag rules");
    std::vector<AnimRule> out;
    for (auto& e : j) {
        if (!e.is_object() || !e.contains("flag") || !e["flag"].is_string())
            return r.error("each rule needs a \"flag\"");
        // Keys the rule leaves out keep the defaults of AnimRule.
        AnimRule a;
        a.flag = e["flag"].get<std::string>();
        for (auto& [k, val] : e.items()) {
            if (k == "flag") continue;
            if (k == "time" && val.is_number()) a.time = val.get<float>();
            else if (k == "loop" && val.is_boolean()) a.loop = val.get<bool>();
            else if (k == "rotate" && val.is_number()) a.rotate = val.get<float>();
            else if (k == "fade" && val.is_number()) a.fade = val.get<float>();
            else if (k == "show" && val.is_boolean()) a.show = val.get<bool>() ? 1 : 0;
            else if ((k == "move" || k == "scale") && val.is_array() && val.size() == 2 && val[0].is_number() &&
                     val[1].is_number())
                (k == "move" ? a.move : a.scale) = {val[0].get<float>(), val[1].get<float>()};
            else
                return r.error("rule of flag \"" + a.flag + "\": bad \"" + k + "\"");
        }
        out.push_back(a);
    }
    v = std::move(out);
}

// Lists the flag names alone, a summary for dumps and defaults rather than a form that read takes
// back.
json FieldKind<std::vector<AnimRule>>::write(const std::vector<AnimRule>& v) {
    json a = json::array();
    for (auto& r : v) a.push_back(r.flag);
    return a;
}

void Animator::declare(Declare<Animator>& d) {
    d.doc("Named boolean flags; each rule says what a flag does to the object while it is on.")
        .field("rules", &Animator::rules, "flag rules: move, scale, rotate, fade, show, over a time");
}

// Showing and hiding happen at once here, while the other effects build up in advance. A rule with
// show 1 makes the object's visibility follow the flag, one with show 0 makes it the opposite, and
// a negative show leaves it alone.
void Animator::set(const std::string& flag, bool on) {
    flags_[flag] = on;
    for (auto& r : rules)
        if (r.flag == flag && r.show >= 0) object().setShown(on == (r.show == 1));
}

// A flag never set counts as off, and asking for it does not add it.
bool Animator::get(const std::string& flag) const {
    auto it = flags_.find(flag);
    return it != flags_.end() && it->second;
}

void Animator::onFrame() { advance(static_cast<float>(engine().frameDelta())); }

void Animator::advance(float dt) {
    // Resizing keeps the progress of existing rules and starts added ones at 0. Progress belongs
    // to the index, so reordering the rules hands it to the wrong one.
    weights_.resize(rules.size(), 0);
    phases_.resize(rules.size(), 0);
    Pose p;
    for (size_t i = 0; i < rules.size(); ++i) {
        const AnimRule& r = rules[i];
        const bool on = get(r.flag);
        // The share of the rule's time that this frame covers: dt 0.1 with time 0.5 gives 0.2, so
        // a full change takes five frames. A time of 0 completes in one.
        const float rate = r.time > 0 ? dt / r.time : 1;
        float w;
        if (on && r.loop) {
            // A phase of 1 is the peak and 2 is back at rest, so a whole swing takes twice the
            // rule's time. The weight is stored as well, so that switching the flag off fades from
            // the current point without a jump.
            phases_[i] += rate;
            w = 0.5f - 0.5f * std::cos(phases_[i] * kPi);  // swings 0 → 1 → 0 while on
            weights_[i] = w;
        } else {
            // Cleared so that the next loop begins its swing from rest.
            phases_[i] = 0;
            weights_[i] = clampf(weights_[i] + (on ? rate : -rate), 0, 1);
            w = weights_[i];
        }
        p.offset += r.move * w;
        // Weight 0 gives factor 1, and weight 0.5 on a scale of 2 gives 1.5. Factors multiply
        // across rules, whereas offsets and rotations add up.
        p.scale = {p.scale.x * lerpf(1, r.scale.x, w), p.scale.y * lerpf(1, r.scale.y, w)};
        p.rotation += r.rotate * w;
        p.alpha *= lerpf(1, r.fade, w);
    }
    pose_ = p;
}

// ---- Particles -------------------------------------------------------------------------

void ParticleEffect::declare(Declare<ParticleEffect>& d) {
    d.doc("A burst of particles; reports whether it still plays.")
        .field("kind", &ParticleEffect::kind, "loss, pickup, rescue, splash or burst: the look")
        .field("duration", &ParticleEffect::duration, "seconds")
        .field("color", &ParticleEffect::color)
        .field("count", &ParticleEffect::count)
        .field("playOnStart", &ParticleEffect::playOnStart)
        .field("loop", &ParticleEffect::loop);
}

void ParticleEffect::onStart() {
    if (playOnStart) play();
}

// Calling this during a burst restarts its time.
void ParticleEffect::play() {
    startedAt_ = time();
    playing_ = true;
}

void ParticleEffect::stop() { playing_ = false; }

// Nothing clears playing_ when the duration runs out; the clock comparison gives the end. A
// looping effect plays until stop.
bool ParticleEffect::isPlaying() const {
    if (!playing_) return false;
    return loop || time() - startedAt_ < duration;
}

// ---- Cameras ---------------------------------------------------------------------------

void VirtualCamera::declare(Declare<VirtualCamera>& d) {
    d.doc("A view the camera can take; the highest priority drives it.")
        .field("priority", &VirtualCamera::priority)
        .field("follow", &VirtualCamera::follow, "object the view follows")
        .field("offset", &VirtualCamera::offset, "from the follow target")
        .field("orthoSize", &VirtualCamera::orthoSize, "half the view's height, in world units")
        .field("damping", &VirtualCamera::damping, "seconds to close most of the gap to the target");
}

// Jumps straight to the target, so the view does not glide in from where the object was placed.
void VirtualCamera::onStart() {
    if (Object* t = follow.get()) object().setPosition(t->position() + offset);
}

void VirtualCamera::track(float dt) {
    Object* t = follow.get();
    // With no target, or a hidden one, the view stays where it is.
    if (!t || !t->shown()) return;
    const Vec2 goal = t->position() + offset;
    // After `damping` seconds about 5% of the gap to a still target is left, since exp(-3) is
    // about 0.05. The exponential makes two half steps equal one whole step, so the frame rate
    // does not change the speed.
    const float k = damping > 0 ? 1 - std::exp(-3 * dt / damping) : 1;
    object().setPosition(lerp(object().position(), goal, k));
}

void Camera::declare(Declare<Camera>& d) {
    d.doc("The camera that draws; follows the virtual cameras unless told not to.")
        .field("orthoSize", &Camera::orthoSize, "half the view's height when no virtual camera drives it")
        .field("background", &Camera::background)
        .field("useVirtualCameras", &Camera::useVirtualCameras)
        .field("blendTime", &Camera::blendTime, "seconds of a blend when the driving camera changes");
}

void BlurEffect::declare(Declare<BlurEffect>& d) { d.doc("The full-screen blur: on while enabled."); }

bool BlurEffect::on() const { return enabled && object().shown(); }

// ---- Path walker -----------------------------------------------------------------------

void PathWalker::declare(Declare<PathWalker>& d) {
    d.doc("Moves its object along a spline through its points over a travel time, while enabled.")
        .field("points", &PathWalker::points, "world points the path passes through")
        .field("travelTime", &PathWalker::travelTime, "seconds from the first point to the last")
        .field("mode", &PathWalker::mode, "once, loop or pingpong");
}

// Every stretch between neighbouring points gets an equal share of t, however long it is. With
// four points, t 0.5 gives s 1.5: halfway along the stretch from point 1 to point 2.
Vec2 PathWalker::pointAt(float t) const {
    if (points.empty()) return object().position();
    if (points.size() == 1) return points[0];
    const int n = static_cast<int>(points.size()) - 1;
    const float s = clampf(t, 0, 1) * static_cast<float>(n);
    // At t 1, s equals n; the cap keeps the last stretch and lets u reach 1, which lands exactly
    // on the last point.
    const int i = std::min(static_cast<int>(s), n - 1);
    const float u = s - static_cast<float>(i);
    // Clamping repeats the end points, so the first and last stretches have the outer neighbours
    // the curve needs.
    auto at = [&](int k) { return points[static_cast<size_t>(std::clamp(k, 0, n))]; };
    // Catmull-Rom through the points: smooth, and it passes through every one.
    const Vec2 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    const float u2 = u * u, u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
}

void PathWalker::onStep() {
    if (points.empty() || travelTime <= 0) return;
    // Progress runs from 0 to 1: a step of 0.02 s with travelTime 5 adds 0.004.
    t_ += static_cast<float>(direction_) * fixedStep() / travelTime;
    if (t_ >= 1) {
        // The overshoot is carried over, so the pace stays even: 1.02 becomes 0.02 in a loop and
        // 0.98 heading back in pingpong. Any other mode acts as "once" and holds the object at the
        // last point.
        if (mode == "loop") t_ -= 1;
        else if (mode == "pingpong") { t_ = 2 - t_; direction_ = -1; }
        else t_ = 1;
    } else if (t_ <= 0 && direction_ < 0) {
        t_ = -t_;
        direction_ = 1;
    }
    object().setPosition(pointAt(t_));
}

void Camera::shake(float amount, float seconds) {
    shakeAmount_ = amount;
    // The floor keeps the division in shakeOffset away from zero.
    shakeSeconds_ = std::max(seconds, 0.01f);
    shakeStart_ = engine().time();
}

// Expects a time from the same clock as engine().time(), which shake recorded. A negative start
// means no shake has begun.
Vec2 Camera::shakeOffset(double time) const {
    if (shakeStart_ < 0) return {};
    const double age = time - shakeStart_;
    if (age < 0 || age > shakeSeconds_) return {};
    const float fade = 1 - static_cast<float>(age / shakeSeconds_), t = static_cast<float>(age);
    // Two unrelated wobbles, so the view shakes rather than swings.
    return Vec2{std::sin(t * 71.0f), std::cos(t * 53.0f)} * (shakeAmount_ * fade * fade);
}

}  // namespace rt
