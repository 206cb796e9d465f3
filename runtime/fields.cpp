/*
 * Turns JSON from scene data into typed component fields and back, and keeps the table of
 * component kinds. Each reader checks the whole value before it assigns, so after an error the
 * field keeps what it held and the FieldReader has the reason. A kind enters the Registry as a
 * name and a function pointer; the first find describes it, and on the way finishTypeInfo runs the
 * field writers on a fresh instance to record the defaults.
 */
#include "runtime/fields.h"

#include <cmath>
#include <cstdio>

#include "runtime/audio.h"
#include "runtime/engine.h"
#include "runtime/graphics.h"
#include "runtime/object.h"
#include "runtime/physics.h"
#include "runtime/ui.h"

namespace rt {

json writeNumber(double v) {
    // Four decimals keep dumps readable and stable; whole numbers print as integers.
    const double r = std::round(v * 10000.0) / 10000.0;
    // Catches negative zero too: -0.00003 rounds to -0.0, which equals 0 and leaves as plain 0.
    if (r == 0) return 0;
    // 2.00001 is 2.0 by now and leaves as the integer 2, while 0.30000001 leaves as 0.3.
    if (std::abs(r - std::round(r)) < 1e-9 && std::abs(r) < 1e9) return static_cast<int64_t>(std::llround(r));
    return r;
}

void FieldKind<Vec2>::read(const json& j, Vec2& v, FieldReader& r) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return r.error("expected [x, y]");
    if (!fitsFloat(j[0]) || !fitsFloat(j[1])) return r.error("number out of range");
    v = {j[0].get<float>(), j[1].get<float>()};
}

void FieldKind<std::vector<Vec2>>::read(const json& j, std::vector<Vec2>& v, FieldReader& r) {
    if (!j.is_array()) return r.error("expected a list of [x, y]");
    std::vector<Vec2> out;
    for (auto& e : j) {
        if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_number())
            return r.error("expected a list of [x, y]");
        if (!fitsFloat(e[0]) || !fitsFloat(e[1])) return r.error("number out of range");
        out.push_back({e[0].get<float>(), e[1].get<float>()});
    }
    v = std::move(out);
}

json FieldKind<std::vector<Vec2>>::write(const std::vector<Vec2>& v) {
    json a = json::array();
    for (auto& p : v) a.push_back(FieldKind<Vec2>::write(p));
    return a;
}

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void FieldKind<Color>::read(const json& j, Color& v, FieldReader& r) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {1, 1, 1, 1};
            // Two digits per channel: seven characters give three rounds and keep alpha at 1, nine
            // give four. "#ff8800" becomes 1, 136/255 (about 0.533), 0, 1.
            for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                const int hi = hexDigit(s[1 + i * 2]), lo = hexDigit(s[2 + i * 2]);
                if (hi < 0 || lo < 0) return r.error("expected a colour like \"#ff8800\"");
                c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            v = {c[0], c[1], c[2], c[3]};
            return;
        }
        return r.error("expected a colour like \"#ff8800\" or [r, g, b, a]");
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return r.error("expected a colour like \"#ff8800\" or [r, g, b, a]");
    // fitsFloat refuses non-numbers as well, so the get calls below meet numbers only.
    for (auto& e : j)
        if (!fitsFloat(e)) return r.error("expected a colour like \"#ff8800\" or [r, g, b, a]");
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.f};
}

json FieldKind<Color>::write(Color c) {
    return json::array({writeNumber(c.r), writeNumber(c.g), writeNumber(c.b), writeNumber(c.a)});
}

void FieldKind<LayerMask>::read(const json& j, LayerMask& v, FieldReader& r) {
    if (!j.is_array()) return r.error("expected a list of layer names");
    LayerMask m;
    for (auto& e : j) {
        // An entry that is not a string takes the same -1 path as an unknown name. Layers 0 and 3
        // give bits 9; naming one twice changes nothing.
        const int l = e.is_string() ? r.layerIndex(e.get<std::string>()) : -1;
        if (l < 0) return r.error("unknown layer " + e.dump());
        m.bits |= 1u << l;
    }
    v = m;
}

json FieldKind<LayerMask>::write(LayerMask m) {
    json a = json::array();
    const Engine* e = Engine::current();
    for (int i = 0; i < 32; ++i) {
        if (!m.has(i)) continue;
        // With no current engine there are no names to look up, so the layer's number stands in,
        // as it does for an unnamed layer.
        const std::string name = e ? const_cast<Engine*>(e)->settings().layers[i] : "";
        if (name.empty()) a.push_back(i);
        else a.push_back(name);
    }
    return a;
}

std::string pathOf(const Tracked* t) {
    if (auto* o = dynamic_cast<const Object*>(t)) return o->path();
    if (auto* c = dynamic_cast<const Component*>(t)) return c->object().path();
    return {};
}

Tracked* pickComponent(Object& o, const std::function<bool(const Component&)>& is, int index) {
    int n = 0;
    // The count rises only for valid components that match, because && stops before n++ otherwise.
    // Index 2 therefore passes over two matches and returns the third; too few matches end in
    // null.
    for (auto& c : o.components())
        if (c->valid() && is(*c) && n++ == index) return c.get();
    return nullptr;
}

const FieldInfo* TypeInfo::field(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(const std::string& n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

// Needs `create` and the full field list in place. The sample belongs to no object, so a field's
// writer must not reach for one.
void finishTypeInfo(TypeInfo& info) {
    auto sample = info.create();
    for (auto& f : info.fields) f.defaultValue = f.write(*sample);
}

namespace {
void registerBuiltins() {
    registerComponent<Body>();
    registerComponent<BoxCollider>();
    registerComponent<CircleCollider>();
    registerComponent<Sprite>();
    registerComponent<Animator>();
    registerComponent<ParticleEffect>();
    registerComponent<VirtualCamera>();
    registerComponent<Camera>();
    registerComponent<BlurEffect>();
    registerComponent<PathWalker>();
    registerComponent<Canvas>();
    registerComponent<Image>();
    registerComponent<Panel>();
    registerComponent<Text>();
    registerComponent<Button>();
    registerComponent<AudioSource>();
}
}  // namespace

Registry& Registry::get() {
    // Made once and never torn down: freeing every kind's schema at exit cost a command line
    // about a millisecond for nothing.
    static Registry& reg = *new Registry;
    static bool builtinsDone = false;
    // The built-in kinds go in before any caller gets the registry, so a later add under the same
    // name replaces the built-in one.
    if (!builtinsDone) {
        builtinsDone = true;  // set first: registering calls back here
        registerBuiltins();
    }
    return reg;
}

// Replacing a kind drops its finished description, so TypeInfo pointers handed out earlier for
// that name dangle.
void Registry::add(const std::string& name, Describe describe) {
    std::lock_guard lock(mutex_);
    types_.erase(name);
    pending_[name] = describe;
}

const TypeInfo* Registry::find(const std::string& name) const {
    std::lock_guard lock(mutex_);
    if (auto it = types_.find(name); it != types_.end()) return &it->second;
    auto p = pending_.find(name);
    if (p == pending_.end()) return nullptr;
    const Describe describe = p->second;
    const std::string key = name;  // `name` may be the pending entry's own, erased next
    // Taken out before describing, so a kind that asks for itself meanwhile gets null instead of
    // recursing forever. The returned pointer survives later additions, since map nodes do not
    // move.
    pending_.erase(p);
    return &(types_[key] = describe());
}

const std::map<std::string, TypeInfo>& Registry::all() const {
    // find takes this lock again, which the recursive mutex allows. Each find removes one pending
    // entry, so the loop below starts from begin every time.
    std::lock_guard lock(mutex_);
    while (!pending_.empty()) find(pending_.begin()->first);
    return types_;
}

}  // namespace rt
