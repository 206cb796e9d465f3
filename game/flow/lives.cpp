/*
 * Runs the lives label down and switches the scene between play and the level-failed screen. No
 * separate flag is kept: the label's text and the panel's visibility are the state.
 */
#include "game/flow/lives.h"

#include "game/flow/hud.h"
#include "runtime/engine.h"

namespace game {

void stepLivesDown(rt::Text& t) {
    if (t.text == "3") {
        t.setText("2");
    } else if (t.text == "2") {
        t.setText("1");
    } else if (t.text == "1") {
        t.setText("0");
        // Only the drawing stops; the text stays "0" for livesAtZero to read.
        t.enabled = false;
    }
}

bool livesAtZero(const rt::Text& t) { return t.text == "0"; }

// Reads the panel's own switch, which failLevel turns on and revive turns off.
bool levelFailed(const FailureScreen& s) { return s.panel->shownSelf(); }

void failLevel(const FailureScreen& s) {
    setBlur(true);
    s.panel->show();
    s.anim1->set("lvlfailed", true);
    for (auto& h : s.hud) h->hide();
    s.swap->hide();
}

void revive(const FailureScreen& s) {
    // Each a step of its own: a control the level data left out does not keep the others hidden.
    auto step = [](auto&& f) { rt::engine().guarded(nullptr, f); };
    step([&] { s.panel->hide(); });
    step([&] { setBlur(false); });
    step([&] { s.anim1->set("lvlfailed", false); });
    for (auto& h : s.hud) step([&] { h->show(); });
    step([&] { s.swapstate->CheckSwapStateResume(); });
}

FailureScreen FailureFields::screen() const {
    // Filled by position, so the order must match the members of FailureScreen.
    return {anim1, panel, {pausebuton, collectible1, collectible2, collectible3, right, left, j}, swap, swapstate};
}

}  // namespace game
