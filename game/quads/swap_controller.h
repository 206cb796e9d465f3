#pragma once
// The multi-quad level controllers: one implementation over up to four quads, and a member
// table per level (its quads and indices, probes, markers, what Escape does, its rescue, its
// riding rule and the tags that clear the inputs or start narration). Every member keeps the
// public field names its scene files and the other components use, declared over the shared
// storage below.
#include <memory>
#include <type_traits>
#include <vector>

#include "game/cameras/rigs.h"
#include "game/quads/motor.h"
#include "game/quads/rescue.h"
#include "game/flow/swap_state.h"
#include "game/story/narration.h"
#include "runtime/audio.h"
#include "runtime/graphics.h"
#include "runtime/input.h"
#include "runtime/physics.h"

namespace quads {

constexpr int kMaxQuads = 4;
constexpr int kMaxMasks = 11;
constexpr int kMaxProbes = 16;

// One quad of a member, in field order: its field names and defaults.
struct QuadRow {
    const char* body;
    const char* speed;
    const char* jumpspeed;
    const char* radius;
    const char* groundcheck;
    const char* index;     // null where the member numbers its quads itself
    const char* marker;    // marker object, or the anchor node of the marker body
    const char* anim;      // null without animation flags
    const char* jumpFlag;
    const char* handler;   // selection handler, null where one handler serves all
    float jumpspeedDefault;
    float radiusDefault;
    int indexDefault;
    bool heldByOthers = true;  // held still while another quad is selected
};

struct ProbeRow {
    int quad;    // slot in the member's quad list
    int mask;    // 1 is `whatisground`, n is `whatisground<n>`
    int result;  // n is `isgrounded<n>`
};

enum class Selection { Index, Toggle, Cycle };   // handlers per quad; `Swap` inverts; `Swap` counts on
enum class MarkerKind { Objects, Body };          // markers shown and hidden; one body moved to anchors
enum class EscapeKey { Pause, MainMenu };
enum class Riding { None, Lv8, Swap4, AnyBox, BlueBox };

// Where each field group comes in a member's declared order.
enum class Section {
    Bodies, Speeds, Jumps, Masks, Radii, Checks, Probes, Inputs5, Inputs3, Smoothing,
    PlayerChecks, PlayerCheck, SwapBool, SwapInt, Indices, Gravity, Red, Rescue, Markers, Anchors,
    Door, Cameras, SwapButton, Rig, Sound, Audio, Anims, Canvas, Dialog, Hud, Hint, Peffect,
    SwapStateField, Film,
};

struct SwapRow {
    const char* doc;
    std::vector<QuadRow> quads;
    std::vector<const char*> roles;  // the quads' roles in slot order: what their fields default to
    std::vector<ProbeRow> probes;  // in the order of their results
    int masks;
    std::vector<Section> layout;
    const char* dialogField = nullptr;
    Selection selection = Selection::Index;
    MarkerKind marker = MarkerKind::Objects;
    bool sound = true;  // jump sound, animation flags, the sound pool
    bool stopsMusic = false;
    EscapeKey escape = EscapeKey::Pause;
    bool rescues = false;
    int rescueAlso = -1;  // a second quad (orange) that may meet the band or the distance too
    RescuePlan rescue;
    Riding riding = Riding::None;
    std::vector<const char*> contactRelease;  // contact tags that clear the inputs
    bool collectibles = false, point1 = false, point2 = false, waterTrigger = false;
    bool spikesFilm = false;  // "Spikes" trigger clears them while the film takes the red quad
};

class SwapController : public rt::Component {
public:
    // Shared storage; each member declares the fields it has under its own names.
    rt::Ref<rt::Body> body1, body2, body3, body4;
    float speed1 = 400, speed2 = 400, speed3 = 400, speed4 = 400;
    float jumpspeed1 = 0, jumpspeed2 = 0, jumpspeed3 = 0, jumpspeed4 = 0;
    rt::LayerMask mask1, mask2, mask3, mask4, mask5, mask6, mask7, mask8, mask9, mask10, mask11;
    float radius1 = 0, radius2 = 0, radius3 = 0, radius4 = 0;
    rt::Ref<rt::Node> groundcheck1, groundcheck2, groundcheck3, groundcheck4;
    bool isgrounded1 = false, isgrounded2 = false, isgrounded3 = false, isgrounded4 = false,
         isgrounded5 = false, isgrounded6 = false, isgrounded7 = false, isgrounded8 = false,
         isgrounded9 = false, isgrounded10 = false, isgrounded11 = false, isgrounded12 = false,
         isgrounded13 = false, isgrounded14 = false, isgrounded15 = false, isgrounded16 = false;
    bool downr = false, upr = false, downl = false, upl = false, jump = false;
    float smoothingxr = 0.5f, smoothingxl = 0.5f, smoothingxr2 = 0.5f, smoothingxl2 = 0.5f;
    bool playercheck = false, playercheck2 = false;
    int swap = 0;
    bool swapOn = false;  // the true/false selection of `SwapPalyers`
    int index1 = 0, index2 = 0, index3 = 0, index4 = 0;
    float gravity = 10;
    rt::Ref<rt::Node> red;
    rt::Ref<rt::Node> grey;
    float mindistance = 2;
    rt::TemplateRef effect;
    float miny = 0, maxy = 0;
    rt::Ref<rt::Object> pointer1, pointer2, pointer3, pointer4;
    rt::Ref<rt::Node> anchor1, anchor2, anchor3;
    rt::Ref<rt::Body> Pointer;
    rt::Ref<rt::Body> Door;
    rt::Ref<rt::Object> D;
    rt::Ref<rt::VirtualCamera> c1, c2;
    rt::Ref<rt::Object> swapbutton;
    int fileid = 0;
    rt::Ref<rt::AudioSource> a;
    rt::Ref<rt::Animator> anim1, anim2, anim3, anim4;  // the quads' animations
    rt::Ref<rt::Object> DialogCanvas;
    rt::Ref<rt::Object> pause, pausebuton, collectible1, collectible2, collectible3, right, left, j;
    rt::Ref<rt::Animator> hintanim;  // `anim1` of `Swap2Button`: the swap hint's animation
    rt::Ref<rt::Object> swapanim;
    rt::Ref<rt::Object> peffect;
    rt::Ref<SwapState> swapstate;
    rt::Ref<rt::Sprite> film, orangecolor, bluecolor;

    void onStart() override;
    void onStep() override;
    void onQuit() override;
    void onContactBegin(const rt::Contact& other) override;
    void onContactContinue(const rt::Contact& other) override;
    void onContactEnd(const rt::Contact& other) override;
    void onTriggerEnter(const rt::Contact& other) override;

    void onPointerDownR() { downr = true; }
    void onPointerUpR() { downr = false; }
    void onPointerDownL() { downl = true; }
    void onPointerUpL() { downl = false; }
    void Jumpdown() { jump = true; }
    void jumpUp() { jump = false; }
    // Clears the three held inputs (the hazard listeners and films call this).
    void release() {
        onPointerUpR();
        onPointerUpL();
        jumpUp();
    }
    void Swap();
    template <int K>
    void select() { swap = row_.quads[K].indexDefault; }

    // The index of the selected quad's slot, or -1 when `swap` names none.
    int selectedSlot() const;
    const SwapRow& row() const { return row_; }

protected:
    explicit SwapController(const SwapRow& row);
    template <class C>
    static void declareFields(rt::Declare<C>& d, const SwapRow& row);
    virtual Narration& narration() = 0;
    virtual rt::Ref<rt::Component> rig() const = 0;
    virtual bool hasRig() const = 0;

private:
    struct Slot;
    Slot slot(int k);
    bool& result(int n);
    rt::LayerMask mask(int n) const;
    void serve(int k);
    void escape();
    void rescueTest();
    void ride(const rt::Contact& other, bool begins);
    void rideEnds(const rt::Contact& other);
    void point(bool second);

    const SwapRow& row_;
    JumpTiming jumps_;
    int jumpsSlot_ = -1;  // the quad `jumps_` watches
    int streamID = 0;
    std::unique_ptr<rt::SoundPool> pool_;
    RescueParts parts_;
};

// A member: its narration component and camera rig types (rt::Component where it has none).
template <class Dialog, class Rig>
class SwapMember : public SwapController {
public:
    using DialogType = Dialog;
    using RigType = Rig;
    rt::Ref<Dialog> dialog;
    rt::Ref<Rig> cm;

protected:
    explicit SwapMember(const SwapRow& row) : SwapController(row) {}
    Narration& narration() override {
        if constexpr (std::is_base_of_v<Narration, Dialog>) return *dialog;
        else rt::raiseMissing("this controller has no narration component");
    }
    rt::Ref<rt::Component> rig() const override { return rigOf(cm); }
    bool hasRig() const override { return !std::is_same_v<Rig, rt::Component>; }
};

using NoDialog = rt::Component;
using NoRig = rt::Component;

#define QUADS_SWAP_MEMBER(Name, Dialog, Rig)                                      \
    extern const SwapRow k##Name;                                                 \
    class Name : public SwapMember<Dialog, Rig> {                                 \
        RT_COMPONENT(Name)                                                        \
    public:                                                                       \
        Name() : SwapMember(k##Name) {}                                           \
        static void declare(rt::Declare<Name>& d) { declareFields(d, k##Name); } \
    };

QUADS_SWAP_MEMBER(Swap2Button, DialogLv2, NoRig)
QUADS_SWAP_MEMBER(Swap2ButtonLv4, DialogLv4, Cameralv3)
QUADS_SWAP_MEMBER(Swap2ButtonLv5, DialogLv5, NoRig)
QUADS_SWAP_MEMBER(SwapPalyers, NoDialog, NoRig)
QUADS_SWAP_MEMBER(Swap3ButtonLv6, NoDialog, CameraLv6)
QUADS_SWAP_MEMBER(Swap3ButtonLv8, DialogLv8, CameraLv6)
QUADS_SWAP_MEMBER(Swap3Button, NoDialog, NoRig)
QUADS_SWAP_MEMBER(Swap3Players, NoDialog, NoRig)
QUADS_SWAP_MEMBER(Swap4button, DialogLv9, CameraLv9)
QUADS_SWAP_MEMBER(Swap4ButtonLv15, DialogLv15, NoRig)

#undef QUADS_SWAP_MEMBER

}  // namespace quads

#include "game/quads/swap_controller_fields.h"
