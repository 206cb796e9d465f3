// Images for the browser build on stb_image (read) and stb_image_write (PNG out).
#include <SDL_image.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <vector>

namespace {
// Points at static text and is never freed. A later success does not reset it.
const char* lastError = "";
}

extern "C" {

SDL_Surface* IMG_Load(const char* file) {
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes each row exactly w * 4 bytes, whatever the file holds.
    unsigned char* px = stbi_load(file, &w, &h, &n, 4);
    if (!px) {
        lastError = stbi_failure_reason();
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // Copied row by row because the surface's pitch may be larger than w * 4. If no surface was
    // made, the pixels are still freed and null is returned.
    if (s)
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<unsigned char*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch, px + static_cast<ptrdiff_t>(y) * w * 4,
                        static_cast<size_t>(w) * 4);
    stbi_image_free(px);
    return s;
}

int IMG_SavePNG(SDL_Surface* surface, const char* file) {
    if (!surface) return -1;
    // Works on a converted copy, leaving the caller's surface as it was.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return -1;
    const int ok = stbi_write_png(file, rgba->w, rgba->h, 4, rgba->pixels, rgba->pitch);
    SDL_FreeSurface(rgba);
    if (!ok) lastError = "cannot write the PNG";
    return ok ? 0 : -1;
}

const char* IMG_GetError(void) { return lastError; }

}  // extern "C"
