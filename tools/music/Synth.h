#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace music {

// A mono mix buffer of one loop. Every voice is added modulo the loop's length, so the tail of a
// note played near the end rings on at the start and the loop repeats without a seam.
class LoopMix {
public:
    LoopMix(int sampleRate, double seconds);

    int rate() const { return rate_; }
    size_t size() const { return samples_.size(); }
    void add(size_t at, double v) { samples_[at % samples_.size()] += v; }

    // A plucked string (Karplus-Strong) of the given MIDI note.
    void pluck(double start, int note, double gain, double length);
    // A soft mallet-like lead: sine with a little second harmonic and a gentle vibrato.
    void lead(double start, int note, double gain, double length);
    // Round bass: sine with a touch of saturation.
    void bass(double start, int note, double gain, double length);
    void kick(double start, double gain);
    void snare(double start, double gain);
    void hat(double start, double gain);

    // 16-bit samples after a soft limiter; peak scaled to `peak` of full range.
    std::vector<int16_t> render(double peak) const;

private:
    size_t at(double seconds) const { return static_cast<size_t>(seconds * rate_); }
    double noise();
    int rate_;
    std::vector<double> samples_;
    uint32_t seed_ = 0x2545F491u;
};

double midiHz(int note);

}  // namespace music
