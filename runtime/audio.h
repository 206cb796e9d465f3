#pragma once
// Sound: audio sources on objects, the low-latency sound pool, and the backend that plays
// them (silent and timed in a headless run; the mixer in a window).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/component.h"
#include "runtime/fields.h"

namespace rt {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Sources: a handle per playing clip.
    virtual int playClip(const std::string& clip, float volume, bool loop) = 0;
    virtual void pauseClip(int handle) = 0;
    virtual void resumeClip(int handle) = 0;
    virtual void stopClip(int handle) = 0;
    virtual bool clipPlaying(int handle) = 0;
    virtual void setClipVolume(int handle, float volume) = 0;
    // The sound pool's files and streams.
    virtual int loadSound(const std::string& file) = 0;  // 0 when it cannot be loaded
    virtual void unloadSound(int id) = 0;
    virtual int playSound(int id, float left, float right, int priority, int loop, float rate) = 0;
    virtual void setMasterVolume(float v) = 0;
};

// Plays nothing and keeps time: a clip plays for the length its file has.
class HeadlessAudio : public AudioBackend {
public:
    explicit HeadlessAudio(std::function<double()> clock) : clock_(std::move(clock)) {}
    int playClip(const std::string& clip, float volume, bool loop) override;
    void pauseClip(int handle) override;
    void resumeClip(int handle) override;
    void stopClip(int handle) override;
    bool clipPlaying(int handle) override;
    void setClipVolume(int, float) override {}
    int loadSound(const std::string& file) override;
    void unloadSound(int id) override { sounds_.erase(id); }
    int playSound(int id, float, float, int, int, float) override;
    void setMasterVolume(float) override {}

private:
    struct Playing {
        double start, length, pausedAt = -1;
        bool loop;
    };
    std::function<double()> clock_;
    std::map<int, Playing> playing_;
    std::map<int, std::string> sounds_;
    int next_ = 1;
    int nextStream_ = 1;
};

// Length in seconds of a WAV file in assets/, 0 when there is none.
double wavLength(const std::string& file);
std::string assetPath(const std::string& file);

class AudioSource : public Component {
    RT_COMPONENT(AudioSource)
public:
    std::string clip;
    float volume = 1;
    bool loop = false;
    bool playOnStart = false;
    bool mute = false;
    bool music = false;  // played at the player's music volume, not the sound volume
    static void declare(Declare<AudioSource>& d);

    void onStart() override;
    ~AudioSource() override;
    void play();
    void pause();
    void unpause();
    void stop();
    bool isPlaying() const;
    bool isPaused() const { return paused_; }  // paused and not stopped since
    void setMute(bool m);
    // The volume it plays at: its own, times the player's music or sound volume, 0 when muted.
    float effectiveVolume() const;
    void refreshVolume();  // after the player changed a volume

private:
    int handle_ = 0;
    bool paused_ = false;
};

// A low-latency player for short sounds: create with a number of streams, load files by
// name, play them by id.
class SoundPool {
public:
    SoundPool(AudioBackend& backend, int streams) : backend_(&backend), streams_(streams) {}
    // The sounds it still holds go with it, so a scene loaded again and again leaves none behind.
    ~SoundPool() { release(); }
    SoundPool(const SoundPool&) = delete;
    SoundPool& operator=(const SoundPool&) = delete;
    // `fromDataFolder` and `onLoaded` are accepted for the callers' sake; files come from assets/.
    int load(const std::string& file, bool fromDataFolder = false);
    // right < 0 means the same as left; loop 0 plays once.
    int play(int fileId, float left, float right, int priority, int loop, float rate);
    void unload(int fileId);
    void release();
    int streams() const { return streams_; }

private:
    AudioBackend* backend_;
    int streams_;
    bool released_ = false;
    std::vector<int> loaded_;
};

}  // namespace rt
