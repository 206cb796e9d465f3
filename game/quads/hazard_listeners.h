#pragma once
// The hazard listeners on the quads: what a quad's own touch of a hazard, a film or a pick-up
// does, releasing the controller's held inputs for the quads the controller cannot hear, and the
// orange quad's riding on the blue one.
#include "game/quads/carriers.h"

namespace game {

// ---- Hazard listeners and riders --------------------------------------------------------

enum class FilmRule {
    None,
    BlueLv10,    // an orange or pure red film takes the blue quad: record the swap control, then release
    OrangeLv10,  // a pure red film or one of `bluecolor` takes the orange quad: release
};

struct ListenerRow {
    const char* doc;
    const char* controllerField = "swap";  // null where the quad has no controller to release
    bool riding = false;                   // the orange quad's own rider rule on the blue quad
    std::vector<const char*> contactRelease;
    bool contactRecords = false;           // after a contact release, record and hide the swap control
    std::vector<const char*> triggerRelease;
    FilmRule film = FilmRule::None;
    bool collectibles = false;
    const char* dialogField = nullptr;
    bool point1 = false, point2 = false;
};

class QuadListener : public rt::Component {
public:
    using Row = ListenerRow;
    rt::Ref<rt::Body> orangeplayer, blueplayer;  // the rider's own body and its carrier
    rt::Ref<rt::AudioSource> a;
    rt::Ref<rt::Object> DialogCanvas;
    rt::Ref<rt::Sprite> film, orangecolor, bluecolor;
    rt::Ref<SwapState> swapstate;

    void onContactBegin(const rt::Contact& other) override;
    void onContactContinue(const rt::Contact& other) override;
    void onContactEnd(const rt::Contact& other) override;
    void onTriggerEnter(const rt::Contact& other) override;

protected:
    explicit QuadListener(const ListenerRow& row) : row_(row) {}
    virtual SwapController& controller() = 0;
    virtual Narration& narration() = 0;
    template <class C>
    static void declareFields(rt::Declare<C>& d, const ListenerRow& row);

private:
    void release() { controller().release(); }
    void ride(const rt::Contact& other);
    const ListenerRow& row_;
};

template <class Ctrl, class Dialog>
class ListenerMember : public QuadListener {
public:
    using ControllerType = Ctrl;
    using DialogType = Dialog;
    rt::Ref<Ctrl> ctrl;
    rt::Ref<Dialog> dialog;

protected:
    explicit ListenerMember(const ListenerRow& row) : QuadListener(row) {}
    SwapController& controller() override {
        if constexpr (std::is_base_of_v<SwapController, Ctrl>) return *ctrl;
        else rt::raiseMissing("this quad has no controller to release");
    }
    Narration& narration() override { return narrationOf(dialog, "this quad has no narration component"); }
};

template <class C>
void QuadListener::declareFields(rt::Declare<C>& d, const ListenerRow& row) {
    d.doc(row.doc);
    if constexpr (!std::is_same_v<typename C::ControllerType, NoController>)
        d.field(row.controllerField, &C::ctrl, "the level controller whose held inputs this quad releases");
    if (row.riding)
        d.field("orangeplayer", &QuadListener::orangeplayer, "the orange quad's body")
            .field("blueplayer", &QuadListener::blueplayer, "the blue quad it rides on");
    if (row.collectibles) d.field("a", &QuadListener::a, "played when this quad takes a collectible");
    if constexpr (!std::is_same_v<typename C::DialogType, NoDialog>)
        d.field("DialogCanvas", &QuadListener::DialogCanvas, "the narration canvas")
            .field(row.dialogField, &C::dialog, "the level's narration");
    if (row.film != FilmRule::None)
        d.field("film", &QuadListener::film, "the level's colour film")
            .field("orangecolor", &QuadListener::orangecolor, "reference colour: orange")
            .field("bluecolor", &QuadListener::bluecolor, "reference colour: blue");
    if (row.contactRecords || row.film == FilmRule::BlueLv10)
        d.field("swapstate", &QuadListener::swapstate, "records and hides the swap control when this quad is taken");
}


RT_MEMBER(BluePlayerLv9, ListenerMember<Swap4button, NoDialog>)
RT_MEMBER(BluePlayerLv10, ListenerMember<Swap4button, NoDialog>)
RT_MEMBER(BluePlayerLv11Ads, ListenerMember<Swap3ButtonLv8, NoDialog>)
RT_MEMBER(OrangePlayerLv5, ListenerMember<NoController, DialogLv5>)
RT_MEMBER(OrangePlayerLv5Ads, ListenerMember<Swap2ButtonLv5, NoDialog>)
RT_MEMBER(OrangePlayerLv7, ListenerMember<Swap3ButtonLv6, NoDialog>)
RT_MEMBER(OrangePlayerLv8, ListenerMember<Swap3ButtonLv8, DialogLv8>)
RT_MEMBER(OrangePlayerLv9, ListenerMember<Swap4button, NoDialog>)
RT_MEMBER(OrangePlayerLv10, ListenerMember<Swap4button, NoDialog>)
RT_MEMBER(OrangePlayerLv12, ListenerMember<Swap3ButtonLv6, NoDialog>)
RT_MEMBER(OrangePlayerLv15, ListenerMember<Swap4ButtonLv15, DialogLv15>)
RT_MEMBER(OrangePlayer, ListenerMember<Swap4button, NoDialog>)
RT_MEMBER(OrangePlayerLv11, ListenerMember<Swap3ButtonLv8, NoDialog>)
RT_MEMBER(VioletPlayer, ListenerMember<NoController, NoDialog>)
RT_MEMBER(VioletPlayerLv3, ListenerMember<Swap2Button, NoDialog>)
RT_MEMBER(VioletPlayerLv4, ListenerMember<Swap2ButtonLv4, NoDialog>)
RT_MEMBER(VioletPlayerLv12, ListenerMember<Swap3ButtonLv6, NoDialog>)
RT_MEMBER(VioletPlayerLv151, ListenerMember<Swap4ButtonLv15, NoDialog>)

}  // namespace game
