#pragma once
// The base of every component: the calls the engine makes, the enabled flag, and the timed
// sequences a component runs.
#include <string>
#include <type_traits>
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

    // Calls from the engine; all optional. Each class declares the ones it overrides (RT_COMPONENT
    // works it out), and the engine calls only those: most objects hear no contacts at all.
    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onStep() {}
    virtual void onContactBegin(const Contact&) {}
    virtual void onContactContinue(const Contact&) {}
    virtual void onContactEnd(const Contact&) {}
    virtual void onTriggerEnter(const Contact&) {}
    virtual void onTriggerStay(const Contact&) {}
    virtual void onTriggerExit(const Contact&) {}
    enum Callback : unsigned {
        kContactBegin = 1,
        kContactContinue = 2,
        kContactEnd = 4,
        kTriggerEnter = 8,
        kTriggerStay = 16,
        kTriggerExit = 32,
        kFrame = 64,
        kStep = 128,
    };
    virtual unsigned callbacks() const = 0;  // the Callback bits this class overrides
    // Takes one call by its name; a bare number does not convert.
    bool hears(Callback callback) const { return heard() & callback; }
    unsigned heard() const {
        if (heard_ & kUnknown) heard_ = callbacks();
        return heard_;
    }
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
    static constexpr unsigned kUnknown = 1u << 31;
    mutable unsigned heard_ = kUnknown;
};

}  // namespace rt

namespace rt {

// The calls a class overrides, seen at compile time: a call named in C or any base between C and
// Component has a member pointer of that class, an inherited default one of Component.
template <class C>
constexpr unsigned declaredCallbacks() {
    using Handler = void (Component::*)(const Contact&);
    using Tick = void (Component::*)();
    unsigned m = 0;
    if (!std::is_same_v<decltype(&C::onContactBegin), Handler>) m |= Component::kContactBegin;
    if (!std::is_same_v<decltype(&C::onContactContinue), Handler>) m |= Component::kContactContinue;
    if (!std::is_same_v<decltype(&C::onContactEnd), Handler>) m |= Component::kContactEnd;
    if (!std::is_same_v<decltype(&C::onTriggerEnter), Handler>) m |= Component::kTriggerEnter;
    if (!std::is_same_v<decltype(&C::onTriggerStay), Handler>) m |= Component::kTriggerStay;
    if (!std::is_same_v<decltype(&C::onTriggerExit), Handler>) m |= Component::kTriggerExit;
    if (!std::is_same_v<decltype(&C::onFrame), Tick>) m |= Component::kFrame;
    if (!std::is_same_v<decltype(&C::onStep), Tick>) m |= Component::kStep;
    return m;
}

}  // namespace rt

// Inside every concrete component class: gives it its registered name and declares its calls.
#define RT_COMPONENT(Class)                                                 \
public:                                                                     \
    static constexpr const char* kTypeName = #Class;                        \
    const char* typeName() const override { return kTypeName; }             \
    unsigned callbacks() const override { return ::rt::declaredCallbacks<Class>(); }
