/*
 * Holds the objects of one scene and runs their components through start, step, physics, frame and
 * late-frame passes. Changes to the hierarchy mark the scene dirty, and the next pass rebuilds
 * flat lists of raw component pointers from the owned objects before using them. Destroying works
 * in two stages: the object or component is invalidated at once, so passes and contact delivery
 * skip it, while its memory stays until sweep frees it. Since passes walk raw pointers, sweep has
 * to run between passes, not inside one. Survivors, detachForTransfer and adopt carry object
 * families from one scene to another.
 */
#include "runtime/scene.h"

#include <algorithm>
#include <sstream>
#include <unordered_map>

#include "runtime/engine.h"
#include "runtime/graphics.h"
#include "runtime/scene_file.h"

namespace rt {

Scene::Scene(Engine& engine, std::string file, int buildIndex)
    : engine_(engine), file_(std::move(file)), buildIndex_(buildIndex),
      physics_(std::make_unique<PhysicsWorld>(engine.settings())) {}

Scene::~Scene() {
    // Children before parents, components before the world they live in.
    order_.clear();
    // Bodies leave while the objects and the physics world still exist; the objects are then
    // popped from the back, so those added last go first.
    for (auto& o : owned_)
        if (Body* b = o->get<Body>()) b->leaveWorld();
    while (!owned_.empty()) owned_.pop_back();
    physics_.reset();
}

// The scene keeps ownership; the returned pointer holds until sweep frees the object or
// detachForTransfer hands it on.
Object* Scene::create(const std::string& name, Object* parent) {
    owned_.push_back(std::make_unique<Object>(name));
    Object* o = owned_.back().get();
    o->scene_ = this;
    if (parent) {
        // A new child starts at its parent's place: a child given no position in a scene file sits
        // on its parent, not at the world's origin.
        o->setParent(parent);
        o->setLocalPosition({0, 0});
        o->setLocalRotation(0);
        o->setLocalScale({1, 1});
    }
    markDirty();
    return o;
}

// Splits at the first slash: "A/B/C" looks for a root named "A" and asks it for "B/C"; without a
// slash the root itself is the answer. The first live root with that name decides, even if a later
// one of the same name has the child. Hidden roots match too, unlike in the finds by name and tag.
Object* Scene::findByPath(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (auto& o : owned_)
        if (!o->parent() && o->name == root && !o->destroyed())
            return slash == std::string::npos ? o.get() : o->child(path.substr(slash + 1));
    return nullptr;
}

// Walks parents before children, so with duplicate names the first one in hierarchy order wins.
// Hidden objects are passed over.
Object* Scene::findByName(const std::string& name) const {
    for (Object* o : objects())
        if (o->name == name && o->shown()) return o;
    return nullptr;
}

Object* Scene::findByTag(const std::string& tag) const {
    for (Object* o : objects())
        if (o->tag == tag && o->shown()) return o;
    return nullptr;
}

std::vector<Object*> Scene::findAllByTag(const std::string& tag) const {
    std::vector<Object*> out;
    for (Object* o : objects())
        if (o->tag == tag && o->shown()) out.push_back(o);
    return out;
}

Object* Scene::spawn(const TemplateRef& tpl, Vec2 at, float rotation) {
    if (!tpl) raiseMissing("template not set");
    // Objects destroyed but not yet swept are still in owned_ and count towards the limit.
    if (owned_.size() >= kMaxSpawnedObjects)
        raiseMissing("the scene holds " + std::to_string(owned_.size()) + " objects; '" + tpl.file + "' is not spawned");
    std::vector<std::string> errors;
    SceneLoader loader(engine_);
    Object* o = loader.instantiate(*this, *tpl.tpl, nullptr, errors);
    // Load errors are logged against the template's file, and the object is still placed and
    // returned.
    for (auto& e : errors) engine_.log().fault(tpl.file, e);
    o->setPosition(at);
    o->setRotation(rotation);
    return o;
}

// Null and already destroyed objects are ignored, so destroying twice does no harm. A delay of
// zero or less takes effect in this call.
void Scene::destroy(Object* o, double delay) {
    if (!o || o->destroyed()) return;
    if (delay > 0) {
        // Remembers slot and generation, not the pointer: the object may be freed before the time
        // comes, and sweep then finds nothing under that pair and drops the entry.
        timed_.push_back({engine_.time() + delay, o->slot(), o->generation(), true});
        return;
    }
    destroyNow(o);
}

void Scene::destroy(Component* c, double delay) {
    if (!c || !c->valid()) return;
    if (delay > 0) {
        timed_.push_back({engine_.time() + delay, c->slot(), c->generation(), false});
        return;
    }
    // Invalid from here on, but still owned by its object: a pass or contact delivery under way
    // may hold the pointer, so removal from the object's list waits for sweep.
    c->invalidate();
    engine_.stopSequences(*c);
    deadComponents_.push_back(c);
    anyDead_ = true;
    markDirty();
}

// Marks the whole subtree and frees nothing. A child destroyed earlier is visited again, but its
// components are no longer valid, so their sequences are not stopped twice.
void Scene::destroyNow(Object* o) {
    o->destroyed_ = true;
    for (auto& c : o->components_) {
        if (c->valid()) engine_.stopSequences(*c);
        c->invalidate();
    }
    o->invalidate();
    for (Node* child : o->children()) destroyNow(static_cast<Object*>(child));
    anyDead_ = true;
    markDirty();
}

// The object order is rebuilt whenever it is read after a change, so finds see spawned
// objects at once; the component lists only at the start of a pass, so a pass under way is
// never disturbed.
void Scene::ensureOrder() const {
    // This flag is separate from dirty_: a find in the middle of a pass can refresh the order
    // while the component lists that pass is walking stay as they are.
    if (!orderDirty_) return;
    order_.clear();
    std::function<void(Object*)> visit = [&](Object* o) {
        order_.push_back(o);
        for (Node* c : o->children()) visit(static_cast<Object*>(c));
    };
    // Starts from the roots in owned_ order and goes depth first, so a parent comes before its
    // children. Destroyed objects remain in the order until they are swept, which is why readers
    // check for them.
    for (auto& o : owned_)
        if (!o->parent()) visit(o.get());
    orderDirty_ = false;
}

void Scene::rebuildLists() {
    ensureOrder();
    components_.clear();
    bodies_.clear();
    colliders_.clear();
    vcams_.clear();
    cameras_.clear();
    for (Object* o : order_) {
        if (o->destroyed()) continue;
        for (auto& c : o->components()) {
            if (!c->valid()) continue;
            components_.push_back(c.get());
            // The chain stops at the first match, so a component lands in at most one of these
            // typed lists.
            if (auto* b = dynamic_cast<Body*>(c.get())) bodies_.push_back(b);
            else if (auto* col = dynamic_cast<Collider*>(c.get())) colliders_.push_back(col);
            else if (auto* v = dynamic_cast<VirtualCamera*>(c.get())) vcams_.push_back(v);
            else if (auto* cam = dynamic_cast<Camera*>(c.get())) cameras_.push_back(cam);
        }
    }
    physics_->topologyChanged();
    unstarted_ = 0;
    steppers_.clear();
    framers_.clear();
    for (Component* c : components_) {
        // A component that has not started goes into both pass lists even if it declares neither
        // call, because eachActive may be what starts it. startPending takes it out again once it
        // has started.
        if (!c->started_) ++unstarted_;
        // A pass calls what a class declares, and starts what has not started yet.
        if (!c->started_ || c->hears(Component::kStep)) steppers_.push_back(c);
        if (!c->started_ || c->hears(Component::kFrame)) framers_.push_back(c);
    }
    dirty_ = false;
}

// Runs onCreate right away, ahead of any onStart, which waits for a pass. The validity check
// covers a component destroyed by the onCreate of one before it.
void Scene::createComponents(const std::vector<Component*>& created) {
    markDirty();  // the passes pick them up; a pass under way is not disturbed
    unstarted_ += created.size();
    for (Component* c : created)
        if (c->valid()) engine_.guarded(c, [c] { c->onCreate(); });
}

void Scene::startPending() {
    if (dirty_) rebuildLists();
    if (unstarted_ == 0) return;
    size_t waiting = 0;
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c->valid() || c->started_) continue;
        // Disabled or hidden components are counted, not started, so unstarted_ stays above zero
        // and later calls try them again. With three unstarted and one of them disabled, two start
        // and one is left waiting.
        if (!c->enabled || !c->object().shown()) {
            ++waiting;
            continue;
        }
        // Set before the call, so nothing that happens inside onStart can lead to a second start.
        c->started_ = true;
        engine_.guarded(c, [c] { c->onStart(); });
    }
    unstarted_ = waiting + (components_.size() - count);
    // What has started and declares no per-step or per-frame call leaves that pass.
    auto idle = [](Component::Callback call) { return [call](Component* c) { return !c->valid() || (c->started_ && !c->hears(call)); }; };
    std::erase_if(steppers_, idle(Component::kStep));
    std::erase_if(framers_, idle(Component::kFrame));
}

// Every enabled component on a shown object, in scene-file order, started first if need be.
template <class F>
void Scene::eachActive(Component::Callback callback, F&& call) {
    if (dirty_) rebuildLists();
    const std::vector<Component*>& list = callback == Component::kStep ? steppers_ : framers_;
    // By index: components made meanwhile are added to the end at the next pass.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // A started component that does not declare this call is skipped, but an unstarted one
        // gets through, since it still needs its onStart. Validity is read on each turn because an
        // earlier component in the same pass may have destroyed this one.
        if (!c->valid() || !c->enabled || (c->started_ && !c->hears(callback)) || !c->object().shown()) continue;
        if (!c->started_) {
            c->started_ = true;
            engine_.guarded(c, [c] { c->onStart(); });
        }
        engine_.guarded(c, [&] { call(*c); });
    }
}

void Scene::stepComponents() {
    eachActive(Component::kStep, [](Component& c) { c.onStep(); });
}

// The order matters: components are synced into the world, the world steps, bodies are synced
// back, and only then do contact calls go out, so handlers run after the step's results are in
// place.
void Scene::stepPhysics(float dt) {
    if (dirty_) rebuildLists();
    physics_->syncBeforeStep(bodies_, colliders_);
    physics_->step(dt);
    physics_->syncAfterStep(bodies_);
    dispatch(physics_->contacts());
}

namespace {

enum class Phase { Begin, Continue, End };

// The call a contact's phase makes, on a trigger or a solid collider.
Component::Callback callbackOf(bool trigger, Phase phase) {
    // End leaves the switch and is answered by the final return. A trigger in Begin gives
    // kTriggerEnter, a solid collider in End gives kContactEnd.
    switch (phase) {
        case Phase::Begin: return trigger ? Component::kTriggerEnter : Component::kContactBegin;
        case Phase::Continue: return trigger ? Component::kTriggerStay : Component::kContactContinue;
        case Phase::End: break;
    }
    return trigger ? Component::kTriggerExit : Component::kContactEnd;
}

// Tells one side of a contact about the other; dispatch calls it once for each side with the roles
// swapped.
void deliver(Engine& engine, Collider* self, Collider* other, bool trigger, Phase phase) {
    Object& own = self->object();
    // A hidden collider object still lets End through. Its own components are skipped by the check
    // in tell, but a body on a shown parent object gets to hear that the contact is over.
    if (!own.shown() && phase != Phase::End) return;
    Contact contact{other, self};
    const Component::Callback call = callbackOf(trigger, phase);
    auto tell = [&](Object& o) {
        if (!o.shown() || o.destroyed()) return;
        // A handler that destroys a component only invalidates it; the list keeps its entry until
        // sweep, so this walk goes on and the next check skips it.
        for (auto& cp : o.components()) {
            Component* c = cp.get();
            if (!c->valid() || !c->hears(call)) continue;
            engine.guarded(c, [&] {
                if (trigger) {
                    if (phase == Phase::Begin) c->onTriggerEnter(contact);
                    else if (phase == Phase::Continue) c->onTriggerStay(contact);
                    else c->onTriggerExit(contact);
                } else {
                    if (phase == Phase::Begin) c->onContactBegin(contact);
                    else if (phase == Phase::Continue) c->onContactContinue(contact);
                    else c->onContactEnd(contact);
                }
            });
        }
    };
    tell(own);
    // The body's object hears the contacts of colliders on its children.
    if (Body* b = self->bodyForContacts(); b && &b->object() != &own) tell(b->object());
}

}  // namespace

void Scene::dispatch(const PhysicsWorld::Events& ev) {
    auto run = [&](const std::vector<Pair>& pairs, Phase phase) {
        for (const Pair& p : pairs) {
            Collider* a = physics_->collider(p.a);
            Collider* b = physics_->collider(p.b);
            // Pairs name colliders by id, and one may have been destroyed since the step or by a
            // handler earlier in this loop; such a pair is dropped for both sides.
            if (!a || !b || !a->valid() || !b->valid()) continue;
            // One trigger collider makes the whole contact a trigger contact. It is decided once
            // for both sides, so they get the same kind of call even if the first handler changes
            // isTrigger.
            const bool trigger = a->isTrigger || b->isTrigger;
            deliver(engine_, a, b, trigger, phase);
            // Checked again because the first side's handlers may have destroyed either collider.
            if (a->valid() && b->valid()) deliver(engine_, b, a, trigger, phase);
        }
    };
    run(ev.begins, Phase::Begin);
    run(ev.continues, Phase::Continue);
    run(ev.ends, Phase::End);
}

void Scene::frameComponents() {
    eachActive(Component::kFrame, [](Component& c) { c.onFrame(); });
}

void Scene::lateFrame(float dt) {
    if (dirty_) rebuildLists();
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : vcams_) {
        if (!v->valid()) continue;
        // Notes priority changes even on disabled or hidden cameras. Only a rise gets a new
        // number: if A and B tie at 10 with B raised last, B drives; drop A to 5 for a frame and
        // put it back to 10, and A drives.
        if (v->priority != v->seenPriority_) {
            if (v->priority > v->seenPriority_) v->raisedAt_ = ++raiseCounter_;
            v->seenPriority_ = v->priority;
        }
        if (!v->enabled || !v->object().shown()) continue;
        // Each active virtual camera tracks, not just the one that wins, so the others are already
        // in place when they take over.
        engine_.guarded(v, [&] { v->track(dt); });
        // Highest priority drives the view; a tie goes to the one raised last.
        if (!best || v->priority > best->priority || (v->priority == best->priority && v->raisedAt_ > best->raisedAt_))
            best = v;
    }
    for (Camera* cam : cameras_) {
        if (!cam->valid() || !cam->enabled || !cam->object().shown()) continue;
        if (!cam->useVirtualCameras || !best) {
            cam->viewPosition = cam->object().position();
            cam->viewSize = cam->orthoSize;
            cam->placed_ = true;
            continue;
        }
        const Vec2 target = best->object().position();
        // The first placement jumps straight to the target; there is no earlier view to blend
        // from.
        if (!cam->placed_) {
            cam->viewPosition = target;
            cam->viewSize = best->orthoSize;
            cam->placed_ = true;
        } else if (cam->drivingSlot_ != best->slot()) {
            // Blends from the view as it is now, so a switch in the middle of a blend carries on
            // from that point without a jump.
            cam->blendFrom_ = cam->viewPosition;
            cam->blendFromSize_ = cam->viewSize;
            cam->blendLeft_ = cam->blendTime;
        }
        cam->drivingSlot_ = best->slot();
        cam->driving_ = best;
        if (cam->blendLeft_ > 0) {
            // With blendTime 2 and dt 0.5, the first frame leaves 1.5, so t is 0.25 and eases to
            // 0.15625. Clamping at zero makes the last frame's t exactly 1. The target is read
            // anew each frame, so the blend follows a moving camera.
            cam->blendLeft_ = std::max(0.f, cam->blendLeft_ - dt);
            float t = cam->blendTime > 0 ? 1 - cam->blendLeft_ / cam->blendTime : 1;
            t = t * t * (3 - 2 * t);  // ease in and out
            cam->viewPosition = lerp(cam->blendFrom_, target, t);
            cam->viewSize = lerpf(cam->blendFromSize_, best->orthoSize, t);
        } else {
            cam->viewPosition = target;
            cam->viewSize = best->orthoSize;
        }
        cam->object().setPosition(cam->viewPosition);
    }
}

void Scene::sweep(double now) {
    if (!timed_.empty()) {
        std::vector<Timed> keep;
        // Works on a copy with timed_ emptied, so a delayed destroy requested during the loop is
        // not lost or disturbing the walk; it is joined to the kept entries afterwards.
        auto due = timed_;
        timed_.clear();
        for (auto& t : due) {
            // The small margin absorbs rounding in summed time: an entry due at 1.5 goes when now
            // is 1.4999999999, not a frame later.
            if (t.at > now + 1e-9) {
                keep.push_back(t);
                continue;
            }
            Tracked* target = lookupTracked(t.slot, t.gen);
            if (!target) continue;
            // Slots serve both objects and components, so the stored flag picks the cast. The zero
            // delay makes the destroy immediate instead of queueing it again.
            if (t.isObject) destroy(static_cast<Object*>(static_cast<Node*>(target)), 0);
            else destroy(static_cast<Component*>(target), 0);
        }
        for (auto& t : timed_) keep.push_back(t);
        timed_ = std::move(keep);
    }
    if (!anyDead_) return;
    anyDead_ = false;
    // Components destroyed on their own leave their object.
    for (Component* dead : deadComponents_) {
        // Has to come before the doomed objects are freed: the component's object may be among
        // them, and it is reached through the component here.
        auto& list = dead->object().components_;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == dead) {
                list.erase(it);
                break;
            }
    }
    deadComponents_.clear();
    // Destroyed objects go, children before parents.
    std::vector<Object*> doomed;
    for (auto& o : owned_)
        if (o->destroyed_) doomed.push_back(o.get());
    // Deepest first: for A/B/C the depths are 0, 1 and 2, so C goes, then B, then A.
    std::sort(doomed.begin(), doomed.end(), [](Object* a, Object* b) {
        auto depth = [](Object* o) { int d = 0; for (Node* p = o->parent(); p; p = p->parent()) ++d; return d; };
        return depth(a) > depth(b);
    });
    // Bodies leave the world in a loop of their own, while all the doomed objects still exist.
    for (Object* o : doomed)
        if (Body* b = o->get<Body>()) b->leaveWorld();
    freeObjects(doomed);
    markDirty();
}

void Scene::freeObjects(const std::vector<Object*>& doomed) {
    // One pass over the scene, however many go: the survivors keep their order, and every doomed
    // object is out of the list before any is freed, children first as `doomed` has them.
    std::unordered_map<Object*, std::unique_ptr<Object>> leaving;
    leaving.reserve(doomed.size());
    for (Object* o : doomed) leaving.emplace(o, nullptr);
    // Compacts in place: from A, X, B with X leaving, A stays at 0, X moves into the map, B moves
    // from 2 to 1, and the list is cut to 2.
    size_t kept = 0;
    for (size_t i = 0; i < owned_.size(); ++i) {
        auto it = leaving.find(owned_[i].get());
        if (it != leaving.end()) it->second = std::move(owned_[i]);
        else if (kept++ != i) owned_[kept - 1] = std::move(owned_[i]);
    }
    owned_.resize(kept);
    for (Object* o : doomed) leaving[o].reset();
}

void Scene::quit() {
    if (dirty_) rebuildLists();
    // Disabled, hidden and never started components get onQuit too; being valid is the only
    // condition.
    for (Component* c : components_)
        if (c->valid()) engine_.guarded(c, [c] { c->onQuit(); });
}

std::vector<Object*> Scene::survivors() const {
    std::vector<Object*> out;
    // Roots only: children of a survivor travel with it through detachForTransfer, whatever their
    // own flag says.
    for (auto& o : owned_)
        if (!o->parent() && o->surviveLoads && !o->destroyed()) out.push_back(o.get());
    return out;
}

std::vector<std::unique_ptr<Object>> Scene::detachForTransfer(Object* o) {
    std::vector<Object*> family{o};
    // The list grows while it is walked, which gathers the whole subtree with parents ahead of
    // children. It goes by index because push_back may move the storage.
    for (size_t i = 0; i < family.size(); ++i)
        for (Node* c : family[i]->children()) family.push_back(static_cast<Object*>(c));
    std::vector<std::unique_ptr<Object>> out;
    for (Object* f : family)
        for (auto it = owned_.begin(); it != owned_.end(); ++it)
            if (it->get() == f) {
                out.push_back(std::move(*it));
                owned_.erase(it);
                break;
            }
    markDirty();
    return out;
}

// Takes ownership and points each object at this scene; until then a detached object still refers
// to its old one. Appending in the given order keeps parents ahead of their children in owned_.
void Scene::adopt(std::vector<std::unique_ptr<Object>> family) {
    for (auto& o : family) {
        o->scene_ = this;
        owned_.push_back(std::move(o));
    }
    markDirty();
}

}  // namespace rt
