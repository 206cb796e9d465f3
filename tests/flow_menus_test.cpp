// The main menu, the level select, continue, the splash and the loading screen, on the
// game's own scene files at their build indices.
#include "flow_harness.h"
#include "game/flow/level_select.h"
#include "game/flow/loading.h"
#include "game/quads/test_red_player.h"
#include "runtime/options.h"
#include "runtime/physics.h"

namespace {

// The lookup is dereferenced unchecked, so n has to name a tile the scene holds; the tests here
// pass 1 to 15.
bool interactable(flow::Run& g, int n) {
    return g.get<rt::Button>("Canvas/Levels/l" + std::to_string(n))->interactable;
}

std::string tileText(flow::Run& g, int n) { return g.get<rt::Text>("Canvas/Levels/l" + std::to_string(n) + "/Label")->text; }

// The unlock table is about the progress; levels not built yet are never open (below).
void standInForEveryLevel(flow::Run& g) {
    // Level n sits at build index n + 3, so the loop fills indices 4 to 18. Call it after the
    // scene is loaded and before the first frame, or the first unlock pass judges the tiles
    // against the plan as it was.
    for (int n = 1; n <= 15; ++n) g.engine.settings().scenes[n + 3] = "test.json";
}

TEST(LevelSelect, TheSavedSceneOpensLevelsByTheUnlockTable) {
    struct Case {
        int saved;  // -1: nothing saved
        int open;   // l1 .. l(open) enabled, the rest not
    };
    // From 3 to 17 a saved scene s opens levels 1 to s - 2: 3 opens one level, 10 opens eight and
    // 17 opens all fifteen. At 2, at 0 and with nothing saved, no level is open.
    const Case cases[] = {{-1, 0}, {0, 0}, {2, 0}, {3, 1}, {4, 2}, {10, 8}, {16, 14}, {17, 15}};
    for (const auto& c : cases) {
        flow::Run g("level-select.json", 2, c.saved);
        standInForEveryLevel(g);
        // In the cases with nothing open, a tile that began disabled would satisfy the check even
        // if no pass ran. Starting l1 enabled makes the result depend on the pass.
        g.get<rt::Button>("Canvas/Levels/l1")->interactable = true;  // a pass must correct it
        g.frames(2);
        for (int n = 1; n <= 15; ++n) EXPECT_EQ(interactable(g, n), n <= c.open) << "saved " << c.saved << " l" << n;
    }
}

TEST(LevelSelect, OutsideTheTableTheButtonsKeepTheirState) {
    // Saved 18 or more anywhere, or nothing saved in a scene past the level select.
    for (auto [saved, index] : {std::pair{18, 2}, std::pair{40, 2}, std::pair{1, 5}}) {
        flow::Run g("level-select.json", index, saved);
        standInForEveryLevel(g);
        // l7 is switched on by hand while l1 stays as the scene file has it, off. Both surviving
        // three frames shows that the pass wrote neither true nor false to the tiles.
        g.get<rt::Button>("Canvas/Levels/l7")->interactable = true;
        g.frames(3);
        EXPECT_TRUE(interactable(g, 7)) << saved << " at " << index;
        EXPECT_FALSE(interactable(g, 1)) << saved << " at " << index;
        // The saved value is still read into the component when it falls outside the table; it
        // just does not reach the buttons.
        EXPECT_EQ(g.get<game::Level>("Level Select")->scenecontinue, saved);
    }
}

TEST(LevelSelect, ALevelButtonLoadsItsLevelBehindTheLoadingScreen) {
    flow::Run g("level-select.json", 2, 4);
    // l1 is off in the scene file, so one frame has to pass for the unlock pass to enable it
    // before the click. Saved 4 opens levels 1 and 2.
    g.frames(1);
    g.click("Canvas/Levels/l1");
    // The click has run a single frame, so the load is still under way and its screen is up. The
    // three frames after this let it finish at index 4, level 1.
    EXPECT_TRUE(g.shown("Loading/LoadScreen"));
    g.frames(3);
    EXPECT_EQ(g.scene(), 4);
    EXPECT_TRUE(g.logged("0.5"));  // progress on the way, as a fraction of the whole load
}

TEST(LevelSelect, TilesSayWhetherTheyAreOpenLockedOrNotBuiltYet) {
    flow::Run g("level-select.json", 2, 4);  // level 1 finished: 2 would open, but here the plan has no level 2
    // Index 5 is level 2 and index 6 is level 3. With 4 saved the progress reaches level 2, so l2
    // is held back by the plan alone and l3 by the progress alone.
    g.engine.settings().scenes.erase(5);
    g.engine.settings().scenes[6] = "test.json";  // level 3 stands in, still locked by the progress
    g.frames(2);
    auto* l1 = g.get<rt::Button>("Canvas/Levels/l1");
    auto* l2 = g.get<rt::Button>("Canvas/Levels/l2");
    auto* l3 = g.get<rt::Button>("Canvas/Levels/l3");
    EXPECT_TRUE(l1->interactable);
    EXPECT_EQ(l1->icon, "");
    EXPECT_EQ(tileText(g, 1), "1");
    EXPECT_FALSE(l2->interactable) << "a level the scene plan lacks cannot be pressed";
    EXPECT_EQ(l2->icon, "soon");
    EXPECT_EQ(tileText(g, 2), "Level 2\ncoming soon");
    EXPECT_FALSE(l3->interactable);
    EXPECT_EQ(l3->icon, "lock");
    EXPECT_EQ(tileText(g, 3), "Finish\nlevel 2");
    g.click("Canvas/Levels/l2");
    // The click and these five frames are longer than the four that carry a real level load to its
    // end above, so still being at scene 2 means no load was started.
    g.frames(5);
    EXPECT_EQ(g.scene(), 2);
    EXPECT_FALSE(g.shown("Loading/LoadScreen"));
    // Progress opens level 3: its number comes back.
    g.engine.prefs().setInt("SavedScene", 5);
    // The preference changes under a running scene: 5 opens levels 1 to 3, and the tiles must
    // follow without a reload. The scene stays the same, so l3 still points at the live button.
    g.frames(2);
    EXPECT_TRUE(l3->interactable);
    EXPECT_EQ(tileText(g, 3), "3");
    EXPECT_EQ(l3->icon, "");
    // With nothing saved, level 1 says how it opens.
    flow::Run fresh("level-select.json", 2);
    fresh.frames(2);
    EXPECT_EQ(tileText(fresh, 1), "New game\nopens it");
}

TEST(LevelSelect, HoldingEscapeGoesBackToTheMainMenu) {
    flow::Run g("level-select.json", 2, 3);
    g.frames(1);
    g.engine.keyDown(rt::Key::Escape);
    g.frames(2);
    EXPECT_EQ(g.scene(), 1);
}

TEST(Continue, NothingSavedOpensTheStoryAndASavedLevelLoadsTheNextOne) {
    struct Case {
        int saved;
        // Continue leads to the saved index plus one, 3 to 4 and 4 to 5, while 0 counts as nothing
        // saved and leads to scene 3. The largest int has no successor, so that case stays in the
        // menu at 1.
        int scene;          // where continue leads
        bool loadingScreen; // shown on the way
    };
    // A saved value past every build index (an edited file) shows what comes next, never wraps.
    for (const Case& c : {Case{-1, 3, false}, Case{0, 3, false}, Case{3, 4, true}, Case{4, 5, true},
                          Case{2147483647, 1, false}}) {
        flow::Run g("menu.json", 1, c.saved);
        g.engine.settings().scenes[5] = "test.json";  // level 2 stands in until it is built
        g.frames(1);
        g.click("Menu/MainMenu/continue");
        // The click already ran a frame, and a load without the loading screen may have left the
        // menu by then. The menu's loading screen can be asked about only while scene 1 is
        // current.
        if (g.scene() == 1) {
            EXPECT_EQ(g.shown("Loading/LoadScreen"), c.loadingScreen) << c.saved;
        }
        g.frames(3);
        EXPECT_EQ(g.scene(), c.scene) << "saved " << c.saved;
        // The card must be there exactly when the menu was not left, so a successful load with a
        // stray card fails too.
        EXPECT_EQ(g.engine.scene()->findByName("ComingNext") != nullptr, c.scene == 1) << "saved " << c.saved;
    }
}

TEST(Continue, TheFirstButtonSaysNewGameUntilALevelIsFinished) {
    for (auto [saved, label] : {std::pair{-1, "New game"}, {0, "New game"}, {4, "Continue"}, {9, "Continue"}}) {
        flow::Run g("menu.json", 1, saved);
        g.frames(1);
        EXPECT_EQ(g.get<rt::Text>("Menu/MainMenu/continue/Label")->text, label) << "saved " << saved;
    }
}

// Past the last scene of the plan, Continue and "Next level" show what comes next instead of
// doing nothing; Back or Escape closes the card and the player stays where they were.
TEST(ComingNext, ContinueAndNextLevelPastThePlanShowTheCardAndItCloses) {
    // Looked up anew at each call, because the tests need to see the object go away; a pointer
    // kept from when the card was open could not show that.
    auto card = [](flow::Run& g) { return g.engine.scene()->findByName("ComingNext"); };
    flow::Run menu("menu.json", 1, 9);  // level 6 finished; level 7 is not in the plan
    // Saved 9 makes continue aim at index 10, which is level 7. Erasing it keeps the case true
    // even when the plan gains that level.
    menu.engine.settings().scenes.erase(10);
    menu.frames(1);
    menu.click("Menu/MainMenu/continue");
    menu.frames(3);
    EXPECT_EQ(menu.scene(), 1);
    ASSERT_NE(card(menu), nullptr);
    // rfind from position 0 that returns 0 is a starts-with test, so the rest of the card's text
    // can change freely.
    EXPECT_EQ(menu.get<rt::Text>("ComingNext/Card/Text")->text.rfind("Level 7 is still being built.", 0), 0u);
    menu.click("ComingNext/Card/OK");
    menu.frames(1);
    EXPECT_EQ(card(menu), nullptr) << "Back closes it";

    flow::Run level("level1.json", 4);
    level.engine.settings().scenes.erase(5);
    level.frames(1);
    // The completion panel is shown by hand, which spares the test from playing the level. Its
    // next button aims at index 5, erased above.
    level.obj("Canvas/LvCompleted")->show();
    level.click("Canvas/LvCompleted/next");
    level.frames(3);
    EXPECT_EQ(level.scene(), 4);
    ASSERT_NE(card(level), nullptr);
    level.engine.keyDown(rt::Key::Escape);
    level.frames(1);
    // The key is let go and another frame run before the checks, so a pause panel opened by the
    // same press or by its release would be seen.
    level.engine.keyUp(rt::Key::Escape);
    level.frames(1);
    EXPECT_EQ(card(level), nullptr) << "Escape closes it";
    EXPECT_FALSE(level.shown("Canvas/pause")) << "and only it";
}

// Each control of the options page changes its preference at once and its label follows.
TEST(Options, EveryControlKeepsItsSettingInThePreferences) {
    struct Case {
        const char* button;
        const char* pref;
        int value;
        const char* label;
        const char* labelPath;
    };
    // One click from the defaults gives these values: music starts at 8 and goes to 9 or 7, sound
    // starts at its limit of 10, and the marks toggle starts on. The cases hold only because each
    // one gets a new game.
    const Case cases[] = {
        {"music/up", rt::options::kMusicVolume, 9, "9", "music/Value"},
        {"music/down", rt::options::kMusicVolume, 7, "7", "music/Value"},
        {"sound/up", rt::options::kSoundVolume, 10, "10", "sound/Value"},  // at the top already
        {"sound/down", rt::options::kSoundVolume, 9, "9", "sound/Value"},
        {"fullscreen/toggle", rt::options::kFullscreen, 1, "On", "fullscreen/toggle/Label"},
        {"touch/toggle", rt::options::kTouchControls, 1, "Always", "touch/toggle/Label"},
        {"marks/toggle", rt::options::kColourMarks, 0, "Off", "marks/toggle/Label"},
    };
    for (const Case& c : cases) {
        flow::Run g("menu.json", 1);
        g.frames(1);
        g.click("Menu/MainMenu/options");
        g.click(std::string("Menu/Options/") + c.button);
        // The fallback of -1 differs from every expected value, so a preference that was never
        // written fails. That makes sound/up store its 10 even though the volume did not move.
        EXPECT_EQ(g.engine.prefs().getInt(c.pref, -1), c.value) << c.button;
        EXPECT_EQ(g.get<rt::Text>(std::string("Menu/Options/") + c.labelPath)->text, c.label) << c.button;
    }
}

TEST(MainMenu, CancelShowsThePanelAtOnceAndClosesTheConfirmationASecondLater) {
    flow::Run g("menu.json", 1);
    g.frames(1);
    g.click("Menu/MainMenu/quit");
    EXPECT_TRUE(g.shown("Menu/Quitscreen"));
    EXPECT_FALSE(g.shown("Menu/MainMenu"));
    EXPECT_TRUE(g.get<rt::Animator>("Menu/Quitscreen")->get("quit"));
    g.click("Menu/Quitscreen/no");
    EXPECT_TRUE(g.shown("Menu/MainMenu"));
    EXPECT_FALSE(g.get<rt::Animator>("Menu/Quitscreen")->get("quit"));
    // With the click's own frame about 0.92 s have passed here, and about 1.07 s after the next
    // wait, so the two checks stand on either side of the one-second close.
    g.seconds(0.9);
    EXPECT_TRUE(g.shown("Menu/Quitscreen")) << "still sliding out";
    g.seconds(0.15);
    EXPECT_FALSE(g.shown("Menu/Quitscreen"));
    EXPECT_FALSE(g.engine.quitRequested());
    g.click("Menu/MainMenu/quit");  // and it comes again
    EXPECT_TRUE(g.shown("Menu/Quitscreen"));
}

TEST(MainMenu, MuteHoldsTheMusicSilentUntilUnmuted) {
    flow::Run g("menu.json", 1);
    g.frames(5);
    auto* music = g.get<rt::AudioSource>("Music");
    ASSERT_TRUE(music->isPlaying());
    g.click("Menu/MainMenu/mute");
    g.seconds(1);
    EXPECT_FALSE(music->isPlaying()) << "the menu's own music call must not undo the mute";
    EXPECT_TRUE(g.shown("Menu/MainMenu/mute/mi"));
    g.click("Menu/MainMenu/mute");
    g.frames(2);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(g.shown("Menu/MainMenu/mute/mi"));
}

TEST(MainMenu, EscapeClosesEveryPageAndTheConfirmationAndNeverQuits) {
    for (const char* page : {"Menu/Options", "Menu/HelpPage", "Menu/PrivacyPage", "Menu/Quitscreen"}) {
        flow::Run g("menu.json", 1);
        g.frames(1);
        // Page and menu are put into the state by hand, so Escape must restore the main menu
        // itself and cannot rely on anything a page button would have set up.
        g.obj("Menu/MainMenu")->hide();
        g.obj(page)->show();
        g.engine.keyDown(rt::Key::Escape);
        g.frames(2);
        EXPECT_FALSE(g.shown(page)) << page;
        EXPECT_TRUE(g.shown("Menu/MainMenu")) << page;
        EXPECT_TRUE(g.shown("Menu/background")) << page;
        EXPECT_FALSE(g.engine.quitRequested()) << page;
    }
}

TEST(MainMenu, TheLinksOpenOnlyTheGamesOwnPages) {
    flow::Run g("menu.json", 1);
    g.frames(1);
    g.click("Menu/MainMenu/store");
    g.frames(1);
    g.click("Menu/PrivacyPage/policy");
    g.frames(1);
    g.click("Menu/PrivacyPage/runtime");
    // The evidence is the log: none of the three clicks may have left the refusal line there.
    EXPECT_FALSE(g.logged("Refused to open"));
}

TEST(Splash, MovesOnToTheMenuAfterThreeAndAHalfSeconds) {
    flow::Run g("splash.json", 0);
    // 3.43 s and then 3.53 s enclose the 3.5 s mark closely, so a change to the splash delay has
    // to be followed here.
    g.seconds(3.43);
    EXPECT_EQ(g.scene(), 0);
    g.seconds(0.1);
    EXPECT_EQ(g.scene(), 1);
}

TEST(LoadingScreen, PicksOneTipWhenFirstShownAndCyclesTheDotsEveryPointEightSeconds) {
    flow::Run g("menu.json", 1);
    g.frames(1);
    // Shown by hand with no load behind it, the screen stays up for as long as the dots are
    // sampled.
    g.obj("Loading/LoadScreen")->show();
    g.frames(1);
    auto* screen = g.get<game::LoadingScreen>("Loading/LoadScreen");
    const int tip = screen->i;
    EXPECT_GE(tip, 0);
    EXPECT_LT(tip, 22);
    EXPECT_EQ(g.get<rt::Text>("Loading/LoadScreen/Tip")->text, screen->dialog[static_cast<size_t>(tip)]);
    std::vector<std::string> seen;
    for (int f = 0; f < 96; ++f) {  // 1.6 s: two cycles
        g.frames(1);
        const std::string dots = g.get<rt::Text>("Loading/LoadScreen/Dots")->text;
        // Only changes are recorded. At 60 frames a second each of the four dot states lasts 0.2
        // s, or 12 frames, so 96 samples shrink to eight entries.
        if (seen.empty() || seen.back() != dots) seen.push_back(dots);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", ".", ". .", ". . .", "", ".", ". .", ". . ."}));
    g.obj("Loading/LoadScreen")->hide();
    g.obj("Loading/LoadScreen")->show();
    g.frames(2);
    EXPECT_EQ(screen->i, tip) << "picked once";
}

TEST(TestLevel, WJumpsAtAnyHeightAndTheAxisRunsAtSpeedTimesTheStep) {
    flow::Run g("test-level.json", 21);
    g.seconds(0.5);
    auto* body = g.get<rt::Body>("Red");
    g.engine.keyDown(rt::Key::D);
    g.frames(1);
    // The expected speed is 20 times the 0.02 s step, 0.4, and not 20.
    EXPECT_NEAR(body->velocity().x, 20 * 0.02, 1e-5);
    g.engine.keyDown(rt::Key::W);
    g.frames(1);
    EXPECT_NEAR(body->velocity().y, 6, 0.3);
    // W has to go up before it can count as a new press. Ten frames later, a sixth of a second,
    // the body is still in the air, and the second jump must reach the same speed of about 6.
    g.engine.keyUp(rt::Key::W);
    g.frames(10);  // in the air now
    g.engine.keyDown(rt::Key::W);
    g.frames(1);
    EXPECT_NEAR(body->velocity().y, 6, 0.3) << "no ground probe";
    g.engine.keyUp(rt::Key::D);
    g.frames(1);
    // Compared exactly: with no key on the axis the horizontal speed is set to zero at once, with
    // no glide.
    EXPECT_EQ(body->velocity().x, 0);
}

}  // namespace
