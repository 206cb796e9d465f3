/*
 * Handles what happens when coloured quads meet water. Lethal water matches the touching quad's
 * tag against its row and hands a loss plan to lose(), while quick-reset water runs timed
 * coroutines that put the quad back without calling lose(). Both kinds read their differences from
 * the constant rows at the top and share drainAfterTen for the blue quad's drain. The remaining
 * components are set pieces that move bodies, change the view or play a cut scene. Their timed
 * steps run as sequences, so fields can change between one wait and the next.
 */
#include "game/hazards/water.h"

#include "runtime/engine.h"

namespace game {

// ---- The family's tables ---------------------------------------------------------------

const WaterRow kWater{
    .slots = {{"RedPlayer", "redplayer", "rp"}, {"VioletPlayer", "violetplayer", "vp"}},
    .onTrigger = true,
};
// Level 7: vibrates as the other devices do; a failing loss by contact leaves the body as it is.
const WaterRow kwaterlv7{
    .slots = {{"RedPlayer", "redplayer", "rp"}, {"OrangePlayer", "orangeplayer", "Orangeplayer", true}},
    .onTrigger = true,
    .onContact = true,
    .vibrateFallbackMs = 50,
    .contactStaticOnFailure = false,
};
// Contact only, so onTriggerEnter does nothing for this row. The delay stays at its default of 1.
const WaterRow kWaterLv9{
    .slots = {{"RedPlayer", "redplayer", "rd"}, {"OrangePlayer", "orangeplayer", "Orangeplayer", true}},
    .onContact = true,
    .sink = 0.2,
};
// Level 11: no splash, back after half a second; the blue quad drains it.
const WaterRow kWaterDownLv11{
    .slots = {{"RedPlayer", "redplayer", "rd"}, {"OrangePlayer", "orangeplayer", "orangeplayer1"}},
    .onContact = true,
    .delay = 0.5,
    .splash = false,
    .drains = true,
};

// With everyStep false the stay handler returns at once, so speed and water are not used and
// declareFields leaves them out.
const QuickWaterRow kWaterCheck{.everyStep = false};
const QuickWaterRow kWaterDown{.everyStep = true};

namespace {
constexpr double kDrainWait = 10;
constexpr double kQuickHalf = 0.5;  // to the vanishing, and from it to the return
}  // namespace

// Both parameters are taken by value because they must outlive the caller during the wait. The
// velocity is fixed when the sequence starts, so a later change to speed doesn't affect a drain
// already pending.
rt::Sequence drainAfterTen(rt::Ref<rt::Body> water, float velocity) {
    co_await rt::wait(kDrainWait);
    water->setVelocity({0, -velocity});
}

// ---- Lethal water ----------------------------------------------------------------------

void WaterFamily::onTriggerEnter(const rt::Contact& other) {
    // Passes true outright: contactStaticOnFailure governs contacts alone, which matters for a row
    // such as kwaterlv7 that reacts to both.
    if (row_.onTrigger) sink(other, true);
}

void WaterFamily::onContactBegin(const rt::Contact& other) {
    if (!row_.onContact) return;
    // Drains even if the blue quad has left by then.
    if (row_.drains && other.tag() == "BluePLayer") return start(drainAfterTen(water, speed * fixedStep()));
    // In a row that doesn't drain, the blue quad also gets here, matches no slot and is left
    // alone.
    sink(other, row_.contactStaticOnFailure);
}

// Slot i and quads[i] describe the same quad, and quads has two entries, so a row may hold at most
// two slots. A tag without a slot has no effect.
void WaterFamily::sink(const rt::Contact& other, bool staticOnFailure) {
    for (size_t i = 0; i < row_.slots.size(); ++i) {
        const WaterSlot& s = row_.slots[i];
        if (other.tag() != s.tag) continue;
        LostQuad q{quads[i].object, quads[i].body, checkpoint1};
        q.detach = s.detach;
        // Sink time and delay add up: kWater gives 0.5 + 1 = 1.5 s from touch to respawn,
        // kWaterDownLv11 0.5 + 0.5 = 1 s. A row without splash must ask for EffectAt::None, since
        // declareFields gives it no effect field.
        lose({.quads = {q}, .delay = row_.delay, .sinkDelay = row_.sink,
              .effectAt = row_.splash ? EffectAt::Quad : EffectAt::None, .staticOnFailure = staticOnFailure,
              .vibrateFallbackMs = row_.vibrateFallbackMs});
        return;
    }
}

// ---- Quick-reset water -----------------------------------------------------------------

void QuickWaterFamily::onStart() { o = orangeplayer->color; }

void QuickWaterFamily::onTriggerEnter(const rt::Contact& other) {
    if (!row_.everyStep) met(other);
}

// A quad that stays in has a reset pending for every step it spent inside; it is back for good
// a second after its last.
void QuickWaterFamily::onTriggerStay(const rt::Contact& other) {
    if (!row_.everyStep) return;
    if (other.tag() == "BluePLayer") {
        engine().log().write("water down");
        // Each step blue spends inside starts its own drain, so the same velocity is set again ten
        // seconds after each of those steps.
        start(drainAfterTen(water, speed * fixedStep()));
        return;
    }
    met(other);
}

void QuickWaterFamily::met(const rt::Contact& other) {
    if (other.tag() == "RedPlayer") start(resetRed());
    else if (other.tag() == "OrangePlayer") start(resetOrange());
}

rt::Sequence QuickWaterFamily::resetRed() {
    co_await rt::wait(kQuickHalf);
    redplayer->hide();
    co_await rt::wait(kQuickHalf);
    // Moved while still hidden, so that red never shows at the old spot.
    redplayer->setPosition(checkpoint1->position());
    redplayer->show();
}

// Cleared and frozen where it is, collider and all, until it is moved.
rt::Sequence QuickWaterFamily::resetOrange() {
    co_await rt::wait(kQuickHalf);
    // Orange is made invisible through its colour alone; unlike red, its object is not hidden.
    orangeplayer->color = {0, 0, 0, 0};
    orangeplayer1->setBodyType(rt::BodyType::Static);
    co_await rt::wait(kQuickHalf);
    orangeplayer->object().setPosition(checkpoint1->position());
    // Restored from the copy made in onStart, not from the sprite, which an overlapping reset may
    // already have cleared.
    orangeplayer->color = o;
    orangeplayer1->setBodyType(rt::BodyType::Dynamic);
}

// ---- Water movers and set pieces -------------------------------------------------------

void WaterUp::declare(rt::Declare<WaterUp>& d) {
    d.doc("When the blue quad lands: shows water1 and pushes g straight up.")
        .field("water1", &WaterUp::water1, "shown when the blue quad lands")
        .field("speed", &WaterUp::speed, "rise factor: speed × the fixed step, upward")
        .field("g", &WaterUp::g, "the body pushed up");
}

// The velocity is set once per landing and nothing here ends the rise; another landing sets it
// again.
void WaterUp::onContactBegin(const rt::Contact& other) {
    if (other.tag() != "BluePLayer") return;
    water1->show();
    g->setVelocity({0, speed * fixedStep()});
}

void waterplatform::declare(rt::Declare<waterplatform>& d) {
    d.doc("When the orange quad lands: both bodies sink, p goes 5 s later, and cam2 has the view for 3 s.")
        .field("bt", &waterplatform::bt, "a body that sinks")
        .field("platform", &waterplatform::platform, "a body that sinks")
        .field("p", &waterplatform::p, "destroyed 5 s after the landing")
        .field("speed", &waterplatform::speed, "sink factor: speed × the fixed step, downward")
        .field("platform1", &waterplatform::platform1, "shown at the landing")
        .field("cam1", &waterplatform::cam1, "the normal view")
        .field("cam2", &waterplatform::cam2, "the view during the sinking")
        .field("cm", &waterplatform::cm, "the level's camera rig, off while cam2 has the view");
}

void waterplatform::onContactBegin(const rt::Contact& other) {
    if (other.tag() != "OrangePlayer") return;
    constexpr double kPan = 3, kRemoveAfter = 5;
    // One vector for both bodies, so they sink at the same rate.
    const rt::Vec2 down{0, -speed * fixedStep()};
    start(pan(cam1, cam2, kPan, cm));
    bt->setVelocity(down);
    platform->setVelocity(down);
    // A landing after p is gone has nothing left to remove.
    if (p.empty() || p) scene().destroy(p.operator->(), kRemoveAfter);
    platform1->show();
}

void CheckWaterDown::declare(rt::Declare<CheckWaterDown>& d) {
    d.doc("Once the red and orange quads have both arrived, drains the water under the level's narration.")
        .field("water", &CheckWaterDown::water, "the water that drains")
        .field("redplayer", &CheckWaterDown::redplayer, "the red quad's body")
        .field("orangeplayer", &CheckWaterDown::orangeplayer, "the orange quad's body")
        .field("speed", &CheckWaterDown::speed, "drain factor: speed × the fixed step, downward")
        .field("i", &CheckWaterDown::i, "red's mark: 0 not yet, 1 arrived, 3 cut scene started")
        .field("j", &CheckWaterDown::j, "orange's mark")
        .field("c1", &CheckWaterDown::c1, "the normal view")
        .field("c2", &CheckWaterDown::c2, "the cut-scene view")
        .field("redbutton", &CheckWaterDown::redbutton, "hidden during the cut scene")
        .field("orrangebutton", &CheckWaterDown::orrangebutton, "hidden during the cut scene")
        .field("bluebutton", &CheckWaterDown::bluebutton, "hidden from the cut scene on")
        .field("WaterCheck", &CheckWaterDown::WaterCheck, "hidden when the cut scene ends")
        .field("DialogCanvas", &CheckWaterDown::DialogCanvas, "the narration canvas")
        .field("canvas", &CheckWaterDown::canvas, "the in-level UI, hidden during the cut scene")
        .field("dialoglv14", &CheckWaterDown::dialoglv14, "the level's narration");
}

void CheckWaterDown::onTriggerEnter(const rt::Contact& other) {
    // Leaving doesn't clear a mark, so the two quads may arrive at different times.
    if (other.tag() == "RedPlayer") i = 1;
    else if (other.tag() == "OrangePlayer") j = 1;
}

void CheckWaterDown::onFrame() {
    // Checked each frame: if red enters first, i is 1 and nothing starts until orange makes j 1
    // too.
    if (i == 1 && j == 1) start(cutScene());
}

// Its first step runs at once and sets the marks to 3, so one arrival of both starts it once.
rt::Sequence CheckWaterDown::cutScene() {
    constexpr double kNarration = 19;  // covers the narration chain
    i = j = 3;
    {
        // Lives in this block across the wait, and is destroyed at the closing brace, before the
        // bodies and buttons are restored.
        PanView view(c1, c2);
        redbutton->hide();
        // Static bodies don't fall or get pushed, so both quads hold still while their buttons are
        // hidden.
        redplayer->setBodyType(rt::BodyType::Static);
        orangeplayer->setBodyType(rt::BodyType::Static);
        orrangebutton->hide();
        bluebutton->hide();
        canvas->hide();
        water->setVelocity({0, -speed * fixedStep()});
        DialogCanvas->show();
        dialoglv14->point1();
        // A fixed time that doesn't ask whether the narration has finished; a longer narration
        // needs a larger kNarration.
        co_await rt::wait(kNarration);
        canvas->show();
        // Overwrites a mark that a quad entering during the wait put back to 1, so that arrival
        // can't count towards another start.
        i = j = 3;
    }
    redplayer->setBodyType(rt::BodyType::Dynamic);
    orangeplayer->setBodyType(rt::BodyType::Dynamic);
    // Only red's and orange's buttons return; bluebutton stays hidden.
    redbutton->show();
    orrangebutton->show();
    WaterCheck->hide();
}

RT_REGISTER(Water);
RT_REGISTER(waterlv7);
RT_REGISTER(WaterLv9);
RT_REGISTER(WaterDownLv11);
RT_REGISTER(WaterCheck);
RT_REGISTER(WaterDown);
RT_REGISTER(WaterUp);
RT_REGISTER(waterplatform);
RT_REGISTER(CheckWaterDown);

}  // namespace game
