#pragma once
// Spikes: the lethal spike family (one implementation, a row per member: the quads it takes,
// their fields and checkpoints, the delay and its departures), and the small trigger devices
// that drop, release, remove or carry spikes.
#include <algorithm>
#include <array>
#include <vector>

#include "game/flow/losses.h"

namespace game {

// One quad a spike takes: its tag, the names of its fields, its checkpoint.
struct SpikeSlot {
    const char* tag;
    const char* object;           // the quad's scene object (hidden and shown)
    const char* body;             // its physics body
    int checkpoint;               // 1 to 3: checkpoint1 to checkpoint3
    const char* sprite = nullptr; // when set, the quad is moved (and detached) through this sprite
};

enum class BlueDeparture {
    None,
    ShowsSwap,  // the blue respawn shows the swap control and detaches red and orange first
    TeamLoss,   // blue carrying both red and orange (both kinematic) takes all three at once
};

struct SpikeRow {
    std::vector<SpikeSlot> slots;  // in the order the tags are tested
    double delay = 1.5;
    bool staticOnFailure = true;
    BlueDeparture blue = BlueDeparture::None;
};

class SpikeFamily : public LethalDevice {
public:
    using Row = SpikeRow;
    // What a member keeps of one quad of its row; the row names the fields.
    struct Quad {
        rt::Ref<rt::Object> object;
        rt::Ref<rt::Body> body;
        rt::Ref<rt::Sprite> sprite;
    };
    std::array<Quad, 3> quads;
    std::array<rt::Ref<rt::Node>, 3> checkpoints;  // checkpoint1 to checkpoint3

    void onContactBegin(const rt::Contact& other) override;

protected:
    explicit SpikeFamily(const SpikeRow& row) : row_(row) {}
    template <class C>
    static void declareFields(rt::Declare<C>& d, const SpikeRow& row);

private:
    LostQuad lostQuad(size_t slot) const;
    void take(size_t slot);
    void takeTeam();
    const SpikeRow& row_;
};

template <class C>
void SpikeFamily::declareFields(rt::Declare<C>& d, const SpikeRow& row) {
    using F = SpikeFamily;
    static constexpr const char* cpNames[] = {"checkpoint1", "checkpoint2", "checkpoint3"};
    d.doc("A lethal spike: a quad whose body touches it is lost and put back at a checkpoint.");
    declareEffect(d);
    int lastCheckpoint = 0;
    for (size_t i = 0; i < row.slots.size(); ++i) {
        const SpikeSlot& s = row.slots[i];
        d.slot(s.object, &F::quads, i, &Quad::object, "a quad it takes: its scene object", rt::tagged(s.tag))
            .slot(s.body, &F::quads, i, &Quad::body, "that quad's body", rt::tagged(s.tag));
        lastCheckpoint = std::max(lastCheckpoint, s.checkpoint);
    }
    for (int c = 0; c < lastCheckpoint; ++c)
        d.slot(cpNames[c], &F::checkpoints, size_t(c), "a respawn point", rt::role(cpNames[c]));
    for (size_t i = 0; i < row.slots.size(); ++i)
        if (row.slots[i].sprite)
            d.slot(row.slots[i].sprite, &F::quads, i, &Quad::sprite, "the quad's sprite renderer; moved at the respawn",
                   rt::tagged(row.slots[i].tag));
    declareShared(d);
}

RT_MEMBER(Spikes, SpikeFamily)
RT_MEMBER(SpikesLv4, SpikeFamily)
RT_MEMBER(SpikesLv5, SpikeFamily)
RT_MEMBER(SpikesLv6, SpikeFamily)
RT_MEMBER(spikeslv9, SpikeFamily)
RT_MEMBER(SpikesLV10, SpikeFamily)
RT_MEMBER(SpikesLv11, SpikeFamily)

// Drops one spike body when the orange quad walks in.
class SpikesCheck : public rt::Component {
    RT_COMPONENT(SpikesCheck)
public:
    rt::Ref<rt::Body> spikes;
    float speed = 100;
    static void declare(rt::Declare<SpikesCheck>& d);
    void onTriggerEnter(const rt::Contact& other) override;
};

// On "Ground", releases nine spikes one after another and removes each a second later.
class SpikesDown : public rt::Component {
    RT_COMPONENT(SpikesDown)
public:
    // One spike of the cascade, in release order; the cascade's table names the fields.
    struct Drop {
        rt::Ref<rt::Body> spike;
        rt::Ref<rt::Object> removed;  // destroyed a second after its spike is released
    };
    std::array<Drop, 9> drops;
    float speed = 100;
    static void declare(rt::Declare<SpikesDown>& d);
    void onContactBegin(const rt::Contact& other) override;
    rt::Sequence fall();
};

// Removes three objects when the orange or violet quad walks in.
class SpikesCrusherStops : public rt::Component {
    RT_COMPONENT(SpikesCrusherStops)
public:
    rt::Ref<rt::Object> g1, g2, g3;
    static void declare(rt::Declare<SpikesCrusherStops>& d);
    void onTriggerEnter(const rt::Contact& other) override;
};

// Start (or stop) the spline walker that carries level 15's spikes when red or orange walks in.
class SpikeCarrierSwitch : public rt::Component {
public:
    rt::Ref<rt::PathWalker> b;
    void onTriggerEnter(const rt::Contact& other) override;

protected:
    explicit SpikeCarrierSwitch(bool moves) : moves_(moves) {}
    template <class C>
    static void declareFields(rt::Declare<C>& d) {
        d.doc("Switches the spline walker that carries the spikes when the red or orange quad enters.")
            .field("b", &SpikeCarrierSwitch::b, "the path walker that carries the spikes");
    }

private:
    bool moves_;
};

class MoveSpikesLv15 : public SpikeCarrierSwitch {
    RT_COMPONENT(MoveSpikesLv15)
public:
    MoveSpikesLv15() : SpikeCarrierSwitch(true) {}
    static void declare(rt::Declare<MoveSpikesLv15>& d) { declareFields(d); }
};

class StopMoveSpikesLv15 : public SpikeCarrierSwitch {
    RT_COMPONENT(StopMoveSpikesLv15)
public:
    StopMoveSpikesLv15() : SpikeCarrierSwitch(false) {}
    static void declare(rt::Declare<StopMoveSpikesLv15>& d) { declareFields(d); }
};

}  // namespace game
