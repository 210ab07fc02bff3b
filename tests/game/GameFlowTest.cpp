// Plays the packaged game headless: screens, dressing, saving across a restart, music, photos.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/sound/NullAudioOutput.h"
#include "runtime/sound/SoundMixer.h"
#include "tests/game/GameSession.h"
#include "tests/game/ScratchFolder.h"
#include "tests/game/ScreenMatch.h"

namespace wob::gametest {
namespace {

namespace fs = std::filesystem;

using namespace screen;

// Gives each test an empty storage folder and helpers that bring a game session to a known screen.
// Sessions opened one after the other in the same test share the folder, which is how a restart is
// played.
struct GameFlow : ::testing::Test {
    fs::path storage;

    // The folder is cleared here as well as in TearDown, so files left by a run that broke off
    // cannot reach this one.
    void SetUp() override {
        storage = scratchFolder("wob_game_");
        fs::remove_all(storage);
        fs::create_directories(storage);
    }
    void TearDown() override { fs::remove_all(storage); }

    // A session that has reached the main menu.
    std::unique_ptr<GameSession> atMainMenu() {
        auto game = std::make_unique<GameSession>(storage);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(game->started()) << game->messages();
        game->frames(15);
        return game;
    }
    std::unique_ptr<GameSession> atDressingScreen() {
        auto game = atMainMenu();
        game->click(kStart.x, kStart.y);
        return game;
    }
    static void click(GameSession& game, Point p) { game.click(p.x, p.y); }
};

// matchExpected gives an empty text when the frame matches the named picture. The preloader is
// checked after 1 frame and the menu after 1 + 14 = 15, the same count atMainMenu relies on.
TEST_F(GameFlow, PreloaderGivesWayToTheMainMenuAndStartAndBackSwitchScreens) {
    GameSession game(storage);
    ASSERT_TRUE(game.started()) << game.messages();
    game.frames(1);
    EXPECT_EQ(matchExpected(game.frame(), "preloader"), "");
    game.frames(14);
    EXPECT_EQ(matchExpected(game.frame(), "main_menu"), "");

    click(game, kStart);
    EXPECT_EQ(matchExpected(game.frame(), "dressing"), "");
    click(game, kBack);
    EXPECT_EQ(matchExpected(game.frame(), "main_menu"), "");
}

// The buttons come from a clip file that loads after the game: a player pressing play on the very
// first frame of the main menu still gets a dressing screen whose buttons work.
TEST_F(GameFlow, PlayPressedOnTheMainMenusFirstFrameGivesWorkingButtons) {
    GameSession game(storage);
    ASSERT_TRUE(game.started()) << game.messages();
    int frames = 0;
    // Steps one frame at a time and stops at the first match, so the click lands as early as a
    // player could make it. Waiting a fixed 15 frames could hide a button that is not ready yet.
    // The limit of 60 turns a menu that never shows into a failure instead of an endless loop.
    for (game.frames(1); matchExpected(game.frame(), "main_menu") != "" && frames < 60; ++frames) game.frames(1);
    ASSERT_LT(frames, 60) << "the main menu never showed";
    click(game, kStart);
    // A changed hash of the doll's region is the sign that the hair button did its work.
    const uint64_t before = game.regionHash(screen::kDoll);
    click(game, kHair.picture);
    EXPECT_NE(game.regionHash(screen::kDoll), before);
}

// Each category: the right arrow and the category's picture both show the next item, and the
// left arrow brings back exactly what was worn before.
TEST_F(GameFlow, EveryCategorysArrowsAndPictureStepThroughWhatTheDollWears) {
    auto game = atDressingScreen();
    for (const CategoryButtons& c : kCategories) {
        SCOPED_TRACE(c.category);
        // Changing the backdrop is watched in its own region, the clothes on the doll.
        const rt::IntRect watched = std::string(c.category) == "backdrop" ? screen::kBackdrop : screen::kDoll;
        const uint64_t before = game->regionHash(watched);
        click(*game, c.next);
        const uint64_t second = game->regionHash(watched);
        EXPECT_NE(second, before) << "the right arrow shows the next item";
        click(*game, c.previous);
        EXPECT_EQ(game->regionHash(watched), before) << "the left arrow goes back";
        click(*game, c.picture);
        EXPECT_EQ(game->regionHash(watched), second) << "the picture shows the same next item";
        click(*game, c.next);
        EXPECT_NE(game->regionHash(watched), second) << "a second step shows the item after it";
        // The picture and the right arrow moved two items forward, so two steps back restore the
        // start. This also leaves the doll as it was found for the next category.
        click(*game, c.previous);
        click(*game, c.previous);
        EXPECT_EQ(game->regionHash(watched), before);
    }
}

// The outcome of the random button is not known in advance, so the test only asks that the doll
// looks different. Taking the shoes off is exact: a second click must give the same picture as the
// first.
TEST_F(GameFlow, RandomRedressesTheDollAndRemoveTakesTheShoesOff) {
    auto game = atDressingScreen();
    const uint64_t dressed = game->regionHash(screen::kDoll);
    click(*game, kRandom);
    EXPECT_NE(game->regionHash(screen::kDoll), dressed);

    click(*game, kRemoveShoes);
    const uint64_t barefoot = game->regionHash(screen::kDoll);
    click(*game, kRemoveShoes);
    EXPECT_EQ(game->regionHash(screen::kDoll), barefoot) << "removing again changes nothing";
    click(*game, kRandom);
    EXPECT_NE(game->regionHash(screen::kDoll), barefoot);
}

// Needs two sessions on one folder. The inner block ends the first session before the second one
// opens, and the saved hash is kept outside the block to be compared after the restart.
TEST_F(GameFlow, SavedDollComesBackAfterARestartWithTheSameStorage) {
    uint64_t saved = 0;
    {
        auto game = atDressingScreen();
        // Taken before saving, while the slot is still empty, to show that saving changes the
        // label.
        const uint64_t emptyLabel = game->regionHash(screen::kSlotLabel);
        click(*game, kHair.next);       // other hair
        click(*game, kBottom.picture);  // other bottoms
        saved = game->regionHash(screen::kDoll);
        click(*game, kSave);
        EXPECT_NE(game->regionHash(screen::kSlotLabel), emptyLabel) << "the label shows when the slot was saved";
        // Makes the doll at the end of the session differ from the saved one, so a game that
        // stored its last state instead of the saved one would fail the final check.
        click(*game, kTop.next);  // change the top after saving
        EXPECT_NE(game->regionHash(screen::kDoll), saved);
    }
    auto game = atDressingScreen();
    EXPECT_NE(game->regionHash(screen::kDoll), saved) << "a new run starts with the doll's own clothes";
    click(*game, kLoad);
    EXPECT_EQ(game->regionHash(screen::kDoll), saved);
}

TEST_F(GameFlow, LoadingAnEmptySlotLeavesTheDollAsItIs) {
    auto game = atDressingScreen();
    // The doll is changed first, so a load that put back the starting clothes would be noticed
    // too.
    click(*game, kFace.next);
    const uint64_t dressed = game->regionHash(screen::kDoll);
    click(*game, kLoad);
    EXPECT_EQ(game->regionHash(screen::kDoll), dressed);
}

TEST_F(GameFlow, MusicSwitchStopsAndRestartsTheMusic) {
    auto game = atMainMenu();
    // Fetched after the session has started, when the game's mixer exists; the null check stops
    // the test before the pointer is used.
    rt::SoundMixer* mixer = rt::SoundMixer::current();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->playingCount(), 1u) << "the music plays on the main menu";
    // The same rectangle is hashed with the music on, off and on again. The last hash must equal
    // the first, which shows that the switch's picture returns together with the sound.
    const uint64_t on = game->regionHash({16, 16, 96, 96});

    click(*game, kMusic);
    EXPECT_EQ(mixer->playingCount(), 0u);
    const uint64_t off = game->regionHash({16, 16, 96, 96});
    EXPECT_NE(off, on) << "the switch shows the music is off";

    click(*game, kMusic);
    EXPECT_EQ(mixer->playingCount(), 1u);
    EXPECT_EQ(game->regionHash({16, 16, 96, 96}), on);
}

// The buttons make no sound of their own (the click pieces of the audio list are the music's
// file, so playing them would start the tune again over itself): wherever the player clicks, the
// output plays the music on one voice, or nothing once the music is switched off.
TEST_F(GameFlow, ClicksStartNoSecondCopyOfTheMusic) {
    auto game = atMainMenu();
    rt::SoundMixer* mixer = rt::SoundMixer::current();
    ASSERT_NE(mixer, nullptr);
    // The voice count is read from the concrete null output, hence the cast. It is checked beside
    // the mixer's own count, so the two must agree that one sound is playing.
    auto* output = dynamic_cast<rt::NullAudioOutput*>(&mixer->output());
    ASSERT_NE(output, nullptr) << "headless runs play on the null output";
    ASSERT_EQ(output->activeVoices(), 1) << "the music plays on the main menu";

    // The order matters. The first click leaves the main menu, the next nine are made on the
    // dressing screen, then back and start switch screens once more, so the list ends on the
    // dressing screen.
    const Point everyButton[] = {kStart,        kFace.previous, kFace.picture, kFace.next, kBottom.next, kBackdropButtons.next,
                                 kRandom,       kRemoveShoes,   kSave,         kLoad,      kBack,        kStart};
    for (const Point& p : everyButton) {
        click(*game, p);
        EXPECT_EQ(output->activeVoices(), 1) << "after the click at " << p.x << "," << p.y;
        EXPECT_EQ(mixer->playingCount(), 1u);
    }

    // Returns to the main menu, where the music switch is clicked.
    click(*game, kBack);
    click(*game, kMusic);
    EXPECT_EQ(output->activeVoices(), 0) << "switching the music off leaves the game silent";
    // The music must stay off through a change of screen and through further button clicks.
    click(*game, kStart);
    click(*game, kHair.next);
    click(*game, kSave);
    EXPECT_EQ(output->activeVoices(), 0);
}

TEST_F(GameFlow, PhotoShowsTheSavingPanelsAndWritesAPngOfTheDressingScreen) {
    auto game = atDressingScreen();
    const uint64_t doll = game->regionHash(screen::kDoll);
    // The short count of 2 catches the saving panel while it is still up, before the 20 further
    // frames bring the saved panel.
    game->click(kPhoto.x, kPhoto.y, 2);
    EXPECT_EQ(matchExpected(game->frame(), "photo_saving"), "");
    game->frames(20);  // past the save's 400 ms at 30 frames a second
    EXPECT_EQ(matchExpected(game->frame(), "photo_saved"), "");

    std::vector<fs::path> pictures;
    // Searches the whole storage tree, so the test does not depend on the folder the photo goes
    // to. Storage began empty, so exactly one PNG means exactly one photo.
    for (const auto& e : fs::recursive_directory_iterator(storage))
        if (e.path().extension() == ".png") pictures.push_back(e.path());
    ASSERT_EQ(pictures.size(), 1u);
    // Binary mode keeps the bytes as they are on platforms that translate line ends, and the
    // stream buffer iterators below do not skip whitespace; either change would spoil the PNG.
    std::ifstream in(pictures[0], std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto photo = rt::decodeImage(bytes.data(), bytes.size());
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->width(), 1024);
    EXPECT_EQ(photo->height(), 600);
    // The photo is compared with the same expected picture as the live dressing screen, so a panel
    // caught in it would show up as a difference.
    EXPECT_EQ(matchExpected(*photo, "dressing"), "") << "the photo shows the screen without the panels";

    // 70 frames at 30 a second are about 2.3 seconds, a little more than the panel's two.
    game->frames(70);  // the saved panel goes away by itself after two seconds
    EXPECT_EQ(game->regionHash(screen::kDoll), doll);
    EXPECT_EQ(matchExpected(game->frame(), "dressing"), "");
}

TEST_F(GameFlow, APhotoThatCannotBeKeptShowsTheNotSavedPanelAndGoesBack) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the session starts. A plain file under that name keeps a folder of the same name from being
    // created.
    std::ofstream(storage / "pictures") << "a file where the picture folder should be";
    auto game = atDressingScreen();
    // 22 matches the 2 + 20 frames after which the photo test above finds its saved panel, so the
    // attempt has ended by the time the frame is compared.
    game->click(kPhoto.x, kPhoto.y, 22);
    EXPECT_EQ(matchExpected(game->frame(), "photo_not_saved"), "");
    game->frames(70);
    EXPECT_EQ(matchExpected(game->frame(), "dressing"), "");
}

}  // namespace
}  // namespace wob::gametest
