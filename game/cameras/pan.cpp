#include "game/cameras/pan.h"

#include <map>
#include <utility>

namespace game {

namespace {

// Pans running on each rig: overlapping pans (a rescue during a button's pan) leave the rig
// off until the last of them ends.
std::map<std::pair<uint32_t, uint32_t>, int>& holds() {
    static std::map<std::pair<uint32_t, uint32_t>, int> h;
    return h;
}

std::pair<uint32_t, uint32_t> keyOf(const rt::Tracked& t) { return {t.slot(), t.generation()}; }

// A reference the caller built from nullptr means "none"; a level field left empty is a fault.
bool deliberatelyNone(const rt::RefBase& ref) { return ref.empty() && !ref.owner(); }

}  // namespace

PanView::PanView(const CameraRef& from, const CameraRef& to, const rt::RefBase* rig)
    : from_(from), to_(to), rig_(rig ? *rig : rt::RefBase()) {
    // Every reference is checked before anything changes, so a fault leaves no half pan.
    rt::VirtualCamera& next = *to_;
    rt::VirtualCamera* previous = deliberatelyNone(from_) ? nullptr : &*from_;
    rt::Component* held = nullptr;
    if (rig) {
        held = dynamic_cast<rt::Component*>(rig_.target());
        if (!held) rig_.missing();
    }
    if (held) {
        ++holds()[keyOf(*held)];
        rigSlot_ = held->slot();
        rigGeneration_ = held->generation();
        held->enabled = false;
        holdsRig_ = true;
    }
    if (previous) previous->priority = kIdlePriority;
    next.priority = kLivePriority;
    live_ = true;
}

void PanView::back() {
    if (!live_) return;
    live_ = false;
    // Whatever was destroyed meanwhile has no view to give back. The first camera is raised
    // before the second is lowered, so a pan given one camera twice still lets the view go.
    if (auto* f = from_.get()) f->priority = kLivePriority;
    if (auto* t = to_.get()) t->priority = kIdlePriority;
    if (!holdsRig_) return;
    holdsRig_ = false;
    const auto key = std::make_pair(rigSlot_, rigGeneration_);
    auto it = holds().find(key);
    if (it == holds().end() || --it->second > 0) return;
    holds().erase(it);
    if (auto* r = dynamic_cast<rt::Component*>(rig_.target())) r->enabled = true;
}

rt::Sequence pan(CameraRef from, CameraRef to, double seconds) {
    PanView view(from, to);
    co_await rt::wait(seconds);
}

}  // namespace game
