#pragma once
// The level exits. `End_Game` finishes the level when the red (or orange) quad walks into it.
// The counting exits freeze each quad that touches them and finish the level when all have
// arrived; they are one family, each member a row of quads, slots and a count (exits.cpp).
#include <array>
#include <string>
#include <vector>

#include "runtime/fields.h"
#include "runtime/physics.h"

namespace game {

class End_Game : public rt::Component {
    RT_COMPONENT(End_Game)
public:
    rt::Ref<rt::Object> Currentlv;
    rt::Ref<rt::Object> LvCompleted;
    rt::Ref<rt::Object> redplayer;
    static void declare(rt::Declare<End_Game>& d);
    void onTriggerEnter(const rt::Contact& other) override;

private:
    int currentscene = 0;
    int prevscene = 0;
};

// One quad an exit accepts: the tags that select it and the names of its fields.
struct ExitSlot {
    std::vector<std::string> tags;
    const char* body;
    const char* collider;
    std::array<const char*, 3> circles;  // more colliders of the same quad (the blue quad of level 9)
    const char* button;
    bool zeroGravity;
};

struct ExitRow {
    std::vector<ExitSlot> slots;  // in field order
    int count;                    // quads that must arrive
};

class CountingExit : public rt::Component {
public:
    using Row = ExitRow;
    int players = 0;
    // What an exit keeps of one quad of its row; the row names the fields.
    struct Quad {
        rt::Ref<rt::Body> body;
        rt::Ref<rt::BoxCollider> collider;
        std::array<rt::Ref<rt::CircleCollider>, 3> circles;
        rt::Ref<rt::Object> button;
    };
    std::array<Quad, 4> quads;
    rt::Ref<rt::Object> Currentlv;
    rt::Ref<rt::Object> LvCompleted;

    void onContactBegin(const rt::Contact& other) override;
    void onFrame() override;

protected:
    explicit CountingExit(const ExitRow& row) : row_(row) {}
    template <class C>
    static void declareFields(rt::Declare<C>& d, const ExitRow& row);

private:
    void freeze(size_t slot);
    int currentscene = 0;
    int prevscene = 0;
    const ExitRow& row_;
};

template <class C>
void CountingExit::declareFields(rt::Declare<C>& d, const ExitRow& row) {
    d.doc("A level exit that freezes each quad touching it and finishes the level when all have arrived.");
    d.field("players", &CountingExit::players, "quads that have arrived");
    using E = CountingExit;
    for (size_t i = 0; i < row.slots.size(); ++i) d.slot(row.slots[i].body, &E::quads, i, &Quad::body, "a quad's body");
    for (size_t i = 0; i < row.slots.size(); ++i) {
        d.slot(row.slots[i].collider, &E::quads, i, &Quad::collider, "the quad's collider, made a trigger on arrival");
        for (size_t c = 0; c < row.slots[i].circles.size(); ++c)
            if (const char* name = row.slots[i].circles[c])
                d.template fieldAt<rt::Ref<rt::CircleCollider>>(
                    name, [i, c](C& e) -> auto& { return e.quads[i].circles[c]; }, "another collider of the same quad");
    }
    for (size_t i = 0; i < row.slots.size(); ++i)
        d.slot(row.slots[i].button, &E::quads, i, &Quad::button, "the quad's swap button, destroyed on arrival");
    d.field("Currentlv", &CountingExit::Currentlv, "the in-level HUD")
        .field("LvCompleted", &CountingExit::LvCompleted, "the level-complete panel");
}

RT_MEMBER(EndLv2, CountingExit)
RT_MEMBER(EndLv6, CountingExit)
RT_MEMBER(EndLv8, CountingExit)
RT_MEMBER(EndLv9, CountingExit)
RT_MEMBER(EndLv11, CountingExit)
RT_MEMBER(EndLv13, CountingExit)


}  // namespace game
