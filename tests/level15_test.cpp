// Level 15's own promises beyond those of every level (tests/level_solutions_test.cpp): what the
// cut scene finds when it plays, and where each script that must not get through leaves its quad.
#include <cmath>

#include "level_play.h"

namespace {

using levelplay::json;
using levelplay::Play;
using levelplay::play;

TEST(Level15, TheCutScenePlaysWithBothVioletsCountedAndTheBridgeHeldThenTheCreditsFollow) {
    const auto p = play(18, "level15.json");
    ASSERT_GE(p.dumps.size(), 2u) << "the solution dumps once inside the cut scene";
    const json& cut = p.dumps.front()["objects"];
    auto pos = [&](const char* path, int i) { return cut[path]["pos"][i].get<double>(); };
    for (const char* v : {"Violet", "Violet2"}) {
        EXPECT_EQ(cut[v]["body"].value("type", ""), "static") << v << " was counted and frozen";
        EXPECT_NEAR(pos(v, 0), 26.5, 0.05) << v << " waits at the counter";
    }
    EXPECT_NEAR(pos("Bridge", 1), -0.25, 0.02) << "the bridge is held at its start";
    for (const char* q : {"Red", "Orange"}) EXPECT_GT(pos(q, 1), 3.3) << q << " was lifted to the room";
    EXPECT_EQ(p.end().value("scene", json()), json(19)) << "the credits follow";
}

TEST(Level15, EveryMustFailScriptStopsWhereTheLevelSays) {
    struct Case {
        const char* script;
        const char* quad;
        double x;  // where it is at the end: the checkpoint it was sent back to, or where it gave up
        const char* why;
    };
    const Case cases[] = {
        {"level15.fail-hold.json", "Red", 22, "back before the colour film"},
        {"level15.fail-red-ledge.json", "Red", 15.5, "on the floor below the ledge's face"},
        {"level15.fail-violet-film.json", "Orange", 16.2, "back below the ledge"},
        {"level15.fail-orange-film.json", "Violet", 16.2, "back below the ledge"},
        {"level15.fail-colour.json", "Red", 22, "back before the colour film"},
        {"level15.fail-gate.json", "Red", 26, "back before the gate"},
        {"level15.fail-bridge.json", "Red", 36, "back before the gap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto p = play(18, c.script);
        EXPECT_NEAR(p.x(c.quad), c.x, 0.1) << c.why;
        EXPECT_LT(p.obj(c.quad)["pos"][1].get<double>(), 1) << c.why;
    }
}

}  // namespace
