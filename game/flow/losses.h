#pragma once
// Loss and respawn: the one piece of code every lethal device (spikes, films, water, spike
// platforms, the lethal rotating platform, Tris) runs when it takes a quad. The lives it runs
// down, and the level failure it may bring, are game/flow/lives.h.
//
// A loss, at once: the swap control is recorded and hidden; a loss at "0" fails the level (and
// the lost quad's body becomes static); sound, animation flag "play", vibration; the loss effect;
// the quad is hidden. After the device's delay, the respawn: the swap control is restored unless
// the level-failed panel is up; the quad is put back at its checkpoint, shown and made dynamic;
// "play" is cleared; the counter steps down once.
//
// A device calls it in a line:
//     lose({.quads = {{redplayer, rp, checkpoint1}}, .delay = 1.5});
// and states its departures (a sinking delay, a team of quads, riders to detach, a swap control
// shown directly, hooks) in the same LossPlan. A double loss is two calls.
//
// The sequence runs on the lost quad (its body), not on the device, and holds its own copies of
// the references it needs: a device destroyed meanwhile (a Tri that met spikes, a falling spike
// removed a second after it struck) still gets its quad back. Each numbered step is a step of its
// own: a reference the level data left out stops that step only, so a quad is never left hidden.
#include <functional>
#include <utility>
#include <vector>

#include "game/flow/lives.h"
#include "runtime/audio.h"
#include "runtime/graphics.h"
#include "runtime/physics.h"
#include "runtime/ui.h"

namespace game {

// Anything that stands in the scene: an object, a node, or a component (its object). It keeps
// the reference it was made from, so a missing one is reported under its own field's name.
class Place {
public:
    Place() = default;
    template <class T>
    Place(const rt::Ref<T>& ref) : ref_(ref), given_(true) {}  // NOLINT: any reference is a place
    bool given() const { return given_; }
    rt::Node& node() const;  // raises the missing-reference fault of its field
    void unbind();           // a loss's copy: faults name the field, not a device that may be gone

private:
    rt::RefBase ref_;
    bool given_ = false;
};

// One quad taken by a loss.
struct LostQuad {
    rt::Ref<rt::Object> object = {};  // hidden at the loss, shown at the respawn
    rt::Ref<rt::Body> body = {};      // static when the loss fails the level; dynamic at the respawn
    Place checkpoint = {};            // put back at its full position
    Place moved = {};                 // what is moved there, when not `object` (a position node, a sprite)
    bool hide = true;                 // false: a rider, moved and made dynamic but never hidden or shown
    bool detach = false;              // detached from any parent before it is moved
};

enum class EffectAt {
    Device,  // where the device stood at the loss
    Quad,    // where the first quad is when it vanishes
    None,    // no effect
};

enum class SwapOnRespawn {
    Restore,          // CheckSwapStateResume unless the panel is up
    RestoreThenShow,  // that, then show the swap control whatever the panel (blue-quad respawns)
    RestoreOrShow,    // restore when the panel is down, show it when the panel is up
};

// The fields a lethal device shares with every other, copied for one loss.
struct LossKit {
    rt::TemplateRef effect = {};      // the loss effect
    rt::Ref<rt::AudioSource> a = {};  // the loss sound
    rt::Ref<rt::Animator> anim = {};  // the loss animation, flag "play"
    rt::Ref<rt::Text> t = {};         // the lives counter
    FailureScreen screen = {};
};

struct LossPlan {
    std::vector<LostQuad> quads = {};          // the first is "the lost quad": effect, static on failure
    double delay = 1.5;                        // seconds from the vanishing to the respawn
    double sinkDelay = 0;                      // seconds from the loss to the vanishing; the quad stays visible
    EffectAt effectAt = EffectAt::Device;
    rt::Vec2 devicePosition = {};              // for EffectAt::Device (LethalDevice::lose fills it)
    bool staticOnFailure = true;               // the first quad's body becomes static when the level fails
    int vibrateMs = 100;                       // on a device with a vibrator
    int vibrateFallbackMs = 50;                // on one that reports none
    SwapOnRespawn swap = SwapOnRespawn::Restore;
    std::vector<Place> riders = {};            // detached from any parent right before the quads are put back
    std::function<void()> afterSwap = {};      // right after the respawn's swap-control step
    std::function<void()> afterPutBack = {};   // right after the quads are put back
    rt::Ref<rt::Component> device = {};        // the hooks run only while it is there; empty: always
    LossKit kit = {};                          // LethalDevice::lose fills it from its fields
};

// The loss and its respawn as one timed sequence; start it on the component that should own it.
rt::Sequence loseAndRespawn(LossPlan plan);
// Starts it on the lost quad's body (on `fallback` when the body is missing).
void startLoss(rt::Component& fallback, LossPlan plan);

// A lethal device: the shared fields, and `lose` to take quads with them.
class LethalDevice : public FailureFields {
public:
    rt::TemplateRef effect;
    rt::Ref<rt::AudioSource> a;
    rt::Ref<rt::Animator> anim;
    rt::Ref<rt::Text> t;

    LossKit kit() const;
    // Fills the kit, this device's position and `device`, and starts the loss.
    void lose(LossPlan plan);

protected:
    // A quad meets a device with every collider of its that touches: false for all but the first
    // of them while the quad is being lost (`seconds` from that first touch), which is one touch.
    bool firstTouch(const rt::Contact& other, double seconds);
    // `effect`, which comes first in every device.
    template <class C>
    static void declareEffect(rt::Declare<C>& d);
    // `a`, `anim`, `anim1`, `t`, `panel`, the HUD controls, `swap` and, unless false, `swapstate`.
    template <class C>
    static void declareShared(rt::Declare<C>& d, bool withSwapState = true);
    template <class C>
    static void declareSwapState(rt::Declare<C>& d);

private:
    std::vector<std::pair<const rt::Body*, double>> touched_;  // quads being lost here, and since when
};

template <class C>
void LethalDevice::declareEffect(rt::Declare<C>& d) {
    d.field("effect", &LethalDevice::effect, "the loss effect", rt::role("losseffect"));
}

template <class C>
void LethalDevice::declareShared(rt::Declare<C>& d, bool withSwapState) {
    d.field("a", &LethalDevice::a, "the loss sound", rt::role("loss"))
        .field("anim", &LethalDevice::anim, "the loss animation (flag \"play\")", rt::role("loss"))
        .field("anim1", &FailureFields::anim1, "the level-failed panel's animation (flag \"lvlfailed\")", rt::role("failed"))
        .field("t", &LethalDevice::t, "the lives counter, shared by every lethal device of the level", rt::role("lives"))
        .field("panel", &FailureFields::panel, "the level-failed panel", rt::role("failed"));
    declareHud(d);
    d.field("swap", &FailureFields::swap, "the swap control", rt::role("swap"));
    if (withSwapState) declareSwapState(d);
}

template <class C>
void LethalDevice::declareSwapState(rt::Declare<C>& d) {
    d.field("swapstate", &FailureFields::swapstate, "keeps the swap control's visibility across the loss", rt::role("swapstate"));
}

}  // namespace game
