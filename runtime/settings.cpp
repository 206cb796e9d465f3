/*
 * Turns the project's JSON settings into a checked Settings value and answers lookups on it.
 * loadSettings() reads the text and passes it to parseSettings(), which starts from the defaults
 * and overwrites them key by key. The first problem abandons everything read so far and returns
 * plain defaults with a message, so a caller never receives a half-applied file. Layer names
 * become indices here, and those indices select the rows and bits of the collision table.
 */
#include "runtime/settings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/scene_file.h"

namespace rt {

int Settings::layer(const std::string& name) const {
    // Unused slots are skipped, so looking up an empty name gives -1 instead of the first free
    // index. If a name appears twice, the lower index wins.
    for (int i = 0; i < 32; ++i)
        if (!layers[i].empty() && layers[i] == name) return i;
    return -1;
}

Settings Settings::defaults() {
    Settings s;
    s.layers[0] = "Default";
    // Every pair of layers collides until an "ignore" entry clears its bits.
    s.collides.fill(0xFFFFFFFFu);
    return s;
}

bool isWebAddress(const std::string& a) {
    const bool https = a.rfind("https://", 0) == 0, http = a.rfind("http://", 0) == 0;
    if (!https && !http) return false;
    const size_t hostStart = https ? 8 : 7;
    if (a.size() <= hostStart || a[hostStart] == '/' || a.size() > 2048) return false;
    // The unsigned type matters: as signed char, the bytes of non-ASCII text could be negative and
    // would fail the "<= 0x20" test.
    for (unsigned char c : a)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
    return true;
}

std::optional<std::string> Settings::allowedAddress(const std::string& nameOrAddress) const {
    // A link name takes precedence over an address. If the name exists but its address is not
    // acceptable, the answer is empty and the list is not searched further.
    if (auto it = links.find(nameOrAddress); it != links.end())
        return isWebAddress(it->second) ? std::optional(it->second) : std::nullopt;
    // The whole string must equal a listed address; a longer path under the same host does not
    // match. The check is repeated because links is a public field that can be filled without
    // parseSettings().
    for (auto& [name, address] : links)
        if (address == nameOrAddress && isWebAddress(address)) return address;
    return std::nullopt;
}

namespace {

// A file the plan names: a relative path that stays inside levels/.
bool insideLevels(const std::string& f) {
    const std::filesystem::path p(f);
    // Three tests are needed because on Windows "C:x" has a root name and "\x" a root directory,
    // yet neither is absolute.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Compares whole path parts without touching the disk: "a..b.json" passes, while
    // "sub/../x.json" is refused even though it would end up inside.
    return std::none_of(p.begin(), p.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

}  // namespace

Settings parseSettings(const std::string& text, const std::string& file, std::string* error) {
    Settings s = Settings::defaults();
    json j;
    std::string err;
    // Adds the file name to the message and yields the defaults, so each check below can return
    // its result directly. A null error only drops the message.
    auto fail = [&](const std::string& m) {
        if (error) *error = file + ": " + m;
        return Settings::defaults();
    };
    if (!parseJsonText(text, file, j, err)) {
        if (error) *error = err;
        return Settings::defaults();
    }
    if (!j.is_object()) return fail("project settings are one object");
    try {
        for (auto& [k, v] : j.items()) {
            if (k == "fixedStep") {
                const float step = v.get<float>();
                // The negated form also refuses NaN. Both sides are floats, so 0.1 in the file
                // becomes 0.1f and passes the upper bound.
                if (!(step >= 0.001f && step <= 0.1f)) return fail("\"fixedStep\" must be between 0.001 and 0.1 seconds");
                s.fixedStep = step;
            } else if (k == "gravity") {
                auto small = [](const json& g) { return g.is_number() && std::abs(g.get<double>()) <= 1000; };
                if (!v.is_array() || v.size() != 2) return fail("\"gravity\" must be [x, y]");
                if (!small(v[0]) || !small(v[1])) return fail("\"gravity\" must be [x, y], each from -1000 to 1000");
                s.gravity = {v[0].get<float>(), v[1].get<float>()};
            } else if (k == "queriesHitTriggers") {
                s.queriesHitTriggers = v.get<bool>();
            } else if (k == "referenceResolution") {
                if (!v.is_array() || v.size() != 2) return fail("\"referenceResolution\" must be [width, height]");
                if (!v[0].is_number() || !v[1].is_number() || !(v[0].get<double>() >= 1 && v[0].get<double>() <= 16384) ||
                    !(v[1].get<double>() >= 1 && v[1].get<double>() <= 16384))
                    return fail("\"referenceResolution\" must be positive, at most 16384");
                s.referenceResolution = {v[0].get<float>(), v[1].get<float>()};
            } else if (k == "layers") {
                if (!v.is_array() || v.size() > 32) return fail("\"layers\" must be a list of at most 32 names");
                // Clears the default name too, so the file's list replaces the names entirely;
                // slot 0 may be filled again after the loop.
                s.layers = {};
                for (size_t i = 0; i < v.size(); ++i) s.layers[i] = v[i].get<std::string>();
            } else if (k == "collisions") {
                // {"LayerA": ["LayerB", ...]}: pairs that do NOT collide are listed under "ignore".
                if (!v.is_object()) return fail("\"collisions\" must be an object");
                for (auto& [mode, pairs] : v.items()) {
                    if (mode != "ignore") return fail("\"collisions\" takes only \"ignore\"");
                    for (auto& p : pairs) {
                        if (!p.is_array() || p.size() != 2) return fail("each ignored pair is [layer, layer]");
                        // Names are looked up among the layers stored so far, so a pair resolves
                        // only once its names are in s.layers.
                        const int a = s.layer(p[0].get<std::string>()), b = s.layer(p[1].get<std::string>());
                        if (a < 0 || b < 0) return fail("unknown layer in " + p.dump());
                        // Both directions are cleared to keep the table symmetric, since
                        // layersCollide() reads one bit only. Ignoring layers 1 and 3 turns off
                        // bit 3 of collides[1] and bit 1 of collides[3]. A pair naming one layer
                        // twice stops it colliding with itself.
                        s.collides[a] &= ~(1u << b);
                        s.collides[b] &= ~(1u << a);
                    }
                }
            } else if (k == "scenes") {
                if (!v.is_object()) return fail("\"scenes\" maps build indices to scene files");
                for (auto& [index, f] : v.items()) {
                    size_t used = 0;
                    int i = -1;
                    try {
                        i = std::stoi(index, &used);
                    } catch (const std::exception&) {
                        used = 0;
                    }
                    // used counts the characters stoi() consumed: "12a" gives 2 of 3 and is
                    // refused. An empty key throws and leaves i at -1, which the range test
                    // catches. "7" and "07" both mean index 7, and the one visited later is kept.
                    if (used != index.size() || i < 0 || i > 999) return fail("scene index \"" + index + "\" is not a build index");
                    if (!f.is_string() || f.get<std::string>().empty()) return fail("scene " + index + " needs a file name");
                    if (!insideLevels(f.get<std::string>()))
                        return fail("scene " + index + ": '" + f.get<std::string>() + "' is not a file inside levels/");
                    s.scenes[i] = f.get<std::string>();
                }
            } else if (k == "links") {
                if (!v.is_object()) return fail("\"links\" maps names to web addresses");
                for (auto& [name, address] : v.items()) {
                    if (!address.is_string() || !isWebAddress(address.get<std::string>()))
                        return fail("link \"" + name + "\" is not an http or https address");
                    s.links[name] = address.get<std::string>();
                }
            } else if (k == "tags") {
                if (!v.is_array()) return fail("\"tags\" must be a list of tag names");
                for (auto& t : v) {
                    if (!t.is_string() || t.get<std::string>().empty()) return fail("each tag is a name");
                    s.tags.insert(t.get<std::string>());
                }
            } else if (k == "carried") {
                if (!v.is_array()) return fail("\"carried\" must be a list of {\"template\": file, \"after\": build index}");
                for (auto& c : v) {
                    // A missing key reads as null and so fails its type test, and the size test
                    // then refuses extra keys. is_object() must come first because value() throws
                    // on other kinds.
                    if (!c.is_object() || !c.value("template", json()).is_string() || !c.value("after", json()).is_number_integer() ||
                        c.size() != 2)
                        return fail("each carried object is {\"template\": file, \"after\": build index}");
                    if (!insideLevels(c["template"].get<std::string>()))
                        return fail("carried '" + c["template"].get<std::string>() + "' is not a file inside levels/");
                    s.carried.push_back({c["template"].get<std::string>(), c["after"].get<int>()});
                }
            } else if (k == "velocityIterations" || k == "positionIterations") {
                // Each costs a pass over every contact a step.
                if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > 100)
                    return fail("\"" + k + "\" must be a whole number from 1 to 100");
                (k == "velocityIterations" ? s.velocityIterations : s.positionIterations) = v.get<int>();
            } else if (k != "comment") {
                return fail("unknown setting \"" + k + "\"");
            }
        }
    } catch (const json::exception& e) {
        // Reached when a get() above meets the wrong kind, such as text for "queriesHitTriggers".
        return fail(std::string("wrong kind of value: ") + e.what());
    }
    // Restores "Default" when the file left slot 0 empty and did not use that name in another
    // slot.
    if (s.layer("Default") < 0 && s.layers[0].empty()) s.layers[0] = "Default";
    // Clearing the message lets a caller who reuses one string tell success from an earlier
    // failure.
    if (error) error->clear();
    return s;
}

Settings loadSettings(const std::string& file, std::string* error) {
    std::string text, problem;
    if (!readTextFile(file, text, problem)) {
        if (error) *error = problem;
        return Settings::defaults();
    }
    return parseSettings(text, file, error);
}

}  // namespace rt
