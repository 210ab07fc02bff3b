/*
 * Checks how messages from the wrapper are turned into events for the game. Each table row gives a
 * message and the event expected, or null if it is dropped, and runs once with the game ready and
 * once before that. Messages are passed to the API class by name, and the fixture's listeners note
 * the resulting events in the host's transcript. Further tests cover the traced element count,
 * messages after a dispose, and the copy and text of an event.
 */
#include "qvgameapi/QVGameAPIErrors.h"
#include "runtime/dynamic/ClassObject.h"
#include "tests/qvgameapi/ApiFixture.h"

namespace qvgameapi::testing {
namespace {

struct MessageCase {
    const char* message;
    const char* event;  // null: dropped
};

// Only qvSetPlatform changes its name on the way, to qvwSetPlatform; the other mapped messages
// keep theirs.
const MessageCase kMessages[] = {
    {"qvSetPlatform", "qvwSetPlatform"},
    {"qvwGamePausing", "qvwGamePausing"},
    {"qvwGameResumed", "qvwGameResumed"},
    {"qvwMoreGamesShowing", "qvwMoreGamesShowing"},
    {"qvwMoreGamesDismissed", "qvwMoreGamesDismissed"},
    {"qvwGameQuitting", "qvwGameQuitting"},
    {"qvUserPressedBackButton", "qvUserPressedBackButton"},
    {"qvProfileChanged", "qvProfileChanged"},
    {"qvScoreSubmitSuccess", nullptr},
    {"qvScoreSubmitFailed", nullptr},
    {"rewardVideoComplete", nullptr},
    {"rewardVideoFail", nullptr},
    {"rewardVideoDismissed", nullptr},
    {"interstitialDismissed", nullptr},
    {"interstitialFailed", nullptr},
    {"qvwContainerReady", nullptr},
    {"qvwSetPlatform", nullptr},   // the event's own name is not a message
    {"QVWGAMEPAUSING", nullptr},   // compared case for case
    {"qvwGamePausing ", nullptr},  // and whole
    {"", nullptr},
};

class ContainerMessageTest : public ApiFixture, public ::testing::WithParamInterface<MessageCase> {
protected:
    // Calls the class directly and not through the host, so no "message:" line enters the
    // transcript. The default list has one element, which gives the "/1" in the traces.
    void send(const std::string& message, rt::Value list = rt::Value(rt::ValueList{rt::Value(0)})) {
        auto cls = module.domain().getDefinition(QVGameAPI::FULL_NAME);
        cls->call("__onContainerMessage", {rt::Value(message), list});
    }
};

TEST_P(ContainerMessageTest, MappedOrDroppedOnceGameIsReady) {
    createApi();
    gameReady();
    host.bind(module.domain());
    host.clearTranscript();
    send(GetParam().message);
    Lines expected;
    // For a dropped message the expected list stays empty, so any event at all fails the
    // comparison.
    if (GetParam().event) expected.push_back(std::string("event:") + GetParam().event);
    EXPECT_EQ(host.transcript(), expected);
    EXPECT_TRUE(trace.contains(std::string("on container message:") + GetParam().message + "/1"));
}

TEST_P(ContainerMessageTest, IgnoredBeforeGameIsReady) {
    createApi();
    host.bind(module.domain());
    host.clearTranscript();
    send(GetParam().message);
    EXPECT_TRUE(host.transcript().empty());
    // The line break inside the expected text proves that the message is traced first and the
    // refusal follows directly.
    EXPECT_TRUE(trace.contains(std::string("on container message:") + GetParam().message +
                               "/1\ncontainer msg ignored, game not ready."))
        << trace.traceText();
}

// Named by index because the messages include an empty one and one with a space, which cannot be
// test names.
INSTANTIATE_TEST_SUITE_P(Messages, ContainerMessageTest, ::testing::ValuesIn(kMessages),
                         [](const auto& info) { return "m" + std::to_string(info.index); });

// Derived only to reuse send(). These tests run without a parameter and must not call GetParam().
class ContainerMessageRulesTest : public ContainerMessageTest {};

TEST_F(ContainerMessageRulesTest, TraceCountsListElements) {
    createApi();
    gameReady();
    send("qvwGamePausing", rt::Value(rt::ValueList{}));
    send("qvwGamePausing", rt::Value(rt::ValueList{rt::Value(1), rt::Value(2), rt::Value(3)}));
    // A value that is not a list must be accepted without an error; its traced count is not
    // checked.
    send("qvwGamePausing", rt::Value());
    EXPECT_TRUE(trace.contains("on container message:qvwGamePausing/0\n"));
    EXPECT_TRUE(trace.contains("on container message:qvwGamePausing/3\n"));
}

TEST_F(ContainerMessageRulesTest, AfterDisposeKnownMessageFailsAndOthersAreDropped) {
    createApi();
    gameReady();
    host.bind(module.domain());
    host.shutdownGame();
    // A message without an event is dropped before the instance is looked up, so it does no harm
    // after a dispose.
    EXPECT_NO_THROW(send("rewardVideoComplete"));
    try {
        // The ready flag outlives the dispose; otherwise this message would be ignored and not
        // fail on the missing instance.
        send("qvwGamePausing");
        FAIL() << "a known message after dispose should fail";
    } catch (const rt::ScriptError& e) {
        EXPECT_STREQ(e.what(), errors::NOT_INITIALIZED);
    }
}

TEST_F(ContainerMessageRulesTest, EventCopyAndText) {
    QVGameEvent event(QVGameEvent::GAME_PAUSING);
    auto copy = event.clone();
    EXPECT_EQ(copy->type(), "qvwGamePausing");
    EXPECT_FALSE(copy->bubbles());
    EXPECT_FALSE(copy->cancelable());
    EXPECT_EQ(event.toString(), "[QVGameEvent type=\"qvwGamePausing\" bubbles=false cancelable=false eventPhase=0]");
}

}  // namespace
}  // namespace qvgameapi::testing
