/*
 * Adds level hints, sounds, narration and a pause key to the shared motor step. Starting shows
 * both hints and sets their animation flags, each step runs the motor before looking at Escape,
 * and trigger contacts are sorted by tag. The hints stay up until del() runs; it is offered as an
 * op, and the other methods here do not start it.
 */
#include "game/quads/red_player.h"

#include "game/flow/coming_next.h"
#include "game/flow/hud.h"
#include "runtime/engine.h"

namespace game {

void Red_Player::declare(rt::Declare<Red_Player>& d) {
    d.doc("Level 1's controller: drives the red quad with the quad motor.");
    declareMotor(d);
    // fileid and anim are not declared in this class itself but inherited; this list binds them
    // beside the level's own fields.
    d.field("a", &Red_Player::a, "sound of a collectible pick-up", rt::role("red"))
        .field("dialoglv1", &Red_Player::dialoglv1, "", rt::role("narrator"))
        .field("anim1", &Red_Player::anim1, "run hint animation")
        .field("moveanim", &Red_Player::moveanim, "run hint")
        .field("movejump", &Red_Player::movejump, "jump hint")
        .field("anim2", &Red_Player::anim2, "jump hint animation")
        .field("fileid", &Red_Player::fileid, "id of jumpred.wav in the sound pool")
        .field("pause", &Red_Player::pause, "the pause menu", rt::role("pause"))
        .field("pausebuton", &Red_Player::pausebuton, "", rt::role("pausebuton"))
        .field("collectible1", &Red_Player::collectible1, "", rt::role("collectible1"))
        .field("collectible2", &Red_Player::collectible2, "", rt::role("collectible2"))
        .field("collectible3", &Red_Player::collectible3, "", rt::role("collectible3"))
        .field("right", &Red_Player::right, "", rt::role("right"))
        .field("left", &Red_Player::left, "", rt::role("left"))
        .field("j", &Red_Player::j, "", rt::role("j"))
        .field("anim", &Red_Player::anim, "the red quad's own animation (flag \"jump\")", rt::role("red"))
        .field("DialogCanvas", &Red_Player::DialogCanvas, "the narration canvas", rt::role("narration"));
    declareHandlers(d);
    d.op("del", &Red_Player::del);
}

void Red_Player::onStart() {
    openJumpSound();
    moveanim->show();
    movejump->show();
    anim1->set("move", true);
    anim2->set("jumpanim", true);
}

void Red_Player::onStep() {
    motorStep();
    // Escape does nothing while comingNextUp() holds, so the key cannot toggle the pause then.
    if (engine().input().pressed(rt::Key::Escape) && !comingNextUp())
        togglePause({&pause, {&pausebuton, &collectible1, &collectible2, &collectible3, &right, &left, &j}});
}

void Red_Player::onTriggerEnter(const rt::Contact& other) {
    const std::string& tag = other.tag();
    if (tag == "Colectibles") a->play();
    if (tag == "point1") {
        DialogCanvas->show();
        dialoglv1->point1();
    }
    if (tag == "point2") {
        DialogCanvas->show();
        dialoglv1->point2();
    }
}

rt::Sequence Red_Player::del() {
    co_await rt::wait(4);
    // Calling operator->() by name turns the reference into the plain pointer that destroy() is
    // given. Nothing else in this class uses the hints after the start.
    scene().destroy(moveanim.operator->());
    scene().destroy(movejump.operator->());
}

RT_REGISTER(Red_Player);

}  // namespace game
