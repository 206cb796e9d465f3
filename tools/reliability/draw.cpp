#include "tools/reliability/draw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "runtime/sdl/window.h"
#include "tools/reliability/entries.h"

namespace rel {

namespace {

// Digits at the front of `s`, at most five of them; -1 when there are none.
long digits(std::string_view& s) {
    long n = -1;
    size_t i = 0;
    for (; i < s.size() && i < 5 && s[i] >= '0' && s[i] <= '9'; ++i) n = (n < 0 ? 0 : n * 10) + (s[i] - '0');
    s.remove_prefix(i);
    return n;
}

}  // namespace

DrawInput splitDrawInput(std::string_view input) {
    DrawInput d;
    d.scene = input;
    std::string_view s = input;
    const long w = digits(s);
    if (w < 0 || s.empty() || s.front() != 'x') return d;
    s.remove_prefix(1);
    const long h = digits(s);
    if (h < 0 || s.empty() || s.front() != '\n') return d;
    s.remove_prefix(1);
    d.scene = s;
    d.width = static_cast<int>(std::clamp(w, 1L, 8192L));
    d.height = static_cast<int>(std::clamp(h, 1L, 8192L));
    // Too many pixels: the same shape, smaller.
    if (static_cast<long>(d.width) * d.height > kMaxDrawPixels) {
        const double k = std::sqrt(static_cast<double>(kMaxDrawPixels) / (static_cast<double>(d.width) * d.height));
        d.width = std::max(1, static_cast<int>(d.width * k));
        d.height = std::max(1, static_cast<int>(d.height * k));
    }
    return d;
}

void readDrawing(std::string_view input) {
    const DrawInput d = splitDrawInput(input);
    readScene(d.scene, [&](rt::Engine& engine) {
        if (SDL_Surface* frame = rt::sdl::renderOffscreen(engine, d.width, d.height)) SDL_FreeSurface(frame);
    });
}

}  // namespace rel
