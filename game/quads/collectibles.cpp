/*
 * Counts pick-ups taken by the quads and shows the total on three icons. A quad entering a
 * pick-up's trigger raises that pick-up's own counter, and the manager adds up the three counters
 * on every step to choose an icon. The counters are the only link between the two types.
 */
#include "game/quads/collectibles.h"

#include "runtime/object.h"
#include "runtime/scene.h"

namespace game {

// Tags are compared exactly, so the capital L in "BluePLayer" has to stay as it is in the carriers
// and listeners too.
bool isQuadTag(const std::string& tag) {
    return tag == "RedPlayer" || tag == "OrangePlayer" || tag == "BluePLayer" || tag == "VioletPlayer";
}

void collectibles::declare(rt::Declare<collectibles>& d) {
    d.doc("A pick-up: counts once, leaves an effect and hides itself.")
        .field("effect", &collectibles::effect, "template of the pick-up effect", rt::role("pickupeffect"))
        .field("i", &collectibles::i, "how many times it was taken");
}

void collectibles::onTriggerEnter(const rt::Contact& other) {
    if (!isQuadTag(other.tag())) return;
    ++i;
    scene().spawn(effect, object().position(), 0);
    object().hide();
}

void CollectiblesManager::declare(rt::Declare<CollectiblesManager>& d) {
    d.doc("Lights the collectible icons in order as pick-ups are taken.")
        .field("collectible1", &CollectiblesManager::collectible1, "", rt::role("fragment1"))
        .field("collectible2", &CollectiblesManager::collectible2, "", rt::role("fragment2"))
        .field("collectible3", &CollectiblesManager::collectible3, "", rt::role("fragment3"))
        .field("c1", &CollectiblesManager::c1, "first icon", rt::role("collectible1"))
        .field("c2", &CollectiblesManager::c2, "", rt::role("collectible2"))
        .field("c3", &CollectiblesManager::c3, "", rt::role("collectible3"))
        .field("c", &CollectiblesManager::c, "first pick-up", rt::role("fragment1"))
        .field("c22", &CollectiblesManager::c22, "", rt::role("fragment2"))
        .field("c33", &CollectiblesManager::c33, "", rt::role("fragment3"));
}

// The icons follow how many were taken, not which: taking c33 first gives 0 + 0 + 1 = 1 and lights
// c1. Nothing here resets a colour, so lit icons stay lit.
void CollectiblesManager::onStep() {
    const int n = c->i + c22->i + c33->i;
    // Lit in fragment gold, so a taken fragment reads at a glance against the pale empty ones.
    if (n == 1) c1->color = kFragmentGold;
    else if (n == 2) c2->color = kFragmentGold;
    else if (n == 3) c3->color = kFragmentGold;
}

RT_REGISTER(collectibles);
RT_REGISTER(CollectiblesManager);

}  // namespace game
