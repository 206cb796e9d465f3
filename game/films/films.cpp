#include "game/films/films.h"

#include <cmath>
#include <string_view>

#include "runtime/engine.h"

namespace game {

// ---- The family's tables ---------------------------------------------------------------

// Film: red, orange and blue quads; each colour takes the other two.
const FilmRow kFilm{
    .slots = {{"RedPlayer", "redplayer", "rr", "red", 0},
              {"OrangePlayer", "orangeplayer", "oo", "op", 1},
              {"BluePLayer", "blueplayer", "bb", "bp", 2}},
    .checkpoints = {"checkpoint1", "checkpoint2", "checkpoint3"},
    .cycles = true,
    .takenAt = {{{"OrangePlayer", "BluePLayer"}, {"BluePLayer", "RedPlayer"}, {"RedPlayer", "OrangePlayer"}}},
};
// Level 15: violet passes every colour; at blue only violet passes.
const FilmRow kFilmlv151{
    .slots = {{"RedPlayer", "redplayer", "rd", "red", 0}, {"OrangePlayer", "orangeplayer", "oo", "op", 1}},
    .checkpoints = {"checkpoint1", "checkpoint2"},
    .cycles = true,
    .takenAt = {{{"OrangePlayer"}, {"RedPlayer"}, {"RedPlayer", "OrangePlayer"}}},
    .releasesInputs = true,
};
// Violet film: orange goes back to checkpoint1, red to checkpoint2.
const FilmRow kFilmVioletLv15{
    .slots = {{"RedPlayer", "redplayer", "rr", "red", 1}, {"OrangePlayer", "orangeplayer", "oo", "op", 0}},
    .checkpoints = {"checkpoint1", "checkpoint2"},
    .releasesInputs = true,
};
// Does not cycle, so it takes violet at every entry.
const FilmRow kFilmOrangeLv15{
    .slots = {{"VioletPlayer", "v", "vp", "violet", 0}},
    .checkpoints = {"checkpoint"},
    .releasesInputs = true,
};

// Quick-reset films. Quads: 0 red (object), 1 orange (sprite), 2 blue (sprite).
const QuickFilmRow kBlueFilm{
    .checkpoints = {1, 2},
    .takes = {{"RedPlayer", 0, 0.3}, {"OrangePlayer", 1, 0.25}},
};
// A take's quad number plus one is its checkpoint number, so quads 0 and 2 need checkpoints 1 and
// 3 listed. The blue take freezes its quad, which needs hasBlueBody so that bp is declared.
const QuickFilmRow kOrangeFilm{
    .hasBlue = true,
    .hasBlueBody = true,
    .checkpoints = {1, 3},
    .takes = {{"RedPlayer", 0, 0.18}, {"BluePLayer", 2, 0.1, true, true}},
};
const QuickFilmRow kRedFilm{
    .hasBlue = true,
    .checkpoints = {2, 3},
    .takes = {{"OrangePlayer", 1, 0.5, false, false, "okay"}, {"BluePLayer", 2, 0.3, false, true}},
    .onContact = true,
};

bool sameColor(const rt::Color& a, const rt::Color& b) {
    constexpr float kTolerance = 1e-4f;
    return std::abs(a.r - b.r) < kTolerance && std::abs(a.g - b.g) < kTolerance &&
           std::abs(a.b - b.b) < kTolerance && std::abs(a.a - b.a) < kTolerance;
}

namespace {

constexpr double kFilmRespawn = 2;  // seconds from the vanishing to the respawn
constexpr double kColorHold = 2;    // seconds each colour holds

bool isTag(const char* a, const std::string& b) { return std::string_view(a) == b; }

}  // namespace

// ---- Lethal films ----------------------------------------------------------------------

FilmColor FilmFamily::color() const {
    const rt::Color c = film->color;
    // Tested in this order, so if two reference sprites share a colour the earlier one wins.
    if (sameColor(c, colorred->color)) return FilmColor::Red;
    if (sameColor(c, colororange->color)) return FilmColor::Orange;
    if (sameColor(c, colorblue->color)) return FilmColor::Blue;
    return FilmColor::None;
}

// A cycling film takes its reference's colour and mark together, so it shows whose it is now.
void FilmFamily::paintAs(const rt::Sprite& reference) {
    film->color = reference.color;
    film->mark = reference.mark;
}

void FilmFamily::onStart() {
    if (row_.cycles) paintAs(*colorred);
}

// One step a tick once its time has come; a colour it does not know stays for good.
void FilmFamily::onStep() {
    if (!row_.cycles || time() < timebtwncolor) return;
    timebtwncolor = static_cast<float>(time() + kColorHold);
    switch (color()) {
        case FilmColor::Red: paintAs(*colororange); break;
        case FilmColor::Orange: paintAs(*colorblue); break;
        case FilmColor::Blue: paintAs(*colorred); break;
        case FilmColor::None: break;
    }
}

// Judged by the colour at the moment of entry only.
bool FilmFamily::takes(const char* tag) const {
    if (!row_.cycles) return true;
    const FilmColor c = color();
    // Must come before the lookup: None has the value 3, while takenAt has only entries 0 to 2.
    if (c == FilmColor::None) return false;
    // The enum's order is the index. For kFilm at orange, entry 1 lists blue and red, so the
    // orange quad passes.
    for (const char* t : row_.takenAt[static_cast<size_t>(c)])
        if (std::string_view(t) == tag) return true;
    return false;
}

void FilmFamily::onTriggerEnter(const rt::Contact& other) {
    for (size_t i = 0; i < row_.slots.size(); ++i)
        if (isTag(row_.slots[i].tag, other.tag())) {
            if (takes(row_.slots[i].tag)) take(i);
            return;
        }
}

void FilmFamily::take(size_t slot) {
    const FilmSlot& quad = row_.slots[slot];
    LossPlan loss{.quads = {{quads[slot].object, quads[slot].body, checkpoints[quad.checkpoint], quads[slot].node}},
                  .delay = kFilmRespawn};
    if (isTag(quad.tag, "BluePLayer")) {
        // The blue quad's own listener may have recorded the control a second time: show it
        // directly. Quads that rode on blue stay where they are.
        loss.swap = SwapOnRespawn::RestoreThenShow;
        loss.riders = {Place(quads[0].node), Place(quads[1].node)};
    }
    // A held button does not carry over to the quad that comes back.
    if (row_.releasesInputs)
        loss.afterPutBack = [this] {
            s->onPointerUpR();
            s->onPointerUpL();
            s->jumpUp();
        };
    lose(std::move(loss));
}

// ---- Quick-reset films -----------------------------------------------------------------

void QuickFilmFamily::onStart() {
    // Saved once, before any reset. Saving inside reset would let a second touch during the wait
    // record the transparent colour as the quad's own.
    o_ = orangeplayer->color;
    if (row_.hasBlue) b_ = blueplayer->color;
}

void QuickFilmFamily::onTriggerEnter(const rt::Contact& other) {
    if (!row_.onContact) met(other);
}

void QuickFilmFamily::onContactBegin(const rt::Contact& other) {
    if (row_.onContact) met(other);
}

void QuickFilmFamily::met(const rt::Contact& other) {
    // The sequence holds a reference to this entry across its wait. That works because the rows
    // are constants that outlive it; a local copy of the take would be gone by then.
    for (const QuickTake& t : row_.takes)
        if (isTag(t.tag, other.tag())) return start(reset(t));
}

// A cleared quad stays in the scene, collider and all, until it is moved.
rt::Sequence QuickFilmFamily::reset(const QuickTake& take) {
    const rt::Color clear{0, 0, 0, 0};
    engine().guarded(this, [&] { scene().spawn(effect, object().position(), 0); });
    engine().guarded(this, [&] {
        if (take.quad == 0) redplayer->hide();
        else (take.quad == 1 ? orangeplayer : blueplayer)->color = clear;
    });
    if (take.freezes) engine().guarded(this, [&] { bp->setBodyType(rt::BodyType::Static); });

    co_await rt::wait(take.wait);

    if (take.dropsRiders) {
        engine().guarded(this, [&] { redplayer->setParent(nullptr); });
        engine().guarded(this, [&] { orangeplayer->object().setParent(nullptr); });
    }
    engine().guarded(this, [&] {
        if (take.quad == 0) {
            redplayer->setPosition(checkpoints[0]->position());
            redplayer->show();
        } else if (take.quad == 1) {
            orangeplayer->object().setPosition(checkpoints[1]->position());
            orangeplayer->color = o_;
        } else {
            blueplayer->object().setPosition(checkpoints[2]->position());
            blueplayer->color = b_;
        }
    });
    if (take.freezes) engine().guarded(this, [&] { bp->setBodyType(rt::BodyType::Dynamic); });
    if (take.log) engine().log().write(take.log);
}

// ---- ColorFilm -------------------------------------------------------------------------

void ColorFilm::declare(rt::Declare<ColorFilm>& d) {
    d.doc("Shows three films in turn, one second each, in a three-second cycle.")
        .field("red1", &ColorFilm::red1, "the first film (red)")
        .field("orange", &ColorFilm::orange, "the second film")
        .field("blue", &ColorFilm::blue, "the third film")
        .field("j", &ColorFilm::j, "game time of the next cycle");
}

// Leaves only the first film of the three to be seen until the first cycle starts.
void ColorFilm::onStart() {
    orange->hide();
    blue->hide();
}

void ColorFilm::onFrame() {
    // With j at 3, red1 shows at 3 s, orange at 4 s and blue at 5 s, and the next cycle starts at
    // 6 s. The sequence lasts two seconds, so it ends before another is started.
    if (time() < j) return;
    red1->show();
    orange->hide();
    blue->hide();
    j = static_cast<float>(time() + 3);
    start(cycle());
}

rt::Sequence ColorFilm::cycle() {
    co_await rt::wait(1);
    red1->hide();
    orange->show();
    co_await rt::wait(1);
    red1->hide();
    orange->hide();
    // Blue stays on when the sequence ends; onFrame hides it at the start of the next cycle.
    blue->show();
}

RT_REGISTER(Film);
RT_REGISTER(Filmlv151);
RT_REGISTER(FilmVioletLv15);
RT_REGISTER(FilmOrangeLv15);
RT_REGISTER(BlueFilm);
RT_REGISTER(OrangeFilm);
RT_REGISTER(RedFilm);
RT_REGISTER(ColorFilm);

}  // namespace game
