// Bad scene data gets a clear error that names its place, never a crash.
#include "harness.h"
#include "runtime/runner.h"

namespace {

// Scene data, broken and sound, goes through the loader, and the errors, loaded objects, component
// schema and simulator output are held to fixed expectations. The tests write small files with
// test::writeFile and pass the returned path to SceneLoader::check, where an empty list means a
// good file, or to a Game that loads it. Each checked file gets its own engine and loader, so no
// state in them carries over between cases, while the component registry is shared by the whole
// process. Expected messages are matched as pieces, which leaves the rest of their wording free.
struct BadScene {
    const char* name;
    const char* text;
    const char* expected;  // a piece of the one error it must give
};

// The position in the first case counts from 1: the second line starts with two spaces, its first
// comma stands in column 15 and the stray one in column 16, hence :2:16:. A change to the spacing
// of that text moves the number.
TEST(SceneFiles, EachKindOfBadSceneGetsItsClearError) {
    // Templates beside the scene file, found by their names there.
    test::writeFile("cycle-a.json", R"({"name": "A", "template": "cycle-b.json"})");
    // The loop closes through a child, not at the root: A takes B as its template, and B has a
    // child made from A.
    test::writeFile("cycle-b.json", R"({"name": "B", "children": [{"template": "cycle-a.json"}]})");
    // Kept in a named string because the table stores the bare pointer from c_str(), which must
    // stay valid until the loop ends.
    const std::string cycleScene = R"({"objects": [{"template": "cycle-a.json"}]})";
    const BadScene cases[] = {
        {"malformed JSON", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}", ":2:16: malformed JSON"},
        {"a list that is no block of shared fields", R"([1, 2])", "shared entry 1: needs \"fields\""},
        {"not a scene, template or shared block", R"("hello")", "neither a scene, a template"},
        {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Wobbler"}]}]})",
         "object 'A': unknown component 'Wobbler'"},
        {"unknown field", R"({"objects": [{"name": "A", "body": {"mass": 3}}]})", "object 'A': Body.mass: unknown field"},
        {"wrong kind", R"({"objects": [{"name": "A", "sprite": {"size": "big"}}]})", "object 'A': Sprite.size: expected [x, y]"},
        {"wrong kind of colour", R"({"objects": [{"name": "A", "sprite": {"color": "#12"}}]})", "Sprite.color: expected a colour"},
        {"a mark of no quad", R"({"objects": [{"name": "A", "sprite": {"mark": "star"}}]})", "Sprite.mark: expected \"none\", \"dot\""},
        {"missing reference",
         R"({"objects": [{"name": "Cam", "children": [{"name": "V", "vcam": {"follow": "Nobody/Here"}}]}]})",
         "object 'Cam/V': VirtualCamera.follow: no object 'Nobody/Here'"},
        {"reference to the wrong kind", R"({"objects": [{"name": "A"}, {"name": "B", "vcam": {"follow": "A"}},
           {"name": "C", "button": {"onClick": [{"on": "A", "call": "Body.nothing"}]}}]})",
         "Button.onClick: Body has no operation 'nothing'"},
        {"unknown layer", R"({"objects": [{"name": "A", "layer": "Lava"}]})", "object 'A': unknown layer \"Lava\""},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": "red"}]})", "object 'A': unknown key \"colour\""},
        {"missing template", R"({"objects": [{"template": "templates/none.json"}]})", "templates/none.json: cannot be read"},
        {"template cycle", cycleScene.c_str(), "template cycle"},
    };
    for (const auto& c : cases) {
        const std::string file = test::writeFile("bad.json", c.text);
        rt::Engine engine;
        rt::SceneLoader loader(engine);
        const auto errors = loader.check(file);
        // Fatal, since front() below needs at least one error.
        ASSERT_FALSE(errors.empty()) << c.name;
        bool found = false;
        for (auto& e : errors) found = found || e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.name << ": got " << errors.front();
        // The first error must name the scene that was checked, even when the fault lies in a
        // template it pulls in, as in the cycle case.
        EXPECT_NE(errors.front().find("bad.json"), std::string::npos) << c.name << ": names its file";
        EXPECT_FALSE(engine.loadFile(file)) << c.name << ": a bad scene is never half-built";
    }
}

// Left takes its colour from the template, and #ff0000 becomes 1, 0, 0 with an alpha of 1 because
// none is given. The override is keyed by the child's name, so Bulb's size goes from 1, 1 to 2, 3.
// Cam1 sets nothing and gets both shared fields; Cam2 keeps its own priority of 1 over the shared
// 7.
TEST(SceneFiles, TemplatesTakeOverridesAndSharedFieldsFillWhatIsUnset) {
    test::writeFile("lamp.json", R"({"name": "Lamp", "sprite": {"color": "#ff0000"},
      "children": [{"name": "Bulb", "sprite": {"size": [1, 1]}}]})");
    const std::string lamp = "lamp.json";
    const std::string text = R"({
      "shared": [{"types": ["VirtualCamera"], "fields": {"follow": "Target", "priority": 7}}],
      "objects": [
        {"name": "Target"},
        {"template": ")" + lamp + R"(", "name": "Left", "overrides": {"Bulb": {"sprite": {"size": [2, 3]}}}},
        {"name": "Cam1", "vcam": {}},
        {"name": "Cam2", "vcam": {"priority": 1}}
      ]})";
    test::Game g(test::writeFile("shared.json", text));
    // Fatal, because the lines below dereference what get returns.
    ASSERT_TRUE(g.loaded);
    EXPECT_EQ(g.get<rt::Sprite>("Left")->color, (rt::Color{1, 0, 0, 1}));
    EXPECT_EQ(g.get<rt::Sprite>("Left/Bulb")->size, (rt::Vec2{2, 3}));
    // Compares object addresses, so the name in the shared block must have been resolved to the
    // very object in this scene.
    EXPECT_EQ(g.get<rt::VirtualCamera>("Cam1")->follow.get(), g.obj("Target"));
    EXPECT_EQ(g.get<rt::VirtualCamera>("Cam1")->priority, 7);
    EXPECT_EQ(g.get<rt::VirtualCamera>("Cam2")->priority, 1) << "a value of its own wins";
}

TEST(SceneFiles, EveryShippedFileChecksCleanAsWhatItIs) {
    // Scenes, templates, shared-field blocks and the project settings alike, strictly.
    for (auto& entry : std::filesystem::recursive_directory_iterator(std::string(QUADS_SOURCE_DIR) + "/levels")) {
        if (entry.path().extension() != ".json") continue;
        // Just the immediate parent folder is looked at, so a script in a deeper folder below
        // solutions would be checked as scene data.
        if (entry.path().parent_path().filename() == "solutions") {
            // Recorded solutions are timeline scripts, read as the runner reads them.
            std::vector<rt::TimelineEvent> events;
            std::string error;
            EXPECT_TRUE(rt::readTimeline(entry.path().string(), events, error)) << error;
            continue;
        }
        rt::Engine engine;
        rt::SceneLoader loader(engine);
        loader.strict = true;
        const auto errors = loader.check(entry.path().string());
        EXPECT_TRUE(errors.empty()) << entry.path().filename() << ": " << (errors.empty() ? "" : errors.front());
    }
}

TEST(SceneFiles, TheSchemaDescribesEveryKindWithItsDefaults) {
    // Kinds are described when first asked for: here the whole list is asked for before any scene
    // has loaded one, so every kind is described by the listing itself.
    const rt::json schema = rt::componentSchema();
    const rt::json& defs = schema.at("$defs");
    const auto& kinds = rt::Registry::get().all();
    // Keeps the loop from passing on an empty or nearly empty registry.
    ASSERT_GT(kinds.size(), 20u);
    for (const auto& [name, info] : kinds) {
        ASSERT_TRUE(defs.contains(name)) << name;
        EXPECT_EQ(defs[name]["properties"]["type"]["const"], name);
        EXPECT_EQ(info.name, name);
        // Compares addresses, not contents: a second description of the same kind would be another
        // entry. This works because kinds is a reference to the registry's own map and not a copy.
        EXPECT_EQ(rt::Registry::get().find(name), &info) << name << " described twice";
    }
    EXPECT_EQ(defs["Body"]["properties"]["gravityScale"]["default"], 1);
    EXPECT_TRUE(defs["Spikes"]["properties"].contains("enabled"));
    EXPECT_EQ(rt::Registry::get().find("Wobbler"), nullptr);
}

// The first template also follows Somewhere/Else, which it does not contain, yet exactly one error
// is allowed: such a path may belong to the scene that uses the template. A path starting with ./
// is looked up within the template itself, so ./Missing is a fault.
TEST(SceneFiles, CheckFindsTheFaultsOfATemplateAndASharedBlockOnTheirOwn) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"template.json", R"({"name": "Lamp", "sprite": {"colour": "#ff0000"}, "vcam": {"follow": "Somewhere/Else"}})",
         "Sprite.colour: unknown field"},
        {"template2.json", R"({"name": "Lamp", "vcam": {"follow": "./Missing"}})", "no object './Missing'"},
        {"shared.json", R"([{"types": ["VirtualCamera"], "fields": {"folow": "Red"}}])", "folow: no listed component has this field"},
    };
    for (const auto& c : cases) {
        rt::Engine engine;
        rt::SceneLoader loader(engine);
        const auto errors = loader.check(test::writeFile(c.name, c.text));
        ASSERT_EQ(errors.size(), 1u) << c.name << (errors.empty() ? "" : ": " + errors.front());
        EXPECT_NE(errors.front().find(c.expected), std::string::npos) << errors.front();
    }
}

TEST(Runner, TheSameSceneScriptAndSeedPrintTheSameBytes) {
    const std::string script = std::string(QUADS_SOURCE_DIR) + "/tests/scripts/test_scene.json";
    // Options left unset here, the seed among them, keep their defaults in both runs.
    auto run = [&] {
        rt::RunOptions o;
        o.scene = "test.json";
        o.seconds = 12;
        o.script = script;
        std::ostringstream out, err;
        EXPECT_EQ(rt::runSim(o, out, err), 0) << err.str();
        return out.str();
    };
    const std::string first = run();
    // Both runs share one process, so state left over from the first would show as a difference
    // here. Equality alone would also hold for two empty outputs, which the content checks below
    // rule out.
    EXPECT_EQ(first, run());
    // The script runs, brakes, jumps, pauses, collects and reaches a narration point.
    EXPECT_NE(first.find("\"Canvas/pause\":{\"shown\":true"), std::string::npos);
    EXPECT_NE(first.find("These shiny"), std::string::npos);
    EXPECT_GE(std::count(first.begin(), first.end(), '\n'), 5);
}

}  // namespace
