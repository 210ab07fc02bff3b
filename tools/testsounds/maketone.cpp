// Writes a short sine tone as a 16-bit mono WAV file: maketone <out.wav> <hz> <ms> <rate>.
// The build encodes it further into the compressed files the sound tests decode.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {
void put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void put32(std::ofstream& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}
}  // namespace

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

    std::ofstream out(argv[1], std::ios::binary);
    const uint32_t dataBytes = samples * 2;
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (int16_t s : pcm) put16(out, static_cast<uint16_t>(s));
    return out ? 0 : 1;
}
