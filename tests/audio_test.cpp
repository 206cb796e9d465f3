#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/music.h"
#include "game/audio/sound.h"
#include "runtime/engine.h"

namespace {

const std::string kMusicPlan = std::string(QUADS_SOURCE_DIR) + "/tests/fixtures/music";
const std::string kScenes = std::string(QUADS_SOURCE_DIR) + "/tests/scenes/";
constexpr double kFrame = 1.0 / 60;

// The main menu's per-step PlayMusic, standing in for the menu component.
class MenuMusicStandIn : public rt::Component {
    RT_COMPONENT(MenuMusicStandIn)
public:
    static void declare(rt::Declare<MenuMusicStandIn>&) {}
    void onStep() override {
        if (auto* m = scene().find<game::MusicManager>()) m->PlayMusic();
    }
};
RT_REGISTER(MenuMusicStandIn);

// Headless audio that also counts what was asked of it.
class CountingAudio : public rt::HeadlessAudio {
public:
    explicit CountingAudio(std::function<double()> clock) : HeadlessAudio(std::move(clock)) {}
    int plays = 0, pauses = 0, resumes = 0;
    std::vector<std::string> loaded;
    std::vector<int> unloaded;
    // The field order must match the braced list in playSound, which fills the struct by position.
    struct Sound {
        int id;
        float left, right;
        int priority, loop;
        float rate;
    };
    std::vector<Sound> sounds;
    int playClip(const std::string& clip, float volume, bool loop) override {
        // The call is counted before it is forwarded, so the count tells of requests, whatever the
        // headless device makes of them.
        ++plays;
        return HeadlessAudio::playClip(clip, volume, loop);
    }
    void pauseClip(int h) override {
        ++pauses;
        HeadlessAudio::pauseClip(h);
    }
    void resumeClip(int h) override {
        ++resumes;
        HeadlessAudio::resumeClip(h);
    }
    int loadSound(const std::string& file) override {
        loaded.push_back(file);
        return HeadlessAudio::loadSound(file);
    }
    void unloadSound(int id) override {
        unloaded.push_back(id);
        HeadlessAudio::unloadSound(id);
    }
    int playSound(int id, float l, float r, int p, int loop, float rate) override {
        sounds.push_back({id, l, r, p, loop, rate});
        return HeadlessAudio::playSound(id, l, r, p, loop, rate);
    }
};

struct Game {
    rt::Engine e;
    CountingAudio* audio;
    explicit Game(const std::string& levelsDir) : e(options(levelsDir)) {
        auto a = std::make_unique<CountingAudio>([this] { return e.time(); });
        audio = a.get();
        e.setAudio(std::move(a));
    }
    static rt::EngineOptions options(const std::string& dir) {
        rt::EngineOptions o;
        o.levelsDir = dir;
        return o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kFrame);
    }
    void load(int index) {
        e.loadScene(index);
        frames(1);
        ASSERT_EQ(e.buildIndex(), index);
    }
    size_t musicObjects() const { return e.scene()->findAll<game::Audio>().size(); }
    bool musicPlaying() const {
        auto all = e.scene()->findAll<game::MusicManager>();
        return !all.empty() && all.front()->playing();
    }
};

}  // namespace

// The scene plan walked through, with what the player hears after each load.
TEST(Music, OneMusicObjectSurvivesEveryLoadAndTheMainMenuRestartsItAfterSilence) {
    struct Step {
        int load;
        bool playing;
        int plays;  // times the music was started from the top, in all
    };
    const Step steps[] = {
        {1, true, 1},   // the main menu starts it
        {5, true, 1},   // a level that leaves it alone
        {1, true, 1},   // the main menu again: no second object, the music carries on
        {1, true, 1},
        {4, false, 1},  // a silent level
        {1, true, 2},   // back on the menu it plays again
    };
    Game g(kMusicPlan);
    ASSERT_TRUE(g.e.loadFile("menu.json", 1));
    g.frames(2);
    game::Audio* first = game::Audio::Instance();
    ASSERT_NE(first, nullptr);
    for (const Step& s : steps) {
        SCOPED_TRACE("after loading scene " + std::to_string(s.load));
        g.load(s.load);
        g.frames(2);
        EXPECT_EQ(g.musicObjects(), 1u);
        EXPECT_EQ(game::Audio::Instance(), first);
        EXPECT_EQ(g.e.scene()->findByTag("Audio"), &first->object());
        EXPECT_EQ(g.musicPlaying(), s.playing);
        EXPECT_EQ(g.audio->plays, s.plays);
    }
    EXPECT_EQ(g.e.log().faults(), 0);
}

// A run started past the main menu (the runner, a level's test) has the music a player's run
// brings from it: a silent level finds it to stop, the menu met later makes no second one.
TEST(Music, ARunStartedPastTheMenuBeginsWithItsMusic) {
    const struct {
        int start;
        size_t objects;
        bool playing;
    } rows[] = {{1, 1, true}, {5, 1, true}, {4, 1, false}};
    for (auto& r : rows) {
        SCOPED_TRACE("a run started at scene " + std::to_string(r.start));
        Game g(kMusicPlan);
        ASSERT_TRUE(g.e.loadFile(g.e.sceneFile(r.start), r.start));
        g.frames(2);
        EXPECT_EQ(g.musicObjects(), r.objects);
        EXPECT_EQ(g.musicPlaying(), r.playing);
        g.load(1);
        g.frames(2);
        EXPECT_EQ(g.musicObjects(), 1u) << "the menu keeps the one it met";
        EXPECT_TRUE(g.musicPlaying());
        EXPECT_EQ(g.e.log().faults(), 0);
        for (auto& line : g.e.log().all()) ADD_FAILURE() << line;
    }
    // A scene opened by its file, outside the plan, is not part of a run and gets nothing.
    Game g(kMusicPlan);
    ASSERT_TRUE(g.e.loadFile("plain.json"));
    EXPECT_EQ(g.musicObjects(), 0u);
}

TEST(Music, TheMenuRestartsSilencedMusicWithinOnePhysicsStep) {
    Game g(kMusicPlan);
    ASSERT_TRUE(g.e.loadFile("menu.json", 1));
    g.frames(2);
    g.e.scene()->find<game::MusicManager>()->StopMusic();
    g.e.frame(0.02);  // exactly one fixed step
    EXPECT_TRUE(g.musicPlaying());
}

// The icon's own flag is the state: a second press undoes the first, and the source resumes
// rather than starting over.
TEST(Mute, PressingTwiceShowsThenHidesTheIconAndPausesThenResumesTheSameSource) {
    struct Press {
        bool iconShown;
        bool playing;
        int pauses, resumes, plays;
    };
    // Counts are totals after each press: the third press adds a second pause while resumes and
    // plays stay at 1, so the source was never started again.
    const Press presses[] = {{true, false, 1, 0, 1}, {false, true, 1, 1, 1}, {true, false, 2, 1, 1}};
    Game g(std::string(QUADS_SOURCE_DIR) + "/levels");
    ASSERT_TRUE(g.e.loadFile(kScenes + "mute.json"));
    g.frames(2);
    auto* button = g.e.scene()->findByPath("Canvas/Mute Button")->get<rt::Button>();
    auto* source = g.e.scene()->findByPath("Sound")->get<rt::AudioSource>();
    rt::Object* icon = g.e.scene()->findByPath("Canvas/Muted");
    for (size_t i = 0; i < std::size(presses); ++i) {
        SCOPED_TRACE("press " + std::to_string(i + 1));
        g.e.clickOn(*button);
        g.frames(1);
        EXPECT_EQ(icon->shownSelf(), presses[i].iconShown);
        EXPECT_EQ(source->isPlaying(), presses[i].playing);
        EXPECT_EQ(g.audio->pauses, presses[i].pauses);
        EXPECT_EQ(g.audio->resumes, presses[i].resumes);
        EXPECT_EQ(g.audio->plays, presses[i].plays);
    }
}

TEST(Mute, UnmutingASourceThatWasNeverPlayingPlaysIt) {
    Game g(std::string(QUADS_SOURCE_DIR) + "/levels");
    ASSERT_TRUE(g.e.loadFile(kScenes + "mute.json"));
    g.frames(2);
    auto* source = g.e.scene()->findByPath("Sound")->get<rt::AudioSource>();
    source->stop();
    g.e.scene()->findByPath("Canvas/Muted")->show();
    g.e.call(*g.e.scene()->find<game::Mute>(), "MuteSound");
    EXPECT_TRUE(source->isPlaying());
}

TEST(ButtonSound, LoadsTheClickOnceAndPlaysItOncePerPressAtFullVolume) {
    Game g(std::string(QUADS_SOURCE_DIR) + "/levels");
    ASSERT_TRUE(g.e.loadFile(kScenes + "mute.json"));
    g.frames(2);
    auto* click = g.e.scene()->find<game::ButtonSound>();
    ASSERT_EQ(g.audio->loaded, std::vector<std::string>{"button.wav"});
    EXPECT_NE(click->fileid1, 0);
    auto* button = g.e.scene()->findByPath("Canvas/Mute Button")->get<rt::Button>();
    g.e.clickOn(*button);
    g.e.clickOn(*button);
    g.frames(1);
    ASSERT_EQ(g.audio->sounds.size(), 2u);
    for (auto& s : g.audio->sounds) {
        EXPECT_EQ(s.id, click->fileid1);
        EXPECT_EQ(s.left, 1.0f);
        EXPECT_EQ(s.right, 1.0f) << "right -1 means the left volume";
        EXPECT_EQ(s.priority, 1);
        EXPECT_EQ(s.loop, 0);
        EXPECT_EQ(s.rate, 1.0f);
    }
    EXPECT_NE(click->lastStream(), 0);
    g.e.runQuit();
    EXPECT_EQ(g.audio->unloaded, std::vector<int>{click->fileid1});
}
