/*
 * Turns a quad's touch into platform motion, camera pans and moved respawn points. Begin and
 * continue handlers filter by the other object's tag, set bodies moving at once and start
 * sequences for whatever has to come later. The simple buttons share one handler driven by a table
 * row, while the others have code of their own. A sequence that holds a PanView keeps the second
 * view for as long as it runs, so its waits decide when the walk view returns. send() and
 * dropBody() skip a body that is already destroyed, so a repeated press does no harm there. The
 * stops at the end freeze a body at a marker or after a wait.
 */
#include "game/platforms/buttons.h"

#include <initializer_list>

#include "runtime/engine.h"

namespace game {

namespace {

// Unit directions, y up. send() scales them, so a longer vector here would also raise the speed.
constexpr rt::Vec2 kDownward{0, -1}, kUpward{0, 1}, kLeftward{-1, 0}, kRightward{1, 0};

// The tag must match one entry exactly, capitals included: "BluePLayer" with its capital L is a
// different tag from "BluePlayer". An empty list matches nothing.
bool oneOf(const rt::Contact& other, std::initializer_list<const char*> tags) {
    for (const char* t : tags)
        if (other.tag() == t) return true;
    return false;
}

bool redOrOrange(const rt::Contact& other) { return oneOf(other, {"RedPlayer", "OrangePlayer"}); }

// Gone already (destroyed by an earlier press) reads as nothing to do; never set is a fault.
template <class T>
T* present(const rt::Ref<T>& r) {
    // Only a reference that was set and whose target has since gone gives nullptr. One that was
    // never set passes this test and reaches operator-> below, where the fault comes up.
    if (!r.empty() && !r) return nullptr;
    return r.operator->();
}

// Sets a body off at speed × the fixed step, once; a body already gone is left alone.
void send(const rt::Ref<rt::Body>& body, rt::Vec2 dir, float speed, float fixedStep) {
    // The velocity is replaced, not added to, so calling this again does not speed the body up.
    // With speed 30 and a fixed step of 0.02 the body gets 0.6 units per second.
    if (rt::Body* b = present(body)) b->setVelocity(dir * (speed * fixedStep));
}

// Destroys a platform's body (it stays where it is, as fixed ground) after `delay`.
void dropBody(rt::Scene& scene, const rt::Ref<rt::Body>& body, double delay) {
    // Whether the body is still there is checked now, when the delay begins, not when it runs out.
    if (rt::Body* b = present(body)) scene.destroy(b, delay);
}

// Copies the position once; the node does not follow `to` afterwards. Neither reference goes
// through present(), so both targets must still exist.
void moveTo(const rt::Ref<rt::Node>& node, const rt::Ref<rt::Node>& to) { node->setPosition(to->position()); }

}  // namespace

// ---- Simple press buttons ----------------------------------------------------------------

const PressRow kButtonLV10{.tags = {"OrangePlayer"}, .platform = kUpward, .speed = 100};
// The button's own object goes after the default 1 s and the platform's body after 2 s. At a fixed
// step of 0.02 the platform has then moved about 30 × 0.02 × 2 = 1.2 units, if nothing else
// changes its velocity.
const PressRow kButtonLv11{.tags = {"RedPlayer", "OrangePlayer"}, .button = kDownward, .platform = kDownward,
                           .platformBodyAfter = 2, .speed = 30};
const PressRow kButtonPLatformlv13{.tags = {"RedPlayer", "OrangePlayer"}, .button = kLeftward, .platform = kLeftward,
                                   .platformBodyAfter = 2, .speed = 30};
const PressRow kTapButtonlv132{.tags = {"RedPlayer", "OrangePlayer"}, .button = kUpward, .platform = kUpward,
                               .platformBodyAfter = 2, .speed = 30};
// The two directions are independent: here the button slides left while its platform goes down.
const PressRow kTapbutton{.tags = {"RedPlayer", "OrangePlayer"}, .button = kLeftward, .platform = kDownward,
                          .platformBodyAfter = 2, .speed = 30};
// Pressed by the blue quad alone; the red and orange ones have no effect on it.
const PressRow kSidebutton{.tags = {"BluePLayer"}, .button = kLeftward, .platform = kDownward, .platformBodyAfter = 2,
                           .speed = 100};
// platformBodyAfter stays at -1, so the body keeps moving until the whole platform object is
// destroyed after 8 s. No ground is left behind, unlike in the rows that drop only the body.
const PressRow kTapbuttonPlatformDown{.tags = {"RedPlayer"}, .button = kDownward, .platform = kDownward,
                                      .platformKinematicFirst = true, .platformObjectAfter = 8, .speed = 50};

// Runs the member's row in a fixed order: filter by tag, move the button, move the platform, ask
// for the delayed removals, then remove the button itself. Speed comes from the `speed` field,
// which the row only initialises, so a value set on the component wins over the table.
void PressButton::onContactBegin(const rt::Contact& other) {
    bool listed = false;
    for (const char* t : row_.tags) listed |= other.tag() == t;
    if (!listed) return;
    rt::Engine& e = engine();
    // A row without a button direction declares no `button` field, so the reference stays unset
    // and send() would fault on it. The zero direction therefore has to skip the call, not just
    // send the body off at zero speed.
    if (row_.button != rt::Vec2{}) e.guarded(this, [&] { send(button, row_.button, speed, fixedStep()); });
    e.guarded(this, [&] {
        // The type changes before the velocity is set, so that the velocity goes to a body that is
        // already kinematic and that gravity no longer pulls on.
        if (row_.platformKinematicFirst)
            if (rt::Body* p = present(platform)) p->setBodyType(rt::BodyType::Kinematic);
        send(platform, row_.platform, speed, fixedStep());
    });
    // Delays are tested with >= 0 because 0 is a real delay, meaning no wait, while -1 means
    // never.
    e.guarded(this, [&] {
        if (row_.platformBodyAfter >= 0) dropBody(scene(), platform, row_.platformBodyAfter);
        if (row_.platformObjectAfter >= 0)
            if (rt::Body* p = present(platform)) scene().destroy(&p->object(), row_.platformObjectAfter);
    });
    // Until this delay runs out the button still answers contacts, and a second touch goes through
    // all the steps above again.
    scene().destroy(&object(), row_.selfAfter);
}

// ---- Buttons that pan the view -----------------------------------------------------------

void ButtonPlatform::declare(rt::Declare<ButtonPlatform>& d) {
    d.doc("Drops a platform in view of a second camera and widens a moving platform's travel to x = 1 to 35.")
        .field("button", &ButtonPlatform::button, "the button's body")
        .field("platform", &ButtonPlatform::platform, "the platform dropped")
        .field("pm", &ButtonPlatform::pm, "the back-and-forth platform whose travel is widened")
        .field("speed", &ButtonPlatform::speed, "velocity factor: speed × the fixed step")
        .field("cam1", &ButtonPlatform::cam1, "the walk view")
        .field("cam2", &ButtonPlatform::cam2, "the view of the platform");
    d.op("CamFocus1", &ButtonPlatform::CamFocus1);
}

// The button's body moves first, then the pan starts, and the other platform's travel is changed
// last. The button is not removed, so each new touch by red or orange starts another pan.
void ButtonPlatform::onContactBegin(const rt::Contact& other) {
    if (!redOrOrange(other)) return;
    rt::Engine& e = engine();
    e.guarded(this, [&] { send(button, kDownward, speed, fixedStep()); });
    start(CamFocus1());
    e.guarded(this, [&] {
        // BackAndForth turns round at firstposx ± maxdistnce, so 18 and 17 give limits of 18 - 17
        // = 1 and 18 + 17 = 35. This replaces the centre that the platform took from its own
        // position at its start, so it must come after that start.
        pm->firstposx = 18;
        pm->maxdistnce = 17;
    });
}

rt::Sequence ButtonPlatform::CamFocus1() {
    // The view lives in the sequence's frame: it opens here and goes back when the sequence ends,
    // whether it runs out or is dropped with the button. Making it a temporary would end the pan
    // at once.
    PanView view(cam1, cam2);
    engine().guarded(this, [&] {
        send(platform, kDownward, speed, fixedStep());
        dropBody(scene(), platform, 2);
    });
    // Keeps the view open. The platform loses its body after 2 s, so its stop is still seen for
    // about a second before the walk view returns.
    co_await rt::wait(3);
}

void TapBuonlv8::declare(rt::Declare<TapBuonlv8>& d) {
    d.doc("Pans to four platforms and, 2 s into the pan, drops them together.")
        .field("button", &TapBuonlv8::button, "the button's body")
        .field("platform", &TapBuonlv8::platform)
        .field("platform1", &TapBuonlv8::platform1)
        .field("platform2", &TapBuonlv8::platform2)
        .field("platform3", &TapBuonlv8::platform3)
        .field("speed", &TapBuonlv8::speed, "velocity factor: speed × the fixed step")
        .field("c1", &TapBuonlv8::c1, "the walk view")
        .field("c2", &TapBuonlv8::c2, "the view of the platforms");
    d.op("Camerapan", &TapBuonlv8::Camerapan);
}

// Only the button moves at the touch; the platforms wait for Camerapan().
void TapBuonlv8::onContactBegin(const rt::Contact& other) {
    if (!redOrOrange(other)) return;
    engine().guarded(this, [&] { send(button, kDownward, speed, fixedStep()); });
    start(Camerapan());
}

// Looks at the platforms for 2 s, drops them, and watches for 3 s more, so the walk view is away
// for 5 s in all.
rt::Sequence TapBuonlv8::Camerapan() {
    PanView view(c1, c2);
    co_await rt::wait(2);
    // Pointers to the fields are looped over, so the references themselves are used and not
    // copies. Each platform gets a guarded call of its own.
    for (auto* p : {&platform, &platform1, &platform2, &platform3})
        engine().guarded(this, [&] { send(*p, kDownward, speed, fixedStep()); });
    co_await rt::wait(3);
}

void ButtonLv6::declare(rt::Declare<ButtonLv6>& d) {
    d.doc("Pressed on every step of a contact: sinks with its platform, each step starting a pan of its own.")
        .field("button", &ButtonLv6::button, "the button's body")
        .field("platform", &ButtonLv6::platform, "the platform lowered")
        .field("speed", &ButtonLv6::speed, "velocity factor: speed × the fixed step")
        .field("c1", &ButtonLv6::c1, "the walk view")
        .field("c2", &ButtonLv6::c2, "the view of the platform");
    d.op("Camerapan", &ButtonLv6::Camerapan);
}

// Runs on each step of the contact, so both velocities are renewed for as long as a quad presses.
// Violet counts here, which is why redOrOrange() is not used. With a fixed step of 0.02, one
// second of contact starts 50 pans.
void ButtonLv6::onContactContinue(const rt::Contact& other) {
    if (!oneOf(other, {"RedPlayer", "OrangePlayer", "VioletPlayer"})) return;
    engine().guarded(this, [&] {
        send(button, kDownward, speed, fixedStep());
        send(platform, kDownward, speed, fixedStep());
    });
    start(Camerapan());
}

// The first pan to finish removes the button a second later, and with it the pans still
// pending; each of those hands the view back as it goes, so the walk view is never lost.
rt::Sequence ButtonLv6::Camerapan() {
    // Times from the start of this pan: platform pushed again at 0.5 s, view back at 3.5 s,
    // removals asked for at 4 s, platform gone at 4.5 s and button at 5 s.
    PanView view(c1, c2);
    co_await rt::wait(0.5);
    engine().guarded(this, [&] { send(platform, kDownward, speed, fixedStep()); });
    co_await rt::wait(3);
    // Hands the view back now instead of at the end of the sequence, so that the player is on the
    // walk view again before the platform disappears.
    view.back();
    co_await rt::wait(0.5);
    engine().guarded(this, [&] {
        // Other pans may already have removed the platform, so its presence is checked again each
        // time.
        if (rt::Body* p = present(platform)) scene().destroy(&p->object(), 0.5);
    });
    scene().destroy(&object(), 1);
}

void ButtonLv8::declare(rt::Declare<ButtonLv8>& d) {
    d.doc("Level 8's rescue by button: frees the grey captive, opens the door in view, moves the respawn points on.")
        .field("button", &ButtonLv8::button, "the button's body")
        .field("platform", &ButtonLv8::platform, "the platform lowered")
        .field("platform1", &ButtonLv8::platform1, "hidden 1 s after the press")
        .field("speed", &ButtonLv8::speed, "the platform's velocity factor")
        .field("speedbuttton", &ButtonLv8::speedbuttton, "the button's velocity factor")
        .field("c1", &ButtonLv8::c1, "the walk view")
        .field("c2", &ButtonLv8::c2, "the view of the door")
        .field("cm", &ButtonLv8::cm, "the level's camera rig, off during the pan")
        .field("checkpoint1", &ButtonLv8::checkpoint1, "takes checkpoint4's position")
        .field("checkpoint2", &ButtonLv8::checkpoint2, "takes checkpoint3's position")
        .field("checkpoint3", &ButtonLv8::checkpoint3)
        .field("checkpoint4", &ButtonLv8::checkpoint4)
        .field("Door", &ButtonLv8::Door, "the door's body, opened downwards")
        .field("D", &ButtonLv8::D, "destroyed 3 s after the door opens")
        .field("swapbutton", &ButtonLv8::swapbutton, "the swap control, shown when the pan ends")
        .field("effect", &ButtonLv8::effect, "the rescue effect, spawned where the captive was")
        .field("peffect", &ButtonLv8::peffect, "the captive's own effect, removed")
        .field("grey", &ButtonLv8::grey, "the captive grey quad, removed");
    d.op("Platform", &ButtonLv8::Platform).op("Camerapan", &ButtonLv8::Camerapan);
}

// Frees the captive, moves the button, switches the rig off and moves the respawn points at once.
// Platform() and Camerapan() then run side by side, each with its own waits.
void ButtonLv8::onContactBegin(const rt::Contact& other) {
    if (!redOrOrange(other)) return;
    rt::Engine& e = engine();
    // The captive is freed once; later presses find it gone and do the rest again.
    e.guarded(this, [&] {
        rt::Node* g = present(grey);
        // Leaves this lambda only; the button, the checkpoints and the pan below still go ahead.
        if (!g) return;
        // The effect is spawned before the captive is destroyed because it needs the captive's
        // position.
        scene().spawn(effect, g->position(), 0);
        // `grey` is held as a Node, while destroy() is given an Object here, hence the cast. A
        // node that is not an Object stays in the scene.
        if (auto* o = dynamic_cast<rt::Object*>(g)) scene().destroy(o);
        if (rt::Object* p = present(peffect)) scene().destroy(p);
    });
    e.guarded(this, [&] { send(button, kDownward, speedbuttton, fixedStep()); });
    // The rig goes off at the press, 0.2 s before the pan opens. Camerapan() passes the same rig
    // to its PanView, which switches it on again when the view goes back.
    e.guarded(this, [&] { cm->enabled = false; });
    e.guarded(this, [&] {
        // Checkpoints 3 and 4 are only read, so pressing again writes the same positions as long
        // as those two have not moved.
        moveTo(checkpoint2, checkpoint3);
        moveTo(checkpoint1, checkpoint4);
    });
    start(Platform());
    start(Camerapan());
}

// Separate from Camerapan() so that its 1 s counts from the press and does not depend on the pan's
// timing.
rt::Sequence ButtonLv8::Platform() {
    co_await rt::wait(1);
    platform1->hide();
}

// The platform starts down at the press, the view opens at 0.2 s together with the door, `D` goes
// at 3.2 s, and the walk view returns at 4.2 s.
rt::Sequence ButtonLv8::Camerapan() {
    engine().guarded(this, [&] { send(platform, kDownward, speed, fixedStep()); });
    co_await rt::wait(0.2);
    PanView view(c1, c2, cm);
    // The door has a fixed factor of 100 and ignores `speed`: at a fixed step of 0.02 it opens at
    // 2 units per second whatever the level sets for the platform.
    engine().guarded(this, [&] { send(Door, kDownward, 100, fixedStep()); });
    engine().guarded(this, [&] {
        if (rt::Object* o = present(D)) scene().destroy(o, 3);
    });
    co_await rt::wait(4);
    view.back();  // c1 10, c2 0, the rig on again
    // Comes last, so the player cannot use the swap control while the pan is running. If the
    // sequence is dropped before this point, the control is not shown.
    swapbutton->show();
}

void TapButtonLv4::declare(rt::Declare<TapButtonLv4>& d) {
    d.doc("Drops four platforms while the view switches to a second rendering camera for 3 s.")
        .field("button", &TapButtonLv4::button, "the button's body")
        .field("platform", &TapButtonLv4::platform)
        .field("platform1", &TapButtonLv4::platform1)
        .field("platform2", &TapButtonLv4::platform2)
        .field("platform3", &TapButtonLv4::platform3)
        .field("speed", &TapButtonLv4::speed, "velocity factor: speed × the fixed step")
        .field("camorange", &TapButtonLv4::camorange, "the orange quad's camera")
        .field("camera1", &TapButtonLv4::camera1, "the red quad's camera object")
        .field("cam2", &TapButtonLv4::cam2, "the camera on the platforms");
    d.op("CamFocus", &TapButtonLv4::CamFocus);
}

// Sets the state that CamFocus() returns to: orange's camera on, the platforms' camera off. The
// red quad's camera object is left as the level has it.
void TapButtonLv4::onStart() {
    cam2->enabled = false;
    camorange->enabled = true;
}

void TapButtonLv4::onContactBegin(const rt::Contact& other) {
    if (!redOrOrange(other)) return;
    rt::Engine& e = engine();
    e.guarded(this, [&] { send(button, kDownward, speed, fixedStep()); });
    // Each platform is sent off and has its body removed after 2 s, one second before CamFocus()
    // switches the cameras back.
    for (auto* p : {&platform, &platform1, &platform2, &platform3})
        e.guarded(this, [&] {
            send(*p, kDownward, speed, fixedStep());
            dropBody(scene(), *p, 2);
        });
    start(CamFocus());
}

namespace {

// The view on the platforms' camera for `seconds`, the quads' cameras off meanwhile. The
// references are the button's own fields: the sequence ends with the button.
rt::Sequence focusPlatforms(rt::Component& button, rt::Ref<rt::Camera>& camorange, rt::Ref<rt::Object>& camera1,
                            rt::Ref<rt::Camera>& cam2, double seconds) {
    // No wait stands between these three lines, so the cameras change over in one go, with no
    // frame drawn in between. The same holds for the three lines after the wait.
    camorange->enabled = false;
    camera1->hide();
    cam2->enabled = true;
    co_await rt::wait(seconds);
    button.engine().log().write("Yesssss");
    // Both quad cameras are switched on whatever state they were in before, so this also turns on
    // one that was off at the press.
    camera1->show();
    camorange->enabled = true;
    cam2->enabled = false;
}

}  // namespace

// Not a coroutine itself: it builds the shared sequence and returns it. The fields are passed by
// reference, which works because they live as long as the button does.
rt::Sequence TapButtonLv4::CamFocus() { return focusPlatforms(*this, camorange, camera1, cam2, 3); }

void TapButtonlv42::declare(rt::Declare<TapButtonlv42>& d) {
    d.doc("Hands the level from the two-quad controller to the three-quad one, with a camera switch.")
        .field("button", &TapButtonlv42::button, "the button's body")
        .field("platform", &TapButtonlv42::platform, "the platform lowered")
        .field("platform1", &TapButtonlv42::platform1, "hidden 1 s after the press")
        .field("speed", &TapButtonlv42::speed, "the platform's velocity factor")
        .field("speedbuttton", &TapButtonlv42::speedbuttton, "the button's velocity factor")
        .field("sp", &TapButtonlv42::sp, "the two-quad controller, switched off")
        .field("sp3", &TapButtonlv42::sp3, "the three-quad controller, switched on")
        .field("swap", &TapButtonlv42::swap, "the two-quad swap control, hidden")
        .field("swap2", &TapButtonlv42::swap2, "the three-quad swap control, shown")
        .field("camerascrip1", &TapButtonlv42::camerascrip1, "the two-quad camera rig")
        .field("camerasript2", &TapButtonlv42::camerasript2, "the three-quad camera rig")
        .field("camorange", &TapButtonlv42::camorange, "the orange quad's camera")
        .field("camera1", &TapButtonlv42::camera1, "the red quad's camera object")
        .field("cam2", &TapButtonlv42::cam2, "the camera on the platform");
    d.op("Platform", &TapButtonlv42::Platform).op("CamFocus", &TapButtonlv42::CamFocus);
}

// Only the two-quad rig is set here; camerasript2 keeps the state the level gives it until the
// press.
void TapButtonlv42::onStart() { camerascrip1->enabled = true; }

// Changes the level over at once and leaves only the hiding of platform1 and the camera view to
// sequences. The button stays, and pressing it again sets the same states again.
void TapButtonlv42::onContactBegin(const rt::Contact& other) {
    if (!redOrOrange(other)) return;
    rt::Engine& e = engine();
    e.guarded(this, [&] {
        send(button, kDownward, speedbuttton, fixedStep());
        send(platform, kDownward, speed, fixedStep());
    });
    // The two-quad controller, its swap control and its rig go off before the three-quad ones come
    // on, so the quads are not handed to both sets at the same time.
    e.guarded(this, [&] { sp->enabled = false; });
    e.guarded(this, [&] { swap->hide(); });
    e.guarded(this, [&] { camerascrip1->enabled = false; });
    e.guarded(this, [&] { sp3->enabled = true; });
    e.guarded(this, [&] { swap2->show(); });
    e.guarded(this, [&] { camerasript2->enabled = true; });
    start(Platform());
    start(CamFocus());
}

rt::Sequence TapButtonlv42::Platform() {
    co_await rt::wait(1);
    engine().log().write("Working");
    platform1->hide();
}

rt::Sequence TapButtonlv42::CamFocus() { return focusPlatforms(*this, camorange, camera1, cam2, 4.5); }

// ---- Hold buttons ------------------------------------------------------------------------

void TapButtonLv6::declare(rt::Declare<TapButtonLv6>& d) {
    d.doc("Lowers its platform while a quad presses it; any contact's end puts the platform back.")
        .field("platform", &TapButtonLv6::platform, "the platform lowered")
        .field("s", &TapButtonLv6::s, "the button's sprite: red while pressed, white when let go")
        .field("speed", &TapButtonLv6::speed, "velocity factor: speed × the fixed step");
}

// Remembers the resting place that onContactEnd() puts the platform back to. It has to be read
// before the first press moves the platform.
void TapButtonLv6::onStart() { pos = platform->position(); }

// Renews the velocity on each step of the press. The body is made kinematic each time because
// onContactEnd() leaves it static.
void TapButtonLv6::onContactContinue(const rt::Contact& other) {
    if (!oneOf(other, {"RedPlayer", "OrangePlayer", "VioletPlayer"})) return;
    engine().guarded(this, [&] { s->color = {1, 0, 0, 1}; });
    platform->setBodyType(rt::BodyType::Kinematic);
    platform->setVelocity(kDownward * (speed * fixedStep()));
    // Each pressed step starts its own settle(), due 0.5 s later. In a longer hold the earlier
    // ones stop the platform while newer steps set it moving again.
    start(settle());
}

// The last of these can fall due after the contact has ended; with zero velocity the platform then
// stays where onContactEnd() put it.
rt::Sequence TapButtonLv6::settle() {
    co_await rt::wait(0.5);
    platform->setBodyType(rt::BodyType::Kinematic);
    platform->setVelocity({0, 0});
}

// Whatever stops touching it (a quad still on it or not) resets the platform.
void TapButtonLv6::onContactEnd(const rt::Contact&) {
    engine().guarded(this, [&] { s->color = rt::Color::white(); });
    // A jump back to the start, not a movement: the platform does not travel the distance between.
    platform->setPosition(pos);
    platform->setBodyType(rt::BodyType::Static);
}

void Springbutton11::declare(rt::Declare<Springbutton11>& d) {
    d.doc("Eases its platform towards b while the blue quad presses; one step back towards c when a contact ends.")
        .field("platform", &Springbutton11::platform, "the platform moved (kinematic)")
        .field("bb", &Springbutton11::bb, "marks b")
        .field("cc", &Springbutton11::cc, "marks c")
        .field("b", &Springbutton11::b, "where the platform goes while pressed; from bb at the start")
        .field("c", &Springbutton11::c, "where it goes back to; from cc at the start")
        .field("speed", &Springbutton11::speed, "fraction of the way per second");
}

// The markers overwrite whatever the level gives `b` and `c`. They are read once, so moving a
// marker later changes nothing.
void Springbutton11::onStart() {
    b = bb->position();
    c = cc->position();
}

void Springbutton11::onContactContinue(const rt::Contact& other) {
    if (other.tag() != "BluePLayer") return;
    // The fraction applies to the distance still left, so the platform slows as it nears `b`. With
    // speed 2 and a fixed step of 0.02 it covers 4% of the rest on each step. The clamp to 1 keeps
    // a large speed from overshooting.
    const float f = rt::clampf(speed * fixedStep(), 0, 1);
    platform->movePosition(rt::lerp(platform->position(), b, f));
}

// Called once for each contact that ends, with no check of the tag, so any object leaving moves
// the platform.
void Springbutton11::onContactEnd(const rt::Contact&) {
    // Twelve times the pressing fraction, because this is a single step and not one of many. Speed
    // 2 gives 2 × 12 × 0.02 = 0.48, about half the way to `c`; speed 5 gives 1.2, which is clamped
    // to 1 and reaches it.
    const float f = rt::clampf(speed * 12 * fixedStep(), 0, 1);
    platform->movePosition(rt::lerp(platform->position(), c, f));
}

// ---- Stops -------------------------------------------------------------------------------

void CollisionDetect::declare(rt::Declare<CollisionDetect>& d) {
    d.doc("Freezes its platform when it meets a \"Stoper\" marker.")
        .field("platform", &CollisionDetect::platform, "the moving body stopped");
}

// The marker has to touch the object this component is on, while the body stopped is `platform`,
// which may belong to another object.
void CollisionDetect::onContactBegin(const rt::Contact& other) {
    if (other.tag() != "Stoper") return;
    engine().log().write("working");
    platform->setVelocity({0, 0});
    platform->setBodyType(rt::BodyType::Static);
}

void Stop::declare(rt::Declare<Stop>& d) {
    d.doc("Stops the water 18 s after the scene starts, and on every frame from then on.")
        .field("water", &Stop::water, "the water's body");
}

// Starts a new wait on each frame, so from 18 s on one falls due per frame and the water is held
// still even if something else sets it moving. At 60 frames per second about 1080 waits are
// pending at a time.
void Stop::onFrame() { start(halt()); }

rt::Sequence Stop::halt() {
    co_await rt::wait(18);
    engine().log().write("Stop");
    water->setBodyType(rt::BodyType::Static);
    water->setVelocity({0, 0});
}

void Stop2::declare(rt::Declare<Stop2>& d) {
    d.doc("Sends its platform right from 24 s after the start until a \"Stoper\" marker freezes it.")
        .field("platform", &Stop2::platform, "the body sent right")
        .field("speed", &Stop2::speed, "velocity factor: speed × the fixed step");
}

// As in Stop, one wait starts per step, so from 24 s on the velocity is set again on each step.
void Stop2::onStep() { start(go()); }

rt::Sequence Stop2::go() {
    co_await rt::wait(24);
    platform->setVelocity(kRightward * (speed * fixedStep()));
}

void Stop2::onContactBegin(const rt::Contact& other) {
    if (other.tag() != "Stoper") return;
    platform->setVelocity({0, 0});
    // go() goes on setting a velocity on later steps, so zeroing it would not hold the platform
    // for long; being static is what keeps it in place.
    platform->setBodyType(rt::BodyType::Static);
}

void StopLv8::declare(rt::Declare<StopLv8>& d) {
    d.doc("Moves the respawn points forward while the orange quad touches it; 8 s later its box no longer blocks.")
        .field("b", &StopLv8::b, "made a trigger 8 s after a touch")
        .field("checkpoint1", &StopLv8::checkpoint1, "takes checkpoint4's position")
        .field("checkpoint2", &StopLv8::checkpoint2, "takes checkpoint3's position")
        .field("checkpoint3", &StopLv8::checkpoint3)
        .field("checkpoint4", &StopLv8::checkpoint4);
}

// Shared by the begin and continue handlers, so it runs on each step while orange touches.
// Repeating the moves is harmless because checkpoints 3 and 4 are only read.
void StopLv8::reached(const rt::Contact& other) {
    if (other.tag() != "OrangePlayer") return;
    engine().guarded(this, [&] {
        moveTo(checkpoint2, checkpoint3);
        moveTo(checkpoint1, checkpoint4);
    });
    // Each call starts its own wait, so the box opens 8 s after the first touch, not after the
    // last. The later ones set the same trigger state again.
    start(open());
}

rt::Sequence StopLv8::open() {
    co_await rt::wait(8);
    // A trigger still reports what overlaps it but no longer holds anything back.
    b->setTrigger(true);
}

// The concrete classes are registered by name. PressButton has no line because it is only the
// shared base of the first seven.
RT_REGISTER(ButtonLV10);
RT_REGISTER(ButtonLv11);
RT_REGISTER(ButtonPLatformlv13);
RT_REGISTER(TapButtonlv132);
RT_REGISTER(Tapbutton);
RT_REGISTER(Sidebutton);
RT_REGISTER(TapbuttonPlatformDown);
RT_REGISTER(ButtonPlatform);
RT_REGISTER(TapBuonlv8);
RT_REGISTER(ButtonLv6);
RT_REGISTER(ButtonLv8);
RT_REGISTER(TapButtonLv4);
RT_REGISTER(TapButtonlv42);
RT_REGISTER(TapButtonLv6);
RT_REGISTER(Springbutton11);
RT_REGISTER(CollisionDetect);
RT_REGISTER(Stop);
RT_REGISTER(Stop2);
RT_REGISTER(StopLv8);

}  // namespace game
