// Compositing a 1024x600 transparent layer onto an opaque canvas: our copy and draw paths next to
// a plain memcpy of the same bytes and pixman's premultiplied OVER of the same pixels; smoothed
// scaled and rotated drawing next to pixman's bilinear filter on the same picture and transform;
// blending onto a transparent picture next to pixman OVER; a full-stage vector rectangle next to
// a fill.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "bench/Repeated.h"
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

// The picture's pixels premultiplied, as pixman expects them.
std::vector<uint32_t> premultiplied(const rt::BitmapData& straight) {
    std::vector<uint32_t> out(size_t(straight.width()) * straight.height());
    const uint32_t* p = straight.constData();
    for (size_t i = 0; i < out.size(); ++i) {
        uint32_t a = p[i] >> 24;
        auto pm = [&](int sh) { return (((p[i] >> sh) & 0xFF) * a + 127) / 255 << sh; };
        out[i] = (a << 24) | pm(16) | pm(8) | pm(0);
    }
    return out;
}

pixman_image_t* pixmanImage(std::vector<uint32_t>& pixels, int w, int h) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, pixels.data(), w * 4);
}

// pixman's OVER of the whole premultiplied src onto dst, once per iteration.
void pixmanOver(benchmark::State& state, std::vector<uint32_t> src, std::vector<uint32_t>& dst) {
    pixman_image_t* s = pixmanImage(src, kWidth, kHeight);
    pixman_image_t* d = pixmanImage(dst, kWidth, kHeight);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
    setCounters(state);
}

// A tenth of a turn around the stage's centre.
rt::Matrix rotated() {
    rt::Matrix m = rt::Matrix::translation(-kWidth / 2.0, -kHeight / 2.0);
    m = m * rt::Matrix::rotation(std::numbers::pi / 20);
    return m * rt::Matrix::translation(kWidth / 2.0, kHeight / 2.0);
}

const rt::Matrix kScaled = rt::Matrix::scaling(1.01, 1.01);

// pixman drawing the layer through m onto an opaque canvas, OVER, filtered bilinearly or not.
void pixmanTransformed(benchmark::State& state, const rt::Matrix& m, bool bilinear, bool solidOnly) {
    auto src = premultiplied(*layer(solidOnly));
    std::vector<uint32_t> dst(src.size(), 0xFF336699u);
    pixman_image_t* s = pixmanImage(src, kWidth, kHeight);
    pixman_image_t* d = pixmanImage(dst, kWidth, kHeight);
    pixman_f_transform ft, inv;
    pixman_f_transform_init_identity(&ft);
    ft.m[0][0] = m.a, ft.m[0][1] = m.c, ft.m[0][2] = m.tx;
    ft.m[1][0] = m.b, ft.m[1][1] = m.d, ft.m[1][2] = m.ty;
    pixman_f_transform_invert(&inv, &ft);
    pixman_transform_t t;
    pixman_transform_from_pixman_f_transform(&t, &inv);
    pixman_image_set_transform(s, &t);
    pixman_image_set_filter(s, bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(s, m.b == 0 && m.c == 0 ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
    setCounters(state);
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
BENCHMARK(BM_CopyPixelsOntoOpaque)->Unit(benchmark::kMicrosecond)->Apply(wob::bench::repeated);

void BM_DrawIdentityOntoOpaque(benchmark::State& state) {
    auto src = layer();
    auto dst = rt::BitmapData::create(kWidth, kHeight, false, 0xFF336699);
    for (auto _ : state) {
        dst->draw(*src, rt::Matrix{});
        benchmark::DoNotOptimize(dst->constData());
    }
    setCounters(state);
}
BENCHMARK(BM_DrawIdentityOntoOpaque)->Unit(benchmark::kMicrosecond)->Apply(wob::bench::repeated);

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
BENCHMARK(BM_DrawScaledOntoOpaque)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMicrosecond)->Apply(wob::bench::repeated);

// Arguments: bilinear (0/1), layer with only clear and solid pixels (0/1).
void BM_PixmanScaledOntoOpaque(benchmark::State& state) {
    pixmanTransformed(state, kScaled, state.range(0) != 0, state.range(1) != 0);
}
BENCHMARK(BM_PixmanScaledOntoOpaque)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMicrosecond)->Apply(wob::bench::repeated);

// Argument: smoothing (0/1).
void BM_DrawRotatedOntoOpaque(benchmark::State& state) {
    auto src = layer();
    auto dst = rt::BitmapData::create(kWidth, kHeight, false, 0xFF336699);
    const rt::Matrix m = rotated();
    for (auto _ : state) {
        dst->draw(*src, m, 1.0, nullptr, state.range(0) != 0);
        benchmark::DoNotOptimize(dst->constData());
    }
    setCounters(state);
}
BENCHMARK(BM_DrawRotatedOntoOpaque)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Apply(wob::bench::repeated);

// Argument: bilinear (0/1).
void BM_PixmanRotatedOntoOpaque(benchmark::State& state) { pixmanTransformed(state, rotated(), state.range(0) != 0, false); }
BENCHMARK(BM_PixmanRotatedOntoOpaque)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Apply(wob::bench::repeated);

void BM_CopyPixelsMergeOntoTransparent(benchmark::State& state) {
    auto src = layer();
    auto dst = layer(true);
    for (auto _ : state) {
        dst->copyPixels(*src, src->rect(), {0, 0}, true);
        benchmark::DoNotOptimize(dst->constData());
    }
    setCounters(state);
}
BENCHMARK(BM_CopyPixelsMergeOntoTransparent)->Unit(benchmark::kMicrosecond)->Apply(wob::bench::repeated);

// The same pixels as above, premultiplied, each run starting from the same target.
void BM_PixmanOverOntoTransparent(benchmark::State& state) {
    auto dst = premultiplied(*layer(true));
    pixmanOver(state, premultiplied(*layer()), dst);
}
BENCHMARK(BM_PixmanOverOntoTransparent)->Unit(benchmark::kMicrosecond)->Apply(wob::bench::repeated);

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint32_t> src(size_t(kWidth) * kHeight, 0x80808080u), dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * 4);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    setCounters(state);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond)->Apply(wob::bench::repeated);

void BM_PixmanOver(benchmark::State& state) {
    // The same pixels, premultiplied as pixman expects.
    std::vector<uint32_t> dst(size_t(kWidth) * kHeight, 0xFF336699u);
    pixmanOver(state, premultiplied(*layer()), dst);
}
BENCHMARK(BM_PixmanOver)->Unit(benchmark::kMicrosecond)->Apply(wob::bench::repeated);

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
BENCHMARK(BM_GraphicsRectOntoOpaque)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Apply(wob::bench::repeated);

// What the solid rectangle above amounts to: a fill of the whole stage.
void BM_FillRect(benchmark::State& state) {
    auto dst = rt::BitmapData::create(kWidth, kHeight, false, 0xFF000000);
    for (auto _ : state) {
        dst->fillRect(dst->rect(), 0xFF3366CC);
        benchmark::DoNotOptimize(dst->constData());
    }
    setCounters(state);
}
BENCHMARK(BM_FillRect)->Unit(benchmark::kMicrosecond)->Apply(wob::bench::repeated);

}  // namespace

// Our drawing's runs and pixman's take turns.
int main(int argc, char** argv) { return wob::bench::runInterleaved(argc, argv); }
