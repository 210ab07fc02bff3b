/*
 * Checks which file addresses URLLoader reads, which events it reports in what order, and what
 * stops a pending read. The fixture replaces the process-wide folders, loop and HTTP client, and
 * record() turns events into lines of a log that the tests mostly compare whole, so a surplus
 * event fails them too. A call to load() reports nothing by itself: success and refusal both
 * arrive when the test runs a frame. The loader has to stay alive until then.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/net/URLLoader.h"
#include "runtime/storage/AppFolders.h"
#include "tests/runtime/storage/TempFolder.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

// File reads of URLLoader: packaged names and "file://" addresses, on a loop stepped by hand
// and with the application's folders in fresh temporary folders.
class URLLoaderFileTest : public ::testing::Test {
protected:
    // The members are built in the order of their declaration, so clock exists before loop takes
    // it, and saved holds the earlier folders before the body replaces them.
    URLLoaderFileTest() : loop(clock), saved(AppFolders::current()) {
        AppFolders::setCurrent(AppFolders({root / "packaged", root / "storage", root / "documents", root / "pictures"}));
        EventLoop::setCurrent(&loop);
        // With no current client, loaders made without one must still read files.
        HttpClient::setCurrent(nullptr);
        root.write("packaged/hello.txt", "hello");
        // The length is given because the first byte is zero and would end a plain C string.
        root.write("packaged/sub/inner.bin", std::string("\x00\x01\xFF", 3));
        root.write("storage/saved.txt", "stored copy");
        // Lies in the temporary folder but in none of the four application folders, so a refusal
        // is about its place, not its absence.
        root.write("outside.txt", "secret");
    }
    ~URLLoaderFileTest() override {
        // The current loop is a member of this fixture and must not stay set after it is gone.
        EventLoop::setCurrent(nullptr);
        AppFolders::setCurrent(saved);
    }

    // Every event of a loader as one short line; errors with their text.
    void record(URLLoader& loader) {
        for (const char* type : {Event::OPEN, Event::COMPLETE})
            loader.addEventListener(type, [this](Event& e) { log.push_back(e.type()); });
        loader.addEventListener(ProgressEvent::PROGRESS, [this](Event& e) {
            auto* p = e.as<ProgressEvent>();
            log.push_back("progress " + std::to_string(int(p->bytesLoaded)) + "/" + std::to_string(int(p->bytesTotal)));
        });
        // No expected log holds this line, so a status event sent for a file would fail the
        // comparison.
        loader.addEventListener(HTTPStatusEvent::HTTP_STATUS, [this](Event&) { log.push_back("status"); });
        for (const char* type : {ErrorEvent::IO_ERROR, ErrorEvent::SECURITY_ERROR})
            loader.addEventListener(type, [this](Event& e) { log.push_back(e.type() + (": " + e.as<ErrorEvent>()->text)); });
    }

    std::string fileUrl(const std::string& relative) const { return "file://" + (root / relative).string(); }

    test::TempFolder root;
    ManualClock clock;
    EventLoop loop;
    AppFolders saved;
    std::vector<std::string> log;
};

TEST_F(URLLoaderFileTest, FilesInsideTheFoldersAreReadOnALaterFrame) {
    struct Case {
        std::string url;
        std::string text;
    };
    // A forward slash and a backslash lead to the same packaged file, and full addresses work for
    // the packaged and the storage folder alike.
    const std::vector<Case> cases = {
        {"hello.txt", "hello"},
        {"sub/inner.bin", std::string("\x00\x01\xFF", 3)},
        {"sub\\inner.bin", std::string("\x00\x01\xFF", 3)},
        {fileUrl("packaged/hello.txt"), "hello"},
        {fileUrl("storage/saved.txt"), "stored copy"},
    };
    for (const auto& c : cases) {
        log.clear();
        auto loader = std::make_shared<URLLoader>();
        record(*loader);
        loader->load(URLRequest(c.url));
        EXPECT_TRUE(log.empty()) << c.url << ": nothing is reported before the next frame";
        EXPECT_TRUE(loader->loading()) << c.url;
        loop.runFrame();
        const std::string size = std::to_string(c.text.size());
        // The whole file is reported in one progress event, so "hello" gives "progress 5/5".
        EXPECT_EQ(log, (std::vector<std::string>{"open", "progress " + size + "/" + size, "complete"})) << c.url;
        // Text is the default format even for inner.bin, whose zero byte and 0xFF must come
        // through unchanged.
        ASSERT_TRUE(loader->data().isText()) << c.url;
        EXPECT_EQ(*loader->data().text(), c.text) << c.url;
        EXPECT_FALSE(loader->loading()) << c.url;
    }
}

TEST_F(URLLoaderFileTest, BinaryFormatGivesTheBytes) {
    auto loader = std::make_shared<URLLoader>();
    // Set before load(), so that the read delivers its data as bytes.
    loader->dataFormat = URLLoader::DataFormat::Binary;
    loader->load(URLRequest("sub/inner.bin"));
    loop.runFrame();
    auto bytes = loader->data().bytes();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (Bytes{0x00, 0x01, 0xFF}));
    EXPECT_EQ(loader->bytesTotal(), 3);
}

TEST_F(URLLoaderFileTest, RefusedAndFailedReadsGiveTheLoaderTexts) {
    root.write("packaged/huge.bin", "");
    // One byte above the limit, so the smallest length that must be refused.
    fs::resize_file(root / "packaged/huge.bin", URLLoader::kMaxFileBytes + 1);  // sparse: no real bytes written
    const std::string packaged = (root / "packaged").string();
    struct Case {
        std::string url;
        std::string expected;
    };
    // Refusals repeat the address as it was given, and a path that starts in the packaged folder
    // but climbs out of it is refused too. Failures inside the folders are I/O errors that also
    // name the full path.
    const std::vector<Case> cases = {
        {fileUrl("outside.txt"),
         "securityError: Security error: \"" + fileUrl("outside.txt") + "\" lies outside the application's folders"},
        {"file:///etc/hostname", "securityError: Security error: \"file:///etc/hostname\" lies outside the application's folders"},
        {"../outside.txt", "securityError: Security error: \"../outside.txt\" lies outside the application's folders"},
        {fileUrl("packaged/../outside.txt"), "securityError: Security error: \"" + fileUrl("packaged/../outside.txt") +
                                                 "\" lies outside the application's folders"},
        {"missing.txt", "ioError: Error: cannot load \"missing.txt\": cannot open " + packaged + "/missing.txt"},
        {"sub", "ioError: Error: cannot load \"sub\": " + packaged + "/sub is a folder"},
        {"huge.bin", "ioError: Error: cannot load \"huge.bin\": " + packaged + "/huge.bin is longer than 268435456 bytes"},
    };
    for (const auto& c : cases) {
        log.clear();
        auto loader = std::make_shared<URLLoader>();
        record(*loader);
        loader->load(URLRequest(c.url));
        EXPECT_TRUE(log.empty()) << c.url;
        loop.runFrame();
        // The error is the only event: a read that fails does not report open or progress first.
        EXPECT_EQ(log, (std::vector<std::string>{c.expected})) << c.url;
        EXPECT_FALSE(loader->loading()) << c.url;
    }
}

TEST_F(URLLoaderFileTest, ReadsReportOnTheClientsLoop) {
    // Without a current loop, the report can reach the test only through the loop handed to the
    // client.
    EventLoop::setCurrent(nullptr);
    HttpClient client(loop);
    auto loader = std::make_shared<URLLoader>(client);
    record(*loader);
    loader->load(URLRequest("hello.txt"));
    EXPECT_TRUE(log.empty());
    loop.runFrame();
    EXPECT_EQ(log.back(), "complete");
}

TEST_F(URLLoaderFileTest, CloseReplaceAndDestructionStopTheRead) {
    auto closed = std::make_shared<URLLoader>();
    record(*closed);
    closed->load(URLRequest("hello.txt"));
    // The loader stays alive with its listeners, so it is close() alone that must silence it.
    closed->close();
    EXPECT_FALSE(closed->loading());

    auto destroyed = std::make_shared<URLLoader>();
    destroyed->addEventListener(Event::COMPLETE, [this](Event&) { log.push_back("destroyed loader reported"); });
    destroyed->load(URLRequest("hello.txt"));
    // Drops the only reference while the read is pending. The listener writes to the fixture's
    // log, so a late report would be seen.
    destroyed.reset();

    auto replaced = std::make_shared<URLLoader>();
    std::string text;
    // This loader is not recorded, so the log must stay empty, and text keeps what the last
    // complete event delivered.
    replaced->addEventListener(Event::COMPLETE, [&](Event&) { text = *replaced->data().text(); });
    replaced->load(URLRequest("hello.txt"));
    replaced->load(URLRequest(fileUrl("storage/saved.txt")));

    loop.runFrame();
    // A second frame gives a stray read another chance to report.
    loop.runFrame();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(text, "stored copy");
}

TEST_F(URLLoaderFileTest, ListenerMayStartTheNextReadFromOpen) {
    auto loader = std::make_shared<URLLoader>();
    record(*loader);
    bool restarted = false;
    loader->addEventListener(Event::OPEN, [&](Event&) {
        // The second read opens too. Without this flag each open would start another read and none
        // would complete.
        if (restarted) return;
        restarted = true;
        // Replaces the read whose open event is being delivered, so that read must send no
        // progress or complete afterwards. The new one waits for the next frame.
        loader->load(URLRequest(fileUrl("storage/saved.txt")));
    });
    loader->load(URLRequest("hello.txt"));
    loop.runFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"open"})) << "the first read stops at its open event";
    loop.runFrame();
    // The second open belongs to the new read, and "stored copy" is 11 bytes long.
    EXPECT_EQ(log, (std::vector<std::string>{"open", "open", "progress 11/11", "complete"}));
    EXPECT_EQ(*loader->data().text(), "stored copy");
}

}  // namespace
}  // namespace rt
