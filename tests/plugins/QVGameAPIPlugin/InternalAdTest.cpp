/*
 * Loads the advert item from XML through the bridge and checks its white placeholder and the
 * banner requests it makes. The placeholder takes its place from the item, while the banner takes
 * its place from the display at the moment of showing.
 */
#include "tests/plugins/QVGameAPIPlugin/BridgeFixture.h"

#include "plugins/QVGameAPIPlugin/QVInternalAd.h"
#include "runtime/graphics/BitmapData.h"

namespace lumora::bridge::testing {
namespace {

class InternalAdTest : public BridgeFixture {
protected:
    ItemBase* item(const std::string& attributes) {
        doc.load_string(("<item " + attributes + "/>").c_str());
        return bridge->loadItem(doc.child("item"));
    }
    // A member, because the node handed to the bridge points into this document. The next item()
    // call replaces its contents.
    pugi::xml_document doc;
};

TEST_F(InternalAdTest, OnlyItsKindMakesAWhitePlaceholderAtTheItemsPlace) {
    EXPECT_EQ(item("type=\"itemBitmap\""), nullptr);
    auto* placed = dynamic_cast<QVInternalAd*>(item("id=\"4\" type=\"plugin-sorrelbyQVGameAPI-internalAd\" x=\"12\" y=\"34\""));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->display->x(), 12);
    EXPECT_EQ(placed->display->y(), 34);
    ASSERT_TRUE(placed->picture());
    EXPECT_EQ(placed->picture()->width(), 300);
    EXPECT_EQ(placed->picture()->height(), 250);
    EXPECT_FALSE(placed->picture()->transparent());
    EXPECT_EQ(placed->picture()->getPixel32(0, 0), 0xFFFFFFFFu);
    // The last pixel of a 300 x 250 picture, so both corners are known to be filled.
    EXPECT_EQ(placed->picture()->getPixel32(299, 249), 0xFFFFFFFFu);

    // Without x and y the item sits at 0,0.
    auto* origin = item("type=\"plugin-sorrelbyQVGameAPI-internalAd\"");
    EXPECT_EQ(origin->display->x(), 0);
    EXPECT_EQ(origin->display->y(), 0);
}

TEST_F(InternalAdTest, ShowAndHideAskForTheBannerOnlyAfterTheHandshake) {
    start();
    ItemBase* ad = item("type=\"plugin-sorrelbyQVGameAPI-internalAd\" x=\"20\" y=\"30\"");
    game([&] { ad->onShow(); });
    game([&] { ad->onHide(); });
    ASSERT_TRUE(host.bind(module.domain()));
    // The earlier show and hide were dropped, not queued: binding sends only the ready command.
    EXPECT_EQ(host.commandNames(), (Lines{"qvGameReady"}));
    // The item was loaded at x 20, so a banner at 25,30 proves that the current place is read.
    ad->display->setX(25);  // the display's place when shown counts
    game([&] { ad->onShow(); });
    EXPECT_EQ(host.banner(), (std::optional<std::pair<int, int>>{{25, 30}}));
    game([&] { ad->onHide(); });
    EXPECT_EQ(host.banner(), std::nullopt);
    EXPECT_EQ(host.commandNames().back(), "qvRemoveAd");
}

}  // namespace
}  // namespace lumora::bridge::testing
