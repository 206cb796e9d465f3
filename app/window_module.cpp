// The window front-end as a module that `quads` loads for the commands that open a window or
// draw a frame: SDL and its libraries come with it, so the headless commands load none of them.
// The engine and the game live in the executable, which exports them to this module.
#include <iostream>

#include "runtime/sdl/window.h"

extern "C" int quads_play(const rt::sdl::PlayOptions* o) { return rt::sdl::play(*o, std::cout, std::cerr); }
extern "C" int quads_shot(const rt::sdl::ShotOptions* o) { return rt::sdl::shot(*o, std::cerr); }
