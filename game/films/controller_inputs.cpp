/*
 * Checks that a component declares all three release handlers and calls them by name, so the
 * controller's concrete type is not needed.
 */
#include "game/films/controller_inputs.h"

#include "runtime/engine.h"

namespace quads {

namespace {
constexpr const char* kReleases[] = {"onPointerUpR", "onPointerUpL", "jumpUp"};
}

bool releasesInputs(const rt::Component& c) {
    for (const char* op : kReleases)
        if (!c.type().op(op)) return false;
    return true;
}

void ControllerInputs::release() const {
    rt::Component& c = **this;
    for (const char* op : kReleases) rt::engine().call(c, op);
}

}  // namespace quads
