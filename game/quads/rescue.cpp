/*
 * Carries out rescue plans step by step. rescue() walks the at-once list and, at StartPan, starts
 * pan() as a sequence on the owning component; pan() walks the second list, doing the waits itself
 * and handing the other steps to act(). Both walks read the same RescueParts, while each has its
 * own Run for the captive's position and the camera view.
 */
#include "game/quads/rescue.h"

#include <optional>

#include "runtime/engine.h"
#include "runtime/scene.h"

namespace game {

namespace {

constexpr float kDoorSpeed = 100;   // × the fixed step: world units a second downwards
constexpr double kDoorGoneAfter = 3;

// State of one walk through a list. Only pan() supplies a view and only rescue() fills greyAt, so
// TakeView belongs in a pan and EffectAtGrey in the at-once list.
struct Run {
    const RescueParts& p;
    rt::Vec2 greyAt;
    std::optional<PanView>* view = nullptr;
};

void act(Run& r, const RescueAction& a) {
    const RescueParts& p = r.p;
    Rescuer& f = *p.fields;
    rt::Scene& scene = p.owner->scene();
    switch (a.step) {
    case RescueStep::Wait:
    case RescueStep::WaitDoorTime:
    case RescueStep::StartPan:
        break;
    case RescueStep::RigOff:
        p.rig->enabled = false;
        break;
    case RescueStep::TakeView:
        if (p.hasRig) r.view->emplace(f.c1, f.c2, p.rig);
        else r.view->emplace(f.c1, f.c2);
        break;
    case RescueStep::GiveBack:
        // If this walk took no view, the two priorities are put back directly, and the rig is
        // switched on only where there is one.
        if (r.view && *r.view) (*r.view)->back();
        else {
            f.c1->priority = kLivePriority;
            f.c2->priority = kIdlePriority;
            if (p.hasRig) p.rig->enabled = true;
        }
        break;
    case RescueStep::OpenDoor:
        f.Door->setVelocity({0, -kDoorSpeed * rt::engine().fixedStep()});
        if (f.D.empty()) f.D.missing();
        if (rt::Object* d = f.D.get()) scene.destroy(d, kDoorGoneAfter);
        break;
    case RescueStep::DoorDown:
        f.Door->setVelocity({0, -kDoorSpeed * rt::engine().fixedStep()});
        break;
    case RescueStep::DoorStop:
        f.Door->setVelocity({0, 0});
        break;
    case RescueStep::EffectAtGrey:
        scene.spawn(f.effect, r.greyAt, 0);
        break;
    case RescueStep::EffectAtOrange:
        scene.spawn(f.effect, (*p.orange)->position(), 0);
        break;
    case RescueStep::DestroyGrey:
        destroyIfThere(f.grey);
        break;
    case RescueStep::DestroyPeffect:
        destroyIfThere(f.peffect);
        break;
    case RescueStep::ShowSwap:
        f.swapbutton->show();
        break;
    case RescueStep::ShowHint:
        (*p.swapanim)->show();
        (*p.hintanim)->set("swapanim", true);
        break;
    case RescueStep::DestroyHint:
        destroyIfThere(*p.swapanim);
        break;
    case RescueStep::FreezeRed:
        (*p.red)->setBodyType(rt::BodyType::Static);
        break;
    case RescueStep::ThawRed:
        (*p.red)->setBodyType(rt::BodyType::Dynamic);
        break;
    case RescueStep::DestroyCheck:
        destroyIfThere(*p.bluecheck);
        destroyIfThere(f.peffect);
        break;
    case RescueStep::DestroySelf:
        // pan() reads its data from the owner, so the violet plans keep this step last.
        scene.destroy(&p.owner->object());
        break;
    }
}

// The parts live in the component that runs the sequence, which outlives it.
rt::Sequence pan(const RescueParts* parts, const RescueTimeline* steps) {
    std::optional<PanView> view;
    Run r{*parts, {}, &view};
    for (const RescueAction& a : *steps) {
        if (a.step == RescueStep::Wait) co_await rt::wait(a.seconds);
        else if (a.step == RescueStep::WaitDoorTime) co_await rt::wait(*parts->doorTime);
        else act(r, a);
    }
}

}  // namespace

rt::Object& objectOf(rt::Node& node) { return static_cast<rt::Object&>(node); }

void destroyIfThere(const rt::RefBase& ref) {
    if (ref.empty()) ref.missing();
    rt::Tracked* t = ref.target();
    if (!t) return;
    rt::Scene& scene = *rt::engine().scene();
    // Whatever is not a component is cast without a check, so a reference passed here must name a
    // component or a scene object.
    if (auto* c = dynamic_cast<rt::Component*>(t)) scene.destroy(c);
    else scene.destroy(static_cast<rt::Object*>(static_cast<rt::Node*>(t)));
}

void rescue(const RescueParts& parts, const RescuePlan& plan) {
    Run r{parts, {}};
    if (parts.atGrey) r.greyAt = parts.fields->grey->position();
    for (const RescueAction& a : plan.atOnce) {
        // The pan keeps both addresses after this call returns, so parts and plan must outlive it;
        // a local RescueParts would dangle at the first wait. The loop goes on without waiting for
        // the pan to finish.
        if (a.step == RescueStep::StartPan) parts.owner->start(pan(&parts, &plan.pan));
        else act(r, a);
    }
}

}  // namespace game
