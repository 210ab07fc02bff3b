// The game talks to its host through the bridge: game states, more games and quitting. Each
// scenario runs twice: with the stand-in host the game side was built against, binding the game
// module run on its own, and with the application's own host, which loads the packaged game.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Environment.h"
#include "qvgameapi/QVGameAPIClass.h"
#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/AppController.h"
#include "qvgamewrapper/GameConfig.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "qvgamewrapper/seams/IOverlayManager.h"
#include "runtime/display/Stage.h"
#include "runtime/modules/ApplicationDescriptor.h"
#include "runtime/modules/CodeBundleRegistry.h"
#include "runtime/modules/Loader.h"
#include "runtime/modules/LoaderInfo.h"
#include "runtime/system/NativeApplication.h"
#include "services/apis/QVGameDataAPI.h"
#include "services/extensions/ReferralExtension.h"
#include "services/tracking/TrackingManager.h"
#include "services/wrappertools/WrapperTools.h"
#include "services/wrappertools/ZEMO.h"
#include "tests/game/GameSession.h"
#include "tests/game/ScratchFolder.h"
#include "tests/support/testhost/TestHost.h"

namespace wob::gametest {
namespace {

namespace fs = std::filesystem;
using qvgamewrapper::QVGameWrapper;

// What the scenarios see of the host: the game states it was told, the commands it received by
// name, and its more-games screen.
class Host {
public:
    virtual ~Host() = default;
    virtual std::vector<std::string> gameStates() const = 0;
    virtual std::vector<std::string> commandNames() const = 0;
    virtual void closeMoreGames() = 0;
};

// The stand-in binds the game module as soon as its code is in, as the wrapper does.
class StandInHost final : public Host {
public:
    void start(GameSession& game) {
        auto* loader = dynamic_cast<rt::Loader*>(game.app().stage().getChildAt(0).get());
        ASSERT_NE(loader, nullptr);
        int frames = 0;
        auto bound = [&] {
            const auto& domain = loader->contentLoaderInfo()->applicationDomain();
            return domain && host_.bind(*domain);
        };
        while (frames < 15 && !bound()) {
            game.frames(1);
            ++frames;
        }
        ASSERT_TRUE(host_.bound()) << ::testing::PrintToString(host_.logLines());
        game.frames(15 - frames);
    }
    std::vector<std::string> gameStates() const override { return host_.gameStates(); }
    std::vector<std::string> commandNames() const override { return host_.commandNames(); }
    void closeMoreGames() override { host_.closeMoreGames(); }

private:
    testhost::TestHost host_;
};

// Every game state the application's host reports reaches its overlays.
class StateRecorder final : public qvgamewrapper::seams::IOverlayManager {
public:
    void checkOverlaysWithGameLocation(const std::string& location) override { states.push_back(location); }
    void onActivate() override {}
    std::vector<std::string> states;
};

void resetApplicationHost() {
    QVGameWrapper::resetStatics();
    qvgamewrapper::ALSettings::reset();
    qvgamewrapper::GameConfig::reset();
    qvgamewrapper::ServiceAddresses::reset();
    qvgamewrapper::seams::OverlayManagerSeam::reset();
    services::WrapperTools::reset();
    services::ZEMO::reset();
    services::ReferralExtension::reset();
    services::QVGameDataAPI::reset();
    services::TrackingManager::reset();
    rt::ApplicationDescriptor::reset();
}

// The application's host runs as the root and loads the game after its start-up and splash.
class ApplicationHost final : public Host {
public:
    ApplicationHost() { qvgamewrapper::seams::OverlayManagerSeam::install(recorder_); }
    ~ApplicationHost() override { resetApplicationHost(); }

    void start(GameSession& game) {
        // The host's start-up takes a second, the splash three more.
        int frames = 0;
        for (; frames < 200 && !QVGameWrapper::appController; ++frames) game.frames(1);
        ASSERT_TRUE(QVGameWrapper::appController) << game.messages();
        qvgamewrapper::GameWrapper& gameHost = QVGameWrapper::appController->gameWrapper();
        gameHost.signaller.bind([this](const std::string& name) { commands_.push_back(name); });
        for (; frames < 200 && !gameHost.apiProxy; ++frames) game.frames(1);
        ASSERT_TRUE(gameHost.apiProxy) << game.messages();
        game.frames(15);
    }
    std::vector<std::string> gameStates() const override { return recorder_->states; }
    std::vector<std::string> commandNames() const override { return commands_; }
    void closeMoreGames() override { QVGameWrapper::appController->closeMoreGames(); }

private:
    std::shared_ptr<StateRecorder> recorder_ = std::make_shared<StateRecorder>();
    std::vector<std::string> commands_;
};

enum class HostKind { StandIn, Application };

struct HostedGame : ::testing::TestWithParam<HostKind> {
    fs::path storage = scratchFolder("wob_game_hosted_");
    std::unique_ptr<Host> hostOwner;
    std::unique_ptr<GameSession> game;

    void SetUp() override {
        fs::remove_all(storage);
        if (GetParam() == HostKind::StandIn) {
            auto standIn = std::make_unique<StandInHost>();
            game = std::make_unique<GameSession>(storage);
            ASSERT_TRUE(game->started()) << game->messages();
            standIn->start(*game);
            hostOwner = std::move(standIn);
        } else {
            resetApplicationHost();
            auto application = std::make_unique<ApplicationHost>();
            game = std::make_unique<GameSession>(storage, "");
            ASSERT_TRUE(game->started()) << game->messages();
            application->start(*game);
            hostOwner = std::move(application);
        }
    }
    void TearDown() override {
        game.reset();
        hostOwner.reset();
        fs::remove_all(storage);
    }
    Host& host() { return *hostOwner; }
};

TEST_P(HostedGame, ReportsMainMenuPlayingAndGameEndAsThePlayerMovesBetweenScreens) {
    ASSERT_FALSE(host().gameStates().empty());
    EXPECT_EQ(host().gameStates().back(), "main_menu");
    game->click(512, 355);  // start
    EXPECT_EQ(host().gameStates().back(), "playing");
    game->click(66, 530);  // back
    const std::vector<std::string> states = host().gameStates();
    const std::vector<std::string> tail(states.end() - 2, states.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"game_end", "main_menu"}));
}

TEST_P(HostedGame, MoreGamesAndQuitAreSentToTheHost) {
    game->click(512, 475);  // more games
    EXPECT_EQ(host().commandNames().back(), "qvRequestShowMoreGames");
    host().closeMoreGames();
    game->click(960, 64);  // quit
    EXPECT_EQ(host().gameStates().back(), "game_end");
    EXPECT_EQ(host().commandNames().back(), "qvRequestQuitGame");
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostedGame, ::testing::Values(HostKind::StandIn, HostKind::Application),
                         [](const ::testing::TestParamInfo<HostKind>& info) {
                             return info.param == HostKind::StandIn ? std::string("StandInHost")
                                                                    : std::string("ApplicationHost");
                         });

}  // namespace
}  // namespace wob::gametest
