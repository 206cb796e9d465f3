// The credits: played from the main menu to the splash screen, Escape back to the menu, the
// elevator's boarding zone and markers, and the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "game/credits/credits.h"
#include "level_fixture.h"
#include "runtime/runner.h"

namespace {

using fixture::kFrame;
using fixture::Level;

constexpr const char* kCredits = "levels/credits.json";

TEST(Credits, PlayedFromTheMainMenuToTheSplashScreen) {
    rt::RunOptions o;
    o.scene = "1";
    o.seconds = 15.5;
    o.script = std::string(QUADS_SOURCE_DIR) + "/tests/scripts/credits.json";
    std::ostringstream out, err;
    ASSERT_EQ(rt::runSim(o, out, err), 0) << err.str();
    std::vector<rt::json> d;
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) d.push_back(rt::json::parse(l));
    ASSERT_EQ(d.size(), 7u);
    auto pos = [&](size_t i, const char* path) { return d[i]["objects"][path]["pos"]; };
    auto camera = [&](size_t i, const char* path) { return d[i]["objects"][path]["camera"].get<int>(); };

    EXPECT_EQ(d[0]["scene"], 19) << "the credits button";
    EXPECT_EQ(d[1]["objects"]["Elevator"]["body"]["vel"], rt::json::array({0, 0})) << "no one aboard yet";
    EXPECT_EQ(camera(1, "CM Walk"), 10);
    // Aboard: the elevator rises with the elevator view and the libraries' credits.
    EXPECT_GT(pos(2, "Elevator")[1].get<float>(), -0.2f);
    EXPECT_EQ(camera(2, "CM Elevator"), 10);
    EXPECT_EQ(camera(2, "CM Walk"), 0);
    EXPECT_TRUE(d[2]["objects"]["RideCredits"]["shown"].get<bool>());
    // 3.7 s later it has risen 3 units a second for all but the 1.5 s it paused half way.
    EXPECT_NEAR(pos(3, "Elevator")[1].get<float>() - pos(2, "Elevator")[1].get<float>(), 3 * (3.7f - 1.5f), 0.15f);
    EXPECT_NEAR(pos(4, "Red")[1].get<float>(), 12.5f, 0.1f) << "at the top ledge";
    EXPECT_EQ(camera(5, "CM Walk"), 10) << "the walk view back once the elevator turns";
    EXPECT_FALSE(d[5]["objects"]["RideCredits"]["shown"].get<bool>());
    EXPECT_EQ(d[6]["scene"], 0) << "the end leads to the splash screen";
}

TEST(Credits, EscapeGoesToTheMainMenu) {
    Level level(kCredits);
    ASSERT_TRUE(level.loaded);
    level.run(0.5);
    level.engine.keyDown(rt::Key::Escape);
    level.engine.frame(kFrame);
    level.engine.keyUp(rt::Key::Escape);
    // A frame with a step sees it; the load happens at that frame's end.
    if (level.engine.buildIndex() != 1) level.engine.frame(kFrame);
    EXPECT_EQ(level.engine.buildIndex(), 1);
}

TEST(Credits, TheEndIsReachedByAnything) {
    Level level(kCredits);
    level.run(0.2);
    // The elevator meets the end (its body hears fixed colliders), not the red quad.
    level.obj("Elevator").setPosition(level.obj("End").position() + rt::Vec2{-1.5f, 0});
    level.run(0.1);
    EXPECT_EQ(level.engine.buildIndex(), 0);
}

TEST(Credits, TheRedQuadIsFrozenAtTheEnd) {
    Level level(kCredits);
    level.run(0.2);
    rt::Body& red = level.get<rt::Body>("Red");
    auto& end = level.get<game::EndCredits>("End");
    rt::Contact touch{&level.get<rt::BoxCollider>("Red"), &level.get<rt::BoxCollider>("End")};
    end.onContactBegin(touch);
    EXPECT_EQ(red.bodyType(), rt::BodyType::Static);
}

TEST(ElevatorCredits, BoardingZoneIsStrictlyInside) {
    struct Case {
        rt::Vec2 at;
        bool boarded;
    };
    // The zone: 17.4 < x < 19.6, 0 < y < 1.5.
    const Case cases[] = {
        {{18.5f, 0.5f}, true}, {{17.5f, 1.4f}, true}, {{17.4f, 0.5f}, false}, {{19.6f, 0.5f}, false},
        {{18.5f, 1.5f}, false}, {{18.5f, 0.0f}, false}, {{10, 0.5f}, false},
    };
    Level level(kCredits);
    auto& e = level.get<game::ElevatorCredits>("Elevator");
    for (const Case& c : cases) {
        level.obj("Red").setPosition(c.at);
        EXPECT_EQ(e.boarded(), c.boarded) << c.at.x << ", " << c.at.y;
    }
    // Standing just outside, nothing moves.
    level.obj("Red").setPosition({16.5f, 0.5f});
    level.run(1);
    EXPECT_EQ(level.get<rt::Body>("Elevator").velocity(), rt::Vec2{});
    EXPECT_FALSE(level.shown("RideCredits"));
}

TEST(ElevatorCredits, PausesAtStoperleftAndTurnsBackAtStoper) {
    Level level(kCredits);
    rt::Body& rb = level.get<rt::Body>("Elevator");
    level.obj("Red").setPosition({18.5f, 0.5f});
    level.run(0.2);
    EXPECT_NEAR(rb.velocity().y, 3, 1e-4);  // -right × 150 × the step: right points down
    level.obj("Red").setPosition({0, 0.5f});  // off again: it goes on by itself
    level.until([&] { return rb.bodyType() == rt::BodyType::Static; }, 4);
    EXPECT_NEAR(level.obj("Elevator").position().y, 5.8f, 0.1f);  // its top meets the marker
    level.run(1.4);
    EXPECT_EQ(rb.bodyType(), rt::BodyType::Static);
    level.run(0.15);
    EXPECT_EQ(rb.bodyType(), rt::BodyType::Kinematic);
    EXPECT_NEAR(rb.velocity().y, 3, 1e-4);
    EXPECT_EQ(level.get<rt::VirtualCamera>("CM Elevator").priority, 10);

    level.until([&] { return rb.velocity() == rt::Vec2{}; }, 4);
    const float top = level.obj("Elevator").position().y;
    EXPECT_NEAR(top, 11.8f, 0.1f);
    level.run(2.9);
    EXPECT_EQ(level.obj("Elevator").position().y, top);
    level.run(0.15);
    EXPECT_NEAR(rb.velocity().y, -3, 1e-4);
    EXPECT_FALSE(level.shown("RideCredits"));
    EXPECT_EQ(level.get<rt::VirtualCamera>("CM Walk").priority, 10);
    EXPECT_EQ(level.get<rt::VirtualCamera>("CM Elevator").priority, 0);
}

}  // namespace

namespace {

// The walk keeps the quad: held right runs it onto the elevator, up beside the cliff and on to
// the end, never below the walk; and a step into the shaft while the elevator is up puts it back.
TEST(Credits, HoldingRightFromTheStartRidesUpToTheEnd) {
    Level level(kCredits);
    ASSERT_TRUE(level.loaded);
    level.run(0.3);
    level.engine.keyDown(rt::Key::Right);
    const int credits = level.engine.buildIndex();
    float lowest = 1;
    for (int i = 0; i < 15 * 60 && level.engine.buildIndex() == credits; ++i) {
        level.engine.frame(kFrame);
        if (level.engine.buildIndex() == credits) lowest = std::min(lowest, level.obj("Red").position().y);
    }
    EXPECT_EQ(level.engine.buildIndex(), 0) << "the end reached";
    EXPECT_GT(lowest, 0.4f) << "the quad left the walk";
}

TEST(Credits, AStepIntoTheEmptyShaftPutsTheQuadBackOnTheWalk) {
    Level level(kCredits);
    ASSERT_TRUE(level.loaded);
    level.obj("Elevator").setPosition({18.5f, 8});  // up and away
    level.obj("Red").setPosition({15, 0.52f});
    level.run(0.6);
    level.engine.keyDown(rt::Key::Right);
    float lowest = 1;
    for (int i = 0; i < 60; ++i) {
        level.engine.frame(kFrame);
        lowest = std::min(lowest, level.obj("Red").position().y);
    }
    level.engine.keyUp(rt::Key::Right);
    EXPECT_LT(lowest, -3) << "it did fall (else the test shows nothing)";
    EXPECT_GT(lowest, 0.5f - game::CreditsRedPlayer::kFall - 2) << "the quad fell into the void";
    level.run(1);
    EXPECT_NEAR(level.obj("Red").position().y, 0.515f, 0.05f) << "it stands on the walk again";
    EXPECT_LT(level.obj("Red").position().x, 17) << "before the shaft";
}

}  // namespace
