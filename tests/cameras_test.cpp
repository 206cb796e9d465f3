/*
 * Runs the camera code inside whole scenes: a test loads a JSON scene into an engine of its own,
 * calls handlers by name, steps frames of 1/60 s and reads the result back. Rigs of virtual
 * cameras are judged by priority, 10 for the camera with the view and 0 for the rest, while
 * node-moving rigs are judged by their position and by which camera is enabled. Pans are judged by
 * the priorities and by whether the rig is enabled. At least one frame passes between a handler
 * call and the check of its effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/music.h"
#include "game/cameras/pan.h"
#include "game/cameras/rigs.h"
#include "runtime/engine.h"
#include "runtime/physics.h"

namespace {

const std::string kScenes = std::string(QUADS_SOURCE_DIR) + "/tests/scenes/";
constexpr double kFrame = 1.0 / 60;

// A component that pans the way rescues and buttons do, holding the rig in `cm`.
class PanStandIn : public rt::Component {
    RT_COMPONENT(PanStandIn)
public:
    game::CameraRef c1, c2;
    rt::Ref<game::CameraLv6> cm;
    float seconds = 1;
    // The strings are the names that scene data and `e.call` use, and the fault test below looks
    // for "field cm" in the log, so renaming one here means changing the scenes and tests too.
    static void declare(rt::Declare<PanStandIn>& d) {
        d.field("c1", &PanStandIn::c1).field("c2", &PanStandIn::c2).field("cm", &PanStandIn::cm).field("seconds", &PanStandIn::seconds);
        d.op("go", &PanStandIn::go);
    }
    // Returns at once; the pan then advances as frames run. It belongs to this component, so
    // destroying the object ends the pan early.
    void go() { start(game::pan(c1, c2, seconds, cm)); }
};
RT_REGISTER(PanStandIn);

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A wrong path
// therefore reports its name and still returns null, which callers go on to dereference.
rt::Object* object(rt::Engine& e, const std::string& path) {
    rt::Object* o = e.scene()->findByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
}

int priority(rt::Engine& e, const std::string& path) { return object(e, path)->get<rt::VirtualCamera>()->priority; }

// Runs whole frames until the time is reached, so a duration is rounded up: 0.05 s is three
// frames, 0.1 s is six.
void runFor(rt::Engine& e, double seconds) {
    // The small slack absorbs rounding in the summed frame times; without it a sum just short of
    // the end would cost one extra frame.
    const double end = e.time() + seconds - 1e-9;
    while (e.time() < end) e.frame(kFrame);
}

rt::Vec2 view(rt::Engine& e) { return e.scene()->find<rt::Camera>()->viewPosition; }

}  // namespace

// ---- Virtual-camera rigs ---------------------------------------------------------------

// Each row: the rig, the handlers called in order, and the camera that then has the view.
TEST(VirtualCameraRigs, SelectionHandlersGiveTheViewToTheQuadsCameraInTheNextFrame) {
    struct Case {
        const char* rig;
        // Called back to back with no frame between them, so the check sees only where the last
        // one leaves the selection.
        std::vector<const char*> handlers;
        int live;  // 1 for C1…
    };
    // The same colour can mean a different camera in each rig: Violet is C2 in Cameralv3, C3 in
    // CameraLv6 and C4 in CameraLv9.
    const Case cases[] = {
        {"Cameralv3", {}, 1},
        {"Cameralv3", {"Violet"}, 2},
        {"Cameralv3", {"Violet", "Red"}, 1},
        {"CameraMovement2", {"Swap"}, 2},
        {"CameraMovement2", {"Swap", "Swap"}, 1},
        {"CameraLv6", {"Violet"}, 3},
        {"CameraLv6", {"Orange"}, 2},
        {"CameraLv6", {"Orange", "Red"}, 1},
        {"CameraLv9", {"Blue"}, 3},
        {"CameraLv9", {"Orange"}, 2},
        {"CameraLv9", {"Violet"}, 4},
        {"CameraLv9", {"Violet", "Red"}, 1},
        {"CameraLv15", {"Violet1"}, 2},
        {"CameraLv15", {"Orange"}, 3},
        {"CameraLv15", {"Violet2"}, 4},
        {"CameraLv15", {"Violet2", "Red"}, 1},
    };
    for (const Case& c : cases) {
        std::string trace = c.rig;
        for (auto* h : c.handlers) trace += std::string(" ") + h;
        SCOPED_TRACE(trace);
        rt::Engine e;
        ASSERT_TRUE(e.loadFile(kScenes + "vcam_rigs.json"));
        e.frame(kFrame);
        const std::string rig = std::string("Rig ") + c.rig;
        // Relies on the rig being the first component on its object in the scene.
        rt::Component* component = object(e, rig)->components().front().get();
        // Checking the result makes a handler name that is not accepted fail here, not as a
        // puzzling priority below.
        for (auto* h : c.handlers) EXPECT_TRUE(e.call(*component, h));
        e.frame(kFrame);
        // Rigs have different numbers of cameras, so absent ones are skipped. Those present must
        // all be at 0 except the live one, which also catches a camera left raised.
        for (int k = 1; k <= 4; ++k) {
            rt::Object* cam = e.scene()->findByPath(rig + "/C" + std::to_string(k));
            if (cam) {
                EXPECT_EQ(cam->get<rt::VirtualCamera>()->priority, k == c.live ? 10 : 0) << "C" << k;
            }
        }
    }
}

TEST(VirtualCameraRigs, AnIndexNoQuadHasChangesNothing) {
    rt::Engine e;
    ASSERT_TRUE(e.loadFile(kScenes + "vcam_rigs.json"));
    e.frame(kFrame);
    auto* rig = e.scene()->find<game::CameraLv6>();
    // Moves the view off C1 first, so that a bad index falling back to the first camera would
    // show.
    e.call(*rig, "Orange");
    e.frame(kFrame);
    rig->swap = 7;
    e.frame(kFrame);
    EXPECT_EQ(priority(e, "Rig CameraLv6/C2"), 10);
    EXPECT_EQ(priority(e, "Rig CameraLv6/C1"), 0);
}

TEST(VirtualCameraRigs, Level14HoldsItsOpeningViewThreeSecondsThenRedsCameraWhateverIsSelected) {
    rt::Engine e;
    ASSERT_TRUE(e.loadFile(kScenes + "vcam_rigs.json"));
    auto* rig = static_cast<rt::Component*>(e.scene()->find<game::Cameralv14>());
    e.frame(kFrame);
    e.call(*rig, "Swap");  // orange: no view of its own in this rig
    // With the frame already run this is about 2.92 s, just inside the opening hold; the 0.2 s
    // below carries it past three seconds.
    runFor(e, 2.9);
    EXPECT_EQ(priority(e, "Rig Cameralv14/C3"), 10);
    EXPECT_EQ(priority(e, "Rig Cameralv14/C1"), 0);
    EXPECT_EQ(priority(e, "Rig Cameralv14/C2"), 0);
    // Drops earlier output, so the first line read below was written around the moment the hold
    // ends.
    e.log().take();
    runFor(e, 0.2);
    EXPECT_EQ(priority(e, "Rig Cameralv14/C3"), 0);
    EXPECT_EQ(priority(e, "Rig Cameralv14/C1"), 10);
    EXPECT_EQ(priority(e, "Rig Cameralv14/C2"), 0);
    auto lines = e.log().take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "wait initiated");
}

// ---- The pan ---------------------------------------------------------------------------

TEST(Pan, HandsTheViewToTheSecondCameraWithTheRigOffAndBackAfter) {
    rt::Engine e;
    ASSERT_TRUE(e.loadFile(kScenes + "camera_pan.json"));
    e.frame(kFrame);
    auto* rig = e.scene()->find<game::CameraLv6>();
    e.call(*object(e, "Rescue")->components().front(), "go");
    e.frame(kFrame);
    EXPECT_FALSE(rig->enabled);
    EXPECT_EQ(priority(e, "Rescue Camera"), 10);
    EXPECT_EQ(priority(e, "Rig/Red"), 0);
    EXPECT_EQ(view(e), (rt::Vec2{30, 4}));
    e.call(*rig, "Violet");  // a swap during the pan does not take the view back
    // Together with the frame above this is about 3.32 s into the pan, and the next 0.3 s reaches
    // about 3.62 s, so the two checks bracket its end.
    runFor(e, 3.3);
    EXPECT_EQ(view(e), (rt::Vec2{30, 4}));
    runFor(e, 0.3);
    EXPECT_TRUE(rig->enabled);
    EXPECT_EQ(priority(e, "Rescue Camera"), 0);
    EXPECT_EQ(priority(e, "Rig/Violet"), 10) << "the rig, on again, gives the view to the selected quad";
    EXPECT_EQ(view(e), (rt::Vec2{10, 0}));
}

TEST(Pan, OverlappingPansKeepTheRigOffUntilTheLastEnds) {
    rt::Engine e;
    ASSERT_TRUE(e.loadFile(kScenes + "camera_pan.json"));
    e.frame(kFrame);
    auto* rig = e.scene()->find<game::CameraLv6>();
    e.call(*object(e, "Rescue")->components().front(), "go");
    runFor(e, 1);
    e.call(*object(e, "Other Rescue")->components().front(), "go");
    // Now 4 s after the first pan began but only 3 s into the second. A rig switched on by the
    // first pan's end would fail the next check.
    runFor(e, 3);  // the first has ended
    EXPECT_FALSE(rig->enabled);
    runFor(e, 1);
    EXPECT_TRUE(rig->enabled);
    EXPECT_EQ(priority(e, "Rig/Red"), 10);
}

TEST(Pan, APanCutShortByItsComponentsEndStillHandsTheViewBack) {
    rt::Engine e;
    ASSERT_TRUE(e.loadFile(kScenes + "camera_pan.json"));
    e.frame(kFrame);
    e.call(*object(e, "Rescue")->components().front(), "go");
    runFor(e, 1);
    // One second in, the pan is far from its normal end, so the hand-back checked below can only
    // come from the destruction.
    e.scene()->destroy(object(e, "Rescue"));
    runFor(e, 0.1);
    EXPECT_TRUE(e.scene()->find<game::CameraLv6>()->enabled);
    EXPECT_EQ(priority(e, "Rig/Red"), 10);
    EXPECT_EQ(priority(e, "Rescue Camera"), 0);
}

// The hand-back raises the first camera before it lowers the second, so a pan given one
// camera twice ends with that camera lowered, and the rig has the view again.
TEST(Pan, APanGivenTheSameCameraTwiceStillGivesTheViewBack) {
    rt::Engine e;
    ASSERT_TRUE(e.loadFile(kScenes + "camera_pan.json"));
    e.frame(kFrame);
    e.call(*object(e, "Twice Rescue")->components().front(), "go");
    runFor(e, 1);
    EXPECT_EQ(view(e), (rt::Vec2{30, 4}));
    runFor(e, 3);
    EXPECT_EQ(priority(e, "Rescue Camera"), 0);
    EXPECT_EQ(priority(e, "Rig/Red"), 10);
    EXPECT_EQ(view(e), (rt::Vec2{0, 0}));
}

TEST(Pan, ARigLeftEmptyInTheLevelDataIsAFaultAndNoHalfPan) {
    rt::Engine e;
    ASSERT_TRUE(e.loadFile(kScenes + "camera_pan.json"));
    e.frame(kFrame);
    // The fault must come before any priority changes, so the rescue camera stays at 0 and the
    // rig's camera at 10.
    e.call(*object(e, "Careless Rescue")->components().front(), "go");
    e.frame(kFrame);
    EXPECT_EQ(priority(e, "Rescue Camera"), 0);
    EXPECT_EQ(priority(e, "Rig/Red"), 10);
    // ASSERT, because the next line dereferences the first fault place and there must be one.
    ASSERT_EQ(e.log().faults(), 1);
    EXPECT_NE(e.log().faultPlaces().begin()->find("field cm"), std::string::npos) << *e.log().faultPlaces().begin();
}

// ---- Node-moving rigs ------------------------------------------------------------------

TEST(NodeRigs, FollowTheRedQuadXoffsetRightAndAboveExceptAtHeightZero) {
    struct Case {
        rt::Vec2 red, node;
    };
    // The offset is 2 on both axes: red at (3, 1) puts the node at (5, 3). At height 0 only x is
    // offset, giving (5, 0). In the last row the node's 0 is simply -2 + 2, so negative heights
    // are offset as usual.
    const Case cases[] = {{{3, 1}, {5, 3}}, {{3, 0}, {5, 0}}, {{-6, -2}, {-4, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.red.x) + ", " + std::to_string(c.red.y));
        rt::Engine e;
        ASSERT_TRUE(e.loadFile(kScenes + "node_rigs.json"));
        // Placed before the first frame, so the rigs never see red anywhere else.
        object(e, "Red")->setPosition(c.red);
        runFor(e, 0.05);
        for (const char* rig : {"Simple", "Trio", "Trio2", "Pair"}) EXPECT_EQ(object(e, rig)->position(), c.node) << rig;
    }
}

TEST(NodeRigs, SelectionSwitchesWholeCameras) {
    struct Case {
        const char* rig;
        std::vector<const char*> handlers;
        std::vector<const char*> cameras;  // the rig's cameras in order
        int on;                            // index into cameras of the one switched on
    };
    const std::vector<const char*> trio = {"Trio/Camera", "Orange Camera", "Blue Camera"};
    const std::vector<const char*> trio2 = {"Trio2/Camera", "Orange Camera 2", "Blue Camera 2"};
    const std::vector<const char*> pair = {"Pair/Camera", "Orange Camera 3"};
    // Trio has a handler for each colour, while Trio2 and Pair step through their cameras with
    // Swap and wrap round: after three swaps for Trio2, after two for Pair.
    const Case cases[] = {
        {"Trio", {}, trio, 0},           {"Trio", {"Orange"}, trio, 1},        {"Trio", {"Blue"}, trio, 2},
        {"Trio", {"Blue", "Red"}, trio, 0}, {"Trio2", {"Swap"}, trio2, 1},     {"Trio2", {"Swap", "Swap"}, trio2, 2},
        {"Trio2", {"Swap", "Swap", "Swap"}, trio2, 0}, {"Pair", {}, pair, 0}, {"Pair", {"Swap"}, pair, 1},
        {"Pair", {"Swap", "Swap"}, pair, 0},
    };
    for (const Case& c : cases) {
        std::string trace = c.rig;
        for (auto* h : c.handlers) trace += std::string(" ") + h;
        SCOPED_TRACE(trace);
        rt::Engine e;
        ASSERT_TRUE(e.loadFile(kScenes + "node_rigs.json"));
        runFor(e, 0.05);
        for (auto* h : c.handlers) e.call(*object(e, c.rig)->components().front(), h);
        runFor(e, 0.05);
        for (size_t k = 0; k < c.cameras.size(); ++k)
            EXPECT_EQ(object(e, c.cameras[k])->get<rt::Camera>()->enabled, static_cast<int>(k) == c.on) << c.cameras[k];
    }
}

TEST(NodeRigs, WithOrangeSelectedThePairRigFollowsOrangeOnlyWhenItsHeightDiffers) {
    rt::Engine e;
    ASSERT_TRUE(e.loadFile(kScenes + "node_rigs.json"));
    runFor(e, 0.05);
    e.call(*object(e, "Pair")->components().front(), "Swap");
    runFor(e, 0.05);
    EXPECT_EQ(object(e, "Pair")->position(), (rt::Vec2{-2, 4}));
    // The node is at height 4, so orange is moved far along x but to that same height. A rig that
    // still followed x would leave -2.
    object(e, "Orange")->setPosition({7, 4});  // now level with the node
    runFor(e, 0.05);
    EXPECT_EQ(object(e, "Pair")->position(), (rt::Vec2{-2, 4}));
}

TEST(NodeRigs, CameraMovementSilencesTheMusicAndSwitchesItsCameraOnEvenWithoutMusic) {
    struct Case {
        bool withMusic;
        int faults;
    };
    for (const Case& c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.withMusic ? "with the music object" : "started without the main menu");
        rt::Engine e;
        ASSERT_TRUE(e.loadFile(kScenes + "node_rigs.json"));
        // Removed before the first frame, so the rig starts with no music to find. That must cost
        // exactly one fault and still leave the camera on.
        if (!c.withMusic) e.scene()->destroy(object(e, "Music"));
        e.frame(kFrame);
        EXPECT_TRUE(object(e, "Trio2/Camera")->get<rt::Camera>()->enabled);
        if (c.withMusic) {
            EXPECT_FALSE(e.scene()->find<game::MusicManager>()->playing());
        }
        EXPECT_EQ(e.log().faults(), c.faults);
    }
}

// ---- ButtonTapCamera -------------------------------------------------------------------

TEST(ButtonTapCamera, TheRedQuadOnTheButtonPansToThePlatformForThreeSecondsAndLowersIt) {
    rt::Engine e;
    ASSERT_TRUE(e.loadFile(kScenes + "button_tap_camera.json"));
    rt::Object* platform = object(e, "Platform");
    double touched = -1;
    // The landing is noticed by the platform camera taking the view; the 3 s limit keeps a quad
    // that misses the button from looping forever.
    while (e.time() < 3 && touched < 0) {
        e.frame(kFrame);
        if (priority(e, "Platform Camera") == 10) touched = e.time();
    }
    ASSERT_GE(touched, 0) << "the quad never landed on the button";
    EXPECT_EQ(priority(e, "Level Camera"), 0);
    // Button and platform move at equal and opposite speeds, 30 × 0.02 = 0.6, the button up and
    // the platform down.
    EXPECT_FLOAT_EQ(object(e, "Button")->get<rt::Body>()->velocity().y, 30 * 0.02f);
    EXPECT_FLOAT_EQ(platform->get<rt::Body>()->velocity().y, -30 * 0.02f);
    runFor(e, 2.1);
    EXPECT_EQ(platform->get<rt::Body>(), nullptr) << "the platform's body goes after 2 s, leaving it as ground";
    // Kept to show at the end that the platform stays put once its body is gone.
    const rt::Vec2 lowered = platform->position();
    EXPECT_LT(lowered.y, 3);
    EXPECT_EQ(priority(e, "Platform Camera"), 10);
    // About 3.1 s after the touch, just past the pan's three seconds; the check before it, at 2.1
    // s, shows the view outlasting the platform's movement.
    runFor(e, 1);
    EXPECT_EQ(priority(e, "Platform Camera"), 0);
    EXPECT_EQ(priority(e, "Level Camera"), 10);
    EXPECT_EQ(platform->position(), lowered);
}
