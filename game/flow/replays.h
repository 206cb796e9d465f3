#pragma once
// Every finished level's input, kept so the run can be watched again and played by the runner:
// the latest finish of each level and the run that set its best time, each a timeline script in
// a file beside the preferences (in memory when the preferences are). Watching plays the input
// into the level from its start, in place of the player's: Space doubles the speed, Escape stops.
#include <memory>
#include <string>
#include <vector>

#include "runtime/engine.h"
#include "runtime/fields.h"
#include "runtime/runner.h"

namespace game {

enum class ReplaySlot { Best, Last };

// A replay larger than this is neither kept nor read; a level run stays far below it.
inline constexpr size_t kMaxReplayBytes = 1 << 20;

// "replay4.json" (best) or "replay4-last.json" beside the preferences file; "" when they are in memory.
std::string replayFile(const rt::Engine& engine, int buildIndex, ReplaySlot slot);
// The script text, or "" when there is none or it is damaged (too big, not a script, or holding
// more than input): a damaged replay is ignored, never played.
std::string readReplay(const rt::Engine& engine, int buildIndex, ReplaySlot slot);
bool hasReplay(const rt::Engine& engine, int buildIndex, ReplaySlot slot);
// Only the input events of a script: the rest (calls, fields, moves) is not a recorded run's.
bool readInputScript(const std::string& text, std::vector<rt::TimelineEvent>& out);

// At a level's finish: its recorded input becomes the latest run, and the best run as well when
// it set a new best time (or the level has none kept yet).
void keepFinishedRun(rt::Engine& engine, double seconds, bool newBestTime);

// Plays the level's kept run from the level's start; false when there is none to play.
bool watchReplay(rt::Engine& engine, int buildIndex, ReplaySlot slot);
// A replay is playing (a finish then keeps nothing: no best, no mark, no replay).
bool watching(const rt::Engine& engine);

// The input source that plays a replay. Each event goes in before the fixed step the runner
// gives it, so the level plays as it was recorded, at any frame rate and at double speed.
class ReplayWatch : public rt::InputSource {
public:
    ReplayWatch(int buildIndex, std::vector<rt::TimelineEvent> events, rt::Engine& engine);
    void beforeStep(rt::Engine& engine, uint64_t step) override;
    void playerKey(rt::Engine& engine, rt::Key key) override;
    double rate() const override { return doubled_ ? 2 : 1; }
    static constexpr double kLinger = 2.0;  // seconds the finished replay stays before the player is back
    static constexpr double kGiveUp = 8.0;  // seconds after its last input a replay with no finish ends

private:
    void stop(rt::Engine& engine);
    void show(rt::Engine& engine);
    int level_;
    rt::Scene* before_;        // the scene the watch was started from
    rt::Scene* scene_ = nullptr;  // the level being watched, once it has started
    rt::TimelinePlayer player_;
    rt::RunnerClock clock_;
    rt::Object* canvas_ = nullptr;
    rt::Text* label_ = nullptr;
    double playedOutAt_ = -1;
    double endedAt_ = -1;
    bool doubled_ = false;
};

// A button's way into a replay: `level` is the build index (0: the current level), `best` picks
// the best run over the latest.
class ReplayButton : public rt::Component {
    RT_COMPONENT(ReplayButton)
public:
    int level = 0;
    bool best = false;
    static void declare(rt::Declare<ReplayButton>& d);
    void Watch();
};

}  // namespace game
