#include "runtime/physics.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "runtime/object.h"
#include "runtime/scene.h"
#include "runtime/settings.h"

namespace rt {

namespace {

b2Vec2 b2v(Vec2 v) { return {v.x, v.y}; }
Vec2 vec(b2Vec2 v) { return {v.x, v.y}; }

b2BodyType b2type(BodyType t) {
    switch (t) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

// fixtureDef() stores the pointer as a Collider*, so it must be read back as exactly that type,
// not as a box or circle. Every fixture in this world needs it set, since filtering, contacts and
// queries all come through here.
Collider* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

// A collider's place on its body, scaled by its node, kept within the world.
Vec2 boundedOffset(Vec2 v) { return {std::clamp(v.x, -1e6f, 1e6f), std::clamp(v.y, -1e6f, 1e6f)}; }

// Box2D aborts when a body's turning inertia about its centre of mass comes out at zero or
// below, which float cancellation gives a little mass far from the body's origin. True when the
// body's fixtures (but `leaving`, about to go) would do that were it dynamic and free to turn;
// before any call that sums its mass again (a fixture made or gone, a type or rotation change)
// such a body is made to keep its rotation, so that there is no turning inertia to sum. Any
// other body is left as it was.
bool turnsBadly(const b2Body* b, const b2Fixture* leaving = nullptr) {
    float mass = 0, inertia = 0;
    b2Vec2 centre(0, 0);
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        if (f == leaving || f->GetDensity() == 0.0f) continue;
        b2MassData part;
        f->GetMassData(&part);
        mass += part.mass;
        centre += part.mass * part.center;
        inertia += part.I;
    }
    if (mass > 0) centre *= 1.0f / mass;
    const float aboutCentre = inertia - mass * b2Dot(centre, centre);
    return inertia > 0 && !(aboutCentre > inertia * 1e-5f);
}

void keepRotationIfItTurnsBadly(b2Body* b, const b2Fixture* leaving = nullptr) {
    if (b->GetType() == b2_dynamicBody && !b->IsFixedRotation() && turnsBadly(b, leaving)) b->SetFixedRotation(true);
}

}  // namespace

// ---- field kind ------------------------------------------------------------------------

void FieldKind<BodyType>::read(const json& j, BodyType& v, FieldReader& r) {
    // Anything that is not a string becomes "", which matches no name: the error is reported and v
    // keeps its earlier value.
    const std::string s = j.is_string() ? j.get<std::string>() : "";
    if (s == "static") v = BodyType::Static;
    else if (s == "kinematic") v = BodyType::Kinematic;
    else if (s == "dynamic") v = BodyType::Dynamic;
    else r.error("expected \"static\", \"kinematic\" or \"dynamic\"");
}

json FieldKind<BodyType>::write(BodyType v) {
    switch (v) {
        case BodyType::Static: return "static";
        case BodyType::Kinematic: return "kinematic";
        case BodyType::Dynamic: break;
    }
    return "dynamic";
}

// ---- Body ------------------------------------------------------------------------------

void Body::declare(Declare<Body>& d) {
    d.doc("A physics body: moves its object by Box2D.")
        .field("bodyType", &Body::type, "static, kinematic or dynamic")
        .field("gravityScale", &Body::gravityScale, "multiplies the world's gravity for this body", kGravityScale)
        .field("fixedRotation", &Body::fixedRotation, "the body never turns by physics")
        .field("linearDamping", &Body::linearDamping, "slows the body down over time", atLeast(0, 1000))
        .field("density", &Body::density, "mass per unit area of its colliders", atLeast(0))
        .field("velocity", &Body::startVelocity, "its velocity when the scene starts (a static body keeps it for when it moves)",
               kInWorld)
        .field("fullKinematicContacts", &Body::fullKinematicContacts,
               "also hear contacts with static and kinematic colliders");
}

void Body::onCreate() { ensureCreated(); }

void Body::ensureCreated() {
    if (body_) return;
    b2BodyDef def;
    def.type = b2type(type);
    def.position = b2v(object().position());
    def.angle = radians(object().rotation());
    def.gravityScale = gravityScale;
    def.fixedRotation = fixedRotation;
    def.linearDamping = linearDamping;
    def.enabled = object().shown();
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // A static body holds its velocity for when it moves, as one written while it is static.
    if (startVelocity != Vec2{}) {
        heldVelocity_ = startVelocity;
        if (type != BodyType::Static) def.linearVelocity = b2v(startVelocity);
    }
    body_ = scene().physics().world().CreateBody(&def);
}

Body::~Body() { leaveWorld(); }

void Body::leaveWorld() {
    if (!body_) return;
    // Colliders on this body stay as fixed ground, rebuilt on a body of their own.
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        Collider* c = colliderOf(f);
        c->fixture_ = nullptr;
        c->body_ = nullptr;
        c->dirty_ = true;
    }
    body_->GetWorld()->DestroyBody(body_);
    body_ = nullptr;
}

Vec2 Body::velocity() const {
    // Box2D keeps static bodies at zero velocity and ignores writes to it, so the value the game
    // last set is answered from heldVelocity_.
    if (type == BodyType::Static) return heldVelocity_;
    return body_ ? vec(body_->GetLinearVelocity()) : heldVelocity_;
}

void Body::setVelocity(Vec2 v) {
    heldVelocity_ = v;
    if (body_ && type != BodyType::Static) body_->SetLinearVelocity(b2v(v));
}

// Answers from Box2D, so a move made on the node alone shows here only after the next
// syncBeforeStep().
Vec2 Body::position() const { return body_ ? vec(body_->GetPosition()) : object().position(); }

void Body::setPosition(Vec2 p) {
    // The node is moved along with the body; otherwise the next syncBeforeStep() would see a
    // difference and put the body back where the node stands.
    object().setPosition(p);
    if (!body_) return;
    body_->SetTransform(b2v(p), body_->GetAngle());
    if (type != BodyType::Static) body_->SetAwake(true);  // so that its new overlaps are seen
}

// Only records the target; syncBeforeStep() turns it into a velocity. A second call before the
// step replaces the first, and on a hidden object the target waits until the object is shown.
void Body::movePosition(Vec2 p) {
    moveTarget_ = true;
    target_ = p;
}

float Body::rotation() const { return body_ ? degrees(body_->GetAngle()) : object().rotation(); }

void Body::setRotation(float deg) {
    object().setRotation(deg);
    if (body_) body_->SetTransform(body_->GetPosition(), radians(deg));
}

float Body::angularVelocity() const { return body_ ? degrees(body_->GetAngularVelocity()) : 0.f; }

void Body::setAngularVelocity(float dps) {
    if (body_) body_->SetAngularVelocity(radians(dps));
}

void Body::setGravityScale(float s) {
    // Kept in the field as well, because ensureCreated() reads it if the Box2D body does not exist
    // yet.
    gravityScale = s;
    if (body_) body_->SetGravityScale(s);
}

void Body::setBodyType(BodyType t) {
    if (t == type) return;
    // Making a body static stops it; a velocity written while it is static is kept for when it
    // moves again.
    if (t == BodyType::Static) heldVelocity_ = {};
    else if (type != BodyType::Static && body_) heldVelocity_ = vec(body_->GetLinearVelocity());
    type = t;
    if (!body_) return;
    // Box2D ends and re-makes the contacts of a body whose type changes; the pair
    // bookkeeping compares whole steps, so an overlap that lasts sees no end and no begin.
    if (t == BodyType::Dynamic && !body_->IsFixedRotation() && turnsBadly(body_)) body_->SetFixedRotation(true);
    body_->SetType(b2type(t));
    if (t == BodyType::Static) return;
    body_->SetLinearVelocity(b2v(heldVelocity_));
    body_->SetAwake(true);
}

void Body::setFixedRotation(bool f) {
    fixedRotation = f;
    if (body_) body_->SetFixedRotation(f || (body_->GetType() == b2_dynamicBody && turnsBadly(body_)));
}

// ---- Colliders -------------------------------------------------------------------------

// What every collider takes; a box or circle smaller than a thousandth of a unit, or bounciness
// past 1 (each bounce gaining speed), would blow the world up.
template <class C>
void declareCollider(Declare<C>& d) {
    d.field("offset", &C::offset, "centre relative to the object", kInWorld)
        .field("isTrigger", &C::isTrigger, "a trigger area: reports overlaps, blocks nothing")
        .field("friction", &C::friction, "", atLeast(0, 1000))
        .field("bounciness", &C::bounciness, "", atLeast(0, 1));
}

void BoxCollider::declare(Declare<BoxCollider>& d) {
    d.doc("A box-shaped collider.").field("size", &BoxCollider::size, "width and height, before the object's scale", kShapeSize);
    declareCollider(d);
}

void CircleCollider::declare(Declare<CircleCollider>& d) {
    d.doc("A circle-shaped collider.").field("radius", &CircleCollider::radius, "before the object's scale", kShapeSize);
    declareCollider(d);
}

void Collider::onCreate() {
    world_ = &scene().physics();
    // Enrolling gives the collider its serial, which contact pairs and query order rely on. The
    // fixture itself is left to syncBeforeStep().
    serial_ = world_->enrol(this);
    if (Body* b = attachedBody()) b->ensureCreated();
}

Collider::~Collider() {
    if (!world_) return;
    if (fixture_) {
        keepRotationIfItTurnsBadly(fixture_->GetBody(), fixture_);
        fixture_->GetBody()->DestroyFixture(fixture_);
    }
    if (ownBody_) world_->world().DestroyBody(ownBody_);
    world_->withdraw(this);
}

const std::string& Collider::tag() const { return object().tag; }

// The object's own body wins, then the nearest ancestor's, so colliders on child objects add their
// shapes to one shared body.
Body* Collider::attachedBody() const {
    for (Object* o = &object(); o; o = o->parentObject())
        if (Body* b = o->get<Body>()) return b;
    return nullptr;
}

Bounds Collider::bounds() const {
    if (!fixture_) {
        const Vec2 at = object().toWorld(offset);
        return {at, at};
    }
    b2AABB box;
    fixture_->GetShape()->ComputeAABB(&box, fixture_->GetBody()->GetTransform(), 0);
    return {vec(box.lowerBound), vec(box.upperBound)};
}

namespace {

b2FixtureDef fixtureDef(Collider& c, const b2Shape& shape, float density) {
    b2FixtureDef def;
    def.shape = &shape;
    def.isSensor = c.isTrigger;
    def.friction = c.friction;
    def.restitution = c.bounciness;
    def.density = density;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    return def;
}

}  // namespace

void BoxCollider::makeShape(PhysicsWorld& world, b2Body* onto, Vec2 localOffset, float localAngle) {
    const Vec2 s = object().scale();
    b2PolygonShape shape;
    // A scale can still make a shape too small or too large for the world, or too small for
    // its distance from its body: corners a float cannot tell apart make a shape of no area,
    // which Box2D refuses by aborting.
    const Vec2 at = boundedOffset(localOffset);
    const float least = std::max(0.001f, 1e-5f * std::max(std::abs(at.x), std::abs(at.y)));
    const float hx = std::clamp(std::abs(size.x * s.x) * 0.5f, least, 1e6f);
    const float hy = std::clamp(std::abs(size.y * s.y) * 0.5f, least, 1e6f);
    shape.SetAsBox(hx, hy, b2v(at), radians(localAngle));
    Body* b = body_;
    fixture_ = world.addFixture(onto, fixtureDef(*this, shape, b ? b->density : 1.f));
}

void CircleCollider::makeShape(PhysicsWorld& world, b2Body* onto, Vec2 localOffset, float) {
    const Vec2 s = object().scale();
    b2CircleShape shape;
    const Vec2 at = boundedOffset(localOffset);
    const float least = std::max(0.001f, 1e-5f * std::max(std::abs(at.x), std::abs(at.y)));
    shape.m_radius = std::clamp(radius * std::max(std::abs(s.x), std::abs(s.y)), least, 1e6f);
    shape.m_p = b2v(at);
    Body* b = body_;
    fixture_ = world.addFixture(onto, fixtureDef(*this, shape, b ? b->density : 1.f));
}

// ---- The world -------------------------------------------------------------------------

class PhysicsWorld::Filter : public b2ContactFilter {
public:
    explicit Filter(const Settings& s) : settings_(s) {}
    // Replaces Box2D's own category and mask test with the layer table from the settings. Box2D
    // asks it for its candidate pairs, and contacts() asks it for the pairs it finds itself, so
    // both follow the same rule.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return settings_.layersCollide(colliderOf(a)->object().layer, colliderOf(b)->object().layer);
    }

private:
    const Settings& settings_;
};

// Box2D's touching flags as events: called in the step and whenever a touching contact goes
// (a fixture or body destroyed, a body disabled or changing type).
// A kinematic body carried by another (a rider on its carrier) moves with it by the carry, not
// by Box2D, so within a step it stands still against its carrier: its friction would only drag
// the carrier back. Their contact keeps its push and loses its friction.
class PhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& w) : world_(w) {}
    void BeginContact(b2Contact* c) override { world_.noteContact(c, true); }
    void EndContact(b2Contact* c) override { world_.noteContact(c, false); }
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        const Body* a = bodyOf(contact->GetFixtureA());
        const Body* b = bodyOf(contact->GetFixtureB());
        if (carries(a, b) || carries(b, a)) contact->SetFriction(0);
        else contact->ResetFriction();
    }

private:
    static const Body* bodyOf(b2Fixture* f) { return reinterpret_cast<const Body*>(f->GetBody()->GetUserData().pointer); }
    static bool carries(const Body* carrier, const Body* rider) {
        if (!carrier || !rider || rider->bodyType() != BodyType::Kinematic) return false;
        for (const Object* o = rider->object().parentObject(); o; o = o->parentObject())
            if (o->get<Body>() == carrier) return true;
        return false;
    }
    PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld(const Settings& settings)
    : settings_(settings),
      world_(std::make_unique<b2World>(b2v(settings.gravity))),
      filter_(std::make_unique<Filter>(settings)),
      listener_(std::make_unique<Listener>(*this)) {
    world_->SetContactFilter(filter_.get());
    world_->SetContactListener(listener_.get());
}

void PhysicsWorld::noteContact(b2Contact* c, bool begin) {
    uint32_t a = colliderOf(c->GetFixtureA())->serial(), b = colliderOf(c->GetFixtureB())->serial();
    if (a > b) std::swap(a, b);
    events_.push_back({{a, b}, begin});
}

PhysicsWorld::~PhysicsWorld() = default;

uint32_t PhysicsWorld::enrol(Collider* c) {
    // Serials rise with each enrolment and are not handed back by withdraw(), so an old pair
    // cannot come to mean a newer collider, and sorting by serial gives enrolment order.
    const uint32_t s = nextSerial_++;
    colliders_[s] = c;
    return s;
}

void PhysicsWorld::withdraw(Collider* c) { colliders_.erase(c->serial()); }

// Box2D sums a body's mass over all its fixtures each time one with mass is made, which makes
// attaching n colliders to one body cost n squared; they are made massless, given their density,
// and each body's mass summed once when the sync is done (the same sum, in the same order).
b2Fixture* PhysicsWorld::addFixture(b2Body* onto, const b2FixtureDef& def) {
    b2FixtureDef massless = def;
    massless.density = 0;
    b2Fixture* f = onto->CreateFixture(&massless);
    if (def.density > 0) {
        f->SetDensity(def.density);
        massStale_.push_back(onto);
    }
    return f;
}

// Null once the collider has withdrawn. An end event can name such a collider, so callers must
// check the result.
Collider* PhysicsWorld::collider(uint32_t serial) const {
    auto it = colliders_.find(serial);
    return it == colliders_.end() ? nullptr : it->second;
}

void PhysicsWorld::syncBeforeStep(const std::vector<Body*>& bodies, const std::vector<Collider*>& colliders) {
    const float dt = settings_.fixedStep;
    fullKinematic_.clear();
    for (Body* b : bodies) {
        b->ensureCreated();
        b2Body* bb = b->body_;
        Object& o = b->object();
        const bool shown = o.shown() && !o.destroyed();
        if (bb->IsEnabled() != shown) {
            bb->SetEnabled(shown);
            if (!shown) {
                bb->SetLinearVelocity({0, 0});
                b->heldVelocity_ = {};
            }
        }
        b->restingInSync_ = false;
        if (!shown) continue;
        if (b->fullKinematicContacts) fullKinematic_.push_back(b);
        // A node moved by the game, a path or a carrying parent takes its body along.
        const Vec2 p = o.position();
        const float deg = o.rotation();
        const float a = radians(deg);
        const b2Vec2 bp = bb->GetPosition();
        if (std::abs(bp.x - p.x) > 1e-5f || std::abs(bp.y - p.y) > 1e-5f || std::abs(bb->GetAngle() - a) > 1e-5f) {
            bb->SetTransform(b2v(p), a);
            // Box2D does not wake a teleported body, and a sleeping body starts no new pairs:
            // a resting quad put (or carried) into a trigger area would go unseen.
            if (b->type != BodyType::Static) bb->SetAwake(true);
        } else if (!bb->IsAwake() && !o.parent() && bp.x == p.x && bp.y == p.y && (b->fixedRotation || degrees(bb->GetAngle()) == deg)) {
            b->restingInSync_ = true;
        }
        if (Node* parent = o.parent()) {
            b->preStepParentPos_ = parent->position();
            b->preStepParentAngle_ = parent->rotation();
        }
        if (b->moveTarget_ && b->type != BodyType::Static) {
            bb->SetLinearVelocity(b2v((b->target_ - p) / dt));
        }
    }
    for (Collider* c : colliders) {
        Object& o = c->object();
        const bool want = c->enabled && o.shown() && !o.destroyed();
        if (c->attachVersion_ != topology_) {
            c->attach_ = c->attachedBody();
            c->attachVersion_ = topology_;
        }
        Body* attach = c->attach_;
        if (c->fixture_ && (c->dirty_ || !want || c->body_ != attach ||
                            (attach && c->fixture_->GetBody() != attach->b2()))) {
            keepRotationIfItTurnsBadly(c->fixture_->GetBody(), c->fixture_);
            c->fixture_->GetBody()->DestroyFixture(c->fixture_);
            c->fixture_ = nullptr;
        }
        if (c->fixture_ && c->fixture_->IsSensor() != c->isTrigger) c->fixture_->SetSensor(c->isTrigger);
        if (!want) continue;
        if (!c->fixture_) {
            c->body_ = attach;
            c->dirty_ = false;
            if (attach) {
                if (c->ownBody_) {
                    world_->DestroyBody(c->ownBody_);
                    c->ownBody_ = nullptr;
                }
                attach->ensureCreated();
                Object& bo = attach->object();
                const Vec2 local = rotated((o.toWorld(c->offset) - bo.position()), -bo.rotation());
                c->makeShape(*this, attach->b2(), local, o.rotation() - bo.rotation());
            } else {
                if (!c->ownBody_) {
                    b2BodyDef def;
                    def.type = b2_staticBody;
                    def.position = b2v(o.position());
                    def.angle = radians(o.rotation());
                    c->ownBody_ = world_->CreateBody(&def);
                }
                const Vec2 s = o.scale();
                c->makeShape(*this, c->ownBody_, {c->offset.x * s.x, c->offset.y * s.y}, 0);
            }
        }
        if (c->ownBody_) {
            const Vec2 p = o.position();
            const float a = radians(o.rotation());
            const b2Vec2 bp = c->ownBody_->GetPosition();
            if (std::abs(bp.x - p.x) > 1e-5f || std::abs(bp.y - p.y) > 1e-5f || std::abs(c->ownBody_->GetAngle() - a) > 1e-5f)
                c->ownBody_->SetTransform(b2v(p), a);
        }
        if (c->fixture_ && c->wasTrigger_ != c->isTrigger) c->wasTrigger_ = c->isTrigger;
    }
    std::sort(massStale_.begin(), massStale_.end());
    massStale_.erase(std::unique(massStale_.begin(), massStale_.end()), massStale_.end());
    for (b2Body* b : massStale_) {
        keepRotationIfItTurnsBadly(b);
        b->ResetMassData();
    }
    massStale_.clear();
}

bool PhysicsWorld::resting() const {
    for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody && b->IsEnabled() && b->IsAwake()) return false;
    return true;
}

void PhysicsWorld::step(float dt) {
    world_->Step(dt, settings_.velocityIterations, settings_.positionIterations);
}

void PhysicsWorld::syncAfterStep(const std::vector<Body*>& bodies) {
    for (Body* b : bodies) {
        b2Body* bb = b->body_;
        if (!bb || (b->restingInSync_ && !b->moveTarget_ && !bb->IsAwake()) || !bb->IsEnabled()) continue;
        if (b->moveTarget_) {
            b->moveTarget_ = false;
            bb->SetLinearVelocity({0, 0});
        }
        if (b->type == BodyType::Static) continue;
        Object& o = b->object();
        const Vec2 p = vec(bb->GetPosition());
        const float a = degrees(bb->GetAngle());
        if (Node* parent = o.parent()) {
            // Relative to where the parent stood before the step, so a parent that moved in
            // the same step carries this body along before the next one.
            const Vec2 ps = parent->scale();
            Vec2 local = rotated(p - b->preStepParentPos_, -b->preStepParentAngle_);
            local = {ps.x != 0 ? local.x / ps.x : local.x, ps.y != 0 ? local.y / ps.y : local.y};
            o.setLocalPosition(local);
            if (!b->fixedRotation) o.setLocalRotation(a - b->preStepParentAngle_);
        } else {
            o.setLocalPosition(p);
            if (!b->fixedRotation) o.setLocalRotation(a);
        }
    }
}

// Box2D makes no contact unless one body is dynamic; bodies that ask for it get the static and
// kinematic pairs found here.
std::vector<Pair> PhysicsWorld::kinematicPairs() const {
    std::vector<Pair> found;
    for (Body* b : fullKinematic_) {
        if (!b->body_ || !b->body_->IsEnabled()) continue;
        for (b2Fixture* f = b->body_->GetFixtureList(); f; f = f->GetNext()) {
            struct Query : b2QueryCallback {
                b2Fixture* self;
                const PhysicsWorld* world;
                std::vector<b2Fixture*> found;
                bool ReportFixture(b2Fixture* other) override {
                    if (other->GetBody() == self->GetBody()) return true;
                    if (self->GetBody()->GetType() == b2_dynamicBody || other->GetBody()->GetType() == b2_dynamicBody)
                        return true;  // Box2D reports these itself
                    if (!world->filter_->ShouldCollide(self, other)) return true;
                    if (b2TestOverlap(self->GetShape(), 0, other->GetShape(), 0, self->GetBody()->GetTransform(),
                                      other->GetBody()->GetTransform()))
                        found.push_back(other);
                    return true;
                }
            } q;
            q.self = f;
            q.world = this;
            world_->QueryAABB(&q, f->GetAABB(0));
            for (b2Fixture* o : q.found) {
                uint32_t x = colliderOf(f)->serial(), y = colliderOf(o)->serial();
                if (x > y) std::swap(x, y);
                found.push_back({x, y});
            }
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// A pair whose body changed type keeps going while its colliders still overlap: Box2D drops the
// contact (and, between two bodies of which neither is dynamic, never makes it again), and a new
// one only touches a step later.
bool PhysicsWorld::stillOverlaps(const Pair& p) const {
    Collider* a = collider(p.a);
    Collider* b = collider(p.b);
    if (!a || !b || !a->fixture_ || !b->fixture_) return false;
    b2Body* ba = a->fixture_->GetBody();
    b2Body* bb = b->fixture_->GetBody();
    if (!ba->IsEnabled() || !bb->IsEnabled()) return false;
    return b2TestOverlap(a->fixture_->GetShape(), 0, b->fixture_->GetShape(), 0, ba->GetTransform(), bb->GetTransform());
}

// What the components of a collider's object, and of its body's object, declare: looked up again
// when components, objects or parents changed.
unsigned PhysicsWorld::listeners(Collider& c) {
    if (c.listenersVersion_ != topology_ || c.listenersBody_ != c.body_) {
        unsigned m = 0;
        auto add = [&m](const Object& o) {
            for (auto& comp : o.components())
                if (comp->valid()) m |= comp->heard();
        };
        add(c.object());
        if (c.body_ && &c.body_->object() != &c.object()) add(c.body_->object());
        c.listeners_ = m;
        c.listenersVersion_ = topology_;
        c.listenersBody_ = c.body_;
    }
    return c.listeners_;
}

bool PhysicsWorld::listened(const Pair& p) {
    unsigned m = 0;
    if (Collider* a = collider(p.a)) m |= listeners(*a);
    if (Collider* b = collider(p.b)) m |= listeners(*b);
    return m & (Component::kContactContinue | Component::kTriggerStay);
}

PhysicsWorld::Events PhysicsWorld::contacts() {
    // Only these pairs can have begun or ended: those Box2D began or ended since the last step,
    // the engine's own kinematic pairs of this step and the last, and those kept last step.
    std::vector<Pair> maybe;
    if (!events_.empty()) {
        std::stable_sort(events_.begin(), events_.end(), [](auto& x, auto& y) { return x.first < y.first; });
        std::vector<Pair> added, removed;
        for (size_t i = 0; i < events_.size(); ++i) {
            if (i + 1 < events_.size() && events_[i + 1].first == events_[i].first) continue;  // the last one counts
            const Pair& p = events_[i].first;
            const bool was = std::binary_search(box2d_.begin(), box2d_.end(), p);
            if (events_[i].second == was) continue;
            (was ? removed : added).push_back(p);
            maybe.push_back(p);
        }
        events_.clear();
        if (!added.empty() || !removed.empty()) {
            std::vector<Pair> next;
            next.reserve(box2d_.size() + added.size());
            std::set_difference(box2d_.begin(), box2d_.end(), removed.begin(), removed.end(), std::back_inserter(next));
            box2d_.clear();
            std::merge(next.begin(), next.end(), added.begin(), added.end(), std::back_inserter(box2d_));
        }
    }
    std::vector<Pair> kinematic = kinematicPairs();
    maybe.insert(maybe.end(), kinematic.begin(), kinematic.end());
    maybe.insert(maybe.end(), kinematic_.begin(), kinematic_.end());
    maybe.insert(maybe.end(), kept_.begin(), kept_.end());
    std::sort(maybe.begin(), maybe.end());
    maybe.erase(std::unique(maybe.begin(), maybe.end()), maybe.end());

    Events ev;
    std::vector<Pair> kept;
    for (const Pair& p : maybe) {
        const bool was = std::binary_search(touching_.begin(), touching_.end(), p);
        bool is = std::binary_search(box2d_.begin(), box2d_.end(), p) || std::binary_search(kinematic.begin(), kinematic.end(), p);
        if (!is && was && stillOverlaps(p)) {
            is = true;
            kept.push_back(p);
        }
        if (is && !was) ev.begins.push_back(p);
        if (was && !is) ev.ends.push_back(p);
    }
    kinematic_ = std::move(kinematic);
    kept_ = std::move(kept);

    if (listenedVersion_ != topology_) {
        listened_.clear();
        for (const Pair& p : touching_)
            if (listened(p)) listened_.push_back(p);
        listenedVersion_ = topology_;
    }
    std::set_difference(listened_.begin(), listened_.end(), ev.ends.begin(), ev.ends.end(), std::back_inserter(ev.continues));
    if (!ev.begins.empty() || !ev.ends.empty()) {
        std::vector<Pair> next;
        next.reserve(touching_.size() + ev.begins.size());
        std::set_difference(touching_.begin(), touching_.end(), ev.ends.begin(), ev.ends.end(), std::back_inserter(next));
        touching_.clear();
        std::merge(next.begin(), next.end(), ev.begins.begin(), ev.begins.end(), std::back_inserter(touching_));
        std::vector<Pair> heard;
        for (const Pair& p : ev.begins)
            if (listened(p)) heard.push_back(p);
        listened_.clear();
        std::merge(ev.continues.begin(), ev.continues.end(), heard.begin(), heard.end(), std::back_inserter(listened_));
    }
    return ev;
}

std::vector<Collider*> PhysicsWorld::overlapCircleAll(Vec2 centre, float radius, LayerMask mask) const {
    struct Query : b2QueryCallback {
        b2CircleShape circle;
        b2Transform at;
        LayerMask mask;
        bool triggers = true;
        std::vector<Collider*> found;
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = colliderOf(f);
            if (!mask.has(c->object().layer)) return true;
            if (f->IsSensor() && !triggers) return true;
            if (b2TestOverlap(&circle, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform())) found.push_back(c);
            return true;
        }
    } q;
    q.circle.m_radius = radius;
    // The circle is centred on its own origin, and this transform puts it at the world point.
    q.at.Set(b2v(centre), 0);
    q.mask = mask;
    q.triggers = settings_.queriesHitTriggers;
    b2AABB box;
    box.lowerBound = {centre.x - radius, centre.y - radius};
    box.upperBound = {centre.x + radius, centre.y + radius};
    world_->QueryAABB(&q, box);
    // Box2D reports fixtures in the order of its internal tree; sorting by serial makes the result
    // repeatable, with the earliest enrolled collider first.
    std::sort(q.found.begin(), q.found.end(), [](Collider* a, Collider* b) { return a->serial() < b->serial(); });
    q.found.erase(std::unique(q.found.begin(), q.found.end()), q.found.end());
    return q.found;
}

// When several colliders overlap, the one with the lowest serial is returned, not the nearest;
// with none the result is null.
Collider* PhysicsWorld::overlapCircle(Vec2 centre, float radius, LayerMask mask) const {
    auto all = overlapCircleAll(centre, radius, mask);
    return all.empty() ? nullptr : all.front();
}

}  // namespace rt
