// What the soak found: a scene loaded again and again must not leave sounds behind.
#include <gtest/gtest.h>

#include "runtime/engine.h"

namespace {

// Counts the sound pool's files that are loaded and not yet unloaded.
class CountingAudio : public rt::HeadlessAudio {
public:
    CountingAudio() : rt::HeadlessAudio([] { return 0.0; }) {}
    int loadSound(const std::string& file) override {
        ++held;
        return rt::HeadlessAudio::loadSound(file);
    }
    void unloadSound(int id) override {
        --held;
        rt::HeadlessAudio::unloadSound(id);
    }
    int held = 0;
};

}  // namespace

TEST(Memory, SceneReloadsLeaveNoSoundsBehind) {
    rt::Engine engine;
    auto audio = std::make_unique<CountingAudio>();
    CountingAudio* counting = audio.get();
    engine.setAudio(std::move(audio));
    int afterFirst = -1;
    for (int load = 0; load < 5; ++load) {
        ASSERT_TRUE(engine.loadFile("test.json", 20));
        for (int f = 0; f < 10; ++f) engine.frame(1.0 / 60);
        if (load == 0) afterFirst = counting->held;
    }
    EXPECT_EQ(counting->held, afterFirst);
    {
        rt::SoundPool pool(*counting, 4);
        pool.load("a.wav");
        pool.load("b.wav");
        pool.unload(pool.load("c.wav"));
    }
    EXPECT_EQ(counting->held, afterFirst);
}
