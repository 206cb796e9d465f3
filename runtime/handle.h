#pragma once
// Handles that read as missing once their target is destroyed, and the fault raised when a
// missing one is used. A level-data fault stops the callback or sequence step that met it.
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

class Component;
class Tracked;

namespace detail {
struct Slot {
    Tracked* target = nullptr;
    uint32_t generation = 1;
};
// Slot 0 is never used, so an empty reference is all zeros. Freed slots are reused with a
// new generation, so an old reference to them reads as missing. (Inline: it is on every
// reference's path.)
inline std::vector<Slot> slots(1);
}  // namespace detail

// Anything a reference can name: objects (and their nodes) and components.
class Tracked {
public:
    Tracked();
    virtual ~Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }
    // Destroyed things read as missing from this moment on, even before they are freed.
    void invalidate();
    bool valid() const { return detail::slots[slot_].generation == generation_; }

private:
    uint32_t slot_;
    uint32_t generation_;
};

inline Tracked* lookupTracked(uint32_t slot, uint32_t generation) {
    const auto& table = detail::slots;
    if (slot >= table.size() || table[slot].generation != generation) return nullptr;
    return table[slot].target;
}

// Thrown by a missing reference's use; caught at the callback or sequence boundary, never by
// the game. `place` names the scene object, component and field.
struct MissingReference {
    const Component* owner = nullptr;
    std::string field;
    std::string detail;
};

class RefBase {
public:
    // Ties the reference to the field that holds it, so a fault can name its place.
    void bind(const Component* owner, const char* field) { owner_ = owner; field_ = field; }
    void reset() { slot_ = 0; generation_ = 0; }
    bool empty() const { return slot_ == 0; }
    const char* fieldName() const { return field_; }
    const Component* owner() const { return owner_; }
    Tracked* target() const { return slot_ ? lookupTracked(slot_, generation_) : nullptr; }
    void setTarget(const Tracked* t) {
        slot_ = t ? t->slot() : 0;
        generation_ = t ? t->generation() : 0;
    }
    [[noreturn]] void missing() const;

private:
    uint32_t slot_ = 0, generation_ = 0;
    const Component* owner_ = nullptr;
    const char* field_ = "";
};

// A reference to an object, its node or one of its components. Reads as empty when the
// level data left it unset or its target was destroyed; using it then is a level-data fault.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(T* p) { set(p); }  // NOLINT: a plain pointer is a reference
    void set(T* p) { setTarget(p); }
    Ref& operator=(T* p) { set(p); return *this; }
    // Targets are typed when set (the loader picks a T, set() takes a T*), and a reused slot
    // has a new generation, so the cast cannot meet another type.
    T* get() const { return static_cast<T*>(target()); }
    T* operator->() const {
        T* p = get();
        if (!p) missing();
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* p) const { return get() == p; }
};

// Raises a level-data fault that is not tied to a field (a "find the one X" that found none).
[[noreturn]] void raiseMissing(const std::string& detail);

}  // namespace rt
