// quads: the game's one command line. `play` opens the window, `sim` plays a scene headless,
// `shot` renders one frame to a PNG, `check` validates scene files, `fmt` writes them in one
// style, `schema` prints the components' JSON Schema. On Linux the window front-end is a module
// loaded only by `play` and `shot`, so the headless commands load nothing of SDL.
#ifndef _WIN32
#include <dlfcn.h>
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "runtime/data_dir.h"
#include "game/flow/replays.h"
#include "runtime/engine.h"
#include "runtime/runner.h"
#include "runtime/scene_file.h"
#include "runtime/sdl/window.h"

namespace {

// Printed to stdout for help, and to stderr after many argument errors. The commands here return 2
// for a command line they refuse and 1 for work that failed. The defaults quoted in it are plain
// text, so a default changed in the option structs has to be changed here too.
const char* kUsage =
    "usage: quads [command] [options]\n"
    "  play [SCENE] [--script FILE] [--watch] [--dev]   open the window on the first scene of the plan (or\n"
    "                            SCENE); the default; a timeline script plays its input at its game\n"
    "                            times; --watch loads the level again when its file changes (F5: from\n"
    "                            its start) and shows the check's problems instead of a broken file;\n"
    "                            --dev opens the inspector on F1 (a debug build always does)\n"
    "  sim SCENE [options]       run a scene headless: SCENE is a build index or a scene file\n"
    "      --seconds S | --frames N   how long (default: the script header's seconds, or 10 of game time)\n"
    "      --script FILE              timeline script of input events and dumps\n"
    "      --prefs FILE               preferences file (default: empty, in memory)\n"
    "      --seed N                   random seed (default 1)\n"
    "      --fps N                    frames a second (default 60)\n"
    "      --dump-every S             also dump every S seconds\n"
    "      --data DIR                 the game's data from DIR (its levels/) instead of the installed game's\n"
    "  shot SCENE --at T --out FILE.png [--script FILE] [--size WxH] [--seed N]\n"
    "                            render the frame at game time T offscreen into a PNG\n"
    "  shot --all DIR [--size WxH] [--seed N]\n"
    "                            every scene of the plan at its start, and a level at moments of its\n"
    "                            recorded solution (levels/solutions/), as PNGs in DIR\n"
    "  check [--strict] [--data DIR] FILE...  validate scene files and print every problem; --strict also wants every\n"
    "                            reference given, defaulted or null, listed tags and unique referenced names\n"
    "  fmt [--check] [--data DIR] [FILE...]   write scene files (default: every file in the game's levels/)\n"
    "                            in the one style;\n"
    "                            --check only lists the files that are not\n"
    "  schema [--markdown]       print the JSON Schema of every component (or docs/components.md)\n"
    "  replay export SCENE FILE [--last] [--prefs FILE]\n"
    "                            write the kept run of the level with build index SCENE (its best time's,\n"
    "                            or with --last its latest finish) as a timeline script FILE for\n"
    "                            `quads sim SCENE --script FILE`; the runs are kept beside the window's\n"
    "                            preferences, or beside the preferences file --prefs names\n";

// Accepts the text only if strtod used all of it: "12" and "1e3" pass, "12s" and "" do not. strtod
// also reads "nan" and "inf", so range checks are left to the callers. `out` is written even when
// the result is false.
bool number(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    return end && *end == '\0' && end != s;
}

// Nothing runs until the whole line has been read, so options may stand before or after the scene,
// and a repeated option overrides the earlier one.
int sim(int argc, char** argv) {
    rt::RunOptions o;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        // A finite number in range: NaN, infinities and numbers past a 64-bit count are refused.
        auto value = [&](double& out, double min = 0, double max = 1e12) {
            // The range is tested as "not inside" because NaN fails both comparisons; testing for
            // "outside" would let it through. The bounds check on `i` comes first so that argv is
            // not read past its end.
            if (i + 1 >= argc || !number(argv[i + 1], out) || !(out >= min && out <= max)) {
                std::cerr << "quads sim: " << a << " needs a number from " << min << " to " << max << "\n";
                return false;
            }
            // Only an accepted value is stepped over; the loop's own increment then moves on to
            // the next option.
            ++i;
            return true;
        };
        // Takes the next word as it stands, even one that begins with "--".
        auto text = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::cerr << "quads sim: " << a << " needs a value\n";
                return false;
            }
            out = argv[++i];
            return true;
        };
        double d = 0;
        // A day of game time is the longest run; more is a typing slip, not a test.
        if (a == "--seconds") {
            if (!value(d, 0, 86400)) return 2;
            o.seconds = d;
        } else if (a == "--frames") {
            // 86,400,000 frames make one day at the highest rate --fps allows, 1000. A fraction is
            // cut off: 2.9 becomes 2.
            if (!value(d, 0, 86400 * 1000)) return 2;
            o.frames = static_cast<int64_t>(d);
        } else if (a == "--fps") {
            if (!value(d, 1, 1000)) return 2;
            o.frameRate = d;
        } else if (a == "--seed") {
            // 9e15 lies just under 2^53 (about 9.007e15), so each whole seed up to it passes
            // through the double unchanged.
            if (!value(d, 0, 9e15)) return 2;
            o.seed = static_cast<uint64_t>(d);
        } else if (a == "--dump-every") {
            // The lower bound keeps the interval above zero; the upper one is the helper's
            // default, 1e12.
            if (!value(d, 0.001)) return 2;
            o.dumpEvery = d;
        } else if (a == "--script") {
            if (!text(o.script)) return 2;
        } else if (a == "--prefs") {
            if (!text(o.prefsFile)) return 2;
        } else if (a == "--data") {
            if (!text(o.levelsDir)) return 2;
            // DIR is the folder that holds levels/, so `--data game` reads game/levels.
            o.levelsDir += "/levels";
        } else if (a.rfind("--", 0) == 0) {
            std::cerr << "quads sim: unknown option " << a << "\n" << kUsage;
            return 2;
        } else if (o.scene.empty()) {
            o.scene = a;
        } else {
            std::cerr << "quads sim: one scene at a time\n";
            return 2;
        }
    }
    // Can only be checked after the loop, as the scene may be the last word.
    if (o.scene.empty()) {
        std::cerr << "quads sim: which scene?\n" << kUsage;
        return 2;
    }
    return rt::runSim(o, std::cout, std::cerr);
}

#ifdef _WIN32
// The Windows build links the front-end into the executable.
int frontEnd(const char*, const rt::sdl::PlayOptions& o) { return rt::sdl::play(o, std::cout, std::cerr); }
// The type of the options picks the overload, so the entry name goes unused here. It stays in the
// signature so that callers are written alike on both systems.
int frontEnd(const char*, const rt::sdl::ShotOptions& o) { return rt::sdl::shot(o, std::cerr); }
#else
// Runs an entry of the window front-end module: beside the executable in a build, under
// lib/quad-rescue in an installed tree.
template <class Options>
int frontEnd(const char* entry, const Options& options) {
    std::error_code ec;
    // The link leads to the running executable itself, so the search depends neither on the
    // working directory nor on PATH.
    const auto dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    // For /opt/game/bin/quads these are /opt/game/bin/quads-window.so and then
    // /opt/game/bin/../lib/quad-rescue/quads-window.so. The one beside the executable wins.
    const std::filesystem::path candidates[] = {dir / "quads-window.so", dir / ".." / "lib" / "quad-rescue" / "quads-window.so"};
    // Stays the reported reason if neither candidate exists; a module that is found but fails
    // replaces it below.
    std::string why = "not found beside " + dir.string();
    for (const auto& path : candidates) {
        if (!std::filesystem::exists(path, ec)) continue;
        // RTLD_NOW resolves the module's functions at once, so one that the executable does not
        // export fails here with a message instead of in the middle of a run.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);  // kept open: SDL stays until exit
        if (!module) {
            // The first file that exists decides. A broken module is reported, not passed over for
            // the next candidate, which could be a different build.
            why = dlerror();
            break;
        }
        // The compiler cannot check this cast: the entry must be extern "C", take a pointer to
        // exactly this Options type and return int. The module and the executable must also agree
        // on the layout of that struct.
        if (auto* run = reinterpret_cast<int (*)(const Options*)>(dlsym(module, entry))) return run(&options);
        why = path.string() + " has no " + entry;
        break;
    }
    std::cerr << "quads: cannot load the window front-end (" << why << ")\n";
    return 1;
}
#endif

// One picture of every scene of the plan at its start and, where the scene has a recorded
// solution, at a quarter, half and three quarters of it and at its end: a level to review by eye.
int shotAll(rt::sdl::ShotOptions o, const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The error code is tested, not the return value, because create_directories also returns
    // false when the folder already exists.
    if (ec) {
        std::cerr << "quads shot: cannot make " << dir << ": " << ec.message() << '\n';
        return 1;
    }
    std::map<int, std::string> plan;
    std::string levels;
    {
        // This engine lives only for this block, to learn the plan and the levels folder; both are
        // copied out before it is destroyed.
        rt::EngineOptions eo;
        eo.levelsDir = o.levelsDir;
        rt::Engine engine(eo);
        plan = engine.settings().scenes;
        levels = engine.options().levelsDir;
    }
    int failed = 0, written = 0;
    for (auto& [index, file] : plan) {
        char prefix[16];
        // Two digits keep the pictures in plan order when sorted by name: index 3 gives "03-",
        // which comes before "12-".
        std::snprintf(prefix, sizeof prefix, "%02d-", index);
        const std::string stem = std::filesystem::path(file).stem().string();
        const std::string base = (std::filesystem::path(dir) / (prefix + stem)).string();
        std::vector<std::pair<double, std::string>> moments = {{0, base + "-start.png"}};
        const std::string solution = levels + "/solutions/" + stem + ".json";
        // `o` is reused for each scene, so without this a scene with no usable solution would be
        // played with the script of the one before.
        o.script.clear();
        if (std::filesystem::exists(solution, ec)) {
            std::vector<rt::TimelineEvent> events;
            rt::json header;
            std::string error;
            // A header with {"expect": {"seconds": 20}} yields 20. An unreadable file or an absent
            // entry yields null, which fails the number test below.
            const rt::json seconds = rt::readTimeline(solution, events, error, &header)
                                         ? header.value("expect", rt::json::object()).value("seconds", rt::json())
                                         : rt::json();
            if (seconds.is_number() && seconds.get<double>() > 0) {
                o.script = solution;
                // A 20-second solution gives pictures at 5, 10, 15 and 20 seconds, the first
                // ending in "-t05.00.png". The zero padding keeps times below 100 seconds in order
                // by name.
                for (double part : {0.25, 0.5, 0.75, 1.0}) {
                    char at[32];
                    std::snprintf(at, sizeof at, "-t%05.2f.png", part * seconds.get<double>());
                    moments.push_back({part * seconds.get<double>(), base + at});
                }
            } else {
                // A solution that cannot be used does not count as a failure: the start picture is
                // still made, and only pictures that were not made affect the exit code.
                std::cerr << "quads shot: " << (error.empty() ? solution + ": no \"expect\" with \"seconds\"" : error)
                          << " (only the start of scene " << index << ")\n";
            }
        }
        o.scene = std::to_string(index);
        for (auto& [at, out] : moments) {
            o.at = at;
            o.out = out;
            // One failed picture does not stop the rest. Loading the module again for the next one
            // is cheap, since dlopen returns the copy that is already loaded.
            if (frontEnd("quads_shot", o) == 0) {
                std::cout << out << '\n';
                ++written;
            } else {
                ++failed;
            }
        }
    }
    std::cout << "quads shot: " << written << " picture(s) of " << plan.size() << " scene(s) in " << dir
              << (failed ? ", " + std::to_string(failed) + " not made" : std::string()) << '\n';
    return failed ? 1 : 0;
}

int shot(int argc, char** argv) {
    rt::sdl::ShotOptions o;
    // Kept apart from the time itself because 0 is a valid moment, so the value of `o.at` cannot
    // show whether --at was given.
    bool haveAt = false;
    std::string all;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        double d = 0;
        if (a == "--at") {
            // As long as sim may run: a day of game time.
            if (!hasValue || !number(argv[i + 1], d) || !(d >= 0 && d <= 86400)) {
                std::cerr << "quads shot: --at needs a number from 0 to 86400\n";
                return 2;
            }
            o.at = d;
            haveAt = true;
            ++i;
        } else if (a == "--out" && hasValue) {
            o.out = argv[++i];
        } else if (a == "--all" && hasValue) {
            all = argv[++i];
        } else if (a == "--script" && hasValue) {
            o.script = argv[++i];
        } else if (a == "--seed" && hasValue && number(argv[i + 1], d) && d >= 0) {
            o.seed = static_cast<uint64_t>(d);
            ++i;
        } else if (a == "--size" && hasValue && std::sscanf(argv[i + 1], "%dx%d", &o.width, &o.height) == 2) {
            // "1280x720" fills both numbers and counts as 2; "1280" alone counts as 1 and falls
            // through to the error below.
            ++i;
        } else if (a.rfind("--", 0) == 0) {
            // Also reached by known options: one whose value is absent or fails its test, such as
            // `--seed -1`, does not match its own branch and ends up here.
            std::cerr << "quads shot: bad or incomplete option " << a << "\n" << kUsage;
            return 2;
        } else if (o.scene.empty()) {
            o.scene = a;
        } else {
            std::cerr << "quads shot: one scene at a time\n";
            return 2;
        }
    }
    if (!all.empty()) {
        // shotAll sets scene, output, time and script itself for each picture, so values given
        // here would be lost. Size and seed pass through unchanged in its copy of the options.
        if (!o.scene.empty() || !o.out.empty() || haveAt || !o.script.empty()) {
            std::cerr << "quads shot: --all takes its scenes, times and scripts from the plan; give only DIR, --size and --seed\n";
            return 2;
        }
        return shotAll(o, all);
    }
    if (o.scene.empty() || o.out.empty() || !haveAt) {
        std::cerr << "quads shot: needs SCENE, --at T and --out FILE.png\n" << kUsage;
        return 2;
    }
    return frontEnd("quads_shot", o);
}

int check(int argc, char** argv) {
    // The flags are read by position: --strict first, then --data, and whatever follows is a file
    // name. argc and argv move together so that argv[0] is again the next word.
    const bool strict = argc > 0 && !std::strcmp(argv[0], "--strict");
    if (strict) --argc, ++argv;
    rt::EngineOptions eo;
    if (argc >= 2 && !std::strcmp(argv[0], "--data")) {
        eo.levelsDir = std::string(argv[1]) + "/levels";
        argc -= 2, argv += 2;
    }
    if (argc == 0) {
        std::cerr << "quads check: which files?\n";
        return 2;
    }
    rt::Engine engine(eo);
    int problems = 0;
    for (int i = 0; i < argc; ++i) {
        // A new loader for each file, while the engine is shared by all of them.
        rt::SceneLoader loader(engine);
        loader.strict = strict;
        auto errors = loader.check(argv[i]);
        for (auto& e : errors) std::cout << e << '\n';
        problems += static_cast<int>(errors.size());
        if (errors.empty()) std::cout << argv[i] << ": ok\n";
    }
    // Reduced to 0 or 1 because Linux keeps only the low eight bits of an exit code: 256 problems
    // returned as they are would read as success.
    return problems ? 1 : 0;
}

// Every scene file of the data folder's levels/, in a stable order.
std::vector<std::string> levelFiles(const std::string& levelsDir) {
    std::vector<std::string> files;
    // With an error code, a folder that does not exist gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (auto& e : std::filesystem::recursive_directory_iterator(levelsDir, ec))
        // The recorded solutions are timeline scripts and the project settings no scene file.
        if (e.is_regular_file() && e.path().extension() == ".json" && e.path().string().find("/solutions/") == std::string::npos &&
            e.path().filename() != "project.json")
            files.push_back(e.path().string());
    // Directory iteration has no set order, so sorting is what makes the order of the messages
    // repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

int fmt(int argc, char** argv) {
    const bool onlyCheck = argc > 0 && !std::strcmp(argv[0], "--check");
    if (onlyCheck) --argc, ++argv;
    std::string levels = rt::dataDir() + "/levels";
    if (argc >= 2 && !std::strcmp(argv[0], "--data")) {
        levels = std::string(argv[1]) + "/levels";
        argc -= 2, argv += 2;
    }
    std::vector<std::string> files(argv, argv + argc);
    // The folder is searched only when no file is named; named files are taken as they are,
    // without the filter of levelFiles.
    if (files.empty()) files = levelFiles(levels);
    int bad = 0;
    for (auto& f : files) {
        std::string text, err;
        rt::json data;
        // `err` comes from whichever step failed, as parsing is skipped after a failed read. The
        // file counts as bad and the others are still handled.
        if (!rt::readTextFile(f, text, err) || !rt::parseJsonText(text, f, data, err)) {
            std::cerr << err << '\n';
            ++bad;
            continue;
        }
        const std::string styled = rt::styledJson(data);
        // A file already in the style is not written again, so its modification time stays as it
        // was.
        if (styled == text) continue;
        // With --check a difference is only reported, but it still makes the exit code 1, so a
        // script can test for it.
        if (onlyCheck) {
            std::cout << f << ": not in the style of ./quads fmt\n";
            ++bad;
        } else if (!(std::ofstream(f, std::ios::binary) << styled)) {
            std::cerr << f << ": cannot be written\n";
            ++bad;
        }
    }
    return bad ? 1 : 0;
}

// Where the window keeps the player's preferences on this system (its own folder for the game).
std::string playerPrefsFile() {
#ifdef _WIN32
    const char* appData = std::getenv("APPDATA");
    // An empty result means that no folder is known; replay then insists on --prefs.
    return appData ? std::string(appData) + "\\QuadRescue\\QuadRescue\\prefs" : "";
#else
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // XDG_DATA_HOME comes first, and an empty value counts as unset. Otherwise HOME=/home/me gives
    // /home/me/.local/share, and with neither the result is empty.
    const std::string base = xdg && *xdg ? xdg : home ? std::string(home) + "/.local/share" : "";
    return base.empty() ? "" : base + "/QuadRescue/QuadRescue/prefs";
#endif
}

int replay(int argc, char** argv) {
    if (argc < 1 || std::strcmp(argv[0], "export") != 0) {
        std::cerr << "quads replay: the one action is export\n" << kUsage;
        return 2;
    }
    // The words that are not options, in order: SCENE, then FILE. Options may stand before,
    // between or after them.
    std::vector<std::string> places;
    std::string prefs = playerPrefsFile();
    bool last = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--last") last = true;
        else if (a == "--prefs" && i + 1 < argc) prefs = argv[++i];
        else if (a.rfind("--", 0) != 0) places.push_back(a);
        else {
            std::cerr << "quads replay: unknown option '" << a << "'\n" << kUsage;
            return 2;
        }
    }
    double scene = 0;
    // The comparison with floor refuses 2.5 and also "nan", which passes the two range tests but
    // is unequal even to itself. What remains converts to int exactly.
    if (places.size() != 2 || !number(places[0].c_str(), scene) || scene < 0 || scene > 999 || scene != std::floor(scene)) {
        std::cerr << "quads replay export: needs SCENE (a build index) and FILE\n" << kUsage;
        return 2;
    }
    // Tested only after the options are read, because --prefs can supply what the system's
    // variables do not.
    if (prefs.empty()) {
        std::cerr << "quads replay export: no preferences folder; name the file with --prefs\n";
        return 2;
    }
    rt::EngineOptions eo;
    eo.prefsFile = prefs;
    eo.levelsDir = rt::dataDir() + "/levels";
    rt::Engine engine(eo);
    const int index = static_cast<int>(scene);
    const auto slot = last ? game::ReplaySlot::Last : game::ReplaySlot::Best;
    const std::string text = game::readReplay(engine, index, slot);
    // Empty text stands both for a run that was never kept and for a damaged one, hence the single
    // message for the two.
    if (text.empty()) {
        std::cerr << "quads replay export: no kept run of scene " << index << " in " << game::replayFile(engine, index, slot)
                  << " (none yet, or it is damaged)\n";
        return 1;
    }
    std::ofstream out(places[1], std::ios::binary);
    // Flushed before the result is judged: the text may still sit in the stream's buffer, and a
    // full disk would otherwise show only when the stream closes, too late to report.
    if (!(out << text) || !out.flush()) {
        std::cerr << "quads replay export: cannot write " << places[1] << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "help"))) {
        std::cout << kUsage;
        return 0;
    }
    // With no command the game starts, as the installed quad-rescue does from a terminal.
    const std::string cmd = argc < 2 ? "play" : argv[1];
    // Each command gets only the words after its name, so its argv[0] is its first argument. The
    // count cannot go negative, because a command other than the default needs argv[1].
    if (cmd == "sim") return sim(argc - 2, argv + 2);
    if (cmd == "check") return check(argc - 2, argv + 2);
    if (cmd == "fmt") return fmt(argc - 2, argv + 2);
    if (cmd == "schema") {
        if (argc >= 3 && !std::strcmp(argv[2], "--markdown")) std::cout << rt::componentsMarkdown();
        else std::cout << rt::componentSchema().dump(2) << '\n';
        return 0;
    }
    if (cmd == "shot") return shot(argc - 2, argv + 2);
    if (cmd == "replay") return replay(argc - 2, argv + 2);
    if (cmd == "play") {
        // The first word is taken as the command, so options for the window need it spelled out:
        // `quads play --watch`.
        rt::sdl::PlayOptions o;
        for (int i = 2; i < argc; ++i) {
            const std::string a = argv[i];
            if (a == "--script" && i + 1 < argc) o.script = argv[++i];
            else if (a == "--watch") o.watch = true;
            else if (a == "--dev") o.dev = true;
            else if (a.rfind("--", 0) != 0 && o.scene.empty()) o.scene = a;
            else {
                // Also reached by a second scene and by --script without a file.
                std::cerr << "quads play: unknown option '" << a << "'\n" << kUsage;
                return 2;
            }
        }
        o.keep = {"Red", "Orange", "Blue", "Violet"};  // a level reloaded live keeps its quads where they stand
        // On Linux this name is looked up at run time, so it must match the function in
        // window_module.cpp; a mismatch appears only when the command is run.
        return frontEnd("quads_play", o);
    }
    std::cerr << "quads: unknown command '" << cmd << "'\n" << kUsage;
    return 2;
}
