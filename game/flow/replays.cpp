/*
 * Turns the input log of a finished level into a timeline script, stores it under the level's
 * build index and slot, and later feeds it back in place of the player's input. A finish goes
 * through keepFinishedRun; reading goes through readReplay, which refuses text that
 * readInputScript does not accept. watchReplay installs a ReplayWatch and then loads the level.
 * From there beforeStep waits for the level, feeds the events, looks for the end and calls stop,
 * which gives the controls back.
 */
#include "game/flow/replays.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>

#include "game/flow/bests.h"
#include "runtime/object.h"
#include "runtime/scene.h"
#include "runtime/scene_file.h"
#include "runtime/ui.h"

namespace game {

namespace fs = std::filesystem;

namespace {

constexpr int kLevelSelect = 2;

// Replays of an engine whose preferences live in memory (the runner, the tests) stay in memory too.
std::map<std::pair<const rt::Engine*, std::string>, std::string>& memoryStore() {
    static std::map<std::pair<const rt::Engine*, std::string>, std::string> store;
    return store;
}

std::string replayName(int buildIndex, ReplaySlot slot) {
    std::string name = "replay" + std::to_string(buildIndex);
    name += slot == ReplaySlot::Last ? "-last.json" : ".json";
    return name;
}

bool isInputAction(const std::string& a) {
    for (const char* k : {"keyDown", "keyUp", "down", "up", "click", "pointerDown", "pointerUp", "primaryDown", "primaryUp"})
        if (a == k) return true;
    return false;
}

void writeReplay(rt::Engine& engine, int buildIndex, ReplaySlot slot, const std::string& text) {
    const std::string file = replayFile(engine, buildIndex, slot);
    if (file.empty()) {
        memoryStore()[{&engine, replayName(buildIndex, slot)}] = text;
        return;
    }
    int why = 0;
    if (!rt::writeReplacing(file, text, why))
        engine.log().write("Replay could not be saved to '" + file + "' (" + std::strerror(why) + ")");
}

}  // namespace

std::string replayFile(const rt::Engine& engine, int buildIndex, ReplaySlot slot) {
    const std::string& prefs = engine.options().prefsFile;
    if (prefs.empty()) return "";
    // A bare preferences name has an empty parent path, so the replay is then named relative to
    // the working directory too.
    return (fs::path(prefs).parent_path() / replayName(buildIndex, slot)).string();
}

// The size is tested before parsing, and `out` is written only on success, so a refused script
// leaves the caller's events as they were.
bool readInputScript(const std::string& text, std::vector<rt::TimelineEvent>& out) {
    std::string error;
    std::vector<rt::TimelineEvent> events;
    if (text.size() > kMaxReplayBytes || !rt::parseTimeline(text, "replay", events, error)) return false;
    for (const auto& e : events)
        if (!isInputAction(e.action)) return false;
    out = std::move(events);
    return true;
}

std::string readReplay(const rt::Engine& engine, int buildIndex, ReplaySlot slot) {
    std::string text;
    const std::string file = replayFile(engine, buildIndex, slot);
    if (file.empty()) {
        auto& store = memoryStore();
        auto it = store.find({&engine, replayName(buildIndex, slot)});
        if (it == store.end()) return "";
        text = it->second;
    } else {
        std::error_code ec;
        // With `ec` a missing file is reported instead of thrown, and the size is known before the
        // text is loaded.
        const auto size = fs::file_size(file, ec);
        std::string error;
        if (ec || size > kMaxReplayBytes || !rt::readTextFile(file, text, error)) return "";
    }
    std::vector<rt::TimelineEvent> events;
    return readInputScript(text, events) ? text : "";
}

// True only for a script that readInputScript accepts, so a damaged best run counts as none and
// the next kept finish replaces it.
bool hasReplay(const rt::Engine& engine, int buildIndex, ReplaySlot slot) {
    return !readReplay(engine, buildIndex, slot).empty();
}

// The script's expected length is the finish plus one second, rounded up to a tenth: 12.34 s gives
// ceil(133.4) / 10 = 13.4 s. A script over the size bound is dropped whole, and the runs kept
// before stay.
void keepFinishedRun(rt::Engine& engine, double seconds, bool newBestTime) {
    // A run past the log's bound could not be played back as it was.
    if (engine.inputLogFull() || !std::isfinite(seconds)) return;
    const int level = engine.buildIndex();
    rt::json script = rt::json::array();
    char what[96];
    std::snprintf(what, sizeof what, "Level scene %d as it was played: finished at %.2f s of game time.", level, seconds);
    // Played a little past the finish, so the runner reaches the level-complete panel.
    script.push_back({{"comment", what}, {"expect", {{"seconds", std::ceil(seconds * 10 + 10) / 10}}}});
    for (auto& e : rt::timelineOf(engine.inputLog(), engine.fixedStep())) script.push_back(std::move(e));
    std::string text = rt::styledJson(script);
    if (text.size() > kMaxReplayBytes) return;
    writeReplay(engine, level, ReplaySlot::Last, text);
    if (newBestTime || !hasReplay(engine, level, ReplaySlot::Best)) writeReplay(engine, level, ReplaySlot::Best, text);
}

bool watchReplay(rt::Engine& engine, int buildIndex, ReplaySlot slot) {
    std::vector<rt::TimelineEvent> events;
    if (!readInputScript(readReplay(engine, buildIndex, slot), events) || engine.sceneFile(buildIndex).empty()) return false;
    // The constructor notes the scene that is current now, so the watch must be built before the
    // load; built later, it could take the level itself for the old scene and keep waiting.
    engine.setInputSource(std::make_shared<ReplayWatch>(buildIndex, std::move(events), engine));
    engine.loadScene(buildIndex);
    return true;
}

bool watching(const rt::Engine& engine) { return dynamic_cast<const ReplayWatch*>(engine.inputSource()) != nullptr; }

ReplayWatch::ReplayWatch(int buildIndex, std::vector<rt::TimelineEvent> events, rt::Engine& engine)
    : level_(buildIndex),
      before_(engine.scene()),
      player_(engine, std::move(events)),
      clock_(engine.fixedStep(), 60) {}

// The scene pointer is tested besides the build index because a replay begun from the same level
// has the right index before the reload.
void ReplayWatch::beforeStep(rt::Engine& engine, uint64_t step) {
    rt::Scene* now = engine.scene();
    if (!scene_) {
        if (now == before_ || engine.buildIndex() != level_) return;  // the level has not started yet
        scene_ = now;
        engine.releaseInput();  // the run began with nothing held but what it records
    }
    // The level loaded another scene (its last level goes on to the credits): the replay is over.
    if (now != scene_) return stop(engine);
    while (clock_.steps() < step) clock_.next();
    // The clock has caught up with `step`, so events fall due by step count and not by frame time.
    player_.feed(clock_.time());
    show(engine);
    // Once the input is played out and the level is complete, the player has the panel back; a
    // run that went otherwise (played with other assists) gives the controls back a while later.
    if (playedOutAt_ < 0 && player_.finished()) playedOutAt_ = engine.time();
    // With the last input fed at 20 s and the panel up at 21.5 s, the replay ends at 21.5 and
    // stops at 23.5; with no panel it ends at 28 and stops at 30.
    const rt::Object* panel = scene_->findByPath("Canvas/LvCompleted");
    if (endedAt_ < 0 && playedOutAt_ >= 0 && ((panel && panel->shown()) || engine.time() - playedOutAt_ >= kGiveUp))
        endedAt_ = engine.time();
    if (endedAt_ >= 0 && engine.time() - endedAt_ >= kLinger) stop(engine);
}

// The first call builds the label inside `scene_`, so the level must have started; playerKey
// checks `label_` for that reason.
void ReplayWatch::show(rt::Engine& engine) {
    if (!label_) {
        canvas_ = scene_->create("ReplayCanvas");
        canvas_->add<rt::Canvas>()->order = 30;
        rt::Object* bar = scene_->create("Bar", canvas_);
        auto* panel = bar->add<rt::Panel>();
        // Along the bottom, between the run buttons and the jump button.
        panel->size = {1000, 80};
        panel->anchor = {0.5f, 0};
        panel->color = {0.03f, 0.03f, 0.08f, 0.75f};
        bar->setLocalPosition({0, 70});
        rt::Object* text = scene_->create("Text", bar);
        label_ = text->add<rt::Text>();
        label_->size = {980, 70};
        label_->fontSize = 36;
        label_->color = {1, 0.86f, 0.35f, 1};
    }
    char line[128];
    std::snprintf(line, sizeof line, "Replay %.1f s%s     Space: %s   Esc: stop", engine.time() - scene_->startTime,
                  doubled_ ? " (x2)" : "", doubled_ ? "normal" : "double speed");
    if (label_->text != line) label_->setText(line);
}

void ReplayWatch::playerKey(rt::Engine& engine, rt::Key key) {
    if (key == rt::Key::Space) {
        doubled_ = !doubled_;
        if (label_) show(engine);
    } else if (key == rt::Key::Escape) {
        // Stopped before the load, while the level is still the current scene, so that its canvas
        // can be destroyed.
        stop(engine);
        engine.loadScene(kLevelSelect);
    }
}

void ReplayWatch::stop(rt::Engine& engine) {
    // After a scene change `scene_` may be gone, so it is compared before it is used.
    if (canvas_ && scene_ == engine.scene()) scene_->destroy(canvas_);
    canvas_ = nullptr;
    label_ = nullptr;
    // A source set since then is left alone. The engine may hold the last reference to this
    // object, so nothing of it may be used after this line.
    if (engine.inputSource() == this) engine.setInputSource(nullptr);
}

void ReplayButton::declare(rt::Declare<ReplayButton>& d) {
    d.doc("Starts the replay of a level's kept run.")
        .field("level", &ReplayButton::level, "the level's build index; 0: the current level")
        .field("best", &ReplayButton::best, "the run of the best time, else the latest finish");
    d.op("Watch", &ReplayButton::Watch);
}

// With no run to play, watchReplay's false is dropped and the press changes nothing.
void ReplayButton::Watch() {
    rt::Engine& e = engine();
    watchReplay(e, level > 0 ? level : e.buildIndex(), best ? ReplaySlot::Best : ReplaySlot::Last);
}

RT_REGISTER(ReplayButton);

}  // namespace game
