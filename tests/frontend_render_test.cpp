// Frames rendered offscreen with the software renderer: what a player would see.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "runtime/engine.h"
#include "runtime/graphics.h"
#include "runtime/options.h"
#include "runtime/sdl/look.h"
#include "runtime/sdl/window.h"

namespace fs = std::filesystem;

namespace {

struct Frame {
    SDL_Surface* s = nullptr;
    ~Frame() {
        if (s) SDL_FreeSurface(s);
    }
    SDL_Color at(int x, int y) const {
        const Uint32 px = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
        SDL_Color c{};
        SDL_GetRGBA(px, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    // Whether a pixel near the colour is within a box around a point.
    bool near(int cx, int cy, int r, rt::Color c, int tolerance) const {
        for (int y = std::max(0, cy - r); y <= std::min(s->h - 1, cy + r); ++y)
            for (int x = std::max(0, cx - r); x <= std::min(s->w - 1, cx + r); ++x) {
                const SDL_Color p = at(x, y);
                if (std::abs(p.r - static_cast<int>(c.r * 255)) + std::abs(p.g - static_cast<int>(c.g * 255)) +
                        std::abs(p.b - static_cast<int>(c.b * 255)) <=
                    tolerance)
                    return true;
            }
        return false;
    }
};

// Where a world point lands in a frame of the engine's current view.
rt::Vec2 onScreen(rt::Engine& engine, rt::Vec2 world, int w, int h) {
    rt::sdl::WorldView view;
    auto* cam = engine.scene()->find<rt::Camera>();
    view.centre = cam->viewPosition;
    view.halfHeight = cam->viewSize;
    view.port = rt::sdl::letterbox(w, h, engine.settings().referenceResolution);
    return view.toScreen(world);
}

// A levels folder of one scene, with the game's project settings beside it; gone with the test.
struct SceneFolder {
    fs::path dir;
    SceneFolder(const std::string& name, const std::string& scene)
        : dir(fs::temp_directory_path() / ("quads-frontend-" + name + "-" + std::to_string(::getpid()))) {
        fs::create_directories(dir);
        fs::copy_file(std::string(QUADS_SOURCE_DIR) + "/levels/project.json", dir / "project.json", fs::copy_options::overwrite_existing);
        std::ofstream(dir / "scene.json") << scene;
    }
    ~SceneFolder() { fs::remove_all(dir); }
    rt::EngineOptions options() const {
        rt::EngineOptions o;
        o.levelsDir = dir.string();
        return o;
    }
};

}  // namespace

TEST(FrontendRender, TheTestSceneShowsTheRedQuadWhereItStands) {
    rt::Engine engine;
    ASSERT_TRUE(engine.loadFile("test.json"));
    for (int i = 0; i < 120; ++i) engine.frame(1.0 / 60);
    Frame f{rt::sdl::renderOffscreen(engine, 640, 360)};
    ASSERT_NE(f.s, nullptr);
    std::set<uint32_t> colours;
    for (int y = 0; y < 360; y += 4)
        for (int x = 0; x < 640; x += 4) {
            const SDL_Color p = f.at(x, y);
            colours.insert(static_cast<uint32_t>(p.r) << 16 | p.g << 8 | p.b);
        }
    EXPECT_GT(colours.size(), 20u) << "the frame is blank";
    auto* red = engine.scene()->findByPath("Red");
    const rt::Vec2 at = onScreen(engine, red->position(), 640, 360);
    const rt::Color quad = red->get<rt::Sprite>()->color;
    EXPECT_TRUE(f.near(static_cast<int>(at.x), static_cast<int>(at.y), 10, quad, 30)) << "no red quad at " << at.x << "," << at.y;
    // And not everywhere: the sky far above it is not red.
    EXPECT_FALSE(f.near(static_cast<int>(at.x), 20, 10, quad, 60));
}

TEST(FrontendRender, AQuadsMarkIsTheOneItsSpriteNamesAndTheOptionHidesIt) {
    // Two quads of one colour, near the orange quad's: only the one whose sprite names a mark shows
    // one on its forehead, and with the option off neither does.
    const SceneFolder folder("marks", R"({"objects": [
        {"name": "Cam", "camera": {"orthoSize": 3, "useVirtualCameras": false, "background": [0.5, 0.7, 0.9, 1]}},
        {"name": "Plain", "position": [-2, 0], "sprite": {"shape": "quad", "color": "#f39c34", "size": [2, 2]}},
        {"name": "Marked", "position": [2, 0], "sprite": {"shape": "quad", "color": "#f39c34", "size": [2, 2], "mark": "triangle"}}
    ]})");
    rt::Engine engine(folder.options());
    ASSERT_TRUE(engine.loadFile("scene.json"));
    engine.frame(1.0 / 60);
    const int w = 640, h = 360;
    // The mark is lighter than the quad: look for the lightest pixel on each forehead.
    auto forehead = [&](const Frame& f, rt::Vec2 centre) {
        const rt::Vec2 at = onScreen(engine, centre + rt::Vec2{0, 0.64f}, w, h);
        int lightest = 0;
        for (int y = static_cast<int>(at.y) - 6; y <= static_cast<int>(at.y) + 6; ++y)
            for (int x = static_cast<int>(at.x) - 6; x <= static_cast<int>(at.x) + 6; ++x) lightest = std::max(lightest, static_cast<int>(f.at(x, y).b));
        return lightest;
    };
    Frame on{rt::sdl::renderOffscreen(engine, w, h)};
    ASSERT_NE(on.s, nullptr);
    const int plain = forehead(on, {-2, 0}), marked = forehead(on, {2, 0});
    EXPECT_GT(marked, plain + 60) << "no mark on the quad that names one";
    EXPECT_LT(plain, 80) << "a mark guessed from the colour";
    engine.prefs().setInt(rt::options::kColourMarks, 0);
    Frame off{rt::sdl::renderOffscreen(engine, w, h)};
    ASSERT_NE(off.s, nullptr);
    EXPECT_LT(forehead(off, {2, 0}), 80) << "the mark shows with the option off";
}

TEST(FrontendRender, LooksLettersAndTheBlur) {
    // A scene of our own: an unknown look falls back to a box of its colour, a panel with text
    // draws letters, so does a sign in the world, and the blur softens the world.
    const SceneFolder folder("render", R"({"objects": [
        {"name": "Cam", "camera": {"orthoSize": 5, "useVirtualCameras": false, "background": [0.5, 0.7, 0.9, 1]}},
        {"name": "Blur", "blur": {"enabled": false}},
        {"name": "Odd", "position": [-4, 0], "sprite": {"shape": "no-such-look", "color": [1, 0, 1, 1], "size": [2, 2]}},
        {"name": "Sign", "position": [4, 1], "sprite": {"color": [1, 1, 1, 1], "size": [3, 2], "text": "HH", "textSize": 1.2,
                                                       "textColor": [0, 0, 0, 1]}},
        {"name": "UI", "canvas": {}, "children": [
          {"name": "P", "position": [0, -200], "panel": {"size": [800, 200], "color": [0, 0, 0, 1]}, "children": [
            {"name": "T", "text": {"size": [780, 180], "text": "Paused", "fontSize": 120, "color": [1, 1, 1, 1]}}]}]}
    ]})");
    rt::Engine engine(folder.options());
    ASSERT_TRUE(engine.loadFile("scene.json"));
    engine.frame(1.0 / 60);
    const int w = 640, h = 360;
    const rt::Vec2 odd = onScreen(engine, {-4, 0}, w, h);
    Frame sharp{rt::sdl::renderOffscreen(engine, w, h)};
    ASSERT_NE(sharp.s, nullptr);
    const SDL_Color centre = sharp.at(static_cast<int>(odd.x), static_cast<int>(odd.y));
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(centre.b, 255);
    // Text: white letters and the black panel around them (reference 960, 340).
    const int py = static_cast<int>((1 - 340.0f / 1080) * h);
    EXPECT_TRUE(sharp.near(w / 2, py, 20, {1, 1, 1, 1}, 30));
    EXPECT_TRUE(sharp.near(w / 2, py, 20, {0, 0, 0, 1}, 10));
    // The sign: black letters on its white board, and no letters on the box without words.
    const rt::Vec2 sign = onScreen(engine, {4, 1}, w, h);
    EXPECT_TRUE(sharp.near(static_cast<int>(sign.x), static_cast<int>(sign.y), 8, {0, 0, 0, 1}, 30));
    EXPECT_TRUE(sharp.near(static_cast<int>(sign.x), static_cast<int>(sign.y), 40, {1, 1, 1, 1}, 10));
    EXPECT_FALSE(sharp.near(static_cast<int>(odd.x), static_cast<int>(odd.y), 8, {0, 0, 0, 1}, 100));

    engine.scene()->findByPath("Blur")->get<rt::BlurEffect>()->setOn(true);
    engine.frame(1.0 / 60);
    Frame soft{rt::sdl::renderOffscreen(engine, w, h)};
    ASSERT_NE(soft.s, nullptr);
    // The box's hard edge is smeared: just outside it is no longer the sky's colour.
    const int edgeX = static_cast<int>(odd.x + (1.0f * h / 10)) + 3;  // one unit right of centre, a little out
    const SDL_Color outSharp = sharp.at(edgeX, static_cast<int>(odd.y)), outSoft = soft.at(edgeX, static_cast<int>(odd.y));
    EXPECT_GT(std::abs(outSoft.r - outSharp.r) + std::abs(outSoft.g - outSharp.g), 20);
    // The UI stays sharp over the blur.
    EXPECT_TRUE(soft.near(w / 2, py, 20, {1, 1, 1, 1}, 30));
    EXPECT_TRUE(soft.near(w / 2, py, 20, {0, 0, 0, 1}, 10));
}

TEST(FrontendRender, SkyTextHasItsDarkRingAndASolidButtonItsRimBelowOnly) {
    // Both are drawn from shortcuts (the ring laid into the text's picture, the rim filled only
    // where it shows): the ring must still frame the letters, and the rim show below the button.
    const SceneFolder folder("ring", R"({"objects": [
        {"name": "Cam", "camera": {"orthoSize": 5, "useVirtualCameras": false, "background": [0.9, 0.9, 0.9, 1]}},
        {"name": "UI", "canvas": {}, "children": [
          {"name": "T", "position": [0, 300], "text": {"size": [800, 300], "text": "I", "fontSize": 240, "color": [1, 1, 1, 1]}},
          {"name": "B", "position": [0, -250], "button": {"size": [600, 200], "color": [0.2, 0.6, 0.2, 1]}}]}
    ]})");
    rt::Engine engine(folder.options());
    ASSERT_TRUE(engine.loadFile("scene.json"));
    engine.frame(1.0 / 60);
    const int w = 1920, h = 1080;
    Frame f{rt::sdl::renderOffscreen(engine, w, h)};
    ASSERT_NE(f.s, nullptr);
    // The same frame without the UI: what the ring and the rim are laid over.
    engine.scene()->findByPath("UI")->hide();
    Frame bare{rt::sdl::renderOffscreen(engine, w, h)};
    ASSERT_NE(bare.s, nullptr);
    auto brightness = [](const Frame& fr, int x, int y) {
        const SDL_Color c = fr.at(x, y);
        return c.r + c.g + c.b;
    };
    // Left of the letter's white stem (no shadow falls there) the ring darkens the sky.
    const int ty = h / 2 - 300;
    int stem = -1;
    for (int x = w / 2 - 80; x <= w / 2 + 80 && stem < 0; ++x)
        if (brightness(f, x, ty) >= 760) stem = x;
    ASSERT_GE(stem, 0) << "no white letter";
    int darkest = 0;
    for (int x = stem - 8; x < stem; ++x) darkest = std::max(darkest, brightness(bare, x, ty) - brightness(f, x, ty));
    EXPECT_GT(darkest, 150) << "no dark ring left of the letter";
    // The button: green in the middle; just below its bottom edge the rim darkens what is there,
    // just above its top edge nothing changes.
    const int bx = w / 2, by = h / 2 + 250;
    auto green = [&](int y) { const SDL_Color c = f.at(bx, y); return c.g > c.r + 50; };
    ASSERT_TRUE(green(by));
    int bottom = by, top = by;
    while (bottom < h - 1 && green(bottom + 1)) ++bottom;
    while (top > 0 && green(top - 1)) --top;
    EXPECT_LT(brightness(f, bx, bottom + 2), brightness(bare, bx, bottom + 2) - 40) << "no rim below the button";
    EXPECT_EQ(brightness(f, bx, top - 2), brightness(bare, bx, top - 2)) << "rim above the button";
}

TEST(FrontendRender, PlayFindsTheFirstSceneOfThePlanThatExists) {
    rt::Engine engine;
    const int first = rt::sdl::firstScene(engine);
    ASSERT_GE(first, 0);
    for (auto& [index, file] : engine.settings().scenes) {
        if (index < first) {
            EXPECT_FALSE(fs::exists(fs::path(engine.options().levelsDir) / file));
        }
    }
}

// What a level file can ask of the renderer is bounded: each of these once cost seconds and
// gigabytes for one frame (a disc baked at its size on screen, a text laid out whole).
TEST(FrontendRender, ShapesFarLargerThanTheScreenAndEndlessTextDrawInOneFrame) {
    const std::string endless(2000000, 'w');
    const std::string cases[] = {
        R"({"objects": [{"name": "Cam", "camera": {"orthoSize": 0.00001}},
            {"name": "Q", "sprite": {"shape": "quad", "color": [1, 0, 0, 1], "size": [1, 1]}},
            {"name": "E", "sprite": {"shape": "circle", "color": [0, 1, 0, 1], "size": [1, 1]}}]})",
        R"({"objects": [{"name": "Cam", "camera": {"orthoSize": 5}},
            {"name": "Q", "sprite": {"shape": "quad", "color": [1, 0, 0, 1], "size": [1000000, 1]}}]})",
        R"({"objects": [{"name": "Cam", "camera": {"orthoSize": 5}}, {"name": "UI", "canvas": {}, "children": [
            {"name": "T", "text": {"size": [1800, 1000], "text": ")" + endless + R"("}}]}]})",
    };
    for (const std::string& scene : cases) {
        SCOPED_TRACE(scene.substr(0, 120));
        const SceneFolder folder("bounds", scene);
        rt::Engine engine(folder.options());
        ASSERT_TRUE(engine.loadFile("scene.json"));
        engine.frame(1.0 / 60);
        Frame f{rt::sdl::renderOffscreen(engine, 1920, 1080)};
        EXPECT_NE(f.s, nullptr);
    }
}
