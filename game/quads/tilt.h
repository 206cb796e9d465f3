#pragma once
// The tilt component: two nodes moved by the device's orientation sensor.
#include "runtime/graphics.h"

namespace game {

// ---- Tilt ------------------------------------------------------------------------------

class Gyro : public rt::Component {
    RT_COMPONENT(Gyro)
public:
    rt::Ref<rt::Node> e1, e2;
    float speed = 1, speed2 = 1;
    static void declare(rt::Declare<Gyro>& d);

    void onStart() override;
    void onStep() override;
    void ButtonClick();
    void ButtonClick2();

private:
    bool gyroEnabled_ = false;
};

}  // namespace game
