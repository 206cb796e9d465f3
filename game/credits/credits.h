#pragma once
// The playable credits: the red quad walks through them with the single-quad controls, rides
// an elevator that takes the view while it moves, and ends them by touching the last object.
#include <deque>

#include "game/quads/single_quad.h"
#include "runtime/graphics.h"
#include "runtime/physics.h"

namespace game {

// The quad motor on the red quad, with arrow keys and on-screen buttons; Escape leaves for the
// main menu. No pause, no pick-ups, no narration.
class CreditsRedPlayer : public SingleQuadController {
    RT_COMPONENT(CreditsRedPlayer)
public:
    static constexpr float kFall = 6;       // this far below its last footing, the quad has left the walk
    static constexpr size_t kSafeSteps = 25;  // it comes back where it stood half a second before
    static void declare(rt::Declare<CreditsRedPlayer>& d);
    void onStart() override { openJumpSound(); }
    void onStep() override;

private:
    // The walk keeps the quad: off its path, a fall puts it back where it last stood.
    void keepOnPath();
    std::deque<rt::Vec2> footing_;
};

// Runs along minus its node's right direction while the red quad stands in the boarding zone,
// pauses at "Stoperleft" markers and turns back at "Stoper" ones.
class ElevatorCredits : public rt::Component {
    RT_COMPONENT(ElevatorCredits)
public:
    rt::Ref<rt::Body> rb;
    float speed = 100;
    rt::Ref<rt::Node> red;
    float y = 0;                 // not read
    rt::Ref<rt::Node> spawn1;    // not read
    rt::Ref<rt::Object> box1;    // not read
    float miny = 0, maxy = 0, minx = 0, maxx = 0;
    rt::Ref<rt::Object> cam;
    rt::Ref<rt::VirtualCamera> c1, c2;

    static void declare(rt::Declare<ElevatorCredits>& d);
    void onStep() override;
    void onTriggerEnter(const rt::Contact& other) override;
    bool boarded() const;  // the red quad is strictly inside the boarding zone

private:
    rt::Vec2 travel() const;  // speed × the fixed step along the node's right direction
    void rideOn();            // along −d, the elevator view live
    rt::Sequence pause();
    rt::Sequence turnBack();
};

// Touching it with anything ends the credits at the splash screen.
class EndCredits : public rt::Component {
    RT_COMPONENT(EndCredits)
public:
    rt::Ref<rt::Body> red;
    static void declare(rt::Declare<EndCredits>& d);
    void onContactBegin(const rt::Contact& other) override;
};

}  // namespace game
