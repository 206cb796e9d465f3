/*
 * Decides what a quad's own touches do, from a table of rows instead of one class body per quad.
 * The engine's contact and trigger calls land in QuadListener, which checks the touched tag
 * against its row and then releases the controller's inputs, plays a sound, starts narration or
 * lets the orange quad ride the blue one. The rows are built by small helpers that nest, and a
 * row's flags must agree with the controller and dialog types given to its member in the header.
 */
#include "game/quads/hazard_listeners.h"

#include "runtime/engine.h"

namespace game {

// ---- Hazard listeners ------------------------------------------------------------------

namespace {

// Both film rules accept this colour in addition to their own reference sprite's.
constexpr rt::Color kPureRed{1, 0, 0, 1};

bool isBox(const rt::Contact& c) { return c.other->kind() == rt::ShapeKind::Box; }

}  // namespace

void QuadListener::onContactBegin(const rt::Contact& other) {
    for (const char* tag : row_.contactRelease)
        if (other.tag() == tag) {
            release();
            if (row_.contactRecords) swapstate->CheckSwapStatePause();
        }
    ride(other);
}

// Repeating the ride on each continued contact lets a selection changed in mid-ride reach the
// rider's body type.
void QuadListener::onContactContinue(const rt::Contact& other) { ride(other); }

// Only parting from the blue quad ends the ride, whereas Carrier lets its riders go when any
// contact ends.
void QuadListener::onContactEnd(const rt::Contact& other) {
    if (!row_.riding || other.tag() != "BluePLayer") return;
    letGo(*orangeplayer, blueplayer->object());
}

// Here self is the rider and other the carrier, the reverse of Carrier::carry. Touching a blue
// collider that is not a box only clears the parent. On a box, with the blue top at 2.0 and the
// skin of 0.1, an orange bottom at 1.95 rides, while one at 1.5 changes nothing.
void QuadListener::ride(const rt::Contact& other) {
    if (!row_.riding || other.tag() != "BluePLayer") return;
    if (!isBox(other)) orangeplayer->object().setParent(nullptr);
    else if (fromAbove(*other.self, *other.other)) rideOn(*orangeplayer, blueplayer->object(), controller().swap);
}

void QuadListener::onTriggerEnter(const rt::Contact& other) {
    const std::string& tag = other.tag();
    // This only plays the sound; the pick-up counts itself in collectibles::onTriggerEnter.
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
    // The film's colour is read once, on entry, so a film that changes while the quad is inside
    // has no effect here. Pure red takes either quad; the orange reference takes only the blue
    // quad, and the blue reference only the orange one.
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

ListenerRow row(const char* doc, std::vector<const char*> contact, std::vector<const char*> trigger) {
    ListenerRow r;
    r.doc = doc;
    r.contactRelease = std::move(contact);
    r.triggerRelease = std::move(trigger);
    return r;
}

// The records flag governs solid contacts only; the BlueLv10 film rule records whatever its value.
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

// Riding reads the controller's selection, so a rider's member needs a real controller type.
ListenerRow rider(ListenerRow r) {
    r.riding = true;
    r.collectibles = true;
    return r;
}

// Keep both release lists empty in such a row, because release() would raise a missing-controller
// error.
ListenerRow noController(ListenerRow r) {
    r.controllerField = nullptr;
    return r;
}

ListenerRow fieldS(ListenerRow r) {
    r.controllerField = "s";
    return r;
}

}  // namespace

// QuadListener keeps a reference to its row, not a copy, so the rows must outlive the components;
// namespace scope ensures that.
const ListenerRow kBluePlayerLv9 = row("The blue quad's spikes release the held inputs.", {"Spikes"}, {});
const ListenerRow kBluePlayerLv10 =
    withFilm(row("The blue quad's spikes and the films that take it release the held inputs and record the swap control.",
                 {"Spikes"}, {}),
             FilmRule::BlueLv10, true);
const ListenerRow kBluePlayerLv11Ads = row("The blue quad's spikes and water release the held inputs.", {"Spikes", "Water"}, {});
const ListenerRow kOrangePlayerLv5 =
    noController(withPickups(row("The orange quad's collectibles and narration point.", {}, {}), "dialoglv5", false, true));
const ListenerRow kOrangePlayerLv5Ads = row("The orange quad's hazards release the held inputs.", {"Spikes", "Enemy"}, {"Water"});
// Water is in both lists because solid contacts and triggers arrive through separate calls.
const ListenerRow kOrangePlayerLv7 = row("The orange quad's hazards release the held inputs.", {"Spikes", "Water"}, {"Water"});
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
// Built by hand since the helpers that turn on collectibles also set narration fields or riding.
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

}  // namespace game
