#pragma once
// Small trigger components that start narration: each shows the canvas, then calls an entry
// method of the level's narration component, when the other collider's tag matches.
#include <vector>

#include "game/story/narration.h"

namespace game {

// The entry points into the Narration base, so one rule type fits dialogs of different levels.
struct CheckRule {
    const char* tag;
    void (Narration::*entry)();
};

// A check's row: its tags and entries, and the names of its two fields.
struct NarrationCheckRow {
    const char* canvasName;
    const char* dialogName;
    bool dialogFirst;  // the dialog's field comes first
    std::vector<CheckRule> rules;
};

template <class D>
class NarrationCheck : public rt::Component {
public:
    using Row = NarrationCheckRow;
    rt::Ref<rt::Object> canvas;
    rt::Ref<D> dialog;

    void onTriggerEnter(const rt::Contact& other) override {
        for (const CheckRule& rule : row_.rules) {
            if (other.tag() != rule.tag) continue;
            canvas->show();
            (dialog.operator->()->*rule.entry)();
        }
    }

protected:
    explicit NarrationCheck(const NarrationCheckRow& row) : row_(row) {}
    template <class C>
    static void declareFields(rt::Declare<C>& d, const NarrationCheckRow& row) {
        d.doc("Shows the narration canvas and starts a chain when the matching trigger is entered.");
        if (row.dialogFirst) d.field(row.dialogName, &NarrationCheck::dialog).field(row.canvasName, &NarrationCheck::canvas);
        else d.field(row.canvasName, &NarrationCheck::canvas).field(row.dialogName, &NarrationCheck::dialog);
    }

private:
    const NarrationCheckRow& row_;
};

RT_MEMBER(DialogRedCheckLv3, NarrationCheck<DialogLv3>)
RT_MEMBER(DialogRedCheckLv6, NarrationCheck<DialogLv6>)
RT_MEMBER(DialogRedCheckLv12, NarrationCheck<DialogLv12>)
RT_MEMBER(DialogRedCheckLv13, NarrationCheck<DialogLv13>)
RT_MEMBER(DialogRedCheckLv14, NarrationCheck<DialogLv14>)
RT_MEMBER(DialogBlueCheckLv11, NarrationCheck<DialogLv11>)
RT_MEMBER(EnemyDialog, NarrationCheck<DialogLv11>)

}  // namespace game
