// quads_knockout: for every shipped scene and every reference field set in it, empties that
// one field before the first frame, plays the scene headless, and checks that nothing crashed
// and that every level-data fault was logged with its place. A scene with recorded scripts in
// levels/solutions/ plays each of them in turn; any other scene (or with --random, every one)
// plays 10 seconds (--seconds) of seeded random input.
//   quads_knockout [SCENE...] [--seconds S] [--seed N] [--random] [--jobs N] [--levels DIR]
// Scenes play side by side, --jobs at once (default: one per core), each in a process of its
// own whose fields run in a child; a crash ends only the field it happened in, is reported,
// and the child is started again from the next field.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/engine.h"
#include "runtime/fields.h"
#include "runtime/runner.h"
#include "tools/reliability/play.h"

namespace {

struct Options {
    std::vector<rel::ShippedScene> scenes;
    double seconds = 10;
    uint64_t seed = 1;
    std::string levels;
    bool random = false;  // random input even where the scene has recorded scripts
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

// A recorded script to play instead of random input, with its length.
struct Script {
    std::vector<rt::TimelineEvent> events;
    double seconds = 0;
};

// The scene's recorded solution and fail scripts, which reach what random input never does:
// the far end of the level, its losses, its exit.
std::vector<Script> recorded(const Options& o, const rel::ShippedScene& s, FILE* out) {
    std::vector<Script> scripts;
    if (o.random) return scripts;
    for (auto& file : rel::recordedScripts(o.levels, s.file).all()) {
        Script sc;
        rt::json header;
        std::string error;
        if (!rt::readTimeline(file, sc.events, error, &header)) {
            std::fprintf(out, "L %s (played with random input instead)\n", error.c_str());
            return {};
        }
        const rt::json seconds = header.value("expect", rt::json::object()).value("seconds", rt::json());
        sc.seconds = seconds.is_number() ? seconds.get<double>() : o.seconds;
        scripts.push_back(std::move(sc));
    }
    return scripts;
}

// Plays one knock-out, under a recorded script or (null) random input; adds the places of its
// faults to `faults` and writes any "P problem" lines.
void knockOne(const Options& o, const rel::ShippedScene& s, const Slot& slot, size_t index, const Script* script,
              std::set<std::string>& faults, FILE* out) {
    rt::Engine engine(engineOptions(o));
    if (!engine.loadFile(s.file, s.buildIndex)) {
        std::fprintf(out, "P %zu scene did not load again\n", index);
        return;
    }
    rt::Component& c = *engine.scene()->objects()[slot.object]->components()[slot.component];
    c.type().field(slot.field)->ref(c)->reset();
    rel::RandomPlayer player(o.seed);
    std::unique_ptr<rt::TimelinePlayer> timeline;
    if (script) timeline = std::make_unique<rt::TimelinePlayer>(engine, script->events);
    const auto frames = static_cast<long>((script ? script->seconds : o.seconds) * 60);
    rel::playScene(engine, player, frames, [&] {
        if (timeline) timeline->feed(engine.time() + 1.0 / 60);
        else player.beforeFrame(engine);
    });
    engine.runQuit();
    for (auto& p : badFaults(engine.log().all())) std::fprintf(out, "P %zu %s\n", index, p.c_str());
    faults.insert(engine.log().faultPlaces().begin(), engine.log().faultPlaces().end());
}

[[noreturn]] void child(const Options& o, const rel::ShippedScene& s, size_t start, int fd) {
    FILE* out = fdopen(fd, "w");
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
    const std::vector<Script> scripts = recorded(o, s, out);
    std::fprintf(out, "N %zu %zu\n", slots.size(), scripts.size());
    for (size_t i = start; i < slots.size(); ++i) {
        std::fprintf(out, "B %zu %s\n", i, slots[i].place.c_str());
        ::alarm(300);  // a hang is reported like a crash
        std::set<std::string> faults;
        if (scripts.empty()) knockOne(o, s, slots[i], i, nullptr, faults, out);
        for (auto& sc : scripts) knockOne(o, s, slots[i], i, &sc, faults, out);
        std::fprintf(out, "E %zu %zu\n", i, faults.size());
        ::alarm(0);
    }
    std::fclose(out);
    std::exit(0);
}

struct SceneResult {
    size_t fields = 0, scripts = 0;  // scripts: recorded ones played per field, 0 for random input
    // unlogged counts the P lines: faults without their place, but also a scene that did not load
    // again.
    int faults = 0, crashes = 0, unlogged = 0;
    bool loaded = true;
};

std::string describe(int status) {
    if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
    return "exit code " + std::to_string(WEXITSTATUS(status));
}

SceneResult runScene(const Options& o, const rel::ShippedScene& s, std::ostream& report) {
    SceneResult r;
    size_t start = 0, total = 0;
    bool counted = false;
    for (;;) {
        int fds[2];
        if (::pipe(fds) != 0) {
            std::perror("pipe");
            std::exit(2);
        }
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            child(o, s, start, fds[1]);
        }
        ::close(fds[1]);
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
                size_t scripts = 0;
                std::sscanf(line.c_str() + 2, "%zu %zu", &total, &scripts);
                if (!counted) r.fields = total, r.scripts = scripts, counted = true;
            } else if (line.rfind("B ", 0) == 0) {
                open = std::stol(line.substr(2));
                openPlace = line.substr(line.find(' ', 2) + 1);
            } else if (line.rfind("E ", 0) == 0) {
                const auto sp = line.find(' ', 2);
                r.faults += std::stoi(line.substr(sp + 1));
                open = -1;
            } else if (line.rfind("P ", 0) == 0) {
                ++r.unlogged;
                report << "  " << s.file << ": " << openPlace << ": " << line.substr(line.find(' ', 2) + 1) << '\n';
            } else if (line.rfind("L ", 0) == 0) {
                report << "  " << line.substr(2) << '\n';
            } else if (line == "X") {
                r.loaded = false;
            }
        }
        std::fclose(in);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (clean && open < 0) return r;
        ++r.crashes;
        if (!sawList || open < 0) {
            report << "  " << s.file << ": crashed while loading (" << describe(status) << ")\n";
            return r;
        }
        report << "  " << s.file << ": CRASH with " << openPlace << " emptied (" << describe(status) << ")\n";
        start = static_cast<size_t>(open) + 1;
        if (start >= total) return r;
    }
}

std::string sceneLine(const rel::ShippedScene& s, const SceneResult& r) {
    std::ostringstream line;
    line << s.file << (s.buildIndex >= 0 ? " (scene " + std::to_string(s.buildIndex) + ")" : std::string()) << ": "
         << (r.loaded ? "" : "NOT LOADED, ") << r.fields << " fields, "
         << (r.scripts ? std::to_string(r.scripts) + " recorded script(s) each, " : std::string("random input, "))
         << r.faults << " faults logged, crashes: " << r.crashes
         << (r.unlogged ? ", faults without their place: " + std::to_string(r.unlogged) : "") << '\n';
    return line.str();
}

// Starts one scene's knock-out in a process of its own; it leaves its counts on the first line
// of `file`, then its report.
pid_t startScene(const Options& o, const rel::ShippedScene& s, FILE* file) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    std::ostringstream report;
    const SceneResult r = runScene(o, s, report);
    report << sceneLine(s, r);
    std::fprintf(file, "%zu %zu %d %d %d %d\n%s", r.fields, r.scripts, r.faults, r.crashes, r.unlogged, r.loaded ? 1 : 0,
                 report.str().c_str());
    std::fflush(file);
    std::_Exit(0);
}

bool readScene(FILE* file, SceneResult& r, std::string& report) {
    std::rewind(file);
    int loaded = 0;
    if (std::fscanf(file, "%zu %zu %d %d %d %d\n", &r.fields, &r.scripts, &r.faults, &r.crashes, &r.unlogged, &loaded) != 6)
        return false;
    r.loaded = loaded != 0;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, file)) > 0;) report.append(buf, n);
    return true;
}

int usage(const char* why) {
    std::cerr << "quads knockout: " << why << "\nusage: quads knockout [SCENE...] [--seconds S] [--seed N] [--random] [--jobs N] [--levels DIR]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    o.levels = rel::defaultLevelsDir();
    std::vector<std::string> named;
    size_t jobs = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto number = [&](double& out) {
            char* end = nullptr;
            if (i + 1 >= argc) return false;
            out = std::strtod(argv[++i], &end);
            return *end == '\0' && out >= 0;
        };
        double d = 0;
        if (a == "--seconds") {
            if (!number(d)) return usage("--seconds needs a number");
            o.seconds = d;
        } else if (a == "--seed") {
            if (!number(d)) return usage("--seed needs a number");
            o.seed = static_cast<uint64_t>(d);
        } else if (a == "--jobs") {
            if (!number(d) || d < 1) return usage("--jobs needs a number from 1");
            jobs = static_cast<size_t>(d);
        } else if (a == "--random") {
            o.random = true;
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
            rel::ShippedScene s{n, -1};
            for (auto& x : shipped)
                if (x.file == n || std::to_string(x.buildIndex) == n) s = x;
            o.scenes.push_back(s);
        }
    }
    // Each scene in a process of its own, `jobs` at once; the reports come in scene order.
    std::vector<FILE*> files(o.scenes.size(), nullptr);
    std::vector<std::string> reports(o.scenes.size());
    std::vector<bool> done(o.scenes.size(), false);
    std::map<pid_t, size_t> live;
    size_t next = 0, shown = 0, fields = 0;
    int crashes = 0, unlogged = 0, broken = 0, faults = 0;
    while (shown < o.scenes.size()) {
        for (; next < o.scenes.size() && live.size() < jobs; ++next) {
            files[next] = std::tmpfile();
            if (!files[next]) {
                std::perror("tmpfile");
                return 2;
            }
            live[startScene(o, o.scenes[next], files[next])] = next;
        }
        int status = 0;
        const pid_t pid = ::wait(&status);
        if (pid < 0) {
            std::perror("wait");
            return 2;
        }
        const auto it = live.find(pid);
        if (it == live.end()) continue;
        const size_t i = it->second;
        live.erase(it);
        SceneResult r;
        std::string report;
        if (!readScene(files[i], r, report)) {
            r.loaded = false;
            ++r.crashes;
            report = "  " + o.scenes[i].file + ": the knock-out of this scene ended (" + describe(status) + ")\n" +
                     sceneLine(o.scenes[i], r);
        }
        std::fclose(files[i]);
        fields += r.fields;
        crashes += r.crashes;
        unlogged += r.unlogged;
        faults += r.faults;
        if (!r.loaded) ++broken;
        files[i] = nullptr;
        reports[i] = report;
        done[i] = true;
        for (; shown < o.scenes.size() && done[shown]; ++shown) std::cout << reports[shown] << std::flush;
    }
    std::cout << "knock-out: " << o.scenes.size() << " scenes, " << fields << " fields, " << faults
              << " faults logged, crashes: " << crashes << ", faults without their place: " << unlogged
              << ", scenes not loaded: " << broken << '\n';
    return crashes || unlogged || broken ? 1 : 0;
}
