/*
 * Builds the extras of the level-complete panel and animates its confetti. tallyOf() counts the
 * fragments in the panel's scene and takes the run's time; celebrate() turns that and the bests
 * into child objects of the panel, then hands the confetti pieces and the pulsing line to a
 * PanelConfetti. That component moves them each frame until it destroys its own object. The
 * "Tally" child doubles as the mark that the panel is done, so repeated calls add nothing.
 */
#include "game/flow/celebration.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "game/flow/bests.h"
#include "game/flow/replays.h"
#include "runtime/engine.h"
#include "runtime/object.h"
#include "runtime/ui.h"

namespace game {

namespace {
// The quads' colours, for the confetti.
constexpr rt::Color kColours[] = {{0.91f, 0.22f, 0.24f, 1}, {0.98f, 0.58f, 0.16f, 1}, {0.2f, 0.55f, 0.95f, 1},
                                  {0.62f, 0.35f, 0.86f, 1}, {1.0f, 0.82f, 0.25f, 1}};
}  // namespace

std::string tallyText(int taken, int total, double seconds) {
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", seconds);
    std::string t = "Fragments " + std::to_string(taken) + "/" + std::to_string(total) + "   Time " + time + " s";
    // A level without fragments shows 0/0, and the test on `total` keeps it from claiming that all
    // were found.
    if (total > 0 && taken == total) t += "   All found!";
    return t;
}

Tally tallyOf(const rt::Object& panel) {
    Tally t;
    rt::Scene& scene = *panel.scene();
    // Taken fragments are counted by being hidden, so they must still be in the scene: a destroyed
    // one would be missing from both numbers.
    for (rt::Object* o : scene.objects())
        if (!o->destroyed() && o->tag == "Colectibles") {
            ++t.total;
            if (!o->shownSelf()) ++t.taken;  // a fragment hides itself when it is taken
        }
    t.seconds = rt::engine().time() - scene.startTime;
    return t;
}

// Depends on the name that celebrate() gives its first label; the two must stay the same.
bool celebrated(const rt::Object& panel) { return panel.child("Tally") != nullptr; }

namespace {
rt::Text* label(rt::Scene& scene, rt::Object& parent, const char* name, rt::Vec2 at, rt::Vec2 size, float fontSize,
                rt::Color color, const std::string& text) {
    rt::Object* o = scene.create(name, &parent);
    o->setLocalPosition(at);
    auto* t = o->add<rt::Text>();
    t->size = size;
    t->fontSize = fontSize;
    t->color = color;
    t->text = text;
    return t;
}
}  // namespace

void celebrate(rt::Object& panel, const Tally& tally, const Best& best, const NewBest& news) {
    rt::Scene& scene = *panel.scene();
    if (celebrated(panel)) return;
    auto& engine = rt::engine();
    label(scene, panel, "Tally", {0, 138}, {940, 50}, 38, {0.99f, 0.96f, 0.89f, 1}, tallyText(tally.taken, tally.total, tally.seconds));
    rt::Object* pulse = nullptr;
    // Under the buttons, where nothing else is.
    if (best.any()) label(scene, panel, "Best", {0, -305}, {960, 44}, 32, {0.8f, 0.92f, 0.8f, 1}, bestLine(best, tally.total));
    if (news.time || news.fragments) {
        const char* what = news.time && news.fragments ? "New best! Time and fragments" : news.time ? "New best time!" : "New best: most fragments!";
        pulse = &label(scene, panel, "NewBest", {0, 296}, {980, 56}, 44, {1, 0.82f, 0.25f, 1}, what)->object();
    }
    // Beside Play again: the run just finished, from its start.
    if (hasReplay(engine, engine.buildIndex(), ReplaySlot::Last)) {
        rt::Object* watch = scene.create("watch", &panel);
        watch->setLocalPosition({395, -80});
        auto* button = watch->add<rt::Button>();
        button->size = {190, 120};
        button->color = {0.42f, 0.3f, 0.55f, 1};
        auto* replay = watch->add<ReplayButton>();
        // The click is bound by name: "Watch" has to match an op of the ReplayButton added just
        // above.
        button->onClick.push_back({rt::Ref<rt::Component>(replay), "ReplayButton", "Watch", nullptr});
        label(scene, *watch, "Label", {0, 0}, {180, 100}, 44, {1, 1, 1, 1}, "Watch");
    }

    rt::Object* holder = scene.create("Confetti", &panel);
    auto* confetti = holder->add<PanelConfetti>();
    confetti->started_ = engine.time();
    // The line is a child of the panel, not of the confetti's holder, so it stays when the
    // confetti is destroyed.
    confetti->pulse_ = pulse;
    // Its own little generator: the game's random numbers (the loading tips) are not drawn from.
    uint32_t seed = 2463534242u;
    auto range = [&seed](int lo, int hi) {
        // A xorshift step. The seed must not be 0, which would stay 0 for ever; as it is a
        // constant, each celebration draws the same numbers.
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        // `hi` itself is never drawn: range(0, 12) gives 0 to 11, so a piece's side is 14 to 25.
        return lo + static_cast<int>(seed % static_cast<uint32_t>(hi - lo));
    };
    for (int i = 0; i < PanelConfetti::kPieces; ++i) {
        rt::Object* piece = scene.create("Piece", holder);
        auto* image = piece->add<rt::Image>();
        const float side = 14.0f + static_cast<float>(range(0, 12));
        image->size = {side, side};
        image->color = kColours[static_cast<size_t>(i) % std::size(kColours)];
        // Values in braces are evaluated from left to right, so x is drawn before y and the
        // sequence is the same with any compiler.
        piece->setLocalPosition({static_cast<float>(range(-480, 480)), static_cast<float>(range(300, 420))});
        confetti->pieces_.push_back({piece, static_cast<float>(range(-120, 120)), static_cast<float>(range(-80, 260))});
    }
}

void PanelConfetti::declare(rt::Declare<PanelConfetti>& d) { d.doc("Confetti falling across the level-complete panel, once."); }

void PanelConfetti::onFrame() {
    const float dt = static_cast<float>(engine().frameDelta());
    const double age = engine().time() - started_;
    for (Piece& p : pieces_) {
        // The speed changes before the position does. A piece thrown up at 180 units a second is
        // falling after 0.2 s.
        p.vy -= 900 * dt;
        p.object->setLocalPosition(p.object->localPosition() + rt::Vec2{p.vx, p.vy} * dt);
        // The 1.5 holds the pieces opaque for the first third, about 0.73 s of 2.2; they then fade
        // evenly to 0.
        p.object->alpha = static_cast<float>(std::clamp(1.5 * (1 - age / kSeconds), 0.0, 1.0));
    }
    // A new best beats with the confetti, twice a second, and is still when they are gone.
    if (pulse_) {
        // The absolute value makes two beats of each sine period: the scale peaks at 1.14 at 0.25
        // s and is back to 1 at 0.5 s.
        const float grow = age < kSeconds ? static_cast<float>(0.14 * std::abs(std::sin(age * 2 * 3.14159265))) : 0.0f;
        pulse_->setLocalScale({1 + grow, 1 + grow});
    }
    // Comes after the pulse, so that the last frame has already put the line back to scale 1.
    if (age > kSeconds) {
        scene().destroy(&object());
        // The pieces are children of the object being destroyed, so their pointers must not be
        // used again.
        pieces_.clear();
    }
}

RT_REGISTER(PanelConfetti);


}  // namespace game
