/*
 * Sets the body's velocity straight from the input on each frame, the vertical part on a press of
 * W and the horizontal part from the axis.
 */
#include "game/quads/test_red_player.h"

#include "runtime/engine.h"

namespace game {

void TestRedPlayer::declare(rt::Declare<TestRedPlayer>& d) {
    d.doc("Test-level driver: W jumps with no ground probe, the horizontal axis runs.")
        .field("testredplayer", &TestRedPlayer::testredplayer, "the quad's body")
        .field("speed", &TestRedPlayer::speed, "run velocity is the axis × speed × the fixed step")
        .field("jumpspeed", &TestRedPlayer::jumpspeed, "upward velocity of a jump");
}

void TestRedPlayer::onFrame() {
    auto& in = engine().input();
    rt::Body& body = *testredplayer;
    if (in.pressed(rt::Key::W)) body.setVelocity({body.velocity().x, jumpspeed});
    // Reads the velocity back, so a jump set just above survives; an axis of 0 stops the run at
    // once.
    body.setVelocity({in.horizontal() * speed * fixedStep(), body.velocity().y});
}

RT_REGISTER(TestRedPlayer);

}  // namespace game
