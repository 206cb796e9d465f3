#pragma once
// The device around the game: vibration, the orientation sensor, web pages, advertising.
// Each has a headless backend here; the window's front-end gives real ones.
#include <functional>
#include <string>
#include <vector>

#include "runtime/math.h"

namespace rt {

class Device {
public:
    virtual ~Device() = default;
    virtual bool hasVibrator() { return vibratorPresent; }
    virtual void vibrate(int milliseconds) { vibrations.push_back(milliseconds); }
    virtual bool hasOrientationSensor() { return sensorPresent; }
    virtual void enableOrientationSensor() { sensorEnabled = true; }
    virtual Quat orientation() { return sensorEnabled ? sensorReading : Quat{}; }

    // Headless state, set by tests and scripts.
    std::vector<int> vibrations;  // every vibration asked for, in milliseconds
    bool vibratorPresent = false;
    bool sensorPresent = false;
    bool sensorEnabled = false;
    Quat sensorReading;
};

// Opens a web address with the system's handler. Only called with addresses that passed
// the project's list; the address travels as one argument, never through a shell.
class WebOpener {
public:
    virtual ~WebOpener() = default;
    virtual bool open(const std::string& address) {
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

// The advertising hook: no service behind it; event notices arrive as text.
class Ads {
public:
    virtual ~Ads() = default;
    virtual void show(const std::string& placement) { shown.push_back(placement); }
    std::vector<std::string> shown;
};

}  // namespace rt
