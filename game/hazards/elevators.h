#pragma once
// Elevators: platforms that set off when a quad is inside a box in world space, run along their
// own right direction to a stopper, wait, and run back. One implementation, a row per member:
// which quads it tests, its box, the wait at the far stopper, and whether it resets a box there.
#include <optional>
#include <array>
#include <vector>

#include "runtime/fields.h"
#include "runtime/physics.h"

namespace game {

// Strict bounds; a missing one is no bound.
struct StartBox {
    std::optional<float> minx, maxx, miny, maxy;
    bool holds(rt::Vec2 p) const;
};

enum class ElevatorQuad { Red, Blue, Orange, Violet };

struct ElevatorRow {
    std::vector<ElevatorQuad> quads;  // field order; red is tested first
    bool allInside = true;            // false: any one of them is enough
    std::optional<StartBox> fixedBox = {}; // none: the box comes from the member's fields
    bool posyBox = false;             // y > posy, minx < x < maxx (Elevator11)
    double farWait = 3;
    bool resetsBox = false;           // spawn1, box1
};

class ElevatorFamily : public rt::Component {
public:
    using Row = ElevatorRow;
    rt::Ref<rt::Body> rb;
    float speed = 100;
    std::array<rt::Ref<rt::Node>, 4> quads;  // by ElevatorQuad: red, blue, orange, violet
    rt::Ref<rt::Node> spawn1;
    rt::Ref<rt::Object> box1;
    float posy = 0, miny = 0, maxy = 0, minx = 0, maxx = 0;

    StartBox box() const;
    void onStep() override;
    void onTriggerEnter(const rt::Contact& other) override;

protected:
    explicit ElevatorFamily(const ElevatorRow& row) : row_(row) {}
    template <class C>
    static void declareFields(rt::Declare<C>& d, const ElevatorRow& row);

private:
    bool quadsInside() const;
    rt::Vec2 run(float direction) const;  // along the right direction, at speed × the fixed step
    rt::Sequence farStop();
    rt::Sequence nearStop();
    const ElevatorRow& row_;
};

template <class C>
void ElevatorFamily::declareFields(rt::Declare<C>& d, const ElevatorRow& row) {
    using E = ElevatorFamily;
    static constexpr const char* names[] = {"red", "blue", "orange", "violet"};
    d.doc("An elevator: sets off while a quad is in its start box, and shuttles between its stoppers.")
        .field("rb", &E::rb, "the elevator's body")
        .field("speed", &E::speed, "speed factor: speed × the fixed step, along its right direction");
    for (ElevatorQuad q : row.quads) {
        const auto i = static_cast<size_t>(q);
        d.slot(names[i], &E::quads, i, "a quad tested against the start box");
    }
    if (row.resetsBox)
        d.field("spawn1", &E::spawn1, "where box1 is put back at the far stopper")
            .field("box1", &E::box1, "an object reset at the far stopper");
    if (row.posyBox)
        d.field("posy", &E::posy, "the start box: y above this")
            .field("minx", &E::minx, "the start box: x above this")
            .field("maxx", &E::maxx, "the start box: x below this");
    else if (!row.fixedBox)
        d.field("miny", &E::miny, "the start box, world units, strict")
            .field("maxy", &E::maxy)
            .field("minx", &E::minx)
            .field("maxx", &E::maxx);
}

RT_MEMBER(Elevator, ElevatorFamily)
RT_MEMBER(Elevator11, ElevatorFamily)
RT_MEMBER(Elevator2, ElevatorFamily)
RT_MEMBER(Elevator3, ElevatorFamily)
RT_MEMBER(ElevatorLv9, ElevatorFamily)
RT_MEMBER(Elevatorlv2, ElevatorFamily)

}  // namespace game
