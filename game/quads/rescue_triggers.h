#pragma once
// Rescue triggers and cut scenes: the closing cut scene of the last level, its violet counter,
// the captive freed by the blue check, the swap control shown when the red quad arrives, and the
// violet rescue triggers of the late levels.
#include "game/cameras/rigs.h"
#include "game/quads/rescue.h"
#include "game/quads/swap_controller.h"
#include "runtime/graphics.h"
#include "runtime/physics.h"

namespace game {

class PlayersCheck : public rt::Component {
    RT_COMPONENT(PlayersCheck)
public:
    rt::Ref<rt::Body> platform1, platform2;
    float speed = 150;
    int i = 0;  // 1 once the red quad has been seen in the area
    int j = 0;  // 1 once the orange quad has been seen
    rt::Ref<rt::Object> redbutton, orrangebutton;
    rt::Ref<CameraLv15> cm;
    rt::Ref<rt::Object> canvas;
    rt::Ref<rt::Object> point1;
    rt::Ref<rt::Animator> anim;
    rt::Ref<rt::Object> end;
    static void declare(rt::Declare<PlayersCheck>& d);

    void onTriggerStay(const rt::Contact& other) override;
    void onFrame() override;
    rt::Sequence cutScene();

private:
    bool playing_ = false;
};

class EndLv15 : public rt::Component {
    RT_COMPONENT(EndLv15)
public:
    int players = 0;
    rt::Ref<rt::Body> VioletPlayer1, VioletPlayer2;
    rt::Ref<rt::BoxCollider> violetplayer1, violetplayer2;
    rt::Ref<rt::Object> violetbutton1, violetbutton2;
    rt::Ref<Swap4ButtonLv15> swap;
    rt::Ref<rt::Body> door;
    rt::Vec2 doorpos;
    static void declare(rt::Declare<EndLv15>& d);

    void onStart() override;
    void onContactBegin(const rt::Contact& other) override;
    void onFrame() override;
};

class Check : public rt::Component, public Rescuer {
    RT_COMPONENT(Check)
public:
    rt::Ref<rt::Object> grey;  // the captive, an object here; the rescue does not take its place
    rt::Ref<CameraLv9> cm;
    rt::Ref<rt::Object> bluecheck;
    static void declare(rt::Declare<Check>& d);
    void onTriggerEnter(const rt::Contact& other) override;

private:
    RescueParts parts_;
};

class CheckRed : public rt::Component {
    RT_COMPONENT(CheckRed)
public:
    rt::Ref<rt::Object> swap;
    static void declare(rt::Declare<CheckRed>& d);
    void onTriggerEnter(const rt::Contact& other) override;
};

// ---- Violet rescue triggers ------------------------------------------------------------

struct VioletCheckRow {
    const char* doc;
    bool cameras;   // cm, c1 and c2
    bool red;       // the red quad frozen during the pan
    bool D;         // `D` (declared in level 15 but not used there)
    bool doorTime;  // `doorsowntime`
    RescuePlan plan;
};

class VioletCheck : public rt::Component, public Rescuer {
public:
    using Row = VioletCheckRow;
    rt::Ref<rt::Body> red;
    float doorsowntime = 0.2f;

    void onTriggerEnter(const rt::Contact& other) override;

protected:
    explicit VioletCheck(const VioletCheckRow& row) : row_(row) {}
    template <class C>
    static void declareFields(rt::Declare<C>& d, const VioletCheckRow& row);
    virtual rt::Ref<rt::Component> rig() const = 0;
    virtual bool hasRig() const = 0;

private:
    const VioletCheckRow& row_;
    bool rescuing_ = false;
    RescueParts parts_;
};

template <class Rig>
class VioletCheckMember : public VioletCheck {
public:
    using RigType = Rig;
    rt::Ref<Rig> cm;

protected:
    explicit VioletCheckMember(const VioletCheckRow& row) : VioletCheck(row) {}
    rt::Ref<rt::Component> rig() const override { return rigOf(cm); }
    bool hasRig() const override { return !std::is_same_v<Rig, NoRig>; }
};

template <class C>
void VioletCheck::declareFields(rt::Declare<C>& d, const VioletCheckRow& row) {
    d.doc(row.doc);
    d.field("grey", &VioletCheck::grey, "the captive violet quad");
    if constexpr (!std::is_same_v<typename C::RigType, NoRig>)
        d.field("cm", &C::cm, "the level's camera rig, off during the pan");
    d.field("effect", &VioletCheck::effect, "spawned where the captive stood")
        .field("peffect", &VioletCheck::peffect, "the effect around the captive");
    if (row.cameras) d.field("c1", &VioletCheck::c1, "play camera").field("c2", &VioletCheck::c2, "door camera");
    d.field("Door", &VioletCheck::Door, "the captive's door");
    if (row.red) d.field("red", &VioletCheck::red, "the red quad, frozen during the pan");
    if (row.D) d.field("D", &VioletCheck::D, "destroyed 3 s after the door starts");
    d.field("swapbutton", &VioletCheck::swapbutton, "the swap control, shown at the end");
    if (row.doorTime) d.field("doorsowntime", &VioletCheck::doorsowntime, "seconds the door moves before it stops");
}


RT_MEMBER(VioletCheckLv13, VioletCheckMember<CameraLv6>)
RT_MEMBER(VioletCheckLv14, VioletCheckMember<NoRig>)
RT_MEMBER(VioletCheckLv15, VioletCheckMember<CameraLv15>)


}  // namespace game
