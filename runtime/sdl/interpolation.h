#pragma once
// Smooth motion at any display rate: the placement of every body after each of the last two
// fixed steps, so a frame can draw bodies part of the way between them.
#include <cstdint>
#include <unordered_map>

#include "runtime/math.h"

namespace rt {
class Engine;
class Object;
class Scene;
}  // namespace rt

namespace rt::sdl {

class Interpolator {
public:
    // Hooks the engine's after-step call; detach before the engine goes.
    void attach(Engine& engine);
    void detach(Engine& engine);
    void record(const Scene& scene);  // after a fixed step

    struct Place {
        Vec2 position;
        float rotation = 0;
    };
    // Where to draw an object `fraction` of the way into the next step. Objects moved since the
    // last step (teleports in a frame call) and objects on no body are drawn where they are.
    Place place(const Object& o, double fraction) const;

private:
    struct Entry {
        Vec2 prev, cur;
        float prevRot = 0, curRot = 0;
        uint64_t step = 0;
    };
    const Scene* scene_ = nullptr;
    uint64_t step_ = 0;
    std::unordered_map<const Object*, Entry> entries_;
};

}  // namespace rt::sdl
