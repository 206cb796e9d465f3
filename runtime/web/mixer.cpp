// Sound for the browser build: a small mixer on SDL's audio callback. Clips are WAV files,
// converted once to the device's float stereo at its rate; each channel plays one clip with
// its loops, volume and panning. The browser lets the audio context start on the first touch.
#include <SDL_mixer.h>

#include <algorithm>
#include <vector>

// Owned by the caller until Mix_FreeChunk; channels only borrow it. The sample count is kept even,
// so half of it is the number of frames.
struct Mix_Chunk {
    std::vector<float> samples;  // interleaved stereo at the device's rate
};

namespace {

// A null chunk marks the channel as free. The position counts stereo frames, not single floats.
struct Channel {
    Mix_Chunk* chunk = nullptr;
    size_t frame = 0;
    int loops = 0;  // further plays after this one; -1 for ever
    int volume = MIX_MAX_VOLUME;
    Uint8 left = 255, right = 255;
    bool paused = false;
};

SDL_AudioDeviceID device = 0;
SDL_AudioSpec have{};
std::vector<Channel> channels;
int master = MIX_MAX_VOLUME;

// SDL holds the device lock while this runs, so functions that take Lock cannot change a channel
// halfway through. A len of 4096 bytes is 512 frames of two 4-byte floats.
void mix(void*, Uint8* stream, int len) {
    auto* out = reinterpret_cast<float*>(stream);
    const size_t frames = static_cast<size_t>(len) / (sizeof(float) * 2);
    // Channels add to the buffer, so it must start silent.
    std::fill(out, out + frames * 2, 0.0f);
    const float m = static_cast<float>(master) / MIX_MAX_VOLUME;
    for (Channel& c : channels) {
        if (!c.chunk || c.paused) continue;
        // With master 128, channel volume 64 and panning 255/0, the gains are 0.5 left and 0
        // right.
        const float v = m * static_cast<float>(c.volume) / MIX_MAX_VOLUME;
        const float gl = v * c.left / 255.0f, gr = v * c.right / 255.0f;
        const size_t total = c.chunk->samples.size() / 2;
        for (size_t i = 0; i < frames && c.chunk; ++i) {
            // Checked before reading, so the index stays inside the clip. A loops value of 2 gives
            // three plays, and -1 is never counted down. The test for an empty clip ends it even
            // when it loops for ever.
            if (c.frame >= total) {
                if (c.loops == 0 || total == 0) {
                    c.chunk = nullptr;
                    break;
                }
                if (c.loops > 0) --c.loops;
                c.frame = 0;
            }
            out[2 * i] += c.chunk->samples[2 * c.frame] * gl;
            out[2 * i + 1] += c.chunk->samples[2 * c.frame + 1] * gr;
            ++c.frame;
        }
    }
    // Clamped only after all channels are summed, since several loud clips can exceed the range
    // together.
    for (size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

bool valid(int ch) { return ch >= 0 && ch < static_cast<int>(channels.size()); }

// Does nothing without a device, so the master volume can be set before opening.
struct Lock {
    Lock() {
        if (device) SDL_LockAudioDevice(device);
    }
    ~Lock() {
        if (device) SDL_UnlockAudioDevice(device);
    }
};

}  // namespace

extern "C" {

// A repeated call keeps the open device and ignores the new arguments.
int Mix_OpenAudio(int frequency, Uint16, int, int chunksize) {
    if (device) return 0;
    SDL_AudioSpec want{};
    want.freq = frequency;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(chunksize);
    want.callback = mix;
    // Only the frequency may differ from the request, so mix can count on float stereo. The actual
    // rate lands in have, which Mix_LoadWAV converts to.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device) return -1;
    SDL_PauseAudioDevice(device, 0);
    return 0;
}

void Mix_CloseAudio(void) {
    if (!device) return;
    // Closing first ends the callback, so the channels can be cleared without a lock.
    SDL_CloseAudioDevice(device);
    device = 0;
    channels.clear();
}

int Mix_AllocateChannels(int n) {
    Lock lock;
    // Resizing may move the array that mix iterates over, hence the lock. Added channels start
    // free, and removed ones stop playing.
    channels.resize(static_cast<size_t>(std::max(0, n)));
    return static_cast<int>(channels.size());
}

Mix_Chunk* Mix_LoadWAV(const char* file) {
    // The target rate is known only once the device is open.
    if (!device) return nullptr;
    SDL_AudioSpec src{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file, &src, &buf, &len)) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, src.format, src.channels, src.freq, AUDIO_F32SYS, 2, have.freq) < 0) {
        SDL_FreeWAV(buf);
        return nullptr;
    }
    // SDL converts in place, so the buffer must hold the largest intermediate size, len *
    // len_mult.
    std::vector<Uint8> work(static_cast<size_t>(len) * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::copy(buf, buf + len, work.begin());
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : len;
    auto* c = new Mix_Chunk();
    c->samples.resize(bytes / sizeof(float));
    std::copy(work.data(), work.data() + c->samples.size() * sizeof(float), reinterpret_cast<Uint8*>(c->samples.data()));
    if (c->samples.size() % 2) c->samples.pop_back();
    return c;
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
    if (!chunk) return;
    {
        // Channels let go of the clip under the lock, so mix can no longer reach it when it is
        // deleted.
        Lock lock;
        for (Channel& c : channels)
            if (c.chunk == chunk) c.chunk = nullptr;
    }
    delete chunk;
}

int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    if (!chunk) return -1;
    Lock lock;
    // A negative channel picks the first free one. If none is free it stays negative and the call
    // returns -1.
    if (channel < 0)
        for (size_t i = 0; i < channels.size() && channel < 0; ++i)
            if (!channels[i].chunk) channel = static_cast<int>(i);
    if (!valid(channel)) return -1;
    // Replaces the whole channel, so volume, panning and pause return to their defaults. Set them
    // after starting a clip, not before.
    channels[static_cast<size_t>(channel)] = Channel{chunk, 0, loops, MIX_MAX_VOLUME, 255, 255, false};
    return channel;
}

int Mix_HaltChannel(int channel) {
    Lock lock;
    for (size_t i = 0; i < channels.size(); ++i)
        if (channel < 0 || static_cast<int>(i) == channel) channels[i].chunk = nullptr;
    return 0;
}

// Returns the previous volume; a negative value only queries it, and 200 is stored as 128.
int Mix_Volume(int channel, int volume) {
    if (!valid(channel)) return MIX_MAX_VOLUME;
    Lock lock;
    Channel& c = channels[static_cast<size_t>(channel)];
    const int old = c.volume;
    if (volume >= 0) c.volume = std::min(volume, MIX_MAX_VOLUME);
    return old;
}

int Mix_SetPanning(int channel, Uint8 left, Uint8 right) {
    if (!valid(channel)) return 0;
    Lock lock;
    channels[static_cast<size_t>(channel)].left = left;
    channels[static_cast<size_t>(channel)].right = right;
    return 1;
}

// Keeps the clip and its position. Unlike in Mix_HaltChannel, -1 does not mean every channel here;
// it is ignored.
void Mix_Pause(int channel) {
    Lock lock;
    if (valid(channel)) channels[static_cast<size_t>(channel)].paused = true;
}

void Mix_Resume(int channel) {
    Lock lock;
    if (valid(channel)) channels[static_cast<size_t>(channel)].paused = false;
}

// A paused channel still counts as playing, because it keeps its clip.
int Mix_Playing(int channel) { return valid(channel) && channels[static_cast<size_t>(channel)].chunk ? 1 : 0; }
int Mix_Paused(int channel) { return valid(channel) && channels[static_cast<size_t>(channel)].paused ? 1 : 0; }

int Mix_MasterVolume(int volume) {
    Lock lock;
    const int old = master;
    if (volume >= 0) master = std::min(volume, MIX_MAX_VOLUME);
    return old;
}

}  // extern "C"
