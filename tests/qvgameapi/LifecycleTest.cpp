/*
 * Checks the life of the API within a game load: creation, the class fields seen by name, what a
 * bind writes, dispose and creation again, and the separate state of each load. The later tests
 * end the game from inside its own event handlers and compare the host's transcript to see that
 * delivery stops in the right place. Tests that release a load make a local event loop current,
 * because the objects of a stopped module go only when the frame has run. They clear the current
 * loop again before it goes out of scope.
 */
#include "qvgameapi/ConfigAPI.h"
#include "qvgameapi/ListenerContainer.h"
#include "qvgameapi/QVGameAPIClassState.h"
#include "qvgameapi/QVGameAPIErrors.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/dynamic/ClassObject.h"
#include "tests/qvgameapi/ApiFixture.h"

namespace qvgameapi::testing {
namespace {

class LifecycleTest : public ApiFixture {
protected:
    std::shared_ptr<rt::ClassObject> apiClass() { return module.domain().getDefinition(QVGameAPI::FULL_NAME); }
    // Runs fn as the game's code and compares the whole error text. A missing error is only
    // recorded, so the rest of the test still runs.
    void expectError(const std::function<void()>& fn, const char* text) {
        try {
            game(fn);
            ADD_FAILURE() << "expected: " << text;
        } catch (const rt::ScriptError& e) {
            EXPECT_STREQ(e.what(), text);
        }
    }
};

TEST_F(LifecycleTest, CreateTwiceKeepsTheFirstInstance) {
    auto first = game([] { return QVGameAPI::create(nullptr, "a"); });
    // The failed create must leave the first instance in place: the same object comes back below,
    // and its id is still "a".
    expectError([] { QVGameAPI::create(nullptr, "b"); }, errors::ALREADY_INITIALIZED);
    EXPECT_EQ(game([] { return QVGameAPI::getInstance(); }), first);
    EXPECT_EQ(first->gameId(), "a");
}

TEST_F(LifecycleTest, OnlyCreateConstructs) {
    try {
        apiClass()->construct({});
        ADD_FAILURE() << "constructed by name";
    } catch (const rt::ScriptError& e) {
        EXPECT_STREQ(e.what(), errors::USE_CREATE);
    }
    // Fetched inside the module's code, where classState() is allowed, so that the constructor can
    // then be tried from outside with a valid state. It must still refuse.
    auto state = game([] { return QVGameAPI::classState().shared_from_this(); });
    EXPECT_THROW(QVGameAPIInstance(state, nullptr, "x"), rt::ScriptError);
    EXPECT_THROW(QVGameAPI::classState(), rt::ScriptError);  // not inside a game module's code
}

TEST_F(LifecycleTest, FieldsByNameBeforeAndAfterCreate) {
    auto cls = apiClass();
    // Before create some fields already have a value, such as playerName, while platform and
    // config are undefined.
    EXPECT_TRUE(cls->get("platform").isUndefined());
    EXPECT_EQ(cls->get("playerName"), rt::Value("NotSet"));
    EXPECT_EQ(cls->get("VERSION"), rt::Value("0.2"));
    EXPECT_FALSE(cls->get("gameHandlesBackButton").toBoolean());
    EXPECT_TRUE(cls->get("config").isUndefined());
    // set returns false for the constant instead of raising an error.
    EXPECT_FALSE(cls->set("VERSION", rt::Value("9")));

    game([] {
        QVGameAPI::create(nullptr, "a");
        QVGameAPI::setGameHandlesBackButton(true);
    });
    // A placeholder that stands until a bind writes the host's platform.
    EXPECT_EQ(cls->get("platform"), rt::Value("willBeSetAfterAPIReadyEvent"));
    EXPECT_TRUE(cls->get("gameHandlesBackButton").toBoolean());
    ASSERT_TRUE(cls->get("config").object());
    // The button flag is false between create and bind. A bind without configuration variables
    // turns it on, as the first FlagCase shows.
    EXPECT_FALSE(cls->get("config").object()->get("showQuitButtons").toBoolean());
}

// Each case: configuration variables of the host and the flags the game then holds.
struct FlagCase {
    // Passed to the host before the bind, which is when the flags are worked out.
    std::vector<std::pair<std::string, std::string>> vars;
    bool quit, moreGames, leaderboard;
};

TEST_F(LifecycleTest, BindingWritesFieldsAndButtonFlags) {
    // Without variables the quit and more-games buttons are on and the leaderboard buttons are
    // off. Only the exact words change that here: "false" turns off the first two and "true" turns
    // on the third, while "no" and "TRUE" leave the defaults, giving true, true, false in the last
    // case.
    const FlagCase cases[] = {
        {{}, true, true, false},
        {{{"showQuitButtons", "false"}, {"showMoreGamesButtons", "false"}, {"showLeaderboardButtons", "true"}},
         false,
         false,
         true},
        {{{"showQuitButtons", "no"}, {"showLeaderboardButtons", "TRUE"}}, true, true, false},
    };
    for (const auto& c : cases) {
        // A fresh load and host for each case, so that flags written by an earlier bind cannot
        // carry over.
        testhost::TestGameModule load;
        testhost::TestHost wrapper("googleplay");
        for (const auto& [k, v] : c.vars) wrapper.setConfigVariable(k, v);
        // The game does not report ready: the bind alone must write fields and flags.
        load.run([] { QVGameAPI::create(nullptr, "g"); });
        ASSERT_TRUE(wrapper.bind(load.domain()));
        // The static accessors find their state through the running module, so the checks have to
        // run as that module's code.
        load.run([&] {
            EXPECT_EQ(QVGameAPI::platform(), "googleplay");
            EXPECT_EQ(QVGameAPI::playerName(), "Guest");
            EXPECT_EQ(QVGameAPI::wrapperAPI().object(), wrapper.wrapperObjectPtr());
            EXPECT_EQ(QVGameAPI::config()->showQuitButtons, c.quit);
            EXPECT_EQ(QVGameAPI::config()->showMoreGamesButtons, c.moreGames);
            EXPECT_EQ(QVGameAPI::config()->showLeaderboardButtons, c.leaderboard);
        });
    }
}

TEST_F(LifecycleTest, EachLoadHasItsOwnState) {
    createApi("first");
    gameReady();
    host.bind(module.domain());
    // A second load of the same API class while the first is bound. It must see no instance and
    // the initial player name, and its own create must not disturb the first.
    testhost::TestGameModule second;
    second.run([] {
        EXPECT_THROW(QVGameAPI::getInstance(), rt::ScriptError);
        EXPECT_EQ(QVGameAPI::playerName(), "NotSet");
        QVGameAPI::create(nullptr, "second");
    });
    EXPECT_EQ(game([] { return QVGameAPI::getInstance()->gameId(); }), "first");
}

TEST_F(LifecycleTest, DisposeUnregistersRecordedListenersNewestFirstAndCreateWorksAgain) {
    createApi();
    gameReady();
    host.bind(module.domain());
    int heard = 0;
    // The weights 100, 1 and 10 make the sum tell which listeners ran: 1 at the end means that
    // only kept was heard, and only once.
    auto removed = makeListener([&](QVGameEvent&) { heard += 100; });
    auto kept = makeListener([&](QVGameEvent&) { heard += 1; });
    auto super = makeListener([&](QVGameEvent&) { heard += 10; });
    auto instance = game([&] {
        QVGameAPI::addEventListener(QVGameEvent::GAME_PAUSING, removed);
        QVGameAPI::addEventListener(QVGameEvent::GAME_PAUSING, kept);
        QVGameAPI::addEventListener(QVGameEvent::GAME_PAUSING, kept);  // one registration
        QVGameAPI::addEventListener(QVGameEvent::GAME_PAUSING, super);
        auto api = QVGameAPI::getInstance();
        // The two removals differ in what they leave: removeEventListener takes off the
        // registration and its record, removeSuperListener the registration only.
        api->removeEventListener(QVGameEvent::GAME_PAUSING, removed);
        api->removeSuperListener(QVGameEvent::GAME_PAUSING, super);
        return api;
    });
    host.notifyGame("qvwGamePausing");
    EXPECT_EQ(heard, 1);
    size_t records = instance->activeListeners().size();
    // Eleven records from createApi, two for kept and one for super make fourteen; the one for
    // removed is gone. Adding the same listener twice gives two records but a single registration.
    EXPECT_EQ(records, std::size(kAllEventTypes) + 3);  // kept twice, super's record stays

    host.shutdownGame();
    // The test still holds the instance, so its lists can be read after the class has let go of
    // it.
    EXPECT_TRUE(instance->activeListeners().empty());
    EXPECT_FALSE(instance->hasEventListener(QVGameEvent::GAME_PAUSING));
    EXPECT_FALSE(instance->hasEventListener(QVGameEvent::CONTAINER_READY));
    expectError([] { QVGameAPI::getInstance(); }, errors::NOT_INITIALIZED);
    expectError([] { QVGameAPI::gameReady(); }, errors::NOT_INITIALIZED);

    // Flags and fields survive; the new instance's gameReady does nothing and the next
    // __containerReady completes the handshake.
    game([] {
        EXPECT_EQ(QVGameAPI::platform(), "desktop");
        EXPECT_TRUE(QVGameAPI::wrapperAPI().object());
    });
    testhost::TestHost again;
    createApi("again");  // its listeners note events in the first host's transcript
    // The ready flag is still set from the first instance, so this call changes nothing and the
    // handshake waits for the bind.
    gameReady();
    host.clearTranscript();
    ASSERT_TRUE(again.bind(module.domain()));
    // Commands and messages appear at the host now bound, while the events show up in the first
    // host's transcript, because the fixture's listeners write there.
    EXPECT_EQ(again.transcript(), (Lines{"command:qvGameReady", "message:qvSetPlatform"}));
    EXPECT_EQ(host.transcript(), (Lines{"event:qvwContainerReady", "event:qvwSetPlatform"}));
    EXPECT_EQ(again.commands()[0].gameId, "again");
}

TEST_F(LifecycleTest, ListenerRecordDisposeLeavesForeignRegistrationAlone) {
    auto instance = game([] { return QVGameAPI::create(nullptr, "a"); });
    auto listener = makeListener([](QVGameEvent&) {});
    // Built by hand with no matching registration on the instance, so dispose() has nothing to
    // remove and must cope with that.
    ListenerContainer record(instance, "x", listener, false);
    EXPECT_TRUE(record.equals("x", listener, false));
    EXPECT_FALSE(record.equals("x", listener, true));
    // A listener with the same empty body is still a different one: the comparison goes by the
    // listener itself.
    EXPECT_FALSE(record.equals("x", makeListener([](QVGameEvent&) {}), false));
    record.dispose();  // nothing registered for "x": nothing to take off
    // After dispose the record has let go of its type and listener.
    EXPECT_TRUE(record.type().empty());
    EXPECT_FALSE(record.listener());
}

TEST_F(LifecycleTest, HostHoldingTheClassOfAReleasedLoadReachesNothing) {
    rt::ManualClock clock;
    rt::EventLoop loop(clock);
    rt::EventLoop::setCurrent(&loop);
    auto load = std::make_unique<testhost::TestGameModule>("released.mod");
    testhost::TestHost wrapper;
    load->run([] {
        QVGameAPI::create(nullptr, "g");
        QVGameAPI::gameReady();
    });
    ASSERT_TRUE(wrapper.bind(load->domain()));
    // Keeps the class object beyond the load it belongs to, as a host might do.
    auto cls = wrapper.apiClass();
    load.reset();     // the module is stopped ...
    loop.runFrame();  // ... and its objects are released after the frame
    EXPECT_TRUE(cls->retired());
    // Reading a field of a retired class gives undefined and does not fail.
    EXPECT_TRUE(cls->get("platform").isUndefined());
    // The host was not told that the load is gone and still calls into it. Both calls must end
    // without an error.
    wrapper.notifyGame("qvwGamePausing");
    wrapper.pressBackKey();
    rt::EventLoop::setCurrent(nullptr);
}

// A handler that ends the game while the API is still delivering: the host disposes the API
// and stops the module inside the handler; the dispatch must wind down cleanly.
struct QuitCase {
    const char* name;
    const char* event;  // the event whose handler quits
    // False where the bind itself sets off the event, as for the container-ready case.
    bool bindFirst;
    std::function<void(testhost::TestHost&, const rt::ApplicationDomain&)> provoke;
    Lines expected;
};

class ReentrantQuitTest : public ApiFixture, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(ReentrantQuitTest, HandlerQuitsDuringDispatch) {
    rt::ManualClock clock;
    rt::EventLoop loop(clock);
    rt::EventLoop::setCurrent(&loop);
    // Stops the module as part of the host's shutdown, which here happens while the API is still
    // inside the dispatch that called the handler.
    host.onShutdown([this] { module.stop(); });

    createApi();
    game([&] {
        // Two handlers: the first quits, the second must not run on a dead module.
        QVGameAPI::addEventListener(GetParam().event, makeListener([](QVGameEvent&) { QVGameAPI::requestQuit(); }));
        // Registered after the quitting handler. A "late" line would show that delivery went on
        // after the module had stopped; none of the expected transcripts has one.
        QVGameAPI::addEventListener(GetParam().event, makeListener([this](QVGameEvent&) { host.note("late"); }));
        QVGameAPI::setGameHandlesBackButton(true);
        QVGameAPI::gameReady();
    });
    if (GetParam().bindFirst) host.bind(module.domain());
    // Removes the lines of an earlier bind, so each transcript starts with what provoke does.
    host.clearTranscript();
    GetParam().provoke(host, module.domain());
    EXPECT_FALSE(module.running());
    EXPECT_FALSE(host.bound());
    EXPECT_EQ(host.transcript(), GetParam().expected);

    // The load's objects are released after the frame; a late message finds no game.
    loop.runFrame();
    host.notifyGame("qvwGameResumed");
    rt::EventLoop::setCurrent(nullptr);
}

// In each row the quitting event is still delivered before the shutdown, although the outer
// dispatch has not returned. In FromReadyEvent the quit comes in the middle of the handshake:
// neither qvGameReady nor the qvSetPlatform message may follow once the module has stopped.
INSTANTIATE_TEST_SUITE_P(
    Quits, ReentrantQuitTest,
    ::testing::Values(
        QuitCase{"FromReadyEvent",
                 QVGameEvent::CONTAINER_READY,
                 false,
                 [](testhost::TestHost& h, const rt::ApplicationDomain& d) { h.bind(d); },
                 {"event:qvwContainerReady", "command:qvRequestQuitGame", "message:qvwGameQuitting",
                  "event:qvwGameQuitting", "shutdown"}},
        QuitCase{"FromPauseMessage",
                 QVGameEvent::GAME_PAUSING,
                 true,
                 [](testhost::TestHost& h, const rt::ApplicationDomain&) { h.notifyGame("qvwGamePausing"); },
                 {"message:qvwGamePausing", "event:qvwGamePausing", "command:qvRequestQuitGame",
                  "message:qvwGameQuitting", "event:qvwGameQuitting", "shutdown"}},
        QuitCase{"FromBackKey",
                 QVGameEvent::USER_PRESSED_BACK_BUTTON,
                 true,
                 [](testhost::TestHost& h, const rt::ApplicationDomain&) { EXPECT_TRUE(h.pressBackKey()); },
                 {"message:qvUserPressedBackButton", "event:qvUserPressedBackButton", "command:qvRequestQuitGame",
                  "message:qvwGameQuitting", "event:qvwGameQuitting", "shutdown"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A listener of the quitting event that asks to quit: the wrapper answers a quit with that very
// event, so each request used to start the shutdown again until the stack ran out. A quit
// already under way (the game's request, or the wrapper's own shutdown) ignores the second one;
// once the quitting event is over, a new request goes out again.
struct QuitAgainCase {
    const char* name;
    // Gets the module as well as the host, because some rows have to run a request as the game's
    // code.
    std::function<void(testhost::TestHost&, testhost::TestGameModule&)> provoke;
    Lines expected;
};

class QuitFromQuittingTest : public ApiFixture, public ::testing::WithParamInterface<QuitAgainCase> {};

TEST_P(QuitFromQuittingTest, ASecondRequestDuringAQuitIsIgnored) {
    rt::ManualClock clock;
    rt::EventLoop loop(clock);
    rt::EventLoop::setCurrent(&loop);
    host.onShutdown([this] { module.stop(); });
    createApi();
    game([&] {
        QVGameAPI::addEventListener(QVGameEvent::GAME_QUITTING, makeListener([this](QVGameEvent&) {
                                        // Noted before the request, so the transcript proves that
                                        // the listener ran even when its request is ignored and
                                        // leaves no command.
                                        host.note("asks to quit");
                                        QVGameAPI::requestQuit();
                                    }));
        QVGameAPI::gameReady();
    });
    host.bind(module.domain());
    host.clearTranscript();
    GetParam().provoke(host, module);
    EXPECT_EQ(host.transcript(), GetParam().expected);
    EXPECT_FALSE(module.running());
    EXPECT_FALSE(host.bound());
    // Releases the stopped load's objects while the loop is still current and alive.
    loop.runFrame();
    rt::EventLoop::setCurrent(nullptr);
}

// GameAsks must show one command and one "asks to quit", not a chain of them. WrapperShutsDown
// shows no command at all, as the quit did not start with the game. The last row has two rounds:
// the message alone shuts nothing down, so the later request goes out normally and ends the game.
INSTANTIATE_TEST_SUITE_P(
    Quits, QuitFromQuittingTest,
    ::testing::Values(
        QuitAgainCase{"GameAsks",
                      [](testhost::TestHost&, testhost::TestGameModule& m) { m.run([] { QVGameAPI::requestQuit(); }); },
                      {"command:qvRequestQuitGame", "message:qvwGameQuitting", "event:qvwGameQuitting",
                       "asks to quit", "shutdown"}},
        QuitAgainCase{"WrapperShutsDown", [](testhost::TestHost& h, testhost::TestGameModule&) { h.shutdownGame(); },
                      {"message:qvwGameQuitting", "event:qvwGameQuitting", "asks to quit", "shutdown"}},
        QuitAgainCase{"QuittingMessageAlone",
                      [](testhost::TestHost& h, testhost::TestGameModule& m) {
                          h.notifyGame("qvwGameQuitting");  // ignored inside; heard once it is over
                          // Possible only because the message on its own left the module running
                          // and the host bound.
                          m.run([] { QVGameAPI::requestQuit(); });
                      },
                      {"message:qvwGameQuitting", "event:qvwGameQuitting", "asks to quit",
                       "command:qvRequestQuitGame", "message:qvwGameQuitting", "event:qvwGameQuitting",
                       "asks to quit", "shutdown"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvgameapi::testing
