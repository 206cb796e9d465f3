#pragma once
// The rescue of a captive quad: what happens at once, then a pan timeline. The multi-quad
// controllers, `Check` and the violet rescue triggers each give their own two lists; the
// steps are written here once.
#include <vector>

#include "game/cameras/pan.h"
#include "runtime/fields.h"
#include "runtime/graphics.h"
#include "runtime/physics.h"

namespace game {

// Steps of a rescue, at once or in its pan.
enum class RescueStep {
    Wait,            // seconds
    WaitDoorTime,    // `doorsowntime` seconds
    StartPan,        // (at once only) starts the pan timeline
    RigOff,          // the level's camera rig switched off
    TakeView,        // c1 0, c2 10 (the rig held off for the pan, where there is one)
    GiveBack,        // c1 10, c2 0 (and the rig on again)
    OpenDoor,        // the door slides down at 100 × the fixed step; `D` destroyed 3 s later
    DoorDown,        // the door slides down, nothing else
    DoorStop,        // the door stops
    EffectAtGrey,    // a copy of `effect` where the captive stands
    EffectAtOrange,  // a copy of `effect` where the orange quad stands
    DestroyGrey,     // the captive's object
    DestroyPeffect,  // the effect around the captive
    ShowSwap,        // the swap control
    ShowHint,        // the swap hint, with its animation flag "swapanim"
    DestroyHint,
    FreezeRed,       // the red body static
    ThawRed,         // the red body dynamic
    DestroyCheck,    // `bluecheck` and `peffect`
    DestroySelf,     // the rescuing component's own object
};

struct RescueAction {
    RescueStep step;
    double seconds = 0;  // for Wait
};
using RescueTimeline = std::vector<RescueAction>;

struct RescuePlan {
    RescueTimeline atOnce;
    RescueTimeline pan;
};

// The fields every rescuing component keeps, under the names its level data gives them; each
// declares those it has. A step that needs one a component lacks is not in its plan.
struct Rescuer {
    rt::Ref<rt::Node> grey;  // the captive
    rt::TemplateRef effect;
    rt::Ref<rt::Object> peffect;
    rt::Ref<rt::Body> Door;
    rt::Ref<rt::Object> D;
    rt::Ref<rt::VirtualCamera> c1, c2;
    rt::Ref<rt::Object> swapbutton;
};

// What a rescue runs on: the rescuer's fields and the few that only some rescuers have.
struct RescueParts {
    rt::Component* owner = nullptr;
    Rescuer* fields = nullptr;
    bool atGrey = true;          // the captive's place is taken first (`Check` has no captive node)
    rt::Ref<rt::Component> rig = {};  // a copy of the member's `cm`; empty where it has none
    bool hasRig = false;
    rt::Ref<rt::Object>* swapanim = nullptr;
    rt::Ref<rt::Animator>* hintanim = nullptr;
    rt::Ref<rt::Body>* red = nullptr;
    rt::Ref<rt::Body>* orange = nullptr;
    rt::Ref<rt::Object>* bluecheck = nullptr;
    float* doorTime = nullptr;
};

// Runs the at-once list now (starting the pan where it says so). The captive's position is
// taken first, so the effect lands where it stood whatever the order of the list.
void rescue(const RescueParts& parts, const RescuePlan& plan);

// A copy of the rig reference of a member, kept with its field name for fault reports.
template <class Rig>
rt::Ref<rt::Component> rigOf(const rt::Ref<Rig>& cm) {
    rt::Ref<rt::Component> r;
    static_cast<rt::RefBase&>(r) = cm;
    return r;
}

// Destroys what a reference names; a field left unset is a level-data fault, one already
// destroyed (by an earlier, overlapping rescue) is left alone.
void destroyIfThere(const rt::RefBase& ref);

// The object a scene node belongs to (every node of a scene is an object).
rt::Object& objectOf(rt::Node& node);

}  // namespace game
