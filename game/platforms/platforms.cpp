/*
 * Moves platforms and turns pieces, mostly in fixed steps, and lets platforms carry quads. A
 * carrier looks up the touching quad's tag in its row, and the index found there also picks the
 * rider whose body is attached and whose animation is switched off. One-shot movers share one path
 * from contact to action, with an optional wait between, and their rows decide which parts of the
 * action run. The lethal platform turns a touch into a loss plan and ignores repeats until that
 * loss has run its course. The turning pieces at the end work on their own, some per step and some
 * per frame.
 */
#include "game/platforms/platforms.h"

#include <cmath>

#include "game/story/dialogue.h"
#include "runtime/engine.h"

namespace game {

namespace {

// Gone already (destroyed) reads as nothing to do; never set is a level-data fault.
template <class T>
T* present(const rt::Ref<T>& r) {
    // Tells a destroyed target from a reference that was never set: the first gives nullptr and is
    // skipped by the callers, the second goes on to operator-> and faults.
    if (!r.empty() && !r) return nullptr;
    return r.operator->();
}

constexpr float kTwoPi = 6.2831855f;

}  // namespace

// ---- Carrying platforms ------------------------------------------------------------------

// The carry table: which tags each member carries, in order, and whether the attach repeats.
const CarryRow kCircularMotionPltform{{{"RedPlayer"}, {"OrangePlayer"}, {"BluePLayer", false}}, true};
// Attaches when the contact begins and does not repeat it, unlike the other three rows.
const CarryRow kPlatformMove{{{"RedPlayer"}, {"OrangePlayer"}}, false};
// Slot 1 is violet here, not orange, so riders[1] has to be set to the violet quad.
const CarryRow kPlatformMoveLV3{{{"RedPlayer"}, {"VioletPlayer"}}, true};
const CarryRow kPlatformBeizer{{{"RedPlayer"}, {"OrangePlayer"}}, true};

// The index serves both row_.slots and riders, so the slot numbers in each declare() must follow
// the order of the row. Changing a row's order without them would attach the wrong quad. -1 means
// the tag is not listed.
int CarryingPlatform::slotOf(const rt::Contact& other) const {
    for (size_t i = 0; i < row_.slots.size(); ++i)
        if (other.tag() == row_.slots[i].tag) return static_cast<int>(i);
    return -1;
}

// The quad becomes a child of the platform's object and so moves along with it. Its animation is
// switched off even when the slot is not carried.
void CarryingPlatform::carry(const rt::Contact& other) {
    const int i = slotOf(other);
    if (i < 0) return;
    // The test also protects slots that have no body: blue on the circular platform has only an
    // animation declared, and its body reference must not be used.
    if (row_.slots[i].carried) riders[i].body->object().setParent(&object());
    riders[i].anim->enabled = false;
}

// The reverse of carry(), for the same slots. An unlisted object that leaves changes nothing for
// the riders.
void CarryingPlatform::onContactEnd(const rt::Contact& other) {
    const int i = slotOf(other);
    if (i < 0) return;
    // Detached from whatever it hangs from now, not only from this platform.
    if (row_.slots[i].carried) riders[i].body->object().setParent(nullptr);
    riders[i].anim->enabled = true;
}

CircularMotionPltform::CircularMotionPltform() : CarryingPlatform(kCircularMotionPltform) {}

void CircularMotionPltform::declare(rt::Declare<CircularMotionPltform>& d) {
    d.doc("Runs on a circle round its centre, clockwise from straight above it, carrying red and orange.")
        .field("radius", &CircularMotionPltform::radius, "radius of the circle")
        .field("speed", &CircularMotionPltform::speed, "radians per second; always 2π / timetocompletecircle")
        .field("currentangle", &CircularMotionPltform::currentangle, "angle on the circle, radians")
        .field("timetocompletecircle", &CircularMotionPltform::timetocompletecircle, "seconds per turn")
        .field("centre", &CircularMotionPltform::centre, "centre of the circle; taken from point at the start")
        .field("point", &CircularMotionPltform::point, "marks the centre")
        .slot("red", &CarryingPlatform::riders, 0, &Rider::body, "the red quad, carried")
        .slot("orange", &CarryingPlatform::riders, 1, &Rider::body, "the orange quad, carried")
        .slot("anim", &CarryingPlatform::riders, 0, &Rider::anim, "the red quad's animation, off while it rides")
        .slot("anim2", &CarryingPlatform::riders, 1, &Rider::anim, "the orange quad's animation, off while it rides")
        .slot("anim3", &CarryingPlatform::riders, 2, &Rider::anim, "the blue quad's animation, off while it touches");
}

// Overwrites any `speed` from the level. A turn of 4 s gives about 1.57 radians per second. The
// time must not be 0, or the speed becomes infinite and the position is no longer a number.
void CircularMotionPltform::onCreate() { speed = kTwoPi / timetocompletecircle; }

// Read once: if `point` moves later, the circle stays where it was.
void CircularMotionPltform::onStart() { centre = point->position(); }

void CircularMotionPltform::onStep() {
    // Worked out again on each step so that a changed turn time takes effect at once. The angle is
    // accumulated, so such a change alters the pace without making the platform jump.
    speed = kTwoPi / timetocompletecircle;
    currentangle += speed * fixedStep();
    // Sine goes to x and cosine to y, so angle 0 is straight above the centre and a quarter turn
    // later the platform is to its right: clockwise for a positive speed. The position is set
    // outright, so other movement of the object is overwritten.
    object().setPosition(centre + rt::Vec2{std::sin(currentangle), std::cos(currentangle)} * radius);
}

// The starting x becomes the middle of the travel. ButtonPlatform later overwrites firstposx to
// shift that middle.
void BackAndForth::onStart() {
    firstposx = object().position().x;
    movetoright = true;
}

void BackAndForth::onStep() {
    const float step = speed * fixedStep();
    // Moves along the object's own right axis, but the limits below look at x alone. On a tilted
    // platform maxdistnce is therefore the reach in x, not along the path.
    object().setPosition(object().position() + object().right() * (movetoright ? step : -step));
    const float x = object().position().x;
    // The limits set a direction instead of flipping it. A platform that finds itself far outside,
    // as after its limits were changed, keeps heading back and does not reverse on each step. It
    // can pass a limit by up to one step before it turns.
    if (x > firstposx + maxdistnce) movetoright = false;
    if (x < firstposx - maxdistnce) movetoright = true;
}

// The two back-and-forth platforms differ only in the row they pass, and so in whom they carry and
// how often they attach.
PlatformMove::PlatformMove() : BackAndForth(kPlatformMove) {}
PlatformMoveLV3::PlatformMoveLV3() : BackAndForth(kPlatformMoveLV3) {}
PlatformBeizer::PlatformBeizer() : CarryingPlatform(kPlatformBeizer) {}

void PlatformBeizer::declare(rt::Declare<PlatformBeizer>& d) {
    d.doc("Carries the red and orange quads; what moves it is level data (a path walker).")
        .slot("redplayer", &CarryingPlatform::riders, 0, &Rider::body, "the red quad")
        .slot("orangeplayer", &CarryingPlatform::riders, 1, &Rider::body, "the orange quad")
        .slot("anim", &CarryingPlatform::riders, 0, &Rider::anim, "the red quad's animation, off while it rides")
        .slot("anim2", &CarryingPlatform::riders, 1, &Rider::anim, "the orange quad's animation, off while it rides");
}

// ---- One-shot movers ---------------------------------------------------------------------

const MoverRow kPlatformDown{.tags = {"RedPlayer", "OrangePlayer"}, .speed = 200};
// Acts when a quad leaves, not when it lands, and 0.3 s after that.
const MoverRow kCollisionexitplatform{.tags = {"RedPlayer", "OrangePlayer"}, .on = MoverEvent::Ends, .delay = 0.3,
                                      .speed = 100};
// The delay of 1 s comes before everything else, and the 3 s count from the action, so the object
// goes 4 s after the touch.
const MoverRow kPlatformerDown{.tags = {"RedPlayer"}, .delay = 1, .makeKinematic = true, .dialog3 = true,
                               .destroySelfAfter = 3, .speed = 50};
// At speed 500 and a fixed step of 0.02 the body rises at 10 units per second.
const MoverRow kUp{.tags = {"BluePLayer"}, .direction = {0, 1}, .body = "elevator", .speed = 500};
// A delay of 0 removes the object without a wait, unlike a negative value, which would keep it.
// The platform follows 2 s later.
const MoverRow kslow{.tags = {"BluePLayer"}, .slowsRotators = true, .destroySelfAfter = 0,
                     .destroyPlatformAfter = 2, .speed = 100};

void OneShotMover::onContactBegin(const rt::Contact& other) { heard(other, MoverEvent::Begins); }
void OneShotMover::onContactEnd(const rt::Contact& other) { heard(other, MoverEvent::Ends); }

// Both contact events come through here, and the row picks the one that counts. A row without a
// delay acts inside the contact call itself, the others from a sequence.
void OneShotMover::heard(const rt::Contact& other, MoverEvent e) {
    if (e != row_.on) return;
    bool listed = false;
    for (const char* tag : row_.tags) listed |= other.tag() == tag;
    if (!listed) return;
    if (row_.delay > 0) start(later());
    else act();
}

rt::Sequence OneShotMover::later() {
    co_await rt::wait(row_.delay);
    act();
}

// Runs the parts the row asks for, with the removals last because the earlier parts still use the
// platform and this object.
void OneShotMover::act() {
    rt::Engine& e = engine();
    // Each rotator's speed is set to 10 whatever it was before, so one that was turning more
    // slowly speeds up.
    if (row_.slowsRotators)
        for (auto& r : rotators) e.guarded(this, [&] { r->rotatespeed = 10; });
    e.guarded(this, [&] {
        // The type is changed first so that the velocity is given to a body that is already
        // kinematic.
        if (row_.makeKinematic) platform->setBodyType(rt::BodyType::Kinematic);
        platform->setVelocity(row_.direction * (speed * fixedStep()));
    });
    if (row_.dialog3)
        e.guarded(this, [&] {
            // Looked up when the action runs, not at the start, so the dialogue manager may appear
            // in the scene in the meantime. If there is none, the error is raised here before the
            // pointer is used.
            auto* dialog = scene().find<DilougeManager1>();
            if (!dialog) rt::raiseMissing("no DilougeManager1 in the scene");
            dialog->Dialog3();
        });
    if (row_.destroySelfAfter >= 0) scene().destroy(&object(), row_.destroySelfAfter);
    if (row_.destroyPlatformAfter >= 0)
        e.guarded(this, [&] {
            // Takes the platform's whole object, not just its body, so nothing stays behind as
            // ground.
            if (rt::Body* p = present(platform)) scene().destroy(&p->object(), row_.destroyPlatformAfter);
        });
}

// ---- The lethal rotating platform --------------------------------------------------------

void PlatformRotate::declare(rt::Declare<PlatformRotate>& d) {
    d.doc("A lethal platform turning about its centre: takes any quad that touches it.")
        .field("rotatespeed", &PlatformRotate::rotatespeed, "degrees per second, counterclockwise")
        .field("centre", &PlatformRotate::centre, "pivot of the turn");
    declareEffect(d);
    d.field("redplayer", &PlatformRotate::redplayer, "the red quad")
        .field("rp", &PlatformRotate::rp, "the red quad's body")
        .field("orangeplayer", &PlatformRotate::orangeplayer, "the orange quad")
        .field("blueplayer", &PlatformRotate::blueplayer, "the blue quad")
        .field("Orangeplayer", &PlatformRotate::Orangeplayer, "the orange quad's body")
        .field("Blueplayer", &PlatformRotate::Blueplayer, "the blue quad's body")
        .field("checkpoint1", &PlatformRotate::checkpoint1, "where a lost quad (the blue one, in a team loss) comes back")
        .field("checkpoint2", &PlatformRotate::checkpoint2, "orange's respawn point in a team loss")
        .field("checkpoint3", &PlatformRotate::checkpoint3, "red's respawn point in a team loss");
    declareShared(d);
}

// Swings round `centre` and turns by the same angle. At 90 degrees per second and a fixed step of
// 0.02 that is 1.8 degrees a step. The centre is read each time, so it may move.
void PlatformRotate::onStep() { object().rotateAround(centre->position(), rotatespeed * fixedStep()); }

void PlatformRotate::onContactBegin(const rt::Contact& other) {
    // Seen 0.2 s after the touch, gone for 1 s more.
    const LossPlan base{.delay = 1, .sinkDelay = 0.2, .effectAt = EffectAt::Quad};
    // The tag chooses both the time slot and the plan; anything but red, orange or blue is
    // ignored.
    const std::string& tag = other.tag();
    // The bar turns on into the quad it shoved away and meets it again before it is gone: a quad
    // being lost is not taken a second time.
    const int slot = tag == "RedPlayer" ? 0 : tag == "OrangePlayer" ? 1 : tag == "BluePLayer" ? 2 : -1;
    if (slot < 0) return;
    const double now = engine().time();
    // The lock lasts 0.2 + 1 = 1.2 s for each quad separately: red touched at 10.0 is ignored at
    // 10.9 and can be taken again at 11.3, while orange can be taken at any time between.
    if (now - takenAt_[slot] < base.sinkDelay + base.delay) return;
    // Written only when a touch counts, so ignored touches do not prolong the lock.
    takenAt_[slot] = now;
    if (tag == "RedPlayer") {
        // Each branch works on its own copy of `base`, so the quads and swap mode of one plan do
        // not reach another.
        LossPlan s = base;
        s.quads = {{redplayer, rp, checkpoint1}};  // stays a child of what it rode on
        s.swap = SwapOnRespawn::RestoreOrShow;
        lose(std::move(s));
    }
    if (tag == "OrangePlayer") {
        LossPlan s = base;
        s.quads = {{orangeplayer, Orangeplayer, checkpoint1, {}, true, true}};
        s.swap = SwapOnRespawn::RestoreOrShow;
        lose(std::move(s));
    }
    if (tag == "BluePLayer") {
        LossPlan s = base;
        s.quads = {{blueplayer, Blueplayer, checkpoint1, {}, true, true}};
        s.swap = SwapOnRespawn::RestoreThenShow;
        lose(std::move(s));
    }
    // Red and orange riding on blue (both kinematic) go with it: a second loss, a second life.
    if (tag == "BluePLayer" && rp->isKinematic() && Orangeplayer->isKinematic()) {
        // Here the three quads need separate places: blue returns at checkpoint1, orange at
        // checkpoint2 and red at checkpoint3. In the single losses above, each quad comes back at
        // checkpoint1.
        LossPlan s = base;
        s.quads = {{blueplayer, Blueplayer, checkpoint1, {}, true, true},
                   {orangeplayer, Orangeplayer, checkpoint2, {}, false},
                   {redplayer, rp, checkpoint3, {}, false}};
        s.swap = SwapOnRespawn::RestoreThenShow;
        lose(std::move(s));
    }
}

// ---- Turning pieces ----------------------------------------------------------------------

void Rotator::declare(rt::Declare<Rotator>& d) {
    d.doc("Turns about its own axis while switched on.")
        .field("rotatespeed", &Rotator::rotatespeed, "degrees per second, counterclockwise");
}

void Rotator::onStep() { object().rotate(rotatespeed * fixedStep()); }

void RotateStart::declare(rt::Declare<RotateStart>& d) {
    d.doc("Switches three rotators on when the orange quad enters its trigger area.")
        .field("r", &RotateStart::r)
        .field("r2", &RotateStart::r2)
        .field("r3", &RotateStart::r3);
}

void RotateStart::onTriggerEnter(const rt::Contact& other) {
    if (other.tag() != "OrangePlayer") return;
    // A rotator that has been destroyed is passed over and the others are still switched on.
    for (auto* r : {&r, &r2, &r3})
        if (Rotator* x = present(*r)) x->enabled = true;
}

void StopRotate::declare(rt::Declare<StopRotate>& d) {
    d.doc("When the orange quad leaves its trigger area: removes three objects, shows a sprite, makes a box solid.")
        .field("r", &StopRotate::r, "removed")
        .field("r2", &StopRotate::r2, "removed")
        .field("r3", &StopRotate::r3, "removed")
        .field("s", &StopRotate::s, "shown")
        .field("b", &StopRotate::b, "no longer a trigger: solid");
}

// Waits for orange to leave, not to enter. Objects already gone are skipped, but the sprite and
// the box are used directly and must exist.
void StopRotate::onTriggerExit(const rt::Contact& other) {
    if (other.tag() != "OrangePlayer") return;
    for (auto* r : {&r, &r2, &r3})
        if (rt::Object* o = present(*r)) scene().destroy(o);
    s->visible = true;
    b->setTrigger(false);
}

void RotateCircle::declare(rt::Declare<RotateCircle>& d) {
    d.doc("Turns every frame by speed × 3.6 million degrees, evaluated in single precision.")
        .field("speed", &RotateCircle::speed);
}

// The angle is taken to radians in single precision, as a renderer would before turning; the
// remainder of whole turns is what moves. Turning by that remainder keeps the stored angle small.
float RotateCircle::turnPerFrame(float speed) {
    // Speed 1 asks for exactly 10,000 whole turns, which would leave nothing to turn. Around
    // 62,832 radians neighbouring floats are 1/256 apart, so rounding leaves a small rest, and
    // that rest is the visible movement. Doing this in double would change the motion.
    const float angle = speed * 3600000.0f;
    const float rad = angle * (rt::kPi / 180.0f);
    // std::remainder takes the nearest whole number of turns, so the result lies within half a
    // turn either way and can be negative. Double keeps this step from adding a noticeable error
    // of its own.
    const double rest = std::remainder(static_cast<double>(rad), 2 * 3.14159265358979323846);
    return static_cast<float>(rest * 180.0 / 3.14159265358979323846);
}

void RotateCircle::onFrame() {
    // Wraps the sum so that it does not grow: 350 + 20 gives 10. fmod keeps the sign, so a
    // negative turn leads to a negative angle. The turn is per frame, so the pace follows the
    // frame rate.
    const float z = std::fmod(object().localRotation() + turnPerFrame(speed), 360.0f);
    object().setLocalRotation(z);
}

void rotate::declare(rt::Declare<rotate>& d) { d.doc("Adds 2 degrees to its local turn every frame."); }

void rotate::onFrame() {
    // Reads all three angles so that x and y are written back unchanged; only z is replaced, from
    // the local rotation. At 60 frames per second the 2 degrees make 120 per second.
    euler = object().eulerAngles();
    euler.z = object().localRotation() + 2;
    object().setEulerAngles(euler);
}

void SquareRotate::declare(rt::Declare<SquareRotate>& d) {
    d.doc("A clockwise quarter turn whenever game time reaches timebtwncolor, then 2 s later again.")
        .field("timebtwncolor", &SquareRotate::timebtwncolor, "game time of the next quarter turn");
}

void SquareRotate::onStep() {
    if (time() < timebtwncolor) return;
    object().rotate(-90);
    // Counts from the time of this turn, not from the planned one. If 5.0 is due but the step
    // comes at 5.01, the next turn is due at 7.01. After a long gap there is one turn, not several
    // to catch up.
    timebtwncolor = static_cast<float>(time()) + 2;
}

void ParticleDestroyAuto::declare(rt::Declare<ParticleDestroyAuto>& d) {
    d.doc("Removes its object once the particle effect on it has stopped playing.");
}

void ParticleDestroyAuto::onStart() { ps = object().get<rt::ParticleEffect>(); }

void ParticleDestroyAuto::onFrame() {
    // Without a particle effect on the object `ps` is null and the object stays. The effect must
    // already be playing at the first frame, since one that has not begun also counts as not
    // playing and the object would go at once.
    if (ps && !ps->isPlaying()) scene().destroy(&object());
}

// Only concrete classes are registered; CarryingPlatform, BackAndForth and OneShotMover are shared
// bases and have no line.
RT_REGISTER(CircularMotionPltform);
RT_REGISTER(PlatformMove);
RT_REGISTER(PlatformMoveLV3);
RT_REGISTER(PlatformBeizer);
RT_REGISTER(PlatformDown);
RT_REGISTER(Collisionexitplatform);
RT_REGISTER(PlatformerDown);
RT_REGISTER(Up);
RT_REGISTER(slow);
RT_REGISTER(PlatformRotate);
RT_REGISTER(Rotator);
RT_REGISTER(RotateStart);
RT_REGISTER(StopRotate);
RT_REGISTER(RotateCircle);
RT_REGISTER(rotate);
RT_REGISTER(SquareRotate);
RT_REGISTER(ParticleDestroyAuto);

}  // namespace game
