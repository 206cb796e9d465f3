#pragma once
// Draws a scene as the player sees it: the parallax sky, the world's sprites in the looks the game
// registers by shape name, particle effects, the blur, and the canvases of UI on top, letterboxed
// to the reference aspect.
#include <SDL.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/looks.h"
#include "runtime/sdl/look.h"
#include "runtime/sdl/painter.h"

typedef struct _TTF_Font TTF_Font;

namespace rt {
class Engine;
class Object;
class Sprite;
class Button;
class Text;
}  // namespace rt

namespace rt::sdl {

class Interpolator;

class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* r);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // One frame into the renderer's whole output (no present).
    void draw(Engine& engine, const Interpolator* motion = nullptr);
    // A message drawn along the top of the view for as long as it is set (the level file's
    // problems while a designer edits it live); empty draws none.
    void setOverlay(std::string text) { overlay_ = std::move(text); }
    const Viewport& viewport() const { return port_; }
    // The world's view as the last frame drew it (the inspector draws colliders over it).
    const WorldView& worldView() const { return lastView_; }
    // The root canvas in reference pixels for the last frame's screen (pointers map into it).
    Vec2 canvas() const { return reference_; }
    bool hasFont() const { return fontFile_.size() > 0; }

private:
    bool showMarks_ = true;
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;                         // the glyphs
        int pad = 0, pictureW = 0, pictureH = 0;  // the picture round them: ring and shadow
        uint64_t usedFrame = 0;
    };

    void background(const WorldView& view, Color sky, double time);
    void sprite(Engine& e, const Object& o, const Sprite& s, const WorldView& view, const Interpolator* motion, double time);
    void particles(Engine& e, const WorldView& view, const Interpolator* motion);
    void world(Engine& e, const Interpolator* motion);
    // The blurred picture of the world under a panel: made once when the blur comes on, kept while
    // it stays on and the output keeps its size.
    bool blurFits(int outW, int outH) const;
    SDL_Texture* beginBlurCapture(int outW, int outH);
    void endBlurCapture(SDL_Texture* world, int outW, int outH);
    void drawBlur();
    void dropBlur();
    void ui(Engine& e);
    // A sprite or image of a shape, drawn by the look the game registered for it.
    void look(const std::string& name, const Frame& f, Color c, Vec2 worldSize, double time, const Object* o, Vec2 worldPos, Mark m);
    void focusRing(const Frame& f);
    void icon(const std::string& name, const Frame& f, Color c);
    void text(const Text& t, Color c, bool outline = false);
    void notice(const std::string& line);
    void banner(const std::string& text, bool top);
    // Words centred on `centre` (screen pixels), `pixels` high, wrapped at `wrap` pixels.
    void words(const std::string& words, Vec2 centre, float pixels, float wrap, const std::string& align, Color c, bool outline, float halfW);
    SDL_Texture* image(const std::string& file);
    TTF_Font* font(int pixels);

    SDL_Renderer* r_;
    Painter p_;
    Viewport port_;
    Vec2 reference_{1920, 1080};
    std::string fontFile_;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, TextEntry> texts_;
    std::map<std::string, SDL_Texture*> images_;
    std::unordered_map<const Object*, LookMemory> memory_;
    SDL_Texture* blurTexture_ = nullptr;
    int blurOutW_ = 0, blurOutH_ = 0;
    const void* blurScene_ = nullptr;
    SDL_Texture* skyTexture_ = nullptr;
    int skyW_ = 0, skyH_ = 0;
    std::array<float, 8> skyKey_{};  // the view and colour the sky texture was filled for
    bool skyFilled_ = false;
    std::vector<int> hillTops_;
    uint64_t frame_ = 0;
    uint64_t noticeFrom_ = 0;  // the frame a notice for the player first showed
    std::string noticeLine_;
    std::string overlay_;
    WorldView lastView_;
};

}  // namespace rt::sdl
