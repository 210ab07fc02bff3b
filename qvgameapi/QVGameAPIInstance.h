#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "qvgameapi/QVListener.h"
#include "runtime/dynamic/Value.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {
class DisplayObject;
}

namespace qvgameapi {

class CoinsAPI;
class ListenerContainer;
class QVGameAPIClassState;

// The single instance of the game-side wrapper API: an event source for QVGameEvent
// listeners, the game id that every command carries, and the operations that the class-wide
// facade (QVGameAPI) forwards to. Only QVGameAPIClassState::create may construct it.
class QVGameAPIInstance : public rt::EventDispatcher {
public:
    // Fails with the use-create error unless the class state is creating an instance.
    QVGameAPIInstance(std::weak_ptr<QVGameAPIClassState> classState, std::shared_ptr<rt::DisplayObject> stage,
                      std::string gameId);
    ~QVGameAPIInstance() override;

    const std::string& gameId() const { return gameId_; }
    const std::shared_ptr<rt::DisplayObject>& stage() const { return stage_; }
    bool isContainerReady() const;
    void gameReady();

    // Listeners registered through the API are recorded so that disposal can remove them.
    // The weak-reference flag is accepted and has no effect: listeners are held strongly.
    void addEventListener(const std::string& type, QVListener listener, bool useCapture = false, int priority = 0,
                          bool useWeakReference = false);
    // Unregisters the listener and drops every record equal to the three values.
    void removeEventListener(const std::string& type, const QVListener& listener, bool useCapture = false);
    // Unregisters the listener and leaves the records as they are.
    void removeSuperListener(const std::string& type, const QVListener& listener, bool useCapture = false);
    const std::vector<std::shared_ptr<ListenerContainer>>& activeListeners() const { return records_; }
    // Hands the records over and leaves the list empty (used by disposal).
    std::vector<std::shared_ptr<ListenerContainer>> takeListenerRecords();

    // The event source itself: one registration per (type, listener, capture flag).
    void registerListener(const std::string& type, const QVListener& listener, bool useCapture, int priority);
    bool unregisterListener(const std::string& type, const QVListener& listener, bool useCapture);

    // Commands to the wrapper.
    void showMoreGames();
    void requestPause();
    void requestResume();
    // Ignored while a quit is already under way (see QVGameAPIClassState::requestQuit).
    void requestQuit();
    void changeProfile();
    void showNextAd();
    void removeAd();
    void log(const std::string& text);
    void customCommand(const std::string& text);
    void setFrameRate(double rate);
    void setStageQuality(const std::string& quality);
    void showAd(double x, double y);
    void openAppPurchagePage(const std::string& packageId);
    void submitStat(const std::string& name, int32_t value, bool showLeaderboard = true,
                    const std::string& type = "max");
    void showLeaderboard(const std::string& id);

    // Calls of wrapper members by name.
    bool isPackageInstalled(const std::string& gameId);
    bool usingGameServices();
    std::optional<std::string> getGameServicesName();
    void displayScoreboard(const std::string& scoreboardId);
    void hideScoreboard();
    void submitScore(const std::string& scoreboardId, double score, const std::string& extra);
    void grantAchievement(const std::string& aId);
    void showAchievements();
    bool hasAchievement(const std::string& achievementId);
    void initChartBoost(const std::string& appId, const std::string& appSignature);
    void chartBoostShowInterstitial(const std::string& location = "");
    void chartBoostShowMoreApps();
    void show3rdPartyAd(const std::string& location = "", const std::string& extraData = "");
    std::optional<std::string> getFilePath(const std::string& filename);
    std::optional<std::string> getConfigVariable(const std::string& varName);
    void initPocketChange(const std::string& id);
    void showRewardScreen();
    void showShopScreen();
    void showMorePocketChangeGames();
    void reportGameState(const std::string& gameState);
    void showRewardsOverlay(const std::string& first, const std::string& second);
    void hideRewardsOverlay();

    std::shared_ptr<CoinsAPI> coins() const;

private:
    std::shared_ptr<QVGameAPIClassState> classState() const;
    void command(const char* name, rt::ValueList args = {});
    rt::Value call(const char* name, rt::ValueList args = {});

    std::weak_ptr<QVGameAPIClassState> classState_;
    std::shared_ptr<rt::DisplayObject> stage_;
    std::string gameId_;
    std::vector<std::shared_ptr<ListenerContainer>> records_;
    std::map<std::tuple<std::string, bool, const void*>, rt::ListenerHandle> registrations_;
};

}  // namespace qvgameapi
