#include "game/credits/credits.h"

#include "game/cameras/pan.h"
#include "game/quads/motor.h"
#include "runtime/engine.h"

namespace quads {

namespace {
constexpr int kMainMenu = 1;
constexpr int kSplash = 0;
}  // namespace

void CreditsRedPlayer::declare(rt::Declare<CreditsRedPlayer>& d) {
    d.doc("The credits' controller: drives the red quad with the quad motor; Escape goes to the main menu.")
        .field("redplayer", &CreditsRedPlayer::redplayer, "the red quad's body")
        .field("speed", &CreditsRedPlayer::speed, "run factor: run velocity is speed × the fixed step")
        .field("jumpspeed", &CreditsRedPlayer::jumpspeed, "jump velocity is jumpspeed × the gravity scale")
        .field("whatisground", &CreditsRedPlayer::whatisground, "layers the ground probe hits")
        .field("radius", &CreditsRedPlayer::radius, "ground probe radius")
        .field("groundcheck1", &CreditsRedPlayer::groundcheck1, "point at the quad's foot")
        .field("isgrounded1", &CreditsRedPlayer::isgrounded1, "result of the last ground probe")
        .field("gravity", &CreditsRedPlayer::gravity, "gravity scale restored while jump is not held")
        .field("down", &CreditsRedPlayer::down, "run right is held")
        .field("up", &CreditsRedPlayer::up)
        .field("downl", &CreditsRedPlayer::downl, "run left is held")
        .field("upl", &CreditsRedPlayer::upl)
        .field("jump", &CreditsRedPlayer::jump, "jump is held")
        .field("smoothingxr", &CreditsRedPlayer::smoothingxr, "braking per step after a rightward run")
        .field("smoothingxl", &CreditsRedPlayer::smoothingxl, "braking term of the stop-left rule")
        .field("fileid", &CreditsRedPlayer::fileid, "id of jumpred.wav in the sound pool")
        .field("anim", &CreditsRedPlayer::anim, "the red quad's own animation (flag \"jump\")");
    d.op("onPointerDownR", &CreditsRedPlayer::onPointerDownR)
        .op("onPointerUpR", &CreditsRedPlayer::onPointerUpR)
        .op("onPointerDownL", &CreditsRedPlayer::onPointerDownL)
        .op("onPointerUpL", &CreditsRedPlayer::onPointerUpL)
        .op("Jumpdown", &CreditsRedPlayer::Jumpdown)
        .op("jumpUp", &CreditsRedPlayer::jumpUp);
}

void CreditsRedPlayer::onStart() { fileid = sound_.open(engine().audio(), 16, "jumpred.wav"); }

void CreditsRedPlayer::onStep() {
    isgrounded1 = groundProbe(*groundcheck1, radius, whatisground);
    if (jump && isgrounded1) {
        anim->set("jump", true);
        streamID = sound_.play();
        quads::jump(*redplayer, jumpspeed);
    }
    if (redplayer->velocity().y < 0.2f) anim->set("jump", false);
    if (!jump) redplayer->setGravityScale(gravity);
    if (down) runRight(*redplayer, speed);
    else stopRight(*redplayer, smoothingxr);
    if (downl) runLeft(*redplayer, speed);
    else stopLeft(*redplayer, smoothingxl);
    auto& in = engine().input();
    if (in.pressed(rt::Key::Escape)) engine().loadScene(kMainMenu);
    auto key = [&in](rt::Key k, bool& flag) {
        if (in.pressed(k)) flag = true;
        else if (in.released(k)) flag = false;
    };
    key(rt::Key::Right, down);
    key(rt::Key::Up, jump);
    key(rt::Key::Left, downl);
}

void CreditsRedPlayer::onQuit() { sound_.close(); }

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

bool ElevatorCredits::boarded() const {
    const rt::Vec2 p = red->position();
    return minx < p.x && p.x < maxx && miny < p.y && p.y < maxy;
}

rt::Vec2 ElevatorCredits::travel() const { return rb->object().right() * (speed * fixedStep()); }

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
    rb->setBodyType(rt::BodyType::Static);
    co_await rt::wait(1.5);
    rb->setBodyType(rt::BodyType::Kinematic);
    rideOn();
}

rt::Sequence ElevatorCredits::turnBack() {
    rb->setVelocity({0, 0});
    co_await rt::wait(3);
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

}  // namespace quads
