#pragma once
// The camera rigs: the level's camera-follow component, which gives the view to the selected
// quad. A rig keeps its own copy of the selected index in `swap`; the swap control's buttons
// call its selection handler beside the level controller's.
//
// Virtual-camera rigs hold one virtual camera per quad and give the selected quad's camera the
// view every frame. Node-moving rigs move their own node after the red quad and switch whole
// cameras on and off for the others.
#include <vector>

#include "game/cameras/pan.h"
#include "runtime/fields.h"

namespace game {

// ---- Virtual-camera rigs ---------------------------------------------------------------

struct RigSlot {
    const char* field;    // the quad's index field (swapred, swapviolet…)
    int index;            // its default, and what its handler writes to `swap`
    int camera;           // 0 for c1, 1 for c2…: the camera that gets the view
    const char* handler;  // selection handler, or null where the rig has only `Swap`
};

struct VcamRigRow {
    std::vector<const char*> nodes;  // quad nodes the rig is given but does not read
    bool hasXoffset = false;         // declared, not read
    std::vector<RigSlot> slots;      // in field order, which is also the order of the check
    int cameras = 2;
    int swapTop = -1;                // >= 0: `Swap` counts up and wraps to 0 past this
    bool openingView = false;        // Cameralv14: an opening view on c3, then c1 for good
};

class VcamRig : public rt::Component {
public:
    using Row = VcamRigRow;
    std::array<rt::Ref<rt::Node>, 3> nodes;  // named by the row's nodes
    float xoffset = 2;
    int swap = 0;
    std::array<int, 4> indices{};        // the quads' indices, named by the row's slots
    std::array<CameraRef, 4> cameras;    // c1 to c4

    void onStart() override;
    void onFrame() override;
    void Swap();
    template <int K>
    void select() { swap = row_.slots[K].index; }

protected:
    explicit VcamRig(const VcamRigRow& row);
    template <class C>
    static void declareFields(rt::Declare<C>& d, const VcamRigRow& row);

private:
    rt::Sequence openingWait();
    const VcamRigRow& row_;
};

template <class C>
void VcamRig::declareFields(rt::Declare<C>& d, const VcamRigRow& row) {
    d.doc("Camera rig: gives the selected quad's virtual camera priority 10, the others 0, every frame.");
    using R = VcamRig;
    for (size_t i = 0; i < row.nodes.size(); ++i) d.slot(row.nodes[i], &R::nodes, i, "a quad (not read)");
    if (row.hasXoffset) d.field("xoffset", &VcamRig::xoffset, "not read");
    d.field("swap", &VcamRig::swap, "the rig's copy of the selected quad index");
    for (size_t i = 0; i < row.slots.size(); ++i) d.slot(row.slots[i].field, &R::indices, i);
    const char* camNames[] = {"c1", "c2", "c3", "c4"};
    for (int i = 0; i < row.cameras; ++i) d.slot(camNames[i], &R::cameras, size_t(i));
    void (VcamRig::*selects[])() = {&VcamRig::select<0>, &VcamRig::select<1>, &VcamRig::select<2>, &VcamRig::select<3>};
    for (size_t i = 0; i < row.slots.size(); ++i)
        if (row.slots[i].handler) d.op(row.slots[i].handler, selects[i]);
    if (row.swapTop >= 0) d.op("Swap", &VcamRig::Swap);
}

RT_MEMBER(Cameralv3, VcamRig)
RT_MEMBER(CameraMovement2, VcamRig)
RT_MEMBER(CameraLv6, VcamRig)
RT_MEMBER(CameraLv9, VcamRig)
RT_MEMBER(CameraLv15, VcamRig)
RT_MEMBER(Cameralv14, VcamRig)


// ---- Node-moving rigs ------------------------------------------------------------------

// Puts the rig's node `xoffset` right of and above the red quad; at the red quad's height of
// exactly 0 the node stays at height 0.
void followRed(rt::Node& rig, const rt::Node& red, float xoffset);

class SimpleCameraMovement : public rt::Component {
    RT_COMPONENT(SimpleCameraMovement)
public:
    rt::Ref<rt::Node> redplayer;
    float xoffset = 2;
    static void declare(rt::Declare<SimpleCameraMovement>& d);
    void onStep() override;
};

struct CameraTrioRow {
    bool stopsMusic;  // Camera_Movement silences its level when the scene starts
    bool handlers;    // Red, Orange, Blue; else one `Swap` that cycles
};

// One camera per quad (red, orange, blue); the red one rides on the rig's node.
class CameraTrio : public rt::Component {
public:
    using Row = CameraTrioRow;
    rt::Ref<rt::Node> redplayer, orangeplayer, blueplayer;
    rt::Ref<rt::Camera> camera1, camera2, camera3;
    float xoffset = 2;
    int swap = 0;
    int swapred = 0, swaporange = 1, swapblue = 2;

    void onStart() override;
    void onStep() override;
    void Red() { swap = 0; }
    void Orange() { swap = 1; }
    void Blue() { swap = 2; }
    void Swap();

protected:
    explicit CameraTrio(const CameraTrioRow& row) : row_(row) {}
    template <class C>
    static void declareFields(rt::Declare<C>& d, const CameraTrioRow& row);

private:
    void only(rt::Ref<rt::Camera>& on);
    const CameraTrioRow& row_;
};

template <class C>
void CameraTrio::declareFields(rt::Declare<C>& d, const CameraTrioRow& row) {
    d.doc("Camera rig: follows the red quad with its node; switches to the orange or blue quad's camera.")
        .field("redplayer", &CameraTrio::redplayer, "the red quad, followed")
        .field("orangeplayer", &CameraTrio::orangeplayer, "not read")
        .field("blueplayer", &CameraTrio::blueplayer, "not read")
        .field("camera1", &CameraTrio::camera1, "the red quad's camera, on the rig's node")
        .field("camera2", &CameraTrio::camera2, "the orange quad's camera")
        .field("camera3", &CameraTrio::camera3, "the blue quad's camera")
        .field("xoffset", &CameraTrio::xoffset, "the node sits this far right of and above red")
        .field("swap", &CameraTrio::swap, "the rig's copy of the selected quad index")
        .field("swapred", &CameraTrio::swapred)
        .field("swaporange", &CameraTrio::swaporange)
        .field("swapblue", &CameraTrio::swapblue);
    if (row.handlers) d.op("Red", &CameraTrio::Red).op("Orange", &CameraTrio::Orange).op("Blue", &CameraTrio::Blue);
    else d.op("Swap", &CameraTrio::Swap);
}


RT_MEMBER(Camera_Movement, CameraTrio)
RT_MEMBER(Camera3, CameraTrio)


// Two quads, red and orange; `swap` true while red is selected.
class CM : public rt::Component {
    RT_COMPONENT(CM)
public:
    rt::Ref<rt::Node> redplayer, orangeplayer;
    rt::Ref<rt::Camera> camera1, camera2;
    float xoffset = 2;
    bool swap = false;
    static void declare(rt::Declare<CM>& d);

    void onStart() override;
    void onFrame() override;
    void Swap() { swap = !swap; }
};

// Presses a button, lowers a platform and pans to a second camera for 3 seconds.
class ButtonTapCamera : public rt::Component {
    RT_COMPONENT(ButtonTapCamera)
public:
    rt::Ref<rt::Body> button, platform;
    float speed = 30;
    CameraRef cam1, cam2;
    static void declare(rt::Declare<ButtonTapCamera>& d);

    void onContactBegin(const rt::Contact& other) override;

private:
    rt::Sequence focus();
};

}  // namespace game
