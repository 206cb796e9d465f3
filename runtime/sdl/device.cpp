#include "runtime/sdl/device.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cmath>

namespace rt::sdl {

SdlDevice::~SdlDevice() {
    if (sensor_) SDL_SensorClose(sensor_);
}

bool SdlDevice::hasVibrator() { return pad_ && SDL_GameControllerHasRumble(pad_); }

void SdlDevice::vibrate(int milliseconds) {
    vibrations.push_back(milliseconds);
    if (hasVibrator() && milliseconds > 0) SDL_GameControllerRumble(pad_, 0xc000, 0xc000, static_cast<Uint32>(milliseconds));
}

bool SdlDevice::hasOrientationSensor() {
    if (!SDL_WasInit(SDL_INIT_SENSOR)) return false;
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) return true;
    return false;
}

void SdlDevice::enableOrientationSensor() {
    sensorEnabled = true;
    if (sensor_ || !SDL_WasInit(SDL_INIT_SENSOR)) return;
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            sensor_ = SDL_SensorOpen(i);
            return;
        }
}

Quat SdlDevice::orientation() {
    if (!sensorEnabled || !sensor_) return Quat{};
    float g[3] = {0, 0, 0};
    if (SDL_SensorGetData(sensor_, g, 3) != 0) return Quat{};
    // The accelerometer reads the reaction to gravity: gravity points the other way.
    return orientationFromGravity(-g[0], -g[1], -g[2]);
}

Quat orientationFromGravity(float gx, float gy, float gz) {
    const float len = std::sqrt(gx * gx + gy * gy + gz * gz);
    if (len < 1e-6f) return Quat{};
    gx /= len;
    gy /= len;
    gz /= len;
    // Shortest arc from (0, 0, -1) to g: axis = a × b, angle from a · b.
    const float ax = 0, ay = 0, az = -1;
    const float cx = ay * gz - az * gy, cy = az * gx - ax * gz, cz = ax * gy - ay * gx;
    const float dot = ax * gx + ay * gy + az * gz;
    if (dot < -0.9999f) return Quat{1, 0, 0, 0};  // upside down: half a turn about x
    const float w = 1 + dot;
    const float n = std::sqrt(cx * cx + cy * cy + cz * cz + w * w);
    return Quat{cx / n, cy / n, cz / n, w / n};
}

bool SystemWebOpener::open(const std::string& address) {
    opened.push_back(address);
#ifdef _WIN32
    // The shell's handler for the address; it is one of the project's own, never typed in.
    return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
#else
    // Fork and exec: the address is one argument of the handler and never meets a shell.
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // A grandchild does the work so the handler never lingers as our zombie.
        if (fork() == 0) {
            execlp(program_.c_str(), program_.c_str(), address.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

}  // namespace rt::sdl
