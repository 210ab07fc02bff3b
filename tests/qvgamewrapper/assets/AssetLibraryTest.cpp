/*
 * Runs AssetLibrary against real module archives: a test builds a module's entries in memory,
 * packages them, queues the module with loadAssetModule and steps the frame loop until the
 * callbacks run. The library is static and handles one request at a time, so the fixture resets it
 * around each test. Registration traces and callback notes share one log, which shows both their
 * order and the frame in which each callback ran. What was loaded is then read back by name as
 * display objects or bytes.
 */
#include "qvgamewrapper/assets/AssetLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "qvgamewrapper/assets/AssetBundle.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Bitmap.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/modules/CodeBundleRegistry.h"
#include "runtime/modules/ModuleScope.h"
#include "runtime/text/DeviceFonts.h"
#include "runtime/text/FontRegistry.h"
#include "tests/runtime/modules/ModuleFixture.h"

namespace qvgamewrapper::assets {
namespace {

using rt::test::Entries;

// PNG bytes of a width x height picture of one colour.
std::string pngOf(int width, int height, uint32_t argb = 0xFF336699) {
    auto bytes = rt::encodePng(*rt::BitmapData::create(width, height, true, argb));
    return std::string(bytes.begin(), bytes.end());
}

std::string fileText(const std::string& path) {
    // Binary mode keeps the bytes unchanged. A path that cannot be opened yields an empty string,
    // which the font test checks for.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An asset as assets.xml lists it and the file it names.
struct Asset {
    std::string name;
    std::string content;
};

// A module of the "assets" bundle: each asset's file under "files/", listed in order.
Entries assetModule(const std::string& rootClass, const std::vector<Asset>& assets) {
    Entries entries{{"module.xml", rt::test::manifest(rootClass, AssetBundle::kBundleName)}};
    std::string index = "<assets>";
    for (size_t i = 0; i < assets.size(); ++i) {
        // The index keeps two assets of one name in separate files. Asset 0 called "Wobbly.mod"
        // goes to "files/0-Wobbly.mod", a path the font test writes out by hand.
        const std::string file = "files/" + std::to_string(i) + "-" + assets[i].name;
        // Names go into the XML unescaped, so they must not contain characters such as '&' or '"'.
        index += "<asset name=\"" + assets[i].name + "\" file=\"" + file + "\"/>";
        entries[file] = assets[i].content;
    }
    entries["assets.xml"] = index + "</assets>";
    return entries;
}

class AssetLibraryTest : public rt::test::ModuleFixture {
public:
    void SetUp() override {
        ModuleFixture::SetUp();
        // The manifests made by assetModule name this bundle, and a module whose bundle is not
        // registered fails to load.
        AssetBundle::registerBundle();
        AssetLibrary::resetForTesting();
        rt::Trace::setTraceSink([this](std::string_view line) {
            traces.emplace_back(line);
            // Registration lines are copied to the log so that they stand in one sequence with the
            // callback notes.
            if (line.rfind("Registering ", 0) == 0) log.emplace_back(line);
        });
    }
    void TearDown() override {
        // The library is reset and the sink, which captures this object, removed before the base
        // fixture is torn down.
        AssetLibrary::resetForTesting();
        rt::Trace::setTraceSink(nullptr);
        ModuleFixture::TearDown();
    }

    // Callbacks that note "<what> <label>@<frame>" in the log.
    AssetLibrary::Callback note(const std::string& label, const std::string& what = "done") {
        // The frame count is read when the callback runs, not when note() is called, so the log
        // shows the moment of completion.
        return [this, label, what] { log.push_back(what + " " + label + "@" + std::to_string(loop.frameCount())); };
    }
    void frames(int n) { ModuleFixture::frames(n); }
    // The width of a new instance of a ".png" entry, or -1 when the library gives no Bitmap.
    int widthOf(const std::string& name) {
        // A null display or one of another kind makes the cast null, and a Bitmap without pixel
        // data counts as -1 too.
        auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(AssetLibrary::getInstance(name).display);
        return bitmap && bitmap->bitmapData() ? bitmap->bitmapData()->width() : -1;
    }
    bool traced(const std::string& part) const {
        for (const auto& line : traces)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    void storeCopy(const std::string& name, const Entries& entries) {
        rt::Bytes bytes = archive(entries);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the library can look for it.
        std::ofstream(root_ / "storage" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::vector<std::string> log, traces;
};

TEST_F(AssetLibraryTest, ModulesLoadOneAfterTheOtherEachCallbackBeforeTheNextStarts) {
    package("notifyDynamic.mod", assetModule("Embed", {{"smallSmoke.png", pngOf(3, 3)}, {"notifyDynamic.xml", "<a/>"}}));
    package("notifyHiddenObject.mod", assetModule("Assets_42696f47", {{"notifyHiddenObject.xml", "<b/>"}}));
    package("quickLaunch.mod", assetModule("Assets_ec779465", {{"quickLaunch.xml", "<c/>"}}));
    std::vector<std::string> listAtFirstCallback;
    AssetLibrary::loadAssetModule("notifyDynamic.mod", [&] {
        // The list is taken inside the callback to show that the first module's assets are
        // registered by then, and that none of the next module's are.
        listAtFirstCallback = AssetLibrary::getAssetList();
        // The next request has not started yet, so it still finds this newer copy.
        storeCopy("notifyHiddenObject.mod", assetModule("Assets_42696f47", {{"notifyHiddenObject.xml", "<stored/>"}}));
        note("notifyDynamic")();
    });
    AssetLibrary::loadAssetModule("notifyHiddenObject.mod", note("notifyHiddenObject"));
    AssetLibrary::loadAssetModule("quickLaunch.mod", note("quickLaunch"));
    EXPECT_TRUE(log.empty());  // nothing inside the calls
    EXPECT_TRUE(AssetLibrary::busy());
    // Three loads of two frames each end at frames 2, 4 and 6, since each one starts in the frame
    // that completes the one before. The two spare frames show that nothing follows.
    frames(8);
    // Each load reads its file one frame after it starts and completes on the next.
    EXPECT_EQ(log, (std::vector<std::string>{"Registering smallSmoke.png", "Registering notifyDynamic.xml",
                                             "done notifyDynamic@2", "Registering notifyHiddenObject.xml",
                                             "done notifyHiddenObject@4", "Registering quickLaunch.xml",
                                             "done quickLaunch@6"}));
    EXPECT_EQ(listAtFirstCallback, (std::vector<std::string>{"smallSmoke.png", "notifyDynamic.xml"}));
    auto stored = AssetLibrary::getBytes("notifyHiddenObject.xml");
    ASSERT_TRUE(stored);
    // The stored copy was written after the request was queued, so finding it proves that the file
    // is looked up when the load starts, not when it is requested.
    EXPECT_EQ(std::string(stored->begin(), stored->end()), "<stored/>");
    EXPECT_FALSE(AssetLibrary::busy());
    EXPECT_EQ(rt::ModuleScope::liveCount(), 0u) << "a loaded asset module keeps no load running";
}

TEST_F(AssetLibraryTest, ARequestWhileBusyWaitsAndOneAfterTheQueueDrainedStartsAtOnce) {
    package("a.mod", assetModule("Embed", {{"a.xml", "a"}}));
    package("b.mod", assetModule("Embed", {{"b.xml", "b"}}));
    package("c.mod", assetModule("Embed", {{"c.xml", "c"}}));
    AssetLibrary::loadAssetModule("a.mod", note("a"));
    // After one frame a has been read but not completed, so the request for b has to wait.
    frames(1);
    AssetLibrary::loadAssetModule("b.mod", note("b"));  // a is still loading
    // b completes at frame 4, which leaves the queue idle for two frames before c is requested.
    frames(5);
    EXPECT_FALSE(AssetLibrary::busy());
    AssetLibrary::loadAssetModule("c.mod", note("c"));
    EXPECT_TRUE(AssetLibrary::busy());
    // c is requested after frame 6 and needs the usual two frames, hence "done c@8".
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Registering a.xml", "done a@2", "Registering b.xml", "done b@4",
                                             "Registering c.xml", "done c@8"}));
}

TEST_F(AssetLibraryTest, TheLastModuleToCarryANameProvidesItAndTheListKeepsBoth) {
    // Equal root class names: each module loads into a domain of its own.
    package("first.mod", assetModule("Embed", {{"smallHappy.png", pngOf(2, 2)}, {"smallSad.png", pngOf(7, 7)}}));
    package("second.mod", assetModule("Embed", {{"smallHappy.png", pngOf(5, 3)}}));
    AssetLibrary::loadAssetModule("first.mod", note("first"));
    frames(2);
    EXPECT_EQ(widthOf("smallHappy.png"), 2);
    AssetLibrary::loadAssetModule("second.mod", note("second"));
    frames(2);
    // The later module takes over the shared name only; smallSad.png still comes from the first
    // one.
    EXPECT_EQ(widthOf("smallHappy.png"), 5);
    EXPECT_EQ(widthOf("smallSad.png"), 7);
    // The list grows in load order and is not made unique, so the shared name appears twice.
    EXPECT_EQ(AssetLibrary::getAssetList(), (std::vector<std::string>{"smallHappy.png", "smallSad.png", "smallHappy.png"}));
}

TEST_F(AssetLibraryTest, EveryInstanceIsNewAndUnknownNamesGiveNone) {
    const std::string xml = "\xEF\xBB\xBF<promotion><config/></promotion>";
    package("m.mod", assetModule("Embed", {{"smallHappy.png", pngOf(4, 2, 0xFF336699)},
                                           {"notifyDynamic.xml", xml},
                                           {"notes.txt", "plain bytes"}}));
    AssetLibrary::loadAssetModule("m.mod", note("m"));
    frames(2);
    // The checks below need the loaded module, so a failure here ends the test.
    ASSERT_EQ(log.back(), "done m@2");

    rt::Instance one = AssetLibrary::getInstance("smallHappy.png");
    rt::Instance two = AssetLibrary::getInstance("smallHappy.png");
    auto first = std::dynamic_pointer_cast<rt::Bitmap>(one.display);
    auto second = std::dynamic_pointer_cast<rt::Bitmap>(two.display);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // Pixel (3, 1) is the last one of the 4 x 2 picture, so this also shows that it was decoded to
    // its end.
    EXPECT_EQ(first->bitmapData()->getPixel32(3, 1), 0xFF336699u);
    // Changing one instance must not show in the other.
    first->setSmoothing(true);
    EXPECT_FALSE(second->smoothing());
    EXPECT_EQ(AssetLibrary::getBitmapData("smallHappy.png"), nullptr);  // a display object, not pixels

    // Data entries: the file's bytes as they are (a byte-order mark included), fresh each time.
    auto bytes = AssetLibrary::getBytes("notifyDynamic.xml");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), xml);
    // Overwriting the returned bytes must leave the library's own data alone; the next call still
    // gives the full text.
    bytes->assign({'x'});
    auto again = AssetLibrary::getBytes("notifyDynamic.xml");
    EXPECT_EQ(std::string(again->begin(), again->end()), xml);
    auto notes = AssetLibrary::getBytes("notes.txt");
    ASSERT_TRUE(notes);
    EXPECT_EQ(std::string(notes->begin(), notes->end()), "plain bytes");
    // A picture has no bytes to give, just as a data entry has no display object.
    EXPECT_EQ(AssetLibrary::getBytes("smallHappy.png"), nullptr);

    EXPECT_FALSE(AssetLibrary::getInstance("never.png"));
    EXPECT_FALSE(AssetLibrary::getInstance("smallhappy.png"));  // names compare exactly
    EXPECT_EQ(AssetLibrary::getBytes("never.xml"), nullptr);
}

TEST_F(AssetLibraryTest, EntriesWithoutNameOrUsableFileGiveNone) {
    // These entries are written by hand because assetModule gives every asset both a name and a
    // file.
    Entries entries{{"module.xml", rt::test::manifest("Embed", AssetBundle::kBundleName)},
                    {"good.png", pngOf(6, 1)},
                    {"broken.png", "\x89PNG\r\n\x1a\n not really"},
                    {"data.bin", "data"}};
    entries["assets.xml"] =
        "<assets>"
        "<asset file=\"data.bin\"/>"                      // no name: skipped
        "<asset name=\"missing.png\" file=\"nope.png\"/>"  // no such file
        "<asset name=\"nofile.xml\"/>"                    // no file at all
        "<asset name=\"broken.png\" file=\"broken.png\"/>"
        "<asset name=\"good.png\" file=\"good.png\"/>"
        "<asset name=\"twin.png\" file=\"good.png\"/>"
        "</assets>";
    package("m.mod", entries);
    AssetLibrary::loadAssetModule("m.mod", note("m"));
    frames(2);
    EXPECT_EQ(log.back(), "done m@2");
    // An entry is listed as soon as it has a name, even when no instance can be made from it. Just
    // the nameless one is left out.
    EXPECT_EQ(AssetLibrary::getAssetList(),
              (std::vector<std::string>{"missing.png", "nofile.xml", "broken.png", "good.png", "twin.png"}));
    EXPECT_FALSE(AssetLibrary::getInstance("missing.png"));
    EXPECT_FALSE(AssetLibrary::getInstance("nofile.xml"));
    EXPECT_FALSE(AssetLibrary::getInstance("broken.png"));
    EXPECT_EQ(widthOf("good.png"), 6);
    // Two names may share one file, and each gives a picture of its own.
    EXPECT_EQ(widthOf("twin.png"), 6);
    EXPECT_TRUE(traced("names the file \"nope.png\", which the module does not hold"));
    // An entry without a file attribute is reported as naming the empty file, in the same words as
    // one whose file is absent.
    EXPECT_TRUE(traced("names the file \"\", which the module does not hold"));
    EXPECT_TRUE(traced("The picture broken.png of \"m.mod\" cannot be read"));
}

TEST_F(AssetLibraryTest, AModuleThatCannotLoadCallsItsFailureCallbackIfAnyAndTheQueueMovesOn) {
    package("good.mod", assetModule("Embed", {{"good.xml", "g"}}));
    package("nobundle.mod", {{"module.xml", rt::test::manifest("Embed", "no-such-bundle")}});
    AssetLibrary::loadAssetModule("missing.mod", note("missing"), note("missing", "failed"));
    // With no failure callback given, this failure leaves nothing in the log, and the success
    // callback must not run in its place.
    AssetLibrary::loadAssetModule("missing-silently.mod", note("silent"));
    AssetLibrary::loadAssetModule("nobundle.mod", note("nobundle"), note("nobundle", "failed"));
    AssetLibrary::loadAssetModule("../outside.mod", note("outside"), note("outside", "failed"));
    AssetLibrary::loadAssetModule("good.mod", note("good"), note("good", "failed"));
    frames(12);
    // A failed load takes one frame, a good one two: missing fails at 1, missing-silently at 2
    // without a note, nobundle at 3, outside at 4, and good is done at 6.
    EXPECT_EQ(log, (std::vector<std::string>{"failed missing@1", "failed nobundle@3", "failed outside@4",
                                             "Registering good.xml", "done good@6"}));
    EXPECT_FALSE(AssetLibrary::busy());
}

TEST_F(AssetLibraryTest, AModuleWithoutAReadableIndexRegistersNothingAndStillSucceeds) {
    // One module has no index at all; the other has an asset tag that is never closed, so its XML
    // cannot be parsed.
    const std::pair<std::string, Entries> cases[] = {
        {"no index", {{"module.xml", rt::test::manifest("Embed", AssetBundle::kBundleName)}, {"pic.png", pngOf(1, 1)}}},
        {"not well-formed",
         {{"module.xml", rt::test::manifest("Embed", AssetBundle::kBundleName)},
          {"assets.xml", "<assets><asset name=\"pic.png\" file=\"pic.png\"></assets>"},
          {"pic.png", pngOf(1, 1)}}},
    };
    for (const auto& [label, entries] : cases) {
        AssetLibrary::resetForTesting();
        log.clear();
        traces.clear();
        package("m.mod", entries);
        AssetLibrary::loadAssetModule("m.mod", note(label), note(label, "failed"));
        frames(2);
        // The frame count runs on from row to row, so the expected number is read from the loop: 2
        // for the first row, 4 for the second.
        EXPECT_EQ(log, (std::vector<std::string>{"done " + label + "@" + std::to_string(loop.frameCount())})) << label;
        EXPECT_TRUE(AssetLibrary::getAssetList().empty()) << label;
        EXPECT_FALSE(AssetLibrary::getInstance("pic.png")) << label;
        // The broken index shows up in this trace alone; the load itself still ends in the success
        // callback.
        EXPECT_TRUE(traced("\"m.mod\" is not a valid asset module")) << label;
    }
    // Traces are cleared for each row, so this looks at the last one, whose index is malformed.
    EXPECT_TRUE(traced("is not well-formed"));
}

TEST_F(AssetLibraryTest, AThrowingCallbackDoesNotStallTheQueue) {
    package("a.mod", assetModule("Embed", {{"a.xml", "a"}}));
    package("b.mod", assetModule("Embed", {{"b.xml", "b"}}));
    AssetLibrary::loadAssetModule("a.mod", [] { throw std::runtime_error("overlay refused"); });
    // An int is no std::exception and carries no message, so its trace ends at "failed" while the
    // one above adds the exception's text.
    AssetLibrary::loadAssetModule("gone.mod", note("gone"), [] { throw 7; });
    AssetLibrary::loadAssetModule("b.mod", note("b"));
    frames(8);
    // The throws cost no frames: a completes at 2, gone fails at 3 and b is done at 5.
    EXPECT_EQ(log, (std::vector<std::string>{"Registering a.xml", "Registering b.xml", "done b@5"}));
    EXPECT_TRUE(traced("The success callback of \"a.mod\" failed: overlay refused"));
    EXPECT_TRUE(traced("The failure callback of \"gone.mod\" failed"));
    EXPECT_FALSE(AssetLibrary::busy());
}

TEST_F(AssetLibraryTest, ACopyInTheStorageFolderIsLoadedInPlaceOfThePackagedOne) {
    package("notifyDynamic.mod", assetModule("Embed", {{"smallHappy.png", pngOf(2, 2)}}));
    // The sizes tell the copies apart: 2 is the packaged picture, 9 the stored one.
    storeCopy("notifyDynamic.mod", assetModule("Embed", {{"smallHappy.png", pngOf(9, 9)}}));
    // A name with a folder is stored under its flattened name.
    std::filesystem::create_directories(root_ / "packaged" / "overlays");
    package("overlays/quickLaunch.mod", assetModule("Embed", {{"quickLaunch.png", pngOf(2, 2)}}));
    // The slash of "overlays/quickLaunch.mod" becomes an underscore in the storage folder.
    storeCopy("overlays_quickLaunch.mod", assetModule("Embed", {{"quickLaunch.png", pngOf(8, 8)}}));
    package("onlyPackaged.mod", assetModule("Embed", {{"packaged.png", pngOf(3, 3)}}));
    AssetLibrary::loadAssetModule("notifyDynamic.mod", note("a"));
    AssetLibrary::loadAssetModule("overlays/quickLaunch.mod", note("b"));
    AssetLibrary::loadAssetModule("onlyPackaged.mod", note("c"));
    frames(6);
    EXPECT_EQ(widthOf("smallHappy.png"), 9);
    EXPECT_EQ(widthOf("quickLaunch.png"), 8);
    // With no stored copy the packaged module is used.
    EXPECT_EQ(widthOf("packaged.png"), 3);
}

TEST_F(AssetLibraryTest, AFontMarkerRegistersItsFontUnderTheFamilyTheFileDeclares) {
    // The font file is the device's Liberation Sans, whose file declares that family.
    const std::string font = fileText(rt::DeviceFonts::table()[0].regular);
    ASSERT_FALSE(font.empty());
    // If the family were embedded already, the check after the load would prove nothing.
    ASSERT_FALSE(rt::FontRegistry::shared().isEmbedded("Liberation Sans"));
    // The helper puts the two files in place under "files/"; its index is then replaced, because
    // the markers need entries without a file.
    Entries entries = assetModule("Embed", {{"Wobbly.mod", font}, {"Junk.mod", "not a font"}});
    // A marker "X.fontdef" points to the font listed as "X.mod". Wobbly has a real font, Junk has
    // a file that is no font, and Ghost has no font entry.
    entries["assets.xml"] =
        "<assets><asset name=\"Wobbly.mod\" file=\"files/0-Wobbly.mod\"/><asset name=\"Wobbly.fontdef\"/>"
        "<asset name=\"Junk.mod\" file=\"files/1-Junk.mod\"/><asset name=\"Junk.fontdef\"/>"
        "<asset name=\"Ghost.fontdef\"/></assets>";
    package("fonts.mod", entries);
    AssetLibrary::loadAssetModule("fonts.mod", note("fonts"));
    frames(2);
    EXPECT_EQ(log.back(), "done fonts@2");
    // The family inside the font file decides the name it is registered under; "Wobbly" is just
    // the asset's name.
    EXPECT_TRUE(rt::FontRegistry::shared().isEmbedded("Liberation Sans"));
    EXPECT_FALSE(rt::FontRegistry::shared().isEmbedded("Wobbly"));
    EXPECT_TRUE(traced("The font Ghost.mod is announced but the library has no such font; skipped"));
    EXPECT_TRUE(traced("The font Junk.mod cannot be read"));
    EXPECT_FALSE(traced("names the file \"\""));  // a marker needs no file
    // Markers are listed like other assets, including the two whose fonts could not be registered.
    EXPECT_EQ(AssetLibrary::getAssetList(), (std::vector<std::string>{"Wobbly.mod", "Wobbly.fontdef", "Junk.mod",
                                                                      "Junk.fontdef", "Ghost.fontdef"}));
}

}  // namespace
}  // namespace qvgamewrapper::assets
