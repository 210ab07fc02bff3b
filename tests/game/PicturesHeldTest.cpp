// The shipped game holds the pixels of its doll layers only while they are worn: the load
// decodes none of them, the dressing screen holds the worn ones, and a layer taken off lets go.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/Library.h"
#include "runtime/graphics/BitmapData.h"
#include "tests/game/GameSession.h"
#include "tests/game/ScratchFolder.h"

namespace wob::gametest {
namespace {

namespace fs = std::filesystem;
using namespace screen;

constexpr const char* kDollFile = "plugins/sorrelbyDurerArEdovur4/plugin-data.xml";

struct PicturesHeldTest : ::testing::Test {
    fs::path storage = scratchFolder("wob_game_pictures_");
    void SetUp() override {
        fs::remove_all(storage);
        fs::create_directories(storage);
    }
    void TearDown() override { fs::remove_all(storage); }

    // The doll layers' picture paths whose pixels someone besides this look-up holds. Every
    // path must give a picture: a layer that no longer decodes is a fault too.
    static std::set<std::string> heldLayers() {
        std::set<std::string> held;
        auto doll = lumora::Library::getXML(kDollFile);
        EXPECT_TRUE(doll);
        if (!doll) return held;
        for (pugi::xml_node item : doll->document_element().child("doll").children("dollItem")) {
            const std::string path = item.attribute("bitmap").value();
            auto picture = lumora::Library::getBitmapData(path);
            EXPECT_TRUE(picture) << path;
            if (picture && picture.use_count() > 1) held.insert(path);
        }
        return held;
    }
};

TEST_F(PicturesHeldTest, OnlyTheWornLayersPixelsAreHeld) {
    GameSession game(storage);
    ASSERT_TRUE(game.started()) << game.messages();
    game.frames(15);
    EXPECT_EQ(heldLayers(), std::set<std::string>{}) << "the main menu holds no doll layer";

    // The dressing screen starts with the outfit the doll file wears, and holds just that.
    std::set<std::string> worn;
    auto doll = lumora::Library::getXML(kDollFile);
    ASSERT_TRUE(doll);
    for (pugi::xml_node item : doll->document_element().child("doll").children("dollItem")) {
        const std::string path = item.attribute("bitmap").value();
        if (item.attribute("on").as_bool()) worn.insert(path);
    }
    ASSERT_GE(worn.size(), 5u);
    game.click(kStart.x, kStart.y);
    const std::set<std::string> first = heldLayers();
    EXPECT_EQ(first, worn);

    // Other hair: the one taken off lets go, the new one is held instead.
    game.click(kHair.next.x, kHair.next.y);
    const std::set<std::string> second = heldLayers();
    EXPECT_EQ(second.size(), first.size());
    std::set<std::string> gone, came;
    for (const auto& p : first)
        if (!second.count(p)) gone.insert(p);
    for (const auto& p : second)
        if (!first.count(p)) came.insert(p);
    ASSERT_EQ(gone.size(), 1u);
    ASSERT_EQ(came.size(), 1u);
    EXPECT_NE(gone.begin()->find("/HAIR/"), std::string::npos) << *gone.begin();
    EXPECT_NE(came.begin()->find("/HAIR/"), std::string::npos) << *came.begin();
}

}  // namespace
}  // namespace wob::gametest
