#pragma once
// Pick-ups and the three icons that light as they are taken.
#include "runtime/fields.h"
#include "runtime/ui.h"

namespace game {

class collectibles : public rt::Component {
    RT_COMPONENT(collectibles)
public:
    rt::TemplateRef effect;
    int i = 0;
    static void declare(rt::Declare<collectibles>& d);
    void onTriggerEnter(const rt::Contact& other) override;
};

// The colour of a HUD fragment icon once lit.
inline constexpr rt::Color kFragmentGold{1.0f, 0.82f, 0.25f, 1.0f};

class CollectiblesManager : public rt::Component {
    RT_COMPONENT(CollectiblesManager)
public:
    rt::Ref<rt::Object> collectible1, collectible2, collectible3;
    rt::Ref<rt::Image> c1, c2, c3;
    rt::Ref<collectibles> c, c22, c33;
    static void declare(rt::Declare<CollectiblesManager>& d);
    void onStep() override;
};

// True for the four quads' tags.
bool isQuadTag(const std::string& tag);

}  // namespace game
