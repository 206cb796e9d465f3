#pragma once
// The engine: one frame in order (input, fixed steps, per-frame calls, sequences, late work,
// destruction and scene loads), the scene plan, and every service the components use.
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio.h"
#include "runtime/controls.h"
#include "runtime/input.h"
#include "runtime/platform.h"
#include "runtime/scene.h"
#include "runtime/log.h"
#include "runtime/prefs.h"
#include "runtime/random.h"
#include "runtime/settings.h"
#include "runtime/ui.h"

namespace rt {

class SceneLoader;

// A background scene load: its progress reaches 0.9 when the scene is ready.
struct LoadOperation {
    int buildIndex = -1;
    float progress = 0;
    bool done = false;
    bool failed = false;
};

// One input event the engine handled in the current scene, as the game saw it (after any key
// binding): kept so a finished run can be watched again or played by the runner.
struct InputRecord {
    enum Kind { KeyDown, KeyUp, PrimaryDown, PrimaryUp, PointerDown, PointerUp, DownOn, UpOn, ClickOn } kind;
    Key key = Key::None;
    int pointer = 0;
    Vec2 at{};
    std::string button;  // the pressed or clicked button's object path
    double time = 0;     // game time since the scene began, of the frame that handled it
    uint64_t frame = 0;  // frames since the scene began, that frame
    uint64_t step = 0;   // the fixed step since the scene began that first sees it
};

// Plays recorded input in place of the player's: fed before each fixed step, so every event is
// seen by the same step as when it was recorded, whatever the frame rate.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Queues, through the engine's input calls, the events the scene's `step`th fixed step sees.
    virtual void beforeStep(Engine& engine, uint64_t step) = 0;
    // A key the player pressed meanwhile (the player's input is not played).
    virtual void playerKey(Engine& engine, Key key) = 0;
    // Game time runs this much faster than the front-end's.
    virtual double rate() const { return 1; }
};

struct EngineOptions {
    std::string levelsDir;       // where the project settings and scene files are
    std::string prefsFile;       // "" keeps preferences in memory
    uint64_t seed = 1;
    bool echoLog = false;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();  // the engine the game thread runs

    // Scenes.
    bool loadFile(const std::string& file, int buildIndex = -1);  // now; the runner's and tests' entry
    void loadScene(int buildIndex);                                // at the end of this frame
    std::shared_ptr<LoadOperation> loadSceneAsync(int buildIndex);
    Scene* scene() const { return scene_.get(); }
    int buildIndex() const { return scene_ ? scene_->buildIndex() : -1; }
    std::string sceneFile(int buildIndex) const;  // "" when the plan names none

    // One frame of dt seconds.
    void frame(double dt);
    double time() const { return time_; }
    double frameDelta() const { return frameDelta_; }
    uint64_t frameCount() const { return frames_; }
    float fixedStep() const { return settings_.fixedStep; }
    // How far the built-up time is into the next fixed step, 0 to 1 (drawing interpolates by it).
    double stepFraction() const { return settings_.fixedStep > 0 ? std::clamp(accumulator_ / settings_.fixedStep, 0.0, 1.0) : 0; }
    // Called after every fixed step's physics; the window records body positions with it.
    std::function<void()> afterStep;

    // Input events, handled in the next frame's input phase, in the order they came.
    void keyDown(Key k);
    void keyUp(Key k);
    void primaryDown();
    void primaryUp();
    void pointerDown(int pointer, Vec2 at);
    void pointerUp(int pointer, Vec2 at);
    void pointerDownOn(int pointer, Button& b);
    void pointerUpOn(int pointer);
    void clickOn(Button& b);
    // What the current scene has handled, in order (keys held as it began first, pressed at its
    // start); at most kMaxInputRecords (then `inputLogFull`).
    const std::vector<InputRecord>& inputLog() const { return inputLog_; }
    bool inputLogFull() const { return inputLogFull_; }
    static constexpr size_t kMaxInputRecords = 20000;
    uint64_t sceneSteps() const { return sceneSteps_; }
    uint64_t sceneFrames() const { return sceneFrames_; }
    // Lets go of every key and the primary press now, as if the player had (a replay starts so).
    void releaseInput();
    // Recorded input played in place of the player's until cleared (nullptr).
    void setInputSource(std::shared_ptr<InputSource> source) { source_ = std::move(source); }
    InputSource* inputSource() const { return source_.get(); }
    // Runs a public operation now, as a button would.
    bool call(Component& c, const std::string& op, const json& arg = nullptr);

    // Sequences.
    void startSequence(Component& owner, Sequence seq);
    void stopSequences(const Component& owner);
    size_t runningSequences() const { return sequences_.size(); }

    // Runs game code, turning a level-data fault into one log line and going on.
    template <class F>
    void guarded(const Component* where, F&& f) {
        try {
            f();
        } catch (const MissingReference& m) {
            reportMissing(m, where);
        } catch (const std::exception& e) {
            reportError(where, e.what());
        }
    }
    void reportMissing(const MissingReference& m, const Component* where);
    void reportError(const Component* where, const std::string& what);
    std::string placeOf(const Component* c) const;

    // Services.
    Settings& settings() { return settings_; }
    const EngineOptions& options() const { return options_; }
    Input& input() { return input_; }
    Ui& ui() { return ui_; }
    // The action waiting on the Controls page for its new key or button.
    controls::Capture& capture() { return capture_; }
    Log& log() { return log_; }
    Prefs& prefs() { return *prefs_; }
    Random& random() { return random_; }
    Device& device() { return *device_; }
    WebOpener& web() { return *web_; }
    Ads& ads() { return *ads_; }
    AudioBackend& audio() { return *audio_; }
    void setDevice(std::unique_ptr<Device> d) { device_ = std::move(d); }
    void setWeb(std::unique_ptr<WebOpener> w) { web_ = std::move(w); }
    void setAudio(std::unique_ptr<AudioBackend> a) { audio_ = std::move(a); }
    void setAds(std::unique_ptr<Ads> a) { ads_ = std::move(a); }

    // Opens a link name or listed address from the project's settings; others are refused, and
    // so is a second link in one frame or a fourth within a minute (a click wired to many calls
    // must not open a browser tab for each).
    bool openURL(const std::string& nameOrAddress);
    static constexpr int kLinksPerMinute = 3;
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void runQuit();  // every component's application-quit call, once

private:
    struct Pending {
        enum Kind { KeyDown, KeyUp, PrimaryDown, PrimaryUp, PointerDown, PointerUp, DownOn, UpOn, ClickOn } kind;
        Key key = Key::None;
        int pointer = 0;
        Vec2 at{};
        uint32_t slot = 0, gen = 0;
    };
    struct Running {
        Sequence::Handle handle;
        uint32_t slot, gen;  // the owning component
        uint64_t startedFrame;
        bool cancelled = false;
    };
    void handleInput();
    void record(const Pending& e, Button* b);
    void runFixedStep();  // one fixed step: input, components, physics, contacts
    void runSequences();
    void resume(Running& r);
    void finishLoads();
    bool switchTo(std::unique_ptr<Scene> next);
    void carryIn(Scene& next, SceneLoader& loader, std::vector<std::string>& errors);

    EngineOptions options_;
    Settings settings_;
    Input input_;
    Ui ui_;
    controls::Capture capture_;
    Log log_;
    std::unique_ptr<Prefs> prefs_;
    Random random_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<WebOpener> web_;
    std::unique_ptr<Ads> ads_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<Scene> scene_;
    std::deque<Pending> events_;
    std::vector<InputRecord> inputLog_;
    bool inputLogFull_ = false;
    uint64_t sceneSteps_ = 0, sceneFrames_ = 0;
    std::shared_ptr<InputSource> source_;
    std::vector<Running> sequences_;
    double time_ = 0;
    double accumulator_ = 0;
    double frameDelta_ = 1.0 / 60;
    uint64_t frames_ = 0;
    std::deque<std::pair<uint64_t, double>> linksOpened_;  // frame and time of the recent links
    bool linkRefusalLogged_ = false;
    int pendingLoad_ = -1;
    std::shared_ptr<LoadOperation> asyncLoad_;
    std::unique_ptr<Scene> asyncScene_;
    int asyncStage_ = 0;
    bool quitRequested_ = false;
    bool quitRun_ = false;
    Engine* previous_ = nullptr;
};

Engine& engine();  // the current engine

}  // namespace rt
