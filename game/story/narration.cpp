/*
 * Types a level's story sentences onto one label, on timings held in constant rows. point1 and
 * point2 each pick a chain, enter types its first sentence, and step carries it on, one new
 * sequence per step, until a closing step hides the canvas. Running steps keep pointers into the
 * rows, so the rows have to outlive the components. Both chains of a row write the same label.
 * onFrame works apart from them and changes the canvas's alpha alone.
 */
#include "game/story/narration.h"

#include <algorithm>

#include "game/story/typewriter.h"
#include "runtime/engine.h"
#include "runtime/graphics.h"
#include "runtime/object.h"

namespace game {

// The chain table: each row is a level's narration, steps with their waits and sentences.
const NarrationRow kDialogLv1{
    {"These shiny fragments enticed him. He wanted to collect them as mementos.", true,
     {{"EndDialog", 5, nullptr}}},
    {"Before him was the grand door to the biggest story of his life. ", true,
     {{"WaitforDialog", 4, "He knew there was no way back from this but....but he was ready to take the gamble."}}},
    true, true};

// Waits add up: the canvas hides 4 + 6 = 10 seconds after point1. The empty second chain has no
// first sentence, so enter returns at once and point2 is not declared as an op.
const NarrationRow kDialogLv2{
    {"And there he was, one of the abducted quads.", true,
     {{"WaitforDialog", 4, " He was happy that the quad was unharmed and he immediately went to recue him."},
      {"EndDialog", 6, nullptr}}},
    {}};

const NarrationRow kDialogLv3{
    {"He felt an intrinsic discomfort about the hazy fluid ", true,
     {{"WaitforDialog", 4, "and decided to avoid it as much as he could."}, {"EndDialog", 3, nullptr}}},
    {"It was a maze and it confused him.", true,
     {{"WaitforDialog2", 4, "To find his destination he had to explore all the paths."}, {"EndDialog2", 4, nullptr}}},
    true, true};

const NarrationRow kDialogLv4{
    {"A Tri!! He saw one of them guarding the exit.", true,
     {{"WaitforDialog", 4, "He was engulfed in rage but had to find the other quads and get them out safely"},
      {"WaitforDialog2", 5.5, "Hazards lied all around and he had to be careful."},
      {"EndDialog", 4, nullptr}}},
    {},
    true, false, true};

const NarrationRow kDialogLv5{
    {"'This guy seems different', he thought.", true,
     {{"WaitforDialog", 4, "As he progressed to rescue him he admired the slender stucture of that peculiar quad."},
      {"EndDialog", 5, nullptr}}},
    {"'The guy jumped way to high', our hero thought, 'He could be useful for this mission.'", true,
     {{"EndDialog", 5, nullptr}}},
    true, true};

const NarrationRow kDialogLv6{
    {"So he decided to take the slender guy along with him and was happy that he did.", true,
     {{"WaitforDialog", 6, "In these trecherous paths a friend like him was quite useful."}, {"EndDialog", 5, nullptr}}},
    {}};

const NarrationRow kDialogLv8{
    {"That plump and short physique of that quad seemed different.", true,
     {{"WaitforDialog", 6, "That was shocking!! A quad who could float on water. No one ever saw that before."},
      {"EndDialog", 5, nullptr}}},
    {"That plump and short guy proved to be helpful.", true,
     {{"WaitforDialog2", 4, "A stretch impossible to cross before became accessible by riding on his top."},
      {"EndDialog", 5, nullptr}}},
    true, true};

const NarrationRow kDialogLv9{
    {"The decision of letting blue into the team was one of the best decisions.", true,
     {{"WaitforDialog", 6, "Now this trio could take on any obstacle that came onto their paths."},
      {"EndDialog", 5, nullptr}}},
    {}};

// hasP1 is false here, so no p1 field is declared, and the first chain's own false keeps enter
// from hiding a point that is not set.
const NarrationRow kDialogLv11{
    {"They couldn't believe their eyes.", false,
     {{"WaitforDialog", 4, "Their friend literally went down in front of them and they could not do anything about it."},
      {"WaitforDialog2", 6, "Red was in a shock and so was orange but they had to carry on."},
      {"WaitforDialog3", 4, "Carry on with a hope of finding him safe again."},
      {"EndDialog", 5, nullptr}}},
    {"It was for the first time they killed a Tri!!", true,
     {{"WaitforDialog11", 4, "But what they didn't know was that..."},
      {"WaitforDialog12", 3, "It came with a curse!!"},
      {"EndDialog", 5, nullptr}}},
    false, true};

const NarrationRow kDialogLv12{
    {"Sacrifices, all big stories had them.", true,
     {{"WaitforDialog", 4, "So did the story of our heroes."},
      {"WaitforDialog2", 4, "It happened out of nowhere and left them quite shook."},
      {"WaitforDialog3", 4, "Blue left a void in them that could never be filled again."},
      {"WaitforDialog4", 4, "To their surprise this environment portrayed the void blue had left almost perfectly."},
      {"WaitforDialog5", 5, "It was peculiar but surely reflected their life after the death of blue."},
      {"EndDialog", 5, nullptr}}},
    {}};

const NarrationRow kDialogLv13{
    {"'Something appeared off....Whoa!!!!'", true,
     {{"WaitforDialog", 4, "'Gravity Seems out of place, They gasped.'"},
      {"WaitforDialog2", 4, "Everything was tumbling into chaos."},
      {"WaitforDialog3", 4, "Loss of their friend was hard and so was the world around them."},
      {"EndDialog", 5, nullptr}}},
    {}};

const NarrationRow kDialogLv14{
    {"The anomalies in the world around continue to take a toll on them.", true,
     {{"WaitforDialog", 5, "The world was mirrored and they had to traverse accordingly."}, {"EndDialog", 5, nullptr}}},
    {}};

// The second chain leaves p2 in place when it starts, and closingHidesP2 hides it at the end
// instead. That flag belongs to the row, so the closing step of either chain hides p2.
const NarrationRow kDialogLv15{
    {"There's a different path for everyone, it was time they choose their paths.", true,
     {{"EndDialog", 5, nullptr}}},
    {"Just when everyone were RADEZUDD, It was time to go back home.", false,
     {{"WaitforDialog", 4, "But destiny has other plans!! it's now upto them to rescue themselves."},
      {"EndDialog", 5, nullptr}}},
    true, true, false, true};

void Narration::point1() { enter(row_.point1, p1); }

void Narration::onFrame() {
    rt::Object* canvas = DialogCanvas.get();
    if (!canvas) return;
    bool panel = false;
    for (rt::BlurEffect* b : scene().findAll<rt::BlurEffect>()) panel = panel || b->on();
    // With a frameDelta of 1/60 the alpha moves by 8/60, about 0.133, so a full fade takes 8
    // frames.
    const float target = panel ? 0.0f : 1.0f, rate = static_cast<float>(engine().frameDelta()) * 8;
    canvas->alpha = canvas->alpha < target ? std::min(target, canvas->alpha + rate) : std::max(target, canvas->alpha - rate);
}
void Narration::point2() { enter(row_.point2, p2); }

void Narration::enter(const NarrationChain& chain, rt::Ref<rt::Object>& point) {
    // Tested before the point is touched, since a level with no such chain may have no point bound
    // either.
    if (!chain.firstSentence) return;
    if (chain.hidesPoint) point->hide();
    // The chain is known by its address, so callers have to pass the row's own member and not a
    // copy.
    if (row_.hasEnemyStart && &chain == &row_.point1) enemystart->show();
    sentence = chain.firstSentence;
    // typeSentence holds its own copy, so a later change of the sentence member does not alter the
    // one being typed.
    start(typeSentence(text, sentence));
    if (!chain.steps.empty()) start(step(&chain, 0));
}

// Needs an index below steps.size(), which both callers check. The chain comes as a pointer
// because the sequence goes on after its caller has returned.
rt::Sequence Narration::step(const NarrationChain* chain, size_t index) {
    const NarrationStep& s = chain->steps[index];
    // The wait has to outlast the typing, because nothing stops the earlier typewriter and both
    // append to one label. At one letter a frame, 90 letters at 60 frames a second take 1.5
    // seconds, well within a wait of 4.
    co_await rt::wait(s.wait);
    if (s.sentence) {
        sentence = s.sentence;
        start(typeSentence(text, sentence));
        // The next wait starts together with the new sentence, not after its typing. A chain may
        // end on a sentence, and then it leaves the canvas showing.
        if (index + 1 < chain->steps.size()) start(step(chain, index + 1));
    } else {
        DialogCanvas->hide();
        if (row_.closingHidesP2) p2->hide();
    }
}

RT_REGISTER(DialogLv1);
RT_REGISTER(DialogLv2);
RT_REGISTER(DialogLv3);
RT_REGISTER(DialogLv4);
RT_REGISTER(DialogLv5);
RT_REGISTER(DialogLv6);
RT_REGISTER(DialogLv8);
RT_REGISTER(DialogLv9);
RT_REGISTER(DialogLv11);
RT_REGISTER(DialogLv12);
RT_REGISTER(DialogLv13);
RT_REGISTER(DialogLv14);
RT_REGISTER(DialogLv15);

}  // namespace game
