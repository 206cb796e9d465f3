#pragma once
// The designer's inspector (F1 in a debug build or a `--dev` run): the object tree, the selected
// object's components with their fields (numbers and switches editable), the touching pairs,
// the colliders drawn over the scene, and play that pauses and goes one fixed step at a time.
// Built only where Dear ImGui is found; never in the browser build.
#include <SDL.h>

#include "runtime/object.h"

namespace rt {
class Engine;
}  // namespace rt

namespace rt::sdl {

class SceneRenderer;

class Inspector {
public:
    Inspector(SDL_Window* window, SDL_Renderer* renderer);
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    // True when the inspector took the event (F1, or input over its windows while it is open).
    bool handle(const SDL_Event& event);
    // How long the engine should advance this frame: dt, or 0 while paused, or one fixed step.
    double advance(Engine& engine, double dt);
    // Drawn over the finished frame, before it is presented.
    void draw(Engine& engine, const SceneRenderer& renderer);
    bool open() const { return open_; }

private:
    void tree(Object& o);
    void fields(Engine& engine, Object& o);
    void contacts(Engine& engine);
    void colliders(Engine& engine, const SceneRenderer& renderer);

    SDL_Renderer* renderer_;
    bool open_ = false, paused_ = false, stepOnce_ = false, showColliders_ = true;
    Ref<Object> selected_;
};

}  // namespace rt::sdl
