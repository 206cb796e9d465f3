#include "runtime/sdl/renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "runtime/audio.h"
#include "runtime/data_dir.h"
#include "runtime/engine.h"
#include "runtime/graphics.h"
#include "runtime/options.h"
#include "runtime/physics.h"
#include "runtime/sdl/interpolation.h"
#include "runtime/ui.h"

namespace rt::sdl {

namespace {

Color mix(Color a, Color b, float t) { return {lerpf(a.r, b.r, t), lerpf(a.g, b.g, t), lerpf(a.b, b.b, t), lerpf(a.a, b.a, t)}; }

std::string fontPath() {
    // Our own assets first, then the system's font package.
    const std::string candidates[] = {dataDir() + "/assets/fonts/game.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                      "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf"};
    for (auto& c : candidates)
        if (std::filesystem::exists(c)) return c;
    return "";
}

// The widget's canvas order and whether the widget belongs to a canvas at all.
// Whether a widget's object has a text label among its children (a button with words).
bool labelled(const Object& o) {
    for (const Node* c : o.children())
        if (static_cast<const Object*>(c)->get<Text>()) return true;
    return false;
}

// A wide button's icon sits in a square at its right end, clear of its words.
Frame besideLabel(const Frame& f, Vec2 size) {
    const float k = size.y / std::max(size.x, 1.0f);
    return f.sub({0.5f - 0.6f * k, 0}, {k, 1});
}

// Text with no panel or button behind it: it stands straight on the sky.
bool onSky(const Object& o) {
    for (const Object* p = o.parentObject(); p; p = p->parentObject())
        if (p->get<Panel>() || p->get<Button>()) return false;
    return true;
}

// The widget's canvas order and whether the widget belongs to a canvas at all.
bool canvasOf(const Object& o, int& order) {
    // The search starts at the object itself and the nearest canvas wins. Without one, order is
    // left untouched and ui skips the widget.
    for (const Object* p = &o; p; p = p->parentObject())
        if (auto* c = p->get<Canvas>()) {
            order = c->order;
            return true;
        }
    return false;
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* r) : r_(r), p_(r) {
    if (!TTF_WasInit()) TTF_Init();
    fontFile_ = fontPath();
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

SceneRenderer::~SceneRenderer() {
    for (auto& [_, t] : texts_) SDL_DestroyTexture(t.texture);
    for (auto& [_, t] : images_)
        if (t) SDL_DestroyTexture(t);
    for (auto& [_, f] : fonts_) TTF_CloseFont(f);
    dropBlur();
    if (skyTexture_) SDL_DestroyTexture(skyTexture_);
}

// Opened once per pixel size; the clamp bounds how many sizes can pile up as the window is
// resized. A failed open is kept as null and not tried again, and text then draws nothing.
TTF_Font* SceneRenderer::font(int pixels) {
    pixels = std::clamp(pixels, 6, 400);
    if (auto it = fonts_.find(pixels); it != fonts_.end()) return it->second;
    TTF_Font* f = fontFile_.empty() ? nullptr : TTF_OpenFont(fontFile_.c_str(), pixels);
    fonts_[pixels] = f;
    return f;
}

// Looks in the assets folder first, then in its sprites folder. Names containing two dots in a row
// are never opened. The result is cached even when null, so a missing file costs one search, and
// the callers then treat the name as a look.
SDL_Texture* SceneRenderer::image(const std::string& file) {
    if (auto it = images_.find(file); it != images_.end()) return it->second;
    SDL_Texture* t = nullptr;
    const std::string base = dataDir() + "/assets/";
    for (const std::string& path : {base + file, base + "sprites/" + file}) {
        std::error_code ec;
        if (file.find("..") != std::string::npos || !std::filesystem::is_regular_file(path, ec)) continue;
        if (SDL_Surface* s = IMG_Load(path.c_str())) {
            t = SDL_CreateTextureFromSurface(r_, s);
            SDL_FreeSurface(s);
            break;
        }
    }
    images_[file] = t;
    return t;
}

// ---- One frame ------------------------------------------------------------------------------

void SceneRenderer::draw(Engine& e, const Interpolator* motion) {
    ++frame_;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r_, &ow, &oh);
    Vec2 reference = e.settings().referenceResolution;
    if (reference.x <= 0 || reference.y <= 0) reference = {1920, 1080};
    port_ = fillWide(ow, oh, reference, reference_);
    e.ui().canvasSize = reference_;
    showMarks_ = options::colourMarks(e.prefs());

    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    const SDL_Rect clip{static_cast<int>(port_.x), static_cast<int>(port_.y), static_cast<int>(std::ceil(port_.w)), static_cast<int>(std::ceil(port_.h))};
    SDL_RenderSetClipRect(r_, &clip);

    Scene* scene = e.scene();
    const double time = e.time();
    bool blurred = false;
    if (scene)
        for (BlurEffect* b : scene->findAll<BlurEffect>()) blurred = blurred || b->on();
    if (!blurred || scene != blurScene_) dropBlur();
    blurScene_ = scene;

    // Under a blurred panel the world is drawn once, into a picture that stays while the panel does.
    if (!(blurred && blurFits(ow, oh))) {
        SDL_Texture* capture = blurred && port_.w >= 8 && port_.h >= 8 ? beginBlurCapture(ow, oh) : nullptr;
        world(e, motion);
        if (capture) endBlurCapture(capture, ow, oh);
    }
    if (blurred) drawBlur();
    if (scene) ui(e);
    p_.flush();
    notice(e.prefs().notice());
    if (!overlay_.empty()) banner(overlay_, true);
    SDL_RenderSetClipRect(r_, nullptr);

    // Text textures not used for a while are let go.
    std::erase_if(texts_, [&](auto& kv) {
        if (kv.second.usedFrame + 120 >= frame_) return false;
        SDL_DestroyTexture(kv.second.texture);
        return true;
    });
    std::erase_if(memory_, [&](auto& kv) { return kv.second.lastTime > time || kv.second.lastTime < time - 5; });
}

// ---- The world ----------------------------------------------------------------------------------

void SceneRenderer::world(Engine& e, const Interpolator* motion) {
    Scene* scene = e.scene();
    const double time = e.time();
    WorldView view;
    view.port = port_;
    Color sky{0.55f, 0.78f, 0.92f, 1};
    if (scene) {
        for (Object* o : scene->objects()) {
            auto* cam = o->get<Camera>();
            if (cam && cam->enabled && o->shown()) {
                view.centre = cam->viewPosition + cam->shakeOffset(time);
                view.halfHeight = std::max(cam->viewSize, 0.01f);
                sky = cam->background;
                break;
            }
        }
    }
    lastView_ = view;
    background(view, sky, time);
    if (!scene) return;
    // World sprites, lowest sorting order first; scene order within one order.
    std::vector<std::pair<const Object*, const Sprite*>> sprites;
    for (const Object* o : scene->objects()) {
        if (o->destroyed() || !o->shown()) continue;
        for (const Sprite* s : o->getAll<Sprite>())
            if (s->enabled && s->visible) sprites.emplace_back(o, s);
    }
    std::stable_sort(sprites.begin(), sprites.end(), [](auto& a, auto& b) { return a.second->order < b.second->order; });
    for (auto& [o, s] : sprites) sprite(e, *o, *s, view, motion, time);
    particles(e, view, motion);
    p_.flush();
}

// ---- The sky ------------------------------------------------------------------------------------

void SceneRenderer::background(const WorldView& view, Color sky, double time) {
    // The sky and its hills are filled row by row on the CPU and laid down in one copy: far
    // cheaper than big blended triangles in the software renderer.
    sky.a = 1;
    const Viewport& v = view.port;
    const int w = std::max(1, static_cast<int>(v.w)), h = std::max(1, static_cast<int>(v.h));
    if (!skyTexture_ || skyW_ != w || skyH_ != h) {
        if (skyTexture_) SDL_DestroyTexture(skyTexture_);
        skyTexture_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        skyW_ = w;
        skyH_ = h;
        skyFilled_ = false;
    }
    const float k = view.pixelsPerUnit();
    auto pack = [](Color c) {
        auto u = [](float x) { return static_cast<Uint32>(std::lround(clampf(x, 0, 1) * 255)); };
        return 0xff000000u | u(c.r) << 16 | u(c.g) << 8 | u(c.b);
    };
    // Two ranges of hills, the far one moving at a fifth of the camera's pace, the near one at half.
    struct Range {
        float parallax, height, amp, freq;
        Color tint;
        float tintAmount;
    };
    const Range ranges[2] = {{0.2f, 0.42f, 0.1f, 0.35f, {0.35f, 0.55f, 0.7f, 1}, 0.35f},
                             {0.5f, 0.3f, 0.07f, 0.6f, {0.3f, 0.6f, 0.35f, 1}, 0.55f}};
    // A view that stands still keeps last frame's sky.
    const std::array<float, 8> key{view.centre.x, view.centre.y, k, v.w, v.h, sky.r, sky.g, sky.b};
    const bool same = skyFilled_ && key == skyKey_;
    skyKey_ = key;
    skyFilled_ = false;
    std::vector<int>& tops = hillTops_;
    Uint32 hillColour[2] = {0, 0};
    if (!same) {
        tops.assign(static_cast<size_t>(w) * 2, h);
        for (int i = 0; i < 2; ++i) {
            const Range& r = ranges[i];
            hillColour[i] = pack(mix(sky, r.tint, r.tintAmount));
            const float camY = view.centre.y * r.parallax * k * 0.3f;
            for (int x = 0; x < w; ++x) {
                const float wx = (static_cast<float>(x) - v.w * 0.5f) / k + view.centre.x * r.parallax;
                const float hh = r.height + r.amp * (std::sin(wx * r.freq) + 0.5f * std::sin(wx * r.freq * 2.3f + 1.7f));
                // Held to the view as a float first: a camera far up or down puts the hills
                // past what an int holds.
                const float top = v.h * (1 - hh) + camY;
                tops[static_cast<size_t>(i) * w + x] = top > 0 ? (top < static_cast<float>(h) ? static_cast<int>(top) : h) : 0;
            }
        }
    }
    void* locked = nullptr;
    int pitch = 0;
    if (same) {
        skyFilled_ = true;
        const SDL_Rect dst{static_cast<int>(v.x), static_cast<int>(v.y), w, h};
        SDL_RenderCopy(r_, skyTexture_, nullptr, &dst);
    } else if (skyTexture_ && SDL_LockTexture(skyTexture_, nullptr, &locked, &pitch) == 0) {
        const Color top = shade(sky, 0.35f);
        const int* far = tops.data();
        const int* near = tops.data() + w;
        for (int y = 0; y < h; ++y) {
            Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(locked) + static_cast<ptrdiff_t>(y) * pitch);
            const Uint32 c = pack(mix(top, sky, static_cast<float>(y) / h));
            for (int x = 0; x < w; ++x) row[x] = y >= near[x] ? hillColour[1] : y >= far[x] ? hillColour[0] : c;
        }
        SDL_UnlockTexture(skyTexture_);
        skyFilled_ = true;
        SDL_SetTextureBlendMode(skyTexture_, SDL_BLENDMODE_NONE);
        const SDL_Rect dst{static_cast<int>(v.x), static_cast<int>(v.y), w, h};
        SDL_RenderCopy(r_, skyTexture_, nullptr, &dst);
    }
    // Clouds drift slowly and move at a tenth of the camera's pace.
    for (int i = 0; i < 6; ++i) {
        const float span = v.w + 400;
        float x = std::fmod(hash01(i, 1) * span - (view.centre.x * 0.1f * k) + static_cast<float>(time) * 8 * (0.5f + hash01(i, 2)), span);
        if (x < 0) x += span;
        x += v.x - 200;
        const float y = v.y + v.h * (0.1f + 0.3f * hash01(i, 3));
        const float s = v.h * (0.05f + 0.04f * hash01(i, 4));
        const Color cloud{1, 1, 1, 0.75f};
        for (int puff = 0; puff < 4; ++puff) {
            const float px = x + (static_cast<float>(puff) - 1.5f) * s * 0.9f;
            const float py = y - (puff == 1 || puff == 2 ? s * 0.4f : 0);
            p_.ellipse({{px, py}, {s * 1.4f, 0}, {0, -s}}, cloud, 20);
        }
    }
}

// ---- World sprites ------------------------------------------------------------------------------

void SceneRenderer::sprite(Engine& e, const Object& o, const Sprite& s, const WorldView& view, const Interpolator* motion, double time) {
    Vec2 pos = o.position();
    float rot = o.rotation();
    if (motion) {
        const auto pl = motion->place(o, e.stepFraction());
        pos = pl.position;
        rot = pl.rotation;
    }
    Vec2 scale = o.scale();
    float alpha = o.alpha;
    if (auto* a = o.get<Animator>()) {
        const auto& pose = a->pose();
        pos += pose.offset;
        scale = {scale.x * pose.scale.x, scale.y * pose.scale.y};
        rot += pose.rotation;
        alpha *= pose.alpha;
    }
    // Turning about x or y half a turn mirrors the drawing.
    const Vec3 angles = o.eulerAngles();
    if (std::cos(radians(angles.y)) < 0) scale.x = -scale.x;
    if (std::cos(radians(angles.x)) < 0) scale.y = -scale.y;
    const Vec2 size{s.size.x * scale.x, s.size.y * scale.y};
    const float k = view.pixelsPerUnit();
    const Vec2 ax = rotated({size.x, 0}, rot), ay = rotated({0, size.y}, rot);
    const Frame f{view.toScreen(pos), {ax.x * k, -ax.y * k}, {ay.x * k, -ay.y * k}};
    // Skip what is far off screen.
    const float reach = (std::fabs(size.x) + std::fabs(size.y)) * k;
    if (f.origin.x < view.port.x - reach || f.origin.x > view.port.x + view.port.w + reach || f.origin.y < view.port.y - reach * 3 ||
        f.origin.y > view.port.y + view.port.h + reach)
        return;
    const Color c = withAlpha(s.color, alpha);
    if (!s.texture.empty()) {
        if (SDL_Texture* t = image(s.texture)) {
            p_.texture(t, f, c);
            return;
        }
        look(s.texture, f, c, {std::fabs(size.x), std::fabs(size.y)}, time, &o, pos, s.mark);
        return;
    }
    if (s.shape != "none") look(s.shape, f, c, {std::fabs(size.x), std::fabs(size.y)}, time, &o, pos, s.mark);
    if (!s.text.empty()) {
        p_.flush();
        const float w = std::fabs(size.x) * k * 0.9f;
        words(s.text, f.origin, s.textSize * std::fabs(scale.y) * k, w, "center", withAlpha(s.textColor, alpha), false, w * 0.5f);
    }
}

void SceneRenderer::look(const std::string& name, const Frame& f, Color c, Vec2 ws, double time, const Object* o, Vec2 wpos, Mark m) {
    // The game's looks by shape name; a circle, or a box for any look nobody registered.
    const Look* drawn = Looks::get().find(name);
    if (!drawn) {
        if (name == "circle") p_.ellipse(f, c, 32);
        else p_.box(f, c);
        return;
    }
    (*drawn)(LookCall{p_, f, c, ws, time, o, wpos, m, showMarks_, &memory_});
}

// ---- Particles ----------------------------------------------------------------------------------

void SceneRenderer::particles(Engine& e, const WorldView& view, const Interpolator* motion) {
    Scene& scene = *e.scene();
    const double now = e.time();
    const float k = view.pixelsPerUnit();
    for (const Object* o : scene.objects()) {
        if (o->destroyed() || !o->shown()) continue;
        for (const ParticleEffect* pe : o->getAll<ParticleEffect>()) {
            if (!pe->isPlaying() || pe->startedAt() < 0) continue;
            const double duration = std::max(0.05f, pe->duration);
            double age = now - pe->startedAt();
            if (pe->loop) age = std::fmod(age, duration);
            if (age < 0 || age > duration) continue;
            const float u = static_cast<float>(age / duration), a = static_cast<float>(age);
            const Vec2 centre = motion ? motion->place(*o, e.stepFraction()).position : o->position();
            const uint32_t seed = static_cast<uint32_t>(pe->startedAt() * 1000) ^ static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pe) >> 4);
            const int n = std::clamp(pe->count, 0, 400);
            const std::string& kind = pe->kind;
            if (kind == "rescue") {
                // An expanding ring of light.
                const float r = 0.3f + 2.2f * u;
                const Vec2 c = view.toScreen(centre);
                for (int i = 0; i < 36; ++i) {
                    const float a0 = 2 * kPi * i / 36, a1 = 2 * kPi * (i + 1) / 36;
                    const Vec2 p0{std::cos(a0), std::sin(a0)}, p1{std::cos(a1), std::sin(a1)};
                    const float rin = (r - 0.12f) * k, rout = r * k;
                    p_.quad(c + Vec2{p0.x, -p0.y} * rin, c + Vec2{p1.x, -p1.y} * rin, c + Vec2{p1.x, -p1.y} * rout, c + Vec2{p0.x, -p0.y} * rout,
                            withAlpha(pe->color, 1 - u));
                }
            }
            for (int i = 0; i < n; ++i) {
                const float h1 = hash01(seed, i * 4), h2 = hash01(seed, i * 4 + 1), h3 = hash01(seed, i * 4 + 2), h4 = hash01(seed, i * 4 + 3);
                const float ang = 2 * kPi * h1, speed = 1.5f + 3 * h2;
                Vec2 p = centre;
                float size = 0.12f + 0.1f * h3, fade = 1 - u, spin = 0;
                Color col = pe->color;
                if (kind == "pickup") {
                    // Sparkles that spread, rise and shrink.
                    p += Vec2{std::cos(ang), std::sin(ang)} * (speed * 0.5f * a) + Vec2{0, 1.2f * a};
                    size *= 1 - u;
                    spin = a * 6;
                } else if (kind == "loss") {
                    // Square shards thrown up, falling back and tumbling.
                    const Vec2 v{std::cos(ang) * speed, std::abs(std::sin(ang)) * speed + 2};
                    p += v * a + Vec2{0, -4.9f * a * a};
                    size *= 1.4f;
                    spin = (h4 - 0.5f) * 20 * a;
                } else if (kind == "splash") {
                    // Droplets in arcs.
                    const float spread = (h1 - 0.5f) * 3;
                    p += Vec2{spread * a, (3 + 3 * h2) * a - 6 * a * a};
                    size *= 0.8f;
                    col = mix(col, kWhite, 0.3f * h3);
                } else if (kind == "dust") {
                    // Puffs rolling out sideways along the ground, growing as they fade.
                    const float side = h1 < 0.5f ? -1.0f : 1.0f;
                    p += Vec2{side * (0.4f + 1.6f * h2) * a * (1 - 0.5f * u), (0.15f + 0.5f * h3) * a};
                    size *= 0.9f + 1.4f * u;
                    fade *= 0.7f;
                } else if (kind == "rescue") {
                    p += Vec2{(h1 - 0.5f) * 1.5f, 0} + Vec2{0, (0.5f + h2) * 2 * a};
                    size *= 0.8f * (1 - u * 0.5f);
                } else {  // burst
                    p += Vec2{std::cos(ang), std::sin(ang)} * (speed * a * (1 - 0.5f * u));
                    spin = a * 4;
                }
                if (size <= 0.005f) continue;
                const Vec2 ax = rotated({size, 0}, degrees(spin)), ay = rotated({0, size}, degrees(spin));
                const Frame f{view.toScreen(p), {ax.x * k, -ax.y * k}, {ay.x * k, -ay.y * k}};
                const Color c = withAlpha(col, fade);
                if (kind == "pickup") {
                    p_.quad(f.at(0, 0.7f), f.at(0.15f, 0), f.at(0, -0.7f), f.at(-0.15f, 0), c);
                    p_.quad(f.at(0.7f, 0), f.at(0, 0.15f), f.at(-0.7f, 0), f.at(0, -0.15f), c);
                } else if (kind == "splash" || kind == "dust") {
                    p_.ellipse(f, c, 10);
                } else {
                    p_.box(f, c);
                }
            }
        }
    }
}

// ---- The blur -----------------------------------------------------------------------------------

namespace {

SDL_Texture* makeTarget(SDL_Renderer* r, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, std::max(1, w), std::max(1, h));
    if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// Copies `from` into `to` at a whole-pixel offset with the given weight over what is there:
// copies at weights 1, 1/2, 1/3 … leave the plain average of them all.
void accumulate(SDL_Renderer* r, SDL_Texture* from, SDL_Texture* to, int w, int h, int dx, int dy, int k) {
    SDL_SetRenderTarget(r, to);
    SDL_SetTextureBlendMode(from, k == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(from, static_cast<Uint8>(std::lround(255.0 / (k + 1))));
    const SDL_Rect dst{dx, dy, w, h};
    SDL_RenderCopy(r, from, nullptr, &dst);
}

}  // namespace

bool SceneRenderer::blurFits(int outW, int outH) const {
    return blurTexture_ && blurOutW_ == outW && blurOutH_ == outH;
}

void SceneRenderer::dropBlur() {
    if (blurTexture_) SDL_DestroyTexture(blurTexture_);
    blurTexture_ = nullptr;
    blurOutW_ = blurOutH_ = 0;
}

SDL_Texture* SceneRenderer::beginBlurCapture(int outW, int outH) {
    dropBlur();
    p_.flush();
    SDL_Texture* world = makeTarget(r_, outW, outH);
    if (!world || SDL_SetRenderTarget(r_, world) != 0) {
        if (world) SDL_DestroyTexture(world);
        return nullptr;
    }
    // A new target starts with the whole texture as its viewport and no clip.
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    const SDL_Rect clip{static_cast<int>(port_.x), static_cast<int>(port_.y), static_cast<int>(std::ceil(port_.w)), static_cast<int>(std::ceil(port_.h))};
    SDL_RenderSetClipRect(r_, &clip);
    return world;
}

void SceneRenderer::endBlurCapture(SDL_Texture* world, int outW, int outH) {
    p_.flush();
    // The world, halved three times with smooth filtering (each halving averages 2 × 2 pixels),
    // then smeared two pixels each way in the small picture: made once while the panel is up.
    const SDL_Rect area{static_cast<int>(port_.x), static_cast<int>(port_.y), std::max(1, static_cast<int>(port_.w)),
                        std::max(1, static_cast<int>(port_.h))};
    SDL_Texture* from = world;
    SDL_Rect src = area;
    std::vector<SDL_Texture*> made;
    for (int step = 0; step < 3; ++step) {
        const int w = std::max(1, src.w / 2), h = std::max(1, src.h / 2);
        SDL_Texture* to = makeTarget(r_, w, h);
        if (!to) break;
        made.push_back(to);
        SDL_SetRenderTarget(r_, to);
        SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r_, from, &src, nullptr);
        from = to;
        src = {0, 0, w, h};
    }
    SDL_Texture* smeared = nullptr;
    if (made.size() == 3) {
        SDL_Texture* across = makeTarget(r_, src.w, src.h);
        SDL_Texture* down = makeTarget(r_, src.w, src.h);
        if (across && down) {
            const int offsets[5] = {0, -1, 1, -2, 2};
            for (int k = 0; k < 5; ++k) accumulate(r_, from, across, src.w, src.h, offsets[k], 0, k);
            for (int k = 0; k < 5; ++k) accumulate(r_, across, down, src.w, src.h, 0, offsets[k], k);
            smeared = down;
            down = nullptr;
        }
        if (across) SDL_DestroyTexture(across);
        if (down) SDL_DestroyTexture(down);
    }
    SDL_SetRenderTarget(r_, nullptr);
    for (SDL_Texture* t : made) SDL_DestroyTexture(t);
    SDL_DestroyTexture(world);
    if (!smeared) return;
    SDL_SetTextureBlendMode(smeared, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(smeared, 255);
    SDL_SetTextureColorMod(smeared, 217, 217, 217);  // a little darker, so the panel stands out
    blurTexture_ = smeared;
    blurOutW_ = outW;
    blurOutH_ = outH;
}

void SceneRenderer::drawBlur() {
    if (!blurTexture_) return;
    const SDL_Rect area{static_cast<int>(port_.x), static_cast<int>(port_.y), static_cast<int>(std::ceil(port_.w)), static_cast<int>(std::ceil(port_.h))};
    SDL_RenderCopy(r_, blurTexture_, nullptr, &area);
}

// ---- UI -----------------------------------------------------------------------------------------

void SceneRenderer::icon(const std::string& name, const Frame& f, Color c) {
    const Frame g = f.sub({0, 0}, {0.5f, 0.5f});
    if (name == "right" || name == "left") {
        const float s = name == "right" ? 1.0f : -1.0f;
        p_.tri(g.at(s * 0.55f, 0), g.at(-s * 0.35f, 0.5f), g.at(-s * 0.35f, -0.5f), c);
    } else if (name == "jump") {
        p_.tri(g.at(0, 0.55f), g.at(-0.5f, -0.05f), g.at(0.5f, -0.05f), c);
        p_.box(g.sub({0, -0.3f}, {0.36f, 0.5f}), c);
    } else if (name == "pause") {
        p_.roundBox(g.sub({-0.22f, 0}, {0.26f, 1}), 0.5f, c);
        p_.roundBox(g.sub({0.22f, 0}, {0.26f, 1}), 0.5f, c);
    } else if (name == "swap") {
        // Two curved arrows chasing each other.
        for (int half = 0; half < 2; ++half) {
            const float a0 = kPi * 0.15f + kPi * half, a1 = a0 + kPi * 0.7f;
            const int n = 10;
            for (int i = 0; i < n; ++i) {
                const float t0 = a0 + (a1 - a0) * i / n, t1 = a0 + (a1 - a0) * (i + 1) / n;
                const Vec2 o0{std::cos(t0), std::sin(t0)}, o1{std::cos(t1), std::sin(t1)};
                p_.quad(g.at(o0 * 0.5f), g.at(o1 * 0.5f), g.at(o1 * 0.34f), g.at(o0 * 0.34f), c);
            }
            const Vec2 tip{std::cos(a1), std::sin(a1)}, along{-std::sin(a1), std::cos(a1)};
            p_.tri(g.at(tip * 0.62f), g.at(tip * 0.22f), g.at(tip * 0.42f + along * 0.22f), c);
        }
    } else if (name == "restart") {
        icon("swap", f, c);
    } else if (name == "home") {
        p_.tri(g.at(0, 0.55f), g.at(-0.55f, 0), g.at(0.55f, 0), c);
        p_.box(g.sub({0, -0.25f}, {0.7f, 0.5f}), c);
    } else if (name == "lock") {
        // A padlock above the tile's words: shackle and body.
        const Frame l = f.sub({0, 0.27f}, {0.3f, 0.34f});
        const int n = 10;
        for (int i = 0; i < n; ++i) {
            const float t0 = kPi * i / n, t1 = kPi * (i + 1) / n;
            const Vec2 o0{std::cos(t0), std::sin(t0)}, o1{std::cos(t1), std::sin(t1)};
            const Vec2 at{0, 0.05f};
            p_.quad(l.at(at + o0 * 0.34f), l.at(at + o1 * 0.34f), l.at(at + o1 * 0.22f), l.at(at + o0 * 0.22f), c);
        }
        p_.box(l.sub({-0.28f, -0.05f}, {0.12f, 0.2f}), c);
        p_.box(l.sub({0.28f, -0.05f}, {0.12f, 0.2f}), c);
        p_.roundBox(l.sub({0, -0.3f}, {0.9f, 0.6f}), 0.15f, c);
    } else if (name == "soon") {
        // An hourglass: the level is on its way.
        const Frame h = f.sub({0, 0.28f}, {0.3f, 0.3f});
        p_.tri(h.at(-0.4f, 0.5f), h.at(0.4f, 0.5f), h.at(0, 0), c);
        p_.tri(h.at(-0.4f, -0.5f), h.at(0.4f, -0.5f), h.at(0, 0), c);
    } else if (name == "play" || name == "next") {
        p_.tri(g.at(0.5f, 0), g.at(-0.35f, 0.5f), g.at(-0.35f, -0.5f), c);
    } else if (name == "sound") {
        // A speaker with two waves.
        p_.box(g.sub({-0.38f, 0}, {0.24f, 0.36f}), c);
        p_.quad(g.at(-0.26f, 0.18f), g.at(0.05f, 0.5f), g.at(0.05f, -0.5f), g.at(-0.26f, -0.18f), c);
        for (int w = 0; w < 2; ++w) {
            const float r0 = 0.22f + 0.2f * w, r1 = r0 + 0.09f;
            const int n = 8;
            for (int i = 0; i < n; ++i) {
                const float t0 = -0.3f * kPi + 0.6f * kPi * i / n, t1 = -0.3f * kPi + 0.6f * kPi * (i + 1) / n;
                const Vec2 o0{std::cos(t0), std::sin(t0)}, o1{std::cos(t1), std::sin(t1)};
                const Vec2 at{0.12f, 0};
                p_.quad(g.at(at + o0 * r1), g.at(at + o1 * r1), g.at(at + o1 * r0), g.at(at + o0 * r0), c);
            }
        }
    }
}

namespace {

// A text is laid out only as far as a screen could show: a longer one (megabytes of level data)
// would be rasterised whole at every change. Cut at a whole character.
constexpr size_t kLongestText = 4000;

std::string shownText(const std::string& text) {
    if (text.size() <= kLongestText) return text;
    size_t end = kLongestText;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// The picture of a text as a frame shows it, made once: the glyphs over their soft shadow (black
// at 90/255 of the glyphs' coverage, `shadow` pixels down and right) and, for text on the sky, a
// dark ring all round (eight black copies of that at 150/255, `ring` pixels out), laid together
// as the renderer would blend them one over another, each pixel's colour kept unpremultiplied.
// One blended copy a frame is then all a text costs.
SDL_Surface* bakeText(const SDL_Surface* glyphs, SDL_Color colour, int shadow, int ring, int& pad) {
    pad = ring;
    const int w = glyphs->w + shadow + 2 * ring, h = glyphs->h + shadow + 2 * ring;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    auto glyphAt = [&](int x, int y) -> float {
        x -= ring;
        y -= ring;
        if (x < 0 || y < 0 || x >= glyphs->w || y >= glyphs->h) return 0;
        return static_cast<float>(static_cast<const Uint32*>(glyphs->pixels)[y * (glyphs->pitch / 4) + x] >> 24) / 255;
    };
    // The glyphs with their shadow: coverage and the glyphs' share of it.
    std::vector<float> cover(static_cast<size_t>(w) * h), own(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float at = glyphAt(x, y), as = glyphAt(x - shadow, y - shadow) * (90.0f / 255);
            cover[static_cast<size_t>(y) * w + x] = at + as * (1 - at);
            own[static_cast<size_t>(y) * w + x] = at;
        }
    auto coverAt = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : cover[static_cast<size_t>(y) * w + x]; };
    int dx[8] = {}, dy[8] = {};
    for (int i = 0; i < 8; ++i) {
        const float a = kPi * 0.25f * static_cast<float>(i);
        dx[i] = static_cast<int>(std::lround(static_cast<float>(ring) * std::cos(a)));
        dy[i] = static_cast<int>(std::lround(static_cast<float>(ring) * std::sin(a)));
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float clear = 1;  // what of the layers beneath shows through the ring
            if (ring > 0)
                for (int i = 0; i < 8; ++i) clear *= 1 - coverAt(x - dx[i], y - dy[i]) * (150.0f / 255);
            const float top = cover[static_cast<size_t>(y) * w + x];
            const float a = top + (1 - clear) * (1 - top);
            const float k = a > 0 ? own[static_cast<size_t>(y) * w + x] / a : 0;  // the glyphs' share of the colour; the rest is black
            auto ch = [&](Uint8 v) { return static_cast<Uint32>(std::lround(v * k)); };
            static_cast<Uint32*>(out->pixels)[y * (out->pitch / 4) + x] =
                static_cast<Uint32>(std::lround(a * 255)) << 24 | ch(colour.r) << 16 | ch(colour.g) << 8 | ch(colour.b);
        }
    return out;
}

}  // namespace

void SceneRenderer::text(const Text& t, Color c, bool outline) {
    const float s = port_.w / reference_.x;
    const auto rect = t.rect();
    words(t.text, port_.fromReference(rect.centre, reference_), t.fontSize * s, rect.size.x * s, t.align, c, outline, rect.size.x * s * 0.5f);
}

void SceneRenderer::words(const std::string& text, Vec2 centre, float pixels, float wrapPixels, const std::string& align, Color c,
                          bool outline, float halfW) {
    if (text.empty() || c.a <= 0) return;
    const std::string body = shownText(text);
    const float s = port_.w / reference_.x;
    // Sizes held to what a texture can be before they become whole pixels (a size past an int's
    // range, or NaN, is no size); a wrap wider than any texture wraps nothing anyway.
    auto pixelsWithin = [](float v, float most) { return v >= 1 ? (v < most ? v : most) : 1.f; };
    TTF_Font* fnt = font(static_cast<int>(std::lround(pixelsWithin(pixels, 400))));
    if (!fnt) return;
    const int wrap = static_cast<int>(pixelsWithin(wrapPixels, 16384));
    const SDL_Color sc = toSdl({c.r, c.g, c.b, 1});
    // A soft shadow keeps light text readable over the sky; text straight on the sky also gets a
    // dark ring, so it reads over bright clouds as well as dark hills.
    const int off = std::max(1, static_cast<int>(std::lround(2 * s)));
    const int ring = outline ? std::max(2, static_cast<int>(std::lround(3 * s))) : 0;
    const std::string key = body + '\x1f' + std::to_string(TTF_FontHeight(fnt)) + '\x1f' + std::to_string(wrap) + '\x1f' + align + '\x1f' +
                            std::to_string(sc.r) + ',' + std::to_string(sc.g) + ',' + std::to_string(sc.b) + '\x1f' + std::to_string(off) + '\x1f' +
                            std::to_string(ring);
    TextEntry& te = texts_[key];
    if (!te.texture) {
        TTF_SetFontWrappedAlign(fnt, align == "left" ? TTF_WRAPPED_ALIGN_LEFT : align == "right" ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER);
        SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(fnt, body.c_str(), sc, static_cast<Uint32>(wrap));
        SDL_Surface* glyphs = surf ? SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_Surface* picture = glyphs ? bakeText(glyphs, sc, off, ring, te.pad) : nullptr;
        if (picture) {
            te.w = glyphs->w;
            te.h = glyphs->h;
            te.texture = SDL_CreateTextureFromSurface(r_, picture);
            if (te.texture) SDL_SetTextureBlendMode(te.texture, SDL_BLENDMODE_BLEND);
            te.pictureW = picture->w;
            te.pictureH = picture->h;
            SDL_FreeSurface(picture);
        }
        if (glyphs) SDL_FreeSurface(glyphs);
        if (surf) SDL_FreeSurface(surf);
        if (!te.texture) {
            texts_.erase(key);
            return;
        }
    }
    te.usedFrame = frame_;
    p_.flush();
    float x = centre.x - te.w * 0.5f;
    if (align == "left") x = centre.x - halfW;
    if (align == "right") x = centre.x + halfW - te.w;
    const SDL_FRect dst{x - te.pad, centre.y - te.h * 0.5f - te.pad, static_cast<float>(te.pictureW), static_cast<float>(te.pictureH)};
    SDL_SetTextureAlphaMod(te.texture, static_cast<Uint8>(std::lround(clampf(c.a, 0, 1) * 255)));
    SDL_RenderCopyF(r_, te.texture, nullptr, &dst);
}

// The keys' focus: a bright rim just outside the button, drawn beneath it.
void SceneRenderer::focusRing(const Frame& f) {
    const float w = std::hypot(f.ax.x, f.ax.y), h = std::hypot(f.ay.x, f.ay.y);
    const float pad = std::max(6.0f, 0.012f * port_.w);
    const Frame ring = f.sub({0, 0}, {1 + 2 * pad / std::max(w, 1.0f), 1 + 2 * pad / std::max(h, 1.0f)});
    const float pulse = 0.75f + 0.25f * std::sin(static_cast<float>(frame_) * 0.12f);
    p_.roundBox(ring, std::min(0.5f, 0.3f * 2 * pad / std::max(std::min(w, h), 1.0f) + 0.15f), Color{1, 0.85f, 0.25f, pulse});
}

void SceneRenderer::ui(Engine& e) {
    Scene& scene = *e.scene();
    struct Item {
        int order;
        const Object* o;
    };
    std::vector<Item> items;
    for (const Object* o : scene.objects()) {
        if (o->destroyed() || !o->shown() || !o->get<Widget>()) continue;
        int order = 0;
        if (canvasOf(*o, order)) items.push_back({order, o});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    const float s = port_.w / reference_.x;
    for (const Item& it : items) {
        const Object& o = *it.o;
        float alpha = 1;
        for (const Object* p = &o; p; p = p->parentObject()) {
            alpha *= p->alpha;
            if (auto* a = p->get<Animator>()) alpha *= a->pose().alpha;
        }
        for (const Widget* w : o.getAll<Widget>()) {
            if (!w->enabled) continue;
            auto rect = w->rect();
            Vec2 offset;
            Vec2 poseScale{1, 1};
            if (auto* a = o.get<Animator>()) {
                offset = a->pose().offset;
                poseScale = a->pose().scale;
            }
            rect.centre += offset;
            rect.size = {rect.size.x * poseScale.x, rect.size.y * poseScale.y};
            const Frame f{port_.fromReference(rect.centre, reference_), {rect.size.x * s, 0}, {0, -rect.size.y * s}};
            if (auto* panel = dynamic_cast<const Panel*>(w)) {
                const float r = std::min(0.5f, 24 / std::max(std::min(rect.size.x, rect.size.y), 1.0f));
                p_.roundBox(f, r, withAlpha(panel->color, alpha));
            } else if (auto* img = dynamic_cast<const Image*>(w)) {
                const Color c = withAlpha(img->color, alpha);
                SDL_Texture* tex = img->texture.empty() ? nullptr : image(img->texture);
                if (tex) p_.texture(tex, f, c);
                else if (!img->texture.empty()) look(img->texture, f, c, rect.size / 100, e.time(), nullptr, rect.centre / 100, img->mark);
                else if (img->shape != "none") look(img->shape, f, c, rect.size / 100, e.time(), nullptr, rect.centre / 100, img->mark);
            } else if (auto* b = dynamic_cast<const Button*>(w)) {
                if (b->holds() && !e.ui().touchControls) continue;  // on-screen controls hidden (options)
                if (b == e.ui().focused()) focusRing(f);
                Color c = !b->interactable ? b->disabledColor : b->pressed() ? Color{b->color.r * b->pressedColor.r, b->color.g * b->pressedColor.g,
                                                                                      b->color.b * b->pressedColor.b, b->color.a * b->pressedColor.a}
                                                                          : b->color;
                // Menu and panel buttons are solid, so the sky never shows through them as blobs;
                // the touch controls stay see-through over the level.
                if (!b->holds() && c.a < 1) c = Color{lerpf(0.1f, c.r, c.a), lerpf(0.11f, c.g, c.a), lerpf(0.16f, c.b, c.a), 1};
                c = withAlpha(c, alpha);
                // A pressed button sinks a little.
                const Frame bf = b->pressed() ? f.sub({0, 0}, {0.93f, 0.93f}) : f;
                const Color rim = withAlpha(Color{0, 0, 0, 0.25f}, alpha);
                if (b->shape == "circle") {
                    p_.ellipse(bf.sub({0, -0.02f}, {1.0f, 1.0f}), rim, 40);
                    p_.ellipse(bf, c, 40);
                } else {
                    const float r = std::min(0.5f, 30 / std::max(std::min(rect.size.x, rect.size.y), 1.0f));
                    // The rim shows only below a solid button's lower corners.
                    const float h = std::fabs(bf.ay.y), corner = std::min(0.5f, r) * std::min(std::fabs(bf.ax.x), h);
                    p_.roundBox(bf.sub({0, -0.02f}, {1, 1}), r, rim, c.a >= 1 ? bf.origin.y + h * 0.5f - corner - 2 : -1e9f);
                    p_.roundBox(bf, r, c);
                }
                // Icons in solid white (dark on light buttons) so they read over any world.
                const Hsv hsv = toHsv(c);
                const bool lightButton = hsv.v > 0.8f && hsv.s < 0.3f && c.a > 0.7f;
                const Color ic = withAlpha(lightButton ? kInk : Color{1, 1, 1, 0.92f}, alpha * (b->interactable ? 1 : 0.5f));
                // A swap button shows the mark of the quad it hands control to, the arrows faint behind.
                if (b->icon == "swap" && b->mark != Mark::None) {
                    look("mark", bf.sub({0, 0}, {0.36f, 0.36f}), ic, rect.size / 100, e.time(), nullptr, rect.centre / 100, b->mark);
                    icon("swap", bf, withAlpha(ic, 0.6f * ic.a));
                    continue;
                }
                icon(b->icon, labelled(o) && rect.size.x > 2 * rect.size.y ? besideLabel(bf, rect.size) : bf, ic);
            } else if (auto* t = dynamic_cast<const Text*>(w)) {
                text(*t, withAlpha(t->color, alpha), onSky(o));
            }
        }
    }
}

// A message for the player from the engine itself (their saved progress could not be read): a
// dark bar along the bottom of the view for its first six seconds.
void SceneRenderer::notice(const std::string& line) {
    if (line.empty()) return;
    if (line != noticeLine_) {
        noticeLine_ = line;
        noticeFrom_ = frame_;
    }
    if (frame_ - noticeFrom_ <= 360) banner(line, false);
}

// White text on a dark bar, across the top or the bottom of the view, made for this frame only:
// these messages are rare and short-lived.
void SceneRenderer::banner(const std::string& text, bool top) {
    const float s = port_.w / reference_.x;
    TTF_Font* fnt = font(static_cast<int>(std::lround(30 * s)));
    if (!fnt) return;
    const Uint32 wrap = static_cast<Uint32>(std::max(1.0f, port_.w * 0.8f));
    SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(fnt, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
    SDL_Texture* tex = surf ? SDL_CreateTextureFromSurface(r_, surf) : nullptr;
    if (tex) {
        const float pad = 16 * s;
        const float y = top ? port_.y + pad : port_.y + port_.h - surf->h - 3 * pad;
        const SDL_FRect box{port_.x + (port_.w - surf->w) * 0.5f - pad, y, surf->w + 2 * pad, surf->h + 2 * pad};
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r_, 20, 20, 30, 220);
        SDL_RenderFillRectF(r_, &box);
        const SDL_FRect at{box.x + pad, box.y + pad, static_cast<float>(surf->w), static_cast<float>(surf->h)};
        SDL_RenderCopyF(r_, tex, nullptr, &at);
        SDL_DestroyTexture(tex);
    }
    if (surf) SDL_FreeSurface(surf);
}

}  // namespace rt::sdl
