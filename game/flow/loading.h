#pragma once
// Moving along the scene plan outside the levels: the splash screen, continue from saved
// progress, the next scene behind the loading screen with its tip and dots, back to the menu.
#include <string>
#include <vector>

#include "runtime/audio.h"
#include "runtime/fields.h"
#include "runtime/ui.h"

namespace game {

inline constexpr int kMainMenu = 1;
inline constexpr int kStory = 3;

// Loads `target` in the background; `progress` follows the load each frame (0 to 1) and goes
// to the debug log. `LoadScreen` is shown first when given. A load the scene plan refuses
// takes the loading screen away again, and the player stays where they were.
rt::Sequence backgroundLoad(int target, float& progress, rt::Ref<rt::Object>& LoadScreen, bool showLoadScreen);

class GameManager : public rt::Component {
    RT_COMPONENT(GameManager)
public:
    int scenecontinue = 0;
    float progress = 0;
    rt::Ref<rt::Object> LoadScreen;
    rt::Ref<rt::Object> canvas;
    static void declare(rt::Declare<GameManager>& d);

    void loadLevel();
    void Continue();
    void LevelCompleted();
    void KOVRIN();
};

class LoadingScreen : public rt::Component {
    RT_COMPONENT(LoadingScreen)
public:
    static constexpr int kTips = 22;
    std::vector<std::string> dialog;
    int i = 0;
    rt::Ref<rt::Text> t;
    rt::Ref<rt::Text> dots;
    static void declare(rt::Declare<LoadingScreen>& d);
    void onStart() override;
    void onStep() override;

private:
    rt::Sequence cycleDots();
};

class SplashScreen : public rt::Component {
    RT_COMPONENT(SplashScreen)
public:
    static void declare(rt::Declare<SplashScreen>& d);
    void onStart() override;

private:
    rt::Sequence next();
};

class SplashScreenAudio : public rt::Component {
    RT_COMPONENT(SplashScreenAudio)
public:
    rt::Ref<rt::AudioSource> a;
    static void declare(rt::Declare<SplashScreenAudio>& d);
    void onStart() override;

private:
    rt::Sequence sound();
};

}  // namespace game
