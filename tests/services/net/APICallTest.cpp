#include "services/net/APICall.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "runtime/net/HttpClient.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/Loopback.h"
#include "tests/support/PumpFrames.h"

namespace services {
namespace {

// A server on 127.0.0.1 that takes every request and answers none until it stops.
class SilentServer {
public:
    SilentServer() {
        server_.Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            ++received_;
            stopped_.wait(lock, [this] { return stopping_; });
            res.status = 503;
        });
        port_ = rt::test::listenOnLoopback(server_, thread_);
    }
    ~SilentServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stopped_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string base() const { return rt::test::loopbackBase(port_); }
    int received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    int received_ = 0;
};

// A call keeps itself alive while it waits for its reply. When the client goes first, the call
// hears an error and lets itself go: nothing is left behind for the leak checker to find. No
// field is masked, so the error names the address just as it was sent.
TEST(APICall, AClientDestroyedBeforeTheReplyEndsTheCallAndLetsItGo) {
    SilentServer server;  // outlives the client, whose connection closes first
    testing::QuietRuntime runtime;
    auto client = std::make_unique<rt::HttpClient>(runtime.loop);
    rt::HttpClient::setCurrent(client.get());

    std::optional<std::string> error;
    bool succeeded = false;
    std::weak_ptr<APICall> weak;
    {
        auto call = std::make_shared<APICall>();
        call->onSuccess = [&](const nlohmann::json&) { succeeded = true; };
        call->onError = [&](const nlohmann::json& details) { error = details.value("error", ""); };
        call->send(server.base(), "logStat", {{"stat", "1"}});
        weak = call;
    }
    rt::test::pumpUntil(runtime.loop, [&] { return server.received() > 0; });
    ASSERT_EQ(server.received(), 1) << "the request reached the server";
    EXPECT_FALSE(weak.expired()) << "the call waits for its reply";

    client.reset();
    EXPECT_EQ(rt::HttpClient::current(), nullptr);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "Error loading " + server.base() + "/api/logStat?stat=1: the network client was closed");
    EXPECT_FALSE(succeeded);
    runtime.loop.runFrame();  // the call lets go once its loader's event is over
    EXPECT_TRUE(weak.expired());
}

// A call still waiting for its reply when the loop it was sent from ends is freed with that
// loop (it is not kept alive for ever by its own loader); the transfer is cancelled with it.
// The client runs on a loop of its own here, so it can outlive the call's loop.
TEST(APICall, ACallStillWaitingWhenItsLoopEndsIsFreedWithIt) {
    SilentServer server;
    rt::ManualClock clock;
    rt::EventLoop clientLoop(clock);
    auto client = std::make_unique<rt::HttpClient>(clientLoop);
    rt::HttpClient::setCurrent(client.get());
    auto loop = std::make_unique<rt::EventLoop>(clock);
    rt::EventLoop::setCurrent(loop.get());

    std::weak_ptr<APICall> weak;
    bool heard = false;
    {
        auto call = std::make_shared<APICall>();
        call->onError = [&](const nlohmann::json&) { heard = true; };
        call->send(server.base(), "logStat", {{"stat", "1"}});
        weak = call;
    }
    rt::test::pumpUntil(clientLoop, [&] { return server.received() > 0; });
    ASSERT_EQ(server.received(), 1) << "the request reached the server";
    EXPECT_FALSE(weak.expired()) << "the call waits for its reply";

    loop.reset();
    EXPECT_EQ(rt::EventLoop::current(), nullptr);
    EXPECT_TRUE(weak.expired());
    client.reset();
    EXPECT_FALSE(heard) << "a freed call hears nothing";
}

}  // namespace
}  // namespace services
