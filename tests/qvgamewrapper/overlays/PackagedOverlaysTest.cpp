// The three packaged overlay modules: their entries, pictures and documents as shipped.
#include <filesystem>

#include "runtime/display/Bitmap.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/storage/AppFolders.h"
#include "tests/qvgamewrapper/overlays/OverlayFixture.h"

namespace qvgamewrapper::overlays::testing {
namespace {

// Reads the modules from the build's packaged folder.
class PackagedOverlays : public OverlayFixture {
public:
    // The base set-up has to come first, since root_ is used here. The packaged folder replaces
    // the first of the four folders, while storage, documents and pictures stay under the test's
    // own root.
    void SetUp() override {
        OverlayFixture::SetUp();
        rt::AppFolders::setCurrent(rt::AppFolders({WOB_PACKAGED_DIR, root_ / "storage", root_ / "docs", root_ / "pics"}));
    }

    // Loads one module; the names it registered, in order.
    Strings load(const std::string& name) {
        // Empties the library first, so the list returned holds this module's names alone. It also
        // means that pictures and documents can be looked up just until the next load.
        assets::AssetLibrary::resetForTesting();
        bool loaded = false;
        assets::AssetLibrary::loadAssetModule(name + ".mod", [&] { loaded = true; });
        // Loading is asynchronous: the callback sets the flag during these frames, and the flag is
        // read after them.
        frames(4);
        EXPECT_TRUE(loaded) << name;
        return assets::AssetLibrary::getAssetList();
    }
    // Returns -1 for both sides when the name isn't a bitmap or has no pixels, so a missing
    // picture fails the comparison instead of crashing the test.
    static std::pair<int, int> sizeOf(const std::string& picture) {
        auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(assets::AssetLibrary::getInstance(picture).display);
        if (!bitmap || !bitmap->bitmapData()) return {-1, -1};
        return {bitmap->bitmapData()->width(), bitmap->bitmapData()->height()};
    }
    // Works on the module loaded last. The result is null when the entry is absent, which is why
    // callers assert on it before use.
    static std::shared_ptr<const PromotionDocument> document(const std::string& name) {
        auto bytes = assets::AssetLibrary::getBytes(name + ".xml");
        if (!bytes) return nullptr;
        return PromotionDocument::parse(std::string(bytes->begin(), bytes->end()));
    }

    // One item as the shipped tables describe it: kind, place, size and what it shows or does.
    static std::string describe(const pugi::xml_node& item) {
        // pugixml returns an empty string for a missing attribute, so a gap in a document shows up
        // as a gap in the description and not as an error.
        auto a = [&](const char* name) { return std::string(item.attribute(name).value()); };
        std::string out = a("type") + " " + a("medium") + " (" + a("x") + ", " + a("y") + ")";
        // Items without a width, such as the bitmaps, get no size at all: "static bitmap (325, 2)
        // smallHappy.png" against "static text (39, 47) 249 x 66 ...".
        if (item.attribute("width")) out += " " + a("width") + " x " + a("height");
        if (a("medium") == "rectFilled") out += " colour " + a("color") + " alpha " + a("alpha");
        if (a("medium") == "bitmap") out += " " + a("source");
        if (a("medium") == "text")
            out += " size " + a("fontsize") + " " + a("align") + " colour " + a("color") + ": " + a("text");
        if (a("type") == "button") out += " action " + a("action");
        return out;
    }
    // Keeps the document's order, so the comparisons also fix the sequence of the items. An empty
    // node has no children and gives an empty list.
    static Strings items(const pugi::xml_node& menu) {
        Strings out;
        for (pugi::xml_node item : menu.children("item")) out.push_back(describe(item));
        return out;
    }
    // The separators are written even where attributes are missing. A config without size and
    // alignment therefore reads " |  x  | ,  | ", and a document without an initial menu ends in
    // blanks.
    static std::string config(const PromotionDocument& d) {
        auto a = [&](const pugi::xml_node& n, const char* name) { return std::string(n.attribute(name).value()); };
        pugi::xml_node c = d.config(), i = d.initialMenu();
        return a(c, "visibleOn") + " | " + a(c, "width") + " x " + a(c, "height") + " | " + a(c, "alignX") + ", " +
               a(c, "alignY") + " | " + a(d.background(), "type") + " | " + a(i, "type") + " " + a(i, "varName") +
               " " + a(i, "ifTrue") + " " + a(i, "ifFalse");
    }
};

TEST_F(PackagedOverlays, EachModuleCarriesItsEntriesInOrder) {
    EXPECT_EQ(load("notifyDynamic"),
              (Strings{"smallSmoke.png", "smallHappy.png", "smallSad.png", "closeButton.png", "notifyDynamic.xml"}));
    // Has to stand before the next load, which empties the library. The sizes at the end are
    // likewise those of the pictures in quickLaunch.
    EXPECT_EQ(sizeOf("closeButton.png"), (std::pair{48, 48}));
    EXPECT_EQ(load("notifyHiddenObject"),
              (Strings{"notifyHiddenObject.xml", "smallHappy.png", "smallSad.png", "smallSmoke.png"}));
    EXPECT_EQ(load("quickLaunch"), (Strings{"quickLaunch.xml", "smallHappy.png", "smallSad.png", "smallSmoke.png"}));
    EXPECT_EQ(sizeOf("smallHappy.png"), (std::pair{110, 110}));
    EXPECT_EQ(sizeOf("smallSad.png"), (std::pair{110, 110}));
    // Just a positive width is asked for, which still rules out the -1 of a missing picture.
    EXPECT_GT(sizeOf("smallSmoke.png").first, 0);
}

TEST_F(PackagedOverlays, NotifyDynamicIsTheToggleWithItsCloseButton) {
    load("notifyDynamic");
    auto d = document("notifyDynamic");
    ASSERT_TRUE(d);
    // {notifyChannel} appears unreplaced because parsing the document leaves the placeholders in
    // place.
    EXPECT_EQ(config(*d), "game_end,main_menu | 450 x 135 | right, top | none | determinedByVariable {notifyChannel} 101 102");
    // In a raw string the \n stays a backslash and an n, two characters, which is how the document
    // spells the line break.
    const std::string question = R"(size 15 left colour 0: Receive notifications when we\nrelease new {channelName} games?)";
    // The last two items overlap: the close button spans x 400 to 448, inside the toggle's 0 to
    // 450, and is listed after it.
    EXPECT_EQ(items(d->findMenu("101")),
              (Strings{"static rectFilled (0, 0) 450 x 135 colour 0x000000 alpha .8",
                       "static bitmap (325, 2) smallHappy.png",
                       "static bitmap (15, 2) smallSmoke.png",
                       "static text (26, 2) 297 x 66 " + question,
                       "static text (39, 47) 249 x 66 size 50 center colour 0: Yes!",
                       "static text (316, 106) 134 x 27 size 15 center colour 16777215: Tap to toggle",
                       "button rect (0, 1) 450 x 145 action showMenu,102;setVar,{notifyChannel},false",
                       "button bitmap (400, 0) closeButton.png action closeOverlay,notifyDynamic"}));
    // The mirror of menu 101: the sad face, "No", and a button that leads back to 101 and stores
    // "true". Together the two menus flip the variable and the picture in step, and the variable
    // picks the same menu when the overlay is next shown.
    EXPECT_EQ(items(d->findMenu("102")),
              (Strings{"static rectFilled (0, 0) 450 x 135 colour 0x000000 alpha .8",
                       "static bitmap (325, 2) smallSad.png",
                       "static bitmap (15, 2) smallSmoke.png",
                       "static text (26, 2) 297 x 66 " + question,
                       "static text (39, 47) 249 x 66 size 50 center colour 0: No",
                       "static text (316, 106) 134 x 27 size 15 center colour 16777215: Tap to toggle",
                       "button rect (0, 1) 450 x 145 action showMenu,101;setVar,{notifyChannel},true",
                       "button bitmap (400, 0) closeButton.png action closeOverlay,notifyDynamic"}));
}

TEST_F(PackagedOverlays, NotifyHiddenObjectIsTheSameToggleMovedRightWithoutClosing) {
    load("notifyHiddenObject");
    auto d = document("notifyHiddenObject");
    ASSERT_TRUE(d);
    // No size and no alignment in this config, so placement is left to the registration. The
    // variable is written without braces and is thus a fixed name.
    EXPECT_EQ(config(*d), "game_end,main_menu |  x  | ,  | none | determinedByVariable notifyHiddenObject 101 102");
    const std::string question = R"(size 16 left colour 0: Receive notifications when we\nrelease new hidden object games?)";
    for (const auto& [id, face, answer, action] :
         {std::tuple{"101", "smallHappy.png", "Yes!", "showMenu,102;setVar,notifyHiddenObject,false"},
          std::tuple{"102", "smallSad.png", "No", "showMenu,101;setVar,notifyHiddenObject,true"}}) {
        // Seven items instead of eight, as there is no close button. The shift to the right isn't
        // uniform, so the numbers are written out: texts and smoke move by 160, the face by 172,
        // the panel by 168 and the button by 155.
        EXPECT_EQ(items(d->findMenu(id)),
                  (Strings{"static rectFilled (168, 0) 433 x 131 colour 0x000000 alpha .8",
                           std::string("static bitmap (497, 2) ") + face,
                           "static bitmap (175, 2) smallSmoke.png",
                           "static text (186, 2) 297 x 66 " + question,
                           std::string("static text (199, 47) 249 x 66 size 50 center colour 0: ") + answer,
                           "static text (476, 106) 134 x 27 size 15 center colour 16777215: Tap to toggle",
                           std::string("button rect (155, 1) 446 x 145 action ") + action}))
            << id;
    }
}

TEST_F(PackagedOverlays, QuickLaunchOpensTheLockScreenSettings) {
    load("quickLaunch");
    auto d = document("quickLaunch");
    ASSERT_TRUE(d);
    // Nothing follows the last bar but blanks, because the document has no initial menu. Its
    // single panel is looked up as "root", the menu used when none is named.
    EXPECT_EQ(config(*d), "showQuickLaunchSettingsOverlay | 450 x 135 | right, top | none |    ");
    EXPECT_EQ(items(d->findMenu("root")),
              (Strings{"static rectFilled (0, 0) 450 x 135 colour 0x000000 alpha .8",
                       "static bitmap (337, 2) smallHappy.png",
                       "static bitmap (15, 2) smallSmoke.png",
                       "static text (18, 11) 293 x 98 size 20 left colour 0: Tap here to adjust how Lanternfold will "
                       "appear on your lock screen.",
                       "button rect (0, 1) 450 x 145 action showQuickLaunchSettings"}));
}

TEST_F(PackagedOverlays, DarkTextsOnThePanelGlowWhite) {
    for (const char* name : {"notifyDynamic", "notifyHiddenObject", "quickLaunch"}) {
        load(name);
        auto d = document(name);
        ASSERT_TRUE(d) << name;
        // The nodes are handles into the parsed document, so d has to stay alive while the loops
        // run.
        for (const pugi::xml_node& menu : d->menus())
            for (pugi::xml_node item : menu.children("item")) {
                if (std::string_view(item.attribute("medium").value()) != "text") continue;
                // Compares the attribute's text, not its number. The other text colour in these
                // documents is 16777215, which is white, 0xFFFFFF.
                const bool dark = std::string_view(item.attribute("color").value()) == "0";
                pugi::xml_node glow = item.child("filter");
                // Checks both directions: a dark text must have a filter and a light one must not.
                EXPECT_EQ(bool(glow), dark) << name << ": " << describe(item);
                if (!glow) continue;
                EXPECT_STREQ(glow.attribute("type").value(), "dropShadow");
                EXPECT_STREQ(glow.attribute("color").value(), "0xFFFFFF");
                // With a distance of 0 the shadow isn't offset to one side but lies around the
                // letters, which makes it a glow.
                EXPECT_STREQ(glow.attribute("distance").value(), "0");
            }
    }
}

}  // namespace
}  // namespace qvgamewrapper::overlays::testing
