#pragma once
// The Tris: patrolling enemies that take quads through the shared loss (one implementation, a
// row per level), the harmless reset area, and the trigger that sets a rotator going.
#include <vector>

#include "game/flow/losses.h"
#include "game/platforms/platforms.h"

namespace game {

// A quad a Tri takes: the tag and the names its level data gives the quad's object and body.
struct TriSlot {
    const char* tag;
    const char* object;
    const char* body;
};

struct TriRow {
    std::vector<TriSlot> slots;  // in the order the tags are tested
    bool patrols;                // turns at "Left" and "Right" markers
    bool diesOnSpikes;
};

class TriFamily : public LethalDevice {
public:
    using Row = TriRow;
    rt::Ref<rt::Body> enemy;
    float speed = 50;
    rt::Vec2 pos;  // where the Tri stood when the scene started; it returns there with each quad
    // What a member keeps of one quad of its row; the row names the fields.
    struct Quad {
        rt::Ref<rt::Object> object;
        rt::Ref<rt::Body> body;
    };
    std::array<Quad, 3> quads;
    rt::Ref<rt::Node> checkpoint1;
    rt::Ref<rt::Object> levelfailed;  // not read

    void onStart() override;
    void onTriggerEnter(const rt::Contact& other) override;
    void onContactBegin(const rt::Contact& other) override;

protected:
    explicit TriFamily(const TriRow& row) : row_(row) {}
    template <class C>
    static void declareFields(rt::Declare<C>& d, const TriRow& row);

private:
    const TriRow& row_;
};

template <class C>
void TriFamily::declareFields(rt::Declare<C>& d, const TriRow& row) {
    d.doc("A Tri: a quad that touches it is lost and put back at checkpoint1 1.5 s later.")
        .field("enemy", &TriFamily::enemy, "the Tri's body")
        .field("speed", &TriFamily::speed, "patrol factor: velocity is speed × the fixed step")
        .field("pos", &TriFamily::pos, "the Tri's position when the scene starts");
    declareEffect(d);
    using T = TriFamily;
    for (size_t i = 0; i < row.slots.size(); ++i)
        d.slot(row.slots[i].object, &T::quads, i, &Quad::object, "a quad it takes", rt::tagged(row.slots[i].tag))
            .slot(row.slots[i].body, &T::quads, i, &Quad::body, "that quad's body", rt::tagged(row.slots[i].tag));
    d.field("checkpoint1", &TriFamily::checkpoint1, "where a lost quad comes back", rt::role("checkpoint1"))
        .field("a", &LethalDevice::a, "the hit sound", rt::role("loss"))
        .field("anim", &LethalDevice::anim, "the Tri's animation (flag \"play\")", rt::role("loss"))
        .field("anim1", &FailureFields::anim1, "the level-failed panel's animation (flag \"lvlfailed\")", rt::role("failed"))
        .field("t", &LethalDevice::t, "the lives counter, shared by every lethal device of the level", rt::role("lives"))
        .field("levelfailed", &TriFamily::levelfailed, "not read")
        .field("panel", &FailureFields::panel, "the level-failed panel", rt::role("failed"));
    declareHud(d);
    d.field("swap", &FailureFields::swap, "the swap control", rt::role("swap"));
    declareSwapState(d);
}

RT_MEMBER(Enemy, TriFamily)
RT_MEMBER(EnemyLv11, TriFamily)
RT_MEMBER(EnemyLv12, TriFamily)

// Sends the red or violet quad back to checkpoint1 at no cost.
class Spawn : public rt::Component {
    RT_COMPONENT(Spawn)
public:
    rt::TemplateRef effect;
    rt::Ref<rt::Object> redplayer, violetplayer;
    rt::Ref<rt::Node> checkpoint1;
    static void declare(rt::Declare<Spawn>& d);
    void onContactBegin(const rt::Contact& other) override;

private:
    rt::Sequence back(rt::Ref<rt::Object> quad);
};

// Sets a rotator going when the red or orange quad passes; nothing stops it again.
class TriangleCheck : public rt::Component {
    RT_COMPONENT(TriangleCheck)
public:
    rt::Ref<Rotator> r;
    static void declare(rt::Declare<TriangleCheck>& d);
    void onTriggerEnter(const rt::Contact& other) override;
};

}  // namespace game
