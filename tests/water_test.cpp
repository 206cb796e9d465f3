// Water: the sinking timeline of each lethal member, the quick resets (WaterDown's pending
// resets), the drains 10 s after the blue quad, the rise, the sinking platforms' pan and the
// draining cut scene.
#include <cmath>
#include <vector>

#include "game/hazards/water.h"
#include "level_fixture.h"

namespace {

using fixture::kFrame;
using fixture::Level;

constexpr const char* kScene = "tests/scenes/water.json";

int effectsIn(Level& level) {
    int n = 0;
    for (rt::Object* o : level.engine.scene()->objects())
        if (o->name == "LossEffect" && !o->destroyed()) ++n;
    return n;
}

bool logged(Level& l, const std::string& line) {
    const auto& lines = l.engine.log().all();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Trigger water is walked into; solid water is landed on.
void putIn(Level& level, const std::string& quad, const std::string& water) {
    const bool trigger = level.get<rt::BoxCollider>(water).isTrigger;
    if (trigger) level.moveInto(quad, water);
    else level.setOnto(quad, water, 1.0f);
}

// Visible while it sinks, gone with or without a splash, back at checkpoint1 after the delay.
TEST(Water, SinkingTimelines) {
    struct Case {
        const char* member;
        const char* quad;
        bool taken;
        double sink = 0, delay = 0;
        bool splash = true;
        int vibration = 100;  // headless: the device reports no vibrator
    };
    const Case cases[] = {
        {"Water", "Red", true, 0.5, 1},           {"Water", "Violet", true, 0.5, 1},
        {"Water", "Orange", false},               {"Water", "Blue", false},
        {"Water7T", "Red", true, 0.5, 1, true, 50}, {"Water7T", "Orange", true, 0.5, 1, true, 50},
        {"Water7C", "Red", true, 0.5, 1, true, 50}, {"Water7C", "Orange", true, 0.5, 1, true, 50},
        {"Water7T", "Blue", false},               {"Water7C", "Violet", false},
        {"Water9", "Red", true, 0.2, 1},          {"Water9", "Orange", true, 0.2, 1},
        {"Water9", "Blue", false},                {"Water11", "Red", true, 0.5, 0.5, false},
        {"Water11", "Orange", true, 0.5, 0.5, false}, {"Water11", "Blue", false},
        {"Water11", "Violet", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " and " + c.quad);
        Level level(kScene);
        ASSERT_TRUE(level.loaded);
        level.run(kFrame);
        putIn(level, c.quad, c.member);
        const double met = level.until([&] { return level.get<rt::Animator>(c.member).get("play"); }, 0.3);
        if (!c.taken) {
            level.run(2);
            EXPECT_TRUE(level.shown(c.quad));
            EXPECT_EQ(level.lives(), "3");
            EXPECT_TRUE(level.engine.device().vibrations.empty());
            continue;
        }
        ASSERT_LT(met, 0.3);
        EXPECT_EQ(level.engine.device().vibrations, std::vector<int>{c.vibration});
        EXPECT_TRUE(level.shown(c.quad));
        EXPECT_FALSE(level.shown("UI/swap"));
        const double gone = level.until([&] { return !level.shown(c.quad); }, 1);
        EXPECT_NEAR(gone, c.sink, 1.5 * kFrame);
        EXPECT_EQ(effectsIn(level), c.splash ? 1 : 0);
        const double back = level.until([&] { return level.shown(c.quad); }, 2);
        EXPECT_NEAR(back, c.delay, 1.5 * kFrame);
        EXPECT_TRUE(level.at(c.quad, "checkpoint1"));
        EXPECT_EQ(level.bodyType(c.quad), rt::BodyType::Dynamic);
        EXPECT_EQ(level.get<rt::Animator>(c.member).get("play"), false);
        EXPECT_EQ(level.lives(), "2");
        EXPECT_TRUE(level.shown("UI/swap"));
    }
}

// At "0" the level fails and the body becomes static, except on level 7's contact path; at "1"
// the loss does not fail, and the next one does.
TEST(Water, LossesAtTheLastLives) {
    for (auto [member, makesStatic] : {std::pair{"Water", true}, std::pair{"Water7T", true},
                                       std::pair{"Water7C", false}, std::pair{"Water9", true}}) {
        SCOPED_TRACE(member);
        Level level(kScene);
        level.run(kFrame);
        level.get<rt::Text>("UI/lives").text = "0";
        putIn(level, "Red", member);
        level.run(0.1);
        EXPECT_TRUE(level.failed());
        EXPECT_EQ(level.bodyType("Red") == rt::BodyType::Static, makesStatic);
        level.run(2);
        EXPECT_TRUE(level.shown("Red"));
        EXPECT_TRUE(level.at("Red", "checkpoint1"));
        EXPECT_FALSE(level.shown("UI/swap"));
        EXPECT_EQ(level.lives(), "0");
    }
    Level level(kScene);
    level.run(kFrame);
    level.get<rt::Text>("UI/lives").text = "1";
    putIn(level, "Red", "Water");
    level.run(1.7);
    EXPECT_FALSE(level.failed());
    EXPECT_EQ(level.lives(), "0");
    EXPECT_FALSE(level.livesShown());
    putIn(level, "Violet", "Water");
    level.run(0.1);
    EXPECT_TRUE(level.failed());
}

// Levels 7 and 9: an orange quad that rode on blue comes back on its own.
TEST(Water, OrangeRespawnDetachesIt) {
    for (const char* member : {"Water7T", "Water9"}) {
        SCOPED_TRACE(member);
        Level level(kScene);
        level.run(kFrame);
        level.obj("Orange").setParent(&level.obj("Blue"));
        putIn(level, "Orange", member);
        level.run(1.8);
        EXPECT_TRUE(level.shown("Orange"));
        EXPECT_EQ(level.obj("Orange").parent(), nullptr);
        EXPECT_TRUE(level.at("Orange", "checkpoint1"));
    }
}

// Level 11: the water drains 10 s after the blue quad's contact, even if blue left at once.
TEST(Water, Level11DrainsTenSecondsAfterBlue) {
    Level level(kScene);
    level.run(kFrame);
    putIn(level, "Blue", "Water11");
    level.run(0.2);
    level.obj("Blue").setPosition({-12, 0.5});
    auto& water = level.get<rt::Body>("Water11");
    const double after = 0.2 + level.until([&] { return water.velocity().y < 0; }, 12);
    EXPECT_NEAR(after, 10, 0.1);
    EXPECT_NEAR(water.velocity().y, -100 * 0.02f, 1e-5f);
    EXPECT_TRUE(level.shown("Blue"));
    EXPECT_EQ(level.lives(), "3");
}

// Quick reset: red hidden at 0.5 s, orange cleared and frozen at 0.5 s; both back at 1 s.
TEST(QuickWater, SendsRedAndOrangeBack) {
    for (const char* member : {"WCheck", "WDown"})
        for (const char* quad : {"Red", "Orange", "Blue", "Violet"}) {
            SCOPED_TRACE(std::string(member) + " and " + quad);
            Level level(kScene);
            level.run(kFrame);
            const rt::Color own = level.get<rt::Sprite>(quad).color;
            auto gone = [&] { return !level.shown(quad) || level.get<rt::Sprite>(quad).color.a == 0; };
            level.moveInto(quad, member);
            const bool taken = std::string(quad) == "Red" || std::string(quad) == "Orange";
            const double t = level.until(gone, 1);
            if (!taken) {
                level.run(1);
                EXPECT_TRUE(level.shown(quad));
                EXPECT_EQ(level.get<rt::Sprite>(quad).color, own);
                continue;
            }
            EXPECT_NEAR(t, 0.5, 3 * kFrame);
            if (std::string(quad) == "Orange") {
                EXPECT_TRUE(level.shown(quad));  // still in the scene, transparent
                EXPECT_EQ(level.bodyType(quad), rt::BodyType::Static);
            }
            level.until([&] { return !gone(); }, 1);
            EXPECT_TRUE(level.at(quad, "checkpoint1"));
            EXPECT_EQ(level.get<rt::Sprite>(quad).color, own);
            EXPECT_EQ(level.lives(), "3");
            EXPECT_TRUE(level.engine.device().vibrations.empty());
            level.run(1.5);  // WaterDown's pending resets have all run
            EXPECT_TRUE(level.shown(quad));
            EXPECT_EQ(level.get<rt::Sprite>(quad).color, own);
            EXPECT_EQ(level.bodyType(quad), rt::BodyType::Dynamic);
            EXPECT_TRUE(level.at(quad, "checkpoint1"));
        }
}

// WaterDown: a reset for every step inside. The frozen quad is no longer heard once its body is
// static, so the last reset, started about 0.5 s in, gives it back for good at about 1.5 s,
// after the first has moved it to checkpoint1 at 1 s.
TEST(QuickWater, WaterDownPendingResets) {
    Level level(kScene);
    level.run(kFrame);
    level.moveInto("Orange", "WDown");
    const double from = level.engine.time();
    double frozen = -1, moved = -1, settled = -1;
    auto& sprite = level.get<rt::Sprite>("Orange");
    while (level.engine.time() - from < 3) {
        level.engine.frame(kFrame);
        const double t = level.engine.time() - from;
        const bool fine = sprite.color.a > 0 && level.bodyType("Orange") == rt::BodyType::Dynamic;
        if (!fine && frozen < 0) frozen = t;
        if (moved < 0 && level.at("Orange", "checkpoint1")) moved = t;
        if (!fine) settled = -1;
        else if (settled < 0) settled = t;
    }
    EXPECT_NEAR(frozen, 0.5, 3 * kFrame);
    EXPECT_NEAR(moved, 1, 3 * kFrame);
    EXPECT_GT(settled, 1.4);
    EXPECT_LT(settled, 1.7);
    EXPECT_TRUE(level.at("Orange", "checkpoint1"));
    EXPECT_TRUE(level.shown("Orange"));
}

// A quad at rest (asleep, to the physics) and then put into water is still seen.
TEST(QuickWater, RestingQuadPutInIsSeen) {
    Level level(kScene);
    level.run(2);
    level.moveInto("Red", "WCheck");
    level.run(0.7);
    EXPECT_FALSE(level.shown("Red"));
}

TEST(QuickWater, WaterDownDrainsTenSecondsAfterBlueStays) {
    Level level(kScene);
    level.run(kFrame);
    level.moveInto("Blue", "WDown");
    auto& water = level.get<rt::Body>("WDown");
    const double after = level.until([&] { return water.velocity().y < 0; }, 12);
    EXPECT_NEAR(after, 10, 3 * kFrame);
    EXPECT_NEAR(water.velocity().y, -2, 1e-5f);
    EXPECT_TRUE(logged(level, "water down"));
}

TEST(WaterUp, RaisesForTheBlueQuadOnly) {
    for (const char* quad : {"Red", "Orange", "Violet", "Blue"}) {
        SCOPED_TRACE(quad);
        Level level(kScene);
        level.run(kFrame);
        level.setOnto(quad, "WUp", 1.0f);
        level.run(0.1);
        const bool blue = std::string(quad) == "Blue";
        EXPECT_EQ(level.shown("Water1"), blue);
        EXPECT_NEAR(level.get<rt::Body>("Lifted").velocity().y, blue ? 2 : 0, 1e-5f);
    }
}

// The orange landing: the view cuts to cam2 with the rig off for 3 s, both bodies sink, p goes
// 5 s later, platform1 appears. A second landing pans again.
TEST(WaterPlatform, SinksWithAPan) {
    Level level(kScene);
    ASSERT_TRUE(level.loaded);
    level.run(0.1);
    auto prio = [&](const char* cam) { return level.get<rt::VirtualCamera>(cam).priority; };
    auto& rig = level.get<game::CameraLv9>("Rig");
    ASSERT_EQ(prio("Cam1"), 10);
    level.setOnto("Red", "Sinker", 1.0f);
    level.run(0.2);
    EXPECT_EQ(prio("Cam2"), 0);
    EXPECT_FALSE(level.shown("Platform1"));

    level.setOnto("Orange", "Sinker", 1.0f);
    level.until([&] { return prio("Cam2") == 10; }, 0.3);
    const double from = level.engine.time();
    EXPECT_EQ(prio("Cam1"), 0);
    EXPECT_FALSE(rig.enabled);
    EXPECT_NEAR(level.get<rt::Body>("Sinker").velocity().y, -2, 1e-5f);
    EXPECT_NEAR(level.get<rt::Body>("Bt").velocity().y, -2, 1e-5f);
    EXPECT_TRUE(level.shown("Platform1"));
    level.run(1);
    EXPECT_EQ(prio("Cam2"), 10);  // the rig, off, does not take the view back
    const double pan = level.until([&] { return prio("Cam1") == 10; }, 3);
    EXPECT_NEAR(1 + pan, 3, 2 * kFrame);
    EXPECT_EQ(prio("Cam2"), 0);
    EXPECT_TRUE(rig.enabled);
    level.until([&] { return level.engine.scene()->findByPath("P") == nullptr; }, 3);
    EXPECT_NEAR(level.engine.time() - from, 5, 2 * kFrame);

    // A second landing, with p gone: the pan again, and nothing reported.
    level.obj("Orange").setPosition({-9, 0.5});
    level.run(0.3);
    level.setOnto("Orange", "Sinker", 1.0f);
    level.until([&] { return prio("Cam2") == 10; }, 0.5);
    EXPECT_EQ(prio("Cam2"), 10);
    EXPECT_EQ(level.faults(), 0);
}

// Both quads in, in either order and at any interval: the cut scene, once; 19 s later all is
// given back except the blue button. Both in again: it plays again.
TEST(CheckWaterDown, DrainingCutScene) {
    for (bool redFirst : {true, false}) {
        SCOPED_TRACE(redFirst ? "red first" : "orange first");
        Level level(kScene);
        ASSERT_TRUE(level.loaded);
        level.run(kFrame);
        auto& check = level.get<game::CheckWaterDown>("Drain");
        // The cut scene's cameras are not the rig's in its level.
        level.get<game::CameraLv9>("Rig").enabled = false;
        auto prio = [&](const char* cam) { return level.get<rt::VirtualCamera>(cam).priority; };
        const char* first = redFirst ? "Red" : "Orange";
        const char* second = redFirst ? "Orange" : "Red";
        level.obj(first).setPosition(level.obj("Drain").position() + rt::Vec2{-0.6f, 0});
        level.run(3);
        EXPECT_EQ(redFirst ? check.i : check.j, 1);
        EXPECT_EQ(redFirst ? check.j : check.i, 0);
        EXPECT_EQ(prio("Cam2"), 0);
        EXPECT_TRUE(level.shown("Canvas/redbutton"));

        level.obj(second).setPosition(level.obj("Drain").position() + rt::Vec2{0.6f, 0});
        level.run(0.1);
        EXPECT_EQ(check.i, 3);
        EXPECT_EQ(check.j, 3);
        EXPECT_EQ(prio("Cam2"), 10);
        EXPECT_EQ(prio("Cam1"), 0);
        for (const char* b : {"Canvas/redbutton", "Canvas/orrangebutton", "Canvas/bluebutton", "Canvas"})
            EXPECT_FALSE(level.shown(b)) << b;
        EXPECT_EQ(level.bodyType("Red"), rt::BodyType::Static);
        EXPECT_EQ(level.bodyType("Orange"), rt::BodyType::Static);
        EXPECT_NEAR(level.get<rt::Body>("Pool").velocity().y, -150 * 0.02f, 1e-5f);
        EXPECT_TRUE(level.shown("DialogCanvas"));
        level.run(1);
        EXPECT_FALSE(level.get<rt::Text>("DialogCanvas/Box/Text").text.empty());

        level.run(17.7);
        EXPECT_EQ(level.bodyType("Red"), rt::BodyType::Static);  // still held at 18.8 s
        level.run(0.4);
        EXPECT_EQ(level.bodyType("Red"), rt::BodyType::Dynamic);
        EXPECT_EQ(level.bodyType("Orange"), rt::BodyType::Dynamic);
        EXPECT_TRUE(level.shown("Canvas"));
        EXPECT_TRUE(level.shown("Canvas/redbutton"));
        EXPECT_TRUE(level.shown("Canvas/orrangebutton"));
        EXPECT_FALSE(level.shown("Canvas/bluebutton"));
        EXPECT_FALSE(level.shown("WCheck"));
        EXPECT_EQ(prio("Cam1"), 10);
        EXPECT_EQ(prio("Cam2"), 0);
        EXPECT_EQ(check.i, 3);

        // Out and in again: it plays again.
        level.obj("Red").setPosition({-6, 0.5});
        level.obj("Orange").setPosition({-9, 0.5});
        level.run(0.2);
        level.obj("Red").setPosition(level.obj("Drain").position() + rt::Vec2{-0.6f, 0});
        level.obj("Orange").setPosition(level.obj("Drain").position() + rt::Vec2{0.6f, 0});
        level.run(0.1);
        EXPECT_EQ(check.i, 3);
        EXPECT_EQ(prio("Cam2"), 10);
        EXPECT_EQ(level.bodyType("Red"), rt::BodyType::Static);
    }
}

}  // namespace
