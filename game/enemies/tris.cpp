#include "game/enemies/tris.h"

#include "runtime/engine.h"

namespace game {

// The family's table: the quads each Tri takes and what it does besides.
const TriRow kEnemy{{{"RedPlayer", "redplayer", "rp"}, {"VioletPlayer", "violetplayer", "vp"}}, true, true};
const TriRow kEnemyLv11{{{"OrangePlayer", "orangeplayer", "op"}}, false, false};
// Level 12's violet slot holds the blue quad.
const TriRow kEnemyLv12{{{"RedPlayer", "redplayer", "red"}, {"BluePLayer", "violetplayer", "vp"},
                         {"OrangePlayer", "orangeplayer", "op"}},
                        true, true};

namespace {
}  // namespace

void TriFamily::onStart() { pos = object().position(); }

void TriFamily::onTriggerEnter(const rt::Contact& other) {
    if (!row_.patrols) return;
    const float v = speed * fixedStep();
    if (other.tag() == "Left") enemy->setVelocity({v, 0});
    else if (other.tag() == "Right") enemy->setVelocity({-v, 0});
}

void TriFamily::onContactBegin(const rt::Contact& other) {
    const std::string& tag = other.tag();
    for (size_t i = 0; i < row_.slots.size(); ++i) {
        if (tag != row_.slots[i].tag) continue;
        // The Tri jumps back to its post when the quad reappears, unless spikes took it meanwhile.
        lose({.quads = {{quads[i].object, quads[i].body, checkpoint1}},
              .delay = 1.5,
              .effectAt = EffectAt::Quad,
              .afterPutBack = [this] { object().setPosition(pos); }});
        return;
    }
    if (tag == "Spikes" && row_.diesOnSpikes) {
        // The quads it took come back on their own: their sequences run on the quads.
        scene().spawn(effect, object().position(), 0);
        scene().destroy(&object());
    }
}

void Spawn::declare(rt::Declare<Spawn>& d) {
    d.doc("A harmless reset area: the red or violet quad vanishes and is back at checkpoint1 1.5 s later.")
        .field("effect", &Spawn::effect, "spawned where the quad vanished")
        .field("redplayer", &Spawn::redplayer, "the red quad")
        .field("violetplayer", &Spawn::violetplayer, "the violet quad")
        .field("checkpoint1", &Spawn::checkpoint1, "where the quad comes back");
}

void Spawn::onContactBegin(const rt::Contact& other) {
    if (other.tag() == "RedPlayer") start(back(redplayer));
    else if (other.tag() == "VioletPlayer") start(back(violetplayer));
}

rt::Sequence Spawn::back(rt::Ref<rt::Object> quad) {
    engine().guarded(this, [&] { scene().spawn(effect, quad->position(), 0); });
    quad->hide();
    co_await rt::wait(1.5);
    // A missing checkpoint leaves the quad where it was, never hidden.
    engine().guarded(this, [&] { quad->setPosition(checkpoint1->position()); });
    quad->show();
}

void TriangleCheck::declare(rt::Declare<TriangleCheck>& d) {
    d.doc("Switches a rotator on when the red or orange quad enters its trigger area.")
        .field("r", &TriangleCheck::r, "the rotator set going");
}

void TriangleCheck::onTriggerEnter(const rt::Contact& other) {
    if (other.tag() == "OrangePlayer" || other.tag() == "RedPlayer") r->enabled = true;
}

RT_REGISTER(Enemy);
RT_REGISTER(EnemyLv11);
RT_REGISTER(EnemyLv12);
RT_REGISTER(Spawn);
RT_REGISTER(TriangleCheck);

}  // namespace game
