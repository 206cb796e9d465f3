#pragma once
// The controllers' stage (tests/scenes/controllers_stage.json) with a member of the controller family on
// the red quad, its fields taken from the stage's roles or filled by name; extra objects and field
// values on top.
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "harness.h"
#include "level_fixture.h"
#include "game/quads/swap_controller.h"
#include "runtime/fields.h"

namespace ctl {

using json = nlohmann::ordered_json;

struct Member {
    const char* type;
    // At most four names, the length of the `anims` table in controllerJson. They can differ from
    // the handlers: the second slot of Swap3ButtonLv8 holds Blue, but its handler is "Violet".
    std::vector<std::string> quads;    // stage objects in the member's slot order
    std::vector<std::string> handlers; // selection handlers in slot order, or {"Swap"}
    const char* rig = nullptr;         // the stage's rig object for `cm`
};

inline const std::vector<Member>& members() {
    static const std::vector<Member> all{
        {"Swap2Button", {"Red", "Violet"}, {"Red", "Violet"}},
        {"Swap2ButtonLv4", {"Red", "Violet"}, {"Red", "Violet"}, "Rig3"},
        {"Swap2ButtonLv5", {"Red", "Orange"}, {"Red", "Violet"}},  // the violet fields drive the orange quad
        {"SwapPalyers", {"Red", "Violet"}, {"Swap"}},
        {"Swap3ButtonLv6", {"Red", "Violet", "Orange"}, {"Red", "Violet", "Orange"}, "Rig6"},
        {"Swap3ButtonLv8", {"Red", "Blue", "Orange"}, {"Red", "Violet", "Orange"}, "Rig6"},
        {"Swap3Button", {"Red", "Orange", "Blue"}, {"Red", "Orange", "Blue"}},
        {"Swap3Players", {"Red", "Orange", "Blue"}, {"Swap"}},
        {"Swap4button", {"Red", "Blue", "Orange", "Violet"}, {"Red", "Blue", "Orange", "Violet"}, "Rig9"},
        {"Swap4ButtonLv15", {"Red", "Violet", "Orange", "Violet2"}, {"Red", "Violet1", "Orange", "Violet2"}},
    };
    return all;
}

inline const Member& member(const std::string& type) {
    for (auto& m : members())
        if (type == m.type) return m;
    throw std::runtime_error("no member " + type);
}

// Every field of the component that the stage has something for.
inline json controllerJson(const Member& m, const json& extra) {
    const rt::TypeInfo* info = rt::Registry::get().find(m.type);
    json c = {{"type", m.type}};
    // The quads, their ground checks and animators, the HUD, the swap control and the narration
    // come from the stage's roles; the rest by name.
    const std::map<std::string, std::string> byName{
        {"grey", "Grey"}, {"Door", "Door"}, {"D", "D"}, {"c1", "CamPlay"}, {"c2", "CamRescue"}, {"peffect", "PEffect"},
        {"effect", "templates/effects/loss.json"}, {"swapanim", "SwapHint"}, {"anim1", "SwapHint"},
        {"film", "Film"}, {"orangecolor", "OrangeColor"}, {"bluecolor", "BlueColor"}, {"Pointer", "Pointer"}};
    for (const rt::FieldInfo& f : info->fields) {
        const std::string& n = f.name;
        if (auto it = byName.find(n); it != byName.end()) c[n] = it->second;
        else if (n.rfind("whatisground", 0) == 0) c[n] = json::array({"Ground"});
        else if (n == "cm") c[n] = m.rig;
    }
    // Markers: the fields after the rescue band or the smoothing, named …pointer…, and `vp`.
    size_t marker = 0;
    for (const rt::FieldInfo& f : info->fields) {
        const std::string& n = f.name;
        if (n.find("pointer") == std::string::npos && n != "vp") continue;
        if (n == "Pointer") continue;
        const bool anchors = info->field("Pointer") != nullptr;
        c[n] = (anchors ? "Anchors/" : "Markers/") + m.quads[marker++];
    }
    c["gravity"] = 1.5;
    if (info->field("miny")) {
        c["miny"] = -1;
        c["maxy"] = 2;
    }
    for (auto& [k, v] : extra.items()) c[k] = v;
    return c;
}

// Components added to stage objects by name: {"Blue": [{"type": "BluePlayer", …}]}.
inline json added;

// Writes a scene: the stage, the member on the red quad, and more objects.
inline std::string scene(const std::string& type, const json& fields = json::object(),
                         const json& objects = json::array()) {
    std::ifstream in("tests/scenes/controllers_stage.json");
    json stage = json::parse(in);
    for (auto& o : stage["objects"])
        if (o.value("template", "") == "templates/red.json")
            o["components"] = json::array({{{"type", "AudioSource"}, {"clip", "collectible.wav"}},
                                           controllerJson(member(type), fields)});
    for (auto& o : objects) stage["objects"].push_back(o);
    for (auto& o : stage["objects"]) {
        std::string name = o.value("name", "");
        if (name.empty() && o.contains("template")) {
            const std::string t = o["template"];
            name = t.substr(t.rfind('/') + 1, t.size() - t.rfind('/') - 6);
            name[0] = static_cast<char>(std::toupper(name[0]));
        }
        if (added.contains(name))
            for (auto& c : added[name]) o["components"].push_back(c);
    }
    added = json::object();
    return test::writeFile(type + ".json", stage.dump(1));
}

struct Stage : fixture::Level {
    explicit Stage(const std::string& type, const json& fields = json::object(), const json& objects = json::array())
        : Level(scene(type, fields, objects)), m(member(type)) {
        EXPECT_TRUE(loaded) << type;
        run(0.5);  // settle on the ground
    }
    const Member& m;
    rt::Component& ctl() {
        for (auto& c : obj("Red").components())
            if (std::string(c->typeName()) == m.type) return *c;
        throw std::runtime_error("no controller");
    }
    game::SwapController& sc() { return dynamic_cast<game::SwapController&>(ctl()); }
    json read(const std::string& name) { return ctl().type().field(name)->write(ctl()); }
    void call(const std::string& op) { engine.call(ctl(), op); }
    void step() { engine.frame(0.02); }
    rt::Body& body(size_t slot) { return get<rt::Body>(m.quads[slot]); }
};

}  // namespace ctl
