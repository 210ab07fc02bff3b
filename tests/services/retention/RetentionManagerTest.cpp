// The e-mail opt-in: the mails of the three buttons, the button's place and scale at the main
// menu, when the sign-up overlay shows, the walk for its buttons and the game's input.
#include <gtest/gtest.h>

#include "qvgamewrapper/GameWrapper.h"
#include "runtime/core/Trace.h"
#include "runtime/dynamic/MemberTable.h"
#include "runtime/net/Query.h"
#include "tests/services/retention/RetentionFixture.h"
#include "tests/qvgamewrapper/support/GpuFrameworkGame.h"

namespace services::testing {
namespace {

using qvgamewrapper::QVGameWrapper;

// The mail's body as the player's mail program shows it.
const std::string kBody =
    "With this Android newsletter, you'll be first to learn about our new games and will be able to take advantage of "
    "special promotions available exclusively for subscribers!\r\n\r\n"
    "You can unsubscribe at any time through a link in every email.\r\n\r\n"
    "By sending this email, you agree to receive our Lanternfold newsletter.\r\n\r\n"
    "We respect your privacy, and will never share your information.  Read our Privacy Policy:\r\n"
    "https://privacy.example/policy";

// The value of one key of a mail link's query, decoded.
std::string field(const std::string& link, const std::string& key) {
    // For a query "subject=Hi%20you&body=B" the key "subject" gives "Hi you". The two bracketed
    // answers differ so that a failed comparison tells whether the whole query or just the key was
    // absent.
    const size_t query = link.find('?');
    if (query == std::string::npos) return "(no query)";
    size_t at = query + 1;
    // A link ending in "&" leaves the position equal to the size, where substr() is still legal
    // and gives an empty pair. After the last pair the position is size + 1 and the loop ends.
    while (at <= link.size()) {
        size_t end = link.find('&', at);
        if (end == std::string::npos) end = link.size();
        const std::string pair = link.substr(at, end - at);
        // Matching at position 0 and with the "=" keeps "body" from matching a longer key that
        // merely begins or ends with it.
        if (pair.rfind(key + "=", 0) == 0) return rt::percentDecode(pair.substr(key.size() + 1));
        at = end + 1;
    }
    return "(missing)";
}

// Adds nothing to the fixture; it gives the tests in this file their suite name.
class RetentionManagerTest : public RetentionFixture {};

TEST_F(RetentionManagerTest, EachButtonTracksItsEventAndComposesItsMail) {
    enum class Press { MenuButton, SignUp, NoThanks };
    struct Case {
        const char* what;
        const char* eml;
        Press press;
        Lines events;
        const char* subject;  // nullptr: no mail
    };
    // The subject shows where the mail came from: " - " for the menu button, " : " for the
    // overlay. A plain "true" carries no name, so "game" is used, while "name,club" puts "club" at
    // the end.
    const Case cases[] = {
        {"menu button, no name", "true", Press::MenuButton, {"EmailOpenedFromMenu"}, "Newsletter Sign Up From - game"},
        {"overlay sign-up", "name,club", Press::SignUp, {"EmailOpenedFromAd"}, "Newsletter Sign Up From : club"},
        {"overlay no-thanks", "name,club", Press::NoThanks, {"EmailCancelledFromAd"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use({{"eml", c.eml}});
        RetentionManager& m = make();
        // The recorder lives for the whole test, so without this the second mail would stand at
        // index 1 and the size check below would fail.
        links->opened.clear();
        if (c.press == Press::MenuButton) {
            // The button is put on the stage by the main menu state, so the state is sent before
            // the click.
            RetentionManager::receiveGameState("main_menu");
            click(m.emailButton());
        } else {
            ASSERT_TRUE(RetentionManager::showEmailSignUpAd());
            clickChild(m.signUpOverlay(), c.press == Press::SignUp ? "btn_signUp" : "btn_noThanks");
            // Both overlay buttons close the overlay, whether or not a mail follows.
            EXPECT_FALSE(onStage(m.signUpOverlay()));
        }
        EXPECT_EQ(tracked->events, c.events);
        // The counter is not reset between cases, so this covers the earlier presses as well.
        EXPECT_EQ(store->calls, 0);
        if (!c.subject) {
            EXPECT_TRUE(links->opened.empty());
            continue;
        }
        ASSERT_EQ(links->opened.size(), 1u);
        const std::string& link = links->opened[0];
        // rfind() with position 0 can match at the very start only, which makes it a starts-with
        // test.
        EXPECT_EQ(link.rfind(std::string("mailto:") + kList + "?", 0), 0u) << link;
        EXPECT_EQ(field(link, "subject"), c.subject);
        EXPECT_EQ(field(link, "body"), kBody);
        // Spaces and line breaks as a mail link carries them; nothing unencoded.
        EXPECT_NE(link.find("Sign%20Up%20From"), std::string::npos) << link;
        // Here %21 is the exclamation mark and each %0D%0A a carriage return with line feed, so
        // the pair of them is the blank line between the first two paragraphs of the body.
        EXPECT_NE(link.find("subscribers%21%0D%0A%0D%0AYou"), std::string::npos) << link;
        EXPECT_EQ(link.find_first_of(" \r\n"), std::string::npos) << link;
        EXPECT_EQ(count("RetentionManager: Opening Email"), 1u);
        EXPECT_EQ(count("RetentionManager: Email should have opened"), 1u);
        // The two counts above expect exactly one line per mail; kept lines would make them 2 in
        // the next case.
        debug.clear();
    }
}

TEST_F(RetentionManagerTest, TheListSubSettingReplacesTheListAddress) {
    // Sub-settings are separated by semicolons, and a comma divides each key from its value. Here
    // "list" takes the place of the address the fixture loaded, and "name" supplies the word in
    // the subject.
    use({{"eml", "list,club@list.example;name,club"}});
    RetentionManager& m = make();
    // Calling it with the menu's origin, without a button, gives the " - " form of the subject.
    // The link is compared undecoded, which also fixes the order of subject before body.
    m.sendEmail("fromMenu");
    ASSERT_EQ(links->opened.size(), 1u);
    EXPECT_EQ(links->opened[0].rfind("mailto:club@list.example?subject=Newsletter%20Sign%20Up%20From%20-%20club&body=", 0), 0u)
        << links->opened[0];
}

TEST_F(RetentionManagerTest, TheMenuButtonStandsAtItsScaledPlace) {
    struct Case {
        const char* what;
        const char* eml;
        const char* stg;  // nullptr: no setting
        int width, height;
        double scaleX, scaleY, y;
    };
    // Under noScaleForced the scale is the window size over 1024 x 600, per axis: 1536 x 1200
    // gives 1.5 and 2. The y position is yLocation times the vertical scale, so 80 becomes 160. An
    // absent, empty or non-numeric yLocation counts as 50. In the other modes tried here the scale
    // stays 1.
    const Case cases[] = {
        {"landscape, no scaling", "true", nullptr, 1024, 600, 1, 1, 50},
        {"noScaleForced on 2048 x 1200", "true", "noScaleForced", 2048, 1200, 2, 2, 100},
        {"the same with yLocation 80", "yLocation,80", "noScaleForced", 2048, 1200, 2, 2, 160},
        {"yLocation not a number", "yLocation,abc", nullptr, 1024, 600, 1, 1, 50},
        {"yLocation empty", "yLocation,", nullptr, 1024, 600, 1, 1, 50},
        {"noScaleForced on 1536 x 1200", "yLocation,80", "noScaleForced", 1536, 1200, 1.5, 2, 160},
        {"another stage scale mode", "yLocation,80", "showAll", 2048, 1200, 1, 1, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, std::string>> settings{{"eml", c.eml}};
        if (c.stg) settings.emplace_back("stg", c.stg);
        use(settings);
        stage->setWindowSize(c.width, c.height);
        RetentionManager& m = make();
        // Creating the manager does not show the button; the main menu state does.
        EXPECT_FALSE(onStage(m.emailButton()));
        // Gives the button something to lie above, otherwise being on top would hold for a lone
        // child anyway.
        stage->addChild(named("game"));
        RetentionManager::receiveGameState("main_menu");
        ASSERT_TRUE(onTop(m.emailButton()));
        EXPECT_DOUBLE_EQ(m.emailButton()->x(), 0);
        EXPECT_DOUBLE_EQ(m.emailButton()->y(), c.y);
        EXPECT_DOUBLE_EQ(m.emailButton()->scaleX(), c.scaleX);
        EXPECT_DOUBLE_EQ(m.emailButton()->scaleY(), c.scaleY);
        // The stage is shared by the cases, so the button and the game sprite of this one must not
        // stay for the next.
        stage->removeChildren();
    }
}

TEST_F(RetentionManagerTest, PlayingTakesTheButtonDown) {
    use({{"eml", "true"}});
    RetentionManager& m = make();
    RetentionManager::receiveGameState("main_menu");
    ASSERT_TRUE(onStage(m.emailButton()));
    // Through the host's seam, as the game-state fan-out calls it.
    qvgamewrapper::seams::RetentionManagerSeam::get()->receiveGameState("playing");
    EXPECT_FALSE(onStage(m.emailButton()));
    // A state other than the main menu must not bring the button back after play has taken it
    // down.
    RetentionManager::receiveGameState("level_end");
    EXPECT_FALSE(onStage(m.emailButton()));
    RetentionManager::receiveGameState("main_menu");
    EXPECT_TRUE(onStage(m.emailButton()));
}

TEST_F(RetentionManagerTest, WithoutTheSettingNothingShowsOrLoads) {
    use({});
    RetentionManager& m = make();
    EXPECT_FALSE(m.useEmail());
    // The button is not built at all, as opposed to built and hidden, so users of emailButton()
    // must expect null when the setting is absent.
    EXPECT_FALSE(m.emailButton());
    RetentionManager::receiveGameState("main_menu");
    EXPECT_EQ(stage->numChildren(), 0);
    EXPECT_FALSE(RetentionManager::showEmailSignUpAd());
    EXPECT_EQ(stage->numChildren(), 0);
    EXPECT_FALSE(m.signUpOverlay());
}

TEST_F(RetentionManagerTest, TheSignUpOverlayShowsOnlyWhenAllowedAndLoaded) {
    enum class Module { Loaded, NotYet, Missing };
    struct Case {
        const char* what;
        const char* eml;  // nullptr: no setting
        Module module;
        bool alreadyUp;
        bool answer, shown;
    };
    // The answer tells whether the overlay is up after the call, not whether this call put it
    // there: asking again while it is up still gives true.
    const Case cases[] = {
        {"no eml", nullptr, Module::Loaded, false, false, false},
        {"showEmailAd false", "showEmailAd,false", Module::Loaded, false, false, false},
        {"loaded", "true", Module::Loaded, false, true, true},
        {"already up", "true", Module::Loaded, true, true, true},
        {"not loaded yet", "true", Module::NotYet, false, false, false},
        {"load failed", "true", Module::Missing, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, std::string>> settings;
        if (c.eml) settings.emplace_back("eml", c.eml);
        use(settings);
        // An empty root class deletes the package, which is how the load is made to fail.
        packageSignUp("l", c.module == Module::Missing ? "" : "PlainSignUp");
        RetentionManager* m = nullptr;
        // Creates the manager without make(), so no frame runs and the load cannot have ended when
        // the overlay is asked for.
        if (c.module == Module::NotYet)
            m = &RetentionManager::create([this] { return stage.get(); });
        else
            m = &make();
        stage->addChild(named("game"));
        if (c.alreadyUp) {
            ASSERT_TRUE(RetentionManager::showEmailSignUpAd());
            // Placed over the overlay so that adding or raising the overlay a second time would
            // show, as this sprite would no longer be last.
            stage->addChild(named("above"));
        }
        const int children = stage->numChildren();
        // Asked as the interstitial manager asks, through the host's seam.
        EXPECT_EQ(qvgamewrapper::seams::RetentionManagerSeam::get()->showEmailSignUpAd(), c.answer);
        EXPECT_EQ(m->signUpOverlay() && onStage(m->signUpOverlay()), c.shown);
        if (c.shown && !c.alreadyUp) {
            EXPECT_TRUE(onTop(m->signUpOverlay()));
        }
        // Already up: nothing moves.
        if (c.alreadyUp) {
            EXPECT_EQ(stage->numChildren(), children);
            EXPECT_EQ(stage->getChildAt(children - 1)->name(), "above");
        }
        if (c.module == Module::Missing) {
            EXPECT_EQ(count("RetentionManager: Error loading overlay"), 1u);
        }
        // The case with "showEmailAd,false" passes here too: the module is still loaded, and just
        // the showing is refused. With no setting there is no load and so no message.
        if (c.module == Module::Loaded && c.eml) {
            EXPECT_EQ(count("RetentionManager: optIn Overlay load complete"), 1u);
        }
        // Ends this case's manager before the stage is emptied; the lines are cleared because the
        // message counts expect exactly 1 in each case.
        RetentionManager::reset();
        stage->removeChildren();
        debug.clear();
    }
}

TEST_F(RetentionManagerTest, AFailedModuleStillLeavesTheMenuButtonWorking) {
    use({{"eml", "true"}});
    packageSignUp("l", "");
    // Must be listening before make(), since the load fails while make() pumps the loop.
    rt::TraceCapture trace;
    RetentionManager& m = make();
    EXPECT_NE(trace.errorText().find("the e-mail sign-up overlay could not be loaded: newsletterSignUp-l.mod"),
              std::string::npos)
        << trace.errorText();
    RetentionManager::receiveGameState("main_menu");
    // The button does not depend on the overlay module, so the event and the mail come as usual
    // after the failed load.
    click(m.emailButton());
    EXPECT_EQ(tracked->events, Lines{"EmailOpenedFromMenu"});
    EXPECT_EQ(links->opened.size(), 1u);
}

TEST_F(RetentionManagerTest, TheOverlayIsScaledToTheStageWhenForced) {
    struct Case {
        const char* orientation;
        const char* stg;
        int width, height;
        double scaleX, scaleY;
    };
    // The base is 1024 x 600 in landscape and 600 x 1024 in portrait. So 1280 x 720 gives 1280 /
    // 1024 = 1.25 and 720 / 600 = 1.2, and portrait 900 x 1536 gives 900 / 600 = 1.5 and 1536 /
    // 1024 = 1.5.
    const Case cases[] = {
        {"landscape", "noScaleForced", 2048, 1200, 2, 2},
        {"landscape", "noScaleForced", 1280, 720, 1.25, 1.2},
        {"portrait", "noScaleForced", 900, 1536, 1.5, 1.5},
        {"landscape", "showAll", 2048, 1200, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.orientation) + " " + c.stg + " " + std::to_string(c.width));
        QVGameWrapper::ORIENTATION = c.orientation;
        // The module file is chosen by orientation, and the fixture has packaged just the
        // landscape one, so the portrait case needs its own or its load would fail.
        packageSignUp(c.orientation[0] == 'l' ? "l" : "p", "PlainSignUp");
        use({{"eml", "true"}, {"stg", c.stg}});
        stage->setWindowSize(c.width, c.height);
        RetentionManager& m = make();
        ASSERT_TRUE(RetentionManager::showEmailSignUpAd());
        EXPECT_DOUBLE_EQ(m.signUpOverlay()->scaleX(), c.scaleX);
        EXPECT_DOUBLE_EQ(m.signUpOverlay()->scaleY(), c.scaleY);
        RetentionManager::reset();
    }
}

// The walk looks at every child of the root and, before going on, inside the first child only.
TEST_F(RetentionManagerTest, TheButtonWalkGoesDownTheFirstChildOnly) {
    // At the root the walk meets "panel" and "buttons", neither of them a button. It then goes
    // through "panel" into "inner" and finds btn_signUp. The btn_noThanks sits inside the second
    // child, where the walk does not look, so it stays unbound.
    signUpRoots()["Nested"] = [] {
        auto root = std::make_shared<rt::Sprite>();
        auto first = named("panel");
        auto deeper = named("inner");
        deeper->addChild(named("btn_signUp"));
        first->addChild(deeper);
        root->addChild(first);
        auto second = named("buttons");
        second->addChild(named("btn_noThanks"));
        root->addChild(second);
        return root;
    };
    // The same buttons in the opposite order to the plain overlay, with a button itself as the
    // first child.
    signUpRoots()["TopLevel"] = [] {
        auto root = std::make_shared<rt::Sprite>();
        root->addChild(named("btn_noThanks"));
        root->addChild(named("btn_signUp"));
        return root;
    };
    struct Case {
        const char* root;
        const char* signUpPath;    // names from the root, "/" between
        const char* noThanksPath;
        bool signUpBound, noThanksBound;
    };
    const Case cases[] = {
        {"TopLevel", "btn_signUp", "btn_noThanks", true, true},
        {"Nested", "panel/inner/btn_signUp", "buttons/btn_noThanks", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        packageSignUp("l", c.root);
        use({{"eml", "true"}});
        RetentionManager& m = make();
        // Follows an explicit path from the overlay, so the test can also click a button that the
        // manager's own walk misses. A name that leads nowhere, or a step into something that is
        // no container, gives null, and click() then fails the test.
        auto find = [&](const std::string& path) {
            std::shared_ptr<rt::DisplayObject> at = m.signUpOverlay();
            size_t start = 0;
            while (at && start <= path.size()) {
                size_t end = path.find('/', start);
                if (end == std::string::npos) end = path.size();
                auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(at);
                at = container ? container->getChildByName(path.substr(start, end - start)) : nullptr;
                start = end + 1;
            }
            return at;
        };
        ASSERT_TRUE(RetentionManager::showEmailSignUpAd());
        click(find(c.noThanksPath));
        // An unbound button leaves the event list empty, and back() on an empty vector is
        // undefined, so emptiness is tested first.
        EXPECT_EQ(!tracked->events.empty() && tracked->events.back() == "EmailCancelledFromAd", c.noThanksBound);
        EXPECT_EQ(onStage(m.signUpOverlay()), !c.noThanksBound);
        tracked->events.clear();
        // Works after either outcome: a closed overlay is shown again, and one left up by the
        // unbound button answers true as it stands.
        ASSERT_TRUE(RetentionManager::showEmailSignUpAd());
        click(find(c.signUpPath));
        EXPECT_EQ(tracked->events, c.signUpBound ? Lines{"EmailOpenedFromAd"} : Lines{});
        EXPECT_EQ(onStage(m.signUpOverlay()), !c.signUpBound);
        RetentionManager::reset();
    }
}

// A game drawn by the GPU framework takes no touches while the overlay is up.
TEST_F(RetentionManagerTest, TheOverlayBlocksAGpuFrameworkGameUntilItCloses) {
    qvgamewrapper::testing::GpuFrameworkGame game;
    auto touchable = [&] { return game.touchable(); };

    use({{"eml", "true"}});
    RetentionManager& m = make();
    // Both rounds use one manager, so the second also shows that the game is blocked again after
    // it has been released once.
    for (const char* button : {"btn_signUp", "btn_noThanks"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(RetentionManager::showEmailSignUpAd());
        EXPECT_FALSE(touchable());
        clickChild(m.signUpOverlay(), button);
        EXPECT_TRUE(touchable());
    }
}

}  // namespace
}  // namespace services::testing
