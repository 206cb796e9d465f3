/*
 * Places two nodes from the x and y parts of the device's orientation, one with the tilt and one
 * against it. The start enables the sensor, the fixed step does nothing without it, and two button
 * operations raise the factors.
 */
#include "game/quads/tilt.h"

#include "runtime/engine.h"

namespace game {

// ---- Tilt ------------------------------------------------------------------------------

void Gyro::declare(rt::Declare<Gyro>& d) {
    d.doc("Moves two nodes with the device's tilt, where it has an orientation sensor.")
        .field("e1", &Gyro::e1, "moves with the tilt")
        .field("e2", &Gyro::e2, "moves against the tilt")
        .field("speed", &Gyro::speed, "tilt factor of e1")
        .field("speed2", &Gyro::speed2, "tilt factor of e2");
    d.op("ButtonClick", &Gyro::ButtonClick).op("ButtonClick2", &Gyro::ButtonClick2);
}

void Gyro::onStart() {
    rt::Device& device = engine().device();
    if (!device.hasOrientationSensor()) return;
    device.enableOrientationSensor();
    gyroEnabled_ = true;
}

void Gyro::onStep() {
    if (!gyroEnabled_) return;
    const rt::Quat q = engine().device().orientation();
    // Sets the position outright, so nothing adds up over time: q.x = 0.5 puts e1 at 0.5 with
    // speed 1, and at 1 after one ButtonClick.
    e1->setLocalPosition({q.x * speed, q.y * speed});
    e2->setLocalPosition({-q.x * speed2, -q.y * speed2});
}

void Gyro::ButtonClick() {
    rt::Device& device = engine().device();
    device.vibrate(device.hasVibrator() ? 100 : 20);
    speed += 1;
}

void Gyro::ButtonClick2() {
    rt::Device& device = engine().device();
    device.vibrate(device.hasVibrator() ? 50 : 20);
    speed2 += 1;
}

RT_REGISTER(Gyro);

}  // namespace game
