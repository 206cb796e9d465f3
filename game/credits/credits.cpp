/*
 * Runs the playable credits on the physics step. The red quad is driven by the inherited motor and
 * then checked against its recent footholds, so a long fall returns it to the walk. The elevator
 * polls the quad's position to depart, while trigger markers start timed sequences that halt or
 * reverse it; velocity and camera priorities change together, so the view follows the ride. A
 * contact with the end object loads the splash scene.
 */
#include "game/credits/credits.h"

#include "game/cameras/pan.h"
#include "game/quads/motor.h"
#include "runtime/engine.h"

namespace game {

namespace {
constexpr int kMainMenu = 1;
constexpr int kSplash = 0;
}  // namespace

void CreditsRedPlayer::declare(rt::Declare<CreditsRedPlayer>& d) {
    d.doc("The credits' controller: drives the red quad with the quad motor; Escape goes to the main menu.");
    declareMotor(d);
    d.field("fileid", &CreditsRedPlayer::fileid, "id of jumpred.wav in the sound pool")
        .field("anim", &CreditsRedPlayer::anim, "the red quad's own animation (flag \"jump\")");
    declareHandlers(d);
}

void CreditsRedPlayer::onStep() {
    motorStep();
    // Comes after the motor, so the position and zero velocity set by a rescue are the last ones
    // written in this step.
    keepOnPath();
    if (engine().input().pressed(rt::Key::Escape)) engine().loadScene(kMainMenu);
}

// Until the quad has been grounded once there is no footing to measure from, and a fall is left
// alone. With a last footing at y = 2, the rescue comes once y drops below -4.
void CreditsRedPlayer::keepOnPath() {
    rt::Body& body = *redplayer;
    const rt::Vec2 at = body.position();
    if (isgrounded1) {
        footing_.push_back(at);
        if (footing_.size() > kSafeSteps) footing_.pop_front();
    } else if (!footing_.empty() && at.y < footing_.back().y - kFall) {
        body.setPosition(footing_.front() + rt::Vec2{0, 0.1f});
        body.setVelocity({0, 0});
        // Keeps just the restored spot: the next fall is measured from there, and the deque stays
        // non-empty for it.
        footing_.erase(footing_.begin() + 1, footing_.end());
    }
}

void ElevatorCredits::declare(rt::Declare<ElevatorCredits>& d) {
    d.doc("The credits' elevator: leaves while the red quad stands in its boarding zone, pauses at \"Stoperleft\", turns back at \"Stoper\".")
        .field("rb", &ElevatorCredits::rb, "the elevator's body")
        .field("speed", &ElevatorCredits::speed, "velocity factor: speed × the fixed step")
        .field("red", &ElevatorCredits::red, "the red quad")
        .field("y", &ElevatorCredits::y, "not read")
        .field("spawn1", &ElevatorCredits::spawn1, "not read")
        .field("box1", &ElevatorCredits::box1, "not read")
        .field("miny", &ElevatorCredits::miny, "boarding zone, bottom (exclusive)")
        .field("maxy", &ElevatorCredits::maxy, "boarding zone, top (exclusive)")
        .field("minx", &ElevatorCredits::minx, "boarding zone, left (exclusive)")
        .field("maxx", &ElevatorCredits::maxx, "boarding zone, right (exclusive)")
        .field("cam", &ElevatorCredits::cam, "shown while the elevator carries the view")
        .field("c1", &ElevatorCredits::c1, "the walk view")
        .field("c2", &ElevatorCredits::c2, "the elevator view");
}

// With the default bounds, all 0, the zone is empty and this is false everywhere.
bool ElevatorCredits::boarded() const {
    const rt::Vec2 p = red->position();
    return minx < p.x && p.x < maxx && miny < p.y && p.y < maxy;
}

// At a fixed step of 0.02 s, speed 100 gives 2 units per second.
rt::Vec2 ElevatorCredits::travel() const { return rb->object().right() * (speed * fixedStep()); }

// Repeated in each step while the quad is in the zone; it sets the same state again.
void ElevatorCredits::rideOn() {
    rb->setVelocity(-travel());
    cam->show();
    c1->priority = kIdlePriority;
    c2->priority = kLivePriority;
}

void ElevatorCredits::onStep() {
    if (boarded()) rideOn();
}

void ElevatorCredits::onTriggerEnter(const rt::Contact& other) {
    if (other.tag() == "Stoperleft") start(pause());
    else if (other.tag() == "Stoper") start(turnBack());
}

rt::Sequence ElevatorCredits::pause() {
    rb->setVelocity({0, 0});
    // onStep may still call rideOn during the wait; a static body stays put whatever velocity it
    // is given.
    rb->setBodyType(rt::BodyType::Static);
    co_await rt::wait(1.5);
    rb->setBodyType(rt::BodyType::Kinematic);
    // Resumes even if the quad has left the zone meanwhile.
    rideOn();
}

rt::Sequence ElevatorCredits::turnBack() {
    rb->setVelocity({0, 0});
    co_await rt::wait(3);
    // The opposite sign to rideOn sends the elevator back the way it came.
    rb->setVelocity(travel());
    cam->hide();
    c1->priority = kLivePriority;
    c2->priority = kIdlePriority;
}

void EndCredits::declare(rt::Declare<EndCredits>& d) {
    d.doc("The end of the credits: a touch by anything freezes the red quad and goes to the splash screen.")
        .field("red", &EndCredits::red, "the red quad's body, made static");
}

void EndCredits::onContactBegin(const rt::Contact&) {
    // The credits end even where the level data left the red quad out.
    engine().guarded(this, [&] { red->setBodyType(rt::BodyType::Static); });
    engine().loadScene(kSplash);
}

RT_REGISTER(CreditsRedPlayer);
RT_REGISTER(ElevatorCredits);
RT_REGISTER(EndCredits);

}  // namespace game
