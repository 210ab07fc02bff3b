/*
 * Loads pictures and a module from packaged files, stored files and a local HTTP server, and
 * checks the content or the error event that results. SetUp() encodes the sample data, starts the
 * server on its own thread and makes a client current. Loading moves on only while the tests run
 * frames of the loop, so loadAndWait() alternates frames with short pauses until an event arrives.
 * Other tests step the frames themselves to pin down when things happen.
 */
#include <httplib.h>
#include <poll.h>
#include <zlib.h>

#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "ModuleFixture.h"
#include "TestBundle.h"
#include "runtime/display/Bitmap.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/modules/Loader.h"
#include "runtime/net/HttpClient.h"

namespace rt {
namespace {

using test::Entries;
using test::manifest;

// A 3 x 2 transparent picture with one distinct pixel each, alpha included.
constexpr uint32_t kPixels[2][3] = {{0xFF102030, 0x80FF0000, 0x00000000}, {0xFF00FF00, 0xC00000FF, 0xFFFFFFFF}};

// Copies byte for byte, zero bytes included, since the length comes from the iterators and not
// from a terminator.
std::string asText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::shared_ptr<BitmapData> samplePicture() {
    auto picture = BitmapData::create(3, 2, true, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) picture->setPixel32(x, y, kPixels[y][x]);
    return picture;
}

// An opaque 16 x 8 picture of one colour: JPEG keeps a flat colour within a step or two.
std::shared_ptr<BitmapData> flatPicture() { return BitmapData::create(16, 8, false, 0xFF3366CC); }

// A real PNG whose header is changed to declare width x height (with its checksum mended):
// the size is refused before any pixel memory is taken.
std::string withDeclaredSize(std::string png, uint32_t width, uint32_t height) {
    // Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4), five more bytes, CRC.
    for (int i = 0; i < 4; ++i) {
        // PNG stores numbers with the highest byte first, so 9000, which is 0x2328, becomes 00 00
        // 23 28.
        png[16 + i] = static_cast<char>((width >> (24 - 8 * i)) & 0xFF);
        png[20 + i] = static_cast<char>((height >> (24 - 8 * i)) & 0xFF);
    }
    // The checksum covers the chunk's type and its 13 data bytes, 17 bytes from offset 12, which
    // puts the checksum itself at 29. Left stale, it could get the file refused for damage before
    // its size is looked at.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17));
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
    return png;
}

// Serves the pictures and a module on 127.0.0.1 for the test's lifetime.
class PictureServer {
public:
    explicit PictureServer(std::map<std::string, std::string> files) : files_(std::move(files)) {
        // This handler runs on the server's thread. It reads files_ without a lock, which works
        // because the map does not change after construction.
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            auto it = files_.find(req.path);
            if (it == files_.end()) {
                res.status = 404;
                res.set_content("not here", "text/plain");
                return;
            }
            // Pictures and modules go out under the same neutral type, so the loader gets no hint
            // from the header about what it receives.
            res.set_content(it->second, "application/octet-stream");
        });
        // The system picks a free port, so test runs side by side do not collide. Binding comes
        // before the thread starts, so that the port is known by the time url() is used.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The constructor returns only once the server reports that it is running, so a test can
        // send its first request right away.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~PictureServer() {
        // Stopping makes the listening call return, which lets the join finish. The thread must be
        // joined before its member is destroyed, or the program would terminate.
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    std::map<std::string, std::string> files_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

class LoaderPictureTest : public test::ModuleFixture {
public:
    void SetUp() override {
        ModuleFixture::SetUp();
        test::registerTestBundles();
        // PNG keeps every pixel exactly and JPEG does not, which is why the JPEG sample is one
        // flat colour and is compared with a tolerance.
        png = asText(encodePng(*samplePicture()));
        jpeg = asText(encodeJpeg(*flatPicture(), 95));
        module = asText(archive({{"module.xml", manifest("ClipRoot", "test-clips")}}));
        server = std::make_unique<PictureServer>(std::map<std::string, std::string>{
            {"/pic.png", png}, {"/pic.jpg", jpeg}, {"/clip.mod", module}, {"/cut.png", png.substr(0, png.size() / 2)}});
        client = std::make_unique<HttpClient>(loop);
        client->setTimeouts({2000, 5000});
        HttpClient::setCurrent(client.get());
    }
    void TearDown() override {
        // The current client is cleared first, so that nothing can pick up a pointer to a
        // destroyed one. The client then goes before the server it talks to, and before the base
        // class tears down, since it was built on the fixture's loop.
        HttpClient::setCurrent(nullptr);
        client.reset();
        server.reset();
        ModuleFixture::TearDown();
    }
    void write(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // Loads the address and runs frames until the load ends (a transfer runs beside the loop,
    // so each frame also gives the server thread a moment; the cap keeps a broken case short).
    struct Outcome {
        std::shared_ptr<Loader> loader;
        std::string event;  // "complete", or the error's type
        std::string text;
    };
    // If no event arrives within the 20,000 rounds, the returned event is empty and the caller's
    // comparison fails, so a stuck load does not hang the run. The loader is handed back too,
    // which keeps its content alive for the checks.
    Outcome loadAndWait(const std::string& url) {
        Outcome out{std::make_shared<Loader>(), "", ""};
        auto info = out.loader->contentLoaderInfo();
        info->addEventListener(Event::COMPLETE, [&out](Event& e) { out.event = e.type(); });
        // Both error types share one listener, and the stored type tells the caller which of them
        // came.
        for (const char* type : {ErrorEvent::IO_ERROR, ErrorEvent::SECURITY_ERROR})
            info->addEventListener(type, [&out](Event& e) {
                out.event = e.type();
                out.text = e.as<ErrorEvent>()->text;
            });
        stage->addChild(out.loader);
        out.loader->load(url);
        for (int i = 0; i < 20'000 && out.event.empty(); ++i) {
            loop.runFrame();
            // Polling no descriptors is simply a sleep of one millisecond; it is skipped once the
            // event has arrived.
            if (out.event.empty()) ::poll(nullptr, 0, 1);
        }
        return out;
    }

    std::string png, jpeg, module;
    std::unique_ptr<PictureServer> server;
    std::unique_ptr<HttpClient> client;
};

TEST_F(LoaderPictureTest, PicturesFromEverySourceBecomeABitmap) {
    write(root_ / "packaged" / "pic.png", png);
    write(root_ / "packaged" / "pic.jpg", jpeg);
    write(root_ / "storage" / "stored.png", png);
    // What a file is comes from its bytes, not its name.
    write(root_ / "packaged" / "picture.mod", png);
    struct Case {
        std::string url;
        bool isPng;
    };
    const Case cases[] = {
        {"pic.png", true},
        {"pic.jpg", false},
        {AppFolders::current().storageUrl("stored.png"), true},
        {"picture.mod", true},
        {server->url("/pic.png"), true},
        {server->url("/pic.jpg"), false},
    };
    // All sources must end in the same state: one child, which is the bitmap, and a loader info
    // reporting the address as it was asked for.
    for (const auto& c : cases) {
        Outcome out = loadAndWait(c.url);
        ASSERT_EQ(out.event, Event::COMPLETE) << c.url << ": " << out.text;
        auto bitmap = std::dynamic_pointer_cast<Bitmap>(out.loader->content());
        ASSERT_TRUE(bitmap) << c.url;
        EXPECT_EQ(out.loader->numChildren(), 1) << c.url;
        EXPECT_EQ(out.loader->getChildAt(0), bitmap) << c.url;
        EXPECT_FALSE(bitmap->isModuleRoot()) << c.url;
        auto info = out.loader->contentLoaderInfo();
        EXPECT_EQ(info->url(), c.url);
        EXPECT_EQ(info->content(), bitmap) << c.url;
        // A picture has no module object behind it, so this stays null even though content() is
        // set.
        EXPECT_EQ(info->contentObject(), nullptr) << c.url;
        const BitmapData& data = *bitmap->bitmapData();
        if (c.isPng) {
            EXPECT_EQ(info->width(), 3) << c.url;
            EXPECT_EQ(info->height(), 2) << c.url;
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x) EXPECT_EQ(data.getPixel32(x, y), kPixels[y][x]) << c.url << " " << x << "," << y;
        } else {
            EXPECT_EQ(info->width(), 16) << c.url;
            EXPECT_EQ(info->height(), 8) << c.url;
            // A pixel from the middle stands for the flat picture. JPEG has no alpha, so that byte
            // must be 255, while each colour may be off by up to 3.
            const uint32_t p = data.getPixel32(8, 4);
            EXPECT_EQ(p >> 24, 0xFFu) << c.url;
            EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x33, 3) << c.url;
            EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x66, 3) << c.url;
            EXPECT_NEAR(static_cast<int>(p & 0xFF), 0xCC, 3) << c.url;
        }
    }
}

TEST_F(LoaderPictureTest, APictureIsPlacedOnTheFrameItIsReadAndCompletesOnTheNext) {
    write(root_ / "packaged" / "pic.png", png);
    auto loader = std::make_shared<Loader>();
    // The value -1 stands for "not yet", since a frame count cannot be negative.
    int completedAt = -1;
    loader->contentLoaderInfo()->addEventListener(Event::COMPLETE,
                                                  [&](Event&) { completedAt = static_cast<int>(loop.frameCount()); });
    loader->load("pic.png");
    // Calling load() places nothing by itself, even for a packaged file. The first frame sets the
    // content and the second sends COMPLETE, so code that looks at the content in between finds it
    // already there.
    EXPECT_EQ(loader->content(), nullptr);
    frames(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<Bitmap>(loader->content()));
    EXPECT_EQ(completedAt, -1);
    frames(1);
    EXPECT_EQ(completedAt, 2);
    loader->unload();
    EXPECT_EQ(loader->content(), nullptr);
    EXPECT_EQ(loader->numChildren(), 0);
}

TEST_F(LoaderPictureTest, AModuleFetchedOverHttpLoadsAsAModule) {
    // The module comes from the same server and under the same content type as the pictures, so
    // its bytes alone must mark it as a module.
    Outcome out = loadAndWait(server->url("/clip.mod"));
    ASSERT_EQ(out.event, Event::COMPLETE) << out.text;
    ASSERT_TRUE(out.loader->content());
    EXPECT_TRUE(out.loader->content()->isModuleRoot());
    // The definition is looked up in the loaded content's own application domain, which shows that
    // the module's classes can be reached and not just its root.
    EXPECT_TRUE(out.loader->contentLoaderInfo()->applicationDomain()->hasDefinition("ButtonClip"));
    out.loader->unloadAndStop();
}

TEST_F(LoaderPictureTest, PicturesThatCannotBeHadLeaveTheLoaderEmpty) {
    // Half a PNG still has its signature, so it is recognised as a picture and fails as one. The
    // text file has no such mark and is reported as not being a module.
    write(root_ / "packaged" / "cut.png", png.substr(0, png.size() / 2));
    write(root_ / "packaged" / "huge.png", withDeclaredSize(png, 9000, 9000));
    write(root_ / "packaged" / "notes.txt", "neither a picture nor a module");
    struct Case {
        std::string url;
        std::string event;
        std::string inText;
    };
    // The cases separate the kinds of failure: damaged bytes, a refused size, a 404 answer and a
    // failed connection are IO errors, while an ftp address is turned down as a security error.
    const Case cases[] = {
        {"cut.png", ErrorEvent::IO_ERROR, "\"cut.png\" is a picture that cannot be read"},
        {"huge.png", ErrorEvent::IO_ERROR, "too large or empty: 9000 x 9000"},
        {"notes.txt", ErrorEvent::IO_ERROR, "is not a module"},
        {server->url("/cut.png"), ErrorEvent::IO_ERROR, "is a picture that cannot be read"},
        {server->url("/missing.png"), ErrorEvent::IO_ERROR, "cannot load \"" + server->url("/missing.png") + "\""},
        {"http://127.0.0.1:1/x.png", ErrorEvent::IO_ERROR, "cannot load"},
        {"ftp://127.0.0.1/x.png", ErrorEvent::SECURITY_ERROR, "lies outside the application's folders"},
    };
    for (const auto& c : cases) {
        Outcome out = loadAndWait(c.url);
        EXPECT_EQ(out.event, c.event) << c.url;
        EXPECT_NE(out.text.find(c.inText), std::string::npos) << c.url << ": " << out.text;
        // A failed load must not leave a half-made bitmap behind, either as content or as a child.
        EXPECT_EQ(out.loader->content(), nullptr) << c.url;
        EXPECT_EQ(out.loader->numChildren(), 0) << c.url;
    }
}

TEST_F(LoaderPictureTest, WithoutANetworkClientATransferFailsOnALaterFrame) {
    HttpClient::setCurrent(nullptr);
    auto loader = std::make_shared<Loader>();
    std::string error;
    loader->contentLoaderInfo()->addEventListener(ErrorEvent::IO_ERROR,
                                                  [&](Event& e) { error = e.as<ErrorEvent>()->text; });
    loader->load(server->url("/pic.png"));
    // The error is not sent from inside load(), so a listener added just after that call would
    // still hear it. It comes with the next frame.
    EXPECT_EQ(error, "");
    frames(1);
    EXPECT_NE(error.find("there is no network client"), std::string::npos) << error;
}

TEST_F(LoaderPictureTest, ClosingOrReplacingALoadStopsItsTransfer) {
    write(root_ / "packaged" / "pic.png", png);
    auto loader = std::make_shared<Loader>();
    int events = 0;
    // Counting every kind of ending together means that any event from a cancelled load would show
    // up in the total.
    for (const char* type : {Event::COMPLETE, ErrorEvent::IO_ERROR, ErrorEvent::SECURITY_ERROR})
        loader->contentLoaderInfo()->addEventListener(type, [&](Event&) { ++events; });
    loader->load(server->url("/pic.png"));
    EXPECT_EQ(client->activeCount(), 1u);
    // Closing drops the transfer at once, without waiting for a frame.
    loader->close();
    EXPECT_EQ(client->activeCount(), 0u);

    loader->load(server->url("/pic.jpg"));
    loader->load("pic.png");  // the transfer gives way to the packaged file
    EXPECT_EQ(client->activeCount(), 0u);
    // Two frames are needed, one to place the picture and one to complete. The single event
    // belongs to the packaged file; the closed and the replaced load stay silent.
    frames(2);
    EXPECT_EQ(events, 1);
    ASSERT_TRUE(loader->content());
    // A width of 3 identifies the packaged PNG, because the replaced JPEG is 16 wide.
    EXPECT_EQ(loader->contentLoaderInfo()->width(), 3);

    loader->load(server->url("/pic.jpg"));
    // This loader was never put on the stage, so the reset releases the test's reference and the
    // loader is destroyed while its transfer is still under way.
    loader.reset();  // a loader that goes away takes its transfer with it
    EXPECT_EQ(client->activeCount(), 0u);
}

}  // namespace
}  // namespace rt
