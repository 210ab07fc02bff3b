/*
 * Loads module archives from real files as the root of a stage and checks both the runs and the
 * refusals. Each test writes its archive, asks loadModuleAsRoot or RootModule::load for a loader,
 * then steps the loop by hand before it looks at the content. What is wrong at the call comes back
 * as a null loader with an error text, while what shows up during the load leaves a loader without
 * content. The current descriptor is shared by the whole process, so a test that sets one must
 * reset it.
 */
#include "runtime/modules/RootModule.h"

#include <gtest/gtest.h>

#include "ModuleFixture.h"
#include "TestBundle.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Sprite.h"
#include "runtime/modules/ApplicationDescriptor.h"
#include "runtime/modules/Loader.h"

namespace rt {
namespace {

using test::manifest;

class RootModuleTest : public test::ModuleFixture {
public:
    void SetUp() override {
        ModuleFixture::SetUp();
        test::registerTestBundles();
    }
    // The file lies beside the packaged folder, not in it, and its name has a space, so the load
    // must cope with more than a plain packaged name.
    std::filesystem::path writeElsewhere(const std::string& bundle) {
        Bytes b = archive({{"module.xml", manifest("GameRoot", bundle)}});
        std::filesystem::create_directories(root_ / "elsewhere");
        auto path = root_ / "elsewhere" / "my game.mod";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
        return path;
    }
};

TEST_F(RootModuleTest, RunsANamedModuleFileAtTheBottomOfTheStage) {
    stage->addChild(std::make_shared<Sprite>());
    std::string error;
    auto loader = loadModuleAsRoot(*stage, loop, writeElsewhere("test-game"), &error);
    ASSERT_TRUE(loader) << error;
    // The sprite was on the stage first, so index 0 shows that the loader went beneath it.
    EXPECT_EQ(stage->getChildIndex(loader.get()), 0);
    frames(2);
    ASSERT_TRUE(loader->content());
    EXPECT_EQ(stage->frameRate(), 24);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(loader->contentLoaderInfo()->url().rfind("file://", 0), 0u);
    loader->unloadAndStop();
}

TEST_F(RootModuleTest, ReportsWhatCannotRun) {
    std::string error;
    // An empty path asks for the packaged module, and the fixture leaves that folder empty.
    EXPECT_FALSE(loadModuleAsRoot(*stage, loop, {}, &error));
    EXPECT_EQ(error, "nothing is packaged");
    EXPECT_FALSE(loadModuleAsRoot(*stage, loop, root_ / "missing.mod", &error));
    EXPECT_NE(error.find("cannot run the module"), std::string::npos);

    std::string later;
    TraceCapture trace;
    // The archive itself is readable, so the call gives a loader. The unregistered bundle is
    // noticed only during the load and is reported through the callback, not through error.
    auto loader = RootModule::load(*stage, loop, writeElsewhere("not-compiled-in"), &error,
                                   [&](const std::string& text) { later = text; });
    ASSERT_TRUE(loader);
    frames(2);
    EXPECT_NE(later.find("needs the code bundle \"not-compiled-in\""), std::string::npos) << later;
    EXPECT_TRUE(trace.contains("The module could not run"));
}

TEST_F(RootModuleTest, RunsThePackagedModuleTheDescriptorNames) {
    package("root.mod", {{"module.xml", manifest("GameRoot", "test-game")}});
    // The file exists, so its refusal below cannot be put down to an absent file.
    std::ofstream(root_ / "outside.mod") << "x";
    auto named = [](const std::string& content) {
        return ApplicationDescriptor("<application><initialWindow><content>" + content +
                                         "</content></initialWindow></application>",
                                     "application.xml");
    };
    // Nothing named, a name not packaged, a name that leads out of the packaged folder.
    for (std::string content : {"", "game.mod", "../outside.mod"}) {
        SCOPED_TRACE(content);
        ApplicationDescriptor::setCurrent(named(content));
        std::string error;
        EXPECT_FALSE(loadModuleAsRoot(*stage, loop, {}, &error));
        EXPECT_EQ(error, "nothing is packaged");
    }
    // The blanks and the line break around the name must be dropped for root.mod to be found.
    ApplicationDescriptor::setCurrent(named("  root.mod\n"));
    std::string error;
    auto loader = loadModuleAsRoot(*stage, loop, {}, &error);
    // Comes before the assertion, which leaves the test at once on failure and would let this
    // descriptor leak into later tests.
    ApplicationDescriptor::reset();
    ASSERT_TRUE(loader) << error;
    frames(2);
    EXPECT_TRUE(loader->content());
    loader->unloadAndStop();
}

TEST_F(RootModuleTest, DescriptorComesFromThePackagedFolderElseTheSourceCopy) {
    auto fallback = ApplicationDescriptor::load(root_ / "packaged");
    ASSERT_TRUE(fallback.loaded()) << fallback.error();
    EXPECT_NE(fallback.text().find("<application>"), std::string::npos);
    EXPECT_NE(fallback.text().find("lang=\"ctx\""), std::string::npos);

    // The text starts with a UTF-8 byte order mark, which must not appear in text().
    std::ofstream(root_ / "packaged" / "application.xml") << "\xEF\xBB\xBF<application><id>x</id></application>";
    auto packaged = ApplicationDescriptor::load(root_ / "packaged");
    EXPECT_EQ(packaged.text(), "<application><id>x</id></application>");
    EXPECT_EQ(packaged.path(), root_ / "packaged" / "application.xml");
}

TEST_F(RootModuleTest, TheRootModuleGivesTheStageItsBackgroundColour) {
    struct Case {
        std::string attribute;
        uint32_t color;  // the stage's colour once the load completes
        // False where a malformed colour keeps the module from running at all, not just from
        // colouring the stage.
        bool runs;
    } cases[] = {
        {" backgroundColor=\"#102030\"", 0x102030, true},
        {"", 0xFFFFFF, true},
        {" backgroundColor=\"#12345\"", 0xFFFFFF, false},
        {" backgroundColor=\"black\"", 0xFFFFFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        // The cases share one stage, and the first leaves 0x102030 behind.
        stage->setColor(0xFFFFFF);
        std::string module = manifest("GameRoot", "test-game");
        // The manifest ends in "/>", so two characters before the end is still inside the tag.
        module.insert(module.size() - 2, c.attribute);
        Bytes b = archive({{"module.xml", module}});
        auto path = root_ / "colour.mod";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
        std::string error;
        auto loader = RootModule::load(*stage, loop, path, &error);
        ASSERT_TRUE(loader) << error;
        frames(2);
        EXPECT_EQ(bool(loader->content()), c.runs);
        EXPECT_EQ(stage->color(), c.color);
        loader->unloadAndStop();
        stage->removeChild(loader.get());
    }
}

}  // namespace
}  // namespace rt
