/*
 * Turns scene and template JSON into live objects, and checks, prints and describes such files. A
 * scene is first worked on as plain JSON: sceneData folds in its base levels, then Builder::expand
 * normalises each object and merges its template, and path overrides go on top. Builder::build
 * then creates the objects and queues their references. Shared fields and role defaults fill
 * fields still unset, and resolve binds the references last, since the earlier steps can all queue
 * more. Faults are gathered as strings in the caller's list, and a load that adds one returns no
 * scene.
 */
#include "runtime/scene_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "runtime/engine.h"
#include "runtime/object.h"
#include "runtime/scene.h"
#include "runtime/settings.h"

namespace rt {

namespace fs = std::filesystem;

// ---- JSON files ------------------------------------------------------------------------

namespace {

// "file:line:column" of a byte of the text.
std::string placeIn(const std::string& text, const std::string& file, size_t at) {
    // Lines and columns count from 1, and columns count bytes. In the text "{", newline, two
    // spaces, "[", the bracket is byte 4 and gives 2:3.
    size_t line = 1, column = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return file + ":" + std::to_string(line) + ":" + std::to_string(column);
}

// The byte where brackets first nest deeper than kMaxJsonDepth, or npos: what the readers walk
// by recursion is refused before it is read.
size_t tooDeep(const std::string& text) {
    // Counts open brackets without a parser, so the text may still be malformed at this point;
    // parseJsonText leaves that to json::parse.
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // A backslash hides the next byte, so an escaped quote does not end the string and
            // brackets in the rest of it stay uncounted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A closing bracket too many is ignored at depth 0: the size_t would otherwise wrap
            // round to a huge value and could pass for too deep.
            --depth;
        }
    }
    return std::string::npos;
}

}  // namespace

// Parses the text into `out`, which stays as it was on failure, and turns a refusal or a library
// exception into one message with its place. parse_error needs the first handler because
// json::exception is its base class and would catch it too.
bool parseJsonText(const std::string& text, const std::string& file, json& out, std::string& error) {
    if (const size_t at = tooDeep(text); at != std::string::npos) {
        error = placeIn(text, file, at) + ": nested more than " + std::to_string(kMaxJsonDepth) + " deep";
        return false;
    }
    try {
        out = json::parse(text);
        return true;
    } catch (const json::parse_error& e) {
        // Line and column of the byte where the reader gave up.
        size_t line = 1, column = 1;
        // e.byte counts from 1, so byte 5 is offset 4 and four bytes are walked. The limits cover
        // a byte of 0 and an error at the end of the text, where e.byte lies past the last
        // character.
        const size_t end = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // Drops the library's own prefix, whose position would repeat the one given here.
        if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
        error = file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": malformed JSON: " + what;
        return false;
    } catch (const json::exception& e) {
        // A number too large for a double is not a parse error to the reader, but it is one here;
        // the message quotes the number, which places it.
        std::string what = e.what();
        // The bare file name remains when the message quotes no number or the number is not found
        // in the text.
        std::string place = file;
        const auto open = what.find("parsing '");
        if (open != std::string::npos) {
            // The 9 is the length of "parsing '", so `start` is the first character of the quoted
            // number. The place reported is the first spot in the text where those characters
            // occur.
            const auto start = open + 9, close = what.find('\'', start);
            const auto at = close == std::string::npos ? std::string::npos : text.find(what.substr(start, close - start));
            if (at != std::string::npos) {
                size_t line = 1, column = 1;
                for (size_t i = 0; i < at; ++i) {
                    if (text[i] == '\n') {
                        ++line;
                        column = 1;
                    } else {
                        ++column;
                    }
                }
                place += ":" + std::to_string(line) + ":" + std::to_string(column);
            }
        }
        // Cuts the bracketed exception name that the library puts first, up to and including "] ".
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        error = place + ": malformed JSON: " + what;
        return false;
    }
}

// Reads a whole file as bytes. `out` is assigned at the very end, so a failed read leaves it
// alone.
bool readTextFile(const std::string& file, std::string& out, std::string& error) {
    // Only a regular file of a bounded size: a pipe, a device or a folder would hang or never end.
    std::error_code ec;
    const auto status = fs::status(file, ec);
    // A missing file gets past this test and is reported by the open below.
    if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
        error = file + ": cannot be read (not a regular file)";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) {
        error = file + ": cannot be read";
        return false;
    }
    // No more than the limit is read, whatever the size said a moment ago.
    const auto size = fs::file_size(file, ec);
    // One byte above the expected size is asked for: a 10-byte file gets an 11-byte buffer, and
    // gcount trims it to 10. A file over the limit fills kMaxFileBytes + 1 bytes, which is how the
    // size test below recognises it.
    std::string text(ec ? 0 : std::min<uintmax_t>(size, kMaxFileBytes) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        error = file + ": cannot be read (larger than " + std::to_string(kMaxFileBytes >> 20) + " MB)";
        return false;
    }
    out = std::move(text);
    return true;
}

// The text is parsed only if it could be read; either step leaves its message in `error`.
bool readJsonFile(const std::string& file, json& out, std::string& error) {
    std::string text;
    return readTextFile(file, text, error) && parseJsonText(text, file, out, error);
}

// ---- Normal form -----------------------------------------------------------------------

namespace {

// Shorthand keys of an object for the engine's own components.
const std::map<std::string, std::string>& shorthands() {
    // Built on first use. parseTarget looks names up here as well, so a parameter's place may say
    // either "box" or "BoxCollider".
    static const std::map<std::string, std::string> m = {
        {"body", "Body"},          {"box", "BoxCollider"},      {"circle", "CircleCollider"},
        {"sprite", "Sprite"},      {"animator", "Animator"},    {"particles", "ParticleEffect"},
        {"vcam", "VirtualCamera"}, {"camera", "Camera"},        {"blur", "BlurEffect"},
        {"path", "PathWalker"},    {"canvas", "Canvas"},        {"image", "Image"},
        {"panel", "Panel"},        {"text", "Text"},            {"button", "Button"},
        {"audio", "AudioSource"},
    };
    return m;
}

// The keys build accepts on an expanded object; others are reported as unknown. Shorthands are not
// listed because normalise has turned them into components by then. Parameters an instance gives
// are taken off by applyParams, so a misspelt one is left on the object and is reported.
const std::set<std::string>& objectKeys() {
    static const std::set<std::string> k = {"name",     "tag",      "layer",        "shown",    "position",
                                            "rotation", "angles",   "scale",        "children", "components",
                                            "template", "overrides", "surviveLoads", "comment",  "$instance"};
    return k;
}

// Shorthands become entries of "components", so merging sees one list.
json normalise(const json& o) {
    // Other kinds pass through unchanged, so that build can report them.
    if (!o.is_object()) return o;
    json out = json::object();
    json comps = json::array();
    for (auto& [k, v] : o.items()) {
        if (auto s = shorthands().find(k); s != shorthands().end()) {
            // "body": true, like any value that is not an object, gives a Body entry with just its
            // type.
            json c = v.is_object() ? v : json::object();
            json entry = json::object();
            entry["type"] = s->second;
            for (auto& [fk, fv] : c.items()) entry[fk] = fv;
            comps.push_back(entry);
        } else if (k == "components") {
            if (v.is_array())
                for (auto& c : v) comps.push_back(c);
            else
                out["components"] = v;  // reported when built
        } else {
            out[k] = v;
        }
    }
    // After this the object has a "components" key, and normalising it again changes nothing;
    // loadChecked relies on that when it expands the same objects twice.
    if (!out.contains("components")) out["components"] = comps;
    return out;
}

// A string member, or the fallback when it is missing or of another kind.
std::string textOr(const json& o, const char* key, const std::string& fallback) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Walks a path such as "arm/hand" one name at a time, the first child of a name winning. An empty
// path gives the object itself. The pointer reaches into the tree, so it is good only until a list
// of children along the way is changed.
json* childByPath(json& o, const std::string& path) {
    json* at = &o;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/')) {
        // The test for the key comes first because operator[] on a non-const json would add a
        // missing "children".
        if (!at->contains("children") || !(*at)["children"].is_array()) return nullptr;
        json* next = nullptr;
        for (auto& c : (*at)["children"])
            if (c.is_object() && textOr(c, "name", "") == part) {
                next = &c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

void mergeInto(json& base, const json& over, std::vector<std::string>& errors, const std::string& where);

// Matches entries by type and by turn: the first Sprite in `over` changes the first Sprite in the
// base, and one with no partner is appended. Fields replace the base's values whole; a list or
// object inside a field is not merged.
void mergeComponents(json& base, const json& over) {
    if (!base.contains("components") || !base["components"].is_array()) base["components"] = json::array();
    std::map<std::string, int> seen;
    for (auto& c : over) {
        if (!c.is_object()) {
            // Not a component, but kept so that addComponent can report it, unless it is null,
            // which the last loop drops.
            base["components"].push_back(c);
            continue;
        }
        const std::string type = textOr(c, "type", "");
        const int nth = seen[type]++;
        // Counts entries of this type only, as && stops before count++ for the rest. With a base
        // of Body, Sprite, Sprite and nth 1, the first Sprite compares 0 and the second compares 1
        // and matches.
        int count = 0;
        json* match = nullptr;
        for (auto& b : base["components"])
            if (b.is_object() && textOr(b, "type", "") == type && count++ == nth) {
                match = &b;
                break;
            }
        if (match && c.value("remove", false) == true)
            *match = json();  // dropped below
        else if (match)
            for (auto& [k, v] : c.items()) (*match)[k] = v;
        else
            base["components"].push_back(c);
    }
    json kept = json::array();
    for (auto& b : base["components"])
        if (!b.is_null()) kept.push_back(b);
    base["components"] = kept;
}

// Lays `over` on `base` in place: plain keys replace, components merge by type, children are
// appended and overrides recurse into the child they name. A bad override is reported and skipped,
// and the others still apply.
void mergeInto(json& base, const json& over, std::vector<std::string>& errors, const std::string& where) {
    for (auto& [k, v] : over.items()) {
        // expand has already applied it. Leaving the key out means a second expand of the result
        // finds no template to apply again.
        if (k == "template") continue;
        if (k == "components") {
            if (v.is_array()) mergeComponents(base, v);
        } else if (k == "children") {
            if (!base.contains("children")) base["children"] = json::array();
            if (v.is_array())
                for (auto& c : v) base["children"].push_back(c);
        } else if (k == "overrides") {
            if (!v.is_object()) {
                errors.push_back(where + ": \"overrides\" must map child paths to objects");
                continue;
            }
            for (auto& [path, part] : v.items()) {
                json* child = childByPath(base, path);
                if (!child) {
                    errors.push_back(where + ": override of '" + path + "': the template has no such child");
                    continue;
                }
                // The part is normalised first, so a shorthand in it meets the matching component
                // of the child rather than landing as a plain key. Overrides nested in the part
                // count their paths from this child.
                mergeInto(*child, normalise(part), errors, where);
            }
        } else {
            base[k] = v;
        }
    }
}

// A parameter's target: "[child/path/]component.field", the component by shorthand or type.
struct ParamTarget {
    std::string child, type, field;
};

// Splits at the last slash, then at the first dot after it: "arm/hand/box.size" gives child
// "arm/hand", type "BoxCollider" and field "size". A place with no dot, or with nothing on one
// side of it, is refused.
bool parseTarget(const std::string& t, ParamTarget& out) {
    const auto slash = t.rfind('/');
    out.child = slash == std::string::npos ? "" : t.substr(0, slash);
    const std::string last = slash == std::string::npos ? t : t.substr(slash + 1);
    const auto dot = last.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == last.size()) return false;
    out.type = last.substr(0, dot);
    if (auto sh = shorthands().find(out.type); sh != shorthands().end()) out.type = sh->second;
    out.field = last.substr(dot + 1);
    return true;
}

// The component entry of a type on a (normalised) object; made when `make` and missing.
json* componentEntry(json& o, const std::string& type, bool make) {
    // The result points into the component list and holds only until the list grows, so
    // applyParams uses it at once. Without `make` the object is left unchanged.
    if (!o.contains("components") || !o["components"].is_array()) {
        if (!make) return nullptr;
        o["components"] = json::array();
    }
    // With several components of one type, the first is the one a parameter reaches.
    for (auto& c : o["components"])
        if (c.is_object() && textOr(c, "type", "") == type) return &c;
    if (!make) return nullptr;
    o["components"].push_back({{"type", type}});
    return &o["components"].back();
}

// Writes each parameter the instance gives into every place the template fans it out to, and
// takes the parameter keys off the instance. A parameter whose places the template leaves
// empty must be given, unless the instance is itself a template: then it passes the parameter on.
json applyParams(json& base, json& instance, std::vector<std::string>& errors, const std::string& where,
                 const std::string& tplName, bool passOn) {
    // Collects the parameters that the caller must hand on to the next user, each name with its
    // places.
    json passed = json::object();
    if (!base.contains("params")) return passed;
    // Copied before the erase: the loop below writes into `base`, and the key must be gone from
    // the result, where build would report it as unknown.
    const json params = base["params"];
    base.erase("params");
    if (!params.is_object()) {
        errors.push_back(where + ": template '" + tplName + "': \"params\" must map names to lists of places");
        return passed;
    }
    for (auto& [name, targets] : params.items()) {
        // Presence decides, not the value: a parameter given as null is given, and null is written
        // to its places.
        const bool given = instance.contains(name);
        if (!targets.is_array()) {
            errors.push_back(where + ": template '" + tplName + "': parameter '" + name + "' needs a list of places");
            continue;
        }
        // Turns true if any one place has no value yet. With places "box.size" and "sprite.size"
        // and a template that fills just the first, the parameter still has to be given.
        bool missing = false;
        for (auto& t : targets) {
            ParamTarget pt;
            if (!t.is_string() || !parseTarget(t.get<std::string>(), pt)) {
                errors.push_back(where + ": template '" + tplName + "': parameter '" + name + "': bad place " + t.dump() +
                                 " (\"component.field\", after a child path if any)");
                continue;
            }
            json* node = pt.child.empty() ? &base : childByPath(base, pt.child);
            if (!node) {
                errors.push_back(where + ": template '" + tplName + "': parameter '" + name + "': no child '" + pt.child + "'");
                continue;
            }
            if (given) {
                (*componentEntry(*node, pt.type, true))[pt.field] = instance[name];
            } else {
                const json* c = componentEntry(*node, pt.type, false);
                missing = missing || !c || !c->contains(pt.field);
            }
        }
        // passOn is set for the root object of a template file alone, where the places count from
        // the same object in both templates.
        if (missing && passOn) passed[name] = targets;
        else if (missing) errors.push_back(where + ": template '" + tplName + "': parameter '" + name + "' is missing");
        // Taken off so that mergeInto does not copy it onto the object as a key of its own.
        instance.erase(name);
    }
    return passed;
}

}  // namespace

// ---- Building --------------------------------------------------------------------------

class SceneLoader::Builder : public FieldReader {
public:
    Builder(SceneLoader& loader, Scene& scene, std::string file, std::vector<std::string>& errors)
        : loader_(loader), scene_(scene), file_(std::move(file)), errors_(errors) {}

    // Applies templates all the way down.
    // Set for the root object of a template file, whose parameters pass on to its own users.
    bool templateRoot = false;

    // Returns the object with its template merged in and its children expanded the same way.
    // Templates come from the loader already expanded, so `depth` counts levels of children alone.
    json expand(const json& raw, const std::string& where, size_t depth = 0) {
        // Read and cleared before any recursion, so the flag holds for the first object expanded
        // and not for its children.
        const bool root = templateRoot;
        templateRoot = false;
        json o = normalise(raw);
        if (!o.is_object() || overBudget_) return o;
        // Every object of the expanded tree is met here once (a template's copy is walked for what
        // the instance adds), so templates used twice by the next cannot double past the budget.
        if (++expanded_ > kMaxObjects) {
            // From here on expand returns at once, which ends the walk and keeps this to one
            // message.
            overBudget_ = true;
            errors_.push_back(where + ": more than " + std::to_string(kMaxObjects) + " objects once its templates are expanded");
            return o;
        }
        if (depth > kMaxObjectDepth) {
            overBudget_ = true;
            errors_.push_back(where + ": objects nested more than " + std::to_string(kMaxObjectDepth) + " deep");
            return o;
        }
        if (o.contains("template")) {
            if (!o["template"].is_string()) {
                errors_.push_back(where + ": \"template\" must be a file name");
            } else {
                std::vector<std::string> problems;
                const std::string name = o["template"].get<std::string>();
                auto tpl = loader_.templateFile(name, problems);
                for (auto& p : problems) errors_.push_back(where + ": template '" + name + "': " + p);
                if (tpl) {
                    // A copy, since the loader's template is shared by its other users.
                    json base = tpl->data;
                    const std::string place = o.contains("name") && o["name"].is_string()
                                                  ? where + ": object '" + o["name"].get<std::string>() + "'" : where;
                    // Parameters go into the template's copy before the instance is merged over
                    // it, so a component field the instance spells out itself wins over a
                    // parameter for the same place.
                    const json passed = applyParams(base, o, errors_, place, name, root);
                    mergeInto(base, o, errors_, where);
                    // What the inner template still needs becomes a parameter of this one, unless
                    // this template declares the name itself.
                    for (auto& [k, v] : passed.items())
                        if (!base.contains("params") || !base["params"].contains(k)) base["params"][k] = v;
                    // Marks the object that "./" paths below it start from; build reads the mark.
                    base["$instance"] = true;
                    o = base;
                }
            }
        }
        // Runs after the merge because the instance may have added children with templates or
        // shorthands of their own. Children from the template are expanded already and come
        // through unchanged.
        if (o.contains("children") && o["children"].is_array())
            for (auto& c : o["children"]) c = expand(c, where, depth + 1);
        return o;
    }
    bool overBudget() const { return overBudget_; }
    // Clears the count but not overBudget_: a load that has gone over the budget once stays
    // refused.
    void restartCount() { expanded_ = 0; }

    // Makes one object and, by recursion, its children from expanded JSON. Faults are noted and
    // the build goes on, so one load can report many. `instanceRoot` is the nearest marked object
    // above, or null.
    Object* build(const json& o, Object* parent, Object* instanceRoot) {
        const std::string name = o.is_object() ? textOr(o, "name", "Object") : "Object";
        Object* obj = scene_.create(name, parent);
        // Set before the checks, as problem() names the object by it.
        objectPath_ = obj->path();
        if (!o.is_object()) {
            problem("expected an object");
            return obj;
        }
        if (o.contains("name") && !o["name"].is_string()) problem("\"name\" must be a string");
        // A nested instance becomes the root for itself and its own children, while its siblings
        // keep the outer one.
        if (o.contains("$instance") && o["$instance"] == true) instanceRoot = obj;
        roots_[obj] = instanceRoot;
        for (auto& [k, v] : o.items())
            if (!objectKeys().count(k)) problem("unknown key \"" + k + "\"");
        readNode(o, *obj);
        if (o.contains("components")) {
            if (!o["components"].is_array()) problem("\"components\" must be a list");
            else
                for (auto& c : o["components"]) addComponent(c, *obj);
        }
        if (o.contains("children")) {
            if (!o["children"].is_array()) {
                problem("\"children\" must be a list");
            } else {
                for (auto& c : o["children"]) build(c, obj, instanceRoot);
                // The recursion has left a child's path here.
                objectPath_ = obj->path();
            }
        }
        return obj;
    }

    // Fills fields that are not yet set from shared entries. Names of shared files are followed
    // and lists flattened into one row of entries; when several give the same field, the first
    // wins, since the field then counts as explicit.
    void applyShared(const json& shared) {
        std::vector<json> entries;
        std::vector<std::string> files;  // the shared files being read, for cycles
        std::function<void(const json&)> collect = [&](const json& e) {
            if (e.is_string()) {
                const std::string name = e.get<std::string>();
                // `files` is the chain being read, not all files read so far: the same file may
                // turn up twice side by side, but not inside itself.
                if (std::find(files.begin(), files.end(), name) != files.end() || files.size() >= kMaxTemplateDepth) {
                    std::string chain;
                    for (auto& f : files) chain += f + " -> ";
                    errors_.push_back(file_ + ": shared fields: " +
                                      (files.size() >= kMaxTemplateDepth ? "files nested more than " + std::to_string(kMaxTemplateDepth) + " deep: "
                                                                        : std::string("cycle: ")) + chain + name);
                    return;
                }
                json data;
                std::string err;
                if (!loader_.readData(name, data, err)) {
                    errors_.push_back(file_ + ": shared fields: " + err);
                    return;
                }
                files.push_back(name);
                collect(data);
                files.pop_back();
            } else if (e.is_array()) {
                for (auto& x : e) collect(x);
            } else if (e.is_object()) {
                entries.push_back(e);
            }
        };
        collect(shared);
        for (auto& [c, explicitFields] : explicit_) {
            const TypeInfo& info = c->type();
            for (auto& e : entries) {
                // An entry without "types" is offered to all components, and those that lack a
                // field skip it below.
                if (e.contains("types")) {
                    bool match = false;
                    for (auto& t : e["types"])
                        if (t.is_string() && t.get<std::string>() == info.name) match = true;
                    if (!match) continue;
                }
                if (!e.contains("fields") || !e["fields"].is_object()) continue;
                for (auto& [fname, value] : e["fields"].items()) {
                    const FieldInfo* f = info.field(fname);
                    if (!f || explicitFields.count(fname)) continue;
                    // The reader called next reports through error() and may queue through
                    // reference(), which take the object, field and component from these members.
                    objectPath_ = c->object().path();
                    fieldPlace_ = info.name + "." + fname;
                    current_ = c;
                    f->read(*c, value, *this);
                    explicitFields.insert(fname);
                }
            }
        }
    }

    // References resolve once every object exists.
    // A template checked on its own: paths into the scene it will join cannot be found yet.
    bool outsideRefsUnknown = false;
    // A base level checked on its own: its roles may name objects the levels bring.
    bool lenientDefaults = false;
    bool strict = false;

    // Finds the target of each queued reference: by tag for a tag default, from the instance root
    // for "." and "./" paths, and from the scene's roots for the rest. It must follow the last
    // build, shared field and default.
    void resolve() {
        for (auto& p : pending_) {
            Object* from = p.from;
            Object* target = nullptr;
            const std::string place = file_ + ": object '" + p.objectPath + "': " + p.field + ": ";
            if (!p.tag.empty()) {
                const auto all = taggedObjects(p.tag);
                // Neither none nor several will do: the reference then stays unset, and the fault
                // is reported unless the check is lenient.
                if (all.size() != 1) {
                    if (!lenientDefaults)
                        errors_.push_back(place + "its default, the one object tagged '" + p.tag + "', " +
                                          (all.empty() ? std::string("is missing") : std::to_string(all.size()) + " objects have that tag"));
                    continue;
                }
                target = all.front();
            } else if (p.path == "." || p.path.rfind("./", 0) == 0) {
                // For an object inside an instance rooted at Car, "./Door" is Car's child Door,
                // however deep the object itself sits. Outside an instance the path starts from
                // the object itself.
                Object* root = roots_.count(from) ? roots_[from] : nullptr;
                if (!root) root = from;
                target = p.path == "." ? root : root->child(p.path.substr(2));
            } else {
                target = findPath(p.path);
            }
            // True for a path from the scene's roots. Just these may fail quietly while a template
            // or base level is checked alone, as "./" paths stay within the instance.
            const bool outside = p.tag.empty() && p.path.rfind("./", 0) != 0 && p.path != ".";
            if (!target && outside && (outsideRefsUnknown || (lenientDefaults && !p.role.empty()))) continue;
            if (!target) {
                errors_.push_back(place + "no object '" + p.path + "'" +
                                  (p.role.empty() ? "" : " (its default, the role '" + p.role + "')"));
                continue;
            }
            // A default must find one object; under the strict check, so must every path.
            if ((strict || !p.role.empty()) && outside && p.tag.empty()) {
                // Counts objects by full path, so equal names under different parents do not
                // clash.
                const size_t same = samePath(target->path());
                if (same > 1)
                    errors_.push_back(place + std::to_string(same) + " objects are named '" + p.path + "'" +
                                      (p.role.empty() ? "" : " (its default, the role '" + p.role + "')"));
            }
            // `pick` comes from the field's own reader and takes from the object what the
            // reference holds; null means the object has none of that kind.
            Tracked* t = p.pick(*target);
            if (!t) {
                errors_.push_back(place + "object '" + p.path + "' has no " + p.kind);
                continue;
            }
            p.ref->setTarget(t);
        }
        pending_.clear();
    }

    // A level with roles takes the declared defaults of every field it leaves out.
    void applyDefaults(const json& roles) {
        // Without roles no default applies at all, tag defaults included.
        if (!roles.is_object() || roles.empty()) return;
        for (auto& [c, explicitFields] : explicit_) {
            const TypeInfo& info = c->type();
            for (const FieldInfo& f : info.fields) {
                // A field set by the file or by a shared entry keeps its value, and one given as
                // null counts as set.
                if (f.fallback.empty() || explicitFields.count(f.name)) continue;
                objectPath_ = c->object().path();
                fieldPlace_ = info.name + "." + f.name;
                current_ = c;
                // A role or tag set to null: this level has none, and the fields it would fill stay empty.
                const std::string key = f.fallback.tag.empty() ? f.fallback.role.substr(0, f.fallback.role.find('/')) : f.fallback.tag;
                if (auto none = roles.find(key); none != roles.end() && none->is_null()) {
                    // Counted as given, so checkStrict accepts the empty field too.
                    explicitFields.insert(f.name);
                    continue;
                }
                if (!f.fallback.tag.empty()) {
                    // reference() copies the tag into the queued entry, and resolve then searches
                    // by tag rather than by path. It is cleared straight after so that no later
                    // reference picks it up.
                    defaultTag_ = f.fallback.tag;
                    f.read(*c, json(f.fallback.tag), *this);
                    defaultTag_.clear();
                } else {
                    // With the role "player/gun" and "player" mapped to "Hero", the value read is
                    // "Hero/gun"; a role without a slash is read as mapped.
                    const std::string& r = f.fallback.role;
                    const auto slash = r.find('/');
                    const std::string name = r.substr(0, slash);
                    auto it = roles.find(name);
                    if (it == roles.end()) {
                        if (!lenientDefaults) error("its default, the role '" + name + "', is not among the level's roles");
                        continue;
                    }
                    json value = *it;
                    if (slash != std::string::npos && value.is_string()) value = value.get<std::string>() + r.substr(slash);
                    // Marks the queued reference as a default, which makes resolve insist on one
                    // object with that path and name the role in its messages.
                    defaultRole_ = r;
                    f.read(*c, value, *this);
                    defaultRole_.clear();
                }
                explicitFields.insert(f.name);
            }
        }
        fieldPlace_.clear();
    }

    // Strict: every reference is given, defaulted or null, and every tag is one the project lists.
    void checkStrict(const Settings& settings) {
        // One line a component, so an unwired device reads as one fault.
        for (auto& [c, explicitFields] : explicit_) {
            // Gathers the names as "a, b", so the message reads "Type.a, b".
            std::string unset;
            for (const FieldInfo& f : c->type().fields)
                if ((f.isReference || f.isTemplate) && !explicitFields.count(f.name))
                    unset += (unset.empty() ? "" : ", ") + f.name;
            if (!unset.empty())
                errors_.push_back(file_ + ": object '" + c->object().path() + "': " + c->type().name + "." + unset +
                                  ": neither given, defaulted nor null (name each, or null to leave it empty)");
        }
        for (Object* o : scene_.objects())
            if (!o->tag.empty() && !settings.tags.count(o->tag))
                errors_.push_back(file_ + ": object '" + o->path() + "': tag '" + o->tag +
                                  "' is not among the tags of the project settings");
    }

    // In creation order, for Scene::createComponents once the references are bound.
    const std::vector<Component*>& created() const { return created_; }

    // FieldReader
    void error(const std::string& message) override {
        // Relies on objectPath_ and fieldPlace_, which are set before each field is read.
        errors_.push_back(file_ + ": object '" + objectPath_ + "': " + fieldPlace_ + ": " + message);
    }
    // A negative index means the name is unknown, which readNode turns into a message.
    int layerIndex(const std::string& name) override { return scene_.engine().settings().layer(name); }
    // Queues the reference instead of binding it, since its target may not be built yet. The
    // address of `ref` is kept, so the component must stay alive until resolve; current_ says
    // which object relative paths start from.
    void reference(RefBase& ref, const std::string& path, std::function<Tracked*(Object&)> pick,
                   const std::string& kind) override {
        pending_.push_back({&ref, path, std::move(pick), kind, &current_->object(), objectPath_, fieldPlace_,
                            defaultTag_, defaultRole_});
    }
    // Unlike an object reference, a template is loaded at once, because it comes from a file and
    // not from the scene. On failure the result keeps the file name with a null `tpl`.
    TemplateRef templateFile(const std::string& file) override {
        TemplateRef t;
        t.file = file;
        std::vector<std::string> problems;
        t.tpl = loader_.templateFile(file, problems);
        for (auto& p : problems) error("template '" + file + "': " + p);
        return t;
    }

private:
    void problem(const std::string& message) { errors_.push_back(file_ + ": object '" + objectPath_ + "': " + message); }

    // A node's numbers lie within the world's bound: past it Box2D cannot place a body.
    static bool placeable(const json& j) { return j.is_number() && std::abs(j.get<double>()) <= kWorldBound; }
    // `out` is written only when both members pass, so a bad pair leaves it unchanged.
    bool vec2(const json& j, Vec2& out) {
        if (!j.is_array() || j.size() != 2 || !placeable(j[0]) || !placeable(j[1])) return false;
        out = {j[0].get<float>(), j[1].get<float>()};
        return true;
    }

    // Reads the object's own keys; a missing key leaves the object as Scene::create made it.
    void readNode(const json& o, Object& obj) {
        if (o.contains("tag")) {
            if (o["tag"].is_string()) obj.tag = o["tag"].get<std::string>();
            else problem("\"tag\" must be a string");
        }
        if (o.contains("layer")) {
            // A layer that is not a string takes the same way as an unknown name: -1, then a
            // message.
            const int l = o["layer"].is_string() ? layerIndex(o["layer"].get<std::string>()) : -1;
            if (l < 0) problem("unknown layer " + o["layer"].dump());
            else obj.layer = l;
        }
        if (o.contains("shown")) {
            if (o["shown"].is_boolean()) obj.setShown(o["shown"].get<bool>());
            else problem("\"shown\" must be true or false");
        }
        if (o.contains("surviveLoads")) obj.surviveLoads = o["surviveLoads"].is_boolean() && o["surviveLoads"].get<bool>();
        Vec2 v;
        const std::string within = " within " + writeNumber(kWorldBound).dump();
        if (o.contains("position")) {
            if (vec2(o["position"], v)) obj.setLocalPosition(v);
            else problem("\"position\" must be [x, y]," + within);
        }
        if (o.contains("scale")) {
            if (vec2(o["scale"], v)) obj.setLocalScale(v);
            else problem("\"scale\" must be [x, y]," + within);
        }
        if (o.contains("rotation")) {
            if (placeable(o["rotation"])) obj.setLocalRotation(o["rotation"].get<float>());
            else problem("\"rotation\" must be a number of degrees" + within);
        }
        if (o.contains("angles")) {
            const json& a = o["angles"];
            if (a.is_array() && a.size() == 3 && placeable(a[0]) && placeable(a[1]) && placeable(a[2]))
                obj.setEulerAngles({a[0].get<float>(), a[1].get<float>(), a[2].get<float>()});
            else
                problem("\"angles\" must be [x, y, z] in degrees" + within);
        }
    }

    // Creates one component and reads its fields through the registry's descriptions. Each
    // declared field named in the file is recorded as explicit, whatever its value, which keeps
    // shared entries and defaults away from it.
    void addComponent(const json& c, Object& obj) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            problem("a component needs a \"type\"");
            return;
        }
        const std::string type = c["type"].get<std::string>();
        const TypeInfo* info = Registry::get().find(type);
        if (!info) {
            problem("unknown component '" + type + "'");
            return;
        }
        // The count goes on past the limit but the message comes with the first one over, so an
        // oversized scene gives one line.
        if (++components_ > kMaxComponents) {
            if (components_ == kMaxComponents + 1)
                problem("more than " + std::to_string(kMaxComponents) + " components in the scene");
            return;
        }
        Component* comp = obj.add(info->create());
        // References learn their owner and field name before any value is read, including those
        // the file does not mention.
        for (auto& f : info->fields)
            if (f.ref) f.ref(*comp)->bind(comp, f.name.c_str());
        current_ = comp;
        // Points into explicit_, so it holds only until the next component is added.
        auto& explicitFields = explicit_.emplace_back(comp, std::set<std::string>{}).second;
        for (auto& [k, v] : c.items()) {
            if (k == "type" || k == "comment") continue;
            fieldPlace_ = type + "." + k;
            if (k == "enabled") {
                if (v.is_boolean()) comp->enabled = v.get<bool>();
                else error("expected true or false");
                continue;
            }
            const FieldInfo* f = info->field(k);
            if (!f) {
                error("unknown field");
                continue;
            }
            f->read(*comp, v, *this);
            explicitFields.insert(k);
        }
        fieldPlace_.clear();
        created_.push_back(comp);
    }

    // One reference waiting for resolve. `ref` belongs to a component of `from`, and a non-empty
    // `tag` takes precedence over `path`. `objectPath` and `field` are kept for messages, as the
    // builder's own have moved on by then.
    struct PendingRef {
        RefBase* ref;
        std::string path;
        std::function<Tracked*(Object&)> pick;
        std::string kind;
        Object* from;
        std::string objectPath, field;
        std::string tag;   // a default by tag: the one object with it
        std::string role;  // a default by role, for the message
    };

    // Roots by name and objects by tag, gathered once: a search for each reference would make
    // loading quadratic in the scene.
    const std::vector<Object*>& taggedObjects(const std::string& tag) {
        // Filled at the first call and not refreshed, so that call must come after the last object
        // is built; resolve, the one caller, runs then. The same holds for rootsByName_ and
        // pathCounts_.
        if (byTag_.empty())
            for (Object* o : scene_.objects())
                if (!o->destroyed()) byTag_[o->tag].push_back(o);
        // Gives the function something to return by reference when no object has the tag.
        static const std::vector<Object*> none;
        auto it = byTag_.find(tag);
        return it == byTag_.end() ? none : it->second;
    }
    Object* findPath(const std::string& path) {
        if (rootsByName_.empty())
            for (Object* o : scene_.objects())
                if (!o->parentObject() && !o->destroyed()) rootsByName_.emplace(o->name, o);  // the first of a name
        const auto slash = path.find('/');
        // "A/B/C" looks up the root A and hands "B/C" to its child(). Where roots share a name,
        // the scene's first one is searched.
        auto it = rootsByName_.find(path.substr(0, slash));
        if (it == rootsByName_.end()) return nullptr;
        return slash == std::string::npos ? it->second : it->second->child(path.substr(slash + 1));
    }
    std::unordered_map<std::string, std::vector<Object*>> byTag_;
    std::unordered_map<std::string, Object*> rootsByName_;
    // Counted once for the whole scene: a count for each reference would make loading quadratic.
    size_t samePath(const std::string& path) {
        if (pathCounts_.empty())
            for (Object* o : scene_.objects()) ++pathCounts_[o->path()];
        auto it = pathCounts_.find(path);
        return it == pathCounts_.end() ? 0 : it->second;
    }
    std::unordered_map<std::string, size_t> pathCounts_;
    std::string defaultTag_, defaultRole_;
    size_t expanded_ = 0, components_ = 0;
    bool overBudget_ = false;
    SceneLoader& loader_;
    Scene& scene_;
    std::string file_;
    std::vector<std::string>& errors_;
    std::string objectPath_, fieldPlace_;
    // The component whose fields are being read. reference() dereferences it, so it has to be set
    // before a field's reader is called.
    Component* current_ = nullptr;
    std::vector<PendingRef> pending_;
    std::vector<Component*> created_;
    // Each component with the names of the fields already settled by the file, a shared entry or a
    // default. This record is what gives the file precedence over shared entries, and those over
    // defaults.
    std::vector<std::pair<Component*, std::set<std::string>>> explicit_;
    // Maps a built object to its instance root, or to null outside an instance.
    std::map<Object*, Object*> roots_;
};

// ---- Loader ----------------------------------------------------------------------------

SceneLoader::SceneLoader(Engine& engine) : engine_(engine) {}

// Finds a file the caller names: as written if it is absolute or present from the working
// directory, otherwise under the levels folder. Names found inside data go through dataPath, which
// allows less.
std::string SceneLoader::resolvePath(const std::string& file) const {
    std::error_code ec;  // a name the system refuses (too long, say) is not there; the read reports it
    if (fs::path(file).is_absolute() || fs::exists(file, ec)) return file;
    return (fs::path(engine_.options().levelsDir) / file).string();
}

namespace {

// `path` (which exists) lies inside `root`, links followed.
bool inside(const fs::path& root, const fs::path& path) {
    // Compares whole path parts, so /levels2/a does not count as inside /levels, though its text
    // begins the same. The root counts as inside itself, and a path that cannot be resolved counts
    // as outside.
    std::error_code ec1, ec2;
    const fs::path r = fs::canonical(root, ec1), p = fs::canonical(path, ec2);
    if (ec1 || ec2) return false;
    auto [end, _] = std::mismatch(r.begin(), r.end(), p.begin(), p.end());
    return end == r.end();
}

}  // namespace

// Maps a name written in game data to a path, trying the levels folder first and then ownFolder_,
// if set. A file found nowhere still returns true, and the fault shows when it is read.
bool SceneLoader::dataPath(const std::string& name, std::string& out, std::string& error) const {
    const fs::path rel(name);
    // Looks at whole parts: "a..b" passes, while "a/../b" is refused even though it stays inside.
    const bool climbs = std::any_of(rel.begin(), rel.end(), [](const fs::path& part) { return part == ".."; });
    // is_absolute alone is not enough: on Windows "C:x" and "/x" are not absolute, yet one has a
    // root name and the other a root directory.
    if (name.empty() || rel.is_absolute() || rel.has_root_name() || rel.has_root_directory() || climbs) {
        error = name + ": not a file of the game (a path inside levels/, without \"..\")";
        return false;
    }
    const fs::path levels(engine_.options().levelsDir);
    for (const fs::path& root : {levels, fs::path(ownFolder_)}) {
        if (root.empty()) continue;
        std::error_code ec;
        const fs::path at = root / rel;
        if (!fs::exists(at, ec)) continue;
        // A name without ".." can still lead out through a link. That ends the search, without a
        // try of the next root.
        if (!inside(root, at)) {
            error = name + ": not a file of the game (it leads outside " + root.string() + ")";
            return false;
        }
        out = at.string();
        return true;
    }
    out = (levels / rel).string();  // not there: the read says so
    return true;
}

// Reads a file that other data names: a base level, a template or a shared file. A name dataPath
// refuses is not opened.
bool SceneLoader::readData(const std::string& name, json& out, std::string& error) const {
    std::string path;
    return dataPath(name, path, error) && readJsonFile(path, out, error);
}

// Returns the expanded template and keeps it under the name as written, shared between its users.
// Expansion calls back here for nested templates, with templateStack_ holding the chain in
// progress.
std::shared_ptr<const ObjectTemplate> SceneLoader::templateFile(const std::string& file,
                                                               std::vector<std::string>& errors) {
    if (auto it = templates_.find(file); it != templates_.end()) return it->second;
    // The name is already being expanded further up. For a file a that uses b, which uses a, the
    // message lists a -> b -> a.
    for (auto& f : templateStack_)
        if (f == file) {
            std::string chain;
            for (auto& s : templateStack_) chain += s + " -> ";
            errors.push_back(file + ": template cycle: " + chain + file);
            return nullptr;
        }
    json data;
    std::string err;
    if (!readData(file, data, err)) {
        errors.push_back(err);
        return nullptr;
    }
    if (!data.is_object()) {
        errors.push_back(file + ": a template is one object");
        return nullptr;
    }
    if (templateStack_.size() >= kMaxTemplateDepth) {
        errors.push_back(file + ": templates nested more than " + std::to_string(kMaxTemplateDepth) + " deep");
        return nullptr;
    }
    templateStack_.push_back(file);
    // Expansion needs a builder for its nested templates only; no objects are made here.
    const size_t before = errors.size();
    Scene scratch(engine_, file, -1);
    Builder b(*this, scratch, file, errors);
    b.templateRoot = true;
    json expanded = b.expand(data, file);
    templateStack_.pop_back();
    // Compared with the count before, as `errors` may already hold messages from elsewhere.
    if (errors.size() != before) {
        // A broken template (a cycle, a missing part) is never handed out half-made.
        templates_[file] = nullptr;
        return nullptr;
    }
    // Set if this template builds on another. Each use sets the mark afresh on its own copy.
    expanded.erase("$instance");
    auto tpl = std::make_shared<ObjectTemplate>(ObjectTemplate{file, std::move(expanded)});
    templates_[file] = tpl;
    return tpl;
}

// Returns null if this load added a message; those already in `errors` do not count. An exception
// on the way also drops the half-built scene, which a unique_ptr in loadChecked owns.
std::unique_ptr<Scene> SceneLoader::load(const std::string& file, int buildIndex, std::vector<std::string>& errors,
                                         bool planned) {
    // Every value is checked for its kind where it is read; should one slip through, it is
    // still a problem of this file, not a crash.
    try {
        return loadChecked(file, buildIndex, errors, planned);
    } catch (const json::exception& e) {
        errors.push_back(file + ": unexpected kind of value: " + e.what());
        return nullptr;
    } catch (const std::bad_alloc&) {
        errors.push_back(file + ": out of memory while loading");
        return nullptr;
    }
}

namespace {

bool isLevelSlot(const json& o) { return o.is_string() && o.get<std::string>() == "$level"; }

}  // namespace

// A scene file with its base level folded in: the base's objects with the level's own in place
// of "$level" (or after them), the roles and shared fields of both, the level's winning, and the
// level's overrides applied by object path.
bool SceneLoader::sceneData(const std::string& file, json& out, std::vector<std::string>& errors,
                            std::vector<std::string>& chain, bool byCaller) {
    json data;
    std::string err;
    // The caller's own file is opened as named. A base level is read with `byCaller` false, so its
    // name is held to the rules of dataPath.
    if (!(byCaller ? readJsonFile(resolvePath(file), data, err) : readData(file, data, err))) {
        errors.push_back(err);
        return false;
    }
    if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array()) {
        errors.push_back(file + ": a scene file is an object with a list \"objects\"");
        return false;
    }
    // An unknown key is noted but does not stop the reading, so more faults can turn up in one go.
    for (auto& [k, v] : data.items())
        if (k != "objects" && k != "shared" && k != "comment" && k != "$schema" && k != "extends" && k != "roles" &&
            k != "overrides")
            errors.push_back(file + ": unknown key \"" + k + "\"");
    if (data.contains("roles") && !data["roles"].is_object()) {
        errors.push_back(file + ": \"roles\" must map role names to object paths");
        // Removed so that the code below and applyDefaults can take "roles", if present, to be an
        // object.
        data.erase("roles");
    }
    if (data.contains("extends")) {
        if (!data["extends"].is_string()) {
            errors.push_back(file + ": \"extends\" must be the file of a base level");
            return false;
        }
        const std::string baseFile = data["extends"].get<std::string>();
        if (std::find(chain.begin(), chain.end(), baseFile) != chain.end()) {
            errors.push_back(file + ": base level cycle through '" + baseFile + "'");
            return false;
        }
        // The chain starts with the scene itself, so kMaxTemplateDepth base levels are allowed:
        // with a limit of 3, lengths 1 to 3 pass and 4 is refused.
        if (chain.size() > kMaxTemplateDepth) {
            errors.push_back(file + ": base levels nested more than " + std::to_string(kMaxTemplateDepth) + " deep");
            return false;
        }
        chain.push_back(baseFile);
        json base;
        // The base comes back with its own bases already folded in.
        if (!sceneData(baseFile, base, errors, chain, false)) return false;
        json objects = json::array();
        bool placed = false;
        // A base of A, "$level", B and a level of X, Y give A, X, Y, B. A "$level" among the
        // level's own objects is copied too and stays open for a level that extends this one.
        for (auto& o : base["objects"]) {
            if (!isLevelSlot(o)) {
                objects.push_back(o);
                continue;
            }
            for (auto& own : data["objects"]) objects.push_back(own);
            placed = true;
        }
        if (!placed)
            for (auto& own : data["objects"]) objects.push_back(own);
        // The level's entry replaces the base's, also when it is null, which applyDefaults takes
        // to mean that the role's fields stay empty.
        json roles = base.contains("roles") ? base["roles"] : json::object();
        if (data.contains("roles"))
            for (auto& [k, v] : data["roles"].items()) roles[k] = v;
        // Either file may give one entry or a list; the result is one flat list.
        json shared = json::array();
        for (const json* part : {&base, &data})
            if (part->contains("shared")) {
                const json& sh = (*part)["shared"];
                if (sh.is_array())
                    for (auto& e : sh) shared.push_back(e);
                else
                    shared.push_back(sh);
            }
        // Kept as a list of layers, the base's first, rather than merged here. loadChecked applies
        // them in turn, so the level's layer has the last word.
        json overrides = json::array();
        if (base.contains("overrides")) {
            if (base["overrides"].is_array()) overrides = base["overrides"];
            else overrides.push_back(base["overrides"]);
        }
        if (data.contains("overrides")) overrides.push_back(data["overrides"]);
        data["objects"] = objects;
        if (!overrides.empty()) data["overrides"] = overrides;
        if (!roles.empty()) data["roles"] = roles;
        if (!shared.empty()) data["shared"] = shared;
    }
    // Once "extends" is folded in, "overrides" is a list of layers and mergeInto checks each one,
    // so this test is for files without a base.
    if (data.contains("overrides") && !data["overrides"].is_object() && !data.contains("extends")) {
        errors.push_back(file + ": \"overrides\" must map object paths to objects");
        data.erase("overrides");
    }
    out = std::move(data);
    return true;
}

// Folds, expands, overrides, builds, fills, resolves and checks, in that order. The count of
// errors is compared near the end, so that later steps can add their faults to the earlier ones.
std::unique_ptr<Scene> SceneLoader::loadChecked(const std::string& file, int buildIndex, std::vector<std::string>& errors,
                                                bool planned) {
    const size_t before = errors.size();
    json data;
    std::vector<std::string> chain{file};
    // A scene of the plan is game data; one the caller opens by its file may bring its own templates.
    const bool byCaller = !planned;
    // Otherwise a folder set by an earlier load would stay, and dataPath would search it for this
    // scene.
    ownFolder_.clear();
    if (byCaller) {
        std::error_code ec;
        const fs::path own = fs::absolute(resolvePath(file), ec).parent_path();
        // Set just for a file outside the levels folder, as that folder is searched in any case.
        if (!ec && !inside(engine_.options().levelsDir, own)) ownFolder_ = own.string();
    }
    if (!sceneData(file, data, errors, chain, byCaller)) return nullptr;
    auto scene = std::make_unique<Scene>(engine_, file, buildIndex);
    Builder b(*this, *scene, file, errors);
    b.strict = strict;
    bool base = false;
    // A slot left after folding means this file is a base opened by itself.
    for (auto& o : data["objects"]) base = base || isLevelSlot(o);
    // A base level on its own: its roles and paths may name objects the levels bring.
    b.lenientDefaults = base;
    b.outsideRefsUnknown = base;
    // Overrides by path reach into templates, so they apply to the expanded objects; what they
    // add is expanded in turn.
    json root = {{"children", json::array()}};
    // The objects hang below one root so that an override path such as "Car/Door" can be walked
    // from the top; the slot itself is left out.
    for (auto& o : data["objects"])
        if (!isLevelSlot(o)) root["children"].push_back(b.expand(o, file));
    if (data.contains("overrides")) {
        const json& ov = data["overrides"];
        // Each layer is wrapped as the "overrides" of an otherwise empty object, which leads
        // mergeInto to its path handling.
        for (const json& layer : ov.is_array() ? ov : json::array({ov})) mergeInto(root, {{"overrides", layer}}, errors, file);
        b.restartCount();  // the same objects, walked again
        for (auto& o : root["children"]) o = b.expand(o, file);
    }
    // Stops before a single object is made, as the expanded tree was cut short.
    if (b.overBudget()) return nullptr;
    for (auto& o : root["children"]) b.build(o, nullptr, nullptr);
    // Shared fields come before role defaults and so win over them. Both can queue references,
    // which is why resolve waits until they are done.
    if (data.contains("shared")) b.applyShared(data["shared"]);
    if (data.contains("roles")) b.applyDefaults(data["roles"]);
    b.resolve();
    if (strict) b.checkStrict(engine_.settings());
    if (errors.size() != before) return nullptr;
    // Reached only when no step reported a fault.
    scene->createComponents(b.created());
    return scene;
}

// Builds a template into a scene that already exists. Its data is expanded beforehand, so only
// build and resolve are needed. Unlike load, a fault does not undo the work: the object is
// returned along with the messages.
Object* SceneLoader::instantiate(Scene& scene, const ObjectTemplate& tpl, Object* parent, std::vector<std::string>& errors) {
    Builder b(*this, scene, tpl.file, errors);
    json data = tpl.data;
    // Parameters still open are dropped here, as build would report "params" as an unknown key.
    data.erase("params");
    data["$instance"] = true;
    Object* root = b.build(data, parent, nullptr);
    b.resolve();
    scene.createComponents(b.created());
    return root;
}

// A file in levels/ is one of four kinds: the project settings, a scene, a block of shared
// fields, or a template; each is checked as what it is.
std::vector<std::string> SceneLoader::check(const std::string& file) {
    std::vector<std::string> errors;
    try {
        checkChecked(file, errors);
    } catch (const json::exception& e) {
        errors.push_back(file + ": unexpected kind of value: " + e.what());
    } catch (const std::bad_alloc&) {
        errors.push_back(file + ": out of memory while checking");
    }
    return errors;
}

// Tells the kinds apart by name and shape, and the order counts: an object with "objects" is a
// scene even if it has "fields" too, and an object with neither is taken for a template.
void SceneLoader::checkChecked(const std::string& file, std::vector<std::string>& errors) {
    json data;
    std::string err;
    if (!readJsonFile(resolvePath(file), data, err)) return errors.push_back(err);
    if (fs::path(file).filename() == "project.json") {
        // `err` is empty here because the read succeeded, so text in it afterwards comes from
        // loadSettings.
        loadSettings(resolvePath(file), &err);
        if (!err.empty()) errors.push_back(err);
    } else if (data.is_object() && data.contains("objects")) {
        // The scene itself is dropped at once; just the messages matter.
        load(file, -1, errors);
    } else if (data.is_array() || (data.is_object() && data.contains("fields"))) {
        checkShared(file, data, errors);
    } else if (data.is_object()) {
        // Checked as the game finds it: by its name inside levels/, or beside its own folder.
        std::error_code ec;
        const fs::path own = fs::absolute(resolvePath(file), ec);
        std::string name = own.filename().string();
        if (inside(engine_.options().levelsDir, own)) {
            // The path relative to the levels folder, with forward slashes. Both ends are made
            // canonical first, so that links do not spoil the difference.
            name = fs::relative(fs::canonical(own, ec), fs::canonical(engine_.options().levelsDir, ec), ec).generic_string();
            ownFolder_.clear();
        } else {
            ownFolder_ = own.parent_path().string();
        }
        // Forgets an earlier result for this name, so the file is read anew.
        templates_.erase(name);
        // Expanding finds faults in templates and overrides. Keys, component types and field
        // values come to light when the result is built, here into a scene that is thrown away.
        if (auto tpl = templateFile(name, errors)) {
            Scene scratch(engine_, file, -1);
            Builder b(*this, scratch, file, errors);
            b.outsideRefsUnknown = true;
            b.strict = false;  // a template's references are the instance's to give
            json copy = tpl->data;
            copy.erase("params");
            copy["$instance"] = true;
            b.build(copy, nullptr, nullptr);
            b.resolve();
        }
    } else {
        errors.push_back(file + ": neither a scene, a template, shared fields nor the project settings");
    }
}

void SceneLoader::checkShared(const std::string& file, const json& data, std::vector<std::string>& errors) {
    // A single entry is treated as a list of one. Field values are not read here, just the names.
    const json entries = data.is_array() ? data : json::array({data});
    for (size_t i = 0; i < entries.size(); ++i) {
        const json& e = entries[i];
        const std::string where = file + ": shared entry " + std::to_string(i + 1) + ": ";
        if (e.is_string()) continue;  // another shared file, checked on its own
        if (!e.is_object() || !e.contains("fields") || !e["fields"].is_object()) {
            errors.push_back(where + "needs \"fields\": an object of field values");
            continue;
        }
        // Without "types" there are no components to check the names against.
        if (!e.contains("types")) continue;
        if (!e["types"].is_array()) {
            errors.push_back(where + "\"types\" must be a list of component names");
            continue;
        }
        // Each listed type takes the fields it declares; a field none of them declares is a typo.
        std::vector<const TypeInfo*> types;
        for (auto& t : e["types"]) {
            const TypeInfo* info = t.is_string() ? Registry::get().find(t.get<std::string>()) : nullptr;
            if (info) types.push_back(info);
            else errors.push_back(where + "unknown component " + t.dump());
        }
        for (auto& [name, value] : e["fields"].items()) {
            // Starts true when no listed type is known, so an unknown component gives its own
            // message and not one for each field as well.
            bool declared = types.empty();
            for (const TypeInfo* info : types) declared = declared || info->field(name);
            if (!declared) errors.push_back(where + name + ": no listed component has this field");
        }
    }
}

// ---- Style -----------------------------------------------------------------------------

namespace {

constexpr size_t kLineWidth = 120;

// Writes one line with a space after each comma and colon, which dump does not put in. The `false`
// keeps letters outside ASCII as they are instead of escaping them.
std::string inlineJson(const json& v) {
    if (v.is_object()) {
        std::string out = "{";
        bool first = true;
        for (auto& [k, x] : v.items()) {
            out += (first ? "" : ", ") + json(k).dump(-1, ' ', false) + ": " + inlineJson(x);
            first = false;
        }
        return out + "}";
    }
    if (v.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + inlineJson(v[i]);
        return out + "]";
    }
    return v.dump(-1, ' ', false);
}

bool allNumbers(const json& v) {
    return std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); });
}

// Members flow onto a line while they fit; one that does not starts a line of its own and is
// broken in turn. Objects in a list get a line each, as a level's objects do. `used` is the
// column the value starts at.
std::string styled(const json& v, size_t indent, size_t used) {
    const std::string one = inlineJson(v);
    const bool container = v.is_object() || v.is_array();
    // The extra 1 leaves room for a comma or closing bracket: at column 0 a text of 119 bytes
    // stays whole and one of 120 is broken. A list of numbers stays on one line at any length.
    if (!container || v.empty() || used + one.size() + 1 <= kLineWidth || (v.is_array() && allNumbers(v))) return one;
    // One object in the list is enough to give each member its own line, the first included.
    const bool lineEach = v.is_array() && std::any_of(v.begin(), v.end(), [](const json& x) { return x.is_object(); });
    const std::string pad(indent + 1, ' ');
    std::string out(1, v.is_object() ? '{' : '[');
    size_t column = used + 1, i = 0;
    bool lineEmpty = true;  // nothing after the bracket or the pad yet
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
        const std::string key = v.is_object() ? json(it.key()).dump(-1, ' ', false) + ": " : "";
        const std::string piece = key + inlineJson(*it);
        const size_t tail = 1;  // the comma or the closing bracket
        // Written before the break, so a line ends with its comma.
        if (i) out += ",";
        if (lineEach || (!lineEmpty && column + 2 + piece.size() + tail > kLineWidth)) {
            out += "\n" + pad;
            column = pad.size();
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += " ";
            ++column;
        }
        if (column + piece.size() + tail <= kLineWidth) {
            out += piece;
            column += piece.size();
            lineEmpty = false;
            continue;
        }
        // The value does not fit on what is left of this line, so it is broken up. One that cannot
        // be broken, such as a long string, comes back whole.
        const std::string broken = key + styled(*it, indent + 1, column + key.size());
        out += broken;
        // The length of the last line of `broken`. With no newline, rfind gives npos and the
        // unsigned sum wraps round to broken.size().
        column = broken.size() - broken.rfind('\n') - 1;
        lineEmpty = false;
        if (broken.find('\n') != std::string::npos) column = kLineWidth;  // what follows takes a new line
    }
    // The closing bracket follows the last member directly, with no line of its own.
    return out + (v.is_object() ? '}' : ']');
}

}  // namespace

std::string styledJson(const json& v) { return styled(v, 0, 0) + "\n"; }

// ---- Schema ----------------------------------------------------------------------------

json componentSchema() {
    // Holds one definition for each registered component, keyed by its name; "anyOf" then accepts
    // an entry that matches one of them.
    json defs = json::object();
    json anyOf = json::array();
    for (auto& [name, info] : Registry::get().all()) {
        json props = json::object();
        props["type"] = {{"const", name}};
        // Added to each type by hand, because addComponent reads it apart from the declared
        // fields.
        props["enabled"] = {{"type", "boolean"}, {"default", true}};
        for (auto& f : info.fields) {
            // A copy, to which the default is added; a field whose default is null gets none.
            json s = f.schema;
            if (!f.defaultValue.is_null()) s["default"] = f.defaultValue;
            props[f.name] = s;
        }
        json ops = json::array();
        // An operation with an argument is written with it: name "open" and arg "delay" give
        // "open(delay)".
        for (auto& op : info.ops) ops.push_back(op.arg.empty() ? op.name : op.name + "(" + op.arg + ")");
        // Closing the properties makes a validator flag a misspelt field.
        json def = {{"type", "object"}, {"properties", props}, {"required", {"type"}}, {"additionalProperties", false}};
        if (!info.doc.empty()) def["description"] = info.doc;
        // Not a keyword of JSON Schema itself, so it does not affect what validates.
        if (!ops.empty()) def["x-operations"] = ops;
        defs[name] = def;
        anyOf.push_back({{"$ref", "#/$defs/" + name}});
    }
    return {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
            {"title", "Quad Rescue components"},
            {"$defs", defs},
            {"anyOf", anyOf}};
}

}  // namespace rt
