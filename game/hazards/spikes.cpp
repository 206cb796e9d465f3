#include "game/hazards/spikes.h"

#include <array>

#include "runtime/engine.h"

namespace game {

// The family's table: the quads each member takes (in the order the tags are tested), the
// names its level data gives their fields, the delay and the departures.
const SpikeRow kSpikes{{{"RedPlayer", "redplayer", "rp", 1}, {"VioletPlayer", "violetplayer", "vp", 1}}};
const SpikeRow kSpikesLv4{{{"VioletPlayer", "violetplayer", "vp", 1}, {"RedPlayer", "redplayer", "rp", 1}},
                          1.5, false};
// The fields named for orange hold the violet quad.
const SpikeRow kSpikesLv5{{{"VioletPlayer", "orangeplayer", "op", 1}}};
const SpikeRow kSpikesLv6{{{"VioletPlayer", "violetplayer", "vp", 1},
                           {"RedPlayer", "redplayer", "red", 1},
                           {"OrangePlayer", "orangeplayer", "op", 1}}};
// The fields named for violet hold the blue quad.
const SpikeRow kspikeslv9{{{"BluePLayer", "violetplayer", "vp", 1},
                           {"RedPlayer", "redplayer", "red", 1},
                           {"OrangePlayer", "orangeplayer", "op", 1}}};
const SpikeRow kSpikesLV10{{{"RedPlayer", "redplayer", "rr", 1},
                            {"OrangePlayer", "op", "oo", 2, "orangeplayer"},
                            {"BluePLayer", "bp", "bb", 3, "blueplayer"}},
                           1, true, BlueDeparture::ShowsSwap};
const SpikeRow kSpikesLv11{{{"RedPlayer", "redplayer", "red", 1},
                            {"OrangePlayer", "op", "orange", 2, "orangeplayer"},
                            {"BluePLayer", "bp", "blue", 3, "blueplayer"}},
                           1, true, BlueDeparture::TeamLoss};

namespace {

bool isBlue(const SpikeSlot& s) { return std::string_view(s.tag) == "BluePLayer"; }

// Straight down at speed × the fixed step, set once.
void drop(rt::Body& body, float speed, float fixedStep) { body.setVelocity({0, -speed * fixedStep}); }

// Gone already (destroyed) reads as nothing to do; never set is a level-data fault.
template <class T>
T* present(const rt::Ref<T>& r) {
    if (!r.empty() && !r) return nullptr;
    return r.operator->();
}

}  // namespace

LostQuad SpikeFamily::lostQuad(size_t slot) const {
    const SpikeSlot& s = row_.slots[slot];
    LostQuad q{quads[slot].object, quads[slot].body, checkpoints[s.checkpoint - 1]};
    if (s.sprite) q.moved = quads[slot].sprite;
    return q;
}

void SpikeFamily::onContactBegin(const rt::Contact& other) {
    const std::string& tag = other.tag();
    for (size_t i = 0; i < row_.slots.size(); ++i) {
        if (tag != row_.slots[i].tag) continue;
        if (!firstTouch(other, row_.delay)) return;
        if (row_.blue == BlueDeparture::TeamLoss && isBlue(row_.slots[i]) && quads[0].body->isKinematic() &&
            quads[1].body->isKinematic())
            takeTeam();
        else
            take(i);
        return;
    }
}

void SpikeFamily::take(size_t slot) {
    LossPlan loss{.quads = {lostQuad(slot)}, .delay = row_.delay, .staticOnFailure = row_.staticOnFailure};
    if (row_.blue == BlueDeparture::ShowsSwap && isBlue(row_.slots[slot])) {
        engine().log().write("Blue");
        // Riders on the blue quad stay where they are; the control comes back even if the
        // blue quad's own listener recorded it a second time.
        loss.swap = SwapOnRespawn::RestoreThenShow;
        loss.riders = {Place(quads[0].object), Place(quads[1].sprite)};
    }
    lose(std::move(loss));
}

// Blue carrying red and orange: all three go, and come back, together; one life for the team.
void SpikeFamily::takeTeam() {
    quads[1].sprite->object().setParent(nullptr);
    quads[0].object->setParent(nullptr);
    quads[0].body->setKinematic(false);
    quads[1].body->setKinematic(false);
    lose({.quads = {lostQuad(2), lostQuad(1), lostQuad(0)}, .delay = row_.delay, .staticOnFailure = row_.staticOnFailure});
}

// ---- Small spike devices ----------------------------------------------------------------

void SpikesCheck::declare(rt::Declare<SpikesCheck>& d) {
    d.doc("Drops a spike when the orange quad walks into its trigger area.")
        .field("spikes", &SpikesCheck::spikes, "the spike body that is dropped")
        .field("speed", &SpikesCheck::speed, "drop factor: velocity is speed × the fixed step, downward");
}

void SpikesCheck::onTriggerEnter(const rt::Contact& other) {
    if (other.tag() == "OrangePlayer") drop(*spikes, speed, fixedStep());
}

namespace {

struct Release {
    const char* spike;    // the field of the falling spike
    const char* removed;  // the field of what goes a second after it
    double waitAfter;     // before the next release
};

// The cascade: 0.1 s after the ground is met, then these, 2.7 s in all.
constexpr double kFirstWait = 0.1;
constexpr std::array<Release, 9> kCascade{{
    {"spikes2", "spikes21", 0.2},
    {"spikes3", "spikes31", 0.2},
    {"spikes4", "spikes41", 0.3},
    {"spikes5", "spikes51", 0.3},
    {"spikes6", "spikes61", 0.4},
    {"spikes7", "spikes71", 0.4},
    {"spikes8", "spikes81", 0.4},
    {"spikes9", "spikes91", 0.4},
    {"spikes10", "spikes101", 0},
}};
static_assert(kCascade.size() == std::tuple_size<decltype(SpikesDown::drops)>::value);

}  // namespace

void SpikesDown::declare(rt::Declare<SpikesDown>& d) {
    d.doc("On meeting the ground, releases nine falling spikes in turn and removes each a second later.");
    for (size_t i = 0; i < kCascade.size(); ++i)
        d.slot(kCascade[i].spike, &SpikesDown::drops, i, &Drop::spike, "a falling spike, in release order");
    d.field("speed", &SpikesDown::speed, "drop factor: velocity is speed × the fixed step, downward");
    for (size_t i = 0; i < kCascade.size(); ++i)
        d.slot(kCascade[i].removed, &SpikesDown::drops, i, &Drop::removed,
               "destroyed 1 s after the matching spike is released");
    d.op("fall", &SpikesDown::fall);
}

void SpikesDown::onContactBegin(const rt::Contact& other) {
    if (other.tag() == "Ground") start(fall());
}

// Every contact with the ground starts another cascade; spikes that are gone by then are skipped.
rt::Sequence SpikesDown::fall() {
    co_await rt::wait(kFirstWait);
    for (size_t i = 0; i < kCascade.size(); ++i) {
        engine().guarded(this, [&] {
            if (rt::Body* b = present(drops[i].spike)) drop(*b, speed, fixedStep());
        });
        engine().guarded(this, [&] {
            if (rt::Object* o = present(drops[i].removed)) scene().destroy(o, 1);
        });
        if (kCascade[i].waitAfter > 0) co_await rt::wait(kCascade[i].waitAfter);
    }
}

void SpikesCrusherStops::declare(rt::Declare<SpikesCrusherStops>& d) {
    d.doc("Removes three objects when the orange or violet quad walks into its trigger area.")
        .field("g1", &SpikesCrusherStops::g1)
        .field("g2", &SpikesCrusherStops::g2)
        .field("g3", &SpikesCrusherStops::g3);
}

void SpikesCrusherStops::onTriggerEnter(const rt::Contact& other) {
    if (other.tag() != "OrangePlayer" && other.tag() != "VioletPlayer") return;
    for (auto* g : {&g1, &g2, &g3})
        if (rt::Object* o = present(*g)) scene().destroy(o);
}

void SpikeCarrierSwitch::onTriggerEnter(const rt::Contact& other) {
    if (other.tag() == "RedPlayer" || other.tag() == "OrangePlayer") b->enabled = moves_;
}

RT_REGISTER(Spikes);
RT_REGISTER(SpikesLv4);
RT_REGISTER(SpikesLv5);
RT_REGISTER(SpikesLv6);
RT_REGISTER(spikeslv9);
RT_REGISTER(SpikesLV10);
RT_REGISTER(SpikesLv11);
RT_REGISTER(SpikesCheck);
RT_REGISTER(SpikesDown);
RT_REGISTER(SpikesCrusherStops);
RT_REGISTER(MoveSpikesLv15);
RT_REGISTER(StopMoveSpikesLv15);

}  // namespace game
