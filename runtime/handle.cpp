/*
 * Gives each Tracked a numbered slot and lets references detect that it has gone. The constructor
 * takes a freed slot or grows the table, and records the slot's generation. invalidate() or
 * destruction raises that generation, so references holding the old number stop matching.
 */
#include "runtime/handle.h"

#include <vector>

namespace rt {
namespace {

std::vector<detail::Slot>& slots() { return detail::slots; }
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
    // Skipped when invalidate() has already raised it, so generation 1 ends at 2 either way.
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


void RefBase::missing() const {
    throw MissingReference{owner_, field_ ? field_ : "", empty() ? "not set" : "destroyed"};
}

void raiseMissing(const std::string& detail) { throw MissingReference{nullptr, "", detail}; }

}  // namespace rt
