// synth: writes the game's sound effects and its music as WAV files, made from
// oscillators and envelopes, so the sounds are ours and can be made again on any machine.
//   synth OUTDIR      writes every sound into OUTDIR
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;

using Samples = std::vector<float>;

// A tiny deterministic noise source: the same files on every run.
struct Noise {
    uint32_t s = 0x2545f491u;
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s) / 2147483648.0f - 1.0f;
    }
};

double square(double phase, double duty = 0.5) { return std::fmod(phase, 1.0) < duty ? 1.0 : -1.0; }
double triangle(double phase) { return 4.0 * std::abs(std::fmod(phase, 1.0) - 0.5) - 1.0; }
double note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Renders `seconds` of f(t, i) into a buffer.
Samples render(double seconds, const std::function<double(double)>& f) {
    Samples out(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(f(static_cast<double>(i) / kRate));
    return out;
}

// A sweep from f0 to f1 Hz, integrated so the pitch glides without clicks.
Samples sweep(double seconds, double f0, double f1, double volume, bool squareWave) {
    Samples out(static_cast<size_t>(seconds * kRate));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate, k = t / seconds;
        phase += (f0 + (f1 - f0) * k) / kRate;
        const double env = std::min(1.0, t * 200) * std::pow(1 - k, 1.5);
        out[i] = static_cast<float>(volume * env * (squareWave ? 0.6 * square(phase, 0.3) : std::sin(kTau * phase)));
    }
    return out;
}

void write(const std::filesystem::path& file, const Samples& s) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float v : s) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32000))));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

Samples jump() { return sweep(0.18, 300, 820, 0.55, true); }

Samples button() {
    return render(0.07, [](double t) { return 0.5 * std::exp(-t * 60) * square(t * 1200, 0.5) + 0.3 * std::exp(-t * 90) * std::sin(kTau * 2400 * t); });
}

Samples collectible() {
    // Two bright notes, the second a fifth up: a little "ding-ding".
    return render(0.42, [](double t) {
        const double f = t < 0.09 ? note(15) : note(22);
        const double local = t < 0.09 ? t : t - 0.09;
        return 0.45 * std::exp(-local * 9) * (0.7 * std::sin(kTau * f * t) + 0.3 * square(f * t, 0.25));
    });
}

Samples loss() {
    // The quad breaks: a bright crack of shards, then a falling two-note "oh-oh".
    Noise n;
    Samples out = render(0.7, [&](double t) {
        const double crack = 0.45 * std::exp(-t * 40) * n.next() * (0.5 + 0.5 * square(t * 2900));
        const double f = t < 0.22 ? note(3) : note(-2);
        const double local = t < 0.22 ? t : t - 0.22;
        const double tone = 0.3 * std::min(1.0, local * 80) * std::exp(-local * 5) * (0.6 * square(f * (1 - 0.2 * local) * t, 0.35) + 0.4 * std::sin(kTau * f * t));
        return crack + tone;
    });
    return out;
}

Samples splash() {
    Noise n;
    float low = 0;
    return render(0.6, [&](double t) {
        // Low-passed noise with a falling bubble tone.
        low += 0.25f * (n.next() - low);
        const double env = std::min(1.0, t * 80) * std::exp(-t * 6);
        return env * (0.7 * low + 0.25 * std::sin(kTau * (600 - 500 * t) * t));
    });
}

Samples splashScreen() {
    // A warm rising chord: C, E, G, then the octave.
    const int notes[] = {-9, -5, -2, 3};
    return render(1.6, [&](double t) {
        double v = 0;
        for (int i = 0; i < 4; ++i) {
            const double start = i * 0.12;
            if (t < start) continue;
            const double local = t - start;
            v += 0.18 * std::min(1.0, local * 30) * std::exp(-local * 1.6) *
                 (std::sin(kTau * note(notes[i]) * t) + 0.3 * triangle(note(notes[i] + 12) * t));
        }
        return v;
    });
}

// The music: four sections of four bars at 120 beats a minute (32 s), a light chiptune that
// loops without a seam: A (the tune), B (a lift to the relative major), C (a quiet breakdown
// with no drums), A again with a harmony over the tune.
struct Section {
    int roots[4];         // bass roots of the bars, semitones from A4
    bool minor[4];        // the chord of each bar
    int melody[4][8];     // lead notes over the root, in eighths
    bool drums, harmony;  // kick and hat; a third above the lead
    double leadVolume;
};

Samples music() {
    const double beat = 0.5;
    const Section sections[] = {
        {{-21, -24, -28, -26}, {true, false, false, false},
         {{12, 15, 19, 15, 24, 19, 15, 12}, {12, 16, 19, 16, 24, 19, 16, 19}, {12, 16, 19, 24, 19, 16, 12, 16}, {14, 17, 19, 23, 26, 23, 19, 17}},
         true, false, 0.14},
        {{-28, -26, -29, -21}, {false, false, true, true},
         {{19, 21, 24, 21, 19, 16, 19, 24}, {19, 23, 26, 23, 19, 17, 19, 23}, {19, 22, 26, 22, 19, 15, 19, 22}, {24, 22, 19, 15, 12, 15, 19, 15}},
         true, false, 0.13},
        {{-31, -28, -24, -26}, {true, false, false, false},
         {{12, 0, 15, 0, 19, 0, 15, 0}, {12, 0, 16, 0, 19, 0, 24, 0}, {12, 0, 16, 0, 19, 0, 16, 0}, {14, 0, 17, 0, 23, 0, 26, 0}},
         false, false, 0.1},
        {{-21, -24, -28, -26}, {true, false, false, false},
         {{12, 15, 19, 15, 24, 19, 15, 12}, {12, 16, 19, 16, 24, 19, 16, 19}, {12, 16, 19, 24, 19, 16, 12, 16}, {14, 17, 19, 23, 26, 23, 19, 17}},
         true, true, 0.14},
    };
    constexpr int kBars = 4 * 4;
    Noise n;
    const double length = kBars * 4 * beat;
    return render(length, [&](double t) {
        const int barIndex = static_cast<int>(t / (4 * beat)) % kBars;
        const Section& sec = sections[barIndex / 4];
        const int bar = barIndex % 4;
        const int root = sec.roots[bar];
        const int third = sec.minor[bar] ? 3 : 4;
        const double inBeat = std::fmod(t, beat);
        const double inEighth = std::fmod(t, beat / 2);
        const int eighth = static_cast<int>(std::fmod(t, 4 * beat) / (beat / 2));
        // Bass on every beat, octave jump on the off beats; the breakdown holds whole notes.
        const int bassNote = root + ((static_cast<int>(t / beat) % 2 && sec.drums) ? 12 : 0);
        const double bassEnv = sec.drums ? std::exp(-inBeat * 3) : std::exp(-std::fmod(t, 4 * beat) * 0.8);
        const double bass = 0.32 * triangle(note(bassNote) * t) * bassEnv;
        // Arpeggio of the chord, sixteenths.
        const int chord[3] = {0, third, 7};
        const int arpStep = static_cast<int>(t / (beat / 4)) % 3;
        const double arp = (sec.drums ? 0.07 : 0.05) * square(note(root + 24 + chord[arpStep]) * t, 0.25) * std::exp(-std::fmod(t, beat / 4) * 14);
        // Lead melody, eighths (0 is a rest).
        const int m = sec.melody[bar][eighth];
        double lead = 0;
        if (m != 0) {
            const double f = note(root + m + 12);
            const double env = std::min(1.0, inEighth * 100) * std::exp(-inEighth * (sec.drums ? 5 : 2.5));
            lead = sec.leadVolume * (0.6 * square(f * t, 0.5) + 0.4 * std::sin(kTau * f * t)) * env;
            if (sec.harmony) lead += 0.05 * std::sin(kTau * note(root + m + 12 + third) * t) * env;
        }
        // Hat on the off-eighths, kick on beats 1 and 3.
        double drums = 0;
        if (sec.drums) {
            if (eighth % 2) drums += 0.05 * n.next() * std::exp(-inEighth * 60);
            const int beatInBar = static_cast<int>(std::fmod(t, 4 * beat) / beat);
            if (beatInBar % 2 == 0) drums += 0.35 * std::sin(kTau * (110 - 60 * std::min(inBeat * 8, 1.0)) * inBeat) * std::exp(-inBeat * 18);
        }
        // A short fade at both ends of the loop keeps the seam click-free.
        const double edge = std::min({1.0, t * 200, (length - t) * 200});
        return edge * (bass + arp + lead + drums);
    });
}

Samples land() {
    // A soft thud: a low falling tone under a puff of low-passed noise.
    Noise n;
    float low = 0;
    return render(0.14, [&](double t) {
        low += 0.12f * (n.next() - low);
        const double env = std::min(1.0, t * 400) * std::exp(-t * 30);
        return env * (0.5 * std::sin(kTau * (120 - 300 * t) * t) + 0.6 * low);
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: synth OUTDIR\n";
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        const std::pair<const char*, Samples (*)()> sounds[] = {
            {"jumpred.wav", jump},   {"button.wav", button}, {"collectible.wav", collectible}, {"loss.wav", loss},
            {"splash.wav", splash},  {"splash-screen.wav", splashScreen}, {"music.wav", music},
            {"land.wav", land},
        };
        for (auto& [name, make] : sounds) write(dir / name, make());
        std::cout << "synth: wrote " << std::size(sounds) << " sounds into " << dir.string() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "synth: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
