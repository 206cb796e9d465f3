// A new player's first session, end to end and headless, as its timeline script plays it; and
// each part of the game's levels played one after another.
#include <gtest/gtest.h>

#include <sstream>

#include "game/flow/level_select.h"
#include "runtime/engine.h"
#include "runtime/runner.h"
#include "runtime/scene.h"
#include "runtime/ui.h"

namespace {

TEST(EndToEnd, SplashMenuStoryLevelOneAndBackToTheLevelSelectWithLevelTwoOpen) {
    rt::RunOptions o;
    o.scene = "0";
    o.seconds = 27;
    o.script = std::string(QUADS_SOURCE_DIR) + "/tests/scripts/e2e_new_player.json";
    std::ostringstream out, err;
    ASSERT_EQ(rt::runSim(o, out, err), 0) << err.str();
    std::vector<rt::json> d;
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) d.push_back(rt::json::parse(l));
    ASSERT_EQ(d.size(), 6u);

    EXPECT_EQ(d[0]["scene"], 1) << "the splash moved on to the main menu";
    EXPECT_TRUE(d[0]["objects"]["Music"]["components"]["AudioSource"]["playing"].get<bool>());
    EXPECT_EQ(d[1]["scene"], 3) << "continue with nothing saved opens the story";
    EXPECT_TRUE(d[1]["objects"].contains("Music")) << "the music came along";
    EXPECT_EQ(d[2]["scene"], 4);
    EXPECT_TRUE(d[2]["objects"]["Canvas/LvCompleted"]["shown"].get<bool>());
    EXPECT_EQ(d[2]["prefs"]["SavedScene"], 4);
    EXPECT_EQ(d[3]["scene"], 1);
    EXPECT_EQ(d[4]["scene"], 2);
    auto open = [&](int n) {
        return d[4]["objects"]["Canvas/Levels/l" + std::to_string(n)]["components"]["Button"]["interactable"].get<bool>();
    };
    EXPECT_TRUE(open(1));
    EXPECT_TRUE(open(2)) << "finishing level 1 opens level 2";
    EXPECT_FALSE(open(3));
}

// The levels of one part of the game one after another, each by its recorded solution and its
// "Next level" button, as a player who never leaves the game goes through them: a level that only
// works when loaded on its own (a leftover of the one before, a clock that starts at the load)
// stops the chain. The last level of the game needs no button: its end loads the credits.
void playLevelsInARow(int first, int last, int endsIn) {
    rt::Engine engine;
    ASSERT_TRUE(engine.loadFile(engine.sceneFile(first), first));
    const double dt = 1.0 / 60;
    auto play = [&](std::vector<rt::TimelineEvent> events, double until, int leaveAt) {
        rt::TimelinePlayer player(engine, std::move(events));
        while (engine.time() + 1e-9 < until && engine.scene()->buildIndex() != leaveAt) {
            player.feed(engine.time() + dt);
            engine.frame(dt);
        }
    };
    for (int scene = first; scene <= last; ++scene) {
        SCOPED_TRACE("level " + std::to_string(scene - 3));
        std::vector<rt::TimelineEvent> events;
        rt::json header;
        std::string error;
        const std::string file =
            std::string(QUADS_SOURCE_DIR) + "/levels/solutions/level" + std::to_string(scene - 3) + ".json";
        ASSERT_TRUE(rt::readTimeline(file, events, error, &header)) << error;
        // The solution's clock starts with its level.
        const double start = engine.time();
        for (auto& e : events) e.at += start;
        const bool lastOfTheGame = scene == 3 + game::Level::kLevels;
        play(std::move(events), start + header["expect"]["seconds"].get<double>(), lastOfTheGame ? endsIn : -1);
        if (lastOfTheGame) break;

        rt::Object* complete = engine.scene()->findByPath("Canvas/LvCompleted");
        ASSERT_TRUE(complete && complete->shown()) << "the solution finishes the level";
        EXPECT_EQ(engine.scene()->findByPath("Canvas/Currentlv/Lives")->get<rt::Text>()->text, "3");

        // The player lets go of the keys a solution still holds and clicks "Next level".
        std::vector<rt::TimelineEvent> next;
        for (const char* key : {"D", "A", "W"}) next.push_back({engine.time(), "keyUp", key, {}, -1});
        next.push_back({engine.time(), "click", "Canvas/LvCompleted/next", {}, -1});
        play(std::move(next), engine.time() + 10, scene + 1);
        ASSERT_EQ(engine.scene()->buildIndex(), scene + 1) << "\"Next level\" opens the next one";
    }
    EXPECT_EQ(engine.scene()->buildIndex(), endsIn);
}

TEST(EndToEnd, LevelsTwoToFiveByTheirSolutionsOneNextLevelAfterAnotherIntoLevelSix) { playLevelsInARow(5, 8, 9); }

TEST(EndToEnd, LevelsSixToTenByTheirSolutionsOneNextLevelAfterAnotherIntoLevelEleven) { playLevelsInARow(9, 13, 14); }

TEST(EndToEnd, LevelsElevenToFifteenByTheirSolutionsOneAfterAnotherIntoTheCredits) { playLevelsInARow(14, 18, 19); }

}  // namespace
