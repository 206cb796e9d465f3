/*
 * Plays the button click through a small sound pool and switches an audio source between muted and
 * heard. ButtonSound opens its pool at scene start, plays it on each click and closes it at quit.
 * Mute uses no pool: it pauses or resumes the source it refers to.
 */
#include "game/audio/sound.h"

#include "runtime/engine.h"

namespace game {

int PooledSound::open(rt::AudioBackend& audio, int streams, const std::string& file) {
    pool_ = std::make_unique<rt::SoundPool>(audio, streams);
    fileId_ = pool_->load(file, false);
    return fileId_;
}

// Returns 0 without playing when the pool is not open, before open() or after close().
int PooledSound::play() { return pool_ ? pool_->play(fileId_, 1.0f, -1, 1, 0, 1.0f) : 0; }

void PooledSound::close() {
    // Makes a second close, or one without an open, harmless.
    if (!pool_) return;
    pool_->unload(fileId_);
    pool_->release();
    pool_.reset();
}

void Mute::declare(rt::Declare<Mute>& d) {
    d.doc("The mute button: the icon's visibility is the mute state.")
        .field("mi", &Mute::mi, "the muted icon, shown while muted")
        .field("a", &Mute::a, "the audio source it pauses and resumes");
    d.op("MuteSound", &Mute::MuteSound);
}

// The icon's own shown flag is the state, so the toggle holds even under a hidden panel.
void Mute::MuteSound() {
    rt::AudioSource& source = *a;
    if (mi->shownSelf()) {
        mi->hide();
        source.unpause();  // carries on where it was paused
        // Unpausing does not start a source that was stopped or had finished, so it is played from
        // here.
        if (!source.isPlaying()) source.play();
    } else {
        mi->show();
        source.pause();
    }
}

void ButtonSound::declare(rt::Declare<ButtonSound>& d) {
    d.doc("The click of on-screen buttons, \"button.wav\" from a one-stream sound pool.")
        .field("fileid1", &ButtonSound::fileid1, "sound-pool id of button.wav");
    d.op("buttonclick", &ButtonSound::buttonclick);
}

void ButtonSound::onStart() { fileid1 = sound_.open(engine().audio(), 1, "button.wav"); }

void ButtonSound::buttonclick() { streamID1 = sound_.play(); }

void ButtonSound::onQuit() { sound_.close(); }

RT_REGISTER(Mute);
RT_REGISTER(ButtonSound);

}  // namespace game
