#include "runtime/handle.h"

#include <vector>

namespace rt {
namespace {

struct Slot {
    Tracked* target = nullptr;
    uint32_t generation = 1;
};

// Slot 0 is never used, so an empty reference is all zeros. Freed slots are reused with a
// new generation, so an old reference to them reads as missing.
std::vector<Slot>& slots() {
    static std::vector<Slot> table(1);
    return table;
}
std::vector<uint32_t>& freeSlots() {
    static std::vector<uint32_t> list;
    return list;
}

}  // namespace

Tracked::Tracked() {
    auto& table = slots();
    auto& free = freeSlots();
    if (!free.empty()) {
        slot_ = free.back();
        free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(table.size());
        table.push_back({});
    }
    table[slot_].target = this;
    generation_ = table[slot_].generation;
}

Tracked::~Tracked() {
    auto& table = slots();
    if (table[slot_].target == this) table[slot_].target = nullptr;
    if (table[slot_].generation == generation_) ++table[slot_].generation;
    freeSlots().push_back(slot_);
}

void Tracked::invalidate() {
    auto& s = slots()[slot_];
    if (s.generation == generation_) {
        ++s.generation;
        s.target = nullptr;
    }
}

bool Tracked::valid() const { return slots()[slot_].generation == generation_; }

Tracked* lookupTracked(uint32_t slot, uint32_t generation) {
    auto& table = slots();
    if (slot >= table.size() || table[slot].generation != generation) return nullptr;
    return table[slot].target;
}

void RefBase::missing() const {
    throw MissingReference{owner_, field_ ? field_ : "", empty() ? "not set" : "destroyed"};
}

void raiseMissing(const std::string& detail) { throw MissingReference{nullptr, "", detail}; }

}  // namespace rt
