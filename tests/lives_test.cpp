// The lives counter, the loss-and-respawn sequence, level failure and revive, played through the
// plain `Spikes` on the test scene (its delay is 1.5 s, both quads go back to checkpoint1).
#include <vector>

#include "game/flow/revive.h"
#include "game/hazards/spikes.h"
#include "level_fixture.h"

namespace {

using fixture::Level;

// Puts a quad on the spike in a freshly loaded scene, steps the game's clock and reads back the
// label, the panel, the quad's visibility and its body type. A loss has two moments that the tests
// keep apart. When the quad is hit it is hidden, and the level fails at once if the text is \"0\";
// when the delay is over the quad returns and the counter steps down. The later tests skip the
// contact and hand a LossPlan straight to the spike's lose(), to reach options plain contact does
// not use.
constexpr const char* kScene = "tests/scenes/spikes.json";
// Has to equal the delay set in the scene file, since the waits below are measured from it.
constexpr double kDelay = 1.5;
// Controls that disappear on failure and return on revive. The swap control is checked separately
// because it comes back later, at the respawn.
const std::vector<const char*> kHud = {"Canvas/Currentlv/pausebuton", "Canvas/Currentlv/collectible1",
                                       "Canvas/Currentlv/collectible2", "Canvas/Currentlv/collectible3",
                                       "Canvas/Currentlv/right", "Canvas/Currentlv/left", "Canvas/Currentlv/j"};

// Loses the red quad on the plain spike and plays until just after its respawn.
void loseRed(Level& level) {
    level.setOnto("Red", "Spikes");
    // The extra 0.1 s leaves room for the contact to be noticed and for the respawn frame itself.
    level.run(kDelay + 0.1);
}

TEST(Lives, CounterStepsDownOnEachRespawnAndTheFourthLossFails) {
    Level level(kScene);
    ASSERT_TRUE(level.loaded);
    struct After {
        const char* lives;
        bool labelShown, failed;
    };
    // The losses happen one after another in the same level, so each row starts from the state the
    // row before it left. The third loss takes \"1\" to \"0\" and hides the label; the fourth
    // finds \"0\", fails the level and leaves the text alone.
    const std::vector<After> afterLoss = {{"2", true, false}, {"1", true, false}, {"0", false, false}, {"0", false, true}};
    for (size_t n = 0; n < afterLoss.size(); ++n) {
        SCOPED_TRACE("loss " + std::to_string(n + 1));
        loseRed(level);
        EXPECT_EQ(level.lives(), afterLoss[n].lives);
        EXPECT_EQ(level.livesShown(), afterLoss[n].labelShown);
        EXPECT_EQ(level.failed(), afterLoss[n].failed);
        EXPECT_TRUE(level.shown("Red"));
        EXPECT_TRUE(level.at("Red", "checkpoint1"));
    }
}

TEST(Lives, OneLossFromEachStartingText) {
    struct Case {
        const char* before;
        const char* after;
        bool labelShown;
        bool fails;
    };
    // Any text but the four is left alone and never fails the level.
    const Case cases[] = {{"3", "2", true, false}, {"2", "1", true, false}, {"1", "0", false, false},
                          {"0", "0", true, true},  {"9", "9", true, false}, {"", "", true, false}};
    // In the \"0\" row the label stays visible, unlike in the test above: it is the step from
    // \"1\" to \"0\" that hides it, and here the text was simply set to \"0\".
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("lives \"") + c.before + "\"");
        Level level(kScene);
        level.get<rt::Text>("UI/lives").text = c.before;
        loseRed(level);
        EXPECT_EQ(level.lives(), c.after);
        EXPECT_EQ(level.livesShown(), c.labelShown);
        EXPECT_EQ(level.failed(), c.fails);
    }
}

TEST(Lives, TwoLossesPendingAtOneNeitherFails) {
    Level level(kScene);
    level.get<rt::Text>("UI/lives").text = "1";
    level.setOnto("Red", "Spikes");
    // Red is hit at 0 s and is due back at about 1.5 s; Violet is hit at 0.5 s and is due at about
    // 2.0 s. At 0.6 s both are away.
    level.run(0.5);
    level.setOnto("Violet", "Spikes");
    level.run(0.1);
    EXPECT_FALSE(level.shown("Red"));
    EXPECT_FALSE(level.shown("Violet"));
    // Both quads were hit while the text still said \"1\", because the counter does not move until
    // a respawn.
    EXPECT_FALSE(level.failed());

    level.until([&] { return level.shown("Red"); });
    EXPECT_EQ(level.lives(), "0");
    EXPECT_FALSE(level.livesShown());
    EXPECT_FALSE(level.shown("Violet"));

    // Violet returns to a counter already at \"0\". It goes no lower, and the level does not fail,
    // since failure is decided when a quad is hit and not when it returns.
    level.until([&] { return level.shown("Violet"); });
    EXPECT_EQ(level.lives(), "0");
    EXPECT_FALSE(level.failed());
}

TEST(Lives, LossAtZeroFailsTheLevelAndTheQuadStillComesBack) {
    Level level(kScene);
    level.get<rt::Text>("UI/lives").text = "0";
    level.setOnto("Red", "Spikes");
    // Far shorter than the delay, which shows that failure does not wait for the respawn.
    level.run(0.1);
    EXPECT_TRUE(level.failed());
    EXPECT_TRUE(level.get<rt::Animator>("UI/panel").get("lvlfailed"));
    EXPECT_TRUE(level.blurOn());
    for (const char* h : kHud) EXPECT_FALSE(level.shown(h)) << h;
    EXPECT_FALSE(level.shown("UI/swap"));
    // The body is static while the quad is away and turns dynamic again when it is put back.
    EXPECT_EQ(level.bodyType("Red"), rt::BodyType::Static);

    level.run(kDelay);
    EXPECT_TRUE(level.shown("Red"));
    EXPECT_TRUE(level.at("Red", "checkpoint1"));
    EXPECT_EQ(level.bodyType("Red"), rt::BodyType::Dynamic);
    EXPECT_TRUE(level.failed());
    // The respawn leaves the swap control hidden as long as the failure panel is up.
    EXPECT_FALSE(level.shown("UI/swap"));
    EXPECT_EQ(level.lives(), "0");
}

// Every revive entry takes the panel away at once; the respawn that follows restores the swap
// control, since the panel is no longer up; the next loss fails again.
TEST(Lives, ReviveBeforeTheRespawn) {
    struct Entry {
        const char* component;
        const char* op;
        rt::json arg;
    };
    const Entry entries[] = {{"ReviveAds", "revive", nullptr},
                             {"ReviveAds", "Video", nullptr},
                             {"AdEvents", "onAdEventReceived", "REWARDED:HIDDENREWARDED"}};
    for (const Entry& e : entries) {
        SCOPED_TRACE(std::string(e.component) + "." + e.op);
        Level level(kScene);
        level.get<rt::Text>("UI/lives").text = "0";
        level.setOnto("Red", "Spikes");
        // Stops between the failure and the respawn due at about 1.5 s, so the revive meets a quad
        // that is still away.
        level.run(0.5);
        ASSERT_TRUE(level.failed());

        // The component is found by its type name and the operation called by name, so one loop
        // can cover different component types.
        rt::Component* c = nullptr;
        for (auto& comp : level.obj("Revive").components())
            if (std::string(comp->typeName()) == e.component) c = comp.get();
        ASSERT_TRUE(level.engine.call(*c, e.op, e.arg));
        EXPECT_FALSE(level.failed());
        EXPECT_FALSE(level.blurOn());
        EXPECT_FALSE(level.get<rt::Animator>("UI/panel").get("lvlfailed"));
        for (const char* h : kHud) EXPECT_TRUE(level.shown(h)) << h;
        // Reviving clears the panel but does not bring the quad back early; its own delay still
        // has to run out.
        EXPECT_FALSE(level.shown("Red"));

        level.run(kDelay);
        EXPECT_TRUE(level.shown("Red"));
        EXPECT_TRUE(level.shown("UI/swap"));
        // A revive gives no lives. The text stays \"0\", which is why the next loss fails the
        // level again.
        EXPECT_EQ(level.lives(), "0");

        loseRed(level);
        EXPECT_TRUE(level.failed());
    }
}

TEST(Lives, AdNoticesWithoutTheRewardDoNothing) {
    Level level(kScene);
    level.get<rt::Text>("UI/lives").text = "0";
    // This plays past the respawn, so the panel is up with no quad pending and nothing but the
    // notices could take it down.
    loseRed(level);
    ASSERT_TRUE(level.failed());
    auto& events = *level.obj("Revive").get<game::AdEvents>();
    for (const char* notice : {"LOADREWARDEDFAILED", "SHOWN", ""}) level.engine.call(events, "onAdEventReceived", notice);
    EXPECT_TRUE(level.failed());
}

// Whatever goes wrong meanwhile, a lost quad comes back.
TEST(Lives, QuadIsNeverLeftHidden) {
    // Either function may be left empty, and the loop tests it before calling. Note the order: the
    // action during the delay comes first, the one before the loss second.
    struct Case {
        const char* what;
        std::function<void(Level&)> meanwhile;  // 0.5 s after the loss
        std::function<void(Level&)> before;     // before it
    };
    auto spikes = [](Level& l) -> game::Spikes& { return l.get<game::Spikes>("Spikes"); };
    // The first case removes the device in the middle of the delay, so the respawn cannot depend
    // on the spike still existing. The others clear one of its references before the loss, as a
    // level that never set it would.
    const Case cases[] = {
        {"the spike is destroyed", [](Level& l) { l.engine.scene()->destroy(&l.obj("Spikes")); }, {}},
        {"the level left out the sound", {}, [&](Level& l) { spikes(l).a.reset(); }},
        {"the level left out the swap state", {}, [&](Level& l) { spikes(l).swapstate.reset(); }},
        {"the level left out the lives label", {}, [&](Level& l) { spikes(l).t.reset(); }},
        {"the level left out the panel", {}, [&](Level& l) { spikes(l).panel.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level(kScene);
        if (c.before) c.before(level);
        level.setOnto("Red", "Spikes");
        level.run(0.5);
        // Without this the checks below could pass on a quad that was never lost.
        ASSERT_FALSE(level.shown("Red"));
        if (c.meanwhile) c.meanwhile(level);
        level.run(kDelay);
        EXPECT_TRUE(level.shown("Red"));
        EXPECT_TRUE(level.at("Red", "checkpoint1"));
        EXPECT_EQ(level.bodyType("Red"), rt::BodyType::Dynamic);
    }
}

}  // namespace

namespace {

// The departures other devices ask for, through a spike's own `lose`.
TEST(Lives, Departures) {
    using game::EffectAt;
    using game::LossPlan;
    using game::SwapOnRespawn;
    // The plan builder gets the list its hooks write to, and the check reads that list after the
    // respawn.
    struct Case {
        const char* what;
        const char* lives;
        std::function<LossPlan(game::Spikes&, std::vector<std::string>&)> plan;
        std::function<void(Level&, const std::vector<std::string>&)> check;  // after the respawn
    };
    const Case cases[] = {
        {"water: visible while it sinks, splash where it is", "3",
         [](game::Spikes& s, auto&) {
             // The quad stays visible for 0.5 s, then is away for 1 s, so it is back about 1.5 s
             // after the call.
             return LossPlan{.quads = {{s.quads[0].object, s.quads[0].body, s.checkpoints[0]}}, .delay = 1, .sinkDelay = 0.5,
                             .effectAt = EffectAt::Quad, .vibrateFallbackMs = 100};
         },
         [](Level& l, auto&) {
             EXPECT_EQ(l.engine.device().vibrations, std::vector<int>{100});
             EXPECT_EQ(l.lives(), "2");
         }},
        {"shown directly while the panel is up", "0",
         [](game::Spikes& s, auto&) {
             // Starting from \"0\", this loss fails the level, yet the swap control returns. After
             // plain contact with the spike it stays hidden, as
             // LossAtZeroFailsTheLevelAndTheQuadStillComesBack shows.
             return LossPlan{.quads = {{s.quads[0].object, s.quads[0].body, s.checkpoints[0]}}, .swap = SwapOnRespawn::RestoreOrShow};
         },
         [](Level& l, auto&) {
             EXPECT_TRUE(l.failed());
             EXPECT_TRUE(l.shown("UI/swap"));
         }},
        {"hooks: after the swap step, then after the put-back", "3",
         [](game::Spikes& s, std::vector<std::string>& seen) {
             auto& red = s.quads[0].object;
             // The hooks run long after this function has returned, so they hold their own copy of
             // the quad's reference. The list is held by reference and belongs to the loop below.
             return LossPlan{.quads = {{red, s.quads[0].body, s.checkpoints[0]}},
                             .afterSwap = [&seen, red] { seen.push_back(red->shownSelf() ? "swap: shown" : "swap: hidden"); },
                             .afterPutBack = [&seen, red] { seen.push_back(red->shownSelf() ? "put: shown" : "put: hidden"); }};
         },
         [](Level&, const std::vector<std::string>& seen) {
             EXPECT_EQ(seen, (std::vector<std::string>{"swap: hidden", "put: shown"}));
         }},
        {"a rider is moved, never hidden", "3",
         [](game::Spikes& s, auto&) {
             s.checkpoints[1].set(s.scene().findByName("checkpoint2"));  // plain Spikes has only the first
             // The last value of the second entry, false, keeps that quad visible while it is
             // moved.
             return LossPlan{.quads = {{s.quads[0].object, s.quads[0].body, s.checkpoints[0]}, {s.quads[1].object, s.quads[1].body, s.checkpoints[1], {}, false}}};
         },
         [](Level& l, auto&) {
             // The orange quad parks at checkpoint2 and pushes it a little.
             EXPECT_NEAR(l.obj("Violet").position().x, l.obj("checkpoint2").position().x, 1.0f);
             // Two quads in one plan cost a single life.
             EXPECT_EQ(l.lives(), "2");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level(kScene);
        level.get<rt::Text>("UI/lives").text = c.lives;
        auto& spikes = level.get<game::Spikes>("Spikes");
        std::vector<std::string> seen;
        LossPlan plan = c.plan(spikes, seen);
        // Both times are read before the plan is moved into lose(), as it must not be relied on
        // afterwards.
        const double delay = plan.sinkDelay + plan.delay;
        const double sink = plan.sinkDelay;
        spikes.lose(std::move(plan));
        if (sink > 0) {
            // For the water case this checks at 0.4 s, before the quad goes under, and again at
            // 0.6 s, when it is hidden and the effect stands at its x position.
            level.run(sink - 0.1);
            EXPECT_TRUE(level.shown("Red"));
            EXPECT_EQ(level.engine.scene()->findByName("LossEffect"), nullptr);
            level.run(0.2);
            rt::Object* effect = level.engine.scene()->findByName("LossEffect");
            ASSERT_NE(effect, nullptr);
            EXPECT_NEAR(effect->position().x, level.obj("Red").position().x, 1e-3f);
        }
        EXPECT_FALSE(level.shown("Red"));
        EXPECT_TRUE(level.shown("Violet"));
        // Without a sink time this waits the whole delay plus two frames. For water it adds 1 s
        // and two frames to the 0.6 s already played, which passes the respawn at 1.5 s.
        level.run(delay - sink + 2 * fixture::kFrame);
        EXPECT_TRUE(level.shown("Red"));
        EXPECT_TRUE(level.at("Red", "checkpoint1"));
        c.check(level, seen);
    }
}

// A hook that belongs to a device which is gone does not run; the quad still comes back.
TEST(Lives, HooksOfADestroyedDeviceDoNotRun) {
    Level level(kScene);
    auto& spikes = level.get<game::Spikes>("Spikes");
    bool ran = false;
    spikes.lose({.quads = {{spikes.quads[0].object, spikes.quads[0].body, spikes.checkpoints[0]}}, .afterPutBack = [&ran] { ran = true; }});
    // The spike has to go while the respawn is still pending, or the hook would already have run.
    level.run(0.5);
    level.engine.scene()->destroy(&level.obj("Spikes"));
    level.run(1.5);
    EXPECT_TRUE(level.shown("Red"));
    EXPECT_FALSE(ran);
}

}  // namespace
