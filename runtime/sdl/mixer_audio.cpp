/*
 * Plays sounds on a fixed set of mixer channels and hands out integer handles for them. Both
 * playClip and playSound load through the chunk cache and go to start, which takes a free channel
 * and records the new handle as its owner. Channels are reused, so later calls go through
 * channelOf, which refuses a handle whose channel has passed to another sound. Zero means no
 * sound: handles and sound ids count from 1.
 */
#include "runtime/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace rt::sdl {

namespace {
constexpr int kChannels = 32;
int toVolume(float v) { return static_cast<int>(std::lround(clampf(v, 0, 1) * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open() {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<MixerAudio> a(new MixerAudio());
    a->owner_.assign(kChannels, 0);
    return a;
}

// Channels stop before their chunks are freed, and the chunks go before the device is closed.
MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    for (auto& [_, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A failed load is kept as null, so the same name is not read from disk again; start turns null
// into handle 0.
Mix_Chunk* MixerAudio::chunk(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    // Names only: a clip never reaches outside the sounds folder.
    Mix_Chunk* c = file.find("..") == std::string::npos ? Mix_LoadWAV(assetPath(file).c_str()) : nullptr;
    chunks_[file] = c;
    return c;
}

int MixerAudio::start(Mix_Chunk* c, int loops, float volume) {
    if (!c) return 0;
    const int ch = Mix_PlayChannel(-1, c, loops);
    if (ch < 0 || ch >= kChannels) return 0;
    Mix_Volume(ch, toVolume(volume));
    // Full level on both sides clears any panning the channel's previous sound left behind.
    Mix_SetPanning(ch, 255, 255);
    const int h = nextHandle_++;
    handles_[h] = ch;
    owner_[static_cast<size_t>(ch)] = h;
    return h;
}

int MixerAudio::channelOf(int handle) const {
    auto it = handles_.find(handle);
    if (it == handles_.end() || owner_[static_cast<size_t>(it->second)] != handle) return -1;
    return it->second;
}

int MixerAudio::playClip(const std::string& clip, float volume, bool loop) {
    // Handles that lost their channel are forgotten as new ones come.
    std::erase_if(handles_, [&](auto& kv) { return owner_[static_cast<size_t>(kv.second)] != kv.first; });
    return start(chunk(clip), loop ? -1 : 0, volume);
}

void MixerAudio::pauseClip(int handle) {
    if (int ch = channelOf(handle); ch >= 0) Mix_Pause(ch);
}

void MixerAudio::resumeClip(int handle) {
    if (int ch = channelOf(handle); ch >= 0) Mix_Resume(ch);
}

void MixerAudio::stopClip(int handle) {
    if (int ch = channelOf(handle); ch >= 0) {
        Mix_HaltChannel(ch);
        // Owner 0 matches no handle, so the channel counts as nobody's.
        owner_[static_cast<size_t>(ch)] = 0;
    }
    handles_.erase(handle);
}

bool MixerAudio::clipPlaying(int handle) {
    const int ch = channelOf(handle);
    return ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
}

void MixerAudio::setClipVolume(int handle, float volume) {
    if (int ch = channelOf(handle); ch >= 0) Mix_Volume(ch, toVolume(volume));
}

int MixerAudio::loadSound(const std::string& file) {
    if (!chunk(file)) return 0;
    const int id = nextSound_++;
    sounds_[id] = file;
    return id;
}

void MixerAudio::unloadSound(int id) { sounds_.erase(id); }

int MixerAudio::playSound(int id, float left, float right, int, int loop, float) {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return 0;
    if (right < 0) right = left;
    // The louder side sets the channel volume and the panning holds the ratio: left 0.5 and right
    // 0.25 give volume 64 of 128, then pan 255 and 128.
    const float loud = std::max(left, right);
    const int h = start(chunk(it->second), loop, loud);
    if (h && loud > 0) {
        const int ch = handles_[h];
        Mix_SetPanning(ch, static_cast<Uint8>(std::lround(255 * clampf(left / loud, 0, 1))),
                       static_cast<Uint8>(std::lround(255 * clampf(right / loud, 0, 1))));
    }
    return h;
}

void MixerAudio::setMasterVolume(float v) { Mix_MasterVolume(toVolume(v)); }

}  // namespace rt::sdl
