#include "game/quads/red_player.h"

#include "game/quads/hud.h"
#include "game/quads/motor.h"
#include "runtime/engine.h"

namespace quads {

void Red_Player::declare(rt::Declare<Red_Player>& d) {
    d.doc("Level 1's controller: drives the red quad with the quad motor.")
        .field("redplayer", &Red_Player::redplayer, "the red quad's body")
        .field("speed", &Red_Player::speed, "run factor: run velocity is speed × the fixed step")
        .field("jumpspeed", &Red_Player::jumpspeed, "jump velocity is jumpspeed × the gravity scale")
        .field("whatisground", &Red_Player::whatisground, "layers the ground probe hits")
        .field("radius", &Red_Player::radius, "ground probe radius")
        .field("groundcheck1", &Red_Player::groundcheck1, "point at the quad's foot")
        .field("isgrounded1", &Red_Player::isgrounded1, "result of the last ground probe")
        .field("gravity", &Red_Player::gravity, "gravity scale restored while jump is not held")
        .field("down", &Red_Player::down, "run right is held")
        .field("up", &Red_Player::up)
        .field("downl", &Red_Player::downl, "run left is held")
        .field("upl", &Red_Player::upl)
        .field("jump", &Red_Player::jump, "jump is held")
        .field("smoothingxr", &Red_Player::smoothingxr, "braking per step after a rightward run")
        .field("smoothingxl", &Red_Player::smoothingxl, "braking term of the stop-left rule")
        .field("a", &Red_Player::a, "sound of a collectible pick-up")
        .field("dialoglv1", &Red_Player::dialoglv1)
        .field("anim1", &Red_Player::anim1, "run hint animation")
        .field("moveanim", &Red_Player::moveanim, "run hint")
        .field("movejump", &Red_Player::movejump, "jump hint")
        .field("anim2", &Red_Player::anim2, "jump hint animation")
        .field("fileid", &Red_Player::fileid, "id of jumpred.wav in the sound pool")
        .field("pause", &Red_Player::pause, "the pause menu")
        .field("pausebuton", &Red_Player::pausebuton)
        .field("collectible1", &Red_Player::collectible1)
        .field("collectible2", &Red_Player::collectible2)
        .field("collectible3", &Red_Player::collectible3)
        .field("right", &Red_Player::right)
        .field("left", &Red_Player::left)
        .field("j", &Red_Player::j)
        .field("anim", &Red_Player::anim, "the red quad's own animation (flag \"jump\")")
        .field("DialogCanvas", &Red_Player::DialogCanvas, "the narration canvas");
    d.op("onPointerDownR", &Red_Player::onPointerDownR)
        .op("onPointerUpR", &Red_Player::onPointerUpR)
        .op("onPointerDownL", &Red_Player::onPointerDownL)
        .op("onPointerUpL", &Red_Player::onPointerUpL)
        .op("Jumpdown", &Red_Player::Jumpdown)
        .op("jumpUp", &Red_Player::jumpUp)
        .op("MoveRight", &Red_Player::MoveRight)
        .op("MoveLeft", &Red_Player::MoveLeft)
        .op("Stopright", &Red_Player::Stopright)
        .op("StopLeft", &Red_Player::StopLeft)
        .op("del", &Red_Player::del);
}

void Red_Player::onStart() {
    pool_ = std::make_unique<rt::SoundPool>(engine().audio(), 16);
    fileid = pool_->load("jumpred.wav", false);
    moveanim->show();
    movejump->show();
    anim1->set("move", true);
    anim2->set("jumpanim", true);
}

void Red_Player::onStep() {
    isgrounded1 = groundProbe(*groundcheck1, radius, whatisground);
    if (jump && isgrounded1) {
        anim->set("jump", true);
        streamID = pool_ ? pool_->play(fileid, 1.0f, -1, 1, 0, 1.0f) : 0;
        quads::jump(*redplayer, jumpspeed);
    }
    if (redplayer->velocity().y < 0.2f) anim->set("jump", false);
    if (!jump) redplayer->setGravityScale(gravity);
    if (down) MoveRight();
    else Stopright();
    if (downl) MoveLeft();
    else StopLeft();
    auto& in = engine().input();
    if (in.pressed(rt::Key::Escape))
        togglePause({&pause, {&pausebuton, &collectible1, &collectible2, &collectible3, &right, &left, &j}});
    auto key = [&in](rt::Key k, bool& flag) {
        if (in.pressed(k)) flag = true;
        else if (in.released(k)) flag = false;
    };
    key(rt::Key::Right, down);
    key(rt::Key::Up, jump);
    key(rt::Key::Left, downl);
}

void Red_Player::MoveRight() { runRight(*redplayer, speed); }
void Red_Player::MoveLeft() { runLeft(*redplayer, speed); }
void Red_Player::Stopright() { stopRight(*redplayer, smoothingxr); }
void Red_Player::StopLeft() { stopLeft(*redplayer, smoothingxl); }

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

void Red_Player::onQuit() {
    if (!pool_) return;
    pool_->unload(fileid);
    pool_->release();
}

rt::Sequence Red_Player::del() {
    co_await rt::wait(4);
    scene().destroy(moveanim.operator->());
    scene().destroy(movejump.operator->());
}

RT_REGISTER(Red_Player);

}  // namespace quads
