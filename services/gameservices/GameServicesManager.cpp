/*
 * Spreads game-services requests over a shared list of providers. addProvider reaches the list
 * through getInstance, which makes the manager when there is none, so a provider can register
 * before other code has asked for it. Commands are simply repeated for each provider, while the
 * two questions join the answers with a logical or.
 */
#include "services/gameservices/GameServicesManager.h"

namespace services {

namespace {
// The static is built on the first call, so it is ready even during another file's static
// initialisation. It is returned by reference so that getInstance can fill it and reset can empty
// it.
std::shared_ptr<GameServicesManager>& reference() {
    static std::shared_ptr<GameServicesManager> manager;
    return manager;
}
}  // namespace

std::shared_ptr<GameServicesManager> GameServicesManager::getInstance() {
    auto& manager = reference();
    // The constructor is private, so std::make_shared could not call it.
    if (!manager) manager.reset(new GameServicesManager());
    return manager;
}

void GameServicesManager::addProvider(std::shared_ptr<IGameServicesAPI> provider) {
    // Null is dropped here, which is why the loops below use p without a check.
    if (provider) getInstance()->activeServices_.push_back(std::move(provider));
}

// Releases just this reference: a caller that still holds the pointer keeps the old manager and
// its list, while the next getInstance makes an empty one.
void GameServicesManager::reset() { reference().reset(); }

// Each loop works on a copy of the list, so a provider that registers another during a call
// changes only the next call.

void GameServicesManager::openOverlay() {
    for (auto list = activeServices_; auto& p : list) p->openOverlay();
}

void GameServicesManager::displayScoreboard(const std::string& scoreboardId) {
    for (auto list = activeServices_; auto& p : list) p->displayScoreboard(scoreboardId);
}

void GameServicesManager::hideScoreboard() {
    for (auto list = activeServices_; auto& p : list) p->hideScoreboard();
}

void GameServicesManager::submitScore(const std::string& scoreboardId, double score, const std::string& extra) {
    for (auto list = activeServices_; auto& p : list) p->submitScore(scoreboardId, score, extra);
}

void GameServicesManager::displayAchievements() {
    for (auto list = activeServices_; auto& p : list) p->displayAchievements();
}

void GameServicesManager::grantAchievement(const std::string& achievementId) {
    for (auto list = activeServices_; auto& p : list) p->grantAchievement(achievementId);
}

bool GameServicesManager::hasAchievement(const std::string& achievementId) {
    bool any = false;
    // The call stands to the left of ||, so it runs even when any is already true. With the
    // operands swapped, the first true answer would keep later providers from being asked.
    for (auto list = activeServices_; auto& p : list) any = p->hasAchievement(achievementId) || any;
    return any;
}

void GameServicesManager::receiveGameState(const std::string& gameState) {
    for (auto list = activeServices_; auto& p : list) p->receiveGameState(gameState);
}

bool GameServicesManager::disableAds() {
    bool any = false;
    for (auto list = activeServices_; auto& p : list) any = p->disableAds() || any;
    return any;
}

}  // namespace services
