// The swap control's one record: pause records and hides, resume acts on the last record.
#include <vector>

#include "game/flow/swap_state.h"
#include "level_fixture.h"

namespace {

using fixture::Level;

TEST(SwapState, RecordAndRestore) {
    struct Case {
        const char* what;
        bool shownBefore;       // as the level has it (hidden until a rescue)
        std::vector<char> ops;  // p: CheckSwapStatePause, r: CheckSwapStateResume
        bool shownAfter;
        int record;
    };
    const Case cases[] = {
        {"pause and resume before the rescue", false, {'p', 'r'}, false, 0},
        {"pause and resume after the rescue", true, {'p', 'r'}, true, 1},
        {"paused: hidden meanwhile", true, {'p'}, false, 1},
        {"two records without a restore", true, {'p', 'p', 'r', 'r'}, false, 0},
        {"resume with no record taken yet", true, {'r'}, false, 0},
        {"one record restores every time", true, {'p', 'r', 'r'}, true, 1},
        {"a restore between records keeps it", true, {'p', 'r', 'p', 'r'}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level("tests/scenes/spikes.json");
        auto& s = level.get<game::SwapState>("SwapState");
        level.obj("UI/swap").setShown(c.shownBefore);
        for (char op : c.ops) level.engine.call(s, op == 'p' ? "CheckSwapStatePause" : "CheckSwapStateResume");
        EXPECT_EQ(level.shown("UI/swap"), c.shownAfter);
        EXPECT_EQ(s.i, c.record);
        EXPECT_EQ(s.swapstate, c.record == 1);
    }
}

// A record the level data set to something else leaves the control alone.
TEST(SwapState, ResumeWithAnUnknownRecordDoesNothing) {
    for (bool shown : {false, true}) {
        Level level("tests/scenes/spikes.json");
        auto& s = level.get<game::SwapState>("SwapState");
        level.obj("UI/swap").setShown(shown);
        s.i = 2;
        s.CheckSwapStateResume();
        EXPECT_EQ(level.shown("UI/swap"), shown);
    }
}

// The control's own flag is recorded: a canvas hidden round it does not lose it.
TEST(SwapState, RecordsTheControlsOwnFlag) {
    Level level("tests/scenes/spikes.json");
    auto& s = level.get<game::SwapState>("SwapState");
    level.obj("UI").hide();
    s.CheckSwapStatePause();
    level.obj("UI").show();
    s.CheckSwapStateResume();
    EXPECT_TRUE(level.shown("UI/swap"));
}

// A second loss before the first respawn leaves the control hidden after both.
TEST(SwapState, SecondLossBeforeTheFirstRespawnKeepsTheControlHidden) {
    Level level("tests/scenes/spikes.json");
    level.setOnto("Red", "Spikes");
    level.run(0.5);
    level.setOnto("Violet", "Spikes");
    level.run(0.1);
    level.until([&] { return level.shown("Red"); });
    EXPECT_FALSE(level.shown("UI/swap"));
    level.until([&] { return level.shown("Violet"); });
    EXPECT_FALSE(level.shown("UI/swap"));
}

}  // namespace
