#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/story/dialogue.h"
#include "runtime/engine.h"

namespace {

const std::string kStoryPlan = std::string(QUADS_SOURCE_DIR) + "/tests/fixtures/story";
const std::string kBoxes = std::string(QUADS_SOURCE_DIR) + "/tests/scenes/dialogue_boxes.json";
constexpr double kFrame = 1.0 / 60;

rt::EngineOptions plan(const std::string& dir) {
    rt::EngineOptions o;
    o.levelsDir = dir;
    return o;
}

std::string text(rt::Engine& e, const std::string& path) { return e.scene()->findByPath(path)->get<rt::Text>()->text; }

void frames(rt::Engine& e, int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) e.frame(dt);
}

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
    frames(e, 1);
    EXPECT_EQ(text(e, "Canvas/Sentence"), "a");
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
    EXPECT_EQ(e.scene()->find<quads::DialogManagerPro>()->sentencesLeft(), 1u);
}

TEST(IntroStory, TheTapAfterTheLastSentenceLoadsTheNextScene) {
    struct Case {
        const char* scene;
        int index;
        int taps;
        int expectedIndex;
    };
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
    auto* story = e.scene()->find<quads::DialogManagerPro>();
    e.call(*story, "DisplaySentences");
    e.call(*story, "DisplaySentences");
    EXPECT_EQ(text(e, "Canvas/Loading"), "");
    e.call(*story, "DisplaySentences");
    EXPECT_EQ(text(e, "Canvas/Loading"), "Loading...");
    EXPECT_EQ(e.buildIndex(), 3) << "the load happens at the end of the frame";
    e.frame(kFrame);
    EXPECT_EQ(e.buildIndex(), 4);
}
