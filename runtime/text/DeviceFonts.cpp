#include "runtime/text/DeviceFonts.h"

namespace rt {

namespace {
const std::string kLiberation = "/usr/share/fonts/truetype/liberation/";
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";
const std::string kUrw = "/usr/share/fonts/opentype/urw-base35/";
const std::string kComic = "/usr/share/fonts/opentype/comic-neue/";
}  // namespace

const std::vector<DeviceFontFiles>& DeviceFonts::table() {
    static const std::vector<DeviceFontFiles> t = {
        // A plain sans serif with the same widths as the common office sans.
        {"Arial", kLiberation + "LiberationSans-Regular.ttf", kLiberation + "LiberationSans-Bold.ttf",
         kLiberation + "LiberationSans-Italic.ttf", kLiberation + "LiberationSans-BoldItalic.ttf"},
        // The classic book serif, the default face of text fields.
        {"Timeless", kLiberation + "LiberationSerif-Regular.ttf", kLiberation + "LiberationSerif-Bold.ttf",
         kLiberation + "LiberationSerif-Italic.ttf", kLiberation + "LiberationSerif-BoldItalic.ttf"},
        // A heavy, rounded display serif: the demi weight of a Bookman design is the closest free face.
        {"Cooper Black", kUrw + "URWBookman-Demi.otf", kUrw + "URWBookman-Demi.otf", kUrw + "URWBookman-DemiItalic.otf",
         kUrw + "URWBookman-DemiItalic.otf"},
        // A soft, casual hand: the bold cut of a comic-style face.
        {"Hobo", kComic + "ComicNeue-Bold.otf", kComic + "ComicNeue-Bold.otf", kComic + "ComicNeue-BoldItalic.otf",
         kComic + "ComicNeue-BoldItalic.otf"},
        // A geometric display sans for titles.
        {"GreekHouse", kUrw + "URWGothic-Demi.otf", kUrw + "URWGothic-Demi.otf", kUrw + "URWGothic-DemiOblique.otf",
         kUrw + "URWGothic-DemiOblique.otf"},
        // Generic names that style sheets and markup use.
        {"sans-serif", kDejaVu + "DejaVuSans.ttf", kDejaVu + "DejaVuSans-Bold.ttf", kDejaVu + "DejaVuSans-Oblique.ttf",
         kDejaVu + "DejaVuSans-BoldOblique.ttf"},
        {"_sans", kDejaVu + "DejaVuSans.ttf", kDejaVu + "DejaVuSans-Bold.ttf", kDejaVu + "DejaVuSans-Oblique.ttf",
         kDejaVu + "DejaVuSans-BoldOblique.ttf"},
        {"serif", kDejaVu + "DejaVuSerif.ttf", kDejaVu + "DejaVuSerif-Bold.ttf", kDejaVu + "DejaVuSerif-Italic.ttf",
         kDejaVu + "DejaVuSerif-BoldItalic.ttf"},
        {"_serif", kDejaVu + "DejaVuSerif.ttf", kDejaVu + "DejaVuSerif-Bold.ttf", kDejaVu + "DejaVuSerif-Italic.ttf",
         kDejaVu + "DejaVuSerif-BoldItalic.ttf"},
        {"monospace", kDejaVu + "DejaVuSansMono.ttf", kDejaVu + "DejaVuSansMono-Bold.ttf",
         kDejaVu + "DejaVuSansMono-Oblique.ttf", kDejaVu + "DejaVuSansMono-BoldOblique.ttf"},
        {"_typewriter", kDejaVu + "DejaVuSansMono.ttf", kDejaVu + "DejaVuSansMono-Bold.ttf",
         kDejaVu + "DejaVuSansMono-Oblique.ttf", kDejaVu + "DejaVuSansMono-BoldOblique.ttf"},
    };
    return t;
}

const DeviceFontFiles& DeviceFonts::fallback() {
    static const DeviceFontFiles f{"DejaVu Sans", kDejaVu + "DejaVuSans.ttf", kDejaVu + "DejaVuSans-Bold.ttf",
                                   kDejaVu + "DejaVuSans-Oblique.ttf", kDejaVu + "DejaVuSans-BoldOblique.ttf"};
    return f;
}

}  // namespace rt
