#pragma once
// The desktop as the game's device: gamepad rumble for vibration, the sensor API for the
// orientation, the system's handler for web pages.
#include <SDL.h>

#include <string>

#include "runtime/platform.h"

namespace rt::sdl {

class SdlDevice : public Device {
public:
    ~SdlDevice() override;
    void setGamepad(SDL_GameController* pad) { pad_ = pad; }
    bool hasVibrator() override;
    void vibrate(int milliseconds) override;
    bool hasOrientationSensor() override;
    void enableOrientationSensor() override;
    Quat orientation() override;

private:
    SDL_GameController* pad_ = nullptr;
    SDL_Sensor* sensor_ = nullptr;
};

// The rotation that takes "down" of a device lying flat (0, 0, -1) to the measured gravity.
Quat orientationFromGravity(float gx, float gy, float gz);

// Opens an address with xdg-open, started directly with the address as its one argument.
class SystemWebOpener : public WebOpener {
public:
    explicit SystemWebOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    bool open(const std::string& address) override;

private:
    std::string program_;
};

}  // namespace rt::sdl
