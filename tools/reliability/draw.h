#pragma once
// The drawing reader: a scene file, loaded and played as the scene reader does, then drawn one
// frame offscreen with the software renderer. Apart from the headless readers because it needs
// the window's drawing code.
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class Engine;
}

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

// A real window drawn with the renderer players get (accelerated when the display offers it),
// for the soak under a virtual display. Each `resize` picks the next of a list of awkward sizes,
// since odd sizes are where the blur once broke.
class SoakWindow {
public:
    // Null, with the reason in `error`, when no window can be opened.
    static std::unique_ptr<SoakWindow> open(std::string& error);
    ~SoakWindow();
    SoakWindow(const SoakWindow&) = delete;
    SoakWindow& operator=(const SoakWindow&) = delete;

    void draw(rt::Engine& engine);
    void resize();
    std::string rendererName() const;

private:
    struct Parts;
    explicit SoakWindow(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace rel
