/*
 * Builds the surroundings that a retention manager needs inside a test process: a stage on a loop
 * the test pumps by hand, temporary application folders, a packaged sign-up module and recorders
 * for what leaves the program. The constructor sets up process-wide state and the destructor
 * resets it, so that tests can follow one another. A test first calls use() to load its settings,
 * may then repackage the module or resize the stage, and calls make() to get a manager whose
 * module load has ended. Clicks are dispatched straight at display objects, and the results are
 * read from the recorders.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "qvgamewrapper/seams/IRetentionManager.h"
#include "qvgamewrapper/urlHandlers/IURLHandler.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/events/Event.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/CodeBundleRegistry.h"
#include "runtime/modules/ModuleScope.h"
#include "runtime/system/LinkOpener.h"
#include "runtime/system/SystemPorts.h"
#include "services/RetentionManager.h"
#include "services/tracking/EventLogger.h"
#include "services/tracking/TrackingManager.h"
#include "tests/services/RecordingLogger.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/PumpFrames.h"
#include "tests/support/RawZip.h"
#include "tests/support/TempAppFolders.h"

namespace services::testing {

using Lines = std::vector<std::string>;

inline const char* const kList = "news@list.example";
// The expected mail body in RetentionManagerTest.cpp spells this address out again, so both must
// change together.
inline const char* const kPrivacy = "https://privacy.example/policy";

// The store's link handler, which must never see the mail link.
class StoreHandler final : public qvgamewrapper::urlHandlers::IURLHandler {
public:
    void handleURL(const qvgamewrapper::urlHandlers::SimpleURL&) override { ++calls; }
    std::string_view ownScheme() const override { return ""; }
    int calls = 0;
};

// How the next sign-up modules of the bundle "test-signup" are built, by root class.
inline std::map<std::string, std::function<std::shared_ptr<rt::DisplayObject>()>>& signUpRoots() {
    // One map for the whole process, because installSignUpRoots is a free function with no fixture
    // to read from. A test that needs another root class must add it before the installer runs.
    static std::map<std::string, std::function<std::shared_ptr<rt::DisplayObject>()>> roots;
    return roots;
}

inline std::shared_ptr<rt::Sprite> named(const std::string& name) {
    auto clip = std::make_shared<rt::Sprite>();
    clip->setName(name);
    return clip;
}

// The plain sign-up overlay: a backdrop first, then both buttons at the top level.
inline std::shared_ptr<rt::DisplayObject> plainSignUp() {
    // The backdrop has no children, so a search inside the first child finds nothing and the
    // buttons must be found at the top level.
    auto root = std::make_shared<rt::Sprite>();
    root->addChild(named("backdrop"));
    root->addChild(named("btn_signUp"));
    root->addChild(named("btn_noThanks"));
    return root;
}

inline void installSignUpRoots(rt::ModuleScope& scope) {
    for (const auto& [name, build] : signUpRoots()) {
        // The class object needs its own copy: the fixture clears the map in its destructor, and a
        // reference into it would dangle. A structured binding also cannot be captured by a lambda
        // before C++20.
        auto make = build;
        scope.domain()->define(std::make_shared<rt::ClassObject>(name, [make](const rt::ValueList&) {
            return rt::Instance{nullptr, make()};
        }));
    }
}

// One retention manager on a stage of 1024 x 600 on the manual clock, in landscape, with the
// list and privacy addresses set, its sign-up module packaged by the test, and recorders for
// the debug lines, the analytics events, the links opened and the store's link handler.
class RetentionFixture : public ::testing::Test {
protected:
    RetentionFixture() {
        // Must come before packageSignUp() below, which writes under folders.root().
        folders.open("wob-retention");
        rt::CodeBundleRegistry::add("test-signup", installSignUpRoots);
        // Assigning the whole map also drops root classes that an earlier test added.
        signUpRoots() = {{"PlainSignUp", plainSignUp}};
        qvgamewrapper::QVGameWrapper::resetStatics();
        qvgamewrapper::QVGameWrapper::setDebugObserver([this](const std::string& line) { debug.push_back(line); });
        qvgamewrapper::QVGameWrapper::ORIENTATION = "landscape";
        qvgamewrapper::QVGameWrapper::ctx = qvgamewrapper::AppContext::googlePlayContext();
        qvgamewrapper::QVGameWrapper::ctx->urlHandler = store;
        // A non-fatal check, because the fatal assertions of GoogleTest return from the function,
        // which does not compile in a constructor.
        EXPECT_TRUE(qvgamewrapper::ServiceAddresses::load(std::string("<application><services><newsletterList>") + kList +
                                                          "</newsletterList><privacyPolicy>" + kPrivacy +
                                                          "</privacyPolicy></services></application>"));
        rt::SystemPorts::setLinkOpener(links);
        stage = std::make_shared<rt::Stage>();
        stage->setScaleMode("noScale");
        stage->setWindowSize(1024, 600);
        stage->attachTo(runtime.loop);
        packageSignUp("l", "PlainSignUp");
    }
    ~RetentionFixture() override {
        // The manager goes while the stage still exists, since the function given to create()
        // reads the stage member. The loop then runs one more frame before the stage is detached
        // and released.
        RetentionManager::reset();
        qvgamewrapper::seams::RetentionManagerSeam::reset();
        runtime.loop.runFrame();
        stage->detach();
        stage.reset();
        TrackingManager::reset();
        qvgamewrapper::ALSettings::reset();
        qvgamewrapper::ServiceAddresses::reset();
        qvgamewrapper::QVGameWrapper::resetStatics();
        rt::CodeBundleRegistry::remove("test-signup");
        signUpRoots().clear();
        folders.close();
    }

    // The descriptor's settings as pairs; analytics always on so the events reach the recorder.
    void use(const std::vector<std::pair<std::string, std::string>>& pairs) {
        // Keys and values go in unescaped, so they must not hold XML markup characters. A failed
        // load ends this function but not the test that called it.
        std::string xml = "<application><id>com.quorvane.wobbletonstables</id><description><text lang=\"flr\">key</text>";
        for (const auto& [key, value] : pairs) xml += "<text lang=\"" + key + "\">" + value + "</text>";
        ASSERT_TRUE(qvgamewrapper::ALSettings::loadXML(xml + "</description></application>"));
        TrackingManager::reset();
        // The recorder has to be in place before getInstance(), because creating the instance
        // already starts the logger's session.
        TrackingManager::setEventLogger(tracked);
        TrackingManager::getInstance();
    }

    // Writes "newsletterSignUp-<side>.mod" with that root class; "" removes it.
    void packageSignUp(const std::string& side, const std::string& root) {
        const std::filesystem::path file = folders.root() / "packaged" / ("newsletterSignUp-" + side + ".mod");
        // Removing a file that is not there is no error, so this works the first time too. With an
        // empty root the file stays away and the module load fails, which some tests want.
        std::filesystem::remove(file);
        if (root.empty()) return;
        rt::test::RawZip zip;
        // The root must be a key of signUpRoots(), since the package holds no code itself and just
        // names the class and the bundle.
        zip.add(rt::test::RawZip::stored("module.xml", "<module width=\"1024\" height=\"600\" frameRate=\"30\" rootClass=\"" +
                                                          root + "\" bundle=\"test-signup\"/>"));
        const rt::Bytes bytes = zip.bytes();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when the function returns.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }

    // The manager made as start-up makes it, its module load ended.
    RetentionManager& make() {
        RetentionManager& m = RetentionManager::create([this] { return stage.get(); });
        // Without the setting no load is started, so there is nothing to wait for. A failed load
        // counts as settled too.
        if (m.useEmail()) {
            EXPECT_TRUE(rt::test::pumpUntil(runtime.loop, [&] { return m.moduleSettled(); }));
        }
        runtime.loop.runFrame();
        // Drops events from start-up so that tests compare just their own. The debug lines are
        // kept, because some tests count the load messages.
        tracked->events.clear();
        return m;
    }

    // A click on an object, as the player gives it.
    static void click(const std::shared_ptr<rt::DisplayObject>& object) {
        ASSERT_TRUE(object);
        rt::MouseEvent event(rt::MouseEvent::CLICK);
        object->dispatchEvent(event);
    }
    static void clickChild(const std::shared_ptr<rt::DisplayObjectContainer>& root, const std::string& name) {
        ASSERT_TRUE(root);
        click(root->getChildByName(name));
    }
    bool onStage(const std::shared_ptr<rt::DisplayObject>& object) const {
        return object && object->parent() == stage.get();
    }
    bool onTop(const std::shared_ptr<rt::DisplayObject>& object) const {
        // The last child is drawn above the others: with two children the top one has index 1.
        // onStage() goes first so that the index is asked of direct children only.
        return onStage(object) && stage->getChildIndex(object.get()) == stage->numChildren() - 1;
    }
    size_t count(const std::string& line) const { return std::count(debug.begin(), debug.end(), line); }

    // Declared before the stage, so it is destroyed after it; the stage is attached to this loop.
    QuietRuntime runtime;
    rt::test::TempAppFolders folders;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<RecordingLogger> tracked = std::make_shared<RecordingLogger>();
    std::shared_ptr<rt::RecordingLinkOpener> links = std::make_shared<rt::RecordingLinkOpener>();
    std::shared_ptr<StoreHandler> store = std::make_shared<StoreHandler>();
    Lines debug;
};

}  // namespace services::testing
