#pragma once
// Looks by shape name: the game registers a painter for each of its shapes at start-up, and the
// front-end draws every sprite and image of that shape with it. A painter draws with a Pen, the
// few filled shapes the front-end batches, so the game's art needs no window library.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/graphics.h"
#include "runtime/math.h"

namespace rt {

class Object;

// A local frame: the unit square [-0.5, 0.5]² of a sprite mapped onto the screen.
struct Frame {
    Vec2 origin, ax, ay;  // screen point = origin + ax * x + ay * y
    Vec2 at(float x, float y) const { return origin + ax * x + ay * y; }
    Vec2 at(Vec2 p) const { return at(p.x, p.y); }
    // A sub-frame: the box of centre c and size s in this frame's coordinates.
    Frame sub(Vec2 c, Vec2 s) const { return {at(c), ax * s.x, ay * s.y}; }
};

class Pen {
public:
    virtual ~Pen() = default;
    virtual void tri(Vec2 a, Vec2 b, Vec2 c, Color col) = 0;
    virtual void tri(Vec2 a, Vec2 b, Vec2 c, Color ca, Color cb, Color cc) = 0;
    virtual void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color col) = 0;  // a b c d around
    virtual void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color ca, Color cb, Color cc, Color cd) = 0;
    virtual void poly(const std::vector<Vec2>& convex, Color col) = 0;
    virtual void line(Vec2 a, Vec2 b, float width, Color col) = 0;
    // Shapes in a frame's unit square.
    virtual void box(const Frame& f, Color col) = 0;
    virtual void ellipse(const Frame& f, Color col, int segments = 24) = 0;
    // radius in the frame's units (of the shorter side); rows of the screen above `from` are
    // covered by what comes next and may be left out
    virtual void roundBox(const Frame& f, float radius, Color col, float from = -1e9f) = 0;
    void triangle(const Frame& f, Color col) { tri(f.at(-0.5f, -0.5f), f.at(0.5f, -0.5f), f.at(0, 0.5f), col); }
};

// What a look may keep about one object from frame to frame (a quad's squash and gaze); the
// front-end forgets it once the object has not been drawn for a while.
struct LookMemory {
    float value[4] = {};
    double lastTime = -1;
};

// One sprite or image to draw.
struct LookCall {
    Pen& pen;
    Frame frame;
    Color color;
    Vec2 size;                      // world units (an image's: hundreds of reference pixels)
    double time = 0;
    const Object* object = nullptr;  // null for an image on a canvas
    Vec2 at;                        // where it is, in the same units as size
    Mark mark = Mark::None;
    bool marks = true;              // the player's option: shape marks drawn at all
    std::unordered_map<const Object*, LookMemory>* memories = nullptr;
    // The object's memory, made when first asked for; null for an image on a canvas.
    LookMemory* memory() const { return object && memories ? &(*memories)[object] : nullptr; }
};

using Look = std::function<void(const LookCall&)>;

class Looks {
public:
    static Looks& get();
    void add(const std::string& name, Look look) { looks_[name] = std::move(look); }
    const Look* find(const std::string& name) const;

private:
    std::unordered_map<std::string, Look> looks_;
};

// Registers looks when the program starts: `const rt::LookRegistration kDoor{"door", drawDoor};`
struct LookRegistration {
    LookRegistration(const char* name, Look look) { Looks::get().add(name, std::move(look)); }
};

// Colour helpers the looks share.
inline Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }
Color shade(Color c, float amount);  // amount < 0 darkens toward black, > 0 lightens toward white
inline constexpr Color kInk{0.12f, 0.1f, 0.16f, 1};
inline constexpr Color kWhite{1, 1, 1, 1};

// A small stable hash: particles and pebbles scatter the same way every frame.
float hash01(uint32_t a, uint32_t b = 0);

}  // namespace rt
