/*
 * Drives several quads from one set of controls, with the differences between levels held in a
 * table of rows instead of in branches or subclasses. Each step probes the ground for every quad,
 * finds the selected slot, serves its marker, jump and motion, and finally tests whether the
 * captive can be freed. Contacts and triggers release quads, play pick-ups or narration, and let
 * the red quad ride the blue one. Slot numbers tie the tables together: quads, probes, rescueAlso
 * and the riding rules all refer to positions in a row's quad list, so reordering that list means
 * updating them all.
 */
#include "game/quads/swap_controller.h"

#include <cmath>
#include <string_view>

#include "game/audio/music.h"
#include "game/flow/coming_next.h"
#include "game/flow/loading.h"
#include "game/quads/carriers.h"
#include "game/flow/hud.h"
#include "game/quads/motor.h"
#include "runtime/engine.h"
#include "runtime/ui.h"

namespace game {

// ---- The member table ------------------------------------------------------------------

namespace {

using S = Section;
using R = RescueStep;

// Of this row, the constructor copies only the three defaults into the live quad; jumpFlag is read
// later by serve(). Red stands in slot 0 of each controller, which onStart, ride and slot() rely
// on.
const QuadRow kRed2{.body = "redplayer", .speed = "speedred", .jumpspeed = "jumpspeedred", .radius = "radiusred",
                    .groundcheck = "groundcheck1", .index = "swapred", .marker = "redpointer", .anim = "anim",
                    .jumpFlag = "jump", .handler = "Red", .jumpspeedDefault = 5.5f, .radiusDefault = 0.01f,
                    .indexDefault = 0};
const QuadRow kViolet2{.body = "violetplayer", .speed = "speedviolet", .jumpspeed = "jumpspeedviolet",
                       .radius = "radiusviolet", .groundcheck = "groundcheck2", .index = "swapviolet",
                       .marker = "violetpointer", .anim = "anim2", .jumpFlag = "jumpviolet", .handler = "Violet",
                       .jumpspeedDefault = 6.5f, .radiusDefault = 0.2f, .indexDefault = 1};
// Works on a copy, so kViolet2 keeps its own jump flag for the other levels.
QuadRow orangeAsViolet() {
    QuadRow q = kViolet2;
    q.jumpFlag = "jumporange";  // Swap2ButtonLv5 drives the orange quad through the violet fields
    return q;
}
const QuadRow kOrange3{.body = "orangeplayer", .speed = "speedorange", .jumpspeed = "jumpspeedorange",
                       .radius = "radiusorange", .groundcheck = "groundcheck3", .index = "swaporange",
                       .marker = "orangepointer", .anim = "anim3", .jumpFlag = "jumporange", .handler = "Orange",
                       .jumpspeedDefault = 6.5f, .radiusDefault = 0.2f, .indexDefault = 2};

// Each pair is a quad slot and a mask number counted from 1: {1, 3} tests slot 1 against masks[2].
// A quad may have several pairs, and one hit among them is enough to ground it.
const std::vector<ProbeRow> kTwoProbes{{0, 1}, {1, 1}, {0, 2}, {1, 3}};

const std::vector<Section> kTwoLayoutHead{S::Bodies, S::Speeds, S::Jumps, S::Masks, S::Radii, S::Checks,
                                          S::Probes, S::Inputs5, S::Smoothing, S::PlayerChecks, S::SwapInt,
                                          S::Indices, S::Gravity, S::Red, S::Rescue, S::Markers, S::Door,
                                          S::Cameras, S::SwapButton};

// Takes the first list by value, so the shared heads can be extended for one level without
// changing them for the rest.
std::vector<Section> join(std::vector<Section> a, const std::vector<Section>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The rescue of the three- and four-quad levels (and of the violet rescue triggers).
RescueTimeline threePan() {
    // Adding up the waits, the view moves at 0.8 s, the door opens at 2.21 s, and the view returns
    // at 5.71 s together with the swap control.
    return {{R::Wait, 0.8}, {R::TakeView}, {R::Wait, 1.41}, {R::OpenDoor}, {R::Wait, 3.5}, {R::GiveBack}, {R::ShowSwap}};
}

const std::vector<const char*> kSpikes{"Spikes"};
const std::vector<const char*> kSpikesEnemy{"Spikes", "Enemy"};

// Common base of the red-plus-second-quad levels. The callers still have to fill in layout, rescue
// and contactRelease, and may override the roles, quads or dialog field set here.
SwapRow two(const char* doc) {
    SwapRow r;
    r.doc = doc;
    r.roles = {"red", "violet"};
    r.quads = {kRed2, kViolet2};
    // The highest mask number in the probes is 3, which must not exceed the mask count set on the
    // next line.
    r.probes = kTwoProbes;
    r.masks = 3;
    r.dialogField = "dialoglv2";
    r.rescues = true;
    r.collectibles = r.point1 = r.waterTrigger = true;
    return r;
}

SwapRow swap2Button() {
    SwapRow r = two("Two-quad controller (red and violet): the rescue opens the door at once and reveals the swap control with a hint.");
    r.layout = join(kTwoLayoutHead, {S::Sound, S::Audio, S::Anims, S::Canvas, S::Dialog, S::Hud, S::Hint, S::Peffect,
                                     S::SwapStateField});
    // The first list opens the door and removes the captive; the second holds the waits of the
    // camera pan. By its waits the view returns at 3.5 s and the hint goes at 7.5 s.
    r.rescue = {{{R::StartPan}, {R::OpenDoor}, {R::EffectAtGrey}, {R::DestroyGrey}, {R::DestroyPeffect}},
                {{R::TakeView}, {R::Wait, 3.5}, {R::GiveBack}, {R::ShowSwap}, {R::ShowHint}, {R::Wait, 4}, {R::DestroyHint}}};
    r.contactRelease = kSpikes;
    return r;
}

SwapRow swap2ButtonLv4() {
    SwapRow r = two("Level 4's two-quad controller: the rescue pans after 0.6 s and opens the door 1.5 s later.");
    r.dialogField = "dialoglv4";
    r.layout = join(kTwoLayoutHead, {S::Rig, S::Sound, S::Audio, S::Anims, S::Canvas, S::Dialog, S::Hud, S::Peffect,
                                     S::SwapStateField});
    // The door step sits in the timed list here, after waits of 0.6 and 1.5 s, so it opens at 2.1
    // s and the view returns at 5.6 s.
    r.rescue = {{{R::DestroyGrey}, {R::DestroyPeffect}, {R::EffectAtGrey}, {R::RigOff}, {R::StartPan}},
                {{R::Wait, 0.6}, {R::TakeView}, {R::Wait, 1.5}, {R::OpenDoor}, {R::Wait, 3.5}, {R::GiveBack}, {R::ShowSwap}}};
    r.contactRelease = kSpikesEnemy;
    return r;
}

SwapRow swap2ButtonLv5() {
    SwapRow r = two("Level 5's two-quad controller (red and orange): the freed quad appears in an effect where the orange quad stands.");
    r.roles = {"red", "orange"};
    r.quads = {kRed2, orangeAsViolet()};
    r.dialogField = "dialoglv5";
    r.layout = join(kTwoLayoutHead, {S::Sound, S::Audio, S::Anims, S::Canvas, S::Dialog, S::Hud, S::Peffect, S::SwapStateField});
    // The effect belongs at the orange quad, not at the captive. The waits put the view change at
    // 0.7 s, the door at 1.7 s and the return at 5.2 s.
    r.rescue = {{{R::DestroyGrey}, {R::DestroyPeffect}, {R::EffectAtOrange}, {R::StartPan}},
                {{R::Wait, 0.7}, {R::TakeView}, {R::Wait, 1}, {R::OpenDoor}, {R::Wait, 3.5}, {R::GiveBack}, {R::ShowSwap}}};
    r.contactRelease = kSpikesEnemy;
    return r;
}

SwapRow swapPalyers() {
    SwapRow r;
    r.doc = "Plain two-quad controller: one handler toggles red and violet; no sound, no pause; Escape leaves for the main menu.";
    r.roles = {"red", "violet"};
    // No animator or jump flag is named, which is fine only because sound is off below: serve()
    // touches the animator just for rows with sound.
    r.quads = {{.body = "redplayer", .speed = "speed", .jumpspeed = "jumpspeed1", .radius = "radius",
                .groundcheck = "groundcheck1", .marker = "redpointer", .jumpspeedDefault = 9, .radiusDefault = 0.01f,
                .indexDefault = 0},
               {.body = "violetplayer", .speed = "speed2", .jumpspeed = "jumpspeed2", .radius = "radius2",
                .groundcheck = "grouncheck2", .marker = "violetpointer", .jumpspeedDefault = 11,
                .radiusDefault = 0.2f, .indexDefault = 1}};
    r.probes = kTwoProbes;
    r.masks = 3;
    r.layout = {S::Bodies, S::Speeds, S::Jumps, S::Masks, S::Radii, S::Checks, S::Probes, S::PlayerCheck,
                S::SwapBool, S::Inputs5, S::Smoothing, S::Rescue, S::Gravity, S::SwapButton, S::Markers,
                S::Door, S::Cameras};
    // Toggle selects through swapOn instead of comparing index fields, so this row works for two
    // quads only: slot 0 or slot 1.
    r.selection = Selection::Toggle;
    r.sound = false;
    r.escape = EscapeKey::MainMenu;
    r.rescues = true;
    // ShowSwap is in the first list, so the swap control does not wait for the pan to end as it
    // does in the other rescues.
    r.rescue = {{{R::StartPan}, {R::OpenDoor}, {R::ShowSwap}, {R::EffectAtGrey}, {R::DestroyGrey}},
                {{R::TakeView}, {R::Wait, 3.5}, {R::GiveBack}}};
    return r;
}

const std::vector<Section> kThreeHead{S::Bodies, S::Speeds, S::Jumps, S::Masks, S::Radii, S::Checks, S::Probes,
                                      S::Inputs3, S::Smoothing, S::SwapInt, S::Indices, S::Gravity, S::Rescue,
                                      S::Markers, S::Door, S::Cameras, S::SwapButton, S::Rig, S::Sound, S::Audio,
                                      S::Anims};

SwapRow swap3ButtonLv6() {
    SwapRow r;
    r.doc = "Three-quad controller (red, violet, orange) with the pause toggle and the rescue.";
    r.roles = {"red", "violet", "orange"};
    r.quads = {kRed2, kViolet2, kOrange3};
    // Red is grounded by masks 1, 2 and 4, violet by 1, 3 and 4, and orange by 1, 2 and 3. The
    // order of the pairs also fixes which entry of grounded each result lands in.
    r.probes = {{0, 1}, {1, 1}, {0, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {0, 4}, {1, 4}};
    r.masks = 4;
    r.layout = join(kThreeHead, {S::Hud, S::Peffect, S::SwapStateField});
    r.rescues = true;
    // A slot number, here orange: rescueTest() lets this quad free the captive as well as red. A
    // negative value means red alone.
    r.rescueAlso = 2;
    r.rescue = {{{R::RigOff}, {R::StartPan}, {R::EffectAtGrey}, {R::DestroyGrey}, {R::DestroyPeffect}}, threePan()};
    r.contactRelease = {"Spikes", "Enemy", "Water"};
    r.collectibles = r.waterTrigger = true;
    return r;
}

SwapRow swap3ButtonLv8() {
    SwapRow r;
    r.doc = "Three-quad controller (red, blue, orange): the red quad rides the blue one; the music stops.";
    // Starts from a copy of the violet row, so whatever is not replaced below, such as the ground
    // check, the animator and the defaults, stays as it is for violet.
    QuadRow blue = kViolet2;
    blue.body = "blueplayer";
    blue.speed = "speedblue";
    blue.jumpspeed = "jumpspeedblue";
    blue.radius = "radiusblue";
    blue.index = "swapblue";
    blue.jumpFlag = "jumpblue";  // marker stays `violetpointer`, handler `Violet`
    r.roles = {"red", "blue", "orange"};
    // Blue must stay in slot 1, because the Lv8 riding rule parents red to quads[1] and compares
    // swap with 1.
    r.quads = {kRed2, blue, kOrange3};
    // Mask 5 is tested for blue alone, through {1, 5}; the other pairs are those of level 6.
    r.probes = {{0, 1}, {1, 1}, {0, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {0, 4}, {1, 4}, {1, 5}};
    r.masks = 5;
    r.layout = join(kThreeHead, {S::Canvas, S::Dialog, S::Hud, S::SwapStateField});
    r.dialogField = "dialoglv8";
    r.stopsMusic = true;
    r.rescues = true;
    r.rescueAlso = 2;
    r.rescue = {{{R::RigOff}, {R::StartPan}, {R::EffectAtGrey}, {R::DestroyGrey}}, threePan()};
    r.riding = Riding::Lv8;
    r.contactRelease = {"Spikes", "Water"};
    r.collectibles = r.point2 = r.waterTrigger = true;
    return r;
}

SwapRow swap3Plain(const char* doc, Selection selection, Riding riding) {
    SwapRow r;
    r.doc = doc;
    r.roles = {"red", "orange", "blue"};
    // Blue takes slot 2 here, unlike in the rows with Lv8 or Swap4 riding, since the AnyBox and
    // BlueBox rules read quads[2].
    r.quads = {{.body = "redplayer", .speed = "speedred", .jumpspeed = "jumpspeedred", .radius = "radiusred",
                .groundcheck = "groundcheck1", .index = "swapred", .marker = "redpointer", .handler = "Red",
                .jumpspeedDefault = 5.5f, .radiusDefault = 0.01f, .indexDefault = 0},
               {.body = "orangeplayer", .speed = "speedorange", .jumpspeed = "jumpspeedorange",
                .radius = "radiusorange", .groundcheck = "groundcheck2", .index = "swaporange",
                .marker = "orangepointer", .handler = "Orange", .jumpspeedDefault = 6.5f, .radiusDefault = 0.2f,
                .indexDefault = 1},
               {.body = "blueplayer", .speed = "speedblue", .jumpspeed = "jumpspeedblue", .radius = "radiusblue",
                .groundcheck = "groundcheck3", .index = "swapblue", .marker = "bluepointer", .handler = "Blue",
                .jumpspeedDefault = 4.5f, .radiusDefault = 0.2f, .indexDefault = 2}};
    r.probes = {{0, 1}, {1, 1}, {0, 2}, {1, 3}, {2, 4}, {0, 5}, {1, 6}, {2, 7}};
    r.masks = 7;
    r.layout = {S::Bodies, S::Speeds, S::Jumps, S::Masks, S::Radii, S::Checks, S::Probes, S::Inputs3,
                S::Smoothing, S::Anchors, S::SwapInt, S::Indices, S::Gravity};
    r.selection = selection;
    // A body marker is placed at the selected quad's anchor. slot() offers anchors for the first
    // three slots only, so a row with a fourth quad cannot use this kind.
    r.marker = MarkerKind::Body;
    r.sound = false;
    r.escape = EscapeKey::MainMenu;
    r.riding = riding;
    return r;
}

SwapRow swap4button() {
    SwapRow r;
    r.doc = "Four-quad controller (red, blue, orange, violet) with the rescue, riding and the film's release.";
    r.roles = {"red", "blue", "orange", "violet"};
    // Blue keeps slot 1 for the Swap4 riding rule, and orange keeps slot 2 for rescueAlso. Violet
    // is added last so that neither number has to move.
    r.quads = {kRed2,
               {.body = "blueplayer", .speed = "speedblue", .jumpspeed = "jumpspeedblue", .radius = "radiusblue",
                .groundcheck = "groundcheck2", .index = "swapblue", .marker = "violetpointer", .anim = "anim2",
                .jumpFlag = "jumpblue", .handler = "Blue", .jumpspeedDefault = 6.5f, .radiusDefault = 0.2f,
                .indexDefault = 1},
               {.body = "orangeplayer", .speed = "speedorange", .jumpspeed = "jumpspeedorange",
                .radius = "radiusorange", .groundcheck = "groundcheck3", .index = "swaporange",
                .marker = "orangepointer", .anim = "anim3", .jumpFlag = "jumporange", .handler = "Orange",
                .jumpspeedDefault = 6.5f, .radiusDefault = 0.2f, .indexDefault = 2},
               {.body = "violetplayer", .speed = "speedviolet", .jumpspeed = "jumpspeedviolet",
                .radius = "radiusviolet", .groundcheck = "groundcheck4", .index = "swapviolet", .marker = "vp",
                .anim = "anim4", .jumpFlag = "jumpviolet", .handler = "Violet", .jumpspeedDefault = 6.5f,
                .radiusDefault = 0.2f, .indexDefault = 3}};
    // Red gains mask 6 and orange mask 7, while violet has masks 8 to 11 to itself. The mask count
    // below must reach at least 11.
    r.probes = {{0, 1}, {1, 1}, {0, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {0, 4},
                {1, 4}, {1, 5}, {0, 6}, {2, 7}, {3, 8}, {3, 9}, {3, 10}, {3, 11}};
    r.masks = 11;
    r.layout = join(kThreeHead, {S::Canvas, S::Dialog, S::Hud, S::Peffect, S::SwapStateField, S::Film});
    r.dialogField = "dialoglv9";
    r.stopsMusic = true;
    r.rescues = true;
    r.rescueAlso = 2;
    r.rescue = {{{R::RigOff}, {R::StartPan}, {R::EffectAtGrey}, {R::DestroyGrey}, {R::DestroyPeffect}}, threePan()};
    r.riding = Riding::Swap4;
    r.contactRelease = {"Spikes", "Water"};
    // Water releases through contactRelease in this row, not through a trigger; spikesFilm adds a
    // trigger on spikes that also depends on the film's colour.
    r.collectibles = r.point1 = r.spikesFilm = true;
    return r;
}

SwapRow swap4ButtonLv15() {
    // Begins as a copy of the four-quad row, so probes, masks, dialog field and the stopped music
    // carry over. A change to swap4button() therefore reaches this level too unless it is
    // overridden below.
    SwapRow r = swap4button();
    r.doc = "Level 15's controller (red, two violets, orange); the second violet quad is held only while it is selected itself.";
    r.roles = {"red", "violet", "orange", "violet2"};
    // With heldByOthers false, serve() leaves the sideways speed of the second violet quad alone
    // while another quad is selected; the first three are stopped.
    r.quads = {kRed2,
               {.body = "violetplayer1", .speed = "speedviolet1", .jumpspeed = "jumpspeedviolet1",
                .radius = "radiusviolet1", .groundcheck = "groundcheck2", .index = "swapviolet1",
                .marker = "violetpointer1", .anim = "anim2", .jumpFlag = "jumpviolet", .handler = "Violet1",
                .jumpspeedDefault = 6.5f, .radiusDefault = 0.2f, .indexDefault = 1},
               {.body = "orangeplayer", .speed = "speedorange", .jumpspeed = "jumpspeedorange",
                .radius = "radiusorange", .groundcheck = "groundcheck3", .index = "swaporange",
                .marker = "orangepointer", .anim = "anim3", .jumpFlag = "jumporange", .handler = "Orange",
                .jumpspeedDefault = 6.5f, .radiusDefault = 0.2f, .indexDefault = 2},
               {.body = "violetplayer2", .speed = "speedviolet2", .jumpspeed = "jumpspeedviolet2",
                .radius = "radiusviolet2", .groundcheck = "groundcheck4", .index = "swapviolet2",
                .marker = "violetpointer2", .anim = "anim4", .jumpFlag = "jumpviolet", .handler = "Violet2",
                .jumpspeedDefault = 6.5f, .radiusDefault = 0.2f, .indexDefault = 3, .heldByOthers = false}};
    r.layout = {S::Bodies, S::Speeds, S::Jumps, S::Masks, S::Radii, S::Checks, S::Probes, S::Inputs3,
                S::Smoothing, S::SwapInt, S::Indices, S::Gravity, S::Markers, S::Sound, S::Audio, S::Anims,
                S::Canvas, S::Dialog, S::Hud, S::SwapStateField};
    // The inherited rescue, riding and film settings have to be switched off one by one, because
    // the copied row has them on.
    r.rescues = false;
    r.rescueAlso = -1;
    r.rescue = {};
    r.riding = Riding::None;
    r.contactRelease = kSpikes;
    r.collectibles = r.point1 = r.point2 = r.waterTrigger = true;
    r.spikesFilm = false;
    return r;
}

}  // namespace

// These rows are built at start-up in the order they are written in this file, so the shared
// quads, probes and section lists must stay above them.
const SwapRow kSwap2Button = swap2Button();
const SwapRow kSwap2ButtonLv4 = swap2ButtonLv4();
const SwapRow kSwap2ButtonLv5 = swap2ButtonLv5();
const SwapRow kSwapPalyers = swapPalyers();
const SwapRow kSwap3ButtonLv6 = swap3ButtonLv6();
const SwapRow kSwap3ButtonLv8 = swap3ButtonLv8();
const SwapRow kSwap3Button = swap3Plain(
    "Plain three-quad controller (red, orange, blue): a marker body follows the selection; the red quad rides the blue one.",
    Selection::Index, Riding::AnyBox);
const SwapRow kSwap3Players = swap3Plain(
    "Plain three-quad controller switched on by a button: `Swap` counts through red, orange and blue.",
    Selection::Cycle, Riding::BlueBox);
const SwapRow kSwap4button = swap4button();
const SwapRow kSwap4ButtonLv15 = swap4ButtonLv15();

// ---- One quad's fields -----------------------------------------------------------------

struct SwapController::Slot {
    // A Slot is a short-lived view of one quad. Its references reach the controller's own fields,
    // whereas speed, jumpspeed, radius, index and the stop values are copies, so writing to those
    // would change nothing in the controller.
    rt::Ref<rt::Body>& body;
    float speed, jumpspeed, radius;
    rt::Ref<rt::Node>& groundcheck;
    int index;
    rt::Ref<rt::Object>& pointer;
    // Null for the fourth quad, so check the marker kind or the slot number before following it.
    rt::Ref<rt::Node>* anchor;
    rt::Ref<rt::Animator>& anim;
    const QuadRow& row;
    float stopRight, stopLeft;
};

// Gives each quad the tuning its row prescribes. Speed is not among the defaults, and quads beyond
// the row's list are left as they were.
SwapController::SwapController(const SwapRow& row) : row_(row) {
    for (size_t k = 0; k < row.quads.size(); ++k) {
        quads[k].jumpspeed = row.quads[k].jumpspeedDefault;
        quads[k].radius = row.quads[k].radiusDefault;
        quads[k].index = row.quads[k].indexDefault;
    }
}

// Slot 0 brakes with smoothingxr and smoothingxl; all the other slots share the second pair, so
// tuning that pair changes every quad but red. The caller must pass a valid slot, as k is not
// checked.
SwapController::Slot SwapController::slot(int k) {
    Quad& q = quads[k];
    const bool isRed = k == 0;
    return {q.body, q.speed, q.jumpspeed, q.radius, q.groundcheck, q.index, q.pointer, k < 3 ? &q.anchor : nullptr,
            q.anim, row_.quads[k], isRed ? smoothingxr : smoothingxr2, isRed ? smoothingxl : smoothingxl2};
}

// Outside Toggle, a quad is matched by its index field and not by its position, and the first
// match wins if two are equal. The result is -1 when no quad carries the current number, and
// callers must handle that.
int SwapController::selectedSlot() const {
    if (row_.selection == Selection::Toggle) return swapOn ? 1 : 0;
    for (size_t k = 0; k < row_.quads.size(); ++k)
        if (quads[k].index == swap) return static_cast<int>(k);
    return -1;
}

// ---- Scene start, the step, quit -------------------------------------------------------

void SwapController::onStart() {
    if (row_.selection == Selection::Toggle) {
        playercheck = true;
        swapOn = false;
    } else {
        // Copies red's index rather than assuming 0, so red is selected at the start even if its
        // index field was set to another number.
        swap = quads[0].index;
    }
    if (row_.sound) {
        // Rows without sound leave pool_ null, which serve() and onQuit() both check for.
        pool_ = std::make_unique<rt::SoundPool>(engine().audio(), 16);
        fileid = pool_->load("jumpred.wav", false);
    }
    if (row_.stopsMusic) {
        auto* music = scene().find<MusicManager>();
        // A row that stops the music requires a MusicManager in its scene; a missing one is
        // reported here instead of being skipped.
        if (!music) rt::raiseMissing("no MusicManager in the scene");
        music->StopMusic();
    }
}

void SwapController::onStep() {
    // All quads are probed, not just the selected one. Results are stored per probe row rather
    // than per quad, so serve() has to pick out those of its own slot.
    for (size_t n = 0; n < row_.probes.size(); ++n) {
        const ProbeRow& p = row_.probes[n];
        Slot q = slot(p.quad);
        // Mask numbers in the table start at 1 and the array at 0, so a 0 in a probe row would
        // read before the array.
        grounded[n] = groundProbe(*q.groundcheck, q.radius, masks[p.mask - 1]);
    }
    // Read once and used for the whole step, so jump, gravity and running all act on the same
    // quad. With -1 nobody is moved, but gravity, Escape and the rescue are still handled.
    const int k = selectedSlot();
    if (k >= 0) serve(k);
    if (!jump)
        for (size_t i = 0; i < row_.quads.size(); ++i) slot(static_cast<int>(i)).body->setGravityScale(gravity);
    // Mirrors the choice for the toggle controller: true while red is selected.
    if (row_.selection == Selection::Toggle) playercheck = k == 0;
    if (k >= 0) {
        Slot q = slot(k);
        // Each side is decided on its own: with only right held, the stop-left rule still runs
        // after runRight in the same step.
        if (downr) runRight(*q.body, q.speed);
        else stopRight(*q.body, q.stopRight);
        if (downl) runLeft(*q.body, q.speed);
        else stopLeft(*q.body, q.stopLeft);
    }
    // The run and jump keys press the on-screen buttons (rt::Ui), so they do nothing while those are hidden.
    if (engine().input().pressed(rt::Key::Escape) && !comingNextUp()) escape();
    // Comes last, so a rescue that starts in this step finds the quads already served.
    if (row_.rescues) rescueTest();
}

// Marker, hold, jump and landing flag for the selected quad.
void SwapController::serve(int k) {
    const int n = static_cast<int>(row_.quads.size());
    Slot q = slot(k);
    // Rows of this kind give each quad its own pointer object, so the others are hidden before the
    // selected one is shown. The other kind moves one shared Pointer.
    if (row_.marker == MarkerKind::Objects) {
        for (int i = 0; i < n; ++i)
            if (i != k) slot(i).pointer->hide();
        q.pointer->show();
    } else {
        Pointer->setPosition((*q.anchor)->position());
    }
    for (int i = 0; i < n; ++i) {
        if (i == k || !row_.quads[i].heldByOthers) continue;
        rt::Body& held = *slot(i).body;
        // Only the sideways speed is cleared. A quad that was swapped away in mid-air keeps its
        // vertical speed and goes on falling.
        held.setVelocity({0, held.velocity().y});
    }
    bool onGround = false;
    for (size_t n = 0; n < row_.probes.size(); ++n)
        if (row_.probes[n].quad == k && grounded[n]) onGround = true;
    // Jump timing is kept once for the whole controller, so it is dropped when the selection
    // changes; otherwise what was noted for the previous quad could count for the new one.
    if (k != jumpsSlot_) jumps_.forget();
    jumpsSlot_ = k;
    if (jumps_.take(jump, onGround, *q.body)) {
        if (row_.sound) {
            q.anim->set(q.row.jumpFlag, true);
            streamID = pool_ ? pool_->play(fileid, 1.0f, -1, 1, 0, 1.0f) : 0;
        }
        game::jump(*q.body, q.jumpspeed);
    }
    // Tested after the jump and in every step, not only on landing: a quad rising at 1.0 keeps the
    // flag, while one at 0.1, at rest or falling loses it.
    if (row_.sound && q.body->velocity().y < 0.2f) q.anim->set(q.row.jumpFlag, false);
}

void SwapController::escape() {
    // Leaves before any pause field is touched, so rows of this kind need a GameManager but
    // neither pause nor swapstate.
    if (row_.escape == EscapeKey::MainMenu) {
        // The one game manager of the scene takes the player back to the menu.
        GameManager* manager = scene().find<GameManager>();
        if (!manager) rt::raiseMissing("no GameManager in the scene");
        manager->LevelCompleted();
        return;
    }
    // Has to be read before togglePause() changes the panel, or the resume and pause calls below
    // would be the wrong way round.
    const bool wasOpen = pause->shownSelf() && pause->shown();
    togglePause({&pause, {&pausebuton, &collectible1, &collectible2, &collectible3, &right, &left, &j}});
    if (wasOpen) swapstate->CheckSwapStateResume();
    else swapstate->CheckSwapStatePause();
}

void SwapController::Swap() {
    if (row_.selection == Selection::Toggle) {
        swapOn = !swapOn;
    } else {
        // Counts 0, 1, 2 and back to 0 for three quads. selectedSlot() looks for this number in
        // the index fields, so these should be 0 to n-1, each used once, for every press to select
        // a quad.
        swap += 1;
        if (swap > static_cast<int>(row_.quads.size()) - 1) swap = 0;
    }
}

void SwapController::onQuit() {
    if (!pool_) return;
    // The sound is unloaded while the pool still exists; release() comes after it.
    pool_->unload(fileid);
    pool_->release();
}

// ---- The rescue ------------------------------------------------------------------------

void SwapController::rescueTest() {
    // Once the captive is gone there is nothing to free; a level without one never frees.
    if (!grey) return;
    const rt::Vec2 captive = grey->position();
    // Both limits are excluded, so a quad exactly at miny or maxy does not count. The height is
    // compared with this fixed band, not with the captive.
    auto inBand = [&](int k) {
        const float y = slot(k).body->position().y;
        return y > miny && y < maxy;
    };
    // Looks at the horizontal distance only; height is left to the band test.
    auto near = [&](int k) { return std::abs(slot(k).body->position().x - captive.x) < mindistance; };
    bool band = inBand(0), close = near(0);
    if (row_.rescueAlso >= 0) {
        band = band || inBand(row_.rescueAlso);
        close = close || near(row_.rescueAlso);
    }
    // This is tested in every step, so something must end it: each rescuing row has DestroyGrey in
    // its first list, and the check on grey at the top then stops further rescues.
    if (!band || !close) return;
    // Holds pointers to this controller's fields and is kept as a member, since the timeline goes
    // on after this call. The orange pointer means slot 1, which is orange in level 5, the one row
    // that uses EffectAtOrange.
    parts_ = {.owner = this, .fields = this, .hasRig = hasRig(), .swapanim = &swapanim, .hintanim = &hintanim,
              .red = &quads[0].body, .orange = &quads[1].body};
    if (parts_.hasRig) parts_.rig = rig();
    rescue(parts_, row_.rescue);
}

// ---- Contacts and triggers -------------------------------------------------------------

void SwapController::onContactBegin(const rt::Contact& other) {
    // The tags in each list differ from one another, so one contact releases at most once. Riding
    // is still examined afterwards.
    for (const char* tag : row_.contactRelease)
        if (other.tag() == tag) release();
    ride(other, true);
}

void SwapController::onContactContinue(const rt::Contact& other) { ride(other, false); }

void SwapController::onContactEnd(const rt::Contact& other) { rideEnds(other); }

namespace {

// Separates the box a rider may stand on from other shapes, whose contact detaches the rider in
// ride().
bool isBox(const rt::Contact& c) { return c.other->kind() == rt::ShapeKind::Box; }

}  // namespace

// The red quad's own rider rule: attached to the blue quad on its box, loose on its circles.
void SwapController::ride(const rt::Contact& other, bool begins) {
    if (row_.riding == Riding::None) return;
    rt::Object& redQuad = quads[0].body->object();
    const std::string& tag = other.tag();
    switch (row_.riding) {
    case Riding::None:
        return;
    case Riding::Lv8:
    case Riding::Swap4: {
        // Level 8 also accepts the violet tag, but the parent is still the quad in slot 1.
        const bool counts = tag == "BluePLayer" || (row_.riding == Riding::Lv8 && tag == "VioletPlayer");
        if (!counts) return;
        if (!isBox(other)) {
            redQuad.setParent(nullptr);
            return;
        }
        if (!fromAbove(*other.self, *other.other)) return;
        redQuad.setParent(&quads[1].body->object());
        const int top = row_.riding == Riding::Lv8 ? 2 : 3;
        // While blue is selected red becomes kinematic; with any other valid number it is set
        // back. Continuing contacts run this again, so swapping in mid-ride takes effect without a
        // new landing. A number beyond top changes nothing.
        if (swap == 1) setRiderKinematic(*quads[0].body, true);
        else if (swap >= 0 && swap <= top) setRiderKinematic(*quads[0].body, false);
        if (!begins) engine().log().write("yes");
        return;
    }
    case Riding::AnyBox:
    case Riding::BlueBox: {
        if (!isBox(other)) {
            redQuad.setParent(nullptr);
            engine().log().write(begins ? "Working" : "yes");
            return;
        }
        // Slot 2 is blue in the plain three-quad rows, the only ones that use these two rules.
        rt::Body& blue = *quads[2].body;
        // Only the blue quad's own boxes carry: a red quad standing on box-shaped ground must not
        // be dragged about by the blue quad.
        const bool onBlue = row_.riding == Riding::BlueBox ? tag == "BluePLayer" : other.otherBody() == &blue;
        if (onBlue && fromAbove(*other.self, *other.other)) redQuad.setParent(&blue.object());
        return;
    }
    }
}

void SwapController::rideEnds(const rt::Contact& other) {
    const std::string& tag = other.tag();
    // The two plain riding rules are absent on purpose of this test: for them the parent is
    // cleared in ride(), on contact with a shape that is not a box.
    const bool counts = (row_.riding == Riding::Lv8 && (tag == "BluePLayer" || tag == "VioletPlayer")) ||
                        (row_.riding == Riding::Swap4 && tag == "BluePLayer");
    if (!counts) return;
    letGo(*quads[0].body, quads[1].body->object());
}

void SwapController::onTriggerEnter(const rt::Contact& other) {
    const std::string& tag = other.tag();
    // The row's flags decide which tags matter, so a level ignores a trigger it did not ask for
    // even when the tag is present.
    if (row_.collectibles && tag == "Colectibles") a->play();
    if (row_.point1 && tag == "point1") point(false);
    if (row_.point2 && tag == "point2") point(true);
    if (row_.waterTrigger && tag == "Water") release();
    if (row_.spikesFilm && tag == "Spikes") {
        const rt::Color c = film->color;
        // Spikes release only while the film's colour equals the orange or the blue reference;
        // with another colour the quads pass without a release.
        if (c == orangecolor->color || c == bluecolor->color) release();
    }
}

void SwapController::point(bool second) {
    // Needed for both points, so a row that sets point1 or point2 depends on DialogCanvas; the
    // rows above that do so also list S::Canvas in their layout.
    DialogCanvas->show();
    if (second) narration().point2();
    else narration().point1();
}

RT_REGISTER(Swap2Button);
RT_REGISTER(Swap2ButtonLv4);
RT_REGISTER(Swap2ButtonLv5);
RT_REGISTER(SwapPalyers);
RT_REGISTER(Swap3ButtonLv6);
RT_REGISTER(Swap3ButtonLv8);
RT_REGISTER(Swap3Button);
RT_REGISTER(Swap3Players);
RT_REGISTER(Swap4button);
RT_REGISTER(Swap4ButtonLv15);

}  // namespace game
