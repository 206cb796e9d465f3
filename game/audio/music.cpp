#include "game/audio/music.h"

#include "runtime/engine.h"

namespace game {

rt::Ref<Audio> Audio::instance;

void Audio::declare(rt::Declare<Audio>& d) {
    d.doc("Keeps the music object alive across scene loads; a second copy destroys its object.");
}

// Runs while the scene is still being built, before it replaces the old one, so the old
// scene's survivor is still the instance when the main menu loads again.
void Audio::onCreate() {
    if (Audio* other = instance.get(); other && other != this) {
        scene().destroy(&object());
        return;
    }
    instance = this;
    object().surviveLoads = true;
}

void MusicManager::declare(rt::Declare<MusicManager>& d) {
    d.doc("The music source: the audio source on its own object, which survives scene loads.");
    d.op("PlayMusic", &MusicManager::PlayMusic).op("StopMusic", &MusicManager::StopMusic);
}

void MusicManager::onCreate() {
    object().surviveLoads = true;
    audiosource = object().get<rt::AudioSource>();
    if (auto* s = audiosource.get()) s->music = true;  // the player's music volume is for it
}

// A paused source is a muted one: the main menu's mute must hold, so only a stopped or
// finished source is started again.
void MusicManager::PlayMusic() {
    if (!audiosource->isPlaying() && !audiosource->isPaused()) audiosource->play();
}

void MusicManager::StopMusic() { audiosource->stop(); }

bool MusicManager::playing() const { return audiosource && audiosource->isPlaying(); }

void Music::declare(rt::Declare<Music>& d) { d.doc("Stops the music when its scene starts."); }

void Music::onStart() {
    auto* music = scene().find<MusicManager>();
    if (!music) rt::raiseMissing("no MusicManager in the scene");
    music->StopMusic();
}

void stopTaggedMusic(const rt::Scene& scene) {
    rt::Object* o = scene.findByTag("Audio");
    if (!o) rt::raiseMissing("no object tagged \"Audio\" in the scene");
    auto* music = o->get<MusicManager>();
    if (!music) rt::raiseMissing("the object tagged \"Audio\" has no MusicManager");
    music->StopMusic();
}

RT_REGISTER(Audio);
RT_REGISTER(MusicManager);
RT_REGISTER(Music);

}  // namespace game
