// Draws the shipped game's pictures: makeart <output folder>.
// Writes the doll layers, the stable backgrounds and the menu pictures under their library paths,
// and the clip buttons' pictures under "buttons/".
// makeart --host <output folder> draws the host's packaged pictures instead, and
// makeart --overlays <output folder> the pictures its overlay modules carry, and
// makeart --rewards <output folder> those of its reward overlay modules, and
// makeart --embedded <output folder> the button faces embedded in the host module, and
// makeart --newsletter <output folder> the e-mail button and the sign-up overlays' pictures, and
// makeart --picker <output folder> the pictures of the combo picker module.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <string>

#include "tools/art/AdvertArt.h"
#include "tools/art/AssetWriter.h"
#include "tools/art/ButtonArt.h"
#include "tools/art/Doll.h"
#include "tools/art/DollGeometry.h"
#include "tools/art/Scenes.h"
#include "tools/art/ServiceButtonArt.h"
#include "tools/art/MenuArt.h"
#include "tools/art/MoreGamesArt.h"
#include "tools/art/NewsletterArt.h"
#include "tools/art/OverlayArt.h"
#include "tools/art/PickerArt.h"
#include "tools/art/RewardArt.h"

namespace {

std::string layer(const char* folder, int n, const char* name) {
    return std::string("assets/maindoll/") + folder + "/Layer" + std::to_string(n) + "_" + name;
}

void writeDoll(art::AssetWriter& w) {
    using namespace art::doll;
    const int W = kLayerWidth, H = kLayerHeight;
    for (int k = 1; k <= 7; ++k) {
        const std::string ks = std::to_string(k);
        w.png(layer("FACE", 45 + k, ("face " + ks + ".png").c_str()), W, H, [k](art::Painter& p) { drawFace(p, k); });
        w.png(layer("HAIR", 36 + k, ("hair " + ks + ".png").c_str()), W, H, [k](art::Painter& p) { drawHair(p, k); });
        w.png(layer("TOP", 27 + k, ("top " + ks + ".png").c_str()), W, H, [k](art::Painter& p) { drawTop(p, k); });
        w.png(layer("SHOES", 9 + k, ("shoes " + ks + ".png").c_str()), W, H, [k](art::Painter& p) { drawShoes(p, k); });
        const std::string bottom = k == 2 ? layer("BOTTOM", 20, "bot 2 TOP.png")
                                          : layer("BOTTOM", 18 + k, ("bot " + ks + ".png").c_str());
        w.png(bottom, W, H, [k](art::Painter& p) { drawBottom(p, k); });
    }
    w.png(layer("BODY", 7, "body.png"), W, H, [](art::Painter& p) { drawBody(p); });
    for (int k = 1; k <= 4; ++k)
        w.jpeg(layer("BACKGROUNDS", 5 - k, ("Agrupar " + std::to_string(k) + ".jpg").c_str()), kStageWidth,
               kStageHeight, [k](art::Painter& p) { art::drawStableScene(p, k); });
}

void writeGameArt(art::AssetWriter& w) {
    writeDoll(w);
    art::writeMenuArt(w);
    art::writeButtonArt(w);
}

void writeHostArt(art::AssetWriter& w) {
    art::writeMoreGamesArt(w);
    art::writeAdvertArt(w);
}

// The picture sets drawn instead of the game's, by the option that asks for each.
const struct {
    const char* option;
    void (*write)(art::AssetWriter&);
} kSets[] = {
    {"--host", writeHostArt},
    {"--overlays", art::writeOverlayArt},
    {"--rewards", art::writeRewardArt},
    {"--embedded", art::writeServiceButtonArt},
    {"--newsletter", art::writeNewsletterArt},
    {"--picker", art::writePickerArt},
};

}  // namespace

int main(int argc, char** argv) {
    void (*write)(art::AssetWriter&) = argc == 2 ? writeGameArt : nullptr;
    if (argc == 3)
        for (const auto& set : kSets)
            if (std::string(argv[1]) == set.option) write = set.write;
    if (!write) {
        std::string options;
        for (const auto& set : kSets) options += std::string(options.empty() ? "" : " | ") + set.option;
        std::fprintf(stderr, "usage: makeart [%s] <output folder>\n", options.c_str());
        return 2;
    }
    const char* folder = argv[argc - 1];
    art::AssetWriter w(folder);
    write(w);
    // Let cairo and fontconfig drop their caches, so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    if (!w.errors().empty()) {
        std::fprintf(stderr, "makeart: some pictures could not be written:\n%s", w.errors().c_str());
        return 1;
    }
    std::printf("makeart: %d pictures in %s\n", w.written(), folder);
    return 0;
}
