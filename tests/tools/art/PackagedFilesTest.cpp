// The generated game folder holds every file the module packages, under its exact library path,
// with the sizes the game definition and the doll file rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/sound/NullAudioOutput.h"
#include "tests/tools/art/GameAssets.h"

namespace {

using wobtest::loadPicture;
using wobtest::readAsset;

// What one packaged picture must be: its library path, its size in pixels and the format its bytes
// must show.
struct PictureCase {
    const char* path;
    int width, height;
    rt::ImageFormat format;
};

constexpr auto PNG = rt::ImageFormat::Png;
constexpr auto JPG = rt::ImageFormat::Jpeg;
constexpr int LW = 320, LH = 580;  // every doll layer

// The packaged pictures in the module's order, then the two of the preloader.
const std::vector<PictureCase> kPictures = {
    {"assets/images/logo.png", 600, 260, PNG},
    {"assets/images/quit.png", 96, 96, PNG},
    {"assets/images/startgame.png", 300, 110, PNG},
    {"assets/images/moregames.png", 260, 90, PNG},
    {"assets/images/music_on.png", 96, 96, PNG},
    {"assets/images/music_off.png", 96, 96, PNG},
    {"assets/images/save_progress.png", 460, 210, PNG},
    {"assets/images/back.png", 170, 84, PNG},
    {"assets/images/save_ok.png", 460, 210, PNG},
    {"assets/images/save_error.png", 460, 210, PNG},
    {"assets/maindoll/FACE/Layer52_face 7.png", LW, LH, PNG},
    {"assets/maindoll/FACE/Layer51_face 6.png", LW, LH, PNG},
    {"assets/maindoll/FACE/Layer50_face 5.png", LW, LH, PNG},
    {"assets/maindoll/FACE/Layer49_face 4.png", LW, LH, PNG},
    {"assets/maindoll/FACE/Layer48_face 3.png", LW, LH, PNG},
    {"assets/maindoll/FACE/Layer47_face 2.png", LW, LH, PNG},
    {"assets/maindoll/FACE/Layer46_face 1.png", LW, LH, PNG},
    {"assets/maindoll/HAIR/Layer43_hair 7.png", LW, LH, PNG},
    {"assets/maindoll/HAIR/Layer42_hair 6.png", LW, LH, PNG},
    {"assets/maindoll/HAIR/Layer41_hair 5.png", LW, LH, PNG},
    {"assets/maindoll/HAIR/Layer40_hair 4.png", LW, LH, PNG},
    {"assets/maindoll/HAIR/Layer39_hair 3.png", LW, LH, PNG},
    {"assets/maindoll/HAIR/Layer38_hair 2.png", LW, LH, PNG},
    {"assets/maindoll/HAIR/Layer37_hair 1.png", LW, LH, PNG},
    {"assets/maindoll/BOTTOM/Layer20_bot 2 TOP.png", LW, LH, PNG},
    {"assets/maindoll/TOP/Layer34_top 7.png", LW, LH, PNG},
    {"assets/maindoll/TOP/Layer33_top 6.png", LW, LH, PNG},
    {"assets/maindoll/TOP/Layer32_top 5.png", LW, LH, PNG},
    {"assets/maindoll/TOP/Layer31_top 4.png", LW, LH, PNG},
    {"assets/maindoll/TOP/Layer30_top 3.png", LW, LH, PNG},
    {"assets/maindoll/TOP/Layer29_top 2.png", LW, LH, PNG},
    {"assets/maindoll/TOP/Layer28_top 1.png", LW, LH, PNG},
    {"assets/maindoll/BOTTOM/Layer25_bot 7.png", LW, LH, PNG},
    {"assets/maindoll/BOTTOM/Layer24_bot 6.png", LW, LH, PNG},
    {"assets/maindoll/BOTTOM/Layer23_bot 5.png", LW, LH, PNG},
    {"assets/maindoll/BOTTOM/Layer22_bot 4.png", LW, LH, PNG},
    {"assets/maindoll/BOTTOM/Layer21_bot 3.png", LW, LH, PNG},
    {"assets/maindoll/BOTTOM/Layer19_bot 1.png", LW, LH, PNG},
    {"assets/maindoll/SHOES/Layer16_shoes 7.png", LW, LH, PNG},
    {"assets/maindoll/SHOES/Layer15_shoes 6.png", LW, LH, PNG},
    {"assets/maindoll/SHOES/Layer14_shoes 5.png", LW, LH, PNG},
    {"assets/maindoll/SHOES/Layer13_shoes 4.png", LW, LH, PNG},
    {"assets/maindoll/SHOES/Layer12_shoes 3.png", LW, LH, PNG},
    {"assets/maindoll/SHOES/Layer11_shoes 2.png", LW, LH, PNG},
    {"assets/maindoll/SHOES/Layer10_shoes 1.png", LW, LH, PNG},
    {"assets/maindoll/BODY/Layer7_body.png", LW, LH, PNG},
    {"assets/maindoll/BACKGROUNDS/Layer4_Agrupar 1.jpg", 1024, 600, JPG},
    {"assets/maindoll/BACKGROUNDS/Layer3_Agrupar 2.jpg", 1024, 600, JPG},
    {"assets/maindoll/BACKGROUNDS/Layer2_Agrupar 3.jpg", 1024, 600, JPG},
    {"assets/maindoll/BACKGROUNDS/Layer1_Agrupar 4.jpg", 1024, 600, JPG},
    {"assets/images/background.jpg", 1024, 600, JPG},
    {"assets/images/LOADING.png", 420, 210, PNG},
};

TEST(PackagedFiles, EveryPictureIsThereWithItsFormatAndSize) {
    // Fifty module pictures plus the preloader's two; a row added to or dropped from the table
    // must change this number as well.
    ASSERT_EQ(kPictures.size(), 52u);
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.path);
        const std::string bytes = readAsset(c.path);
        // An ASSERT leaves the whole test, so the first missing file ends the loop and the
        // pictures after it go unchecked; the EXPECT lines below let it go on.
        ASSERT_FALSE(bytes.empty());
        // The format is told from the bytes alone, so a JPEG stored under a .png name fails here
        // even though it would decode.
        EXPECT_EQ(rt::detectImageFormat(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), c.format);
        auto picture = loadPicture(c.path);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width(), c.width);
        EXPECT_EQ(picture->height(), c.height);
    }
}

// A picture that came out blank (a drawing that missed its canvas) is caught here: every PNG
// has both see-through and solid pixels, every background is more than one flat colour.
TEST(PackagedFiles, NoPictureIsBlank) {
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.path);
        auto picture = loadPicture(c.path);
        ASSERT_NE(picture, nullptr);
        // Counts of sampled pixels that are fully opaque and fully transparent; partly transparent
        // ones count as neither.
        int solid = 0, clear = 0;
        // The top left pixel is the reference: one sampled pixel that differs from it is enough to
        // make the picture varied.
        uint32_t first = picture->getPixel32(0, 0);
        bool varied = false;
        // Sampling every third column and row keeps the scan short: a 320 x 580 layer gives 107 x
        // 194 = 20758 samples instead of 185600 pixels. A detail that falls between the samples is
        // not seen.
        for (int y = 0; y < picture->height(); y += 3)
            for (int x = 0; x < picture->width(); x += 3) {
                const uint32_t px = picture->getPixel32(x, y);
                // Alpha is the top byte of the 32-bit pixel: 0xFF102030 gives 255 and counts as
                // solid, 0x80102030 gives 128 and counts as neither.
                const uint32_t a = px >> 24;
                solid += a == 255;
                clear += a == 0;
                varied = varied || px != first;
            }
        EXPECT_TRUE(varied);
        // JPEG carries no alpha, so the backgrounds have only the colour check above.
        if (c.format == PNG) {
            EXPECT_GT(solid, 0);
            EXPECT_GT(clear, 0);
        }
    }
}

// The entries are matched as plain text, so attribute order and spacing must be exactly as written
// here. Each pattern stops after src, which leaves room for further attributes. The default
// channel shows as the absence of channelName anywhere in the file.
TEST(PackagedFiles, AudioListNamesTheMusicThreeTimesOnTheDefaultChannel) {
    const std::string xml = readAsset("plugins/sorrelbyAudioManager/plugin-data.xml");
    ASSERT_FALSE(xml.empty());
    for (const char* audio :
         {R"(<audio id="1" label="ItemClick" src="plugins/sorrelbyAudioManager/music.mp3")",
          R"(<audio id="2" label="MenuClick" src="plugins/sorrelbyAudioManager/music.mp3")",
          R"(<audio id="3" label="Music" src="plugins/sorrelbyAudioManager/music.mp3")"})
        EXPECT_NE(xml.find(audio), std::string::npos) << audio;
    EXPECT_EQ(xml.find("channelName"), std::string::npos);
}

TEST(PackagedFiles, MusicIsAnMp3LoopOfEightToSixteenSeconds) {
    const std::string mp3 = readAsset("plugins/sorrelbyAudioManager/music.mp3");
    // The size check must come first and must end the test, since the next line reads the first
    // two bytes by index.
    ASSERT_GT(mp3.size(), 4u);
    const auto b0 = static_cast<uint8_t>(mp3[0]), b1 = static_cast<uint8_t>(mp3[1]);
    // An MP3 starts with an ID3 tag or directly with a frame, whose first eleven bits are set:
    // 0xFF, then a byte such as 0xFB, where 0xFB & 0xE0 is 0xE0. The casts to uint8_t matter
    // because a signed char holding 0xFF would compare as -1.
    EXPECT_TRUE(mp3.compare(0, 3, "ID3") == 0 || (b0 == 0xFF && (b1 & 0xE0) == 0xE0));
    // Decoded the way the game will decode it.
    rt::ManualClock clock;
    // The clock is declared before the output built on it, so it is destroyed after it.
    rt::NullAudioOutput output(clock);
    std::string error;
    auto clip = output.decode(rt::Bytes(mp3.begin(), mp3.end()), error);
    ASSERT_NE(clip, nullptr) << error;
    // The upper limit leaves half a second beyond sixteen: a clip of 16200 ms passes, one of 16501
    // ms fails.
    EXPECT_GE(clip->lengthMs(), 8000);
    EXPECT_LE(clip->lengthMs(), 16500);
}

}  // namespace
