// Level 4's own promises beyond those of every level (tests/level_solutions_test.cpp): each script
// that must not get through stops for the reason it states, not by some other mishap on the way.
#include "level_play.h"

namespace {

using levelplay::Play;
using levelplay::play;

// Takes a dumped position and not a Play, so it also serves dumps other than the last. Each axis
// is judged alone: for 20.6 an x of 20.65 passes, 20.75 does not.
bool near(const levelplay::json& pos, double x, double y) {
    return std::abs(pos[0].get<double>() - x) < 0.1 && std::abs(pos[1].get<double>() - y) < 0.1;
}

TEST(Level4, RedOnTheButtonDropsTheSpikesOntoTheTri) {
    const auto p = play(7, "level4.json");
    EXPECT_TRUE(p.obj("Tri").is_null()) << "the Tri died under the spikes";
    // 2.6 is the height at which the first case below still finds the latch up.
    EXPECT_LT(p.obj("Latch")["pos"][1].get<double>(), 2.6) << "the latch dropped";
}

TEST(Level4, EveryMustFailScriptStopsWhereTheLevelSays) {
    // Stop keeps a plain function pointer, so these lambdas cannot capture anything.
    levelplay::expectEach(7, {
        {"level4.fail-violet-button.json", "Violet stood on the button with the latch and the spikes still up",
         [](const Play& p) {
             // The first dump, not the last: the stay on the button is judged here, the lives from
             // the run's end.
             const auto& at12 = p.dumps.front()["objects"];
             const auto& v = at12["Violet"]["pos"];
             const double x = v[0].get<double>(), y = v[1].get<double>();
             // 0.815 is 0.3 above the 0.515 at which later cases have a quad standing, so plain
             // ground does not count.
             const bool onButton = x > 17.5 && x < 20.5 && std::abs(y - 0.815) < 0.05;
             return onButton && near(at12["Latch"]["pos"], 33.5, 2.6) &&
                    near(at12["Spike1"]["pos"], 22.5, 1.5) && p.lives() == "2";
         }},
        {"level4.fail-tri.json", "the Tri took Red and he is back before the trench",
         [](const Play& p) { return p.lives() == "2" && near(p.obj("Red")["pos"], 20.6, 0.515); }},
        {"level4.fail-mist.json", "the mist put Violet back before it and took no life",
         [](const Play& p) { return p.lives() == "3" && near(p.obj("Violet")["pos"], 9, 0.515); }},
        {"level4.fail-jump-trench.json", "Violet is stuck on the roof's far end above the exit",
         [](const Play& p) { return p.x("Violet") > 32 && p.obj("Violet")["pos"][1].get<double>() > 3; }},
    });
}

}  // namespace
