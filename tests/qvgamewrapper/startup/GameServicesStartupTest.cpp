// Start-up gives the game host the one game-services manager.
#include <gtest/gtest.h>

#include "StartupFixture.h"
#include "qvgamewrapper/AppController.h"
#include "qvgamewrapper/GameWrapper.h"
#include "qvgamewrapper/WrapperAPI.h"

namespace qvgamewrapper::testing {
namespace {

using GameServicesStartup = StartupFixture;

TEST_F(GameServicesStartup, TheGameHostGetsTheOneManager) {
    startAndFinish("");
    ASSERT_TRUE(QVGameWrapper::appController);
    GameWrapper& game = QVGameWrapper::appController->gameWrapper();
    ASSERT_TRUE(game.gameServicesAPI);
    EXPECT_EQ(game.gameServicesAPI, services::GameServicesManager::getInstance());
    // The game's question which service is in use meets the manager, without providers.
    EXPECT_EQ(game.wrapperAPI().getGameServicesName(), "Game Service Manager");
    EXPECT_FALSE(game.gameServicesAPI->disableAds());
}

}  // namespace
}  // namespace qvgamewrapper::testing
