/*
 * Checks the two-sided start between game and wrapper. The game reports ready, the host binds and
 * calls __containerReady, and whichever comes second completes the handshake: first the
 * container-ready event, then the qvGameReady command. A table runs these steps in several orders
 * and compares the whole transcript, and further tests cover commands sent from a ready listener,
 * a second host, and completion with no instance.
 */
#include "qvgameapi/QVGameAPIErrors.h"
#include "runtime/dynamic/ClassObject.h"
#include "tests/qvgameapi/ApiFixture.h"

namespace qvgameapi::testing {
namespace {

struct HandshakeCase {
    const char* name;
    // "game": the game reports ready; "bind": the host binds; "rebind": the host calls
    // __containerReady once more.
    std::vector<std::string> steps;
    // The full transcript with its step marks, so that what each step caused stands between its
    // mark and the next.
    Lines expected;
};

class HandshakeTest : public ApiFixture, public ::testing::WithParamInterface<HandshakeCase> {};

TEST_P(HandshakeTest, EventComesBeforeReadyCommandInTheSecondCall) {
    createApi();
    for (const auto& step : GetParam().steps) {
        host.note("step:" + step);
        if (step == "game") gameReady();
        if (step == "bind") {
            ASSERT_TRUE(host.bind(module.domain()));
        }
        // Repeats only the __containerReady call, without a new bind and so without a new
        // qvSetPlatform message.
        if (step == "rebind") host.tellGameAPIReady();
    }
    EXPECT_EQ(host.transcript(), GetParam().expected);
    for (const auto& c : host.commands()) EXPECT_EQ(c.gameId, "com.quorvane.test");
}

// The order decides whether the platform event is heard. In GameFirst qvSetPlatform arrives after
// completion and becomes an event; in HostFirst it comes before the game is ready and is ignored,
// so only the message line remains. A repeated gameReady adds nothing after its mark, while a
// repeated __containerReady on a ready game sends the event and the command again.
INSTANTIATE_TEST_SUITE_P(
    Orders, HandshakeTest,
    ::testing::Values(HandshakeCase{"GameFirst",
                                    {"game", "bind"},
                                    {"step:game", "step:bind", "event:qvwContainerReady", "command:qvGameReady",
                                     "message:qvSetPlatform", "event:qvwSetPlatform"}},
                      HandshakeCase{"HostFirst",
                                    {"bind", "game"},
                                    {"step:bind", "message:qvSetPlatform", "step:game", "event:qvwContainerReady",
                                     "command:qvGameReady"}},
                      HandshakeCase{
                          "SecondGameReadyDoesNothing",
                          {"game", "game", "bind", "game"},
                          {"step:game", "step:game", "step:bind", "event:qvwContainerReady", "command:qvGameReady",
                           "message:qvSetPlatform", "event:qvwSetPlatform", "step:game"}},
                      HandshakeCase{"HostFirstThenGameTwice",
                                    {"bind", "game", "game"},
                                    {"step:bind", "message:qvSetPlatform", "step:game", "event:qvwContainerReady",
                                     "command:qvGameReady", "step:game"}},
                      HandshakeCase{"SecondContainerReadyRepeatsCompletion",
                                    {"game", "bind", "rebind"},
                                    {"step:game", "step:bind", "event:qvwContainerReady", "command:qvGameReady",
                                     "message:qvSetPlatform", "event:qvwSetPlatform", "step:rebind",
                                     "event:qvwContainerReady", "command:qvGameReady"}},
                      HandshakeCase{"ContainerReadyTwiceBeforeGame",
                                    {"bind", "rebind", "game"},
                                    {"step:bind", "message:qvSetPlatform", "step:rebind", "step:game",
                                     "event:qvwContainerReady", "command:qvGameReady"}}),
    [](const auto& info) { return std::string(info.param.name); });

class HandshakeRulesTest : public ApiFixture {};

TEST_F(HandshakeRulesTest, WhatReadyListenersSendArrivesBeforeReadyCommand) {
    createApi();
    game([] {
        // Logging inside this listener works only if the command callback is stored before the
        // event goes out. Its qvLog then has to arrive ahead of qvGameReady.
        QVGameAPI::addEventListener(QVGameEvent::CONTAINER_READY,
                                    makeListener([](QVGameEvent&) { QVGameAPI::log("from listener"); }));
        QVGameAPI::gameReady();
    });
    host.bind(module.domain());
    EXPECT_EQ(host.commandNames(), (Lines{"qvLog", "qvGameReady"}));
}

TEST_F(HandshakeRulesTest, LatestContainerReadyCallbackReceivesCommands) {
    createApi();
    gameReady();
    ASSERT_TRUE(host.bind(module.domain()));
    testhost::TestHost second;
    // The second bind replaces the callback and, since the game is ready, completes the handshake
    // again. The second host therefore gets its own qvGameReady, and removeAd goes to it alone.
    ASSERT_TRUE(second.bind(module.domain()));
    game([] { QVGameAPI::removeAd(); });
    EXPECT_EQ(host.commandNames(), (Lines{"qvGameReady"}));
    EXPECT_EQ(second.commandNames(), (Lines{"qvGameReady", "qvRemoveAd"}));
}

TEST_F(HandshakeRulesTest, CompletionWithoutInstanceFails) {
    EXPECT_THROW(
        {
            try {
                game([] { QVGameAPI::gameReady(); });
            } catch (const rt::ScriptError& e) {
                EXPECT_STREQ(e.what(), errors::NOT_INITIALIZED);
                // Thrown again so that EXPECT_THROW still sees it; the catch is there only to
                // check the text.
                throw;
            }
        },
        rt::ScriptError);

    // Ready game, then disposed: the wrapper's next __containerReady has no instance to tell.
    createApi();
    gameReady();
    auto cls = module.domain().getDefinition(QVGameAPI::FULL_NAME);
    // Drops the instance but not the ready flag, so the bind below tries to complete the handshake
    // and fails for want of an instance.
    cls->call("__dispose", {});
    try {
        host.bind(module.domain());
        FAIL() << "binding a disposed game should fail";
    } catch (const rt::ScriptError& e) {
        EXPECT_STREQ(e.what(), errors::NOT_INITIALIZED);
    }
}

}  // namespace
}  // namespace qvgameapi::testing
