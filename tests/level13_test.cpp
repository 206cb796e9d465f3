// Level 13's own promises beyond those of every level (tests/level_solutions_test.cpp): what the
// moving pieces did by the end of its solution, and where each script that must not get through
// leaves the quad it lost.
#include <cmath>

#include "level_play.h"

namespace {

using levelplay::play;

TEST(Level13, TheSolutionMovesEveryPieceWhereItStaysAndAllThreeWaitAtTheExit) {
    const auto p = play(16, "level13.json");
    EXPECT_TRUE(p.obj("Grey").is_null()) << "the captive was freed";
    EXPECT_TRUE(p.obj("Cell").is_null()) << "the cell went after its door";
    for (const char* q : {"Red", "Violet", "Orange"}) EXPECT_NEAR(p.x(q), 71.5, 0.1) << q << " waits at the exit";
    struct Piece {
        const char* path;
        double x, y;
        const char* why;
    };
    // The pushed pieces keep where the press left them (their bodies are gone); the bridge stops at its post.
    const Piece pieces[] = {
        {"Plug", 11.5, -0.31, "the plug rose 1.2 over the hole's spikes"},
        {"CrawlSlab", 22, -0.43, "the slab slid 4 into the crawl gap"},
        {"Bridge", 59, -0.75, "the bridge froze across the gap, level with the post"},
        {"Slab2", 67, 1.7, "Slab2 dropped 1.2"},
    };
    for (const Piece& c : pieces) {
        const levelplay::json pos = p.obj(c.path)["pos"];
        EXPECT_NEAR(pos[0].get<double>(), c.x, 0.05) << c.why;
        EXPECT_NEAR(pos[1].get<double>(), c.y, 0.05) << c.why;
    }
}

TEST(Level13, EveryMustFailScriptStopsWhereTheLevelSays) {
    using levelplay::Play;
    struct Case {
        const char* script;
        const char* why;
        bool (*holds)(const Play&);
    };
    const Case cases[] = {
        {"level13.fail-hole.json", "Red is back at the checkpoint before the tunnel",
         [](const Play& p) { return std::abs(p.x("Red") - 3) < 0.1; }},
        {"level13.fail-crawl.json", "Red is back at the checkpoint before the crawlway",
         [](const Play& p) { return std::abs(p.x("Red") - 18) < 0.1; }},
        {"level13.fail-chasm.json", "Orange is back at the chasm's edge",
         [](const Play& p) { return std::abs(p.x("Orange") - 29) < 0.1; }},
        {"level13.fail-gap.json", "Red is back at the checkpoint before the bridge gap",
         [](const Play& p) { return std::abs(p.x("Red") - 54) < 0.1; }},
        {"level13.fail-hold.json", "Red waits at the chasm's edge once the spikes let go of his inputs",
         [](const Play& p) { return std::abs(p.x("Red") - 29) < 0.1; }},
        {"level13.fail-slab.json", "Red stays under the slab, the plate unpressed and the slab up",
         [](const Play& p) {
             return p.obj("Red")["pos"][1].get<double>() < 2.5 && std::abs(p.obj("Slab2")["pos"][1].get<double>() - 2.9) < 0.01;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_TRUE(c.holds(play(16, c.script))) << c.why;
    }
}

}  // namespace
