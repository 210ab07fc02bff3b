// The more-games screen: its page address, the routing of the page's location changes, its
// picture and web modes, errors, and what happens to events that arrive once it is gone.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qvgamewrapper/MoreGamesShim.h"
#include "qvgamewrapper/MoreGamesShimFactory.h"
#include "qvgamewrapper/WrapperBundle.h"
#include "qvgamewrapper/ui/InlineCommand.h"
#include "runtime/display/Bitmap.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/modules/CodeBundleRegistry.h"
#include "runtime/modules/Loader.h"
#include "runtime/storage/FileStore.h"
#include "runtime/text/TextField.h"
#include "tests/qvgamewrapper/moregames/ScreenFixture.h"

namespace qvgamewrapper {
namespace {

using testing::Lines;

// Keeps the screen under test together with its context and a count of close commands. While a
// screen is shown, both the stage and shim refer to it, and a close drops both, even in the middle
// of a web view callback. After a close, tests may therefore look only at closes, the stage and
// the view they hold themselves.
class MoreGamesShimTest : public testing::ScreenFixture {
protected:
    // A screen over the whole stage whose close command removes it from the stage and drops
    // it, as the app controller does.
    std::shared_ptr<MoreGamesShim> make(std::shared_ptr<AppContext> ctx, const std::string& newBaseUrl = "") {
        context = std::move(ctx);
        auto close = std::make_shared<ui::InlineCommand>("Close", [this](const rt::ValueList&) {
            ++closes;
            // The stage's reference goes first, since removeChild needs the pointer that the reset
            // below clears. A screen that was never added has no parent and is only dropped.
            if (shim && shim->parent()) shim->parent()->removeChild(shim.get());
            shim.reset();
        });
        // The area is read from the stage at this moment, so a test that resizes the window has to
        // do so before calling make.
        const rt::Rectangle area{stage->x(), stage->y(), static_cast<double>(stage->stageWidth()),
                                 static_cast<double>(stage->stageHeight())};
        shim = std::make_shared<MoreGamesShim>(area, close, context, "G", newBaseUrl);
        return shim;
    }
    // An open screen in web mode on the Google Play context and its web view.
    std::shared_ptr<rt::ScriptedWebView> openWeb() {
        auto ctx = AppContext::googlePlayContext();
        // "default" adds no word of its own to the page address, which keeps it equal to
        // pageAddress().
        ctx->developer = "default";
        make(ctx);
        // The page starts loading when the screen is added to the stage, not when it is
        // constructed.
        stage->addChild(shim);
        return webViews->last();
    }
    std::string pageAddress() const { return std::string(kMoreGamesBase) + "//v/2/googleplay/G/"; }

    std::shared_ptr<AppContext> context;
    // Null after a close, so check it before use.
    std::shared_ptr<MoreGamesShim> shim;
    int closes = 0;
};

// Addresses from the edge cases: a standard base B/ (ending in a slash) gives a doubled slash,
// an alternative base without one a single slash.
TEST_F(MoreGamesShimTest, PageAddressFollowsDeveloperWordAndBase) {
    struct Case {
        std::optional<std::string> developer;
        std::string newBase;
        std::string expected;
    };
    // "kids" becomes one more path segment, "default" adds none, and a developer that was never
    // set shows up as the literal word null.
    const std::vector<Case> cases = {
        {"default", "", "https://games.example//v/2/googleplay/G/"},
        {"kids", "", "https://games.example//v/2/googleplay/G/kids/"},
        {std::nullopt, "", "https://games.example//v/2/googleplay/G/null/"},
        {"default", "https://pc.example/games", "https://pc.example/games/v/2/googleplay/G/"},
    };
    for (const Case& c : cases) {
        auto ctx = AppContext::googlePlayContext();
        ctx->developer = c.developer;
        debug.clear();
        EXPECT_EQ(MoreGamesShim::createUrl(*ctx, "G", c.newBase), c.expected);
        // Exactly one debug line per address; debug is cleared in each round so that earlier lines
        // do not count.
        EXPECT_EQ(debug, (Lines{"MoreGames URL: " + c.expected}));
    }
    // The screen loads exactly that address.
    auto view = openWeb();
    ASSERT_TRUE(view);
    EXPECT_EQ(shim->remoteURL(), pageAddress());
    EXPECT_EQ(view->loads, (Lines{pageAddress()}));
}

// navigate returns whether the view may go on to the address. There are four outcomes: the screen
// closes, the address opens outside, the page's own address proceeds inside the view, or the link
// is dropped with a debug line.
TEST_F(MoreGamesShimTest, LocationChangesCloseGoOutOrStay) {
    struct Case {
        std::string location;
        bool proceeds;
        bool closes;
        Lines opened;
    };
    const std::string own = std::string(kMoreGamesBase) + "//v/2/googleplay/G/";
    // Close addresses match in any letter case, but the page's own address must match exactly. In
    // capitals it is treated as a foreign link and opened outside.
    std::string ownUpper = own;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& ch : ownUpper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // A close address needs the right scheme and nothing but the bare host: with the path /games,
    // or with https instead of http, the same host is an ordinary outside link.
    const std::vector<Case> cases = {
        {"HTTP://CLOSE.EXAMPLE", false, true, {}},
        {"http://Close.Example/", false, true, {}},
        {"WRAPPER://CLOSE/", false, true, {}},
        {"http://close.example/games", false, false, {"http://close.example/games"}},
        {"https://close.example/", false, false, {"https://close.example/"}},
        {"https://store.example/app?id=1", false, false, {"https://store.example/app?id=1"}},
        {own, true, false, {}},
        {ownUpper, false, false, {ownUpper}},
        {"javascript:x", false, false, {}},
        {"file:///x", false, false, {}},
        {"intent://x", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        closes = 0;
        opener->opened.clear();
        debug.clear();
        // A new screen for each address, because a closing one is destroyed.
        auto view = openWeb();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->navigate(c.location), c.proceeds);
        EXPECT_EQ(closes, c.closes ? 1 : 0);
        EXPECT_EQ(shim == nullptr, c.closes) << "a closed screen is off the stage and dropped";
        EXPECT_EQ(opener->opened, c.opened);
        // Reached by the javascript, file and intent rows, which neither close nor open anything
        // and so must at least leave a line.
        if (!c.proceeds && !c.closes && c.opened.empty()) {
            EXPECT_TRUE(heard("MoreGamesShim: link not opened, its scheme is not allowed: " + c.location));
        }
        // Screens that survived their address are taken off by hand, so the next round starts with
        // an empty stage.
        if (shim) {
            stage->removeChild(shim.get());
            shim.reset();
        }
    }
}

// An address with nothing after its scheme must not pass for a close address when no close host is
// set. It does not proceed either; only the wrapper's own address still closes.
TEST_F(MoreGamesShimTest, WithoutACloseHostOnlyTheWrapperAddressCloses) {
    addresses("", "");
    auto view = openWeb();
    EXPECT_FALSE(view->navigate("http://"));
    EXPECT_FALSE(view->navigate("http:///"));
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(view->navigate("wrapper://close/"));
    EXPECT_EQ(closes, 1);
}

// The loc setting forces picture mode although a web view is available and the context offers the
// page. The picture file, setting, server address and data API all have to be in place before the
// screen goes on the stage, since that is when it loads and logs.
TEST_F(MoreGamesShimTest, LocationSettingShowsThePictureOnAnOnlineContextAndLogsTheStatAtTheServer) {
    testing::PackagedFolder packaged;
    packaged.writePicture(MoreGamesShim::kLandscapePicture, 64, 48);
    settings(R"(<text lang="loc">true</text>)");
    addresses("<gameData>" + server.base() + "</gameData>");
    services::QVGameDataAPI::init("G", "D", "googleplay");
    auto ctx = AppContext::googlePlayContext();
    ASSERT_TRUE(ctx->useMoreGames);
    make(ctx);
    stage->addChild(shim);

    ASSERT_TRUE(webViews->last()) << "the view is made, but not used in picture mode";
    EXPECT_TRUE(webViews->last()->loads.empty());
    ASSERT_TRUE(shim->pictureLoader());
    // The request travels to a real local server, so the loop has to be pumped until it arrives.
    ASSERT_TRUE(pumpUntilRequests(1));
    const auto request = server.requests().at(0);
    // The query is cut off so that only the path is compared; the parameters are checked on their
    // own.
    EXPECT_EQ(request.target.substr(0, request.target.find('?')), "/api/logStat");
    EXPECT_EQ(request.params.find("stat")->second, "3");
    EXPECT_EQ(request.params.count("data"), 0u);

    // The picture arrived; a tap on it closes the screen.
    auto picture = std::dynamic_pointer_cast<rt::Bitmap>(shim->pictureLoader()->content());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->bitmapData()->width(), 64);
    // The point is inside the 64 by 48 picture.
    tap(10, 10);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(shim);
    EXPECT_EQ(stage->numChildren(), 0);
}

// Covers the two ways into picture mode, having no web view and a store without the pages, then
// the choice by orientation and the scaling.
TEST_F(MoreGamesShimTest, PictureModeChoosesThePictureAndScale) {
    struct Case {
        const char* what;
        bool webViews;
        bool useMoreGames;
        std::string orientation;
        int stageWidth, stageHeight;
        const char* stg;
        std::string picture;
        double scaleX, scaleY;
    };
    // Only noScaleForced scales, and each axis on its own, against the picture's size: 2048 / 1024
    // = 2 and 1200 / 600 = 2 in landscape, 300 / 600 = 0.5 and 768 / 1024 = 0.75 in portrait.
    // "exactFit" at the same window size stays at 1.
    const std::vector<Case> cases = {
        {"no web view", false, true, "landscape", 1024, 600, nullptr, "moregamesL.jpg", 1, 1},
        {"store without the pages", true, false, "landscape", 1024, 600, nullptr, "moregamesL.jpg", 1, 1},
        {"portrait", false, true, "portrait", 600, 1024, nullptr, "moregamesP.jpg", 1, 1},
        {"forced scale, landscape", false, true, "landscape", 2048, 1200, "noScaleForced", "moregamesL.jpg", 2, 2},
        {"forced scale, portrait", false, true, "portrait", 300, 768, "noScaleForced", "moregamesP.jpg", 0.5, 0.75},
        {"another scale mode", false, true, "landscape", 2048, 1200, "exactFit", "moregamesL.jpg", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::SystemPorts::setWebViews(c.webViews ? webViews : nullptr);
        // Drops the stg value of the round before, which would otherwise scale a row that sets
        // none.
        ALSettings::reset();
        if (c.stg) settings(std::string("<text lang=\"stg\">") + c.stg + "</text>");
        QVGameWrapper::ORIENTATION = c.orientation;
        stage->setWindowSize(c.stageWidth, c.stageHeight);
        auto ctx = AppContext::googlePlayContext();
        ctx->useMoreGames = c.useMoreGames;
        make(ctx);
        stage->addChild(shim);
        ASSERT_TRUE(shim->pictureLoader());
        // The address tells which picture was chosen even though no picture file is supplied here.
        EXPECT_EQ(shim->pictureLoader()->contentLoaderInfo()->url(), c.picture);
        EXPECT_DOUBLE_EQ(shim->scaleX(), c.scaleX);
        EXPECT_DOUBLE_EQ(shim->scaleY(), c.scaleY);
        if (c.webViews) {
            // With web views available one is still created, but nothing is loaded into it.
            EXPECT_TRUE(webViews->last()->loads.empty());
        }
        stage->removeChild(shim.get());
        shim.reset();
    }
}

TEST_F(MoreGamesShimTest, MissingPictureLeavesTheGreyScreenThatATapDoesNotClose) {
    // The folder is left empty, so the picture cannot be found.
    testing::PackagedFolder packaged;
    rt::SystemPorts::setWebViews(nullptr);
    make(AppContext::desktopContext());
    stage->addChild(shim);
    // Gives the loader time to report its failure.
    frames(3);
    EXPECT_TRUE(heardStart("More games picture not shown: "));
    tap(10, 10);
    // The tap closes on a picture that arrived or after a page error, but not here, so the screen
    // stays on the stage.
    EXPECT_EQ(closes, 0);
    ASSERT_TRUE(shim);
    EXPECT_EQ(shim->parent(), stage.get());
}

TEST_F(MoreGamesShimTest, GpuRenderModeLeavesTheLetterboxBandsUncovered) {
    struct Case {
        std::string renderMode;
        rt::Rectangle area;
        std::string line;
    };
    // With an offset of 12 the gpu mode leaves a band at the top and the bottom: 600 - 2 * 12 =
    // 576. The cpu mode ignores the offset and covers the stage.
    const std::vector<Case> cases = {
        {"gpu", {0, 12, 1024, 576}, "Web rect:(x=0, y=12, w=1024, h=576)"},
        {"cpu", {0, 0, 1024, 600}, "Web rect:(x=0, y=0, w=1024, h=600)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderMode);
        QVGameWrapper::renderMode = c.renderMode;
        debug.clear();
        auto ctx = AppContext::googlePlayContext();
        ctx->yOffset = 12;
        // The screen is not added to the stage in this test, so the area, the view port and the
        // status text are settled in the constructor, and yOffset has to be set before it.
        make(ctx);
        EXPECT_EQ(shim->pageArea(), c.area);
        EXPECT_EQ(webViews->last()->viewPort(), c.area);
        EXPECT_TRUE(heard(c.line));
        // The status text spans the area, its top at the area's middle.
        EXPECT_EQ(shim->statusText()->x(), c.area.x);
        // Both rows come to 300: 12 + 576 / 2 and 0 + 600 / 2.
        EXPECT_EQ(shim->statusText()->y(), c.area.y + c.area.height / 2);
        EXPECT_EQ(shim->statusText()->width(), c.area.width);
        shim.reset();
    }
}

TEST_F(MoreGamesShimTest, CompletionAttachesOnceWithTitleAndLocationFromTheEvent) {
    auto view = openWeb();
    EXPECT_EQ(shim->statusText()->text(), "Loading...");
    // The view stays off the stage while the page loads, leaving the status text in sight.
    EXPECT_FALSE(view->attached());
    view->complete("Our games", "https://games.example/page");
    EXPECT_TRUE(heard("load complete with page title:Our games"));
    EXPECT_TRUE(heard("load complete with location:https://games.example/page"));
    EXPECT_EQ(view->attachedStage(), stage.get());
    EXPECT_FALSE(view->hasEventListener(rt::WebViewEvent::COMPLETE)) << "only the first completion counts";
    // Detached by hand, so that a second completion would show itself by attaching the view again.
    view->detach();
    view->complete("Again", "https://games.example/again");
    EXPECT_FALSE(view->attached());
    EXPECT_FALSE(heard("load complete with page title:Again"));
}

TEST_F(MoreGamesShimTest, LoadErrorShowsTheTextDetachesTheViewAndATapCloses) {
    // An error can come before the page was shown or after. In the second case the view is already
    // attached and has to be taken away for the message to be seen.
    for (bool attachedFirst : {false, true}) {
        SCOPED_TRACE(attachedFirst ? "error after the page showed" : "error before any page");
        closes = 0;
        debug.clear();
        auto view = openWeb();
        if (attachedFirst) {
            view->complete("t", "l");
            ASSERT_TRUE(view->attached());
        }
        view->fail("net::ERR_NAME_NOT_RESOLVED");
        EXPECT_TRUE(shim->hadError());
        EXPECT_TRUE(heard("load error on more games page."));
        EXPECT_EQ(shim->statusText()->text(),
                  "This feature requires an internet connection.\nPlease use your back button to return to the game.");
        EXPECT_FALSE(view->attached());
        if (!attachedFirst) {
            // A late completion must not put the view over the error text.
            view->complete("late", "l");
            EXPECT_FALSE(view->attached()) << "a completion after an error does not attach the view";
        }
        // The text lies at the area's middle; a tap anywhere on the screen closes.
        tap(20, 20);
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(shim);
    }
}

// The screen is closed and dropped; the web view lives on in the port, as a slow system view
// might, and still delivers: nothing of the screen reacts (run under the sanitizer).
TEST_F(MoreGamesShimTest, EventsAfterCloseReachNothing) {
    // The test's own pointer keeps the view alive after the screen has gone.
    auto view = openWeb();
    ASSERT_FALSE(view->navigate("wrapper://close/"));
    ASSERT_EQ(closes, 1);
    ASSERT_FALSE(shim);
    EXPECT_TRUE(view->disposed());
    EXPECT_FALSE(view->attached());
    EXPECT_FALSE(view->hasListeners());

    // Makes the scripted view go on sending events although it has been disposed of.
    view->deliverAfterDispose = true;
    debug.clear();
    view->complete("late", "https://games.example/late");
    view->fail("late error");
    // Both calls now return true, even for the close address, because no listener is left to stop
    // the navigation.
    EXPECT_TRUE(view->navigate("https://store.example/late"));
    EXPECT_TRUE(view->navigate("wrapper://close/"));
    EXPECT_EQ(debug, Lines{});
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_FALSE(view->attached());
}

TEST_F(MoreGamesShimTest, RemovalDisposesAndASecondAddDoesNotReopen) {
    auto view = openWeb();
    // A second reference to the screen for adding it again. Removal does not run the close
    // command, so shim stays set as well.
    auto keep = shim;
    stage->removeChild(shim.get());
    EXPECT_TRUE(view->disposed());
    EXPECT_FALSE(view->hasListeners());
    // Added again, a disposed screen does not open a second time.
    stage->addChild(keep);
    // Still one view and one load: being disposed is final, and a new showing needs a new screen.
    EXPECT_EQ(webViews->created.size(), 1u);
    EXPECT_EQ(view->loads.size(), 1u);
}

// The host's start-up puts the factory into the seam through which the app controller opens
// the screen.
TEST_F(MoreGamesShimTest, FactoryInTheSeamMakesTheScreenWithItsCloseCommand) {
    seams::MoreGamesShimSeam::reset();
    WrapperBundle::registerBundle();
    // The registry entry is taken out again so that it does not reach other tests; the factory is
    // already in the seam and stays there.
    rt::CodeBundleRegistry::remove(WrapperBundle::kBundleName);
    auto factory = seams::MoreGamesShimSeam::get();
    ASSERT_TRUE(dynamic_cast<MoreGamesShimFactory*>(factory.get()));
    int run = 0;
    auto screen = factory->create({0, 0, 1024, 600}, {"Close", [&run] { ++run; }}, AppContext::googlePlayContext(),
                                  "G", "https://pc.example/games");
    auto* more = dynamic_cast<MoreGamesShim*>(screen.get());
    ASSERT_TRUE(more);
    // The context comes without a developer word, hence the null segment, and the alternative base
    // gives a single slash.
    EXPECT_EQ(more->remoteURL(), "https://pc.example/games/v/2/googleplay/G/null/");
    stage->addChild(screen);
    webViews->last()->navigate("wrapper://close/");
    // This command only counts, so unlike the fixture's own it leaves the screen on the stage.
    EXPECT_EQ(run, 1);
    // Clears the seam so that later tests do not find this factory.
    seams::MoreGamesShimSeam::reset();
}

// The pictures the build draws into the packaged files.
TEST(MoreGamesPictures, PackagedPicturesHaveTheStageSizes) {
    struct Case {
        const char* name;
        int width, height;
    };
    // These sizes are the ones the forced scaling divides by, so a picture drawn in another size
    // would no longer fill the stage.
    for (const Case& c : {Case{MoreGamesShim::kLandscapePicture, 1024, 600}, Case{MoreGamesShim::kPortraitPicture, 600, 1024}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Reads from the build directory, so the build step that draws the pictures must have run.
        auto bytes = rt::FileStore::readFile(std::string(WOB_BUILD_DIR) + "/packaged/" + c.name, &error);
        ASSERT_TRUE(bytes) << error;
        // The format is taken from the bytes, so a file that merely has a .jpg name fails.
        EXPECT_EQ(rt::detectImageFormat(bytes->data(), bytes->size()), rt::ImageFormat::Jpeg);
        auto picture = rt::decodeImage(bytes->data(), bytes->size(), &error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->width(), c.width);
        EXPECT_EQ(picture->height(), c.height);
    }
}

}  // namespace
}  // namespace qvgamewrapper
