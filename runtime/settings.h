#pragma once
// The project's settings (levels/project.json): fixed step, gravity, named layers and which
// pairs of them collide, the scene plan, the tags the levels use, and the web addresses the game may open.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/math.h"

namespace rt {

struct Settings {
    float fixedStep = 0.02f;
    Vec2 gravity{0, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    bool queriesHitTriggers = true;
    Vec2 referenceResolution{1920, 1080};

    std::array<std::string, 32> layers{};  // index → name; "" is unused
    std::array<uint32_t, 32> collides{};   // bit j of collides[i]: layers i and j collide

    std::map<int, std::string> scenes;     // build index → scene file, relative to levels/
    std::map<std::string, std::string> links;  // link name → http(s) address
    std::set<std::string> tags;  // every tag the levels may use; the strict check holds them to it
    // Objects a player's run brings along from a scene of the plan (the main menu's music): a run
    // started past that scene begins with a copy of each, as if it had come that way.
    struct Carried {
        std::string templateFile;  // relative to levels/
        int after = 0;             // the build index of the scene that makes it
    };
    std::vector<Carried> carried;

    int layer(const std::string& name) const;  // -1 when unknown
    bool layersCollide(int a, int b) const { return (collides[a] >> b) & 1u; }
    // The address for a link name, or the address itself when it is one of the listed ones.
    std::optional<std::string> allowedAddress(const std::string& nameOrAddress) const;

    static Settings defaults();
};

// Reads a settings file; on failure returns the defaults and sets `error` (file, line, column).
Settings loadSettings(const std::string& file, std::string* error);
Settings parseSettings(const std::string& text, const std::string& file, std::string* error);

// Only plain http and https addresses with a host and no spaces or control characters.
bool isWebAddress(const std::string& address);

}  // namespace rt
