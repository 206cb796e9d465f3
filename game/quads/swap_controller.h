#pragma once
// The multi-quad level controllers: one implementation over up to four quads, and a member
// table per level (its quads and indices, probes, markers, what Escape does, its rescue, its
// riding rule and the tags that clear the inputs or start narration). Every member keeps the
// public field names its scene files and the other components use, declared over the shared
// storage below.
#include <array>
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

namespace game {

constexpr int kMaxQuads = 4;
constexpr int kMaxMasks = 11;
constexpr int kMaxProbes = 16;

// One quad of a member: the names of its fields and their defaults.
struct QuadRow {
    const char* body = nullptr;
    const char* speed = nullptr;
    const char* jumpspeed = nullptr;
    const char* radius = nullptr;
    const char* groundcheck = nullptr;
    const char* index = nullptr;     // null where the member numbers its quads itself
    const char* marker = nullptr;    // marker object, or the anchor node of the marker body
    const char* anim = nullptr;      // null without animation flags
    const char* jumpFlag = nullptr;
    const char* handler = nullptr;   // selection handler, null where one handler serves all
    float jumpspeedDefault = 0;
    float radiusDefault = 0;
    int indexDefault = 0;
    bool heldByOthers = true;  // held still while another quad is selected
};

// A ground probe; the nth of a member's probes writes `isgrounded<n>`.
struct ProbeRow {
    int quad;  // slot in the member's quad list
    int mask;  // 1 is `whatisground`, n is `whatisground<n>`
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
    std::vector<ProbeRow> probes;  // in the order of their results, isgrounded1 first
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

class SwapController : public rt::Component, public HeldInputs, public Rescuer {
public:
    using Row = SwapRow;
    // What the controller keeps of one quad; the member's row names its fields.
    struct Quad {
        rt::Ref<rt::Body> body;
        float speed = 400, jumpspeed = 0, radius = 0;
        rt::Ref<rt::Node> groundcheck;
        int index = 0;
        rt::Ref<rt::Object> pointer;
        rt::Ref<rt::Node> anchor;  // the first three quads': where the one marker body goes
        rt::Ref<rt::Animator> anim;
    };
    std::array<Quad, kMaxQuads> quads;
    std::array<rt::LayerMask, kMaxMasks> masks;  // `whatisground`, `whatisground2`, …
    std::array<bool, kMaxProbes> grounded{};     // `isgrounded1`, …: the probes' last results
    bool upr = false, upl = false;  // not read
    float smoothingxr = 0.5f, smoothingxl = 0.5f, smoothingxr2 = 0.5f, smoothingxl2 = 0.5f;
    bool playercheck = false, playercheck2 = false;
    int swap = 0;
    bool swapOn = false;  // the true/false selection of `SwapPalyers`
    int index1 = 0, index2 = 0, index3 = 0, index4 = 0;
    float gravity = 10;
    rt::Ref<rt::Node> red;
    float mindistance = 2;
    float miny = 0, maxy = 0;
    rt::Ref<rt::Body> Pointer;
    int fileid = 0;
    rt::Ref<rt::AudioSource> a;
    rt::Ref<rt::Object> DialogCanvas;
    rt::Ref<rt::Object> pause, pausebuton, collectible1, collectible2, collectible3, right, left, j;
    rt::Ref<rt::Animator> hintanim;  // `anim1` of `Swap2Button`: the swap hint's animation
    rt::Ref<rt::Object> swapanim;
    rt::Ref<SwapState> swapstate;
    rt::Ref<rt::Sprite> film, orangecolor, bluecolor;

    void onStart() override;
    void onStep() override;
    void onQuit() override;
    void onContactBegin(const rt::Contact& other) override;
    void onContactContinue(const rt::Contact& other) override;
    void onContactEnd(const rt::Contact& other) override;
    void onTriggerEnter(const rt::Contact& other) override;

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
    Narration& narration() override { return narrationOf(dialog, "this controller has no narration component"); }
    rt::Ref<rt::Component> rig() const override { return rigOf(cm); }
    bool hasRig() const override { return !std::is_same_v<Rig, rt::Component>; }
};

using NoDialog = rt::Component;
using NoRig = rt::Component;


RT_MEMBER(Swap2Button, SwapMember<DialogLv2, NoRig>)
RT_MEMBER(Swap2ButtonLv4, SwapMember<DialogLv4, Cameralv3>)
RT_MEMBER(Swap2ButtonLv5, SwapMember<DialogLv5, NoRig>)
RT_MEMBER(SwapPalyers, SwapMember<NoDialog, NoRig>)
RT_MEMBER(Swap3ButtonLv6, SwapMember<NoDialog, CameraLv6>)
RT_MEMBER(Swap3ButtonLv8, SwapMember<DialogLv8, CameraLv6>)
RT_MEMBER(Swap3Button, SwapMember<NoDialog, NoRig>)
RT_MEMBER(Swap3Players, SwapMember<NoDialog, NoRig>)
RT_MEMBER(Swap4button, SwapMember<DialogLv9, CameraLv9>)
RT_MEMBER(Swap4ButtonLv15, SwapMember<DialogLv15, NoRig>)


}  // namespace game

#include "game/quads/swap_controller_fields.h"
