#pragma once
// Screen-space UI: canvases laid out in the reference resolution, panels, images, text labels
// and buttons whose events call public operations of components.
#include <string>
#include <vector>

#include "runtime/component.h"
#include "runtime/fields.h"
#include "runtime/graphics.h"
#include "runtime/input.h"

namespace rt {

// The root canvas's size in reference pixels (see Ui::canvasSize).
Vec2 canvasSize();

// A UI element's place: `size` in reference pixels, its node's local position in pixels from
// the anchor point of its parent's rectangle (0,0 bottom left, 1,1 top right).
class Widget : public Component {
public:
    Vec2 size{100, 100};
    Vec2 anchor{0.5f, 0.5f};

    struct Rect {
        Vec2 centre, size;
        bool contains(Vec2 p) const {
            return std::abs(p.x - centre.x) <= size.x * 0.5f && std::abs(p.y - centre.y) <= size.y * 0.5f;
        }
    };
    // In reference pixels, origin bottom left of the canvas.
    Rect rect() const;
};

// The root of a UI tree; its rectangle is the reference resolution.
class Canvas : public Component {
    RT_COMPONENT(Canvas)
public:
    int order = 0;  // higher canvases draw on top and take pointers first
    static void declare(Declare<Canvas>& d);
};

class Image : public Widget {
    RT_COMPONENT(Image)
public:
    Color color;
    std::string shape = "box";  // box, circle, or a look the game registers by name
    std::string texture;
    Mark mark = Mark::None;
    static void declare(Declare<Image>& d);
};

class Panel : public Widget {
    RT_COMPONENT(Panel)
public:
    Color color{0, 0, 0, 0.6f};
    static void declare(Declare<Panel>& d);
};

class Text : public Widget {
    RT_COMPONENT(Text)
public:
    std::string text;
    float fontSize = 36;
    Color color;
    std::string align = "center";  // left, center or right
    static void declare(Declare<Text>& d);
    void setText(const std::string& t) { text = t; }
};

// One bound call: an operation of a component on an object, with an optional argument.
struct Call {
    Ref<Component> target;
    std::string component;
    std::string op;
    json arg;
    void invoke() const;
};

template <>
struct FieldKind<std::vector<Call>> {
    static json schema();
    static void read(const json& j, std::vector<Call>& v, FieldReader& r);
    static json write(const std::vector<Call>& v);
};

class Button : public Widget {
    RT_COMPONENT(Button)
public:
    bool interactable = true;
    Color color;
    Color pressedColor{0.75f, 0.75f, 0.75f, 1};
    Color disabledColor{0.5f, 0.5f, 0.5f, 0.5f};
    std::string shape = "box";
    std::string icon;  // a named look for the front-end: right, left, jump, pause, swap...
    Mark mark = Mark::None;  // a swap button's: the quad it hands control to
    std::vector<Call> onClick, onDown, onUp;
    static void declare(Declare<Button>& d);

    bool pressed() const { return !pointers_.empty(); }
    // A hold button acts on pointer-down and -up (run, jump); the others act on a click.
    bool holds() const { return !onDown.empty() || !onUp.empty(); }
    void setInteractable(bool on) { interactable = on; }

private:
    friend class Ui;
    std::vector<int> pointers_;
};

// Pointer routing: which button a pointer pressed, and the events that follow.
class Ui {
public:
    // By position (reference pixels) or straight on a button (the runner's scripts).
    void pointerDown(int pointer, Vec2 at, Scene& scene);
    void pointerDown(int pointer, Button& button);
    void pointerUp(int pointer, Vec2 at, Scene& scene);
    void pointerUp(int pointer);
    void click(Button& button);
    // The topmost shown, interactable button under a point.
    Button* hit(Vec2 at, Scene& scene) const;
    void clear();

    // A button a finger could press now: shown, switched on, interactable, on a canvas that is on.
    static bool live(const Button& b);

    // Keys that stand for on-screen buttons. A held key presses the first live hold button, in
    // scene order, of the icon it stands for (Right and D "right", Left and A "left", Up, W and
    // Space "jump"), and lets go of it as soon as that button is no longer live: a key presses
    // only what a finger could. A press is held for at least one fixed step.
    // The other keys drive a focus among the live click buttons of the topmost canvas: the
    // arrows move it, Return (and Space where no jump button takes it) clicks it.
    void keyDown(Key k, Scene& scene);
    void keyUp(Key k);
    void refresh(Scene& scene);  // once a frame, after the frame's events
    void stepped() { ++steps_; }
    // The focused button while the keys drive the UI; none once a pointer presses.
    Button* focused() const;
    static Button* holdButton(Scene& scene, const std::string& icon);
    // Whether the on-screen hold buttons take pointers (the touch controls can be hidden).
    bool touchControls = true;
    // The root canvas in reference pixels: the reference resolution, or wider on a wider screen
    // (the window sets it), so what is anchored to an edge sits at the screen's real edge.
    Vec2 canvasSize{};

private:
    Button* release(int pointer);  // fires pointer-up; the button, if it is still there
    Button* heldBy(int pointer) const;
    void moveFocus(Key k, Scene& scene);
    void activate(Button& b);
    std::vector<Button*> focusable(Scene& scene) const;
    struct Down {
        int pointer;
        uint32_t slot, gen;
    };
    std::vector<Down> down_;
    struct KeyHold {
        Key key;
        bool held;
        uint64_t since;  // the step count at the press
    };
    std::vector<KeyHold> keyHolds_;
    uint64_t steps_ = 0;
    uint32_t focusSlot_ = 0, focusGen_ = 0;
    bool keysDrive_ = false;
};

}  // namespace rt
