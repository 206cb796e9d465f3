// Colour films: the cycle, which quads each film takes at each colour, the respawns' departures,
// the quick resets and the film cycle.
#include <algorithm>
#include <vector>

#include "game/films/films.h"
#include "game/quads/swap_controller.h"
#include "level_fixture.h"

namespace {

using fixture::kFrame;
using fixture::Level;
using game::FilmColor;

constexpr const char* kScene = "tests/scenes/films.json";

game::FilmFamily& film(Level& l, const std::string& name) {
    for (auto& c : l.obj(name).components())
        if (auto* f = dynamic_cast<game::FilmFamily*>(c.get())) return *f;
    throw std::runtime_error("no film on " + name);
}

int effectCount(Level& l) {
    int n = 0;
    for (rt::Object* o : l.engine.scene()->objects())
        if (o->name == "LossEffect" && !o->destroyed()) ++n;
    return n;
}

// Holds a cycling film at one colour for the length of a test.
void holdColor(Level& l, const std::string& name, FilmColor c) {
    game::FilmFamily& f = film(l, name);
    const char* refs[] = {"Colors/red", "Colors/orange", "Colors/blue"};
    f.film->color = l.get<rt::Sprite>(refs[static_cast<int>(c)]).color;
    f.timebtwncolor = 1e6f;
}

bool logged(Level& l, const std::string& line) {
    const auto& lines = l.engine.log().all();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A cycling film shows the mark of the colour it has now: it takes its reference's with the colour.
rt::Mark markOf(FilmColor c) {
    const rt::Mark marks[] = {rt::Mark::Dot, rt::Mark::Triangle, rt::Mark::Diamond};
    return c == FilmColor::None ? rt::Mark::None : marks[static_cast<int>(c)];
}

TEST(Films, ColourCycleStartsRedAndStepsEveryTwoSeconds) {
    for (const char* name : {"Film", "Filmlv151"}) {
        SCOPED_TRACE(name);
        Level level(kScene);
        ASSERT_TRUE(level.loaded);
        level.run(kFrame);
        EXPECT_EQ(film(level, name).color(), FilmColor::Red);
        // The first change comes at game time 2, then one every two seconds.
        const std::vector<std::pair<double, FilmColor>> timeline = {
            {1.9, FilmColor::Red}, {2.1, FilmColor::Orange}, {3.9, FilmColor::Orange},
            {4.1, FilmColor::Blue}, {6.1, FilmColor::Red}, {8.1, FilmColor::Orange}};
        for (auto [at, expected] : timeline) {
            level.run(at - level.engine.time());
            EXPECT_EQ(film(level, name).color(), expected) << "at " << at;
            EXPECT_EQ(film(level, name).film->mark, markOf(expected)) << "at " << at;
        }
    }
}

TEST(Films, ColourNoReferenceMatchesStaysAndTakesNothing) {
    Level level(kScene);
    level.run(kFrame);
    film(level, "Film").film->color = {0.5f, 0.5f, 0.5f, 1};
    level.run(5);
    EXPECT_EQ(film(level, "Film").color(), FilmColor::None);
    for (const char* q : {"Red", "Orange", "Blue"}) {
        level.moveInto(q, "Film");
        level.run(0.2);
        EXPECT_TRUE(level.shown(q)) << q;
        level.obj(q).setPosition({-20, 0.5});
    }
    EXPECT_EQ(level.lives(), "3");
}

// Which quads each lethal film takes at each colour, where it puts them back, and when.
TEST(Films, LethalFilmsTakeTheWrongColoursOnly) {
    struct Case {
        const char* member;
        FilmColor color;  // None: a film of fixed colour
        const char* quad;
        const char* checkpoint;  // null: passes
    };
    const Case cases[] = {
        {"Film", FilmColor::Red, "Red", nullptr},
        {"Film", FilmColor::Red, "Orange", "checkpoint2"},
        {"Film", FilmColor::Red, "Blue", "checkpoint3"},
        {"Film", FilmColor::Orange, "Orange", nullptr},
        {"Film", FilmColor::Orange, "Red", "checkpoint1"},
        {"Film", FilmColor::Orange, "Blue", "checkpoint3"},
        {"Film", FilmColor::Blue, "Blue", nullptr},
        {"Film", FilmColor::Blue, "Red", "checkpoint1"},
        {"Film", FilmColor::Blue, "Orange", "checkpoint2"},
        {"Film", FilmColor::Red, "Violet", nullptr},
        {"Film", FilmColor::Red, "Crate", nullptr},
        {"Filmlv151", FilmColor::Red, "Red", nullptr},
        {"Filmlv151", FilmColor::Red, "Orange", "checkpoint2"},
        {"Filmlv151", FilmColor::Red, "Violet", nullptr},
        {"Filmlv151", FilmColor::Orange, "Orange", nullptr},
        {"Filmlv151", FilmColor::Orange, "Red", "checkpoint1"},
        {"Filmlv151", FilmColor::Blue, "Red", "checkpoint1"},
        {"Filmlv151", FilmColor::Blue, "Orange", "checkpoint2"},
        {"Filmlv151", FilmColor::Blue, "Violet", nullptr},
        {"Filmlv151", FilmColor::Blue, "Blue", nullptr},
        {"FilmVioletLv15", FilmColor::None, "Orange", "checkpoint1"},
        {"FilmVioletLv15", FilmColor::None, "Red", "checkpoint2"},
        {"FilmVioletLv15", FilmColor::None, "Violet", nullptr},
        {"FilmOrangeLv15", FilmColor::None, "Violet", "checkpoint"},
        {"FilmOrangeLv15", FilmColor::None, "Red", nullptr},
        {"FilmOrangeLv15", FilmColor::None, "Orange", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " and " + c.quad);
        Level level(kScene);
        ASSERT_TRUE(level.loaded);
        level.run(kFrame);
        if (c.color != FilmColor::None) holdColor(level, c.member, c.color);
        level.obj(c.quad).show();
        level.moveInto(c.quad, c.member);
        level.run(0.1);
        if (!c.checkpoint) {
            level.run(2.5);
            EXPECT_TRUE(level.shown(c.quad));
            EXPECT_EQ(level.lives(), "3");
            continue;
        }
        EXPECT_FALSE(level.shown(c.quad));
        EXPECT_EQ(level.get<rt::Animator>(c.member).get("play"), true);
        const double back = 0.1 + level.until([&] { return level.shown(c.quad); });
        EXPECT_GE(back, 2.0);
        EXPECT_LE(back, 2.0 + 4 * kFrame);
        EXPECT_TRUE(level.at(c.quad, c.checkpoint));
        EXPECT_EQ(level.bodyType(c.quad), rt::BodyType::Dynamic);
        EXPECT_EQ(level.lives(), "2");
        EXPECT_TRUE(level.shown("UI/swap"));
    }
}

// Only entry is judged: a quad standing in the film when its colour turns against it stays.
TEST(Films, JudgedAtEntryOnly) {
    Level level(kScene);
    level.run(kFrame);
    holdColor(level, "Film", FilmColor::Red);
    level.moveInto("Red", "Film");
    level.run(0.2);
    holdColor(level, "Film", FilmColor::Orange);
    level.run(2.5);
    EXPECT_TRUE(level.shown("Red"));
    EXPECT_EQ(level.lives(), "3");

    // Entering just before the colour changes: the colour at entry decides.
    Level cycling(kScene);
    cycling.until([&] { return cycling.engine.time() >= 2 - 3 * kFrame; });
    ASSERT_EQ(film(cycling, "Film").color(), FilmColor::Red);
    cycling.moveInto("Red", "Film");
    cycling.run(0.3);
    EXPECT_EQ(film(cycling, "Film").color(), FilmColor::Orange);
    EXPECT_TRUE(cycling.shown("Red"));
}

// The blue quad's respawn shows the swap control even when it was hidden before, panel or not,
// and leaves the quads that rode on blue where they are.
TEST(Films, BlueRespawnShowsTheSwapControlAndDropsItsRiders) {
    for (const char* lives : {"3", "0"}) {
        SCOPED_TRACE(std::string("lives ") + lives);
        Level level(kScene);
        level.run(kFrame);
        level.get<rt::Text>("UI/lives").text = lives;
        level.obj("UI/swap").hide();
        holdColor(level, "Film", FilmColor::Red);
        level.moveInto("Blue", "Film");
        level.obj("Orange").setPosition(level.obj("Blue").position() + rt::Vec2{0, 1});
        level.obj("Orange").setParent(&level.obj("Blue"));
        level.run(0.1);
        ASSERT_FALSE(level.shown("Blue"));
        EXPECT_EQ(level.failed(), std::string(lives) == "0");
        level.until([&] { return level.shown("Blue"); });
        EXPECT_TRUE(level.shown("UI/swap"));
        EXPECT_EQ(level.obj("Orange").parent(), nullptr);
        EXPECT_TRUE(level.at("Blue", "checkpoint3"));
        EXPECT_EQ(level.bodyType("Blue"), rt::BodyType::Dynamic);
    }
}

// Any other quad's respawn restores the control as it was: hidden stays hidden.
TEST(Films, OtherRespawnsRestoreTheSwapControlAsItWas) {
    Level level(kScene);
    level.run(kFrame);
    level.obj("UI/swap").hide();
    holdColor(level, "Film", FilmColor::Blue);
    level.moveInto("Red", "Film");
    level.run(0.1);
    level.until([&] { return level.shown("Red"); });
    EXPECT_FALSE(level.shown("UI/swap"));
}

TEST(Films, LossAtZeroFailsTheLevelAndStillPutsTheQuadBack) {
    Level level(kScene);
    level.run(kFrame);
    level.get<rt::Text>("UI/lives").text = "0";
    holdColor(level, "Film", FilmColor::Red);
    level.moveInto("Orange", "Film");
    level.run(0.1);
    EXPECT_TRUE(level.failed());
    EXPECT_TRUE(level.blurOn());
    EXPECT_FALSE(level.shown("UI/swap"));
    EXPECT_EQ(level.bodyType("Orange"), rt::BodyType::Static);
    level.run(2.1);
    EXPECT_TRUE(level.shown("Orange"));
    EXPECT_TRUE(level.at("Orange", "checkpoint2"));
    EXPECT_EQ(level.bodyType("Orange"), rt::BodyType::Dynamic);
    EXPECT_TRUE(level.failed());
    EXPECT_FALSE(level.shown("UI/swap"));
    EXPECT_EQ(level.lives(), "0");
}

// Level 15: the quad comes back with nothing held.
TEST(Films, Level15FilmsReleaseTheHeldInputsAtTheRespawn) {
    struct Case {
        const char* member;
        const char* quad;
    };
    for (const Case& c : {Case{"Filmlv151", "Orange"}, Case{"FilmVioletLv15", "Red"}, Case{"FilmOrangeLv15", "Violet"}}) {
        SCOPED_TRACE(c.member);
        Level level(kScene);
        level.run(kFrame);
        if (std::string(c.member) == "Filmlv151") holdColor(level, c.member, FilmColor::Red);
        auto& held = level.get<game::Swap4ButtonLv15>("Controller");
        level.moveInto(c.quad, c.member);
        level.run(1);
        ASSERT_FALSE(level.shown(c.quad));
        EXPECT_TRUE(held.downr && held.downl && held.jump);
        level.until([&] { return level.shown(c.quad); });
        EXPECT_FALSE(held.downr);
        EXPECT_FALSE(held.downl);
        EXPECT_FALSE(held.jump);
    }
    // Film, outside level 15, has no controller to release.
    EXPECT_EQ(rt::Registry::get().find("Film")->field("s"), nullptr);
}

// Quick resets: no life, no sound; red is hidden, the others only cleared, for a short while.
TEST(QuickFilms, SendTheWrongQuadsBack) {
    struct Case {
        const char* member;
        const char* quad;
        const char* checkpoint;  // null: not taken
        double wait;
        bool frozen = false;      // static body meanwhile
        const char* log = nullptr;
    };
    const Case cases[] = {
        {"BlueFilm", "Red", "checkpoint1", 0.3},
        {"BlueFilm", "Orange", "checkpoint2", 0.25},
        {"BlueFilm", "Blue", nullptr, 0},
        {"OrangeFilm", "Red", "checkpoint1", 0.18},
        {"OrangeFilm", "Blue", "checkpoint3", 0.1, true},
        {"OrangeFilm", "Orange", nullptr, 0},
        {"RedFilm", "Orange", "checkpoint2", 0.5, false, "okay"},
        {"RedFilm", "Blue", "checkpoint3", 0.3},
        {"RedFilm", "Red", nullptr, 0},
        {"OrangeFilm", "Violet", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " and " + c.quad);
        Level level(kScene);
        ASSERT_TRUE(level.loaded);
        level.run(kFrame);
        const rt::Color own = level.get<rt::Sprite>(c.quad).color;
        // A solid film is met from the side; a trigger film by walking in.
        level.obj(c.quad).setPosition(level.obj(c.member).position() + rt::Vec2{-0.9f, -1});
        const double from = level.engine.time();
        auto gone = [&] { return !level.shown(c.quad) || level.get<rt::Sprite>(c.quad).color.a == 0; };
        level.until(gone, 0.3);
        if (!c.checkpoint) {
            level.run(1);
            EXPECT_TRUE(level.shown(c.quad));
            EXPECT_EQ(level.get<rt::Sprite>(c.quad).color, own);
            continue;
        }
        ASSERT_TRUE(gone());
        EXPECT_EQ(effectCount(level), 1);
        // Only red is hidden; the others stay in the scene, transparent.
        EXPECT_EQ(level.shown(c.quad), std::string(c.quad) != "Red");
        if (c.frozen) {
            EXPECT_EQ(level.bodyType(c.quad), rt::BodyType::Static);
        }
        const double took = level.engine.time() - from;
        const double back = level.until([&] { return !gone(); }, 1);
        EXPECT_NEAR(back, c.wait, 1.5 * kFrame);
        EXPECT_LE(took, 3 * kFrame);
        EXPECT_TRUE(level.at(c.quad, c.checkpoint));
        EXPECT_EQ(level.get<rt::Sprite>(c.quad).color, own);
        EXPECT_EQ(level.bodyType(c.quad), rt::BodyType::Dynamic);
        EXPECT_EQ(level.lives(), "3");
        EXPECT_TRUE(level.engine.device().vibrations.empty());
        if (c.log) {
            EXPECT_TRUE(logged(level, c.log));
        }
    }
}

// Quads that rode on blue stay where they are when blue is put back.
TEST(QuickFilms, BlueResetDropsItsRiders) {
    for (const char* member : {"OrangeFilm", "RedFilm"}) {
        SCOPED_TRACE(member);
        Level level(kScene);
        level.run(kFrame);
        level.obj("Blue").setPosition(level.obj(member).position() + rt::Vec2{-0.9f, -1});
        // Beside blue, outside the film.
        level.obj("Red").setPosition(level.obj("Blue").position() + rt::Vec2{-1.2f, 0});
        level.obj("Red").setParent(&level.obj("Blue"));
        level.run(0.6);
        EXPECT_EQ(level.obj("Red").parent(), nullptr);
        EXPECT_TRUE(level.at("Blue", "checkpoint3"));
        EXPECT_GT(level.obj("Red").position().x, 20);
    }
}

TEST(ColorFilm, ShowsEachFilmOneSecondInThree) {
    Level level(kScene);
    ASSERT_TRUE(level.loaded);
    auto state = [&] {
        return std::vector<bool>{level.shown("Cycle/R"), level.shown("Cycle/O"), level.shown("Cycle/B")};
    };
    level.run(kFrame);
    using V = std::vector<bool>;
    EXPECT_EQ(state(), (V{true, false, false}));  // red1 as the scene has it, the others hidden
    level.obj("Cycle/R").hide();
    level.run(2.5);
    EXPECT_EQ(state(), (V{false, false, false}));  // before the first cycle at 3
    const std::vector<std::pair<double, V>> timeline = {
        {3.1, {true, false, false}}, {3.9, {true, false, false}}, {4.1, {false, true, false}},
        {5.1, {false, false, true}}, {5.9, {false, false, true}}, {6.1, {true, false, false}},
        {7.1, {false, true, false}}, {8.1, {false, false, true}}};
    for (const auto& [at, expected] : timeline) {
        level.run(at - level.engine.time());
        EXPECT_EQ(state(), expected) << "at " << at;
    }
    // Each cycle starts in the first frame at or after its time.
    EXPECT_NEAR(level.get<game::ColorFilm>("Cycle").j, 9, 3 * kFrame);
}

}  // namespace

namespace {

// The kit's films on the project's layers: each lets through its own quad and Violet and sends
// the others back, the solid red one by its layer, the two triggers by their components.
TEST(FilmLayers, EachColourLetsThroughExactlyItsOwnQuadAndViolet) {
    struct Case {
        const char* film;
        const char* quad;
        bool passes;
    };
    const Case cases[] = {
        {"RedFilm", "Red", true},       {"RedFilm", "Violet", true},     {"RedFilm", "Orange", false},
        {"RedFilm", "Blue", false},     {"OrangeFilm", "Orange", true},  {"OrangeFilm", "Violet", true},
        {"OrangeFilm", "Red", false},   {"OrangeFilm", "Blue", false},   {"BlueFilm", "Blue", true},
        {"BlueFilm", "Violet", true},   {"BlueFilm", "Red", false},      {"BlueFilm", "Orange", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quad) + " at the " + c.film);
        Level level("tests/scenes/film_layers.json");
        ASSERT_TRUE(level.loaded);
        const float x = level.obj(c.film).position().x;
        level.obj(c.quad).setPosition({x - 2, 0.5f});
        auto& body = level.get<rt::Body>(c.quad);
        // Walk it in until it is through or has been put back (then it stays put).
        // No controller holds it: it slides until stopped, so stop it once through or put back.
        auto walking = [&] {
            const float now = level.obj(c.quad).position().x;
            return now > x - 3 && now < x + 1.2f;
        };
        for (int i = 0; i < 90 && walking(); ++i) {
            body.setVelocity({6, body.velocity().y});
            level.run(kFrame);
        }
        body.setVelocity({0, 0});
        level.run(1);  // the slowest reset is back within half a second
        const float at = level.obj(c.quad).position().x;
        EXPECT_TRUE(level.shown(c.quad));
        if (c.passes) {
            EXPECT_GT(at, x + 1) << "walked through";
        } else {
            EXPECT_LT(at, -5) << "sent back to its checkpoint";
        }
    }
}

}  // namespace
