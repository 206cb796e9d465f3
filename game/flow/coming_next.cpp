/*
 * Puts up a card in place of a level that has no scene file. comingNextInstead() decides whether
 * the card is needed and builds it in the current scene as one root object with a canvas, a
 * dimming panel and the card itself. The ComingNextCard on that root closes it, from the Back
 * button or from Escape. The root's name is how the other functions find out that a card is up.
 */
#include "game/flow/coming_next.h"

#include "runtime/engine.h"
#include "runtime/ui.h"

namespace game {

namespace {

// Build indices, not level numbers: 4 is level 1 and 18 is level 15.
constexpr int kFirstLevel = 4, kLastLevel = 18;

rt::Object* widget(rt::Scene& scene, rt::Object* parent, const std::string& name, rt::Vec2 at) {
    rt::Object* o = scene.create(name, parent);
    o->setLocalPosition(at);
    return o;
}

rt::Text* text(rt::Scene& scene, rt::Object* parent, const std::string& name, rt::Vec2 at, rt::Vec2 size,
               const std::string& words, float fontSize, rt::Color color) {
    auto* t = widget(scene, parent, name, at)->add<rt::Text>();
    t->size = size;
    t->text = words;
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

}  // namespace

std::string comingNextText(int buildIndex) {
    if (buildIndex >= kFirstLevel && buildIndex <= kLastLevel) {
        // Index 9, for example, gives "Level 6". An index outside the range gets the general text
        // below.
        const int level = buildIndex - 3;
        return "Level " + std::to_string(level) +
               " is still being built. You have played every level there is so far; it opens here as soon "
               "as it arrives, and your progress is kept.";
    }
    return "The rest of the story is still being written. Your progress is kept.";
}

bool comingNextUp() {
    rt::Scene* scene = rt::engine().scene();
    return scene && scene->findByName("ComingNext");
}

// True means that the card stands in for the scene; false means that the scene has a file, or that
// there is no current scene to put a card in.
bool comingNextInstead(int buildIndex) {
    auto& engine = rt::engine();
    if (!engine.sceneFile(buildIndex).empty() || !engine.scene()) return false;
    rt::Scene& scene = *engine.scene();
    // A second request keeps the first card and its text, even for another build index.
    if (scene.findByName("ComingNext")) return true;  // already up
    const rt::Vec2 screen = rt::canvasSize() * 1.2f;  // wider than any screen
    rt::Object* root = scene.create("ComingNext");
    root->add<rt::Canvas>()->order = 100;  // over every panel
    // Must be added before the button is wired, as the click's target is fetched from the root.
    root->add<ComingNextCard>();
    auto* dim = widget(scene, root, "Dim", {0, 0})->add<rt::Panel>();
    dim->size = screen;
    dim->color = {0, 0, 0, 0.55f};
    rt::Object* card = widget(scene, root, "Card", {0, 0});
    auto* back = card->add<rt::Panel>();
    back->size = {1100, 560};
    back->color = {0.1f, 0.12f, 0.2f, 0.97f};
    text(scene, card, "Title", {0, 180}, {1000, 120}, "Coming next", 80, {1, 0.82f, 0.25f, 1});
    text(scene, card, "Text", {0, 10}, {960, 220}, comingNextText(buildIndex), 44, {0.99f, 0.96f, 0.89f, 1});
    rt::Object* ok = widget(scene, card, "OK", {0, -190});
    auto* button = ok->add<rt::Button>();
    button->size = {420, 110};
    button->color = {0.36f, 0.55f, 0.23f, 1};
    rt::Call close;
    close.target = static_cast<rt::Component*>(root->get<ComingNextCard>());
    close.component = "ComingNextCard";
    // Has to match the op name in ComingNextCard::declare, as the click finds its method by name.
    close.op = "Close";
    button->onClick.push_back(close);
    text(scene, ok, "Label", {0, 0}, {400, 100}, "Back", 52, {1, 1, 1, 1});
    engine.log().write("Scene " + std::to_string(buildIndex) + " is not in the scene plan yet: coming-next card");
    return true;
}

void ComingNextCard::declare(rt::Declare<ComingNextCard>& d) {
    d.doc("The coming-next card: its Back button or Escape closes it.");
    d.op("Close", &ComingNextCard::Close);
}

void ComingNextCard::onFrame() {
    if (engine().input().pressed(rt::Key::Escape)) Close();
}

// The component sits on the root, so the dimming, the card and the button go together, and a later
// request can build a new card.
void ComingNextCard::Close() { scene().destroy(&object()); }

RT_REGISTER(ComingNextCard);

}  // namespace game
