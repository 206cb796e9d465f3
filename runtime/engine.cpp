/*
 * Runs the game frame by frame and owns the scene, the queued input, the running sequences and the
 * services. Input calls and scene requests are just noted when made; frame() handles the events
 * first, then fixed steps, per-frame calls and sequences, and switches scenes near the end, after
 * the components have run. Buttons and sequence owners are remembered by slot and generation and
 * looked up again at use, since they can be gone by then. The first scene has to come through
 * loadFile, because a frame without a scene ends before loads are finished.
 */
#include "runtime/engine.h"

#include <filesystem>

#include "runtime/data_dir.h"
#include "runtime/fields.h"
#include "runtime/scene_file.h"

namespace rt {

namespace {
Engine* g_current = nullptr;
}

Engine* Engine::current() { return g_current; }

// Needs a living engine: the pointer is null before the first one is made.
Engine& engine() { return *g_current; }

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().waitFrame = false;
    // Wake times are in game time. A wait of 0.5 s begun at time 2.0 resumes in the first sequence
    // pass at 2.5 or later.
    h.promise().wakeTime = g_current->time() + seconds;
}

Engine::Engine(EngineOptions options) : options_(std::move(options)), random_(options_.seed) {
    // Engines nest: the newest becomes current and its destructor puts the previous one back, so
    // they must be destroyed in the reverse order of their making.
    previous_ = g_current;
    g_current = this;
    if (options_.levelsDir.empty()) options_.levelsDir = dataDir() + "/levels";
    log_.echo = options_.echoLog;
    const std::string projectFile = options_.levelsDir + "/project.json";
    std::error_code ec;
    if (std::filesystem::exists(projectFile, ec)) {
        std::string error;
        settings_ = loadSettings(projectFile, &error);
        if (!error.empty()) log_.write(error);
    } else {
        settings_ = Settings::defaults();
    }
    prefs_ = options_.prefsFile.empty() ? std::make_unique<Prefs>() : std::make_unique<Prefs>(options_.prefsFile, &log_);
    device_ = std::make_unique<Device>();
    web_ = std::make_unique<WebOpener>();
    ads_ = std::make_unique<Ads>();
    // The clock reads this engine's time_ through the captured pointer, which holds because an
    // Engine can be neither copied nor moved.
    audio_ = std::make_unique<HeadlessAudio>([this] { return time_; });
}

Engine::~Engine() {
    // Suspended sequences go before the scenes whose components they may refer to. The current
    // pointer is restored last, so code that runs during the teardown still finds this engine.
    for (auto& r : sequences_)
        if (r.handle) r.handle.destroy();
    sequences_.clear();
    asyncScene_.reset();
    scene_.reset();
    g_current = previous_;
}

// ---- Scenes ----------------------------------------------------------------------------

std::string Engine::sceneFile(int buildIndex) const {
    auto it = settings_.scenes.find(buildIndex);
    return it == settings_.scenes.end() ? "" : it->second;
}

bool Engine::switchTo(std::unique_ptr<Scene> next) {
    if (!next) return false;
    if (scene_) {
        for (Object* o : scene_->survivors()) next->adopt(scene_->detachForTransfer(o));
    }
    // This just marks them. The handles are destroyed at the end of runSequences, which also looks
    // the owner up again before it resumes a sequence.
    for (auto& r : sequences_) r.cancelled = r.cancelled || !lookupTracked(r.slot, r.gen);
    ui_.clear();
    capture_.stop();  // a wait for a new key belongs to its page, and ends with its scene
    // The old scene lives until the new one is in place and the counters are reset, so anything
    // its destruction runs already sees the new scene as current.
    std::unique_ptr<Scene> old = std::move(scene_);
    scene_ = std::move(next);
    scene_->startTime = time_;
    inputLog_.clear();
    inputLogFull_ = false;
    sceneSteps_ = sceneFrames_ = 0;
    if (source_) accumulator_ = 0;  // a recording plays from a step's boundary, as the runner starts a scene
    // A key held through the load is part of the run from its start.
    for (Key k : input_.heldKeys()) inputLog_.push_back({InputRecord::KeyDown, k, 0, {}, "", 0, 0, 1});
    old.reset();
    return true;
}

bool Engine::loadFile(const std::string& file, int buildIndex) {
    std::vector<std::string> errors;
    SceneLoader loader(*this);
    // The plan's own name for the index is game data, looked for in levels/ and nowhere else.
    const bool planned = buildIndex >= 0 && file == sceneFile(buildIndex);
    auto next = loader.load(file, buildIndex, errors, planned);
    // With no scene before this one there are no survivors to move over, so the carried objects
    // are made fresh.
    if (next && !scene_ && buildIndex >= 0) carryIn(*next, loader, errors);
    for (auto& e : errors) log_.write(e);
    if (!next) {
        log_.write("Scene '" + file + "' was not loaded: " + std::to_string(errors.size()) + " problem(s)");
        return false;
    }
    return switchTo(std::move(next));
}

// A run that starts at this scene (the runner, a test) gets what a player's run would carry in.
void Engine::carryIn(Scene& next, SceneLoader& loader, std::vector<std::string>& errors) {
    for (auto& c : settings_.carried) {
        // An object carried after scene 2 is left out of scenes up to 2 and made for scene 3
        // onward.
        if (next.buildIndex() <= c.after) continue;
        // Made and started in a scene of its own, then moved in as a survivor is.
        auto tpl = loader.templateFile(c.templateFile, errors);
        if (!tpl) continue;
        Scene before(*this, c.templateFile, c.after);
        Object* o = loader.instantiate(before, *tpl, nullptr, errors);
        o->surviveLoads = true;
        before.startPending();
        next.adopt(before.detachForTransfer(o));
    }
}

void Engine::loadScene(int buildIndex) {
    if (sceneFile(buildIndex).empty()) {
        log_.write("Scene " + std::to_string(buildIndex) + " is not in the scene plan; staying in this scene");
        return;
    }
    // The switch waits for finishLoads, so the calling component is not destroyed under its own
    // call. A second request in the same frame replaces the first.
    pendingLoad_ = buildIndex;
}

std::shared_ptr<LoadOperation> Engine::loadSceneAsync(int buildIndex) {
    auto op = std::make_shared<LoadOperation>();
    op->buildIndex = buildIndex;
    if (sceneFile(buildIndex).empty()) {
        log_.write("Scene " + std::to_string(buildIndex) + " is not in the scene plan; staying in this scene");
        op->failed = true;
        return op;
    }
    // A new request takes the place of one still under way.
    asyncLoad_ = op;
    asyncScene_.reset();
    asyncStage_ = 0;
    return op;
}

// A background load reads in one frame and builds in the next; it switches at the end of
// the frame in which it became ready.
void Engine::finishLoads() {
    if (asyncLoad_) {
        // This copy keeps the operation alive past the reset of asyncLoad_ below. For a request
        // made by a component in frame 10, the end of that frame sets 0.45, and the end of frame
        // 11 loads the scene, sets 0.9 and switches.
        auto op = asyncLoad_;
        if (asyncStage_ == 0) {
            op->progress = 0.45f;
            asyncStage_ = 1;
        } else {
            std::vector<std::string> errors;
            SceneLoader loader(*this);
            asyncScene_ = loader.load(sceneFile(op->buildIndex), op->buildIndex, errors, true);
            for (auto& e : errors) log_.write(e);
            asyncLoad_.reset();
            if (!asyncScene_) {
                op->failed = true;
                log_.write("Scene " + std::to_string(op->buildIndex) + " could not be loaded; staying in this scene");
            } else {
                op->progress = 0.9f;
                op->done = true;
                switchTo(std::move(asyncScene_));
            }
        }
    }
    if (pendingLoad_ >= 0) {
        const int index = pendingLoad_;
        // Cleared before loading, so a request made while the new scene is being set up is kept
        // for the next frame. This part runs after the background load, so if both fall due
        // together the scene asked for here ends up current.
        pendingLoad_ = -1;
        if (!loadFile(sceneFile(index), index))
            log_.write("Scene " + std::to_string(index) + " could not be loaded; staying in this scene");
    }
}

// ---- The frame -------------------------------------------------------------------------

void Engine::frame(double dt) {
    g_current = this;
    if (source_) {
        dt *= source_->rate();
        // The player's own input is not played while a recording is; keys still reach the source.
        std::vector<Key> keys;
        for (const Pending& e : events_)
            if (e.kind == Pending::KeyDown) keys.push_back(e.key);
        // Emptied before the source hears of the keys, so events it queues in answer are kept. The
        // source is read afresh for each key, as it may clear itself on one of them.
        events_.clear();
        for (Key k : keys)
            if (std::shared_ptr<InputSource> keep = source_) keep->playerKey(*this, k);
    }
    time_ += dt;
    frameDelta_ = dt;
    ++frames_;
    ++sceneFrames_;
    input_.beginFrame();
    handleInput();
    // Time has moved and input was handled, but steps, loads and the quit call all need a scene.
    if (!scene_) return;

    // Fixed steps: as many as the built-up time allows, at most 0.1 s worth per frame.
    accumulator_ = std::min(accumulator_ + dt, 0.1 + 1e-9);
    const double step = settings_.fixedStep;
    // With a step of 0.02 and frames of 1/60 s, the first frame runs no step, and the second has
    // 0.0333 built up, runs one and leaves 0.0133. A frame of 0.5 s is cut to 0.1 and runs five.
    // The small tolerance keeps rounding from losing a step that is just due.
    while (accumulator_ + 1e-9 >= step) {
        accumulator_ -= step;
        runFixedStep();
        if (!scene_) return;
    }
    scene_->startPending();
    scene_->frameComponents();
    runSequences();
    scene_->lateFrame(static_cast<float>(dt));
    scene_->sweep(time_);
    finishLoads();
    if (quitRequested_) runQuit();
}

void Engine::runFixedStep() {
    if (source_) {
        // Shared: the source may clear itself while it feeds.
        std::shared_ptr<InputSource> keep = source_;
        // The counter goes up further down, so the step about to run is one more than it shows;
        // record() numbers its events the same way. What the source queues is handled at once, in
        // time for this step.
        keep->beforeStep(*this, sceneSteps_ + 1);
        handleInput();
    }
    ++sceneSteps_;
    input_.beginStep();
    input_.setInStep(true);
    scene_->startPending();
    scene_->stepComponents();
    scene_->stepPhysics(settings_.fixedStep);
    input_.setInStep(false);
    input_.endStep();
    ui_.stepped();
    if (afterStep) afterStep();
}

void Engine::handleInput() {
    while (!events_.empty()) {
        // Copied and removed before it is handled, because a handler may queue more events. Those
        // are handled in this same loop.
        Pending e = events_.front();
        events_.pop_front();
        // Gives null if the button was destroyed after the event was queued. The lookup is
        // repeated after recording, not kept.
        auto button = [&]() -> Button* { return dynamic_cast<Button*>(lookupTracked(e.slot, e.gen)); };
        if (scene_) record(e, e.kind == Pending::DownOn || e.kind == Pending::ClickOn ? button() : nullptr);
        switch (e.kind) {
            case Pending::KeyDown: {
                // Must be read before input_ takes the press. A key that is already down reaches
                // input_ again but not the interface.
                const bool repeat = input_.held(e.key);
                input_.keyDown(e.key);
                if (!repeat && scene_) ui_.keyDown(e.key, *scene_);
                break;
            }
            case Pending::KeyUp:
                input_.keyUp(e.key);
                ui_.keyUp(e.key);
                break;
            case Pending::PrimaryDown: input_.primaryDown(); break;
            case Pending::PrimaryUp: input_.primaryUp(); break;
            case Pending::PointerDown:
                if (scene_) ui_.pointerDown(e.pointer, e.at, *scene_);
                break;
            case Pending::PointerUp:
                if (scene_) ui_.pointerUp(e.pointer, e.at, *scene_);
                break;
            case Pending::DownOn:
                if (Button* b = button()) ui_.pointerDown(e.pointer, *b);
                break;
            case Pending::UpOn: ui_.pointerUp(e.pointer); break;
            case Pending::ClickOn:
                if (Button* b = button()) ui_.click(*b);
                break;
        }
    }
    if (scene_) ui_.refresh(*scene_);
}

void Engine::releaseInput() {
    // A copy, since letting a key go changes the set being walked. These releases bypass the event
    // queue, so they do not appear in the input log.
    const std::set<Key> keys = input_.heldKeys();
    for (Key k : keys) {
        input_.keyUp(k);
        ui_.keyUp(k);
    }
    if (input_.primaryHeld()) input_.primaryUp();
}

void Engine::record(const Pending& e, Button* b) {
    if (inputLog_.size() >= kMaxInputRecords) {
        inputLogFull_ = true;
        return;
    }
    if ((e.kind == Pending::DownOn || e.kind == Pending::ClickOn) && !b) return;  // its button is gone: nothing happened
    // The cast relies on Pending::Kind and InputRecord::Kind listing the same kinds in the same
    // order. An event handled after 41 finished steps is recorded for step 42, the first that can
    // see it.
    InputRecord r{static_cast<InputRecord::Kind>(e.kind), e.key, e.pointer, e.at, b ? b->object().path() : "",
                  time_ - scene_->startTime, sceneFrames_, sceneSteps_ + 1};
    inputLog_.push_back(std::move(r));
}

void Engine::keyDown(Key k) { events_.push_back({Pending::KeyDown, k, 0, {}, 0, 0}); }
void Engine::keyUp(Key k) { events_.push_back({Pending::KeyUp, k, 0, {}, 0, 0}); }
void Engine::primaryDown() { events_.push_back({Pending::PrimaryDown, Key::None, 0, {}, 0, 0}); }
void Engine::primaryUp() { events_.push_back({Pending::PrimaryUp, Key::None, 0, {}, 0, 0}); }
void Engine::pointerDown(int pointer, Vec2 at) { events_.push_back({Pending::PointerDown, Key::None, pointer, at, 0, 0}); }
void Engine::pointerUp(int pointer, Vec2 at) { events_.push_back({Pending::PointerUp, Key::None, pointer, at, 0, 0}); }
// Keeps the slot and generation, not a pointer, as the button may be destroyed before the next
// frame handles the event.
void Engine::pointerDownOn(int pointer, Button& b) {
    events_.push_back({Pending::DownOn, Key::None, pointer, {}, b.slot(), b.generation()});
}
void Engine::pointerUpOn(int pointer) { events_.push_back({Pending::UpOn, Key::None, pointer, {}, 0, 0}); }
void Engine::clickOn(Button& b) { events_.push_back({Pending::ClickOn, Key::None, 0, {}, b.slot(), b.generation()}); }

bool Engine::call(Component& c, const std::string& op, const json& arg) {
    const OpInfo* info = c.type().op(op);
    if (!info) {
        log_.write(placeOf(&c) + ": no operation '" + op + "'");
        return false;
    }
    // A fault inside the operation is logged and the call still returns true; false means that no
    // such operation exists.
    guarded(&c, [&] { info->call(c, arg); });
    return true;
}

// ---- Sequences -------------------------------------------------------------------------

void Engine::startSequence(Component& owner, Sequence seq) {
    // From here the engine owns the coroutine and must destroy it.
    auto h = seq.release();
    if (!h) return;
    // Added before its first step runs, so that a fault in that step finds the entry to cancel.
    // The frame number keeps runSequences from resuming it a second time in this frame.
    sequences_.push_back({h, owner.slot(), owner.generation(), frames_});
    resume(sequences_.back());  // finished ones are cleared after the sequence pass
}

void Engine::resume(Running& r) {
    auto h = r.handle;  // not const: some C++ libraries resume only a mutable handle
    // The resumed step may start another sequence and make the vector move its entries, so r is
    // not touched after this. The entry is found again by its handle.
    const uint32_t slot = r.slot, gen = r.gen;
    h.resume();
    if (auto fault = h.promise().fault) {
        h.promise().fault = nullptr;
        // Looked up after the step, which may have destroyed its own component; the report then
        // names the current scene instead.
        auto* owner = dynamic_cast<Component*>(lookupTracked(slot, gen));
        try {
            std::rethrow_exception(fault);
        } catch (const MissingReference& m) {
            reportMissing(m, owner);
        } catch (const std::exception& e) {
            reportError(owner, e.what());
        }
        // The step stops here; so does its sequence.
        for (auto& x : sequences_)
            if (x.handle == h) x.cancelled = true;
    }
}

void Engine::stopSequences(const Component& owner) {
    // Marks without destroying, because a sequence may stop its own owner's sequences while it is
    // running.
    for (auto& r : sequences_)
        if (r.slot == owner.slot() && r.gen == owner.generation()) r.cancelled = true;
}

void Engine::runSequences() {
    const size_t count = sequences_.size();  // those started now already ran their first step
    for (size_t i = 0; i < count && i < sequences_.size(); ++i) {
        Running& r = sequences_[i];
        if (r.cancelled || r.handle.done()) continue;
        if (!lookupTracked(r.slot, r.gen)) {
            r.cancelled = true;
            continue;
        }
        auto& p = r.handle.promise();
        if (r.startedFrame == frames_) continue;
        if (p.waitFrame || time_ + 1e-9 >= p.wakeTime) {
            // Cleared before resuming, so that the next wait in the sequence decides afresh
            // whether it is for a frame or for a time.
            p.waitFrame = false;
            auto h = r.handle;
            resume(r);  // may grow sequences_, so r must not be used after
            (void)h;
        }
    }
    // Finished and stopped sequences go.
    std::vector<Running> keep;
    keep.reserve(sequences_.size());
    for (auto& r : sequences_) {
        if (r.cancelled || r.handle.done()) r.handle.destroy();
        else keep.push_back(r);
    }
    sequences_ = std::move(keep);
}

// ---- Faults ----------------------------------------------------------------------------

std::string Engine::placeOf(const Component* c) const {
    if (!c) return "scene '" + (scene_ ? scene_->file() : std::string("?")) + "'";
    const std::string file = c->object().scene() ? c->object().scene()->file() : "?";
    return "scene '" + file + "', object '" + c->object().path() + "', component " + c->typeName();
}

void Engine::reportMissing(const MissingReference& m, const Component* where) {
    // The component named by the fault comes first; the place where it was caught is the fallback.
    const Component* owner = m.owner ? m.owner : where;
    std::string place = placeOf(owner);
    if (!m.field.empty()) place += ", field " + m.field;
    log_.fault(place, m.detail);
}

void Engine::reportError(const Component* where, const std::string& what) { log_.fault(placeOf(where), what); }

// ---- Services --------------------------------------------------------------------------

bool Engine::openURL(const std::string& nameOrAddress) {
    auto address = settings_.allowedAddress(nameOrAddress);
    if (!address) {
        log_.write("Refused to open '" + nameOrAddress + "': not a link of this game");
        return false;
    }
    while (!linksOpened_.empty() && linksOpened_.front().second <= time_ - 60) linksOpened_.pop_front();
    // The limits use frames and game time. After links at 0, 10 and 20 s, one at 50 s is refused,
    // while at 60 s the first has dropped out and a new one passes.
    const bool thisFrame = !linksOpened_.empty() && linksOpened_.back().first == frames_;
    if (thisFrame || linksOpened_.size() >= kLinksPerMinute) {
        if (!linkRefusalLogged_) log_.write("Refused to open '" + nameOrAddress + "': " + (thisFrame ? "a link was opened in this frame" : "too many links in a minute"));
        // Just the first refusal in a row is logged, until a link gets through again.
        linkRefusalLogged_ = true;
        return false;
    }
    linkRefusalLogged_ = false;
    linksOpened_.push_back({frames_, time_});
    return web_->open(*address);
}

void Engine::runQuit() {
    // The quit request stays set, so each later frame with a scene calls this again. The flag is
    // raised before the scene is told, which also covers a call from inside a quit handler.
    if (quitRun_) return;
    quitRun_ = true;
    if (scene_) scene_->quit();
}

}  // namespace rt
