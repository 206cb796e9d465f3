#include "game/flow/celebration.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "runtime/engine.h"
#include "runtime/object.h"
#include "runtime/ui.h"

namespace quads {

namespace {
// The quads' colours, for the confetti.
constexpr rt::Color kColours[] = {{0.91f, 0.22f, 0.24f, 1}, {0.98f, 0.58f, 0.16f, 1}, {0.2f, 0.55f, 0.95f, 1},
                                  {0.62f, 0.35f, 0.86f, 1}, {1.0f, 0.82f, 0.25f, 1}};
}  // namespace

std::string tallyText(int taken, int total, double seconds) {
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", seconds);
    std::string t = "Fragments " + std::to_string(taken) + "/" + std::to_string(total) + "   Time " + time + " s";
    if (total > 0 && taken == total) t += "   All found!";
    return t;
}

void celebrate(rt::Object& panel) {
    rt::Scene& scene = *panel.scene();
    if (panel.child("Tally")) return;
    int total = 0, taken = 0;
    for (rt::Object* o : scene.objects())
        if (!o->destroyed() && o->tag == "Colectibles") {
            ++total;
            if (!o->shownSelf()) ++taken;  // a fragment hides itself when it is taken
        }
    auto& engine = rt::engine();
    rt::Object* tally = scene.create("Tally", &panel);
    tally->setLocalPosition({0, 138});
    auto* text = tally->add<rt::Text>();
    text->size = {940, 50};
    text->fontSize = 38;
    text->color = {0.99f, 0.96f, 0.89f, 1};
    text->text = tallyText(taken, total, engine.time() - scene.startTime);

    rt::Object* holder = scene.create("Confetti", &panel);
    auto* confetti = holder->add<PanelConfetti>();
    confetti->started_ = engine.time();
    // Its own little generator: the game's random numbers (the loading tips) are not drawn from.
    uint32_t seed = 2463534242u;
    auto range = [&seed](int lo, int hi) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return lo + static_cast<int>(seed % static_cast<uint32_t>(hi - lo));
    };
    for (int i = 0; i < PanelConfetti::kPieces; ++i) {
        rt::Object* piece = scene.create("Piece", holder);
        auto* image = piece->add<rt::Image>();
        const float side = 14.0f + static_cast<float>(range(0, 12));
        image->size = {side, side};
        image->color = kColours[static_cast<size_t>(i) % std::size(kColours)];
        piece->setLocalPosition({static_cast<float>(range(-480, 480)), static_cast<float>(range(300, 420))});
        confetti->pieces_.push_back({piece, static_cast<float>(range(-120, 120)), static_cast<float>(range(-80, 260))});
    }
}

void PanelConfetti::declare(rt::Declare<PanelConfetti>& d) { d.doc("Confetti falling across the level-complete panel, once."); }

void PanelConfetti::onFrame() {
    const float dt = static_cast<float>(engine().frameDelta());
    const double age = engine().time() - started_;
    for (Piece& p : pieces_) {
        p.vy -= 900 * dt;
        p.object->setLocalPosition(p.object->localPosition() + rt::Vec2{p.vx, p.vy} * dt);
        p.object->alpha = static_cast<float>(std::clamp(1.5 * (1 - age / kSeconds), 0.0, 1.0));
    }
    if (age > kSeconds) {
        scene().destroy(&object());
        pieces_.clear();
    }
}

RT_REGISTER(PanelConfetti);

}  // namespace quads
