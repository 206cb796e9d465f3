/*
 * Plays story dialogues in a real engine and checks the texts, animator flags, scene index and log
 * that result. The intro story is loaded from a small plan of scenes and moved on by taps or by
 * calling its operation, up to the change to the next scene. The dialogue boxes share one scene,
 * where a trigger component starts a dialogue and a manager component moves it on, both called by
 * name. Time passes only through the frames a test runs, so typing, pauses and loads need frames
 * after the call that starts them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/story/dialogue.h"
#include "runtime/engine.h"

namespace {

const std::string kStoryPlan = std::string(QUADS_SOURCE_DIR) + "/tests/fixtures/story";
const std::string kBoxes = std::string(QUADS_SOURCE_DIR) + "/tests/scenes/dialogue_boxes.json";
constexpr double kFrame = 1.0 / 60;

// Points the engine at the given directory of levels, so the story scenes and the indices that
// follow them come from the fixtures.
rt::EngineOptions plan(const std::string& dir) {
    rt::EngineOptions o;
    o.levelsDir = dir;
    return o;
}

// The path must name an object with a Text: neither lookup is checked before it is followed.
std::string text(rt::Engine& e, const std::string& path) { return e.scene()->findByPath(path)->get<rt::Text>()->text; }

// dt is in seconds. A longer one makes a single frame cover more game time, which is how a test
// gets two fixed steps into one frame.
void frames(rt::Engine& e, int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) e.frame(dt);
}

// Press and release both come before the next frame, so the caller must run one for the tap to
// take effect.
void tap(rt::Engine& e) {
    e.primaryDown();
    e.primaryUp();
}

}  // namespace

// ---- The intro story -------------------------------------------------------------------

TEST(IntroStory, TapCutsASentenceShortAndTypesTheNextFromItsFirstLetter) {
    rt::Engine e(plan(kStoryPlan));
    ASSERT_TRUE(e.loadFile("intro.json", 3));
    frames(e, 3);  // the first letter shows at scene start, one more each frame after
    EXPECT_EQ(text(e, "Canvas/Sentence"), "Onc");
    tap(e);
    // One frame is enough to drop "Onc" and show the first letter of the next sentence.
    frames(e, 1);
    EXPECT_EQ(text(e, "Canvas/Sentence"), "a");
    // Far more frames than the six characters of "a time" need, so leftover typing of the first
    // sentence would have time to show.
    frames(e, 30);
    EXPECT_EQ(text(e, "Canvas/Sentence"), "a time") << "the cut-off sentence must not come back";
    EXPECT_EQ(e.buildIndex(), 3);
}

// One tap is one sentence even in a frame that runs two fixed steps.
TEST(IntroStory, OneTapInAFrameOfTwoStepsAdvancesOneSentence) {
    rt::Engine e(plan(kStoryPlan));
    ASSERT_TRUE(e.loadFile("intro.json", 3));
    frames(e, 1);
    tap(e);
    frames(e, 1, 0.04);
    EXPECT_EQ(text(e, "Canvas/Sentence"), "a");
    // The story has three sentences: the first shows at the start and the tap brings the second,
    // so one waits. A tap counted in both steps would leave none.
    EXPECT_EQ(e.scene()->find<game::DialogManagerPro>()->sentencesLeft(), 1u);
}

TEST(IntroStory, TheTapAfterTheLastSentenceLoadsTheNextScene) {
    struct Case {
        const char* scene;
        int index;
        int taps;
        int expectedIndex;
    };
    // With three sentences, taps 1 and 2 bring the second and third, so the index stays 3; tap 3
    // finds none left and leads to 4. Taps 4 and 5 then fall in scene 4 and must neither load
    // again nor log a fault.
    const Case cases[] = {
        {"intro.json", 3, 2, 3},        // on the last sentence
        {"intro.json", 3, 3, 4},        // past it
        {"intro.json", 3, 5, 4},        // taps on the way out change nothing
        {"intro-empty.json", 5, 0, 6},  // nothing to read: the scene start loads at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " after " + std::to_string(c.taps) + " taps");
        rt::Engine e(plan(kStoryPlan));
        ASSERT_TRUE(e.loadFile(c.scene, c.index));
        // For the empty story these two frames are all that run, so its load has to happen within
        // them.
        frames(e, 2);
        for (int i = 0; i < c.taps; ++i) {
            tap(e);
            frames(e, 2);
        }
        EXPECT_EQ(e.buildIndex(), c.expectedIndex);
        EXPECT_TRUE(e.log().faultPlaces().empty());
    }
}

TEST(IntroStory, EndingShowsLoadingBeforeTheSceneChanges) {
    rt::Engine e(plan(kStoryPlan));
    ASSERT_TRUE(e.loadFile("intro.json", 3));
    frames(e, 1);
    // story belongs to the scene loaded above, so it must not be used after the frame that changes
    // the scene.
    auto* story = e.scene()->find<game::DialogManagerPro>();
    // These two calls bring the second and third sentences; the next one finds none left. Calling
    // the operation between frames lets the test see "Loading..." before the load replaces the
    // scene.
    e.call(*story, "DisplaySentences");
    e.call(*story, "DisplaySentences");
    EXPECT_EQ(text(e, "Canvas/Loading"), "");
    e.call(*story, "DisplaySentences");
    EXPECT_EQ(text(e, "Canvas/Loading"), "Loading...");
    EXPECT_EQ(e.buildIndex(), 3) << "the load happens at the end of the frame";
    e.frame(kFrame);
    EXPECT_EQ(e.buildIndex(), 4);
}

// ---- Dialogue boxes --------------------------------------------------------------------

namespace {

// A fresh engine with the boxes' scene, run for one frame before a test calls any operation. The
// constructor uses EXPECT because gtest's ASSERT returns from the function, which a constructor
// does not allow.
struct Boxes {
    rt::Engine e;
    Boxes() {
        EXPECT_TRUE(e.loadFile(kBoxes));
        e.frame(kFrame);
    }
    // Finds a component by its exact type name. On a miss it records a failure and returns the
    // object's first component, since a reference must refer to something; later failures in that
    // test may then come from calling the wrong component.
    rt::Component& component(const std::string& object, const char* type) {
        for (auto& c : e.scene()->findByPath(object)->components())
            if (std::string(c->typeName()) == type) return *c;
        ADD_FAILURE() << object << " has no " << type;
        return *e.scene()->findByPath(object)->components().front();
    }
    void call(const std::string& object, const char* type, const char* op) { e.call(component(object, type), op); }
    bool flag(const std::string& box, const char* f) { return e.scene()->findByPath(box)->get<rt::Animator>()->get(f); }
    // Runs until a sentence is surely typed out.
    void settle() { frames(e, 40); }
};

}  // namespace

TEST(QueuedDialogueBox, ShowsTheSpeakerAndOneSentencePerCallThenCloses) {
    Boxes b;
    b.call("Talk", "DialougeTrigger", "TriggerDialogue");
    b.settle();
    EXPECT_TRUE(b.flag("Canvas/Box", "isopen"));
    EXPECT_EQ(text(b.e, "Canvas/Box/Name"), "Red");
    EXPECT_EQ(text(b.e, "Canvas/Box/Sentence"), "Hi");
    b.call("Boxes", "DilougeManager", "DisplaySentences");
    b.settle();
    EXPECT_EQ(text(b.e, "Canvas/Box/Sentence"), "Where am I?");
    EXPECT_TRUE(b.flag("Canvas/Box", "isopen"));
    // "Hi" and "Where am I?" are both used up, so this call closes the box. The flag changes
    // within the call, with no frame needed.
    b.call("Boxes", "DilougeManager", "DisplaySentences");
    EXPECT_FALSE(b.flag("Canvas/Box", "isopen"));
}

TEST(QueuedDialogueBox, ANewDialogueReplacesWhatIsLeftAndAnEmptyOneClosesAtOnce) {
    Boxes b;
    b.call("Talk", "DialougeTrigger", "TriggerDialogue");
    b.settle();
    // The first dialogue still has "Where am I?" waiting here. The empty one sets its speaker's
    // name, drops that sentence and closes the box, all within the call.
    b.call("Silence", "DialougeTrigger", "TriggerDialogue");
    EXPECT_EQ(text(b.e, "Canvas/Box/Name"), "Nobody");
    EXPECT_FALSE(b.flag("Canvas/Box", "isopen"));
    EXPECT_EQ(b.e.scene()->find<game::DilougeManager>()->sentencesLeft(), 0u) << "the rest of the first dialogue is gone";
}

// The timed box is open while "IsOpen" is false.
TEST(TimedDialogueBox, FollowsItsTimetable) {
    struct Check {
        double at;  // seconds after the dialogue starts
        const char* sentence;
        bool isOpenFlag;
    };
    struct Case {
        const char* name;
        const char* trigger;
        double dialog3At;  // < 0: not called
        std::vector<Check> checks;
        int faults;
    };
    // The checks sit just either side of each deadline. The second sentence is due at 2 s and the
    // close at 2 + 5 = 7 s, hence 6.9 and 7.1; Dialog3 called at 1 s moves the close to 1 + 5 = 6
    // s, hence 5.9 and 6.1. The single sentence keeps the 7 s close and logs one fault.
    const Case cases[] = {
        {"two sentences 2 s apart, closed 5 s after the second", "Platform Talk", -1,
         {{0.5, "One", false}, {1.9, "One", false}, {2.6, "Two", false}, {6.9, "Two", false}, {7.1, "Two", true}},
         0},
        {"Dialog3 stops the pending second sentence and closes 5 s after itself", "Platform Talk", 1,
         {{1.5, "Three", false}, {3, "Three", false}, {5.9, "Three", false}, {6.1, "Three", true}, {8, "Three", true}},
         0},
        {"a one-sentence dialogue still closes on time", "Short Talk", -1,
         {{1, "Only", false}, {2.6, "Only", false}, {7.1, "Only", true}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boxes b;
        // The constructor has already run a frame, so the timetable is measured from here and not
        // from zero.
        const double start = b.e.time();
        b.call(c.trigger, "DialougeTrigger1", "TriggerDialogue");
        bool dialog3Called = false;
        for (const Check& check : c.checks) {
            // Runs frames up to the check's time, so a case's checks must be in rising order. The
            // time can overshoot by up to a frame, about 0.017 s, which the 0.1 s margins around
            // the deadlines absorb. Dialog3 is called once, before the first frame that starts at
            // or after its time.
            while (b.e.time() < start + check.at) {
                if (c.dialog3At >= 0 && !dialog3Called && b.e.time() >= start + c.dialog3At) {
                    b.call("Boxes", "DilougeManager1", "Dialog3");
                    dialog3Called = true;
                }
                b.e.frame(kFrame);
            }
            SCOPED_TRACE("at " + std::to_string(check.at) + " s");
            EXPECT_EQ(text(b.e, "Canvas/Timed/Sentence"), check.sentence);
            EXPECT_EQ(b.flag("Canvas/Timed", "IsOpen"), check.isOpenFlag);
        }
        EXPECT_EQ(b.e.log().faults(), c.faults);
    }
}

TEST(TimedDialogueBox, DisplaySentencesLogsOnlyWhenItsListIsEmpty) {
    Boxes b;
    auto* box = b.e.scene()->find<game::DilougeManager1>();
    // Empties the log, so the comparison at the end sees just what the two calls add. The first
    // finds the list empty and logs; the second has "kept" to show and must add nothing.
    b.e.log().take();
    b.e.call(*box, "DisplaySentences");
    box->sentences = {"kept"};
    b.e.call(*box, "DisplaySentences");
    EXPECT_EQ(b.e.log().take(), std::vector<std::string>{"No sentence left"});
}
