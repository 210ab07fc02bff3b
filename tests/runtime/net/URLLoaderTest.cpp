/*
 * Runs the URL loader against a local HTTP server and checks the exact sequence of events it
 * reports for replies, refusals, errors, cancellation and teardown. Most tests attach logging
 * listeners to a loader, start a load, run frames of the event loop until a closing event is in
 * the log, and then compare the whole log with the expected lines. The fixture's loaders share one
 * client and one loop, so a load makes no progress unless frames are run. A load that has no live
 * client is the exception: its error arrives inside the call itself. The order of the log lines is
 * part of what is checked, not just their presence.
 */
#include "runtime/net/URLLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Owner.h"
#include "tests/runtime/net/LocalServer.h"
#include "tests/support/PumpFrames.h"

namespace rt {
namespace {

using testing::LocalServer;

// Writes every event a loader sends as one short line.
std::vector<std::string>& record(URLLoader& loader, std::vector<std::string>& log) {
    // The listeners keep a reference to the log, so the log must stay alive for as long as the
    // loader can still send events.
    for (const char* type : {Event::OPEN, Event::COMPLETE}) {
        loader.addEventListener(type, [&log](Event& e) { log.push_back(e.type()); });
    }
    loader.addEventListener(ProgressEvent::PROGRESS, [&log](Event& e) {
        auto* p = e.as<ProgressEvent>();
        // Both byte counts are cut to whole numbers, which keeps the lines comparable as text,
        // such as "progress 11/11".
        log.push_back("progress " + std::to_string(int(p->bytesLoaded)) + "/" + std::to_string(int(p->bytesTotal)));
    });
    loader.addEventListener(HTTPStatusEvent::HTTP_STATUS,
                            [&log](Event& e) { log.push_back("status " + std::to_string(e.as<HTTPStatusEvent>()->status)); });
    for (const char* type : {ErrorEvent::IO_ERROR, ErrorEvent::SECURITY_ERROR}) {
        loader.addEventListener(type, [&log](Event& e) { log.push_back(e.type()); });
    }
    return log;
}

// Looks for a closing event anywhere in the log, not only at its end. A log that already holds one
// counts as ended at once, so a test that waits for a second load on the same log can't use this
// to wait.
bool ended(const std::vector<std::string>& log) {
    for (const auto& line : log)
        if (line == Event::COMPLETE || line == ErrorEvent::IO_ERROR || line == ErrorEvent::SECURITY_ERROR) return true;
    return false;
}

class URLLoaderTest : public ::testing::Test {
protected:
    // The loop is built from the clock and the client from the loop, so the members must stay
    // declared in that order. These timeouts apply to the client's requests in general; a request
    // can carry its own.
    URLLoaderTest() : loop(clock), client(loop) { client.setTimeouts({2000, 5000}); }

    // Runs frames until `done` holds, up to the shared frame cap.
    template <class Pred>
    bool pumpUntil(Pred done) {
        return rt::test::pumpUntil(loop, done);
    }

    // Each call makes a new loader on the fixture's client. Tests that need to destroy the client
    // build their own instead.
    std::shared_ptr<URLLoader> loader() { return std::make_shared<URLLoader>(client); }

    // The server outlives the client, so that the client's kept-alive connections close first.
    LocalServer server;
    ManualClock clock;
    EventLoop loop;
    HttpClient client;
};

TEST_F(URLLoaderTest, TextAndBinaryRepliesComplete) {
    auto text = loader();
    std::vector<std::string> log;
    record(*text, log);
    text->load(URLRequest(server.url("/text")));
    // With a live client, load only starts the work, and even the open event waits for a frame.
    EXPECT_TRUE(log.empty()) << "nothing is reported before the loop runs";
    ASSERT_TRUE(pumpUntil([&] { return ended(log); }));
    // The reply body has 11 bytes and comes as a single progress report. The status line follows
    // the progress and comes just before complete.
    EXPECT_EQ(log, (std::vector<std::string>{"open", "progress 11/11", "status 200", "complete"}));
    ASSERT_TRUE(text->data().isText());
    EXPECT_EQ(*text->data().text(), "hello world");
    EXPECT_FALSE(text->loading());

    auto binary = loader();
    // The format is chosen before the load starts, and it decides whether the result is read
    // through text() or bytes().
    binary->dataFormat = URLLoader::DataFormat::Binary;
    std::vector<std::string> binLog;
    record(*binary, binLog);
    binary->load(URLRequest(server.url("/binary")));
    ASSERT_TRUE(pumpUntil([&] { return ended(binLog); }));
    EXPECT_EQ(binLog.back(), "complete");
    auto bytes = binary->data().bytes();
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 256u);
    // The body holds each byte value once, at the index equal to that value. This shows that zero
    // bytes don't end the data and that values above 127 come back unchanged.
    for (int i = 0; i < 256; ++i) ASSERT_EQ((*bytes)[i], i);
    EXPECT_EQ(binary->bytesLoaded(), 256);
    EXPECT_EQ(binary->bytesTotal(), 256);
}

TEST_F(URLLoaderTest, PostSendsBodyContentTypeAndHeaders) {
    // The echo reply joins four fields with bars: method, content type, the X-Test header and the
    // body. An empty X-Test header and an absent one both give an empty third field, as the last
    // two cases show.
    struct Case {
        std::string contentType;
        std::vector<URLRequestHeader> headers;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {URLRequest::FORM_CONTENT_TYPE, {{"X-Test", "one"}}, "POST|application/x-www-form-urlencoded|one|a=1&b=%20"},
        {"application/json", {}, "POST|application/json||a=1&b=%20"},
        // A Content-Type among the headers replaces the request's own.
        {"application/json", {{"Content-Type", "text/plain"}, {"X-Test", ""}}, "POST|text/plain||a=1&b=%20"},
    };
    for (const auto& c : cases) {
        auto l = loader();
        std::vector<std::string> log;
        record(*l, log);
        URLRequest request(server.url("/echo"));
        request.method = URLRequest::POST;
        request.contentType = c.contentType;
        request.requestHeaders = c.headers;
        // The body is already percent-encoded and must come back as it is: "%20" is neither
        // decoded nor encoded a second time.
        request.setBody("a=1&b=%20");
        l->load(request);
        ASSERT_TRUE(pumpUntil([&] { return ended(log); }));
        // Stops here on failure, because the next line dereferences the text result.
        ASSERT_EQ(log.back(), "complete") << c.expected;
        EXPECT_EQ(*l->data().text(), c.expected);
    }
}

TEST_F(URLLoaderTest, ErrorOutcomes) {
    struct Case {
        std::string url;
        std::vector<std::string> expected;
    };
    // Error replies still report their body before the status: the 404 case shows 8 of 8 bytes and
    // then ends in ioError instead of complete. A refused connection reports open first, while a
    // refused scheme gives securityError as its only event. The redirect reports its 302 status
    // but no progress.
    const std::vector<Case> cases = {
        {server.url("/missing"), {"open", "progress 8/8", "status 404", "ioError"}},
        {server.url("/broken"), {"open", "progress 6/6", "status 500", "ioError"}},
        {LocalServer::refusedUrl(), {"open", "ioError"}},
        // Refused schemes never reach the network.
        {"file:///etc/hostname", {"securityError"}},
        {"ftp://127.0.0.1/file", {"securityError"}},
        {"gopher://127.0.0.1/file", {"securityError"}},
        // A redirect to a refused scheme is not followed.
        {server.url("/redirect-ftp"), {"open", "status 302", "securityError"}},
    };
    for (const auto& c : cases) {
        auto l = loader();
        std::vector<std::string> log;
        record(*l, log);
        l->load(URLRequest(c.url));
        ASSERT_TRUE(pumpUntil([&] { return ended(log); })) << c.url;
        EXPECT_EQ(log, c.expected) << c.url;
        EXPECT_FALSE(l->loading());
    }
}

TEST_F(URLLoaderTest, ErrorEventNamesTheAddress) {
    auto l = loader();
    std::string text;
    // Only the message is kept, so the wait below watches for it to become non-empty instead of
    // looking for a closing event in a log.
    l->addEventListener(ErrorEvent::IO_ERROR, [&](Event& e) { text = e.as<ErrorEvent>()->text; });
    l->load(URLRequest(server.url("/missing")));
    ASSERT_TRUE(pumpUntil([&] { return !text.empty(); }));
    EXPECT_NE(text.find("/missing"), std::string::npos);
    EXPECT_NE(text.find("404"), std::string::npos);
}

TEST_F(URLLoaderTest, ServerThatNeverAnswersTimesOut) {
    auto l = loader();
    std::vector<std::string> log;
    record(*l, log);
    URLRequest request(server.url("/hang"));
    // These values belong to this request alone and replace the client's longer ones, so the load
    // ends early. The open event is still reported before the time runs out.
    request.timeouts = HttpTimeouts{1000, 150};
    l->load(request);
    ASSERT_TRUE(pumpUntil([&] { return ended(log); }));
    EXPECT_EQ(log, (std::vector<std::string>{"open", "ioError"}));
}

TEST_F(URLLoaderTest, SlowBodyReportsProgressPieceByPiece) {
    struct Case {
        std::string path;
        int total;  // 0: the server sends no length
    };
    // The second path sends no length, so its total stays 0 through to the end, as in "progress
    // 10/0", and the load still completes.
    for (const Case& c : {Case{"/slow", 30}, Case{"/slow-chunked", 0}}) {
        auto l = loader();
        std::vector<std::string> log;
        record(*l, log);
        l->load(URLRequest(server.url(c.path)));
        const std::string suffix = "/" + std::to_string(c.total);
        for (int piece = 1; piece <= 3; ++piece) {
            // One release lets one piece of ten bytes out. Waiting for its progress line before
            // the next release keeps two pieces from arriving together and being reported as one.
            server.gate().release();
            const std::string expected = "progress " + std::to_string(piece * 10) + suffix;
            ASSERT_TRUE(pumpUntil([&] { return std::find(log.begin(), log.end(), expected) != log.end(); })) << c.path;
            EXPECT_EQ(l->bytesLoaded(), piece * 10);
        }
        ASSERT_TRUE(pumpUntil([&] { return ended(log); }));
        EXPECT_EQ(log, (std::vector<std::string>{"open", "progress 10" + suffix, "progress 20" + suffix,
                                                 "progress 30" + suffix, "status 200", "complete"}))
            << c.path;
        EXPECT_EQ(*l->data().text(), std::string(10, 'a') + std::string(10, 'b') + std::string(10, 'c'));
        server.gate().release(-3);
    }
}

TEST_F(URLLoaderTest, CloseInMidDownloadStopsAllEvents) {
    auto l = loader();
    std::vector<std::string> log;
    record(*l, log);
    l->load(URLRequest(server.url("/slow")));
    server.gate().release();
    // Two lines mean open and the first progress, so the load is stopped with 20 of its 30 bytes
    // still to come.
    ASSERT_TRUE(pumpUntil([&] { return log.size() == 2; }));
    EXPECT_EQ(log.back(), "progress 10/30");
    l->close();
    // Closing takes the request out of the client at once, with no frame in between.
    EXPECT_EQ(client.activeCount(), 0u);
    // Lets the server send the remaining two pieces, and the frames below give any late event time
    // to appear. The log staying at two lines also shows that close itself reports nothing.
    server.gate().release(2);
    for (int i = 0; i < 50; ++i) loop.runFrame();
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(l->loading());
}

TEST_F(URLLoaderTest, ListenerMayDestroyItsLoader) {
    auto l = loader();
    bool completed = false;
    // Drops the test's only reference to the loader while that loader is still delivering its open
    // event. It can't happen before load returns, because open waits for the loop.
    l->addEventListener(Event::OPEN, [&](Event&) { l.reset(); });
    auto other = loader();
    // The second loader shares the client and must still complete, which shows that the first
    // one's destruction did not disturb other requests.
    other->addEventListener(Event::COMPLETE, [&](Event&) { completed = true; });
    l->load(URLRequest(server.url("/text")));
    other->load(URLRequest(server.url("/text")));
    ASSERT_TRUE(pumpUntil([&] { return completed; }));
    EXPECT_FALSE(l);
}

TEST_F(URLLoaderTest, LoadReplacesTheRunningLoad) {
    auto l = loader();
    std::vector<std::string> log;
    record(*l, log);
    l->load(URLRequest(server.url("/hang")));
    // Replaces the load before any frame has run, so the log has a single open, from the second
    // request. The active count of 0 at the end shows that the hanging request was not left behind
    // in the client.
    l->load(URLRequest(server.url("/text")));
    ASSERT_TRUE(pumpUntil([&] { return ended(log); }));
    EXPECT_EQ(log, (std::vector<std::string>{"open", "progress 11/11", "status 200", "complete"}));
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(URLLoaderTest, KilledOwnerCancelsItsRequests) {
    const OwnerId module = Owners::create("module");
    std::shared_ptr<URLLoader> l;
    std::vector<std::string> log;
    {
        // Work started while this scope is alive belongs to the module. The second loader is
        // created after the scope closes, so killing the module must leave it running.
        OwnerScope scope(module);
        l = loader();
        record(*l, log);
        l->load(URLRequest(server.url("/hang")));
    }
    auto survivor = loader();
    std::vector<std::string> survivorLog;
    record(*survivor, survivorLog);
    survivor->load(URLRequest(server.url("/text")));
    EXPECT_EQ(client.activeCount(), 2u);
    // The count falls from 2 to 1 in the call itself. The first loader is still held by the test,
    // so its empty log shows that the cancellation is silent, not that the loader is gone.
    Owners::kill(module);
    EXPECT_EQ(client.activeCount(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return ended(survivorLog); }));
    EXPECT_TRUE(log.empty());
}

TEST_F(URLLoaderTest, InvalidHeaderIsRefused) {
    auto l = loader();
    std::vector<std::string> log;
    record(*l, log);
    URLRequest request(server.url("/text"));
    // The value contains a line break, which would otherwise start a second header line in the
    // request. The load ends in ioError without an open event.
    request.requestHeaders = {{"X-Test", "a\r\nInjected: yes"}};
    l->load(request);
    ASSERT_TRUE(pumpUntil([&] { return ended(log); }));
    EXPECT_EQ(log, (std::vector<std::string>{"ioError"}));
}

TEST_F(URLLoaderTest, UntrustedCertificateIsASecurityError) {
    // A second server using a certificate and key from the test directory; the fixture's own
    // server takes no part. The failure comes after open and is reported as securityError, unlike
    // the ioError of a refused connection.
    LocalServer tls(WOB_TEST_TLS_DIR "/cert.pem", WOB_TEST_TLS_DIR "/key.pem");
    auto l = loader();
    std::vector<std::string> log;
    record(*l, log);
    l->load(URLRequest(tls.url("/text")));
    ASSERT_TRUE(pumpUntil([&] { return ended(log); }));
    EXPECT_EQ(log, (std::vector<std::string>{"open", "securityError"}));
}

TEST_F(URLLoaderTest, LoaderMayOutliveItsClient) {
    // A separate client on the same loop, so that it can be destroyed while the fixture's client
    // stays alive.
    auto shortLived = std::make_unique<HttpClient>(loop);
    auto l = std::make_shared<URLLoader>(*shortLived);
    std::vector<std::string> log;
    record(*l, log);
    l->load(URLRequest(server.url("/hang")));
    // No frame runs anywhere in this test, so the error must be reported during the client's
    // destruction. That is also why there is no open line.
    shortLived.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"ioError"})) << "the load in flight ends with its client";
    l->close();
    l->load(URLRequest(server.url("/text")));
    EXPECT_EQ(log, (std::vector<std::string>{"ioError", "ioError"})) << "a later load finds no client";
    EXPECT_FALSE(l->loading());
}

// A client destroyed with loads in flight ends each of them at once, as its owner, so that no
// loader (nor whoever waits on it) outlives the client waiting for a reply. A listener may
// destroy another loader or load again from inside those last reports.
TEST_F(URLLoaderTest, DestroyingTheClientEndsEveryLoadInFlight) {
    auto shortLived = std::make_unique<HttpClient>(loop);
    auto make = [&] { return std::make_shared<URLLoader>(*shortLived); };
    struct Watched {
        std::shared_ptr<URLLoader> loader;
        std::vector<std::string> log;
        std::vector<std::string> errors;
    };
    // Sized once and never resized: the references below point into this vector, and the listeners
    // reach their entries through it by index.
    std::vector<Watched> all(4);
    for (size_t i = 0; i < all.size(); ++i) {
        all[i].loader = make();
        record(*all[i].loader, all[i].log);
        all[i].loader->addEventListener(ErrorEvent::IO_ERROR,
                                        [&all, i](Event& e) { all[i].errors.push_back(e.as<ErrorEvent>()->text); });
    }
    Watched& opened = all[0];     // has reported open
    Watched& fresh = all[1];      // started just before the client goes
    Watched& destroyer = all[2];  // its error destroys `victim`
    Watched& victim = all[3];
    bool reloaded = false;
    fresh.loader->addEventListener(ErrorEvent::IO_ERROR, [&](Event&) {
        // The load started here fails at once, because the client is going away, and its error
        // calls this listener again. Without the flag that would repeat without end.
        if (reloaded) return;
        reloaded = true;
        fresh.loader->load(URLRequest(server.url("/text")));
    });
    destroyer.loader->addEventListener(ErrorEvent::IO_ERROR, [&](Event&) { victim.loader.reset(); });

    opened.loader->load(URLRequest(server.url("/hang")));
    ASSERT_TRUE(pumpUntil([&] { return !opened.log.empty(); }));
    // These three start after the last frame, so none of them reports open. Only the first loader
    // has got that far.
    for (Watched* w : {&fresh, &destroyer, &victim}) w->loader->load(URLRequest(server.url("/hang")));
    EXPECT_EQ(shortLived->activeCount(), 4u);

    // All four loads end inside this call. The victim started after the destroyer and is already
    // gone when its turn would come, so its log stays empty.
    shortLived.reset();
    const std::string closed = "Error loading " + server.url("/hang") + ": the network client was closed";
    EXPECT_EQ(opened.log, (std::vector<std::string>{"open", "ioError"}));
    EXPECT_EQ(opened.errors, std::vector<std::string>{closed});
    EXPECT_EQ(fresh.log, (std::vector<std::string>{"ioError", "ioError"}));
    EXPECT_EQ(fresh.errors,
              (std::vector<std::string>{closed, "Error loading " + server.url("/text") + ": the network client was closed"}));
    EXPECT_EQ(destroyer.errors, std::vector<std::string>{closed});
    EXPECT_FALSE(victim.loader);
    EXPECT_EQ(victim.log, std::vector<std::string>{}) << "a loader destroyed by a listener reports nothing";
    for (Watched* w : {&opened, &fresh, &destroyer}) EXPECT_FALSE(w->loader->loading());
    for (int i = 0; i < 5; ++i) loop.runFrame();
    // Two lines from the opened loader, two from the reloading one and one from the destroyer make
    // five, the same as before the extra frames.
    EXPECT_EQ(opened.log.size() + fresh.log.size() + destroyer.log.size(), 5u) << "nothing comes later";
}

TEST(URLLoaderWithoutClient, LoadFailsWithIoError) {
    // There is no fixture and no event loop here, so the error has to arrive inside load, before
    // the check below.
    HttpClient::setCurrent(nullptr);
    auto l = std::make_shared<URLLoader>();
    std::string type;
    l->addEventListener(ErrorEvent::IO_ERROR, [&](Event& e) { type = e.type(); });
    l->load(URLRequest("http://127.0.0.1/"));
    EXPECT_EQ(type, ErrorEvent::IO_ERROR);
}

}  // namespace
}  // namespace rt
