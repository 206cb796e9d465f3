#pragma once
// Level narration: one component per level, each a row of the chain table. An entry method
// hides its narration point, types the chain's first sentence and starts the next step; each
// step waits from the start of the previous sentence, types its own and starts the next.
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/fields.h"
#include "runtime/ui.h"

namespace game {

struct NarrationStep {
    const char* name;      // WaitforDialog…, EndDialog…
    double wait;           // seconds from the start of the previous sentence
    const char* sentence;  // null for a closing step, which hides the canvas
};

struct NarrationChain {
    const char* firstSentence = nullptr;  // null: the level has no such entry
    bool hidesPoint = true;
    std::vector<NarrationStep> steps;
};

struct NarrationRow {
    NarrationChain point1, point2;
    bool hasP1 = true, hasP2 = false, hasEnemyStart = false;
    bool closingHidesP2 = false;  // DialogLv15
};

class Narration : public rt::Component {
public:
    using Row = NarrationRow;
    std::string sentence;
    rt::Ref<rt::Text> text;
    rt::Ref<rt::Object> DialogCanvas;
    rt::Ref<rt::Object> p1;
    rt::Ref<rt::Object> p2;
    rt::Ref<rt::Object> enemystart;

    void point1();
    void point2();
    // While a panel is up (the scene's blur is on) the canvas fades out of sight, so the pause
    // and level panels read alone; its chains go on typing and waiting as ever.
    void onFrame() override;

protected:
    explicit Narration(const NarrationRow& row) : row_(row) {}
    template <class C>
    static void declareFields(rt::Declare<C>& d, const NarrationRow& row);

private:
    void enter(const NarrationChain& chain, rt::Ref<rt::Object>& point);
    rt::Sequence step(const NarrationChain* chain, size_t index);
    const NarrationRow& row_;
};

// The narration component of a member whose Dialog type may be none (rt::Component); asked
// for where there is none, it is a level-data fault saying `none`.
template <class Dialog>
Narration& narrationOf(const rt::Ref<Dialog>& dialog, const char* none) {
    if constexpr (std::is_base_of_v<Narration, Dialog>) return *dialog;
    else rt::raiseMissing(none);
}

template <class C>
void Narration::declareFields(rt::Declare<C>& d, const NarrationRow& row) {
    d.doc("Types the level's narration chains onto the narration canvas.");
    d.field("sentence", &Narration::sentence, "the sentence the typewriter types next");
    d.field("text", &Narration::text, "label on the narration canvas", rt::role("narration/Box/Text"));
    d.field("DialogCanvas", &Narration::DialogCanvas, "the narration canvas; the last step hides it", rt::role("narration"));
    if (row.hasP1) d.field("p1", &Narration::p1, "first narration point, hidden by point1", rt::tagged("point1"));
    if (row.hasEnemyStart) d.field("enemystart", &Narration::enemystart, "shown by point1");
    if (row.hasP2) d.field("p2", &Narration::p2, "second narration point", rt::tagged("point2"));
    d.op("point1", &Narration::point1);
    if (row.point2.firstSentence) d.op("point2", &Narration::point2);
}

// One narration component per level; the table in narration.cpp gives each its chains.

RT_MEMBER(DialogLv1, Narration)
RT_MEMBER(DialogLv2, Narration)
RT_MEMBER(DialogLv3, Narration)
RT_MEMBER(DialogLv4, Narration)
RT_MEMBER(DialogLv5, Narration)
RT_MEMBER(DialogLv6, Narration)
RT_MEMBER(DialogLv8, Narration)
RT_MEMBER(DialogLv9, Narration)
RT_MEMBER(DialogLv11, Narration)
RT_MEMBER(DialogLv12, Narration)
RT_MEMBER(DialogLv13, Narration)
RT_MEMBER(DialogLv14, Narration)
RT_MEMBER(DialogLv15, Narration)


}  // namespace game
