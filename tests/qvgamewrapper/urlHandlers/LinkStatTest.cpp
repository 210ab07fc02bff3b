/*
 * Follows a link from the standard URL handler through the game-data API and the HTTP client to a
 * local server, and checks what arrives there. The fixture points the process-wide loop, client,
 * link opener and service address at its own objects, and clears them again afterwards. Requests
 * progress only while the loop runs frames, so a test must pump before it reads what the server
 * received.
 */
#include <gtest/gtest.h>
#include <poll.h>

#include <memory>
#include <string>

#include "qvgamewrapper/ServiceAddresses.h"
#include "qvgamewrapper/urlHandlers/LinkStats.h"
#include "qvgamewrapper/urlHandlers/StandardURLHandler.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/net/HttpClient.h"
#include "runtime/system/SystemPorts.h"
#include "services/apis/QVGameDataAPI.h"
#include "tests/services/apis/GameDataServer.h"

namespace qvgamewrapper::urlHandlers {
namespace {

// The link statistic as the game-data service receives it, from a stand-in service on
// 127.0.0.1.
class LinkStatTest : public ::testing::Test {
protected:
    // The API is reset so that no identity set by an earlier test remains: one test here depends
    // on it being uninitialised.
    LinkStatTest() : loop(clock), client(loop) {
        rt::EventLoop::setCurrent(&loop);
        rt::HttpClient::setCurrent(&client);
        rt::SystemPorts::setLinkOpener(opener);
        ServiceAddresses::load("<application><services><gameData>" + server.base() + "</gameData></services></application>");
        services::QVGameDataAPI::reset();
    }
    // Runs before the members are destroyed, so the global pointers to the loop and client are
    // cleared while both still exist.
    ~LinkStatTest() override {
        services::QVGameDataAPI::reset();
        ServiceAddresses::reset();
        rt::SystemPorts::reset();
        rt::HttpClient::setCurrent(nullptr);
        rt::EventLoop::setCurrent(nullptr);
    }

    // The service runs on its own thread: each frame gives it a moment; the cap keeps a broken
    // case from hanging.
    // Also waits for the reply, so no request is left running when the test ends.
    bool pumpUntilRequests(size_t count) {
        // Each pass waits about a millisecond, so the cap gives up after roughly five seconds.
        for (int i = 0; i < 5'000 && (server.requestCount() < count || client.activeCount() > 0); ++i) {
            loop.runFrame();
            ::poll(nullptr, 0, 1);
        }
        // Checked again because the loop may have ended at the cap.
        return server.requestCount() >= count && client.activeCount() == 0;
    }

    // Declaration order matters: the loop is built on the clock and the client on the loop, and
    // destruction runs in reverse.
    services::testing::GameDataServer server;
    rt::ManualClock clock;
    rt::EventLoop loop;
    rt::HttpClient client;
    std::shared_ptr<rt::RecordingLinkOpener> opener = std::make_shared<rt::RecordingLinkOpener>();
};

// The data value contains "&" and a space and must still arrive as one parameter, next to the
// three values given to init.
TEST_F(LinkStatTest, StandardHandlerLogsStatSixWithTheRest) {
    services::QVGameDataAPI::init("G", "D", "C");
    StandardURLHandler().handleURL(SimpleURL::parseString("https://store.example/p?x=1&y=a b"));
    ASSERT_TRUE(pumpUntilRequests(1));
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.target.substr(0, request.target.find('?')), "/api/logStat");
    const std::multimap<std::string, std::string> expected = {
        {"game_id", "G"}, {"device", "D"}, {"context", "C"}, {"stat", "6"}, {"data", "store.example/p?x=1&y=a b"}};
    EXPECT_EQ(request.params, expected);
    EXPECT_EQ(opener->opened, (std::vector<std::string>{"https://store.example/p?x=1&y=a b"}));
}

// Without init the statistic is only traced, and the link opens all the same.
TEST_F(LinkStatTest, UnsentStatisticDoesNotKeepTheLinkFromOpening) {
    rt::TraceCapture capture;
    StandardURLHandler().handleURL(SimpleURL::parseString("https://store.example/p"));
    EXPECT_EQ(opener->opened, (std::vector<std::string>{"https://store.example/p"}));
    EXPECT_NE(capture.traceText().find(services::QVGameDataAPI::NOT_INITIALIZED), std::string::npos) << capture.traceText();
    // No request was even started, so there is nothing to pump.
    EXPECT_EQ(client.activeCount(), 0u);
}

}  // namespace
}  // namespace qvgamewrapper::urlHandlers
