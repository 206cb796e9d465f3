/*
 * Each reader queries the preferences anew and keeps no state, so a result follows whatever Prefs
 * returns at that moment; out-of-range numbers are mapped to usable values and never written back.
 */
#include "runtime/options.h"

#include <algorithm>

namespace rt::options {

namespace {
int volume(const Prefs& p, const char* key, int fallback) { return std::clamp(p.getInt(key, fallback), 0, kMaxVolume); }
}  // namespace

int musicVolume(const Prefs& p) { return volume(p, kMusicVolume, kDefaultMusicVolume); }
int soundVolume(const Prefs& p) { return volume(p, kSoundVolume, kDefaultSoundVolume); }
// The cast comes before the division because both operands are ints: the default 8 gives 0.8,
// where integer division would give 0.
float musicLevel(const Prefs& p) { return static_cast<float>(musicVolume(p)) / kMaxVolume; }
float soundLevel(const Prefs& p) { return static_cast<float>(soundVolume(p)) / kMaxVolume; }
bool fullscreen(const Prefs& p) { return p.getInt(kFullscreen, 0) != 0; }

TouchControls touchControls(const Prefs& p) {
    const int v = p.getInt(kTouchControls, 0);
    // Any number other than 1 or 2, negatives included, falls back to Auto.
    return v == 1 ? TouchControls::Always : v == 2 ? TouchControls::Never : TouchControls::Auto;
}

bool touchControlsShown(const Prefs& p, bool touched) {
    switch (touchControls(p)) {
        case TouchControls::Always: return true;
        case TouchControls::Never: return false;
        case TouchControls::Auto: return touched;
    }
    return touched;
}

bool colourMarks(const Prefs& p) { return p.getInt(kColourMarks, 1) != 0; }

const char* touchControlsName(TouchControls t) {
    switch (t) {
        case TouchControls::Always: return "Always";
        case TouchControls::Never: return "Never";
        case TouchControls::Auto: return "Auto";
    }
    return "Auto";
}

int gameSpeed(const Prefs& p) {
    const int v = std::clamp(p.getInt(kGameSpeed, 100), kMinGameSpeed, 100);
    // Rounds to the nearest step, halves up: 74 gives 70, 75 gives 80. Both clamp limits are
    // multiples of the step, so rounding cannot leave the range.
    return (v + kGameSpeedStep / 2) / kGameSpeedStep * kGameSpeedStep;
}

double gameTime(const Prefs& p, double wall) { return wall * gameSpeed(p) / 100.0; }

}  // namespace rt::options
