// Level narration: the typewriter, the chain timing and two chains sharing one label.
#include "game/story/narration.h"
#include "game/story/typewriter.h"
#include "harness.h"

namespace {

struct NarrationGame : test::Game {
    NarrationGame() : Game("test.json") { frames(10); }
    rt::Text& label() { return *get<rt::Text>("DialogCanvas/Box/Text"); }
    game::DialogLv1& narrator() { return *get<game::DialogLv1>("Narrator"); }
};

const std::string kFirst = "These shiny fragments enticed him. He wanted to collect them as mementos.";

TEST(Narration, ANarrationPointTypesOneLetterAFrameThenHidesTheCanvas) {
    NarrationGame g;
    g.obj("Red")->setPosition({4, 0.6f});  // into Point1
    // The trigger is heard in a fixed step; the first letter shows in that frame.
    int frame = 0;
    while (g.label().text.empty() && frame++ < 10) g.frames(1);
    EXPECT_TRUE(g.obj("DialogCanvas")->shown());
    EXPECT_FALSE(g.obj("Point1")->shownSelf());
    EXPECT_EQ(g.label().text, "T");
    g.frames(4);
    EXPECT_EQ(g.label().text, "These");
    g.frames(static_cast<int>(kFirst.size()));
    EXPECT_EQ(g.label().text, kFirst);
    g.seconds(3.5);
    EXPECT_TRUE(g.obj("DialogCanvas")->shown());
    g.seconds(0.5);  // five seconds after the call
    EXPECT_FALSE(g.obj("DialogCanvas")->shown());
}

TEST(Narration, TheTypewriterStepsWholeCharactersNeverHalfOne) {
    NarrationGame g;
    rt::Text& label = g.label();
    g.engine.startSequence(label, game::typeSentence(rt::Ref<rt::Text>(&label), "\xC3\xA9\xE2\x80\x94!"));  // "é—!"
    std::vector<std::string> seen{label.text};
    for (int i = 0; i < 3; ++i) {
        g.frames(1);
        seen.push_back(label.text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"\xC3\xA9", "\xC3\xA9\xE2\x80\x94", "\xC3\xA9\xE2\x80\x94!", "\xC3\xA9\xE2\x80\x94!"}));
}

TEST(Narration, WaitsCountFromThePreviousSentencesStartAndTheLastSentenceStays) {
    NarrationGame g;
    g.obj("DialogCanvas")->show();
    g.narrator().point2();
    EXPECT_EQ(g.label().text, "B");  // the call's own frame
    g.frames(239);                    // 4 s = 240 frames after the call
    EXPECT_EQ(g.label().text, "Before him was the grand door to the biggest story of his life. ");
    g.frames(1);
    EXPECT_EQ(g.label().text, "H");
    g.seconds(10);
    EXPECT_EQ(g.label().text, "He knew there was no way back from this but....but he was ready to take the gamble.");
    EXPECT_TRUE(g.obj("DialogCanvas")->shown()) << "the second chain of level 1 leaves the canvas shown";
}

TEST(Narration, TwoChainsAtOnceInterleaveOnOneLabelAndTheFirstClosesTheCanvas) {
    NarrationGame g;
    g.obj("DialogCanvas")->show();
    g.narrator().point1();
    g.narrator().point2();
    EXPECT_EQ(g.label().text, "B");  // the second typewriter cleared the first's letter
    g.frames(2);
    EXPECT_EQ(g.label().text, "Bheef");  // "B", then "h"+"e", then "e"+"f": each appends its own letter
    g.seconds(5);
    EXPECT_FALSE(g.obj("DialogCanvas")->shown()) << "point1's closing step hides the canvas";
}

}  // namespace
