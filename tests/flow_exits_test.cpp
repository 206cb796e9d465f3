// Level exits: what each accepts, how it freezes and counts the quads, and the saved progress.
#include "flow_harness.h"
#include "game/flow/exits.h"
#include "runtime/physics.h"

#include <map>

namespace {

// "Q" + digit; (gcc 12 warns wrongly on "Q" + std::to_string at -O2.)
std::string named(const char* prefix, size_t i) {
    std::string s(prefix);
    // Adds a single character, so i must be 0 to 9; the largest value passed here is 9, the x of
    // Q3. An empty prefix gives the bare digit.
    s += static_cast<char>('0' + i);
    return s;
}

// The HUD and panel an exit switches, the blur, four quads Q0..Q3 with their swap buttons, a
// visitor whose tag each case sets, and one exit whose fields are wired from its declaration.
const game::ExitRow& rowOf(const std::string& type) {
    // Built once and holding pointers to the game's own rows. A type that is not listed makes at()
    // throw, so an exit has to be added here before a case can use it.
    static const std::map<std::string, const game::ExitRow*> rows = {
        {"EndLv2", &game::kEndLv2},   {"EndLv6", &game::kEndLv6},   {"EndLv8", &game::kEndLv8},
        {"EndLv9", &game::kEndLv9},   {"EndLv11", &game::kEndLv11}, {"EndLv13", &game::kEndLv13}};
    return *rows.at(type);
}

// Takes the field names from the exit's own row, so the scene follows the declaration: slot 1
// wires its body and collider fields to Q1 and its button field to Buttons/B1.
std::string exitScene(const std::string& type) {
    std::string fields = R"(, "Currentlv": "Canvas/Currentlv", "LvCompleted": "Canvas/LvCompleted")";
    const auto& slots = rowOf(type).slots;
    for (size_t i = 0; i < slots.size(); ++i) {
        const std::string q = "\"" + named("Q", i) + "\"";
        fields += std::string(", \"") + slots[i].body + "\": " + q + ", \"" + slots[i].collider + "\": " + q +
                  ", \"" + slots[i].button + "\": \"" + named("Buttons/B", i) + "\"";
        // n moves on only for circle names that are set, so the suffixes have no gaps: two circles
        // in slot 1 become Q1#0 and Q1#1, even with a null entry between them.
        int n = 0;
        for (const char* c : slots[i].circles)
            if (c) fields += std::string(", \"") + c + "\": \"" + named("Q", i) + "#" + named("", static_cast<size_t>(n++)) + "\"";
    }
    std::string quads;
    // The quads stand at x 0, 3, 6 and 9, well away from the exit at 20 and the visitor at 40, so
    // only touch() delivers an arrival. Each entry ends in a comma, so another object must follow
    // the list in the JSON.
    for (int i = 0; i < 4; ++i)
        quads += R"({"name": ")" + named("Q", static_cast<size_t>(i)) + R"(", "position": [)" + named("", static_cast<size_t>(i * 3)) +
                 R"(, 5], "body": {"gravityScale": 1}, "box": {}, "components": [{"type": "CircleCollider"}, {"type": "CircleCollider"}, {"type": "CircleCollider"}]},)";
    return R"({"objects": [
      {"name": "Blur", "blur": {"enabled": false}},
      {"name": "Canvas", "canvas": {}, "children": [{"name": "Currentlv"}, {"name": "LvCompleted", "shown": false}]},
      {"name": "Buttons", "children": [{"name": "B0"}, {"name": "B1"}, {"name": "B2"}, {"name": "B3"}]},
      )" + quads + R"(
      {"name": "Visitor", "position": [40, 0], "box": {}},
      {"name": "Exit", "position": [20, 0], "box": {}, "components": [{"type": ")" + type + "\"" + fields + R"(}]}
    ]})";
}

struct ExitRun : flow::Run {
    // 9 is the number the exit saves on completion. The default of -1 for saved stands for no
    // earlier progress.
    explicit ExitRun(const std::string& type, int saved = -1) {
        load(test::writeFile(type + ".json", exitScene(type)), 9, saved);
        // The exit must stay the last component of its object, after the box, for back() to find
        // it. A type not derived from CountingExit would leave the pointer null.
        exit = dynamic_cast<game::CountingExit*>(obj("Exit")->components().back().get());
    }
    // A contact begins with a collider of that tag.
    void touch(const std::string& tag) {
        rt::Object* v = obj("Visitor");
        v->tag = tag;
        rt::Contact c;
        c.other = v->get<rt::BoxCollider>();
        // The handler is called directly, so its effects can be checked without running a frame.
        // The tag alone picks the slot; the quad that gets frozen is never the object in the
        // contact.
        exit->onContactBegin(c);
    }
    bool frozen(int q) { return get<rt::Body>(named("Q", q))->bodyType() == rt::BodyType::Static; }
    game::CountingExit* exit = nullptr;
};

struct TagCase {
    const char* exit;
    const char* tag;
    int slot;  // -1: ignored
};

TEST(CountingExits, EachMemberSortsTagsIntoItsSlots) {
    // Two tags may share a slot, as violet and blue do in EndLv6. The blue tag is spelt with a
    // capital L, and the cases must use exactly that string.
    const TagCase cases[] = {
        {"EndLv2", "RedPlayer", 0},    {"EndLv2", "VioletPlayer", 1}, {"EndLv2", "OrangePlayer", -1},
        {"EndLv2", "BluePLayer", -1},  {"EndLv6", "VioletPlayer", 1}, {"EndLv6", "BluePLayer", 1},
        {"EndLv6", "OrangePlayer", 2}, {"EndLv8", "BluePLayer", 1},   {"EndLv8", "VioletPlayer", -1},
        {"EndLv9", "BluePLayer", 1},   {"EndLv9", "OrangePlayer", 2}, {"EndLv9", "VioletPlayer", 3},
        {"EndLv11", "RedPlayer", 0},   {"EndLv11", "OrangePlayer", 1}, {"EndLv11", "VioletPlayer", -1},
        {"EndLv13", "VioletPlayer", 1}, {"EndLv13", "Enemy", -1},     {"EndLv13", "BluePLayer", -1},
    };
    for (const auto& c : cases) {
        ExitRun g(c.exit);
        g.touch(c.tag);
        // With slot -1 the comparison is false for all four quads, so an ignored tag must freeze
        // none of them.
        for (int q = 0; q < 4; ++q) EXPECT_EQ(g.frozen(q), q == c.slot) << c.exit << " " << c.tag << " Q" << q;
        EXPECT_EQ(g.exit->players, c.slot >= 0 ? 1 : 0) << c.exit << " " << c.tag;
    }
}

TEST(CountingExits, AnArrivingQuadIsFrozenLosesItsButtonAndLetsOthersThrough) {
    struct Case {
        const char* exit;
        const char* tag;
        int slot;
        float gravity;  // the body's gravity scale afterwards
        int triggers;   // colliders of the quad made triggers
    };
    const Case cases[] = {
        {"EndLv2", "RedPlayer", 0, 1, 1},    {"EndLv6", "RedPlayer", 0, 0, 1},
        {"EndLv9", "RedPlayer", 0, 1, 1},    {"EndLv9", "BluePLayer", 1, 0, 4},
        {"EndLv13", "OrangePlayer", 2, 0, 1},
    };
    for (const auto& c : cases) {
        ExitRun g(c.exit);
        // The quad is set moving first; otherwise a zero velocity afterwards would prove nothing.
        g.get<rt::Body>(named("Q", c.slot))->setVelocity({3, 3});
        g.touch(c.tag);
        g.frames(1);
        auto* body = g.get<rt::Body>(named("Q", c.slot));
        EXPECT_EQ(body->velocity().x, 0) << c.exit << " " << c.tag;
        EXPECT_EQ(body->getGravityScale(), c.gravity) << c.exit << " " << c.tag;
        EXPECT_EQ(g.engine.scene()->findByPath(named("Buttons/B", c.slot)), nullptr) << c.exit << " button";
        // A quad has one box and three circles, so 4 means that all its colliders let others
        // through, and 1 that just one of them does.
        int triggers = 0;
        for (auto* col : g.obj(named("Q", c.slot))->getAll<rt::Collider>()) triggers += col->isTrigger;
        EXPECT_EQ(triggers, c.triggers) << c.exit << " " << c.tag;
        EXPECT_FALSE(g.shown("Canvas/LvCompleted")) << "one quad is not the whole team";
    }
}

TEST(CountingExits, ThePanelComesInTheFrameTheCountIsReachedAndProgressIsSaved) {
    // Starts from a saved 4, so the value shows when the exit writes: still 4 after two arrivals
    // and five frames, then 9 one frame after the third.
    ExitRun g("EndLv6", 4);
    g.touch("RedPlayer");
    g.touch("BluePLayer");
    g.frames(5);
    EXPECT_TRUE(g.shown("Canvas/Currentlv"));
    EXPECT_EQ(g.engine.prefs().getInt("SavedScene"), 4);
    g.touch("OrangePlayer");
    g.frames(1);
    EXPECT_FALSE(g.shown("Canvas/Currentlv"));
    EXPECT_TRUE(g.shown("Canvas/LvCompleted"));
    EXPECT_TRUE(g.get<rt::BlurEffect>("Blur")->on());
    EXPECT_EQ(g.engine.prefs().getInt("SavedScene"), 9);
}

// End_Game: the red or orange quad finishes at once; saving never lowers what is kept.
struct EndGameCase {
    const char* tag;
    int saved;      // -1: nothing saved
    bool finishes;
    int savedAfter;
};

TEST(EndGame, TheRedOrOrangeQuadFinishesAndTheSavedSceneNeverGoesDown) {
    // The level's number is 4 and the larger value is kept: nothing saved or 2 becomes 4, while 8
    // stays 8. Tags that do not finish leave the saved value alone.
    const EndGameCase cases[] = {
        {"RedPlayer", -1, true, 4},  {"OrangePlayer", 2, true, 4}, {"RedPlayer", 8, true, 8},
        {"VioletPlayer", -1, false, -1}, {"Enemy", 3, false, 3},
    };
    // Door, visitor and red quad stand apart, so the direct call below is the only entry. The file
    // is written once, and each case loads it into a fresh run.
    const std::string file = test::writeFile("end.json", R"({"objects": [
      {"name": "Blur", "blur": {"enabled": false}},
      {"name": "Canvas", "canvas": {}, "children": [{"name": "Currentlv"}, {"name": "LvCompleted", "shown": false}]},
      {"name": "Red", "position": [0, 0], "box": {}},
      {"name": "Visitor", "position": [9, 0], "box": {}},
      {"name": "Door", "position": [5, 0], "box": {"isTrigger": true},
       "components": [{"type": "End_Game", "Currentlv": "Canvas/Currentlv", "LvCompleted": "Canvas/LvCompleted", "redplayer": "Red"}]}
    ]})");
    for (const auto& c : cases) {
        flow::Run g(file, 4, c.saved);
        rt::Object* v = g.obj("Visitor");
        v->tag = c.tag;
        rt::Contact contact;
        contact.other = v->get<rt::BoxCollider>();
        g.get<game::End_Game>("Door")->onTriggerEnter(contact);
        EXPECT_EQ(g.shown("Canvas/LvCompleted"), c.finishes) << c.tag;
        EXPECT_EQ(g.shown("Canvas/Currentlv"), !c.finishes) << c.tag;
        // Red is hidden whichever of the two tags finishes, because the door hides the object
        // wired to it and not the one that entered.
        EXPECT_EQ(g.shown("Red"), !c.finishes) << c.tag;
        EXPECT_EQ(g.get<rt::BlurEffect>("Blur")->on(), c.finishes) << c.tag;
        // The fallback of -1 tells a key that was never written from a real saved number.
        EXPECT_EQ(g.engine.prefs().getInt("SavedScene", -1), c.savedAfter) << c.tag << " saved " << c.saved;
    }
}

}  // namespace
