/*
 * Exercises the library that holds game files by path: look-ups by kind, bytes turning into
 * documents, clip files reloaded from their bytes, and pictures decoded on demand. The library is
 * static and its entries live in the current EngineContext, so the fixture resets that context
 * around each test. It also installs a loader that queues its requests in pending, which lets a
 * test inspect the state before completion and then call done itself.
 */
#include "engine/Library.h"

#include <gtest/gtest.h>

#include "engine/EngineContext.h"
#include "engine/LibraryReloader.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/dynamic/MemberTable.h"
#include "runtime/core/Trace.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"

namespace lumora {
namespace {

std::shared_ptr<const rt::Bytes> bytesOf(const std::string& text) {
    return std::make_shared<rt::Bytes>(text.begin(), text.end());
}

// Completes loads only when the test says so, as the runtime does on a later frame.
class FakeClipLoader : public ClipFileLoader {
public:
    // Keeps the bytes and the completion callback of one load until the test chooses to finish it.
    struct Pending {
        std::shared_ptr<const rt::Bytes> bytes;
        Done done;
    };
    // Owned by the fixture, not by the loader. The context owns the loader, so the list has to
    // live outside it to stay readable after a context reset.
    std::vector<Pending>* pending;
    explicit FakeClipLoader(std::vector<Pending>* p) : pending(p) {}
    void load(const std::string&, std::shared_ptr<const rt::Bytes> bytes, Done done) override {
        pending->push_back({std::move(bytes), std::move(done)});
    }
};

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineContext::reset();
        // The loader goes in after the reset, since a reset before it would otherwise discard the
        // fake along with the old context.
        EngineContext::current().clipLoader = std::make_unique<FakeClipLoader>(&pending);
    }
    void TearDown() override { EngineContext::reset(); }
    std::vector<FakeClipLoader::Pending> pending;
};

TEST_F(LibraryTest, EachLookUpAnswersOnlyForItsKind) {
    auto pic = rt::BitmapData::create(2, 2);
    Library::setBitmapData("p.png", pic);
    Library::setByteArray("b.bin", bytesOf("abc"));
    auto clip = std::make_shared<rt::Sprite>();
    Library::setSWF("c.swf", clip);

    EXPECT_EQ(Library::getBitmapData("p.png"), pic);
    ASSERT_TRUE(Library::getBitmap("p.png"));
    // The bitmap is a display object around the stored pixels; it shares them and does not copy.
    EXPECT_EQ(Library::getBitmap("p.png")->bitmapData(), pic);
    EXPECT_EQ(Library::getByteArray("p.png"), nullptr);
    EXPECT_EQ(Library::getSWF("b.bin"), nullptr);
    EXPECT_EQ(Library::getBitmapData("b.bin"), nullptr);
    EXPECT_EQ(Library::getSWF("c.swf"), clip);
    EXPECT_EQ(Library::getSound("c.swf"), nullptr);
    // Paths are matched exactly, so P.PNG does not find p.png, and an empty or unknown path gives
    // null without an error.
    for (const char* missing : {"", "nothing", "P.PNG"}) {
        EXPECT_EQ(Library::getBitmapData(missing), nullptr);
        EXPECT_EQ(Library::getXML(missing), nullptr);
    }
}

TEST_F(LibraryTest, DocumentsAreParsedOnceAndReplaceTheirBytes) {
    // The text starts with a UTF-8 byte order mark, which must not stop the parser from finding
    // the root element.
    Library::setByteArray("d.xml", bytesOf("\xEF\xBB\xBF<xml><a x=\"1\"/><!-- c --></xml>"));
    auto first = Library::getXML("d.xml");
    ASSERT_TRUE(first);
    EXPECT_STREQ(first->document_element().child("a").attribute("x").value(), "1");
    // The same pointer comes back, so callers share one document and a change made through one is
    // seen by the others.
    EXPECT_EQ(Library::getXML("d.xml"), first);
    EXPECT_EQ(Library::getByteArray("d.xml"), nullptr);  // the entry is a document now

    Library::setByteArray("bad.xml", bytesOf("<xml><open></xml>"));
    // A failed parse leaves the entry alone; replacing it would lose the only copy of the file's
    // content.
    EXPECT_EQ(Library::getXML("bad.xml"), nullptr);
    EXPECT_TRUE(Library::getByteArray("bad.xml"));  // kept as it was
}

TEST_F(LibraryTest, MarkedClipFilesAreReloadedOnceFromTheirBytes) {
    Library::reload();  // nothing marked: nothing happens
    EXPECT_TRUE(pending.empty());

    auto bytes = bytesOf("clip file");
    Library::setByteArray("assets/swfs/buttons.swf", bytes);
    Library::reloadAsSWF("assets/swfs/buttons.swf");
    // This path has no entry, so the reload starts no load for it and creates none.
    Library::reloadAsSWF("no/bytes.swf");
    Library::reload();
    Library::reload();  // the marks were consumed
    ASSERT_EQ(pending.size(), 1u);
    // Comparing pointers shows that the loader receives the stored block itself.
    EXPECT_EQ(pending[0].bytes, bytes);
    EXPECT_FALSE(Library::has("no/bytes.swf"));

    // Until completion the entry still holds the bytes.
    EXPECT_EQ(Library::getSWF("assets/swfs/buttons.swf"), nullptr);
    auto root = std::make_shared<rt::Sprite>();
    // Completion swaps the entry's content from bytes to the clip root, so the byte look-up finds
    // nothing afterwards.
    pending[0].done(root);
    EXPECT_EQ(Library::getSWF("assets/swfs/buttons.swf"), root);
    EXPECT_EQ(Library::getByteArray("assets/swfs/buttons.swf"), nullptr);
}

// A clip root with a set-up operation reached by name.
class RootWithSetup : public rt::Sprite, public rt::Object {
public:
    int calls = 0;
    // Claims the one member setup, so the caller's check for a set-up operation succeeds and leads
    // to call().
    bool hasMember(const std::string& n) const override { return n == "setup"; }
    rt::Value get(const std::string&) const override { return {}; }
    bool set(const std::string&, const rt::Value&) override { return false; }
    rt::Value call(const std::string&, const rt::ValueList&) override {
        ++calls;
        // Throws after counting, so the test can tell that set-up was tried and that its failure
        // did not keep the root out of the library.
        throw std::runtime_error("set-up failed");
    }
};

TEST_F(LibraryTest, ReloadedRootIsSetUpAndAFailingSetUpChangesNothing) {
    Library::setByteArray("x.swf", bytesOf("x"));
    Library::reloadAsSWF("x.swf");
    Library::reload();
    ASSERT_EQ(pending.size(), 1u);
    auto root = std::make_shared<RootWithSetup>();
    pending[0].done(root);
    EXPECT_EQ(root->calls, 1);
    // The root has two base classes, so the cast picks its DisplayObject part, which is the
    // address that getSWF returns.
    EXPECT_EQ(Library::getSWF("x.swf").get(), static_cast<rt::DisplayObject*>(root.get()));

    // A completion after the engine is gone reaches nothing.
    Library::setByteArray("y.swf", bytesOf("y"));
    Library::reloadAsSWF("y.swf");
    Library::reload();
    // The callback is taken out before the reset and called after it, as a slow load would do. It
    // must not write an entry into the context that has replaced its own.
    auto late = std::move(pending.back().done);
    EngineContext::reset();
    late(std::make_shared<rt::Sprite>());
    EXPECT_FALSE(Library::has("y.swf"));
}

// Packaged pictures stay file bytes until asked for; the pixels live while someone holds them and
// come back from the bytes after everyone let go. Bytes that do not decode are reported once.
TEST_F(LibraryTest, EncodedPicturesDecodeWhenAskedForAndLetGoWhenNobodyHoldsThem) {
    auto original = rt::BitmapData::create(3, 2, true, 0);
    // One pixel is half transparent and one opaque, with the rest left at 0, so both alpha and
    // position are checked through encoding and decoding.
    original->setPixel32(0, 0, 0x80FF0000);
    original->setPixel32(2, 1, 0xFF00FF00);
    const auto png = rt::encodePng(*original);
    Library::setEncodedPicture("pic.png", std::make_shared<rt::Bytes>(png.begin(), png.end()));
    EXPECT_TRUE(Library::has("pic.png"));
    EXPECT_EQ(Library::getByteArray("pic.png"), nullptr) << "a picture, not a byte block";

    // A weak pointer watches the pixels without holding them; the block below ends the life of the
    // last strong pointer.
    std::weak_ptr<rt::BitmapData> firstPixels;
    {
        auto first = Library::getBitmapData("pic.png");
        ASSERT_TRUE(first);
        EXPECT_EQ(Library::getBitmapData("pic.png"), first) << "decoded once while held";
        firstPixels = first;
        struct Expected {
            int x, y;
            uint32_t argb;
        } cases[] = {{0, 0, 0x80FF0000}, {2, 1, 0xFF00FF00}, {1, 0, 0}, {1, 1, 0}};
        EXPECT_EQ(first->width(), 3);
        EXPECT_EQ(first->height(), 2);
        for (const auto& c : cases) EXPECT_EQ(first->getPixel32(c.x, c.y), c.argb) << c.x << "," << c.y;
    }
    EXPECT_TRUE(firstPixels.expired()) << "the library keeps no decoded copy of its own";
    // A second decode from the kept file bytes must give the same pixels as the first.
    auto again = Library::getBitmapData("pic.png");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getPixel32(2, 1), 0xFF00FF00u);

    rt::TraceCapture capture;
    Library::setEncodedPicture("broken.png", bytesOf("\x89PNG but not really"));
    EXPECT_EQ(Library::getBitmapData("broken.png"), nullptr);
    EXPECT_EQ(Library::getBitmapData("broken.png"), nullptr);
    // A reader that finds nothing (a damaged entry of the module) is reported once as well.
    int reads = 0;
    // This form takes a function that supplies the bytes, and it runs at the first look-up, not
    // when the entry is set.
    Library::setEncodedPicture("gone.png", [&reads]() -> std::shared_ptr<const rt::Bytes> {
        ++reads;
        return nullptr;
    });
    EXPECT_EQ(Library::getBitmapData("gone.png"), nullptr);
    EXPECT_EQ(Library::getBitmapData("gone.png"), nullptr);
    // The failure is remembered, so the second look-up neither runs the reader again nor reports
    // again.
    EXPECT_EQ(reads, 1);
    const std::string said = capture.errorText();
    EXPECT_NE(said.find("Game files: broken.png: "), std::string::npos) << said;
    // First and last position are equal when the name occurs exactly once; the check above has
    // already ruled out that it is absent.
    EXPECT_EQ(said.find("broken.png"), said.rfind("broken.png")) << "reported once: " << said;
    EXPECT_NE(said.find("Game files: gone.png is not in the module"), std::string::npos) << said;
    EXPECT_EQ(said.find("gone.png"), said.rfind("gone.png")) << "reported once: " << said;
}

}  // namespace
}  // namespace lumora
