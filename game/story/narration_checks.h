/*
 * Turns rows of tags and entry methods into trigger components. The macro makes a small class per
 * row, which passes its rules to the NarrationCheck constructor and its field names to
 * declareFields. The shared trigger handler then walks the rules, using the canvas and dialog
 * references held by the component.
 */
#pragma once
// Small trigger components that start narration: each shows the canvas, then calls an entry
// method of the level's narration component, when the other collider's tag matches.
#include "game/story/narration.h"

namespace quads {

// The entry points into the Narration base, so one rule type fits dialogs of different levels.
struct CheckRule {
    const char* tag;
    void (Narration::*entry)();
};

// D must derive from Narration, or the call through a rule's entry does not compile.
template <class D>
class NarrationCheck : public rt::Component {
public:
    rt::Ref<rt::Object> canvas;
    rt::Ref<D> dialog;

    void onTriggerEnter(const rt::Contact& other) override {
        for (const CheckRule& rule : rules_) {
            // Compares contents, case included, so "BluePLayer" must be spelled the same in the
            // tag. The loop goes on after a match, so rules sharing a tag would run in table
            // order.
            if (other.tag() != rule.tag) continue;
            canvas->show();
            (dialog.operator->()->*rule.entry)();
        }
    }

protected:
    explicit NarrationCheck(std::vector<CheckRule> rules) : rules_(std::move(rules)) {}
    // C is the concrete component being declared, while the two fields live in this base.
    template <class C>
    static void declareFields(rt::Declare<C>& d, const char* canvasName, const char* dialogName, bool dialogFirst) {
        d.doc("Shows the narration canvas and starts a chain when the matching trigger is entered.");
        if (dialogFirst) d.field(dialogName, &NarrationCheck::dialog).field(canvasName, &NarrationCheck::canvas);
        else d.field(canvasName, &NarrationCheck::canvas).field(dialogName, &NarrationCheck::dialog);
    }

private:
    std::vector<CheckRule> rules_;
};

// The commas inside a rule's braces split it into several macro arguments; __VA_ARGS__ puts them
// back together.
#define QUADS_NARRATION_CHECK(Name, Dialog, canvasName, dialogName, dialogFirst, ...)      \
    class Name : public NarrationCheck<Dialog> {                                             \
        RT_COMPONENT(Name)                                                                   \
    public:                                                                                  \
        Name() : NarrationCheck<Dialog>({__VA_ARGS__}) {}                                    \
        static void declare(rt::Declare<Name>& d) { declareFields(d, canvasName, dialogName, dialogFirst); } \
    };

// The checks' table: tags and entries, and the names of their two fields.
QUADS_NARRATION_CHECK(DialogRedCheckLv3, DialogLv3, "DialogCanvas", "dialoglv3", false,
                      {"point1", &Narration::point1}, {"point2", &Narration::point2})
QUADS_NARRATION_CHECK(DialogRedCheckLv6, DialogLv6, "DialogCanvas", "dialoglv6", false, {"point1", &Narration::point1})
QUADS_NARRATION_CHECK(DialogRedCheckLv12, DialogLv12, "DialogCanvas", "dialoglv12", false, {"point1", &Narration::point1})
QUADS_NARRATION_CHECK(DialogRedCheckLv13, DialogLv13, "DialogCanvas", "dialoglv13", false, {"point1", &Narration::point1})
QUADS_NARRATION_CHECK(DialogRedCheckLv14, DialogLv14, "DialogCanvas", "dialoglv14", false, {"point1", &Narration::point1})
QUADS_NARRATION_CHECK(DialogBlueCheckLv11, DialogLv11, "DialogCanvas", "dialoglv11", false, {"BluePLayer", &Narration::point1})
QUADS_NARRATION_CHECK(EnemyDialog, DialogLv11, "canvas", "d", true, {"point1", &Narration::point2})

#undef QUADS_NARRATION_CHECK

}  // namespace quads
