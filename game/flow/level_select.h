#pragma once
// The level select: fifteen level buttons opened by the saved progress, kept so on every
// step, the chosen level behind the loading screen, and back to the menu on Escape.
#include <array>
#include <string>

#include "runtime/fields.h"
#include "runtime/ui.h"

namespace game {

class Level : public rt::Component {
    RT_COMPONENT(Level)
public:
    static constexpr int kLevels = 15;
    int scenecontinue = 0;
    float progress = 0;
    rt::Ref<rt::Object> LoadScreen;
    rt::Ref<rt::Button> l1, l2, l3, l4, l5, l6, l7, l8, l9, l10, l11, l12, l13, l14, l15;
    static void declare(rt::Declare<Level>& d);

    void onStart() override;
    void onStep() override;

    // Level N: scenecontinue = N + 2, then the background load of scene N + 3.
    template <int N>
    void LevelN() { play(N + 2); }
    void Test() { play(20); }
    void Levels();
    void LevelLock();

private:
    void play(int before);
    rt::Ref<rt::Button>& button(int n);
    void dress(int n);
    struct Tile {
        bool known = false;
        std::string text;
        float fontSize = 0;
        rt::Vec2 at;
        rt::Text* best = nullptr;      // the level's bests, under its number
        rt::Object* watch = nullptr;   // plays the run of its best time
        int replay = -1;               // whether that run is kept: -1 not looked yet (a file read)
    };
    void dressBest(int n, rt::Button& b, Tile& tile);
    rt::Text* legend_ = nullptr;
    std::array<Tile, kLevels> tiles_;
};

}  // namespace game
