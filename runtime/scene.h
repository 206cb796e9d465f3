#pragma once
// A scene: its objects in scene-file order, its physics world, and the fixed-step and
// per-frame passes over its components.
#include <memory>
#include <string>
#include <vector>

#include "runtime/fields.h"
#include "runtime/object.h"
#include "runtime/physics.h"

namespace rt {

class Engine;
struct ObjectTemplate;
class VirtualCamera;
class Camera;

class Scene {
public:
    Scene(Engine& engine, std::string file, int buildIndex);
    ~Scene();

    Engine& engine() const { return engine_; }
    const std::string& file() const { return file_; }
    int buildIndex() const { return buildIndex_; }
    double startTime = 0;  // game time when the scene became the current one
    PhysicsWorld& physics() { return *physics_; }

    // Objects.
    Object* create(const std::string& name, Object* parent = nullptr);
    const std::vector<Object*>& objects() const {
        ensureOrder();
        return order_;
    }
    Object* findByPath(const std::string& path) const;
    Object* findByName(const std::string& name) const;  // first shown object of that name
    Object* findByTag(const std::string& tag) const;    // first shown object with that tag
    std::vector<Object*> findAllByTag(const std::string& tag) const;
    // The first shown object that has a T, or null.
    template <class T>
    T* find() const {
        for (Object* o : objects())
            if (o->shown())
                if (T* t = o->get<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findAll() const {
        std::vector<T*> out;
        for (Object* o : objects())
            if (!o->destroyed())
                for (T* t : o->getAll<T>()) out.push_back(t);
        return out;
    }

    // A copy of a template at a position (degrees of rotation), in the scene's root. Past
    // kMaxSpawnedObjects live objects the spawn is a level-data fault (a template that spawns
    // itself would otherwise take every byte of the machine) and nothing is made.
    Object* spawn(const TemplateRef& tpl, Vec2 at, float rotation = 0);
    static constexpr size_t kMaxSpawnedObjects = 20000;
    // Destroying at once makes the object inert now and frees it at the end of the frame.
    void destroy(Object* o, double delay = 0);
    void destroy(Component* c, double delay = 0);

    // Engine passes.
    void startPending();
    void stepComponents();
    void stepPhysics(float dt);
    void frameComponents();
    void lateFrame(float dt);
    void sweep(double now);  // timed destruction, then frees what was destroyed
    void quit();

    // Moving a surviving object between scenes.
    // (A surviving object keeps its components and state; bodies do not cross scenes.)
    std::vector<std::unique_ptr<Object>> detachForTransfer(Object* o);
    void adopt(std::vector<std::unique_ptr<Object>> family);
    std::vector<Object*> survivors() const;

    // Called by the loader after it adds components.
    void createComponents(const std::vector<Component*>& created);
    void markDirty() {
        dirty_ = true;
        orderDirty_ = true;
    }

private:
    void rebuildLists();
    template <class F>
    void eachActive(Component::Callback callback, F&& call);
    void destroyNow(Object* o);
    void dispatch(const PhysicsWorld::Events& ev);
    void freeObjects(const std::vector<Object*>& doomed);

    Engine& engine_;
    std::string file_;
    int buildIndex_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::vector<std::unique_ptr<Object>> owned_;
    void ensureOrder() const;
    mutable std::vector<Object*> order_;  // pre-order: the scene file's order, spawned objects after
    mutable bool orderDirty_ = true;
    bool dirty_ = true;
    std::vector<Component*> components_;
    std::vector<Component*> steppers_, framers_;  // the per-step and per-frame passes
    size_t unstarted_ = 0;  // components that may still need their scene start
    std::vector<Body*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<VirtualCamera*> vcams_;
    std::vector<Camera*> cameras_;
    struct Timed {
        double at;
        uint32_t slot, gen;
        bool isObject;
    };
    std::vector<Timed> timed_;
    std::vector<Component*> deadComponents_;
    bool anyDead_ = false;
    uint64_t raiseCounter_ = 0;
};

}  // namespace rt
