/*
 * Moves the game between scenes and runs what is seen and heard meanwhile. GameManager's buttons
 * work out a target index, ask comingNextInstead whether to show a card in its place, and
 * otherwise start backgroundLoad, which reports progress once a frame until the load is done or
 * has failed. The loading screen's tip and dots run on their own and do not follow that progress.
 * The splash components are timed sequences started from onStart.
 */
#include "game/flow/loading.h"

#include <algorithm>
#include <sstream>

#include "game/flow/coming_next.h"
#include "game/flow/progress.h"
#include "runtime/engine.h"

namespace game {

// `progress` and `LoadScreen` are references used across many frames, so they must outlive the
// sequence; GameManager and Level pass their own fields. `target` is a copy and stays fixed.
rt::Sequence backgroundLoad(int target, float& progress, rt::Ref<rt::Object>& LoadScreen, bool showLoadScreen) {
    auto& engine = rt::engine();
    auto op = engine.loadSceneAsync(target);
    if (showLoadScreen) LoadScreen->show();
    while (!op->done) {
        if (op->failed) {
            // The engine has said why; the loading screen must not spin for ever.
            LoadScreen->hide();
            co_return;
        }
        // Dividing by 0.9 makes 0.45 read as 0.5, and anything from 0.9 up is clamped to 1.
        progress = std::clamp(op->progress / 0.9f, 0.0f, 1.0f);
        std::ostringstream line;
        line << progress;
        engine.log().write(line.str());
        // Hands control back until the next frame; without it the loop would never let the frame
        // finish.
        co_await rt::nextFrame();
    }
}

// ---- GameManager -----------------------------------------------------------------------

void GameManager::declare(rt::Declare<GameManager>& d) {
    d.doc("Continue from saved progress, the next scene behind the loading screen, the main menu, the store page.")
        .field("scenecontinue", &GameManager::scenecontinue, "the saved build index read by loadLevel")
        .field("progress", &GameManager::progress, "background load progress, 0 to 1")
        .field("LoadScreen", &GameManager::LoadScreen, "the loading screen")
        .field("canvas", &GameManager::canvas, "the canvas holding the loading screen, shown by Continue");
    d.op("loadLevel", &GameManager::loadLevel)
        .op("Continue", &GameManager::Continue)
        .op("LevelCompleted", &GameManager::LevelCompleted)
        .op("KOVRIN", &GameManager::KOVRIN);
}

// The player resumes at the level after the last one finished; a new player meets the story.
void GameManager::loadLevel() {
    scenecontinue = savedScene();
    engine().log().write(std::to_string(scenecontinue));
    // 0 means that nothing has been saved. Any other value leads to the scene after it: 5 saved
    // loads scene 6.
    if (scenecontinue != 0) {
        if (comingNextInstead(scenecontinue + 1)) return;
        start(backgroundLoad(scenecontinue + 1, progress, LoadScreen, true));
    } else {
        engine().loadScene(kStory);
        engine().log().write("0");
    }
}

void GameManager::Continue() {
    // Asked before anything is shown, so the card does not come up together with the loading
    // screen.
    if (comingNextInstead(engine().buildIndex() + 1)) return;
    // The loading screen sits inside this canvas, so both are switched on here and backgroundLoad
    // is told not to show it. A failed load hides the loading screen but leaves the canvas shown.
    canvas->show();
    LoadScreen->show();
    start(backgroundLoad(engine().buildIndex() + 1, progress, LoadScreen, false));
}

void GameManager::LevelCompleted() {
    engine().loadScene(kMainMenu);
    engine().log().write("Game Manager");
}

void GameManager::KOVRIN() { engine().openURL("store"); }

// ---- LoadingScreen ---------------------------------------------------------------------

void LoadingScreen::declare(rt::Declare<LoadingScreen>& d) {
    d.doc("The loading screen: one tip picked at random, and dots that cycle while it is shown.")
        .field("dialog", &LoadingScreen::dialog, "the tips, 22 of them")
        .field("i", &LoadingScreen::i, "index of the tip shown")
        .field("t", &LoadingScreen::t, "label for the tip")
        .field("dots", &LoadingScreen::dots, "label for the dots; starts empty");
}

// Runs the first time the loading screen is shown, since it is hidden until a load begins.
void LoadingScreen::onStart() {
    i = engine().random().range(0, kTips);
    // Checked before `i` is used as an index, since the draw goes by kTips and not by the list's
    // real length.
    if (static_cast<int>(dialog.size()) < kTips) rt::raiseMissing("the loading screen needs 22 tips");
    t->setText(dialog[static_cast<size_t>(i)]);
}

void LoadingScreen::onStep() {
    // The empty text is the signal to begin a cycle, which is why the label has to start out
    // empty.
    if (dots->text.empty()) start(cycleDots());
}

// One round takes 0.8 seconds in four waits of 0.2. Clearing the label at the end lets onStep
// start the next round.
rt::Sequence LoadingScreen::cycleDots() {
    co_await rt::wait(0.2);
    dots->setText(".");
    co_await rt::wait(0.2);
    dots->setText(". .");
    co_await rt::wait(0.2);
    dots->setText(". . .");
    co_await rt::wait(0.2);
    dots->setText("");
}

// ---- Splash ----------------------------------------------------------------------------

void SplashScreen::declare(rt::Declare<SplashScreen>& d) { d.doc("Moves on to the main menu after 3.5 seconds."); }

void SplashScreen::onStart() { start(next()); }

rt::Sequence SplashScreen::next() {
    co_await rt::wait(3.5);
    // The target is found by position, so the splash scene must come directly before the scene it
    // opens.
    engine().loadScene(engine().buildIndex() + 1);
}

void SplashScreenAudio::declare(rt::Declare<SplashScreenAudio>& d) {
    d.doc("Plays the splash sound 0.45 seconds in.").field("a", &SplashScreenAudio::a, "the splash sound");
}

void SplashScreenAudio::onStart() { start(sound()); }

// Runs as a sequence so that the delay passes without holding up the frame.
rt::Sequence SplashScreenAudio::sound() {
    co_await rt::wait(0.45);
    a->play();
}

RT_REGISTER(GameManager);
RT_REGISTER(LoadingScreen);
RT_REGISTER(SplashScreen);
RT_REGISTER(SplashScreenAudio);

}  // namespace game
