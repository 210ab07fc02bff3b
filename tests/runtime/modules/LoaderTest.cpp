/*
 * Drives a real Loader through the life of a module: load, completion or failure, code running on
 * timers and listeners, unload, stop and release. Tests hand it an archive, as a packaged file or
 * as bytes, and then step frames by hand, because loading, completion and release happen on later
 * frames and not inside the call. The listeners added in SetUp note the frame of completion and
 * the last error, while the test bundles count what module code did in the shared record
 * test::seen(). Comparing ModuleScope::liveCount() with the count taken in SetUp shows whether a
 * load left a scope behind.
 */
#include "runtime/modules/Loader.h"

#include <gtest/gtest.h>

#include "ModuleFixture.h"
#include "TestBundle.h"
#include "runtime/core/Trace.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/ModuleArchive.h"
#include "runtime/modules/ModuleScope.h"

namespace rt {
namespace {

using test::Entries;
using test::manifest;

// Holds one loader that sits on the stage, plus the results its listeners write. A test reads
// those results after stepping frames and resets them itself if it loads more than once.
class LoaderTest : public test::ModuleFixture {
public:
    void SetUp() override {
        ModuleFixture::SetUp();
        test::registerTestBundles();
        // The record is shared by all tests in the process, so counts from an earlier test would
        // leak into this one without the reset.
        test::seen() = {};
        // Taken before this test loads anything, so a later check can demand that the count
        // returns to this value, whatever else was alive at the start.
        baseline = ModuleScope::liveCount();
        loader = std::make_shared<Loader>();
        // The loader has to be on the stage for the module's root to count as added to the stage
        // when it is placed.
        stage->addChild(loader);
        auto info = loader->contentLoaderInfo();
        // Stores the number of the frame in which completion was announced, so a test can check
        // when it came and not just that it came.
        info->addEventListener(Event::COMPLETE, [this](Event&) { completedAt = static_cast<int>(loop.frameCount()); });
        // Both error types write to the same two strings, so the last error wins and errorType
        // tells which of the two it was.
        for (const char* type : {ErrorEvent::IO_ERROR, ErrorEvent::SECURITY_ERROR})
            info->addEventListener(type, [this](Event& e) {
                errorType = e.type();
                errorText = e.as<ErrorEvent>()->text;
            });
    }
    void TearDown() override {
        // Stopped before the base class tears down, so module timers and listeners are gone while
        // the fixture's loop and stage are still in use.
        loader->unloadAndStop();
        ModuleFixture::TearDown();
    }
    // Files of a complete, loadable game. A failing case changes just the root class or the bundle
    // name and keeps the rest valid, so the error it gets can come from nothing else.
    Entries game(const std::string& rootClass = "GameRoot", const std::string& bundle = "test-game") {
        return {{"module.xml", manifest(rootClass, bundle)},
                {"definition.xml", "<game name=\"Wobbleton Stables\"/>"},
                {"assets/images/logo.png", "png bytes"}};
    }

    std::shared_ptr<Loader> loader;
    // Live scopes at the start of the test, the number a full release must return to.
    size_t baseline = 0;
    // Stays at -1 until COMPLETE arrives; frame numbers are never negative, so the two cannot be
    // confused.
    int completedAt = -1;
    std::string errorType, errorText;
};

TEST_F(LoaderTest, LoadsAModulePlacesItsRootAndCompletesOnALaterFrame) {
    // The returned address works with load(), and once the file is packaged, its plain name works
    // too, as later tests do with "game.mod".
    std::string url = package("game.mod", game());
    loader->load(url);
    EXPECT_EQ(loader->content(), nullptr);  // nothing happens inside the call
    // The first frame reads the archive and places the root. Completion waits for the second, so
    // completedAt is still -1 after this one and becomes 2 after the next.
    frames(1);
    ASSERT_TRUE(loader->content());
    EXPECT_EQ(loader->getChildAt(0), loader->content());
    EXPECT_TRUE(loader->content()->isModuleRoot());
    EXPECT_EQ(test::seen().addedToStage, 1);  // placed on the stage before completion
    EXPECT_EQ(completedAt, -1);
    frames(1);
    EXPECT_EQ(completedAt, 2);
    EXPECT_TRUE(errorType.empty()) << errorText;

    auto info = loader->contentLoaderInfo();
    EXPECT_EQ(info->url(), "game.mod");
    EXPECT_EQ(info->width(), 1024);
    EXPECT_EQ(info->height(), 600);
    EXPECT_EQ(info->frameRate(), 24);
    EXPECT_GT(info->bytesTotal(), 0);
    EXPECT_EQ(info->bytesLoaded(), info->bytesTotal());
    // The host reaches the root's script methods by name through contentObject(), without knowing
    // its C++ type.
    EXPECT_EQ(info->contentObject()->call("setup", {}).toText(), "set up");
    EXPECT_EQ(*info->archive()->text("definition.xml"), "<game name=\"Wobbleton Stables\"/>");
    EXPECT_FALSE(info->archive()->has("assets/images/missing.png"));

    auto domain = info->applicationDomain();
    auto api = domain->getDefinition("com.quorvane.qvgameapi.QVGameAPI");
    ASSERT_TRUE(api);
    // A live class accepts the write and returns true. After its load has been released, the same
    // call returns false.
    EXPECT_TRUE(api->set("platform", Value("desktop")));
    EXPECT_EQ(api->call("__containerReady", {Value(1)}).toInt(), 1);
    // One root was made, so the module's own static counter stands at 1; a second construction
    // during the load would show here.
    EXPECT_EQ(api->get("loadsSeen").toInt(), 1);
    auto player = domain->getDefinition("LumoraPlayer");
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->construct().display);
    // An unknown name gives null rather than an error, so callers must test the result before
    // using it.
    EXPECT_EQ(domain->getDefinition("com.quorvane.qvgameapi.Missing"), nullptr);
}

TEST_F(LoaderTest, ADownloadedCopyLoadsByItsStorageAddress) {
    // The archive is written straight into the storage folder instead of going through package(),
    // so the load depends on the storage address alone. The stream is a temporary and closes at
    // the end of its statement, which puts the bytes on disk before load() runs.
    Bytes b = archive(game());
    std::ofstream(root_ / "storage" / "combopicker.mod", std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    std::string url = AppFolders::current().storageUrl("combopicker.mod");
    loader->load(url);
    frames(2);
    EXPECT_TRUE(loader->content()) << errorText;
    // The full storage address is kept as the url, not cut down to the file name.
    EXPECT_EQ(loader->contentLoaderInfo()->url(), url);
}

TEST_F(LoaderTest, FreshDefinitionsDoNotSeeTheLoadersClassesButTheCurrentOnesDo) {
    // Stands for the domain of the code that does the loading. It gets one class of its own, so
    // the test can tell the domain's own classes from those a load adds.
    auto hostDomain = ApplicationDomain::fresh();
    hostDomain->define(std::make_shared<ClassObject>("wrapper.GameWrapper"));
    ApplicationDomain::system()->define(std::make_shared<ClassObject>("system.Shared"));

    // Without a context the module gets a new domain. It sees the system domain's classes but not
    // the host's, and the host does not see the module's.
    loader->load(package("game.mod", game()));
    frames(2);
    auto own = loader->contentLoaderInfo()->applicationDomain();
    EXPECT_NE(own, hostDomain);
    EXPECT_FALSE(own->hasDefinition("wrapper.GameWrapper"));
    EXPECT_TRUE(own->hasDefinition("system.Shared"));
    EXPECT_FALSE(hostDomain->hasDefinition("GameRoot"));

    auto picker = std::make_shared<Loader>();
    // With a context the module's classes are defined in the given domain, next to
    // wrapper.GameWrapper, and no separate domain is made.
    picker->load("game.mod", LoaderContext{hostDomain});
    frames(2);
    EXPECT_EQ(picker->contentLoaderInfo()->applicationDomain(), hostDomain);
    EXPECT_TRUE(hostDomain->hasDefinition("GameRoot"));
    EXPECT_TRUE(hostDomain->hasDefinition("wrapper.GameWrapper"));
    // Held here because the domain drops the class on release, and the test still has to look at
    // its state afterwards.
    auto lentClass = hostDomain->getDefinition("GameRoot");
    // Stopping does not remove the classes yet, since code running in this frame may still use
    // them. The next frame does the release.
    picker->unloadAndStop();
    EXPECT_TRUE(hostDomain->hasDefinition("GameRoot"));  // kept while this frame's work runs
    frames(1);
    // Once the load is released its classes leave the lent domain; the domain's own stay.
    EXPECT_FALSE(hostDomain->hasDefinition("GameRoot"));
    EXPECT_TRUE(hostDomain->hasDefinition("wrapper.GameWrapper"));
    EXPECT_TRUE(lentClass->retired());
    EXPECT_FALSE(lentClass->constructible());
}

// One row of the failure table: how to start the load, which event type must follow and a piece of
// text its message must contain.
struct FailureCase {
    const char* name;
    // Receives the fixture and the loader as arguments, so the lambdas in the table need no
    // captures.
    std::function<void(LoaderTest&, Loader&)> start;
    const char* type;
    const char* text;
};

TEST_F(LoaderTest, BadModulesFailWithClearErrorsAndLeaveNothingRunning) {
    // The rows cover the bundle lookup, the archive, the manifest, the making of the root and the
    // address itself. In the size row, the quote inside the third argument ends the width
    // attribute right after 0, and a width of 0 is refused. Addresses outside the application's
    // folders, including those with another scheme, give SECURITY_ERROR, while a file that is
    // merely absent gives IO_ERROR.
    const std::vector<FailureCase> cases = {
        {"unknown bundle", [](LoaderTest& t, Loader& l) { l.load(t.package("a.mod", t.game("GameRoot", "plugin-from-disk"))); },
         ErrorEvent::IO_ERROR, "needs the code bundle \"plugin-from-disk\", which this application does not have"},
        {"corrupt archive", [](LoaderTest&, Loader& l) { l.loadBytes(Bytes{'P', 'K', 3, 4, 1, 2, 3}); },
         ErrorEvent::IO_ERROR, "is not a module: the module file is not a valid archive"},
        {"truncated archive",
         [](LoaderTest& t, Loader& l) {
             // A zip is found through the record at its very end, so the first half alone cannot
             // be opened even though its leading bytes are intact.
             Bytes b = t.archive(t.game());
             b.resize(b.size() / 2);
             l.loadBytes(b);
         },
         ErrorEvent::IO_ERROR, "is not a module"},
        {"no module.xml", [](LoaderTest& t, Loader& l) { l.loadBytes(t.archive({{"definition.xml", "<a/>"}})); },
         ErrorEvent::IO_ERROR, "has no module.xml"},
        {"bad size", [](LoaderTest& t, Loader& l) { l.loadBytes(t.archive({{"module.xml", manifest("GameRoot", "test-game", "0\" height=\"600")}})); },
         ErrorEvent::IO_ERROR, "width must be a positive number"},
        {"entry leaving the module",
         [](LoaderTest& t, Loader& l) { l.loadBytes(t.archive({{"module.xml", manifest("GameRoot", "test-game")}, {"../evil.txt", "x"}})); },
         ErrorEvent::IO_ERROR, "entry outside the module"},
        {"root class missing", [](LoaderTest& t, Loader& l) { l.loadBytes(t.archive(t.game("NoSuchRoot"))); },
         ErrorEvent::IO_ERROR, "names the root class NoSuchRoot, which its code bundle does not define"},
        {"root constructor fails", [](LoaderTest& t, Loader& l) { l.loadBytes(t.archive(t.game("BrokenRoot"))); },
         ErrorEvent::IO_ERROR, "could not make its root object BrokenRoot"},
        {"root not a display object", [](LoaderTest& t, Loader& l) { l.loadBytes(t.archive(t.game("NotDisplay"))); },
         ErrorEvent::IO_ERROR, "not a display object"},
        {"missing file", [](LoaderTest&, Loader& l) { l.load("nothing-here.mod"); }, ErrorEvent::IO_ERROR,
         "cannot load \"nothing-here.mod\""},
        {"address outside the folders", [](LoaderTest&, Loader& l) { l.load("../storage/x.mod"); },
         ErrorEvent::SECURITY_ERROR, "lies outside the application's folders"},
        {"other scheme", [](LoaderTest&, Loader& l) { l.load("ftp://127.0.0.1/x.mod"); }, ErrorEvent::SECURITY_ERROR,
         "lies outside"},
    };
    // All cases run on the same loader, so each one also checks that the failure before it left
    // the loader usable. The recorded results are cleared first, or an old error would pass for a
    // new one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errorType.clear();
        errorText.clear();
        completedAt = -1;
        TraceCapture trace;
        c.start(*this, *loader);
        EXPECT_TRUE(errorType.empty());  // never inside the call
        // One frame more than a good load needs to complete, so a COMPLETE that wrongly followed
        // the error would be caught.
        frames(3);
        EXPECT_EQ(errorType, c.type);
        EXPECT_NE(errorText.find(c.text), std::string::npos) << errorText;
        EXPECT_EQ(completedAt, -1);
        EXPECT_EQ(loader->content(), nullptr);
        EXPECT_EQ(loader->numChildren(), 0);
        // A failed load must give up its scope as well, even when it got as far as running the
        // root's constructor.
        EXPECT_EQ(ModuleScope::liveCount(), baseline);
    }
    // The loader still works after all that.
    loader->load(package("game.mod", game()));
    frames(2);
    EXPECT_TRUE(loader->content());
}

// The failure of a root constructor goes out twice: as the IO_ERROR checked in the table above,
// and here as an uncaught error that keeps the script's own number and text.
TEST_F(LoaderTest, RootConstructorFailureIsAlsoAnUncaughtError) {
    std::vector<std::string> seenErrors;
    loader->uncaughtErrorEvents().addEventListener(ErrorEvent::UNCAUGHT_ERROR, [&](Event& e) {
        auto* err = e.as<ErrorEvent>();
        // Number and text are joined into one string, so the comparison below checks both and also
        // that the event came exactly once.
        seenErrors.push_back(std::to_string(err->errorID) + " " + err->text);
        EXPECT_NE(err->stackTrace.find("BrokenRoot constructor"), std::string::npos) << err->stackTrace;
    });
    loader->loadBytes(archive(game("BrokenRoot")));
    frames(2);
    EXPECT_EQ(seenErrors, std::vector<std::string>{"77 root refused"});
}

TEST_F(LoaderTest, UnloadAndStopLeavesNothingOfTheModuleRunning) {
    int unloads = 0;
    loader->contentLoaderInfo()->addEventListener(Event::UNLOAD, [&](Event&) { ++unloads; });
    loader->load(package("game.mod", game()));
    frames(2);
    // Needed just to learn the owner id. The pointer itself would keep the scope alive, which is
    // why it is reset before the stop.
    auto scope = loader->scope();
    ASSERT_TRUE(scope);
    // The id is a value that outlives the scope, so the loop can still be asked about this owner
    // after the release.
    OwnerId owner = scope->owner();
    // The clock moves by hand, so the module's timer fires when the test decides. The counts must
    // be above zero here, or the later check that they stay still would prove nothing.
    clock.advance(25);
    frames(2);
    Event ping("ping");
    stage->dispatchEvent(ping);
    auto& s = test::seen();
    EXPECT_GT(s.timerTicks, 0);
    EXPECT_GT(s.frameTicks, 0);
    EXPECT_GT(s.enterFrames, 0);
    EXPECT_EQ(s.pings, 1);
    EXPECT_EQ(loop.activeTimers(owner), 1u);
    EXPECT_EQ(loop.activeFrameListeners(owner), 1u);

    // A weak pointer, so that watching the root does not prolong its life.
    std::weak_ptr<DisplayObject> root = loader->content();
    scope.reset();
    loader->unloadAndStop();
    // UNLOAD and the module's stop are delivered inside the call, before another frame runs.
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(s.stops, 1);
    EXPECT_EQ(loader->content(), nullptr);
    EXPECT_EQ(loader->contentLoaderInfo()->applicationDomain(), nullptr);
    // A copy, unlike the reference s, which goes on showing the live counts. The two are compared
    // after time, frames and an event have had the chance to wake the module.
    const test::Seen before = s;
    clock.advance(100);
    frames(3);
    stage->dispatchEvent(ping);
    EXPECT_EQ(s.timerTicks, before.timerTicks);
    EXPECT_EQ(s.frameTicks, before.frameTicks);
    EXPECT_EQ(s.enterFrames, before.enterFrames);
    EXPECT_EQ(s.pings, before.pings);
    EXPECT_EQ(loop.activeTimers(owner), 0u);
    EXPECT_EQ(loop.activeFrameListeners(owner), 0u);
    EXPECT_EQ(ModuleScope::liveCount(), baseline);
    EXPECT_TRUE(root.expired());  // released once the frame's work was done
}

TEST_F(LoaderTest, AStoppedModuleCanBeReleasedAtOnceWhenNoFrameFollows) {
    loader->load(package("game.mod", game()));
    frames(2);
    std::weak_ptr<DisplayObject> root = loader->content();
    ASSERT_FALSE(root.expired());
    loader->unloadAndStop();
    EXPECT_FALSE(root.expired()) << "kept until the frame's work is done";
    // Does at once what the next frame would have done, for a host that will not run another
    // frame.
    ModuleScope::releaseNow();
    EXPECT_TRUE(root.expired());
    EXPECT_EQ(ModuleScope::liveCount(), baseline);
    frames(1);  // the release the stop had scheduled finds nothing left
    EXPECT_EQ(ModuleScope::liveCount(), baseline);
}

// The stop arrives while a method of the module is still on the call stack, so its classes and
// code must survive until that call has returned.
TEST_F(LoaderTest, AModuleCanBeStoppedFromInsideItsOwnCode) {
    loader->load(package("game.mod", game()));
    frames(2);
    auto api = loader->contentLoaderInfo()->applicationDomain()->getDefinition("com.quorvane.qvgameapi.QVGameAPI");
    // Plays the host object that the module calls back: requestQuit ends up in quit, which stops
    // the very module that is calling.
    auto host = std::make_shared<MemberTable>();
    host->method("quit", [this](const ValueList&) {
        loader->unloadAndStop();
        return Value();
    });
    api->set("wrapperAPI", Value(std::static_pointer_cast<Object>(host)));
    // The result 1 shows that requestQuit ran on to its normal return after the stop. The content
    // is already gone at that point, while the class is retired in the next frame.
    EXPECT_EQ(api->call("requestQuit", {}).toInt(), 1);
    EXPECT_EQ(loader->content(), nullptr);
    frames(1);
    EXPECT_EQ(ModuleScope::liveCount(), baseline);
    EXPECT_TRUE(api->retired());
}

TEST_F(LoaderTest, PlainUnloadTakesTheRootAwayButTheModuleRunsOn) {
    loader->load(package("game.mod", game()));
    frames(2);
    // Fetched while the module is still loaded, because the test needs it at the end to stop what
    // unload() leaves running.
    OwnerId owner = loader->scope()->owner();
    loader->unload();
    EXPECT_EQ(loader->content(), nullptr);
    int ticks = test::seen().timerTicks;
    // Time moves on after the unload, and the tick count must still rise: unload() removes the
    // root from view but leaves the timers of its owner active.
    clock.advance(50);
    frames(1);
    EXPECT_GT(test::seen().timerTicks, ticks);
    Owners::kill(owner);  // what unloadAndStop would have done
}

TEST_F(LoaderTest, LoadUnloadAndLoadAgainStartsWithFreshClassState) {
    std::string url = package("game.mod", game());
    std::shared_ptr<ClassObject> firstApi;
    // Every round writes to the class and then releases it, so a value carried over would show in
    // the next round, where platform must read "unset" and loadsSeen must be 1 again.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        loader->load(url);
        frames(2);
        ASSERT_TRUE(loader->content());
        auto api = loader->contentLoaderInfo()->applicationDomain()->getDefinition("com.quorvane.qvgameapi.QVGameAPI");
        ASSERT_TRUE(api);
        EXPECT_EQ(api->get("loadsSeen").toInt(), 1);  // one root per load, not three in all
        EXPECT_EQ(api->get("platform").toText(), "unset");
        api->set("platform", Value("written by round " + std::to_string(round)));
        if (firstApi) {
            // The first class is still held, so its address cannot be reused and different
            // pointers really mean different classes.
            EXPECT_NE(api, firstApi);
        }
        firstApi = api;
        loader->unloadAndStop();
        // The class is retired by the release in this frame, not by the stop, so the checks below
        // need it.
        frames(1);
        // A host still holding the class of a stopped load reaches no code of it any more.
        EXPECT_TRUE(api->retired());
        // A retired class stays a valid object but has no members: calls give undefined and writes
        // are refused, with no error thrown.
        EXPECT_FALSE(api->hasMember("loadsSeen"));
        EXPECT_TRUE(api->call("__containerReady", {}).isUndefined());
        EXPECT_FALSE(api->set("platform", Value("late")));
    }
    EXPECT_EQ(test::seen().stops, 3);
    EXPECT_EQ(ModuleScope::liveCount(), baseline);
}

TEST_F(LoaderTest, StartingANewLoadUnloadsTheOldOne) {
    int unloads = 0;
    loader->contentLoaderInfo()->addEventListener(Event::UNLOAD, [&](Event&) { ++unloads; });
    loader->load(package("game.mod", game()));
    frames(2);
    // Holding the old root keeps its address taken, so the comparison with the new root cannot be
    // fooled by reused memory.
    auto first = loader->content();
    loader->load(package("clip.mod", {{"module.xml", manifest("ClipRoot", "test-clips")}}));
    // The old module is unloaded inside the second load() call, before any frame runs.
    EXPECT_EQ(unloads, 1);
    frames(2);
    EXPECT_NE(loader->content(), first);
    EXPECT_EQ(loader->numChildren(), 1);
    // A pending load that is replaced never completes.
    completedAt = -1;
    // No frame passes between the two calls, so the first load is still pending when the second
    // replaces it. The domain found afterwards is the one with ClipRoot.
    loader->load("game.mod");
    loader->load("clip.mod");
    frames(3);
    EXPECT_TRUE(loader->contentLoaderInfo()->applicationDomain()->hasDefinition("ClipRoot"));
    loader->close();
    loader->unloadAndStop();
}

TEST_F(LoaderTest, ClipBytesLoadIntoTheGameModulesOwnDefinitions) {
    loader->load(package("game.mod", game()));
    frames(2);
    // Code started through this scope runs as the game, which decides what currentDomain() returns
    // inside it.
    auto game = loader->scope();
    Bytes clip = archive({{"module.xml", manifest("ClipRoot", "test-clips")}});
    std::shared_ptr<Loader> reloader;
    // The game's own code starts the re-load, as its library does.
    game->run(
        [&] {
            // Both steps have to happen inside run(): currentDomain() called from the test body
            // would not name the game's domain.
            reloader = std::make_shared<Loader>();
            reloader->loadBytes(clip, LoaderContext{ApplicationDomain::currentDomain()});
        },
        "library reload");
    frames(2);
    ASSERT_TRUE(reloader->content());
    auto gameDomain = loader->contentLoaderInfo()->applicationDomain();
    EXPECT_EQ(reloader->contentLoaderInfo()->applicationDomain(), gameDomain);
    EXPECT_TRUE(gameDomain->hasDefinition("ButtonClip"));
    // Bytes have no address of their own, so the load reports the url of the module whose code
    // started it.
    EXPECT_EQ(reloader->contentLoaderInfo()->url(), "game.mod");
    EXPECT_EQ(reloader->contentLoaderInfo()->loaderURL(), "game.mod");
    // TearDown stops just the fixture's loader, so this second one has to be stopped here.
    reloader->unloadAndStop();
}

TEST_F(LoaderTest, UncaughtErrorsOfModuleCodeAreAnnouncedAndNeverEscape) {
    loader->load(package("game.mod", game()));
    frames(2);
    auto scope = loader->scope();
    // What the module code throws and how it must be reported. A script error keeps its number,
    // 1234 here, while anything else gets 0, and a thrown value that is no exception gets a fixed
    // text.
    struct Case {
        const char* name;
        std::function<void()> body;
        int id;
        const char* text;
    };
    const Case cases[] = {
        {"script error", [] { throw ScriptError("bad handler", 1234); }, 1234, "bad handler"},
        {"native error", [] { throw std::out_of_range("index 9"); }, 0, "index 9"},
        {"anything", [] { throw 42; }, 0, "unknown error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> order;
        int id = -1;
        std::string text, stack;
        // Handlers are added at both levels to check the order: the module's own come first, then
        // those of the loader that holds it.
        auto h1 = scope->loaderInfo()->uncaughtErrorEvents().addEventListener(ErrorEvent::UNCAUGHT_ERROR,
                                                                               [&](Event&) { order.push_back("module"); });
        auto h2 = loader->uncaughtErrorEvents().addEventListener(ErrorEvent::UNCAUGHT_ERROR, [&](Event& e) {
            order.push_back("loader");
            auto* err = e.as<ErrorEvent>();
            id = err->errorID;
            text = err->text;
            stack = err->stackTrace;
        });
        TraceCapture trace;
        // A timer callback of the module, guarded the way the module hands it to the loop.
        loop.setTimeout(0, scope->guarded(c.body, "timer handler"));
        // The timeout of 0 fires in this frame. The guard turns the exception into an event, so
        // the loop never sees it.
        EXPECT_NO_THROW(frames(1));
        EXPECT_EQ(order, (std::vector<std::string>{"module", "loader"}));
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(text, c.text);
        // The label given to guarded() appears in the stack text, which tells a reader where the
        // module was entered.
        EXPECT_NE(stack.find("timer handler"), std::string::npos);
        EXPECT_TRUE(trace.contains("Uncaught error"));  // not marked handled: the runtime reports it too
        // Both handlers refer to local variables of this round, so they must be gone before the
        // next round destroys those.
        scope->loaderInfo()->uncaughtErrorEvents().removeEventListener(ErrorEvent::UNCAUGHT_ERROR, h1);
        loader->uncaughtErrorEvents().removeEventListener(ErrorEvent::UNCAUGHT_ERROR, h2);
    }
    // A handler that marks the error handled keeps it out of the trace.
    loader->uncaughtErrorEvents().addEventListener(ErrorEvent::UNCAUGHT_ERROR, [](Event& e) { e.preventDefault(); });
    TraceCapture trace;
    // run() returns false when the body threw, handled or not, and true when it ended normally, so
    // the caller can tell without seeing the exception.
    EXPECT_FALSE(scope->run([] { throw ScriptError("quiet"); }, "click"));
    EXPECT_FALSE(trace.contains("Uncaught error"));
    EXPECT_TRUE(scope->run([] {}, "fine"));
}

TEST_F(LoaderTest, ErrorsOfUnguardedModuleCallbacksAreItsUncaughtErrorsToo) {
    loader->load(package("game.mod", game()));
    frames(2);
    auto scope = loader->scope();
    std::string text;
    int id = -1;
    // The handler also marks the error handled. The exception is recognised as the module's by the
    // owner of the timer, since no guard wraps it.
    loader->uncaughtErrorEvents().addEventListener(ErrorEvent::UNCAUGHT_ERROR, [&](Event& e) {
        text = e.as<ErrorEvent>()->text;
        id = e.as<ErrorEvent>()->errorID;
        e.preventDefault();
    });
    {
        // Work the module starts by itself is tagged with its owner and not wrapped by anyone.
        OwnerScope as(scope->owner());
        // The owner is noted when the timer is set. The scope object is gone by the time the
        // callback runs, so the loop has to remember whose work this is.
        loop.setTimeout(0, [] { throw ScriptError("frame handler failed", 1009); });
    }
    EXPECT_NO_THROW(frames(1));
    EXPECT_EQ(text, "frame handler failed");
    EXPECT_EQ(id, 1009);
}

}  // namespace
}  // namespace rt
