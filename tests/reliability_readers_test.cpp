// Bad input at every door: each reader, each kind of bad input, the error it gets (with file
// and line where there is one), and never a crash, a hang or a half-built result.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "harness.h"
#include "runtime/engine.h"
#include "runtime/runner.h"
#include "runtime/scene_file.h"

namespace fs = std::filesystem;

namespace {

// A temporary folder of its own for one test, so fixed names such as bad.json cannot meet those of
// another test or run. Copying one would make two owners that both delete the folder, so tests
// keep a single local Dir.
struct Dir {
    fs::path path;
    Dir() {
        // mkdtemp writes the chosen letters over the six X's in place, so it needs a writable
        // buffer: t.data(), not the c_str() of a temporary.
        std::string t = (fs::temp_directory_path() / "quads-readers-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    // remove_all deletes a symbolic link itself and does not follow it, so the link to
    // /etc/hostname made below goes and its target stays.
    ~Dir() { fs::remove_all(path); }
    // Replaces the file if it is there, which lets the loops below reuse one name for case after
    // case. Binary mode keeps the bytes exactly as given. The temporary stream is closed at the
    // end of its statement, so the file is complete before its path is returned. A folder in the
    // name must already exist, since ofstream creates none.
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name, std::ios::binary) << text;
        return (path / name).string();
    }
};

// Puts a whole log into one string, so a single find covers each message in whatever order they
// were written, and a failed check can print them all.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (auto& l : lines) all += l + "\n";
    return all;
}

// One row of a table: input, and text that must occur somewhere in the complaint. The pointers own
// nothing, so a row that takes c_str() needs its string to live as long as the table. The text
// ends at its first zero byte, so input holding one cannot be given this way.
struct Bad {
    const char* what;
    const char* text;
    const char* error;  // a part of the message
};

}  // namespace

// Scene files and the templates they use. Files named in a case are in the same folder.
TEST(BadInput, SceneFilesAndTemplates) {
    // All the helper files are written once, before the table. The cases then differ only in
    // bad.json, which names one of them.
    Dir d;
    // The cycle takes two files, so a check that only compares a template with the file directly
    // using it would miss it: loop-a asks for loop-b, which asks for loop-a again.
    d.write("loop-a.json", R"({"template": "loop-b.json", "name": "A"})");
    d.write("loop-b.json", R"({"template": "loop-a.json", "name": "B"})");
    d.write("list.json", R"([1, 2])");
    d.write("broken.json", "{\n  \"name\": \"T\",\n  \"children\": [\n}");
    // The only child is Kid, so an override addressed to Nobody has nothing to apply to.
    d.write("kid.json", R"({"name": "T", "children": [{"name": "Kid"}]})");
    // Expansion without bound: each template uses the one before twice; a shared file lists itself.
    d.write("double0.json", R"({"name": "D"})");
    // Each raw string stops before the number and resumes after it: i = 1 writes two children that
    // both use "double0.json". Fully expanded, file n holds 2^(n+1) - 1 objects, so double14 gives
    // 32767 from 15 files. That stays within 16 nested templates and has to be stopped by the
    // object count, while double30 is too deep already.
    for (int i = 1; i <= 30; ++i)
        d.write("double" + std::to_string(i) + ".json", R"({"name": "D", "children": [{"template": "double)" + std::to_string(i - 1) +
                                                         R"(.json"}, {"template": "double)" + std::to_string(i - 1) + R"(.json"}]})");
    // A straight chain, chain0 to chain40, where each file adds depth and no further object. Only
    // the depth limit can refuse it. The last file uses no template, so neither a missing file nor
    // a cycle is there to be reported instead.
    for (int i = 0; i < 40; ++i)
        d.write("chain" + std::to_string(i) + ".json", R"({"name": "C", "template": "chain)" + std::to_string(i + 1) + R"(.json"})");
    d.write("chain40.json", R"({"name": "C"})");
    // The same chain made with "extends", which has a depth limit and a message of its own.
    for (int i = 0; i < 40; ++i)
        d.write("base" + std::to_string(i) + ".json", R"({"extends": "base)" + std::to_string(i + 1) + R"(.json", "objects": []})");
    d.write("base40.json", R"({"objects": []})");
    // The shortest cycle, a list that names its own file.
    d.write("self-shared.json", R"(["self-shared.json"])");
    // What is not a file of the game: a pipe, a link out of the folder, a file too large.
    ::mkfifo((d.path / "pipe.json").c_str(), 0600);
    // The name outside.json is an ordinary relative one with no ".." in it, so looking at the text
    // of the path is not enough. Only following the link shows that it leaves the folder.
    fs::create_symlink("/etc/hostname", d.path / "outside.json");
    // The comment alone fills the whole allowance, and the text around it takes the file past the
    // limit.
    d.write("huge.json", "{\"name\": \"H\", \"comment\": \"" + std::string(rt::kMaxFileBytes, 'x') + "\"}");
    // The 65th bracket is the first beyond the limit of 64 and stands in column 65, which is the
    // "1:65" the case expects. A parser that recursed without a limit could run out of stack here
    // long before the end.
    const std::string deepBrackets = std::string(100000, '[') + std::string(100000, ']');
    // Children within children: deeper than objects may nest, not deeper than brackets may.
    std::string deepChildren;
    // Each level opens two brackets, the object and its list of children. Thirty levels make 60,
    // and the scene object with its "objects" list makes 62, within the 64 the parser takes. The
    // complaint therefore has to come from the object depth; a few more levels would test the
    // brackets again.
    for (int i = 0; i < 30; ++i) deepChildren += R"({"name": "A", "children": [)";
    for (int i = 0; i < 30; ++i) deepChildren += "]}";
    deepChildren = R"({"objects": [)" + deepChildren + "]}";
    std::string manyObjects = R"({"objects": [)";
    // The loop runs to kMaxObjects inclusive, which makes exactly one object too many. The comma
    // goes before each entry but the first, because a trailing comma would be malformed JSON and
    // give a different error.
    for (size_t i = 0; i <= rt::kMaxObjects; ++i) manyObjects += std::string(i ? "," : "") + R"({"name": "O"})";
    manyObjects += "]}";
    // A scene opened by its file finds templates beside it by their names.
    auto expand = [&](std::string s) {
        // The table names helper files by upper-case words, and this puts in the real names:
        // "LOOP_A" becomes "loop-a.json". The text is taken by value, so the table itself is not
        // changed.
        for (auto [key, file] : {std::pair{"LOOP_A", "loop-a.json"}, {"LIST", "list.json"}, {"BROKEN", "broken.json"},
                                 {"KID", "kid.json"}}) {
            // The search starts again from the beginning after each replacement. It ends because
            // the file names are lower case and cannot contain a key.
            for (size_t at; (at = s.find(key)) != std::string::npos;) s.replace(at, std::string(key).size(), file);
        }
        return s;
    };
    // Positions point into bad.json, the name the loop below gives each text. Two sizes of number
    // matter. 1e400 does not fit a double, so the parser refuses it and reports a line. 1e39 fits
    // a double but not a float, whose largest value is about 3.4e38, so it gets through parsing
    // and has to be caught by the check of the single field, which names the object or the
    // component's field. The rows with c_str() point into the strings built above.
    const Bad cases[] = {
        {"empty file", "", "bad.json:1:1: malformed JSON"},
        {"malformed, line 3", "{\"objects\": [\n  {\"name\": \"A\"},\n  {\"name\" \"B\"}\n]}", "bad.json:3:"},
        {"number too large, line 2", "{\"objects\": [\n  {\"name\": \"A\", \"position\": [1e400, 0]}]}", "bad.json:2:"},
        {"not an object", "[]", "a scene file is an object with a list \"objects\""},
        {"objects not a list", R"({"objects": {}})", "a scene file is an object with a list \"objects\""},
        {"unknown top-level key", R"({"objects": [], "stuff": 1})", "unknown key \"stuff\""},
        {"object not an object", R"({"objects": [3]})", "expected an object"},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "object 'A': unknown key \"colour\""},
        {"name not a string", R"({"objects": [{"name": 7}]})", "\"name\" must be a string"},
        {"type not a string", R"({"objects": [{"name": "A", "components": [{"type": 5}]}]})", "a component needs a \"type\""},
        {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "unknown component 'Nope'"},
        {"unknown field", R"({"objects": [{"name": "A", "body": {"mass": 1}}]})", "Body.mass: unknown field"},
        {"wrong kind of field", R"({"objects": [{"name": "A", "body": {"gravityScale": "x"}}]})", "expected a number"},
        {"whole number too large", R"({"objects": [{"name": "A", "canvas": {"order": 10000000000}}]})", "whole number out of range"},
        {"unknown layer", R"({"objects": [{"name": "A", "layer": "Lava"}]})", "unknown layer \"Lava\""},
        {"bad position", R"({"objects": [{"name": "A", "position": [1]}]})", "\"position\" must be [x, y]"},
        {"reference to nothing", R"({"objects": [{"name": "A", "vcam": {"follow": "Nowhere"}}]})", "no object 'Nowhere'"},
        {"reference of the wrong kind", R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Red_Player", "redplayer": "A"}]}]})", "object 'A' has no Body"},
        {"missing template", R"({"objects": [{"template": "none/such.json"}]})", "none/such.json: cannot be read"},
        {"template not a string", R"({"objects": [{"template": 4}]})", "\"template\" must be a file name"},
        {"template cycle", R"({"objects": [{"template": "LOOP_A"}]})", "template cycle"},
        {"template not an object", R"({"objects": [{"template": "LIST"}]})", "a template is one object"},
        {"malformed template, line 4", R"({"objects": [{"template": "BROKEN"}]})", "broken.json:4:"},
        {"override of no child", R"({"objects": [{"template": "KID", "overrides": {"Nobody": {"shown": false}}}]})", "the template has no such child"},
        {"overrides not an object", R"({"objects": [{"template": "KID", "overrides": []}]})", "\"overrides\" must map child paths to objects"},
        {"shared fields file missing", R"({"objects": [], "shared": "none/shared.json"})", "shared fields"},
        // Values Box2D cannot take.
        {"a position past the world", R"({"objects": [{"name": "A", "position": [1e39, 0], "body": {}, "box": {}}]})",
         "object 'A': \"position\" must be [x, y], within 1000000"},
        {"a rotation past the world", R"({"objects": [{"name": "A", "rotation": 1e39}]})", "\"rotation\" must be a number of degrees within"},
        {"angles past the world", R"({"objects": [{"name": "A", "angles": [0, 0, 1e39]}]})", "\"angles\" must be [x, y, z]"},
        {"a scale past the world", R"({"objects": [{"name": "A", "scale": [1e39, 1]}]})", "\"scale\" must be [x, y], within"},
        {"a size past a float", R"({"objects": [{"name": "A", "box": {"size": [1e39, 1]}}]})", "BoxCollider.size: number out of range"},
        {"a box too small", R"({"objects": [{"name": "A", "box": {"size": [0, 1]}}]})", "BoxCollider.size: out of range (0.001 to 1000000)"},
        {"a huge radius", R"({"objects": [{"name": "A", "circle": {"radius": 1e30}}]})", "CircleCollider.radius: out of range"},
        {"an offset past the world", R"({"objects": [{"name": "A", "circle": {"offset": [0, 1e9]}}]})", "CircleCollider.offset: out of range"},
        {"negative damping", R"({"objects": [{"name": "A", "body": {"linearDamping": -1}}]})", "Body.linearDamping: out of range (0 to 1000)"},
        {"negative friction", R"({"objects": [{"name": "A", "box": {"friction": -1}}]})", "BoxCollider.friction: out of range"},
        {"negative bounciness", R"({"objects": [{"name": "A", "circle": {"bounciness": -0.5}}]})", "CircleCollider.bounciness: out of range"},
        {"a huge gravity scale", R"({"objects": [{"name": "A", "body": {"gravityScale": 1e30}}]})", "Body.gravityScale: out of range"},
        {"a velocity past the world", R"({"objects": [{"name": "A", "body": {"velocity": [1e20, 0]}}]})", "Body.velocity: out of range"},
        {"a component's number past a float", R"({"objects": [{"name": "A", "components": [{"type": "Gyro", "speed": 1e39}]}]})",
         "Gyro.speed: number out of range"},
        // Nesting and expansion.
        {"brackets 100k deep", deepBrackets.c_str(), "bad.json:1:65: nested more than 64 deep"},
        {"children past the object depth", deepChildren.c_str(), "nested more than"},
        {"templates 40 deep", R"({"objects": [{"template": "chain0.json"}]})", "templates nested more than 16 deep"},
        {"base levels 40 deep", R"({"extends": "base0.json", "objects": []})", "base levels nested more than 16 deep"},
        {"a template used twice by the next, 30 deep", R"({"objects": [{"template": "double30.json"}]})",
         "templates nested more than 16 deep"},
        {"a template used twice by the next, 14 deep", R"({"objects": [{"template": "double14.json"}]})",
         "more than 10000 objects once its templates are expanded"},
        {"more objects than a scene holds", manyObjects.c_str(), "more than 10000 objects"},
        {"a shared file that lists itself", R"({"objects": [], "shared": "self-shared.json"})",
         "shared fields: cycle: self-shared.json -> self-shared.json"},
        // Files outside the game.
        {"a template by an absolute path", R"({"objects": [{"template": "/etc/hostname"}]})", "/etc/hostname: not a file of the game"},
        {"a template climbing out", R"({"objects": [{"template": "../../../../etc/passwd"}]})", "not a file of the game"},
        {"shared fields climbing out", R"({"objects": [], "shared": "../x.json"})", "../x.json: not a file of the game"},
        {"an effect by an absolute path", R"({"objects": [{"name": "A", "components": [{"type": "collectibles", "effect": "/dev/zero"}]}]})",
         "/dev/zero: not a file of the game"},
        {"a base level by an absolute path", R"({"extends": "/etc/hostname", "objects": []})", "/etc/hostname: not a file of the game"},
        {"a link that leads out", R"({"objects": [{"template": "outside.json"}]})", "outside.json: not a file of the game (it leads outside"},
        {"a pipe", R"({"objects": [{"template": "pipe.json"}]})", "pipe.json: cannot be read (not a regular file)"},
        {"a file too large", R"({"objects": [{"template": "huge.json"}]})", "huge.json: cannot be read (larger than 8 MB)"},
    };
    // Each text is tried twice: in this process, where the engine and its log can be looked at,
    // and through the command line, where exit code and error output are all there is.
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = d.write("bad.json", expand(c.text));
        // A new engine for each case starts without a scene and with none of the earlier cases'
        // messages, so what is checked below comes from this load alone.
        rt::Engine engine;
        EXPECT_FALSE(engine.loadFile(file));
        EXPECT_EQ(engine.scene(), nullptr);  // nothing half-built is kept
        const std::string log = joined(engine.log().all());
        // Two things must be logged: the cause, and that the scene was not loaded.
        EXPECT_NE(log.find(c.error), std::string::npos) << log;
        EXPECT_NE(log.find("was not loaded"), std::string::npos) << log;
        // The command line says so and exits: no signal, no hang.
        for (const char* command : {" check ", " sim "}) {
            // The spaces inside the two strings separate the program, the command and the file
            // when the line is put together.
            int code = 0;
            // The order of the redirections matters: errors go to the captured output first, and
            // only then is normal output thrown away. Written the other way round, both would be
            // lost. A hung run is ended by timeout, which then exits with 124 and fails the check
            // for 1.
            const std::string out = test::runCommand("timeout 60 " QUADS_APP + std::string(command) + file + " --frames 1 2>&1 >/dev/null", code);
            EXPECT_EQ(code, 1) << command << out;
            // For check, the exit code is all that is compared. Only the output of sim is searched
            // for the cause.
            if (std::string(command) == " sim ") {
                EXPECT_NE(out.find(c.error), std::string::npos) << out;
            }
        }
    }
}

// The scene plan: bad plans are refused when read; a load the plan cannot serve keeps the scene.
TEST(BadInput, ScenePlan) {
    // "1x" is here because a conversion that stops at the first character that is no digit would
    // read it as scene 1.
    const Bad cases[] = {
        {"plan not an object", R"({"scenes": ["a.json"]})", "\"scenes\" maps build indices to scene files"},
        {"index not a number", R"({"scenes": {"first": "a.json"}})", "scene index \"first\" is not a build index"},
        {"negative index", R"({"scenes": {"-1": "a.json"}})", "scene index \"-1\" is not a build index"},
        {"index with junk", R"({"scenes": {"1x": "a.json"}})", "scene index \"1x\" is not a build index"},
        {"empty file name", R"({"scenes": {"1": ""}})", "scene 1 needs a file name"},
        {"file name not a string", R"({"scenes": {"1": 3}})", "scene 1 needs a file name"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // The settings come back by value even when the text is refused, and the complaint comes
        // through the pointer. A caller has to look at the error, since the result alone looks
        // like a project without scenes.
        const rt::Settings s = rt::parseSettings(c.text, "project.json", &error);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(s.scenes.empty());
    }
    Dir d;
    // Scene 0 can be loaded, scene 1 names a file that does not exist, and scene 7, asked for
    // below, has no entry. The last two fail for different reasons and have different messages.
    d.write("project.json", R"({"scenes": {"0": "here.json", "1": "gone.json"}})");
    d.write("here.json", R"({"objects": [{"name": "Here"}]})");
    rt::EngineOptions o;
    o.levelsDir = d.path.string();
    rt::Engine engine(o);
    // The rest of the test is about keeping a scene, so it stops here if there is none to keep.
    // The 0 is the build index the later checks expect to find unchanged.
    ASSERT_TRUE(engine.loadFile("here.json", 0));
    for (int index : {1, 7}) {
        SCOPED_TRACE(index);
        engine.loadScene(index);
        // The checks follow a whole frame, so they hold whether the change of scene would happen
        // within the call or during the frame after it.
        engine.frame(1.0 / 60);
        // Index and content are both checked. An engine that had taken the new number, or had
        // dropped the old objects before finding the file missing, would fail one of the two.
        EXPECT_EQ(engine.buildIndex(), 0);
        ASSERT_NE(engine.scene()->findByPath("Here"), nullptr);
    }
    // The log covers both attempts, so the messages are told apart by scene number. The missing
    // file is also named, not just the scene that wanted it.
    const std::string log = joined(engine.log().all());
    EXPECT_NE(log.find("gone.json: cannot be read"), std::string::npos) << log;
    EXPECT_NE(log.find("Scene 1 could not be loaded; staying in this scene"), std::string::npos) << log;
    EXPECT_NE(log.find("Scene 7 is not in the scene plan; staying in this scene"), std::string::npos) << log;
}

// One bad setting refuses the whole file: the result is the full defaults and not a mixture of
// defaults and whatever was read before the mistake.
TEST(BadInput, ProjectSettings) {
    // The layer names run from "0" to "32", which is 33 and one over the limit. As with scenes,
    // -1e999 fails in the parser and gets a line number, while -1e39 parses and fails the bound on
    // gravity. An iteration count of 2e9 still fits an int, so only the range check stands between
    // it and a step that takes nearly for ever.
    const Bad cases[] = {
        {"malformed, line 2", "{\n  \"fixedStep\": ,\n}", "project.json:2:"},
        {"number too large", "{\"gravity\": [0, -1e999]}", "project.json:1:"},
        {"not an object", "[]", "project settings are one object"},
        {"unknown setting", R"({"fixedstep": 0.02})", "unknown setting \"fixedstep\""},
        {"step out of range", R"({"fixedStep": 0})", "\"fixedStep\" must be between 0.001 and 0.1 seconds"},
        {"step of the wrong kind", R"({"fixedStep": "fast"})", "wrong kind of value"},
        {"gravity not a pair", R"({"gravity": [1]})", "\"gravity\" must be [x, y]"},
        {"too many layers", R"({"layers": [)" "\"0\",\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\",\"12\",\"13\",\"14\",\"15\",\"16\","
                            "\"17\",\"18\",\"19\",\"20\",\"21\",\"22\",\"23\",\"24\",\"25\",\"26\",\"27\",\"28\",\"29\",\"30\",\"31\",\"32\"]}",
         "\"layers\" must be a list of at most 32 names"},
        {"ignored pair of an unknown layer", R"({"layers": ["Default"], "collisions": {"ignore": [["Default", "Lava"]]}})", "unknown layer"},
        {"collisions other than ignore", R"({"collisions": {"collide": []}})", "\"collisions\" takes only \"ignore\""},
        {"resolution not positive", R"({"referenceResolution": [0, 1080]})", "\"referenceResolution\" must be positive"},
        {"link not a web address", R"({"links": {"store": "file:///etc/passwd"}})", "link \"store\" is not an http or https address"},
        {"link with a space", R"({"links": {"store": "https://a.example.org/x y"}})", "link \"store\" is not an http or https address"},
        {"gravity past the bound", R"({"gravity": [0, -1e39]})", "\"gravity\" must be [x, y], each from -1000 to 1000"},
        {"iterations without end", R"({"velocityIterations": 2e9})", "\"velocityIterations\" must be a whole number from 1 to 100"},
        {"no iterations", R"({"positionIterations": 0})", "\"positionIterations\" must be a whole number from 1 to 100"},
        {"a huge resolution", R"({"referenceResolution": [1e30, 1080]})", "\"referenceResolution\" must be positive, at most 16384"},
        {"a plan file climbing out", R"({"scenes": {"0": "../../etc/passwd"}})", "scene 0: '../../etc/passwd' is not a file inside levels/"},
        {"a plan file by an absolute path", R"({"scenes": {"0": "/splash.json"}})", "is not a file inside levels/"},
        {"a carried object from outside", R"({"carried": [{"template": "/etc/passwd", "after": 1}]})", "is not a file inside levels/"},
        {"a carried object without its scene", R"({"carried": [{"template": "music.json"}]})", "each carried object is"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const rt::Settings s = rt::parseSettings(c.text, "project.json", &error);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // In the case with a step of 0 this shows that the refused value did not stay behind. The
        // links are looked at for the same reason, since two of the cases carry a bad one.
        EXPECT_FLOAT_EQ(s.fixedStep, rt::Settings::defaults().fixedStep);  // the defaults, whole
        EXPECT_TRUE(s.links.empty());
    }
}

// Preferences are read in two ways. Prefs::parse is strict and refuses a damaged text whole. The
// constructor, given the same text in a file, keeps the entries it can still read, because a
// player's progress is worth more than a tidy refusal. Each case goes through both.
TEST(BadInput, Preferences) {
    // Unlike Bad, this owns its text, and it adds the entries expected to survive.
    struct Case {
        const char* what;
        std::string text;
        const char* error;               // the strict reading's complaint
        std::map<std::string, int> kept;  // what a damaged file still gives
    };
    // The keys k0 to k1000 make 1001 entries, one more than are kept.
    std::string many = "{";
    for (int i = 0; i < 1001; ++i) many += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": 1";
    many += "}";
    // In the cut text SavedScene ends at the last character, so digits may be missing and the 3 is
    // not kept; the 7 followed by a comma is. 2147483648 is one past the largest int.
    // 18446744073709551615 is 2^64 - 1, which turns into -1 when forced into a signed 64-bit
    // number and would then look valid. The literal with the bad key is split after \x93 because
    // the d that follows is a hexadecimal digit and would be taken into the escape.
    const Case cases[] = {
        {"empty", "", "not a preferences file", {}},
        {"cut short", "{\"MusicVolume\": 5, \"SavedScene\": 3", "not a preferences file", {{"MusicVolume", 5}}},
        {"a list", "[1, 2]", "expected an object of whole numbers", {}},
        {"a fraction", R"({"SavedScene": 1.5, "Mute": 1})", "\"SavedScene\" is not a whole number", {{"Mute", 1}}},
        {"a string", R"({"SavedScene": "3", "Mute": 1})", "\"SavedScene\" is not a whole number", {{"Mute", 1}}},
        {"past int", R"({"SavedScene": 2147483648})", "\"SavedScene\" is not a whole number", {}},
        {"wraps when signed", R"({"SavedScene": 18446744073709551615})", "\"SavedScene\" is not a whole number", {}},
        {"number too large", R"({"SavedScene": 1e400})", "not a preferences file", {}},
        {"binary junk", "\x7f\x45\x4c\x46\x02\x01", "not a preferences file", {}},
        {"garbage after a value", "{\"SavedScene\": 7,\x01\x02 nonsense", "not a preferences file", {{"SavedScene", 7}}},
        {"a key that is no UTF-8", "{\"Sa\x8a\x93" "dScene\": 5, \"Music\": 1}", "not a preferences file", {{"Music", 1}}},
    };
    Dir d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The entry put in beforehand shows both kinds of interference: a parse that cleared the
        // map or added to it before failing would change the size from 1.
        std::map<std::string, int> values{{"Kept", 1}};
        std::string error;
        EXPECT_FALSE(rt::Prefs::parse(c.text, values, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(values.size(), 1u);  // a failed read changes nothing
        // Read from a file: what can be read is kept, the file is moved aside whole, one message.
        const std::string file = d.write("prefs.json", c.text);
        // The folder is shared by all the cases, so the file set aside by the case before is
        // removed first. Otherwise the search below could find that one and compare it with the
        // wrong text.
        for (auto& e : std::filesystem::directory_iterator(d.path))
            if (e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) std::filesystem::remove(e.path());
        // Declared before the preferences, which are given its address, so it is destroyed after
        // them.
        rt::Log log;
        rt::Prefs prefs(file, &log);
        EXPECT_EQ(prefs.values(), c.kept);
        ASSERT_EQ(log.all().size(), 1u);
        EXPECT_NE(log.all()[0].find("could not be read"), std::string::npos);
        // The notice is separate from the log: the log line is for whoever looks into the problem,
        // the notice for the game to show.
        EXPECT_FALSE(prefs.notice().empty()) << "the player is told";
        std::string aside;
        // The rest of the name after the prefix is not fixed here, so the file is found by looking
        // through the folder.
        for (auto& e : std::filesystem::directory_iterator(d.path))
            if (e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) aside = e.path().string();
        ASSERT_FALSE(aside.empty()) << "the damaged file is kept beside";
        std::ifstream in(aside, std::ios::binary);
        // Compared byte for byte, so nothing was cut or rewritten when the file was moved aside,
        // and its contents can still be recovered by hand.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text);
        EXPECT_TRUE(prefs.save());
        // A second Prefs reads the file back from disk, which shows that the saved text is valid
        // again and holds no more than the surviving entries.
        EXPECT_EQ(rt::Prefs(file).values(), c.kept) << "the next save writes what was kept";
    }
    // Too many values: the first thousand are kept and no new key is taken.
    const std::string file = d.write("prefs.json", many);
    rt::Log log;
    rt::Prefs prefs(file, &log);
    EXPECT_EQ(prefs.values().size(), rt::Prefs::kMaxKeys);
    // With the store full, a new key is dropped without an error, so a caller that must know has
    // to ask hasKey.
    prefs.setInt("NewKey", 1);
    EXPECT_FALSE(prefs.hasKey("NewKey"));
}

// The damaged files above are moved aside and replaced. Something that is not a regular file was
// never written by the game, so it has to stay where it is, and the preferences live in memory
// only.
TEST(BadInput, PreferencesThatAreNoFileAreLeftAlone) {
    Dir d;
    const std::string fifo = (d.path / "prefs.json").string();
    // Opening a pipe for reading waits until someone opens it for writing, and nobody does here.
    // The kind of file must therefore be checked before it is opened. No timeout guards this test,
    // so a mistake there shows as a hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    rt::Log log;
    rt::Prefs prefs(fifo, &log);  // would block for ever if opened
    EXPECT_TRUE(prefs.values().empty());
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_NE(log.all()[0].find("not a regular file"), std::string::npos);
    EXPECT_FALSE(prefs.notice().empty());
    prefs.setInt("SavedScene", 4);
    // A save that writes a new file and renames it over the old name would leave a regular file
    // here, and this check would notice.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo)) << "never replaced";
    EXPECT_EQ(prefs.getInt("SavedScene"), 4) << "the session keeps its progress";
}

TEST(BadInput, TimelineScripts) {
    // The brackets sit inside the "arg" of an otherwise proper event, so the depth limit has to
    // hold for a free-form value too.
    const std::string deepArg = R"([{"at": 0, "call": "A/B.c", "arg": )" + std::string(100000, '[') + std::string(100000, ']') + "}]";
    // Events are counted from 1 in the messages. The pointer 4294967296 is 2^32 and would become 0
    // if it were cut to 32 bits before the check, so the range has to be tested on the full
    // number. A header with "expect" counts only as the first entry; in second place it is read as
    // an event and fails for want of a time.
    const Bad cases[] = {
        {"malformed, line 2", "[\n  {\"at\": 0 \"key\": \"Space\"}\n]", "script.json:2:"},
        {"not a list", R"({"at": 0})", "script.json: a timeline script is a list of events"},
        {"event not an object", R"([1])", "event 1: expected an object"},
        {"no time", R"([{"key": "Space"}])", "event 1: needs \"at\""},
        {"negative time", R"([{"at": -1, "key": "Space"}])", "event 1: needs \"at\""},
        {"time of the wrong kind", R"([{"at": "soon", "key": "Space"}])", "event 1: needs \"at\""},
        {"out of order", R"([{"at": 2, "key": "Space"}, {"at": 1, "key": "Space"}])", "event 2: events must be in time order"},
        {"unknown action", R"([{"at": 0, "jump": true}])", "unknown key \"jump\""},
        {"two actions", R"([{"at": 0, "key": "Space", "tap": true}])", "one action per event"},
        {"no action", R"([{"at": 0}])", "no action"},
        {"unknown key name", R"([{"at": 0, "keyDown": "Spacebar"}])", "unknown key \"Spacebar\""},
        {"empty target", R"([{"at": 0, "click": ""}])", "\"click\" takes a name or a path"},
        {"call without an operation", R"([{"at": 0, "call": "Red/Red_Player"}])", "\"call\" takes \"Object/Path/Component.operation\""},
        {"negative pointer", R"([{"at": 0, "down": "B", "pointer": -2}])", "\"pointer\" must be a whole number"},
        {"a pointer past int", R"([{"at": 0, "down": "B", "pointer": 4294967296}])", "\"pointer\" must be a whole number from 0 to 2147483647"},
        {"a move past the world", R"([{"at": 0, "move": "Red", "to": [1e39, 0]}])", "\"move\" needs \"to\": a position [x, y] within 1000000"},
        {"an arg 100k deep", deepArg.c_str(), "script.json:1:"},
        {"sensor not numbers", R"([{"at": 0, "sensor": ["a", 0, 0, 1]}])", "\"sensor\" takes a quaternion"},
        {"tap at a bad point", R"([{"at": 0, "tap": ["x", 1]}])", "\"tap\" takes true or a point"},
        {"move with no position", R"([{"at": 0, "move": "Red"}])", "\"move\" needs \"to\": a position [x, y]"},
        {"move to a number", R"([{"at": 0, "move": "Red", "to": 3}])", "\"move\" needs \"to\""},
        {"set with no field", R"([{"at": 0, "set": "Red/Body", "to": 1}])", "\"set\" takes \"Object/Path/Component.field\""},
        {"set with no value", R"([{"at": 0, "set": "Red/Body.velocity"}])", "\"set\" needs \"to\""},
        {"to on another action", R"([{"at": 0, "key": "Space", "to": 1}])", "\"to\" belongs to \"move\" and \"set\""},
        {"vibrator not a switch", R"([{"at": 0, "vibrator": 1}])", "\"vibrator\" takes true"},
        {"sensor switch not a switch", R"([{"at": 0, "orientationSensor": "on"}])", "\"orientationSensor\" takes true"},
        {"a header later on", R"([{"at": 0, "key": "Space"}, {"expect": {"seconds": 1}}])", "event 2: needs \"at\""},
        {"a header's expect not an object", R"([{"expect": 5}])", "event 1: \"expect\" is an object"},
        {"a header's faults not a list", R"([{"faults": {}}])", "event 1: \"faults\" is a list"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        // One event is there from the start, so a parser that cleared the list, or added the
        // events before the bad one, would be caught by the size.
        std::vector<rt::TimelineEvent> events(1);
        std::string error;
        // The text is passed directly, and "script.json" is only the name to use in messages. No
        // such file exists in this test.
        EXPECT_FALSE(rt::parseTimeline(c.text, "script.json", events, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(events.size(), 1u);  // a failed read changes nothing
    }
}

// A log line can quote bytes from any broken file, and the dump includes the log. One bad byte
// must not cost the whole dump, so it is replaced and the text around it stays.
TEST(BadInput, TextThatIsNoUtf8IsDumpedNotThrown) {
    test::Game g("test.json");
    // In UTF-8 the byte E9 begins a sequence of three, and here the text ends right after it, so
    // it is invalid by itself.
    g.engine.log().write("a broken file quoted: caf\xe9");
    g.frames(1);
    const std::string line = rt::dumpLine(g.engine);
    EXPECT_NE(line.find("caf\xEF\xBF\xBD"), std::string::npos) << "the bad byte dumps as U+FFFD";
}

// The command line of `quads sim` (and `shot`'s time): a clear message and exit code 2 for each bad option.
TEST(BadInput, SimCommandLine) {
    Dir d;
    // The script is valid JSON with a valid time, and only the key name is wrong. The error must
    // therefore come from reading the script and still end the run as a bad option.
    const std::string script = d.write("script.json", R"([{"at": 0, "key": "Nope"}])");
    // The usual C and C++ number conversions accept "nan" and "inf", and NaN compares false with
    // any bound, so a plain test for too small or too large would let it through. 1e300 is finite
    // and has to be stopped by the upper limit.
    const std::pair<std::string, const char*> cases[] = {
        {"", "which scene?"},
        {"test.json other.json", "one scene at a time"},
        {"test.json --bogus", "unknown option --bogus"},
        {"test.json --seconds", "--seconds needs a number"},
        {"test.json --seconds abc", "--seconds needs a number"},
        {"test.json --seconds -1", "--seconds needs a number from 0"},
        {"test.json --seconds nan", "--seconds needs a number"},
        {"test.json --seconds inf", "--seconds needs a number"},
        {"test.json --seconds 1e300", "--seconds needs a number"},
        {"test.json --frames 1e30", "--frames needs a number"},
        {"test.json --fps 0", "--fps needs a number from 1 to 1000"},
        {"test.json --seed -3", "--seed needs a number"},
        {"test.json --dump-every 0", "--dump-every needs a number"},
        {"test.json --script", "--script needs a value"},
        {"test.json --script " + d.path.string() + "/none.json", "none.json: cannot be read"},
        {"test.json --script " + script, "event 1: unknown key \"Nope\""},
        {"99", "scene 99 is not in the scene plan"},
        {"shot 4 --at 1e12 --out x.png", "--at needs a number from 0 to 86400"},
        {"shot 4 --at inf --out x.png", "--at needs a number from 0 to 86400"},
    };
    for (auto& [args, error] : cases) {
        SCOPED_TRACE(args);
        int code = 0;
        // Rows that begin with "shot " already carry their command; the others are given "sim".
        // The empty row thus runs sim with no scene at all.
        const bool shot = args.rfind("shot ", 0) == 0;
        const std::string out = test::runCommand("timeout 60 " QUADS_APP + std::string(shot ? " " : " sim ") + args + " 2>&1 >/dev/null", code);
        // Code 2 means the command line itself was wrong, as opposed to the 1 that a scene refused
        // while loading gives, so a calling script can tell the two apart.
        EXPECT_EQ(code, 2) << out;
        EXPECT_NE(out.find(error), std::string::npos) << out;
    }
}

// A folder holding scene files or templates of the game's names is not the game: the plan and
// the templates come from the data folder beside the executable, wherever the run starts.
TEST(BadInput, TheCurrentFolderCannotReplaceTheGame) {
    Dir d;
    // Dir::write creates no folders, so this one has to be there before the template is written
    // into it.
    fs::create_directories(d.path / "templates");
    d.write("splash.json", R"({"objects": [{"name": "Impostor"}]})");
    d.write("templates/collectible.json", R"({"name": "Impostor"})");
    for (const char* scene : {"0", "4"}) {
        SCOPED_TRACE(scene);
        int code = 0;
        // The cd happens in the shell that is started, so the test's own current folder does not
        // change. Both output streams are captured this time, because the name must turn up in
        // neither.
        const std::string out =
            test::runCommand("cd " + d.path.string() + " && timeout 60 " QUADS_APP " sim " + scene + " --frames 1 2>&1", code);
        EXPECT_EQ(code, 0) << out;
        // Success alone would prove little, since the impostor scene would load as well; the
        // missing name is the real check. Only the first 300 characters are shown on failure, as a
        // dump can be long.
        EXPECT_EQ(out.find("Impostor"), std::string::npos) << out.substr(0, 300);
    }
    // Only when asked: a designer's copy of the data.
    fs::create_directories(d.path / "copy/levels");
    // The copy has its own plan, and --data is given the folder that contains levels, not levels
    // itself.
    d.write("copy/levels/project.json", R"({"scenes": {"0": "splash.json"}})");
    d.write("copy/levels/splash.json", R"({"objects": [{"name": "Designer"}]})");
    int code = 0;
    const std::string out = test::runCommand("timeout 60 " QUADS_APP " sim 0 --frames 1 --data " + (d.path / "copy").string() + " 2>&1", code);
    EXPECT_EQ(code, 0) << out;
    // This also gives the check for "Impostor" its worth: it shows that the names of a scene's
    // objects do appear in the output of sim, so their absence above means that the other files
    // were not used.
    EXPECT_NE(out.find("Designer"), std::string::npos) << out.substr(0, 300);
}
