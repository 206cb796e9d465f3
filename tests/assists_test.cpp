// The assists: the game speed, forgiving jumps and unlimited lives, each played against the plain
// run of the same input, and the Assist page that keeps them.
#include <map>

#include "ctl_stage.h"
#include "flow_harness.h"
#include "game/flow/assists.h"
#include "game/quads/red_player.h"
#include "harness.h"
#include "runtime/options.h"
#include "runtime/runner.h"

namespace {

using rt::json;
using Prefs = std::map<std::string, int>;

const std::string kLevels = std::string(QUADS_SOURCE_DIR) + "/levels";

struct Played {
    std::vector<json> dumps;  // at the script's dumps and the end, without the frame count and the preferences
    long long frames = 0;
    std::string lives;
    bool failed = false, completed = false;
    std::map<std::string, int> prefs;
};

json dump(rt::Engine& engine) {
    json d = rt::dumpState(engine);
    d.erase("frame");
    d.erase("prefs");
    return d;
}

// Plays a scene from a script as the window does: every wall frame of 1/60 s advances the game by
// the game speed.
Played play(int scene, const std::string& script, double seconds, const Prefs& prefs = {}) {
    Played p;
    std::vector<rt::TimelineEvent> events;
    std::string error;
    EXPECT_TRUE(rt::readTimeline(script, events, error)) << error;
    rt::EngineOptions eo;
    eo.levelsDir = kLevels;
    rt::Engine engine(eo);
    for (auto& [k, v] : prefs) engine.prefs().setInt(k, v);
    EXPECT_TRUE(engine.loadFile(engine.sceneFile(scene), scene));
    rt::TimelinePlayer player(engine, std::move(events));
    while (engine.time() + 1e-9 < seconds) {
        const double dt = rt::options::gameTime(engine.prefs(), 1.0 / 60);
        int dumps = player.feed(engine.time() + dt);
        engine.frame(dt);
        ++p.frames;
        for (; dumps > 0; --dumps) p.dumps.push_back(dump(engine));
    }
    p.dumps.push_back(dump(engine));  // and the last frame
    rt::Scene& s = *engine.scene();
    p.lives = s.findByPath("Canvas/Currentlv/Lives")->get<rt::Text>()->text;
    p.failed = s.findByPath("Canvas/panel")->shown();
    p.completed = s.findByPath("Canvas/LvCompleted")->shown();
    p.prefs = engine.prefs().values();
    return p;
}

std::string solution(const std::string& name) { return kLevels + "/solutions/" + name + ".json"; }

// ---- The game speed --------------------------------------------------------------------

TEST(GameSpeed, ReadsInStepsOfTenBetweenHalfAndFull) {
    const std::pair<int, int> cases[] = {{-1, 100}, {100, 100}, {50, 50}, {70, 70}, {73, 70},
                                         {76, 80}, {20, 50},   {250, 100}, {0, 50}};
    for (auto [stored, read] : cases) {
        rt::Prefs p;
        if (stored >= 0) p.setInt(rt::options::kGameSpeed, stored);
        EXPECT_EQ(rt::options::gameSpeed(p), read) << stored;
        EXPECT_DOUBLE_EQ(rt::options::gameTime(p, 0.1), 0.1 * read / 100) << stored;
    }
}

TEST(GameSpeed, AHalfSpeedRunIsThePlainRunInTwiceTheFrames) {
    // Level 6's solution presses on the fixed step, so every frame rate meets its input at the
    // same steps; the run itself must not change with the speed.
    const Played plain = play(9, solution("level6"), 37);
    Played slow = play(9, solution("level6"), 37, {{rt::options::kGameSpeed, 50}});
    ASSERT_EQ(plain.dumps.size(), 2u);
    EXPECT_TRUE(plain.completed);
    // Besides the frames, all a slower game changes is the best it sets: marked, and timed at
    // the frame of its own that shows the panel.
    for (size_t i = 0; i < slow.dumps.size(); ++i) {
        json& best = slow.dumps[i]["objects"]["Canvas/LvCompleted/Best"]["text"];
        EXPECT_NE(best.get<std::string>().find("(assisted)   Most fragments 3/3 (assisted)"), std::string::npos) << best;
        best = plain.dumps[i]["objects"]["Canvas/LvCompleted/Best"]["text"];
    }
    EXPECT_EQ(slow.dumps, plain.dumps);
    EXPECT_EQ(slow.frames, 2 * plain.frames);
}

// ---- Forgiving jumps -------------------------------------------------------------------

// Level 1: Red hops the step, runs on, and its foot leaves the first pit's edge in the step
// that ends at 3.00 s. A jump pressed `at` clears the pit, or Red falls in and loses a life.
std::string lateJump(double at) {
    return test::writeFile("late.json", json::array({{{"at", 0.5}, {"keyDown", "Right"}},
                                                     {{"at", 1.3}, {"keyDown", "Up"}},
                                                     {{"at", 1.4}, {"keyUp", "Up"}},
                                                     {{"at", at}, {"keyDown", "Up"}},
                                                     {{"at", at + 0.1}, {"keyUp", "Up"}},
                                                     {{"at", at + 1.4}, {"keyUp", "Right"}},  // landed on the bank, or in the pit
                                                     {{"at", 7.5}, {"dump", true}}})
                                            .dump());
}

TEST(ForgivingJumps, ALatePressOffTheLedgeIsTakenWithinATenthOfASecond) {
    struct Case {
        double at;
        bool forgiving, clears;
    };
    const Case cases[] = {{2.96, false, true},   // on the ground: the plain jump
                          {3.04, false, false}, {3.04, true, true},
                          {3.08, true, true},   // 0.1 s after the last step on the ground
                          {3.14, true, false}};
    for (const Case& c : cases) {
        const Played p = play(4, lateJump(c.at), 7.6, {{game::kForgivingJumps, c.forgiving ? 1 : 0}});
        EXPECT_EQ(p.lives, c.clears ? "3" : "2") << c.at << (c.forgiving ? " forgiving" : " plain");
        const float x = p.dumps.at(0)["objects"]["Red"]["pos"][0];
        EXPECT_EQ(x > 20, c.clears) << c.at << (c.forgiving ? " forgiving" : " plain");
    }
}

// The motor's rule on each kind of controller, with the quad dropped from a height so that the
// step it leaves and the step it lands are known.
struct Driver {
    std::function<void(bool)> hold;
    std::function<void()> step;
    std::function<rt::Body&()> body;
    std::function<bool()> grounded;
};

struct SingleQuad : test::Game {
    SingleQuad() : Game("test.json") { frames(30); }
    game::Red_Player& red() { return *get<game::Red_Player>("Red"); }
    Driver driver() {
        return {[this](bool h) { red().jump = h; }, [this] { engine.frame(0.02); },
                [this]() -> rt::Body& { return *get<rt::Body>("Red"); }, [this] { return red().isgrounded1; }};
    }
};

struct SwapQuads : ctl::Stage {
    SwapQuads() : Stage("Swap2Button") {}
    Driver driver() {
        return {[this](bool h) { sc().jump = h; }, [this] { step(); }, [this]() -> rt::Body& { return body(0); },
                [this] { return sc().grounded[0]; }};
    }
};

enum class Press { Late, Early, AgainRising };
struct JumpCase {
    const char* name;
    Press press;
    int steps;  // Late: steps after the last one on the ground; Early: steps before landing
    bool taken;
};

void lift(Driver& d, float by) {
    rt::Body& body = d.body();
    const rt::Vec2 at = body.object().position();
    body.object().setPosition({at.x, at.y + by});
    body.setVelocity({0, 0});
}

template <class Fixture>
void checkJumps(const char* controller) {
    const JumpCase cases[] = {
        {"late within the grace", Press::Late, 5, true},   {"late past it", Press::Late, 6, false},
        {"early within the grace", Press::Early, 5, true}, {"early past it", Press::Early, 7, false},
        {"a second press while rising", Press::AgainRising, 2, false},
    };
    for (bool forgiving : {false, true})
        for (const JumpCase& c : cases) {
            Fixture f;
            f.engine.prefs().setInt(game::kForgivingJumps, forgiving ? 1 : 0);
            Driver d = f.driver();
            rt::Body& body = d.body();
            const std::string what = std::string(controller) + ", " + c.name + (forgiving ? ", forgiving" : ", plain");
            bool jumped = false;
            if (c.press == Press::AgainRising) {
                d.hold(true);
                d.step();
                d.hold(false);
                while (d.grounded()) d.step();
                for (int i = 0; i < c.steps; ++i) d.step();
                const float before = body.velocity().y;
                d.hold(true);
                d.step();
                jumped = body.velocity().y > before + 0.1f;
            } else if (c.press == Press::Late) {
                // Lifted off the ground from rest: it falls, and is pressed `steps` steps later.
                lift(d, 0.6f);
                for (int i = 1; i < c.steps; ++i) d.step();
                ASSERT_FALSE(d.grounded()) << what;
                d.hold(true);
                d.step();
                jumped = body.velocity().y > 1;
            } else {
                // Count the steps of the fall in a copy of the run: the same steps, no press.
                int fall = 0;
                {
                    Fixture dry;
                    Driver e = dry.driver();
                    lift(e, 1.5f);
                    do {
                        e.step();
                        ++fall;
                    } while (!e.grounded() && fall < 200);
                }
                lift(d, 1.5f);
                for (int i = 1; i < fall - c.steps; ++i) d.step();
                d.hold(true);
                d.step();  // pressed `steps` before the landing step
                d.hold(false);
                for (int i = 1; i < c.steps; ++i) d.step();
                ASSERT_FALSE(d.grounded()) << what;
                d.step();  // lands
                ASSERT_TRUE(d.grounded()) << what;
                jumped = body.velocity().y > 1;
            }
            EXPECT_EQ(jumped, forgiving && c.taken) << what;
        }
}

TEST(ForgivingJumps, TheSingleQuadAndTheSwapControllersTakeTheSameLateAndEarlyPresses) {
    checkJumps<SingleQuad>("single quad");
    checkJumps<SwapQuads>("swap controller");
}

// ---- Unlimited lives -------------------------------------------------------------------

TEST(UnlimitedLives, RunningIntoThePitForeverNeverFailsTheLevel) {
    // Red runs on into the first pit, is put back before it and runs in again: the fourth loss
    // fails a plain level.
    const std::string script = test::writeFile(
        "pits.json", json::array({{{"at", 0.5}, {"keyDown", "Right"}}, {{"at", 2.6}, {"keyDown", "Up"}},
                                  {{"at", 2.7}, {"keyUp", "Up"}}})
                         .dump());
    const Played plain = play(4, script, 20);
    EXPECT_TRUE(plain.failed);
    EXPECT_EQ(plain.lives, "0");
    const Played assisted = play(4, script, 20, {{game::kUnlimitedLives, 1}});
    EXPECT_FALSE(assisted.failed);
    EXPECT_EQ(assisted.lives, "3") << "the counter stays where it was";
}

// ---- The mark a finish leaves ----------------------------------------------------------

TEST(Assisted, AFinishWithAnAssistMarksTheLevelAndAPlainOneClearsIt) {
    const Played plain = play(4, solution("level1"), 16.5);
    EXPECT_TRUE(plain.completed);
    EXPECT_EQ(plain.prefs.count("Assisted4"), 0u) << "a plain player's preferences gain no key";
    for (auto [key, value] : {std::pair{game::kUnlimitedLives, 1}, std::pair{game::kForgivingJumps, 1},
                              std::pair{rt::options::kGameSpeed, 90}}) {
        const Played p = play(4, solution("level1"), 16.5, {{key, value}});
        EXPECT_TRUE(p.completed) << key;
        EXPECT_EQ(p.prefs.count("Assisted4") ? p.prefs.at("Assisted4") : 0, 1) << key;
    }
    rt::Prefs p;
    p.setInt(game::assistedKey(4), 1);
    game::markFinish(p, 4);
    EXPECT_FALSE(p.hasKey("Assisted4"));
}

// ---- The page --------------------------------------------------------------------------

TEST(AssistPage, ItsButtonsKeepEachAssistAndItsLabelsFollow) {
    flow::Run g("menu.json", 1);
    g.frames(1);
    g.click("Menu/MainMenu/options");
    g.click("Menu/Options/assist");
    ASSERT_TRUE(g.shown("Menu/AssistPage"));
    EXPECT_EQ(g.get<rt::Text>("Menu/AssistPage/Speed")->text, "100 %");
    g.click("Menu/AssistPage/speedup");
    EXPECT_EQ(g.engine.prefs().getInt(rt::options::kGameSpeed), 100) << "100 % is the most";
    for (int i = 0; i < 7; ++i) g.click("Menu/AssistPage/speeddown");
    EXPECT_EQ(g.engine.prefs().getInt(rt::options::kGameSpeed), 50) << "50 % is the least";
    g.click("Menu/AssistPage/speedup");
    EXPECT_EQ(g.get<rt::Text>("Menu/AssistPage/Speed")->text, "60 %");
    for (const char* which : {"jumps", "lives"}) {
        const std::string label = std::string("Menu/AssistPage/") + which + "/Label";
        EXPECT_EQ(g.get<rt::Text>(label)->text, "Off");
        g.click(std::string("Menu/AssistPage/") + which);
        EXPECT_EQ(g.get<rt::Text>(label)->text, "On");
    }
    EXPECT_TRUE(game::forgivingJumps(g.engine.prefs()));
    EXPECT_TRUE(game::unlimitedLives(g.engine.prefs()));
    g.click("Menu/AssistPage/jumps");
    EXPECT_FALSE(game::forgivingJumps(g.engine.prefs()));
    // Escape is back, as on every page of the menu.
    g.engine.keyDown(rt::Key::Escape);
    g.frames(2);
    EXPECT_FALSE(g.shown("Menu/AssistPage"));
    EXPECT_TRUE(g.shown("Menu/MainMenu"));
}

}  // namespace
