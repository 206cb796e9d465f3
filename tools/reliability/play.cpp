/*
 * Picks scenes and recorded scripts out of a levels folder, then plays a loaded scene in fixed
 * steps of 1/60 s. The scene list starts from the plan and is filled up from the folder, with
 * sorting wherever directory order would otherwise show. During play the caller's input callback
 * runs before each frame; for random play it calls beforeFrame, which keeps the keys and pointers
 * it holds from one frame to the next. The play loop has them released once the engine's scene has
 * changed. Repeating a run from its seed depends on the order of the random draws, so adding or
 * moving one changes what follows.
 */
#include "tools/reliability/play.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "runtime/engine.h"
#include "runtime/scene_file.h"
#include "runtime/settings.h"
#include "runtime/ui.h"

namespace rel {

namespace fs = std::filesystem;

std::string defaultLevelsDir() { return std::string(QUADS_SOURCE_DIR) + "/levels"; }

Played playScene(rt::Engine& engine, RandomPlayer& player, long frames, const std::function<void()>& input,
                 const std::function<bool(long)>& after) {
    Played played;
    rt::Scene* scene = engine.scene();
    for (long f = 0; f < frames && !engine.quitRequested(); ++f) {
        input();
        engine.frame(1.0 / 60);
        ++played.frames;
        // The old pointer is only compared, not followed, since its scene may be gone by now.
        // Under a recorded script the player holds nothing, so forget does nothing.
        if (engine.scene() != scene) {
            scene = engine.scene();
            player.forget(engine);
            ++played.followed;
        }
        if (after && !after(f)) break;
    }
    return played;
}

std::vector<ShippedScene> planScenes(const std::string& levelsDir, std::string* error) {
    std::string err;
    const rt::Settings s = rt::loadSettings(levelsDir + "/project.json", &err);
    // Overwritten on success too, so a caller's earlier message does not linger.
    if (error) *error = err;
    std::vector<ShippedScene> out;
    for (auto& [index, file] : s.scenes) out.push_back({file, index});
    return out;
}

std::vector<ShippedScene> shippedScenes(const std::string& levelsDir, std::string* error) {
    std::vector<ShippedScene> out = planScenes(levelsDir, error);
    std::set<std::string> seen;
    // Normalised so that a plan entry such as "./a.json" matches the bare "a.json" found in the
    // folder and is not listed twice.
    for (auto& s : out) seen.insert(fs::path(s.file).lexically_normal().string());
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop, leaving just the
    // plan's scenes.
    for (auto& e : fs::directory_iterator(levelsDir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json" && e.path().filename() != "project.json")
            files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    for (auto& f : files)
        if (seen.insert(f).second) out.push_back({f, -1});
    return out;
}

RecordedScripts recordedScripts(const std::string& levelsDir, const std::string& sceneFile) {
    const std::string stem = fs::path(sceneFile).stem().string();
    const fs::path dir = fs::path(levelsDir) / "solutions";
    RecordedScripts r;
    std::error_code ec;
    if (fs::is_regular_file(dir / (stem + ".json"), ec)) r.solution = (dir / (stem + ".json")).string();
    for (auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        // For "a.json" the prefix is "a.fail-", so "a.fail-1.json" is taken while "ab.fail-1.json"
        // and the solution "a.json" are not.
        if (name.rfind(stem + ".fail-", 0) == 0 && e.path().extension() == ".json") r.fails.push_back(e.path().string());
    }
    std::sort(r.fails.begin(), r.fails.end());
    return r;
}

std::vector<std::string> RecordedScripts::all() const {
    std::vector<std::string> out;
    if (!solution.empty()) out.push_back(solution);
    out.insert(out.end(), fails.begin(), fails.end());
    return out;
}

namespace {

// The keys a player of this game reaches for: arrows and WASD, jump, swap, pause, confirm.
const rt::Key kKeys[] = {rt::Key::Left, rt::Key::Right, rt::Key::Up,     rt::Key::Down, rt::Key::A,
                         rt::Key::D,    rt::Key::W,     rt::Key::Space,  rt::Key::Tab,  rt::Key::Return,
                         rt::Key::Escape, rt::Key::Q,   rt::Key::E,      rt::Key::S};

// Gathered afresh for each use, so no button pointer is kept across frames.
std::vector<rt::Button*> shownButtons(rt::Engine& engine) {
    std::vector<rt::Button*> out;
    if (!engine.scene()) return out;
    for (rt::Button* b : engine.scene()->findAll<rt::Button>())
        if (b->valid() && b->enabled && b->interactable && b->object().shown()) out.push_back(b);
    return out;
}

}  // namespace

// Releases go to the engine before the lists are cleared, as the lists are the sole record of what
// is down. They do not count as actions.
void RandomPlayer::forget(rt::Engine& engine) {
    for (int k : heldKeys_) engine.keyUp(static_cast<rt::Key>(k));
    for (int p : heldPointers_) engine.pointerUpOn(p);
    heldKeys_.clear();
    heldPointers_.clear();
}

void RandomPlayer::beforeFrame(rt::Engine& engine) {
    constexpr int nKeys = static_cast<int>(std::size(kKeys));
    // Held keys go up after a while; escape is let go at once so the game is not paused for good.
    for (size_t i = 0; i < heldKeys_.size();) {
        // The draw comes before the escape test, so each held key uses one number whichever key it
        // is. At 8 in 100 a key stays down about 12 frames.
        if (random_.range(0, 100) < 8 || heldKeys_[i] == static_cast<int>(rt::Key::Escape)) {
            engine.keyUp(static_cast<rt::Key>(heldKeys_[i]));
            heldKeys_.erase(heldKeys_.begin() + static_cast<long>(i));
            ++actions_;
        } else {
            // Advances only when nothing was erased, because erasing moves the next key into this
            // position.
            ++i;
        }
    }
    for (size_t i = 0; i < heldPointers_.size();) {
        if (random_.range(0, 100) < 10) {
            engine.pointerUpOn(heldPointers_[i]);
            heldPointers_.erase(heldPointers_.begin() + static_cast<long>(i));
            ++actions_;
        } else {
            ++i;
        }
    }
    // One roll starts at most one new action: 0 to 11 a key, 12 to 15 a tap, 16 to 19 a button,
    // and from 20 up nothing.
    const int roll = random_.range(0, 100);
    if (roll < 12) {
        // A key goes down (a direction held like a pad's stick, the others pressed).
        const rt::Key k = kKeys[random_.range(0, nKeys)];
        if (k == rt::Key::Escape && random_.range(0, 4) != 0) return;
        if (std::find(heldKeys_.begin(), heldKeys_.end(), static_cast<int>(k)) == heldKeys_.end()) {
            engine.keyDown(k);
            heldKeys_.push_back(static_cast<int>(k));
            ++actions_;
        }
    } else if (roll < 16) {
        // A tap somewhere on the screen, in reference pixels.
        const rt::Vec2 res = engine.settings().referenceResolution;
        const rt::Vec2 at{static_cast<float>(random_.range(0, static_cast<int>(res.x))),
                          static_cast<float>(random_.range(0, static_cast<int>(res.y)))};
        engine.primaryDown();
        engine.primaryUp();
        engine.pointerDown(0, at);
        engine.pointerUp(0, at);
        ++actions_;
    } else if (roll < 20) {
        // A click, or a thumb held, on one of the shown buttons.
        auto buttons = shownButtons(engine);
        if (buttons.empty()) return;
        rt::Button* b = buttons[static_cast<size_t>(random_.range(0, static_cast<int>(buttons.size())))];
        if (random_.range(0, 2) == 0) {
            engine.clickOn(*b);
        } else if (heldPointers_.size() < 3) {
            // Ids count up from 10 and are not reused, so a held pointer cannot clash with the
            // tap's pointer 0.
            const int p = nextPointer_++;
            engine.pointerDownOn(p, *b);
            heldPointers_.push_back(p);
        }
        ++actions_;
    }
}

long residentBytes() {
    std::ifstream in("/proc/self/statm");
    long size = 0, resident = 0;
    in >> size >> resident;
    // The file counts in pages: 1000 resident pages of 4096 bytes give 4096000. If it cannot be
    // read, the result is 0.
    return resident * ::sysconf(_SC_PAGESIZE);
}

}  // namespace rel
