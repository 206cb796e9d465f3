/*
 * Plays a scene under a timeline script and prints its state as lines of JSON. runSim reads the
 * script, loads the scene and repeats one cycle: the player feeds the events due by the coming
 * frame, the engine runs that frame, and the dumps asked for are written. The parser checks the
 * form of events up front, while objects, components or fields that the scene lacks turn up during
 * play as "Script:" lines in the engine's log. timelineOf goes the other way and turns recorded
 * input into events of the same format, using RunnerClock to find the frame for a recorded step.
 */
#include "runtime/runner.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unordered_set>

#include "runtime/audio.h"
#include "runtime/engine.h"
#include "runtime/graphics.h"
#include "runtime/physics.h"
#include "runtime/scene_file.h"
#include "runtime/ui.h"

namespace rt {

// ---- Timeline scripts ------------------------------------------------------------------

namespace {

// An empty object passes too. With "at" an entry is an event, whatever else it holds.
bool isHeader(const json& e) {
    if (!e.is_object() || e.contains("at")) return false;
    for (auto& [k, v] : e.items())
        if (k != "comment" && k != "expect" && k != "faults") return false;
    return true;
}

// Also false for null, so a caller can pass a value that was not given.
bool numbers(const json& a, size_t n) {
    if (!a.is_array() || a.size() != n) return false;
    for (auto& x : a)
        if (!x.is_number()) return false;
    return true;
}

}  // namespace

// out and header are set only at the very end, so a refused script leaves the caller's values
// untouched. Events are numbered from 1 in the messages, with comments and the header counted in.
bool parseTimeline(const std::string& text, const std::string& file, std::vector<TimelineEvent>& out, std::string& error,
                   json* header) {
    json j;
    if (!parseJsonText(text, file, j, error)) return false;
    // A bare list and an object with an "events" list are both accepted; other keys of that object
    // are ignored.
    if (j.is_object() && j.contains("events")) j = j["events"];
    if (!j.is_array()) {
        error = file + ": a timeline script is a list of events";
        return false;
    }
    static const std::vector<std::string> actions = {"keyDown", "keyUp", "key",  "down", "up",     "click",  "tap",
                                                     "call",    "dump",  "sensor", "move", "set", "vibrator",
                                                     "orientationSensor", "pointerDown", "pointerUp", "primaryDown",
                                                     "primaryUp"};
    std::vector<TimelineEvent> events;
    json head = json::object();
    double last = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        const json& e = j[i];
        const std::string where = file + ": event " + std::to_string(i + 1) + ": ";
        if (!e.is_object()) {
            error = where + "expected an object";
            return false;
        }
        // Skipped anywhere in the list, but it still takes up its position: behind a comment in
        // first place a header is no longer recognised and fails for lack of "at".
        if (e.size() == 1 && e.contains("comment")) continue;
        if (i == 0 && isHeader(e)) {
            if (e.contains("expect") && !e["expect"].is_object()) {
                error = where + "\"expect\" is an object";
                return false;
            }
            if (e.contains("faults") && !e["faults"].is_array()) {
                error = where + "\"faults\" is a list";
                return false;
            }
            head = e;
            continue;
        }
        TimelineEvent ev;
        if (!e.contains("at") || !e["at"].is_number() || !std::isfinite(e["at"].get<double>()) || e["at"].get<double>() < 0) {
            error = where + "needs \"at\": seconds of game time, not negative";
            return false;
        }
        ev.at = e["at"].get<double>();
        // Equal times are allowed and keep their order in the list. feed stops at the first event
        // that is not yet due, so an earlier one placed behind it would be held back.
        if (ev.at < last) {
            error = where + "events must be in time order";
            return false;
        }
        last = ev.at;
        for (auto& [k, v] : e.items()) {
            if (k == "at" || k == "comment") continue;
            // Both spellings fill the same member: "to" holds the new value for move and set,
            // "arg" the argument for call.
            if (k == "arg" || k == "to") {
                ev.arg = v;
                continue;
            }
            if (k == "pointer") {
                // A number past int would wrap to another finger.
                if (!v.is_number_unsigned() || v.get<uint64_t>() > INT32_MAX) {
                    error = where + "\"pointer\" must be a whole number from 0 to 2147483647";
                    return false;
                }
                ev.pointer = v.get<int>();
                continue;
            }
            if (std::find(actions.begin(), actions.end(), k) == actions.end()) {
                error = where + "unknown key \"" + k + "\"";
                return false;
            }
            if (!ev.action.empty()) {
                error = where + "one action per event";
                return false;
            }
            ev.action = k;
            // A point goes into arg, where feed looks for it. With plain true nothing is stored,
            // and the tap is a primary press without a touch.
            if (k == "tap" || k == "dump") {
                if (k == "tap" && v.is_array() && !numbers(v, 2)) {
                    error = where + "\"tap\" takes true or a point [x, y]";
                    return false;
                }
                if (v.is_array()) ev.arg = v;
            } else if (k == "pointerDown" || k == "pointerUp") {
                if (!numbers(v, 2)) {
                    error = where + "\"" + k + "\" takes a point [x, y]";
                    return false;
                }
                ev.arg = v;
            } else if (k == "primaryDown" || k == "primaryUp") {
                if (v != true) {
                    error = where + "\"" + k + "\" takes true";
                    return false;
                }
            } else if (k == "sensor") {
                if (!numbers(v, 4)) {
                    error = where + "\"sensor\" takes a quaternion [x, y, z, w]";
                    return false;
                }
                ev.arg = v;
            } else if (k == "vibrator" || k == "orientationSensor") {
                if (!v.is_boolean()) {
                    error = where + "\"" + k + "\" takes true (the device has one) or false";
                    return false;
                }
                ev.arg = v;
            } else {
                // What is left are the actions that name something: a key, a button, an object or
                // a member of a component.
                if (!v.is_string() || v.get<std::string>().empty()) {
                    error = where + "\"" + k + "\" takes a name or a path";
                    return false;
                }
                ev.target = v.get<std::string>();
            }
        }
        if (ev.action.empty()) {
            error = where + "no action";
            return false;
        }
        // These tests wait until the loop over the keys is done, because action, target and value
        // can be written in any order within the event.
        if ((ev.action == "keyDown" || ev.action == "keyUp" || ev.action == "key") && keyFromName(ev.target) == Key::None) {
            error = where + "unknown key \"" + ev.target + "\"";
            return false;
        }
        if (ev.action == "call" && ev.target.find('.') == std::string::npos) {
            error = where + "\"call\" takes \"Object/Path/Component.operation\"";
            return false;
        }
        // Stricter than call: the slash makes sure that the target names an object as well as a
        // component.
        if (ev.action == "set" && (ev.target.find('.') == std::string::npos || ev.target.find('/') == std::string::npos)) {
            error = where + "\"set\" takes \"Object/Path/Component.field\"";
            return false;
        }
        if (ev.action == "set" && !e.contains("to")) {
            error = where + "\"set\" needs \"to\": the new value";
            return false;
        }
        // The shape is tested first for a reason: without "to", value() gives null, numbers says
        // no, and the two lookups that need the key are not reached.
        if (ev.action == "move" && !(numbers(e.value("to", json()), 2) && std::abs(e["to"][0].get<double>()) <= kWorldBound &&
                                     std::abs(e["to"][1].get<double>()) <= kWorldBound)) {
            error = where + "\"move\" needs \"to\": a position [x, y] within " + writeNumber(kWorldBound).dump();
            return false;
        }
        if (ev.action != "move" && ev.action != "set" && e.contains("to")) {
            error = where + "\"to\" belongs to \"move\" and \"set\"";
            return false;
        }
        events.push_back(std::move(ev));
    }
    out = std::move(events);
    if (header) *header = std::move(head);
    return true;
}

bool readTimeline(const std::string& file, std::vector<TimelineEvent>& out, std::string& error, json* header) {
    std::string text;
    return readTextFile(file, text, error) && parseTimeline(text, file, out, error, header);
}

namespace {

// "Object/Path/Component.member": the component, and the member's name in `member`; logs a
// "Script:" line and returns null when the scene has no such component.
Component* componentAt(Engine& engine, const std::string& target, std::string& member) {
    // Cut at the last dot and the last slash: "Level/Door/Lever.pull" gives member "pull", type
    // "Lever" and path "Level/Door". Without a slash the path is empty and the rest is the type.
    const auto dot = target.rfind('.');
    const std::string left = target.substr(0, dot);
    member = target.substr(dot + 1);
    const auto slash = left.rfind('/');
    const std::string path = slash == std::string::npos ? "" : left.substr(0, slash);
    const std::string type = slash == std::string::npos ? left : left.substr(slash + 1);
    Object* o = engine.scene() ? engine.scene()->findByPath(path) : nullptr;
    Component* c = nullptr;
    // The loop does not stop at a match, so of several valid components of this type the last one
    // is returned.
    if (o)
        for (auto& x : o->components())
            if (x->valid() && type == x->typeName()) c = x.get();
    if (!c) engine.log().write("Script: no component '" + type + "' on '" + path + "'");
    return c;
}

// Reads a field's new value as the scene loader would, references by absolute path in the
// playing scene, at once.
class ScriptFieldReader : public FieldReader {
public:
    explicit ScriptFieldReader(Scene& scene) : scene_(scene) {}
    // Only the first message is kept. An empty problem after a read means that the value was
    // accepted.
    void error(const std::string& message) override {
        if (problem.empty()) problem = message;
    }
    int layerIndex(const std::string& name) override { return scene_.engine().settings().layer(name); }
    void reference(RefBase& ref, const std::string& path, std::function<Tracked*(Object&)> pick,
                   const std::string& kind) override {
        // pick gives the wanted part of the object, or null when it has none. ref is changed only
        // after both lookups succeed, so a wrong path leaves the old target.
        Object* o = scene_.findByPath(path);
        Tracked* t = o ? pick(*o) : nullptr;
        if (!t) return error(o ? "object '" + path + "' has no " + kind : "no object '" + path + "'");
        ref.setTarget(t);
    }
    TemplateRef templateFile(const std::string& file) override {
        error("template '" + file + "' cannot be set while playing");
        return {};
    }
    std::string problem;

private:
    Scene& scene_;
};

}  // namespace

// The order of the cases matters: "enabled" is taken first for any component, then the five names
// that go through Body's setters, and only then the fields the type declares. A case that refuses
// the value leaves its reason in problem, which becomes one log line at the end.
void setField(Engine& engine, Component& c, const std::string& field, const json& value) {
    const std::string place = std::string(c.typeName()) + "." + field + " of '" + c.object().path() + "'";
    std::string problem;
    // What the scene file's ranges allow, so a script cannot hand the physics what it cannot take.
    auto vec2 = [&](Vec2& v) {
        // The comma assigns problem and then yields false, so the reason and the refusal are one
        // statement.
        if (!numbers(value, 2)) return problem = "takes [x, y]", false;
        v = {value[0].get<float>(), value[1].get<float>()};
        // fitsFloat looks at the numbers as the script wrote them, inRange at the floats made from
        // them. v has already changed when either refuses, so callers use it only after true.
        if (!fitsFloat(value[0]) || !fitsFloat(value[1]) || !inRange(v, kInWorld)) return problem = "out of range", false;
        return true;
    };
    auto number = [&](float& f, FieldRange range) {
        if (!value.is_number()) return problem = "takes a number", false;
        f = value.get<float>();
        if (!fitsFloat(value) || !inRange(f, range)) return problem = "out of range", false;
        return true;
    };
    // A body's motion lives in the physics world: it is set through the body, not its fields.
    auto* body = dynamic_cast<Body*>(&c);
    Vec2 v;
    float f = 0;
    if (field == "enabled") {
        if (value.is_boolean()) c.enabled = value.get<bool>();
        else problem = "takes true or false";
    } else if (body && field == "velocity") {
        if (vec2(v)) body->setVelocity(v);
    } else if (body && field == "angularVelocity") {
        if (number(f, kInWorld)) body->setAngularVelocity(f);
    } else if (body && field == "gravityScale") {
        if (number(f, kGravityScale)) body->setGravityScale(f);
    } else if (body && field == "fixedRotation") {
        if (value.is_boolean()) body->setFixedRotation(value.get<bool>());
        else problem = "takes true or false";
    } else if (body && field == "bodyType") {
        // Read into a copy, so a name that is no body type leaves the body as it is.
        ScriptFieldReader reader(*c.object().scene());
        BodyType t = body->type;
        FieldKind<BodyType>::read(value, t, reader);
        if (reader.problem.empty()) body->setBodyType(t);
        problem = reader.problem;
    } else if (const FieldInfo* info = c.type().field(field)) {
        // Read into the component only when the whole value reads.
        ScriptFieldReader check(*c.object().scene());
        // read writes straight into the component and may have changed part of it before it meets
        // a bad value. The old value is therefore kept as JSON and read back after a failure.
        const json before = info->write(c);
        info->read(c, value, check);
        if (!check.problem.empty()) {
            ScriptFieldReader restore(*c.object().scene());
            info->read(c, before, restore);
            problem = check.problem;
        }
    } else {
        problem = "no such field";
    }
    if (!problem.empty()) engine.log().write("Script: cannot set " + place + ": " + problem);
}

// time is the end of the coming frame. Dumps are counted and not written here, so that runSim can
// show the state after the frame has run.
int TimelinePlayer::feed(double time) {
    int dumps = 0;
    // Keys pressed by "key" events in the last call go up first, so such a press lasts from one
    // call to the next, which is one frame in runSim.
    for (auto& k : keysToRelease_) engine_.keyUp(keyFromName(k));
    keysToRelease_.clear();
    // The tolerance makes up for rounding in summed frame times: an event at 0.5 is still due when
    // they come to 0.4999999999.
    while (next_ < events_.size() && events_[next_].at <= time + 1e-9) {
        const TimelineEvent& e = events_[next_++];
        // Asked for again at each event, so that none works on a scene pointer fetched before an
        // earlier event ran.
        Scene* scene = engine_.scene();
        auto button = [&]() -> Button* {
            Object* o = scene ? scene->findByPath(e.target) : nullptr;
            Button* b = o ? o->get<Button>() : nullptr;
            if (!b) engine_.log().write("Script: no button '" + e.target + "'");
            return b;
        };
        if (e.action == "keyDown") engine_.keyDown(keyFromName(e.target));
        else if (e.action == "keyUp") engine_.keyUp(keyFromName(e.target));
        else if (e.action == "key") {
            engine_.keyDown(keyFromName(e.target));
            keysToRelease_.push_back(e.target);
        } else if (e.action == "down") {
            if (Button* b = button()) {
                // Without a "pointer" each press takes a new finger number and stores it under the
                // button's path, so that a later "up" on the same path lifts the same finger. With
                // a "pointer" nothing is stored, and the "up" has to give the number again.
                const int p = e.pointer >= 0 ? e.pointer : (pointers_[e.target] = nextPointer_++);
                engine_.pointerDownOn(p, *b);
            }
        } else if (e.action == "up") {
            const int p = e.pointer >= 0 ? e.pointer : pointers_[e.target];
            engine_.pointerUpOn(p);
        } else if (e.action == "click") {
            if (Button* b = button()) engine_.clickOn(*b);
        } else if (e.action == "tap") {
            // Press and release both happen before the frame runs. The primary button goes first,
            // and a touch with finger 0 follows only when the script gave a point.
            engine_.primaryDown();
            engine_.primaryUp();
            if (e.arg.is_array() && e.arg.size() == 2) {
                const Vec2 at{e.arg[0].get<float>(), e.arg[1].get<float>()};
                engine_.pointerDown(0, at);
                engine_.pointerUp(0, at);
            }
        } else if (e.action == "pointerDown" || e.action == "pointerUp") {
            const Vec2 at{e.arg[0].get<float>(), e.arg[1].get<float>()};
            // An event without a pointer uses finger 0, the same one as tap.
            const int p = std::max(e.pointer, 0);
            if (e.action == "pointerDown") engine_.pointerDown(p, at);
            else engine_.pointerUp(p, at);
        } else if (e.action == "primaryDown") {
            engine_.primaryDown();
        } else if (e.action == "primaryUp") {
            engine_.primaryUp();
        } else if (e.action == "call") {
            std::string op;
            Component* c = componentAt(engine_, e.target, op);
            // The operation is looked up before the call, so a wrong name ends as a log line.
            if (c && !c->type().op(op)) engine_.log().write("Script: no operation '" + op + "' on '" + c->object().path() + "/" + c->typeName() + "'");
            else if (c) engine_.call(*c, op, e.arg);
        } else if (e.action == "set") {
            std::string field;
            if (Component* c = componentAt(engine_, e.target, field)) setField(engine_, *c, field, e.arg);
        } else if (e.action == "move") {
            Object* o = scene ? scene->findByPath(e.target) : nullptr;
            const Vec2 to{e.arg[0].get<float>(), e.arg[1].get<float>()};
            // An object with a Body is teleported through Body::setPosition, as its place belongs
            // to the physics; one without has its own position set.
            if (!o) engine_.log().write("Script: no object '" + e.target + "'");
            else if (auto* b = o->get<Body>()) b->setPosition(to);
            else o->setPosition(to);
        } else if (e.action == "sensor") {
            // Stored even while the sensor is off; the headless device hands it out only after
            // enableOrientationSensor.
            engine_.device().sensorReading = {e.arg[0].get<float>(), e.arg[1].get<float>(), e.arg[2].get<float>(),
                                              e.arg[3].get<float>()};
        } else if (e.action == "vibrator") {
            engine_.device().vibratorPresent = e.arg.get<bool>();
        } else if (e.action == "orientationSensor") {
            engine_.device().sensorPresent = e.arg.get<bool>();
        } else if (e.action == "dump") {
            ++dumps;
        }
    }
    return dumps;
}

// ---- Dumps -----------------------------------------------------------------------------

namespace {

json vec(Vec2 v) { return json::array({writeNumber(v.x), writeNumber(v.y)}); }

// These are the types to which dumpState gives keys of their own (body, colliders, sprite, text,
// camera). They are kept out of its "components" so that they are not written twice.
bool isSummarised(const Component& c) {
    return dynamic_cast<const Body*>(&c) || dynamic_cast<const Collider*>(&c) || dynamic_cast<const Sprite*>(&c) ||
           dynamic_cast<const Text*>(&c) || dynamic_cast<const VirtualCamera*>(&c);
}

}  // namespace

// Without indentation the whole state is one line, so a run's output can be read line by line.
// Bytes that are not UTF-8, say in a text or a name, are replaced, where the default handling
// would throw.
std::string dumpLine(Engine& engine) { return dumpState(engine).dump(-1, ' ', false, json::error_handler_t::replace); }

// Some keys are left out when they have nothing to tell: "rot" at angle 0, "colliders" and
// "components" when there are none. "parent" and "scene" are written as null instead, so a reader
// can count on them.
json dumpState(Engine& engine) {
    json d = json::object();
    d["time"] = writeNumber(engine.time());
    d["frame"] = engine.frameCount();
    Scene* scene = engine.scene();
    // A scene with a build index is named by that number, any other by its file.
    d["scene"] = scene ? (scene->buildIndex() >= 0 ? json(scene->buildIndex()) : json(scene->file())) : json();
    d["log"] = engine.log().take();
    json prefs = json::object();
    for (auto& [k, v] : engine.prefs().values()) prefs[k] = v;
    d["prefs"] = prefs;
    d["vibrations"] = engine.device().vibrations;
    json objects = json::object();
    std::unordered_set<std::string> keys;
    if (scene) {
        for (Object* o : scene->objects()) {
            if (o->destroyed()) continue;
            json j = json::object();
            j["shown"] = o->shown();
            j["pos"] = vec(o->position());
            if (o->rotation() != 0) j["rot"] = writeNumber(o->rotation());
            j["parent"] = o->parentObject() ? json(o->parentObject()->path()) : json();
            if (auto* b = o->get<Body>())
                j["body"] = {{"type", FieldKind<BodyType>::write(b->type)},
                             {"vel", vec(b->velocity())},
                             {"gravity", writeNumber(b->getGravityScale())}};
            auto cols = o->getAll<Collider>();
            if (!cols.empty()) {
                json a = json::array();
                for (auto* c : cols) a.push_back({{"enabled", c->enabled}, {"trigger", c->isTrigger}});
                j["colliders"] = a;
            }
            if (auto* s = o->get<Sprite>()) j["sprite"] = {{"color", FieldKind<Color>::write(s->color)}, {"visible", s->visible}};
            if (auto* t = o->get<Text>()) j["text"] = t->text;
            if (auto* v = o->get<VirtualCamera>()) j["camera"] = v->priority;
            json comps = json::object();
            // Counts components by type name, since an object may hold several of one type: the
            // first Lever is written as "Lever", the second as "Lever#1".
            std::map<std::string, int> seen;
            for (auto& c : o->components()) {
                if (!c->valid() || isSummarised(*c)) continue;
                json f = json::object();
                f["enabled"] = c->enabled;
                for (auto& field : c->type().fields)
                    if (!field.drawnOnly) f[field.name] = field.write(*c);
                if (auto* a = dynamic_cast<Animator*>(c.get())) {
                    json flags = json::object();
                    for (auto& [k, v] : a->flags()) flags[k] = v;
                    f["flags"] = flags;
                }
                if (auto* p = dynamic_cast<ParticleEffect*>(c.get())) f["playing"] = p->isPlaying();
                if (auto* s = dynamic_cast<AudioSource*>(c.get())) f["playing"] = s->isPlaying();
                const int n = seen[c->typeName()]++;
                comps[n ? std::string(c->typeName()) + "#" + std::to_string(n) : std::string(c->typeName())] = f;
            }
            if (!comps.empty()) j["components"] = comps;
            std::string key = o->path();
            // insert fails while a key is taken, so three objects with the path Door become
            // "Door", "Door#1" and "Door#2", in the order of the scene's list.
            for (int n = 1; !keys.insert(key).second; ++n) key = o->path() + "#" + std::to_string(n);
            // Appended, not looked up: the ordered object finds a key by scanning, which made a
            // dump of a big scene quadratic; `keys` already keeps each one unique.
            objects.get_ref<json::object_t&>().emplace_back(std::move(key), std::move(j));
        }
    }
    d["objects"] = objects;
    return d;
}

// ---- The run ---------------------------------------------------------------------------

int runSim(const RunOptions& options, std::ostream& out, std::ostream& err) {
    // The result is 2 for a script, frame rate or scene number that cannot be used, 1 when the
    // scene does not load, and 0 after a run.
    std::vector<TimelineEvent> events;
    json header = json::object();
    if (!options.script.empty()) {
        std::string error;
        if (!readTimeline(options.script, events, error, &header)) {
            err << error << '\n';
            return 2;
        }
    }
    // With no length given, a script's header says how long it runs.
    const json stated = header.value("expect", json::object()).value("seconds", json());
    // A length in the options comes first, then "seconds" under the header's "expect", then 10. A
    // frame count in the options overrules them all further down.
    double seconds = options.seconds >= 0 ? options.seconds : 10;
    if (options.seconds < 0 && stated.is_number() && stated.get<double>() >= 0) seconds = stated.get<double>();
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(options.frameRate >= 1 && options.frameRate <= 1000)) {
        err << "frame rate must be between 1 and 1000\n";
        return 2;
    }
    EngineOptions eo;
    eo.levelsDir = options.levelsDir;
    eo.prefsFile = options.prefsFile;
    eo.seed = options.seed;
    Engine engine(eo);
    std::string file = options.scene;
    int index = -1;
    // One to three digits are a scene number, so "12" is scene 12; anything else, "0012" included,
    // is taken as a file.
    if (!file.empty() && file.find_first_not_of("0123456789") == std::string::npos && file.size() < 4) {
        index = std::stoi(file);
        file = engine.sceneFile(index);
        if (file.empty()) {
            err << "scene " << index << " is not in the scene plan\n";
            return 2;
        }
    }
    if (!engine.loadFile(file, index)) {
        for (auto& line : engine.log().take()) err << line << '\n';
        return 1;
    }
    const double dt = 1.0 / options.frameRate;
    int64_t frames = options.frames;
    // Rounded and not cut, because 0.29 seconds at 100 frames a second multiplies to just under 29
    // and would lose its last frame.
    if (frames < 0) frames = static_cast<int64_t>(std::llround(seconds * options.frameRate));
    TimelinePlayer player(engine, std::move(events));
    double nextDump = options.dumpEvery > 0 ? options.dumpEvery : -1;
    for (int64_t f = 0; f < frames && !engine.quitRequested(); ++f) {
        // Events are due by the time of the frame about to run.
        int dumps = player.feed(engine.time() + dt);
        engine.frame(dt);
        for (; dumps > 0; --dumps) out << dumpLine(engine) << '\n';
        // nextDump moves on by one interval at a time, so an interval shorter than a frame gives
        // one such dump per frame. These come on top of the dumps the script asks for.
        if (nextDump > 0 && engine.time() + 1e-9 >= nextDump) {
            out << dumpLine(engine) << '\n';
            nextDump += options.dumpEvery;
        }
    }
    // Runs before the last dump, so the closing line includes what quitting changed. That line is
    // written even when no frame ran.
    engine.runQuit();
    out << dumpLine(engine) << '\n';
    return 0;
}

// Adds one frame and counts the fixed steps that fit. With steps of 0.02 at 30 frames a second,
// the first frame runs 1 step and carries 0.0133 over, the second runs 2 and carries 0.0067, the
// third runs 2 and carries nothing. The third depends on the tolerance, as rounding can leave the
// sum just below 0.04.
void RunnerClock::next() {
    time_ += dt_;
    // A long frame is cut to 0.1 seconds of steps: at 5 frames a second and steps of 0.02 it runs
    // 5 steps, not 10. time_ still advances by the full frame.
    acc_ = std::min(acc_ + dt_, 0.1 + 1e-9);
    while (step_ > 0 && acc_ + 1e-9 >= step_) {
        acc_ -= step_;
        ++steps_;
    }
}

// Expects the records in order of their steps. The clock only moves forward, so a record with a
// smaller step than the one before it lands in the frame already reached, and the times written
// never decrease.
json timelineOf(const std::vector<InputRecord>& records, double fixedStep, double frameRate) {
    json out = json::array();
    // With a step of 0 the clock would count no steps and the search below would not end. The
    // negated tests also catch NaN.
    if (!(fixedStep > 0) || !(frameRate >= 1)) return out;
    RunnerClock clock(fixedStep, frameRate);
    double before = 0;  // the time of the frame before the clock's
    clock.next();
    std::map<int, std::string> fingers;  // pointer → the button it pressed
    uint64_t stepsBefore = 0;  // run by the end of the frame before the clock's
    // Take steps of 0.02 at 30 frames a second, where 1, 3 and 5 steps have run after the first
    // three frames. A record at step 2 moves the clock to the second frame, which lasts from
    // 0.0333 to 0.0667, and gets "at" 0.05. Step 3 is not the first step of any frame, so its
    // record goes to the third.
    for (const InputRecord& r : records) {
        // The first frame, not before the previous event's, whose first step is the recorded one.
        while (stepsBefore + 1 < r.step) {
            before = clock.time();
            stepsBefore = clock.steps();
            clock.next();
        }
        // Halfway into the frame: the runner takes it there and in no frame before.
        json e{{"at", std::round((before + clock.time()) / 2 * 10000) / 10000}};
        // Four decimals are enough for "at" up to the 1000 frames a second that runSim allows:
        // half a frame is then 0.0005, while rounding shifts the time by at most 0.00005.
        switch (r.kind) {
            case InputRecord::KeyDown: e["keyDown"] = keyName(r.key); break;
            case InputRecord::KeyUp: e["keyUp"] = keyName(r.key); break;
            case InputRecord::PrimaryDown: e["primaryDown"] = true; break;
            case InputRecord::PrimaryUp: e["primaryUp"] = true; break;
            case InputRecord::PointerDown:
            case InputRecord::PointerUp:
                e[r.kind == InputRecord::PointerDown ? "pointerDown" : "pointerUp"] = json::array({r.at.x, r.at.y});
                // The parser refuses negative pointers, so they are written as 0.
                e["pointer"] = std::max(r.pointer, 0);
                break;
            case InputRecord::DownOn:
                e["down"] = r.button;
                e["pointer"] = std::max(r.pointer, 0);
                // Kept under the pointer as recorded, before any change to 0, because the lift is
                // looked up by that same number.
                fingers[r.pointer] = r.button;
                break;
            case InputRecord::UpOn: {
                // "up" needs a button's path, which is taken from the press of the same finger.
                // The entry is erased afterwards, so a second lift without a new press writes no
                // event.
                auto it = fingers.find(r.pointer);
                if (it == fingers.end()) continue;  // a finger that pressed no button lifts to no effect
                e["up"] = it->second;
                e["pointer"] = std::max(r.pointer, 0);
                fingers.erase(it);
                break;
            }
            case InputRecord::ClickOn: e["click"] = r.button; break;
        }
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace rt
