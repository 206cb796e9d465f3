/*
 * Gives components and contact handlers their way to the engine, the scene and the other side of a
 * contact.
 */
#include "runtime/component.h"

#include "runtime/engine.h"
#include "runtime/fields.h"
#include "runtime/object.h"
#include "runtime/physics.h"

namespace rt {

const std::string& Contact::tag() const {
    // Returned by reference when there is no other collider, so it must outlive the call.
    static const std::string none;
    return other ? other->tag() : none;
}
Object* Contact::otherObject() const { return other ? &other->object() : nullptr; }
Body* Contact::otherBody() const { return other ? other->attachedBody() : nullptr; }

Component::~Component() = default;

const TypeInfo& Component::type() const {
    const TypeInfo* t = Registry::get().find(typeName());
    // Stands in for an unregistered type, so callers get a valid reference.
    static const TypeInfo none;
    return t ? *t : none;
}

void Component::start(Sequence seq) { engine().startSequence(*this, std::move(seq)); }
void Component::stopAllSequences() { engine().stopSequences(*this); }
Engine& Component::engine() const { return rt::engine(); }
// Needs a component already attached to an object that is in a scene.
Scene& Component::scene() const { return *object_->scene(); }
double Component::time() const { return rt::engine().time(); }
float Component::fixedStep() const { return rt::engine().fixedStep(); }

}  // namespace rt
