// libFuzzer target: a scene drawn one frame offscreen, at a size the input gives.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/reliability/draw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rel::readDrawing(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
