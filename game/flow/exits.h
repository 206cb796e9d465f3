#pragma once
// The level exits. `End_Game` finishes the level when the red (or orange) quad walks into it.
// The counting exits freeze each quad that touches them and finish the level when all have
// arrived; they are one family, each member a row of quads, slots and a count (exits.cpp).
#include <array>
#include <string>
#include <vector>

#include "runtime/fields.h"
#include "runtime/physics.h"

namespace quads {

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
    int players = 0;
    rt::Ref<rt::Body> body0, body1, body2, body3;
    rt::Ref<rt::BoxCollider> collider0, collider1, collider2, collider3;
    rt::Ref<rt::CircleCollider> circle0, circle1, circle2;
    rt::Ref<rt::Object> button0, button1, button2, button3;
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

inline constexpr std::array kExitBodies{&CountingExit::body0, &CountingExit::body1, &CountingExit::body2,
                                        &CountingExit::body3};
inline constexpr std::array kExitColliders{&CountingExit::collider0, &CountingExit::collider1,
                                           &CountingExit::collider2, &CountingExit::collider3};
inline constexpr std::array kExitCircles{&CountingExit::circle0, &CountingExit::circle1, &CountingExit::circle2};
inline constexpr std::array kExitButtons{&CountingExit::button0, &CountingExit::button1, &CountingExit::button2,
                                         &CountingExit::button3};

template <class C>
void CountingExit::declareFields(rt::Declare<C>& d, const ExitRow& row) {
    d.doc("A level exit that freezes each quad touching it and finishes the level when all have arrived.");
    d.field("players", &CountingExit::players, "quads that have arrived");
    for (size_t i = 0; i < row.slots.size(); ++i) d.field(row.slots[i].body, kExitBodies[i], "a quad's body");
    size_t circle = 0;
    for (size_t i = 0; i < row.slots.size(); ++i) {
        d.field(row.slots[i].collider, kExitColliders[i], "the quad's collider, made a trigger on arrival");
        for (const char* c : row.slots[i].circles)
            if (c) d.field(c, kExitCircles[circle++], "another collider of the same quad");
    }
    for (size_t i = 0; i < row.slots.size(); ++i)
        d.field(row.slots[i].button, kExitButtons[i], "the quad's swap button, destroyed on arrival");
    d.field("Currentlv", &CountingExit::Currentlv, "the in-level HUD")
        .field("LvCompleted", &CountingExit::LvCompleted, "the level-complete panel");
}

#define QUADS_COUNTING_EXIT(Name)                                            \
    extern const ExitRow k##Name;                                            \
    class Name : public CountingExit {                                       \
        RT_COMPONENT(Name)                                                   \
    public:                                                                  \
        Name() : CountingExit(k##Name) {}                                    \
        static void declare(rt::Declare<Name>& d) { declareFields(d, k##Name); } \
    };

QUADS_COUNTING_EXIT(EndLv2)
QUADS_COUNTING_EXIT(EndLv6)
QUADS_COUNTING_EXIT(EndLv8)
QUADS_COUNTING_EXIT(EndLv9)
QUADS_COUNTING_EXIT(EndLv11)
QUADS_COUNTING_EXIT(EndLv13)

#undef QUADS_COUNTING_EXIT

}  // namespace quads
