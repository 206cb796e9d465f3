// The engine's fixed step against the same Box2D world stepped bare, at 50 to 3200 bodies, with
// every body awake (a cheap motor on each) and with every body asleep; 60 seconds of the test
// scene headless, as a multiple of real time; colliders attached to one body; and the runner's
// start to its first dump.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/engine.h"
#include "runtime/physics.h"

extern char** environ;

namespace {

// Cheap per-step work: what a small device does with its body every step.
class Nudge : public rt::Component {
    RT_COMPONENT(Nudge)
public:
    // Filled from the scene text, where every small box names itself as the body to push.
    rt::Ref<rt::Body> body;
    float push = 0.01f;
    int steps = 0;
    static void declare(rt::Declare<Nudge>& d) { d.field("body", &Nudge::body).field("push", &Nudge::push); }
    // The sign alternates with the parity of `steps`: the first step subtracts `push`, the second
    // adds it back, so the sideways changes cancel over two steps. v.y is passed through so that
    // falling is not disturbed.
    void onStep() override {
        const rt::Vec2 v = body->velocity();
        body->setVelocity({v.x + (steps++ % 2 ? push : -push), v.y});
    }
};
RT_REGISTER(Nudge);

// Five rows of 1x1 boxes 1.5 apart on one wide ground, in both worlds alike.
constexpr int kRows = 5;
int columns(int n) { return std::max(1, n / kRows); }
rt::Vec2 placeOf(int i, int n) {
    const int c = columns(n);
    return {static_cast<float>(i % c) * 1.5f - static_cast<float>(c) * 0.75f, 0.5f + static_cast<float>(i / c) * 1.5f};
}
float groundWidth(int n) { return static_cast<float>(columns(n)) * 1.5f + 20; }
constexpr float kFriction = 0.4f;  // the engine's collider default, on both worlds' every fixture

std::string writeScene(int n, bool motor) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("quads_bench_" + std::to_string(n) + (motor ? "" : "_still") + ".json")).string();
    std::ofstream out(file);
    out << "{\"objects\": [{\"name\": \"Ground\", \"position\": [0, -1], \"box\": {\"size\": [" << groundWidth(n)
        << ", 2], \"friction\": " << kFriction << "}}";
    for (int i = 0; i < n; ++i) {
        const rt::Vec2 p = placeOf(i, n);
        out << ",{\"name\": \"B" << i << "\", \"position\": [" << p.x << ", " << p.y << "], \"body\": {}, \"box\": {\"size\": [1, 1], \"friction\": "
            << kFriction << "}";
        if (motor) out << ", \"components\": [{\"type\": \"Nudge\", \"body\": \"B" << i << "\"}]";
        out << "}";
    }
    out << "]}";
    return file;
}

struct Bare {
    b2World world{b2Vec2(0, -9.81f)};
    std::vector<b2Body*> bodies;
    bool motor;
    int n = 0;
    // Made in the engine's order: the bodies as the scene loads, the ground's body and then every
    // fixture at the first step, so that both worlds solve their islands alike.
    Bare(int count, bool withMotor) : motor(withMotor) {
        for (int i = 0; i < count; ++i) {
            b2BodyDef d;
            d.type = b2_dynamicBody;
            d.fixedRotation = true;
            const rt::Vec2 p = placeOf(i, count);
            d.position.Set(p.x, p.y);
            bodies.push_back(world.CreateBody(&d));
        }
        b2BodyDef g;
        g.position.Set(0, -1);
        b2PolygonShape gs;
        gs.SetAsBox(groundWidth(count) / 2, 1);
        b2FixtureDef gf;
        gf.shape = &gs;
        gf.friction = kFriction;
        world.CreateBody(&g)->CreateFixture(&gf);
        for (b2Body* b : bodies) {
            b2PolygonShape s;
            s.SetAsBox(0.5f, 0.5f);
            b2FixtureDef f;
            f.shape = &s;
            f.density = 1;
            f.friction = kFriction;
            b->CreateFixture(&f);
        }
    }
    void step() {
        if (motor)
            for (b2Body* b : bodies) {
                b2Vec2 v = b->GetLinearVelocity();
                v.x += (n % 2 ? 0.01f : -0.01f);
                b->SetLinearVelocity(v);
            }
        ++n;
        world.Step(0.02f, 8, 3);
    }
};

int awakeBodies(b2World& w) {
    int n = 0;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) n += b->GetType() == b2_dynamicBody && b->IsAwake();
    return n;
}

// Reads the clock once around the whole batch, so its cost is spread over `calls` and hardly
// weighs on the average.
template <class F>
double nsPerCall(F&& f, int calls) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / calls;
}

struct Figure {
    int bodies;
    bool awake;
    double engineNs, bareNs, ratio;
};
std::vector<Figure> g_figures;

// The two worlds stepped in alternating blocks in one run give the ratio.
void BM_StepRatio(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool awake = state.range(1) != 0;
    rt::Engine engine;
    engine.loadFile(writeScene(n, awake));
    Bare bare(n, awake);
    // Awake: a second in, the motors running. Asleep: until every body sleeps in both.
    const rt::PhysicsWorld& ew = engine.scene()->physics();
    for (int i = 0; i < 3000; ++i) {
        engine.frame(0.02);
        bare.step();
        if (awake ? i >= 50 : ew.resting() && awakeBodies(bare.world) == 0) break;
    }
    if (!awake && (!ew.resting() || awakeBodies(bare.world))) state.SkipWithError("the bodies did not fall asleep");
    const int block = std::max(4, 40000 / n);
    double e = 0, b = 0;
    // Each iteration's own ratio, its two blocks taken in turn first; the median of them is the
    // figure, so a moment when the shared machine is busy under one block does not make it.
    std::vector<double> ratios;
    bool engineFirst = true;
    for (auto _ : state) {
        double ei = 0, bi = 0;
        if (engineFirst) ei = nsPerCall([&] { engine.frame(0.02); }, block);
        bi = nsPerCall([&] { bare.step(); }, block);
        if (!engineFirst) ei = nsPerCall([&] { engine.frame(0.02); }, block);
        engineFirst = !engineFirst;
        e += ei;
        b += bi;
        ratios.push_back(ei / bi);
    }
    std::sort(ratios.begin(), ratios.end());
    const double median = ratios.empty() ? 0 : ratios.size() % 2 ? ratios[ratios.size() / 2] : (ratios[ratios.size() / 2 - 1] + ratios[ratios.size() / 2]) / 2;
    // The same world: every body where its twin is.
    int apart = 0;
    for (int i = 0; i < n; ++i) {
        std::string name = "B";
        name += std::to_string(i);
        const rt::Vec2 p = engine.scene()->findByPath(name)->position();
        const b2Vec2 q = bare.bodies[static_cast<size_t>(i)]->GetPosition();
        apart += (rt::Vec2{p.x - q.x, p.y - q.y}).length() > 1e-4f;
    }
    state.counters["bodies_apart"] = apart;
    const double it = static_cast<double>(state.iterations());
    g_figures.push_back({n, awake, e / it, b / it, median});
    state.counters["engine_us"] = e / it / 1000;
    state.counters["bare_us"] = b / it / 1000;
    state.counters["ratio"] = median;
}

void BM_TestScene60s(benchmark::State& state) {
    double realtime = 0;
    for (auto _ : state) {
        rt::Engine engine;
        engine.loadFile("test.json");
        // The clock starts after the load, so the counter covers the frames alone, while the
        // benchmark's own time includes building the engine and loading.
        const auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < 3600; ++f) {
            // Scripted input keeps the scene busy: Right is held for frames 10 to 69 of every 120,
            // Up for frames 30 to 39 of every 90.
            if (f % 120 == 10) engine.keyDown(rt::Key::Right);
            if (f % 120 == 70) engine.keyUp(rt::Key::Right);
            if (f % 90 == 30) engine.keyDown(rt::Key::Up);
            if (f % 90 == 40) engine.keyUp(rt::Key::Up);
            engine.frame(1.0 / 60);
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // 3600 frames of 1/60 s are 60 s of game time, so a run of 0.5 s gives 120. The last
        // iteration's figure is the one reported.
        realtime = 60.0 / s;
    }
    state.counters["times_real_time"] = realtime;
}

// Colliders on children of one body, attached at the first step and destroyed with the scene:
// the cost per collider stays flat from 1000 to 9000 (a scene holds at most 10000 objects).
void BM_CollidersOnOneBody(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string file = (std::filesystem::temp_directory_path() / ("quads_bench_colliders_" + std::to_string(n) + ".json")).string();
    {
        std::ofstream out(file);
        out << "{\"objects\": [{\"name\": \"Ground\", \"position\": [0, -5], \"box\": {\"size\": [100000, 1]}},"
            << "{\"name\": \"Body\", \"body\": {}, \"children\": [";
        for (int i = 0; i < n; ++i) out << (i ? "," : "") << "{\"name\": \"C" << i << "\", \"position\": [" << i << ", 0], \"box\": {\"size\": [0.5, 0.5]}}";
        out << "]}]}";
    }
    double ns = 0, whole = 0;
    for (auto _ : state) {
        whole += nsPerCall([&] {
            rt::Engine engine;
            engine.loadFile(file);
            ns += nsPerCall([&] { engine.frame(engine.fixedStep()); }, 1);
        }, 1);
    }
    const double per = static_cast<double>(state.iterations()) * n;
    state.counters["first_step_ns_per_collider"] = ns / per;
    state.counters["load_step_unload_ns_per_collider"] = whole / per;
}

// Half of a scene's objects destroyed in one step (a level torn down by its own wiring): the
// cost per destroyed object stays flat as the scene grows.
void BM_DestroyHalfTheObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string file = (std::filesystem::temp_directory_path() / ("quads_bench_destroy_" + std::to_string(n) + ".json")).string();
    {
        std::ofstream out(file);
        out << "{\"objects\": [";
        for (int i = 0; i < n; ++i) out << (i ? "," : "") << "{\"name\": \"O" << i << "\", \"position\": [" << i << ", 0]}";
        out << "]}";
    }
    double ns = 0;
    for (auto _ : state) {
        rt::Engine engine;
        engine.loadFile(file);
        engine.frame(engine.fixedStep());
        rt::Scene& scene = *engine.scene();
        for (int i = 0; i < n; i += 2) {
            std::string name = "O";
            name += std::to_string(i);
            scene.destroy(scene.findByPath(name));
        }
        ns += nsPerCall([&] { engine.frame(engine.fixedStep()); }, 1);
    }
    state.counters["ns_per_destroyed_object"] = ns / (static_cast<double>(state.iterations()) * (n / 2));
}

// The headless runner as a user starts it: a new process, one frame of the test scene, its dump.
double g_startMs = 0;
void BM_RunnerStartToFirstDump(benchmark::State& state) {
    const char* argv[] = {QUADS_APP, "sim", "test.json", "--frames", "1", nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    double best = 1e9;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, QUADS_APP, &quiet, nullptr, const_cast<char**>(argv), environ) != 0 || waitpid(pid, &status, 0) != pid ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the runner did not run");
            break;
        }
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    posix_spawn_file_actions_destroy(&quiet);
    g_startMs = best;
    state.counters["best_ms"] = best;
}

}  // namespace

BENCHMARK(BM_StepRatio)
    ->ArgNames({"bodies", "awake"})
    ->ArgsProduct({{50, 200, 800, 3200}, {1, 0}})
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollidersOnOneBody)->ArgName("colliders")->Arg(1000)->Arg(3000)->Arg(9000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyHalfTheObjects)->ArgName("objects")->Arg(1000)->Arg(3000)->Arg(9000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TestScene60s)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunnerStartToFirstDump)->Iterations(30)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const Figure& f : g_figures)
        std::printf("engine step, %4d bodies %s: %9.1f us, bare Box2D %9.1f us, ratio %.3f (median of the iterations)\n", f.bodies,
                    f.awake ? "awake " : "asleep", f.engineNs / 1000, f.bareNs / 1000, f.ratio);
    if (g_startMs > 0) std::printf("runner, process start to first dump: %.1f ms (best of 30)\n", g_startMs);
    return 0;
}
