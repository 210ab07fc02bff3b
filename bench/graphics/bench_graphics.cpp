// Compositing a 1024x600 transparent layer onto an opaque canvas: our copy and draw paths next to
// a plain memcpy of the same bytes and pixman's premultiplied OVER of the same pixels.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <memory>
#include <vector>

#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/Graphics.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 600;

// A hard case for blending: bands of clear, solid and random alpha. With solidOnly the random
// band is solid too, as in most picture layers, whose only partial alpha is on their edges.
std::shared_ptr<rt::BitmapData> layer(bool solidOnly = false) {
    auto b = rt::BitmapData::create(kWidth, kHeight, true, 0);
    uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            uint32_t band = uint32_t((x / 64 + y / 50) % 4);
            uint32_t a = band == 0 ? 0 : (band == 1 || solidOnly) ? 255 : (seed >> 24);
            b->setPixel32(x, y, (a << 24) | (seed & 0xFFFFFF));
        }
    return b;
}

void setCounters(benchmark::State& state) {
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}

void BM_CopyPixelsOntoOpaque(benchmark::State& state) {
    auto src = layer();
    auto dst = rt::BitmapData::create(kWidth, kHeight, false, 0xFF336699);
    for (auto _ : state) {
        dst->copyPixels(*src, src->rect(), {0, 0});
        benchmark::DoNotOptimize(dst->constData());
    }
    setCounters(state);
}
BENCHMARK(BM_CopyPixelsOntoOpaque)->Unit(benchmark::kMicrosecond);

void BM_DrawIdentityOntoOpaque(benchmark::State& state) {
    auto src = layer();
    auto dst = rt::BitmapData::create(kWidth, kHeight, false, 0xFF336699);
    for (auto _ : state) {
        dst->draw(*src, rt::Matrix{});
        benchmark::DoNotOptimize(dst->constData());
    }
    setCounters(state);
}
BENCHMARK(BM_DrawIdentityOntoOpaque)->Unit(benchmark::kMicrosecond);

// Arguments: smoothing (0/1), layer with only clear and solid pixels (0/1).
void BM_DrawScaledOntoOpaque(benchmark::State& state) {
    auto src = layer(state.range(1) != 0);
    auto dst = rt::BitmapData::create(kWidth, kHeight, false, 0xFF336699);
    const rt::Matrix m = rt::Matrix::scaling(1.01, 1.01);
    for (auto _ : state) {
        dst->draw(*src, m, 1.0, nullptr, state.range(0) != 0);
        benchmark::DoNotOptimize(dst->constData());
    }
    setCounters(state);
}
BENCHMARK(BM_DrawScaledOntoOpaque)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMicrosecond);

void BM_CopyPixelsMergeOntoTransparent(benchmark::State& state) {
    auto src = layer();
    auto dst = layer(true);
    for (auto _ : state) {
        dst->copyPixels(*src, src->rect(), {0, 0}, true);
        benchmark::DoNotOptimize(dst->constData());
    }
    setCounters(state);
}
BENCHMARK(BM_CopyPixelsMergeOntoTransparent)->Unit(benchmark::kMicrosecond);

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint32_t> src(size_t(kWidth) * kHeight, 0x80808080u), dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * 4);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    setCounters(state);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

void BM_PixmanOver(benchmark::State& state) {
    // The same pixels, premultiplied as pixman expects.
    auto straight = layer();
    std::vector<uint32_t> src(size_t(kWidth) * kHeight), dst(src.size(), 0xFF336699u);
    const uint32_t* p = straight->constData();
    for (size_t i = 0; i < src.size(); ++i) {
        uint32_t a = p[i] >> 24;
        auto pm = [&](int sh) { return (((p[i] >> sh) & 0xFF) * a + 127) / 255 << sh; };
        src[i] = (a << 24) | pm(16) | pm(8) | pm(0);
    }
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, src.data(), kWidth * 4);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, dst.data(), kWidth * 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
    setCounters(state);
}
BENCHMARK(BM_PixmanOver)->Unit(benchmark::kMicrosecond);

// A full-stage vector rectangle (argument 0: solid, 1: half transparent, 2: rounded corners).
void BM_GraphicsRectOntoOpaque(benchmark::State& state) {
    rt::Graphics g;
    g.beginFill(0x3366CC, state.range(0) == 1 ? 0.5 : 1.0);
    if (state.range(0) == 2)
        g.drawRoundRect(0, 0, kWidth, kHeight, 40);
    else
        g.drawRect(0, 0, kWidth, kHeight);
    g.endFill();
    auto dst = rt::BitmapData::create(kWidth, kHeight, false, 0xFF000000);
    for (auto _ : state) {
        g.render(*dst, rt::Matrix{});
        benchmark::DoNotOptimize(dst->constData());
    }
    setCounters(state);
}
BENCHMARK(BM_GraphicsRectOntoOpaque)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
