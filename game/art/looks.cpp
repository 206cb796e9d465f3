// The game's own look: how each of its shapes is drawn, registered by shape name for the
// front-end's renderer. Sizes come in world units, so grass, planks and pebbles keep their scale
// whatever the sprite's size.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "runtime/looks.h"
#include "runtime/object.h"
#include "runtime/physics.h"

namespace game {

namespace {

using rt::Color;
using rt::Frame;
using rt::LookCall;
using rt::Mark;
using rt::Pen;
using rt::Vec2;
using rt::kInk;
using rt::kPi;
using rt::kWhite;
using rt::shade;
using rt::withAlpha;

// Edges and highlights are derived from the sprite's own colour, so recolouring a sprite carries
// its rims and shine along.
Color dark(const LookCall& l) { return shade(l.color, -0.35f); }
Color light(const LookCall& l) { return shade(l.color, 0.3f); }

// The mark of a quad's shape, in a frame of its own; none when the player switched marks off.
void mark(const LookCall& l, const Frame& f, Color on) {
    // Callers choose the mark's place and size through the frame alone: every shape below is laid
    // out around the frame's centre.
    if (!l.marks) return;
    Pen& p = l.pen;
    switch (l.mark) {
        case Mark::None: return;
        case Mark::Dot: p.ellipse(f, on, 20); return;
        case Mark::Triangle: p.triangle(f, on); return;
        case Mark::Diamond: p.quad(f.at(0, -0.55f), f.at(0.55f, 0), f.at(0, 0.55f), f.at(-0.55f, 0), on); return;
        case Mark::Cross:
            p.box(f.sub({0, 0}, {1, 0.32f}), on);
            p.box(f.sub({0, 0}, {0.32f, 1}), on);
            return;
    }
}

// A frame `ms` world units square, centred at c in the sprite's frame.
Frame markFrame(const LookCall& l, const Frame& f, Vec2 c, float ms) { return f.sub(c, {ms / l.size.x, ms / l.size.y}); }

// Works out one stretch factor and one gaze value, from the object's motion when there is a memory
// and from sine waves when there is none. Body, eyes, smile and mark are then painted back to
// front in the same deformed frame, so the face squashes along with the body.
void quad(const LookCall& l) {
    Pen& p = l.pen;
    const Color c = l.color;
    const double time = l.time;
    const rt::Object* o = l.object;
    // Squash and stretch: stretched while flying fast, squashed for a moment on landing.
    float stretch = 1;
    float lookX = 0;
    if (rt::LookMemory* memory = l.memory()) {
        // value: the last vertical speed, the squash, the gaze
        rt::LookMemory& st = *memory;
        // An object without a body keeps both speeds at 0: it does not stretch, and its gaze eases
        // back to the centre.
        float vy = 0, vx = 0;
        if (auto* b = o->body()) {
            vy = b->velocity().y;
            vx = b->velocity().x;
        }
        // A negative lastTime means nothing has been drawn yet. The step is then 0, so the first
        // draw only records the time and no landing is detected.
        const double dt = st.lastTime < 0 ? 0 : time - st.lastTime;
        if (dt > 0) {
            // A landing is a fall faster than 2 whose speed jumps up by more than 2 between draws.
            // Going from -4 to 0 gives a squash of 0.14; from -10 to 0 would give 0.35 and is
            // capped at 0.3.
            if (st.value[0] < -2.0f && vy > st.value[0] + 2.0f) st.value[1] = std::min(0.3f, -st.value[0] * 0.035f);
            // The squash drains at 1.6 per second, so even the largest, 0.3, is gone in about 0.19
            // s.
            st.value[1] = std::max(0.0f, st.value[1] - static_cast<float>(dt) * 1.6f);
            // The gaze covers a share of the remaining distance, ten times the step. The cap at 1
            // keeps a step longer than 0.1 s from overshooting. A sideways speed of 12.5 or more
            // asks for the full gaze of 1.
            st.value[2] += (rt::clampf(vx * 0.08f, -1, 1) - st.value[2]) * std::min(1.0f, static_cast<float>(dt) * 10);
            // Stored only when time has moved on, so a second draw at the same time does not
            // overwrite the speed that the landing test compares against.
            st.value[0] = vy;
        }
        st.lastTime = time;
        // Rising and falling stretch alike, by at most 0.2, reached at speed 8. With the squash
        // capped at 0.3 the factor stays positive, which the division for the width below needs.
        stretch = (1 + std::min(std::fabs(vy) * 0.025f, 0.2f)) * (1 - st.value[1]);
        lookX = st.value[2];
    } else {
        // A quad on a menu breathes and looks about, as one waiting in play would.
        const float t = static_cast<float>(time);
        stretch = 1 + 0.035f * std::sin(t * 2.4f);
        // Two slow sines of unrelated speeds are multiplied, so the gaze wanders without an
        // obvious rhythm and stays within 0.6 either way.
        lookX = 0.6f * std::sin(t * 0.55f) * std::sin(t * 0.23f + 1);
    }
    // The width is the inverse of the height, so the body keeps its area: a height of 1.25 would
    // give a width of 0.8. The frame's centre then moves by half the change in height. At 0.7 it
    // drops by 0.15, and the bottom edge is still at -0.15 - 0.35 = -0.5.
    const float sy = stretch, sx = 1 / std::sqrt(stretch * stretch);
    // Feet stay on the ground: the body shrinks toward its bottom edge.
    const Frame f = l.frame.sub({0, (sy - 1) * 0.5f}, {sx, sy});
    p.roundBox(f, 0.18f, shade(c, -0.35f));
    p.roundBox(f.sub({0, 0}, {0.88f, 0.88f}), 0.16f, c);
    // Eyes, blinking now and then.
    const double phase = std::fmod(time + (o ? rt::hash01(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(o) >> 4)) * 3 : 0), 3.7);
    const bool blink = phase < 0.12;
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 eye{side * 0.19f + lookX * 0.05f, 0.1f};
        if (blink) {
            p.box(f.sub(eye, {0.18f, 0.04f}), kInk);
        } else {
            p.ellipse(f.sub(eye, {0.2f, 0.24f}), kWhite, 16);
            // The pupil adds its own shift to that of the eye it sits in, so it moves further than
            // the white and the gaze reads as a turn of the head.
            p.ellipse(f.sub(eye + Vec2{lookX * 0.04f, -0.02f}, {0.1f, 0.13f}), kInk, 12);
        }
    }
    // A small smile: the lower half of an ellipse.
    std::vector<Vec2> smile;
    for (int i = 0; i <= 8; ++i) {
        // The angle runs from pi to two pi, where the sine is zero or below. The ends lie at -0.12
        // and the middle point, i = 4, is lowest at -0.21.
        const float a = kPi + kPi * static_cast<float>(i) / 8;
        smile.push_back(f.at(lookX * 0.05f + 0.13f * std::cos(a), -0.12f + 0.09f * std::sin(a)));
    }
    p.poly(smile, withAlpha(kInk, 0.85f));
    // The quad's shape mark sits on its forehead.
    mark(l, f.sub({0, 0.32f}, {0.18f, 0.18f}), withAlpha(shade(c, 0.7f), c.a));
}

void triangle(const LookCall& l, bool face) {
    Pen& p = l.pen;
    const Frame& f = l.frame;
    p.triangle(f, dark(l));
    p.triangle(f.sub({0, -0.03f}, {0.82f, 0.82f}), l.color);
    if (!face) return;
    // An angry little face.
    for (float side : {-1.0f, 1.0f}) {
        p.ellipse(f.sub({side * 0.12f, -0.15f}, {0.15f, 0.15f}), kWhite, 12);
        p.ellipse(f.sub({side * 0.1f, -0.16f}, {0.07f, 0.08f}), kInk, 10);
        // The inner end of each brow is lower than the outer, -0.03 against 0.02, which makes the
        // frown. The minimum width keeps the brows visible on a small sprite.
        p.line(f.at(side * 0.04f, -0.03f), f.at(side * 0.22f, 0.02f), std::max(2.0f, f.ax.length() * 0.04f), kInk);
    }
}

void spikes(const LookCall& l) {
    Pen& p = l.pen;
    const Frame& f = l.frame;
    const Vec2 ws = l.size;
    // One and a half spikes for each height that fits in the width: a 4 by 1 strip gets 6. The
    // floor on the height avoids a division by zero, and at least one spike is drawn.
    const int n = std::max(1, static_cast<int>(std::lround(ws.x / std::max(ws.y, 0.05f) * 1.5f)));
    p.box(f.sub({0, -0.4f}, {1, 0.2f}), dark(l));
    for (int i = 0; i < n; ++i) {
        const float x0 = -0.5f + static_cast<float>(i) / n, x1 = -0.5f + static_cast<float>(i + 1) / n, xm = (x0 + x1) * 0.5f;
        // Each spike is two triangles sharing the line from base to tip, the left one lighter, so
        // it looks lit from that side.
        p.tri(f.at(x0, -0.3f), f.at(xm, -0.3f), f.at(xm, 0.5f), light(l));
        p.tri(f.at(xm, -0.3f), f.at(x1, -0.3f), f.at(xm, 0.5f), l.color);
    }
}

void water(const LookCall& l) {
    Pen& p = l.pen;
    const Frame& f = l.frame;
    const Color c = l.color;
    const Vec2 ws = l.size;
    const float t = static_cast<float>(l.time);
    // Columns whose tops follow two travelling waves; the amplitude is in world units.
    const int n = std::clamp(static_cast<int>(ws.x * 6), 8, 200);
    const float amp = 0.06f / std::max(ws.y, 0.1f);
    // The wave is sampled at the world x, so pools placed side by side at one height continue each
    // other's surface. The two sines travel in opposite directions. Together they swing by 1.5, so
    // the surface lies between 2.7 amplitudes below the frame's top and 0.3 above it.
    auto top = [&](float x) {
        const float wx = l.at.x + x * ws.x;
        return 0.5f - amp * (1.2f + std::sin(wx * 2.1f + t * 2.4f) + 0.5f * std::sin(wx * 4.7f - t * 3.1f));
    };
    const Color deep = withAlpha(shade(c, -0.25f), 1);
    for (int i = 0; i < n; ++i) {
        const float x0 = -0.5f + static_cast<float>(i) / n, x1 = -0.5f + static_cast<float>(i + 1) / n;
        // Neighbouring columns evaluate the same x on their common edge and so get the same
        // height, which leaves no steps in the surface.
        const float y0 = top(x0), y1 = top(x1);
        p.quad(f.at(x0, y0), f.at(x1, y1), f.at(x1, -0.5f), f.at(x0, -0.5f), c, c, withAlpha(deep, c.a), withAlpha(deep, c.a));
        const float foam = 0.05f / std::max(ws.y, 0.1f);
        p.quad(f.at(x0, y0), f.at(x1, y1), f.at(x1, y1 - foam), f.at(x0, y0 - foam), withAlpha(kWhite, 0.6f * c.a));
    }
}

void film(const LookCall& l) {
    Pen& p = l.pen;
    const Frame& f = l.frame;
    const Color c = l.color;
    const Vec2 ws = l.size;
    const float t = static_cast<float>(l.time);
    p.box(f, c);
    // Four stripes per unit of width, at least two; each fills a quarter of its slot and sways out
    // of step with its neighbours.
    const int stripes = std::max(2, static_cast<int>(ws.x * 4));
    for (int i = 0; i < stripes; ++i) {
        const float x = -0.5f + (static_cast<float>(i) + 0.5f) / stripes + 0.04f * std::sin(t * 2 + static_cast<float>(i));
        p.box(f.sub({x, 0}, {0.25f / stripes, 1}), withAlpha(light(l), 0.35f * c.a));
    }
    // The bars are centred on the film's edges, so half of each lies outside the frame.
    p.box(f.sub({-0.5f, 0}, {0.06f, 1}), withAlpha(light(l), c.a));
    p.box(f.sub({0.5f, 0}, {0.06f, 1}), withAlpha(light(l), c.a));
    // One mark a unit of height, so a tall film still shows whose it is.
    const int marks = std::max(1, static_cast<int>(ws.y));
    // The mark is 0.4 units wide, but at most half the film's width: a film 2 wide gets 0.4, one
    // 0.3 wide gets 0.15.
    const float ms = std::min(0.5f, 0.4f / std::max(ws.x, 0.1f)) * ws.x;
    for (int i = 0; i < marks; ++i) {
        const float y = -0.5f + (static_cast<float>(i) + 0.5f) / marks;
        mark(l, markFrame(l, f, {0, y}, ms), withAlpha(shade(c, 0.7f), c.a));
    }
}

void mirror(const LookCall& l) {
    Pen& p = l.pen;
    const Frame& f = l.frame;
    const Color c = l.color;
    const Vec2 ws = l.size;
    p.box(f, dark(l));
    // The height is reduced by the side rims' width converted to a share of the height, so the rim
    // is equally thick all round on a mirror taller than wide. At 1 by 2 the sides take 0.14 units
    // in all, and top and bottom 0.07 of 2, also 0.14. On a wider mirror the share stays at 0.14.
    const Frame glass = f.sub({0, 0}, {0.86f, 1 - 0.14f * std::min(ws.x / std::max(ws.y, 0.01f), 1.0f)});
    p.box(glass, c);
    for (int i = 0; i < 3; ++i) {
        // The streaks lean 0.3 to the right on their way up. The last starts at 0.2, so its top
        // corner lands at 0.5, exactly on the edge of the glass.
        const float x = -0.3f + 0.25f * i;
        p.quad(glass.at(x, -0.5f), glass.at(x + 0.08f, -0.5f), glass.at(x + 0.3f, 0.5f), glass.at(x + 0.22f, 0.5f), withAlpha(kWhite, 0.35f * c.a));
    }
    mark(l, markFrame(l, glass, {0, 0}, std::min(ws.x, ws.y) * 0.35f), withAlpha(shade(c, 0.8f), c.a));
}

void door(const LookCall& l) {
    Pen& p = l.pen;
    const Frame& f = l.frame;
    p.box(f, dark(l));
    const Frame in = f.sub({0, 0}, {0.84f, 0.94f});
    p.box(in, l.color);
    const int planks = std::max(2, static_cast<int>(l.size.x * 3));
    // Starts at 1 because only the seams between planks are drawn: a door 1 unit wide has 3 planks
    // and 2 seams.
    for (int i = 1; i < planks; ++i) {
        const float x = -0.5f + static_cast<float>(i) / planks;
        p.box(in.sub({x, 0}, {0.03f, 1}), withAlpha(dark(l), l.color.a));
    }
    // A door is no quad's: it carries no mark.
}

void button(const LookCall& l) {
    Pen& p = l.pen;
    const Frame& f = l.frame;
    const Color c = l.color;
    const Color metal{0.4f, 0.42f, 0.48f, c.a};
    p.roundBox(f.sub({0, 0.1f}, {0.8f, 0.8f}), 0.3f, dark(l));
    p.roundBox(f.sub({0, 0.15f}, {0.72f, 0.6f}), 0.3f, c);
    // Painted after the cap, so the base hides the cap's lower end: the cap reaches down to -0.3
    // and the base up to -0.1.
    p.box(f.sub({0, -0.3f}, {1, 0.4f}), metal);
    p.box(f.sub({0, -0.14f}, {1, 0.08f}), shade(metal, 0.3f));
    mark(l, markFrame(l, f, {0, 0.18f}, std::min(l.size.x, l.size.y) * 0.35f), withAlpha(shade(c, 0.75f), c.a));
}

void platform(const LookCall& l, bool elevator) {
    Pen& p = l.pen;
    const Frame& f = l.frame;
    const Color c = l.color;
    const Vec2 ws = l.size;
    // The strip is 0.12 units thick but at most 0.3 of the height. Two of them are taken off the
    // face below, which therefore keeps at least 0.4 of the height.
    const float strip = std::min(0.3f, 0.12f / std::max(ws.y, 0.05f));
    p.roundBox(f, 0.3f, dark(l));
    p.box(f.sub({0, 0}, {1 - 0.08f / std::max(ws.x, 0.1f), 1 - 2 * strip}), c);
    p.box(f.sub({0, 0.5f - strip}, {1 - 0.08f / std::max(ws.x, 0.1f), strip}), light(l));
    // The bolt is sized as a share of the height, and the factor ws.y / ws.x turns that into a
    // share of the width, so it stays round. On a 4 by 0.5 platform 0.28 of the height and 0.035
    // of the width are both 0.14 units.
    const float bolt = std::min(0.4f, 0.14f / std::max(ws.y, 0.05f));
    for (float side : {-1.0f, 1.0f})
        p.ellipse(f.sub({side * (0.5f - bolt * ws.y / std::max(ws.x, 0.01f)), 0}, {bolt * ws.y / std::max(ws.x, 0.01f), bolt}), light(l), 10);
    if (!elevator) return;
    // Cables up to the machinery, and hazard stripes along the bottom.
    const float w = std::max(2.0f, f.ax.length() * 0.02f);
    // Dividing by the height makes the cables 8 world units long on an elevator of ordinary
    // thickness.
    for (float side : {-0.35f, 0.35f}) p.line(f.at(side, 0.5f), f.at(side, 0.5f + 8 / std::max(ws.y, 0.05f)), w, {0.2f, 0.2f, 0.22f, c.a});
    const int n = std::max(2, static_cast<int>(ws.x * 3));
    // Every other slot is painted, leaving gaps of the same width: 2 units give 6 slots and 3
    // stripes, each leaning right by half a slot.
    for (int i = 0; i < n; i += 2) {
        const float x0 = -0.5f + static_cast<float>(i) / n, x1 = x0 + 1.0f / n;
        p.quad(f.at(x0, -0.5f), f.at(x1, -0.5f), f.at(x1 + 0.5f / n, -0.5f + strip), f.at(x0 + 0.5f / n, -0.5f + strip), {0.98f, 0.8f, 0.1f, c.a});
    }
}

void ground(const LookCall& l) {
    Pen& p = l.pen;
    const Frame& f = l.frame;
    const Color c = l.color;
    const Vec2 ws = l.size;
    p.box(f, c);
    // Grass on top with little tufts, pebbles in the earth; sizes in world units.
    const float grass = std::min(0.45f, 0.18f / std::max(ws.y, 0.05f));
    const Color turf = shade(c, 0.22f);
    p.box(f.sub({0, 0.5f - grass * 0.5f}, {1, grass}), turf);
    const int tufts = std::clamp(static_cast<int>(ws.x * 3), 1, 400);
    for (int i = 0; i < tufts; ++i) {
        const float x0 = -0.5f + static_cast<float>(i) / tufts, x1 = -0.5f + static_cast<float>(i + 1) / tufts;
        // Tufts stand on the top edge and rise above the frame by half the turf's depth.
        p.tri(f.at(x0, 0.5f), f.at(x1, 0.5f), f.at((x0 + x1) * 0.5f, 0.5f + grass * 0.5f), turf);
    }
    // About 1.5 pebbles per square unit: 10 by 2 gives 30. A block without area gets none, so the
    // divisions by its size below are not reached.
    const int pebbles = std::clamp(static_cast<int>(ws.x * ws.y * 1.5f), 0, 600);
    // Seeding from the position gives the same pebbles on every draw, while blocks at different
    // places mostly differ. Ground that moved would reshuffle them.
    const uint32_t seed = static_cast<uint32_t>(std::lround(l.at.x * 7 + l.at.y * 13));
    for (int i = 0; i < pebbles; ++i) {
        // Each pebble uses three hash indices of its own, for x, y and radius. The height range is
        // narrowed and lowered to keep centres under the turf: with grass at 0.18 they stay below
        // about 0.19, and the turf starts at 0.32.
        const float px = rt::hash01(seed, i * 3) - 0.5f, py = (rt::hash01(seed, i * 3 + 1) - 0.5f) * (1 - grass * 2.2f) - grass * 0.6f;
        const float r = 0.06f + 0.06f * rt::hash01(seed, i * 3 + 2);
        p.ellipse(f.sub({px, py}, {r / ws.x * 1.4f, r / ws.y}), withAlpha(shade(c, -0.22f), c.a), 8);
    }
}

void gem(const LookCall& l) {
    Pen& p = l.pen;
    const Color c = l.color;
    const float t = static_cast<float>(l.time);
    // The world x shifts the phase, so gems in a row do not bob together.
    const float bob = 0.04f * std::sin(t * 3 + l.at.x);
    const Frame g = l.frame.sub({0, bob}, {1, 1});
    p.poly({g.at(-0.5f, 0.15f), g.at(-0.25f, 0.45f), g.at(0.25f, 0.45f), g.at(0.5f, 0.15f)}, light(l));
    p.tri(g.at(-0.5f, 0.15f), g.at(0.5f, 0.15f), g.at(0, -0.5f), c);
    p.tri(g.at(-0.15f, 0.15f), g.at(0.15f, 0.15f), g.at(0, -0.5f), withAlpha(shade(c, 0.15f), c.a));
    p.poly({g.at(-0.25f, 0.45f), g.at(0, 0.15f), g.at(0.25f, 0.45f)}, withAlpha(kWhite, 0.5f * c.a));
    // A sparkle that comes and goes.
    const float s = std::max(0.0f, std::sin(t * 2.2f + l.at.x * 1.3f)) * 0.35f;
    if (s > 0.01f) {
        const Frame sp = g.sub({0.3f, 0.35f}, {s, s});
        p.quad(sp.at(0, 0.5f), sp.at(0.1f, 0), sp.at(0, -0.5f), sp.at(-0.1f, 0), withAlpha(kWhite, c.a));
        p.quad(sp.at(0.5f, 0), sp.at(0, 0.1f), sp.at(-0.5f, 0), sp.at(0, -0.1f), withAlpha(kWhite, c.a));
    }
}

void hint(const LookCall& l, bool up) {
    Pen& p = l.pen;
    const Frame& f = l.frame;
    // Chevrons that point where to go, with a soft round backing.
    p.ellipse(f.sub({0, 0}, {1, 1}), withAlpha(kInk, 0.25f * l.color.a), 28);
    for (int i = 0; i < 2; ++i) {
        const float o2 = -0.12f + 0.24f * i;
        // The chevron is drawn pointing along the frame's first axis. Swapping the two axes turns
        // it upward, and the pair is then spaced vertically.
        const Frame ch = up ? Frame{f.at(0, o2), f.ay, f.ax} : f.sub({o2, 0}, {1, 1});
        const float w = 0.09f;
        p.quad(ch.at(-0.15f, 0.3f), ch.at(-0.15f + w, 0.3f), ch.at(0.15f + w, 0), ch.at(0.15f, 0), l.color);
        p.quad(ch.at(0.15f, 0), ch.at(0.15f + w, 0), ch.at(-0.15f + w, -0.3f), ch.at(-0.15f, -0.3f), l.color);
    }
}

void cross(const LookCall& l) {
    // Two crossed bars (the muted sound's mark).
    const Frame& f = l.frame;
    // The bar's centre line runs between (-e, -e) and (e, e), and t pushes the corners out to
    // either side. The sign d mirrors it vertically for the second bar.
    const float t = 0.08f, e = 0.3f;
    for (float d : {1.0f, -1.0f})
        l.pen.quad(f.at(-e + t, d * (-e - t)), f.at(e + t, d * (e - t)), f.at(e - t, d * (e + t)), f.at(-e - t, d * (-e + t)), l.color);
}

void boxOutline(const LookCall& l) {
    l.pen.box(l.frame, dark(l));
    l.pen.box(l.frame.sub({0, 0}, {0.9f, 0.9f}), l.color);
}

// Looks that share a drawing function differ only in the flag their lambda passes, so a change to
// triangle, platform or hint affects both of its names.
const rt::LookRegistration kLooks[] = {
    {"quad", quad},
    {"tri", [](const LookCall& l) { triangle(l, true); }},
    {"triangle", [](const LookCall& l) { triangle(l, false); }},
    {"spikes", spikes},
    {"water", water},
    {"film", film},
    {"mirror", mirror},
    {"door", door},
    {"button", button},
    {"platform", [](const LookCall& l) { platform(l, false); }},
    {"elevator", [](const LookCall& l) { platform(l, true); }},
    {"ground", ground},
    {"gem", gem},
    {"hint-run", [](const LookCall& l) { hint(l, false); }},
    {"hint-jump", [](const LookCall& l) { hint(l, true); }},
    {"cross", cross},
    {"box-outline", boxOutline},
    // The mark alone: a swap button shows the mark of the quad it hands control to.
    {"mark", [](const LookCall& l) { mark(l, l.frame, l.color); }},
};

}  // namespace

}  // namespace game
