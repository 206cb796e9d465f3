#pragma once
// The single-quad controller of level 1: the quad motor on the red quad, its keys and
// on-screen buttons, the pause toggle, the pick-up sound and the narration points.
#include <memory>

#include "game/story/narration.h"
#include "runtime/audio.h"
#include "runtime/graphics.h"
#include "runtime/physics.h"

namespace quads {

class Red_Player : public rt::Component {
    RT_COMPONENT(Red_Player)
public:
    rt::Ref<rt::Body> redplayer;
    float speed = 100;
    float jumpspeed = 5;
    rt::LayerMask whatisground;
    float radius = 0.1f;
    rt::Ref<rt::Node> groundcheck1;
    bool isgrounded1 = false;
    float gravity = 0;
    bool down = false;
    bool up = false;
    bool downl = false;
    bool upl = false;
    bool jump = false;
    float smoothingxr = 0.5f;
    float smoothingxl = 0.5f;
    rt::Ref<rt::AudioSource> a;
    rt::Ref<DialogLv1> dialoglv1;
    rt::Ref<rt::Animator> anim1;
    rt::Ref<rt::Object> moveanim;
    rt::Ref<rt::Object> movejump;
    rt::Ref<rt::Animator> anim2;
    int fileid = 0;
    rt::Ref<rt::Object> pause;
    rt::Ref<rt::Object> pausebuton;
    rt::Ref<rt::Object> collectible1, collectible2, collectible3;
    rt::Ref<rt::Object> right, left, j;
    rt::Ref<rt::Animator> anim;
    rt::Ref<rt::Object> DialogCanvas;

    static void declare(rt::Declare<Red_Player>& d);

    void onStart() override;
    void onStep() override;
    void onTriggerEnter(const rt::Contact& other) override;
    void onQuit() override;

    void onPointerDownR() { down = true; }
    void onPointerUpR() { down = false; }
    void onPointerDownL() { downl = true; }
    void onPointerUpL() { downl = false; }
    void Jumpdown() { jump = true; }
    void jumpUp() { jump = false; }
    void MoveRight();
    void MoveLeft();
    void Stopright();
    void StopLeft();
    rt::Sequence del();

private:
    int streamID = 0;
    std::unique_ptr<rt::SoundPool> pool_;
};

}  // namespace quads
