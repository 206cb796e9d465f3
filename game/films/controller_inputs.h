#pragma once
// A reference to the level controller whose held inputs a device releases (the level-15 films
// put a quad back with nothing held). It names the controller by what it can do: the first
// component on the object that declares onPointerUpR, onPointerUpL and jumpUp, so it serves
// Swap4ButtonLv15 and any controller with the same release handlers.
#include "runtime/fields.h"

namespace quads {

struct ControllerInputs : rt::Ref<rt::Component> {
    // onPointerUpR, onPointerUpL and jumpUp: downr, downl and jump cleared.
    void release() const;
};

bool releasesInputs(const rt::Component& c);

}  // namespace quads

template <>
struct rt::IsRef<quads::ControllerInputs> : std::true_type {};

template <>
struct rt::FieldKind<quads::ControllerInputs> {
    static json schema() {
        return {{"type", {"string", "null"}}, {"description", "object path → the level controller (Swap4ButtonLv15)"}};
    }
    static void read(const json& j, quads::ControllerInputs& v, FieldReader& r) {
        if (j.is_null()) return v.reset();
        if (!j.is_string()) return r.error("expected an object path");
        r.reference(v, j.get<std::string>(), [](Object& o) {
            return pickComponent(o, [](const Component& c) { return quads::releasesInputs(c); }, 0);
        }, "level controller");
    }
    static json write(const quads::ControllerInputs& v) {
        auto* t = v.target();
        return t ? json(pathOf(t)) : json();
    }
};
