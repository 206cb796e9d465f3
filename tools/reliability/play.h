#pragma once
// What the knock-out and the soak share: the scenes the game ships, a player that presses
// keys, taps, clicks shown buttons and holds them like a thumb on a pad, all from a seed,
// and the resident memory of this process.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/random.h"

namespace rt {
class Engine;
}

namespace rel {

struct ShippedScene {
    std::string file;     // relative to the levels folder
    int buildIndex = -1;  // -1 when the scene plan does not name it
};

// Every scene of the plan in levels/project.json, then every other levels/*.json scene file.
std::vector<ShippedScene> shippedScenes(const std::string& levelsDir, std::string* error = nullptr);
// Only the scene plan, by build index.
std::vector<ShippedScene> planScenes(const std::string& levelsDir, std::string* error = nullptr);

std::string defaultLevelsDir();

// A scene's recorded scripts in levels/solutions/: levels/solutions/<stem>.json, "" when there
// is none, and its <stem>.fail-*.json scripts in name order.
struct RecordedScripts {
    std::string solution;
    std::vector<std::string> fails;
    std::vector<std::string> all() const;  // the solution (if any), then the fail scripts
};
RecordedScripts recordedScripts(const std::string& levelsDir, const std::string& sceneFile);

// Random input, fed once before each frame.
class RandomPlayer {
public:
    explicit RandomPlayer(uint64_t seed) : random_(seed) {}
    void beforeFrame(rt::Engine& engine);
    // After a scene change old buttons and held keys mean nothing.
    void forget(rt::Engine& engine);
    uint64_t actions() const { return actions_; }

private:
    rt::Random random_;
    std::vector<int> heldKeys_;
    std::vector<int> heldPointers_;
    int nextPointer_ = 10;
    uint64_t actions_ = 0;
};

// Resident memory of this process in bytes (from /proc/self/statm).
long residentBytes();

// Plays the loaded scene for up to `frames` frames of 1/60 s, or until the game quits. `input`
// feeds each frame first; the player forgets what it held whenever the game moves on to another
// scene by itself. `after` sees the number of each frame played and ends the run early by
// returning false.
struct Played {
    long frames = 0;    // frames played
    long followed = 0;  // scene changes the game made
};
Played playScene(rt::Engine& engine, RandomPlayer& player, long frames, const std::function<void()>& input,
                 const std::function<bool(long frame)>& after = {});

}  // namespace rel
