#pragma once
// The drawing reader: a scene file, loaded and played as the scene reader does, then drawn one
// frame offscreen with the software renderer. Apart from the headless readers because it needs
// the window's drawing code.
#include <string_view>

namespace rel {

// The frame's size, from an optional first line "WxH"; the rest is the scene file. Without that
// line the whole input is the scene, drawn at 320x180. Each side is kept within 1 to 8192 pixels
// and the frame within kMaxDrawPixels, so that one input costs milliseconds, not a second.
struct DrawInput {
    int width = 320, height = 180;
    std::string_view scene;
};
constexpr long kMaxDrawPixels = 1L << 21;
DrawInput splitDrawInput(std::string_view input);

void readDrawing(std::string_view input);

}  // namespace rel
