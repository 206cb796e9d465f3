#pragma once
// A member's declared fields: the sections of its layout, in order, under its own names.
#include <string>

#include "game/quads/swap_controller.h"

namespace game {

// Needs the member class C as a parameter because `cm` and `dialog` live there. The row may have
// at most kMaxQuads quads, kMaxMasks masks and kMaxProbes probes, the sizes of the arrays that the
// slots point into.
template <class C>
void SwapController::declareFields(rt::Declare<C>& d, const SwapRow& row) {
    using S = SwapController;
    d.doc(row.doc);
    using Q = SwapController::Quad;
    // One handler per slot: select<K> carries the slot number in its type and sets `swap` to that
    // quad's indexDefault. The loop over the quads indexes this table, so it must stay as long as
    // kMaxQuads.
    void (S::*selects[])() = {&S::select<0>, &S::select<1>, &S::select<2>, &S::select<3>};

    const size_t n = row.quads.size();
    // A quad's fields default to its role (its body, animator), or to a path below it.
    auto quad = [&row](size_t i, const char* below = "") {
        // There may be fewer roles than quads; a slot past the last role gets an empty default. A
        // role "red" with "/GroundCheck" below it gives "red/GroundCheck".
        return i < row.roles.size() ? rt::FieldDefault{std::string(row.roles[i]) + below, ""} : rt::FieldDefault{};
    };
    for (Section s : row.layout) {
        // There is no default case, so a Section added to the enum declares nothing until it gets
        // a case here.
        switch (s) {
        case Section::Bodies:
            for (size_t i = 0; i < n; ++i) d.slot(row.quads[i].body, &S::quads, i, &Q::body, "a quad's body", quad(i));
            break;
        case Section::Speeds:
            for (size_t i = 0; i < n; ++i)
                d.slot(row.quads[i].speed, &S::quads, i, &Q::speed, "run factor: run velocity is speed × the fixed step");
            break;
        case Section::Jumps:
            for (size_t i = 0; i < n; ++i)
                d.slot(row.quads[i].jumpspeed, &S::quads, i, &Q::jumpspeed, "jump velocity is jumpspeed × the quad's gravity scale");
            break;
        case Section::Masks:
            for (int m = 0; m < row.masks; ++m) {
                // The first mask has no number: three masks are named whatisground, whatisground2
                // and whatisground3 and held in masks[0] to masks[2]. `name` ends with each pass
                // of the loop, so its c_str() is good for that pass only.
                const std::string name = m == 0 ? "whatisground" : "whatisground" + std::to_string(m + 1);
                d.slot(name.c_str(), &S::masks, size_t(m), "layers of a ground probe");
            }
            break;
        case Section::Radii:
            for (size_t i = 0; i < n; ++i) d.slot(row.quads[i].radius, &S::quads, i, &Q::radius, "ground probe radius");
            break;
        case Section::Checks:
            for (size_t i = 0; i < n; ++i)
                d.slot(row.quads[i].groundcheck, &S::quads, i, &Q::groundcheck, "ground-check point at the quad's foot", quad(i, "/GroundCheck"));
            break;
        case Section::Probes:
            for (size_t r = 0; r < row.probes.size(); ++r) {
                // Unlike the masks, the first probe is numbered too: r = 0 gives isgrounded1.
                const std::string name = "isgrounded" + std::to_string(r + 1);
                d.slot(name.c_str(), &S::grounded, r, "result of the last ground probe");
            }
            break;
        case Section::Inputs5:
            d.field("downr", &S::downr, "run right is held")
                .field("upr", &S::upr, "not read")
                .field("downl", &S::downl, "run left is held")
                .field("upl", &S::upl, "not read")
                .field("jump", &S::jump, "jump is held");
            break;
        case Section::Inputs3:
            d.field("downr", &S::downr, "run right is held")
                .field("downl", &S::downl, "run left is held")
                .field("jump", &S::jump, "jump is held");
            break;
        case Section::Smoothing:
            d.field("smoothingxr", &S::smoothingxr, "red quad's braking after a rightward run")
                .field("smoothingxl", &S::smoothingxl, "red quad's stop-left term")
                .field("smoothingxr2", &S::smoothingxr2, "the other quads' braking after a rightward run")
                .field("smoothingxl2", &S::smoothingxl2, "the other quads' stop-left term");
            break;
        case Section::PlayerChecks:
            d.field("playercheck", &S::playercheck, "not read").field("playercheck2", &S::playercheck2, "not read");
            break;
        case Section::PlayerCheck:
            d.field("playercheck", &S::playercheck, "true while the red quad is the one that runs");
            break;
        case Section::SwapBool:
            // The public name `swap` stands for two different members: the bool `swapOn` here, the
            // int `swap` under SwapInt. A layout should list just one of the two sections, or the
            // name is declared twice.
            d.field("swap", &S::swapOn, "false selects the red quad, true the violet quad");
            break;
        case Section::SwapInt:
            d.field("swap", &S::swap, "index of the selected quad");
            break;
        case Section::Indices:
            for (size_t i = 0; i < n; ++i)
                if (row.quads[i].index) d.slot(row.quads[i].index, &S::quads, i, &Q::index, "this quad's index");
            break;
        case Section::Gravity:
            d.field("gravity", &S::gravity, "gravity scale of every quad while jump is not held");
            break;
        case Section::Red:
            d.field("red", &S::red, "not read");
            break;
        case Section::Rescue:
            d.field("grey", &S::grey, "the captive quad")
                .field("mindistance", &S::mindistance, "horizontal distance below which the rescue fires")
                .field("effect", &S::effect, "spawned by the rescue")
                .field("miny", &S::miny, "height band of the rescue: low end")
                .field("maxy", &S::maxy, "height band of the rescue: high end");
            break;
        case Section::Markers:
            // The row's `marker` string serves as both the field name and the default role. It is
            // not tested for null, so a layout with this section needs a marker for each quad.
            for (size_t i = 0; i < n; ++i)
                d.slot(row.quads[i].marker, &S::quads, i, &Q::pointer, "selection marker over a quad", rt::role(row.quads[i].marker));
            break;
        case Section::Anchors:
            // Here the row's `marker` names a node instead of an object. Only slots 0 to 2 get
            // one, so a member with four quads declares three anchors.
            for (size_t i = 0; i < n && i < 3; ++i)
                d.slot(row.quads[i].marker, &S::quads, i, &Q::anchor, "where the marker goes while this quad is selected");
            d.field("Pointer", &S::Pointer, "the one selection marker");
            break;
        case Section::Door:
            d.field("Door", &S::Door, "the captive's door").field("D", &S::D, "destroyed 3 s after the door opens");
            break;
        case Section::Cameras:
            d.field("c1", &S::c1, "play camera").field("c2", &S::c2, "rescue camera");
            break;
        case Section::SwapButton:
            d.field("swapbutton", &S::swapbutton, "the swap control, revealed by the rescue", rt::role("swap"));
            break;
        case Section::Rig:
            // Bound through C, because `cm` has the member's own rig type. For a member with NoRig
            // the branch is dropped at compile time, and the section adds no field.
            if constexpr (!std::is_same_v<typename C::RigType, NoRig>)
                d.field("cm", &C::cm, "the level's camera rig, off during the rescue's pan");
            break;
        case Section::Sound:
            d.field("fileid", &S::fileid, "id of jumpred.wav in the sound pool");
            break;
        case Section::Audio:
            d.field("a", &S::a, "played when the red quad touches a collectible", rt::role("red"));
            break;
        case Section::Anims:
            for (size_t i = 0; i < n; ++i)
                if (row.quads[i].anim) d.slot(row.quads[i].anim, &S::quads, i, &Q::anim, "a quad's animation", quad(i));
            break;
        case Section::Canvas:
            d.field("DialogCanvas", &S::DialogCanvas, "the narration canvas", rt::role("narration"));
            break;
        case Section::Dialog:
            // The field's name comes from the row, so `dialogField` must be set for a member that
            // has a narration type and lists this section.
            if constexpr (!std::is_same_v<typename C::DialogType, NoDialog>)
                d.field(row.dialogField, &C::dialog, "the level's narration", rt::role("narrator"));
            break;
        case Section::Hud:
            d.field("pause", &S::pause, "the pause menu", rt::role("pause"))
                .field("pausebuton", &S::pausebuton, "", rt::role("pausebuton"))
                .field("collectible1", &S::collectible1, "", rt::role("collectible1"))
                .field("collectible2", &S::collectible2, "", rt::role("collectible2"))
                .field("collectible3", &S::collectible3, "", rt::role("collectible3"))
                .field("right", &S::right, "", rt::role("right"))
                .field("left", &S::left, "", rt::role("left"))
                .field("j", &S::j, "", rt::role("j"));
            break;
        case Section::Hint:
            d.field("anim1", &S::hintanim, "the swap hint's animation")
                .field("swapanim", &S::swapanim, "the swap hint, shown with the swap control");
            break;
        case Section::Peffect:
            d.field("peffect", &S::peffect, "the effect around the captive");
            break;
        case Section::SwapStateField:
            d.field("swapstate", &S::swapstate, "keeps the swap control around pause", rt::role("swapstate"));
            break;
        case Section::Film:
            d.field("film", &S::film, "the level's colour film")
                .field("orangecolor", &S::orangecolor, "film colour that takes the red quad")
                .field("bluecolor", &S::bluecolor, "film colour that takes the red quad");
            break;
        }
    }
    // Done for each row, whatever its layout lists.
    declareInputOps(d);
    if (row.selection == Selection::Index) {
        for (size_t i = 0; i < n; ++i)
            if (row.quads[i].handler) d.op(row.quads[i].handler, selects[i]);
    } else {
        // Toggle and Cycle share this one operation, and any handler names in their quad rows go
        // unused.
        d.op("Swap", &S::Swap);
    }
}

}  // namespace game
