/*
 * Forwards the game's static calls to the API state of the running module. Operations go through
 * instance(), which throws until create has made the instance, while create and the class-wide
 * fields at the end use classState() directly and work without one. Nothing is cached here, so
 * each call looks up the module and its state afresh. A game calls create first, adds its
 * listeners, then calls gameReady; commands need the wrapper's ready report as well.
 */
#include "qvgameapi/QVGameAPI.h"

#include "qvgameapi/QVGameAPIClassState.h"
#include "qvgameapi/QVGameAPIErrors.h"
#include "qvgameapi/QVGameAPIInstance.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/modules/ModuleScope.h"

namespace qvgameapi {

QVGameAPIClassState& QVGameAPI::classState() {
    auto scope = rt::ModuleScope::current();
    // With no current scope there is no state to work on, so the caller gets an error instead of a
    // null dereference below.
    if (!scope) throw rt::ScriptError(errors::NO_MODULE);
    // The scope keeps its state alive as long as the module's code can run.
    return *QVGameAPIClassState::of(*scope);
}

// The returned pointer lives until the calling statement ends, so a forwarded call such as
// requestQuit keeps the instance alive even if the wrapper disposes the API meanwhile.
std::shared_ptr<QVGameAPIInstance> QVGameAPI::instance() { return classState().requireInstance(); }

// A second call throws while an instance exists; after the wrapper's __dispose it can make a new
// one.
std::shared_ptr<QVGameAPIInstance> QVGameAPI::create(std::shared_ptr<rt::DisplayObject> stage,
                                                     const std::string& gameId) {
    return classState().create(std::move(stage), gameId);
}

std::shared_ptr<QVGameAPIInstance> QVGameAPI::getInstance() { return instance(); }
// Add listeners before this call: if the wrapper reported ready first, the container-ready event
// is dispatched inside it.
void QVGameAPI::gameReady() { instance()->gameReady(); }

void QVGameAPI::addEventListener(const std::string& type, QVListener listener, bool useCapture, int priority,
                                 bool useWeakReference) {
    instance()->addEventListener(type, std::move(listener), useCapture, priority, useWeakReference);
}

// The commands from here to openAppPurchasePage need the callback that __containerReady supplies;
// without it containerDispatch throws the not-ready error.
void QVGameAPI::showMoreGames() { instance()->showMoreGames(); }
void QVGameAPI::requestPause() { instance()->requestPause(); }
void QVGameAPI::requestResume() { instance()->requestResume(); }
void QVGameAPI::requestQuit() { instance()->requestQuit(); }
void QVGameAPI::changeProfile() { instance()->changeProfile(); }
void QVGameAPI::showNextAd() { instance()->showNextAd(); }
void QVGameAPI::removeAd() { instance()->removeAd(); }
void QVGameAPI::log(const std::string& text) { instance()->log(text); }
void QVGameAPI::customCommand(const std::string& text) { instance()->customCommand(text); }
void QVGameAPI::setFrameRate(double rate) { instance()->setFrameRate(rate); }
void QVGameAPI::setStageQuality(const std::string& quality) { instance()->setStageQuality(quality); }
void QVGameAPI::showAd(double x, double y) { instance()->showAd(x, y); }
// The instance spells its method openAppPurchagePage, so a rename has to touch both sides.
void QVGameAPI::openAppPurchasePage(const std::string& packageId) { instance()->openAppPurchagePage(packageId); }

// From here to hideRewardsOverlay each call looks up a wrapper member by name; a wrapper without
// that member gives an empty result, not an error.
bool QVGameAPI::isPackageInstalled(const std::string& gameId) { return instance()->isPackageInstalled(gameId); }
bool QVGameAPI::usingGameServices() { return instance()->usingGameServices(); }
std::optional<std::string> QVGameAPI::getGameServicesName() { return instance()->getGameServicesName(); }
void QVGameAPI::displayScoreboard(const std::string& id) { instance()->displayScoreboard(id); }
void QVGameAPI::hideScoreboard() { instance()->hideScoreboard(); }
void QVGameAPI::submitScore(const std::string& id, double score, const std::string& extra) {
    instance()->submitScore(id, score, extra);
}
void QVGameAPI::grantAchievement(const std::string& aId) { instance()->grantAchievement(aId); }
void QVGameAPI::showAchievements() { instance()->showAchievements(); }
bool QVGameAPI::hasAchievement(const std::string& id) { return instance()->hasAchievement(id); }
void QVGameAPI::initChartBoost(const std::string& appId, const std::string& appSignature) {
    instance()->initChartBoost(appId, appSignature);
}
void QVGameAPI::chartBoostShowInterstitial(const std::string& location) {
    instance()->chartBoostShowInterstitial(location);
}
void QVGameAPI::chartBoostShowMoreApps() { instance()->chartBoostShowMoreApps(); }
void QVGameAPI::show3rdPartyAd(const std::string& location, const std::string& extraData) {
    instance()->show3rdPartyAd(location, extraData);
}
std::optional<std::string> QVGameAPI::getFilePath(const std::string& filename) {
    return instance()->getFilePath(filename);
}
std::optional<std::string> QVGameAPI::getConfigVariable(const std::string& varName) {
    return instance()->getConfigVariable(varName);
}
void QVGameAPI::initPocketChange(const std::string& id) { instance()->initPocketChange(id); }
void QVGameAPI::showRewardScreen() { instance()->showRewardScreen(); }
void QVGameAPI::showShopScreen() { instance()->showShopScreen(); }
void QVGameAPI::showMorePocketChangeGames() { instance()->showMorePocketChangeGames(); }
void QVGameAPI::reportGameState(const std::string& gameState) { instance()->reportGameState(gameState); }
void QVGameAPI::showRewardsOverlay(const std::string& first, const std::string& second) {
    instance()->showRewardsOverlay(first, second);
}
void QVGameAPI::hideRewardsOverlay() { instance()->hideRewardsOverlay(); }

// Empty until create stores a placeholder text or the wrapper writes a value by name.
std::optional<std::string> QVGameAPI::platform() { return classState().platform; }
std::string QVGameAPI::playerName() { return classState().playerName; }
rt::Value QVGameAPI::wrapperAPI() { return classState().wrapperAPI(); }
bool QVGameAPI::gameHandlesBackButton() { return classState().gameHandlesBackButton; }
void QVGameAPI::setGameHandlesBackButton(bool handles) { classState().gameHandlesBackButton = handles; }
// Null until create; disposing the API leaves the object in place.
std::shared_ptr<GamedataAPI> QVGameAPI::gamedata() { return classState().gamedata(); }
std::shared_ptr<ConfigAPI> QVGameAPI::config() { return classState().config(); }
// Made on first use, so unlike gamedata and config it is available even before create.
std::shared_ptr<CoinsAPI> QVGameAPI::coins() { return classState().coins(); }
std::shared_ptr<InsightsAPI> QVGameAPI::insights() { return classState().insights(); }

}  // namespace qvgameapi
