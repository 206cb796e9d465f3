/*
 * Keeps fifteen level tiles in step with the saved progress and starts the level that is picked.
 * Each step LevelLock sets which buttons can be pressed, then dress turns that into a label, an
 * icon and, on open tiles, the best results with a replay button. Level n is scene n + 3
 * throughout: the load, the check that a scene exists, the bests and the replays all count on it.
 * What a tile looked like at first is kept in tiles_, because its label is overwritten while it is
 * locked.
 */
#include "game/flow/level_select.h"

#include <utility>

#include "game/flow/bests.h"
#include "game/flow/loading.h"
#include "game/flow/progress.h"
#include "game/flow/replays.h"
#include "runtime/engine.h"

namespace game {

namespace {
// Ordered by level, since button(n) takes entry n - 1 and kButtonNames is paired with it by index.
// A new level needs an entry in both lists and in kLevelOps, and a higher kLevels.
constexpr std::array kButtons{&Level::l1,  &Level::l2,  &Level::l3,  &Level::l4,  &Level::l5,
                              &Level::l6,  &Level::l7,  &Level::l8,  &Level::l9,  &Level::l10,
                              &Level::l11, &Level::l12, &Level::l13, &Level::l14, &Level::l15};

constexpr std::array kButtonNames{"l1", "l2", "l3", "l4", "l5", "l6", "l7", "l8", "l9", "l10", "l11", "l12", "l13", "l14", "l15"};
constexpr std::array kLevelOps{"Level1", "Level2",  "Level3",  "Level4",  "Level5",  "Level6",  "Level7", "Level8",
                               "Level9", "Level10", "Level11", "Level12", "Level13", "Level14", "Level15"};

// Binds each op name to its own LevelN; N counts from 0, so N = 4 ties "Level5" to LevelN<5>.
template <size_t... N>
void declareLevels(rt::Declare<Level>& d, std::index_sequence<N...>) {
    (d.op(kLevelOps[N], &Level::LevelN<static_cast<int>(N) + 1>), ...);
}
}  // namespace

void Level::declare(rt::Declare<Level>& d) {
    d.doc("The level select: unlocks the level buttons from the saved progress and starts the chosen level.")
        .field("scenecontinue", &Level::scenecontinue, "the saved progress, or the index before the chosen level")
        .field("progress", &Level::progress, "background load progress, 0 to 1")
        .field("LoadScreen", &Level::LoadScreen, "the loading screen");
    for (size_t i = 0; i < kButtons.size(); ++i) d.field(kButtonNames[i], kButtons[i], "a level button");
    declareLevels(d, std::make_index_sequence<kLevels>{});
    d.op("Test", &Level::Test).op("Levels", &Level::Levels).op("LevelLock", &Level::LevelLock);
}

// Takes a level number from 1 to kLevels and does not check it.
rt::Ref<rt::Button>& Level::button(int n) { return this->*kButtons[static_cast<size_t>(n - 1)]; }

void Level::onStart() { LevelLock(); }

void Level::onStep() {
    LevelLock();
    if (engine().input().held(rt::Key::Escape)) engine().loadScene(kMainMenu);
}

// Finishing level N stores N + 3 and so opens level N + 1; level 1 opens at 3.
void Level::LevelLock() {
    const int s = savedScene();
    scenecontinue = s;
    // With 5 saved, n <= 3 holds for levels 1 to 3, so those open; 17 opens all fifteen. For
    // values outside both branches the buttons keep the state they had.
    if (s >= 3 && s <= 2 + kLevels) {
        for (int n = 1; n <= kLevels; ++n) button(n)->setInteractable(n <= s - 2);
    } else if (s <= 2 && engine().buildIndex() <= 2) {
        for (int n = 1; n <= kLevels; ++n) button(n)->setInteractable(false);
    }
    // Has to follow the unlocking above, because dress reads `interactable` and closes again a
    // button whose scene is absent from the plan.
    for (int n = 1; n <= kLevels; ++n) dress(n);
}

// A tile says what it is: open (its number), locked (a padlock and how to open it), or not
// built yet (the scene plan has no scene for it; it cannot be pressed whatever the progress).
void Level::dress(int n) {
    rt::Button& b = *button(n);
    rt::Text* label = nullptr;
    // The first child with a text component is taken as the tile's label.
    for (rt::Node* c : b.object().children())
        if (auto* t = static_cast<rt::Object*>(c)->get<rt::Text>()) {
            label = t;
            break;
        }
    Tile& tile = tiles_[static_cast<size_t>(n - 1)];
    // Taken once, before the first change to the label. Later passes compute size and position
    // from this copy, so the shifts and scaling below do not add up step after step.
    if (label && !tile.known) tile = {true, label->text, label->fontSize, label->object().localPosition()};
    const bool built = !engine().sceneFile(n + 3).empty();
    if (!built) b.setInteractable(false);
    b.icon = !built ? "soon" : b.interactable ? "" : "lock";
    if (!label) return;
    if (b.interactable) {
        label->text = tile.text;
        label->fontSize = tile.fontSize;
        label->object().setLocalPosition(tile.at);
        dressBest(n, b, tile);
        // Makes room for the bests: the number shrinks to 70 percent and moves up and to the left.
        if (tile.best && !tile.best->text.empty()) {
            label->fontSize = tile.fontSize * 0.7f;
            label->object().setLocalPosition(tile.at + rt::Vec2{-24, 36});
        }
        return;
    }
    // These may be left from a time when the tile was open.
    if (tile.best) tile.best->object().hide();
    if (tile.watch) tile.watch->hide();
    label->fontSize = 30;
    label->object().setLocalPosition(tile.at + rt::Vec2{0, -28});
    if (!built) label->text = "Level " + std::to_string(n) + "\ncoming soon";
    else if (n == 1) label->text = "New game\nopens it";
    else label->text = "Finish\nlevel " + std::to_string(n - 1);
}

// An open tile shows the level's best time and most fragments ("A" marks an assisted record), and
// a button that plays the run of the best time when one is kept.
void Level::dressBest(int n, rt::Button& b, Tile& tile) {
    rt::Engine& e = engine();
    const Best best = readBest(e.prefs(), n + 3);
    std::string text;
    // A negative time or fragment count means there is no record. An assisted time with one
    // fragment gives the time followed by " A", then "1 fragment" on a second line.
    if (best.timeMs >= 0) {
        text += bestTimeText(best.timeMs);
        if (best.timeAssisted) text += " A";
    }
    if (best.fragments >= 0) {
        if (!text.empty()) text += '\n';
        text += std::to_string(best.fragments);
        text += best.fragments == 1 ? " fragment" : " fragments";
        if (best.fragmentsAssisted) text += " A";
    }
    // Nothing is created for a level without records. Once the text object exists the code goes
    // on, so that it can also be emptied.
    if (!tile.best && text.empty()) return;
    rt::Scene& s = scene();
    if (!tile.best) {
        rt::Object* o = s.create("Best", &b.object());
        o->setLocalPosition({0, -46});
        tile.best = o->add<rt::Text>();
        tile.best->size = {196, 70};
        tile.best->fontSize = 23;
        tile.best->color = {1, 0.9f, 0.55f, 1};
    }
    if (tile.best->text != text) tile.best->setText(text);
    tile.best->object().show();
    // Kept runs change only at a finish, in another scene: looked for once.
    if (tile.replay < 0) tile.replay = hasReplay(e, n + 3, ReplaySlot::Best) ? 1 : 0;
    // The button needs both a recorded time and a kept run. It is created the first time both
    // hold, and after that only shown or hidden.
    const bool replay = best.timeMs >= 0 && tile.replay == 1;
    if (replay && !tile.watch) {
        tile.watch = s.create("watch", &b.object());
        tile.watch->setLocalPosition({62, 44});
        auto* button = tile.watch->add<rt::Button>();
        button->size = {64, 64};
        button->shape = "circle";
        button->icon = "right";
        button->color = {0.42f, 0.3f, 0.55f, 1};
        auto* r = tile.watch->add<ReplayButton>();
        r->level = n + 3;
        r->best = true;
        // The click is bound by component and method name, so renaming ReplayButton or its Watch
        // means changing these strings too.
        button->onClick.push_back({rt::Ref<rt::Component>(r), "ReplayButton", "Watch", nullptr});
    }
    if (tile.watch) {
        if (replay) tile.watch->show();
        else tile.watch->hide();
    }
    // One legend serves the whole page, created by the first tile with an assisted record. It
    // hangs from the tile's parent, so it is not tied to a single tile.
    if (!legend_ && (best.timeAssisted || best.fragmentsAssisted)) {
        rt::Object* o = s.create("AssistLegend", b.object().parent() ? static_cast<rt::Object*>(b.object().parent()) : nullptr);
        o->setLocalPosition({0, -358});  // between the tiles and the buttons below them
        legend_ = o->add<rt::Text>();
        legend_->size = {1400, 44};
        legend_->fontSize = 28;
        legend_->color = {1, 0.9f, 0.55f, 1};
        legend_->text = "A: a record set with an assist on";
    }
}

void Level::Levels() { engine().loadScene(engine().buildIndex() + 1); }

// The target is fixed now, whatever the unlock pass writes into scenecontinue later.
void Level::play(int before) {
    // `before` is the index just ahead of the target: level 5 passes 7 and loads scene 8.
    scenecontinue = before;
    start(backgroundLoad(scenecontinue + 1, progress, LoadScreen, true));
}

RT_REGISTER(Level);

}  // namespace game
