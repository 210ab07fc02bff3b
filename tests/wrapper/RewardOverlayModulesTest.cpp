// The six packaged reward overlay modules: loaded as the host loads them, with the children the
// rewarded-video manager looks for and the opt-in's own three steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "qvgamewrapper/FileStorage.h"
#include "runtime/clips/ClipBundle.h"
#include "runtime/clips/MovieClip.h"
#include "runtime/core/Trace.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/modules/Loader.h"
#include "runtime/modules/ModuleArchive.h"
#include "runtime/render/Renderer.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/text/TextField.h"
#include "tests/wrapper/PackagedModuleFixture.h"

namespace rt {
namespace {

using Names = std::vector<std::string>;

class RewardOverlayModules : public test::PackagedModuleFixture {
public:
    // Loads the module the way the host finds it; null (and a test failure) when it does not load.
    std::shared_ptr<MovieClip> load(const std::string& file) {
        auto loader = std::make_shared<Loader>();
        loaders.push_back(loader);
        std::string error;
        loader->contentLoaderInfo()->addEventListener(ErrorEvent::IO_ERROR,
                                                      [&error](Event& e) { error = e.as<ErrorEvent>()->text; });
        bool complete = false;
        loader->contentLoaderInfo()->addEventListener(Event::COMPLETE, [&complete](Event&) { complete = true; });
        loader->load(qvgamewrapper::FileStorage::getFilePath(file));
        frames(2);
        EXPECT_TRUE(complete) << file << ": " << error;
        auto root = std::dynamic_pointer_cast<MovieClip>(loader->content());
        if (root) {
            stage->setWindowSize(static_cast<int>(loader->contentLoaderInfo()->width()),
                                 static_cast<int>(loader->contentLoaderInfo()->height()));
            while (stage->numChildren() > 0) stage->removeChildAt(0);  // one overlay at a time
            stage->addChild(root);
        }
        return root;
    }

    // Clicks the middle of the child as the player would, through the stage.
    void click(const MovieClip& root, const std::string& child) {
        auto target = root.getChildByName(child);
        ASSERT_TRUE(target) << child;
        Rectangle b = target->getBounds(stage.get());
        const double x = b.x + b.width / 2, y = b.y + b.height / 2;
        ASSERT_EQ(stage->targetAt({x, y}), target) << child << " takes the click";
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
    }

};

const char* const kOrientations[] = {"l", "p"};

TEST_F(RewardOverlayModules, EachHoldsItsNamedChildrenAtTheTopInTheWrappersFont) {
    struct Case {
        std::string base;
        Names clips;                           // display containers
        std::map<std::string, std::string> texts;  // text fields and what they show at first
    };
    const Case cases[] = {
        {"brandOptIn-",
         {"btn_claimReward", "btn_cancel", "brandLogo", "sureButton", "noThanksButton", "noThanksButton2", "waitButton"},
         {{"achievementText", "Good job!"}, {"rewardText", "Get a bonus!"}}},
        {"rewardSuccess-", {"btn_closeConfirmation", "brandLogo"}, {{"finalRewardText", "Bonus Awarded!"}}},
        {"rewardFailure-", {"btn_closeFailure", "brandLogo"}, {}},
    };
    for (const Case& c : cases) {
        for (const char* o : kOrientations) {
            const std::string file = c.base + o + ".mod";
            SCOPED_TRACE(file);
            auto root = load(file);
            ASSERT_TRUE(root);
            const bool landscape = o == std::string("l");
            EXPECT_EQ(loaders.back()->contentLoaderInfo()->width(), landscape ? 1024 : 600);
            EXPECT_EQ(loaders.back()->contentLoaderInfo()->height(), landscape ? 600 : 1024);
            // The first child is no container, so a search down the chain of first children
            // stays at the top where every named child is.
            ASSERT_GT(root->numChildren(), 0);
            EXPECT_FALSE(std::dynamic_pointer_cast<DisplayObjectContainer>(root->getChildAt(0)));
            for (const auto& name : c.clips) {
                auto child = root->getChildByName(name);
                EXPECT_TRUE(std::dynamic_pointer_cast<MovieClip>(child)) << name;
                if (child) {
                    EXPECT_EQ(child->parent(), root.get()) << name;
                }
            }
            for (const auto& [name, text] : c.texts) {
                auto field = std::dynamic_pointer_cast<TextField>(root->getChildByName(name));
                ASSERT_TRUE(field) << name;
                EXPECT_EQ(field->text(), text) << name;
                EXPECT_EQ(field->defaultTextFormat().font.value_or(""), "Cooper Black") << name;
            }
            screenshot(c.base + o);
            // Whatever shows lies on the module's own area.
            Rectangle all = root->getBounds(root.get());
            EXPECT_GE(all.x, 0);
            EXPECT_GE(all.y, 0);
            EXPECT_LE(all.x + all.width, landscape ? 1024 : 600);
            EXPECT_LE(all.y + all.height, landscape ? 600 : 1024);
        }
    }
}

TEST_F(RewardOverlayModules, TheOptInsButtonsLeadThroughItsThreeSteps) {
    const Names shared = {"btn_claimReward", "rewardText", "btn_cancel"};
    const Names own = {"sureButton", "noThanksButton", "noThanksButton2", "waitButton"};
    struct Step {
        const char* click;  // empty: the host sends the clip to frame 1, as it does each time it shows it
        int frame;
        Names shown;  // of the shared children and the module's own buttons; the rest are hidden
    };
    const Step steps[] = {
        {"", 1, {"sureButton", "noThanksButton"}},
        {"sureButton", 2, {"btn_claimReward", "rewardText", "noThanksButton2"}},
        {"noThanksButton2", 3, {"btn_cancel", "waitButton"}},
        {"waitButton", 2, {"btn_claimReward", "rewardText", "noThanksButton2"}},
        {"noThanksButton2", 3, {"btn_cancel", "waitButton"}},
        {"", 1, {"sureButton", "noThanksButton"}},
        {"noThanksButton", 3, {"btn_cancel", "waitButton"}},
        {"waitButton", 2, {"btn_claimReward", "rewardText", "noThanksButton2"}},
        {"", 1, {"sureButton", "noThanksButton"}},
        {"sureButton", 2, {"btn_claimReward", "rewardText", "noThanksButton2"}},
    };
    for (const char* o : kOrientations) {
        const std::string file = std::string("brandOptIn-") + o + ".mod";
        SCOPED_TRACE(file);
        auto root = load(file);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->currentFrame(), 1);
        EXPECT_FALSE(root->isPlaying());
        int n = 0;
        for (const Step& s : steps) {
            SCOPED_TRACE("step " + std::to_string(++n) + (*s.click ? std::string(": ") + s.click : ": back to 1"));
            if (*s.click) click(*root, s.click);
            else root->gotoAndStop(1);
            frames(3);
            EXPECT_EQ(root->currentFrame(), s.frame);
            EXPECT_FALSE(root->isPlaying());
            for (const Names* group : {&shared, &own})
                for (const auto& name : *group) {
                    const bool expected = std::find(s.shown.begin(), s.shown.end(), name) != s.shown.end();
                    EXPECT_EQ(root->getChildByName(name)->visible(), expected) << name;
                }
            // The title and the logo show on every step.
            EXPECT_TRUE(root->getChildByName("achievementText")->visible());
            EXPECT_TRUE(root->getChildByName("brandLogo")->visible());
            if (n == 2 || n == 3) screenshot(std::string("brandOptIn-") + o + "-frame" + std::to_string(s.frame));
        }
    }
}

TEST_F(RewardOverlayModules, ACopyInTheStorageFolderTakesThePlaceOfThePackagedOne) {
    // The packaged success overlay with another confirmation text, stored as a download would be.
    std::ifstream in(std::filesystem::path(WOB_PACKAGED_DIR) / "rewardSuccess-l.mod", std::ios::binary);
    auto packaged = ModuleArchive::open(Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), nullptr);
    ASSERT_TRUE(packaged);
    test::Entries entries;
    for (const auto& path : packaged->paths()) {
        auto bytes = packaged->file(path);
        ASSERT_TRUE(bytes) << path;
        entries[path] = std::string(bytes->begin(), bytes->end());
    }
    std::string& doc = entries["clips.xml"];
    const std::string was = "text=\"Bonus Awarded!\"";
    ASSERT_NE(doc.find(was), std::string::npos);
    doc.replace(doc.find(was), was.size(), "text=\"Ten gold stars!\"");
    Bytes stored = archive(entries);
    std::ofstream(root_ / "storage" / "rewardSuccess-l.mod", std::ios::binary)
        .write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(stored.size()));

    auto root = load("rewardSuccess-l.mod");
    ASSERT_TRUE(root);
    auto field = std::dynamic_pointer_cast<TextField>(root->getChildByName("finalRewardText"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "Ten gold stars!");
}

}  // namespace
}  // namespace rt
