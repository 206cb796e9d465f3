#pragma once
// The base of every component: the calls the engine makes, the enabled flag, and the timed
// sequences a component runs.
#include <string>
#include <vector>

#include "runtime/handle.h"
#include "runtime/math.h"
#include "runtime/sequence.h"

namespace rt {

class Object;
class Collider;
class Body;
class Scene;
class Engine;
struct TypeInfo;

// What a contact or trigger handler sees of the other side.
struct Contact {
    Collider* other = nullptr;   // the other collider
    Collider* self = nullptr;    // this side's collider
    const std::string& tag() const;  // the other collider's object's tag
    Object* otherObject() const;
    Body* otherBody() const;
};

class Component : public Tracked {
public:
    ~Component() override;

    virtual const char* typeName() const = 0;
    const TypeInfo& type() const;

    // Switched-off components get no per-step or per-frame calls but still hear contacts;
    // their scene start runs when they are first enabled.
    bool enabled = true;

    Object& object() const { return *object_; }
    bool started() const { return started_; }

    // Calls from the engine; all optional.
    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onFrame() { unheard_ |= 64u; }
    virtual void onStep() { unheard_ |= 128u; }
    // (The defaults note that they were not overridden, so the engine stops calling them.)
    virtual void onContactBegin(const Contact&) { unheard_ |= 1u; }
    virtual void onContactContinue(const Contact&) { unheard_ |= 2u; }
    virtual void onContactEnd(const Contact&) { unheard_ |= 4u; }
    virtual void onTriggerEnter(const Contact&) { unheard_ |= 8u; }
    virtual void onTriggerStay(const Contact&) { unheard_ |= 16u; }
    virtual void onTriggerExit(const Contact&) { unheard_ |= 32u; }
    bool hears(unsigned callback) const { return !(unheard_ & callback); }
    virtual void onQuit() {}

    // Timed sequences. Starting one runs its first step at once; many may run side by side.
    void start(Sequence seq);
    void stopAllSequences();

    // What the engine offers components.
    Engine& engine() const;
    Scene& scene() const;
    double time() const;        // game time in seconds
    float fixedStep() const;    // the fixed physics step length

protected:
    Component() = default;

private:
    friend class Object;
    friend class Scene;
    friend class Engine;
    Object* object_ = nullptr;
    bool started_ = false;
    unsigned unheard_ = 0;
};

}  // namespace rt

// Inside a component class: gives it its registered name.
#define RT_COMPONENT(Class)                                  \
public:                                                      \
    static constexpr const char* kTypeName = #Class;         \
    const char* typeName() const override { return kTypeName; }
