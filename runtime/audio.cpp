/*
 * Finds sound files and plays them through a backend, for sources on objects and for a pool of
 * short sounds. HeadlessAudio keeps each clip's start time and file length and works out from the
 * clock whether it still plays. Its handles and ids count from 1, and AudioSource and SoundPool
 * take 0 as nothing to act on. Both scale volumes by the player's settings before they call the
 * backend.
 */
#include "runtime/audio.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "runtime/data_dir.h"
#include "runtime/engine.h"
#include "runtime/options.h"

namespace rt {

std::string assetPath(const std::string& file) {
    return dataDir() + "/assets/sounds/" + file;
}

// Returns 0 for a missing, cut short or malformed file, so a caller cannot tell these from an
// empty sound.
double wavLength(const std::string& file) {
    std::ifstream in(assetPath(file), std::ios::binary);
    if (!in) return 0;
    char header[12];
    if (!in.read(header, 12) || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) return 0;
    uint32_t byteRate = 0;
    // Walk the chunks: "fmt " gives the byte rate, "data" the length.
    for (int guard = 0; guard < 64; ++guard) {
        char id[4];
        uint32_t size = 0;
        if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) return 0;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            char fmt[16] = {};
            if (size < 16 || !in.read(fmt, 16)) return 0;
            // The byte rate sits at offset 8, after the format (2 bytes), channel count (2) and
            // sample rate (4).
            std::memcpy(&byteRate, fmt + 8, 4);
            // Chunks are padded to an even length: a size of 18 leaves 2 bytes to skip, and 17
            // leaves 1 plus a pad byte.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(id, "data", 4) == 0) {
            // 176400 bytes at 88200 a second give 2 seconds. A data chunk ahead of "fmt " finds
            // the rate still 0 and gives 0.
            return byteRate ? static_cast<double>(size) / byteRate : 0;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
}

// ---- Headless backend ------------------------------------------------------------------

int HeadlessAudio::playClip(const std::string& clip, float, bool loop) {
    const int h = next_++;
    playing_[h] = {clock_(), wavLength(clip), -1, loop};
    return h;
}

void HeadlessAudio::pauseClip(int handle) {
    if (auto it = playing_.find(handle); it != playing_.end() && it->second.pausedAt < 0) it->second.pausedAt = clock_();
}

void HeadlessAudio::resumeClip(int handle) {
    if (auto it = playing_.find(handle); it != playing_.end() && it->second.pausedAt >= 0) {
        // Moving the start by the time spent paused keeps the elapsed part: started at 10, paused
        // at 12 and resumed at 20, the start becomes 18 and 2 seconds count as played.
        it->second.start += clock_() - it->second.pausedAt;
        it->second.pausedAt = -1;
    }
}

void HeadlessAudio::stopClip(int handle) { playing_.erase(handle); }

bool HeadlessAudio::clipPlaying(int handle) {
    auto it = playing_.find(handle);
    if (it == playing_.end() || it->second.pausedAt >= 0) return false;
    return it->second.loop || clock_() - it->second.start < it->second.length;
}

int HeadlessAudio::loadSound(const std::string& file) {
    const int id = next_++;
    sounds_[id] = file;
    return id;
}

int HeadlessAudio::playSound(int id, float, float, int, int, float) {
    return sounds_.count(id) ? nextStream_++ : 0;
}

// ---- Audio source ----------------------------------------------------------------------

void AudioSource::declare(Declare<AudioSource>& d) {
    d.doc("Plays a sound file from assets/sounds.")
        .field("clip", &AudioSource::clip, "file name, as \"button.wav\"")
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnStart", &AudioSource::playOnStart)
        .field("mute", &AudioSource::mute)
        .field("music", &AudioSource::music, "played at the player's music volume");
}

void AudioSource::onStart() {
    if (playOnStart) play();
}

AudioSource::~AudioSource() {
    if (handle_ && Engine::current()) Engine::current()->audio().stopClip(handle_);
}

void AudioSource::play() {
    auto& a = engine().audio();
    paused_ = false;
    // The old clip is stopped first, because once handle_ is overwritten this source can no longer
    // reach it.
    if (handle_) a.stopClip(handle_);
    handle_ = a.playClip(clip, effectiveVolume(), loop);
}

void AudioSource::pause() {
    if (!handle_) return;
    engine().audio().pauseClip(handle_);
    paused_ = true;
}

void AudioSource::unpause() {
    if (handle_) engine().audio().resumeClip(handle_);
    paused_ = false;
}

void AudioSource::stop() {
    if (handle_) engine().audio().stopClip(handle_);
    handle_ = 0;
    paused_ = false;
}

bool AudioSource::isPlaying() const { return handle_ && engine().audio().clipPlaying(handle_); }

void AudioSource::setMute(bool m) {
    mute = m;
    refreshVolume();
}

float AudioSource::effectiveVolume() const {
    if (mute) return 0;
    const Prefs& p = engine().prefs();
    return volume * (music ? options::musicLevel(p) : options::soundLevel(p));
}

void AudioSource::refreshVolume() {
    // With no handle there is nothing to change: the next play works the volume out afresh.
    if (handle_) engine().audio().setClipVolume(handle_, effectiveVolume());
}

// ---- Sound pool ------------------------------------------------------------------------

int SoundPool::load(const std::string& file, bool) {
    if (released_) return 0;
    const int id = backend_->loadSound(file);
    if (id) loaded_.push_back(id);
    return id;
}

int SoundPool::play(int fileId, float left, float right, int priority, int loop, float rate) {
    if (released_ || fileId == 0) return 0;
    // Short sounds follow the player's sound volume.
    const float level = Engine::current() ? options::soundLevel(Engine::current()->prefs()) : 1.0f;
    // A left of 0.8 with a right of -1 and a level of 0.5 plays 0.4 on both sides.
    return backend_->playSound(fileId, left * level, (right < 0 ? left : right) * level, priority, loop, rate);
}

void SoundPool::unload(int fileId) {
    if (released_ || !fileId) return;
    backend_->unloadSound(fileId);
    // Dropped from the list so that release does not unload it a second time.
    loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), fileId), loaded_.end());
}

// Later calls, the destructor's among them, return at once. The backend has to outlive the pool,
// which keeps only a pointer to it.
void SoundPool::release() {
    if (released_) return;
    for (int id : loaded_) backend_->unloadSound(id);
    loaded_.clear();
    released_ = true;
}

}  // namespace rt
