#include "game/quads/carriers.h"

#include "runtime/engine.h"

namespace game {

const rt::NoRow kBluePlayer{}, kBluePlayerLv8{}, kBluePlayerLv11{};

void rideOn(rt::Body& rider, rt::Node& carrier, int swap) {
    rider.object().setParent(&carrier);
    if (swap == 1) setRiderKinematic(rider, true);
    else if (swap == 0 || swap == 2) setRiderKinematic(rider, false);
}

namespace {

constexpr float kRideSkin = 0.1f;  // how far a resting or landing rider may sink into its carrier

}  // namespace

bool fromAbove(const rt::Collider& rider, const rt::Collider& carrier) {
    return rider.bounds().min.y >= carrier.bounds().max.y - kRideSkin;
}

void setRiderKinematic(rt::Body& rider, bool kinematic) {
    if (rider.bodyType() == rt::BodyType::Static) return;
    // A kinematic rider moves with its carrier only: a fall kept from a step spent dynamic would
    // press it into the carrier, and the carrier down into the water, a little more every step.
    if (kinematic && !rider.isKinematic()) rider.setVelocity({0, 0});
    rider.setKinematic(kinematic);
}

void letGo(rt::Body& rider, const rt::Node& carrier) {
    if (rider.object().parent() == &carrier) rider.object().setParent(nullptr);
    if (rider.isKinematic()) rider.setKinematic(false);
}

// ---- Carriers --------------------------------------------------------------------------

// A carrier switched off by its carrier switch carries no one; the engine still calls it.
void Carrier::carry(const rt::Contact& other) {
    if (!enabled || !fromAbove(*other.other, *other.self)) return;
    const std::string& tag = other.tag();
    if (tag == "RedPlayer") rideOn(*redplayer, object(), controller().swap);
    else if (tag == "OrangePlayer") rideOn(*orangeplayer, object(), controller().swap);
}

// Any contact of the blue quad ending lets both riders go; one still touching is taken up
// again at the next contact step. A quad it does not carry keeps its parent, and a frozen one
// (at an exit) stays frozen.
void Carrier::onContactEnd(const rt::Contact&) {
    for (rt::Body* rider : {&*redplayer, &*orangeplayer}) letGo(*rider, object());
}

void BluePlayerWater::declare(rt::Declare<BluePlayerWater>& d) {
    d.doc("Switches the blue quad's carrier on when it touches water and off on the ground.")
        .field("blueplayer", &BluePlayerWater::blueplayer, "the carrier component");
}

void BluePlayerWaterLv11::declare(rt::Declare<BluePlayerWaterLv11>& d) {
    d.doc("Switches the blue quad's carrier on when it touches water and off on the ground.")
        .field("blueplayer", &BluePlayerWaterLv11::blueplayer, "the carrier component");
}

// ---- Collider sets and the water lift ---------------------------------------------------

void ColliderSets::useSetB(bool on) {
    b2->setEnabled(on);
    b3->setEnabled(on);
    b->setEnabled(!on);
    c1->setEnabled(!on);
    c2->setEnabled(!on);
    c3->setEnabled(!on);
}

void BluePlayerBoxon::declare(rt::Declare<BluePlayerBoxon>& d) {
    declareFields(d, "A zone that gives the blue quad its two boxes (set B) while it is inside.");
}

void BluePlayerBoxon::onTriggerStay(const rt::Contact& other) {
    if (other.tag() == "BluePLayer") useSetB(true);
}

void BluePlayerBoxon::onContactBegin(const rt::Contact& other) {
    if (other.tag() == "BluePLayer") useSetB(true);
}

void ChangeBlueBoxon::declare(rt::Declare<ChangeBlueBoxon>& d) {
    declareFields(d, "Gives the blue quad back its box and circles (set A) when it touches this.");
}

void ChangeBlueBoxon::onContactBegin(const rt::Contact& other) {
    if (other.tag() == "BluePLayer") useSetB(false);
}

void WaterupBluePlayer::declare(rt::Declare<WaterupBluePlayer>& d) {
    d.doc("Rising water that lifts the blue quad with it.")
        .field("blueplayer", &WaterupBluePlayer::blueplayer, "the blue quad's body");
}

void WaterupBluePlayer::onContactBegin(const rt::Contact& other) {
    if (other.tag() == "BluePLayer") blueplayer->object().setParent(&object());
}

void WaterupBluePlayer::onContactEnd(const rt::Contact&) { blueplayer->object().setParent(nullptr); }

RT_REGISTER(BluePlayer);
RT_REGISTER(BluePlayerLv8);
RT_REGISTER(BluePlayerLv11);
RT_REGISTER(BluePlayerWater);
RT_REGISTER(BluePlayerWaterLv11);
RT_REGISTER(BluePlayerBoxon);
RT_REGISTER(ChangeBlueBoxon);
RT_REGISTER(WaterupBluePlayer);

}  // namespace game
