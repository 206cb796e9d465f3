/*
 * Turns button presses and the Escape key into scene changes and panel switches for the menus
 * around the levels. Each component's declare binds names to its fields and operations. The
 * operations then either ask the engine for another scene by build index, or show and hide objects
 * that the component refers to. Quit and OptionMenu also poll Escape in onStep, and Quit alone
 * runs a timed sequence. Saved progress is only read here, to choose the continue button's text.
 */
#include "game/flow/menus.h"

#include "game/audio/music.h"
#include "game/flow/coming_next.h"
#include "game/flow/loading.h"
#include "game/flow/progress.h"
#include "runtime/engine.h"

namespace game {

namespace {
// A build index, handed straight to loadScene by Credits, so it has to change with the scene
// order.
constexpr int kCredits = 19;
}

// ---- MainMenu --------------------------------------------------------------------------

void MainMenu::declare(rt::Declare<MainMenu>& d) {
    d.doc("The main menu: play, credits, quit; keeps the menu music playing.")
        .field("adsloading", &MainMenu::adsloading, "not read")
        .field("mainmenu", &MainMenu::mainmenu, "not read")
        .field("a", &MainMenu::a, "not read");
    // AdsLoadLevel forwards to PlayGame, so a button bound to either name starts the same scene.
    d.op("PlayGame", &MainMenu::PlayGame)
        .op("AdsLoadLevel", &MainMenu::AdsLoadLevel)
        .op("Credits", &MainMenu::Credits)
        .op("Exit", &MainMenu::Exit);
}

// Calling PlayMusic on every step, not once at the start, is what brings stopped music back. The
// music object is looked up by tag each time, so no reference to it is kept between steps; a
// missing object or manager raises a fault that says which of the two is absent, before the
// pointer is used.
void MainMenu::onStep() {
    rt::Object* music = scene().findByTag("Audio");
    if (!music) rt::raiseMissing("no object tagged \"Audio\" (the music)");
    auto* manager = music->get<MusicManager>();
    if (!manager) rt::raiseMissing("the music object has no MusicManager");
    manager->PlayMusic();
}

// Goes by build order, not by saved progress: from the menu at index 1 it loads scene 2.
void MainMenu::PlayGame() { engine().loadScene(engine().buildIndex() + 1); }
void MainMenu::Credits() { engine().loadScene(kCredits); }
void MainMenu::Exit() { engine().quit(); }

// ---- Restart ---------------------------------------------------------------------------

void Restart::declare(rt::Declare<Restart>& d) {
    d.doc("Next level, restart and main menu for the pause menu and the level panels.");
    d.op("Continue", &Restart::Continue).op("RestartLvl", &Restart::RestartLvl).op("MainMenu", &Restart::MainMenu);
}

// The next index is offered to comingNextInstead first, and a true answer means no scene is loaded
// here. From scene 7 it asks about 8 and loads 8 only on false.
void Restart::Continue() {
    if (!comingNextInstead(engine().buildIndex() + 1)) engine().loadScene(engine().buildIndex() + 1);
}
void Restart::RestartLvl() { engine().loadScene(engine().buildIndex()); }
void Restart::MainMenu() { engine().loadScene(kMainMenu); }

// ---- Quit ------------------------------------------------------------------------------

void Quit::declare(rt::Declare<Quit>& d) {
    d.doc("The quit confirmation of the main menu.")
        .field("background", &Quit::background, "the menu background")
        .field("MainMenu", &Quit::MainMenu, "the main-menu panel")
        .field("Quitscreen", &Quit::Quitscreen, "the quit confirmation")
        .field("anim", &Quit::anim, "the confirmation's animation (flag \"quit\")");
    d.op("ExitButton", &Quit::ExitButton).op("Cancel", &Quit::Cancel).op("Exit", &Quit::Exit);
}

// Tests held, so the body repeats on each step while the key is down. The calls set fixed states
// instead of toggling, so the repeats end in the same picture.
void Quit::onStep() {
    if (!engine().input().held(rt::Key::Escape)) return;
    Quitscreen->hide();
    MainMenu->show();
    background->show();
}

// Only raises the animation flag; the game ends when Exit is called, and Cancel lowers the flag
// again.
void Quit::ExitButton() { anim->set("quit", true); }

// The panel is back at once; the confirmation slides out and goes a second later.
void Quit::Cancel() {
    anim->set("quit", false);
    // The sequence suspends at its wait, so the two show calls below don't wait for the second to
    // pass.
    start(close());
    background->show();
    MainMenu->show();
}

void Quit::Exit() { engine().quit(); }

// Quitscreen has to stay visible during the wait, or the closing animation would be cut off.
rt::Sequence Quit::close() {
    co_await rt::wait(1);
    Quitscreen->hide();
}

// ---- OptionMenu ------------------------------------------------------------------------

void OptionMenu::declare(rt::Declare<OptionMenu>& d) {
    d.doc("The options pages; Escape closes them and returns to the main panel.")
        .field("background", &OptionMenu::background)
        .field("mainmenu", &OptionMenu::mainmenu)
        .field("optionmenu", &OptionMenu::optionmenu)
        .field("HelpPage", &OptionMenu::HelpPage)
        .field("privacypage", &OptionMenu::privacypage);
}

// Hides all three pages without asking which is open, so no record of the current page is needed.
void OptionMenu::onStep() {
    if (!engine().input().held(rt::Key::Escape)) return;
    optionmenu->hide();
    HelpPage->hide();
    privacypage->hide();
    mainmenu->show();
    background->show();
}

// ---- privacypolicy ---------------------------------------------------------------------

void privacypolicy::declare(rt::Declare<privacypolicy>& d) {
    d.doc("Opens the two privacy-policy pages (link names of the project settings).");
    d.op("PrivacyPolicy", &privacypolicy::PrivacyPolicy).op("RuntimePolicy", &privacypolicy::RuntimePolicy);
}

void privacypolicy::PrivacyPolicy() { engine().openURL("privacy"); }
void privacypolicy::RuntimePolicy() { engine().openURL("privacy-runtime"); }

// ---- Plain show and hide ---------------------------------------------------------------

void Visibility::declare(rt::Declare<Visibility>& d) {
    d.doc("Shows or hides its own object when a button asks.");
    d.op("Show", &Visibility::Show).op("Hide", &Visibility::Hide);
}

void BlurSwitch::declare(rt::Declare<BlurSwitch>& d) {
    d.doc("Switches the blur effect on its own object when a button asks.");
    d.op("On", &BlurSwitch::On).op("Off", &BlurSwitch::Off);
}

// The effect is looked up at each press, and its absence raises a fault before the pointer is
// used.
void BlurSwitch::On() {
    auto* blur = object().get<rt::BlurEffect>();
    if (!blur) rt::raiseMissing("no blur effect on this object");
    blur->setOn(true);
}

void BlurSwitch::Off() {
    auto* blur = object().get<rt::BlurEffect>();
    if (!blur) rt::raiseMissing("no blur effect on this object");
    blur->setOn(false);
}

// ---- ProgressLabel ---------------------------------------------------------------------

void ProgressLabel::declare(rt::Declare<ProgressLabel>& d) {
    d.doc("Names the continue button by the saved progress: \"New game\" with nothing saved, else \"Continue\".")
        .field("label", &ProgressLabel::label, "the button's label")
        .field("fresh", &ProgressLabel::fresh, "the label with nothing saved")
        .field("saved", &ProgressLabel::saved, "the label once a level is finished");
}

// savedScene clamps negative values to 0, so a stored -3 gives the fresh text like an empty save,
// while 5 gives the saved one. The choice is made once, at the start, and later progress doesn't
// change the label until this runs again.
void ProgressLabel::onStart() { label->text = savedScene() > 0 ? saved : fresh; }

RT_REGISTER(MainMenu);
RT_REGISTER(Restart);
RT_REGISTER(Quit);
RT_REGISTER(OptionMenu);
RT_REGISTER(privacypolicy);
RT_REGISTER(Visibility);
RT_REGISTER(BlurSwitch);
RT_REGISTER(ProgressLabel);

}  // namespace game
