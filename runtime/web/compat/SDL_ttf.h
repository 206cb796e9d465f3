#pragma once
// The browser build's text: the few SDL_ttf calls the renderer makes, answered by stb_truetype
// over the same DejaVu font, so the renderer is the same source on both builds.
#include <SDL.h>

typedef struct _TTF_Font TTF_Font;

#define TTF_WRAPPED_ALIGN_LEFT 0
#define TTF_WRAPPED_ALIGN_CENTER 1
#define TTF_WRAPPED_ALIGN_RIGHT 2

extern "C" {
int TTF_Init(void);
int TTF_WasInit(void);
void TTF_Quit(void);
TTF_Font* TTF_OpenFont(const char* file, int ptsize);
void TTF_CloseFont(TTF_Font* font);
int TTF_FontHeight(const TTF_Font* font);
void TTF_SetFontWrappedAlign(TTF_Font* font, int align);
// Lines broken at spaces (and at newlines) to fit wrapLength pixels; an ARGB surface.
SDL_Surface* TTF_RenderUTF8_Blended_Wrapped(TTF_Font* font, const char* text, SDL_Color fg, Uint32 wrapLength);
}
