// Where and when overlays show: alignment, scaling, the show rule, the initial menu and layers.
#include "tests/qvgamewrapper/overlays/OverlayFixture.h"

#include "runtime/display/Stage.h"

namespace qvgamewrapper::overlays::testing {
namespace {

// The config of the shipped notifyDynamic document.
const std::string kNotifyDynamicConfig =
    R"(type="overlay" visibleOn="game_end,main_menu" width="450" height="135" alignX="right" alignY="top")";
// Goes inside the promotion beside the config. The braces around notifyChannel mark a name to be
// looked up in the config variables, so the variable that picks menu 101 or 102 can differ from
// game to game.
const std::string kNotifyDynamicInside =
    R"(<background type="none"/><initialMenu type="determinedByVariable" varName="{notifyChannel}" ifTrue="101" ifFalse="102"/>)";

class OverlayRules : public OverlayFixture {
public:
    // Packages the module without registering it; a test still has to call registerOverlay and let
    // the load run.
    void packageNotifyDynamic() { packageOverlay("notifyDynamic", promotion(kNotifyDynamicConfig, kNotifyDynamicInside)); }
};

// Registers all the rows before a single load, then compares where each overlay's menus ended up.
// A registration reads name, vertical word, horizontal word. As soon as it gives an alignment, the
// document's own alignment is left aside, even for the axis the registration doesn't mention.
TEST_F(OverlayRules, MenusArePlacedByTheRegistrationsAlignmentOrElseTheDocuments) {
    struct Row {
        std::string registration;
        std::string config;
        std::string at;
    };
    // The expected places follow from a frame of 1024 x 600. Right is 1024 - 450 = 574 and bottom
    // is 600 - 135 = 465. Centring a 200 x 100 menu gives (1024 - 200) / 2 = 412 and (600 - 100) /
    // 2 = 250. Where no word applies to an axis, its coordinate is 0.
    const std::vector<Row> rows = {
        // The only alignment given is the vertical one; the document's "right" is not used.
        {"x,bottom", R"(width="450" height="135" alignX="right" alignY="top")", "(0, 465)"},
        // No size in the document: centred on the middle of the frame.
        {"notifyHiddenObject,center,center", R"(alignX="left")", "(512, 300)"},
        {"notifyDynamic", R"(width="450" height="135" alignX="right" alignY="top")", "(574, 0)"},
        {"y", R"(width="200" height="100" alignX="center" alignY="center")", "(412, 250)"},
        {"z,top,right", R"(width="200" height="100" alignX="center" alignY="bottom")", "(824, 0)"},
        // Words compare exactly.
        {"w", R"(width="200" height="100" alignX="Right" alignY="BOTTOM")", "(0, 0)"},
    };
    for (const Row& row : rows) {
        // The name is the text before the first comma. Without a comma find returns npos, and
        // substr then yields the whole registration.
        const std::string name = row.registration.substr(0, row.registration.find(','));
        packageOverlay(name, promotion(row.config));
        OverlayManager::registerOverlay(row.registration);
    }
    loadAll();
    // A second pass is needed because the size and alignment come from the documents, which are
    // there only after the load.
    for (const Row& row : rows) {
        const std::string name = row.registration.substr(0, row.registration.find(','));
        EXPECT_EQ(menusAt(name), row.at) << row.registration;
    }
    EXPECT_TRUE(debugged("registering overlay:notifyHiddenObject,center,center"));
}

TEST_F(OverlayRules, PortraitUsesTheTallFrame) {
    QVGameWrapper::ORIENTATION = "portrait";
    packageOverlay("tall", promotion(R"(width="450" height="135" alignX="right" alignY="bottom")"));
    OverlayManager::registerOverlay("tall");
    loadAll();
    // The frame is turned to 600 x 1024, so right is 600 - 450 = 150 and bottom is 1024 - 135 =
    // 889.
    EXPECT_EQ(menusAt("tall"), "(150, 889)");
}

TEST_F(OverlayRules, ForcedNoScaleScalesTheOverlayToTheStage) {
    settings({{"stg", "noScaleForced"}});
    stage->setScaleMode("noScale");
    // Twice the 1024 x 600 design frame in both directions, hence the factor of 2 expected for x
    // and y.
    stage->setWindowSize(2048, 1200);
    packageNotifyDynamic();
    OverlayManager::registerOverlay("notifyDynamic");
    loadAll();
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    auto container = overlay("notifyDynamic")->container();
    EXPECT_DOUBLE_EQ(container->scaleX(), 2);
    EXPECT_DOUBLE_EQ(container->scaleY(), 2);
    EXPECT_TRUE(debugged("Scaling Overlay. x:2 y:2"));
    // The menus' place is in design units, inside the scaled container: (574, 0) lands at (1148, 0).
    auto at = overlay("notifyDynamic")->menuSwitcher()->display()->localToGlobal({0, 0});
    EXPECT_DOUBLE_EQ(at.x, 1148);
    EXPECT_DOUBLE_EQ(at.y, 0);
}

// The counterpart of the test above: same stage mode and same window, but without the "stg"
// setting. The stage's own "noScale" is not enough to scale the container.
TEST_F(OverlayRules, WithoutForcedNoScaleTheOverlayIsNotScaled) {
    stage->setScaleMode("noScale");
    stage->setWindowSize(2048, 1200);
    packageNotifyDynamic();
    OverlayManager::registerOverlay("notifyDynamic");
    loadAll();
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    EXPECT_DOUBLE_EQ(overlay("notifyDynamic")->container()->scaleX(), 1);
    EXPECT_EQ(debugCount("Scaling Overlay"), 0u);
}

// The steps run on the same two overlays and build on each other. The first step has to be
// "main_menu", because "sticky" must be shown once before its staying up can be observed; none of
// the locations after it is in its list.
TEST_F(OverlayRules, AnOverlayShowsExactlyAtTheLocationsItLists) {
    packageNotifyDynamic();
    packageOverlay("sticky", promotion(R"(visibleOn="main_menu" autoHide="false")"));
    OverlayManager::registerOverlay("notifyDynamic");
    OverlayManager::registerOverlay("sticky");
    loadAll();
    struct Step {
        std::string location;
        bool notifyDynamic, sticky;
    };
    // The fourth row shows that an overlay hidden by a location comes back when a listed one is
    // reported. The row after it differs by a trailing space alone, and the next one passes the
    // whole list as if it were a single location; neither matches.
    const std::vector<Step> steps = {
        {"main_menu", true, true},
        {"playing", false, true},       // sticky's autoHide "false" keeps it up
        {"Main_Menu", false, true},     // case counts
        {"game_end", true, true},
        {"game_end ", false, true},     // no trimming
        {"main_menu,game_end", false, true},
        {"", false, true},
    };
    for (const Step& s : steps) {
        OverlayManager::checkOverlaysWithGameLocation(s.location);
        // The location is quoted in the failure message so that a trailing space or an empty text
        // can be seen.
        EXPECT_EQ(overlay("notifyDynamic")->showing(), s.notifyDynamic) << '"' << s.location << '"';
        EXPECT_EQ(overlay("sticky")->showing(), s.sticky) << '"' << s.location << '"';
    }
    EXPECT_TRUE(debugged("Check overlay with location of:playing"));
    EXPECT_TRUE(debugged("game location:playing"));
    EXPECT_TRUE(debugged("notifyDynamic Check Overlay false"));
    EXPECT_TRUE(debugged("sticky Check Overlay true"));
}

// A missing visibleOn is an empty list of locations, not a list holding the empty text, so
// reporting "" doesn't show the overlay either.
TEST_F(OverlayRules, AnOverlayWithoutVisibleOnShowsNowhere) {
    packageOverlay("nowhere", promotion(R"(width="10")"));
    OverlayManager::registerOverlay("nowhere");
    loadAll();
    for (const char* location : {"main_menu", "", "notSetYet"}) {
        OverlayManager::checkOverlaysWithGameLocation(location);
        EXPECT_FALSE(overlay("nowhere")->showing()) << location;
    }
}

// All three overlays have the same document text and differ in name alone, so the different
// outcome at the end depends on the name.
TEST_F(OverlayRules, ClosedByThePlayerTheNotificationOverlaysStayClosedOthersComeBack) {
    for (const char* name : {"notifyDynamic", "notifyHiddenObject", "promo"})
        packageOverlay(name, promotion(R"(visibleOn="main_menu,game_end")"));
    for (const char* name : {"notifyDynamic", "notifyHiddenObject", "promo"}) OverlayManager::registerOverlay(name);
    loadAll();
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    // Uses both closing verbs, "closeOverlay" and "close", which take the overlay's name as their
    // argument and have the same effect here.
    assets::ActionManager::doAction("closeOverlay,notifyDynamic;close,notifyHiddenObject;closeOverlay,promo");
    for (const char* name : {"notifyDynamic", "notifyHiddenObject", "promo"}) {
        EXPECT_FALSE(overlay(name)->showing()) << name;
        // The flag is set for "promo" as well, so being closed by the player doesn't by itself
        // keep an overlay hidden. What differs is how the next location report treats it.
        EXPECT_TRUE(overlay(name)->closedByUser()) << name;
    }
    // Reports a different listed location first and then the original one, so the notification
    // overlays are shown to stay closed both on a change of location and on a return.
    OverlayManager::checkOverlaysWithGameLocation("game_end");
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    EXPECT_FALSE(overlay("notifyDynamic")->showing());
    EXPECT_FALSE(overlay("notifyHiddenObject")->showing());
    EXPECT_TRUE(overlay("promo")->showing());
}

// The two "twin" registrations share one module but make two separate overlays, placed at index 0
// and 2 with "other" between them. Closing by name has to go through the whole list and not stop
// at the first match.
TEST_F(OverlayRules, ClosingANameClosesEveryOverlayOfItAndAnUnknownNameNothing) {
    packageOverlay("twin", promotion(R"(visibleOn="main_menu")"));
    packageOverlay("other", promotion(R"(visibleOn="main_menu")"));
    OverlayManager::registerOverlay("twin");
    OverlayManager::registerOverlay("other");
    OverlayManager::registerOverlay("twin,bottom");
    loadAll();
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    assets::ActionManager::doAction("closeOverlay,nobody");
    // After closing an unknown name all three are still up, which also confirms the starting state
    // for the next close.
    for (const auto& o : OverlayManager::overlays()) EXPECT_TRUE(o->showing()) << o->overlayName();
    assets::ActionManager::doAction("close,twin");
    const auto all = OverlayManager::overlays();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_FALSE(all[0]->showing());
    EXPECT_TRUE(all[1]->showing());
    EXPECT_FALSE(all[2]->showing());
}

// Follows two overlays that load one after the other. An overlay that is not loaded keeps just the
// latest location and acts on it when its module arrives; a loaded one acts on each report at
// once.
TEST_F(OverlayRules, LocationsBeforeTheLoadWaitAndOnlyTheLastCounts) {
    packageNotifyDynamic();
    packageOverlay("quickLaunch", promotion(R"(visibleOn="showQuickLaunchSettingsOverlay")"));
    OverlayManager::registerOverlay("notifyDynamic");
    OverlayManager::registerOverlay("quickLaunch");
    // Overwritten by the next report before anything has loaded, so notifyDynamic comes up for
    // "main_menu" when it arrives.
    OverlayManager::checkOverlaysWithGameLocation("playing");
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    frames(2);  // notifyDynamic has loaded, quickLaunch not yet
    EXPECT_TRUE(overlay("notifyDynamic")->showing());
    EXPECT_FALSE(overlay("quickLaunch")->loaded());
    // quickLaunch would show here if it were loaded. The "game_end" that follows replaces this
    // location while it waits, so it stays hidden after the load and adds nothing to the rendered
    // menus. The same report hides notifyDynamic, which "game_end" then shows again.
    OverlayManager::checkOverlaysWithGameLocation("showQuickLaunchSettingsOverlay");
    OverlayManager::checkOverlaysWithGameLocation("game_end");
    loadAll();
    EXPECT_FALSE(overlay("quickLaunch")->showing());
    EXPECT_EQ(overlay("quickLaunch")->currentLocation(), "game_end");
    // notifyDynamic, loaded, acted on both: "game_end" is one of its locations too.
    EXPECT_EQ(rendered, (Strings{"notifyDynamic 102", "notifyDynamic 102"}));
}

TEST_F(OverlayRules, ALocationReportedBeforeTheLoadShowsTheOverlayOnceItArrives) {
    packageOverlay("quickLaunch", promotion(R"(visibleOn="showQuickLaunchSettingsOverlay")"));
    OverlayManager::registerOverlay("quickLaunch");
    // The overlay exists from its registration on, before its module has loaded, and starts with a
    // marker value in place of a location.
    EXPECT_EQ(overlay("quickLaunch")->currentLocation(), XMLOverlay::kLocationNotSet);
    OverlayManager::checkOverlaysWithGameLocation("showQuickLaunchSettingsOverlay");
    EXPECT_FALSE(overlay("quickLaunch")->showing());
    loadAll();
    EXPECT_TRUE(overlay("quickLaunch")->showing());
    EXPECT_EQ(rendered, (Strings{"quickLaunch root"}));
}

// Reporting the same location twice renders the menu twice, which lets changed variables take
// effect, but leaves the container at its index on the stage.
TEST_F(OverlayRules, ShowingTwiceRebuildsTheMenuAndKeepsTheLayer) {
    packageNotifyDynamic();
    OverlayManager::registerOverlay("notifyDynamic");
    loadAll();
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    EXPECT_EQ(stageIndex("notifyDynamic"), 1);
    stage->addChild(std::make_shared<rt::Sprite>());  // something shown above meanwhile
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    // Had the second show added the container afresh on top, it would now lie above the sprite and
    // its index would have grown.
    EXPECT_EQ(stageIndex("notifyDynamic"), 1);
    EXPECT_EQ(rendered, (Strings{"notifyDynamic 102", "notifyDynamic 102"}));
    // The total includes the sprite added above and pins that showing again puts no second
    // container on the stage.
    EXPECT_EQ(stage->numChildren(), 4);
}

TEST_F(OverlayRules, TheInitialMenuFollowsTheVariableNamedThroughTheConfigVariables) {
    // Pairs are separated by "|", with name and value split at the comma. {notifyChannel} in the
    // document therefore stands for chan_pets, which is the variable set further down.
    GameConfig::loadVariables("notifyChannel,chan_pets|channelName,pet");
    packageNotifyDynamic();
    // An attribute named after the location does not choose the menu.
    packageOverlay("plain", promotion(R"(visibleOn="main_menu" defaultMenu="start" main_menu="elsewhere")"));
    packageOverlay("rooted", promotion(R"(visibleOn="main_menu")"));
    // Only "determinedByVariable" is acted on.
    packageOverlay("other", promotion(R"(visibleOn="main_menu" defaultMenu="d")",
                                      R"(<initialMenu type="byVariable" varName="x" ifTrue="t" ifFalse="f"/>)"));
    // The order of registration is also the order in which the overlays render, and the expected
    // list below relies on it.
    for (const char* name : {"notifyDynamic", "plain", "rooted", "other"}) OverlayManager::registerOverlay(name);
    loadAll();
    OverlayManager::checkOverlaysWithGameLocation("main_menu");  // unset: ifFalse
    OverlayVariables::set("chan_pets", "true");
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    OverlayVariables::set("chan_pets", "True");  // only the text "true" counts
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    // Three reports of four menus each. notifyDynamic goes 102, 101, 102 as its variable is unset,
    // "true" and "True". The others repeat themselves: "plain" and "other" use their defaultMenu,
    // and "rooted", having none, falls back to "root".
    EXPECT_EQ(rendered, (Strings{"notifyDynamic 102", "plain start", "rooted root", "other d", "notifyDynamic 101",
                                 "plain start", "rooted root", "other d", "notifyDynamic 102", "plain start",
                                 "rooted root", "other d"}));
    EXPECT_TRUE(debugged("notifyDynamic Showing Menu 101"));
}

TEST_F(OverlayRules, ThePlayersChoiceGoesIntoTheDeviceSharedObjectAndIsFlushed) {
    GameConfig::loadVariables("notifyChannel,chan_pets");
    // Makes the device's shared object available. Without this call there is no instance, as the
    // next test asserts, and a choice would not reach the storage.
    services::DeviceSharedObject::prefetch("dev-1", "com.example.game", "desktop");
    packageNotifyDynamic();
    OverlayManager::registerOverlay("notifyDynamic");
    loadAll();
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    // What the panel's button does on menu "102".
    assets::ActionManager::doAction(GameConfig::replaceText("showMenunotifyDynamic,101;setVar,{notifyChannel},true"));
    // replaceText has turned {notifyChannel} into chan_pets before the action ran, so the value is
    // found under the replaced name.
    EXPECT_EQ(services::DeviceSharedObject::instance()->data()->get("chan_pets").toText(), "true");
    // Leaving for "playing" hides the overlay; "game_end" shows it again and chooses the menu
    // anew. The third rendered entry is 101 because the choice was stored, not because the old
    // menu was still up.
    OverlayManager::checkOverlaysWithGameLocation("playing");
    OverlayManager::checkOverlaysWithGameLocation("game_end");
    EXPECT_EQ(rendered, (Strings{"notifyDynamic 102", "notifyDynamic 101", "notifyDynamic 101"}));
    // The flush wrote the device's storage.
    const auto file = root_ / "storage" / (services::DeviceSharedObject::instance()->storageName() + ".json");
    // Reads the file itself rather than asking the instance, which would hold the value even if
    // nothing had been written. A file that can't be opened gives an empty string, and the search
    // then fails with the path in the message.
    std::ifstream in(file);
    std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(stored.find("\"chan_pets\""), std::string::npos) << file;
}

TEST_F(OverlayRules, WithoutTheDeviceSharedObjectChoicesLiveForTheRun) {
    packageOverlay("notifyHiddenObject",
                   promotion(R"(visibleOn="main_menu")",
                             R"(<initialMenu type="determinedByVariable" varName="notifyHiddenObject" ifTrue="101" ifFalse="102"/>)"));
    OverlayManager::registerOverlay("notifyHiddenObject");
    loadAll();
    // A precondition: if an earlier test had left an instance behind, the value could come from
    // there and the test would prove nothing.
    ASSERT_FALSE(services::DeviceSharedObject::instance());
    assets::ActionManager::doAction("setVar,notifyHiddenObject,true");
    EXPECT_EQ(OverlayVariables::get("notifyHiddenObject"), "true");
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    EXPECT_EQ(rendered, (Strings{"notifyHiddenObject 101"}));
    // With no shared object behind them, the variables are gone after this reset. The next report
    // finds none and takes ifFalse, menu 102.
    OverlayVariables::reset();  // a new run
    OverlayManager::checkOverlaysWithGameLocation("main_menu");
    EXPECT_EQ(rendered, (Strings{"notifyHiddenObject 101", "notifyHiddenObject 102"}));
}

}  // namespace
}  // namespace qvgamewrapper::overlays::testing
