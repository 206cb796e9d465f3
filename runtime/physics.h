#pragma once
// Bodies and colliders over Box2D, the per-scene physics world, overlap queries and the
// contact and trigger bookkeeping that turns Box2D's events into begin/continue/end calls.
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/component.h"
#include "runtime/fields.h"
#include "runtime/math.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;
struct b2FixtureDef;

namespace rt {

struct Settings;
class PhysicsWorld;

enum class BodyType { Static, Kinematic, Dynamic };

inline constexpr FieldRange kGravityScale{-1000, 1000};
inline constexpr FieldRange kShapeSize{0.001, 1e6};

template <>
struct FieldKind<BodyType> {
    static json schema() { return {{"enum", {"static", "kinematic", "dynamic"}}}; }
    static void read(const json& j, BodyType& v, FieldReader& r);
    static json write(BodyType v);
};

class Body : public Component {
    RT_COMPONENT(Body)
public:
    BodyType type = BodyType::Dynamic;
    float gravityScale = 1;
    bool fixedRotation = true;
    float linearDamping = 0;
    float density = 1;
    Vec2 startVelocity;  // the scene's `velocity`: how it moves when the scene starts
    // Also hear contacts with static and kinematic colliders (elevators, crushers, drains).
    bool fullKinematicContacts = false;
    static void declare(Declare<Body>& d);

    ~Body() override;
    void onCreate() override;

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    Vec2 position() const;
    void setPosition(Vec2 p);  // teleports
    // Moves a kinematic body to p over the next step, by velocity, so it pushes what it meets.
    void movePosition(Vec2 p);
    float rotation() const;
    void setRotation(float degrees);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degreesPerSecond);

    float getGravityScale() const { return gravityScale; }
    void setGravityScale(float s);
    BodyType bodyType() const { return type; }
    void setBodyType(BodyType t);
    bool isKinematic() const { return type == BodyType::Kinematic; }
    void setKinematic(bool k) { setBodyType(k ? BodyType::Kinematic : BodyType::Dynamic); }
    void setFixedRotation(bool f);

    void ensureCreated();
    // Takes the body out of the world with all its fixtures at once: called before the colliders
    // on it are destroyed one by one, each removal costing Box2D a walk of the body's fixtures.
    void leaveWorld();

private:
    friend class PhysicsWorld;
    b2Body* b2() const { return body_; }
    b2Body* body_ = nullptr;
    Vec2 heldVelocity_;   // kept while static
    bool moveTarget_ = false;
    Vec2 target_;
    float preStepAngle_ = 0;
    Vec2 preStepParentPos_;
    float preStepParentAngle_ = 0;
    // Asleep before the step with its node exactly where the body is: if it is still asleep
    // after the step, Box2D did not move it and there is nothing to write back.
    bool restingInSync_ = false;
};

enum class ShapeKind { Box, Circle };

// An axis-aligned box in world units.
struct Bounds {
    Vec2 min, max;
};

class Collider : public Component {
public:
    Vec2 offset;
    bool isTrigger = false;
    float friction = 0.4f;
    float bounciness = 0;

    ~Collider() override;
    void onCreate() override;

    virtual ShapeKind kind() const = 0;
    const std::string& tag() const;
    // The body this collider moves with (its own object's, or an ancestor's); null when fixed.
    Body* attachedBody() const;
    Body* bodyForContacts() const { return body_; }  // the body the collider is built on
    // Where its shape lies after the last step (its node's point while it is out of the world).
    Bounds bounds() const;
    // Changes that rebuild the collider in the world.
    void setTrigger(bool t) { isTrigger = t; dirty_ = true; }
    void setEnabled(bool e) { enabled = e; }
    void markDirty() { dirty_ = true; }
    uint32_t serial() const { return serial_; }

protected:
    friend class PhysicsWorld;
    friend class Body;
    virtual void makeShape(PhysicsWorld& world, b2Body* onto, Vec2 localOffset, float localAngle) = 0;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // fixed ground when no body is attached
    Body* body_ = nullptr;
    bool dirty_ = true;
    bool wasTrigger_ = false;
    uint32_t serial_ = 0;
    uint64_t attachVersion_ = 0;  // the world's topology version when body_ was last found
    Body* attach_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    // The contact calls that the components of its object (and its body's object) declare.
    unsigned listeners_ = 0;
    uint64_t listenersVersion_ = 0;
    Body* listenersBody_ = nullptr;
};

class BoxCollider : public Collider {
    RT_COMPONENT(BoxCollider)
public:
    Vec2 size{1, 1};
    static void declare(Declare<BoxCollider>& d);
    ShapeKind kind() const override { return ShapeKind::Box; }
    void setSize(Vec2 s) { size = s; dirty_ = true; }

protected:
    void makeShape(PhysicsWorld& world, b2Body* onto, Vec2 localOffset, float localAngle) override;
};

class CircleCollider : public Collider {
    RT_COMPONENT(CircleCollider)
public:
    float radius = 0.5f;
    static void declare(Declare<CircleCollider>& d);
    ShapeKind kind() const override { return ShapeKind::Circle; }

protected:
    void makeShape(PhysicsWorld& world, b2Body* onto, Vec2 localOffset, float localAngle) override;
};

// One touching pair, in a stable order.
struct Pair {
    uint32_t a, b;  // collider serials, a < b
    auto operator<=>(const Pair&) const = default;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(const Settings& settings);
    ~PhysicsWorld();

    const Settings& settings() const { return settings_; }

    // Brings Box2D in line with the scene: shown flags, enabled colliders, nodes moved by the
    // game or carried by a parent.
    void syncBeforeStep(const std::vector<Body*>& bodies, const std::vector<Collider*>& colliders);
    void step(float dt);
    void syncAfterStep(const std::vector<Body*>& bodies);
    // Pairs that touch after the step, compared with those of the step before: every begin and
    // end, and the continues of the pairs that some component listens to (nobody else would
    // hear them). Kept up from Box2D's own begin and end events, so a step in which nothing
    // starts or stops touching costs next to nothing.
    struct Events {
        std::vector<Pair> begins, continues, ends;
    };
    Events contacts();
    // The pairs that touched after the last step.
    const std::vector<Pair>& touching() const { return touching_; }

    // No body moves: every one that could is asleep.
    bool resting() const;

    Collider* collider(uint32_t serial) const;
    // First collider (lowest serial) overlapping the circle, on a layer in the mask.
    Collider* overlapCircle(Vec2 centre, float radius, LayerMask mask) const;
    std::vector<Collider*> overlapCircleAll(Vec2 centre, float radius, LayerMask mask) const;

    uint32_t enrol(Collider* c);
    void withdraw(Collider* c);
    // Bumped when objects, parents or bodies change, so colliders look for their body again.
    void topologyChanged() { ++topology_; }

private:
    // Box2D stays behind the engine's own types: only the bodies and colliders reach it.
    friend class Body;
    friend class Collider;
    friend class BoxCollider;
    friend class CircleCollider;
    b2World& world() { return *world_; }
    // A collider's fixture on a body; the body's mass is summed again at the end of the sync.
    b2Fixture* addFixture(b2Body* onto, const b2FixtureDef& def);
    class Filter;
    class Listener;
    void noteContact(b2Contact* c, bool begin);
    std::vector<Pair> kinematicPairs() const;
    bool stillOverlaps(const Pair& p) const;
    unsigned listeners(Collider& c);
    bool listened(const Pair& p);

    const Settings& settings_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<Listener> listener_;
    std::unordered_map<uint32_t, Collider*> colliders_;
    uint32_t nextSerial_ = 1;
    uint64_t topology_ = 1;
    // All sorted by pair.
    std::vector<Pair> touching_;      // after the last step: what the callbacks went by
    std::vector<Pair> box2d_;         // Box2D's touching contacts, as its events left them
    std::vector<std::pair<Pair, bool>> events_;  // Box2D's begins (true) and ends since the last step
    std::vector<Pair> kinematic_;     // pairs the engine found itself in the last step
    std::vector<Pair> kept_;          // pairs kept over a body type change in the last step
    std::vector<Pair> listened_;      // the touching pairs that some component hears continue
    std::vector<Body*> fullKinematic_;  // the shown bodies that ask for kinematic contacts
    std::vector<b2Body*> massStale_;    // bodies given a fixture with mass in this sync
    uint64_t listenedVersion_ = 0;
};

}  // namespace rt
