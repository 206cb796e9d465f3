// The level kit: a level extends the base level, its reference fields take their roles and
// tags, templates take parameters, and the strict check and the formatter hold the files to it.
#include <sstream>

#include "harness.h"
#include "runtime/runner.h"
#include "runtime/scene_file.h"

namespace {

using rt::json;

// A field of the first component of a kind on an object, as the dump writes it.
json field(test::Game& g, const std::string& path, const std::string& type, const std::string& name) {
    // The first component whose type name matches wins. The field is looked up in the type's own
    // description and must exist there, as the result is used at once.
    for (auto& c : g.obj(path)->components())
        if (type == c->typeName()) return c->type().field(name)->write(*c);
    // Recording the failure matters because the null returned below would otherwise satisfy the
    // checks that expect an empty field.
    ADD_FAILURE() << "no " << type << " on " << path;
    return {};
}

// The kit's test templates beside the test's own scene files, where a scene finds its own.
void kitTemplates() {
    // Several tests and every check() call come through here, and copy_file fails on an existing
    // target unless told to overwrite. The target is made by joining strings, so tempDir() has to
    // end in a separator.
    for (const char* f : {"sized_ground_template.json", "tinted_wall_template.json"})
        std::filesystem::copy_file(std::string(QUADS_SOURCE_DIR) + "/tests/scenes/" + f, test::tempDir() + f,
                                   std::filesystem::copy_options::overwrite_existing);
}

// Writes the text to kit.json and returns the loader's complaints, one string each; an empty list
// means none. Engine and loader are new for each call, so no state carries over, but the file is
// overwritten each time.
std::vector<std::string> check(const std::string& text, bool strict = true) {
    kitTemplates();
    rt::Engine engine;
    rt::SceneLoader loader(engine);
    // Has to be set before check() runs.
    loader.strict = strict;
    return loader.check(test::writeFile("kit.json", text));
}

// The least a level on the base brings: red, its checkpoint, and a device to wire.
const char* kLevel = R"({"extends": "templates/level.json", "roles": {"VioletPlayer": null},
  "overrides": {"Main Camera": {"camera": {"orthoSize": 7}}},
  "objects": [
   {"name": "Checkpoints", "children": [{"name": "checkpoint1", "position": [3, 0.5]}]},
   {"template": "templates/red.json", "components": [{"type": "AudioSource"}, {"type": "Red_Player", "dialoglv1": null, "anim1": null, "moveanim": null, "movejump": null, "anim2": null}]},
   {"name": "Pit", "template": "templates/spikes.json", "components": [{"type": "Spikes", "swap": null}]},
   {"name": "Fragment1", "template": "templates/collectible.json"},
   {"name": "Fragment2", "template": "templates/collectible.json"},
   {"name": "Fragment3", "template": "templates/collectible.json"}
  ]})";

TEST(LevelKit, ALevelOnTheBaseIsWiredByRolesAndTagsAndOverridesByPath) {
    test::Game g(test::writeFile("kit.json", kLevel));
    ASSERT_TRUE(g.loaded);
    // A reference field is written as the path of the object it points to, so wiring can be
    // compared as strings.
    EXPECT_EQ(field(g, "Pit", "Spikes", "t"), "Canvas/Currentlv/Lives") << "a role";
    EXPECT_EQ(field(g, "Pit", "Spikes", "rp"), "Red") << "the row's tag";
    EXPECT_EQ(field(g, "Pit", "Spikes", "checkpoint1"), "Checkpoints/checkpoint1");
    EXPECT_EQ(field(g, "Pit", "Spikes", "effect"), "templates/effects/loss.json") << "a role of a template field";
    // The level sets the role VioletPlayer to null, which makes the default an empty reference and
    // not an error.
    EXPECT_TRUE(field(g, "Pit", "Spikes", "violetplayer").is_null()) << "the level has no violet quad";
    EXPECT_TRUE(field(g, "Pit", "Spikes", "swap").is_null()) << "an explicit null stays empty";
    EXPECT_EQ(field(g, "Red", "Red_Player", "groundcheck1"), "Red/GroundCheck") << "a path below a role";
    EXPECT_EQ(field(g, "Collectibles", "CollectiblesManager", "c33"), "Fragment3");
    EXPECT_EQ(field(g, "Main Camera", "Camera", "orthoSize"), 7) << "the level's override";
    // The override names only orthoSize, so this shows that it is merged into the base's camera
    // and does not replace it.
    EXPECT_EQ(field(g, "Main Camera", "Camera", "background"), json::array({0.5569, 0.7725, 0.9098, 1})) << "the base's";
    EXPECT_TRUE(g.obj("Canvas/panel")->get<rt::Component>() != nullptr);
    // Comparing with an empty list, instead of asking empty(), prints the complaints when it
    // fails.
    EXPECT_EQ(check(kLevel), std::vector<std::string>{}) << "strict-clean";
}

TEST(LevelKit, ADefaultThatFindsNoneOrSeveralIsAnErrorNamingTheField) {
    struct Case {
        const char* name;
        // A string and not a pointer, because three of the texts are joined with `spikes` at run
        // time and a pointer into such a temporary would dangle.
        std::string text;
        const char* expected;
    };
    // Gives no field at all, so each reference has to come from its default.
    const std::string spikes = R"({"name": "Pit", "template": "templates/spikes.json", "components": [{"type": "Spikes"}]})";
    const Case cases[] = {
        {"a role the level lacks",
         R"({"roles": {"red": "Red"}, "objects": [{"template": "templates/red.json"}, )" + spikes + "]}",
         "object 'Pit': Spikes.effect: its default, the role 'losseffect', is not among the level's roles"},
        {"a tag nothing has",
         R"({"extends": "templates/level.json", "roles": {"VioletPlayer": null}, "objects": [)" + spikes + "]}",
         "object 'Pit': Spikes.redplayer: its default, the one object tagged 'RedPlayer', is missing"},
        {"a tag two objects have",
         R"({"extends": "templates/level.json", "roles": {"VioletPlayer": null}, "objects": [{"template": "templates/red.json"},
             {"template": "templates/red.json", "name": "Red2"}, )" + spikes + "]}",
         "Spikes.redplayer: its default, the one object tagged 'RedPlayer', 2 objects have that tag"},
        {"a role that names two objects",
         R"({"roles": {"lives": "Lives"}, "objects": [{"name": "Lives"}, {"name": "Lives"},
             {"name": "T", "components": [{"type": "Enemy"}]}]})",
         "object 'T': Enemy.t: 2 objects are named 'Lives' (its default, the role 'lives')"},
        {"a role that names no object",
         R"({"roles": {"lives": "Canvas/Lives"}, "objects": [{"name": "T", "components": [{"type": "Enemy"}]}]})",
         "object 'T': Enemy.t: no object 'Canvas/Lives' (its default, the role 'lives')"},
    };
    for (const auto& c : cases) {
        // Not strict: a default that cannot be resolved is an error in the ordinary check too.
        const auto errors = check(c.text, false);
        // A bare Spikes can fail on several fields at once, so the expected line may stand
        // anywhere in the list. Only the first complaint is printed on failure.
        bool found = false;
        for (auto& e : errors) found = found || e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.name << ": got " << (errors.empty() ? "nothing" : errors.front());
    }
}

TEST(LevelKit, TheStrictCheckGivesOneClearLineForEachKindOfWiringMistake) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    // None of these texts extends the base or gives roles. The spike sets rp to null, which counts
    // as an answer, so rp is absent from the list of unwired fields; the rest are gathered in a
    // single line.
    const Case cases[] = {
        {"two objects of a referenced name",
         R"({"objects": [{"name": "Target"}, {"name": "Target"}, {"name": "Cam", "vcam": {"follow": "Target"}}]})",
         "object 'Cam': VirtualCamera.follow: 2 objects are named 'Target'"},
        {"a misspelt tag", R"({"objects": [{"name": "Blue", "tag": "BluePlayer"}]})",
         "object 'Blue': tag 'BluePlayer' is not among the tags of the project settings"},
        {"an unwired spike", R"({"objects": [{"name": "Pit", "components": [{"type": "Spikes", "rp": null}]}]})",
         "object 'Pit': Spikes.effect, redplayer, violetplayer, vp, checkpoint1, a, anim, anim1, t, panel, pausebuton, "
         "collectible1, collectible2, collectible3, right, left, j, swap, swapstate: neither given, defaulted nor null"},
        {"a template parameter left out", R"({"objects": [{"name": "Floor", "template": "sized_ground_template.json"}]})",
         "object 'Floor': template 'sized_ground_template.json': parameter 'size' is missing"},
        {"an unknown template parameter", R"({"objects": [{"name": "Floor", "template": "sized_ground_template.json", "size": [2, 1], "sise": [2, 1]}]})",
         "object 'Floor': unknown key \"sise\""},
    };
    for (const auto& c : cases) {
        const auto errors = check(c.text);
        // One mistake must give exactly one line. ASSERT also guards the front() calls below,
        // which need an element; the price is that a failure here ends the test and the later
        // cases do not run.
        ASSERT_EQ(errors.size(), 1u) << c.name << (errors.empty() ? "" : ": first of them " + errors.front());
        EXPECT_NE(errors.front().find(c.expected), std::string::npos) << c.name << ": got " << errors.front();
        EXPECT_NE(errors.front().find("kit.json: "), std::string::npos) << c.name << ": names its file";
        // The first three cases must pass the ordinary check. The two about template parameters
        // are excused, and they are recognised by the word "parameter" in their name, so keep that
        // word when renaming a case.
        EXPECT_TRUE(check(c.text, false).empty() || std::string(c.name).find("parameter") != std::string::npos)
            << c.name << ": only the strict check minds it";
    }
}

TEST(LevelKit, ATemplateParameterFansOneValueOut) {
    // Needed here because Game loads the file directly, without check(), which would copy the
    // templates itself.
    kitTemplates();
    test::Game g(test::writeFile("kit.json", R"({"objects": [{"name": "Floor", "template": "sized_ground_template.json", "position": [1, -2], "size": [6, 4]}]})"));
    ASSERT_TRUE(g.loaded);
    // The scene gives the size once; collider and sprite must both report it.
    EXPECT_EQ(field(g, "Floor", "BoxCollider", "size"), json::array({6, 4}));
    EXPECT_EQ(field(g, "Floor", "Sprite", "size"), json::array({6, 4}));
    EXPECT_EQ(field(g, "Floor", "Sprite", "color"), json::array({0.3569, 0.549, 0.2275, 1})) << "the template's own";

    // A template built on it passes the size on and adds a parameter of its own.
    test::Game w(test::writeFile("kit2.json", R"({"objects": [{"name": "W", "template": "tinted_wall_template.json", "size": [1, 14], "tint": "#ff0000"}]})"));
    ASSERT_TRUE(w.loaded);
    EXPECT_EQ(field(w, "W", "BoxCollider", "size"), json::array({1, 14}));
    // The hex tint is read back as fractions with full alpha: ff is 255 of 255, hence 1.
    EXPECT_EQ(field(w, "W", "Sprite", "color"), json::array({1, 0, 0, 1}));
    // Holds for any complaint at all; the text leaves out the tint as well as the size.
    EXPECT_FALSE(check(R"({"objects": [{"name": "W", "template": "tinted_wall_template.json"}]})").empty()) << "its users must still give the size";
}

TEST(LevelKit, TheFormatterIsStableAndKeepsWhatFitsOnOneLine) {
    // Meadow fits on one line. The very long type name pushes the second object over the limit, so
    // it has to be broken up while its path still stays inline.
    const json scene = json::parse(R"({"comment": "x", "objects": [
        {"name": "Meadow", "position": [6.25, -2.0], "box": {"size": [19.5, 4.0], "friction": 0}},
        {"name": "Long", "components": [{"type": "Loooooooooooooooooooooooooooooooooooooooooooooooooooong", "path": [[0, 0], [1, 1], [2, 2], [3, 3]], "more": "yes"}]}]})");
    const std::string once = rt::styledJson(scene);
    // Formats the formatter's own output, parsed again, so a layout that depended on the input's
    // spacing or shifted on each pass would show.
    EXPECT_EQ(rt::styledJson(json::parse(once)), once) << "formatting twice changes nothing";
    EXPECT_EQ(json::parse(once), scene) << "nothing lost";
    // Also pins the two-space indent, the order of the keys and that -2.0 keeps its decimal.
    EXPECT_NE(once.find("\n  {\"name\": \"Meadow\", \"position\": [6.25, -2.0], \"box\": {\"size\": [19.5, 4.0], \"friction\": 0}},\n"),
              std::string::npos) << once;
    EXPECT_NE(once.find("\"path\": [[0, 0], [1, 1], [2, 2], [3, 3]]"), std::string::npos) << "vectors inline: " << once;
    // Walks the text line by line; `end` is the newline or, on a last line without one, the end of
    // the text.
    for (auto line = once.begin(); line != once.end();) {
        auto end = std::find(line, once.end(), '\n');
        // The newline is not counted, so a line may hold 120 characters.
        EXPECT_LE(end - line, 120) << std::string(line, end);
        // Stepping past the newline is only valid when there is one; at the end of the text,
        // `line` stops there and the loop finishes.
        line = end == once.end() ? end : end + 1;
    }
}

// CI holds every shipped scene file, template and shared block to the style `./quads fmt` writes.
TEST(LevelKit, EveryShippedSceneFileIsInTheFormattersStyle) {
    int code = 0;
    // The pieces join at compile time, so QUADS_APP must be a string literal. The redirection
    // brings error output into `out`, where the message below can show it.
    const std::string out = test::runCommand(QUADS_APP " fmt --check 2>&1", code);
    EXPECT_EQ(code, 0) << out << "(run ./quads fmt)";
    // A clean tree must also print nothing, on either stream.
    EXPECT_EQ(out, "");
}

TEST(LevelKit, TheFirstLevelOfTheDocsPlaysToItsDoorWithACleanLog) {
    // docs/scene-format.md walks through this level and its solution.
    rt::RunOptions o;
    o.scene = std::string(QUADS_SOURCE_DIR) + "/tests/scenes/spike_pit_level.json";
    o.script = std::string(QUADS_SOURCE_DIR) + "/tests/scripts/first_level.json";
    o.seconds = 6;
    std::ostringstream out, err;
    // ASSERT, since a failed run may leave no dump to parse.
    ASSERT_EQ(rt::runSim(o, out, err), 0) << err.str();
    // Parses the first line only, because parse() rejects text after the first value. Without a
    // newline, find() gives npos and substr() takes the whole output.
    const json end = json::parse(out.str().substr(0, out.str().find('\n')));
    // A const reference cannot add missing keys on lookup, so the paths read below must be in the
    // dump.
    const json& objects = end["objects"];
    EXPECT_TRUE(objects["Canvas/LvCompleted"]["shown"].get<bool>());
    EXPECT_EQ(objects["Canvas/Currentlv/Lives"]["text"], "3");
    for (const char* f : {"Fragment1", "Fragment2", "Fragment3"}) EXPECT_FALSE(objects[f]["shown"].get<bool>()) << f;
    // An empty array means the run ended with nothing in its log.
    EXPECT_EQ(end["log"], json::array());
    rt::Engine engine;
    rt::SceneLoader loader(engine);
    loader.strict = true;
    // Uses the loader directly, not the helper above, which takes text and would check a copy in
    // the temporary directory; here the file is checked where it lies.
    EXPECT_EQ(loader.check(o.scene), std::vector<std::string>{});
}

}  // namespace
