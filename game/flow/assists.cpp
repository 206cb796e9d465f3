/*
 * Reads, changes and shows the assist settings, with the preferences as their only store. The free
 * functions turn stored values into answers for the rest of the game, and markFinish() notes on a
 * level whether its finish was assisted. The page's ops write a new value and then call Show(),
 * which reads everything back, so the labels follow what is stored.
 */
#include "game/flow/assists.h"

#include <algorithm>

#include "runtime/engine.h"
#include "runtime/input.h"
#include "runtime/options.h"

namespace game {

namespace o = rt::options;

bool forgivingJumps(const rt::Prefs& p) { return p.getInt(kForgivingJumps, 0) == 1; }
bool unlimitedLives(const rt::Prefs& p) { return p.getInt(kUnlimitedLives, 0) == 1; }
// A speed below 100 counts by itself: at 100 with both switches off the run is plain, at 99 it is
// assisted.
bool assisted(const rt::Prefs& p) { return forgivingJumps(p) || unlimitedLives(p) || o::gameSpeed(p) < 100; }

std::string assistedKey(int buildIndex) { return "Assisted" + std::to_string(buildIndex); }

void markFinish(rt::Prefs& p, int buildIndex) {
    const std::string key = assistedKey(buildIndex);
    if (assisted(p)) {
        if (p.getInt(key, 0) != 1) p.setInt(key, 1);
    } else if (p.hasKey(key)) {
        // A plain finish removes the mark left by an earlier assisted one, as the mark speaks for
        // the latest finish only.
        p.deleteKey(key);
    }
}

void Assists::declare(rt::Declare<Assists>& d) {
    d.doc("The Assist page: game speed, forgiving jumps and unlimited lives, kept in the preferences.")
        .field("speedvalue", &Assists::speedvalue, "shows the game speed, 50 % to 100 %")
        .field("jumpsvalue", &Assists::jumpsvalue, "shows On or Off")
        .field("livesvalue", &Assists::livesvalue, "shows On or Off");
    d.op("SpeedDown", &Assists::SpeedDown)
        .op("SpeedUp", &Assists::SpeedUp)
        .op("ForgivingJumps", &Assists::ForgivingJumps)
        .op("UnlimitedLives", &Assists::UnlimitedLives)
        .op("Show", &Assists::Show);
}

// The page's own object: the menu's Escape shows the main menu, this hides the page.
void Assists::onStep() {
    if (engine().input().held(rt::Key::Escape)) object().hide();
}

void Assists::stepSpeed(int by) {
    rt::Prefs& p = engine().prefs();
    // `by` is a number of steps, -1 or 1 from the ops. The clamp makes a press at either end
    // harmless: up from 100 stays at 100.
    p.setInt(o::kGameSpeed, std::clamp(o::gameSpeed(p) + by * o::kGameSpeedStep, o::kMinGameSpeed, 100));
    Show();
}

void Assists::ForgivingJumps() {
    rt::Prefs& p = engine().prefs();
    // Any stored value other than 1 reads as off, so the first press then writes 1.
    p.setInt(kForgivingJumps, forgivingJumps(p) ? 0 : 1);
    Show();
}

void Assists::UnlimitedLives() {
    rt::Prefs& p = engine().prefs();
    p.setInt(kUnlimitedLives, unlimitedLives(p) ? 0 : 1);
    Show();
}

void Assists::Show() {
    const rt::Prefs& p = engine().prefs();
    // A label that is not set is skipped, and one that already has the right text is left alone.
    auto set = [](rt::Ref<rt::Text>& label, const std::string& text) {
        if (rt::Text* t = label.get(); t && t->text != text) t->setText(text);
    };
    set(speedvalue, std::to_string(o::gameSpeed(p)) + " %");
    set(jumpsvalue, forgivingJumps(p) ? "On" : "Off");
    set(livesvalue, unlimitedLives(p) ? "On" : "Off");
}

RT_REGISTER(Assists);

}  // namespace game
