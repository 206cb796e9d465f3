#pragma once
// Game-flow tests load scenes at the build index they have in the game, with preferences
// given up front, and talk to buttons and components by path.
#include <string>

#include "harness.h"
#include "runtime/ui.h"

namespace flow {

struct Run {
    rt::Engine engine;
    bool loaded = false;

    Run() = default;
    // `saved` < 0 leaves "SavedScene" absent.
    Run(const std::string& file, int buildIndex, int saved = -1) { load(file, buildIndex, saved); }

    void load(const std::string& file, int buildIndex, int saved = -1) {
        if (saved >= 0) engine.prefs().setInt("SavedScene", saved);
        loaded = engine.loadFile(file, buildIndex);
        if (!loaded)
            for (auto& l : engine.log().all()) ADD_FAILURE() << l;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    int scene() const { return engine.buildIndex(); }

    rt::Object* obj(const std::string& path) {
        rt::Object* o = engine.scene() ? engine.scene()->findByPath(path) : nullptr;
        EXPECT_NE(o, nullptr) << "no object " << path;
        return o;
    }
    template <class T>
    T* get(const std::string& path) {
        rt::Object* o = obj(path);
        T* t = o ? o->get<T>() : nullptr;
        EXPECT_NE(t, nullptr) << "no " << T::kTypeName << " on " << path;
        return t;
    }
    bool shown(const std::string& path) {
        rt::Object* o = obj(path);
        return o && o->shown();
    }
    // A click as the player makes it: handled in the next frame's input phase.
    void click(const std::string& path) {
        if (auto* b = get<rt::Button>(path)) engine.clickOn(*b);
        frames(1);
    }
    bool logged(const std::string& line) {
        for (auto& l : engine.log().all())
            if (l.find(line) != std::string::npos) return true;
        return false;
    }
};

}  // namespace flow
