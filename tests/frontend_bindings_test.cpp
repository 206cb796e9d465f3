// The player's bindings in the window's input: a rebound key or pad button presses its action's
// on-screen button and the old one no longer does, the Controls page's wait takes the next press
// (Escape cancels), swap keys tap their quad's swap button, and the menus keep their keys.
#include <gtest/gtest.h>

#include "game/quads/swap_controller.h"
#include "runtime/controls.h"
#include "runtime/engine.h"
#include "runtime/sdl/gamepad.h"
#include "runtime/sdl/input_router.h"
#include "runtime/ui.h"

namespace {

namespace c = rt::controls;
using c::Action;
using c::Pad;
using rt::Key;

// Feeds made-up SDL events straight into the input router of a live engine, so the path from key
// to on-screen button is tested with no window open. Input changes show in a button after later
// frames, so the tests run frames between a press and its check.
struct Window {
    explicit Window(const std::string& scene, int buildIndex = -1) {
        // A negative index picks the load that is given no build index; the scenes that depend on
        // theirs pass it.
        EXPECT_TRUE(buildIndex < 0 ? engine.loadFile(scene) : engine.loadFile(scene, buildIndex));
        engine.frame(1.0 / 60);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60);
    }
    void key(SDL_Keycode k, bool down) {
        // Zeroed first, then only the type and the key symbol are set, so a handler that starts to
        // read other fields, such as repeat or the scancode, will see zeros here.
        SDL_Event ev{};
        ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        ev.key.keysym.sym = k;
        input.handle(ev);
    }
    void tap(SDL_Keycode k) {
        key(k, true);
        // The frames after each half keep press and release apart; sent together, they could be
        // over before a frame sees the key down.
        frames(2);
        key(k, false);
        frames(2);
    }
    bool pressed(const std::string& path) {
        return engine.scene()->findByPath(path)->get<rt::Button>()->pressed();
    }

    // The order of these members matters: the pad is built on the engine and the router on both,
    // and destruction runs the other way, so neither outlives what it was given.
    rt::Engine engine;
    rt::sdl::Gamepad pad{engine};
    // Both coordinate conversions hand the point back unchanged, as these tests send keys and pad
    // buttons and no positions.
    rt::sdl::InputRouter input{engine, pad, [](float x, float y) { return rt::Vec2{x, y}; },
                               [](float x, float y) { return rt::Vec2{x, y}; }};
};

TEST(FrontendBindings, AReboundKeyPressesItsActionAndTheOldKeysNoLonger) {
    struct Case {
        Action action;
        SDL_Keycode now;
        Key nowKey;
        std::vector<SDL_Keycode> before;
        const char* button;
    };
    const Case cases[] = {
        {Action::Jump, SDLK_k, Key::K, {SDLK_w, SDLK_UP, SDLK_SPACE}, "Canvas/Currentlv/j"},
        {Action::Right, SDLK_l, Key::L, {SDLK_d, SDLK_RIGHT}, "Canvas/Currentlv/right"},
        {Action::Left, SDLK_d, Key::D, {SDLK_a, SDLK_LEFT}, "Canvas/Currentlv/left"},  // another action's old key
    };
    for (const Case& k : cases) {
        Window w("test.json");
        // The default keys are shown to work first; otherwise the later check that they press
        // nothing could pass on a key that never did.
        for (SDL_Keycode old : k.before) {
            w.key(old, true);
            w.frames(2);
            EXPECT_TRUE(w.pressed(k.button)) << "by default " << SDL_GetKeyName(old);
            w.key(old, false);
            w.frames(2);
        }
        // One new key replaces the whole default set: Jump goes from W, Up and Space to K alone.
        // It takes effect in the running scene, with no reload.
        c::rebind(w.engine.prefs(), k.action, k.nowKey);
        w.key(k.now, true);
        w.frames(2);
        EXPECT_TRUE(w.pressed(k.button)) << SDL_GetKeyName(k.now);
        w.key(k.now, false);
        w.frames(2);
        EXPECT_FALSE(w.pressed(k.button)) << "let go";
        for (SDL_Keycode old : k.before) {
            w.key(old, true);
            w.frames(2);
            EXPECT_FALSE(w.pressed(k.button)) << SDL_GetKeyName(old) << " is no longer " << c::actionName(k.action);
            w.key(old, false);
            w.frames(2);
        }
    }
}

TEST(FrontendBindings, TwoKeysOnOneActionHoldItUntilBothLetGo) {
    Window w("test.json");
    w.key(SDLK_RIGHT, true);
    w.key(SDLK_d, true);
    w.frames(2);
    // The arrow goes up while D is still down. A router that released the button on any key-up
    // would fail here, so the action has to last until its last key is let go.
    w.key(SDLK_RIGHT, false);
    w.frames(2);
    EXPECT_TRUE(w.pressed("Canvas/Currentlv/right"));
    w.key(SDLK_d, false);
    w.frames(2);
    EXPECT_FALSE(w.pressed("Canvas/Currentlv/right"));
}

TEST(FrontendBindings, APadButtonReboundPressesItsActionAndTheOldOneNoLonger) {
    Window w("test.json");
    w.input.padButton(Pad::A, true);
    w.frames(2);
    EXPECT_TRUE(w.pressed("Canvas/Currentlv/j"));
    w.input.padButton(Pad::A, false);
    w.frames(2);
    c::rebind(w.engine.prefs(), Action::Jump, Pad::X);
    w.input.padButton(Pad::A, true);
    w.frames(2);
    EXPECT_FALSE(w.pressed("Canvas/Currentlv/j"));
    w.input.padButton(Pad::A, false);
    // A is let go and X pressed with no frame between, so the router must take both changes in
    // order before the next frame.
    w.input.padButton(Pad::X, true);
    w.frames(2);
    EXPECT_TRUE(w.pressed("Canvas/Currentlv/j"));
    w.input.padButton(Pad::X, false);
    w.frames(2);
    EXPECT_FALSE(w.pressed("Canvas/Currentlv/j"));
}

TEST(FrontendBindings, TheWaitTakesTheNextPressAloneAndEscapeCancels) {
    Window w("test.json");
    rt::controls::Capture& capture = w.engine.capture();
    capture.start(Action::Right);
    w.key(SDLK_l, true);
    w.frames(2);
    EXPECT_FALSE(capture.active);
    EXPECT_EQ(c::load(w.engine.prefs())[static_cast<int>(Action::Right)].keys[0], Key::L);
    EXPECT_FALSE(w.pressed("Canvas/Currentlv/right")) << "the answer presses nothing";
    EXPECT_FALSE(w.engine.input().held(Key::L));
    // The key that answered is still down, so it has to be let go and pressed again before it can
    // act as Right.
    w.key(SDLK_l, false);
    w.frames(2);
    w.key(SDLK_l, true);
    w.frames(2);
    EXPECT_TRUE(w.pressed("Canvas/Currentlv/right")) << "the next press is the action's";
    w.key(SDLK_l, false);

    // Taken after Right was rebound and before the two cancelled waits, so the comparison below
    // shows that neither Escape nor the pad's Back changed Jump's keys.
    const auto before = c::load(w.engine.prefs());
    capture.start(Action::Jump);
    w.key(SDLK_ESCAPE, true);
    w.frames(2);
    EXPECT_FALSE(capture.active);
    EXPECT_FALSE(w.engine.input().held(Key::Escape)) << "the cancel does not pause";
    w.key(SDLK_ESCAPE, false);
    capture.start(Action::Jump);
    w.input.padButton(Pad::Back, true);
    // Checked without running a frame: a pad press ends the wait inside padButton itself.
    EXPECT_FALSE(capture.active);
    w.input.padButton(Pad::Back, false);
    EXPECT_EQ(c::load(w.engine.prefs())[static_cast<int>(Action::Jump)].keys, before[static_cast<int>(Action::Jump)].keys);

    capture.start(Action::Pause);
    w.input.padButton(Pad::Y, true);
    EXPECT_FALSE(capture.active);
    // A pad answer goes into the action's pads, apart from its keys, and the first slot holds it.
    EXPECT_EQ(c::load(w.engine.prefs())[static_cast<int>(Action::Pause)].pads[0], Pad::Y);
    w.input.padButton(Pad::Y, false);
}

TEST(FrontendBindings, SwapKeysTapTheSwapButtonOfTheirQuad) {
    // Level 10 sits at build index 13, by the same n + 3 as the other levels.
    Window w("level10.json", 13);
    auto* controller = w.engine.scene()->findByPath("Red")->get<game::SwapController>();
    ASSERT_NE(controller, nullptr);
    // Where each swap button takes the controller, tapped as a finger would.
    auto selectedBy = [&](const std::string& path) {
        w.engine.clickOn(*w.engine.scene()->findByPath(path)->get<rt::Button>());
        w.frames(2);
        return controller->swap;
    };
    // The expected numbers are learnt from the buttons, not written down, so renumbering the quads
    // does not break the test. The initialisers run left to right, which leaves red selected when
    // the key taps begin.
    const int blue = selectedBy("swap/blue"), violet = selectedBy("swap/violet"), red = selectedBy("swap/red");
    // If the two were equal, a tap that did nothing would pass the checks below.
    ASSERT_NE(blue, red);
    w.tap(SDLK_3);
    EXPECT_EQ(controller->swap, blue);
    w.tap(SDLK_1);
    EXPECT_EQ(controller->swap, red);
    c::rebind(w.engine.prefs(), Action::SwapDiamond, Key::B);
    // Red is selected from the tap before, so staying red shows that 3 did nothing; B then has to
    // move it to blue.
    w.tap(SDLK_3);
    EXPECT_EQ(controller->swap, red) << "3 is no longer Blue's";
    w.tap(SDLK_b);
    EXPECT_EQ(controller->swap, blue);
    c::rebind(w.engine.prefs(), Action::SwapCross, Pad::X);
    w.input.padButton(Pad::X, true);
    w.frames(2);
    w.input.padButton(Pad::X, false);
    EXPECT_EQ(controller->swap, violet);
}

TEST(FrontendBindings, InTheMenusTheKeysKeepTheirMeaningAndThePauseKeyGoesBack) {
    Window w("menu.json", 1);
    c::rebind(w.engine.prefs(), Action::Pause, Key::P);
    c::rebind(w.engine.prefs(), Action::Left, Key::J);
    w.engine.clickOn(*w.engine.scene()->findByPath("Menu/MainMenu/options")->get<rt::Button>());
    w.frames(2);
    ASSERT_TRUE(w.engine.scene()->findByPath("Menu/Options")->shown());
    // The arrows still move the focus, though Left is now J's.
    w.tap(SDLK_LEFT);
    // Any focus will do: if Left's new binding had taken the arrow away from the menu, nothing
    // would have been focused.
    EXPECT_NE(w.engine.ui().focused(), nullptr);
    // In a menu the key bound to Pause acts as back: P closes the options page and brings the main
    // menu up again.
    w.tap(SDLK_p);
    EXPECT_FALSE(w.engine.scene()->findByPath("Menu/Options")->shown());
    EXPECT_TRUE(w.engine.scene()->findByPath("Menu/MainMenu")->shown());
}

}  // namespace
