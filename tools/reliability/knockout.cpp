// quads_knockout: for every shipped scene and every reference field set in it, empties that
// one field before the first frame, plays 10 seconds headless under seeded random input, and
// checks that nothing crashed and that every level-data fault was logged with its place.
//   quads_knockout [SCENE...] [--seconds S] [--seed N] [--levels DIR]
// Each scene runs in a child process; a crash ends only the field it happened in, is
// reported, and the child is started again from the next field.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "runtime/engine.h"
#include "runtime/fields.h"
#include "tools/reliability/play.h"

namespace {

struct Options {
    std::vector<rel::ShippedScene> scenes;
    double seconds = 10;
    uint64_t seed = 1;
    std::string levels;
};

// One reference field of one component: found again by position in a fresh load.
struct Slot {
    // Positions in the scene's object list and in that object's component list; they hold only
    // while each load builds both in the same order.
    size_t object, component;
    std::string field, place;
};

// Walks objects, components and fields in load order, so that a slot number means the same field
// in each child. Fields already empty are left out, as emptying them would change nothing.
std::vector<Slot> referenceFields(rt::Engine& engine) {
    std::vector<Slot> out;
    const auto& objects = engine.scene()->objects();
    for (size_t oi = 0; oi < objects.size(); ++oi) {
        const auto& comps = objects[oi]->components();
        for (size_t ci = 0; ci < comps.size(); ++ci)
            for (auto& f : comps[ci]->type().fields)
                if (f.ref && !f.ref(*comps[ci])->empty())
                    out.push_back({oi, ci, f.name, objects[oi]->path() + " " + comps[ci]->typeName() + "." + f.name});
    }
    return out;
}

rt::EngineOptions engineOptions(const Options& o) {
    rt::EngineOptions eo;
    eo.levelsDir = o.levels;
    eo.seed = o.seed;
    return eo;
}

// A fault line must name its scene, object and component (and its field, which the engine
// adds when the fault came from a reference).
std::vector<std::string> badFaults(const std::vector<std::string>& log) {
    std::vector<std::string> bad;
    const std::string prefix = "Level-data fault: ";
    for (auto& line : log) {
        if (line.rfind(prefix, 0) != 0) continue;
        // The three marks are looked for one by one; their order and the field name are not
        // checked.
        const bool placed = line.find("scene '") != std::string::npos && line.find(", object '") != std::string::npos &&
                            line.find(", component ") != std::string::npos;
        if (!placed) bad.push_back("fault without its place: " + line);
    }
    return bad;
}

// Plays one knock-out; writes "E index faults" and any "P problem" lines.
void knockOne(const Options& o, const rel::ShippedScene& s, const Slot& slot, size_t index, FILE* out) {
    rt::Engine engine(engineOptions(o));
    if (!engine.loadFile(s.file, s.buildIndex)) {
        // The E line still closes the field, so the parent does not take it for a crash.
        std::fprintf(out, "P %zu scene did not load again\nE %zu 0\n", index, index);
        return;
    }
    // Looked up by position, because this engine is a fresh load and shares no objects with the
    // one that was listed.
    rt::Component& c = *engine.scene()->objects()[slot.object]->components()[slot.component];
    c.type().field(slot.field)->ref(c)->reset();
    rel::RandomPlayer player(o.seed);
    rt::Scene* scene = engine.scene();
    // Game time at 60 frames a second: the default 10 seconds gives 600 frames, and a part of a
    // frame is dropped.
    const auto frames = static_cast<long>(o.seconds * 60);
    for (long f = 0; f < frames && !engine.quitRequested(); ++f) {
        player.beforeFrame(engine);
        engine.frame(1.0 / 60);
        if (engine.scene() != scene) {
            scene = engine.scene();
            player.forget(engine);
        }
    }
    engine.runQuit();
    // Read after runQuit, so that faults raised while quitting are included. The engine is new for
    // each field, so its log holds nothing from earlier ones.
    for (auto& p : badFaults(engine.log().all())) std::fprintf(out, "P %zu %s\n", index, p.c_str());
    std::fprintf(out, "E %zu %d\n", index, engine.log().faults());
}

// Runs in the forked process and reports through fd, one line per event: N gives the field count,
// B opens a field, E closes it with its fault count, P is a problem, L a log line and X a failed
// load. It must not return, or the child would go on into the parent's loop.
[[noreturn]] void child(const Options& o, const rel::ShippedScene& s, size_t start, int fd) {
    FILE* out = fdopen(fd, "w");
    // Line buffering sends each line as soon as it ends; a B line still in the buffer would be
    // lost in a crash, and the parent could not tell which field was open.
    setvbuf(out, nullptr, _IOLBF, 0);
    std::vector<Slot> slots;
    {
        rt::Engine engine(engineOptions(o));
        if (!engine.loadFile(s.file, s.buildIndex)) {
            for (auto& line : engine.log().all()) std::fprintf(out, "L %s\n", line.c_str());
            std::fprintf(out, "X\n");
            std::fclose(out);
            std::exit(0);
        }
        slots = referenceFields(engine);
    }
    std::fprintf(out, "N %zu\n", slots.size());
    for (size_t i = start; i < slots.size(); ++i) {
        std::fprintf(out, "B %zu %s\n", i, slots[i].place.c_str());
        ::alarm(300);  // a hang is reported like a crash
        knockOne(o, s, slots[i], i, out);
        ::alarm(0);
    }
    std::fclose(out);
    std::exit(0);
}

struct SceneResult {
    size_t fields = 0;
    // unlogged counts the P lines: faults without their place, but also a scene that did not load
    // again.
    int faults = 0, crashes = 0, unlogged = 0;
    bool loaded = true;
};

std::string describe(int status) {
    if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
    return "exit code " + std::to_string(WEXITSTATUS(status));
}

// Starts a child, reads its report to the end, then looks at how it ended. After a crash in a
// field a new child takes over from the next one, so the loop moves forward each time. With 40
// fields and a crash in number 7, the second child starts at 8; a crash in 39 makes start 40 and
// ends the scene.
SceneResult runScene(const Options& o, const rel::ShippedScene& s) {
    SceneResult r;
    size_t start = 0, total = 0;
    bool counted = false;
    for (;;) {
        int fds[2];
        if (::pipe(fds) != 0) {
            std::perror("pipe");
            std::exit(2);
        }
        // Output still buffered at the fork would be copied into the child and printed a second
        // time when the child exits.
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            child(o, s, start, fds[1]);
        }
        ::close(fds[1]);
        // The parent has closed its own write end by now; with it open, fgets would never see the
        // end of the pipe.
        FILE* in = fdopen(fds[0], "r");
        char buf[8192];
        long open = -1;
        std::string openPlace;
        bool sawList = false;
        while (std::fgets(buf, sizeof buf, in)) {
            std::string line(buf);
            if (!line.empty() && line.back() == '\n') line.pop_back();
            if (line.rfind("N ", 0) == 0) {
                sawList = true;
                total = std::stoul(line.substr(2));
                // A restarted child sends N again for the whole list, so the count is taken only
                // once.
                if (!counted) r.fields = total, counted = true;
            } else if (line.rfind("B ", 0) == 0) {
                open = std::stol(line.substr(2));
                openPlace = line.substr(line.find(' ', 2) + 1);
            } else if (line.rfind("E ", 0) == 0) {
                const auto sp = line.find(' ', 2);
                r.faults += std::stoi(line.substr(sp + 1));
                open = -1;
            } else if (line.rfind("P ", 0) == 0) {
                ++r.unlogged;
                std::cout << "  " << s.file << ": " << openPlace << ": " << line.substr(line.find(' ', 2) + 1) << '\n';
            } else if (line.rfind("L ", 0) == 0) {
                std::cout << "  " << line.substr(2) << '\n';
            } else if (line == "X") {
                r.loaded = false;
            }
        }
        std::fclose(in);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // Exit code 0 is not enough: a process that ended in the middle of a field leaves it open
        // and counts as a crash. A child that sent X leaves here too, with loaded set to false.
        if (clean && open < 0) return r;
        ++r.crashes;
        // With no field open there is no next one to start from, so the scene is given up.
        if (!sawList || open < 0) {
            std::cout << "  " << s.file << ": crashed while loading (" << describe(status) << ")\n";
            return r;
        }
        std::cout << "  " << s.file << ": CRASH with " << openPlace << " emptied (" << describe(status) << ")\n";
        start = static_cast<size_t>(open) + 1;
        if (start >= total) return r;
    }
}

int usage(const char* why) {
    std::cerr << "quads knockout: " << why << "\nusage: quads knockout [SCENE...] [--seconds S] [--seed N] [--levels DIR]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    o.levels = rel::defaultLevelsDir();
    std::vector<std::string> named;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto number = [&](double& out) {
            char* end = nullptr;
            if (i + 1 >= argc) return false;
            out = std::strtod(argv[++i], &end);
            // The whole argument must be a number, so 10s is refused; zero is accepted.
            return *end == '\0' && out >= 0;
        };
        double d = 0;
        if (a == "--seconds") {
            if (!number(d)) return usage("--seconds needs a number");
            o.seconds = d;
        } else if (a == "--seed") {
            if (!number(d)) return usage("--seed needs a number");
            o.seed = static_cast<uint64_t>(d);
        } else if (a == "--levels") {
            if (i + 1 >= argc) return usage("--levels needs a folder");
            o.levels = argv[++i];
        } else if (a.rfind("--", 0) == 0) {
            return usage(("unknown option " + a).c_str());
        } else {
            named.push_back(a);
        }
    }
    std::string error;
    const auto shipped = rel::shippedScenes(o.levels, &error);
    if (!error.empty()) std::cout << error << '\n';
    if (named.empty()) {
        o.scenes = shipped;
    } else {
        for (auto& n : named) {
            // A scene can be named by file or by build index, so 3 picks scene 3 of the plan. A
            // name that matches nothing is still tried as a file, without an index.
            rel::ShippedScene s{n, -1};
            for (auto& x : shipped)
                if (x.file == n || std::to_string(x.buildIndex) == n) s = x;
            o.scenes.push_back(s);
        }
    }
    size_t fields = 0;
    int crashes = 0, unlogged = 0, broken = 0, faults = 0;
    for (auto& s : o.scenes) {
        const SceneResult r = runScene(o, s);
        fields += r.fields;
        crashes += r.crashes;
        unlogged += r.unlogged;
        faults += r.faults;
        if (!r.loaded) ++broken;
        std::cout << s.file << (s.buildIndex >= 0 ? " (scene " + std::to_string(s.buildIndex) + ")" : std::string())
                  << ": " << (r.loaded ? "" : "NOT LOADED, ") << r.fields << " fields, " << r.faults << " faults logged, "
                  << "crashes: " << r.crashes << (r.unlogged ? ", faults without their place: " + std::to_string(r.unlogged) : "")
                  << '\n';
    }
    std::cout << "knock-out: " << o.scenes.size() << " scenes, " << fields << " fields, " << faults
              << " faults logged, crashes: " << crashes << ", faults without their place: " << unlogged
              << ", scenes not loaded: " << broken << '\n';
    // Logged faults alone do not fail the run, since an emptied field may well cause them.
    return crashes || unlogged || broken ? 1 : 0;
}
