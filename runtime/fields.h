#pragma once
// Public fields and operations, declared once per component. The one declaration serves the
// scene loader, the runner's state dump and the generated schema.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/component.h"
#include "runtime/handle.h"
#include "runtime/math.h"
#include "runtime/object.h"
#include "runtime/sequence.h"

namespace rt {

using json = nlohmann::ordered_json;

// ObjectTemplate is only held through shared_ptr here, so its definition is not needed.
class Object;
struct ObjectTemplate;

// A set of named layers (a list of layer names in a scene file).
struct LayerMask {
    uint32_t bits = 0;
    // The range test has to come before the shift: shifting a 32-bit value by a negative count, or
    // by 32 or more, is undefined.
    bool has(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    bool operator==(const LayerMask&) const = default;
};

// A template (prefab) that can be spawned; empty when the level data left it unset.
struct TemplateRef {
    // Shared, so the template lives at least as long as a reference to it.
    std::shared_ptr<const ObjectTemplate> tpl;
    // Kept beside the template so that a dump can name it.
    std::string file;
    explicit operator bool() const { return tpl != nullptr; }
};

// What a field reader needs from the loader: reporting, layer names, pending references.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    // Does not have to stop anything: the readers return right after calling it and leave the
    // field as it was.
    virtual void error(const std::string& message) = 0;
    // Must give a bit position from 0 to 31, or a negative number for an unknown name; the
    // LayerMask reader relies on both.
    virtual int layerIndex(const std::string& name) = 0;
    // Records a reference by path; `accepts` picks the target on the object the path names.
    virtual void reference(RefBase& ref, const std::string& path,
                           std::function<Tracked*(Object&)> pick, const std::string& targetKind) = 0;
    virtual TemplateRef templateFile(const std::string& file) = 0;
};

// How one C++ type is read, written and described.
template <class T, class = void>
struct FieldKind;

// The general template has no body, so declaring a field whose type has no specialisation fails to
// compile. A new field type needs schema, read and write, as here.
template <>
struct FieldKind<bool> {
    static json schema() { return {{"type", "boolean"}}; }
    static void read(const json& j, bool& v, FieldReader& r) {
        if (!j.is_boolean()) return r.error("expected true or false");
        v = j.get<bool>();
    }
    static json write(bool v) { return v; }
};

template <>
struct FieldKind<int> {
    static json schema() { return {{"type", "integer"}}; }
    static void read(const json& j, int& v, FieldReader& r) {
        // Unsigned values are tested apart, because one above INT64_MAX would turn negative when
        // read as int64_t and could then seem to fit.
        const bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= INT32_MAX
                          : j.is_number_integer() && j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX;
        // The json library counts unsigned numbers as integers too, so 3000000000 is reported as
        // out of range and 2.5 as not whole.
        if (!fits) return r.error(j.is_number_integer() ? "whole number out of range" : "expected a whole number");
        v = j.get<int>();
    }
    static json write(int v) { return v; }
};

json writeNumber(double v);

// A JSON number that a float holds without turning into infinity.
inline bool fitsFloat(const json& j) {
    return j.is_number() && std::isfinite(j.get<double>()) && std::abs(j.get<double>()) <= 3.4e38;
}

// The span a number field (or each part of a vector field) must lie in; the loader refuses the rest.
struct FieldRange {
    double min, max;
};
inline constexpr double kWorldBound = 1e6;  // units from the origin, degrees, scales
inline constexpr FieldRange kInWorld{-kWorldBound, kWorldBound};
inline constexpr FieldRange atLeast(double min, double max = kWorldBound) { return {min, max}; }

template <>
struct FieldKind<float> {
    static json schema() { return {{"type", "number"}}; }
    static void read(const json& j, float& v, FieldReader& r) {
        if (!j.is_number()) return r.error("expected a number");
        if (!fitsFloat(j)) return r.error("number out of range");
        v = j.get<float>();
    }
    static json write(float v) { return writeNumber(v); }
};

template <>
struct FieldKind<std::string> {
    static json schema() { return {{"type", "string"}}; }
    static void read(const json& j, std::string& v, FieldReader& r) {
        if (!j.is_string()) return r.error("expected a string");
        v = j.get<std::string>();
    }
    static json write(const std::string& v) { return v; }
};

template <>
struct FieldKind<std::vector<std::string>> {
    static json schema() { return {{"type", "array"}, {"items", {{"type", "string"}}}}; }
    static void read(const json& j, std::vector<std::string>& v, FieldReader& r) {
        if (!j.is_array()) return r.error("expected a list of strings");
        // Filled apart from v, so a bad entry halfway through leaves the old list whole.
        std::vector<std::string> out;
        for (auto& e : j) {
            if (!e.is_string()) return r.error("expected a list of strings");
            out.push_back(e.get<std::string>());
        }
        v = std::move(out);
    }
    static json write(const std::vector<std::string>& v) { return v; }
};

template <>
struct FieldKind<Vec2> {
    static json schema() {
        return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 2}, {"maxItems", 2}};
    }
    static void read(const json& j, Vec2& v, FieldReader& r);
    static json write(Vec2 v) { return json::array({writeNumber(v.x), writeNumber(v.y)}); }
};

template <>
struct FieldKind<std::vector<Vec2>> {
    static json schema() { return {{"type", "array"}, {"items", FieldKind<Vec2>::schema()}}; }
    static void read(const json& j, std::vector<Vec2>& v, FieldReader& r);
    static json write(const std::vector<Vec2>& v);
};

template <>
struct FieldKind<Color> {
    static json schema() {
        return {{"description", "[r, g, b, a] from 0 to 1, or \"#rrggbb\" / \"#rrggbbaa\""}};
    }
    static void read(const json& j, Color& v, FieldReader& r);
    static json write(Color c);
};

template <>
struct FieldKind<LayerMask> {
    static json schema() { return {{"type", "array"}, {"items", {{"type", "string"}}}}; }
    static void read(const json& j, LayerMask& v, FieldReader& r);
    static json write(LayerMask m);
};

template <>
struct FieldKind<TemplateRef> {
    static json schema() { return {{"type", "string"}, {"description", "template file"}}; }
    static void read(const json& j, TemplateRef& v, FieldReader& r) {
        if (!j.is_string()) return r.error("expected a template file name");
        v = r.templateFile(j.get<std::string>());
    }
    // An unset template is written as null, judged by tpl and not by the file name.
    static json write(const TemplateRef& v) { return v.tpl ? json(v.file) : json(); }
};

std::string pathOf(const Tracked* t);
Tracked* pickComponent(Object& o, const std::function<bool(const Component&)>& is, int index);

// References name objects by path; "path#2" picks the third component of the kind.
template <class T>
struct FieldKind<Ref<T>> {
    static json schema() {
        return {{"type", {"string", "null"}}, {"description", std::string("object path → ") + T::kTypeName}};
    }
    static void read(const json& j, Ref<T>& v, FieldReader& r) {
        // Clears the reference at once; nothing is recorded with the reader.
        if (j.is_null()) return v.reset();
        if (!j.is_string()) return r.error("expected an object path");
        std::string path = j.get<std::string>();
        int index = 0;
        // "Door#2" gives the path "Door" and index 2; without a '#' the index stays 0. atoi gives
        // 0 for text that is not a number, so "Door#x" means the first match. The index is read
        // before resize cuts it off.
        if (auto hash = path.rfind('#'); hash != std::string::npos) {
            index = std::atoi(path.c_str() + hash + 1);
            path.resize(hash);
        }
        // The function holds index by value because it may be called after this read has returned.
        // For a component type it matches by dynamic_cast, so derived types count too; otherwise
        // it gives the object itself and the index has no effect.
        r.reference(v, path, [index](Object& o) -> Tracked* {
            if constexpr (std::is_base_of_v<Component, T>)
                return pickComponent(o, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }, index);
            else
                return (void)index, static_cast<Node*>(&o);  // clang counts the capture unused here
        }, T::kTypeName);
    }
    // Gives null when there is no target, and for a component the path of the object it sits on.
    static json write(const Ref<T>& v) {
        auto* t = v.target();
        return t ? json(pathOf(t)) : json();
    }
};

// What a reference field takes when a level leaves it out: a role the base level names
// ("lives", or "red/GroundCheck" below one), or the one object with a tag. Levels without
// roles take no defaults.
struct FieldDefault {
    std::string role, tag;
    bool empty() const { return role.empty() && tag.empty(); }
};
inline FieldDefault role(const char* name) { return {name, ""}; }
inline FieldDefault tagged(const char* tag) { return {"", tag}; }

struct FieldInfo {
    std::string name;
    std::string doc;
    json schema;
    json defaultValue;
    FieldDefault fallback;
    std::optional<FieldRange> range;
    bool isReference = false;
    bool isTemplate = false;  // a template file; the strict check wants it given, too
    bool drawnOnly = false;   // only how it is drawn: dumps, which follow play, leave it out
    std::function<void(Component&, const json&, FieldReader&)> read;
    std::function<json(const Component&)> write;
    // Left empty for other fields, and calling an empty std::function throws, so test isReference
    // first.
    std::function<RefBase*(Component&)> ref;  // for reference fields
};

struct OpInfo {
    std::string name;
    std::string arg;  // "", "int", "float", "string", "bool"
    // An argument of the wrong JSON type does not fail: the wrappers made in Declare turn it into
    // 0, false or "", and an operation without a parameter ignores it.
    std::function<void(Component&, const json&)> call;
};

struct TypeInfo {
    std::string name;
    std::string doc;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    // Null for an unknown name. The pointer leads into the fields vector, so it lasts only while
    // that vector is unchanged.
    const FieldInfo* field(const std::string& n) const;
    const OpInfo* op(const std::string& n) const;
};

// Lets Declare::field tell at compile time whether a member is a Ref, so that only those get a ref
// function.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

// An operation's whole-number argument: out-of-range numbers are clamped, not wrapped (a
// float cast past the range is undefined), and anything else is 0.
inline int intArgument(const json& a) {
    // Each signedness is clamped in its own 64-bit type, so no value wraps on the way: 5000000000
    // gives 2147483647.
    if (a.is_number_integer())
        return a.is_number_unsigned() ? static_cast<int>(std::min<uint64_t>(a.get<uint64_t>(), INT32_MAX))
                                      : static_cast<int>(std::clamp<int64_t>(a.get<int64_t>(), INT32_MIN, INT32_MAX));
    // NaN has to leave before the clamp, which would pass it on to the cast. Infinities give 0
    // here too, not a limit.
    if (!a.is_number() || !std::isfinite(a.get<double>())) return 0;
    // The fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(std::clamp(a.get<double>(), double(INT32_MIN), double(INT32_MAX)));
}

inline bool inRange(float v, FieldRange r) { return v >= r.min && v <= r.max; }
inline bool inRange(Vec2 v, FieldRange r) { return inRange(v.x, r) && inRange(v.y, r); }

// The list a component writes in its `declare`: fields with their doc lines, then operations.
template <class C>
class Declare {
public:
    // Keeps a reference and adds to it with each call, so info must outlive this object.
    explicit Declare(TypeInfo& info) : info_(info) {}

    template <class T, class B>
    Declare& field(const char* name, T B::*member, const char* doc = "", FieldDefault fallback = {}) {
        static_assert(std::is_base_of_v<B, C>);
        return fieldAt<T>(name, [member](C& c) -> T& { return static_cast<B&>(c).*member; }, doc, std::move(fallback));
    }

    // A number or vector field with the span its values must lie in (its parts, for a vector).
    template <class T, class B>
    Declare& field(const char* name, T B::*member, const char* doc, FieldRange range) {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vec2>);
        field(name, member, doc);
        return limit<T>([member](C& c) -> T& { return static_cast<B&>(c).*member; }, range);
    }

    // One part of slot `i` of a family's slot storage (a std::array of parts): a family keeps what
    // each of its members names one by one there, and the member's row gives the field its name.
    template <class T, class S, size_t N, class B>
    Declare& slot(const char* name, std::array<S, N> B::*slots, size_t i, T S::*part, const char* doc = "",
                  FieldDefault fallback = {}) {
        static_assert(std::is_base_of_v<B, C>);
        return fieldAt<T>(name, [slots, i, part](C& c) -> T& { return (static_cast<B&>(c).*slots).at(i).*part; }, doc,
                      std::move(fallback));
    }
    // Slot `i` itself, when a slot holds one value.
    template <class T, size_t N, class B>
    Declare& slot(const char* name, std::array<T, N> B::*slots, size_t i, const char* doc = "", FieldDefault fallback = {}) {
        static_assert(std::is_base_of_v<B, C>);
        return fieldAt<T>(name, [slots, i](C& c) -> T& { return (static_cast<B&>(c).*slots).at(i); }, doc, std::move(fallback));
    }

    template <class B>
    Declare& op(const char* name, void (B::*fn)()) {
        return addOp(name, "", [fn](Component& c, const json&) { (static_cast<C&>(c).*fn)(); });
    }
    template <class B>
    Declare& op(const char* name, void (B::*fn)(int)) {
        return addOp(name, "int", [fn](Component& c, const json& a) { (static_cast<C&>(c).*fn)(intArgument(a)); });
    }
    template <class B>
    Declare& op(const char* name, void (B::*fn)(float)) {
        return addOp(name, "float", [fn](Component& c, const json& a) { (static_cast<C&>(c).*fn)(a.is_number() ? a.get<float>() : 0.f); });
    }
    template <class B>
    Declare& op(const char* name, void (B::*fn)(bool)) {
        return addOp(name, "bool", [fn](Component& c, const json& a) { (static_cast<C&>(c).*fn)(a.is_boolean() && a.get<bool>()); });
    }
    template <class B>
    Declare& op(const char* name, void (B::*fn)(const std::string&)) {
        return addOp(name, "string", [fn](Component& c, const json& a) { (static_cast<C&>(c).*fn)(a.is_string() ? a.get<std::string>() : std::string()); });
    }
    // An operation that returns a sequence starts it on the component.
    template <class B>
    Declare& op(const char* name, Sequence (B::*fn)()) {
        return addOp(name, "", [fn](Component& c, const json&) { c.start((static_cast<C&>(c).*fn)()); });
    }
    Declare& doc(const char* text) { info_.doc = text; return *this; }
    // The field declared last only changes how its object is drawn.
    Declare& drawnOnly() { info_.fields.back().drawnOnly = true; return *this; }

    // A field found by `get` (C& → T&) where no member pointer reaches it; every other form comes here.
    template <class T, class Get>
    Declare& fieldAt(const char* name, Get get, const char* doc = "", FieldDefault fallback = {}) {
        FieldInfo f;
        f.name = name;
        f.doc = doc;
        f.schema = FieldKind<T>::schema();
        if (*doc) f.schema["description"] = doc;
        if (!fallback.role.empty()) f.schema["x-default-role"] = fallback.role;
        if (!fallback.tag.empty()) f.schema["x-default-tag"] = fallback.tag;
        f.fallback = std::move(fallback);
        f.isTemplate = std::is_same_v<T, TemplateRef>;
        f.read = [get](Component& c, const json& j, FieldReader& r) { FieldKind<T>::read(j, get(static_cast<C&>(c)), r); };
        // Writing reads only; the one accessor serves both.
        f.write = [get](const Component& c) { return FieldKind<T>::write(get(const_cast<C&>(static_cast<const C&>(c)))); };
        if constexpr (IsRef<T>::value) {
            f.isReference = true;
            f.ref = [get](Component& c) -> RefBase* { return &get(static_cast<C&>(c)); };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

private:
    template <class T, class Get>
    Declare& limit(Get get, FieldRange range) {
        FieldInfo& f = info_.fields.back();
        f.range = range;
        f.schema["x-range"] = {range.min, range.max};
        f.read = [get, range](Component& c, const json& j, FieldReader& r) {
            T& v = get(static_cast<C&>(c));
            const T before = v;
            FieldKind<T>::read(j, v, r);
            if (!inRange(v, range)) {
                v = before;
                r.error("out of range (" + writeNumber(range.min).dump() + " to " + writeNumber(range.max).dump() + ")");
            }
        };
        return *this;
    }
    Declare& addOp(const char* name, const char* arg, std::function<void(Component&, const json&)> f) {
        info_.ops.push_back({name, arg, std::move(f)});
        return *this;
    }
    TypeInfo& info_;
};

// Every component kind by name: the engine's own and the game's. A kind is known by its name
// from the start and described (fields, schema, defaults) when first asked for, so a command
// starts without building every kind's schema.
class Registry {
public:
    using Describe = TypeInfo (*)();
    static Registry& get();
    void add(const std::string& name, Describe describe);
    const TypeInfo* find(const std::string& name) const;
    const std::map<std::string, TypeInfo>& all() const;

private:
    mutable std::recursive_mutex mutex_;  // describing a kind may ask for another
    mutable std::map<std::string, Describe> pending_;
    mutable std::map<std::string, TypeInfo> types_;
};

void finishTypeInfo(TypeInfo& info);  // fills defaults from a fresh instance

template <class C>
TypeInfo describeComponent() {
    TypeInfo info;
    info.name = C::kTypeName;
    info.create = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
    Declare<C> d(info);
    C::declare(d);
    finishTypeInfo(info);
    return info;
}

template <class C>
bool registerComponent() {
    Registry::get().add(C::kTypeName, &describeComponent<C>);
    return true;
}

}  // namespace rt

// A member of a component family, in the family's header: a kind of its own name that runs the
// family's code with its own row `kName` of the family's table (defined in the family's .cpp).
// The family (the arguments after the name; a template's instance is fine) has a `Row` type, a
// constructor from `const Row&`, and `template <class C> static void declareFields(rt::Declare<C>&,
// const Row&)` that declares the member's fields from its row. Register it like any component.
#define RT_MEMBER(Name, ...)                                                          \
    extern const __VA_ARGS__::Row k##Name;                                            \
    class Name : public __VA_ARGS__ {                                                 \
        RT_COMPONENT(Name)                                                            \
    public:                                                                           \
        Name() : __VA_ARGS__(k##Name) {}                                              \
        static void declare(::rt::Declare<Name>& d) { declareFields(d, k##Name); }    \
    };

namespace rt {
// The row of a family whose members differ by their types alone.
struct NoRow {};
}  // namespace rt

// In a component's .cpp: makes the kind known to scene files by its class name.
#define RT_REGISTER(Class) \
    [[maybe_unused]] static const bool Class##_registered_ = ::rt::registerComponent<Class>()
