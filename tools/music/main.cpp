// Writes the game's music loop as a 16-bit mono WAV file: makemusic <out.wav>.
// A bouncy tune in C major at 128 beats per minute, eight bars long: lead, plucked chords on the
// off-beats, a round bass and soft drums. The build encodes it as MP3.
#include <cstdio>
#include <vector>

#include "tools/common/WavFile.h"
#include "tools/music/Synth.h"

namespace {

constexpr int kRate = 44100;
constexpr double kBeat = 60.0 / 128;
constexpr double kEighth = kBeat / 2;
constexpr int kBars = 8;

struct Note {
    int midi;    // -1: rest
    int eighths;
};

// One bar per line; each bar adds up to eight eighths.
const std::vector<std::vector<Note>> kMelody = {
    {{76, 2}, {79, 1}, {81, 1}, {79, 2}, {76, 2}},
    {{74, 2}, {71, 1}, {74, 1}, {79, 3}, {-1, 1}},
    {{72, 2}, {76, 1}, {72, 1}, {69, 2}, {72, 2}},
    {{77, 2}, {76, 1}, {74, 1}, {72, 4}},
    {{76, 1}, {76, 1}, {79, 2}, {84, 2}, {79, 2}},
    {{81, 2}, {77, 1}, {81, 1}, {84, 2}, {81, 2}},
    {{79, 1}, {81, 1}, {79, 1}, {77, 1}, {74, 2}, {71, 2}},
    {{72, 6}, {-1, 2}},
};

struct Chord {
    int bass;
    int notes[3];
};
const Chord kChords[kBars] = {
    {36, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}},
    {36, {60, 64, 67}}, {41, {57, 60, 65}}, {43, {59, 62, 67}}, {36, {60, 64, 67}},
};


}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makemusic <out.wav>\n");
        return 2;
    }
    const double barLength = 4 * kBeat;
    music::LoopMix mix(kRate, kBars * barLength);
    for (int bar = 0; bar < kBars; ++bar) {
        const double t0 = bar * barLength;
        double t = t0;
        for (const Note& n : kMelody[bar]) {
            if (n.midi >= 0) mix.lead(t, n.midi, 0.22, n.eighths * kEighth * 0.9);
            t += n.eighths * kEighth;
        }
        const Chord& c = kChords[bar];
        for (int beat = 0; beat < 4; ++beat) {
            const double b = t0 + beat * kBeat;
            // Oom-pah bass: root, fifth, root, octave.
            const int bassNote = c.bass + (beat == 1 ? 7 : beat == 3 ? 12 : 0);
            mix.bass(b, bassNote, 0.30, kBeat * 0.9);
            // A little strum on every off-beat.
            for (int i = 0; i < 3; ++i) mix.pluck(b + kEighth + i * 0.012, c.notes[i], 0.09, kBeat * 1.2);
            if (beat == 0 || beat == 2) mix.kick(b, 0.55);
            if (beat == 3 && bar % 2 == 1) mix.kick(b + kEighth, 0.35);
            if (beat == 1 || beat == 3) mix.snare(b, 0.22);
            mix.hat(b, 0.10);
            mix.hat(b + kEighth, 0.06);
        }
    }
    const std::vector<int16_t> pcm = mix.render(0.8);

    if (!wavfile::writeMono16(argv[1], kRate, pcm)) {
        std::fprintf(stderr, "makemusic: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
