/*
 * Joins the revive buttons to the shared revive and registers the advertising hooks, whose methods
 * are empty apart from AdManager's start. The rows decide which operations declareFields offers:
 * with false, `Int`, `VideoAds` and `RewardedAds` are left out.
 */
#include "game/flow/revive.h"

#include "runtime/engine.h"

namespace game {

// The revive family's table: which members have the level panel's extra buttons.
const ReviveRow kReviveAds{false}, kLevelAds{true}, kLevelAds9{true};
const rt::NoRow kAdEvents{}, kAdEvents2{}, kAdEvents3{};

// The qualifier is needed: inside the class a plain `revive` finds this method and hides the free
// function.
void ReviveButtons::revive() { game::revive(screen()); }

void AdsInsideLevels::declare(rt::Declare<AdsInsideLevels>& d) { d.doc("An advertising hook; does nothing."); }

void AdsStart::declare(rt::Declare<AdsStart>& d) {
    d.doc("An advertising hook; does nothing.").field("a", &AdsStart::a, "not read");
}

void Ads::declare(rt::Declare<Ads>& d) { d.doc("An advertising hook; does nothing."); }

void AdManagerLevel::declare(rt::Declare<AdManagerLevel>& d) {
    d.doc("In-level advertising requests; none is made.");
    d.op("RequestBanner", &AdManagerLevel::RequestBanner)
        .op("RequestBanner2", &AdManagerLevel::RequestBanner2)
        .op("RequestInterstitial", &AdManagerLevel::RequestInterstitial)
        .op("GameOver", &AdManagerLevel::GameOver)
        .op("UserChoseToWatchAd", &AdManagerLevel::UserChoseToWatchAd);
}

void AdManager::declare(rt::Declare<AdManager>& d) {
    d.doc("Builds the ad-placement identifiers at scene start and discards them.")
        .field("t", &AdManager::t, "not read")
        .field("adsloading", &AdManager::adsloading, "not read");
}

// Reads exactly two characters of `prefix`, so it must have at least two; the result has 20. An
// index must stay within 0 to 15, since 16 is the terminator of kHex.
std::string placementId(const char* prefix) {
    static const char kHex[] = "0123456789abcdef";
    std::string id(prefix, 2);
    for (int n = 0; n < 18; ++n) id += kHex[rt::engine().random().range(0, 16)];
    return id;
}

// The three identifiers take 54 draws from the engine's generator, so removing them would shift
// what later draws get.
void AdManager::onStart() {
    // No advertising service stands behind them; they are made and dropped.
    const std::string ids[3] = {placementId("qr"), placementId("qr"), placementId("qr")};
    (void)ids;
}

RT_REGISTER(ReviveAds);
RT_REGISTER(LevelAds);
RT_REGISTER(LevelAds9);
RT_REGISTER(AdEvents);
RT_REGISTER(AdEvents2);
RT_REGISTER(AdEvents3);
RT_REGISTER(AdsInsideLevels);
RT_REGISTER(AdsStart);
RT_REGISTER(Ads);
RT_REGISTER(AdManagerLevel);
RT_REGISTER(AdManager);

}  // namespace game
