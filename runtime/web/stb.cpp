// The stb libraries' code, from Debian's libstb-dev headers, compiled once for the browser build
// (without our warnings: it is not our code).
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_NO_STDIO_WRITE_FAILS_SILENTLY
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>
