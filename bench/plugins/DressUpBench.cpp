// Recomposing the shipped-shape doll on a 1024 x 600 canvas (one worn picture per category, six
// of them transparent) and one "next item" with its redraw, beside a plain copy of the canvas's
// bytes. Goal: a redraw under 2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/EngineContext.h"
#include "engine/Library.h"
#include "engine/events/ScriptHooks.h"
#include "engine/pluginSystem/PlayerPluginInterfacer.h"
#include "engine/variables/Variables.h"
#include "plugins/DurerArEdovur4/MainGameDisplay.h"
#include "plugins/DurerArEdovur4/Setup.h"

namespace {

using lumora::Library;
using lumora::dressup::MainGameDisplay;

// Seven categories of 7, 7, 7, 7, 7, 1 and 4 items; the first item of each worn. Clothes are
// transparent 400 x 520 pictures with soft edges; backgrounds are opaque 1024 x 600.
std::string dollFile() {
    const int counts[] = {7, 7, 7, 7, 7, 1, 4};
    std::string xml = "<xml><doll id=\"1\" label=\"maindoll\">";
    for (int c = 0; c < 7; ++c) xml += "<category id=\"" + std::to_string(c) + "\"/>";
    int index = 0;
    for (int c = 0; c < 7; ++c)
        for (int i = 0; i < counts[c]; ++i, ++index) {
            bool background = c == 6;
            xml += "<dollItem categoryId=\"" + std::to_string(c) + "\" bitmap=\"item" + std::to_string(index) +
                   "\" x=\"" + (background ? "0" : "312") + "\" y=\"" + (background ? "0" : "40") + "\" width=\"" +
                   (background ? "1024" : "400") + "\" height=\"" + (background ? "600" : "520") + "\" on=\"" +
                   (i == 0 ? "true" : "false") + "\"/>";
            std::shared_ptr<rt::BitmapData> picture;
            if (background) {
                picture = rt::BitmapData::create(1024, 600, false, 0xFF6688AA + uint32_t(i));
            } else {
                picture = rt::BitmapData::create(400, 520, true, 0);
                for (int y = 0; y < 520; ++y)
                    for (int x = 0; x < 400; ++x) {
                        // Opaque middle, a soft band and clear corners, as cut-out clothes have.
                        int edge = std::min(std::min(x, 399 - x), std::min(y, 519 - y));
                        uint32_t alpha = edge > 40 ? 255 : uint32_t(edge * 6);
                        picture->setPixel32(x, y, (alpha << 24) | uint32_t(0x102030 * (c + 1) + i));
                    }
            }
            Library::setBitmapData("item" + std::to_string(index), picture);
        }
    return xml + "</doll></xml>";
}

struct Doll {
    Doll() {
        lumora::EngineContext::reset();
        lumora::ScriptHooks::install();
        std::string file = dollFile();
        Library::setByteArray(MainGameDisplay::kDollFile, std::make_shared<rt::Bytes>(file.begin(), file.end()));
        lumora::PlayerPluginInterfacer::create<lumora::dressup::Setup>()->afterPreloader();
        element.load_string(R"(<item id="1" type="plugin-sorrelbyDurerArEdovur4-mainGameDisplay" width="1024" height="600" dollId="1"/>)");
        display = lumora::Variables::make<MainGameDisplay>(element.first_child());
        display->render();  // builds the worn pictures once
    }
    ~Doll() { lumora::EngineContext::reset(); }
    pugi::xml_document element;
    MainGameDisplay* display = nullptr;
};

void BM_Render(benchmark::State& state) {
    Doll doll;
    for (auto _ : state) {
        doll.display->render();
        benchmark::DoNotOptimize(doll.display->bmd->constData());
    }
}
BENCHMARK(BM_Render)->Unit(benchmark::kMicrosecond);

void BM_NextItemWithRedraw(benchmark::State& state) {
    Doll doll;
    for (int i = 0; i < 7; ++i) doll.display->nextItemInCategory(0);  // every face picture built
    for (auto _ : state) {
        doll.display->nextItemInCategory(0);
        benchmark::DoNotOptimize(doll.display->bmd->constData());
    }
}
BENCHMARK(BM_NextItemWithRedraw)->Unit(benchmark::kMicrosecond);

void BM_CanvasMemcpy(benchmark::State& state) {
    std::vector<uint32_t> from(1024 * 600, 0xFF339900), to(1024 * 600);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CanvasMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
