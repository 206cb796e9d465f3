#pragma once
// The browser build's stand-in, shared by the Windows build.
#include "runtime/web/compat/SDL_image.h"
