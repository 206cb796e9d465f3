// The player's own keys and buttons: kept in the preferences and read back, a damaged value
// taking its default, shared keys found, the reset; and the Controls page that shows them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "flow_harness.h"
#include "runtime/controls.h"

namespace {

namespace c = rt::controls;
using c::Action;
using rt::Key;

// Compares the slot arrays in order, so the same keys held in different slots count as different
// bindings.
bool sameBindings(const c::Bindings& a, const c::Bindings& b) {
    for (int i = 0; i < c::kActions; ++i)
        if (a[i].keys != b[i].keys || a[i].pads != b[i].pads) return false;
    return true;
}

// The table is indexed by the action's number. The result refers into b, so b must outlive its
// use.
const c::Binding& of(const c::Bindings& b, Action a) { return b[static_cast<int>(a)]; }

TEST(Controls, ARebindingSurvivesTheFileAndAPlainPlayerGainsNoKeys) {
    // The process id in the name keeps two test runs at the same time from sharing one preferences
    // file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("quads-controls-" + std::to_string(::getpid()) + ".json")).string();
    {
        // p ends with this block, so the bindings checked below are read from the file by a second
        // Prefs and not from p's memory.
        rt::Prefs p(file);
        c::save(p, c::defaults());
        EXPECT_TRUE(p.values().empty()) << "the defaults are never written";
        c::rebind(p, Action::Jump, Key::K);
        c::rebind(p, Action::SwapCross, rt::controls::Pad::Y);
    }
    rt::Prefs again(file);
    const c::Bindings b = c::load(again);
    // Rebinding replaces the whole row: Jump's Up, W and Space give way to K in the first slot and
    // None in the other two.
    EXPECT_EQ(of(b, Action::Jump).keys, (std::array<Key, c::kSlots>{Key::K, Key::None, Key::None}));
    EXPECT_EQ(of(b, Action::Jump).pads, of(c::defaults(), Action::Jump).pads) << "a new key leaves the buttons";
    EXPECT_EQ(of(b, Action::SwapCross).pads[0], c::Pad::Y);
    EXPECT_EQ(of(b, Action::SwapCross).keys, of(c::defaults(), Action::SwapCross).keys);
    // Equal bindings alone would also pass if the reset wrote the defaults out; the empty store
    // checked after it shows that the entries are removed.
    c::reset(again);
    EXPECT_TRUE(sameBindings(c::load(again), c::defaults()));
    EXPECT_TRUE(again.values().empty()) << "the reset leaves no key behind";
    std::filesystem::remove(file);
}

TEST(Controls, ADamagedValueTakesItsSlotsDefault) {
    // Count is one past the last valid number, which makes it the smallest value that is too
    // large.
    const int keyCount = static_cast<int>(Key::Count), padCount = static_cast<int>(c::Pad::Count);
    struct Case {
        const char* key;
        int value;
        // Both want columns are checked in every row, so a Key row also proves that the buttons
        // stay as they were, and a Pad row that the keys do. The 1 in "KeyJump1" is index 0 here.
        Key wantKey;  // slot 1 of Jump's keys, for the Key rows
        c::Pad wantPad;  // slot 1 of Jump's buttons, for the Pad rows
    };
    const Case cases[] = {
        {"KeyJump1", keyCount, Key::Up, c::Pad::A},
        {"KeyJump1", 1 << 30, Key::Up, c::Pad::A},
        {"KeyJump1", -1, Key::Up, c::Pad::A},
        {"KeyJump1", static_cast<int>(Key::F11), Key::Up, c::Pad::A},  // the window's own key
        {"KeyJump1", 0, Key::None, c::Pad::A},                          // a slot left empty is kept empty
        {"PadJump1", padCount, Key::Up, c::Pad::A},
        {"PadJump1", -7, Key::Up, c::Pad::A},
        {"PadJump1", static_cast<int>(c::Pad::X), Key::Up, c::Pad::X},
    };
    for (const Case& k : cases) {
        // A fresh Prefs per row keeps one damaged value from reaching the next case.
        rt::Prefs p;
        p.setInt(k.key, k.value);
        const c::Bindings b = c::load(p);
        const c::Binding& jump = of(b, Action::Jump);
        EXPECT_EQ(jump.keys[0], k.wantKey) << k.key << " = " << k.value;
        EXPECT_EQ(jump.pads[0], k.wantPad) << k.key << " = " << k.value;
        EXPECT_EQ(jump.keys[1], Key::W) << "the other slots keep theirs";
    }
}

// An action's sharing list includes the action itself, and is empty when nobody else has its keys
// or buttons. The order is that of the actions, not of the question: Left comes before Jump
// whichever of the two is asked about.
TEST(Controls, TwoActionsOnOneKeyAreEachMarked) {
    rt::Prefs p;
    EXPECT_TRUE(c::sharing(c::load(p), Action::Jump).empty()) << "the defaults share nothing";
    c::rebind(p, Action::Jump, Key::A);  // Run left's
    const c::Bindings b = c::load(p);
    EXPECT_EQ(c::sharing(b, Action::Jump), (std::vector<Action>{Action::Left, Action::Jump}));
    EXPECT_EQ(c::sharing(b, Action::Left), (std::vector<Action>{Action::Left, Action::Jump}));
    EXPECT_TRUE(c::sharing(b, Action::Right).empty());
    EXPECT_EQ(c::actionsOf(b, Key::A), (std::vector<Action>{Action::Left, Action::Jump}));
    EXPECT_TRUE(c::actionsOf(b, Key::W).empty()) << "the old keys are no longer Jump's";
    // Jump still has pad A, since its new key left its buttons alone. Left shares a key with Jump
    // but nothing with Pause, so it is not in Pause's list: sharing does not pass from one action
    // on to the next.
    c::rebind(p, Action::Pause, c::Pad::A);
    EXPECT_EQ(c::sharing(c::load(p), Action::Pause), (std::vector<Action>{Action::Jump, Action::Pause}));
}

// ---- The page --------------------------------------------------------------------------

TEST(ControlsPage, ShowsTheBindingsWaitsForAKeyMarksASharedOneAndResets) {
    // Follows one page through a whole visit, so the order of the steps matters: each block starts
    // from the bindings and the capture state that the block before it left.
    flow::Run g("menu.json", 1);
    g.frames(1);
    for (const char* path : {"Menu/MainMenu/options", "Menu/Options/controls"}) g.click(path);
    ASSERT_TRUE(g.shown("Menu/ControlsPage"));
    // These look the text up again at each call, so they give what the page shows at that moment
    // and not what it showed when they were defined.
    auto keys = [&](const std::string& row) { return g.get<rt::Text>("Menu/ControlsPage/" + row + "/keys/Label")->text; };
    auto name = [&](const std::string& row) { return g.get<rt::Text>("Menu/ControlsPage/" + row + "/Name")->text; };
    auto status = [&] { return g.get<rt::Text>("Menu/ControlsPage/Status")->text; };
    EXPECT_EQ(keys("Jump"), "Up arrow, W, Space");
    EXPECT_EQ(g.get<rt::Text>("Menu/ControlsPage/Pause/pad")->text, "Start, Back, B");

    g.click("Menu/ControlsPage/Jump/keys");
    EXPECT_TRUE(g.engine.capture().active);
    EXPECT_EQ(keys("Jump"), "Press a key or button");
    EXPECT_EQ(status(), "Press the new key or pad button for Jump. Escape cancels.");
    g.click("Menu/ControlsPage/Jump/keys");
    EXPECT_FALSE(g.engine.capture().active) << "its row again cancels, for a finger";
    EXPECT_EQ(keys("Jump"), "Up arrow, W, Space");

    // The front-end's answer to a wait: Left's A becomes Jump's too.
    g.click("Menu/ControlsPage/Jump/keys");
    // The test plays the front-end's part itself: it stores the key, ends the wait, then runs a
    // frame before reading the page's texts again.
    c::rebind(g.engine.prefs(), Action::Jump, Key::A);
    g.engine.capture().stop();
    g.frames(1);
    EXPECT_EQ(keys("Jump"), "A");
    EXPECT_EQ(name("Jump"), "! Jump");
    EXPECT_EQ(name("Left"), "! Run left");
    EXPECT_EQ(name("Right"), "Run right");
    // The names follow the order of the actions, so Run left comes first although Jump is the one
    // that was changed.
    EXPECT_EQ(status(), "Run left and Jump share a key or button.");

    g.click("Menu/ControlsPage/reset");
    EXPECT_EQ(keys("Jump"), "Up arrow, W, Space");
    EXPECT_EQ(name("Jump"), "Jump");
    EXPECT_EQ(status(), "Choose an action, then press its new key or pad button.");
    EXPECT_TRUE(g.engine.prefs().values().empty());

    // Back ends a wait with the page.
    g.click("Menu/ControlsPage/SwapDot/keys");
    // A wait is still active from the click on SwapDot's row, so leaving the page has something to
    // cancel.
    g.click("Menu/ControlsPage/back");
    EXPECT_FALSE(g.engine.capture().active);
    EXPECT_TRUE(g.shown("Menu/Options"));
    // A wait never outlives its scene: the level's keys would go to it.
    g.engine.capture().start(Action::Jump);
    // The wait is started directly on the engine, with the Controls page already closed, so it is
    // the load that must end it.
    ASSERT_TRUE(g.engine.loadFile("test.json"));
    EXPECT_FALSE(g.engine.capture().active);
}

}  // namespace
