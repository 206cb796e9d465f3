#pragma once
// Short sounds through the low-latency sound pool, and the on-screen mute and click.
#include <memory>
#include <string>

#include "runtime/audio.h"
#include "runtime/fields.h"

namespace game {

// The one way the game uses a sound pool: create it with its streams and load its one file
// when the scene starts, play it at full volume once, unload and release it at quit.
class PooledSound {
public:
    int open(rt::AudioBackend& audio, int streams, const std::string& file);  // returns the file id
    int play();                                                              // returns the stream id
    void close();
    int fileId() const { return fileId_; }

private:
    std::unique_ptr<rt::SoundPool> pool_;
    int fileId_ = 0;
};

class Mute : public rt::Component {
    RT_COMPONENT(Mute)
public:
    rt::Ref<rt::Object> mi;
    rt::Ref<rt::AudioSource> a;
    static void declare(rt::Declare<Mute>& d);

    void MuteSound();
};

class ButtonSound : public rt::Component {
    RT_COMPONENT(ButtonSound)
public:
    int fileid1 = 0;
    static void declare(rt::Declare<ButtonSound>& d);

    void onStart() override;
    void onQuit() override;
    void buttonclick();
    int lastStream() const { return streamID1; }

private:
    int streamID1 = 0;
    PooledSound sound_;
};

}  // namespace game
