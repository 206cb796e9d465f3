#pragma once
// The one piece of background music: it lives on one scene object (tag "Audio") that survives
// scene loads; a copy met again when the main menu reloads destroys itself. Scenes that want
// silence stop it; the main menu plays it again.
#include "runtime/audio.h"
#include "runtime/fields.h"

namespace rt {
class Scene;
}

namespace game {

class Audio : public rt::Component {
    RT_COMPONENT(Audio)
public:
    static void declare(rt::Declare<Audio>& d);
    // The surviving one; null before the first main menu.
    static Audio* Instance() { return instance.get(); }

    void onCreate() override;

private:
    // A reference, not a pointer: it reads as empty once its object is gone.
    static rt::Ref<Audio> instance;
};

class MusicManager : public rt::Component {
    RT_COMPONENT(MusicManager)
public:
    static void declare(rt::Declare<MusicManager>& d);

    void onCreate() override;
    void PlayMusic();
    void StopMusic();
    bool playing() const;

private:
    rt::Ref<rt::AudioSource> audiosource;
};

// A silent scene: stops the music when the scene starts.
class Music : public rt::Component {
    RT_COMPONENT(Music)
public:
    static void declare(rt::Declare<Music>& d);
    void onStart() override;
};

// Stops the music of the object tagged "Audio" (the callers that silence their level).
void stopTaggedMusic(const rt::Scene& scene);

}  // namespace game
