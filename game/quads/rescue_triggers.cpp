/*
 * Turns contacts into cut scenes and rescues in two ways. PlayersCheck and EndLv15 gather state in
 * their contact handlers and act on it in onFrame(). Check and VioletCheck fill parts_ and pass it
 * with a constant plan to rescue(), whose pan goes on reading parts_ long after the handler has
 * returned. The violet triggers share one handler and differ only in their row and rig type.
 */
#include "game/quads/rescue_triggers.h"

#include "runtime/engine.h"

namespace game {

using R = RescueStep;

// ---- PlayersCheck ----------------------------------------------------------------------

void PlayersCheck::declare(rt::Declare<PlayersCheck>& d) {
    d.doc("The last level's closing cut scene, once the red and the orange quad have both been in the area.")
        .field("platform1", &PlayersCheck::platform1, "moved right during the cut scene")
        .field("platform2", &PlayersCheck::platform2, "moved up during the cut scene")
        .field("speed", &PlayersCheck::speed, "platform speed factor: velocity is speed × the fixed step")
        .field("i", &PlayersCheck::i, "1 once the red quad has been seen")
        .field("j", &PlayersCheck::j, "1 once the orange quad has been seen")
        .field("redbutton", &PlayersCheck::redbutton, "the red selection button")
        .field("orrangebutton", &PlayersCheck::orrangebutton, "the orange selection button")
        .field("cm", &PlayersCheck::cm, "the level's camera rig")
        .field("canvas", &PlayersCheck::canvas, "hidden while the cut scene starts and at its end")
        .field("point1", &PlayersCheck::point1, "a narration point shown during the cut scene")
        .field("anim", &PlayersCheck::anim, "carries the flag \"end\"")
        .field("end", &PlayersCheck::end, "shown near the end");
    d.op("cutScene", &PlayersCheck::cutScene);
}

// The marks stay set after a quad leaves, so the two need not be inside together. A quad still
// inside also turns the 100 written by cutScene() back into 1; playing_ is what keeps the scene
// from starting again.
void PlayersCheck::onTriggerStay(const rt::Contact& other) {
    if (other.tag() == "RedPlayer") i = 1;
    else if (other.tag() == "OrangePlayer") j = 1;
}

void PlayersCheck::onFrame() {
    if (playing_ || i != 1 || j != 1) return;
    playing_ = true;
    cm->enabled = false;
    canvas->hide();
    start(cutScene());
}

// Counted from the start: the platforms move until 1 s, the controls return at 9 s, the ending
// shows at 19 s and the next scene loads at 22 s.
rt::Sequence PlayersCheck::cutScene() {
    // The default speed of 150 with a fixed step of 0.02 s gives 3 units a second, so each
    // platform travels about 3 units in its one second.
    const float v = speed * fixedStep();
    redbutton->hide();
    orrangebutton->hide();
    platform1->setVelocity({v, 0});
    platform2->setVelocity({0, v});
    point1->show();
    co_await rt::wait(1);
    platform1->setVelocity({0, 0});
    platform2->setVelocity({0, 0});
    // A static body is not moved by gravity or by quads pushing on it, so the platforms keep the
    // place they reached.
    platform1->setBodyType(rt::BodyType::Static);
    platform2->setBodyType(rt::BodyType::Static);
    engine().log().write("Stop");
    co_await rt::wait(8);
    i = 100;
    j = 100;
    canvas->show();
    cm->enabled = true;
    redbutton->show();
    orrangebutton->show();
    destroyIfThere(point1);
    co_await rt::wait(10);
    end->show();
    anim->set("end", true);
    canvas->hide();
    redbutton->hide();
    orrangebutton->hide();
    co_await rt::wait(3);
    engine().loadScene(engine().buildIndex() + 1);
}

// ---- EndLv15 ---------------------------------------------------------------------------

void EndLv15::declare(rt::Declare<EndLv15>& d) {
    d.doc("The last level's violet counter: freezes the selected violet quad when a violet quad touches it.")
        .field("players", &EndLv15::players, "violet quads counted")
        .field("VioletPlayer1", &EndLv15::VioletPlayer1)
        .field("VioletPlayer2", &EndLv15::VioletPlayer2)
        .field("violetplayer1", &EndLv15::violetplayer1, "the first violet quad's box")
        .field("violetplayer2", &EndLv15::violetplayer2, "the second violet quad's box")
        .field("violetbutton1", &EndLv15::violetbutton1, "the first violet quad's selection button")
        .field("violetbutton2", &EndLv15::violetbutton2, "the second violet quad's selection button")
        .field("swap", &EndLv15::swap, "the level controller; its selection picks the slot")
        .field("door", &EndLv15::door, "held at its start once both are in")
        .field("doorpos", &EndLv15::doorpos, "the door's position when the scene starts");
}

void EndLv15::onStart() { doorpos = door->object().position(); }

void EndLv15::onContactBegin(const rt::Contact& other) {
    // The selection, not the touching body, picks the slot: 1 is the first violet quad, 3 the
    // second, and other values count nothing.
    const int selected = swap->swap;
    if (selected != 1 && selected != 3) return;
    if (other.tag() != "VioletPlayer") return;
    const bool first = selected == 1;
    rt::Body& body = first ? *VioletPlayer1 : *VioletPlayer2;
    rt::Ref<rt::Object>& button = first ? violetbutton1 : violetbutton2;
    rt::BoxCollider& box = first ? *violetplayer1 : *violetplayer2;
    players += 1;
    // The quad is stopped and made static before its box becomes a trigger; a dynamic body without
    // a solid box would fall through the floor.
    body.setVelocity({0, 0});
    body.setBodyType(rt::BodyType::Static);
    body.setGravityScale(0);
    destroyIfThere(button);
    box.setTrigger(true);
}

void EndLv15::onFrame() {
    // Repeated each frame while the count is exactly 2, since a single reset would not hold
    // against a door body that is still moving.
    if (players == 2) door->object().setPosition(doorpos);
}

// ---- Check and CheckRed ----------------------------------------------------------------

namespace {

// The view moves at 0.8 s, the door starts at 2.21 s, D goes at about 5.21 s, and the view returns
// at 5.71 s, so D vanishes while the door camera is still live.
const RescueTimeline kCheckPan{{R::Wait, 0.8}, {R::TakeView},  {R::Wait, 1.41},   {R::OpenDoor},
                               {R::Wait, 3.5}, {R::GiveBack}, {R::ShowSwap}, {R::DestroyCheck}};
// Copies kCheckPan when it is initialized, so that list has to stay defined above it.
const RescuePlan kCheck{{{R::StartPan}}, kCheckPan};

}  // namespace

void Check::declare(rt::Declare<Check>& d) {
    d.doc("Frees a captive when the blue check reaches it: the door pan of the rescue.")
        .field("grey", &Check::grey, "the captive")
        .field("c1", &Check::c1, "play camera")
        .field("c2", &Check::c2, "door camera")
        .field("swapbutton", &Check::swapbutton, "the swap control, shown at the end")
        .field("Door", &Check::Door, "the captive's door")
        .field("D", &Check::D, "destroyed 3 s after the door starts")
        .field("cm", &Check::cm, "the level's camera rig")
        .field("bluecheck", &Check::bluecheck, "destroyed at the end of the pan")
        .field("peffect", &Check::peffect, "the effect around the captive");
}

// Each entry starts a pan of its own; a second entry before `bluecheck` is gone overlaps the
// first. The rig is held off for the length of the pans (else it would take the view straight
// back) and on again when the last one ends.
void Check::onTriggerEnter(const rt::Contact& other) {
    if (other.tag() != "bluecheck") return;
    // atGrey is off because Check's own grey hides the one in Rescuer, which stays unset; reading
    // a position through it would fail. Overlapping pans share parts_, which each entry refills
    // with the same values.
    parts_ = {.owner = this, .fields = this, .atGrey = false, .rig = rigOf(cm), .hasRig = true,
              .bluecheck = &bluecheck};
    rescue(parts_, kCheck);
    // Done here and not by a DestroyGrey step, which would look at Rescuer's grey. On a second
    // entry the captive is already gone and is left alone.
    destroyIfThere(grey);
}

void CheckRed::declare(rt::Declare<CheckRed>& d) {
    d.doc("Shows the swap control when the red quad arrives.").field("swap", &CheckRed::swap, "the swap control");
}

void CheckRed::onTriggerEnter(const rt::Contact& other) {
    if (other.tag() == "RedPlayer") swap->show();
}

// ---- Violet rescue triggers ------------------------------------------------------------

namespace {

RescueTimeline lv13Pan() {
    return {{R::Wait, 0.8}, {R::TakeView}, {R::Wait, 1.41}, {R::OpenDoor}, {R::Wait, 3.5}, {R::GiveBack},
            {R::ShowSwap},  {R::DestroySelf}};
}

}  // namespace

// The four flags are cameras, red, D and doorTime, and decide which fields are declared. A plan
// may only use steps whose fields its row declares. Here the rig goes off on entry, 0.8 s before
// the pan takes the view.
const VioletCheckRow kVioletCheckLv13{
    "Frees the violet captive when the red or orange quad enters: the door pan of the rescue.", true, false, true, false,
    {{{R::RigOff}, {R::StartPan}, {R::EffectAtGrey}, {R::DestroyGrey}, {R::DestroyPeffect}}, lv13Pan()}};

// With no StartPan the pan list stays empty and the whole rescue happens in one call. D still goes
// 3 s later although the trigger is destroyed at once, because the delay is handed to the scene.
const VioletCheckRow kVioletCheckLv14{
    "Frees the violet captive at once when the red or orange quad enters.", false, false, true, false,
    {{{R::EffectAtGrey}, {R::OpenDoor}, {R::DestroyGrey}, {R::DestroyPeffect}, {R::ShowSwap}, {R::DestroySelf}}, {}}};

// Red is frozen from 0.8 s. The door starts at 2.21 s and, with the default doorsowntime of 0.2,
// stops at 2.41 s; at a fixed step of 0.02 s that is about 0.4 units. View and red are given back
// at 5.41 s, and ThawRed must come before DestroySelf ends the trigger.
const VioletCheckRow kVioletCheckLv15{
    "Frees the last level's violet captive: the red quad is frozen while the door moves a little.", true, true, true,
    true,
    {{{R::RigOff}, {R::StartPan}, {R::EffectAtGrey}, {R::DestroyGrey}, {R::DestroyPeffect}},
     {{R::Wait, 0.8}, {R::TakeView}, {R::FreezeRed}, {R::Wait, 1.41}, {R::DoorDown}, {R::WaitDoorTime}, {R::DoorStop},
      {R::Wait, 3}, {R::GiveBack}, {R::ShowSwap}, {R::ThawRed}, {R::DestroySelf}}}};

void VioletCheck::onTriggerEnter(const rt::Contact& other) {
    // Never cleared, so the second quad to enter cannot start another rescue while the first is
    // running.
    if (rescuing_) return;
    if (other.tag() != "RedPlayer" && other.tag() != "OrangePlayer") return;
    rescuing_ = true;
    // red and doorTime are filled in for each level, even where the row does not declare them;
    // only the plan decides whether they are read.
    parts_ = {.owner = this, .fields = this, .hasRig = hasRig(), .red = &red, .doorTime = &doorsowntime};
    if (parts_.hasRig) parts_.rig = rig();
    rescue(parts_, row_.plan);
}

RT_REGISTER(PlayersCheck);
RT_REGISTER(EndLv15);
RT_REGISTER(Check);
RT_REGISTER(CheckRed);
RT_REGISTER(VioletCheckLv13);
RT_REGISTER(VioletCheckLv14);
RT_REGISTER(VioletCheckLv15);

}  // namespace game
