#pragma once
// Buttons and stops: the simple press buttons (one press, a row per member), the buttons that
// pan the view, free a captive or hand the level to three quads, the hold buttons, and the stops
// that halt a moving body at a marker or after a time.
#include <string>
#include <vector>

#include "game/cameras/pan.h"
#include "game/cameras/rigs.h"
#include "game/platforms/platforms.h"
#include "game/quads/swap_controller.h"
#include "runtime/graphics.h"
#include "runtime/physics.h"

namespace game {

// ---- Simple press buttons ----------------------------------------------------------------

struct PressRow {
    std::vector<const char*> tags = {};
    rt::Vec2 button = {};    // the button body's direction; {0, 0}: the member has no button body
    rt::Vec2 platform = {};  // the platform body's direction
    bool platformKinematicFirst = false;
    double platformBodyAfter = -1;    // the platform's body is destroyed (it stays as ground); -1 never
    double platformObjectAfter = -1;  // the platform's whole object is destroyed; -1 never
    double selfAfter = 1;             // the button's own object
    float speed = 0;                  // `speed`'s default
};

// A contact with a listed quad sends the button and its platform off at speed × the fixed step
// and removes what the row says after its delays.
class PressButton : public rt::Component {
public:
    using Row = PressRow;
    rt::Ref<rt::Body> button, platform;
    float speed = 0;

    void onContactBegin(const rt::Contact& other) override;

protected:
    explicit PressButton(const PressRow& row) : speed(row.speed), row_(row) {}
    template <class C>
    static void declareFields(rt::Declare<C>& d, const PressRow& row) {
        d.doc("A press button: a listed quad's touch sends it and its platform off.");
        if (row.button != rt::Vec2{}) d.field("button", &PressButton::button, "the button's body");
        d.field("platform", &PressButton::platform, "the platform's body")
            .field("speed", &PressButton::speed, "velocity factor of both: speed × the fixed step");
    }

private:
    const PressRow& row_;
};

RT_MEMBER(ButtonLV10, PressButton)
RT_MEMBER(ButtonLv11, PressButton)
RT_MEMBER(ButtonPLatformlv13, PressButton)
RT_MEMBER(TapButtonlv132, PressButton)
RT_MEMBER(Tapbutton, PressButton)
RT_MEMBER(Sidebutton, PressButton)
RT_MEMBER(TapbuttonPlatformDown, PressButton)

// ---- Buttons that pan the view -----------------------------------------------------------

// Drops a platform in view of a second camera and widens a back-and-forth platform's travel.
class ButtonPlatform : public rt::Component {
    RT_COMPONENT(ButtonPlatform)
public:
    rt::Ref<rt::Body> button, platform;
    rt::Ref<PlatformMove> pm;
    float speed = 30;
    CameraRef cam1, cam2;
    static void declare(rt::Declare<ButtonPlatform>& d);
    void onContactBegin(const rt::Contact& other) override;
    rt::Sequence CamFocus1();
};

// Pans to four platforms and drops them together.
class TapBuonlv8 : public rt::Component {
    RT_COMPONENT(TapBuonlv8)
public:
    rt::Ref<rt::Body> button, platform, platform1, platform2, platform3;
    float speed = 30;
    CameraRef c1, c2;
    static void declare(rt::Declare<TapBuonlv8>& d);
    void onContactBegin(const rt::Contact& other) override;
    rt::Sequence Camerapan();
};

// Pressed on every step of a contact; each step starts a pan of its own.
class ButtonLv6 : public rt::Component {
    RT_COMPONENT(ButtonLv6)
public:
    rt::Ref<rt::Body> button, platform;
    float speed = 30;
    CameraRef c1, c2;
    static void declare(rt::Declare<ButtonLv6>& d);
    void onContactContinue(const rt::Contact& other) override;
    rt::Sequence Camerapan();
};

// Level 8's rescue by button: frees the grey captive, opens the door in view of a second
// camera, moves the respawn points forward and reveals the swap control.
class ButtonLv8 : public rt::Component {
    RT_COMPONENT(ButtonLv8)
public:
    rt::Ref<rt::Body> button, platform;
    rt::Ref<rt::Object> platform1;
    float speed = 50;
    float speedbuttton = 500;
    CameraRef c1, c2;
    rt::Ref<CameraLv6> cm;
    rt::Ref<rt::Node> checkpoint1, checkpoint2, checkpoint3, checkpoint4;
    rt::Ref<rt::Body> Door;
    rt::Ref<rt::Object> D;
    rt::Ref<rt::Object> swapbutton;
    rt::TemplateRef effect;
    rt::Ref<rt::Object> peffect;
    rt::Ref<rt::Node> grey;
    static void declare(rt::Declare<ButtonLv8>& d);
    void onContactBegin(const rt::Contact& other) override;
    rt::Sequence Platform();
    rt::Sequence Camerapan();
};

// Drops four platforms while the view switches to a second rendering camera for 3 s.
class TapButtonLv4 : public rt::Component {
    RT_COMPONENT(TapButtonLv4)
public:
    rt::Ref<rt::Body> button, platform, platform1, platform2, platform3;
    float speed = 30;
    rt::Ref<rt::Camera> camorange;
    rt::Ref<rt::Object> camera1;
    rt::Ref<rt::Camera> cam2;
    static void declare(rt::Declare<TapButtonLv4>& d);
    void onStart() override;
    void onContactBegin(const rt::Contact& other) override;
    rt::Sequence CamFocus();
};

// Hands level 4 from the two-quad controller to the three-quad one.
class TapButtonlv42 : public rt::Component {
    RT_COMPONENT(TapButtonlv42)
public:
    rt::Ref<rt::Body> button, platform;
    rt::Ref<rt::Object> platform1;
    float speed = 50;
    float speedbuttton = 500;
    rt::Ref<SwapPalyers> sp;    // switched off
    rt::Ref<Swap3Players> sp3;  // switched on
    rt::Ref<rt::Object> swap, swap2;
    rt::Ref<CameraMovement2> camerascrip1;
    rt::Ref<Camera_Movement> camerasript2;
    rt::Ref<rt::Camera> camorange;
    rt::Ref<rt::Object> camera1;
    rt::Ref<rt::Camera> cam2;
    static void declare(rt::Declare<TapButtonlv42>& d);
    void onStart() override;
    void onContactBegin(const rt::Contact& other) override;
    rt::Sequence Platform();
    rt::Sequence CamFocus();
};

// ---- Hold buttons ------------------------------------------------------------------------

// Lowers its platform only while pressed; any contact's end puts it back.
class TapButtonLv6 : public rt::Component {
    RT_COMPONENT(TapButtonLv6)
public:
    rt::Ref<rt::Body> platform;
    rt::Ref<rt::Sprite> s;
    float speed = 30;
    static void declare(rt::Declare<TapButtonLv6>& d);
    void onStart() override;
    void onContactContinue(const rt::Contact& other) override;
    void onContactEnd(const rt::Contact& other) override;
    rt::Vec2 startPosition() const { return pos; }

private:
    rt::Sequence settle();
    rt::Vec2 pos;
};

// Eases its platform towards `b` while the blue quad presses, and one step back towards `c`
// when any contact ends.
class Springbutton11 : public rt::Component {
    RT_COMPONENT(Springbutton11)
public:
    rt::Ref<rt::Body> platform;
    rt::Ref<rt::Node> bb, cc;
    rt::Vec2 b, c;
    float speed = 0;
    static void declare(rt::Declare<Springbutton11>& d);
    void onStart() override;
    void onContactContinue(const rt::Contact& other) override;
    void onContactEnd(const rt::Contact& other) override;
};

// ---- Stops -------------------------------------------------------------------------------

// Freezes its platform at a "Stoper" marker.
class CollisionDetect : public rt::Component {
    RT_COMPONENT(CollisionDetect)
public:
    rt::Ref<rt::Body> platform;
    static void declare(rt::Declare<CollisionDetect>& d);
    void onContactBegin(const rt::Contact& other) override;
};

// Stops the water 18 s after the scene starts (and on every frame after that).
class Stop : public rt::Component {
    RT_COMPONENT(Stop)
public:
    rt::Ref<rt::Body> water;
    static void declare(rt::Declare<Stop>& d);
    void onFrame() override;

private:
    rt::Sequence halt();
};

// Sends its platform right from 24 s after the start until a "Stoper" marker freezes it.
class Stop2 : public rt::Component {
    RT_COMPONENT(Stop2)
public:
    rt::Ref<rt::Body> platform;
    float speed = 100;
    static void declare(rt::Declare<Stop2>& d);
    void onStep() override;
    void onContactBegin(const rt::Contact& other) override;

private:
    rt::Sequence go();
};

// Moves the respawn points forward while the orange quad touches it; 8 s later its box no
// longer blocks.
class StopLv8 : public rt::Component {
    RT_COMPONENT(StopLv8)
public:
    rt::Ref<rt::BoxCollider> b;
    rt::Ref<rt::Node> checkpoint1, checkpoint2, checkpoint3, checkpoint4;
    static void declare(rt::Declare<StopLv8>& d);
    void onContactBegin(const rt::Contact& other) override { reached(other); }
    void onContactContinue(const rt::Contact& other) override { reached(other); }

private:
    void reached(const rt::Contact& other);
    rt::Sequence open();
};

}  // namespace game
