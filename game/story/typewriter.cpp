/*
 * A coroutine that adds one char per resumption from its own sentence copy.
 */
#include "game/story/typewriter.h"

namespace quads {

rt::Sequence typeSentence(rt::Ref<rt::Text> label, std::string sentence) {
    label->text = "";
    for (char letter : sentence) {
        label->text += letter;
        co_await rt::nextFrame();
    }
}

}  // namespace quads
