// Spike platforms: the crusher relay's cycle and its one-time start; the moving spike
// platforms' turns at their stoppers and their orange loss.
#include <cmath>
#include <vector>

#include "game/hazards/spike_platforms.h"
#include "level_fixture.h"

namespace {

using fixture::kFrame;
using fixture::Level;

constexpr const char* kScene = "tests/scenes/spike_platforms.json";

enum Motion { Still, Down, Up };

struct Event {
    int crusher;  // 1 to 3
    Motion motion;
    double at;
};

Motion motionOf(rt::Body& b) {
    const float vy = b.velocity().y;
    return vy < -1e-4f ? Down : (vy > 1e-4f ? Up : Still);
}

// Every change of a crusher's motion over `seconds`.
std::vector<Event> watch(Level& level, const char* prefix, double seconds) {
    std::vector<rt::Body*> bodies;
    std::vector<Motion> last;
    for (int i = 1; i <= 3; ++i) {
        bodies.push_back(&level.get<rt::Body>(prefix + std::to_string(i)));
        last.push_back(motionOf(*bodies.back()));
    }
    std::vector<Event> events;
    const double end = level.engine.time() + seconds;
    while (level.engine.time() < end) {
        level.engine.frame(kFrame);
        for (int i = 0; i < 3; ++i)
            if (Motion m = motionOf(*bodies[i]); m != last[i]) {
                events.push_back({i + 1, m, level.engine.time()});
                last[i] = m;
            }
    }
    return events;
}

int effectsIn(Level& level) {
    int n = 0;
    for (rt::Object* o : level.engine.scene()->objects())
        if (o->name == "LossEffect" && !o->destroyed()) ++n;
    return n;
}

// The relay: each crusher drops, halts, rises, halts, and hands over to the next; the lower
// pauses of the second and third crushers are 1 s on one component and 0.1 s when split.
TEST(CrusherRelay, CyclesThroughTheThreeCrushers) {
    struct Case {
        const char* rig;
        double lower2, lower3;  // pauses at the second and third crushers' lower sensors
    };
    for (const Case& c : {Case{"C", 1, 1}, Case{"S", 0.1, 0.1}}) {
        SCOPED_TRACE(c.rig);
        Level level(kScene);
        ASSERT_TRUE(level.loaded);
        if (std::string(c.rig) == "C") level.moveInto("Orange", "CrusherCheck");
        const std::vector<Event> events = watch(level, c.rig, 14);
        // (crusher, motion, pause since the previous event when it is a hand-over)
        struct Expect {
            int crusher;
            Motion motion;
            double pause;  // < 0: travel time, not checked
        };
        const std::vector<Expect> expected = {
            {1, Down, -1}, {1, Still, -1}, {1, Up, 0.1},     {1, Still, -1}, {2, Down, 0.1},
            {2, Still, -1}, {2, Up, c.lower2}, {2, Still, -1}, {3, Down, 0.1}, {3, Still, -1},
            {3, Up, c.lower3}, {3, Still, -1}, {1, Down, 0.1}, {1, Still, -1}, {1, Up, 0.1},
        };
        ASSERT_GE(events.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("event " + std::to_string(i));
            EXPECT_EQ(events[i].crusher, expected[i].crusher);
            EXPECT_EQ(events[i].motion, expected[i].motion);
            if (expected[i].pause >= 0 && i > 0) {
                EXPECT_NEAR(events[i].at - events[i - 1].at, expected[i].pause, 2 * kFrame);
            }
        }
        // Drop and rise at 100 × the fixed step.
        EXPECT_EQ(std::lround(level.get<game::SpikesPlatformDown>(std::string(c.rig) + "1").downspeed), 100);
        const auto& lines = level.engine.log().all();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "spikes2up"), lines.end());
        EXPECT_EQ(level.faults(), 0);
    }
}

TEST(CrusherRelay, StartsOnceForOrangeOrViolet) {
    for (const char* quad : {"Red", "Blue", "Orange", "Violet"}) {
        SCOPED_TRACE(quad);
        Level level(kScene);
        level.run(1);
        EXPECT_EQ(motionOf(level.get<rt::Body>("C1")), Still);  // waits for its check
        level.moveInto(quad, "CrusherCheck");
        level.run(0.1);
        const bool starts = std::string(quad) == "Orange" || std::string(quad) == "Violet";
        EXPECT_EQ(motionOf(level.get<rt::Body>("C1")), starts ? Down : Still);
        if (!starts) continue;
        // Firing it again, mid-rise, changes nothing.
        level.until([&] { return motionOf(level.get<rt::Body>("C1")) == Up; });
        level.obj(quad).setPosition({-30, 0.5});
        level.run(0.1);
        level.moveInto(quad, "CrusherCheck");
        level.run(0.1);
        EXPECT_EQ(motionOf(level.get<rt::Body>("C1")), Up);
    }
}

// Stoper/Right send it left at speed1, Stoperleft/Left right at speed2; quads other than
// orange do nothing.
TEST(SpikePlatforms, TurnAtTheStoppers) {
    for (const char* mover : {"Mover", "Mover2", "Mover9"}) {
        SCOPED_TRACE(mover);
        Level level(kScene);
        ASSERT_TRUE(level.loaded);
        auto& body = level.get<rt::Body>(mover);
        level.run(kFrame);
        body.setVelocity({2, 0});
        const double right = level.until([&] { return body.velocity().x < 0; }, 5);
        EXPECT_NEAR(body.velocity().x, -200 * 0.02f, 1e-5f);
        EXPECT_NEAR(right, (5 - 0.25 - 1.5) / 2.0, 3 * kFrame);
        level.until([&] { return body.velocity().x > 0; }, 5);
        EXPECT_NEAR(body.velocity().x, 100 * 0.02f, 1e-5f);
        EXPECT_NEAR(level.obj(mover).position().x, level.obj(std::string(mover) + "Left").position().x + 1.75f, 0.1f);
        EXPECT_EQ(body.velocity().y, 0);
    }
}

TEST(SpikePlatforms, TakeOnlyTheOrangeQuad) {
    for (const char* quad : {"Red", "Blue", "Violet"}) {
        SCOPED_TRACE(quad);
        Level level(kScene);
        level.run(kFrame);
        level.setOnto(quad, "Mover", 0.72f);
        level.run(1.5);
        EXPECT_TRUE(level.shown(quad));
        EXPECT_EQ(level.lives(), "3");
        EXPECT_EQ(effectsIn(level), 0);
    }
}

// Visible 0.2 s, then the effect where the quad is and gone; back at checkpoint1 1 s later.
// The platform is back at its start at once and keeps its velocity.
TEST(SpikePlatforms, OrangeLoss) {
    Level level(kScene);
    level.run(kFrame);
    auto& body = level.get<rt::Body>("Mover");
    const rt::Vec2 home = level.obj("Mover").position();
    level.obj("Mover").setPosition(home + rt::Vec2{2, 0});
    body.setVelocity({-1, 0});
    level.setOnto("Orange", "Mover", 0.72f);
    const double met = level.until([&] { return level.get<rt::Animator>("Mover").get("play"); }, 1);
    ASSERT_LT(met, 0.5);
    EXPECT_NEAR(level.obj("Mover").position().x, home.x, 0.05f);
    EXPECT_EQ(body.velocity(), (rt::Vec2{-1, 0}));
    EXPECT_TRUE(level.shown("Orange"));
    EXPECT_EQ(level.engine.device().vibrations, std::vector<int>{50});
    const double gone = level.until([&] { return !level.shown("Orange"); }, 1);
    EXPECT_NEAR(gone, 0.2, 1.5 * kFrame);
    EXPECT_EQ(effectsIn(level), 1);
    const double back = level.until([&] { return level.shown("Orange"); }, 2);
    EXPECT_NEAR(back, 1, 1.5 * kFrame);
    EXPECT_TRUE(level.at("Orange", "checkpoint1"));
    EXPECT_EQ(level.lives(), "2");
    EXPECT_EQ(level.bodyType("Orange"), rt::BodyType::Dynamic);
}

TEST(SpikePlatforms, OrangeLossAtZeroFailsAndStillPutsItBack) {
    Level level(kScene);
    level.run(kFrame);
    level.get<rt::Text>("UI/lives").text = "0";
    level.setOnto("Orange", "Mover", 0.72f);
    level.run(0.1);
    EXPECT_TRUE(level.failed());
    EXPECT_EQ(level.bodyType("Orange"), rt::BodyType::Static);
    level.run(1.3);
    EXPECT_NEAR(level.obj("Orange").position().x, level.obj("checkpoint1").position().x, 0.05f);
    EXPECT_TRUE(level.shown("Orange"));
    EXPECT_TRUE(level.failed());
}

// Level 9: a second effect at the platform at once, the gates gone 1.2 s after the first loss,
// and the platform left where it is.
TEST(SpikePlatforms, Level9LossRemovesTheGatesOnce) {
    Level level(kScene);
    level.run(kFrame);
    const rt::Vec2 start = level.obj("Mover9").position();
    level.obj("Mover9").setPosition(start + rt::Vec2{2, 0});
    level.setOnto("Orange", "Mover9", 0.72f);
    level.until([&] { return level.get<rt::Animator>("Mover9").get("play"); }, 1);
    EXPECT_EQ(effectsIn(level), 1);
    EXPECT_NEAR(level.obj("Mover9").position().x, start.x + 2, 0.05f);
    const double from = level.engine.time();
    level.until([&] { return !level.shown("Orange"); }, 1);
    EXPECT_EQ(effectsIn(level), 2);
    level.until([&] { return level.engine.scene()->findByPath("Gate1") == nullptr; }, 3);
    EXPECT_NEAR(level.engine.time() - from, 1.2, 2 * kFrame);
    EXPECT_EQ(level.engine.scene()->findByPath("Gate2"), nullptr);

    // A later loss destroys nothing more and reports nothing.
    level.run(0.5);
    level.setOnto("Orange", "Mover9", 0.72f);
    level.run(1.5);
    EXPECT_EQ(level.lives(), "1");
    EXPECT_EQ(level.faults(), 0);
}

}  // namespace
