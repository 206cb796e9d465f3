/*
 * Lets quads ride on one another, switches the blue quad's collider sets, reacts to hazards and
 * pick-ups, and moves two nodes with the device's tilt. Riding starts from contacts: Carrier (on
 * the carrier) and QuadListener (on the rider) both check fromAbove, then rideOn parents the rider
 * and sets its body type from the controller's swap value; letGo undoes this when a contact ends.
 * QuadListener holds one shared set of reactions, and the constant ListenerRow of each member
 * decides which of them run. Those rows are composed by small helpers that each take a row, change
 * a few fields and return it.
 */
#include "game/quads/abilities.h"

#include "runtime/engine.h"

namespace quads {

const rt::NoRow kBluePlayer{}, kBluePlayerLv8{}, kBluePlayerLv11{};

// Parenting makes the rider follow the carrier's node; swap then picks the body type. With 1 the
// rider becomes kinematic, with 0 or 2 dynamic, and with another value it keeps the type it had.
// Contact steps repeat this call, so a changed swap takes effect while the rider is still on
// board.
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

// A static body is left alone in both directions, so riding cannot unfreeze a quad. The velocity
// is cleared only on the change to kinematic; repeated calls during a ride find the body already
// kinematic and skip that.
void setRiderKinematic(rt::Body& rider, bool kinematic) {
    if (rider.bodyType() == rt::BodyType::Static) return;
    // A kinematic rider moves with its carrier only: a fall kept from a step spent dynamic would
    // press it into the carrier, and the carrier down into the water, a little more every step.
    if (kinematic && !rider.isKinematic()) rider.setVelocity({0, 0});
    rider.setKinematic(kinematic);
}

// The parent is cleared only if it is this carrier, so a rider attached elsewhere stays attached.
// A static body fails the kinematic test and keeps its type.
void letGo(rt::Body& rider, const rt::Node& carrier) {
    if (rider.object().parent() == &carrier) rider.object().setParent(nullptr);
    if (rider.isKinematic()) rider.setKinematic(false);
}

// ---- Carriers --------------------------------------------------------------------------

// A carrier switched off by its carrier switch carries no one; the engine still calls it.
void Carrier::carry(const rt::Contact& other) {
    // Here self is the carrier and other is the rider; QuadListener::ride passes them the other
    // way round because it sits on the rider.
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
    // Both sets are written on each call, so one is on and the other off whatever the state
    // before. That makes repeated calls harmless, as onTriggerStay needs.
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

// Staying, not just entering, selects set B, so a switch to set A made while the blue quad is
// still inside is overridden at the next stay call. The tag is compared exactly, with its capital
// L.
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

// Changes the parent only; unlike rideOn it leaves the blue quad's body type as it is.
void WaterupBluePlayer::onContactBegin(const rt::Contact& other) {
    if (other.tag() == "BluePLayer") blueplayer->object().setParent(&object());
}

void WaterupBluePlayer::onContactEnd(const rt::Contact&) { blueplayer->object().setParent(nullptr); }

// ---- Hazard listeners ------------------------------------------------------------------

namespace {

constexpr rt::Color kPureRed{1, 0, 0, 1};

bool isBox(const rt::Contact& c) { return c.other->kind() == rt::ShapeKind::Box; }

}  // namespace

void QuadListener::onContactBegin(const rt::Contact& other) {
    // The tags are compared by content, and swapstate is touched here only if the row records.
    for (const char* tag : row_.contactRelease)
        if (other.tag() == tag) {
            release();
            if (row_.contactRecords) swapstate->CheckSwapStatePause();
        }
    ride(other);
}

void QuadListener::onContactContinue(const rt::Contact& other) { ride(other); }

// The end of contact with any one of the blue quad's shapes lets the orange quad go. If a box
// still touches from below, the next onContactContinue attaches it again.
void QuadListener::onContactEnd(const rt::Contact& other) {
    if (!row_.riding || other.tag() != "BluePLayer") return;
    letGo(*orangeplayer, blueplayer->object());
}

// Only the blue quad's boxes carry. Touching another of its shapes clears the orange quad's
// parent, whatever it was, without changing the body type. A box touched from the side or from
// below changes nothing.
void QuadListener::ride(const rt::Contact& other) {
    if (!row_.riding || other.tag() != "BluePLayer") return;
    if (!isBox(other)) orangeplayer->object().setParent(nullptr);
    else if (fromAbove(*other.self, *other.other)) rideOn(*orangeplayer, blueplayer->object(), controller().swap);
}

// The tests are independent, so one trigger can set off several reactions. The fields a,
// DialogCanvas and film are used only when the row turns on the matching reaction.
void QuadListener::onTriggerEnter(const rt::Contact& other) {
    const std::string& tag = other.tag();
    if (row_.collectibles && tag == "Colectibles") a->play();
    if (row_.point1 && tag == "point1") {
        DialogCanvas->show();
        narration().point1();
    }
    if (row_.point2 && tag == "point2") {
        DialogCanvas->show();
        narration().point2();
    }
    for (const char* t : row_.triggerRelease)
        if (tag == t) release();
    // The colour is read from the film field, not from the object entered, at the moment of entry.
    // Pure red acts under both rules; otherwise BlueLv10 reacts to the orange colour and
    // OrangeLv10 to the blue one.
    if (tag == "Spikes" && row_.film != FilmRule::None) {
        const rt::Color c = film->color;
        if (row_.film == FilmRule::BlueLv10 && (c == orangecolor->color || c == kPureRed)) {
            swapstate->CheckSwapStatePause();
            release();
        } else if (row_.film == FilmRule::OrangeLv10 && (c == kPureRed || c == bluecolor->color)) {
            release();
        }
    }
}

namespace {

// The two lists have the same type, so their order matters: solid contacts first, triggers second.
// The row keeps the bare pointers, so the tags must outlive it, as string literals do.
ListenerRow row(const char* doc, std::vector<const char*> contact, std::vector<const char*> trigger) {
    ListenerRow r;
    r.doc = doc;
    r.contactRelease = std::move(contact);
    r.triggerRelease = std::move(trigger);
    return r;
}

ListenerRow withFilm(ListenerRow r, FilmRule film, bool records) {
    r.film = film;
    r.contactRecords = records;
    return r;
}

ListenerRow withPickups(ListenerRow r, const char* dialog, bool point1, bool point2) {
    r.collectibles = true;
    r.dialogField = dialog;
    r.point1 = point1;
    r.point2 = point2;
    return r;
}

ListenerRow rider(ListenerRow r) {
    r.riding = true;
    r.collectibles = true;
    return r;
}

// The two rows built with this list no release tags and are not passed through rider().
ListenerRow noController(ListenerRow r) {
    r.controllerField = nullptr;
    return r;
}

ListenerRow fieldS(ListenerRow r) {
    r.controllerField = "s";
    return r;
}

}  // namespace

const ListenerRow kBluePlayerLv9 = row("The blue quad's spikes release the held inputs.", {"Spikes"}, {});
// A solid Spikes contact releases and records whatever the film's colour; a Spikes trigger does so
// only when the colour matches the film rule.
const ListenerRow kBluePlayerLv10 =
    withFilm(row("The blue quad's spikes and the films that take it release the held inputs and record the swap control.",
                 {"Spikes"}, {}),
             FilmRule::BlueLv10, true);
const ListenerRow kBluePlayerLv11Ads = row("The blue quad's spikes and water release the held inputs.", {"Spikes", "Water"}, {});
// The last two arguments are point1 and point2, so this row answers point2 only.
const ListenerRow kOrangePlayerLv5 =
    noController(withPickups(row("The orange quad's collectibles and narration point.", {}, {}), "dialoglv5", false, true));
const ListenerRow kOrangePlayerLv5Ads = row("The orange quad's hazards release the held inputs.", {"Spikes", "Enemy"}, {"Water"});
const ListenerRow kOrangePlayerLv7 = row("The orange quad's hazards release the held inputs.", {"Spikes", "Water"}, {"Water"});
// Water stands in both lists, so it releases the inputs whether its collider is solid or a
// trigger.
const ListenerRow kOrangePlayerLv8 = rider(withPickups(
    row("The orange quad rides the blue one; its hazards release the held inputs; its pick-ups and narration points.",
        {"Spikes", "Water"}, {"Water"}),
    "dialoglv8", true, true));
const ListenerRow kOrangePlayerLv9 = row("The orange quad's hazards release the held inputs.", {"Spikes", "Water"}, {});
const ListenerRow kOrangePlayerLv10 =
    withFilm(row("The orange quad's spikes and the films that take it release the held inputs.", {"Spikes"}, {}),
             FilmRule::OrangeLv10, false);
const ListenerRow kOrangePlayerLv12 = row("The orange quad's hazards release the held inputs.", {"Spikes", "Enemy"}, {"Spikes"});
const ListenerRow kOrangePlayerLv15 = withPickups(
    row("The orange quad's hazards release the held inputs; its pick-ups and narration point.", {"Spikes"}, {"Water"}),
    "dialoglv15", true, false);
const ListenerRow kOrangePlayer = rider(row("The orange quad rides the blue one; its pick-ups.", {}, {}));
const ListenerRow kOrangePlayerLv11 = rider(row("The orange quad rides the blue one; its pick-ups.", {}, {}));
// Built in place because withPickups would also set a dialog field and rider() would also turn
// riding on.
const ListenerRow kVioletPlayer = noController([] {
    ListenerRow r = row("The violet quad's pick-ups.", {}, {});
    r.collectibles = true;
    return r;
}());
const ListenerRow kVioletPlayerLv3 = row("The violet quad's hazards release the held inputs.", {"Spikes"}, {"Water"});
const ListenerRow kVioletPlayerLv4 = row("The violet quad's hazards release the held inputs.", {"Spikes", "Enemy"}, {"Water"});
const ListenerRow kVioletPlayerLv12 =
    fieldS(row("The violet quad's hazards release the held inputs.", {"Spikes", "Enemy"}, {"Spikes"}));
const ListenerRow kVioletPlayerLv151 = fieldS(row("The violet quad's hazards release the held inputs.", {"Spikes"}, {"Water"}));

// ---- Tilt ------------------------------------------------------------------------------

void Gyro::declare(rt::Declare<Gyro>& d) {
    d.doc("Moves two nodes with the device's tilt, where it has an orientation sensor.")
        .field("e1", &Gyro::e1, "moves with the tilt")
        .field("e2", &Gyro::e2, "moves against the tilt")
        .field("speed", &Gyro::speed, "tilt factor of e1")
        .field("speed2", &Gyro::speed2, "tilt factor of e2");
    d.op("ButtonClick", &Gyro::ButtonClick).op("ButtonClick2", &Gyro::ButtonClick2);
}

// Without a sensor the flag stays false, and onStep then leaves both nodes where the level put
// them.
void Gyro::onStart() {
    rt::Device& device = engine().device();
    if (!device.hasOrientationSensor()) return;
    device.enableOrientationSensor();
    gyroEnabled_ = true;
}

// Sets absolute local positions, so the nodes move about their parents' origins. With q.x at 0.2,
// speed 10 puts e1 at x = 2, and speed2 5 puts e2 at x = -1. Only x and y of the quaternion are
// used.
void Gyro::onStep() {
    if (!gyroEnabled_) return;
    const rt::Quat q = engine().device().orientation();
    e1->setLocalPosition({q.x * speed, q.y * speed});
    e2->setLocalPosition({-q.x * speed2, -q.y * speed2});
}

// Each press raises e1's factor by 1 without an upper limit, and the next onStep uses it.
void Gyro::ButtonClick() {
    rt::Device& device = engine().device();
    device.vibrate(device.hasVibrator() ? 100 : 20);
    speed += 1;
}

void Gyro::ButtonClick2() {
    rt::Device& device = engine().device();
    device.vibrate(device.hasVibrator() ? 50 : 20);
    speed2 += 1;
}

RT_REGISTER(BluePlayer);
RT_REGISTER(BluePlayerLv8);
RT_REGISTER(BluePlayerLv11);
RT_REGISTER(BluePlayerWater);
RT_REGISTER(BluePlayerWaterLv11);
RT_REGISTER(BluePlayerBoxon);
RT_REGISTER(ChangeBlueBoxon);
RT_REGISTER(WaterupBluePlayer);
RT_REGISTER(BluePlayerLv9);
RT_REGISTER(BluePlayerLv10);
RT_REGISTER(BluePlayerLv11Ads);
RT_REGISTER(OrangePlayerLv5);
RT_REGISTER(OrangePlayerLv5Ads);
RT_REGISTER(OrangePlayerLv7);
RT_REGISTER(OrangePlayerLv8);
RT_REGISTER(OrangePlayerLv9);
RT_REGISTER(OrangePlayerLv10);
RT_REGISTER(OrangePlayerLv12);
RT_REGISTER(OrangePlayerLv15);
RT_REGISTER(OrangePlayer);
RT_REGISTER(OrangePlayerLv11);
RT_REGISTER(VioletPlayer);
RT_REGISTER(VioletPlayerLv3);
RT_REGISTER(VioletPlayerLv4);
RT_REGISTER(VioletPlayerLv12);
RT_REGISTER(VioletPlayerLv151);
RT_REGISTER(Gyro);

}  // namespace quads
