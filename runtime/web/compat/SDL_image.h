#pragma once
// The browser build's images: PNG (and the other stb_image formats) to surfaces.
#include <SDL.h>

extern "C" {
SDL_Surface* IMG_Load(const char* file);
int IMG_SavePNG(SDL_Surface* surface, const char* file);
const char* IMG_GetError(void);
}
