/*
 * Decides which camera shows the level and moves the rigs that follow a quad. Virtual-camera rigs
 * share one class driven by table rows and choose a view by priority, while the node-moving rigs
 * switch real cameras on and off and place their own node. In both kinds Swap only changes the
 * selection, and the next frame or fixed step applies it. ButtonTapCamera instead borrows the view
 * for a while through a PanView.
 */
#include "game/cameras/rigs.h"

#include "game/audio/music.h"
#include "runtime/engine.h"
#include "runtime/physics.h"

namespace game {

// ---- The rigs' table -------------------------------------------------------------------

const VcamRigRow kCameralv3{
    {"redplayer", "violetplayer"}, false, {{"swapred", 0, 0, "Red"}, {"swapviolet", 1, 1, "Violet"}}, 2};
const VcamRigRow kCameraMovement2{
    {"redplayer", "orangeplayer"}, true, {{"swapred", 0, 0, nullptr}, {"swaporange", 1, 1, nullptr}}, 2, 1};
// Violet and orange have different swap and camera numbers, 1 and 2 crossed over, so the selection
// cannot be used directly as a camera number.
const VcamRigRow kCameraLv6{{"redplayer", "violetplayer", "orangeplayer"},
                            false,
                            {{"swapred", 0, 0, "Red"}, {"swapviolet", 1, 2, "Violet"}, {"swaporange", 2, 1, "Orange"}},
                            3};
const VcamRigRow kCameraLv9{{},
                            false,
                            {{"swapred", 0, 0, "Red"},
                             {"swapblue", 1, 2, "Blue"},
                             {"swaporange", 2, 1, "Orange"},
                             {"swapviolet", 3, 3, "Violet"}},
                            4};
const VcamRigRow kCameraLv15{{},
                             false,
                             {{"swapred", 0, 0, "Red"},
                              {"swapviolet1", 1, 1, "Violet1"},
                              {"swaporange", 2, 2, "Orange"},
                              {"swapviolet2", 3, 3, "Violet2"}},
                             4};
// Its indices and Swap are kept for the level data; after the opening view c1 holds for good.
const VcamRigRow kCameralv14{
    {"redplayer", "orangeplayer"}, true, {{"swapred", 0, 0, nullptr}, {"swaporange", 1, 1, nullptr}}, 3, 1, true};

const CameraTrioRow kCamera_Movement{true, false};
const CameraTrioRow kCamera3{false, true};

// ---- Virtual-camera rigs ---------------------------------------------------------------

VcamRig::VcamRig(const VcamRigRow& row) : row_(row) {
    // Each component gets its own copy of the indices. onFrame matches the selection against these
    // copies, but still takes the camera number from the row.
    for (size_t i = 0; i < row.slots.size(); ++i) indices[i] = row.slots[i].index;
}

void VcamRig::onStart() {
    if (!row_.openingView) return;
    cameras[0]->priority = kIdlePriority;
    cameras[1]->priority = kIdlePriority;
    cameras[2]->priority = kLivePriority;
}

void VcamRig::onFrame() {
    // With an opening view the slots below are not consulted, so Swap changes the counter but not
    // the view.
    if (row_.openingView) return start(openingWait());
    for (size_t i = 0; i < row_.slots.size(); ++i) {
        // The first matching slot wins; if none matches, the priorities stay as they are.
        if (swap != indices[i]) continue;
        for (int k = 0; k < row_.cameras; ++k)
            cameras[k]->priority = k == row_.slots[i].camera ? kLivePriority : kIdlePriority;
        return;
    }
}

// One of these starts every frame; the first to finish ends the opening view, the rest
// hold c1 in it.
rt::Sequence VcamRig::openingWait() {
    co_await rt::wait(3);
    engine().log().write("wait initiated");
    cameras[2]->priority = kIdlePriority;
    cameras[0]->priority = kLivePriority;
}

// Counts from 0 to swapTop and wraps: with swapTop 1 the selection alternates between 0 and 1.
void VcamRig::Swap() {
    ++swap;
    if (swap > row_.swapTop) swap = 0;
}

// ---- Node-moving rigs ------------------------------------------------------------------

void followRed(rt::Node& rig, const rt::Node& red, float xoffset) {
    const rt::Vec2 at = red.position();
    rig.setPosition({at.x + xoffset, 0});
    // The node's height was just set to 0, so this runs whenever red is not at height 0, and one
    // offset serves both axes. With offset 1, red at (3, 2) puts the node at (4, 3), and red at
    // (3, 0) leaves it at (4, 0).
    if (at.y != rig.position().y) rig.setPosition({at.x + xoffset, at.y + xoffset});
}

void SimpleCameraMovement::declare(rt::Declare<SimpleCameraMovement>& d) {
    d.doc("Camera rig of a one-quad level: its node follows the red quad every fixed step.")
        .field("redplayer", &SimpleCameraMovement::redplayer, "the red quad", rt::role("red"))
        .field("xoffset", &SimpleCameraMovement::xoffset, "the node sits this far right of and above red");
}

void SimpleCameraMovement::onStep() { followRed(object(), *redplayer, xoffset); }

// The camera comes on before the music is looked for, so a level started without the main
// menu's music object still has its view.
void CameraTrio::onStart() {
    camera1->enabled = true;
    if (row_.stopsMusic) stopTaggedMusic(scene());
}

void CameraTrio::only(rt::Ref<rt::Camera>& on) {
    // Resolved before the others are switched off, so a missing camera is reported while the
    // current view is still on.
    rt::Camera& live = *on;
    for (auto* cam : {&camera1, &camera2, &camera3})
        if (cam != &on) (*cam)->enabled = false;
    // Enabled last, so a camera assigned to two of the fields still ends up on.
    live.enabled = true;
}

// Only the red selection moves the node; orange and blue just switch cameras. A selection that
// matches none of the three leaves everything unchanged.
void CameraTrio::onStep() {
    if (swap == swapred) {
        only(camera1);
        followRed(object(), *redplayer, xoffset);
    } else if (swap == swaporange) {
        only(camera2);
    } else if (swap == swapblue) {
        only(camera3);
    }
}

void CameraTrio::Swap() {
    ++swap;
    if (swap > 2) swap = 0;
}

void CM::declare(rt::Declare<CM>& d) {
    d.doc("Camera rig of a red-and-orange level: follows whichever quad is selected, with a camera each.")
        .field("redplayer", &CM::redplayer)
        .field("orangeplayer", &CM::orangeplayer)
        .field("camera1", &CM::camera1, "the red quad's camera, on the rig's node")
        .field("camera2", &CM::camera2, "the orange quad's camera")
        .field("xoffset", &CM::xoffset, "the node sits this far right of and above the quad")
        .field("swap", &CM::swap, "true while red is selected");
    d.op("Swap", &CM::Swap);
}

void CM::onStart() {
    camera1->enabled = true;
    // Red is selected at the start, whatever value the level gave the field.
    swap = true;
}

void CM::onFrame() {
    if (swap) {
        camera1->enabled = true;
        camera2->enabled = false;
        followRed(object(), *redplayer, xoffset);
        return;
    }
    const rt::Vec2 at = orangeplayer->position();
    // The height is compared with where the node was left, not with 0 as in followRed. With offset
    // 1, orange at height 2 leaves the node at 3; that differs from 2, so the next frame follows
    // again.
    if (at.y != object().position().y) object().setPosition({at.x + xoffset, at.y + xoffset});
    camera2->enabled = true;
    camera1->enabled = false;
}

// ---- ButtonTapCamera -------------------------------------------------------------------

void ButtonTapCamera::declare(rt::Declare<ButtonTapCamera>& d) {
    d.doc("A button the red or orange quad presses: it lowers a platform and pans to cam2 for 3 s.")
        .field("button", &ButtonTapCamera::button, "the button's body, pushed up")
        .field("platform", &ButtonTapCamera::platform, "the platform's body, lowered for 2 s and then left as ground")
        .field("speed", &ButtonTapCamera::speed, "velocity factor: speed × the fixed step")
        .field("cam1", &ButtonTapCamera::cam1, "the view to come back to")
        .field("cam2", &ButtonTapCamera::cam2, "the view of the platform");
}

void ButtonTapCamera::onContactBegin(const rt::Contact& other) {
    if (other.tag() != "RedPlayer" && other.tag() != "OrangePlayer") return;
    // The factor is scaled by the fixed step: speed 50 with a step of 0.02 gives a velocity of 1.
    button->setVelocity({0, speed * fixedStep()});
    start(focus());
}

rt::Sequence ButtonTapCamera::focus() {
    // The view is handed back by this object's destructor, when the wait ends or when the sequence
    // is dropped early.
    PanView view(cam1, cam2);
    // The body may already be gone after an earlier press; the pan then still runs, without moving
    // anything.
    if (rt::Body* p = platform.get()) {
        p->setVelocity({0, -speed * fixedStep()});
        // Removing the body after 2 s ends the descent one second before the view returns, so the
        // platform is seen at rest.
        scene().destroy(p, 2);
    }
    co_await rt::wait(3);
}

RT_REGISTER(Cameralv3);
RT_REGISTER(CameraMovement2);
RT_REGISTER(CameraLv6);
RT_REGISTER(CameraLv9);
RT_REGISTER(CameraLv15);
RT_REGISTER(Cameralv14);
RT_REGISTER(SimpleCameraMovement);
RT_REGISTER(Camera_Movement);
RT_REGISTER(Camera3);
RT_REGISTER(CM);
RT_REGISTER(ButtonTapCamera);

}  // namespace game
