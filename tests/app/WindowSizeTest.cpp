// The size the root asks for its window before the first frame is shown: a windowed run resizes
// its open window unless --size was given; a headless run keeps its stage.
#include <gtest/gtest.h>

#include <sstream>

#include "app/AppRunner.h"
#include "runtime/display/Stage.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/system/NativeApplication.h"
#include "tests/app/AppTestSupport.h"

namespace wob {
namespace {

namespace fs = std::filesystem;

TEST(WindowSize, TheRootsSizeResizesTheOpenWindowUntilTheFirstFrame) {
    struct Case {
        bool headless;
        bool sizeGiven;
        int width, height;  // the stage once the size was asked for
    } cases[] = {{false, false, 800, 480}, {false, true, 1024, 600}, {true, false, 1024, 600}};
    const fs::path dir = apptest::scratchFolder("wob_window_size_");
    const rt::AppFolders saved = rt::AppFolders::current();
    rt::AppFolders::Paths paths = saved.paths();
    paths.packaged = dir / "packaged";  // nothing is packaged: an empty stage
    rt::AppFolders::setCurrent(rt::AppFolders(paths));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.headless ? "headless" : "windowed") + (c.sizeGiven ? ", --size" : ""));
        rt::NativeApplication::setInstance(std::make_shared<rt::NativeApplication>());
        AppOptions o;
        o.headless = c.headless;
        o.sizeGiven = c.sizeGiven;
        o.frames = 3;
        o.storageDir = (dir / "storage").string();
        std::ostringstream messages;
        AppRunner app(o, messages);
        ASSERT_TRUE(app.start()) << messages.str();
        auto native = rt::NativeApplication::instance();
        EXPECT_TRUE(native->setInitialWindowSize(800, 480));
        EXPECT_EQ(app.stage().windowWidth(), c.width);
        EXPECT_EQ(app.stage().windowHeight(), c.height);
        app.step();
        // Once a frame is shown the size stays.
        EXPECT_FALSE(native->setInitialWindowSize(640, 400));
        EXPECT_EQ(app.stage().windowWidth(), c.width);
        app.finish();
        rt::NativeApplication::setInstance(nullptr);
    }
    rt::AppFolders::setCurrent(saved);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace wob
