#pragma once
// What sits on the quads themselves: the blue quad's carrier and the riders, the switches of
// its collider sets and of its carrying, the water lift, the hazard listeners that release the
// controller's held inputs for the quads the controller cannot hear, and the tilt component.
#include <type_traits>
#include <vector>

#include "game/quads/swap_controller.h"
#include "game/flow/swap_state.h"
#include "game/story/narration.h"
#include "runtime/audio.h"
#include "runtime/graphics.h"
#include "runtime/physics.h"

namespace quads {

using NoController = rt::Component;

// The rule every carrier and rider shares: a rider on the blue quad is kinematic while the blue
// quad (index 1) is selected, dynamic while index 0 or 2 is; any other index leaves it be.
void rideOn(rt::Body& rider, rt::Node& carrier, int swap);
// Riding starts only from above: a quad met from the side is pushed, not taken up (taken up, it
// would jam against its carrier).
bool fromAbove(const rt::Collider& rider, const rt::Collider& carrier);
// Riding switches a rider between kinematic and dynamic, never a frozen (static) one: exits,
// mirrors and cut scenes freeze quads on purpose, and a frozen quad made dynamic falls.
void setRiderKinematic(rt::Body& rider, bool kinematic);
// A rider let go: detached if this carrier holds it, dynamic again if it rode kinematic.
void letGo(rt::Body& rider, const rt::Node& carrier);

// ---- Carriers --------------------------------------------------------------------------

class Carrier : public rt::Component {
public:
    using Row = rt::NoRow;
    // Both must be set even if only one quad ever rides, since onContactEnd() goes through the two
    // of them.
    rt::Ref<rt::Body> redplayer, orangeplayer;

    void onContactBegin(const rt::Contact& other) override { carry(other); }
    // Repeating carry() while the contact lasts lets a new selection, or a carrier just switched
    // on, take effect on a quad that is already touching.
    void onContactContinue(const rt::Contact& other) override { carry(other); }
    void onContactEnd(const rt::Contact& other) override;

protected:
    virtual const SwapController& controller() const = 0;
    template <class C>
    static void declareFields(rt::Declare<C>& d, const rt::NoRow&);

private:
    void carry(const rt::Contact& other);
};

template <class Ctrl>
class CarrierOf : public Carrier {
public:
    // This is the Ref to the controller, not the index. The index is the controller's own member
    // of the same name, read as controller().swap.
    rt::Ref<Ctrl> swap;

protected:
    explicit CarrierOf(const rt::NoRow&) {}
    const SwapController& controller() const override { return *swap; }
};

template <class C>
void Carrier::declareFields(rt::Declare<C>& d, const rt::NoRow&) {
    d.doc("The blue quad carries the red and orange quads that touch it.")
        .field("redplayer", &Carrier::redplayer)
        .field("orangeplayer", &Carrier::orangeplayer)
        .field("swap", &C::swap, "the level controller: its selection decides the riders' body type");
}


RT_MEMBER(BluePlayer, CarrierOf<Swap4button>)
RT_MEMBER(BluePlayerLv8, CarrierOf<Swap3ButtonLv8>)
RT_MEMBER(BluePlayerLv11, CarrierOf<Swap3ButtonLv8>)

// Switches the carrier on in water and off on the ground.
template <class Target>
class CarrierSwitch : public rt::Component {
public:
    rt::Ref<Target> blueplayer;
    void onContactBegin(const rt::Contact& other) override {
        // Other tags leave the carrier as it was, so it stays on after the water until the ground
        // is touched. Switching it off does not detach riders; they go at the carrier's next
        // onContactEnd().
        if (other.tag() == "Water") blueplayer->enabled = true;
        else if (other.tag() == "Ground") blueplayer->enabled = false;
    }
};

class BluePlayerWater : public CarrierSwitch<BluePlayer> {
    RT_COMPONENT(BluePlayerWater)
public:
    static void declare(rt::Declare<BluePlayerWater>& d);
};

class BluePlayerWaterLv11 : public CarrierSwitch<BluePlayerLv11> {
    RT_COMPONENT(BluePlayerWaterLv11)
public:
    static void declare(rt::Declare<BluePlayerWaterLv11>& d);
};

// ---- The blue quad's collider sets and the water lift -----------------------------------

class ColliderSets : public rt::Component {
public:
    // useSetB() goes through all six colliders whichever set it turns on, so none may be left
    // unset.
    rt::Ref<rt::BoxCollider> b;
    rt::Ref<rt::CircleCollider> c1, c2, c3;
    rt::Ref<rt::BoxCollider> b2, b3;

protected:
    template <class C>
    static void declareFields(rt::Declare<C>& d, const char* doc);
    // Set A: the box `b` and the circles; set B: the boxes `b2` and `b3`.
    void useSetB(bool on);
};

template <class C>
void ColliderSets::declareFields(rt::Declare<C>& d, const char* doc) {
    d.doc(doc)
        .field("b", &ColliderSets::b, "set A: the box")
        .field("c1", &ColliderSets::c1, "set A: a circle")
        .field("c2", &ColliderSets::c2, "set A: a circle")
        .field("c3", &ColliderSets::c3, "set A: a circle")
        .field("b2", &ColliderSets::b2, "set B: a box")
        .field("b3", &ColliderSets::b3, "set B: a box");
}

class BluePlayerBoxon : public ColliderSets {
    RT_COMPONENT(BluePlayerBoxon)
public:
    static void declare(rt::Declare<BluePlayerBoxon>& d);
    void onTriggerStay(const rt::Contact& other) override;
    void onContactBegin(const rt::Contact& other) override;
};

// Acts only when a contact begins. If the blue quad is still inside a BluePlayerBoxon trigger
// working on the same colliders, the next stay call there brings set B back.
class ChangeBlueBoxon : public ColliderSets {
    RT_COMPONENT(ChangeBlueBoxon)
public:
    static void declare(rt::Declare<ChangeBlueBoxon>& d);
    void onContactBegin(const rt::Contact& other) override;
};

// Belongs on the water, not on the quad: the parent it hands out is its own object, and the quad
// is reached through the Ref.
class WaterupBluePlayer : public rt::Component {
    RT_COMPONENT(WaterupBluePlayer)
public:
    rt::Ref<rt::Body> blueplayer;
    static void declare(rt::Declare<WaterupBluePlayer>& d);
    void onContactBegin(const rt::Contact& other) override;
    void onContactEnd(const rt::Contact& other) override;
};

// ---- Hazard listeners and riders --------------------------------------------------------

enum class FilmRule {
    // The film and its reference colours are neither declared nor read.
    None,
    BlueLv10,    // an orange or pure red film takes the blue quad: record the swap control, then release
    OrangeLv10,  // a pure red film or one of `bluecolor` takes the orange quad: release
};

// One listener's behaviour as data. Nothing checks a row against the controller and dialog types
// of its class, so they must be matched by hand: a release tag, riding or a film rule needs a real
// controller, and point1 or point2 needs a narration.
struct ListenerRow {
    const char* doc;
    const char* controllerField = "swap";  // null where the quad has no controller to release
    bool riding = false;                   // the orange quad's own rider rule on the blue quad
    // Compared when a contact begins, not while it lasts, so resting on a hazard does not release
    // again.
    std::vector<const char*> contactRelease;
    bool contactRecords = false;           // after a contact release, record and hide the swap control
    // Compared when a trigger is entered; the tags are separate from the contact ones, and a
    // hazard met both ways must be in both lists.
    std::vector<const char*> triggerRelease;
    FilmRule film = FilmRule::None;
    // Controls both the sound on a pick-up and whether the source `a` is declared.
    bool collectibles = false;
    // Must not be null where the class has a dialog type, as it is then passed on as the field's
    // name; otherwise it is not looked at.
    const char* dialogField = nullptr;
    bool point1 = false, point2 = false;
};

class QuadListener : public rt::Component {
public:
    using Row = ListenerRow;
    rt::Ref<rt::Body> orangeplayer, blueplayer;  // the rider's own body and its carrier
    rt::Ref<rt::AudioSource> a;
    rt::Ref<rt::Object> DialogCanvas;
    rt::Ref<rt::Sprite> film, orangecolor, bluecolor;
    rt::Ref<SwapState> swapstate;

    void onContactBegin(const rt::Contact& other) override;
    void onContactContinue(const rt::Contact& other) override;
    void onContactEnd(const rt::Contact& other) override;
    void onTriggerEnter(const rt::Contact& other) override;

protected:
    // Keeps a reference to the row, not a copy, so the row must outlive the component. The
    // namespace-scope constants do; a temporary would not.
    explicit QuadListener(const ListenerRow& row) : row_(row) {}
    virtual SwapController& controller() = 0;
    virtual Narration& narration() = 0;
    template <class C>
    static void declareFields(rt::Declare<C>& d, const ListenerRow& row);

private:
    void release() { controller().release(); }
    void ride(const rt::Contact& other);
    const ListenerRow& row_;
};

template <class Ctrl, class Dialog>
class ListenerMember : public QuadListener {
public:
    using ControllerType = Ctrl;
    using DialogType = Dialog;
    rt::Ref<Ctrl> ctrl;
    rt::Ref<Dialog> dialog;

protected:
    explicit ListenerMember(const ListenerRow& row) : QuadListener(row) {}
    SwapController& controller() override {
        if constexpr (std::is_base_of_v<SwapController, Ctrl>) return *ctrl;
        else rt::raiseMissing("this quad has no controller to release");
    }
    Narration& narration() override { return narrationOf(dialog, "this quad has no narration component"); }
};

template <class C>
void QuadListener::declareFields(rt::Declare<C>& d, const ListenerRow& row) {
    d.doc(row.doc);
    if constexpr (!std::is_same_v<typename C::ControllerType, NoController>)
        d.field(row.controllerField, &C::ctrl, "the level controller whose held inputs this quad releases");
    if (row.riding)
        d.field("orangeplayer", &QuadListener::orangeplayer, "the orange quad's body")
            .field("blueplayer", &QuadListener::blueplayer, "the blue quad it rides on");
    if (row.collectibles) d.field("a", &QuadListener::a, "played when this quad takes a collectible");
    if constexpr (!std::is_same_v<typename C::DialogType, NoDialog>)
        d.field("DialogCanvas", &QuadListener::DialogCanvas, "the narration canvas")
            .field(row.dialogField, &C::dialog, "the level's narration");
    if (row.film != FilmRule::None)
        d.field("film", &QuadListener::film, "the level's colour film")
            .field("orangecolor", &QuadListener::orangecolor, "reference colour: orange")
            .field("bluecolor", &QuadListener::bluecolor, "reference colour: blue");
    if (row.contactRecords || row.film == FilmRule::BlueLv10)
        d.field("swapstate", &QuadListener::swapstate, "records and hides the swap control when this quad is taken");
}


RT_MEMBER(BluePlayerLv9, ListenerMember<Swap4button, NoDialog>)
RT_MEMBER(BluePlayerLv10, ListenerMember<Swap4button, NoDialog>)
RT_MEMBER(BluePlayerLv11Ads, ListenerMember<Swap3ButtonLv8, NoDialog>)
RT_MEMBER(OrangePlayerLv5, ListenerMember<NoController, DialogLv5>)
RT_MEMBER(OrangePlayerLv5Ads, ListenerMember<Swap2ButtonLv5, NoDialog>)
RT_MEMBER(OrangePlayerLv7, ListenerMember<Swap3ButtonLv6, NoDialog>)
RT_MEMBER(OrangePlayerLv8, ListenerMember<Swap3ButtonLv8, DialogLv8>)
RT_MEMBER(OrangePlayerLv9, ListenerMember<Swap4button, NoDialog>)
RT_MEMBER(OrangePlayerLv10, ListenerMember<Swap4button, NoDialog>)
RT_MEMBER(OrangePlayerLv12, ListenerMember<Swap3ButtonLv6, NoDialog>)
RT_MEMBER(OrangePlayerLv15, ListenerMember<Swap4ButtonLv15, DialogLv15>)
RT_MEMBER(OrangePlayer, ListenerMember<Swap4button, NoDialog>)
RT_MEMBER(OrangePlayerLv11, ListenerMember<Swap3ButtonLv8, NoDialog>)
RT_MEMBER(VioletPlayer, ListenerMember<NoController, NoDialog>)
RT_MEMBER(VioletPlayerLv3, ListenerMember<Swap2Button, NoDialog>)
RT_MEMBER(VioletPlayerLv4, ListenerMember<Swap2ButtonLv4, NoDialog>)
RT_MEMBER(VioletPlayerLv12, ListenerMember<Swap3ButtonLv6, NoDialog>)
RT_MEMBER(VioletPlayerLv151, ListenerMember<Swap4ButtonLv15, NoDialog>)


// ---- Tilt ------------------------------------------------------------------------------

class Gyro : public rt::Component {
    RT_COMPONENT(Gyro)
public:
    rt::Ref<rt::Node> e1, e2;
    // Factors applied to the orientation's x and y. They are declared fields as well, so the
    // clicks add to whatever value was set.
    float speed = 1, speed2 = 1;
    static void declare(rt::Declare<Gyro>& d);

    void onStart() override;
    void onStep() override;
    void ButtonClick();
    void ButtonClick2();

private:
    // Set by onStart() once the sensor has been switched on, and not cleared again in this class.
    bool gyroEnabled_ = false;
};

}  // namespace quads
