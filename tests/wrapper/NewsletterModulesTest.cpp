// The two packaged newsletter sign-up modules: loaded as the e-mail opt-in loads them, with both
// buttons at the top level where its search finds them, each taking a click at its middle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "qvgamewrapper/FileStorage.h"
#include "runtime/clips/ClipBundle.h"
#include "runtime/clips/MovieClip.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/Loader.h"
#include "runtime/modules/LoaderContext.h"
#include "runtime/render/Renderer.h"
#include "runtime/storage/AppFolders.h"
#include "tests/wrapper/PackagedModuleFixture.h"

namespace rt {
namespace {

class NewsletterModules : public test::PackagedModuleFixture {};

TEST_F(NewsletterModules, BothButtonsStandAtTheTopAndTakeTheirClicks) {
    struct Case {
        const char* file;
        int width, height;
    };
    const Case cases[] = {{"newsletterSignUp-l.mod", 1024, 600}, {"newsletterSignUp-p.mod", 600, 1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto loader = std::make_shared<Loader>();
        loaders.push_back(loader);
        std::string error;
        loader->contentLoaderInfo()->addEventListener(ErrorEvent::IO_ERROR,
                                                      [&error](Event& e) { error = e.as<ErrorEvent>()->text; });
        // Into the loading code's own definitions, as the host loads it.
        loader->load(qvgamewrapper::FileStorage::getFilePath(c.file), LoaderContext{ApplicationDomain::currentDomain()});
        frames(2);
        auto root = std::dynamic_pointer_cast<MovieClip>(loader->content());
        ASSERT_TRUE(root) << error;
        EXPECT_EQ(loader->contentLoaderInfo()->width(), c.width);
        EXPECT_EQ(loader->contentLoaderInfo()->height(), c.height);
        stage->setWindowSize(c.width, c.height);
        while (stage->numChildren() > 0) stage->removeChildAt(0);
        stage->addChild(root);
        // The first child is no container, so the search stays at the top.
        ASSERT_GT(root->numChildren(), 0);
        EXPECT_FALSE(std::dynamic_pointer_cast<DisplayObjectContainer>(root->getChildAt(0)));
        for (const char* name : {"btn_signUp", "btn_noThanks"}) {
            auto button = std::dynamic_pointer_cast<MovieClip>(root->getChildByName(name));
            ASSERT_TRUE(button) << name;
            EXPECT_EQ(button->parent(), root.get()) << name;
            Rectangle b = button->getBounds(stage.get());
            EXPECT_GT(b.width, 100) << name;
            EXPECT_EQ(stage->targetAt({b.x + b.width / 2, b.y + b.height / 2}), button) << name;
        }
        // Everything lies on the module's own area.
        Rectangle all = root->getBounds(root.get());
        EXPECT_GE(all.x, 0);
        EXPECT_GE(all.y, 0);
        EXPECT_LE(all.x + all.width, c.width);
        EXPECT_LE(all.y + all.height, c.height);
        screenshot(c.file);
    }
}

}  // namespace
}  // namespace rt
