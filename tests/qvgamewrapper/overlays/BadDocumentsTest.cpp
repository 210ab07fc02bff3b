// Documents that cannot be read, numbers that are not numbers, sizes and layers out of range:
// the overlay concerned stays hidden or takes the documented value, and everything else goes on.
#include "tests/qvgamewrapper/overlays/OverlayFixture.h"

#include "runtime/display/Stage.h"

namespace qvgamewrapper::overlays::testing {
namespace {

// Runs faulty or unusual promotion documents through the overlay path: a module is packaged, the
// overlay registered, loadAll() steps the frames that load it, and a location report decides
// whether it shows. Each showing asks the recording menus for a menu, which lands in `rendered`,
// while complaints land in `debug`. The location may be reported before or after loading, but a
// module has to be packaged before loadAll(). Two cases skip this path and call
// PromotionDocument::parse and parseDecimal directly.
class BadDocuments : public OverlayFixture {};

TEST_F(BadDocuments, ADocumentThatCannotBeReadHidesOnlyItsOverlay) {
    struct Row {
        std::string name;
        std::string document;  // none: the module has no "<name>.xml"
        std::string line;      // the one debug line that says why
    };
    const std::vector<Row> rows = {
        {"broken", "<promotion><config visibleOn=\"main_menu\"></promotion>",
         "OVERLAY - broken will not show: broken.xml: the document is not well-formed"},
        {"empty", "", "OVERLAY - empty will not show: empty.xml: the document is not well-formed"},
        {"noConfig", "<promotion><menu id=\"root\"/></promotion>",
         "OVERLAY - noConfig will not show: noConfig.xml: the document has no config element"},
        {"noEntry", "", "OVERLAY - noEntry will not show: its module has no entry noEntry.xml"},
    };
    for (const Row& row : rows) {
        // The rows "empty" and "noEntry" both carry an empty document, so the choice goes by name:
        // "empty" gets an empty.xml with nothing in it, "noEntry" a module whose asset is called
        // other.xml.
        if (row.name == "noEntry")
            packageEntries(row.name, {{"other.xml", promotion(R"(visibleOn="main_menu")")}});
        else
            packageOverlay(row.name, row.document);
        OverlayManager::registerOverlay(row.name);
    }
    OverlayManager::registerOverlay("missing");  // no module at all
    packageOverlay("good", promotion(R"(visibleOn="main_menu")"));
    OverlayManager::registerOverlay("good");
    // Reported while nothing has loaded yet: an overlay has to remember the location and show
    // itself once its document arrives.
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    loadAll();
    for (const Row& row : rows) {
        // Exactly one line each, so neither the early report nor the load may repeat the reason.
        EXPECT_EQ(debugCount(row.line), 1u) << row.name;
        EXPECT_FALSE(overlay(row.name)->loaded()) << row.name;
        EXPECT_FALSE(overlay(row.name)->showing()) << row.name;
    }
    EXPECT_TRUE(debugged("OVERLAY - Assets failed to load:missing"));
    EXPECT_TRUE(overlay("good")->showing());
    // Later reports still only update the hidden ones' location.
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    EXPECT_FALSE(overlay("broken")->showing());
    EXPECT_EQ(overlay("broken")->currentLocation(), "main_menu");
    // One entry from the load finishing with the location already known, one from the second
    // report. The document names no initialMenu, so the menu asked for is "root". The failed
    // overlays add nothing.
    EXPECT_EQ(rendered, (Strings{"good root", "good root"}));

    // A module asked for after them loads as usual.
    bool later = false;
    packageEntries("later", {{"later.png", ""}});
    assets::AssetLibrary::loadAssetModule("later.mod", [&] { later = true; });
    loadAll();
    EXPECT_TRUE(later);
}

TEST_F(BadDocuments, AByteOrderMarkAndAnyRootNameAreRead) {
    // The three bytes are the UTF-8 byte order mark, placed ahead of the root element.
    packageOverlay("marked", "\xEF\xBB\xBF" + promotion(R"(visibleOn="main_menu")"));
    // If the last config counted instead, this overlay would wait for "playing" and stay hidden at
    // main_menu.
    packageOverlay("rooted", R"(<overlay><config visibleOn="main_menu"/><config visibleOn="playing"/></overlay>)");
    OverlayManager::registerOverlay("marked");
    OverlayManager::registerOverlay("rooted");
    loadAll();
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    EXPECT_TRUE(overlay("marked")->showing());
    // The first config counts.
    EXPECT_TRUE(overlay("rooted")->showing());
}

TEST_F(BadDocuments, TheFirstBackgroundAndInitialMenuCount) {
    packageOverlay("first", promotion(R"(visibleOn="main_menu")",
                                      R"(<initialMenu type="determinedByVariable" varName="v" ifTrue="a" ifFalse="b"/>)"
                                      R"(<initialMenu type="determinedByVariable" varName="v" ifTrue="c" ifFalse="d"/>)"));
    OverlayManager::registerOverlay("first");
    loadAll();
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    // Nothing sets v, and the fixture clears the variables before each case, so the ifFalse side
    // is taken: "b" from the first initialMenu, where the second would have given "d".
    EXPECT_EQ(rendered, (Strings{"first b"}));
}

TEST_F(BadDocuments, MenusKeepTheirOrderAndTheFirstOfAnIdWins) {
    auto document = PromotionDocument::parse(
        promotion("", "", R"(<menu id="101" name="a"/><menu id="102"/><menu id="101" name="b"/><menu/>)"));
    ASSERT_TRUE(document);
    // The duplicate id and the menu without an id both stay in the list; only the lookup by id
    // passes over them.
    ASSERT_EQ(document->menus().size(), 4u);
    EXPECT_STREQ(document->findMenu("101").attribute("name").value(), "a");
    EXPECT_EQ(document->findMenu("102"), document->menus()[1]);
    // Ids match whole: "10" must not find "101".
    EXPECT_FALSE(document->findMenu("10"));
    EXPECT_FALSE(document->findMenu(""));  // a menu without id has none, not the empty one
    std::string error;
    EXPECT_FALSE(PromotionDocument::parse(std::string(PromotionDocument::kMaxBytes + 1, ' '), &error));
    // A document of nothing but spaces would fail as XML anyway, so the message is checked to show
    // that the length limit refused it.
    EXPECT_NE(error.find("longer than"), std::string::npos);
}

TEST_F(BadDocuments, NumbersThatAreNotNumbersCountAsAbsentWithOneLineEach) {
    packageOverlay("sized", promotion(R"(visibleOn="main_menu" width="abc" height="-3" alignX="right" alignY="bottom" layerPosition="1x")"));
    packageOverlay("fine", promotion(R"(visibleOn="main_menu" width=".5e3" height="+100" alignX="right" alignY="bottom" layerPosition="2.")"));
    OverlayManager::registerOverlay("sized");
    OverlayManager::registerOverlay("fine");
    loadAll();
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    // width "abc" counts as 0, height -3 as 0.
    EXPECT_EQ(menusAt("sized"), "(1024, 600)");
    // ".5e3" is 500 and "+100" is 100, so right and bottom alignment give 1024 - 500 = 524 and 600
    // - 100 = 500. "sized" has no extent, which leaves it at the full 1024 and 600.
    EXPECT_EQ(menusAt("fine"), "(524, 500)");
    EXPECT_EQ(debugCount("OVERLAY - sized: config attribute width is not a number: \"abc\""), 1u);
    EXPECT_EQ(debugCount("OVERLAY - sized: config attribute layerPosition is not a number: \"1x\""), 1u);
    // The two lines are the ones for "abc" and "1x". The height "-3" is a proper number that is
    // merely held to 0, so it is not reported, and neither are the spellings used by "fine".
    EXPECT_EQ(debugCount("is not a number"), 2u);
    // layerPosition absent again: 1. "fine" asked for 2 and went in above "sized".
    EXPECT_EQ(stageIndex("sized"), 1);
    EXPECT_EQ(stageIndex("fine"), 2);
}

TEST_F(BadDocuments, DecimalNumbersAreReadWhole) {
    struct Row {
        const char* text;
        std::optional<double> value;
    };
    // The whole text has to be a finite decimal number. Digits may be missing on one side of the
    // point but not on both, and an exponent needs digits. Spaces, a comma, hex, "inf" and "nan"
    // are refused, though strtod would take some of these, and "1e999" is refused because it does
    // not fit a double.
    const std::vector<Row> rows = {
        {".8", 0.8}, {"-3", -3},        {"12.", 12},          {"+4", 4},           {"1e2", 100},
        {"0", 0},    {"", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt}, {"0x10", std::nullopt},
        {".", std::nullopt}, {"-", std::nullopt}, {"1e", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
        {"1e999", std::nullopt}, {"1,5", std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(parseDecimal(row.text), row.value) << '"' << row.text << '"';
}

TEST_F(BadDocuments, TheLayerIsHeldToTheStagesRange) {
    packageOverlay("high", promotion(R"(visibleOn="main_menu" layerPosition="99")"));
    packageOverlay("low", promotion(R"(visibleOn="main_menu" layerPosition="-4")"));
    OverlayManager::registerOverlay("high");
    OverlayManager::registerOverlay("low");
    loadAll();
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    // Off the stage, 99 goes in above the two children there; -4 at the bottom.
    // "low" went in beneath everything afterwards, which lifted "high" to 3.
    EXPECT_EQ(stageIndex("high"), 3);
    EXPECT_EQ(stageIndex("low"), 0);
    // Already on the stage with 99 past the child count: it moves to the top.
    stage->addChild(std::make_shared<rt::Sprite>());
    stage->addChild(std::make_shared<rt::Sprite>());
    // With the two new sprites the stage holds six children, and "high" stands at 3. The report
    // places both overlays again, which moves "high" to 5 and leaves "low" at 0.
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    EXPECT_EQ(stageIndex("high"), stage->numChildren() - 1);
    EXPECT_EQ(stageIndex("low"), 0);
    // Two overlays times two reports: a report asks for the menu again even when the overlay is
    // already on the stage.
    EXPECT_EQ(rendered.size(), 4u);
}

// No location is reported here, so the overlays are never asked to show: the background and the
// menus are already in the container once loading is done.
TEST_F(BadDocuments, TheBackgroundCoversTheFrameAtItsAlpha) {
    packageOverlay("dark", promotion(R"(visibleOn="main_menu")", R"(<background type="black" alpha="abc"/>)"));
    packageOverlay("light", promotion(R"(visibleOn="main_menu")", R"(<background type="white" alpha=".5"/>)"));
    packageOverlay("bare", promotion(R"(visibleOn="main_menu")", R"(<background type="Black" alpha="1"/>)"));
    for (const char* name : {"dark", "light", "bare"}) OverlayManager::registerOverlay(name);
    loadAll();
    // Child 0 of an overlay's container holds the background, and it is there even when nothing is
    // drawn in it, as with "bare".
    auto backgroundOf = [&](const std::string& name) {
        return std::dynamic_pointer_cast<rt::DisplayObjectContainer>(overlay(name)->container()->getChildAt(0));
    };
    for (const char* name : {"dark", "light"}) {
        ASSERT_EQ(backgroundOf(name)->numChildren(), 1) << name;
        // Measured in the overlay container's own coordinates, so where the container stands on
        // the stage does not matter.
        rt::Rectangle bounds = backgroundOf(name)->getChildAt(0)->getBounds(overlay(name)->container().get());
        EXPECT_EQ(bounds, (rt::Rectangle{0, 0, 1024, 600})) << name;
    }
    // The type is matched by exact case: "Black" is not "black", so no cover is drawn.
    EXPECT_EQ(backgroundOf("bare")->numChildren(), 0);
    EXPECT_EQ(debugCount("OVERLAY - dark: background attribute alpha is not a number: \"abc\""), 1u);
    // The menus sit above the background.
    EXPECT_EQ(overlay("dark")->container()->getChildAt(1), overlay("dark")->menuSwitcher()->display());
}

}  // namespace
}  // namespace qvgamewrapper::overlays::testing
