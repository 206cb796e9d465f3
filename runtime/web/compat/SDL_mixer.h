#pragma once
// The browser build's sound: the mixer calls the front-end makes, on SDL's own audio callback.
// WAV clips are converted once to the device's format; channels mix with volume and panning.
#include <SDL.h>

#define MIX_MAX_VOLUME 128

struct Mix_Chunk;

extern "C" {
int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize);
void Mix_CloseAudio(void);
int Mix_AllocateChannels(int numchans);
Mix_Chunk* Mix_LoadWAV(const char* file);
void Mix_FreeChunk(Mix_Chunk* chunk);
int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops);  // loops: -1 for ever
int Mix_HaltChannel(int channel);                                 // -1: every channel
int Mix_Volume(int channel, int volume);
int Mix_SetPanning(int channel, Uint8 left, Uint8 right);
void Mix_Pause(int channel);
void Mix_Resume(int channel);
int Mix_Playing(int channel);
int Mix_Paused(int channel);
int Mix_MasterVolume(int volume);
}
