// Keys on the UI: the keys that stand for the on-screen run and jump buttons press them only
// while a finger could, and the arrows, Return and Escape drive the menus and panels.
#include "flow_harness.h"
#include "game/quads/red_player.h"
#include "game/story/dialogue.h"

namespace {

// Drives whole scenes with simulated keys and pointer presses, then checks the player's flags, the
// shown panels and the UI focus. Level1 lets half a second pass before the first input, and its
// key() runs one frame after the event, so a check right after it sees the response. Tests that
// need a press and its release inside the same frame call the engine directly. Each test builds
// its own run, so no held key or focus carries over to another.
struct Level1 : flow::Run {
    Level1() : flow::Run("level1.json", 4) { seconds(0.5); }
    game::Red_Player* red() { return get<game::Red_Player>("Red"); }
    float x() { return obj("Red")->position().x; }
    void key(rt::Key k, bool down) {
        if (down) engine.keyDown(k);
        else engine.keyUp(k);
        frames(1);
    }
    // Runs two frames, one with the key down and one after its release, so a toggle such as Escape
    // can be checked straight after.
    void tapKey(rt::Key k) {
        key(k, true);
        key(k, false);
    }
};

TEST(KeysForButtons, ArrowsWasdAndSpaceRunAndJumpInLevelOne) {
    struct Case {
        rt::Key key;
        // A pointer to member lets one loop body read a different flag for each key.
        bool game::Red_Player::*flag;
    };
    for (const Case& c : {Case{rt::Key::Right, &game::Red_Player::downr}, Case{rt::Key::D, &game::Red_Player::downr},
                          Case{rt::Key::Left, &game::Red_Player::downl}, Case{rt::Key::A, &game::Red_Player::downl},
                          Case{rt::Key::Up, &game::Red_Player::jump}, Case{rt::Key::W, &game::Red_Player::jump},
                          Case{rt::Key::Space, &game::Red_Player::jump}}) {
        // A new level for each key keeps a jump or run begun by one case out of the next.
        Level1 g;
        g.key(c.key, true);
        EXPECT_TRUE(g.red()->*c.flag) << rt::keyName(c.key);
        g.frames(3);
        g.key(c.key, false);
        EXPECT_FALSE(g.red()->*c.flag) << rt::keyName(c.key);
    }
}

TEST(KeysForButtons, AHeldKeyLetsGoWhilePausedAndNothingPressesAHiddenButton) {
    Level1 g;
    g.key(rt::Key::Right, true);
    g.seconds(0.5);
    ASSERT_TRUE(g.red()->downr);
    g.tapKey(rt::Key::Escape);
    ASSERT_TRUE(g.shown("Canvas/pause"));
    EXPECT_FALSE(g.red()->downr) << "the run button is hidden, so the held key is let go";
    g.seconds(1);  // the brake stops it
    // Sampled after the braking second, so the 0.001 tolerance measures drift and not the stopping
    // distance.
    const float still = g.x();
    g.seconds(1);
    EXPECT_NEAR(g.x(), still, 1e-3) << "the quad walks on under the pause menu";
    // Right is still down during these presses, so the check covers the held key as well as the
    // new one.
    for (rt::Key k : {rt::Key::D, rt::Key::A, rt::Key::W}) {
        g.key(k, true);
        EXPECT_FALSE(g.red()->downr || g.red()->downl || g.red()->jump) << rt::keyName(k);
        g.key(k, false);
    }
    // Resumed, the key still held finds its button again.
    g.tapKey(rt::Key::Escape);
    g.frames(1);
    EXPECT_TRUE(g.red()->downr);
    g.key(rt::Key::Right, false);
    EXPECT_FALSE(g.red()->downr);
}

TEST(KeysForButtons, NoKeyPressesAButtonOnACanvasThatIsOff) {
    Level1 g;
    g.get<rt::Canvas>("Canvas")->enabled = false;
    g.key(rt::Key::Right, true);
    g.frames(3);
    EXPECT_FALSE(g.red()->downr);
    // No second keyDown follows, so the flag can only come from the key still being held when the
    // canvas returns.
    g.get<rt::Canvas>("Canvas")->enabled = true;
    g.frames(1);
    EXPECT_TRUE(g.red()->downr) << "back on, the held key presses it";
}

TEST(KeysForButtons, ATapShorterThanAStepStillJumps) {
    Level1 g;
    const float y0 = g.obj("Red")->position().y;
    // Both events arrive before the frame runs, so the key is already up again by then. The press
    // has to be remembered until a later fixed step, which the 0.3 s below provides.
    g.engine.keyDown(rt::Key::Space);
    g.engine.keyUp(rt::Key::Space);
    g.engine.frame(0.004);  // no fixed step in this frame
    g.seconds(0.3);
    EXPECT_GT(g.obj("Red")->position().y, y0 + 0.3f);
}

TEST(Focus, ArrowsMoveItOverThePauseMenuAndReturnPresses) {
    Level1 g;
    g.tapKey(rt::Key::Escape);
    ASSERT_TRUE(g.shown("Canvas/pause"));
    EXPECT_EQ(g.engine.ui().focused(), nullptr) << "no focus shows before a key asks for it";
    // Gives "none" for a null focus, so a missing one fails as a readable mismatch instead of a
    // null dereference.
    auto focusedName = [&] {
        rt::Button* b = g.engine.ui().focused();
        return b ? b->object().path() : std::string("none");
    };
    g.tapKey(rt::Key::Down);
    EXPECT_EQ(focusedName(), "Canvas/pause/resume") << "the first press shows the focus on the top button";
    g.tapKey(rt::Key::Down);
    EXPECT_EQ(focusedName(), "Canvas/pause/restart");
    g.tapKey(rt::Key::Down);
    EXPECT_EQ(focusedName(), "Canvas/pause/menu");
    g.tapKey(rt::Key::Down);
    EXPECT_EQ(focusedName(), "Canvas/pause/menu") << "the bottom stays put";
    // Two steps up from the menu button pass restart and reach resume. Had the extra Down at the
    // bottom been counted, they would end on restart.
    g.tapKey(rt::Key::Up);
    g.tapKey(rt::Key::Up);
    EXPECT_EQ(focusedName(), "Canvas/pause/resume");
    g.tapKey(rt::Key::Return);
    EXPECT_FALSE(g.shown("Canvas/pause")) << "Return resumed";
    EXPECT_TRUE(g.shown("Canvas/Currentlv/right"));
    // A pointer takes over: the focus goes.
    g.engine.pointerDown(1, {5, 5});
    g.engine.pointerUp(1, {5, 5});
    g.frames(1);
    EXPECT_EQ(g.engine.ui().focused(), nullptr);
}

TEST(Focus, BackInPlayNoFocusRestsOnTheHud) {
    Level1 g;
    g.tapKey(rt::Key::Escape);
    g.tapKey(rt::Key::Down);
    ASSERT_NE(g.engine.ui().focused(), nullptr) << "the keys drive the pause menu";
    g.tapKey(rt::Key::Return);  // resume
    g.frames(3);
    ASSERT_FALSE(g.shown("Canvas/pause"));
    EXPECT_EQ(g.engine.ui().focused(), nullptr) << "the pause button is not ringed while playing";
    g.tapKey(rt::Key::Escape);
    g.frames(1);
    // No arrow is pressed after this Escape. Unlike a first pause, where the focus stays null
    // until a key asks for it, the menu was last driven by keys and shows its focus at once.
    EXPECT_EQ(g.engine.ui().focused() ? g.engine.ui().focused()->object().path() : "none", "Canvas/pause/resume")
        << "paused again, the keys find the menu at once";
}

TEST(Focus, TheMainMenuRunsOnKeysAndTheGamepad) {
    flow::Run g("menu.json", 1);
    g.frames(2);
    g.engine.keyDown(rt::Key::Down);  // a d-pad press arrives as this key
    g.engine.keyUp(rt::Key::Down);
    g.frames(1);
    rt::Button* first = g.engine.ui().focused();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object().path(), "Menu/MainMenu/continue");
    g.engine.keyDown(rt::Key::Down);
    g.engine.keyUp(rt::Key::Down);
    g.frames(1);
    EXPECT_EQ(g.engine.ui().focused()->object().path(), "Menu/MainMenu/play");
    // With a menu button focused, Space presses it; in a level the same key jumps.
    g.engine.keyDown(rt::Key::Space);  // the pad's A
    g.engine.keyUp(rt::Key::Space);
    g.frames(2);
    EXPECT_EQ(g.scene(), 2) << "Play opened the level select";
}

TEST(Story, SpaceReturnAndATapEachMoveItOn) {
    // Key::None stands for the pointer tap, which takes the other branch below.
    for (rt::Key k : {rt::Key::Space, rt::Key::Return, rt::Key::None}) {
        flow::Run g("story.json", 3);
        g.frames(2);
        auto* story = g.engine.scene()->find<game::DialogManagerPro>();
        ASSERT_NE(story, nullptr);
        const size_t left = story->sentencesLeft();
        if (k == rt::Key::None) {
            g.engine.primaryDown();
            g.engine.primaryUp();
        } else {
            g.engine.keyDown(k);
            g.engine.keyUp(k);
        }
        g.frames(2);
        // Exactly one sentence fewer: a press and its release together must not move the story on
        // twice.
        EXPECT_EQ(story->sentencesLeft(), left - 1) << rt::keyName(k);
    }
}

}  // namespace

namespace {

// The narration goes under the pause panel and out of sight, and its lines go on meanwhile.
TEST(Panels, TheNarrationGivesWayToThePausePanelAndKeepsItsTime) {
    Level1 g;
    g.key(rt::Key::Right, true);
    // Bounded at 600 frames, so a quad that never reaches the narration ends in the assertion
    // below and not in an endless loop.
    for (int i = 0; i < 600 && !g.shown("DialogCanvas"); ++i) g.frames(1);
    ASSERT_TRUE(g.shown("DialogCanvas")) << "the first narration point was reached";
    g.key(rt::Key::Right, false);
    EXPECT_LT(g.get<rt::Canvas>("DialogCanvas")->order, g.get<rt::Canvas>("Canvas")->order) << "panels draw over it";
    g.tapKey(rt::Key::Escape);
    // Read once the panel is open, so a different line after the 4.5 s below must have come while
    // paused.
    const std::string before = g.get<rt::Text>("DialogCanvas/Box/Text")->text;
    g.seconds(0.5);
    // Only the alpha hides the narration; the object itself still counts as shown.
    EXPECT_EQ(g.obj("DialogCanvas")->alpha, 0.0f);
    EXPECT_TRUE(g.shown("DialogCanvas")) << "its state is its own";
    g.seconds(4);
    EXPECT_NE(g.get<rt::Text>("DialogCanvas/Box/Text")->text, before) << "the next line came on time under the panel";
    g.tapKey(rt::Key::Escape);
    g.seconds(0.5);
    EXPECT_EQ(g.obj("DialogCanvas")->alpha, 1.0f);
}

}  // namespace

namespace {

// On a wider screen the canvas widens, and what is anchored to an edge stays at that edge.
TEST(CanvasSize, EdgeAnchoredControlsFollowTheScreensRealEdges) {
    Level1 g;
    auto* pause = g.get<rt::Button>("Canvas/Currentlv/pausebuton");
    auto* left = g.get<rt::Button>("Canvas/Currentlv/left");
    // Measured at a width of 1920. At 2337 the pause button's centre must have moved right by 417
    // to keep its distance, while the left button's x stays the same.
    const float fromRight = 1920 - pause->rect().centre.x, fromLeft = left->rect().centre.x;
    // No frame runs after this, so rect() has to follow the new size by itself.
    g.engine.ui().canvasSize = {2337, 1080};
    EXPECT_NEAR(2337 - pause->rect().centre.x, fromRight, 1e-3);
    EXPECT_NEAR(left->rect().centre.x, fromLeft, 1e-3);
    EXPECT_NEAR(g.get<rt::Panel>("Canvas/pause")->rect().centre.x, 2337 / 2.0f, 1e-3) << "centred panels stay centred";
}

}  // namespace
