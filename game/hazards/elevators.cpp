#include "game/hazards/elevators.h"

#include "runtime/engine.h"

namespace game {

using enum ElevatorQuad;

// The fixed boxes are world coordinates of their levels.
const ElevatorRow kElevator{.quads = {Red}, .fixedBox = StartBox{-12.f, -10.839f, {}, -38.f}, .resetsBox = true};
const ElevatorRow kElevator11{.quads = {Red}, .posyBox = true, .resetsBox = true};
const ElevatorRow kElevator2{.quads = {Red}, .fixedBox = StartBox{12.f, 14.205f, {}, -127.f}};
const ElevatorRow kElevator3{.quads = {Red}, .fixedBox = StartBox{-12.f, 10.f, -151.f, -149.f}, .resetsBox = true};
const ElevatorRow kElevatorLv9{.quads = {Red, Blue, Orange}, .farWait = 1.5};
// Either quad in the box is enough to start this one.
const ElevatorRow kElevatorlv2{.quads = {Red, Violet}, .allInside = false, .farWait = 1.5};

namespace {
constexpr double kNearWait = 3;
}

// A bound that is not set passes. The comparisons are strict: with minx -12, a quad at exactly -12
// is outside.
bool StartBox::holds(rt::Vec2 p) const {
    return (!minx || p.x > *minx) && (!maxx || p.x < *maxx) && (!miny || p.y > *miny) && (!maxy || p.y < *maxy);
}

// A fixed box wins over the component's own fields; the posy form has a lower y bound and no upper
// one.
StartBox ElevatorFamily::box() const {
    if (row_.fixedBox) return *row_.fixedBox;
    if (row_.posyBox) return {minx, maxx, posy, {}};
    return {minx, maxx, miny, maxy};
}

bool ElevatorFamily::quadsInside() const {
    const StartBox b = box();
    for (ElevatorQuad q : row_.quads) {
        const bool in = b.holds(quads[static_cast<size_t>(q)]->position());
        if (in != row_.allInside) return in;  // one out fails "all"; one in passes "any"
    }
    return row_.allInside;
}

rt::Vec2 ElevatorFamily::run(float direction) const { return object().right() * (direction * speed * fixedStep()); }

// While a quad is in the box the forward velocity is written every step, over any other.
void ElevatorFamily::onStep() {
    if (quadsInside()) rb->setVelocity(run(1));
}

void ElevatorFamily::onTriggerEnter(const rt::Contact& other) {
    if (other.tag() == "Stoperleft") start(farStop());
    else if (other.tag() == "Stoper") start(nearStop());
}

// Static while it waits: a quad in the box cannot send it on early.
rt::Sequence ElevatorFamily::farStop() {
    rb->setVelocity({0, 0});
    rb->setBodyType(rt::BodyType::Static);
    if (row_.resetsBox) engine().guarded(this, [&] { box1->setPosition(spawn1->position()); });
    co_await rt::wait(row_.farWait);
    // A static body does not move, so the type must change back before the return velocity is set.
    rb->setBodyType(rt::BodyType::Kinematic);
    rb->setVelocity(run(-1));
}

// The body stays kinematic here, so a quad in the box can send it forward before the wait ends.
// Afterwards it leaves with or without a quad.
rt::Sequence ElevatorFamily::nearStop() {
    rb->setVelocity({0, 0});
    co_await rt::wait(kNearWait);
    rb->setVelocity(run(1));
}

RT_REGISTER(Elevator);
RT_REGISTER(Elevator11);
RT_REGISTER(Elevator2);
RT_REGISTER(Elevator3);
RT_REGISTER(ElevatorLv9);
RT_REGISTER(Elevatorlv2);

}  // namespace game
