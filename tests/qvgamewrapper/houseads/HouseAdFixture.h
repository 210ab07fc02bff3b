#pragma once
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/Advert.h"
#include "qvgamewrapper/AdvertRotator.h"
#include "qvgamewrapper/AppContext.h"
#include "qvgamewrapper/InGameAd.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/net/HttpClient.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/system/LinkOpener.h"
#include "runtime/system/SystemPorts.h"
#include "services/apis/QVGameDataAPI.h"
#include "tests/qvgamewrapper/houseads/AdServer.h"
#include "tests/services/apis/GameDataServer.h"

namespace qvgamewrapper::testing {

// A link opener that also notes, for each link, how many transfers were still running when it
// was handed the link.
class NotingLinkOpener final : public rt::LinkOpener {
public:
    explicit NotingLinkOpener(const rt::HttpClient& client) : client_(client) {}
    bool open(const std::string& url) override {
        opened.push_back(url);
        transfersRunning.push_back(client_.activeCount());
        return true;
    }
    std::vector<std::string> opened;
    std::vector<size_t> transfersRunning;

private:
    const rt::HttpClient& client_;
};

// One house-advert box at a time on a 1024 x 600 landscape stage whose index 0 holds a stand-in
// game module and index 1 a stand-in host root, on a manual clock, with a fresh packaged
// folder, the publisher's site and the game-data service on one 127.0.0.1 server, and every
// debug and log line captured.
class HouseAdFixture : public ::testing::Test {
public:
    enum class Site { Served, Refused, Empty };

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "wob-houseads-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        savedFolders_ = std::make_unique<rt::AppFolders>(rt::AppFolders::current());
        rt::AppFolders::setCurrent(rt::AppFolders({root_ / "packaged", root_ / "storage", root_ / "docs", root_ / "pics"}));
        std::filesystem::create_directories(root_ / "packaged" / "ads");
        rt::EventLoop::setCurrent(&loop);
        rt::HttpClient::setCurrent(&client);
        rt::SystemPorts::setLinkOpener(opener);
        QVGameWrapper::resetStatics();
        QVGameWrapper::ORIENTATION = "landscape";
        QVGameWrapper::setDebugObserver([this](const std::string& line) { debug.push_back(line); });
        describe("");
        stage->setScaleMode("noScale");
        stage->setWindowSize(1024, 600);
        stage->addChild(game);
        stage->addChild(hostRoot);
    }

    void TearDown() override {
        if (box) box->shutdownAd();
        box.reset();
        // No transfer is left running when the server goes.
        pumpUntil([this] { return client.activeCount() == 0; });
        QVGameWrapper::setDebugObserver(nullptr);
        QVGameWrapper::resetStatics();
        ALSettings::reset();
        ServiceAddresses::reset();
        services::QVGameDataAPI::reset();
        rt::SystemPorts::reset();
        rt::HttpClient::setCurrent(nullptr);
        rt::EventLoop::setCurrent(nullptr);
        rt::AppFolders::setCurrent(*savedFolders_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // The descriptor: these settings (description texts), the publisher's site and the
    // game-data service, both on the server unless told otherwise.
    void describe(const std::string& settings, Site site = Site::Served) {
        const std::string siteBase = site == Site::Served    ? server.base()
                                     : site == Site::Refused ? services::testing::GameDataServer::refusedBase()
                                                             : std::string();
        const std::string xml = "<application><id>com.quorvane.wobbletonstables</id><description>" + settings +
                                "</description><services><publisherSite>" + siteBase +
                                "</publisherSite><gameData>" + server.base() + "</gameData></services></application>";
        ALSettings::loadXML(xml);
        ServiceAddresses::load(xml);
        services::QVGameDataAPI::reset();
        services::QVGameDataAPI::init("G", "D", "C");
    }
    static std::string setting(const std::string& key, const std::string& value) {
        return "<text lang=\"" + key + "\">" + value + "</text>";
    }

    // A packaged file.
    void packaged(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "packaged" / name, std::ios::binary) << text;
    }
    // An advert list of these (id, imageUrl, link) adverts.
    static std::string list(const std::vector<AdvertEntry>& adverts, const std::string& rootName = "adverts") {
        std::string xml = "<" + rootName + ">";
        for (const AdvertEntry& a : adverts)
            xml += "<advert id=\"" + a.id + "\" imageUrl=\"" + a.imageUrl + "\" link=\"" + a.link + "\"/>";
        return xml + "</" + rootName + ">";
    }
    // An advert list of adverts with these ids, pictures under "ads/".
    static std::string listOf(const std::vector<std::string>& ids) {
        std::vector<AdvertEntry> adverts;
        for (const std::string& id : ids) adverts.push_back({id, "ads/" + id + ".png", "https://store.example/" + id});
        return list(adverts);
    }

    // A new box on the stage for the context, its log captured.
    InGameAd& makeBox(std::shared_ptr<AppContext> ctx, const std::string& gameId = "com.quorvane.wobbletonstables") {
        context = std::move(ctx);
        box = std::make_shared<InGameAd>(*stage, context, gameId);
        box->setLog([this](const std::string& text, int level) { logs.emplace_back(text, level); });
        return *box;
    }

    // Frames until the condition holds; the server runs on its own thread, so each frame gives
    // it a moment, and the cap keeps a broken case from hanging.
    bool pumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 5'000; ++i) {
            if (done()) return true;
            loop.runFrame();
            ::poll(nullptr, 0, 1);
        }
        return done();
    }
    // Frames until no transfer runs and nothing is loading, then a few more for work posted
    // to the loop meanwhile.
    void settle() {
        pumpUntil([this] { return client.activeCount() == 0 && (!box || !box->loading()); });
        for (int i = 0; i < 4; ++i) loop.runFrame();
        pumpUntil([this] { return client.activeCount() == 0; });
    }

    // How many log lines read exactly `text`, and how many begin with `prefix`.
    int logged(const std::string& text) const {
        int n = 0;
        for (const auto& [line, level] : logs) n += line == text;
        return n;
    }
    int loggedStarting(const std::string& prefix) const {
        int n = 0;
        for (const auto& [line, level] : logs) n += line.rfind(prefix, 0) == 0;
        return n;
    }
    int errorsLogged() const {
        int n = 0;
        for (const auto& [line, level] : logs) n += level != 0;
        return n;
    }
    bool debugged(const std::string& text) const {
        for (const std::string& line : debug)
            if (line == text) return true;
        return false;
    }

    // The ids of the adverts of the box's rotator, and of the one shown.
    std::vector<std::string> advertIds() const {
        std::vector<std::string> ids;
        if (box && box->adRotator())
            for (const auto& advert : box->adRotator()->adverts()) ids.push_back(advert->id());
        return ids;
    }
    std::string shownId() const {
        if (!box || !box->adRotator() || !box->adRotator()->currentAdvert()) return "";
        return box->adRotator()->currentAdvert()->id();
    }

    AdServer server;
    rt::ManualClock clock;
    rt::EventLoop loop{clock};
    rt::HttpClient client{loop};
    std::shared_ptr<NotingLinkOpener> opener = std::make_shared<NotingLinkOpener>(client);
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    std::shared_ptr<rt::Sprite> game = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Sprite> hostRoot = std::make_shared<rt::Sprite>();
    std::shared_ptr<AppContext> context;
    std::shared_ptr<InGameAd> box;
    std::vector<std::pair<std::string, int>> logs;
    std::vector<std::string> debug;

private:
    std::filesystem::path root_;
    std::unique_ptr<rt::AppFolders> savedFolders_;
};

}  // namespace qvgamewrapper::testing
