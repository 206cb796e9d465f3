#include "game/flow/losses.h"

#include "game/flow/assists.h"
#include "runtime/engine.h"
#include "runtime/graphics.h"

namespace game {

rt::Node& Place::node() const {
    rt::Tracked* t = ref_.target();
    if (auto* n = dynamic_cast<rt::Node*>(t)) return *n;
    if (auto* c = dynamic_cast<rt::Component*>(t)) return c->object();
    ref_.missing();
}

namespace {

// One numbered step: a missing reference stops this step and no other.
template <class F>
void step(const rt::Ref<rt::Component>& device, F&& f) {
    rt::engine().guarded(device.get(), std::forward<F>(f));
}

// The copies a loss keeps outlive the device they came from, so a fault they raise names the
// field alone and lets the device (while it is there) supply the place.
template <class T>
void unbind(rt::Ref<T>& r) {
    r.bind(nullptr, r.fieldName());
}

void unbind(FailureScreen& s) {
    unbind(s.anim1);
    unbind(s.panel);
    for (auto& h : s.hud) unbind(h);
    unbind(s.swap);
    unbind(s.swapstate);
}

}  // namespace

void Place::unbind() { ref_.bind(nullptr, ref_.fieldName()); }

namespace {
// The loss reads at once: the shards take the lost quad's own colour and the view shakes briefly.
void lossFeedback(rt::Object* burst, const rt::Object* quad) {
    if (burst && quad)
        if (auto* shards = burst->get<rt::ParticleEffect>())
            if (auto* look = quad->get<rt::Sprite>()) shards->color = look->color;
    if (auto* camera = rt::engine().scene()->find<rt::Camera>()) camera->shake(0.22f, 0.35f);
}
}  // namespace

rt::Sequence loseAndRespawn(LossPlan plan) {
    LossKit& kit = plan.kit;
    const FailureScreen& screen = kit.screen;
    const auto& dev = plan.device;
    auto hook = [&dev](const std::function<void()>& f) {
        if (f && (dev.empty() || dev)) step(dev, f);
    };
    auto nodeOf = [](const LostQuad& q) -> rt::Node& { return q.moved.given() ? q.moved.node() : *q.object; };

    // The loss, at once.
    step(dev, [&] { screen.swapstate->CheckSwapStatePause(); });
    // Unlimited lives (an assist): the counter stays where it is and the level never fails.
    const bool unlimited = unlimitedLives(rt::engine().prefs());
    bool failing = false;
    if (!unlimited) step(dev, [&] { failing = livesAtZero(*kit.t); });
    if (failing) {
        step(dev, [&] { failLevel(screen); });
        if (plan.staticOnFailure && !plan.quads.empty())
            step(dev, [&] { plan.quads.front().body->setBodyType(rt::BodyType::Static); });
    }
    step(dev, [&] { kit.a->play(); });
    step(dev, [&] { kit.anim->set("play", true); });
    step(dev, [&] {
        rt::Device& d = rt::engine().device();
        d.vibrate(d.hasVibrator() ? plan.vibrateMs : plan.vibrateFallbackMs);
    });

    if (plan.sinkDelay > 0) co_await rt::wait(plan.sinkDelay);
    if (plan.effectAt != EffectAt::None)
        step(dev, [&] {
            rt::Vec2 at = plan.devicePosition;
            if (plan.effectAt == EffectAt::Quad) at = nodeOf(plan.quads.at(0)).position();
            rt::Object* burst = rt::engine().scene()->spawn(kit.effect, at, 0);
            lossFeedback(burst, plan.quads.empty() ? nullptr : plan.quads.front().object.get());
        });
    for (const LostQuad& q : plan.quads)
        if (q.hide) step(dev, [&] { q.object->hide(); });

    co_await rt::wait(plan.delay);

    // The respawn.
    step(dev, [&] {
        const bool up = levelFailed(screen);
        if (!up) screen.swapstate->CheckSwapStateResume();
        if (plan.swap == SwapOnRespawn::RestoreThenShow || (plan.swap == SwapOnRespawn::RestoreOrShow && up))
            screen.swap->show();
    });
    hook(plan.afterSwap);
    for (const Place& r : plan.riders) step(dev, [&] { r.node().setParent(nullptr); });
    for (const LostQuad& q : plan.quads)
        step(dev, [&] {
            rt::Node& n = nodeOf(q);
            if (q.detach) n.setParent(nullptr);
            n.setPosition(q.checkpoint.node().position());
            if (q.hide) q.object->show();
            q.body->setBodyType(rt::BodyType::Dynamic);
        });
    hook(plan.afterPutBack);
    // An animation that went with its device (a Tri that met spikes) has no flag left to clear.
    step(dev, [&] {
        if (kit.anim.empty() || kit.anim) kit.anim->set("play", false);
    });
    if (!unlimited) step(dev, [&] { stepLivesDown(*kit.t); });
}

void startLoss(rt::Component& fallback, LossPlan plan) {
    unbind(plan.kit.a);
    unbind(plan.kit.anim);
    unbind(plan.kit.t);
    unbind(plan.kit.screen);
    for (LostQuad& q : plan.quads) {
        unbind(q.object);
        unbind(q.body);
        q.checkpoint.unbind();
        q.moved.unbind();
    }
    for (Place& r : plan.riders) r.unbind();
    rt::Component* owner = &fallback;
    if (!plan.quads.empty())
        if (rt::Body* b = plan.quads.front().body.get()) owner = b;
    owner->start(loseAndRespawn(std::move(plan)));
}

LossKit LethalDevice::kit() const { return {effect, a, anim, t, screen()}; }

bool LethalDevice::firstTouch(const rt::Contact& other, double seconds) {
    const double now = engine().time();
    std::erase_if(touched_, [&](const auto& t) { return now - t.second >= seconds; });
    const rt::Body* quad = other.otherBody();
    for (const auto& t : touched_)
        if (t.first == quad) return false;
    touched_.emplace_back(quad, now);
    return true;
}

void LethalDevice::lose(LossPlan plan) {
    plan.kit = kit();
    plan.devicePosition = object().position();
    plan.device = this;
    startLoss(*this, std::move(plan));
}

}  // namespace game
