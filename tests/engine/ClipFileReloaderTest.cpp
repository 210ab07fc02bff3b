/*
 * Checks how clip files, stored as bytes under a path, become display clips in the Library. Each
 * test stores the text and marks it for reloading, calls Library::reload and then runs a frame of
 * the loop, since the result arrives only there. The engine context and the current loop are
 * global, so the fixture resets both around each test.
 */
#include "engine/ClipFileReloader.h"

#include <gtest/gtest.h>

#include "engine/EngineContext.h"
#include "engine/Library.h"
#include "engine/MovieClipAccess.h"
#include "runtime/clips/MovieClip.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"

namespace lumora {
namespace {

// The root gets one layer of each sort: child 0 is the clip "back", child 1 a bare shape. The test
// below tells them apart by that order.
const char* kClipFile = R"(<clips version="1" root="Buttons">
  <symbol name="Buttons"><layer kind="clip" symbol="Back" name="back"/><layer kind="shape"/></symbol>
  <symbol name="Back"><layer kind="shape"><rect width="4" height="3" color="#ff0000"/></layer></symbol>
</clips>)";

class ClipFileReloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineContext::reset();
        rt::EventLoop::setCurrent(&loop);
    }
    void TearDown() override {
        EngineContext::reset();
        // The loop is a member of the fixture and dies with it, so the global pointer must be
        // dropped here.
        rt::EventLoop::setCurrent(nullptr);
    }
    static void store(const std::string& path, const std::string& text) {
        Library::setByteArray(path, std::make_shared<rt::Bytes>(text.begin(), text.end()));
        Library::reloadAsSWF(path);
    }
    // Declared ahead of the loop, which takes a reference to it when constructed.
    rt::ManualClock clock;
    rt::EventLoop loop{clock};
};

TEST_F(ClipFileReloaderTest, ClipFileBytesBecomeItsRootClipOnALaterFrame) {
    store("buttons.swf", kClipFile);
    Library::reload();
    EXPECT_EQ(Library::getSWF("buttons.swf"), nullptr);  // not before the loop's next completions
    loop.runFrame();
    auto root = Library::getSWF("buttons.swf");
    ASSERT_TRUE(root);

    MovieClipAccess clips;
    rt::DisplayObjectContainer* clip = clips.asClip(root.get());
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->numChildren(), 2);
    EXPECT_TRUE(clips.asClip(clip->getChildAt(0).get()));
    EXPECT_FALSE(clips.asClip(clip->getChildAt(1).get()));  // a shape layer is no clip
    // A fresh instance has to be a new object, not the child already on the clip, and still a
    // MovieClip.
    auto copy = clips.freshInstance(*clips.asClip(clip->getChildAt(0).get()));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, clip->getChildAt(0));
    EXPECT_TRUE(dynamic_cast<rt::MovieClip*>(copy.get()));
}

TEST_F(ClipFileReloaderTest, UnreadableClipFileKeepsItsBytesAndSaysWhy) {
    // Has to exist before the frame runs, or the refusal would be reported with nobody capturing
    // it. The refusal doesn't reach the caller as an exception: the clip stays null and the error
    // text names the path.
    rt::TraceCapture trace;
    store("broken.swf", "<clips version=\"1\"><symbol/></clips>");
    Library::reload();
    loop.runFrame();
    EXPECT_EQ(Library::getSWF("broken.swf"), nullptr);
    EXPECT_TRUE(Library::getByteArray("broken.swf"));
    EXPECT_NE(trace.errorText().find("broken.swf: Clip file refused"), std::string::npos) << trace.errorText();
}

}  // namespace
}  // namespace lumora
