// A full frame of a stage with an opaque 1024x600 background and six transparent 1024x600
// layers, next to memcpy of the same bytes and pixman's OVER of the same pixels.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/render/Renderer.h"

namespace {

// One frame is 1024 * 600 * 4 = 2,457,600 bytes. With the background, the six layers make seven
// surfaces, or 17,203,200 bytes a pass.
constexpr int kW = 1024, kH = 600, kLayers = 6;

// Layer content: "mixed" gives every pixel its own alpha (the blend's worst case); "typical" is
// what dress-up layers look like: mostly empty, solid areas, soft edges between them.
std::shared_ptr<rt::BitmapData> layer(int index, bool typical) {
    auto data = rt::BitmapData::create(kW, kH, true, 0);
    // The seed depends only on the index, so layers differ from each other but come out the same
    // in every run, for the renderer and for pixman alike.
    std::mt19937 random(1234 + index);
    uint32_t* p = data->data();
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            uint32_t rgb = random() & 0xFFFFFF;
            uint32_t a;
            if (!typical) {
                a = random() & 0xFF;
            } else {
                int band = (x + index * 97) % 512;
                // The pattern repeats every 512 pixels and shifts by 97 per layer, so the edges of
                // different layers do not line up. Positions 0 to 255 are empty, 256 to 263 climb
                // from 0 to 224, 264 to 499 are opaque, and 500 to 511 fall from 231 to 0. In
                // layer 1, x = 163 gives band 260 and alpha 128.
                a = band < 256 ? 0 : band < 264 ? (band - 256) * 32 : band < 500 ? 255 : (511 - band) * 21;
            }
            p[size_t(y) * kW + x] = (a << 24) | rgb;
        }
    }
    return data;
}

std::shared_ptr<rt::BitmapData> background() {
    auto data = rt::BitmapData::create(kW, kH, false, 0xFF000000);
    uint32_t* p = data->data();
    // The product wraps at 32 bits and the shift leaves 24, so the colour never reaches the alpha
    // byte. For i = 1 the pixel is 0xFF9E3779.
    for (int i = 0; i < kW * kH; ++i) p[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    return data;
}

void renderSevenLayers(benchmark::State& state, bool typical) {
    auto stage = std::make_shared<rt::Stage>();
    stage->setWindowSize(kW, kH);
    stage->addChild(std::make_shared<rt::Bitmap>(background()));
    // Children are added back to front: the background is already at the bottom, and each layer
    // goes above the one before.
    for (int i = 0; i < kLayers; ++i) stage->addChild(std::make_shared<rt::Bitmap>(layer(i, typical)));
    rt::Renderer renderer(*stage);
    for (auto _ : state) {
        renderer.render();
        benchmark::DoNotOptimize(renderer.frame().constData());
    }
    // Counts source bytes, seven surfaces a pass, with the same formula as the memcpy and pixman
    // runs so that their rates compare directly. The leading int64_t keeps the whole product in 64
    // bits.
    state.SetBytesProcessed(int64_t(state.iterations()) * (kLayers + 1) * kW * kH * 4);
}

void BM_RenderSevenLayersMixedAlpha(benchmark::State& state) { renderSevenLayers(state, false); }
void BM_RenderSevenLayersTypical(benchmark::State& state) { renderSevenLayers(state, true); }

void BM_MemcpySevenLayers(benchmark::State& state) {
    std::vector<uint32_t> frame(size_t(kW) * kH);
    std::vector<std::vector<uint32_t>> sources(kLayers + 1, std::vector<uint32_t>(size_t(kW) * kH, 0x80808080));
    for (auto _ : state) {
        // Each source is copied over the same frame, so this is the cost of moving the bytes with
        // no blending.
        for (const auto& s : sources) std::memcpy(frame.data(), s.data(), s.size() * 4);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * (kLayers + 1) * kW * kH * 4);
}

// pixman works on premultiplied pixels; the layers are converted once, outside the timing.
void pixmanSevenLayers(benchmark::State& state, bool typical) {
    std::vector<uint32_t> frame(size_t(kW) * kH);
    auto bg = background();
    std::vector<std::vector<uint32_t>> layers;
    for (int i = 0; i < kLayers; ++i) {
        auto l = layer(i, typical);
        std::vector<uint32_t> pre(size_t(kW) * kH);
        const uint32_t* s = l->constData();
        for (size_t j = 0; j < pre.size(); ++j) {
            uint32_t a = s[j] >> 24;
            // Adding 127 before the division rounds to the nearest value: c = 200 with a = 128
            // gives 25,727 / 255 = 100. Alpha 255 keeps c as it is and alpha 0 gives 0.
            auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
            pre[j] = (a << 24) | (mul((s[j] >> 16) & 0xFF) << 16) | (mul((s[j] >> 8) & 0xFF) << 8) | mul(s[j] & 0xFF);
        }
        layers.push_back(std::move(pre));
    }
    // pixman uses these buffers in place and does not own them, so frame, bg and layers must live
    // until the images are released. The row stride is in bytes, hence kW * 4.
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, frame.data(), kW * 4);
    pixman_image_t* back =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, const_cast<uint32_t*>(bg->constData()), kW * 4);
    std::vector<pixman_image_t*> srcs;
    for (auto& l : layers) srcs.push_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, l.data(), kW * 4));
    for (auto _ : state) {
        // SRC overwrites the whole frame, so every pass blends onto the plain background and not
        // onto the result of the pass before.
        pixman_image_composite32(PIXMAN_OP_SRC, back, nullptr, dst, 0, 0, 0, 0, 0, 0, kW, kH);
        for (auto* s : srcs) pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, dst, 0, 0, 0, 0, 0, 0, kW, kH);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    // Drops the image headers only; the pixels belong to the vectors and to bg.
    for (auto* s : srcs) pixman_image_unref(s);
    pixman_image_unref(back);
    pixman_image_unref(dst);
    state.SetBytesProcessed(int64_t(state.iterations()) * (kLayers + 1) * kW * kH * 4);
}

void BM_PixmanOverSevenLayersMixedAlpha(benchmark::State& state) { pixmanSevenLayers(state, false); }
void BM_PixmanOverSevenLayersTypical(benchmark::State& state) { pixmanSevenLayers(state, true); }

}  // namespace

BENCHMARK(BM_RenderSevenLayersMixedAlpha)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSevenLayersTypical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpySevenLayers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanOverSevenLayersMixedAlpha)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanOverSevenLayersTypical)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
