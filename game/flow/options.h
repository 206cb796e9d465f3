#pragma once
// The options page: music and sound volume, fullscreen, the touch controls (auto, always,
// never) and the colour-blind shape marks, each kept in the preferences at once. Its value
// labels show the current setting.
#include "runtime/fields.h"
#include "runtime/ui.h"

namespace game {

class Options : public rt::Component {
    RT_COMPONENT(Options)
public:
    rt::Ref<rt::Text> musicvalue;
    rt::Ref<rt::Text> soundvalue;
    rt::Ref<rt::Text> fullscreenvalue;
    rt::Ref<rt::Text> touchvalue;
    rt::Ref<rt::Text> marksvalue;
    static void declare(rt::Declare<Options>& d);

    void onStart() override { Show(); }
    // The window may change fullscreen itself (F11), so the labels follow the preferences.
    void onFrame() override { Show(); }

    void MusicDown() { stepVolume(true, -1); }
    void MusicUp() { stepVolume(true, 1); }
    void SoundDown() { stepVolume(false, -1); }
    void SoundUp() { stepVolume(false, 1); }
    void Fullscreen();
    void TouchControls();  // auto, always, never, auto…
    void ColourMarks();
    void Show();  // the labels from the preferences

private:
    void stepVolume(bool music, int by);
};

}  // namespace game
