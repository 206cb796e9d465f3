// SDL's input events to the engine, as the desktop window and the browser's canvas both route
// them: each finger its own pointer (run with one, jump with another), the first finger the
// primary press, keys mapped with the device's back key as Escape.
#include <gtest/gtest.h>

#include "runtime/engine.h"
#include "runtime/sdl/gamepad.h"
#include "runtime/sdl/input_router.h"
#include "runtime/ui.h"

namespace {

// Feeds hand-made SDL finger events to the input router and checks, after the engine has run
// frames, what the on-screen buttons and the primary press report. The fixture loads a scene and
// runs one frame before reading the reference resolution and any widget's place. Events are aimed
// at a widget's centre by path, so a test names the button and not its coordinates. A separate
// test checks the key table without an engine.
class FrontendInput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.loadFile("test.json"));
        engine.frame(1.0 / 60);
        ref = engine.settings().referenceResolution;
    }
    // Normalised canvas coordinates (top left origin) of a widget's centre.
    std::pair<float, float> at(const std::string& path) {
        const auto c = engine.scene()->findByPath(path)->get<rt::Widget>()->rect().centre;
        // Touch y grows downwards and widget y upwards, hence the flip. With a 1920 by 1080
        // reference, a centre at (480, 270) becomes (0.25, 0.75), and the router's second callback
        // turns that back into (480, 270).
        return {c.x / ref.x, 1 - c.y / ref.y};
    }
    SDL_Event finger(Uint32 type, SDL_FingerID id, const std::string& path) {
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.fingerId = id;
        std::tie(ev.tfinger.x, ev.tfinger.y) = at(path);
        return ev;
    }
    rt::Button& button(const std::string& path) { return *engine.scene()->findByPath(path)->get<rt::Button>(); }

    rt::Engine engine;
    rt::Vec2 ref;
    rt::sdl::Gamepad pad{engine};
    // Declared after the engine and the pad because it is built from both. The callbacks read ref
    // when they are called, so it may still be unset here as long as SetUp fills it before the
    // first event.
    rt::sdl::InputRouter input{engine, pad, [this](float x, float y) { return rt::Vec2{x, ref.y - y}; },
                               [this](float nx, float ny) { return rt::Vec2{nx * ref.x, (1 - ny) * ref.y}; }};
};

TEST_F(FrontendInput, OneFingerHoldsRightWhileAnotherTapsJump) {
    auto* red = engine.scene()->findByPath("Red");
    const float x0 = red->position().x;
    input.handle(finger(SDL_FINGERDOWN, 7, "Canvas/Currentlv/right"));
    for (int i = 0; i < 20; ++i) engine.frame(1.0 / 60);
    EXPECT_TRUE(button("Canvas/Currentlv/right").pressed());
    EXPECT_TRUE(engine.input().primaryHeld());
    input.handle(finger(SDL_FINGERDOWN, 9, "Canvas/Currentlv/j"));
    engine.frame(1.0 / 60);
    EXPECT_TRUE(button("Canvas/Currentlv/j").pressed());
    EXPECT_TRUE(button("Canvas/Currentlv/right").pressed());
    // The jump finger lifts: right stays held, and so does the primary press.
    input.handle(finger(SDL_FINGERUP, 9, "Canvas/Currentlv/j"));
    for (int i = 0; i < 20; ++i) engine.frame(1.0 / 60);
    EXPECT_FALSE(button("Canvas/Currentlv/j").pressed());
    EXPECT_TRUE(button("Canvas/Currentlv/right").pressed());
    EXPECT_TRUE(engine.input().primaryHeld());
    EXPECT_GT(red->position().x, x0 + 0.5f);
    input.handle(finger(SDL_FINGERUP, 7, "Canvas/Currentlv/right"));
    engine.frame(1.0 / 60);
    EXPECT_FALSE(button("Canvas/Currentlv/right").pressed());
    EXPECT_FALSE(engine.input().primaryHeld());
}

TEST_F(FrontendInput, AFingerSeenTwiceIsStillOnePointerAndAnUnknownLiftIsIgnored) {
    input.handle(finger(SDL_FINGERDOWN, 3, "Canvas/Currentlv/right"));
    input.handle(finger(SDL_FINGERDOWN, 3, "Canvas/Currentlv/right"));
    // Finger 42 never went down, yet it lifts over the held button: matching lifts by place
    // instead of by finger id would release it here.
    input.handle(finger(SDL_FINGERUP, 42, "Canvas/Currentlv/right"));
    engine.frame(1.0 / 60);
    EXPECT_TRUE(button("Canvas/Currentlv/right").pressed());
    // One lift must undo both downs of finger 3; had the second down added a pointer, the button
    // would stay pressed.
    input.handle(finger(SDL_FINGERUP, 3, "Canvas/Currentlv/right"));
    engine.frame(1.0 / 60);
    EXPECT_FALSE(button("Canvas/Currentlv/right").pressed());
    EXPECT_FALSE(engine.input().primaryHeld());
}

TEST(FrontendKeys, MapToTheEngineKeys) {
    const std::pair<SDL_Keycode, rt::Key> cases[] = {
        {SDLK_a, rt::Key::A},           {SDLK_z, rt::Key::Z},         {SDLK_0, rt::Key::Num0},
        {SDLK_9, rt::Key::Num9},        {SDLK_F1, rt::Key::F1},       {SDLK_F10, rt::Key::F10},
        {SDLK_ESCAPE, rt::Key::Escape}, {SDLK_AC_BACK, rt::Key::Escape}, {SDLK_KP_ENTER, rt::Key::Return},
        {SDLK_UP, rt::Key::Up},         {SDLK_F11, rt::Key::None},    {SDLK_LSHIFT, rt::Key::None},
    };
    // The key's name is printed on failure, since the loop gives the same line for each case.
    for (auto [sdl, key] : cases) EXPECT_EQ(rt::sdl::mapKey(sdl), key) << SDL_GetKeyName(sdl);
}

}  // namespace
