#pragma once
// The card that says what comes next when the scene plan has no next scene yet ("Next level"
// after the last level there is, Continue past it): the player learns why nothing loads
// instead of pressing a button that does nothing.
#include <string>

#include "runtime/component.h"
#include "runtime/fields.h"

namespace game {

// True when it showed the card: the scene plan has no scene at `buildIndex`.
bool comingNextInstead(int buildIndex);

// The card is up in the current scene: Escape is then its own, not the pause menu's.
bool comingNextUp();

// What the card says for a scene index the plan does not have.
std::string comingNextText(int buildIndex);

// On the card: its Back button (focused for the keys, being the topmost) or Escape closes it.
class ComingNextCard : public rt::Component {
    RT_COMPONENT(ComingNextCard)
public:
    static void declare(rt::Declare<ComingNextCard>& d);
    void onFrame() override;
    void Close();
};

}  // namespace game
