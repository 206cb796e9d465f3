#pragma once
// The typewriter: clears a label and adds one letter (one whole character) of a sentence per frame.
#include <string>

#include "runtime/sequence.h"
#include "runtime/ui.h"

namespace game {

// The sentence is taken as it is now; the first letter shows in the calling frame.
rt::Sequence typeSentence(rt::Ref<rt::Text> label, std::string sentence);

}  // namespace game
