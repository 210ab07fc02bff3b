/*
 * Loads packaged display modules whose manifest names the clips bundle and checks the clip tree
 * that comes out, or the reason given when none does. The fixture registers the bundle and builds
 * the module entries from a panel document and a PNG encoded on the spot. Its load() runs display
 * frames before returning, so a test can read content() or the error text straight away. Each
 * loader stays in the fixture until TearDown unloads it, which keeps the loaded content alive for
 * the length of a test.
 */
#include "runtime/clips/ClipBundle.h"

#include <gtest/gtest.h>

#include "../modules/ModuleFixture.h"
#include "runtime/clips/MovieClip.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Bitmap.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/Loader.h"
#include "runtime/text/TextField.h"

namespace rt {
namespace {

using test::Entries;

// A 40 x 20 opaque picture of one colour, as PNG bytes.
std::string pngOf(uint32_t argb) {
    auto picture = BitmapData::create(40, 20, true, argb);
    std::vector<uint8_t> png = encodePng(*picture);
    return std::string(png.begin(), png.end());
}

// Fully opaque, and PNG is lossless, so a pixel read back from the loaded bitmap can be compared
// with the whole ARGB value.
constexpr uint32_t kLogoColour = 0xFF2080C0;

// The logo covers 0..40 by 0..20 and the button, showing the same picture, 100..140 by 0..20, so
// the points 10,10 and 110,10 used for hit tests fall on different children.
const char* kPanel = R"(<clips root="Panel">
  <picture name="logo" src="pics/logo.png"/>
  <symbol name="Panel">
    <layer kind="bitmap" picture="logo" name="logo" x="0" y="0"/>
    <layer kind="clip" symbol="Button" name="okButton" x="100" y="0"/>
    <layer kind="text" name="title" x="0" y="100" width="200" height="30" font="Cooper Black" size="20" text="Hello"/>
    <layer kind="text" name="entry" x="0" y="150" width="200" height="30" type="input" maxChars="12"/>
  </symbol>
  <symbol name="Button">
    <layer kind="bitmap" picture="logo"/>
  </symbol>
</clips>)";

class ClipBundleTest : public test::ModuleFixture {
public:
    // The base fixture is set up first because the stage used here is inherited from it. With
    // noScale the content is not stretched to the window, so hit-test points can be given in the
    // document's units.
    void SetUp() override {
        ModuleFixture::SetUp();
        ClipBundle::registerBundle();
        stage->setScaleMode("noScale");
        stage->setWindowSize(1024, 600);
    }
    // A module of the bundle whose manifest names `rootClass`, with the entries given.
    Entries module(Entries entries, const std::string& rootClass = "com.example.AnyOverlay") {
        // The entries came in by value, so adding the manifest leaves the caller's set as it was.
        // Setting by key also means a module.xml passed in would be replaced.
        entries["module.xml"] = test::manifest(rootClass, ClipBundle::kBundleName);
        return entries;
    }
    Entries panel() { return module({{"clips.xml", kPanel}, {"pics/logo.png", pngOf(kLogoColour)}}); }

    // Loads the packaged module; gives the loader after the load's frames have run.
    std::shared_ptr<Loader> load(const std::string& name, std::string* error = nullptr) {
        auto loader = std::make_shared<Loader>();
        stage->addChild(loader);
        // The listener is in place before load() so that an early failure is heard too. It holds
        // the caller's pointer, not a copy, so the string has to outlive the load.
        loader->contentLoaderInfo()->addEventListener(ErrorEvent::IO_ERROR, [error](Event& e) {
            if (error) *error = e.as<ErrorEvent>()->text;
        });
        loader->load(name);
        frames(2);
        loaders.push_back(loader);
        return loader;
    }
    void TearDown() override {
        // The loaders go before the base teardown, while the stage they were added to is still
        // there.
        for (auto& l : loaders) l->unloadAndStop();
        ModuleFixture::TearDown();
    }
    std::vector<std::shared_ptr<Loader>> loaders;
};

TEST_F(ClipBundleTest, TheRootIsTheDocumentsRootSymbolWithNamedChildrenOfTheirKinds) {
    auto loader = load(package("panel.mod", panel()));
    auto root = std::dynamic_pointer_cast<MovieClip>(loader->content());
    ASSERT_TRUE(root) << "the root is a clip";
    // The manifest's class name matches no symbol in the document; the root attribute is what
    // picks "Panel".
    EXPECT_EQ(root->symbol()->name, "Panel");
    ASSERT_EQ(root->numChildren(), 4);

    auto logo = std::dynamic_pointer_cast<Bitmap>(root->getChildByName("logo"));
    ASSERT_TRUE(logo && logo->bitmapData());
    EXPECT_EQ(logo->bitmapData()->getPixel32(5, 5), kLogoColour);  // the module's own picture

    auto button = std::dynamic_pointer_cast<MovieClip>(root->getChildByName("okButton"));
    ASSERT_TRUE(button) << "clip layers are containers";
    EXPECT_DOUBLE_EQ(button->x(), 100);

    auto title = std::dynamic_pointer_cast<TextField>(root->getChildByName("title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Hello");
    EXPECT_EQ(title->type(), TextFieldType::Dynamic);
    auto entry = std::dynamic_pointer_cast<TextField>(root->getChildByName("entry"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->type(), TextFieldType::Input);
    EXPECT_EQ(entry->maxChars(), 12);

    // The button takes the pointer; a bare picture leaves it to the clip that holds it.
    EXPECT_EQ(stage->targetAt({110, 10}), button);
    EXPECT_EQ(stage->targetAt({10, 10}), root);
}

TEST_F(ClipBundleTest, EveryConstructionIsAFreshInstance) {
    std::string url = package("panel.mod", panel());
    auto first = load(url);
    auto second = load(url);
    auto a = std::dynamic_pointer_cast<MovieClip>(first->content());
    auto b = std::dynamic_pointer_cast<MovieClip>(second->content());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // Hiding the button in one tree would show in the other if the two loads shared their
    // children.
    a->getChildByName("okButton")->setVisible(false);
    EXPECT_TRUE(b->getChildByName("okButton")->visible());

    // The class of one load also makes a new clip each time it is constructed.
    auto rootClass = first->contentLoaderInfo()->applicationDomain()->getDefinition("com.example.AnyOverlay");
    ASSERT_TRUE(rootClass);
    auto again = std::dynamic_pointer_cast<MovieClip>(rootClass->construct().display);
    ASSERT_TRUE(again);
    EXPECT_NE(again, a);
    // The button of the first clip is still hidden here, so a clip built from that clip's present
    // state, and not from the symbol, would fail.
    EXPECT_TRUE(again->getChildByName("okButton")->visible());
}

TEST_F(ClipBundleTest, AModuleWithoutAUsableDocumentFailsWithItsReason) {
    struct Case {
        const char* name;
        Entries entries;
        const char* reason;
    };
    const Case cases[] = {
        {"no document", module({{"pics/logo.png", pngOf(kLogoColour)}}), "the module holds no clips.xml"},
        {"not well-formed", module({{"clips.xml", "<clips><symbol name=\"A\">"}}), "Clip file refused: the document is not well-formed XML"},
        {"missing picture", module({{"clips.xml", kPanel}}), "the module holds no pics/logo.png"},
        {"picture not decodable", module({{"clips.xml", kPanel}, {"pics/logo.png", "not a picture"}}),
         "Clip file refused: line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TraceCapture capture;
        std::string error;
        auto loader = load(package("broken.mod", c.entries), &error);
        EXPECT_FALSE(loader->content());
        // A failure shows in two places: the event's text has to name the bundle, while the trace
        // has to name the module and give the reason.
        EXPECT_NE(error.find("code bundle \"clips\""), std::string::npos) << error;
        EXPECT_NE(capture.errorText().find("The display module \"broken.mod\" cannot be shown: "), std::string::npos)
            << capture.errorText();
        EXPECT_NE(capture.errorText().find(c.reason), std::string::npos) << capture.errorText();
    }
}

}  // namespace
}  // namespace rt
