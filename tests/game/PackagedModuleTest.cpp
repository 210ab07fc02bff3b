// The packaged game module: its entries in the engine's order, readable pictures and clip file.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>

#include "runtime/clips/ClipFile.h"
#include "runtime/clips/MovieClip.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"

namespace {

// Owns a read-only archive handle for one test. A failed open leaves it null, so tests check it
// before they list or read anything.
struct Archive {
    zip_t* zip = nullptr;
    explicit Archive(const std::string& path) {
        int code = 0;
        zip = zip_open(path.c_str(), ZIP_RDONLY, &code);
    }
    ~Archive() {
        if (zip) zip_discard(zip);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) out.push_back(zip_get_name(zip, i, 0));
        return out;
    }
    // Gives the unpacked bytes of one entry, with the buffer sized from the entry's uncompressed
    // size. An unknown name or an entry that cannot be opened gives no bytes, which later shows up
    // as a failed parse or decode.
    std::vector<uint8_t> read(const std::string& name) const {
        zip_stat_t st;
        if (zip_stat(zip, name.c_str(), 0, &st) != 0) return {};
        std::vector<uint8_t> bytes(st.size);
        zip_file_t* f = zip_fopen(zip, name.c_str(), 0);
        if (!f) return {};
        zip_fread(f, bytes.data(), bytes.size());
        zip_fclose(f);
        return bytes;
    }
};

// The game files in the order the engine stores them when loading completes.
std::vector<std::string> gameFiles() {
    // Fourteen files with fixed names come first; the doll layers after them follow number
    // patterns and are generated.
    std::vector<std::string> files = {
        "assets/images/logo.png",          "assets/images/quit.png",     "assets/images/startgame.png",
        "assets/images/moregames.png",     "assets/images/music_on.png", "assets/images/music_off.png",
        "assets/swfs/buttons.swf",         "assets/images/save_progress.png", "assets/images/back.png",
        "assets/images/save_ok.png",       "assets/images/save_error.png",
        "plugins/sorrelbyAudioManager/plugin-data.xml", "plugins/sorrelbyAudioManager/music.mp3",
        "plugins/sorrelbyDurerArEdovur4/plugin-data.xml"};
    // Builds one layer path: folder FACE, number 52 and name "face 7.png" give
    // "assets/maindoll/FACE/Layer52_face 7.png".
    auto layer = [&](const std::string& folder, int n, const std::string& name) {
        files.push_back("assets/maindoll/" + folder + "/Layer" + std::to_string(n) + "_" + name);
    };
    // Counting down matters because the list is compared in order: the faces run from Layer52 with
    // face 7 to Layer46 with face 1.
    for (int k = 7; k >= 1; --k) layer("FACE", 45 + k, "face " + std::to_string(k) + ".png");
    for (int k = 7; k >= 1; --k) layer("HAIR", 36 + k, "hair " + std::to_string(k) + ".png");
    // Bottom 2 stands apart from its folder: it carries number 20 and its own name ending, and its
    // place is between the hair and the tops.
    layer("BOTTOM", 20, "bot 2 TOP.png");
    for (int k = 7; k >= 1; --k) layer("TOP", 27 + k, "top " + std::to_string(k) + ".png");
    // Number 2 is left out because it was added above. The rest take layers 25 to 21 and then 19,
    // leaving 20 to that one.
    for (int k : {7, 6, 5, 4, 3, 1}) layer("BOTTOM", 18 + k, "bot " + std::to_string(k) + ".png");
    for (int k = 7; k >= 1; --k) layer("SHOES", 9 + k, "shoes " + std::to_string(k) + ".png");
    layer("BODY", 7, "body.png");
    // Here the picture number rises while the layer number falls: "Agrupar 1.jpg" is Layer4 and
    // "Agrupar 4.jpg" is Layer1.
    for (int k = 1; k <= 4; ++k) layer("BACKGROUNDS", 5 - k, "Agrupar " + std::to_string(k) + ".jpg");
    return files;
}

TEST(PackagedModule, HoldsTheModuleDescriptionThenTheStartFilesThenTheGameFilesInOrder) {
    Archive a(WOB_GAME_MODULE);
    ASSERT_NE(a.zip, nullptr) << WOB_GAME_MODULE;
    std::vector<std::string> expected = {"module.xml",
                                         "definition.xml",
                                         "assets/fonts/GreekHouse.ttf",
                                         "assets/fonts/Hobo.otf",
                                         "assets/images/background.jpg",
                                         "assets/images/LOADING.png"};
    const std::vector<std::string> game = gameFiles();
    // Checks the generated list itself before it is used: 14 fixed files, 7 faces, 7 hairs, 7
    // bottoms, 7 tops, 7 shoes, 1 body and 4 backgrounds make 54.
    ASSERT_EQ(game.size(), 54u);
    expected.insert(expected.end(), game.begin(), game.end());
    // Comparing whole lists makes an extra, a missing or a swapped entry fail alike; with the six
    // start files there are 60 names.
    EXPECT_EQ(a.names(), expected);

    pugi::xml_document module;
    std::vector<uint8_t> text = a.read("module.xml");
    ASSERT_TRUE(module.load_buffer(text.data(), text.size()));
    pugi::xml_node m = module.child("module");
    // pugixml gives an empty text for an absent node or attribute, so a missing value fails the
    // comparison without a null pointer.
    EXPECT_STREQ(m.attribute("width").value(), "1024");
    EXPECT_STREQ(m.attribute("height").value(), "600");
    EXPECT_STREQ(m.attribute("rootClass").value(), "game");
    EXPECT_STREQ(m.attribute("bundle").value(), "game");
}

TEST(PackagedModule, EveryPictureDecodesAndDollLayersShareOneCanvas) {
    Archive a(WOB_GAME_MODULE);
    ASSERT_NE(a.zip, nullptr);
    for (const std::string& name : a.names()) {
        const bool png = name.ends_with(".png"), jpg = name.ends_with(".jpg");
        if (!png && !jpg) continue;
        SCOPED_TRACE(name);
        std::vector<uint8_t> bytes = a.read(name);
        std::string error;
        auto picture = rt::decodeImage(bytes.data(), bytes.size(), &error);
        ASSERT_NE(picture, nullptr) << error;
        if (name.starts_with("assets/maindoll/")) {
            // Among the doll files the JPEGs are the backgrounds and fill the whole 1024 by 600
            // stage. The PNG layers are all 320 by 580, so a layer cropped to its own content
            // would be caught here.
            EXPECT_EQ(picture->width(), jpg ? 1024 : 320);
            EXPECT_EQ(picture->height(), jpg ? 600 : 580);
        }
    }
}

// The definition picks buttons by child index: 0 is the back button with the five-frame press,
// the rest are icon buttons with the six-frame press.
TEST(PackagedModule, ButtonsClipFileLoadsWithBothPressLayouts) {
    Archive a(WOB_GAME_MODULE);
    ASSERT_NE(a.zip, nullptr);
    std::string error;
    auto clips = rt::ClipFile::load(a.read("assets/swfs/buttons.swf"), &error);
    ASSERT_NE(clips, nullptr) << error;
    const auto& root = clips->root();
    // The exact count matters because buttons are picked by index: one clip more or less could
    // shift the ones behind it.
    ASSERT_EQ(root->numChildren(), 14);
    for (int i = 0; i < root->numChildren(); ++i) {
        auto* clip = dynamic_cast<rt::MovieClip*>(root->getChildAt(i).get());
        // Stops the test on a child that is not a movie clip, since the checks below use the
        // pointer.
        ASSERT_NE(clip, nullptr) << i;
        EXPECT_EQ(clip->totalFrames(), i == 0 ? 5 : 6) << i;
        EXPECT_EQ(clip->currentFrame(), 1) << "buttons rest on their first frame";
    }
}

}  // namespace
