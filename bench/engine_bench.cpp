// One fixed step of 200 bodies through the whole engine, against the same Box2D world stepped
// bare; and 60 seconds of the test scene headless, as a multiple of real time.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "runtime/engine.h"
#include "runtime/physics.h"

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

constexpr int kBodies = 200;

// Forty columns 1.5 apart, in rows 1.5 high; 200 bodies make five rows. Body 0 is at (-30, 0.5)
// and body 41 at (-28.5, 2). The boxes are 1 wide, which leaves gaps of 0.5, and the lowest row
// rests on the ground's top at height 0.
rt::Vec2 placeOf(int i) { return {static_cast<float>(i % 40) * 1.5f - 30.f, 0.5f + static_cast<float>(i / 40) * 1.5f}; }

// Writes to the same temporary file on every call, replacing the last one. The stream closes when
// the function returns, so the file is complete before the caller loads it.
std::string writeScene() {
    const std::string file = (std::filesystem::temp_directory_path() / "quads_bench_200.json").string();
    std::ofstream out(file);
    // The ground comes first, which lets each body after it begin with a comma.
    out << "{\"objects\": [{\"name\": \"Ground\", \"position\": [0, -1], \"box\": {\"size\": [200, 2]}}";
    for (int i = 0; i < kBodies; ++i) {
        const rt::Vec2 p = placeOf(i);
        out << ",{\"name\": \"B" << i << "\", \"position\": [" << p.x << ", " << p.y
            << "], \"body\": {}, \"box\": {\"size\": [1, 1]}, \"components\": [{\"type\": \"Nudge\", \"body\": \"B" << i
            << "\"}]}";
    }
    out << "]}";
    return file;
}

// The comparison world: the ground, places and box sizes match writeScene(), and step() repeats
// what Nudge does. A change to one side has to be made to the other, or the ratio compares
// different work.
struct Bare {
    b2World world{b2Vec2(0, -9.81f)};
    std::vector<b2Body*> bodies;
    Bare() {
        b2BodyDef g;
        g.position.Set(0, -1);
        b2PolygonShape gs;
        // SetAsBox takes half sizes, so this is the 200 by 2 ground of the scene file; the bodies'
        // 0.5 likewise gives 1 by 1 boxes.
        gs.SetAsBox(100, 1);
        world.CreateBody(&g)->CreateFixture(&gs, 0);
        for (int i = 0; i < kBodies; ++i) {
            b2BodyDef d;
            d.type = b2_dynamicBody;
            d.fixedRotation = true;
            const rt::Vec2 p = placeOf(i);
            d.position.Set(p.x, p.y);
            b2Body* b = world.CreateBody(&d);
            b2PolygonShape s;
            s.SetAsBox(0.5f, 0.5f);
            b2FixtureDef f;
            f.shape = &s;
            f.density = 1;
            f.friction = 0.4f;
            // Box2D clones the shape into the fixture, so the local `s` may go out of scope
            // afterwards.
            b->CreateFixture(&f);
            bodies.push_back(b);
        }
    }
    int n = 0;
    void step() {
        for (b2Body* b : bodies) {
            b2Vec2 v = b->GetLinearVelocity();
            // `n` counts whole steps, and an even one subtracts, the same phase as Nudge.
            v.x += (n % 2 ? 0.01f : -0.01f);
            b->SetLinearVelocity(v);
        }
        ++n;
        world.Step(0.02f, 8, 3);
    }
};

// Nanoseconds per step, left by the ratio benchmark for main() to print. They stay 0 when that
// benchmark is filtered out.
double g_engineNs = 0, g_bareNs = 0;

void BM_EngineStep200(benchmark::State& state) {
    rt::Engine engine;
    engine.loadFile(writeScene());
    // Two seconds of game time pass outside the timed loop, so neither loading nor the first
    // landing is measured.
    for (int i = 0; i < 100; ++i) engine.frame(0.02);  // settle
    for (auto _ : state) engine.frame(0.02);          // one fixed step a frame
    state.SetItemsProcessed(state.iterations());
}

void BM_BareBox2DStep200(benchmark::State& state) {
    Bare bare;
    for (int i = 0; i < 100; ++i) bare.step();
    for (auto _ : state) bare.step();
    state.SetItemsProcessed(state.iterations());
}

// Reads the clock once around the whole batch, so its cost is spread over `calls` and hardly
// weighs on the average.
template <class F>
double nsPerCall(F&& f, int calls) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / calls;
}

// The same two, interleaved in one run, give the ratio.
void BM_EngineOverBareRatio(benchmark::State& state) {
    rt::Engine engine;
    engine.loadFile(writeScene());
    Bare bare;
    for (int i = 0; i < 100; ++i) {
        engine.frame(0.02);
        bare.step();
    }
    double e = 0, b = 0;
    for (auto _ : state) {
        // Short alternating batches let a change in the machine's speed fall on both sides alike.
        e += nsPerCall([&] { engine.frame(0.02); }, 200);
        b += nsPerCall([&] { bare.step(); }, 200);
    }
    // Each iteration added one average per step, so dividing by the iterations gives the mean of
    // those averages.
    g_engineNs = e / static_cast<double>(state.iterations());
    g_bareNs = b / static_cast<double>(state.iterations());
    state.counters["ratio"] = g_engineNs / g_bareNs;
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

}  // namespace

BENCHMARK(BM_EngineStep200);
BENCHMARK(BM_BareBox2DStep200);
BENCHMARK(BM_EngineOverBareRatio)->Iterations(20);
BENCHMARK(BM_TestScene60s)->Iterations(3)->Unit(benchmark::kMillisecond);

// Written out instead of BENCHMARK_MAIN so that the summary can be printed once the benchmarks
// have run.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Guards the division when the ratio benchmark did not run.
    if (g_bareNs > 0)
        std::printf("engine step %.1f us, bare Box2D step %.1f us, ratio %.3f (target at most 1.3)\n", g_engineNs / 1000,
                    g_bareNs / 1000, g_engineNs / g_bareNs);
    return 0;
}
