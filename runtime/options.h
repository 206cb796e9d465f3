#pragma once
// The player's options, kept in the preferences beside the game's own keys: music and sound
// volume, fullscreen, the on-screen touch controls, the colour-blind shape marks, the game speed.
// The engine applies the volumes; the front-ends apply the rest.
#include "runtime/prefs.h"

namespace rt::options {

inline constexpr const char* kMusicVolume = "MusicVolume";      // 0 to 10
inline constexpr const char* kSoundVolume = "SoundVolume";      // 0 to 10
inline constexpr const char* kFullscreen = "Fullscreen";        // 0 or 1
inline constexpr const char* kTouchControls = "TouchControls";  // a TouchControls value
inline constexpr const char* kColourMarks = "ColourMarks";      // 1 shows the shape marks, 0 not
inline constexpr const char* kGameSpeed = "GameSpeed";          // percent, 50 to 100 in steps of 10

inline constexpr int kMaxVolume = 10;
inline constexpr int kDefaultMusicVolume = 8;
inline constexpr int kDefaultSoundVolume = 10;
inline constexpr int kMinGameSpeed = 50;
inline constexpr int kGameSpeedStep = 10;

// Auto shows them from the first touch on (never on a desktop that is not touched).
enum class TouchControls { Auto = 0, Always = 1, Never = 2 };

int musicVolume(const Prefs& p);  // clamped to 0 to 10
int soundVolume(const Prefs& p);
float musicLevel(const Prefs& p);  // 0 to 1
float soundLevel(const Prefs& p);
bool fullscreen(const Prefs& p);
TouchControls touchControls(const Prefs& p);
bool touchControlsShown(const Prefs& p, bool touched);
bool colourMarks(const Prefs& p);
const char* touchControlsName(TouchControls t);  // "Auto", "Always", "Never"
int gameSpeed(const Prefs& p);  // percent: clamped, and rounded to a step
// The game time a frame of `wall` seconds advances. A slower game runs fewer fixed steps a second
// of wall time, never other ones: a slowed run is the same run.
double gameTime(const Prefs& p, double wall);

}  // namespace rt::options
