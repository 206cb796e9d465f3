#pragma once
// What the blue quad carries and how: the rule every carrier and rider shares, the carriers,
// the switches of her collider sets and of her carrying, and the water lift.
#include <type_traits>
#include <vector>

#include "game/quads/swap_controller.h"
#include "game/flow/swap_state.h"
#include "game/story/narration.h"
#include "runtime/audio.h"
#include "runtime/graphics.h"
#include "runtime/physics.h"

namespace game {

using NoController = rt::Component;

// The rule every carrier and rider shares: a rider on the blue quad is kinematic while the blue
// quad (index 1) is selected, dynamic while index 0 or 2 is; any other index leaves it be.
void rideOn(rt::Body& rider, rt::Node& carrier, int swap);
// Riding starts only from above: a quad met from the side is pushed, not taken up (taken up, it
// would jam against its carrier).
bool fromAbove(const rt::Collider& rider, const rt::Collider& carrier);
// Riding switches a rider between kinematic and dynamic, never a frozen (static) one: exits,
// mirrors and cut scenes freeze quads on purpose, and a frozen quad made dynamic falls.
void setRiderKinematic(rt::Body& rider, bool kinematic);
// A rider let go: detached if this carrier holds it, dynamic again if it rode kinematic.
void letGo(rt::Body& rider, const rt::Node& carrier);

// ---- Carriers --------------------------------------------------------------------------

class Carrier : public rt::Component {
public:
    using Row = rt::NoRow;
    rt::Ref<rt::Body> redplayer, orangeplayer;

    void onContactBegin(const rt::Contact& other) override { carry(other); }
    void onContactContinue(const rt::Contact& other) override { carry(other); }
    void onContactEnd(const rt::Contact& other) override;

protected:
    virtual const SwapController& controller() const = 0;
    template <class C>
    static void declareFields(rt::Declare<C>& d, const rt::NoRow&);

private:
    void carry(const rt::Contact& other);
};

template <class Ctrl>
class CarrierOf : public Carrier {
public:
    rt::Ref<Ctrl> swap;

protected:
    explicit CarrierOf(const rt::NoRow&) {}
    const SwapController& controller() const override { return *swap; }
};

template <class C>
void Carrier::declareFields(rt::Declare<C>& d, const rt::NoRow&) {
    d.doc("The blue quad carries the red and orange quads that touch it.")
        .field("redplayer", &Carrier::redplayer)
        .field("orangeplayer", &Carrier::orangeplayer)
        .field("swap", &C::swap, "the level controller: its selection decides the riders' body type");
}


RT_MEMBER(BluePlayer, CarrierOf<Swap4button>)
RT_MEMBER(BluePlayerLv8, CarrierOf<Swap3ButtonLv8>)
RT_MEMBER(BluePlayerLv11, CarrierOf<Swap3ButtonLv8>)

// Switches the carrier on in water and off on the ground.
template <class Target>
class CarrierSwitch : public rt::Component {
public:
    rt::Ref<Target> blueplayer;
    void onContactBegin(const rt::Contact& other) override {
        if (other.tag() == "Water") blueplayer->enabled = true;
        else if (other.tag() == "Ground") blueplayer->enabled = false;
    }
};

class BluePlayerWater : public CarrierSwitch<BluePlayer> {
    RT_COMPONENT(BluePlayerWater)
public:
    static void declare(rt::Declare<BluePlayerWater>& d);
};

class BluePlayerWaterLv11 : public CarrierSwitch<BluePlayerLv11> {
    RT_COMPONENT(BluePlayerWaterLv11)
public:
    static void declare(rt::Declare<BluePlayerWaterLv11>& d);
};

// ---- The blue quad's collider sets and the water lift -----------------------------------

class ColliderSets : public rt::Component {
public:
    rt::Ref<rt::BoxCollider> b;
    rt::Ref<rt::CircleCollider> c1, c2, c3;
    rt::Ref<rt::BoxCollider> b2, b3;

protected:
    template <class C>
    static void declareFields(rt::Declare<C>& d, const char* doc);
    // Set A: the box `b` and the circles; set B: the boxes `b2` and `b3`.
    void useSetB(bool on);
};

template <class C>
void ColliderSets::declareFields(rt::Declare<C>& d, const char* doc) {
    d.doc(doc)
        .field("b", &ColliderSets::b, "set A: the box")
        .field("c1", &ColliderSets::c1, "set A: a circle")
        .field("c2", &ColliderSets::c2, "set A: a circle")
        .field("c3", &ColliderSets::c3, "set A: a circle")
        .field("b2", &ColliderSets::b2, "set B: a box")
        .field("b3", &ColliderSets::b3, "set B: a box");
}

class BluePlayerBoxon : public ColliderSets {
    RT_COMPONENT(BluePlayerBoxon)
public:
    static void declare(rt::Declare<BluePlayerBoxon>& d);
    void onTriggerStay(const rt::Contact& other) override;
    void onContactBegin(const rt::Contact& other) override;
};

class ChangeBlueBoxon : public ColliderSets {
    RT_COMPONENT(ChangeBlueBoxon)
public:
    static void declare(rt::Declare<ChangeBlueBoxon>& d);
    void onContactBegin(const rt::Contact& other) override;
};

class WaterupBluePlayer : public rt::Component {
    RT_COMPONENT(WaterupBluePlayer)
public:
    rt::Ref<rt::Body> blueplayer;
    static void declare(rt::Declare<WaterupBluePlayer>& d);
    void onContactBegin(const rt::Contact& other) override;
    void onContactEnd(const rt::Contact& other) override;
};

}  // namespace game
