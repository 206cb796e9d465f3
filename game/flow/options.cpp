/*
 * Changes a setting by reading it from the preferences, writing the new value back and refreshing
 * the labels through Show. The component keeps no copy of any setting, so the labels can't drift
 * from what is stored. Show also runs at the start and on each frame, which picks up changes made
 * elsewhere.
 */
#include "game/flow/options.h"

#include <algorithm>

#include "runtime/audio.h"
#include "runtime/engine.h"
#include "runtime/options.h"

namespace game {

namespace o = rt::options;

void Options::declare(rt::Declare<Options>& d) {
    d.doc("The options page: volumes, fullscreen, touch controls and shape marks, kept in the preferences.")
        .field("musicvalue", &Options::musicvalue, "shows the music volume")
        .field("soundvalue", &Options::soundvalue, "shows the sound volume")
        .field("fullscreenvalue", &Options::fullscreenvalue, "shows On or Off")
        .field("touchvalue", &Options::touchvalue, "shows Auto, Always or Never")
        .field("marksvalue", &Options::marksvalue, "shows On or Off");
    d.op("MusicDown", &Options::MusicDown)
        .op("MusicUp", &Options::MusicUp)
        .op("SoundDown", &Options::SoundDown)
        .op("SoundUp", &Options::SoundUp)
        .op("Fullscreen", &Options::Fullscreen)
        .op("TouchControls", &Options::TouchControls)
        .op("ColourMarks", &Options::ColourMarks)
        .op("Show", &Options::Show);
}

// The flag picks the same setting for the read and the write. Clamping makes a press at either end
// change nothing: 0 with -1 gives -1, stored as 0. The write comes before the refresh because
// refreshVolume is passed no value.
void Options::stepVolume(bool music, int by) {
    rt::Prefs& p = engine().prefs();
    const int now = music ? o::musicVolume(p) : o::soundVolume(p);
    p.setInt(music ? o::kMusicVolume : o::kSoundVolume, std::clamp(now + by, 0, o::kMaxVolume));
    // What plays now follows at once, the music above all.
    for (rt::AudioSource* s : scene().findAll<rt::AudioSource>()) s->refreshVolume();
    Show();
}

// Flips the stored preference only; no window call is made here.
void Options::Fullscreen() {
    rt::Prefs& p = engine().prefs();
    p.setInt(o::kFullscreen, o::fullscreen(p) ? 0 : 1);
    Show();
}

// Steps through the three modes as numbers 0 to 2 and wraps: 2 becomes 3 % 3 = 0. Another mode
// would need a larger divisor.
void Options::TouchControls() {
    rt::Prefs& p = engine().prefs();
    p.setInt(o::kTouchControls, (static_cast<int>(o::touchControls(p)) + 1) % 3);
    Show();
}

void Options::ColourMarks() {
    rt::Prefs& p = engine().prefs();
    p.setInt(o::kColourMarks, o::colourMarks(p) ? 0 : 1);
    Show();
}

// Runs each frame, so setText is called only when the text differs. A label left unset is skipped
// and the others still update.
void Options::Show() {
    const rt::Prefs& p = engine().prefs();
    auto set = [](rt::Ref<rt::Text>& label, const std::string& text) {
        if (rt::Text* t = label.get(); t && t->text != text) t->setText(text);
    };
    set(musicvalue, std::to_string(o::musicVolume(p)));
    set(soundvalue, std::to_string(o::soundVolume(p)));
    set(fullscreenvalue, o::fullscreen(p) ? "On" : "Off");
    set(touchvalue, o::touchControlsName(o::touchControls(p)));
    set(marksvalue, o::colourMarks(p) ? "On" : "Off");
}

RT_REGISTER(Options);

}  // namespace game
