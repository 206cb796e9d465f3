#pragma once
// Dialogue scenes: the intro story that moves on with every tap and loads the next scene, a
// queued dialogue box that opens and closes by animation, and a timed one. All three type
// their sentences with the shared typewriter.
#include <deque>
#include <string>
#include <vector>

#include "runtime/fields.h"
#include "runtime/graphics.h"
#include "runtime/ui.h"

namespace game {

// A speaker and their sentences, written inline in the scene file:
// {"name": "Narrator", "sentences": ["…", "…"]}.
struct Dilouge {
    std::string name;
    std::vector<std::string> sentences;
};

}  // namespace game

template <>
struct rt::FieldKind<game::Dilouge> {
    static json schema();
    static void read(const json& j, game::Dilouge& v, FieldReader& r);
    static json write(const game::Dilouge& v);
};

namespace game {

// Types `sentence` into `label` in place of whatever `box` was running: a sentence still typing
// is cut off where it is.
void typeInPlace(rt::Component& box, const rt::Ref<rt::Text>& label, std::string sentence);

// The sentences a dialogue box has still to show, one per call of `next`.
class SentenceQueue {
public:
    void load(const std::vector<std::string>& sentences) { left_.assign(sentences.begin(), sentences.end()); }
    void clear() { left_.clear(); }
    size_t size() const { return left_.size(); }
    // Types the next one (see typeInPlace); false when none is left.
    bool next(rt::Component& box, const rt::Ref<rt::Text>& label);

private:
    std::deque<std::string> left_;
};

// The sentences of a dialogue scene, as a component other components point at.
class Dilouge1 : public rt::Component {
    RT_COMPONENT(Dilouge1)
public:
    std::string name1;
    std::vector<std::string> sentences;
    static void declare(rt::Declare<Dilouge1>& d);

    void Dialouges();
};

// The intro story: types the first sentence at scene start, the next on every tap, and after
// the last one shows "Loading..." and loads the next scene.
class DialogManagerPro : public rt::Component {
    RT_COMPONENT(DialogManagerPro)
public:
    rt::Ref<rt::Text> dialogtext;
    rt::Ref<rt::Text> load;
    rt::Ref<Dilouge1> dialog;
    static void declare(rt::Declare<DialogManagerPro>& d);

    void onStart() override;
    void onStep() override;

    void StartDialog(const Dilouge1& dialog);
    void DisplaySentences();
    void EndDialogue();
    size_t sentencesLeft() const { return sentences_.size(); }

private:
    SentenceQueue sentences_;
};

// A dialogue box with a speaker and a queue: its next-sentence button types the next one, and
// it closes ("isopen" false) when the queue is empty.
class DilougeManager : public rt::Component {
    RT_COMPONENT(DilougeManager)
public:
    rt::Ref<rt::Text> namee;
    rt::Ref<rt::Text> dialogtext;
    rt::Ref<rt::Animator> anim;
    static void declare(rt::Declare<DilougeManager>& d);

    void StartDialog(const Dilouge& dialog);
    void DisplaySentences();
    void EndDialogue();
    size_t sentencesLeft() const { return sentences_.size(); }

private:
    SentenceQueue sentences_;
};

// A dialogue box on a timer: two sentences 2 s apart, closed 5 s later; Dialog3 types a third.
// The box is open while "IsOpen" is false (the reverse of DilougeManager's "isopen").
class DilougeManager1 : public rt::Component {
    RT_COMPONENT(DilougeManager1)
public:
    std::vector<std::string> sentences;
    rt::Ref<rt::Text> nametext;
    rt::Ref<rt::Text> dialogtext;
    rt::Ref<Dilouge1> dialogue;
    rt::Ref<rt::Animator> anim;
    static void declare(rt::Declare<DilougeManager1>& d);

    void StartDialogue(Dilouge1& dialog);
    void Dialog3();
    void DisplaySentences();
    void EndDialogue();
    rt::Sequence Dialogue2(rt::Ref<Dilouge1> dialog1);
    rt::Sequence CloseDialog();

private:
    // Types sentence `index` of `dialog` in place of whatever was running.
    void typeOnly(const Dilouge1& dialog, size_t index);
};

// Hooks for an on-screen button or another scene event.
class DialougeTrigger : public rt::Component {
    RT_COMPONENT(DialougeTrigger)
public:
    Dilouge dilouge;
    static void declare(rt::Declare<DialougeTrigger>& d);
    void TriggerDialogue();
};

class DialougeTrigger1 : public rt::Component {
    RT_COMPONENT(DialougeTrigger1)
public:
    rt::Ref<Dilouge1> dilouge1;
    static void declare(rt::Declare<DialougeTrigger1>& d);
    void TriggerDialogue();
};

}  // namespace game
