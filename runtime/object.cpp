/*
 * Places nodes in a tree and manages the components that objects carry. Only parent-relative
 * values are stored; world position, rotation and scale are worked out by walking up the parents
 * on each call, and the world setters invert that walk, so a moved parent carries its children at
 * once. Parent and child links are plain pointers, which setParent() and the node destructor keep
 * in step on both sides. Reparenting an object or adding a component marks its scene dirty.
 */
#include "runtime/object.h"

#include <algorithm>
#include <sstream>

#include "runtime/component.h"
#include "runtime/physics.h"
#include "runtime/scene.h"

namespace rt {

// ---- Node ------------------------------------------------------------------------------

Vec2 Node::position() const {
    if (!parent_) return localPos_;
    const Vec2 ps = parent_->scale();
    // Scale first, then turn, then shift: with a parent at (10, 0), scale 2 and turned 90 degrees,
    // local (1, 0) becomes (2, 0), then (0, 2), then world (10, 2).
    return parent_->position() + rotated({localPos_.x * ps.x, localPos_.y * ps.y}, parent_->rotation());
}

void Node::setPosition(Vec2 p) {
    if (!parent_) {
        localPos_ = p;
        return;
    }
    const Vec2 ps = parent_->scale();
    const Vec2 l = rotated(p - parent_->position(), -parent_->rotation());
    // An axis with zero parent scale cannot be undone, so the division is skipped there to avoid
    // infinity or NaN.
    localPos_ = {ps.x != 0 ? l.x / ps.x : l.x, ps.y != 0 ? l.y / ps.y : l.y};
}

float Node::rotation() const { return parent_ ? parent_->rotation() + angles_.z : angles_.z; }

void Node::setRotation(float deg) { angles_.z = parent_ ? deg - parent_->rotation() : deg; }

void Node::setEulerAngles(Vec3 a) {
    angles_.x = a.x;
    angles_.y = a.y;
    setRotation(a.z);
}

Vec2 Node::scale() const {
    if (!parent_) return scale_;
    const Vec2 ps = parent_->scale();
    return {ps.x * scale_.x, ps.y * scale_.y};
}

void Node::setLocalPosition(Vec2 p) { localPos_ = p; }
void Node::setLocalRotation(float deg) { angles_.z = deg; }
void Node::setLocalScale(Vec2 s) { scale_ = s; }

void Node::rotateAround(Vec2 point, float deg) {
    setPosition(point + rotated(position() - point, deg));
    setRotation(rotation() + deg);
}

Vec2 Node::toWorld(Vec2 local) const {
    const Vec2 s = scale();
    return position() + rotated({local.x * s.x, local.y * s.y}, rotation());
}

Vec2 Node::toLocal(Vec2 world) const {
    const Vec2 s = scale();
    const Vec2 l = rotated(world - position(), -rotation());
    return {s.x != 0 ? l.x / s.x : l.x, s.y != 0 ? l.y / s.y : l.y};
}

void Node::setParent(Node* parent) {
    if (parent == parent_ || parent == this) return;
    for (Node* p = parent; p; p = p->parent_)
        if (p == this) return;  // would hang the node from itself
    // Read while the old parent still applies; after the switch the setters turn these into values
    // relative to the new parent.
    const Vec2 pos = position();
    const float rot = rotation();
    const Vec2 sc = scale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    setPosition(pos);
    setRotation(rot);
    const Vec2 ps = parent_ ? parent_->scale() : Vec2{1, 1};
    scale_ = {ps.x != 0 ? sc.x / ps.x : sc.x, ps.y != 0 ? sc.y / ps.y : sc.y};
    if (auto* o = dynamic_cast<Object*>(this); o && o->scene()) o->scene()->markDirty();
}

Node::~Node() {
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    // Children are not deleted; they become roots, and their local values are then read as world
    // values.
    for (Node* c : children_) c->parent_ = nullptr;
}

// ---- Object ----------------------------------------------------------------------------

Object::Object(std::string n) : name(std::move(n)) {}

Object::~Object() {
    // Components go before the node, so bodies and colliders leave the world first.
    while (!components_.empty()) components_.pop_back();
}

bool Object::shown() const {
    // A destroyed object counts as hidden, and so does everything below it, whatever their own
    // flags say.
    for (const Object* o = this; o; o = o->parentObject())
        if (!o->shown_ || o->destroyed_) return false;
    return true;
}

void Object::setShown(bool s) { shown_ = s; }

std::string Object::path() const {
    return parentObject() ? parentObject()->path() + "/" + name : name;
}

Object* Object::child(const std::string& relativePath) const {
    const Object* at = this;
    std::stringstream ss(relativePath);
    std::string part;
    // Takes one name per level. The first child with that name that is not destroyed wins, and an
    // empty path returns this object itself.
    while (std::getline(ss, part, '/')) {
        const Object* next = nullptr;
        for (Node* c : at->children_) {
            auto* o = static_cast<Object*>(c);
            if (o->name == part && !o->destroyed_) {
                next = o;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Object*>(at);
}

Component* Object::add(std::unique_ptr<Component> c) {
    c->object_ = this;
    components_.push_back(std::move(c));
    if (scene_) scene_->markDirty();
    return components_.back().get();
}

Body* Object::body() const {
    for (const Object* o = this; o; o = o->parentObject())
        if (Body* b = o->get<Body>()) return b;
    return nullptr;
}

bool Object::isDead(const Component& c) { return !c.valid(); }

}  // namespace rt
