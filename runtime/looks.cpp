/*
 * Holds painters by name in one shared table, with colour and scatter helpers for them.
 */
#include "runtime/looks.h"

namespace rt {

Looks& Looks::get() {
    // Built on first use, so static registrations in other files find it ready.
    static Looks looks;
    return looks;
}

const Look* Looks::find(const std::string& name) const {
    auto it = looks_.find(name);
    return it == looks_.end() ? nullptr : &it->second;
}

Color shade(Color c, float amount) {
    if (amount < 0) {
        const float k = 1 + amount;
        return {c.r * k, c.g * k, c.b * k, c.a};
    }
    return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

float hash01(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9e3779b1u ^ (b + 0x7f4a7c15u) * 0x85ebca6bu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    // 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0x1000000);
}

}  // namespace rt
