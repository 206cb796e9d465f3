#pragma once
// Platforms that move, drop, rise and turn: the carrying platforms (one carry rule, a row per
// member), the one-shot movers (one mover, a row per member), the lethal rotating platform, the
// turning pieces with their switches, and the clean-up of spent effects.
#include <array>
#include <vector>

#include "game/flow/losses.h"
#include "runtime/graphics.h"
#include "runtime/physics.h"

namespace game {

// ---- Carrying platforms ------------------------------------------------------------------

// A quad a platform carries: the tag it answers, and whether it is made a child or only loses
// its animation while it touches.
struct CarrySlot {
    const char* tag;
    bool carried = true;
};

struct CarryRow {
    std::vector<CarrySlot> slots;  // in the order the tags are tested
    bool everyStep;                // the attach is repeated on every step of the contact
};

// Makes a quad that touches it a child of its node (so it moves with it) and switches the
// quad's animation off while it rides; detaches it and switches the animation on again when
// the contact ends.
class CarryingPlatform : public rt::Component {
public:
    // A quad it carries, in the row's order; each member names the fields as its level data does.
    struct Rider {
        rt::Ref<rt::Body> body;      // carried (the third quad only touches)
        rt::Ref<rt::Animator> anim;  // off while it rides
    };
    std::array<Rider, 3> riders;

    void onContactBegin(const rt::Contact& other) override { carry(other); }
    void onContactContinue(const rt::Contact& other) override {
        if (row_.everyStep) carry(other);
    }
    void onContactEnd(const rt::Contact& other) override;

protected:
    explicit CarryingPlatform(const CarryRow& row) : row_(row) {}

private:
    int slotOf(const rt::Contact& other) const;
    void carry(const rt::Contact& other);
    const CarryRow& row_;
};

// Runs on a circle round `point`, clockwise on screen from straight above the centre.
class CircularMotionPltform : public CarryingPlatform {
    RT_COMPONENT(CircularMotionPltform)
public:
    float radius = 2;
    float speed = 0;  // radians per second, always 2π / timetocompletecircle
    float currentangle = 0;
    float timetocompletecircle = 1.5f;
    rt::Vec2 centre;
    rt::Ref<rt::Node> point;

    CircularMotionPltform();
    static void declare(rt::Declare<CircularMotionPltform>& d);
    void onCreate() override;
    void onStart() override;
    void onStep() override;
};

// Runs back and forth along its own x axis, between firstposx ± maxdistnce.
class BackAndForth : public CarryingPlatform {
public:
    float speed = 0;
    float firstposx = 0;
    float maxdistnce = 0;
    bool movetoright = false;

    void onStart() override;
    void onStep() override;

protected:
    using CarryingPlatform::CarryingPlatform;
    template <class C>
    static void declareFields(rt::Declare<C>& d, const char* second);
};

class PlatformMove : public BackAndForth {
    RT_COMPONENT(PlatformMove)
public:
    PlatformMove();
    static void declare(rt::Declare<PlatformMove>& d) { declareFields(d, "orangeplayer"); }
};

class PlatformMoveLV3 : public BackAndForth {
    RT_COMPONENT(PlatformMoveLV3)
public:
    PlatformMoveLV3();
    static void declare(rt::Declare<PlatformMoveLV3>& d) { declareFields(d, "violetplayer"); }
};

// Carries only; what moves it (a path walker) is level data.
class PlatformBeizer : public CarryingPlatform {
    RT_COMPONENT(PlatformBeizer)
public:
    PlatformBeizer();
    static void declare(rt::Declare<PlatformBeizer>& d);
};

template <class C>
void BackAndForth::declareFields(rt::Declare<C>& d, const char* second) {
    d.doc("Runs back and forth along its own x axis and carries the quads that stand on it.")
        .field("speed", &BackAndForth::speed, "travel factor: speed × the fixed step each step")
        .field("firstposx", &BackAndForth::firstposx, "middle of the travel; the start x when the scene starts")
        .field("maxdistnce", &BackAndForth::maxdistnce, "half the travel range")
        .field("movetoright", &BackAndForth::movetoright, "current direction; true when the scene starts")
        .slot("redplayer", &CarryingPlatform::riders, 0, &Rider::body, "the red quad")
        .slot(second, &CarryingPlatform::riders, 1, &Rider::body, "the second carried quad")
        .slot("anim", &CarryingPlatform::riders, 0, &Rider::anim, "the red quad's animation, off while it rides")
        .slot("anim2", &CarryingPlatform::riders, 1, &Rider::anim, "the second quad's animation, off while it rides");
}

// ---- One-shot movers ---------------------------------------------------------------------

enum class MoverEvent { Begins, Ends };

struct MoverRow {
    std::vector<const char*> tags;
    MoverEvent on = MoverEvent::Begins;
    rt::Vec2 direction{0, -1};
    double delay = 0;              // a timed sequence waits this long first (each contact its own)
    bool makeKinematic = false;    // the platform becomes kinematic first
    bool dialog3 = false;          // calls Dialog3 of the scene's DilougeManager1
    bool slowsRotators = false;    // rt, rt1, rt2, rt3 turn at 10
    double destroySelfAfter = -1;  // the component's own object; -1 never
    double destroyPlatformAfter = -1;  // the platform's object; -1 never
    const char* body = "platform";     // the name of the body's field
    float speed = 0;                   // `speed`'s default
};

// Sets its platform's velocity once when a listed quad arrives (or leaves).
class OneShotMover : public rt::Component {
public:
    using Row = MoverRow;
    rt::Ref<rt::Body> platform;
    float speed = 0;
    std::array<rt::Ref<class PlatformRotate>, 4> rotators;  // slow's rt, rt1, rt2, rt3

    void onContactBegin(const rt::Contact& other) override;
    void onContactEnd(const rt::Contact& other) override;

protected:
    explicit OneShotMover(const MoverRow& row) : speed(row.speed), row_(row) {}
    template <class C>
    static void declareFields(rt::Declare<C>& d, const MoverRow& row);

private:
    void heard(const rt::Contact& other, MoverEvent e);
    void act();
    rt::Sequence later();
    const MoverRow& row_;
};

template <class C>
void OneShotMover::declareFields(rt::Declare<C>& d, const MoverRow& row) {
    d.doc("Sets its platform moving once a listed quad arrives (or leaves).");
    if (row.slowsRotators)
        d.slot("rt", &OneShotMover::rotators, 0, "a rotating platform slowed to 10")
            .slot("rt1", &OneShotMover::rotators, 1)
            .slot("rt2", &OneShotMover::rotators, 2)
            .slot("rt3", &OneShotMover::rotators, 3);
    d.field(row.body, &OneShotMover::platform, "the body set moving")
        .field("speed", &OneShotMover::speed, "velocity is speed × the fixed step");
}

RT_MEMBER(PlatformDown, OneShotMover)
RT_MEMBER(Collisionexitplatform, OneShotMover)
RT_MEMBER(PlatformerDown, OneShotMover)
RT_MEMBER(Up, OneShotMover)
RT_MEMBER(slow, OneShotMover)

// ---- The lethal rotating platform --------------------------------------------------------

// Turns about `centre` and takes any quad that touches it; blue carrying red and orange costs
// two losses: blue's own and the team's.
class PlatformRotate : public LethalDevice {
    RT_COMPONENT(PlatformRotate)
public:
    float rotatespeed = 100;
    rt::Ref<rt::Node> centre;
    rt::Ref<rt::Object> redplayer;
    rt::Ref<rt::Body> rp;
    rt::Ref<rt::Object> orangeplayer, blueplayer;
    rt::Ref<rt::Body> Orangeplayer, Blueplayer;
    rt::Ref<rt::Node> checkpoint1, checkpoint2, checkpoint3;

    static void declare(rt::Declare<PlatformRotate>& d);
    void onStep() override;
    void onContactBegin(const rt::Contact& other) override;

private:
    double takenAt_[3] = {-1e9, -1e9, -1e9};  // red, orange, blue: when this bar last took each
};

// ---- Turning pieces ----------------------------------------------------------------------

// Turns about its own axis while switched on; levels place it switched off until a quad comes.
class Rotator : public rt::Component {
    RT_COMPONENT(Rotator)
public:
    float rotatespeed = 200;
    static void declare(rt::Declare<Rotator>& d);
    void onStep() override;
};

// Switches three rotators on when the orange quad walks in.
class RotateStart : public rt::Component {
    RT_COMPONENT(RotateStart)
public:
    rt::Ref<Rotator> r, r2, r3;
    static void declare(rt::Declare<RotateStart>& d);
    void onTriggerEnter(const rt::Contact& other) override;
};

// When the orange quad leaves: removes three objects, shows a sprite, makes a box solid.
class StopRotate : public rt::Component {
    RT_COMPONENT(StopRotate)
public:
    rt::Ref<rt::Object> r, r2, r3;
    rt::Ref<rt::Sprite> s;
    rt::Ref<rt::BoxCollider> b;
    static void declare(rt::Declare<StopRotate>& d);
    void onTriggerExit(const rt::Contact& other) override;
};

// Every frame turns by speed × 3.6 million degrees: whole turns in exact arithmetic; what is
// seen is the remainder left by single precision.
class RotateCircle : public rt::Component {
    RT_COMPONENT(RotateCircle)
public:
    float speed = 10;
    static void declare(rt::Declare<RotateCircle>& d);
    void onFrame() override;
    static float turnPerFrame(float speed);  // degrees actually turned
};

// Every frame adds 2 degrees to its local turn.
class rotate : public rt::Component {
    RT_COMPONENT(rotate)
public:
    static void declare(rt::Declare<rotate>& d);
    void onFrame() override;
    rt::Vec3 lastAngles() const { return euler; }

private:
    rt::Vec3 euler;
};

// A clockwise quarter turn every 2 s of game time.
class SquareRotate : public rt::Component {
    RT_COMPONENT(SquareRotate)
public:
    float timebtwncolor = 2;
    static void declare(rt::Declare<SquareRotate>& d);
    void onStep() override;
};

// Removes its object once the particle effect on it has finished playing.
class ParticleDestroyAuto : public rt::Component {
    RT_COMPONENT(ParticleDestroyAuto)
public:
    static void declare(rt::Declare<ParticleDestroyAuto>& d);
    void onStart() override;
    void onFrame() override;

private:
    rt::Ref<rt::ParticleEffect> ps;
};

}  // namespace game
