// quads: the game's one command line. `play` opens the window, `sim` plays a scene headless,
// `shot` renders one frame to a PNG, `check` validates scene files, `schema` prints the
// components' JSON Schema. The window front-end is a module loaded only by `play` and `shot`.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "runtime/engine.h"
#include "runtime/runner.h"
#include "runtime/scene_file.h"
#include "runtime/sdl/window.h"

namespace {

const char* kUsage =
    "usage: quads [command] [options]\n"
    "  play [SCENE] [--script FILE]   open the window on the first scene of the plan (or SCENE); the\n"
    "                            default; a timeline script plays its input at its game times\n"
    "  sim SCENE [options]       run a scene headless: SCENE is a build index or a scene file\n"
    "      --seconds S | --frames N   how long (default 10 seconds of game time)\n"
    "      --script FILE              timeline script of input events and dumps\n"
    "      --prefs FILE               preferences file (default: empty, in memory)\n"
    "      --seed N                   random seed (default 1)\n"
    "      --fps N                    frames a second (default 60)\n"
    "      --dump-every S             also dump every S seconds\n"
    "  shot SCENE --at T --out FILE.png [--script FILE] [--size WxH] [--seed N]\n"
    "                            render the frame at game time T offscreen into a PNG\n"
    "  check FILE...             validate scene files and print every problem\n"
    "  schema                    print the JSON Schema of every component\n";

bool number(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    return end && *end == '\0' && end != s;
}

int sim(int argc, char** argv) {
    rt::RunOptions o;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        // A finite number in range: NaN, infinities and numbers past a 64-bit count are refused.
        auto value = [&](double& out, double min = 0, double max = 1e12) {
            if (i + 1 >= argc || !number(argv[i + 1], out) || !(out >= min && out <= max)) {
                std::cerr << "quads sim: " << a << " needs a number from " << min << " to " << max << "\n";
                return false;
            }
            ++i;
            return true;
        };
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
            if (!value(d, 0, 86400 * 1000)) return 2;
            o.frames = static_cast<int64_t>(d);
        } else if (a == "--fps") {
            if (!value(d, 1, 1000)) return 2;
            o.frameRate = d;
        } else if (a == "--seed") {
            if (!value(d, 0, 9e15)) return 2;
            o.seed = static_cast<uint64_t>(d);
        } else if (a == "--dump-every") {
            if (!value(d, 0.001)) return 2;
            o.dumpEvery = d;
        } else if (a == "--script") {
            if (!text(o.script)) return 2;
        } else if (a == "--prefs") {
            if (!text(o.prefsFile)) return 2;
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
    if (o.scene.empty()) {
        std::cerr << "quads sim: which scene?\n" << kUsage;
        return 2;
    }
    return rt::runSim(o, std::cout, std::cerr);
}

// Runs an entry of the window front-end module: beside the executable in a build, under
// lib/quad-rescue in an installed tree.
template <class Options>
int frontEnd(const char* entry, const Options& options) {
    std::error_code ec;
    const auto dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    const std::filesystem::path candidates[] = {dir / "quads-window.so", dir / ".." / "lib" / "quad-rescue" / "quads-window.so"};
    std::string why = "not found beside " + dir.string();
    for (const auto& path : candidates) {
        if (!std::filesystem::exists(path, ec)) continue;
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);  // kept open: SDL stays until exit
        if (!module) {
            why = dlerror();
            break;
        }
        if (auto* run = reinterpret_cast<int (*)(const Options*)>(dlsym(module, entry))) return run(&options);
        why = path.string() + " has no " + entry;
        break;
    }
    std::cerr << "quads: cannot load the window front-end (" << why << ")\n";
    return 1;
}

int shot(int argc, char** argv) {
    rt::sdl::ShotOptions o;
    bool haveAt = false;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        double d = 0;
        if (a == "--at" && hasValue && number(argv[i + 1], d) && d >= 0) {
            o.at = d;
            haveAt = true;
            ++i;
        } else if (a == "--out" && hasValue) {
            o.out = argv[++i];
        } else if (a == "--script" && hasValue) {
            o.script = argv[++i];
        } else if (a == "--seed" && hasValue && number(argv[i + 1], d) && d >= 0) {
            o.seed = static_cast<uint64_t>(d);
            ++i;
        } else if (a == "--size" && hasValue && std::sscanf(argv[i + 1], "%dx%d", &o.width, &o.height) == 2) {
            ++i;
        } else if (a.rfind("--", 0) == 0) {
            std::cerr << "quads shot: bad or incomplete option " << a << "\n" << kUsage;
            return 2;
        } else if (o.scene.empty()) {
            o.scene = a;
        } else {
            std::cerr << "quads shot: one scene at a time\n";
            return 2;
        }
    }
    if (o.scene.empty() || o.out.empty() || !haveAt) {
        std::cerr << "quads shot: needs SCENE, --at T and --out FILE.png\n" << kUsage;
        return 2;
    }
    return frontEnd("quads_shot", o);
}

int check(int argc, char** argv) {
    if (argc == 0) {
        std::cerr << "quads check: which files?\n";
        return 2;
    }
    rt::Engine engine;
    int problems = 0;
    for (int i = 0; i < argc; ++i) {
        rt::SceneLoader loader(engine);
        auto errors = loader.check(argv[i]);
        for (auto& e : errors) std::cout << e << '\n';
        problems += static_cast<int>(errors.size());
        if (errors.empty()) std::cout << argv[i] << ": ok\n";
    }
    return problems ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "help"))) {
        std::cout << kUsage;
        return 0;
    }
    // With no command the game starts, as the installed quad-rescue does from a terminal.
    const std::string cmd = argc < 2 ? "play" : argv[1];
    if (cmd == "sim") return sim(argc - 2, argv + 2);
    if (cmd == "check") return check(argc - 2, argv + 2);
    if (cmd == "schema") {
        std::cout << rt::componentSchema().dump(2) << '\n';
        return 0;
    }
    if (cmd == "shot") return shot(argc - 2, argv + 2);
    if (cmd == "play") {
        rt::sdl::PlayOptions o;
        for (int i = 2; i < argc; ++i) {
            const std::string a = argv[i];
            if (a == "--script" && i + 1 < argc) o.script = argv[++i];
            else if (a.rfind("--", 0) != 0 && o.scene.empty()) o.scene = a;
            else {
                std::cerr << "quads play: unknown option '" << a << "'\n" << kUsage;
                return 2;
            }
        }
        return frontEnd("quads_play", o);
    }
    std::cerr << "quads: unknown command '" << cmd << "'\n" << kUsage;
    return 2;
}
