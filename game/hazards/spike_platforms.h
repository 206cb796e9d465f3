#pragma once
// Spike platforms: the crusher relay (three spiked crushers that drop and rise in turn, each
// handing over to the next at its top) and the moving spike platforms that shuttle between
// stoppers and take the orange quad.
#include <array>
#include <vector>

#include "game/flow/losses.h"

namespace game {

// ---- The crusher relay -----------------------------------------------------------------

enum class Crusher { First, Second, Third };

// What one sensor does: halt a crusher, wait, set one moving.
struct RelayStep {
    const char* sensor;  // the sensor's tag
    Crusher halts;
    double wait;
    Crusher moves;
    bool drops;          // false: rises
    const char* log = nullptr;
};

struct RelayRow {
    std::vector<Crusher> crushers;  // the crusher fields it holds, in field order
    std::vector<RelayStep> steps;
    bool startsFirst = false;       // its start step drops the first crusher
};

class RelayFamily : public rt::Component {
public:
    using Row = RelayRow;
    std::array<rt::Ref<rt::Body>, 3> crushers;  // by Crusher: spikes, spikes2, spikes3
    float downspeed = 100;
    float upspeed = 100;

    void onStart() override;
    void onTriggerEnter(const rt::Contact& other) override;

protected:
    explicit RelayFamily(const RelayRow& row) : row_(row) {}
    template <class C>
    static void declareFields(rt::Declare<C>& d, const RelayRow& row);

private:
    rt::Body& crusher(Crusher c) const;
    void move(Crusher c, bool drops);
    rt::Sequence relay(const RelayStep& step);
    const RelayRow& row_;
};

template <class C>
void RelayFamily::declareFields(rt::Declare<C>& d, const RelayRow& row) {
    static constexpr const char* names[] = {"spikes", "spikes2", "spikes3"};
    d.doc("Crusher relay: at each sensor its crusher halts, and a moment later one crusher drops or rises.");
    for (Crusher c : row.crushers)
        d.slot(names[static_cast<size_t>(c)], &RelayFamily::crushers, static_cast<size_t>(c), "a crusher's body");
    d.field("downspeed", &RelayFamily::downspeed, "drop factor: speed × the fixed step, downward")
        .field("upspeed", &RelayFamily::upspeed, "rise factor: speed × the fixed step, upward");
}

RT_MEMBER(SpikesPlatformDown, RelayFamily)
RT_MEMBER(SpikesPlatformDown2, RelayFamily)
RT_MEMBER(SpikesPlatformDown3, RelayFamily)

// Starts the relay when the orange or violet quad walks in (once: a start runs once).
class SpikesCrusherCheck : public rt::Component {
    RT_COMPONENT(SpikesCrusherCheck)
public:
    rt::Ref<SpikesPlatformDown> s;
    static void declare(rt::Declare<SpikesCrusherCheck>& d);
    void onTriggerEnter(const rt::Contact& other) override;
};

// ---- Moving spike platforms ------------------------------------------------------------

struct SpikeMoverRow {
    bool returnsHome;  // back at `currentpos` at once on a loss
    bool removesGates; // a second effect at the platform at once; g1 and g2 destroyed at the respawn
};

class SpikeMover : public LethalDevice {
public:
    using Row = SpikeMoverRow;
    rt::Ref<rt::Body> platform;
    float speed1 = 200;  // leftward
    float speed2 = 100;  // rightward
    rt::Vec2 currentpos;
    rt::Ref<rt::Object> orangeplayer;
    rt::Ref<rt::Body> Orangeplayer;
    rt::Ref<rt::Node> checkpoint1;
    rt::Ref<rt::Object> g1, g2;

    void onStart() override;
    void onContactBegin(const rt::Contact& other) override;

protected:
    explicit SpikeMover(const SpikeMoverRow& row) : row_(row) {}
    template <class C>
    static void declareFields(rt::Declare<C>& d, const SpikeMoverRow& row);

private:
    void takeOrange();
    const SpikeMoverRow& row_;
};

template <class C>
void SpikeMover::declareFields(rt::Declare<C>& d, const SpikeMoverRow& row) {
    d.doc("A spiked platform that turns at its stoppers and takes the orange quad.")
        .field("platform", &SpikeMover::platform, "the moving platform's body")
        .field("speed1", &SpikeMover::speed1, "leftward factor: speed × the fixed step")
        .field("speed2", &SpikeMover::speed2, "rightward factor: speed × the fixed step");
    if (row.returnsHome) d.field("currentpos", &SpikeMover::currentpos, "its own position when the scene starts");
    declareEffect(d);
    d.field("orangeplayer", &SpikeMover::orangeplayer, "the orange quad")
        .field("Orangeplayer", &SpikeMover::Orangeplayer, "the orange quad's body")
        .field("checkpoint1", &SpikeMover::checkpoint1, "the orange quad's respawn point");
    declareShared(d);
    if (row.removesGates)
        d.field("g1", &SpikeMover::g1, "destroyed when the orange quad first comes back")
            .field("g2", &SpikeMover::g2, "destroyed when the orange quad first comes back");
}

RT_MEMBER(Spikesplatformmove, SpikeMover)
RT_MEMBER(SpikesPlatformMoveLv9, SpikeMover)

}  // namespace game
