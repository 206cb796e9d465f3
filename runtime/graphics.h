#pragma once
// What is seen: sprites, animation flags with the tweens a scene file gives them, particle
// effects, virtual and plain cameras, the full-screen blur, and the path walker.
#include <map>
#include <string>
#include <vector>

#include "runtime/component.h"
#include "runtime/fields.h"

namespace rt {

// The shape drawn on what stands for one quad (a sprite, image or
// swap button), for players who tell
// colours apart badly.
enum class Mark { None, Dot, Triangle, Diamond, Cross };

template <>
struct FieldKind<Mark> {
    static json schema() { return {{"enum", {"none", "dot", "triangle", "diamond", "cross"}}}; }
    static void read(const json& j, Mark& v, FieldReader& r);
    static json write(Mark v);
};

class Sprite : public Component {
    RT_COMPONENT(Sprite)
public:
    std::string shape = "box";  // box, circle, triangle, or none when a texture is drawn
    std::string texture;        // file in assets/, or a look the front-end draws by name
    Color color;
    Vec2 size{1, 1};
    int order = 0;              // sorting order: higher draws on top
    bool visible = true;        // the renderer's own shown flag
    std::string text;           // words written across it (a sign), wrapped to its width
    float textSize = 0.4f;      // their height, world units
    Color textColor{0.16f, 0.12f, 0.1f, 1};
    Mark mark = Mark::None;
    static void declare(Declare<Sprite>& d);
};

// One rule of an animation flag: what the flag does to its object while it is on.
struct AnimRule {
    std::string flag;
    float time = 0.25f;        // seconds to reach the full effect
    bool loop = false;         // swings back and forth while the flag is on
    Vec2 move;                 // drawing offset at full effect
    Vec2 scale{1, 1};          // drawing scale at full effect
    float rotate = 0;          // drawing turn at full effect, degrees
    float fade = 1;            // drawing alpha at full effect
    int show = -1;             // 1: shows the object when on; 0: hides it when on
};

template <>
struct FieldKind<std::vector<AnimRule>> {
    static json schema();
    static void read(const json& j, std::vector<AnimRule>& v, FieldReader& r);
    static json write(const std::vector<AnimRule>& v);
};

class Animator : public Component {
    RT_COMPONENT(Animator)
public:
    std::vector<AnimRule> rules;
    static void declare(Declare<Animator>& d);

    void set(const std::string& flag, bool on);
    bool get(const std::string& flag) const;
    const std::map<std::string, bool>& flags() const { return flags_; }
    // Advances the tweens every frame (not while switched off).
    void onFrame() override;
    void advance(float dt);

    struct Pose {
        Vec2 offset;
        Vec2 scale{1, 1};
        float rotation = 0;
        float alpha = 1;
    };
    const Pose& pose() const { return pose_; }

private:
    std::map<std::string, bool> flags_;
    std::vector<float> weights_;
    std::vector<float> phases_;
    Pose pose_;
};

class ParticleEffect : public Component {
    RT_COMPONENT(ParticleEffect)
public:
    std::string kind = "burst";  // loss, pickup, rescue, splash: the look the front-end draws
    float duration = 1;
    Color color;
    int count = 24;
    bool playOnStart = true;
    bool loop = false;
    static void declare(Declare<ParticleEffect>& d);

    void onStart() override;
    void play();
    void stop();
    bool isPlaying() const;
    double startedAt() const { return startedAt_; }

private:
    double startedAt_ = -1;
    bool playing_ = false;
};

class VirtualCamera : public Component {
    RT_COMPONENT(VirtualCamera)
public:
    int priority = 0;
    Ref<Object> follow;
    Vec2 offset;
    float orthoSize = 5;
    float damping = 0.3f;  // seconds to close most of the gap to the target
    static void declare(Declare<VirtualCamera>& d);

    void onStart() override;
    // Moves toward the follow target; the engine calls it in the late phase.
    void track(float dt);

private:
    friend class Scene;
    int seenPriority_ = 0;
    uint64_t raisedAt_ = 0;
};

class Camera : public Component {
    RT_COMPONENT(Camera)
public:
    float orthoSize = 5;
    Color background{0.55f, 0.78f, 0.92f, 1};
    bool useVirtualCameras = true;  // the view goes to the virtual camera of highest priority
    float blendTime = 1;            // seconds of a blend when the driving camera changes
    static void declare(Declare<Camera>& d);

    // Where the view is now (written in the late phase).
    Vec2 viewPosition;
    float viewSize = 5;

    // A short shake of the view, `amount` world units at its start and fading over `seconds`;
    // drawing only: nothing the game reads moves.
    void shake(float amount, float seconds);
    Vec2 shakeOffset(double time) const;

private:
    friend class Scene;
    VirtualCamera* driving_ = nullptr;
    uint32_t drivingSlot_ = 0;
    Vec2 blendFrom_;
    float blendFromSize_ = 5;
    float blendLeft_ = 0;
    bool placed_ = false;
    float shakeAmount_ = 0, shakeSeconds_ = 0;
    double shakeStart_ = -1;
};

// The full-screen blur: on while the component is enabled on a shown object.
class BlurEffect : public Component {
    RT_COMPONENT(BlurEffect)
public:
    static void declare(Declare<BlurEffect>& d);
    bool on() const;
    void setOn(bool on) { enabled = on; }
};

// Moves its object along a spline through `points` over `travelTime`, while enabled.
class PathWalker : public Component {
    RT_COMPONENT(PathWalker)
public:
    std::vector<Vec2> points;  // world points the path passes through
    float travelTime = 2;
    std::string mode = "once";  // once, loop or pingpong
    static void declare(Declare<PathWalker>& d);

    void onStep() override;
    float progress() const { return t_; }
    Vec2 pointAt(float t) const;  // t from 0 to 1 along the whole path

private:
    float t_ = 0;
    int direction_ = 1;
};

}  // namespace rt
