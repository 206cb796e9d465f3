#pragma once
// The priority rule and the pan. Of a scene's virtual cameras the one of highest priority
// drives the view; the game uses only these two values. A pan hands the view to a second
// camera and back; a rig that reassigns priorities every frame would undo it, so the pan
// switches that rig off for its length.
//
//   start(game::pan(c1, c2, 3.5, cm));      // c2 has the view for 3.5 s, rig `cm` off meanwhile
//
// or, inside a longer sequence:
//
//   game::PanView view(c1, c2, cm);         // takes the view now
//   co_await rt::wait(3.5);
//   view.back();                             // hands it back (also done when `view` goes)
#include <cstdint>
#include <type_traits>

#include "runtime/graphics.h"
#include "runtime/sequence.h"

namespace game {

constexpr int kLivePriority = 10;
constexpr int kIdlePriority = 0;

using CameraRef = rt::Ref<rt::VirtualCamera>;

// Taking the view: `to` gets 10 and `from` 0 (pass nullptr for `from` when only `to` moves).
// Handing back: `from` 10, `to` 0, and the rig on again once no other pan holds it.
// A pan whose sequence ends early (its component destroyed) still hands the view back.
class PanView {
public:
    PanView(const CameraRef& from, const CameraRef& to) : PanView(from, to, nullptr) {}
    template <class Rig>
    PanView(const CameraRef& from, const CameraRef& to, const rt::Ref<Rig>& rig) : PanView(from, to, &rig) {
        static_assert(std::is_base_of_v<rt::Component, Rig>, "a rig is a component");
    }
    ~PanView() { back(); }
    PanView(const PanView&) = delete;
    PanView& operator=(const PanView&) = delete;

    void back();

private:
    PanView(const CameraRef& from, const CameraRef& to, const rt::RefBase* rig);
    CameraRef from_, to_;
    rt::RefBase rig_;
    uint32_t rigSlot_ = 0, rigGeneration_ = 0;
    bool holdsRig_ = false;
    bool live_ = false;
};

rt::Sequence pan(CameraRef from, CameraRef to, double seconds);

template <class Rig>
rt::Sequence pan(CameraRef from, CameraRef to, double seconds, rt::Ref<Rig> rig) {
    PanView view(from, to, rig);
    co_await rt::wait(seconds);
}

}  // namespace game
