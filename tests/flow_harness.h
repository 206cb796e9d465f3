#pragma once
// Game-flow tests load scenes at the build index they have in the game, with preferences
// given up front, and talk to buttons and components by path.
#include <string>

#include "harness.h"
#include "runtime/ui.h"

namespace flow {

struct Run : test::Game {
    Run() = default;
    // `saved` < 0 leaves "SavedScene" absent.
    Run(const std::string& file, int buildIndex, int saved = -1) { load(file, buildIndex, saved); }

    void load(const std::string& file, int buildIndex, int saved = -1) {
        if (saved >= 0) engine.prefs().setInt("SavedScene", saved);
        Game::load(file, buildIndex);
    }
    int scene() const { return engine.buildIndex(); }

    bool shown(const std::string& path) {
        rt::Object* o = obj(path);
        return o && o->shown();
    }
    // A click as the player makes it: handled in the next frame's input phase.
    void click(const std::string& path) {
        if (auto* b = get<rt::Button>(path)) engine.clickOn(*b);
        frames(1);
    }
};

}  // namespace flow
