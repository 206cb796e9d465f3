#pragma once
// The headless runner: plays a scene with no window at a fixed frame rate, following the
// game's own scene loads, under a timeline script, and prints JSON dumps of the state.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rt {

class Engine;
class Component;
struct InputRecord;
using json = nlohmann::ordered_json;

struct TimelineEvent {
    double at = 0;      // seconds of game time; the event happens in the first frame at or after it
    std::string action; // keyDown, keyUp, key, down, up, click, tap, call, dump, sensor, move, set,
                        // vibrator, orientationSensor
    std::string target; // key name, object path, "Object/Path/Component.operation" or ".field"
    json arg;           // call's argument, tap's point, sensor's quaternion, move's and set's "to", a switch
    int pointer = -1;
};

// Reads a timeline script; on failure returns false with "file: event N: problem". A first entry
// with no "at" that holds only "comment", "expect" and "faults" is the script's header (what a
// recorded solution promises); it is handed to `header` when asked for, and never played.
bool parseTimeline(const std::string& text, const std::string& file, std::vector<TimelineEvent>& out, std::string& error,
                   json* header = nullptr);
bool readTimeline(const std::string& file, std::vector<TimelineEvent>& out, std::string& error, json* header = nullptr);

struct RunOptions {
    std::string scene;          // a build index or a scene file
    double seconds = -1;        // how long to run (game time); unset: the script header's, or 10
    int64_t frames = -1;        // or how many frames
    double frameRate = 60;
    std::string script;         // timeline script file, optional
    std::string prefsFile;      // "" starts from empty preferences and writes none
    uint64_t seed = 1;
    double dumpEvery = 0;       // also dump every so many seconds
    std::string levelsDir;
};

// One line of state.
json dumpState(Engine& engine);
// The state as one line of JSON; a byte that is not UTF-8 (a text cut mid-character, a log line
// quoting a broken file) is written as U+FFFD instead of ending the run.
std::string dumpLine(Engine& engine);
// Sets one field of a component while it plays, as a script's `set` does (a body's motion
// through the body); a value that does not read leaves the field as it was and is logged.
void setField(Engine& engine, Component& c, const std::string& field, const json& value);

// The runner's frames at a frame rate from a scene's start, one at a time, summed as the engine
// sums them: when each frame is and how many fixed steps have run by its end.
class RunnerClock {
public:
    RunnerClock(double fixedStep, double frameRate) : step_(fixedStep), dt_(1.0 / frameRate) {}
    void next();
    double time() const { return time_; }
    uint64_t steps() const { return steps_; }

private:
    double step_, dt_, time_ = 0, acc_ = 0;
    uint64_t steps_ = 0;
};

// A scene's recorded input as a timeline script for the runner at `frameRate`: each event at a
// time the runner plays it so that the same fixed step sees it as when it was recorded (the
// runner starts a scene on a step's boundary). Keys by name, buttons by path, fingers by number.
json timelineOf(const std::vector<InputRecord>& records, double fixedStep, double frameRate = 60);

// Plays a run; dumps go to `out`, problems to `err`. Returns the process exit code.
int runSim(const RunOptions& options, std::ostream& out, std::ostream& err);

// Plays the timeline's events that are due at the engine's time into its input.
class TimelinePlayer {
public:
    TimelinePlayer(Engine& engine, std::vector<TimelineEvent> events) : engine_(engine), events_(std::move(events)) {}
    // Feeds the events due by `time`; returns how many dumps they asked for.
    int feed(double time);
    bool finished() const { return next_ >= events_.size(); }

private:
    Engine& engine_;
    std::vector<TimelineEvent> events_;
    size_t next_ = 0;
    std::map<std::string, int> pointers_;
    int nextPointer_ = 1;
    std::vector<std::string> keysToRelease_;
};

}  // namespace rt
