// The engine's rules: input seen by exactly one fixed step, sequences, faults, contacts,
// hiding, parenting with bodies, body types, full kinematic contacts, scene loads, a family's slots.
#include <array>

#include "harness.h"
#include "runtime/graphics.h"
#include "runtime/physics.h"

namespace {

// Counts what it sees, for the tests below.
class Probe : public rt::Component {
    RT_COMPONENT(Probe)
public:
    // Filled from the scene file by object name. Some scenes here leave it out, and it reads as
    // false once the object it names is destroyed.
    rt::Ref<rt::Object> target;
    // Presses are counted apart for fixed steps and for frames, because the two run at different
    // rates: a frame can hold no step, one or two.
    int stepPresses = 0, framePresses = 0, steps = 0;
    int begins = 0, continues = 0, ends = 0, enters = 0, stays = 0, exits = 0;
    // Sequence marks and trigger events share this list in the order they happen, so a test that
    // compares the whole list also proves that nothing else was recorded.
    std::vector<std::string> trace;
    // The field name is the key that the scene files use, and the op names are the strings that
    // the tests pass to engine.call.
    static void declare(rt::Declare<Probe>& d) {
        d.field("target", &Probe::target);
        d.op("hideTarget", &Probe::hideTarget).op("run", &Probe::run);
    }
    void onStep() override {
        ++steps;
        if (engine().input().pressed(rt::Key::Space)) ++stepPresses;
    }
    void onFrame() override {
        if (engine().input().pressed(rt::Key::Space)) ++framePresses;
    }
    void onContactBegin(const rt::Contact&) override { ++begins; }
    void onContactContinue(const rt::Contact&) override { ++continues; }
    void onContactEnd(const rt::Contact&) override { ++ends; }
    void onTriggerEnter(const rt::Contact& c) override {
        ++enters;
        trace.push_back("enter " + c.tag());
    }
    void onTriggerStay(const rt::Contact&) override { ++stays; }
    void onTriggerExit(const rt::Contact& c) override {
        ++exits;
        trace.push_back("exit " + c.tag());
    }
    void hideTarget() { target->hide(); }
    // The call itself runs up to the first co_await, so "first" is in the trace before any frame
    // passes. The wait after that is counted in game time, which the tests move on by hand.
    rt::Sequence run() {
        trace.push_back("first");
        co_await rt::nextFrame();
        trace.push_back("next frame");
        co_await rt::wait(0.5);
        trace.push_back("half a second");
        target->hide();  // a fault when target is missing: the sequence stops here
        trace.push_back("after target");
    }
};
RT_REGISTER(Probe);

// The ground's top is at -1 + 2/2 = 0 and Box's bottom at 0.5 - 0.5 = 0, so Box starts out
// resting. Its right edge at 0.5 is four units short of Zone's left edge at 4.5, so the two touch
// only when a test moves Box there.
const char* kWorld = R"({"objects": [
  {"name": "Ground", "tag": "Ground", "position": [0, -1], "box": {"size": [40, 2]}},
  {"name": "Box", "tag": "Crate", "position": [0, 0.5], "body": {}, "box": {"size": [1, 1]},
   "components": [{"type": "Probe", "target": "Zone"}]},
  {"name": "Zone", "tag": "Zone", "position": [5, 0.5], "box": {"size": [1, 1], "isTrigger": true}}
]})";

struct World : test::Game {
    World() : Game(test::writeFile("world.json", kWorld)) {}
    // Dereferences the lookup, so Box must still exist. The test that destroys Box asks the engine
    // for its running sequences instead.
    Probe& probe() { return *get<Probe>("Box"); }
};

TEST(EngineInput, APressIsSeenByExactlyOneFixedStepAndByItsOwnFrame) {
    // At 60 frames a second and 50 steps, one frame in six runs no step; a press in such a
    // frame waits for the next step. Try a press in each of the six phases.
    for (int phase = 0; phase < 6; ++phase) {
        // Each phase gets a world of its own, so the counters start at zero and the frames run
        // before the press alone decide where in the cycle it falls.
        World w;
        w.frames(phase);
        w.engine.keyDown(rt::Key::Space);
        // The key is down for this frame only. When the frame has no step, the press must outlive
        // the key's release to be counted. With the five frames that follow, a full cycle of six
        // frames and five steps has passed, so a step has had its chance to see it, and a second
        // step would show up as a count of 2.
        w.frames(1);
        w.engine.keyUp(rt::Key::Space);
        w.frames(5);
        EXPECT_EQ(w.probe().stepPresses, 1) << "phase " << phase;
        EXPECT_EQ(w.probe().framePresses, 1) << "phase " << phase;
    }
}

TEST(EngineInput, AtThirtyFramesASecondTwoStepsShareAFrameButOneSeesThePress) {
    World w;
    // A step is 0.02 s and this frame 0.0333 s: it runs one step and carries 0.0133 s over. The
    // next frame then has 0.0467 s to spend, which is two steps, and that is the frame the press
    // falls in.
    w.engine.frame(1.0 / 30);
    w.engine.keyDown(rt::Key::Space);
    w.engine.frame(1.0 / 30);
    EXPECT_EQ(w.probe().stepPresses, 1);
}

TEST(EngineSequences, FirstStepRunsAtOnceThenFramesThenGameTimeAndAFaultStopsTheStep) {
    World w;
    w.frames(1);
    w.engine.call(w.probe(), "run");
    EXPECT_EQ(w.probe().trace, std::vector<std::string>{"first"});
    w.frames(1);
    EXPECT_EQ(w.probe().trace.back(), "next frame");
    // The wait began in the frame before, and half a second is 30 frames of 1/60 s. After 29 of
    // them 0.483 s have passed and the sequence must still be waiting; the next one ends the wait.
    w.frames(29);
    EXPECT_EQ(w.probe().trace.back(), "next frame");
    w.frames(1);
    EXPECT_EQ(w.probe().trace.back(), "after target") << "the target exists";

    // With the target destroyed the same step stops and one fault is logged, once.
    w.engine.scene()->destroy(w.obj("Zone"));
    w.frames(1);
    // The first run left its own "half a second" and "after target" here, which would spoil the
    // counts below.
    w.probe().trace.clear();
    // Two runs of the same op live side by side on one component. Both get through the wait and
    // both fail at the missing target, which is what puts the single log line to the test.
    w.engine.call(w.probe(), "run");
    w.engine.call(w.probe(), "run");
    w.seconds(1);
    EXPECT_EQ(std::count(w.probe().trace.begin(), w.probe().trace.end(), "half a second"), 2);
    EXPECT_EQ(std::count(w.probe().trace.begin(), w.probe().trace.end(), "after target"), 0);
    int faults = 0;
    for (auto& l : w.engine.log().all())
        if (l.find("Level-data fault") != std::string::npos) {
            ++faults;
            // The message has to name the object, the component and the field, so that whoever
            // edits the level can find the entry to mend.
            EXPECT_NE(l.find("object 'Box', component Probe, field target"), std::string::npos) << l;
        }
    EXPECT_EQ(faults, 1);
}

TEST(EngineSequences, DestroyingTheOwnerEndsItsSequencesButHidingDoesNot) {
    World w;
    w.frames(1);
    w.engine.call(w.probe(), "run");
    // Hidden while the sequence waits: the trace must still reach its last mark.
    w.obj("Box")->hide();
    w.seconds(1);
    EXPECT_EQ(w.probe().trace.back(), "after target");

    World v;
    v.frames(1);
    v.engine.call(v.probe(), "run");
    v.engine.scene()->destroy(v.obj("Box"));
    v.seconds(1);
    // The count covers the whole engine, and Box's sequence was the only one started in this
    // world, so zero means that it ended with its owner.
    EXPECT_EQ(v.engine.runningSequences(), 0u);
}

TEST(EngineContacts, BeginOnceContinueEveryStepEvenAsleepAndEndWhenHidden) {
    World w;
    w.seconds(3);  // resting on the ground, long enough for Box2D to sleep the body
    EXPECT_EQ(w.probe().begins, 1);
    const int before = w.probe().continues;
    w.frames(50);
    // Fifty frames are 0.83 s, about 41 steps. Asking for 40 allows for where the step boundaries
    // fall, yet leaves no room for a sleeping body that stops reporting.
    EXPECT_GE(w.probe().continues - before, 40);
    // Box does not move away here. Hiding the other side alone must end the contact, and Box's
    // component must hear of it.
    w.obj("Ground")->hide();
    w.frames(3);
    EXPECT_EQ(w.probe().ends, 1);
}

// Continues go only where a component listens; one that joins a pair already touching hears it
// from then on, and the body's object hears the pairs of a collider on its child.
TEST(EngineContacts, AListenerThatJoinsLaterHearsTheTouchingPairAndTheBodysObjectHearsItsChild) {
    // Cart has the body but no box of its own; the collider is on Wheel, which rests on the ground
    // at the same spot. Cart can therefore hear of the ground only through its child.
    test::Game g(test::writeFile("listeners.json", R"({"objects": [
      {"name": "Ground", "position": [0, -1], "box": {"size": [40, 2]}},
      {"name": "Crate", "position": [0, 0.5], "body": {}, "box": {"size": [1, 1]}},
      {"name": "Cart", "position": [4, 0.5], "body": {}, "children": [{"name": "Wheel", "box": {"size": [1, 1]}}]}
    ]})"));
    g.seconds(2);
    // Added after two seconds of touching, so the begin has already gone by and is not repeated
    // for the newcomer. The 30 frames below hold 25 steps, of which at least 20 must arrive as
    // continues.
    auto* late = static_cast<Probe*>(g.obj("Crate")->add(std::make_unique<Probe>()));
    auto* carrier = static_cast<Probe*>(g.obj("Cart")->add(std::make_unique<Probe>()));
    g.frames(30);
    EXPECT_EQ(late->begins, 0);
    EXPECT_GE(late->continues, 20);
    EXPECT_GE(carrier->continues, 20);
    g.obj("Ground")->hide();
    g.frames(2);
    EXPECT_EQ(late->ends, 1);
    EXPECT_EQ(carrier->ends, 1);
}

TEST(EngineContacts, TriggersEnterStayAndExitWithTheOtherTag) {
    World w;
    w.frames(5);
    // Puts Box exactly onto Zone, which is a trigger and so does not push it out again. Box stays
    // there until the test moves it.
    w.obj("Box")->setPosition({5, 0.5f});
    w.frames(5);
    EXPECT_EQ(w.probe().enters, 1);
    EXPECT_GT(w.probe().stays, 0);
    w.obj("Box")->setPosition({-5, 0.5f});
    w.frames(5);
    // Box also touches the ground at both places, but that is a solid contact and goes to the
    // other callbacks, so it adds nothing to this list.
    EXPECT_EQ(w.probe().trace, (std::vector<std::string>{"enter Zone", "exit Zone"}));
}

TEST(EngineContacts, ChangingBodyTypeKeepsTheOverlapWithoutANewBegin) {
    World w;
    w.frames(5);
    w.obj("Box")->setPosition({5, 0.5f});
    w.frames(5);
    auto* body = w.get<rt::Body>("Box");
    // Box2D makes no contacts between two bodies when neither is dynamic, and Zone has no body of
    // its own. The overlap must therefore be kept through the static and the kinematic stretch, or
    // the counts would show an exit and a second enter.
    body->setBodyType(rt::BodyType::Static);
    w.frames(5);
    body->setBodyType(rt::BodyType::Kinematic);
    w.frames(5);
    body->setBodyType(rt::BodyType::Dynamic);
    w.frames(5);
    EXPECT_EQ(w.probe().enters, 1);
    EXPECT_EQ(w.probe().exits, 0);
}

TEST(EngineContacts, FullKinematicContactsMeetStaticTriggers) {
    // This text is a format string: the one %s takes the flag, any other percent sign would have
    // to be doubled, and the filled text must fit the 1024 bytes below.
    const char* scene = R"({"objects": [
      {"name": "Lift", "position": [0, 0], "body": {"bodyType": "kinematic", "fullKinematicContacts": %s},
       "box": {"size": [2, 0.5]}, "components": [{"type": "Probe"}]},
      {"name": "Stopper", "tag": "Stoper", "position": [0, 3], "box": {"size": [2, 0.5], "isTrigger": true}}
    ]})";
    for (const bool full : {false, true}) {
        char text[1024];
        std::snprintf(text, sizeof text, scene, full ? "true" : "false");
        test::Game g(test::writeFile("lift.json", text));
        // The lift's top edge starts at 0.25 and the stopper's bottom edge is at 2.75, so at 2
        // units a second they meet after 1.25 s. The two seconds run below take the lift right
        // through, since a trigger does not stop it.
        g.get<rt::Body>("Lift")->setVelocity({0, 2});
        g.seconds(2);
        EXPECT_EQ(g.get<Probe>("Lift")->enters, full ? 1 : 0) << "full kinematic contacts " << full;
    }
}

TEST(EngineNodes, AChildBodyIsCarriedByItsMovingParent) {
    // Rider has no friction, so the platform cannot drag it along by contact: if it moves, the
    // parenting moved it. It starts 0.01 above the platform's top at 0.25 and is given ten frames
    // to settle.
    const char* scene = R"({"objects": [
      {"name": "Platform", "position": [0, 0], "body": {"bodyType": "kinematic"}, "box": {"size": [4, 0.5]}},
      {"name": "Rider", "position": [0, 0.76], "body": {}, "box": {"size": [1, 1], "friction": 0}}
    ]})";
    test::Game g(test::writeFile("ride.json", scene));
    g.frames(10);
    rt::Object* rider = g.obj("Rider");
    rider->setParent(g.obj("Platform"));
    g.get<rt::Body>("Platform")->setVelocity({1, 0});
    g.seconds(1);
    EXPECT_NEAR(g.obj("Platform")->position().x, 1, 0.05);
    EXPECT_NEAR(rider->position().x, 1, 0.05) << "the rider moved with the platform";
    // The platform goes on to x = 2, where it spans 0 to 4, so the rider at 1 still stands on it
    // and is not carried any more.
    rider->setParent(nullptr);
    g.seconds(1);
    EXPECT_NEAR(rider->position().x, 1, 0.1) << "detached, it stays where it was left";
}

TEST(EngineNodes, AttachingKeepsTheWorldPlacementAndRotateAroundMovesOnACircle) {
    test::Game g(test::writeFile("nodes.json", R"({"objects": [
      {"name": "A", "position": [2, 0], "rotation": 90, "scale": [2, 2]},
      {"name": "B", "position": [3, 1]}]})"));
    rt::Object* b = g.obj("B");
    b->setParent(g.obj("A"));
    EXPECT_NEAR(b->position().x, 3, 1e-5);
    EXPECT_NEAR(b->position().y, 1, 1e-5);
    EXPECT_NEAR(b->localPosition().x, 0.5f, 1e-5);  // (1, 1) turned back by 90° and halved
    EXPECT_NEAR(b->localPosition().y, -0.5f, 1e-5);
    b->setParent(nullptr);
    // B is at (3, 1), which is (1, 0) away from the centre. A quarter turn makes that (0, 1), so B
    // lands on (2, 2), and its own rotation grows by the same 90 degrees.
    b->rotateAround({2, 1}, 90);
    EXPECT_NEAR(b->position().x, 2, 1e-5);
    EXPECT_NEAR(b->position().y, 2, 1e-5);
    EXPECT_NEAR(b->rotation(), 90, 1e-5);
}

TEST(EngineScenes, BackgroundLoadReportsProgressAndSurvivorsMoveAcross) {
    const std::string dir = test::tempDir() + "plan/";
    std::filesystem::create_directories(dir);
    // The plan maps build indices to files. Only 0 and 1 are in it, which is what makes the load
    // of scene 7 below a refused one.
    std::ofstream(dir + "project.json") << R"({"scenes": {"0": "a.json", "1": "b.json"}})";
    std::ofstream(dir + "a.json") << R"({"objects": [{"name": "Music", "surviveLoads": true,
        "components": [{"type": "Probe"}]}, {"name": "OnlyInA"}]})";
    std::ofstream(dir + "b.json") << R"({"objects": [{"name": "OnlyInB"}]})";
    rt::EngineOptions o;
    o.levelsDir = dir;
    rt::Engine e(o);
    ASSERT_TRUE(e.loadFile("a.json", 0));
    e.frame(1.0 / 60);
    e.loadScene(7);  // not in the plan: refused, the scene goes on
    e.frame(1.0 / 60);
    EXPECT_EQ(e.buildIndex(), 0);
    auto op = e.loadSceneAsync(1);
    float last = -1;
    // The load advances with the frames, so the loop runs them until the index changes, and checks
    // before each one that the progress has not gone back.
    while (e.buildIndex() == 0) {
        EXPECT_GE(op->progress, last);
        last = op->progress;
        e.frame(1.0 / 60);
    }
    // The progress still reads 0.9 when the new scene is already in, so a loading bar must take
    // its end from the scene change and not wait for 1.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(e.buildIndex(), 1);
    EXPECT_NE(e.scene()->findByPath("Music"), nullptr);
    EXPECT_NE(e.scene()->findByPath("OnlyInB"), nullptr);
    EXPECT_EQ(e.scene()->findByPath("OnlyInA"), nullptr);
    // The count is read after the change of scene, so the steps that follow can only come from the
    // Probe that moved across.
    const int stepsBefore = e.scene()->findByPath("Music")->get<Probe>()->steps;
    for (int i = 0; i < 10; ++i) e.frame(1.0 / 60);
    EXPECT_GT(e.scene()->findByPath("Music")->get<Probe>()->steps, stepsBefore) << "it keeps running";
}

TEST(EngineRandom, SameSeedSameNumbersAndEveryValueInRange) {
    rt::Random a(42), b(42);
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 6000; ++i) {
        const int x = a.range(0, 6);
        // One draw from each per round keeps the two generators in step; an extra draw from either
        // would shift every comparison after it.
        EXPECT_EQ(x, b.range(0, 6));
        ASSERT_GE(x, 0);
        ASSERT_LT(x, 6);
        ++seen[static_cast<size_t>(x)];
    }
    // Each value is due about 1000 times in 6000 draws, with a usual spread of about 30, so 800
    // catches a lopsided range. The seed is fixed, so the result does not change from run to run.
    for (int n : seen) EXPECT_GT(n, 800);
    // An empty range gives its lower bound.
    EXPECT_EQ(a.range(5, 5), 5);
}

}  // namespace

namespace {

class Stopper : public rt::Component {
    RT_COMPONENT(Stopper)
public:
    int ticks = 0;
    static void declare(rt::Declare<Stopper>& d) { d.op("go", &Stopper::go).op("halt", &Stopper::halt); }
    // Has no end of its own, so it runs until it is stopped. It ticks once at the call and then
    // once a frame.
    rt::Sequence go() {
        for (;;) {
            ++ticks;
            co_await rt::nextFrame();
        }
    }
    void halt() { stopAllSequences(); }
};
RT_REGISTER(Stopper);

TEST(EngineSequences, AComponentStopsAllOfItsOwnAndNoOneElses) {
    test::Game g(test::writeFile("stop.json", R"({"objects": [
      {"name": "A", "components": [{"type": "Stopper"}]}, {"name": "B", "components": [{"type": "Stopper"}]}]})"));
    auto* a = g.get<Stopper>("A");
    auto* b = g.get<Stopper>("B");
    g.engine.call(*a, "go");
    g.engine.call(*a, "go");
    g.engine.call(*b, "go");
    g.frames(3);
    // A runs two sequences and B one, so after three frames they stand at 2 + 6 = 8 and 1 + 3 = 4
    // ticks. From here A must stay at 8, with both of its sequences gone, while B goes on to 7.
    g.engine.call(*a, "halt");
    const int aAt = a->ticks, bAt = b->ticks;
    g.frames(3);
    EXPECT_EQ(a->ticks, aAt);
    EXPECT_EQ(b->ticks, bAt + 3);
}

TEST(EngineDestruction, DestroyAfterADelayLeavesItUntilThenAndReferencesReadMissingAfter) {
    test::Game g(test::writeFile("destroy.json", R"({"objects": [
      {"name": "Spark", "children": [{"name": "Child"}]},
      {"name": "Keeper", "components": [{"type": "Probe", "target": "Spark"}]}]})"));
    // The two checks stand on either side of the delay, at 0.9 s and 1.1 s. After it the reference
    // must read as missing, not dangle, and the child must have gone with its parent.
    g.engine.scene()->destroy(g.obj("Spark"), 1.0);
    g.seconds(0.9);
    EXPECT_TRUE(g.get<Probe>("Keeper")->target);
    g.seconds(0.2);
    EXPECT_FALSE(g.get<Probe>("Keeper")->target);
    EXPECT_EQ(g.engine.scene()->findByPath("Spark/Child"), nullptr);
}

TEST(EnginePathWalker, OnceStopsAtTheEndLoopStartsOverPingpongComesBack) {
    struct Case {
        const char* mode;
        float afterThreeSeconds;  // x after 1.5 travels of a 2-second path from 0 to 4
    };
    // Three seconds are one travel and a half. Once holds at the end, 4; loop has started over and
    // is halfway, 2; pingpong is halfway back, also 2.
    for (const Case c : {Case{"once", 4}, Case{"loop", 2}, Case{"pingpong", 2}}) {
        char text[512];
        std::snprintf(text, sizeof text, R"({"objects": [{"name": "Saw", "path": {"points": [[0, 0], [2, 0], [4, 0]],
            "travelTime": 2, "mode": "%s"}}]})", c.mode);
        test::Game g(test::writeFile("path.json", text));
        g.seconds(1);
        EXPECT_NEAR(g.obj("Saw")->position().x, 2, 0.1) << c.mode << " halfway";
        g.seconds(2);
        EXPECT_NEAR(g.obj("Saw")->position().x, c.afterThreeSeconds, 0.1) << c.mode;
    }
}

TEST(EnginePrefs, SavedValuesSurviveAReopenAndAnUnreadableFileCountsAsEmptyOnce) {
    const std::string file = test::tempDir() + "prefs.json";
    {
        // The inner scope closes this store before the file is opened again, so the value read
        // below has to come from the disk.
        rt::Prefs p(file);
        p.setInt("SavedScene", 6);
    }
    rt::Log log;
    EXPECT_EQ(rt::Prefs(file, &log).getInt("SavedScene"), 6);
    std::ofstream(file) << "{\"SavedScene\": ";  // half a file, as an old writer might leave
    rt::Prefs broken(file, &log);
    EXPECT_EQ(broken.getInt("SavedScene", -1), -1);
    // The good reopen above wrote to the same log, so a line from that one would be counted here
    // too.
    EXPECT_EQ(log.all().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(file + ".new"));
}

}  // namespace

namespace {

TEST(EngineBodies, MakingABodyStaticStopsItAndAVelocityWrittenMeanwhileIsKept) {
    test::Game g(test::writeFile("static.json", R"({"objects": [{"name": "Lift", "body": {"gravityScale": 0}, "box": {}}]})"));
    auto* b = g.get<rt::Body>("Lift");
    b->setVelocity({3, 0});
    g.frames(3);
    // The switch itself clears the velocity. Going back to kinematic must not bring the old 3
    // units a second back.
    b->setBodyType(rt::BodyType::Static);
    const float x = g.obj("Lift")->position().x;
    g.frames(10);
    EXPECT_FLOAT_EQ(g.obj("Lift")->position().x, x) << "a static body never moves";
    b->setBodyType(rt::BodyType::Kinematic);
    g.frames(3);
    EXPECT_FLOAT_EQ(g.obj("Lift")->position().x, x) << "it was stopped, not paused";
    b->setBodyType(rt::BodyType::Static);
    // Must come after the switch to static, which would wipe it. It takes effect with the next
    // change of type, and three frames at -2 move the lift about 0.1 to the left.
    b->setVelocity({-2, 0});
    b->setBodyType(rt::BodyType::Kinematic);
    g.frames(3);
    EXPECT_LT(g.obj("Lift")->position().x, x) << "the velocity written while static drives it now";
}

}  // namespace

namespace {

// Spawns its template many times a step, as a template that spawns itself would.
class Breeder : public rt::Component {
    RT_COMPONENT(Breeder)
public:
    // Names a template file, not an object in the scene.
    rt::TemplateRef young;
    static void declare(rt::Declare<Breeder>& d) { d.field("young", &Breeder::young); }
    void onStep() override {
        engine().guarded(this, [&] {
            for (int i = 0; i < 1000; ++i) scene().spawn(young, {0, 0});
        });
    }
};
RT_REGISTER(Breeder);

TEST(EngineSpawn, PastTheScenesBudgetASpawnIsOneFaultAndNothingMore) {
    // Written before the scene, so that the template is there when Breeder asks for it. Breeder
    // asks 1000 times a step, 50,000 times in the second below.
    test::writeFile("young.json", R"({"name": "Young", "sprite": {}})");
    test::Game g(test::writeFile("breeder.json",
                                 R"({"objects": [{"name": "Nest", "components": [{"type": "Breeder", "young": "young.json"}]}]})"));
    g.seconds(1);  // 50 steps: far past the budget
    EXPECT_LE(g.engine.scene()->objects().size(), rt::Scene::kMaxSpawnedObjects);
    size_t faults = 0;
    for (auto& l : g.engine.log().all()) faults += l.find("is not spawned") != std::string::npos;
    EXPECT_EQ(faults, 1u) << "logged once";
}

// A body may start moving: a shuttle, a drifting crate, a Tri already on patrol. A static one
// keeps its velocity for when it moves, as one written while it is static does.
TEST(EngineBodies, ABodyStartsWithTheVelocityItsSceneGivesIt) {
    test::Game g(test::writeFile("start_velocity.json", R"({"objects": [
      {"name": "Drifter", "body": {"gravityScale": 0, "velocity": [2, 1]}, "box": {}},
      {"name": "Shuttle", "position": [0, 5], "body": {"bodyType": "kinematic", "velocity": [-1, 0]}, "box": {}},
      {"name": "Parked", "position": [0, -5], "body": {"bodyType": "static", "velocity": [3, 0]}, "box": {}}
    ]})"));
    // Read before any frame has run, so the value comes from the load and not from a step.
    EXPECT_EQ(g.get<rt::Body>("Drifter")->velocity(), (rt::Vec2{2, 1}));
    g.seconds(1);
    EXPECT_NEAR(g.obj("Drifter")->position().x, 2, 0.05);
    EXPECT_NEAR(g.obj("Drifter")->position().y, 1, 0.05);
    EXPECT_NEAR(g.obj("Shuttle")->position().x, -1, 0.05);
    EXPECT_EQ(g.obj("Parked")->position().x, 0);
    // Being static from the start does not clear the velocity as a later switch to static does.
    // The 3 from the scene file takes over now and carries the body 3 units in a second.
    g.get<rt::Body>("Parked")->setBodyType(rt::BodyType::Kinematic);
    g.seconds(1);
    EXPECT_NEAR(g.obj("Parked")->position().x, 3, 0.1);
}

}  // namespace

namespace {

// A family of two members that keep the same slot storage under names of their own.
struct PairRow {
    const char* first;
    const char* second;
};

class PairFamily : public rt::Component {
public:
    using Row = PairRow;
    struct Part {
        rt::Ref<rt::Object> quad;
        float speed = 2;
    };
    // Both members store into this same array; what differs between them is the name under which
    // each slot is filled.
    std::array<Part, 2> parts;

protected:
    // The row is not kept: it matters when the fields are declared, and the object itself has no
    // use for it.
    explicit PairFamily(const PairRow&) {}
    template <class C>
    static void declareFields(rt::Declare<C>& d, const PairRow& row) {
        // Ties a name to one member of one array element. The order of these calls is the order in
        // which the fields are listed. "speed" is declared for slot 1 alone, so no name leads to
        // slot 0's speed.
        d.slot(row.first, &PairFamily::parts, 0, &Part::quad, "the first quad")
            .slot(row.second, &PairFamily::parts, 1, &Part::quad)
            .slot("speed", &PairFamily::parts, 1, &Part::speed, "the second quad's speed");
    }
};

RT_MEMBER(PairRedBlue, PairFamily)
RT_MEMBER(PairBlueRed, PairFamily)
const PairRow kPairRedBlue{"red", "blue"};
const PairRow kPairBlueRed{"blue", "red"};
RT_REGISTER(PairRedBlue);
RT_REGISTER(PairBlueRed);

// A name leads to the slot its member's row gives it, in the row's order; a slot keeps its
// part's default, and the dump reads each back by the same name.
TEST(EngineFamilies, EachMembersRowNamesTheSlotsItFills) {
    // Both components sit on one object and are given the same names and targets, so any
    // difference in their slots comes from their rows. The second leaves "speed" out and must keep
    // the default of 2.
    test::Game g(test::writeFile("pairs.json", R"({"objects": [
      {"name": "Red"}, {"name": "Blue"},
      {"name": "P", "components": [{"type": "PairRedBlue", "red": "Red", "blue": "Blue", "speed": 5},
                                   {"type": "PairBlueRed", "red": "Red", "blue": "Blue"}]}
    ]})"));
    auto& rb = *g.get<PairRedBlue>("P");
    auto& br = *g.get<PairBlueRed>("P");
    EXPECT_EQ(rb.parts[0].quad.get(), g.obj("Red"));
    EXPECT_EQ(rb.parts[1].quad.get(), g.obj("Blue"));
    EXPECT_EQ(br.parts[0].quad.get(), g.obj("Blue"));
    EXPECT_EQ(br.parts[1].quad.get(), g.obj("Red"));
    EXPECT_EQ(rb.parts[1].speed, 5);
    EXPECT_EQ(br.parts[1].speed, 2);
    std::vector<std::string> names;
    for (auto& f : br.type().fields) names.push_back(f.name);
    // The row of PairBlueRed starts with "blue", so that name comes first and leads to slot 0.
    EXPECT_EQ(names, (std::vector<std::string>{"blue", "red", "speed"}));
    // Reads slot 1 back through its name; a reference is written as the name of its object, the
    // same form the scene file uses.
    EXPECT_EQ(br.type().field("red")->write(br), "Red");
    EXPECT_EQ(br.type().field("speed")->defaultValue, 2);
}

}  // namespace
