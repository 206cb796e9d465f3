#include "game/hazards/spike_platforms.h"

#include <string_view>

#include "runtime/engine.h"

namespace game {

using enum Crusher;

// The whole relay on one component: the lower pauses of the second and third crushers last 1 s.
const RelayRow kSpikesPlatformDown{
    .crushers = {First, Second, Third},
    .steps = {{"upcheck", First, 0.1, Second, true},
              {"downcheck", First, 0.1, First, false},
              {"upcheck2", Second, 0.1, Third, true},
              {"downcheck2", Second, 1, Second, false, "spikes2up"},
              {"upcheck3", Third, 0.1, First, true},
              {"downcheck3", Third, 1, Third, false}},
    .startsFirst = true,
};
// The relay split over the crushers: every pause 0.1 s.
const RelayRow kSpikesPlatformDown2{
    .crushers = {Second, Third},
    .steps = {{"upcheck2", Second, 0.1, Third, true}, {"downcheck2", Second, 0.1, Second, false, "spikes2up"}},
};
const RelayRow kSpikesPlatformDown3{
    .crushers = {First, Third},
    .steps = {{"upcheck3", Third, 0.1, First, true}, {"downcheck3", Third, 0.1, Third, false}},
};

const SpikeMoverRow kSpikesplatformmove{.returnsHome = true, .removesGates = false};
const SpikeMoverRow kSpikesPlatformMoveLv9{.returnsHome = false, .removesGates = true};

// ---- The crusher relay -----------------------------------------------------------------

rt::Body& RelayFamily::crusher(Crusher c) const { return *crushers.at(static_cast<size_t>(c)); }

void RelayFamily::move(Crusher c, bool drops) {
    const float v = (drops ? -downspeed : upspeed) * fixedStep();
    crusher(c).setVelocity({0, v});
}

// Runs once, the first time it is enabled: a relay left switched off waits for its check.
void RelayFamily::onStart() {
    if (row_.startsFirst) move(First, true);
}

void RelayFamily::onTriggerEnter(const rt::Contact& other) {
    for (const RelayStep& s : row_.steps)
        if (other.tag() == s.sensor) return start(relay(s));
}

// A step still waiting is not cancelled by a later one.
rt::Sequence RelayFamily::relay(const RelayStep& step) {
    crusher(step.halts).setVelocity({0, 0});
    co_await rt::wait(step.wait);
    if (step.log) engine().log().write(step.log);
    move(step.moves, step.drops);
}

void SpikesCrusherCheck::declare(rt::Declare<SpikesCrusherCheck>& d) {
    d.doc("Switches the crusher relay on when the orange or violet quad walks into its trigger area.")
        .field("s", &SpikesCrusherCheck::s, "the relay it starts");
}

void SpikesCrusherCheck::onTriggerEnter(const rt::Contact& other) {
    if (other.tag() == "OrangePlayer" || other.tag() == "VioletPlayer") s->enabled = true;
}

// ---- Moving spike platforms ------------------------------------------------------------

void SpikeMover::onStart() {
    if (row_.returnsHome) currentpos = object().position();
}

void SpikeMover::onContactBegin(const rt::Contact& other) {
    const std::string& tag = other.tag();
    if (tag == "Stoper" || tag == "Right")
        platform->setVelocity({-speed1 * fixedStep(), 0});
    else if (tag == "Stoperleft" || tag == "Left")
        platform->setVelocity({speed2 * fixedStep(), 0});
    else if (tag == "OrangePlayer")
        takeOrange();
}

void SpikeMover::takeOrange() {
    LossPlan loss{.quads = {{orangeplayer, Orangeplayer, checkpoint1}}, .delay = 1, .sinkDelay = 0.2,
                  .effectAt = EffectAt::Quad};
    if (row_.returnsHome) {
        // Back to the start at once; the platform keeps its velocity.
        engine().guarded(this, [&] { object().setPosition(currentpos); });
    }
    if (row_.removesGates) {
        engine().guarded(this, [&] { scene().spawn(effect, object().position(), 0); });
        // Gates already gone (an earlier loss) are nothing to do.
        loss.afterSwap = [this] {
            for (auto* g : {&g1, &g2})
                engine().guarded(this, [&] {
                    if (g->empty() || *g) scene().destroy(g->operator->());
                });
        };
    }
    lose(std::move(loss));
}

RT_REGISTER(SpikesPlatformDown);
RT_REGISTER(SpikesPlatformDown2);
RT_REGISTER(SpikesPlatformDown3);
RT_REGISTER(SpikesCrusherCheck);
RT_REGISTER(Spikesplatformmove);
RT_REGISTER(SpikesPlatformMoveLv9);

}  // namespace game
