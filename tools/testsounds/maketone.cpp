// Writes a short sine tone as a 16-bit mono WAV file: maketone <out.wav> <hz> <ms> <rate>.
// The build encodes it further into the compressed files the sound tests decode.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tools/common/WavFile.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: maketone <out.wav> <hz> <ms> <rate>\n");
        return 2;
    }
    const double hz = std::atof(argv[2]);
    const double ms = std::atof(argv[3]);
    const uint32_t rate = static_cast<uint32_t>(std::atoi(argv[4]));
    if (!(hz > 0) || !(ms > 0) || rate < 8000) {
        std::fprintf(stderr, "maketone: bad arguments\n");
        return 2;
    }
    const auto samples = static_cast<uint32_t>(rate * ms / 1000.0);
    std::vector<int16_t> pcm(samples);
    for (uint32_t i = 0; i < samples; ++i)
        pcm[i] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * hz * i / rate));

    return wavfile::writeMono16(argv[1], rate, pcm) ? 0 : 1;
}
