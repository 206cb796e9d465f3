// Keys on the UI: keys that stand for the on-screen hold buttons, and the focus that the
// arrows move over the click buttons of menus and panels.
#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/object.h"
#include "runtime/scene.h"
#include "runtime/ui.h"

namespace rt {

namespace {

constexpr int kKeyPointers = 2000;    // one pointer per key, far from fingers and the pad
constexpr int kFocusPointer = 1999;   // the pointer a focused button is clicked with

// The icon of the hold button each key stands for.
const char* holdIcon(Key k) {
    switch (k) {
        case Key::Right:
        case Key::D: return "right";
        case Key::Left:
        case Key::A: return "left";
        case Key::Up:
        case Key::W:
        case Key::Space: return "jump";
        default: return nullptr;
    }
}

bool isArrow(Key k) { return k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down; }

int canvasOrder(const Object& o) {
    for (const Object* p = &o; p; p = p->parentObject())
        if (auto* c = p->get<Canvas>()) return c->order;
    return 0;
}

}  // namespace

void Ui::clear() {
    down_.clear();
    focusSlot_ = focusGen_ = 0;
    // Keys still held carry over to the next scene's buttons; those already let go end here.
    keyHolds_.erase(std::remove_if(keyHolds_.begin(), keyHolds_.end(), [](const KeyHold& h) { return !h.held; }),
                    keyHolds_.end());
}

Button* Ui::holdButton(Scene& scene, const std::string& icon) {
    for (Object* o : scene.objects()) {
        if (o->destroyed()) continue;
        for (Button* b : o->getAll<Button>())
            if (b->holds() && b->icon == icon && live(*b)) return b;
    }
    return nullptr;
}

Button* Ui::heldBy(int pointer) const {
    for (auto& d : down_)
        if (d.pointer == pointer) return dynamic_cast<Button*>(lookupTracked(d.slot, d.gen));
    return nullptr;
}

void Ui::keyDown(Key k, Scene& scene) {
    if (const char* icon = holdIcon(k)) {
        auto it = std::find_if(keyHolds_.begin(), keyHolds_.end(), [k](const KeyHold& h) { return h.key == k; });
        if (it == keyHolds_.end()) it = keyHolds_.insert(keyHolds_.end(), {k, true, steps_});
        it->held = true;
        it->since = steps_;
        if (Button* b = holdButton(scene, icon)) {
            pointerDown(kKeyPointers + static_cast<int>(k), *b);
            return;  // the key is the button's
        }
    }
    if (isArrow(k)) moveFocus(k, scene);
    else if (k == Key::Return || k == Key::Space) {
        if (Button* b = focused()) activate(*b);
        else moveFocus(Key::None, scene);  // the first press shows where the focus is
    }
}

void Ui::keyUp(Key k) {
    for (auto& h : keyHolds_)
        if (h.key == k) h.held = false;
}

void Ui::refresh(Scene& scene) {
    for (auto it = keyHolds_.begin(); it != keyHolds_.end();) {
        const int pointer = kKeyPointers + static_cast<int>(it->key);
        const bool active = it->held || it->since == steps_;  // a quick tap lasts one step
        Button* want = active ? holdButton(scene, holdIcon(it->key)) : nullptr;
        Button* has = heldBy(pointer);
        if (has != want) {
            if (has || std::any_of(down_.begin(), down_.end(), [&](const Down& d) { return d.pointer == pointer; }))
                pointerUp(pointer);
            if (want) pointerDown(pointer, *want);  // a held key finds its button again when it comes back
        }
        if (!active) it = keyHolds_.erase(it);
        else ++it;
    }
    // In play (a run or jump button is up) the keys play: no focus comes by itself to the HUD.
    const bool playing = holdButton(scene, "right") || holdButton(scene, "left") || holdButton(scene, "jump");
    if (keysDrive_ && !focused() && !playing) {
        auto list = focusable(scene);
        if (!list.empty()) {
            focusSlot_ = list.front()->slot();
            focusGen_ = list.front()->generation();
        }
    }
}

Button* Ui::focused() const {
    if (!keysDrive_) return nullptr;
    auto* b = dynamic_cast<Button*>(lookupTracked(focusSlot_, focusGen_));
    return b && live(*b) && !b->holds() ? b : nullptr;
}

// Click buttons of the topmost canvas that has any, top row first, then left to right.
std::vector<Button*> Ui::focusable(Scene& scene) const {
    std::vector<Button*> out;
    int top = std::numeric_limits<int>::min();
    for (Object* o : scene.objects()) {
        if (o->destroyed()) continue;
        for (Button* b : o->getAll<Button>()) {
            if (b->holds() || b->onClick.empty() || !live(*b)) continue;
            const int order = canvasOrder(*o);
            if (order > top) {
                out.clear();
                top = order;
            }
            if (order == top) out.push_back(b);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](Button* a, Button* b) {
        const Widget::Rect ra = a->rect(), rb = b->rect();
        if (std::abs(ra.centre.y - rb.centre.y) > 1) return ra.centre.y > rb.centre.y;
        return ra.centre.x < rb.centre.x;
    });
    return out;
}

void Ui::moveFocus(Key k, Scene& scene) {
    auto list = focusable(scene);
    if (list.empty()) return;
    Button* from = focused();
    if (!from || std::find(list.begin(), list.end(), from) == list.end() || k == Key::None) {
        if (!from || std::find(list.begin(), list.end(), from) == list.end()) from = list.front();
        keysDrive_ = true;
        focusSlot_ = from->slot();
        focusGen_ = from->generation();
        return;
    }
    const Vec2 dir = k == Key::Right ? Vec2{1, 0} : k == Key::Left ? Vec2{-1, 0} : k == Key::Up ? Vec2{0, 1} : Vec2{0, -1};
    const Vec2 at = from->rect().centre;
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : list) {
        if (b == from) continue;
        const Vec2 d = b->rect().centre - at;
        const float along = d.x * dir.x + d.y * dir.y;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        if (along <= 1) continue;
        const float score = along + 2 * across;  // the nearest in line before the nearest at a slant
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    if (best) {
        focusSlot_ = best->slot();
        focusGen_ = best->generation();
    }
}

// As a finger would: down, up, click.
void Ui::activate(Button& b) {
    const uint32_t slot = b.slot(), gen = b.generation();
    pointerDown(kFocusPointer, b);
    pointerUp(kFocusPointer);
    if (auto* again = dynamic_cast<Button*>(lookupTracked(slot, gen))) click(*again);
}

}  // namespace rt
