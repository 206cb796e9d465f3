// Elevators: each member's start box (strict edges, all three quads for ElevatorLv9, either for
// Elevatorlv2), the stops at both stoppers, the box reset, and a ride.
#include <cmath>
#include <vector>

#include "game/hazards/elevators.h"
#include "level_fixture.h"

namespace {

using fixture::kFrame;
using fixture::Level;

constexpr const char* kScene = "tests/scenes/elevators.json";

bool moving(rt::Body& b) { return std::abs(b.velocity().x) + std::abs(b.velocity().y) > 1e-5f; }

TEST(Elevators, StartBoxes) {
    struct Case {
        const char* elevator;
        std::vector<std::pair<const char*, rt::Vec2>> quads;  // node, world position
        bool starts;
    };
    const Case cases[] = {
        // y < -38, -12 < x < -10.839
        {"E1", {{"E1red", {-11, -38.01f}}}, true},
        {"E1", {{"E1red", {-11, -38}}}, false},
        {"E1", {{"E1red", {-12, -50}}}, false},
        {"E1", {{"E1red", {-10.839f, -50}}}, false},
        {"E1", {{"E1red", {-10.85f, -500}}}, true},
        // y > posy (5), 0 < x < 2; no upper bound
        {"E11", {{"E11red", {1, 5}}}, false},
        {"E11", {{"E11red", {1, 5.01f}}}, true},
        {"E11", {{"E11red", {1, 1000}}}, true},
        {"E11", {{"E11red", {0, 6}}}, false},
        {"E11", {{"E11red", {2, 6}}}, false},
        // y < -127, 12 < x < 14.205
        {"E2", {{"E2red", {13, -127}}}, false},
        {"E2", {{"E2red", {13, -127.1f}}}, true},
        {"E2", {{"E2red", {14.205f, -200}}}, false},
        {"E2", {{"E2red", {12.01f, -200}}}, true},
        // -151 < y < -149, -12 < x < 10
        {"E3", {{"E3red", {0, -150}}}, true},
        {"E3", {{"E3red", {0, -149}}}, false},
        {"E3", {{"E3red", {0, -151}}}, false},
        {"E3", {{"E3red", {-12, -150}}}, false},
        {"E3", {{"E3red", {9.99f, -150.9f}}}, true},
        // All three inside 0 < x, y < 2.
        {"E9", {{"E9red", {1, 1}}, {"E9blue", {1, 1}}, {"E9orange", {1, 1}}}, true},
        {"E9", {{"E9red", {1, 1}}, {"E9blue", {1, 1}}}, false},
        {"E9", {{"E9blue", {1, 1}}, {"E9orange", {1, 1}}}, false},
        {"E9", {{"E9red", {1, 1}}, {"E9blue", {1, 1}}, {"E9orange", {1, 2}}}, false},
        // Either one inside.
        {"E2v", {{"E2vviolet", {1, 1}}}, true},
        {"E2v", {{"E2vred", {1, 1}}}, true},
        {"E2v", {{"E2vred", {0, 1}}, {"E2vviolet", {1, 0}}}, false},
        {"E2v", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.elevator) + " case " + std::to_string(&c - cases));
        Level level(kScene);
        ASSERT_TRUE(level.loaded);
        for (const auto& [node, at] : c.quads) level.obj(node).setPosition(at);
        level.run(0.05);
        rt::Body& rb = level.get<rt::Body>(c.elevator);
        EXPECT_EQ(moving(rb), c.starts);
        if (c.starts) {
            // Along its right direction at 100 × the fixed step.
            const rt::Vec2 expected = level.obj(c.elevator).right() * 2.0f;
            EXPECT_NEAR(rb.velocity().x, expected.x, 1e-4f);
            EXPECT_NEAR(rb.velocity().y, expected.y, 1e-4f);
        }
    }
    // E2v is turned a quarter: it runs upward.
    Level level(kScene);
    EXPECT_NEAR(level.obj("E2v").right().y, 1, 1e-5f);
}

// Started once, it shuttles on its own: the far stop (static, box reset, the member's wait)
// and the near stop (3 s), with no quad in the box.
TEST(Elevators, ShuttleBetweenTheStoppers) {
    struct Case {
        const char* elevator;
        std::vector<const char*> quads;
        rt::Vec2 inBox;
        double farWait;
        bool resetsBox;
    };
    for (const Case& c : {Case{"E1", {"E1red"}, {-11, -40}, 3, true}, Case{"E9", {"E9red", "E9blue", "E9orange"}, {1, 1}, 1.5, false}}) {
        SCOPED_TRACE(c.elevator);
        Level level(kScene);
        rt::Body& rb = level.get<rt::Body>(c.elevator);
        for (const char* q : c.quads) level.obj(q).setPosition(c.inBox);
        level.run(0.05);
        for (const char* q : c.quads) level.obj(q).setPosition({100, 100});
        ASSERT_TRUE(moving(rb));
        const rt::Vec2 forward = rb.velocity();

        level.until([&] { return !moving(rb); }, 5);
        EXPECT_EQ(rb.bodyType(), rt::BodyType::Static);
        EXPECT_EQ(level.at("Box", "spawn1"), c.resetsBox);
        const rt::Vec2 farAt = level.obj(c.elevator).position();
        const double far = level.until([&] { return moving(rb); }, 5);
        EXPECT_NEAR(far, c.farWait, 1.5 * kFrame);
        EXPECT_EQ(rb.bodyType(), rt::BodyType::Kinematic);
        EXPECT_EQ(rb.velocity(), forward * -1.0f);
        EXPECT_NEAR(farAt.x, 6 - 1.2f, 0.1f);  // it met the far stopper's edge

        level.until([&] { return !moving(rb); }, 10);
        EXPECT_EQ(rb.bodyType(), rt::BodyType::Kinematic);
        EXPECT_NEAR(level.obj(c.elevator).position().x, -6 + 1.2f, 0.1f);
        const double near = level.until([&] { return moving(rb); }, 5);
        EXPECT_NEAR(near, 3, 1.5 * kFrame);
        EXPECT_EQ(rb.velocity(), forward);
        // And round again.
        level.until([&] { return !moving(rb); }, 10);
        EXPECT_EQ(rb.bodyType(), rt::BodyType::Static);
    }
}

// A quad in the box cuts the near wait short, but not the far one: a static body does not move.
TEST(Elevators, QuadInTheBoxDuringTheWaits) {
    Level level(kScene);
    rt::Body& rb = level.get<rt::Body>("E1");
    level.obj("E1red").setPosition({-11, -40});
    level.run(0.05);
    level.obj("E1red").setPosition({0, 0});
    level.until([&] { return rb.bodyType() == rt::BodyType::Static; }, 5);
    const rt::Vec2 farAt = level.obj("E1").position();
    level.obj("E1red").setPosition({-11, -40});
    level.run(2.5);
    EXPECT_EQ(level.obj("E1").position(), farAt);
    level.obj("E1red").setPosition({0, 0});
    level.until([&] { return rb.bodyType() == rt::BodyType::Kinematic; }, 1);
    level.until([&] { return !moving(rb); }, 10);  // at the near stopper
    level.run(0.5);
    ASSERT_FALSE(moving(rb));
    level.obj("E1red").setPosition({-11, -40});
    level.run(0.05);
    EXPECT_TRUE(moving(rb));
    EXPECT_GT(rb.velocity().x, 0);
}

// Quads ride it as a solid body: the red quad on the vertical lift is carried up.
TEST(Elevators, CarriesAQuadStandingOnIt) {
    Level level(kScene);
    ASSERT_TRUE(level.loaded);
    level.obj("Red").setPosition({-20, 0.91f});
    level.run(0.5);
    rt::Body& rb = level.get<rt::Body>("Lift");
    EXPECT_NEAR(rb.velocity().y, 2, 1e-4f);
    level.until([&] { return rb.bodyType() == rt::BodyType::Static; }, 5);
    const float top = level.obj("Lift").position().y + 0.2f;
    EXPECT_GT(top, 5);
    EXPECT_NEAR(level.obj("Red").position().y, top + 0.5f, 0.1f);
    EXPECT_NEAR(level.obj("Red").position().x, -20, 0.1f);
}

}  // namespace
