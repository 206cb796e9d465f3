#pragma once
// Colour films: coloured barriers that let through only the quad of their own colour.
//
// Lethal films take a quad of the wrong colour through the lives counter (one implementation,
// a row per member: the quads, their fields and checkpoints, which colour takes which quad).
// Quick-reset films only send a quad back to its checkpoint (one implementation, a row per
// member). ColorFilm shows three quick-reset films in turn.
#include <array>
#include <vector>

#include "game/quads/swap_controller.h"
#include "game/flow/losses.h"

namespace game {

// The three colours a cycling film runs through, in order; None: a colour it does not know.
enum class FilmColor { Red, Orange, Blue, None };

// Colour equality with a tiny tolerance on every component.
bool sameColor(const rt::Color& a, const rt::Color& b);

// ---- Lethal films ----------------------------------------------------------------------

// One quad a lethal film can take: its tag, the names of its fields, its checkpoint.
struct FilmSlot {
    const char* tag;
    const char* node;    // its position node: what is moved at the respawn
    const char* body;
    const char* object;  // hidden and shown
    int checkpoint;      // index into FilmRow::checkpoints
};

struct FilmRow {
    std::vector<FilmSlot> slots;          // field order
    std::vector<const char*> checkpoints; // names, in field order
    bool cycles = false;                  // film, timebtwncolor and the reference colours
    // Cycling films: the tags taken at red, orange and blue. Fixed films take every slot's tag.
    std::array<std::vector<const char*>, 3> takenAt = {};
    bool releasesInputs = false;          // `s`: the held inputs are released at the respawn
};

class FilmFamily : public LethalDevice {
public:
    using Row = FilmRow;
    rt::Ref<rt::Sprite> film;
    float timebtwncolor = 2;
    // What a member keeps of one quad of its row; the row names the fields.
    struct Quad {
        rt::Ref<rt::Node> node;
        rt::Ref<rt::Body> body;
        rt::Ref<rt::Object> object;
    };
    std::array<Quad, 3> quads;
    std::array<rt::Ref<rt::Node>, 3> checkpoints;  // named by the row's checkpoints
    rt::Ref<rt::Sprite> colororange, colorblue, colorred;
    rt::Ref<Swap4ButtonLv15> s;  // level 15's controller

    FilmColor color() const;  // the film's current colour, among the three references
    void onStart() override;
    void onStep() override;
    void onTriggerEnter(const rt::Contact& other) override;

protected:
    explicit FilmFamily(const FilmRow& row) : row_(row) {}
    void paintAs(const rt::Sprite& reference);
    template <class C>
    static void declareFields(rt::Declare<C>& d, const FilmRow& row);

private:
    bool takes(const char* tag) const;
    void take(size_t slot);
    const FilmRow& row_;
};

template <class C>
void FilmFamily::declareFields(rt::Declare<C>& d, const FilmRow& row) {
    using F = FilmFamily;
    d.doc("A colour film: a quad of another colour that enters it is lost and put back at its checkpoint.");
    if (row.cycles)
        d.field("film", &F::film, "the film's sprite; its colour is the film's colour")
            .field("timebtwncolor", &F::timebtwncolor, "game time of the next colour change");
    declareEffect(d);
    for (size_t i = 0; i < row.slots.size(); ++i)
        d.slot(row.slots[i].node, &F::quads, i, &Quad::node, "a quad's position node, moved at the respawn",
               rt::tagged(row.slots[i].tag));
    for (size_t i = 0; i < row.checkpoints.size(); ++i)
        d.slot(row.checkpoints[i], &F::checkpoints, i, "a respawn point", rt::role(row.checkpoints[i]));
    for (size_t i = 0; i < row.slots.size(); ++i)
        d.slot(row.slots[i].body, &F::quads, i, &Quad::body, "a quad's body", rt::tagged(row.slots[i].tag));
    for (size_t i = 0; i < row.slots.size(); ++i)
        d.slot(row.slots[i].object, &F::quads, i, &Quad::object, "a quad's scene object", rt::tagged(row.slots[i].tag));
    declareShared(d, false);
    if (row.cycles)
        d.field("colororange", &F::colororange, "reference sprite: the orange colour")
            .field("colorblue", &F::colorblue, "reference sprite: the blue colour")
            .field("colorred", &F::colorred, "reference sprite: the red colour");
    declareSwapState(d);
    if (row.releasesInputs) d.field("s", &F::s, "the level controller whose held inputs the respawn releases");
}

RT_MEMBER(Film, FilmFamily)
RT_MEMBER(Filmlv151, FilmFamily)
RT_MEMBER(FilmVioletLv15, FilmFamily)
RT_MEMBER(FilmOrangeLv15, FilmFamily)

// ---- Quick-reset films -----------------------------------------------------------------

enum class QuickQuad {
    Hidden,  // the red quad: its object is hidden, then shown
    Cleared, // a sprite set fully transparent, then its colour restored
};

// What a quick-reset film does to one quad.
struct QuickTake {
    const char* tag;
    int quad;                 // 0 red (object), 1 orange (sprite), 2 blue (sprite)
    double wait;              // seconds before the quad is put back
    bool freezes = false;     // the quad's body static meanwhile, dynamic when put back
    bool dropsRiders = false; // red and orange detached from any parent before it is put back
    const char* log = nullptr;
};

struct QuickFilmRow {
    bool hasBlue = false;     // blueplayer (and bp when a take freezes)
    bool hasBlueBody = false;
    std::vector<int> checkpoints; // 1 to 3, in field order
    std::vector<QuickTake> takes;
    bool onContact = false;   // solid: reacts to a contact's start, not to a trigger entry
};

class QuickFilmFamily : public rt::Component {
public:
    using Row = QuickFilmRow;
    rt::Ref<rt::Object> redplayer;
    rt::Ref<rt::Sprite> orangeplayer, blueplayer;
    rt::Ref<rt::Body> bp;
    std::array<rt::Ref<rt::Node>, 3> checkpoints;  // checkpoint1 to checkpoint3, those the row names
    rt::TemplateRef effect;

    void onStart() override;
    void onTriggerEnter(const rt::Contact& other) override;
    void onContactBegin(const rt::Contact& other) override;

protected:
    explicit QuickFilmFamily(const QuickFilmRow& row) : row_(row) {}
    template <class C>
    static void declareFields(rt::Declare<C>& d, const QuickFilmRow& row);

private:
    void met(const rt::Contact& other);
    rt::Sequence reset(const QuickTake& take);
    rt::Color o_, b_;  // the orange and blue quads' own colours, copied at the start
    const QuickFilmRow& row_;
};

template <class C>
void QuickFilmFamily::declareFields(rt::Declare<C>& d, const QuickFilmRow& row) {
    using F = QuickFilmFamily;
    static constexpr const char* cpNames[] = {"checkpoint1", "checkpoint2", "checkpoint3"};
    d.doc("A quick-reset film: a quad of another colour is sent back to its checkpoint, no life lost.")
        .field("redplayer", &F::redplayer, "the red quad")
        .field("orangeplayer", &F::orangeplayer, "the orange quad's sprite");
    if (row.hasBlue) d.field("blueplayer", &F::blueplayer, "the blue quad's sprite");
    if (row.hasBlueBody) d.field("bp", &F::bp, "the blue quad's body");
    for (int c : row.checkpoints) d.slot(cpNames[c - 1], &F::checkpoints, size_t(c - 1), "a respawn point");
    d.field("effect", &F::effect, "spawned at the film when it takes a quad");
}

RT_MEMBER(BlueFilm, QuickFilmFamily)
RT_MEMBER(OrangeFilm, QuickFilmFamily)
RT_MEMBER(RedFilm, QuickFilmFamily)

// Shows three films in turn, one second each: red1, then orange, then blue.
class ColorFilm : public rt::Component {
    RT_COMPONENT(ColorFilm)
public:
    rt::Ref<rt::Object> red1, orange, blue;
    float j = 3;  // game time of the next cycle
    static void declare(rt::Declare<ColorFilm>& d);
    void onStart() override;
    void onFrame() override;

private:
    rt::Sequence cycle();
};

}  // namespace game
