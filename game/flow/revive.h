#pragma once
// Revive from the level-failed panel, and the advertising hooks around it. No advertisement is
// ever shown: every hook either revives at once or does nothing.
#include <string>

#include "game/flow/lives.h"

namespace game {

// The panel's revive buttons. ReviveAds has `Video` and `revive`; LevelAds and LevelAds9 add
// `Int` (revive) and `VideoAds`, `RewardedAds` (nothing).
struct ReviveRow {
    bool levelButtons;  // `Int`, `VideoAds` and `RewardedAds` besides `Video` and `revive`
};

class ReviveButtons : public FailureFields {
public:
    using Row = ReviveRow;
    rt::Ref<rt::Object> adsfailed;  // not read

    void revive();
    void Video() { revive(); }
    void Int() { revive(); }
    void VideoAds() {}
    void RewardedAds() {}

protected:
    explicit ReviveButtons(const ReviveRow&) {}
    template <class C>
    static void declareFields(rt::Declare<C>& d, const ReviveRow& row);
};

template <class C>
void ReviveButtons::declareFields(rt::Declare<C>& d, const ReviveRow& row) {
    d.doc("Revive buttons of the level-failed panel: hide the panel and give the controls back.")
        .field("anim1", &FailureFields::anim1, "the panel's animation (flag \"lvlfailed\")", rt::role("failed"))
        .field("panel", &FailureFields::panel, "the level-failed panel", rt::role("failed"));
    declareHud(d);
    d.field("swap", &FailureFields::swap, "the swap control (not read; swapstate restores it)", rt::role("swap"))
        .field("swapstate", &FailureFields::swapstate, "", rt::role("swapstate"))
        .field("adsfailed", &ReviveButtons::adsfailed, "not read");
    if (row.levelButtons) d.op("Int", &ReviveButtons::Int);
    d.op("Video", &ReviveButtons::Video).op("revive", &ReviveButtons::revive);
    if (row.levelButtons) d.op("VideoAds", &ReviveButtons::VideoAds).op("RewardedAds", &ReviveButtons::RewardedAds);
}

RT_MEMBER(ReviveAds, ReviveButtons)
RT_MEMBER(LevelAds, ReviveButtons)
RT_MEMBER(LevelAds9, ReviveButtons)

// The entry for an advertising service's event notices: "HIDDENREWARDED" revives through `t`.
// Nothing registers it, so in this game nothing calls it.
template <class R>
class AdEventsFor : public rt::Component {
public:
    using Row = rt::NoRow;
    rt::Ref<R> t;
    void onAdEventReceived(const std::string& e) {
        [[maybe_unused]] const bool loadFailed = e.find("LOADREWARDEDFAILED") != std::string::npos;
        if (e.find("HIDDENREWARDED") != std::string::npos) t->revive();
    }

protected:
    explicit AdEventsFor(const rt::NoRow&) {}
    template <class C>
    static void declareFields(rt::Declare<C>& d, const rt::NoRow&) {
        d.doc("Revives through its revive component when an advertising notice says the reward was earned.")
            .field("t", &AdEventsFor::t, "the revive component it serves");
        d.op("onAdEventReceived", &AdEventsFor::onAdEventReceived);
    }
};

RT_MEMBER(AdEvents, AdEventsFor<ReviveAds>)
RT_MEMBER(AdEvents2, AdEventsFor<LevelAds>)
RT_MEMBER(AdEvents3, AdEventsFor<LevelAds9>)

class AdsInsideLevels : public rt::Component {
    RT_COMPONENT(AdsInsideLevels)
public:
    static void declare(rt::Declare<AdsInsideLevels>& d);
};

class AdsStart : public rt::Component {
    RT_COMPONENT(AdsStart)
public:
    rt::Ref<AdsInsideLevels> a;  // not read
    static void declare(rt::Declare<AdsStart>& d);
};

class Ads : public rt::Component {
    RT_COMPONENT(Ads)
public:
    static void declare(rt::Declare<Ads>& d);
};

class AdManagerLevel : public rt::Component {
    RT_COMPONENT(AdManagerLevel)
public:
    static void declare(rt::Declare<AdManagerLevel>& d);
    void RequestBanner() {}
    void RequestBanner2() {}
    void RequestInterstitial() {}
    void GameOver() {}
    void UserChoseToWatchAd() {}
};

// Builds its three ad-placement identifiers when the scene starts, and keeps none of them.
class AdManager : public rt::Component {
    RT_COMPONENT(AdManager)
public:
    rt::Ref<rt::Text> t;             // not read
    rt::Ref<rt::Object> adsloading;  // not read
    static void declare(rt::Declare<AdManager>& d);
    void onStart() override;
};

// Two fixed letters and 18 hexadecimal digits.
std::string placementId(const char* prefix);

}  // namespace game
