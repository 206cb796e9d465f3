#pragma once
// The buttons around the levels: the main menu with its quit confirmation and options pages,
// the privacy links, and the restart/next/menu buttons of the pause menu and the panels.
#include "game/flow/revive.h"
#include "runtime/fields.h"
#include "runtime/graphics.h"

namespace game {

class MainMenu : public rt::Component {
    RT_COMPONENT(MainMenu)
public:
    rt::Ref<rt::Object> adsloading;
    rt::Ref<rt::Object> mainmenu;
    rt::Ref<AdManager> a;
    static void declare(rt::Declare<MainMenu>& d);
    // The menu music starts within a step of the menu opening and again whenever it stops.
    void onStep() override;

    void PlayGame();
    void AdsLoadLevel() { PlayGame(); }
    void Credits();
    void Exit();
};

class Restart : public rt::Component {
    RT_COMPONENT(Restart)
public:
    static void declare(rt::Declare<Restart>& d);
    void Continue();
    void RestartLvl();
    void MainMenu();
};

class Quit : public rt::Component {
    RT_COMPONENT(Quit)
public:
    rt::Ref<rt::Object> background;
    rt::Ref<rt::Object> MainMenu;
    rt::Ref<rt::Object> Quitscreen;
    rt::Ref<rt::Animator> anim;
    static void declare(rt::Declare<Quit>& d);
    // Escape is "back" on the menu: it closes the confirmation, never quits.
    void onStep() override;

    void ExitButton();
    void Cancel();
    void Exit();

private:
    rt::Sequence close();
};

class OptionMenu : public rt::Component {
    RT_COMPONENT(OptionMenu)
public:
    rt::Ref<rt::Object> background;
    rt::Ref<rt::Object> mainmenu;
    rt::Ref<rt::Object> optionmenu;
    rt::Ref<rt::Object> HelpPage;
    rt::Ref<rt::Object> privacypage;
    static void declare(rt::Declare<OptionMenu>& d);
    void onStep() override;
};

class privacypolicy : public rt::Component {
    RT_COMPONENT(privacypolicy)
public:
    static void declare(rt::Declare<privacypolicy>& d);
    void PrivacyPolicy();
    void RuntimePolicy();
};

// What a button shows or hides by itself, with no game logic behind it: the options pages,
// the pause button and the resume button. It acts on its own object.
class Visibility : public rt::Component {
    RT_COMPONENT(Visibility)
public:
    static void declare(rt::Declare<Visibility>& d);
    void Show() { object().show(); }
    void Hide() { object().hide(); }
};

// Switches the blur effect on its own object, for the same buttons.
class BlurSwitch : public rt::Component {
    RT_COMPONENT(BlurSwitch)
public:
    static void declare(rt::Declare<BlurSwitch>& d);
    void On();
    void Off();
};

// The first menu button says what it does: "New game" with nothing saved, "Continue" once a
// level is finished.
class ProgressLabel : public rt::Component {
    RT_COMPONENT(ProgressLabel)
public:
    rt::Ref<rt::Text> label;
    std::string fresh = "New game";
    std::string saved = "Continue";
    static void declare(rt::Declare<ProgressLabel>& d);
    void onStart() override;
};

}  // namespace game
