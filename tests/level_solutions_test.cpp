// Every level scene of the scene plan, played by its recorded solution in levels/solutions/,
// and every <level>.fail-*.json script beside it, each ending as the script's header says.
// A level needs no code here: its scene file, its row in the plan and its solution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "game/flow/level_select.h"
#include "harness.h"
#include "runtime/engine.h"
#include "runtime/runner.h"
#include "runtime/settings.h"
#include "runtime/ui.h"
#include "tools/reliability/play.h"

namespace {

namespace fs = std::filesystem;
using rt::json;

// Plays a level's script in a fresh engine at a fixed 1/60 s frame and compares what was seen with
// what the script's header promises. Data runs one way: levelScenes() picks the levels, play()
// fills a Play record from the running game, judge() turns that record into a list of problems,
// and an empty list is a pass. The judge needs no engine, so its rules can be tried on scripts
// with wrong headers, as a later test does. The last test instead runs the built app as a separate
// process and checks the image files it leaves.
const std::string kLevelsDir = std::string(QUADS_SOURCE_DIR) + "/levels";
const std::string kSolutionsDir = kLevelsDir + "/solutions";
// Level build indices run from 4 to 3 + kLevels. The index after the last one also matters:
// judge() expects the last level to end in scene kLastLevel + 1.
constexpr int kFirstLevel = 4, kLastLevel = 3 + game::Level::kLevels;

// The build index is matched against the running scene and the saved value, while the stem ties
// the level to its script names and names its test.
struct LevelScene {
    int index;
    std::string file, stem;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside LevelScene.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const LevelScene& l, std::ostream* os) { *os << "scene " << l.index << " (" << l.file << ")"; }

// The plan's rows whose build index is a level's.
std::vector<LevelScene> levelScenes(std::string* error = nullptr) {
    std::vector<LevelScene> out;
    std::string problem;
    for (auto& [index, file] : rt::loadSettings(kLevelsDir + "/project.json", &problem).scenes)
        if (index >= kFirstLevel && index <= kLastLevel) out.push_back({index, file, fs::path(file).stem().string()});
    // The suite below asks for no error, so a plan that does not read may leave it with no levels
    // at all. EveryScriptBelongsToALevelOfThePlan passes a string here and fails in that case.
    if (error) *error = problem;
    return out;
}

// What one play shows, watched frame by frame in the level's own scene.
struct Play {
    // When this is set the remaining fields mean nothing, and judge() returns it as the one
    // problem.
    std::string problem;          // the script or scene did not read
    json header;
    // Latches: once the panel has been seen it stays true, so a fail script that completes the
    // level and then moves on is still caught.
    bool completed = false;       // the level-complete panel was shown
    bool completedAtEnd = false;  // and still is in the last frame, in the level
    // Tells a missing key from a stored number, which the integer alone cannot do.
    bool savedAny = false;
    int saved = 0;
    int endScene = -1;
    std::string startLives, lives;  // the lives text at the start and in the level's last frame
    bool lostALife = false;
    std::vector<std::string> log;
};

// Takes the first object with that name and gives its full path, or an empty string if there is
// none. Levels may therefore place the lives text and the panel anywhere in their hierarchy.
std::string pathOf(rt::Scene& scene, const std::string& name) {
    for (rt::Object* o : scene.objects())
        if (o->name == name) return o->path();
    return "";
}

// `idleFrames` frames on the level select before the level loads: with 60 frames against 50
// physics steps a second, where the steps fall in the level's frames depends on how long the game
// has run, and repeats every 6 frames.
Play play(const LevelScene& level, const std::string& script, int idleFrames = 0) {
    Play p;
    std::vector<rt::TimelineEvent> events;
    if (!rt::readTimeline(script, events, p.problem, &p.header)) return p;
    const json expect = p.header.value("expect", json::object());
    // The order matters: the key must exist before it is indexed, and must be a number before it
    // is read as one. Zero and negative times are refused too, since they would play no frame and
    // leave nothing to judge.
    if (!expect.contains("seconds") || !expect["seconds"].is_number() || !(expect["seconds"].get<double>() > 0)) {
        p.problem = script + ": the header's \"expect\" needs \"seconds\", how long to play";
        return p;
    }
    rt::EngineOptions eo;
    eo.levelsDir = kLevelsDir;
    rt::Engine engine(eo);
    const double dt = 1.0 / 60;
    // Scene 2 runs in the same engine, so its frames move the clock the level then starts on. One
    // idle frame shifts the level by 1/60 s against steps of 1/50 s; six make 0.1 s, exactly five
    // steps, which is the same phase again.
    if (idleFrames > 0 && engine.loadFile(engine.sceneFile(2), 2))
        for (int f = 0; f < idleFrames; ++f) engine.frame(dt);
    if (!engine.loadFile(level.file, level.index)) {
        // The engine's log holds the reasons for a failed load, so it becomes the problem text.
        for (auto& line : engine.log().all()) p.problem += line + "\n";
        return p;
    }
    const std::string livesPath = pathOf(*engine.scene(), "Lives"), panelPath = pathOf(*engine.scene(), "LvCompleted");
    // Looks the object up afresh on each call instead of keeping a pointer, which would dangle if
    // the scene were replaced during play. A missing object or text component gives a marker
    // string, not a crash.
    auto livesText = [&]() -> std::string {
        rt::Object* o = engine.scene()->findByPath(livesPath);
        rt::Text* t = o ? o->get<rt::Text>() : nullptr;
        return t ? t->text : "(no lives text)";
    };
    p.startLives = p.lives = livesText();
    // The script's clock starts with its level.
    for (auto& e : events) e.at += engine.time();
    rt::TimelinePlayer player(engine, std::move(events));
    // Rounded, not cut off, so that a product just under a whole number does not lose its last
    // frame. A header with 8 seconds plays 480 frames.
    const auto frames = std::llround(expect["seconds"].get<double>() * 60);
    for (long long f = 0; f < frames && !engine.quitRequested(); ++f) {
        // The player gets the time one frame ahead, before that frame runs, so input due within
        // the frame is in place when the game updates.
        player.feed(engine.time() + dt);
        engine.frame(dt);
        rt::Scene* s = engine.scene();
        // Frames in another scene are not recorded, so the lives text keeps its value from the
        // level's last frame. This is what lets the last level, which leaves for the next scene,
        // still be judged on its lives.
        if (!s || s->buildIndex() != level.index) continue;
        p.lives = livesText();
        // Compared with the starting number, not with the frame before: \"3\" to \"2\" sets it
        // because 2 is less than 3. It then stays set, even if the count rises again.
        if (p.lives != p.startLives && std::atoi(p.lives.c_str()) < std::atoi(p.startLives.c_str())) p.lostALife = true;
        rt::Object* panel = s->findByPath(panelPath);
        p.completedAtEnd = panel && panel->shown();
        p.completed = p.completed || p.completedAtEnd;
    }
    p.endScene = engine.scene() ? engine.scene()->buildIndex() : -1;
    // The loop stops updating this flag once the level is left, so a panel seen just before the
    // change would otherwise still count as shown at the end.
    if (p.endScene != level.index) p.completedAtEnd = false;
    p.savedAny = engine.prefs().hasKey("SavedScene");
    p.saved = engine.prefs().getInt("SavedScene");
    engine.runQuit();
    // Read after runQuit(), so that lines logged while quitting are judged with the rest.
    p.log = engine.log().all();
    return p;
}

// Fault and script lines beyond the header's "faults" list, and listed faults that never came.
// Other lines are the game's own messages.
void judgeLog(const Play& p, std::vector<std::string>& problems) {
    std::vector<std::string> expected;
    for (auto& f : p.header.value("faults", json::array())) {
        // Checks run from the outside in: value() throws on anything but an object, and the texts
        // may be read as strings only once both are known to be strings. An entry that fails is
        // reported and not added to the expected list, so it excuses no log line.
        if (!f.is_object() || !f.value("contains", json()).is_string() || !f.value("why", json()).is_string() ||
            f["contains"].get<std::string>().empty() || f["why"].get<std::string>().empty())
            problems.push_back("a \"faults\" entry needs \"contains\" and \"why\", both text: " + f.dump());
        else
            expected.push_back(f["contains"].get<std::string>());
    }
    std::vector<bool> seen(expected.size());
    for (auto& line : p.log) {
        if (line.rfind("Level-data fault: ", 0) != 0 && line.rfind("Script: ", 0) != 0) continue;
        bool listed = false;
        // There is no early exit, because one line may match several entries and each of them has
        // to be marked as seen.
        for (size_t i = 0; i < expected.size(); ++i)
            if (line.find(expected[i]) != std::string::npos) listed = seen[i] = true;
        if (!listed) problems.push_back("log: " + line);
    }
    // The list has to be exact in both directions. An entry that matches nothing is a problem too,
    // so a fault repaired in the level forces its entry out of the header.
    for (size_t i = 0; i < expected.size(); ++i)
        if (!seen[i]) problems.push_back("the listed fault \"" + expected[i] + "\" never came: drop it from \"faults\"");
}

// Everything the header promises that the play does not show; empty when it holds.
std::vector<std::string> judge(const LevelScene& level, const Play& p, bool solution) {
    if (!p.problem.empty()) return {p.problem};
    std::vector<std::string> problems;
    const json expect = p.header.value("expect", json::object());
    const bool last = level.index == kLastLevel;
    if (solution) {
        if (expect.contains("outcome")) problems.push_back("a solution has no \"outcome\"; it completes the level");
        // The last level is judged by other signs: it must leave for the following scene and must
        // not write the save key, so neither the panel nor the saved index is asked for.
        if (last) {
            if (p.endScene != level.index + 1)
                problems.push_back("the last level should end by loading scene " + std::to_string(level.index + 1) +
                                   ", ended in " + std::to_string(p.endScene));
            if (p.savedAny) problems.push_back("the last level saved \"SavedScene\" " + std::to_string(p.saved));
        } else {
            if (!p.completedAtEnd) problems.push_back("the level-complete panel is not shown at the end");
            // A finished level stores its own build index, so the scene with index 4 must leave 4
            // here.
            if (p.saved != level.index)
                problems.push_back("\"SavedScene\" is " + std::to_string(p.saved) + ", not " + std::to_string(level.index));
        }
        // A solution has to state its lives, whereas a fail script may leave them out. They are
        // compared as text, exactly as the label shows them.
        if (!expect.value("lives", json()).is_string())
            problems.push_back("the header's \"expect\" needs \"lives\": the lives text the solution ends with");
        else if (p.lives != expect["lives"].get<std::string>())
            problems.push_back("lives \"" + p.lives + "\", the solution states \"" + expect["lives"].get<std::string>() + "\"");
    } else {
        const std::string outcome = expect.value("outcome", "");
        if (outcome == "loss") {
            if (!p.lostALife) problems.push_back("no life was lost (lives \"" + p.lives + "\")");
        } else if (outcome == "incomplete") {
            // Three signs are needed because levels finish differently: the panel, the save key,
            // or, for the last level, having reached the next scene.
            if (p.completed || p.savedAny || (last && p.endScene == level.index + 1))
                problems.push_back("the level was completed");
        } else {
            problems.push_back("the header's \"expect\" needs \"outcome\": \"loss\" or \"incomplete\"");
        }
        // Compared as JSON values, so a header that gives the number 2 does not match the text
        // \"2\" and is reported.
        if (expect.contains("lives") && json(p.lives) != expect["lives"])
            problems.push_back("lives \"" + p.lives + "\", the script states " + expect["lives"].dump());
    }
    judgeLog(p, problems);
    return problems;
}

// Puts a line break before each problem, so the list starts below the script's name in the failure
// message. An empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += "\n  " + l;
    return s;
}

class LevelSolution : public ::testing::TestWithParam<LevelScene> {};

TEST_P(LevelSolution, PlaysToItsEndAndEveryFailScriptFailsAsStated) {
    const LevelScene& level = GetParam();
    const rel::RecordedScripts scripts = rel::recordedScripts(kLevelsDir, level.file);
    const std::string& solution = scripts.solution;
    // Stops the test here, since there is nothing to play; the level's fail scripts are then not
    // judged either.
    ASSERT_FALSE(solution.empty()) << "levels/solutions/" << level.stem << ".json: scene " << level.index
                                      << " is a level of the plan and has no recorded solution";
    const auto problems = judge(level, play(level, solution), true);
    EXPECT_TRUE(problems.empty()) << "levels/solutions/" << level.stem << ".json:" << joined(problems);
    for (auto& script : scripts.fails) {
        const auto failing = judge(level, play(level, script), false);
        EXPECT_TRUE(failing.empty()) << fs::relative(script, QUADS_SOURCE_DIR).string() << ":" << joined(failing);
    }
}

// A solution that only works at one phase breaks when the level is entered after others.
TEST_P(LevelSolution, PlaysToItsEndWhereverThePhysicsStepsFall) {
    const LevelScene& level = GetParam();
    const std::string solution = rel::recordedScripts(kLevelsDir, level.file).solution;
    if (solution.empty()) GTEST_SKIP() << "no recorded solution (the test above fails for it)";
    // Covers phases 1 to 5. Phase 0 is the test above, and 6 would repeat it.
    for (int idle = 1; idle < 6; ++idle) {
        const auto problems = judge(level, play(level, solution, idle), true);
        EXPECT_TRUE(problems.empty()) << "levels/solutions/" << level.stem << ".json after " << idle
                                      << " frames on the level select:" << joined(problems);
    }
}

INSTANTIATE_TEST_SUITE_P(Plan, LevelSolution, ::testing::ValuesIn(levelScenes()),
                         [](const ::testing::TestParamInfo<LevelScene>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name. Two stems that differ just in punctuation would become the
                             // same name and clash.
                             std::string name = info.param.stem;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(LevelSolutions, EveryScriptBelongsToALevelOfThePlan) {
    std::string error;
    const auto levels = levelScenes(&error);
    EXPECT_EQ(error, "") << "the scene plan does not read, so no level is played";
    std::error_code ec;
    // With an error code the iterator does not throw: a missing folder reads as empty and the loop
    // is skipped.
    for (auto& e : fs::directory_iterator(kSolutionsDir, ec)) {
        const std::string name = e.path().filename().string();
        // The stem must be followed directly by \".json\" or \".fail-\", so \"level1\" does not
        // claim \"level10.json\" or \"level10.fail-x.json\".
        const bool owned = std::any_of(levels.begin(), levels.end(), [&](const LevelScene& l) {
            return name == l.stem + ".json" || (name.rfind(l.stem + ".fail-", 0) == 0 && e.path().extension() == ".json");
        });
        EXPECT_TRUE(owned) << "levels/solutions/" << name << " names no level scene of the plan";
    }
}

// The judge itself: plays that break a promise are caught, each with its reason.
TEST(LevelSolutions, AScriptThatBreaksItsHeaderIsCaught) {
    const LevelScene level1{4, "level1.json", "level1"};
    std::string script;
    // Runs into the first pit: a life lost, the level not finished, and a script line.
    auto write = [&](const std::string& header) {
        // The steps stay the same and just the header changes from row to row, so a different
        // verdict comes from the header. The last two steps name a button and an operation that do
        // not exist, and each leaves one script line in the log.
        script = test::writeFile("level1.fail-judged.json", "[" + header + R"(,
            {"at": 0.5, "keyDown": "Right"}, {"at": 2.6, "keyDown": "Up"}, {"at": 2.7, "keyUp": "Up"},
            {"at": 4.8, "keyUp": "Right"}, {"at": 5.0, "click": "Nowhere/button"}, {"at": 5.1, "call": "Red/Red_Player.nothing"}])");
    };
    // The first four rows share one header because a single play yields several problems, and each
    // row looks for a different one.
    struct Row {
        std::string header;
        bool solution;
        std::string problem;
    } rows[] = {
        {R"({"expect": {"seconds": 8, "lives": "3"}})", true, "the level-complete panel is not shown"},
        {R"({"expect": {"seconds": 8, "lives": "3"}})", true, "lives \"2\", the solution states \"3\""},
        {R"({"expect": {"seconds": 8, "lives": "3"}})", true, "log: Script: no button 'Nowhere/button'"},
        {R"({"expect": {"seconds": 8, "lives": "3"}})", true, "log: Script: no operation 'nothing' on 'Red/Red_Player'"},
        {R"({"expect": {"seconds": 8, "outcome": "incomplete"}, "faults": [{"contains": "nowhere", "why": "x"}]})", false,
         "the listed fault \"nowhere\" never came"},
        {R"({"expect": {"seconds": 8, "outcome": "incomplete"}, "faults": [{"contains": "Nowhere"}]})", false,
         "a \"faults\" entry needs \"contains\" and \"why\""},
        {R"({"expect": {"seconds": 1, "outcome": "loss"}})", false, "no life was lost"},
        {R"({"expect": {"outcome": "loss"}})", false, "needs \"seconds\""},
        {R"({"expect": {"seconds": 8, "outcome": "lost"}})", false, "needs \"outcome\""},
    };
    for (auto& r : rows) {
        write(r.header);
        const auto problems = judge(level1, play(level1, script), r.solution);
        // Searches the joined list, so other problems may stand beside the expected one. Fault
        // texts match by case: \"nowhere\" does not match the logged 'Nowhere/button', which is
        // why that row reports it as never seen.
        EXPECT_NE(joined(problems).find(r.problem), std::string::npos) << r.header << joined(problems);
    }
    // Level 1's own solution, judged as if it were the last level: it saves and stays.
    const LevelScene asLast{kLastLevel, "level1.json", "level1"};
    // The file is loaded under the last level's build index, so the saved number is that index and
    // not 4.
    const auto last = joined(judge(asLast, play(asLast, kSolutionsDir + "/level1.json"), true));
    EXPECT_NE(last.find("the last level should end by loading scene " + std::to_string(kLastLevel + 1)), std::string::npos) << last;
    EXPECT_NE(last.find("the last level saved \"SavedScene\" " + std::to_string(kLastLevel)), std::string::npos) << last;
    // And the same play, stated as what it is, passes.
    write(R"({"expect": {"seconds": 8, "outcome": "loss", "lives": "2"}, "faults": [{"contains": "Nowhere", "why": "no such button"},
              {"contains": "no operation 'nothing'", "why": "no such operation"}]})");
    const auto problems = judge(level1, play(level1, script), false);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// `quads shot --all`: every scene of the plan at its start, a level at four moments of its solution.
TEST(ShotAll, EverySceneAtItsStartAndEveryLevelAlongItsSolution) {
    const std::string dir = test::tempDir() + "shots";
    int code = 0;
    // The SDL drivers let the app run without a display or sound device, the timeout ends a hung
    // run, and error output is merged in so that failures below can show it.
    const std::string out = test::runCommand(
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 300 " QUADS_APP " shot --all " + dir + " --size 160x90 2>&1",
        code);
    ASSERT_EQ(code, 0) << out;
    std::set<std::string> made;
    for (auto& e : fs::directory_iterator(dir)) made.insert(e.path().filename().string());
    size_t expected = 0;
    for (auto& [index, file] : rt::loadSettings(kLevelsDir + "/project.json", nullptr).scenes) {
        char prefix[16];
        // The index is padded to two digits, so scene 4 gives \"04-\".
        std::snprintf(prefix, sizeof prefix, "%02d-", index);
        const std::string stem = prefix + fs::path(file).stem().string();
        EXPECT_TRUE(made.count(stem + "-start.png")) << stem << out;
        ++expected;
        // A scene without a solution has its start image and no more. A level with one adds four,
        // five in all.
        if (rel::recordedScripts(kLevelsDir, file).solution.empty()) continue;
        const auto moments = std::count_if(made.begin(), made.end(), [&](const std::string& f) { return f.rfind(stem + "-t", 0) == 0; });
        EXPECT_EQ(moments, 4) << stem << out;
        expected += 4;
    }
    // The checks above find missing images; the total finds extra ones, such as a file under an
    // unexpected name.
    EXPECT_EQ(made.size(), expected) << out;
    std::vector<rt::TimelineEvent> events;
    rt::json header;
    std::string error;
    ASSERT_TRUE(rt::readTimeline(kSolutionsDir + "/level1.json", events, error, &header)) << error;
    char last[32];
    // The time has two decimals and is padded to five characters: 8 seconds would give
    // \"04-level1-t08.00.png\".
    std::snprintf(last, sizeof last, "04-level1-t%05.2f.png", header["expect"]["seconds"].get<double>());
    EXPECT_TRUE(made.count(last)) << "the last moment is the solution's end";
}

}  // namespace
