#pragma once
// A bare driver for the test level: W jumps at any time, the horizontal axis runs.
#include "runtime/fields.h"
#include "runtime/physics.h"

namespace game {

class TestRedPlayer : public rt::Component {
    RT_COMPONENT(TestRedPlayer)
public:
    rt::Ref<rt::Body> testredplayer;
    float speed = 20;
    float jumpspeed = 6;
    static void declare(rt::Declare<TestRedPlayer>& d);
    void onFrame() override;
};

}  // namespace game
