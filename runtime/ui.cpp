/*
 * Places widgets on the canvas, reads the calls bound to buttons, and routes pointers to those
 * buttons. Loading turns each JSON call into a Call whose target is resolved through a reference;
 * a press or release later runs those calls through the engine. A press is remembered in two
 * places, the Ui's down_ list and the button's own pointers_, which pointerDown() and release()
 * change together. Handlers can alter the UI while they run, so buttons are tested again after
 * events fire.
 */
#include "runtime/ui.h"

#include <algorithm>

#include "runtime/engine.h"
#include "runtime/object.h"
#include "runtime/scene.h"

namespace rt {

Vec2 canvasSize() {
    const Vec2 c = engine().ui().canvasSize;
    // Both sides must be positive before the window's size is used; otherwise layout falls back to
    // the reference resolution.
    return c.x > 0 && c.y > 0 ? c : engine().settings().referenceResolution;
}

Widget::Rect Widget::rect() const {
    // The parent's rectangle: the nearest ancestor widget's, else the canvas.
    const Vec2 canvas = canvasSize();
    Rect parentRect{canvas * 0.5f, canvas};
    // Recursion through rect() carries the layout down from the canvas. Meeting a Canvas before
    // any widget ends the walk and keeps the canvas rectangle.
    for (Object* p = object().parentObject(); p; p = p->parentObject()) {
        if (auto* w = p->get<Widget>()) {
            parentRect = w->rect();
            break;
        }
        if (p->get<Canvas>()) break;
    }
    // Grouping objects without a widget pass their offset on to their children.
    Vec2 offset = object().localPosition();
    // Stops at the same ancestor as the walk above, whose own position is already part of
    // parentRect and would otherwise count twice.
    for (Object* p = object().parentObject(); p && !p->get<Widget>() && !p->get<Canvas>(); p = p->parentObject())
        offset += p->localPosition();
    const Vec2 base = parentRect.centre - parentRect.size * 0.5f;
    const Vec2 s = object().scale();
    // On a 1920x1080 canvas, anchor (1, 0) with offset (-100, 80) gives the centre (1820, 80).
    // Scale changes this widget's size but not its offset.
    return {{base.x + parentRect.size.x * anchor.x + offset.x, base.y + parentRect.size.y * anchor.y + offset.y},
            {size.x * s.x, size.y * s.y}};
}

void Canvas::declare(Declare<Canvas>& d) {
    d.doc("The root of a UI tree, laid out in the reference resolution.").field("order", &Canvas::order);
}

void Image::declare(Declare<Image>& d) {
    d.doc("A coloured shape or texture on a canvas.")
        .field("size", &Image::size, "reference pixels")
        .field("anchor", &Image::anchor, "point of the parent's rectangle the position counts from")
        .field("color", &Image::color)
        .field("shape", &Image::shape)
        .field("texture", &Image::texture)
        .field("mark", &Image::mark, "the shape of the quad it stands for, drawn where its look has room")
        .drawnOnly();
}

void Panel::declare(Declare<Panel>& d) {
    d.doc("A coloured rectangle behind other widgets.")
        .field("size", &Panel::size, "reference pixels")
        .field("anchor", &Panel::anchor)
        .field("color", &Panel::color);
}

void Text::declare(Declare<Text>& d) {
    d.doc("A text label.")
        .field("size", &Text::size, "reference pixels")
        .field("anchor", &Text::anchor)
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize, "reference pixels")
        .field("color", &Text::color)
        .field("align", &Text::align, "left, center or right");
}

// ---- Calls -----------------------------------------------------------------------------

json FieldKind<std::vector<Call>>::schema() {
    return {{"type", "array"},
            {"items",
             {{"type", "object"},
              {"properties", {{"on", {{"type", "string"}}}, {"call", {{"type", "string"}}}, {"arg", json::object()}}},
              {"required", {"on", "call"}},
              {"description", "{\"on\": object path, \"call\": \"Component.operation\", \"arg\": optional}"}}}};
}

void FieldKind<std::vector<Call>>::read(const json& j, std::vector<Call>& v, FieldReader& r) {
    if (!j.is_array()) return r.error("expected a list of calls");
    v.clear();
    v.reserve(j.size());  // references point into the list, so it must not move
    for (auto& e : j) {
        if (!e.is_object() || !e.contains("on") || !e["on"].is_string() || !e.contains("call") || !e["call"].is_string())
            return r.error("a call is {\"on\": object path, \"call\": \"Component.operation\"}");
        const std::string call = e["call"].get<std::string>();
        // Splits at the first dot, so "Door.open" becomes component "Door" and operation "open".
        const auto dot = call.find('.');
        if (dot == std::string::npos) return r.error("a call names \"Component.operation\", not \"" + call + "\"");
        Call c;
        c.component = call.substr(0, dot);
        c.op = call.substr(dot + 1);
        c.arg = e.value("arg", json());
        // "*" stands for whichever component of the object has the operation: the HUD calls
        // the level controller on the red quad, whatever its class in this level.
        if (c.component != "*") {
            // Checking the names while reading reports a misspelt component or operation at load
            // instead of at the first press. With "*" this has to wait until the object is known.
            const TypeInfo* t = Registry::get().find(c.component);
            if (!t) return r.error("unknown component '" + c.component + "'");
            if (!t->op(c.op)) return r.error(c.component + " has no operation '" + c.op + "'");
        }
        v.push_back(std::move(c));
        // The lambda captures copies of these strings, so it stays usable after this loop's
        // variables are gone.
        const std::string type = v.back().component, op = v.back().op;
        r.reference(v.back().target, e["on"].get<std::string>(), [type, op](Object& o) -> Tracked* {
            return pickComponent(o, [&](const Component& x) {
                return type == "*" ? x.type().op(op) != nullptr : type == x.typeName();
            }, 0);
        }, type == "*" ? "component with operation '" + op + "'" : type);
    }
}

json FieldKind<std::vector<Call>>::write(const std::vector<Call>& v) {
    json a = json::array();
    // Gives a readable summary only: the target and the argument are left out, so read() would not
    // accept this result.
    for (auto& c : v) a.push_back(c.component + "." + c.op);
    return a;
}

void Call::invoke() const {
    Component* c = target.get();
    if (!c) target.missing();
    engine().call(*c, op, arg);
}

void Button::declare(Declare<Button>& d) {
    d.doc("An on-screen button; its events call public operations of components.")
        .field("size", &Button::size, "reference pixels")
        .field("anchor", &Button::anchor)
        .field("interactable", &Button::interactable)
        .field("color", &Button::color)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("shape", &Button::shape)
        .field("icon", &Button::icon, "right, left, jump, pause, swap… a look the front-end draws")
        .field("mark", &Button::mark, "a swap button's: the shape of the quad it hands control to")
        .drawnOnly()
        .field("onClick", &Button::onClick)
        .field("onDown", &Button::onDown, "pointer-down")
        .field("onUp", &Button::onUp, "pointer-up");
}

// ---- Pointer routing -------------------------------------------------------------------

namespace {
void fire(const Button& b, const std::vector<Call>& calls) {
    // Each call gets its own guarded() scope, with the button passed as the source, instead of one
    // scope around the whole list.
    for (auto& c : calls) engine().guarded(&b, [&] { c.invoke(); });
}
}  // namespace

bool Ui::live(const Button& b) {
    if (!b.valid() || !b.interactable || !b.enabled || !b.object().shown()) return false;
    // The nearest canvas above the button decides; canvases further up are not asked. A button
    // with no canvas counts as live.
    for (const Object* p = &b.object(); p; p = p->parentObject())
        if (auto* c = p->get<Canvas>()) return c->enabled;
    return true;
}

Button* Ui::hit(Vec2 at, Scene& scene) const {
    Button* best = nullptr;
    int bestOrder = 0;
    for (Object* o : scene.objects()) {
        Button* b = o->get<Button>();
        if (!b || !live(*b) || (!touchControls && b->holds()) || !b->rect().contains(at)) continue;
        int order = 0;
        // The loop runs to the root without stopping, so with nested canvases the outermost one
        // sets the order. Without a canvas it stays 0.
        for (Object* p = o; p; p = p->parentObject())
            if (auto* c = p->get<Canvas>()) order = c->order;
        // Later in the scene draws on top, within the same canvas order.
        if (!best || order >= bestOrder) {
            best = b;
            bestOrder = order;
        }
    }
    return best;
}

void Ui::pointerDown(int pointer, Vec2 at, Scene& scene) {
    keysDrive_ = false;  // a finger or the mouse takes over from the keys
    if (Button* b = hit(at, scene)) pointerDown(pointer, *b);
}

void Ui::pointerDown(int pointer, Button& b) {
    if (!live(b)) return;
    // Ends any earlier press first, firing that button's onUp but not its onClick, so down_ holds
    // at most one entry per pointer.
    pointerUp(pointer);  // a pointer presses one button at a time
    // Slot and generation are stored instead of a pointer, because the button may be destroyed
    // before the release.
    down_.push_back({pointer, b.slot(), b.generation()});
    b.pointers_.push_back(pointer);
    // Fired after both records are made, so a handler already sees the button as pressed.
    fire(b, b.onDown);
}

Button* Ui::release(int pointer) {
    for (auto it = down_.begin(); it != down_.end(); ++it) {
        if (it->pointer != pointer) continue;
        auto* b = dynamic_cast<Button*>(lookupTracked(it->slot, it->gen));
        // Removed before onUp fires, so a handler that releases the same pointer again finds
        // nothing and onUp does not run twice.
        down_.erase(it);
        if (!b) return nullptr;
        auto& ps = b->pointers_;
        // Only this pointer is removed; the button stays pressed while another one holds it.
        ps.erase(std::remove(ps.begin(), ps.end(), pointer), ps.end());
        fire(*b, b->onUp);
        // An onUp handler may have removed the button, so its validity is asked again before it is
        // handed back for a click.
        return b->valid() ? b : nullptr;
    }
    return nullptr;
}

// A click is a release over the button that was pressed.
void Ui::pointerUp(int pointer, Vec2 at, Scene& scene) {
    // onUp runs before onClick, and sliding off the button before letting go gives onUp alone.
    if (Button* b = release(pointer); b && hit(at, scene) == b && live(*b)) fire(*b, b->onClick);
}

// Without a position there is nothing to compare with the pressed button, so no click follows.
void Ui::pointerUp(int pointer) { release(pointer); }

void Ui::click(Button& b) {
    // Runs onClick alone: onDown and onUp do not fire and pressed() does not change.
    if (live(b)) fire(b, b.onClick);
}

}  // namespace rt
