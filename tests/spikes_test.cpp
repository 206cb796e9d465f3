// The lethal spike family, member by member, and the small spike devices.
#include <array>
#include <vector>

#include "game/hazards/spikes.h"
#include "level_fixture.h"

namespace {

using fixture::kFrame;
using fixture::Level;

constexpr const char* kScene = "tests/scenes/spikes.json";
constexpr const char* kDevices = "tests/scenes/spike_devices.json";

// Counts the effects still alive. One already marked destroyed is skipped even while the scene
// lists it, so the count has to be taken soon after the loss.
int effectsIn(Level& level) {
    int n = 0;
    for (rt::Object* o : level.engine.scene()->objects())
        if (o->name == "LossEffect" && !o->destroyed()) ++n;
    return n;
}

// Which quads each member takes, where it puts them back, and after how long.
TEST(Spikes, EachMemberTakesItsQuadsOnly) {
    struct Case {
        const char* member;
        const char* quad;
        const char* checkpoint;  // null: the quad is not taken
        // Seconds from the contact to the return; not read when checkpoint is null.
        double delay;
    };
    const Case cases[] = {
        {"Spikes", "Red", "checkpoint1", 1.5},      {"Spikes", "Violet", "checkpoint1", 1.5},
        {"Spikes", "Orange", nullptr, 0},           {"Spikes", "Blue", nullptr, 0},
        {"SpikesLv4", "Violet", "checkpoint1", 1.5}, {"SpikesLv4", "Red", "checkpoint1", 1.5},
        {"SpikesLv4", "Orange", nullptr, 0},        {"SpikesLv4", "Blue", nullptr, 0},
        {"SpikesLv5", "Violet", "checkpoint1", 1.5}, {"SpikesLv5", "Red", nullptr, 0},
        {"SpikesLv6", "Violet", "checkpoint1", 1.5}, {"SpikesLv6", "Red", "checkpoint1", 1.5},
        {"SpikesLv6", "Orange", "checkpoint1", 1.5}, {"SpikesLv6", "Blue", nullptr, 0},
        {"spikeslv9", "Blue", "checkpoint1", 1.5},   {"spikeslv9", "Red", "checkpoint1", 1.5},
        {"spikeslv9", "Orange", "checkpoint1", 1.5}, {"spikeslv9", "Violet", nullptr, 0},
        {"SpikesLV10", "Red", "checkpoint1", 1},     {"SpikesLV10", "Orange", "checkpoint2", 1},
        {"SpikesLV10", "Blue", "checkpoint3", 1},    {"SpikesLV10", "Violet", nullptr, 0},
        {"SpikesLv11", "Red", "checkpoint1", 1},     {"SpikesLv11", "Orange", "checkpoint2", 1},
        {"SpikesLv11", "Blue", "checkpoint3", 1},    {"SpikesLv11", "Violet", nullptr, 0},
        {"Spikes", "Crate", nullptr, 0},  // not a quad: a platform, a Tri
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " and " + c.quad);
        Level level(kScene);
        ASSERT_TRUE(level.loaded);
        // Without this, a quad the scene keeps hidden would look taken before it met the spike.
        level.obj(c.quad).show();
        level.setOnto(c.quad, c.member);
        level.run(0.1);
        if (!c.checkpoint) {
            // With the 0.1 s above this makes 2.1 s, past the longest delay in the table (1.5 s),
            // so a late loss would show in the lives.
            level.run(2);
            EXPECT_TRUE(level.shown(c.quad));
            EXPECT_EQ(level.lives(), "3");
            EXPECT_EQ(effectsIn(level), 0);
            continue;
        }
        EXPECT_FALSE(level.shown(c.quad));
        EXPECT_EQ(effectsIn(level), 1);
        EXPECT_EQ(level.get<rt::Animator>(c.member).get("play"), true);
        EXPECT_EQ(level.engine.device().vibrations, std::vector<int>{50});  // no vibrator headless
        // until counts from its own call, so the 0.1 s already run is added: a return after 1.5 s
        // comes out as roughly 0.1 + 1.4.
        const double back = 0.1 + level.until([&] { return level.shown(c.quad); });
        // The contact comes in the first or second step after the quad is set down.
        EXPECT_GE(back, c.delay);
        EXPECT_LE(back, c.delay + 4 * kFrame);
        EXPECT_TRUE(level.at(c.quad, c.checkpoint));
        EXPECT_EQ(level.bodyType(c.quad), rt::BodyType::Dynamic);
        EXPECT_EQ(level.get<rt::Animator>(c.member).get("play"), false);
        EXPECT_EQ(level.lives(), "2");
        EXPECT_TRUE(level.shown("UI/swap"));
    }
}

TEST(Spikes, FailingLossMakesTheBodyStaticExceptInLevel4) {
    for (auto [member, makesStatic] : {std::pair{"Spikes", true}, std::pair{"SpikesLv4", false}}) {
        SCOPED_TRACE(member);
        Level level(kScene);
        // The lives are read from this text, so it must say 0 before the contact for this loss to
        // be the failing one.
        level.get<rt::Text>("UI/lives").text = "0";
        level.setOnto("Red", member);
        level.run(0.1);
        EXPECT_TRUE(level.failed());
        // Comparing the two bools makes the level 4 row check that the body is not static, rather
        // than skip the question.
        EXPECT_EQ(level.bodyType("Red") == rt::BodyType::Static, makesStatic);
    }
}

// The blue respawn of level 10 shows the swap control whatever it was and whatever the panel,
// and leaves the quads that rode on blue where they were.
TEST(Spikes, Level10BlueRespawnShowsTheSwapControlAndDropsItsRiders) {
    for (const char* lives : {"3", "0"}) {
        SCOPED_TRACE(std::string("lives ") + lives);
        Level level(kScene);
        level.get<rt::Text>("UI/lives").text = lives;
        // Hidden beforehand, so that finding it shown at the end is the work of the respawn.
        level.obj("UI/swap").hide();
        level.setOnto("Blue", "SpikesLV10");
        // Blue has to be on the spike already, because Red's place is worked out from it.
        level.obj("Red").setPosition(level.obj("Blue").position() + rt::Vec2{0, 1});
        level.obj("Red").setParent(&level.obj("Blue"));
        level.run(0.1);
        ASSERT_FALSE(level.shown("Blue"));
        // Taken while Blue is still hidden. A rider still attached at the respawn would be carried
        // off to checkpoint3 and miss this x.
        const rt::Vec2 riderAt = level.obj("Red").position();
        level.until([&] { return level.shown("Blue"); });
        EXPECT_TRUE(level.shown("UI/swap"));
        EXPECT_EQ(level.failed(), std::string(lives) == "0");
        EXPECT_EQ(level.obj("Red").parent(), nullptr);
        EXPECT_NEAR(level.obj("Red").position().x, riderAt.x, 0.05f);
        EXPECT_TRUE(level.at("Blue", "checkpoint3"));
        const auto& lines = level.engine.log().all();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Blue"), lines.end());
    }
}

// Blue carrying both red and orange (riders are kinematic children) takes all three, once.
TEST(Spikes, Level11TeamLoss) {
    struct Case {
        const char* what;
        std::vector<const char*> riders;
        // The quads that go back to a checkpoint; a rider not named here must stay shown while
        // Blue is gone.
        std::vector<const char*> lost;
    };
    const Case cases[] = {
        {"both ride", {"Red", "Orange"}, {"Blue", "Orange", "Red"}},
        {"only red rides", {"Red"}, {"Blue"}},
        {"only orange rides", {"Orange"}, {"Blue"}},
    };
    const std::map<std::string, std::string> home = {{"Red", "checkpoint1"}, {"Orange", "checkpoint2"}, {"Blue", "checkpoint3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level(kScene);
        level.setOnto("Blue", "SpikesLv11");
        // Raised by 0.3 before each use, so the first rider stands at Blue's x and a second one
        // 0.3 to its right.
        float x = -0.3f;
        for (const char* r : c.riders) {
            level.obj(r).setPosition(level.obj("Blue").position() + rt::Vec2{x += 0.3f, 1});
            level.obj(r).setParent(&level.obj("Blue"));
            // Gives the Dynamic check after the return its meaning: lost riders go in kinematic
            // and have to be changed back.
            level.get<rt::Body>(r).setKinematic(true);
        }
        level.run(0.1);
        for (const char* q : {"Red", "Orange", "Blue"}) {
            const bool lost = std::find(c.lost.begin(), c.lost.end(), std::string(q)) != c.lost.end();
            EXPECT_EQ(level.shown(q), !lost) << q;
        }
        // Only Blue is waited for, so riders lost with it must be back by the same frame.
        level.until([&] { return level.shown("Blue"); });
        // Three quads lost together still cost a single life, 3 to 2.
        EXPECT_EQ(level.lives(), "2");
        for (const char* q : c.lost) {
            EXPECT_TRUE(level.shown(q)) << q;
            EXPECT_TRUE(level.at(q, home.at(q))) << q;
            EXPECT_EQ(level.bodyType(q), rt::BodyType::Dynamic) << q;
        }
        if (c.lost.size() == 3) {
            EXPECT_EQ(level.obj("Red").parent(), nullptr);
            EXPECT_EQ(level.obj("Orange").parent(), nullptr);
        } else {
            // A single rider goes with the blue quad.
            EXPECT_EQ(level.obj(c.riders[0]).parent(), &level.obj("Blue"));
        }
        // Longer than the 1 s delay of this member, so a second loss set off by a rider would have
        // time to reach the lives.
        level.run(1.5);
        EXPECT_EQ(level.lives(), "2");
    }
}

// A quad of several colliders (blue has a box and a second, lower box for floating) that lands on
// a spike meets it with two of them at once: it is still one quad lost and one life.
TEST(Spikes, AQuadOfSeveralCollidersIsTakenOnce) {
    // The members that take Blue in the table of EachMemberTakesItsQuadsOnly.
    for (const char* member : {"spikeslv9", "SpikesLV10", "SpikesLv11"}) {
        SCOPED_TRACE(member);
        Level level(kScene);
        // Boxes the scene leaves disabled are switched on too, so that more than one can meet the
        // spike in the same landing.
        for (auto& c : level.obj("Blue").components())
            if (auto* box = dynamic_cast<rt::BoxCollider*>(c.get())) box->setEnabled(true);
        level.setOnto("Blue", member);
        level.run(0.1);
        EXPECT_FALSE(level.shown("Blue"));
        EXPECT_EQ(effectsIn(level), 1);
        level.until([&] { return level.shown("Blue"); });
        // Half a second more gives another box's contact time to hide Blue again or take another
        // life.
        level.run(0.5);
        EXPECT_EQ(level.lives(), "2");
        EXPECT_TRUE(level.shown("Blue"));
    }
}

// 0.1 s after the ground, nine releases 0.2, 0.2, 0.3, 0.3, 0.4, 0.4, 0.4, 0.4 s apart; each spike
// is removed a second after its release.
TEST(SpikesDown, CascadeTiming) {
    Level level(kDevices);
    ASSERT_TRUE(level.loaded);
    // Running sums of the gaps: 0.1, then 0.1 + 0.2 = 0.3, 0.3 + 0.2 = 0.5, 0.5 + 0.3 = 0.8, and
    // so on up to 2.3 + 0.4 = 2.7.
    const std::array<double, 9> expected{0.1, 0.3, 0.5, 0.8, 1.1, 1.5, 1.9, 2.3, 2.7};
    // Refs rather than plain pointers, since the bodies are destroyed during the run and an
    // emptied Ref is how a removal is noticed. Index 0 is s2 and index 8 is s10.
    std::array<rt::Ref<rt::Body>, 9> bodies;
    for (int n = 0; n < 9; ++n) bodies[n] = &level.get<rt::Body>("Fall/s" + std::to_string(n + 2));
    std::array<double, 9> released{}, removed{};
    // -1 stands for not seen yet, so only the first frame of a release or a removal is recorded.
    released.fill(-1);
    removed.fill(-1);
    const double start = level.engine.time();
    // The last spike goes about 2.7 + 1 = 3.7 s after the contact, well inside these 5 s.
    while (level.engine.time() - start < 5) {
        level.engine.frame(kFrame);
        const double t = level.engine.time() - start;
        for (int n = 0; n < 9; ++n) {
            if (released[n] < 0 && bodies[n] && bodies[n]->velocity().y < 0) released[n] = t;
            if (removed[n] < 0 && !bodies[n]) removed[n] = t;
        }
    }
    ASSERT_GE(released[0], 0);
    // The moment of contact is worked back from the first release. If s2 starts at 0.12, the
    // contact was at 0.02 and s3 is due at 0.32.
    const double contact = released[0] - expected[0];
    EXPECT_LE(contact, 3 * kFrame);  // the block rests on the ground from the start
    for (int n = 0; n < 9; ++n) {
        SCOPED_TRACE("spikes" + std::to_string(n + 2));
        EXPECT_NEAR(released[n] - contact, expected[n], kFrame);
        EXPECT_NEAR(removed[n] - released[n], 1.0, 1.5 * kFrame);
        // The product with the fixed step is the falling velocity: with a step of 0.02, a speed of
        // 100 gives 2 units a second.
        EXPECT_NEAR(level.get<game::SpikesDown>("Cascade").speed * level.engine.fixedStep(), 2.0f, 1e-6f);
    }

    // Another cascade once every spike is gone does nothing, and reports nothing.
    const int faults = level.faults();
    // Started by name through the engine, with no new ground contact needed.
    level.engine.call(level.get<game::SpikesDown>("Cascade"), "fall");
    // Long enough for the last release, at 2.7 s, to come due.
    level.run(3);
    EXPECT_EQ(level.faults(), faults);
}

TEST(SpikeDevices, ReactOnlyToTheirQuads) {
    struct Device {
        const char* area;
        std::vector<const char*> takers;
        // Left empty where the scene's starting state already differs from the acted one.
        std::function<void(Level&)> setup;
        std::function<bool(Level&)> acted;
    };
    // Looks the walker up in the level it is handed, since each pairing of area and quad loads its
    // own.
    auto carrier = [](Level& l) -> rt::PathWalker& { return l.get<rt::PathWalker>("Carrier"); };
    // The Stop row switches the carrier on first; a carrier that was off from the start would
    // otherwise count as stopped for any quad.
    const Device devices[] = {
        {"Drop", {"Orange"}, {},
         [](Level& l) { return l.get<rt::Body>("DropSpike").velocity() == rt::Vec2{0, -2}; }},
        {"CrusherStop", {"Orange", "Violet"}, {},
         [](Level& l) { return l.obj("Crusher").children().empty(); }},
        {"Start", {"Red", "Orange"}, {}, [&](Level& l) { return carrier(l).enabled; }},
        {"Stop", {"Red", "Orange"}, [&](Level& l) { carrier(l).enabled = true; },
         [&](Level& l) { return !carrier(l).enabled; }},
    };
    for (const Device& d : devices)
        for (const char* quad : {"Red", "Orange", "Blue", "Violet"}) {
            SCOPED_TRACE(std::string(d.area) + " and " + quad);
            Level level(kDevices);
            if (d.setup) d.setup(level);
            level.moveInto(quad, d.area);
            level.run(0.1);
            const bool taker = std::find(d.takers.begin(), d.takers.end(), std::string(quad)) != d.takers.end();
            // Equality checks both directions: a taker must set the device off, and another quad
            // must leave it as it was.
            EXPECT_EQ(d.acted(level), taker);
        }
}

}  // namespace
