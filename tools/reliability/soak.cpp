// quads_soak: plays every scene of the scene plan in turn under seeded random input, following
// the game's own scene loads, and samples resident memory. Meant for the sanitizer build.
//   quads_soak [--minutes N] [--scene-seconds S] [--seed N] [--max-growth-mb M] [--levels DIR] [--window]
// With --window every frame is also drawn in a real window (a display is needed: Xvfb will do),
// which is resized at each scene, so the renderer players get is soaked as well.
// Growth is measured from the end of the warm-up (one pass over every scene, and at least a
// fifth of the run) to the end, each end taken as the median of a quarter of the samples after
// the warm-up: what one sample holds swings by megabytes with the scene that happens to be
// loaded, a leak lifts every sample. More than M megabytes (default 1) fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "runtime/engine.h"
#include "tools/reliability/draw.h"
#include "tools/reliability/play.h"

#if defined(__SANITIZE_ADDRESS__)
// A small quarantine, so that memory freed by the game comes back and growth means a leak; no
// allocation stacks, because the sanitizer keeps every distinct one for good (measured: 5 MB a
// minute of random play at -O3), which reads as growth. A fault still stops the run; the suite
// under the sanitizers gives the stacks.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=4:malloc_context_size=0"; }
#endif

namespace {

using Clock = std::chrono::steady_clock;

int usage(const std::string& why) {
    std::cerr << "quads soak: " << why
              << "\nusage: quads soak [--minutes N] [--scene-seconds S] [--seed N] [--max-growth-mb M] [--levels DIR] [--window]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 60, sceneSeconds = 30, maxGrowthMb = 1;
    uint64_t seed = 1;
    bool windowed = false;
    std::string levels = rel::defaultLevelsDir();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto number = [&](double& out) {
            char* end = nullptr;
            if (i + 1 >= argc) return false;
            out = std::strtod(argv[++i], &end);
            return *end == '\0' && out > 0;
        };
        double d = 0;
        if (a == "--minutes") {
            if (!number(minutes)) return usage("--minutes needs a positive number");
        } else if (a == "--scene-seconds") {
            if (!number(sceneSeconds)) return usage("--scene-seconds needs a positive number");
        } else if (a == "--max-growth-mb") {
            if (!number(maxGrowthMb)) return usage("--max-growth-mb needs a positive number");
        } else if (a == "--seed") {
            if (!number(d)) return usage("--seed needs a positive number");
            seed = static_cast<uint64_t>(d);
        } else if (a == "--levels") {
            if (i + 1 >= argc) return usage("--levels needs a folder");
            levels = argv[++i];
        } else if (a == "--window") {
            windowed = true;
        } else {
            return usage("unknown option " + a);
        }
    }
    std::string error;
    const auto plan = rel::planScenes(levels, &error);
    if (!error.empty()) std::cout << error << '\n';
    if (plan.empty()) return usage("the scene plan names no scenes");

    std::unique_ptr<rel::SoakWindow> window;
    if (windowed) {
        std::string why;
        window = rel::SoakWindow::open(why);
        if (!window) return usage("cannot open a window (" + why + "); run under a display, for instance Xvfb");
    }

    rt::EngineOptions eo;
    eo.levelsDir = levels;
    eo.seed = seed;
    auto engine = std::make_unique<rt::Engine>(eo);
    rel::RandomPlayer player(seed);

    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(minutes * 60);
    const double sampleEvery = std::max(2.0, minutes * 60 / 40);
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    struct Sample {
        double at;
        long rss;
    };
    std::vector<Sample> samples{{0, rel::residentBytes()}};
    double nextSample = sampleEvery;
    long frames = 0, loads = 0, followed = 0, quits = 0, notLoaded = 0;
    size_t passes = 0, warmIndex = 0;
    const long framesPerScene = static_cast<long>(sceneSeconds * 60);

    std::printf("soak: %zu scene(s) in the plan, %.1f minute(s), %.0f s of game time each%s\n", plan.size(), minutes,
                sceneSeconds, window ? (", drawn in a window (" + window->rendererName() + ")").c_str() : "");
    std::printf("%10s %12s\n", "seconds", "resident MB");
    std::printf("%10.1f %12.2f\n", 0.0, samples[0].rss / 1048576.0);
    for (size_t next = 0; Clock::now() < end; ++next) {
        const auto& s = plan[next % plan.size()];
        if (next > 0 && next % plan.size() == 0) ++passes;
        if (engine->quitRequested()) {
            // The player quit: start the game again, as they would.
            engine.reset();
            engine = std::make_unique<rt::Engine>(eo);
            ++quits;
        }
        player.forget(*engine);
        ++loads;
        if (!engine->loadFile(s.file, s.buildIndex)) {
            ++notLoaded;
            for (auto& line : engine->log().take()) std::printf("  %s\n", line.c_str());
            continue;
        }
        if (window) window->resize();
        const rel::Played played = rel::playScene(*engine, player, framesPerScene, [&] { player.beforeFrame(*engine); },
                                                  [&](long f) {
            if (window) window->draw(*engine);
            engine->log().take();
            if ((f & 63) == 0 && elapsed() >= nextSample) {
                samples.push_back({elapsed(), rel::residentBytes()});
                std::printf("%10.1f %12.2f\n", samples.back().at, samples.back().rss / 1048576.0);
                std::fflush(stdout);
                nextSample += sampleEvery;
                if (warmIndex == 0 && passes >= 1 && samples.back().at >= minutes * 12) warmIndex = samples.size() - 1;
            }
            return Clock::now() < end;
        });
        frames += played.frames;
        followed += played.followed;
    }
    engine->runQuit();
    samples.push_back({elapsed(), rel::residentBytes()});
    std::printf("%10.1f %12.2f\n", samples.back().at, samples.back().rss / 1048576.0);
    if (warmIndex == 0) warmIndex = samples.size() / 5;
    const std::vector<Sample> after(samples.begin() + static_cast<long>(warmIndex), samples.end());
    const size_t quarter = std::max<size_t>(1, after.size() / 4);
    auto median = [](std::vector<Sample> part) {
        std::sort(part.begin(), part.end(), [](const Sample& a, const Sample& b) { return a.rss < b.rss; });
        return static_cast<double>(part[part.size() / 2].rss) / 1048576.0;
    };
    const double early = median({after.begin(), after.begin() + static_cast<long>(quarter)});
    const double late = median({after.end() - static_cast<long>(quarter), after.end()});
    const double growth = late - early;
    std::printf("soak: %ld frames (%.0f s of game time), %ld scene loads, %ld followed from the game, %ld quit(s), "
                "%ld not loaded, %llu input actions\n",
                frames, frames / 60.0, loads, followed, quits, notLoaded, static_cast<unsigned long long>(player.actions()));
    std::printf("soak: resident memory %.2f MB just after the warm-up (%.0f s on, median of %zu samples), %.2f MB at the "
                "end (median of %zu): growth %.2f MB (limit %.2f)\n",
                early, samples[warmIndex].at, quarter, late, quarter, growth, maxGrowthMb);
    return growth > maxGrowthMb || notLoaded ? 1 : 0;
}
