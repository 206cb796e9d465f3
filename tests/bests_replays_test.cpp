// Personal bests (kept beside the saved progress, each record with its assisted mark) and the
// replays of finished runs: recorded as the game saw the input, watched again in the game, and
// played by the runner from their export.
#include <filesystem>
#include <fstream>
#include <map>

#include "game/flow/assists.h"
#include "game/flow/bests.h"
#include "game/flow/progress.h"
#include "game/flow/replays.h"
#include "harness.h"
#include "runtime/engine.h"
#include "runtime/runner.h"
#include "runtime/scene_file.h"

namespace {

using test::tempDir;

using rt::json;
using Prefs = std::map<std::string, int>;

const std::string kLevels = std::string(QUADS_SOURCE_DIR) + "/levels";
const std::string kLevel1 = kLevels + "/solutions/level1.json";

std::vector<rt::TimelineEvent> script(const std::string& file) {
    std::vector<rt::TimelineEvent> events;
    std::string error;
    EXPECT_TRUE(rt::readTimeline(file, events, error)) << error;
    return events;
}

// A level played as the runner plays it (frames of 1/60 s, the script fed before each), until the
// level-complete panel shows or the time is up.
struct Played {
    std::unique_ptr<rt::Engine> engine;
    uint64_t completeFrame = 0;  // the frame that showed the panel; 0: never
    json atComplete;             // the state after that frame

    rt::Object* obj(const std::string& path) const { return engine->scene()->findByPath(path); }
    std::string text(const std::string& path) const {
        rt::Object* o = obj(path);
        return o && o->get<rt::Text>() ? o->get<rt::Text>()->text : "";
    }
    bool complete() const { return obj("Canvas/LvCompleted") && obj("Canvas/LvCompleted")->shown(); }
    // Plays frames until the panel shows; false if it never does within `seconds`.
    bool until(rt::TimelinePlayer* player, double seconds) {
        const double dt = 1.0 / 60;
        for (double end = engine->time() + seconds; engine->time() + 1e-9 < end;) {
            if (player) player->feed(engine->time() + dt);
            engine->frame(dt);
            if (complete() && !completeFrame) {
                completeFrame = engine->sceneFrames();
                atComplete = rt::dumpState(*engine);
                return true;
            }
        }
        return false;
    }
};

Played start(int scene, const std::string& prefsFile = "", const Prefs& prefs = {}) {
    Played r;
    rt::EngineOptions eo;
    eo.levelsDir = kLevels;
    eo.prefsFile = prefsFile;
    r.engine = std::make_unique<rt::Engine>(eo);
    for (auto& [k, v] : prefs) r.engine->prefs().setInt(k, v);
    EXPECT_TRUE(r.engine->loadFile(r.engine->sceneFile(scene), scene));
    return r;
}

Played finish(const std::vector<rt::TimelineEvent>& events, const std::string& prefsFile = "", const Prefs& prefs = {}) {
    Played r = start(4, prefsFile, prefs);
    rt::TimelinePlayer player(*r.engine, events);
    EXPECT_TRUE(r.until(&player, 20)) << "level 1 is finished";
    return r;
}

// The level-1 solution on the on-screen buttons instead of the keys: fingers on buttons by path.
std::vector<rt::TimelineEvent> onButtons(std::vector<rt::TimelineEvent> events) {
    for (auto& e : events) {
        if (e.action != "keyDown" && e.action != "keyUp") continue;
        e.target = e.target == "Right" ? "Canvas/Currentlv/right" : e.target == "Left" ? "Canvas/Currentlv/left" : "Canvas/Currentlv/j";
        e.action = e.action == "keyDown" ? "down" : "up";
    }
    return events;
}

// ---- Bests ------------------------------------------------------------------------------

TEST(Bests, EachRecordKeepsItsOwnBestAndItsMark) {
    struct Case {
        const char* what;
        Prefs before;
        double seconds;
        int fragments;
        bool assisted;
        Prefs after;
        bool newTime, newFragments;
    };
    const Case cases[] = {
        {"the first finish sets both", {}, 20, 1, false, {{"BestTime4", 20000}, {"BestFragments4", 1}}, true, true},
        {"a slower run with more fragments keeps the time",
         {{"BestTime4", 20000}, {"BestFragments4", 1}}, 25, 3, false, {{"BestTime4", 20000}, {"BestFragments4", 3}}, false, true},
        {"a faster run with fewer fragments keeps the fragments",
         {{"BestTime4", 20000}, {"BestFragments4", 3}}, 15.5, 0, false, {{"BestTime4", 15500}, {"BestFragments4", 3}}, true, false},
        {"a worse run changes nothing", {{"BestTime4", 15000}, {"BestFragments4", 3}}, 15.2, 3, false,
         {{"BestTime4", 15000}, {"BestFragments4", 3}}, false, false},
        {"an assisted best is marked", {{"BestTime4", 15000}, {"BestFragments4", 1}}, 12, 2, true,
         {{"BestTime4", 12000}, {"BestTimeAssisted4", 1}, {"BestFragments4", 2}, {"BestFragmentsAssisted4", 1}}, true, true},
        {"a plain run no better than an assisted record keeps it and its mark",
         {{"BestTime4", 12000}, {"BestTimeAssisted4", 1}, {"BestFragments4", 2}, {"BestFragmentsAssisted4", 1}}, 13, 1, false,
         {{"BestTime4", 12000}, {"BestTimeAssisted4", 1}, {"BestFragments4", 2}, {"BestFragmentsAssisted4", 1}}, false, false},
        {"a plain run as good as an assisted record takes its place without the mark",
         {{"BestTime4", 12000}, {"BestTimeAssisted4", 1}, {"BestFragments4", 2}, {"BestFragmentsAssisted4", 1}}, 12, 2, false,
         {{"BestTime4", 12000}, {"BestFragments4", 2}}, false, false},
        {"damaged records read as none and are replaced", {{"BestTime4", -40}, {"BestFragments4", 5000}}, 30, 2, false,
         {{"BestTime4", 30000}, {"BestFragments4", 2}}, true, true},
        {"a time past a day is no record", {}, 90000, 0, false, {{"BestFragments4", 0}}, false, true},
        {"another level's records are its own", {{"BestTime5", 1000}}, 20, 0, false,
         {{"BestTime5", 1000}, {"BestTime4", 20000}, {"BestFragments4", 0}}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::Prefs p;
        for (auto& [k, v] : c.before) p.setInt(k, v);
        const game::NewBest news = game::recordFinish(p, 4, c.seconds, c.fragments, c.assisted);
        EXPECT_EQ(p.values(), c.after);
        EXPECT_EQ(news.time, c.newTime);
        EXPECT_EQ(news.fragments, c.newFragments);
    }
}

TEST(Bests, AFinishIsKeptAcrossARestartAndShownOnThePanelAndTheTile) {
    const std::string prefs = tempDir() + "prefs";
    {
        // Further on already: finishing level 1 never lowers the saved progress.
        const Played first = finish(script(kLevel1), prefs, {{game::kSavedScene, 10}});
        EXPECT_EQ(first.text("Canvas/LvCompleted/NewBest"), "New best! Time and fragments");
        EXPECT_EQ(first.text("Canvas/LvCompleted/Best"), "Best 14.25 s   Most fragments 3/3");
    }
    rt::Prefs kept(prefs);
    EXPECT_EQ(kept.getInt(game::kSavedScene), 10);
    EXPECT_EQ(kept.getInt("BestTime4"), 14250);
    EXPECT_EQ(kept.getInt("BestFragments4"), 3);
    {
        // The same run again is no news, and changes nothing.
        const Played again = finish(script(kLevel1), prefs);
        EXPECT_EQ(again.obj("Canvas/LvCompleted/NewBest"), nullptr);
        EXPECT_EQ(again.text("Canvas/LvCompleted/Best"), "Best 14.25 s   Most fragments 3/3");
    }
    EXPECT_EQ(rt::Prefs(prefs).values(), kept.values());
    // The level select, after a restart: level 1's tile has its bests and the button to watch them.
    Played select = start(2, prefs);
    select.engine->frame(1.0 / 60);
    EXPECT_EQ(select.text("Canvas/Levels/l1/Best"), "14.25 s\n3 fragments");
    ASSERT_NE(select.obj("Canvas/Levels/l1/watch"), nullptr);
    EXPECT_TRUE(select.obj("Canvas/Levels/l1/watch")->shown());
    EXPECT_EQ(select.obj("Canvas/Levels/l2/Best"), nullptr) << "an unfinished level shows no best";
}

TEST(Bests, AnAssistedFinishIsMarkedWhereverItsBestShows) {
    const std::string prefs = tempDir() + "prefs";
    {
        const Played r = finish(script(kLevel1), prefs, {{game::kForgivingJumps, 1}});
        EXPECT_EQ(r.text("Canvas/LvCompleted/Best"), "Best 14.25 s (assisted)   Most fragments 3/3 (assisted)");
    }
    EXPECT_EQ(rt::Prefs(prefs).getInt("BestTimeAssisted4"), 1);
    Played select = start(2, prefs);
    select.engine->frame(1.0 / 60);
    EXPECT_EQ(select.text("Canvas/Levels/l1/Best"), "14.25 s A\n3 fragments A");
    EXPECT_NE(select.text("Canvas/Levels/AssistLegend").find("assist"), std::string::npos);
}

// ---- Replays ----------------------------------------------------------------------------

// The runner's state of a level at a frame, in a process of its own as a player would run it.
json simAt(const std::string& args, int64_t frames) {
    int code = 0;
    const std::string out = test::runCommand(QUADS_APP " sim 4 " + args + " --frames " + std::to_string(frames) + " 2>&1", code);
    EXPECT_EQ(code, 0) << out.substr(0, 400);
    const size_t last = out.rfind("\n{");
    return json::parse(out.substr(last == std::string::npos ? 0 : last + 1), nullptr, false);
}

bool panelShown(const json& dump) { return dump["objects"]["Canvas/LvCompleted"].value("shown", false); }

// The run recorded while a script plays it, exported with `quads replay export` and played by
// the runner, reaches the level-complete panel in the same frame and the same state; by keys
// and by fingers on the on-screen buttons.
TEST(Replays, AnExportedRunPlaysToTheSameFinishInTheRunner) {
    for (const auto& [what, events] : {std::pair{"keys", script(kLevel1)}, std::pair{"buttons", onButtons(script(kLevel1))}}) {
        SCOPED_TRACE(what);
        const std::string dir = tempDir() + what + "/";
        std::filesystem::create_directories(dir);
        const uint64_t frame = finish(events).completeFrame;
        ASSERT_GT(frame, 0u);
        // The same run by the runner, recording beside its preferences.
        json input = json::array();
        for (const auto& e : events) input.push_back({{"at", e.at}, {e.action, e.target}});
        std::ofstream(dir + "input.json") << input.dump();
        const std::string recording = "--script " + dir + "input.json --prefs " + dir + "prefs";
        EXPECT_FALSE(panelShown(simAt(recording, static_cast<int64_t>(frame) - 1)));
        const json recorded = simAt(recording, static_cast<int64_t>(frame));
        EXPECT_TRUE(panelShown(recorded));

        int code = 0;
        const std::string out = test::runCommand(QUADS_APP " replay export 4 " + dir + "run.json --prefs " + dir + "prefs 2>&1", code);
        ASSERT_EQ(code, 0) << out;
        json header;
        std::vector<rt::TimelineEvent> exported;
        std::string error, text;
        ASSERT_TRUE(rt::readTextFile(dir + "run.json", text, error));
        ASSERT_TRUE(rt::parseTimeline(text, "run.json", exported, error, &header)) << error;
        EXPECT_GT(header["expect"]["seconds"].get<double>(), frame / 60.0) << "played past the finish";

        EXPECT_FALSE(panelShown(simAt("--script " + dir + "run.json", static_cast<int64_t>(frame) - 1)));
        const json played = simAt("--script " + dir + "run.json", static_cast<int64_t>(frame));
        EXPECT_EQ(played["objects"]["Red"], recorded["objects"]["Red"]);
        EXPECT_EQ(played, recorded) << "the same state, the bests in the preferences among it";
    }
}

// A level entered from another scene starts part way into a fixed step, and the window's frames
// are not the runner's: the export still gives every event to the step that saw it.
TEST(Replays, ARunEnteredPartWayIntoAStepAtAnotherFrameRateExportsStepForStep) {
    Played recorded = start(2);
    for (int f = 0; f < 7; ++f) recorded.engine->frame(1.0 / 60);  // 0.1167 s: a sixth of a step left over
    recorded.engine->loadScene(4);
    recorded.engine->frame(1.0 / 60);
    ASSERT_EQ(recorded.engine->buildIndex(), 4);
    std::vector<rt::TimelineEvent> events = script(kLevel1);
    for (auto& e : events) e.at += recorded.engine->scene()->startTime;
    rt::TimelinePlayer player(*recorded.engine, events);
    bool done = false;
    for (int f = 0; f < 20 * 75 && !done; ++f) {  // 75 frames a second
        player.feed(recorded.engine->time() + 1.0 / 75);
        recorded.engine->frame(1.0 / 75);
        done = recorded.complete();
    }
    ASSERT_TRUE(done);
    const uint64_t steps = recorded.engine->sceneSteps();

    std::vector<rt::TimelineEvent> exported;
    std::string error;
    ASSERT_TRUE(rt::parseTimeline(game::readReplay(*recorded.engine, 4, game::ReplaySlot::Last), "replay", exported, error)) << error;
    Played played = start(4);
    rt::TimelinePlayer runner(*played.engine, exported);
    ASSERT_TRUE(played.until(&runner, 20));
    EXPECT_EQ(played.engine->sceneSteps(), steps) << "finished in the same fixed step";
    const json a = rt::dumpState(*recorded.engine)["objects"]["Red"], b = played.atComplete["objects"]["Red"];
    EXPECT_EQ(a["pos"], b["pos"]);
    EXPECT_EQ(a["body"], b["body"]);
}

TEST(Replays, WatchingPlaysTheRunAgainAtEitherSpeedAndKeepsNothing) {
    const std::string prefs = tempDir() + "prefs";
    Played r = finish(script(kLevel1), prefs);
    const uint64_t finishFrame = r.completeFrame;
    const json redAtFinish = r.atComplete["objects"]["Red"];
    const Prefs before = r.engine->prefs().values();
    struct Case {
        const char* what;
        bool doubled;
    };
    for (const Case c : {Case{"normal speed", false}, Case{"double speed", true}}) {
        SCOPED_TRACE(c.what);
        r.engine->clickOn(*r.obj("Canvas/LvCompleted/watch")->get<rt::Button>());
        r.engine->frame(1.0 / 60);  // the click, and the level loads again at the frame's end
        ASSERT_TRUE(game::watching(*r.engine));
        ASSERT_FALSE(r.complete());
        // The player's keys are not played: Left held all the way would lose the run.
        r.engine->keyDown(rt::Key::Left);
        if (c.doubled) r.engine->keyDown(rt::Key::Space);
        r.completeFrame = 0;
        ASSERT_TRUE(r.until(nullptr, 20));
        json red = r.atComplete["objects"]["Red"];
        EXPECT_EQ(red["pos"], redAtFinish["pos"]) << "the same finish";
        if (c.doubled) {
            EXPECT_NEAR(static_cast<double>(r.completeFrame), finishFrame / 2.0, 2);
        } else {
            EXPECT_EQ(r.completeFrame, finishFrame);
            red["components"]["Red_Player"].erase("fileid");  // counts the loads
            json was = redAtFinish;
            was["components"]["Red_Player"].erase("fileid");
            EXPECT_EQ(red, was);
        }
        EXPECT_EQ(r.text("Canvas/LvCompleted/Tally").rfind("Fragments 3/3", 0), 0u);
        EXPECT_NE(r.text("ReplayCanvas/Bar/Text").find("Replay"), std::string::npos);
        EXPECT_EQ(r.obj("Canvas/LvCompleted/NewBest"), nullptr);
        // A while after the finish the player has the panel back.
        for (int f = 0; f < 60 * 3; ++f) r.engine->frame(1.0 / 60);
        EXPECT_FALSE(game::watching(*r.engine));
        EXPECT_EQ(r.obj("ReplayCanvas"), nullptr);
        r.engine->keyUp(rt::Key::Left);
        r.engine->frame(1.0 / 60);
    }
    EXPECT_EQ(r.engine->prefs().values(), before) << "a watched run keeps no best and no mark";
}

TEST(Replays, EscapeStopsWatchingForTheLevelSelect) {
    Played r = finish(script(kLevel1));
    ASSERT_TRUE(game::watchReplay(*r.engine, 4, game::ReplaySlot::Last)) << "kept in memory with the preferences";
    for (int f = 0; f < 120; ++f) r.engine->frame(1.0 / 60);
    r.engine->keyDown(rt::Key::Escape);
    r.engine->frame(1.0 / 60);
    r.engine->frame(1.0 / 60);
    EXPECT_FALSE(game::watching(*r.engine));
    EXPECT_EQ(r.engine->buildIndex(), 2);
}

TEST(Replays, ARunThatNeverFinishesGivesThePlayerTheLevelBack) {
    const std::string prefs = tempDir() + "prefs";
    Played r = start(2, prefs);
    // A kept run that goes otherwise when watched (made with other assists, say): it walks off.
    std::ofstream(tempDir() + "replay4.json") << R"([{"at": 0.5, "keyDown": "Left"}, {"at": 1, "keyUp": "Left"}])";
    ASSERT_TRUE(game::watchReplay(*r.engine, 4, game::ReplaySlot::Best));
    const double seconds = 1 + game::ReplayWatch::kGiveUp + game::ReplayWatch::kLinger;
    for (int f = 0; f < static_cast<int>(seconds * 60) - 30; ++f) r.engine->frame(1.0 / 60);
    EXPECT_TRUE(game::watching(*r.engine));
    for (int f = 0; f < 60; ++f) r.engine->frame(1.0 / 60);
    EXPECT_FALSE(game::watching(*r.engine));
    EXPECT_EQ(r.engine->buildIndex(), 4) << "the level stays, the player's again";
}

TEST(Replays, ADamagedReplayIsIgnored) {
    const std::string prefs = tempDir() + "prefs";
    Played r = finish(script(kLevel1), prefs);
    const std::string file = game::replayFile(*r.engine, 4, game::ReplaySlot::Best);
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::string cases[] = {
        "[{\"at\": 1, \"keyDown\": \"Right\"",                              // cut short
        "[{\"at\": 2, \"keyDown\": \"Right\"}, {\"at\": 1, \"keyUp\": \"Right\"}]",  // out of order
        "[{\"at\": 1, \"call\": \"Red/Red_Player.onPointerDownR\"}]",       // more than input
        "[{\"at\": 1, \"set\": \"Red/Body.velocity\", \"to\": [0, 90]}]",
        "[" + std::string(game::kMaxReplayBytes, ' ') + "]",                 // past the bound
        "\x01\xff not json",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        EXPECT_FALSE(game::hasReplay(*r.engine, 4, game::ReplaySlot::Best));
        EXPECT_FALSE(game::watchReplay(*r.engine, 4, game::ReplaySlot::Best));
        Played select = start(2, prefs);
        select.engine->frame(1.0 / 60);
        EXPECT_EQ(select.obj("Canvas/Levels/l1/watch"), nullptr) << "no button for a run that cannot be played";
        EXPECT_EQ(select.text("Canvas/Levels/l1/Best"), "14.25 s\n3 fragments") << "the bests stand on their own";
    }
}

}  // namespace
