/*
 * Synthesises notes and drums sample by sample and sums them into one looping buffer, which render
 * turns into 16-bit samples. Each voice converts its start and length to sample counts, shapes a
 * waveform with a decaying envelope and adds it to what is already there. Voices that use noise
 * share one generator state, so reordering their calls changes the sound.
 */
#include "tools/music/Synth.h"

#include <algorithm>
#include <cmath>

namespace music {

// Note 69 is 440 Hz and 12 notes double the pitch, so 81 gives 880 Hz.
double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// The length must come to at least one sample, because add() takes positions modulo the size.
LoopMix::LoopMix(int sampleRate, double seconds)
    : rate_(sampleRate), samples_(static_cast<size_t>(sampleRate * seconds), 0.0) {}

double LoopMix::noise() {
    // A fixed-seed generator keeps every build's music identical.
    seed_ = seed_ * 1664525u + 1013904223u;
    // The upper 24 bits become a fraction from 0 up to but not including 1, then stretch to -1..1.
    return (seed_ >> 8) / double(1u << 24) * 2.0 - 1.0;
}

void LoopMix::pluck(double start, int note, double gain, double length) {
    // One pass through the ring is one cycle: note 69 at 44100 Hz gives 100 samples.
    const auto period = static_cast<size_t>(rate_ / midiHz(note));
    std::vector<double> ring(std::max<size_t>(period, 2));
    for (double& v : ring) v = noise();
    const size_t n = at(length), s0 = at(start);
    size_t idx = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t next = (idx + 1) % ring.size();
        const double out = ring[idx];
        // Averaging neighbours dulls the tone with each pass, and the factors' sum of 0.994 makes
        // it die away.
        ring[idx] = 0.497 * (ring[idx] + ring[next]);
        idx = next;
        // The last 400 samples ramp down to avoid a click; adding to i rather than subtracting
        // from n keeps the unsigned test right for short notes.
        const double fade = i + 400 > n ? (n - i) / 400.0 : 1.0;
        add(s0 + i, out * gain * fade);
    }
}

void LoopMix::lead(double start, int note, double gain, double length) {
    const double hz = midiHz(note);
    // The extra 0.25 s holds the release, which has fallen to exp(-5), about 0.007, by its end.
    const size_t n = at(length + 0.25), s0 = at(start);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate_;
        const double attack = std::min(1.0, t / 0.008);
        const double release = t > length ? std::exp(-(t - length) / 0.05) : 1.0;
        const double env = attack * release * (0.55 + 0.45 * std::exp(-t * 6));
        const double vib = 1 + 0.004 * std::sin(2 * M_PI * 5.5 * t) * std::min(1.0, t / 0.2);
        const double ph = 2 * M_PI * hz * vib * t;
        add(s0 + i, gain * env * (std::sin(ph) + 0.25 * std::sin(2 * ph) + 0.08 * std::sin(3 * ph)));
    }
}

void LoopMix::bass(double start, int note, double gain, double length) {
    const double hz = midiHz(note);
    const size_t n = at(length), s0 = at(start);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate_;
        const double env = std::min(1.0, t / 0.005) * std::exp(-t * 3.0) * (i + 300 > n ? (n - i) / 300.0 : 1.0);
        add(s0 + i, gain * env * std::tanh(1.6 * std::sin(2 * M_PI * hz * t)));
    }
}

void LoopMix::kick(double start, double gain) {
    const size_t n = at(0.25), s0 = at(start);
    double ph = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate_;
        // The pitch drops from 160 towards 50 Hz, so phase is summed step by step to keep the wave
        // continuous.
        ph += 2 * M_PI * (50 + 110 * std::exp(-t * 30)) / rate_;
        add(s0 + i, gain * std::exp(-t * 14) * std::sin(ph));
    }
}

void LoopMix::snare(double start, double gain) {
    const size_t n = at(0.18), s0 = at(start);
    double lp = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate_;
        lp += 0.5 * (noise() - lp);
        add(s0 + i, gain * (std::exp(-t * 22) * lp + 0.4 * std::exp(-t * 30) * std::sin(2 * M_PI * 190 * t)));
    }
}

void LoopMix::hat(double start, double gain) {
    const size_t n = at(0.05), s0 = at(start);
    double prev = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate_;
        const double x = noise();
        add(s0 + i, gain * std::exp(-t * 80) * (x - prev));  // a crude high-pass keeps it bright
        prev = x;
    }
}

std::vector<int16_t> LoopMix::render(double peak) const {
    // The tiny starting value keeps a silent mix from dividing by zero. Levels are measured after
    // tanh, so the loudest sample lands on the requested peak: 0.5 gives about 16384.
    double maxAbs = 1e-9;
    for (double v : samples_) maxAbs = std::max(maxAbs, std::abs(std::tanh(v)));
    std::vector<int16_t> out(samples_.size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::tanh(samples_[i]) / maxAbs * peak * 32767));
    return out;
}

}  // namespace music
