#include "game/story/typewriter.h"

namespace game {

rt::Sequence typeSentence(rt::Ref<rt::Text> label, std::string sentence) {
    label->text = "";
    for (size_t i = 0; i < sentence.size();) {
        // A letter is a whole UTF-8 character: half of one is no text to show or to dump.
        size_t end = i + 1;
        while (end < sentence.size() && (static_cast<unsigned char>(sentence[end]) & 0xC0) == 0x80) ++end;
        label->text.append(sentence, i, end - i);
        i = end;
        co_await rt::nextFrame();
    }
}

}  // namespace game
