#pragma once
// A level on the test harness, played frame by frame, with the few looks a test needs: objects by
// path, the lives counter, its own shown flags, and setting a quad down on something.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "harness.h"
#include "runtime/engine.h"
#include "runtime/graphics.h"
#include "runtime/physics.h"
#include "runtime/ui.h"

namespace fixture {

constexpr double kFrame = 1.0 / 60;

// Look-ups here throw, so a test can chain them: level.obj("Red").position().
class Level : public test::Game {
public:
    explicit Level(const std::string& file) : Game(file) {}

    rt::Object& obj(const std::string& path) {
        rt::Object* o = find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& get(const std::string& path) {
        T* t = obj(path).get<T>();
        if (!t) throw std::runtime_error("no such component on " + path);
        return *t;
    }
    void run(double seconds) {
        const long frames = std::lround(seconds / kFrame);
        for (long i = 0; i < frames; ++i) engine.frame(kFrame);
    }
    // Plays frames until `done` holds (at most `limit` seconds); returns the seconds it took.
    double until(const std::function<bool()>& done, double limit = 10) {
        const double from = engine.time();
        while (!done() && engine.time() - from < limit) engine.frame(kFrame);
        return engine.time() - from;
    }
    // Sets a quad down so that it just overlaps the top of `what`: the contact begins in the next step.
    void setOnto(const std::string& quad, const std::string& what, float lift = 0.7f) {
        obj(quad).setPosition(obj(what).position() + rt::Vec2{0, lift});
    }
    void moveInto(const std::string& quad, const std::string& area) { obj(quad).setPosition(obj(area).position()); }

    bool shown(const std::string& path) { return obj(path).shownSelf(); }
    std::string lives() { return get<rt::Text>("UI/lives").text; }
    bool livesShown() { return get<rt::Text>("UI/lives").enabled; }
    bool failed() { return shown("UI/panel"); }
    bool blurOn() { return engine.scene()->findAll<rt::BlurEffect>().front()->enabled; }
    bool at(const std::string& quad, const std::string& point) {
        const rt::Vec2 d = obj(quad).position() - obj(point).position();
        return std::abs(d.x) < 0.05f && std::abs(d.y) < 0.05f;  // resting contacts settle by a skin
    }
    rt::BodyType bodyType(const std::string& quad) { return get<rt::Body>(quad).bodyType(); }
    int faults() { return engine.log().faults(); }
};

}  // namespace fixture
