#pragma once
// Sound through the mixer: audio sources and sound-pool streams are mixer channels.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio.h"

struct Mix_Chunk;

namespace rt::sdl {

class MixerAudio : public AudioBackend {
public:
    // Opens the sound device; null when there is none (the game then plays silent).
    static std::unique_ptr<MixerAudio> open();
    ~MixerAudio() override;

    int playClip(const std::string& clip, float volume, bool loop) override;
    void pauseClip(int handle) override;
    void resumeClip(int handle) override;
    void stopClip(int handle) override;
    bool clipPlaying(int handle) override;
    void setClipVolume(int handle, float volume) override;
    int loadSound(const std::string& file) override;
    void unloadSound(int id) override;
    int playSound(int id, float left, float right, int priority, int loop, float rate) override;
    void setMasterVolume(float v) override;

private:
    MixerAudio() = default;
    Mix_Chunk* chunk(const std::string& file);
    int start(Mix_Chunk* c, int loops, float volume);
    int channelOf(int handle) const;  // -1 once the channel went to another sound

    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, std::string> sounds_;  // sound-pool id → file
    std::map<int, int> handles_;         // handle → channel
    std::vector<int> owner_;             // channel → the handle that last played on it
    int nextHandle_ = 1;
    int nextSound_ = 1;
};

}  // namespace rt::sdl
