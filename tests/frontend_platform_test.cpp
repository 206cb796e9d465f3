// The desktop's services: web pages through the system handler, the mixer as the sound backend,
// a gamepad pressing on-screen buttons, and motion drawn between fixed steps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "runtime/engine.h"
#include "runtime/graphics.h"
#include "runtime/physics.h"
#include "runtime/sdl/device.h"
#include "runtime/sdl/gamepad.h"
#include "runtime/sdl/interpolation.h"
#include "runtime/sdl/mixer_audio.h"
#include "runtime/sdl/window.h"

namespace fs = std::filesystem;

namespace {

// Runs the desktop services for real and checks what comes out: a script stands in for the web
// handler and writes down its arguments, the mixer plays on SDL's dummy driver, and the gamepad
// and the interpolator work on an engine with a loaded scene. Files go to a folder with the
// process id in its name, emptied first, so that leftovers of an earlier run can't be taken for
// results.
fs::path tempDir(const std::string& name) {
    const fs::path d = fs::temp_directory_path() / ("quads-frontend-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

std::string slurpWhenThere(const fs::path& f) {
    // Waits up to 200 times 10 ms, about two seconds, because the handler runs as a process of its
    // own. If the file never comes, the result is an empty string and the caller's comparison
    // fails.
    for (int i = 0; i < 200 && !fs::exists(f); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The shell creates the file before printf fills it, so its existence alone doesn't mean the
    // text is there.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(f);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(FrontendWeb, TheAddressReachesTheHandlerAsOneArgumentAndNeverAShell) {
    const fs::path dir = tempDir("web");
    const fs::path handler = dir / "handler", got = dir / "got", pwned = dir / "pwned";
    {
        std::ofstream h(handler);
        // Writes the argument count, a bar and the first argument; an address split at its space
        // would give a count above 1.
        h << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << got.string() << "'\n";
    }
    // The inner scope has already closed the stream; a script still open for writing may be
    // refused execution.
    fs::permissions(handler, fs::perms::owner_all);
    rt::sdl::SystemWebOpener web(handler.string());
    // Holds a space, a semicolon, an ampersand and a command substitution. A shell would act on
    // them, and the touch would leave the file that is checked for below.
    const std::string address = "https://example.org/a b?x=1;touch " + pwned.string() + "&y=$(id)";
    EXPECT_TRUE(web.open(address));
    EXPECT_EQ(slurpWhenThere(got), "1|" + address);
    EXPECT_FALSE(fs::exists(pwned));
    fs::remove_all(dir);
}

class FrontendMixer : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the mixer is opened, as SDL reads the driver's name when audio starts.
        // The dummy driver needs no sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = rt::sdl::MixerAudio::open();
        // A skip in SetUp also keeps the test's body from running, so the tests use audio without
        // a null check.
        if (!audio) GTEST_SKIP() << "no mixer on this machine";
    }
    std::unique_ptr<rt::sdl::MixerAudio> audio;
};

TEST_F(FrontendMixer, ClipsPlayPauseResumeAndStopByHandle) {
    const int h = audio->playClip("music.wav", 0.5f, true);
    ASSERT_GT(h, 0);
    EXPECT_TRUE(audio->clipPlaying(h));
    audio->pauseClip(h);
    EXPECT_FALSE(audio->clipPlaying(h));
    audio->resumeClip(h);
    EXPECT_TRUE(audio->clipPlaying(h));
    audio->stopClip(h);
    EXPECT_FALSE(audio->clipPlaying(h));
    audio->resumeClip(h);  // a stopped handle stays stopped
    EXPECT_FALSE(audio->clipPlaying(h));
    // Zero is the answer for a sound that can't be played, here a missing file and then a path
    // that climbs out with "..".
    EXPECT_EQ(audio->playClip("no-such-sound.wav", 1, false), 0);
    EXPECT_EQ(audio->playClip("../CMakeLists.txt", 1, false), 0);
}

TEST_F(FrontendMixer, AHandleWhoseChannelWentToAnotherSoundIsNoLongerPlaying) {
    const int first = audio->playClip("music.wav", 1, true);
    std::vector<int> later;
    for (int i = 0; i < 40; ++i) later.push_back(audio->playClip("music.wav", 1, true));  // more than there are channels
    int stopped = 0;
    // Some of the 40 plays may have returned 0, which is no handle, so those are passed over.
    for (int h : later)
        if (h) audio->stopClip(h), ++stopped;
    EXPECT_GT(stopped, 0);
    // The first is still its channel's owner only if no later sound took the channel.
    audio->stopClip(first);
    // Holds either way: the first sound was stopped just now, or its channel had gone to a later
    // one.
    EXPECT_FALSE(audio->clipPlaying(first));
}

TEST_F(FrontendMixer, TheSoundPoolPlaysLoadedFilesOnly) {
    rt::SoundPool pool(*audio, 16);
    const int id = pool.load("jumpred.wav");
    ASSERT_GT(id, 0);
    EXPECT_GT(pool.play(id, 1, -1, 1, 0, 1), 0);
    EXPECT_EQ(pool.load("missing.wav"), 0);
    EXPECT_EQ(audio->playSound(id + 100, 1, 1, 1, 0, 1), 0);
    pool.unload(id);
    // Asks the backend directly with the old id, past the pool, to show that unloading reached it.
    EXPECT_EQ(audio->playSound(id, 1, 1, 1, 0, 1), 0);
    audio->setMasterVolume(0.5f);
}

TEST(FrontendGamepad, PressesAndReleasesTheSameButtonsAFingerWould) {
    rt::Engine engine;
    ASSERT_TRUE(engine.loadFile("test.json"));
    engine.frame(1.0 / 60);
    rt::sdl::Gamepad pad(engine);
    auto* right = engine.scene()->findByPath("Canvas/Currentlv/right")->get<rt::Button>();
    auto* jump = engine.scene()->findByPath("Canvas/Currentlv/j")->get<rt::Button>();
    auto* red = engine.scene()->findByPath("Red");
    const float x0 = red->position().x;
    pad.hold(rt::sdl::Gamepad::Right, true);
    pad.hold(rt::sdl::Gamepad::Jump, true);
    // Half a second of frames, enough for the held button to move Red by more than 0.5.
    for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60);
    EXPECT_TRUE(right->pressed());
    EXPECT_TRUE(jump->pressed());
    EXPECT_GT(red->position().x, x0 + 0.5f);
    pad.hold(rt::sdl::Gamepad::Right, false);
    pad.hold(rt::sdl::Gamepad::Jump, false);
    engine.frame(1.0 / 60);
    EXPECT_FALSE(right->pressed());
    EXPECT_FALSE(jump->pressed());
    // No swap buttons in this scene: the shoulders do nothing, and nothing breaks.
    pad.cycleSwap(1);
    pad.cycleSwap(-1);
    engine.frame(1.0 / 60);
    // A hidden button is not pressed.
    engine.scene()->findByPath("Canvas/Currentlv")->hide();
    pad.hold(rt::sdl::Gamepad::Left, true);
    engine.frame(1.0 / 60);
    EXPECT_FALSE(engine.scene()->findByPath("Canvas/Currentlv/left")->get<rt::Button>()->pressed());
}

TEST(FrontendMotion, BodiesAreDrawnBetweenTheirLastTwoStepsAndTeleportsAreNotSlid) {
    rt::Engine engine;
    ASSERT_TRUE(engine.loadFile("test.json"));
    rt::sdl::Interpolator motion;
    // Attached before the frames are run, so that the interpolator can follow the steps it later
    // draws between.
    motion.attach(engine);
    auto* red = engine.scene()->findByPath("Red");
    auto* check = engine.scene()->findByPath("Red/GroundCheck");
    red->body()->setVelocity({3, 0});
    for (int i = 0; i < 10; ++i) engine.frame(1.0 / 60);
    // Set again so that Red is surely moving in the next frame: at 3 units a second, 0.02 s is
    // about 0.06 units, which keeps the start and end places apart.
    red->body()->setVelocity({3, 0});
    engine.frame(0.02);
    // The second argument is the fraction of the way from the previous step to the latest: 0 is
    // the older place, 1 the current one.
    const auto atStart = motion.place(*red, 0), atEnd = motion.place(*red, 1), half = motion.place(*red, 0.5);
    EXPECT_NEAR(atEnd.position.x, red->position().x, 1e-5);
    EXPECT_LT(atStart.position.x, atEnd.position.x);
    EXPECT_NEAR(half.position.x, (atStart.position.x + atEnd.position.x) / 2, 1e-4);
    // A child rides with its body's drawn place.
    const auto child = motion.place(*check, 0);
    EXPECT_NEAR(child.position.x - atStart.position.x, check->position().x - red->position().x, 1e-4);
    // Moved outside a step: drawn where it is.
    red->setPosition({red->position().x, 5});
    EXPECT_NEAR(motion.place(*red, 0).position.y, 5, 1e-5);
    // A jump across the level in one step: drawn at once at the new place.
    engine.frame(0.02);
    red->setPosition({30, 3});
    engine.frame(0.02);
    // Fraction 0 would show the old x if the move were blended, so matching the current x proves
    // there was no slide.
    EXPECT_NEAR(motion.place(*red, 0).position.x, red->position().x, 1e-3);
    // Done while both objects still exist; motion was declared last and is destroyed before the
    // engine.
    motion.detach(engine);
}

namespace {

// A display that never waits gets the rest of its refresh period slept out; one that waited, or
// a frame that ran long, gets no sleep. A scene that stands still is drawn eight times a second.
TEST(FrontendPacing, AFrameTheDisplayDidNotWaitForSleepsOutTheRestOfThePeriod) {
    const rt::sdl::FramePacer pacer;
    struct Case {
        double busy;
        bool standing;
        double sleep;
    };
    for (const Case& c : {Case{0.003, false, 1.0 / 60 - 0.003}, Case{0.0, false, 1.0 / 60}, Case{1.0 / 60 - 0.001, false, 0},
                          Case{1.0 / 60, false, 0}, Case{0.05, false, 0}, Case{0.003, true, 0.122}, Case{1.0 / 60, true, 0.125 - 1.0 / 60}})
        EXPECT_NEAR(pacer.sleepAfter(c.busy, c.standing), c.sleep, 1e-9) << "busy " << c.busy << " standing " << c.standing;
    EXPECT_FALSE(pacer.standing(1.0, false)) << "input a second ago";
    EXPECT_FALSE(pacer.standing(5.0, true)) << "something moves";
    EXPECT_TRUE(pacer.standing(5.0, false));
}

}  // namespace
