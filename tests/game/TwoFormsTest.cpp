// The shipped scripts in complex codes and the same scripts in the element form play alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "runtime/sound/SoundMixer.h"
#include "tests/game/ElementForm.h"
#include "tests/game/GameSession.h"
#include "tests/game/ScratchFolder.h"
#include "tools/modpack/ModulePacker.h"

namespace wob::gametest {
namespace {

namespace fs = std::filesystem;

// Plays the same walk on two builds of the game and compares what was recorded. The rewritten
// definition, the repacked module and both storage folders live in one scratch folder that goes
// away with the test.
struct TwoForms : ::testing::Test {
    fs::path dir = scratchFolder("wob_game_two_forms_");
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The packaged game with its definition rewritten into the element form.
    std::string elementFormModule() {
        pugi::xml_document definition;
        EXPECT_TRUE(definition.load_file(WOB_GAME_DEFINITION));
        std::string error;
        EXPECT_TRUE(toElementForm(definition, error)) << error;
        const fs::path rewritten = dir / "definition.xml";
        definition.save_file(rewritten.c_str());

        std::ifstream in(WOB_GAME_MANIFEST);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<modpack::PackEntry> entries;
        EXPECT_TRUE(modpack::readManifest(text.str(), entries, error)) << error;
        // Only the source of this one entry changes. Its archive path, the entry order and the
        // other files stay as shipped, so a difference in play comes from the script form.
        for (modpack::PackEntry& e : entries)
            if (e.archivePath == "definition.xml") e.sourceFile = rewritten.string();
        const std::string module = (dir / "element-form.mod").string();
        EXPECT_TRUE(modpack::writeArchive(entries, module, error)) << error;
        return module;
    }

    // What a player sees and hears along one walk through the game.
    static std::vector<uint64_t> play(GameSession& game) {
        const rt::IntRect all{0, 0, 1024, 600};
        std::vector<uint64_t> seen;
        // Each look adds two values, the hash of the whole stage and the number of sounds playing,
        // so a silent difference shows even when the pictures agree.
        auto look = [&] {
            seen.push_back(game.regionHash(all));
            seen.push_back(rt::SoundMixer::current()->playingCount());
        };
        game.frames(15);
        look();
        for (auto [x, y] : {std::pair{64, 64}, {64, 64}, {512, 355}}) {  // music off, on, play
            game.click(x, y);
            look();
        }
        using namespace screen;
        for (Point p : {kFace.picture, kHair.previous, kTop.next, kBottom.picture, kShoes.previous, kBackdropButtons.next,
                        kRemoveShoes}) {
            game.click(p.x, p.y);
            look();
        }
        // Settling for only 2 frames catches the screen soon after the click. The later looks come
        // after 20 and then 70 more frames, 92 in all.
        game.click(934, 530, 2);  // photo: saving, saved, back by itself
        look();
        game.frames(20);
        look();
        game.frames(70);
        look();
        game.click(66, 530);  // back to the main menu
        look();
        return seen;
    }
};

TEST_F(TwoForms, TheElementFormOfTheShippedScriptsPlaysLikeTheComplexCodes) {
    const std::string elementForm = elementFormModule();
    std::vector<uint64_t> complexCodes, elements;
    {
        // Each run has its own storage, so nothing saved by the first can reach the second. The
        // block ends the first session before the next begins, because a session sets and clears
        // the one application instance.
        GameSession game(dir / "storage-1");
        ASSERT_TRUE(game.started()) << game.messages();
        complexCodes = play(game);
    }
    {
        GameSession game(dir / "storage-2", elementForm);
        ASSERT_TRUE(game.started()) << game.messages();
        elements = play(game);
    }
    // Two runs stuck on the same screen would also agree. The 15 looks give 30 values, and at
    // least 13 of them must be distinct before the comparison means anything.
    EXPECT_GT(std::set<uint64_t>(complexCodes.begin(), complexCodes.end()).size(), 12u) << "the walk changes the screen";
    EXPECT_EQ(elements, complexCodes);
}

}  // namespace
}  // namespace wob::gametest
