// The game talks to its host through the bridge: game states, more games and quitting.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Environment.h"
#include "qvgameapi/QVGameAPIClass.h"
#include "runtime/display/Stage.h"
#include "runtime/modules/CodeBundleRegistry.h"
#include "runtime/modules/Loader.h"
#include "runtime/modules/LoaderInfo.h"
#include "tests/game/GameSession.h"
#include "tests/game/ScratchFolder.h"
#include "tests/support/testhost/TestHost.h"

namespace wob::gametest {
namespace {

namespace fs = std::filesystem;

struct HostedGame : ::testing::Test {
    fs::path storage = scratchFolder("wob_game_hosted_");
    std::unique_ptr<GameSession> game;
    testhost::TestHost host;

    void SetUp() override {
        fs::remove_all(storage);
        game = std::make_unique<GameSession>(storage);
        ASSERT_TRUE(game->started()) << game->messages();
        auto* loader = dynamic_cast<rt::Loader*>(game->app().stage().getChildAt(0).get());
        ASSERT_NE(loader, nullptr);
        // The host binds as soon as the game module's code is in, as the wrapper does.
        int frames = 0;
        auto bound = [&] {
            const auto& domain = loader->contentLoaderInfo()->applicationDomain();
            return domain && host.bind(*domain);
        };
        while (frames < 15 && !bound()) {
            game->frames(1);
            ++frames;
        }
        ASSERT_TRUE(host.bound()) << ::testing::PrintToString(host.logLines());
        game->frames(15 - frames);
    }
    void TearDown() override {
        game.reset();
        fs::remove_all(storage);
    }
};

TEST_F(HostedGame, ReportsMainMenuPlayingAndGameEndAsThePlayerMovesBetweenScreens) {
    ASSERT_FALSE(host.gameStates().empty());
    EXPECT_EQ(host.gameStates().back(), "main_menu");
    game->click(512, 355);  // start
    EXPECT_EQ(host.gameStates().back(), "playing");
    game->click(66, 530);  // back
    const std::vector<std::string> tail(host.gameStates().end() - 2, host.gameStates().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"game_end", "main_menu"}));
}

TEST_F(HostedGame, MoreGamesAndQuitAreSentToTheHost) {
    game->click(512, 475);  // more games
    EXPECT_EQ(host.commandNames().back(), "qvRequestShowMoreGames");
    host.closeMoreGames();
    game->click(960, 64);  // quit
    EXPECT_EQ(host.gameStates().back(), "game_end");
    EXPECT_EQ(host.commandNames().back(), "qvRequestQuitGame");
}

}  // namespace
}  // namespace wob::gametest
