#pragma once
// The assists, kept in the preferences and all off by default: the game speed (the front-ends
// apply it, runtime/options.h), forgiving jumps (the motor, game/quads/motor.h) and unlimited
// lives (the loss, game/flow/losses.h). None of them changes a rule while it is off.
#include <string>

#include "runtime/fields.h"
#include "runtime/prefs.h"
#include "runtime/ui.h"

namespace game {

inline constexpr const char* kForgivingJumps = "ForgivingJumps";  // 1 on, anything else off
inline constexpr const char* kUnlimitedLives = "UnlimitedLives";  // 1 on, anything else off

bool forgivingJumps(const rt::Prefs& p);
bool unlimitedLives(const rt::Prefs& p);
// Any assist on, a slower game among them.
bool assisted(const rt::Prefs& p);

// "Assisted" and the level's build index ("Assisted4" for level 1): present, at 1, while the
// level's latest finish had an assist on. The personal bests read it beside their own record.
std::string assistedKey(int buildIndex);
// At a finish: sets or clears the level's mark, writing only when it changes (the counting
// exits finish every frame). A plain player's preferences never gain the key.
void markFinish(rt::Prefs& p, int buildIndex);

// The Assist page under Options: each assist's value, and the buttons that change it, at once
// kept in the preferences. Escape closes it as it closes every menu page.
class Assists : public rt::Component {
    RT_COMPONENT(Assists)
public:
    rt::Ref<rt::Text> speedvalue;
    rt::Ref<rt::Text> jumpsvalue;
    rt::Ref<rt::Text> livesvalue;
    static void declare(rt::Declare<Assists>& d);

    void onStart() override { Show(); }
    void onStep() override;

    void SpeedDown() { stepSpeed(-1); }
    void SpeedUp() { stepSpeed(1); }
    void ForgivingJumps();
    void UnlimitedLives();
    void Show();

private:
    void stepSpeed(int by);
};

}  // namespace game
