/*
 * Ends a level when its quads reach the exit. End_Game does so on the first matching trigger,
 * while a CountingExit matches each contact against the slots of its row, freezes that quad and
 * counts it, and onFrame completes the level once the count is reached. A slot's index in the row
 * is also its index in `quads`, so slot order ties the tags to the fields. That array has four
 * places, the most slots a row can have.
 */
#include "game/flow/exits.h"

#include <algorithm>

#include "game/flow/progress.h"
#include "runtime/scene.h"

namespace game {

void End_Game::declare(rt::Declare<End_Game>& d) {
    d.doc("Level exit: the red or orange quad entering it finishes the level.")
        .field("Currentlv", &End_Game::Currentlv, "the in-level HUD, hidden on arrival", rt::role("hud"))
        .field("LvCompleted", &End_Game::LvCompleted, "the level-complete panel, shown on arrival", rt::role("complete"))
        .field("redplayer", &End_Game::redplayer, "the quad hidden on arrival", rt::role("red"));
}

void End_Game::onTriggerEnter(const rt::Contact& other) {
    if (other.tag() == "RedPlayer" || other.tag() == "OrangePlayer")
        completeLevel(currentscene, prevscene, &redplayer, Currentlv, LvCompleted);
}

// The family table: per exit, the quads it takes in field order and how many must arrive.
namespace {
// These base slots must stand above the rows: the rows copy them during static initialisation,
// which runs from top to bottom in a file.
const ExitSlot kRed{{"RedPlayer"}, "RedPlayer", "redplayer", {}, "redbutton", false};
const ExitSlot kViolet{{"VioletPlayer"}, "VioletPlayer", "violetplayer", {}, "violetbutton", false};
const ExitSlot kOrange{{"OrangePlayer"}, "Orangeplayer", "orangeplayer", {}, "orangebutton", false};

ExitSlot weightless(ExitSlot s) {
    s.zeroGravity = true;
    return s;
}
// Changes only which tags fill the slot; the field names stay, so level data still finds its
// fields under them.
ExitSlot takes(ExitSlot s, std::vector<std::string> tags) {
    s.tags = std::move(tags);
    return s;
}
}  // namespace

const ExitRow kEndLv2{{kRed, kViolet}, 2};
// Either a violet or a blue quad fills the second slot. Tags are matched exactly as spelled, with
// the capital L in "BluePLayer".
const ExitRow kEndLv6{{weightless(kRed), weightless(takes(kViolet, {"VioletPlayer", "BluePLayer"})), weightless(kOrange)}, 3};
// The violet slot of level 8 holds the blue quad.
const ExitRow kEndLv8{{weightless(kRed), weightless(takes(kViolet, {"BluePLayer"})), weightless(kOrange)}, 3};
// The blue quad is the one with extra colliders, and the three named circles become triggers
// together with its box.
const ExitRow kEndLv9{{kRed,
                       {{"BluePLayer"}, "BluePlayer", "blueplayer", {"blueplayer1", "blueplayer3", "blueplayer4"}, "bluebutton", true},
                       weightless(kOrange),
                       weightless(kViolet)},
                      4};
// This exit's fields have short names of their own, so its slots are written out in full instead
// of copied.
const ExitRow kEndLv11{{{{"RedPlayer"}, "red", "rp", {}, "rb", false}, {{"OrangePlayer"}, "orange", "op", {}, "ob", false}}, 2};
const ExitRow kEndLv13{{weightless(kRed), weightless(kViolet), weightless(kOrange)}, 3};

// The first slot listing the tag wins, and a contact with no matching tag is ignored.
void CountingExit::onContactBegin(const rt::Contact& other) {
    for (size_t i = 0; i < row_.slots.size(); ++i) {
        const auto& tags = row_.slots[i].tags;
        if (std::find(tags.begin(), tags.end(), other.tag()) != tags.end()) return freeze(i);
    }
}

// The quad stays where it touched, can no longer be selected, and lets the others through.
void CountingExit::freeze(size_t slot) {
    const ExitSlot& s = row_.slots[slot];
    ++players;
    Quad& q = quads[slot];
    rt::Body& body = *q.body;
    body.setVelocity({0, 0});
    body.setBodyType(rt::BodyType::Static);
    if (s.zeroGravity) body.setGravityScale(0);
    scene().destroy(q.button.operator->());
    q.collider->setTrigger(true);
    // Places without a name in the row have no declared field behind them, so they are passed
    // over.
    for (size_t c = 0; c < s.circles.size(); ++c)
        if (s.circles[c]) q.circles[c]->setTrigger(true);
}

void CountingExit::onFrame() {
    // Tested on the frame, not in the contact, so quads arriving together are all frozen first.
    if (players == row_.count) completeLevel(currentscene, prevscene, nullptr, Currentlv, LvCompleted);
}

RT_REGISTER(End_Game);
RT_REGISTER(EndLv2);
RT_REGISTER(EndLv6);
RT_REGISTER(EndLv8);
RT_REGISTER(EndLv9);
RT_REGISTER(EndLv11);
RT_REGISTER(EndLv13);

}  // namespace game
