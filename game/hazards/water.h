#pragma once
// Water: lethal for every quad but blue. Lethal water (one implementation, a row per member)
// lets the quad sink for a moment before it vanishes, through the lives counter; quick-reset
// water only sends it back. Some water drains 10 s after the blue quad arrives, some raises a
// body; sinking platforms pan the camera, and a cut scene drains the water of level 14.
#include <vector>

#include "game/cameras/rigs.h"
#include "game/flow/losses.h"
#include "game/story/narration.h"

namespace game {

// Straight down at `speed` × the fixed step, 10 s from now.
rt::Sequence drainAfterTen(rt::Ref<rt::Body> water, float velocity);

// ---- Lethal water ----------------------------------------------------------------------

struct WaterSlot {
    const char* tag;
    const char* object;
    const char* body;
    bool detach = false;  // detached from any parent before it is put back
};

struct WaterRow {
    std::vector<WaterSlot> slots;  // field order, which is the order the tags are tested
    bool onTrigger = false, onContact = false;
    double sink = 0.5;              // visible in the water this long
    double delay = 1;               // from the vanishing to the respawn
    bool splash = true;             // `effect`, where the quad is when it vanishes
    int vibrateFallbackMs = 100;    // 100: vibrates 100 ms whether or not the device reports a vibrator
    bool contactStaticOnFailure = true;
    bool drains = false;            // `speed`, `water`: the blue quad's contact drains it
};

class WaterFamily : public LethalDevice {
public:
    using Row = WaterRow;
    float speed = 100;
    rt::Ref<rt::Body> water;
    // What a member keeps of one quad of its row; the row names the fields.
    struct Quad {
        rt::Ref<rt::Object> object;
        rt::Ref<rt::Body> body;
    };
    std::array<Quad, 2> quads;
    rt::Ref<rt::Node> checkpoint1;

    void onTriggerEnter(const rt::Contact& other) override;
    void onContactBegin(const rt::Contact& other) override;

protected:
    explicit WaterFamily(const WaterRow& row) : row_(row) {}
    template <class C>
    static void declareFields(rt::Declare<C>& d, const WaterRow& row);

private:
    void sink(const rt::Contact& other, bool staticOnFailure);
    const WaterRow& row_;
};

template <class C>
void WaterFamily::declareFields(rt::Declare<C>& d, const WaterRow& row) {
    using W = WaterFamily;
    d.doc("Lethal water: a quad that falls in stays visible a moment, vanishes and is put back at checkpoint1.");
    if (row.drains)
        d.field("speed", &W::speed, "drain factor: speed × the fixed step, downward")
            .field("water", &W::water, "the water's body, drained 10 s after the blue quad's contact");
    if (row.splash) declareEffect(d);
    for (size_t i = 0; i < row.slots.size(); ++i)
        d.slot(row.slots[i].object, &W::quads, i, &Quad::object, "a quad it takes", rt::tagged(row.slots[i].tag))
            .slot(row.slots[i].body, &W::quads, i, &Quad::body, "that quad's body", rt::tagged(row.slots[i].tag));
    d.field("checkpoint1", &W::checkpoint1, "where the quads are put back", rt::role("checkpoint1"));
    declareShared(d);
}

RT_MEMBER(Water, WaterFamily)
RT_MEMBER(waterlv7, WaterFamily)
RT_MEMBER(WaterLv9, WaterFamily)
RT_MEMBER(WaterDownLv11, WaterFamily)

// ---- Quick-reset water -----------------------------------------------------------------

struct QuickWaterRow {
    bool everyStep;  // a reset for every step the quad stays inside, not only at entry; drains for blue
};

class QuickWaterFamily : public rt::Component {
public:
    using Row = QuickWaterRow;
    float speed = 100;
    rt::Ref<rt::Body> water;
    rt::Ref<rt::Object> redplayer;
    rt::Ref<rt::Sprite> orangeplayer;
    rt::Ref<rt::Body> orangeplayer1;
    rt::Ref<rt::Node> checkpoint1;
    rt::Color o;  // the orange quad's own colour, copied at the start

    void onStart() override;
    void onTriggerEnter(const rt::Contact& other) override;
    void onTriggerStay(const rt::Contact& other) override;

protected:
    explicit QuickWaterFamily(const QuickWaterRow& row) : row_(row) {}
    template <class C>
    static void declareFields(rt::Declare<C>& d, const QuickWaterRow& row);

private:
    void met(const rt::Contact& other);
    rt::Sequence resetRed();
    rt::Sequence resetOrange();
    const QuickWaterRow& row_;
};

template <class C>
void QuickWaterFamily::declareFields(rt::Declare<C>& d, const QuickWaterRow& row) {
    using W = QuickWaterFamily;
    d.doc("Quick-reset water: the red or orange quad is sent back to checkpoint1, no life lost.");
    if (row.everyStep)
        d.field("speed", &W::speed, "drain factor: speed × the fixed step, downward")
            .field("water", &W::water, "the water that drains 10 s after the blue quad");
    d.field("redplayer", &W::redplayer, "the red quad")
        .field("orangeplayer", &W::orangeplayer, "the orange quad's sprite")
        .field("orangeplayer1", &W::orangeplayer1, "the orange quad's body")
        .field("checkpoint1", &W::checkpoint1, "where both quads are put back")
        .field("o", &W::o, "the orange quad's own colour; copied from its sprite at the start");
}

RT_MEMBER(WaterCheck, QuickWaterFamily)
RT_MEMBER(WaterDown, QuickWaterFamily)

// ---- Water movers and set pieces -------------------------------------------------------

// Raises `g` and shows `water1` when the blue quad lands.
class WaterUp : public rt::Component {
    RT_COMPONENT(WaterUp)
public:
    rt::Ref<rt::Object> water1;
    float speed = 100;
    rt::Ref<rt::Body> g;
    static void declare(rt::Declare<WaterUp>& d);
    void onContactBegin(const rt::Contact& other) override;
};

// Sinks two bodies when the orange quad lands, with a three-second look through cam2.
class waterplatform : public rt::Component {
    RT_COMPONENT(waterplatform)
public:
    rt::Ref<rt::Body> bt, platform;
    rt::Ref<rt::Object> p;
    float speed = 100;
    rt::Ref<rt::Object> platform1;
    CameraRef cam1, cam2;
    rt::Ref<CameraLv9> cm;
    static void declare(rt::Declare<waterplatform>& d);
    void onContactBegin(const rt::Contact& other) override;
};

// Once the red and orange quads have both arrived: the water drains under narration, the quads
// and their buttons held for 19 s.
class CheckWaterDown : public rt::Component {
    RT_COMPONENT(CheckWaterDown)
public:
    rt::Ref<rt::Body> water;
    rt::Ref<rt::Body> redplayer, orangeplayer;
    float speed = 150;
    int i = 0, j = 0;  // arrival marks: 0 not yet, 1 arrived, 3 cut scene started
    CameraRef c1, c2;
    rt::Ref<rt::Object> redbutton, orrangebutton, bluebutton;
    rt::Ref<rt::Object> WaterCheck;
    rt::Ref<rt::Object> DialogCanvas;
    rt::Ref<rt::Object> canvas;
    rt::Ref<DialogLv11> dialoglv14;
    static void declare(rt::Declare<CheckWaterDown>& d);
    void onTriggerEnter(const rt::Contact& other) override;
    void onFrame() override;

private:
    rt::Sequence cutScene();
};

}  // namespace game
