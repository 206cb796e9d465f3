/*
 * Shows story dialogues sentence by sentence and reads the inline ones from scene data. Two
 * managers draw from a SentenceQueue, one sentence per call, and end when it is empty; the third
 * runs on timers, with sequences that start one another. The typing goes through typeInPlace,
 * which first stops whatever the box was running, so a timer has to be started after the sentence
 * it belongs to. The triggers look up a manager in the scene and hand it their dialogue.
 */
#include "game/story/dialogue.h"

#include "game/story/typewriter.h"
#include "runtime/engine.h"

namespace rt {

json FieldKind<game::Dilouge>::schema() {
    // No key is listed as required, which matches `read`: a missing name or sentence list is
    // accepted and comes out empty. Keep the two key names the same here, in `read` and in
    // `write`.
    return {{"type", "object"},
            {"properties", {{"name", {{"type", "string"}}}, {"sentences", FieldKind<std::vector<std::string>>::schema()}}},
            {"additionalProperties", false}};
}

void FieldKind<game::Dilouge>::read(const json& j, game::Dilouge& v, FieldReader& r) {
    if (!j.is_object()) return r.error("expected {\"name\": speaker, \"sentences\": [...]}");
    // Filled aside and moved into `v` at the end, so an unknown key leaves `v` as it was.
    game::Dilouge out;
    for (auto& [k, e] : j.items()) {
        if (k == "name") FieldKind<std::string>::read(e, out.name, r);
        else if (k == "sentences") FieldKind<std::vector<std::string>>::read(e, out.sentences, r);
        else return r.error("unknown key '" + k + "' (a dialogue has \"name\" and \"sentences\")");
    }
    v = std::move(out);
}

json FieldKind<game::Dilouge>::write(const game::Dilouge& v) {
    return {{"name", v.name}, {"sentences", v.sentences}};
}

}  // namespace rt

namespace game {

// ---- Dilouge1 --------------------------------------------------------------------------

void Dilouge1::declare(rt::Declare<Dilouge1>& d) {
    d.doc("A speaker and the sentences of a dialogue, read by the dialogue managers.")
        .field("name1", &Dilouge1::name1, "the speaker")
        .field("sentences", &Dilouge1::sentences, "in the order they are shown");
    d.op("Dialouges", &Dilouge1::Dialouges);
}

// A developer's sample; it writes into the sentences already there and adds none.
void Dilouge1::Dialouges() {
    name1 = "Narrator";
    const char* sample[] = {"Hello, Let's Start the journey....", "O yes, It's Working Perfectly"};
    for (size_t i = 0; i < 2 && i < sentences.size(); ++i) sentences[i] = sample[i];
}

void typeInPlace(rt::Component& box, const rt::Ref<rt::Text>& label, std::string sentence) {
    // Stops all the box's sequences, its timers as well as its typing. Callers that want a timer
    // must start it after this call.
    box.stopAllSequences();
    box.start(typeSentence(label, std::move(sentence)));
}

bool SentenceQueue::next(rt::Component& box, const rt::Ref<rt::Text>& label) {
    // An empty queue leaves the box alone; the caller decides how to end the dialogue.
    if (left_.empty()) return false;
    std::string sentence = std::move(left_.front());
    left_.pop_front();
    typeInPlace(box, label, std::move(sentence));
    return true;
}

// ---- DialogManagerPro ------------------------------------------------------------------

void DialogManagerPro::declare(rt::Declare<DialogManagerPro>& d) {
    d.doc("The intro story: a sentence per tap, then \"Loading...\" and the next scene.")
        .field("dialogtext", &DialogManagerPro::dialogtext, "label the sentences are typed into")
        .field("load", &DialogManagerPro::load, "label for the loading message")
        .field("dialog", &DialogManagerPro::dialog, "the scene's sentences");
    d.op("DisplaySentences", &DialogManagerPro::DisplaySentences)
        .op("EndDialogue", &DialogManagerPro::EndDialogue);
}

void DialogManagerPro::onStart() {
    sentences_.clear();
    StartDialog(*dialog);
}

// The engine hands a tap to exactly one fixed step, so one tap never skips a sentence unread.
// Space and Return move the story on as a tap does.
void DialogManagerPro::onStep() {
    auto& in = engine().input();
    // One test for all three inputs, so a tap and a key in the same step move on by one sentence,
    // not two.
    if (in.primaryPressed() || in.pressed(rt::Key::Space) || in.pressed(rt::Key::Return)) DisplaySentences();
}

void DialogManagerPro::StartDialog(const Dilouge1& d) {
    sentences_.load(d.sentences);
    DisplaySentences();
}

void DialogManagerPro::DisplaySentences() {
    // With three sentences, the first comes at scene start, two taps bring the others and the
    // third tap ends the story. A tap during typing cuts that sentence off and goes on to the
    // next.
    if (!sentences_.next(*this, dialogtext)) EndDialogue();
}

void DialogManagerPro::EndDialogue() {
    load->text = "Loading...";
    // Goes by build order: the scene to follow must have the next index after this one.
    engine().loadScene(engine().buildIndex() + 1);
}

// ---- DilougeManager --------------------------------------------------------------------

void DilougeManager::declare(rt::Declare<DilougeManager>& d) {
    d.doc("A dialogue box with a speaker; its next-sentence button calls DisplaySentences.")
        .field("namee", &DilougeManager::namee, "label for the speaker")
        .field("dialogtext", &DilougeManager::dialogtext, "label the sentences are typed into")
        .field("anim", &DilougeManager::anim, "the box's animation; flag \"isopen\" is true while it is open");
    d.op("DisplaySentences", &DilougeManager::DisplaySentences).op("EndDialogue", &DilougeManager::EndDialogue);
}

void DilougeManager::StartDialog(const Dilouge& dialog) {
    anim->set("isopen", true);
    namee->text = dialog.name;
    // Replaces what was left of an earlier dialogue. With no sentences at all, the call below
    // finds the queue empty and closes the box again at once.
    sentences_.load(dialog.sentences);
    DisplaySentences();
}

void DilougeManager::DisplaySentences() {
    if (!sentences_.next(*this, dialogtext)) EndDialogue();
}

void DilougeManager::EndDialogue() { anim->set("isopen", false); }

// ---- DilougeManager1 -------------------------------------------------------------------

void DilougeManager1::declare(rt::Declare<DilougeManager1>& d) {
    d.doc("A timed dialogue box: two sentences 2 s apart, closed 5 s later; Dialog3 types a third.")
        .field("sentences", &DilougeManager1::sentences, "only tested for emptiness by DisplaySentences")
        .field("nametext", &DilougeManager1::nametext, "label for the speaker")
        .field("dialogtext", &DilougeManager1::dialogtext, "label the sentences are typed into")
        .field("dialogue", &DilougeManager1::dialogue, "sentences read by Dialog3 (it types the third)")
        .field("anim", &DilougeManager1::anim, "the box's animation; flag \"IsOpen\" is false while it is open");
    d.op("Dialog3", &DilougeManager1::Dialog3)
        .op("DisplaySentences", &DilougeManager1::DisplaySentences)
        .op("EndDialogue", &DilougeManager1::EndDialogue);
}

void DilougeManager1::StartDialogue(Dilouge1& dialog) {
    anim->set("IsOpen", false);
    nametext->text = dialog.name1;
    // Must come before the timer starts, since it stops the box's sequences. That also drops the
    // timers of an earlier dialogue. From here the second sentence comes at 2 s and the box closes
    // at 7 s.
    typeOnly(dialog, 0);
    start(Dialogue2(&dialog));
}

rt::Sequence DilougeManager1::Dialogue2(rt::Ref<Dilouge1> dialog1) {
    co_await rt::wait(2);
    // This stops the box's sequences, so the closing timer is a sequence of its own, started
    // afterwards. Nothing is awaited below, so this sequence has no later step to lose.
    typeOnly(*dialog1, 1);
    start(CloseDialog());
}

void DilougeManager1::Dialog3() {
    anim->set("IsOpen", false);
    // Takes the third sentence from the `dialogue` field, not from the dialogue given to
    // StartDialogue. It also cancels a pending close: called at 3 s, it moves the closing from 7 s
    // to 8 s.
    typeOnly(*dialogue, 2);
    start(CloseDialog());
}

rt::Sequence DilougeManager1::CloseDialog() {
    // The 5 s run from the start of the typing, not its end, so a sentence still being typed by
    // then is cut off before the box closes.
    co_await rt::wait(5);
    stopAllSequences();
    anim->set("IsOpen", true);
}

// Every operation replaces what the box was doing. A dialogue too short for the sentence asked
// for leaves the label as it is and logs it; the box still closes on time.
void DilougeManager1::typeOnly(const Dilouge1& dialog, size_t index) {
    if (index < dialog.sentences.size()) return typeInPlace(*this, dialogtext, dialog.sentences[index]);
    // typeInPlace is not reached on this path, so the old sequences are stopped here; a closing
    // timer left running could shut the box early.
    stopAllSequences();
    engine().log().fault(engine().placeOf(this) + ", object '" + dialog.object().path() + "'",
                         "the dialogue has no sentence " + std::to_string(index));
}

void DilougeManager1::DisplaySentences() {
    if (sentences.empty()) EndDialogue();
}

void DilougeManager1::EndDialogue() { engine().log().write("No sentence left"); }

// ---- Triggers --------------------------------------------------------------------------

void DialougeTrigger::declare(rt::Declare<DialougeTrigger>& d) {
    d.doc("Starts its dialogue on the scene's DilougeManager; bind TriggerDialogue to a button or event.")
        .field("dilouge", &DialougeTrigger::dilouge, "{\"name\": speaker, \"sentences\": [...]}");
    d.op("TriggerDialogue", &DialougeTrigger::TriggerDialogue);
}

void DialougeTrigger::TriggerDialogue() {
    auto* manager = scene().find<DilougeManager>();
    if (!manager) rt::raiseMissing("no DilougeManager in the scene");
    manager->StartDialog(dilouge);
}

void DialougeTrigger1::declare(rt::Declare<DialougeTrigger1>& d) {
    d.doc("Starts its dialogue on the scene's DilougeManager1; bind TriggerDialogue to a button or event.")
        .field("dilouge1", &DialougeTrigger1::dilouge1, "the sentences (at least two)");
    d.op("TriggerDialogue", &DialougeTrigger1::TriggerDialogue);
}

void DialougeTrigger1::TriggerDialogue() {
    auto* manager = scene().find<DilougeManager1>();
    if (!manager) rt::raiseMissing("no DilougeManager1 in the scene");
    // With only one sentence, the first is typed, a fault is logged at 2 s in place of the second,
    // and the box still closes at 7 s.
    manager->StartDialogue(*dilouge1);
}

RT_REGISTER(Dilouge1);
RT_REGISTER(DialogManagerPro);
RT_REGISTER(DilougeManager);
RT_REGISTER(DilougeManager1);
RT_REGISTER(DialougeTrigger);
RT_REGISTER(DialougeTrigger1);

}  // namespace game
